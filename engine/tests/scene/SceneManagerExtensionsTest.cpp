// Subsystems registered with the scene manager extension table are installed by each new scene manager,
// in slot order, around the default factories.
#include "CSceneManager.h"
#include "CSceneManagerExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
// Shared log of the installers below. The scene manager's constructor calls the installers held in
// the extension table, and each appends one entry, so the order of the entries is the order of
// installation. It is a global because the installers are plain functions with nowhere to carry
// state, and TearDown must empty it or one test's entries would turn up in the next.
std::vector<std::string> Installed;

void installCollision(scene::CSceneManager* manager, video::IVideoDriver*, io::IFileSystem*)
{
	Installed.push_back("collision factories=" + std::to_string(manager->getRegisteredSceneNodeFactoryCount()));
}
void installObj(scene::CSceneManager*, video::IVideoDriver*, io::IFileSystem*) { Installed.push_back("obj"); }
void installStl(scene::CSceneManager*, video::IVideoDriver*, io::IFileSystem*) { Installed.push_back("stl"); }
void installKinds(scene::CSceneManager* manager, video::IVideoDriver*, io::IFileSystem*)
{
	// A count of 1 here, against 0 in installCollision, shows that the default factory was
	// registered between the two calls.
	Installed.push_back("kinds factories=" + std::to_string(manager->getRegisteredSceneNodeFactoryCount()));
}

class SceneManagerExtensions : public ::testing::Test
{
protected:
	void TearDown() override
	{
		// The table is static and outlives the fixture, so a slot left filled would run its
		// installer for scene managers built by later tests.
		for (s32 slot = 0; slot < scene::ESME_COUNT; ++slot)
			scene::CSceneManagerExtensions::setInstaller(scene::E_SCENE_MANAGER_EXTENSION(slot), nullptr);
		Installed.clear();
	}
};

TEST_F(SceneManagerExtensions, RegisteredPartsAreInstalledInSlotOrderWhateverTheRegistrationOrder)
{
	// Registered in the reverse of the expected order, so a table that kept registration order
	// would fail.
	scene::CSceneManagerExtensions::setInstaller(scene::ESME_NODE_FACTORIES, installKinds);
	scene::CSceneManagerExtensions::setInstaller(scene::ESME_STL_LOADER, installStl);
	scene::CSceneManagerExtensions::setInstaller(scene::ESME_OBJ_LOADER, installObj);
	scene::CSceneManagerExtensions::setInstaller(scene::ESME_COLLISION_MANAGER, installCollision);

	scene::CSceneManager* smgr = new scene::CSceneManager(nullptr, nullptr, nullptr);
	const std::vector<std::string> expected = {"collision factories=0", "obj", "stl", "kinds factories=1"};
	EXPECT_EQ(Installed, expected);
	smgr->drop();
}

TEST_F(SceneManagerExtensions, ClearedAndOutOfRangeSlotsInstallNothing)
{
	scene::CSceneManagerExtensions::setInstaller(scene::ESME_OBJ_LOADER, installObj);
	scene::CSceneManagerExtensions::setInstaller(scene::ESME_OBJ_LOADER, nullptr);
	// ESME_COUNT is one past the last slot: setting it must be ignored, and reading it gives null.
	scene::CSceneManagerExtensions::setInstaller(scene::ESME_COUNT, installStl);
	EXPECT_EQ(scene::CSceneManagerExtensions::getInstaller(scene::ESME_COUNT), nullptr);

	scene::CSceneManager* smgr = new scene::CSceneManager(nullptr, nullptr, nullptr);
	EXPECT_TRUE(Installed.empty());
	// With no installer run, the default factory is still registered.
	EXPECT_EQ(smgr->getRegisteredSceneNodeFactoryCount(), 1u);
	smgr->drop();
}
} // namespace
} // namespace test
} // namespace zaz
