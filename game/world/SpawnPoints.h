// The level's fixed spawn tables: a start point per challenge, the two helicopter points of the huge ramp
// and the roof-top points, read from the PRS records of the object maps.
#ifndef GAME_WORLD_SPAWN_POINTS_H
#define GAME_WORLD_SPAWN_POINTS_H

#include "vector3d.h"

//! Position and angles (degrees, as stored in the object maps) of one spawn point.
struct SpawnPose
{
	void SetValues(const zaz::core::vector3df& position, float yaw, float pitch, float roll);
	void drop() {}

	zaz::core::vector3df m_position;
	float m_yaw = 0.0f;
	float m_pitch = 0.0f;
	float m_roll = 0.0f;
};

struct ChallengeSpawnPoint : SpawnPose
{
	static constexpr int COUNT = 42;

	void SetValues(int challengeId, const zaz::core::vector3df& position, float yaw, float pitch, float roll);

	//! Reads the records named "challengeid=N" into row N (0 to 41; others are refused with a log line);
	//! a null name or a missing map changes nothing.
	static void InitSpawnPoints(const char* filename);
	//! Every row: id -1, position and angles 0 (the finish point is kept).
	static void ResetSpawnPoints();
	//! A copy of row id; a row of id -1 for an id outside 0 to 41.
	static ChallengeSpawnPoint GetChallengeSpawn(int id);
	static ChallengeSpawnPoint GetChallengeFinishSpawn() { return m_finishSpawnPoint; }
	static void SetChallengeFinishSpawn(const zaz::core::vector3df& pos, float yaw, float pitch, float roll);

	int m_challengeId = -1;

	static ChallengeSpawnPoint points[COUNT];
	static ChallengeSpawnPoint m_finishSpawnPoint;
};

struct HelicopterSpawnPoint : SpawnPose
{
	//! "megaRamp" in a name sets the up point, "recoverMegaRamp" the down point (and so both).
	static void InitHelicopterSpawnPoints(const char* filename);
	static HelicopterSpawnPoint GetHelicopterUp() { return helicopterUp; }
	static HelicopterSpawnPoint GetHelicopterDown() { return helicopterDown; }

	static HelicopterSpawnPoint helicopterUp;
	static HelicopterSpawnPoint helicopterDown;
};

struct RoofTopSpawnPoint : SpawnPose
{
	static constexpr int COUNT = 10;

	//! Reads the records named "rooftop=N" into row N (0 to 9; others are refused with a log line).
	static void InitRoofTopSpawnPoints(const char* filename);
	//! A copy of row id; a zero row for an id outside 0 to 9.
	static RoofTopSpawnPoint GetRespawnPosition(int id);
	static void ResetPositions();

	static RoofTopSpawnPoint roofTopSpawn[COUNT];
};

#endif
