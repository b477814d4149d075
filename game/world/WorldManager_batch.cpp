// WorldManager: the level's static batches, one per area from its opaque scene and one of every area's
// ultra-low-resolution scene.
#include "world/WorldManager.h"

#include "effects/SceneNodeTraverseTools.h"
#include "world/MyBatchNode.h"
#include "world/WorldSceneTools.h"

#include "IBatchMesh.h"
#include "ISceneManager.h"

using zaz::scene::ISceneNode;

namespace
{
//! The largest vertex and index storage of one batch, in bytes.
constexpr zaz::u32 MAX_BATCH_VERTEX_BYTES = 5242880;
constexpr zaz::u32 MAX_BATCH_INDEX_BYTES = 655360;
//! The scene-time sentinel that makes the engine timer supply the time.
constexpr zaz::f32 ENGINE_TIME = -123456.0f;

// Gives the first Collada mesh node in the order CollectTree lists the tree, or null when there is
// none. The caller then sets up no batch record for that area.
ISceneNode* firstMeshNode(ISceneNode* root)
{
	std::vector<ISceneNode*> nodes;
	WorldSceneTools::CollectTree(root, nodes);
	for (ISceneNode* node : nodes)
		if (node->getType() == zaz::scene::ESNT_COLLADA_MESH)
			return node;
	return nullptr;
}

//! Compiles what hangs under the compile manager's root into a new batch node, which then moves to the level
//! (the caller keeps the node's first reference).
MyBatchNode* compileBatch(zaz::scene::ISceneManager* compiler, ISceneNode* level, bool updateFirst)
{
	auto* node = new MyBatchNode();
	compiler->getRootSceneNode()->addChild(node);
	node->setVisible(false);
	// Area scenes arrive without a position refresh, so their batch asks for this update. The
	// low-resolution pass passes false, having already refreshed each scene itself.
	if (updateFirst)
		compiler->update(ENGINE_TIME, false);
	node->compile(nullptr, false, MAX_BATCH_VERTEX_BYTES, MAX_BATCH_INDEX_BYTES);
	if (zaz::scene::IBatchMesh* mesh = node->getBatchMesh())
		mesh->quantizeComponents(false, false);
	level->addChild(node);
	return node;
}
} // namespace

void WorldManager::CreateBatchSceneNode(int area)
{
	zaz::scene::ISceneManager* compiler = m_sceneManagerBatchCompile;
	// The compile manager is shared by every batch, so whatever an earlier compile left under its
	// root has to go before this area's scene is added.
	compiler->clear();
	compiler->disableCulling();
	compiler->getRootSceneNode()->addChild(m_areaOpaque[area]);
	MyBatchNode* node = compileBatch(compiler, GetLevelSceneManager()->getRootSceneNode(), true);
	m_batchSceneNode[area] = node;
	// compileBatch hands the node back hidden. An area's batch is shown at once, while the
	// low-resolution batch stays hidden where it is made.
	node->setVisible(true);
	compiler->enableCulling();
}

// Works in three passes over the areas: record each scene's box and centre, compile all the scenes
// into one batch, then destroy them. The boxes must be read first because the source nodes are
// gone at the end.
void WorldManager::CollectResBatchSceneNodeInformation()
{
	zaz::scene::ISceneManager* compiler = m_sceneManagerBatchCompile;
	compiler->clear();
	compiler->disableCulling();
	for (int area = 0; area < m_numArea; ++area)
	{
		ISceneNode* scene = m_areaLowRes[area];
		if (!scene)
			continue;
		// The transformed boxes read below depend on absolute transformations, so these are
		// refreshed first.
		scene->updateAbsolutePosition(true);
		ISceneNode* marker = SceneNodeTraverseTools::FindSceneNode(scene, "BOUNDING_BOX_LOWREZ");
		ISceneNode* mesh = firstMeshNode(scene);
		if (mesh && mesh->getParent())
		{
			SceneNodeInformation* parent = GetInformation(mesh->getParent());
			if (!parent)
			{
				parent = new SceneNodeInformation();
				parent->m_areaId = area;
				mesh->getParent()->setGameData(parent);
			}
			auto* record = new BatchLodInformation();
			// Only areas with a mesh use up an id. If the counter stands at 0 and areas 0 and 2
			// have meshes but area 1 has none, they get ids 0 and 1.
			record->m_id = m_counterBatchLodID++;
			record->m_helicopterId = -1;
			record->m_aabb = mesh->getTransformedBoundingBox();
			record->m_position = record->m_aabb.getCenter();
			// Slot 0 may still hold the record of an earlier run, which is freed before being
			// replaced. Deleting null does nothing.
			delete m_batchResInformationList[area][0];
			m_batchResInformationList[area][0] = record;
			parent->m_batchLodInformation = record;
			m_areaLowResAABB[area] = record->m_aabb;
			m_areaLowResPosition[area] = record->m_position;
		}
		// A marker's box overrides the mesh's box for the area, and also serves an area that has
		// no mesh. The record made above keeps the mesh's own box and centre.
		if (marker)
		{
			marker->updateAbsolutePosition(false);
			m_areaLowResAABB[area] = marker->getTransformedBoundingBox();
			m_areaLowResPosition[area] = m_areaLowResAABB[area].getCenter();
			marker->setVisible(false);
		}
	}
	for (int area = 0; area < m_numArea; ++area)
		if (m_areaLowRes[area])
		{
			SceneNodeTraverseTools::SetMaterialFlag(m_areaLowRes[area], zaz::video::EMF_LIGHTING, false);
			compiler->getRootSceneNode()->addChild(m_areaLowRes[area]);
		}
	m_lodBatchSceneNode = compileBatch(compiler, GetLevelSceneManager()->getRootSceneNode(), false);
	compiler->enableCulling();
	for (int area = 0; area < m_numArea; ++area)
	{
		std::vector<ISceneNode*> nodes;
		WorldSceneTools::CollectTree(m_areaLowRes[area], nodes);
		for (ISceneNode* node : nodes)
		{
			// The information hangs off the node by a plain pointer, so it is freed and cleared
			// while the node still exists, before DestroyScene.
			delete GetInformation(node);
			node->setGameData(nullptr);
		}
		DestroyScene(m_areaLowRes[area]);
	}
}
