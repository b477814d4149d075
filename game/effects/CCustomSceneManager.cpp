// CCustomSceneManager: the game's pass order and its registration statistics.
#include "effects/CCustomSceneManager.h"

#include "IVideoDriver.h"

using namespace zaz;
using namespace zaz::scene;

namespace
{
//! Registration calls and refusals since the last draw of any game manager.
struct SStats
{
	s32 CullTests = 0;
	s32 Culled = 0;

	//! Publishes the counters as "calls" and "culled" and starts counting again.
	void reset(io::IAttributes* parameters)
	{
		parameters->setAttribute("calls", CullTests);
		parameters->setAttribute("culled", Culled);
		CullTests = 0;
		Culled = 0;
	}
};
SStats Stats;
} // namespace

CCustomSceneManager::CCustomSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem,
                                         gui::ICursorControl* cursorControl, IMeshCache* cache,
                                         gui::IGUIEnvironment* gui)
    : CSceneManager(driver, fileSystem, cursorControl, cache, gui)
{
}

bool CCustomSceneManager::registerNodeForRendering(ISceneNode* node, const video::SMaterial* material,
                                                   void* renderData, E_SCENE_NODE_RENDER_PASS pass,
                                                   const core::vector3df* absolutePosition, s32 layer)
{
	++Stats.CullTests;
	const bool accepted = takeIntoPassList(node, material, renderData, pass, absolutePosition, layer);
	if (!accepted)
		++Stats.Culled;
	return accepted;
}

void CCustomSceneManager::drawAll(ISceneNode* root)
{
	if (!registerFrame(root))
		return;
	renderList(ESNRP_CAMERA, CameraPassList);
	drawLights();
	drawSolidPass();
	// After the solids, the depth test keeps the sky to the pixels they left empty.
	renderList(ESNRP_SKY_BOX, SkyBoxPassList);
	renderList(ESNRP_SHADOW, ShadowPassList);
	drawTransparentPass();
	endFrame();
	Stats.reset(getParameters());
}

ISceneManager* CCustomSceneManager::createNewSceneManager(bool cloneContent)
{
	CCustomSceneManager* manager = new CCustomSceneManager(Driver, FileSystem, CursorControl, MeshCache,
	                                                       GUIEnvironment);
	if (cloneContent)
	{
		manager->cloneMembers(this);
		// Copying clears the root's manager; the new root and its cloned subtree belong to the new one.
		manager->setSceneManager(manager);
	}
	return manager;
}
