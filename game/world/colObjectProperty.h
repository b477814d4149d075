// colObjectProperty: the surface kinds and flags of a static collision body, kept as the body's user data.
#ifndef GAME_WORLD_COL_OBJECT_PROPERTY_H
#define GAME_WORLD_COL_OBJECT_PROPERTY_H

#include <vector>

class btVector3;

class colObjectProperty
{
public:
	enum ObjectProperty
	{
		NONE = 0, QP_RAMP_1M, QP_RAMP_2M, QP_RAMP_3M, QP_RAMP_4M, QP_RAMP_POOL, QP_MEGA_RAMP, RAMP_1M, RAMP_2M,
		RAMP_3M, RAMP_4M, MEGA_RAMP, ROLLIN_1M, ROLLIN_2M, ROLLIN_3M, ROLLIN_4M, STAIRS, FLOOR, ROAD, SIDEWALK,
		WALL, RAIL, WATER, GRASS, SLOPE, WOOD, METAL, PLASTIC, ASPHALT, PLANKS, UNEVEN, TRASH_CAN,
		TRASH_CONTAINER, FENCE, LEAVES, CONVEYOR, CONV_DIR, ARCH, POLICE_CAR, TAXI, BUS, LIMOUSINE, NORMAL_CAR,
		HELICOPTER, CONCRETE_WALL, BRICK_WALL, METAL_DOOR, OUTDOOR_TOILET, PICNIC_TABLE, DEATH
	};

	virtual ~colObjectProperty() = default;

	//! The property of a body from the user text of its node (null: none). "P=" lines append their kind
	//! (a number outside NONE to DEATH is refused with a log line), "DIRECTION=x,y,z" appends CONV_DIR
	//! and sets *conveyorDirection; "PIPE_SWITCH", "NOT_RIDEABLE", "helicopter=" and "rooftop=" set
	//! their fields (the two numbers only when some kind was appended). Without kinds: {NONE}.
	static colObjectProperty* FromUserText(const char* text, int area, btVector3* conveyorDirection);

	//! The first kind, NONE for a body without kinds.
	int First() const { return m_properties.empty() ? static_cast<int>(NONE) : m_properties[0]; }
	//! The first vehicle kind (POLICE_CAR to NORMAL_CAR), -1 when none.
	int isVehicle() const;
	//! The first kind that sounds when hit (wood, metal, asphalt, bins, fences, vehicles, walls, doors,
	//! toilets, picnic tables), -1 when none.
	int isObstacle() const;

	std::vector<signed char> m_properties{static_cast<signed char>(NONE)}; // in the order of the user text
	int m_areaId = 0;
	bool m_valveChallengeObj = false;
	bool m_canWallRide = true;
	int m_roofTopId = -1;
	int m_helicopterId = -1;
};

#endif
