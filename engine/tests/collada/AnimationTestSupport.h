// Test helpers for animation: a scene file of keyed animations written, loaded and looked up by id.
#ifndef ZAZ_TESTS_ANIMATION_TEST_SUPPORT_H
#define ZAZ_TESTS_ANIMATION_TEST_SUPPORT_H

#include "ColladaTestSupport.h"
#include "ISceneNode.h"
#include "collada/CColladaDatabase.h"
#include "collada/IAnimatableNode.h"
#include "collada/IAnimationBindingRoot.h"

#include <cstring>
#include <map>

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
//! One animation of type on target with keys at times and values of any source kind.
inline bdae::Animation keyedSource(const std::string& id, const std::string& target, int32_t type,
                                   std::vector<int32_t> times, bdae::Source values, int32_t interpolation = 1)
{
	bdae::Animation animation = bdae::Animation::keyed(id, target, type, std::move(times), {});
	animation.sources[1] = std::move(values);
	animation.samplers[0].interpolation = interpolation;
	return animation;
}

//! A node with a UID whose position, rotation and scale animators may write.
class AnimatedNode : public scene::ISceneNode, public collada::IAnimatableNode
{
public:
	AnimatedNode(scene::ISceneNode* parent, const c8* uid) : ISceneNode(parent, nullptr), Uid(uid) {}
	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	const c8* getUID() const override { return Uid.c_str(); }
	core::vector3df* getAnimatedPosition() override { return &Position; }
	core::quaternion* getAnimatedRotation() override { return &Rotation; }
	core::vector3df* getAnimatedScale() override { return &Scale; }

	std::string Uid;
	core::aabbox3df Box;
};

//! The root of a small built scene: the objects that are not nodes, by id.
class AnimatedRoot : public AnimatedNode, public collada::IAnimationBindingRoot
{
public:
	AnimatedRoot() : AnimatedNode(nullptr, "root") {}
	f32* getMorphTargetWeight(const c8* morphId, u32 target) override
	{
		auto found = MorphWeights.find(morphId);
		return found != MorphWeights.end() && target < found->second.size() ? &found->second[target] : nullptr;
	}
	s32* getImageFrame(const c8* name) override { return &ImageFrames[name]; }
	video::SColorf* getLightDiffuseColor(const c8* lightId) override
	{
		auto found = Lights.find(lightId);
		return found != Lights.end() ? &found->second : nullptr;
	}
	video::SMaterial* getEffectMaterial(const c8* effectId) override
	{
		auto found = Materials.find(effectId);
		return found != Materials.end() ? &found->second : nullptr;
	}

	std::map<std::string, std::vector<f32>> MorphWeights;
	std::map<std::string, s32> ImageFrames;
	std::map<std::string, video::SColorf> Lights;
	std::map<std::string, video::SMaterial> Materials;
};

//! Writes scene as a file of the test's own folder and keeps a handle on it.
class AnimationFileTest : public ::testing::Test
{
protected:
	void load(const bdae::Scene& scene, const char* name = "anim.bdae")
	{
		saveBytes(Folder / name, bdae::writeBdae(scene));
		Database = collada::CColladaDatabase(name);
		ASSERT_TRUE(Database.isValid());
	}
	collada::SAnimation& animation(const char* id)
	{
		collada::SAnimation* found = Database.getAnimation(id);
		EXPECT_NE(found, nullptr) << id;
		return *found;
	}

	WorkingFolder Folder;
	ColladaTestDevice Device;
	collada::CColladaDatabase Database;
};
} // namespace test
} // namespace zaz

#endif
