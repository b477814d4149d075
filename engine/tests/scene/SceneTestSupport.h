// Scene test helpers: a node that records its draws, a null driver with lights, and a scene fixture.
#ifndef ZAZ_TESTS_SCENE_TEST_SUPPORT_H
#define ZAZ_TESTS_SCENE_TEST_SUPPORT_H

#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IImage.h"
#include "ITexture.h"
#include "IFileSystem.h"
#include "../video/FakeTexture.h"

#include <string>
#include <vector>

namespace zaz
{
namespace test
{
//! Names of the nodes drawn, in drawing order, with the pass each was drawn in.
struct SDrawLog
{
	std::vector<std::string> names;
	std::vector<scene::E_SCENE_NODE_RENDER_PASS> passes;
	void clear()
	{
		names.clear();
		passes.clear();
	}
};

//! A node with a fixed local box that registers for one pass with its own material and logs its draws.
class RecordingNode : public scene::ISceneNode
{
public:
	RecordingNode(scene::ISceneNode* parent, scene::ISceneManager* mgr, const char* name, SDrawLog* log,
	              scene::E_SCENE_NODE_RENDER_PASS pass = scene::ESNRP_SOLID,
	              const core::aabbox3df& box = core::aabbox3df(-1, -1, -1, 1, 1, 1))
	    : ISceneNode(parent, mgr), Log(log), Pass(pass), Box(box)
	{
		setName(name);
	}

	void OnRegisterSceneNode() override
	{
		if (IsVisible)
			Registered = SceneManager->registerNodeForRendering(this, UseMaterial ? &Material : nullptr, nullptr,
			                                                     Pass);
		ISceneNode::OnRegisterSceneNode();
	}
	void render(void*) override
	{
		if (!Log)
			return;
		Log->names.push_back(Name.c_str());
		Log->passes.push_back(SceneManager->getSceneNodeRenderPass());
		if (OnRender)
			OnRender(this);
	}
	s32 getRenderVertexCount(void*) override { return VertexCount; }
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	video::SMaterial* getMaterial(u32) override { return &Material; }
	u32 getMaterialCount() const override { return 1; }

	SDrawLog* Log;
	scene::E_SCENE_NODE_RENDER_PASS Pass;
	core::aabbox3df Box;
	video::SMaterial Material;
	bool UseMaterial = true;
	bool Registered = false;
	s32 VertexCount = -1;
	void (*OnRender)(RecordingNode*) = nullptr;
};

//! The null driver with a settable number of dynamic lights; its textures know only the name and the size of
//! the image they were made from.
class SceneNullDriver : public video::CNullDriver
{
public:
	SceneNullDriver(io::IFileSystem* fs, s32 width, s32 height)
	    : CNullDriver(fs, core::dimension2d<s32>(width, height))
	{
	}
	u32 getMaximalDynamicLightAmount() const override { return MaxLights; }
	video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override
	{
		return new FakeTexture(name, image->getDimension());
	}
	u32 MaxLights = 8;
};

//! The frame counts a drawAll publishes ("calls", "culled") are the process's, shared by every scene manager:
//! a frame of an empty manager of its own takes in, and clears, what an earlier test registered outside a frame.
inline void clearFrameCounts(video::IVideoDriver* driver, io::IFileSystem* fileSystem)
{
	scene::CSceneManager* empty = new scene::CSceneManager(driver, fileSystem, nullptr);
	empty->drawAll();
	empty->drop();
}

//! A scene manager on a 480 x 320 null driver; a game's tests pass the maker of their own manager class.
class SceneFixture
{
public:
	using ManagerMaker = scene::CSceneManager* (*)(video::IVideoDriver*, io::IFileSystem*);

	explicit SceneFixture(ManagerMaker makeManager = engineManager)
	    : FileSystem(io::createFileSystem()), Driver(new SceneNullDriver(FileSystem, 480, 320)),
	      Smgr(makeManager(Driver, FileSystem))
	{
	}
	static scene::CSceneManager* engineManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem)
	{
		return new scene::CSceneManager(driver, fileSystem, nullptr);
	}
	~SceneFixture()
	{
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}
	SceneFixture(const SceneFixture&) = delete;
	SceneFixture& operator=(const SceneFixture&) = delete;

	//! A node hung under parent (the root when null); the scene holds it.
	RecordingNode* add(const char* name, scene::E_SCENE_NODE_RENDER_PASS pass = scene::ESNRP_SOLID,
	                   scene::ISceneNode* parent = nullptr)
	{
		RecordingNode* node = new RecordingNode(parent ? parent : Smgr->getRootSceneNode(), Smgr, name, &Log, pass);
		node->drop();
		return node;
	}

	io::IFileSystem* FileSystem;
	SceneNullDriver* Driver;
	scene::CSceneManager* Smgr;
	SDrawLog Log;
};
} // namespace test
} // namespace zaz

#endif
