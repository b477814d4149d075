// RampTransfer: a jump from one transfer zone to another, by the zones' transfer ids (-1 for none).
#ifndef GAME_CHALLENGE_RAMP_TRANSFER_H
#define GAME_CHALLENGE_RAMP_TRANSFER_H

struct RampTransfer
{
	int m_from = -1;
	int m_too = -1;

	//! The same two ramps, whichever way they were jumped.
	bool Joins(const RampTransfer& other) const
	{
		return (m_from == other.m_from && m_too == other.m_too) || (m_from == other.m_too && m_too == other.m_from);
	}
};

#endif
