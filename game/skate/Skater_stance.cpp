// Skater: stance (regular or goofy), facing, and the board model that follows both.
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "world/World.h"
#include "world/SimpleAnimatedWorldObject.h"

#include "ISceneNode.h"

#include <cmath>

void Skater::LoadSkateboard()
{
	// One board for the skater's life: the replay manager holds the one made at construction.
	if (m_skateboard)
		return;
	m_skateboard = std::make_unique<Skateboard>();
	// The board rides under the skater's node, so it follows every pose of the skater.
	if (m_rootSceneNode && m_skateboard->m_rootSceneNode)
		m_rootSceneNode->addChild(m_skateboard->m_rootSceneNode);
}

zaz::scene::ISceneNode* Skater::GetSkateboardRootSceneNode()
{
	return m_skateboard ? m_skateboard->m_rootSceneNode : nullptr;
}

void Skater::startInChosenStance()
{
	m_facingDeg = 0.0f;
	m_isGoofy = m_isPrepareGoofy = false;
	m_landingTargetIsWater = false;
	// The first change shows the model's nodes as a stance (goofy); a second one makes it regular.
	ChangeGoofiness();
	if (!World::GetInstance().m_goofiness)
		ChangeGoofiness();
}

void Skater::ChangeGoofiness()
{
	m_isGoofy = !m_isGoofy;
	if (m_skaterRegularNode && m_skaterGoofyNode && m_skaterRootNode)
	{
		Skateboard::ShowStance(m_skaterRegularNode, m_skaterGoofyNode, m_skaterRootNode, m_isGoofy);
		if (m_cellphone && m_cellphone->m_rootSceneNode)
			SimpleAnimatedWorldObject::SetFlipX(m_cellphone->m_rootSceneNode, m_isGoofy);
	}
	if (m_skateboard)
		m_skateboard->ChangeGoofiness();
	showStanceHints();
}

void Skater::ChangeFacing()
{
	ChangeGoofiness();
	m_facingDeg = std::fmod(m_facingDeg + 180.0f, 360.0f);
	if (m_skaterRegularNode && m_skaterGoofyNode && m_skaterRootNode)
		Skateboard::TurnRoot(m_skaterRootNode, m_facingDeg);
	if (m_skateboard)
		m_skateboard->ChangeFacing();
}

void Skater::PrepareChangeGoofiness()
{
	m_isPrepareGoofy = !m_isPrepareGoofy;
	if (m_camera)
		m_camera->m_cameraGoofinessBounce = 0.1f;
}

void Skater::script_IsGoofy(const CallFunc&) { PushNumber(m_isGoofy ? 1.0f : 0.0f); }
