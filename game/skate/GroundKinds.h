// GroundKinds: what the skater asks of the surface records of the bodies its rays meet.
#ifndef GAME_SKATE_GROUND_KINDS_H
#define GAME_SKATE_GROUND_KINDS_H

#include "world/colObjectProperty.h"

struct GroundKinds
{
	//! The first kind: NONE without a record, -1 for a record without kinds.
	static int Of(const colObjectProperty* record)
	{
		if (!record)
			return colObjectProperty::NONE;
		return record->m_properties.empty() ? -1 : record->m_properties[0];
	}
	static bool IsWallOrRail(const colObjectProperty* record)
	{
		const int kind = Of(record);
		return kind == colObjectProperty::WALL || kind == colObjectProperty::RAIL;
	}
	//! The quarter pipes, QP_RAMP_1M to QP_MEGA_RAMP (pools and the mega quarter pipe among them).
	static bool IsQuarterPipe(int kind)
	{
		return kind >= colObjectProperty::QP_RAMP_1M && kind <= colObjectProperty::QP_MEGA_RAMP;
	}
	static bool HasQuarterPipe(const colObjectProperty* record)
	{
		if (record)
			for (signed char kind : record->m_properties)
				if (IsQuarterPipe(kind))
					return true;
		return false;
	}
	static bool IsMegaRamp(int kind)
	{
		return kind == colObjectProperty::QP_MEGA_RAMP || kind == colObjectProperty::MEGA_RAMP;
	}
	//! A belt has its kind (CONVEYOR, or CONV_DIR for one the level directs) third.
	static bool IsBelt(const colObjectProperty* record, int beltKind)
	{
		return record && record->m_properties.size() >= 3 && record->m_properties[2] == beltKind;
	}
};

#endif
