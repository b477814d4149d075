// GuideModel: the displayed small model of the guide arrow and the blob shadow.
#include "effects/GuideModel.h"

#include "core/Logs.h"
#include "effects/SceneNodeTraverseTools.h"

#include "ISceneNode.h"

#include <cstdio>

GuideModel::GuideModel(const char* model, const char* partName, std::initializer_list<FlagSetting> flags)
    : LevelObject(-1)
{
	// The settings go to the model the world places and draws, the level object's own scene.
	zaz::scene::ISceneNode* root = Load(model);
	if (!root)
		return;
	root->setAutomaticCulling(zaz::scene::EAC_OFF);
	for (const FlagSetting& flag : flags)
		SceneNodeTraverseTools::SetMaterialFlag(root, flag.first, flag.second);
	m_partNode = SceneNodeTraverseTools::FindSceneNode(root, partName);
	if (m_partNode)
		m_partNode->updateAbsolutePosition(false);
	else
	{
		char line[256];
		std::snprintf(line, sizeof(line), "%s has no node %s: the whole model moves and hides as one", model,
		              partName);
		Logs::warning(line);
	}
}

void GuideModel::setPosition(const zaz::core::vector3df& position)
{
	if (m_partNode)
		m_partNode->setPosition(position);
}

void GuideModel::setModelVisible(bool visible)
{
	if (m_partNode)
		m_partNode->setVisible(visible);
	if (m_rootSceneNode)
		m_rootSceneNode->setVisible(visible);
}
