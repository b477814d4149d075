// GuideModel: the displayed small model of the guide arrow and the blob shadow.
#include "effects/GuideModel.h"

#include "core/Logs.h"
#include "effects/SceneNodeTraverseTools.h"

#include "ISceneNode.h"

#include <cstdio>

GuideModel::GuideModel(const char* model, std::initializer_list<FlagSetting> flags)
    : LevelObject(-1), m_model(model)
{
	// The settings go to the model the world places and draws, the level object's own scene.
	zaz::scene::ISceneNode* root = Load(model);
	if (!root)
		return;
	root->setAutomaticCulling(zaz::scene::EAC_OFF);
	for (const FlagSetting& flag : flags)
		SceneNodeTraverseTools::SetMaterialFlag(root, flag.first, flag.second);
}

zaz::scene::ISceneNode* GuideModel::findPart(const char* partName) const
{
	if (!m_rootSceneNode)
		return nullptr;
	zaz::scene::ISceneNode* part = SceneNodeTraverseTools::FindSceneNode(m_rootSceneNode, partName);
	if (part)
		part->updateAbsolutePosition(false);
	else
	{
		char line[256];
		std::snprintf(line, sizeof(line), "%s has no node %s: the whole model moves and hides as one", m_model,
		              partName);
		Logs::warning(line);
	}
	return part;
}

void GuideModel::placePart(zaz::scene::ISceneNode* part, const zaz::core::vector3df& position)
{
	if (part)
		part->setPosition(position);
}

void GuideModel::setModelVisible(zaz::scene::ISceneNode* part, bool visible)
{
	if (part)
		part->setVisible(visible);
	if (m_rootSceneNode)
		m_rootSceneNode->setVisible(visible);
}
