// Collectable: one pickup model shown at one attach point per level area, hidden when collected and shown
// again when its respawn timer runs out.
#include "world/Collectable.h"

#include "core/Logs.h"
#include "world/SceneNodeInformation.h"

#include "ISceneNode.h"

#include <cstdio>

zaz::scene::ISceneNode* Collectable::s_detachedParent = nullptr;

Collectable::Collectable(const char* model)
	: SimpleAnimatedWorldObject(-1)
{
	Load(model, model);
	copyName(m_bdae, MODEL_CAPACITY, model ? model : "", "model file name");
	setVisible(false); // until the world shows it at an attach point
}

Collectable::~Collectable()
{
	SetAttachNode(nullptr, 0);
}

bool Collectable::isArea(int areaId)
{
	if (areaId >= 0 && areaId < MAX_AREAS)
		return true;
	char line[128];
	std::snprintf(line, sizeof(line), "Collectable: area %d is outside 0-%d and is ignored", areaId, MAX_AREAS - 1);
	Logs::warning(line);
	return false;
}

void Collectable::setVisible(bool visible)
{
	if (m_rootSceneNode)
		m_rootSceneNode->setVisible(visible);
}

void Collectable::SetAttachNode(zaz::scene::ISceneNode* attachNode, int areaId)
{
	if (attachNode)
	{
		if (!isArea(areaId) || !m_rootSceneNode)
			return;
		m_attachNode = attachNode;
		attachNode->addChild(m_rootSceneNode);
		if (m_attachInfo[areaId].visible)
			setVisible(true);
		playAttachClip(attachNode);
		return;
	}
	if (!m_attachNode)
		return;
	if (m_rootSceneNode)
	{
		m_rootSceneNode->remove();
		if (s_detachedParent)
			s_detachedParent->addChild(m_rootSceneNode);
	}
	m_attachNode = nullptr;
	setVisible(false);
}

void Collectable::playAttachClip(const zaz::scene::ISceneNode* attachNode)
{
	// The same model can hang at points that each name their own clip, in this area or another.
	const auto* info = static_cast<const SceneNodeInformation*>(attachNode->getGameData());
	if (info && info->m_attachAnimName && info->m_attachAnimName[0])
		SetAnim(info->m_attachAnimName, true, 1.0f);
}

void Collectable::SetCollected(bool collected, int areaId)
{
	if (!isArea(areaId))
		return;
	setVisible(!collected);
	m_attachInfo[areaId].collected = collected;
	m_attachInfo[areaId].visible = !collected;
}

bool Collectable::IsCollected(int areaId) const
{
	return areaId < 0 || areaId >= MAX_AREAS || m_attachInfo[areaId].collected;
}

void Collectable::ResetRespawnTimer(int time, int areaId)
{
	if (isArea(areaId))
		m_attachInfo[areaId].respawnTimer = time;
}

void Collectable::Update(int dt)
{
	LevelObject::Update(dt);
	for (SAttachInfo& point : m_attachInfo)
	{
		if (point.respawnTimer > 0)
			point.respawnTimer = point.respawnTimer > dt ? point.respawnTimer - dt : 0;
		if (point.respawnTimer == 0)
		{
			setVisible(true);
			point.visible = true;
			point.collected = false;
			point.respawnTimer = -1;
		}
	}
}
