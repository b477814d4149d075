// Trophy: the progress of the seven trophies earned by a sequence of play that is followed across frames;
// each hook that completes a sequence unlocks its trophy.
#ifndef GAME_TROPHY_TROPHY_H
#define GAME_TROPHY_TROPHY_H

#include "challenge/RampTransfer.h"

#include <functional>

class Trophy
{
public:
	enum
	{
		OVER_RAINBOW = 0,
		MELON_SQUASHER,
		SKYDIVING,
		RAIL_RIDER,
		WATERSLIDES,
		TEETH_GRINDER,
		TORNADO,
		CAR_HOPPER,
		COMBO_GRINDER,
		ZERO_GRAVITY,
		WAXER,
		BUSTER,
		SLAUGHTER,
		ROLL_MODEL,
		BRING_IT_ON,
		DECK_COLLECTOR,
		TRUCKS_N_ROLL,
		ON_WHEELS,
		MONOP_OLLIE,
		TROPHY_MAGNET,
		MAX_TROPHY
	};
	//! The melon trick's name text, (5, 9).
	static constexpr int MELON_TRICK = 5 * 65536 + 9;
	//! A first transfer from this zone starts no melon-squasher attempt.
	static constexpr int NO_ATTEMPT_ZONE = 11;

	//! `unlock` hands a trophy to the application; by default Application::UnlockTrophy.
	explicit Trophy(std::function<void(int)> unlock = {});

	void GrindedOnRainbow() { m_grindedOnRainbow = 1; }
	void OverTheRainbowGrindDone();
	void MelonSquasherTrickDone(int trickId);
	void TransferDone(RampTransfer transfer);
	void ResetMelonSquasher();
	bool IsMelonSquasherReset() const { return m_nbTransfersDone == 0; }
	void DoveFromSky() { m_doveFromSky = true; }
	void ResetSkydiving() { m_doveFromSky = false; }
	void LandedInPool();
	void StartGrinding() { m_isGrinding = true; }
	void StopGrinding();
	void ResetRailRider() { m_nbGrindDone = 0; }
	void WaterslidesGrindDone(int grindId);
	void ResetWaterslides() { nbWaterslidesGrindDone = 0; }
	void Jumped();
	void IsOnCar(bool onCar);
	void ResetCarHopper() { m_jumpedFromCar = false; }
	void BailedDuringChallenge() { m_bailedDuringChallenge = 1; }
	void ChallengeDone();
	void ResetBringItOn();

	int m_grindedOnRainbow = 0;
	int m_nbTransfersDone = 0;
	bool m_trickDone = false;
	bool m_isOnCar = false;
	bool m_jumpedFromCar = false;
	bool m_doveFromSky = false;
	bool m_isGrinding = false;
	int m_nbGrindDone = 0;
	int m_nbChallengeDone = 0;
	int m_bailedDuringChallenge = 0;
	RampTransfer m_rampFirstTransfer;
	int nbWaterslidesGrindDone = 0;
	int waterslidesGrindDone[3] = {};

private:
	void unlock(int id) const;
	std::function<void(int)> m_unlock;
};

#endif
