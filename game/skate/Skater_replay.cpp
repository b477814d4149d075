// Skater replay: the skater's record of a replay frame (its pose, node rotation, turn, facing, stance and
// clips) and its playback into the live skater.
#include "skate/Skater.h"

#include "io/BufferStream.h"
#include "world/WorldManager.h"

#include "ISceneNode.h"

#include <cmath>

namespace
{
void writeFloats(BufferStream& out, const float* values, int count)
{
	out.Write(values, count * static_cast<int>(sizeof(float)));
}

bool readFloats(BufferStream& in, float* values, int count)
{
	const int size = count * static_cast<int>(sizeof(float));
	return in.Read(values, size) == size;
}
} // namespace

int Skater::CalculateReplaySize() const
{
	return OWN_REPLAY_SIZE + AnimatedWorldObject::CalculateReplaySize();
}

void Skater::UpdateRecordReplay(BufferStream& out)
{
	const btTransform& pose = m_ghostObject->getWorldTransform();
	float transform[16];
	for (int row = 0; row < 3; ++row)
		for (int i = 0; i < 4; ++i)
			transform[row * 4 + i] = pose.getBasis()[row].m_floats[i];
	for (int i = 0; i < 4; ++i)
		transform[12 + i] = pose.getOrigin().m_floats[i];
	writeFloats(out, transform, 16);
	const float position[3] = {m_position.X, m_position.Y, m_position.Z};
	writeFloats(out, position, 3);
	// Intended: crash: a skater whose model could not be built (its file missing or damaged) has no node, which recording, playback and their start and end read; they leave it out.
	const zaz::core::quaternion rotation = m_rootSceneNode ? m_rootSceneNode->getRotation() : zaz::core::quaternion();
	const float quaternion[4] = {rotation.X, rotation.Y, rotation.Z, rotation.W};
	writeFloats(out, quaternion, 4);
	const float turnAndFacing[2] = {m_turnAngle, m_facingDeg};
	writeFloats(out, turnAndFacing, 2);
	const zaz::u8 goofy = m_isGoofy ? 1 : 0;
	out.Write(&goofy, 1);
	AnimatedWorldObject::UpdateRecordReplay(out);
}

void Skater::UpdatePlaybackReplay(BufferStream& in)
{
	float transform[16], position[3], quaternion[4], turnAndFacing[2];
	zaz::u8 goofy = 0;
	if (!readFloats(in, transform, 16) || !readFloats(in, position, 3) || !readFloats(in, quaternion, 4) ||
	    !readFloats(in, turnAndFacing, 2) || in.Read(&goofy, 1) != 1)
		// Intended: wrong result: a frame cut short (a damaged replay file) left the pose half read from stale bytes; it changes nothing.
		return;
	m_position.set(position[0], position[1], position[2]);
	m_turnAngle = turnAndFacing[0];
	// The transform comes back as it was recorded, each row's fourth component included.
	btTransform pose;
	for (int row = 0; row < 3; ++row)
		for (int i = 0; i < 4; ++i)
			pose.getBasis()[row].m_floats[i] = transform[row * 4 + i];
	for (int i = 0; i < 4; ++i)
		pose.getOrigin().m_floats[i] = transform[12 + i];
	m_ghostObject->setWorldTransform(pose);
	if (m_rootSceneNode)
		m_rootSceneNode->setRotation(zaz::core::quaternion(quaternion[0], quaternion[1], quaternion[2], quaternion[3]));
	if (turnAndFacing[1] != m_facingDeg)
		ChangeFacing(); // switches the stance and turns the skater and its board about
	if ((goofy != 0) != m_isGoofy)
		ChangeGoofiness();
	AnimatedWorldObject::UpdatePlaybackReplay(in);
}

void Skater::EnterPlaybackReplay()
{
	m_bPrevVisible = m_rootSceneNode && m_rootSceneNode->isVisible();
	if (m_rootSceneNode)
		m_rootSceneNode->setVisible(true);
	if (WorldManager* world = WorldManager::GetInstance())
		world->showShadow(true);
	m_bRefreshChallengeVisibility = false;
	if (m_challengeId > 0)
		SetChallengeObjectsVisible(m_challengeId, false); // hidden while the run plays back
}

void Skater::ExitPlaybackReplay()
{
	if (m_rootSceneNode)
		m_rootSceneNode->setVisible(m_bPrevVisible);
	if (WorldManager* world = WorldManager::GetInstance())
		world->showShadow(m_bPrevVisible);
	m_bRefreshChallengeVisibility = true;
}
