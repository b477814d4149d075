// Test support: binary scenes loaded through a scene manager on the real OpenGL ES driver, in a working folder of
// the test's own, and drawn with their materials unlit so that their colours are drawn as they are.
#ifndef ZAZ_TESTS_COLLADA_DRAWING_TEST_H
#define ZAZ_TESTS_COLLADA_DRAWING_TEST_H

#include "../video/gles/GLESDriverTestSupport.h"
#include "CSceneManager.h"
#include "ColladaTestSupport.h"

#include <string>
#include <vector>

namespace zaz
{
namespace test
{
class ColladaDrawingTest : public GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		if (!Driver)
			return;
		Device = new ColladaTestDevice(Driver);
		Smgr = new scene::CSceneManager(Driver, FileSystem, nullptr);
	}
	void TearDown() override
	{
		// Scenes and the file cache give their textures back while the context still exists.
		if (Smgr)
			Smgr->drop();
		delete Device;
		GLESDriverTest::TearDown();
	}

	//! Writes a scene file's bytes in the working folder, loads it through the scene manager and hangs it below the
	//! manager's root; null when it does not load.
	scene::ISceneNode* loadFile(const std::string& name, const std::vector<u8>& bytes)
	{
		saveBytes(Folder / name, bytes);
		scene::ISceneNode* root = Smgr->loadColladaScene(name.c_str());
		if (!root)
			return nullptr;
		Smgr->getRootSceneNode()->addChild(root);
		root->drop();
		return root;
	}

	//! Every mesh node below node with lighting switched off on its shared materials.
	static void unlit(scene::ISceneNode* node)
	{
		for (u32 i = 0; i < node->getMaterialCount(); ++i)
			node->getMaterial(i)->setFlag(video::EMF_LIGHTING, false);
		for (scene::ISceneNode* child : node->getChildren())
			unlit(child);
	}

	WorkingFolder Folder;
	ColladaTestDevice* Device = nullptr;
	scene::CSceneManager* Smgr = nullptr;
};
} // namespace test
} // namespace zaz

#endif
