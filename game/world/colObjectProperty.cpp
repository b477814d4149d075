// colObjectProperty: the surface kinds and flags of a static collision body, kept as the body's user data.
#include "world/colObjectProperty.h"

#include "core/Logs.h"
#include "world/UserText.h"

#include <LinearMath/btVector3.h>

#include <cstdio>

// Turns a node's user text into surface kinds and flags, and answers questions about those kinds.
// FromUserText reads the text line by line and fills a new property; isVehicle and isObstacle
// later scan its list in order, so the order of the text decides which kind they report.
int colObjectProperty::isVehicle() const
{
	// Relies on the vehicle kinds being contiguous in the enumeration. With kinds {WOOD, TAXI}
	// this skips WOOD and returns TAXI, while isObstacle returns WOOD.
	for (signed char kind : m_properties)
		if (kind >= POLICE_CAR && kind <= NORMAL_CAR)
			return kind;
	return -1;
}

int colObjectProperty::isObstacle() const
{
	for (signed char kind : m_properties)
	{
		switch (kind)
		{
		case WOOD: case METAL: case ASPHALT: case TRASH_CAN: case TRASH_CONTAINER: case FENCE:
		case POLICE_CAR: case TAXI: case BUS: case LIMOUSINE: case NORMAL_CAR:
		case CONCRETE_WALL: case BRICK_WALL: case METAL_DOOR: case OUTDOOR_TOILET: case PICNIC_TABLE: return kind;
		default: break;
		}
	}
	return -1;
}

colObjectProperty* colObjectProperty::FromUserText(const char* text, int area, btVector3* conveyorDirection)
{
	// Allocated even for null or empty text; the caller receives the pointer and nothing here
	// frees it.
	colObjectProperty* property = new colObjectProperty();
	property->m_areaId = area;
	std::vector<signed char> kinds;
	int roofTop = -1;
	int helicopter = -1;
	for (const std::string& line : UserText::Lines(text))
	{
		if (UserText::BeginsWith(line, "P="))
		{
			const int kind = UserText::NumberAfter(line, 2);
			// Intended: crash: a kind outside the enumeration would index the skater's per-kind tables out of range.
			if (kind >= NONE && kind <= DEATH)
				kinds.push_back(static_cast<signed char>(kind));
			else
			{
				char message[128];
				std::snprintf(message, sizeof(message), "Collision body: unknown surface kind P=%d ignored", kind);
				Logs::warning(message);
			}
		}
		else if (UserText::BeginsWith(line, "DIRECTION="))
		{
			kinds.push_back(static_cast<signed char>(CONV_DIR));
			int x = 0, y = 0, z = 0;
			// Components that cannot be read stay 0: "DIRECTION=5,0" gives (5, 0, 0). The 10 is
			// the length of the prefix.
			std::sscanf(line.c_str() + 10, "%d,%d,%d", &x, &y, &z);
			if (conveyorDirection)
				conveyorDirection->setValue(static_cast<btScalar>(x), static_cast<btScalar>(y), static_cast<btScalar>(z));
		}
		else if (UserText::BeginsWith(line, "PIPE_SWITCH"))
			property->m_valveChallengeObj = true;
		else if (UserText::BeginsWith(line, "helicopter="))
			helicopter = UserText::NumberAfter(line, 11);
		else if (UserText::BeginsWith(line, "NOT_RIDEABLE"))
			property->m_canWallRide = false;
		else if (UserText::BeginsWith(line, "rooftop="))
			roofTop = UserText::NumberAfter(line, 8);
	}
	// Replaces the default {NONE} instead of adding to it. Without kinds, "rooftop=3" leaves
	// m_roofTopId at -1, yet the two bool flags set in the loop persist.
	if (!kinds.empty())
	{
		property->m_properties = kinds;
		property->m_roofTopId = roofTop;
		property->m_helicopterId = helicopter;
	}
	return property;
}
