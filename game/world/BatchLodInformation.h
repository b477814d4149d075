// BatchLodInformation: the level-of-detail record of a batched mesh, shared by its batch segments.
#ifndef GAME_WORLD_BATCH_LOD_INFORMATION_H
#define GAME_WORLD_BATCH_LOD_INFORMATION_H

#include "aabbox3d.h"
#include "vector3d.h"

namespace zaz
{
namespace scene
{
class ISceneNode;
} // namespace scene
} // namespace zaz

struct BatchLodInformation
{
	enum ELodRes
	{
		LOD_RES_NORMAL = 0,
		LOD_RES_LOW = 1,
		LOD_RES_ULTRALOW = 2
	};

	zaz::scene::ISceneNode* m_sceneNode = nullptr; // not owning
	zaz::core::aabbox3df m_aabb{-1, -1, -1, 1, 1, 1};
	zaz::core::vector3df m_position;
	float m_lodMin = 0.0f;
	float m_lodMax = 100000.0f;
	int m_lodRes = LOD_RES_NORMAL;
	int m_id = 0;
	//! Set by the level-of-detail update every frame before anything is drawn.
	bool m_visible = true;
	int m_helicopterId = -1;
};

#endif
