// The level's fixed spawn tables: a start point per challenge, the two helicopter points of the huge ramp
// and the roof-top points, read from the PRS records of the object maps.
#include "world/SpawnPoints.h"

#include "core/Logs.h"
#include "world/ObjectMapScanner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

// Keeps static tables of start poses and fills them from object maps. The Init functions share
// forEachPose, which hands them the PRS records of a map; each picks a row or point from the
// record's name and copies the pose in. Reading a map overwrites only what it names, so several
// maps can add to one table and a later record for the same row wins. The challenge and roof-top
// tables have a reset that clears rows left from before. The getters return copies, so callers
// cannot change a table through them.
ChallengeSpawnPoint ChallengeSpawnPoint::points[ChallengeSpawnPoint::COUNT];
ChallengeSpawnPoint ChallengeSpawnPoint::m_finishSpawnPoint;
HelicopterSpawnPoint HelicopterSpawnPoint::helicopterUp;
HelicopterSpawnPoint HelicopterSpawnPoint::helicopterDown;
RoofTopSpawnPoint RoofTopSpawnPoint::roofTopSpawn[RoofTopSpawnPoint::COUNT];

namespace
{
//! Calls visit for every PRS record of the map, in file order.
void forEachPose(const char* filename, const std::function<void(const Structs::PRS&)>& visit)
{
	if (!filename)
		return;
	const int prsType = ObjectMapScanner::GameObjectType("PRS");
	ObjectMapScanner scanner(filename);
	while (scanner.Next())
	{
		Structs::PRS prs;
		// The type is tested first, so ReadPRS runs only on pose bodies; a pose that fails to read
		// is not visited.
		if (scanner.PeekType() == prsType && ObjectMapScanner::ReadPRS(scanner.Reader(), prs))
			visit(prs);
	}
}

//! The row number after `key` in a name, or -1 when the key is absent; a number outside [0, count) is
//! refused with a log line (-1).
int rowAfter(const std::string& name, const char* key, int count)
{
	const size_t at = name.find(key);
	if (at == std::string::npos)
		return -1;
	// strtol stops at the first character that is not a digit, so "challengeid=7_start" gives 7. A
	// key with no number after it gives 0 and so names row 0.
	const long row = std::strtol(name.c_str() + at + std::strlen(key), nullptr, 10);
	// With a count of 10, "rooftop=9" is accepted and "rooftop=10" is logged and refused.
	if (row >= 0 && row < count)
		return static_cast<int>(row);
	char line[512];
	std::snprintf(line, sizeof(line), "Spawn point \"%.200s\": %s%ld is outside 0 to %d and was ignored", name.c_str(),
		key, row, count - 1);
	Logs::warning(line);
	return -1;
}

zaz::core::vector3df positionOf(const Structs::PRS& prs)
{
	return zaz::core::vector3df(prs.position.x, prs.position.y, prs.position.z);
}
} // namespace

void SpawnPose::SetValues(const zaz::core::vector3df& position, float yaw, float pitch, float roll)
{
	m_position = position;
	m_yaw = yaw;
	m_pitch = pitch;
	m_roll = roll;
}

void ChallengeSpawnPoint::SetValues(int challengeId, const zaz::core::vector3df& position, float yaw, float pitch,
	float roll)
{
	m_challengeId = challengeId;
	SpawnPose::SetValues(position, yaw, pitch, roll);
}

void ChallengeSpawnPoint::InitSpawnPoints(const char* filename)
{
	forEachPose(filename, [](const Structs::PRS& prs) {
		const int row = rowAfter(prs.name, "challengeid=", COUNT);
		if (row >= 0)
			points[row].SetValues(row, positionOf(prs), prs.yaw, prs.pitch, prs.roll);
	});
}

void ChallengeSpawnPoint::ResetSpawnPoints()
{
	for (ChallengeSpawnPoint& point : points)
		point = ChallengeSpawnPoint();
}

ChallengeSpawnPoint ChallengeSpawnPoint::GetChallengeSpawn(int id)
{
	return id >= 0 && id < COUNT ? points[id] : ChallengeSpawnPoint();
}

void ChallengeSpawnPoint::SetChallengeFinishSpawn(const zaz::core::vector3df& pos, float yaw, float pitch, float roll)
{
	// The qualified call picks the base version, which takes no id, so the finish point's
	// m_challengeId stays as it was.
	m_finishSpawnPoint.SpawnPose::SetValues(pos, yaw, pitch, roll);
}

void HelicopterSpawnPoint::InitHelicopterSpawnPoints(const char* filename)
{
	forEachPose(filename, [](const Structs::PRS& prs) {
		// The search is case-sensitive: "recoverMegaRamp" has a capital M and does not contain
		// "megaRamp", so that name alone sets only the down point.
		if (prs.name.find("megaRamp") != std::string::npos)
			helicopterUp.SetValues(positionOf(prs), prs.yaw, prs.pitch, prs.roll);
		if (prs.name.find("recoverMegaRamp") != std::string::npos)
			helicopterDown.SetValues(positionOf(prs), prs.yaw, prs.pitch, prs.roll);
	});
}

void RoofTopSpawnPoint::InitRoofTopSpawnPoints(const char* filename)
{
	forEachPose(filename, [](const Structs::PRS& prs) {
		const int row = rowAfter(prs.name, "rooftop=", COUNT);
		if (row >= 0)
			roofTopSpawn[row].SetValues(positionOf(prs), prs.yaw, prs.pitch, prs.roll);
	});
}

RoofTopSpawnPoint RoofTopSpawnPoint::GetRespawnPosition(int id)
{
	return id >= 0 && id < COUNT ? roofTopSpawn[id] : RoofTopSpawnPoint();
}

void RoofTopSpawnPoint::ResetPositions()
{
	for (RoofTopSpawnPoint& point : roofTopSpawn)
		point = RoofTopSpawnPoint();
}
