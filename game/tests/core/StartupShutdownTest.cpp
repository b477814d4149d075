// Start-up and shutdown of the Application on a fixture data folder: the registration lists in their
// order, the rate from the constant tables, the splash first, and every service released by Quit.
#include "audio/SoundManager.h"
#include "core/Application.h"
#include "fixtures/ConstantTableWriter.h"
#include "input/TouchScreenSDL.h"
#include "replay/ReplayManager.h"
#include "replay/ZelReplayObserver.h"
#include "replay/ZelServerConfigObserver.h"
#include "states/GSSplash.h"
#include "states/StateMachine.h"
#include "support/TempAppFolder.h"

#include "CFileSystem.h"
#include "DazizidoDevice.h"
#include "zazDevice.h"

#include <gtest/gtest.h>

namespace
{
class StartupShutdownTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedMapper = zaz::io::CFileSystem::ApplicationPathMapper;
		zaz::io::CFileSystem::ApplicationPathMapper = GetCurrentPath;
		folder.write("system_pycst.bin", fixtures::ConstantTableWriter()
		                                     .group("GameLoop", {{"FramePerSecond", 25}})
		                                     .group("TouchScreen", {{"MaxInputs", 8}})
		                                     .bytes());
	}
	void TearDown() override { zaz::io::CFileSystem::ApplicationPathMapper = m_savedMapper; }

	TempAppFolder folder;

private:
	zaz::io::CFileSystem::PathMapper m_savedMapper = nullptr;
};

TEST_F(StartupShutdownTest, StartsOnTheSplashAndQuitReleasesEverything)
{
	zaz::DazizidoDevice* device = zaz::createDevice(zaz::video::EDT_NULL, zaz::core::dimension2d<zaz::s32>(320, 480),
	                                                16, false, false, false, nullptr);
	ASSERT_NE(nullptr, device);
	device->grab();
	Application& app = Application::GetInstance();
	testing::internal::CaptureStderr(); // the fixture folder has no equipment tables
	app.InitSDL(device);
	testing::internal::GetCapturedStderr();

	EXPECT_EQ(25, app.m_targetFPS);
	EXPECT_EQ(&app, device->getEventReceiver());
	ASSERT_EQ(7u, app.m_updatableList.size());
	EXPECT_EQ(static_cast<IUpdatable*>(app.m_touchScreen), app.m_updatableList[0]);
	EXPECT_EQ(static_cast<IUpdatable*>(app.m_stateMachine), app.m_updatableList[3]);
	EXPECT_EQ(static_cast<IUpdatable*>(app.m_soundManager), app.m_updatableList[4]);
	EXPECT_EQ(static_cast<IUpdatable*>(app.m_serverConfigObserver), app.m_updatableList[5]);
	EXPECT_EQ(static_cast<IUpdatable*>(app.m_replayObserver), app.m_updatableList[6]);
	EXPECT_TRUE(SoundManager::m_isSoundInitialized);
	EXPECT_EQ(app.m_soundManager, app.GetSoundManager());
	EXPECT_NE(nullptr, app.m_musicPlayer);
	ASSERT_NE(nullptr, app.m_replayManager);
	EXPECT_NE(nullptr, app.m_replayManager->m_pDataFile) << "the replay file is ready for a recording";
	EXPECT_EQ(std::vector<IDrawable*>{app.m_stateMachine}, app.m_drawableSceneList);
	EXPECT_EQ(std::vector<zaz::IEventReceiver*>{app.m_touchScreen}, app.m_eventReceivers);
	EXPECT_NE(nullptr, dynamic_cast<GSSplash*>(app.m_stateMachine->getTopState()));

	app.Quit();
	EXPECT_EQ(nullptr, app.m_zazDevice);
	EXPECT_EQ(nullptr, app.m_stateMachine);
	EXPECT_EQ(nullptr, app.m_touchScreen);
	EXPECT_EQ(nullptr, app.m_accelerometer);
	EXPECT_EQ(nullptr, app.m_mediaPlayer);
	EXPECT_EQ(nullptr, app.m_fileSystem);
	EXPECT_EQ(nullptr, app.m_pydataConstants);
	EXPECT_EQ(nullptr, app.m_eventManager);
	EXPECT_EQ(nullptr, app.m_replayManager);
	EXPECT_EQ(nullptr, app.m_serverConfigObserver);
	EXPECT_EQ(nullptr, app.m_replayObserver);
	EXPECT_EQ(nullptr, app.m_soundManager);
	EXPECT_TRUE(app.m_updatableList.empty());
	EXPECT_EQ(1, device->getReferenceCount()) << "Quit dropped the application's reference";
	device->drop();
}
} // namespace
