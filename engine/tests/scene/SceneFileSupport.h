// Scene file and mesh loading test helpers: a counting mesh loader, a stand-in binary scene runtime, a
// spinning animator with its factory, and a scene fixture over a scratch folder.
#ifndef ZAZ_TESTS_SCENE_FILE_SUPPORT_H
#define ZAZ_TESTS_SCENE_FILE_SUPPORT_H

#include "../io/FileTestSupport.h"
#include "CEmptySceneNode.h"
#include "CGeometryCreator.h"
#include "IBinarySceneRuntime.h"
#include "IMeshLoader.h"
#include "ISceneNodeAnimator.h"
#include "ISceneNodeAnimatorFactory.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "SceneTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

namespace zaz
{
namespace test
{
//! Accepts names containing Extension; makes an arrow mesh of two buffers (or fails, when Fails) and
//! records what it saw.
class CountingMeshLoader : public scene::IMeshLoader
{
public:
	explicit CountingMeshLoader(const char* extension, bool fails = false) : Extension(extension), Fails(fails) {}

	bool isALoadableFileExtension(const c8* fileName) const override
	{
		OfferedNames.push_back(fileName);
		return std::strstr(fileName, Extension) != nullptr;
	}
	scene::IAnimatedMesh* createMesh(io::IReadFile* file) override
	{
		StartPositions.push_back(file->getPos());
		char skipped[4];
		file->read(skipped, sizeof(skipped));
		if (Fails)
			return nullptr;
		scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh();
		scene::SMesh* arrow = scene::CGeometryCreator::createArrowMesh(4, 8, 1.0f, 0.6f, 0.05f, 0.3f,
		                                                               video::SColor(0xFFFFFFFF),
		                                                               video::SColor(0xFFFFFFFF));
		mesh->addMesh(arrow);
		arrow->drop();
		Made.push_back(mesh);
		return mesh;
	}
	u32 createCount() const { return static_cast<u32>(StartPositions.size()); }

	const char* Extension;
	bool Fails;
	mutable std::vector<std::string> OfferedNames;
	std::vector<long> StartPositions;
	std::vector<scene::IAnimatedMesh*> Made;
};

//! An application's own animator kind, which no stock factory knows; it only carries a speed.
class SpinAnimator : public scene::ISceneNodeAnimator
{
public:
	static constexpr scene::ESCENE_NODE_ANIMATOR_TYPE Type = scene::ESCENE_NODE_ANIMATOR_TYPE(100);
	void animateNode(scene::ISceneNode*, u32) override {}
	scene::ISceneNodeAnimator* createClone() override { return nullptr; }
	scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override { return Type; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* = nullptr) const override
	{
		out->addFloat("Speed", Speed);
	}
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* = nullptr) override
	{
		Speed = in->getAttributeAsFloat("Speed");
	}
	f32 Speed = 0.0f;
};

//! Makes SpinAnimators for the type name "spin", attached to their target.
class SpinAnimatorFactory : public scene::ISceneNodeAnimatorFactory
{
public:
	scene::ISceneNodeAnimator* createSceneNodeAnimator(scene::ESCENE_NODE_ANIMATOR_TYPE type,
	                                                   scene::ISceneNode* target) override
	{
		if (type != SpinAnimator::Type)
			return nullptr;
		SpinAnimator* animator = new SpinAnimator();
		if (target)
			target->addAnimator(animator);
		return animator;
	}
	scene::ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, scene::ISceneNode* target) override
	{
		return createSceneNodeAnimator(std::strcmp(typeName, "spin") == 0 ? SpinAnimator::Type : scene::ESNAT_UNKNOWN,
		                               target);
	}
	u32 getCreatableSceneNodeAnimatorTypeCount() const override { return 1; }
	scene::ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32) const override
	{
		return SpinAnimator::Type;
	}
	const c8* getCreateableSceneNodeAnimatorTypeName(u32) const override { return "spin"; }
	const c8* getCreateableSceneNodeAnimatorTypeName(scene::ESCENE_NODE_ANIMATOR_TYPE type) const override
	{
		return type == SpinAnimator::Type ? "spin" : nullptr;
	}
};

//! Stands in for the binary scene runtime: builds an empty node named after the file, with a
//! SpinAnimator when asked for one, and records each call with the parameter the runtime reads.
class FakeBinarySceneRuntime : public collada::IBinarySceneRuntime
{
public:
	scene::ISceneNode* constructScene(scene::ISceneManager* manager, io::IReadFile* file, bool withAnimator) override
	{
		InstancesParameterSeen.push_back(manager->getParameters()->getAttributeAsBool("COLLADA_CreateSceneInstances"));
		FileNames.push_back(file->getFileName());
		if (!BuildsScenes)
			return nullptr;
		scene::CEmptySceneNode* root = new scene::CEmptySceneNode(7);
		root->setName(file->getFileName());
		if (withAnimator)
		{
			SpinAnimator* animator = new SpinAnimator();
			root->addAnimator(animator);
			animator->drop();
		}
		return root;
	}

	bool BuildsScenes = true;
	std::vector<bool> InstancesParameterSeen;
	std::vector<std::string> FileNames;
};

//! A scene manager on the null driver whose files live in a scratch folder.
class SceneFileFixture : public ::testing::Test
{
protected:
	SceneFileFixture() : Smgr(Scene.Smgr) {}

	//! The path of name in the scratch folder, with content written there.
	std::string file(const std::string& name, const std::string& content = "mesh data")
	{
		writeWholeFile(Folder / name, content);
		return Folder / name;
	}

	//! Node count of the scene under the root.
	u32 nodeCount(scene::ISceneNode* start = nullptr)
	{
		core::array<scene::ISceneNode*> nodes;
		Smgr->getSceneNodesFromType(scene::ESNT_ANY, nodes, start);
		return nodes.size() - 1;
	}

	ScratchFolder Folder;
	SceneFixture Scene;
	scene::CSceneManager* Smgr;
};
} // namespace test
} // namespace zaz

#endif
