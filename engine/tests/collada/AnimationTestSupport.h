// Test helpers for animation: a scene file of keyed animations written, loaded and looked up by id.
#ifndef ZAZ_TESTS_ANIMATION_TEST_SUPPORT_H
#define ZAZ_TESTS_ANIMATION_TEST_SUPPORT_H

#include "ColladaTestSupport.h"
#include "collada/CColladaDatabase.h"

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
