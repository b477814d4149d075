// Start-up and shutdown of the Application on a fixture data folder: the registration lists in their
// order, the rate from the constant tables, the splash first, every service released by Quit, and the
// release order as the platform's debug log shows it.
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "cheats/CheatManager.h"
#include "controls/CControlManager.h"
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
#include "CProcessBufferHeap.h"
#include "DazizidoDevice.h"
#include "KestraCacheFolder.h"
#include "ITimer.h"
#include "IVideoDriver.h"
#include "zazDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
//! Start-up makes the music player, which lives until the process ends and saves its playlist then: by that
//! time the test's folder is gone and the application path names the process's own folder. Made before the
//! player, this outlives it and removes that save again, unless the folder held such a file before.
class PlaylistSavedAtExit
{
public:
	PlaylistSavedAtExit() : m_wasThere(std::filesystem::exists(MusicPlayer::MASTER_PLAYLIST_FILE_NAME)) {}
	~PlaylistSavedAtExit()
	{
		std::error_code ignored;
		if (!m_wasThere)
			std::filesystem::remove(MusicPlayer::MASTER_PLAYLIST_FILE_NAME, ignored);
	}

private:
	const bool m_wasThere;
};

class StartupShutdownTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		static PlaylistSavedAtExit playlistAtExit;
		m_savedMapper = zaz::io::CFileSystem::ApplicationPathMapper;
		zaz::io::CFileSystem::ApplicationPathMapper = GetCurrentPath;
		folder.write("system_pycst.bin", fixtures::ConstantTableWriter()
		                                     .group("GameLoop", {{"FramePerSecond", 25}})
		                                     .group("TouchScreen", {{"MaxInputs", 8}})
		                                     .bytes());
	}
	void TearDown() override { zaz::io::CFileSystem::ApplicationPathMapper = m_savedMapper; }

	//! Starts the application on the folder and quits it; what it said on standard output.
	static std::string StartAndQuit()
	{
		zaz::DazizidoDevice* device = zaz::createDevice(zaz::video::EDT_NULL,
		                                                zaz::core::dimension2d<zaz::s32>(320, 480), 16, false, false,
		                                                false, nullptr);
		EXPECT_NE(nullptr, device);
		if (!device)
			return std::string();
		Application& app = Application::GetInstance();
		testing::internal::CaptureStdout();
		testing::internal::CaptureStderr(); // the fixture folder has no equipment tables
		app.InitSDL(device);
		testing::internal::GetCapturedStderr();
		const std::string said = testing::internal::GetCapturedStdout();
		app.Quit();
		return said;
	}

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
	// Off before start-up, which switches both on.
	device->getVideoDriver()->setOption(zaz::video::EVDO_BATCHING, false);
	device->getVideoDriver()->setOption(zaz::video::EVDO_CREATE_TEXTURE_MIPMAPS, false);
	Application& app = Application::GetInstance();
	folder.write("replay.sav", std::string("saved replay"));
	folder.write("replay.sav.part", std::string("a recording a killed run left"));
	testing::internal::CaptureStderr(); // the fixture folder has no equipment tables
	app.InitSDL(device);
	testing::internal::GetCapturedStderr();

	EXPECT_EQ(25, app.m_targetFPS);
	EXPECT_EQ(&app, device->getEventReceiver());
	EXPECT_EQ(1.0f, device->getTimer()->getSpeed());
	EXPECT_EQ(131072u, zaz::ProcessBufferHeap.getSizeInWords() * sizeof(zaz::s32)) << "the device sized it to 64 KiB";
	EXPECT_TRUE(device->getVideoDriver()->getOption(zaz::video::EVDO_BATCHING));
	EXPECT_TRUE(device->getVideoDriver()->getOption(zaz::video::EVDO_CREATE_TEXTURE_MIPMAPS));
	ASSERT_EQ(8u, app.m_updatableList.size());
	EXPECT_EQ(static_cast<IUpdatable*>(app.m_touchScreen), app.m_updatableList[0]);
	EXPECT_EQ(static_cast<IUpdatable*>(app.m_stateMachine), app.m_updatableList[3]);
	EXPECT_EQ(static_cast<IUpdatable*>(app.m_soundManager), app.m_updatableList[4]);
	// The cheat manager reads the keys before the control manager ages their releases.
	EXPECT_EQ(static_cast<IUpdatable*>(app.m_cheatManager), app.m_updatableList[5]);
	EXPECT_EQ(5u, app.m_cheatManager->m_cheats.size());
	EXPECT_FALSE(app.m_cheatManager->m_bEnabled) << "a level enables it";
	EXPECT_NE(nullptr, app.m_trophy);
	EXPECT_EQ(static_cast<IUpdatable*>(app.m_serverConfigObserver), app.m_updatableList[6]);
	EXPECT_EQ(static_cast<IUpdatable*>(app.m_replayObserver), app.m_updatableList[7]);
	EXPECT_EQ(static_cast<Scriptable*>(app.m_controlMan), app.GetControlManager());
	EXPECT_TRUE(SoundManager::m_isSoundInitialized);
	EXPECT_EQ(app.m_soundManager, app.GetSoundManager());
	EXPECT_NE(nullptr, app.m_musicPlayer);
	ASSERT_NE(nullptr, app.m_replayManager);
	EXPECT_NE(nullptr, app.m_replayManager->m_pDataFile) << "the replay file is opened as it stands";
	EXPECT_FALSE(folder.exists("replay.sav.part")) << "the leftover of a killed run is gone";
	EXPECT_EQ("saved replay", folder.read("replay.sav"));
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
	EXPECT_EQ(nullptr, app.m_controlMan);
	EXPECT_EQ(nullptr, app.m_replayManager);
	EXPECT_EQ(nullptr, app.m_cheatManager);
	EXPECT_EQ(nullptr, app.m_trophy);
	EXPECT_EQ(nullptr, app.m_serverConfigObserver);
	EXPECT_EQ(nullptr, app.m_replayObserver);
	EXPECT_EQ(nullptr, app.m_soundManager);
	EXPECT_TRUE(app.m_updatableList.empty());
	EXPECT_EQ(1, device->getReferenceCount()) << "Quit dropped the application's reference";
	device->drop();
}

//! The platform stand-ins' debug lines written while `run` runs, without their "platform: " prefix.
template <class Run>
std::vector<std::string> platformCallsDuring(Run run)
{
	const char* before = std::getenv("SKATE_PLATFORM_DEBUG");
	const std::string saved = before ? before : "";
	setenv("SKATE_PLATFORM_DEBUG", "1", 1);
	testing::internal::CaptureStderr();
	run();
	std::istringstream lines(testing::internal::GetCapturedStderr());
	if (before)
		setenv("SKATE_PLATFORM_DEBUG", saved.c_str(), 1);
	else
		unsetenv("SKATE_PLATFORM_DEBUG");
	std::vector<std::string> calls;
	const std::string prefix = "platform: ";
	for (std::string line; std::getline(lines, line);)
		if (line.compare(0, prefix.size(), prefix) == 0)
			calls.push_back(line.substr(prefix.size()));
	return calls;
}

TEST_F(StartupShutdownTest, QuitReleasesTheMoviePlayerThenTheDeviceThenThePlatform)
{
	const std::vector<std::string> calls = platformCallsDuring([] {
		zaz::DazizidoDevice* device = zaz::createDevice(
		    zaz::video::EDT_NULL, zaz::core::dimension2d<zaz::s32>(320, 480), 16, false, false, false, nullptr);
		ASSERT_NE(nullptr, device);
		Application& app = Application::GetInstance();
		app.InitSDL(device);
		app.Quit(); // holds the device's only reference: the device goes with it
	});
	auto at = [&](const std::string& call) {
		return std::find(calls.begin(), calls.end(), call) - calls.begin();
	};
	const std::string shown = ::testing::PrintToString(calls);
	// The device sets the handheld up when made and puts it back when deleted.
	ASSERT_LT(at("PDL_SetOrientation(3)"), calls.size()) << shown;
	ASSERT_LT(at("PDL_SetOrientation(0)"), calls.size()) << shown;
	ASSERT_LT(at("CIN_DeInit"), calls.size()) << shown;
	ASSERT_LT(at("PDL_Quit"), calls.size()) << shown;
	// The services (the movie player among them) go first, then the device, and the platform last.
	EXPECT_LT(at("PDL_SetOrientation(3)"), at("CIN_DeInit")) << shown;
	EXPECT_LT(at("CIN_DeInit"), at("PDL_SetOrientation(0)")) << shown;
	EXPECT_LT(at("PDL_SetOrientation(0)"), at("PDL_Quit")) << shown;
	EXPECT_EQ(calls.back(), "PDL_Quit") << shown;
}
// A run killed while it saved leaves the save's new bytes beside it under a temporary name: a record's, the
// profile's and the online files' "<save>.tmp", a recording's or the playlist's "<save>.part", a damaged save's
// kept copy's ".copying". The next start removes them all, before it reads a save; what is not a save's
// temporary, or not a plain file, stays.
TEST_F(StartupShutdownTest, TheStartRemovesTheTemporariesThatSavesOfAKilledRunLeft)
{
	const char* const leftovers[] = {"gameprofile.sav.tmp", "tatooguy.sav.tmp", "trophy.sav.tmp",
	                                 "profileovrin.sav.tmp", "serverConfig.sav.tmp", "masterplaylist.sav.part",
	                                 "replay.sav.part", "gameprofile.sav.damaged.copying",
	                                 "rockgirl.sav.damaged.2.copying", "gameprofile.sav.tmp.2", "replay.sav.part.9"};
	const char* const kept[] = {"rockgirl.sav.damaged", "notes.tmp", "gameprofile.sav.backup.tmp", "sav.tmp",
	                            "replay.sav.damaged.x.copying"};
	for (const char* name : leftovers)
		folder.write(name, std::string("half of a save"));
	for (const char* name : kept)
		folder.write(name, std::string("not a leftover"));
	std::filesystem::create_directory(folder.path("misty.sav.tmp"));
	std::filesystem::create_symlink("/dev/full", folder.path("punk.sav.tmp"));

	const std::string said = StartAndQuit();

	for (const char* name : leftovers)
	{
		EXPECT_FALSE(folder.exists(name)) << name;
		EXPECT_NE(std::string::npos, said.find(std::string(name) + ": left by a save that did not finish, removed\n"))
		    << said;
	}
	for (const char* name : kept)
		EXPECT_EQ("not a leftover", folder.read(name)) << name;
	EXPECT_TRUE(std::filesystem::is_directory(folder.path("misty.sav.tmp")));
	EXPECT_TRUE(std::filesystem::is_symlink(folder.path("punk.sav.tmp")));
}

// The data folder is also the user's: a file that only looks like a temporary of the game's (of a picture, of a
// date, of a "*.sav" the game never saves) stays whole. The online screens' cache keeps its files in its own folder:
// there the start removes what a killed run left, and the cache's files stay.
TEST_F(StartupShutdownTest, TheStartKeepsTheUsersFilesAndRemovesTheCachesLeftoversInItsFolder)
{
	const std::string cache = std::string(KestraCacheFolder::kName) + "/";
	const std::string users[] = {"notes.png.tmp", "gcTime_x.tmp",  "holiday.png",    "holiday.png.tmp",
	                             "d1001.png.tmp", "AD-7.jpg.tmp.2", "mygame.sav.tmp", "backup.sav.damaged.part"};
	const std::string leftovers[] = {cache + "d1001.png.tmp", cache + "gcTime_alice.tmp.2", cache + "AD-7.jpg.tmp",
	                                 cache + "Trophy-3.png.tmp.9"};
	const std::string kept[] = {cache + "d1001.png", cache + "gcTime_alice", cache + "notes.txt.tmp"};
	for (const std::string& name : users)
		folder.write(name, "the user's own " + name);
	for (const std::string& name : leftovers)
		folder.write(name, std::string("half of a picture"));
	for (const std::string& name : kept)
		folder.write(name, "kept " + name);

	const std::string said = StartAndQuit();

	for (const std::string& name : users)
		EXPECT_EQ("the user's own " + name, folder.read(name)) << name;
	for (const std::string& name : leftovers)
	{
		EXPECT_FALSE(folder.exists(name)) << name;
		EXPECT_NE(std::string::npos, said.find(name + ": left by a save that did not finish, removed\n")) << said;
	}
	for (const std::string& name : kept)
		EXPECT_EQ("kept " + name, folder.read(name)) << name;
}

// A link standing at the cache folder's name is not followed: what it leads to stays.
TEST_F(StartupShutdownTest, TheStartFollowsNoLinkAtTheCacheFoldersName)
{
	folder.write("elsewhere/d1001.png.tmp", std::string("the user's own"));
	std::filesystem::create_directory_symlink(folder.path("elsewhere"), folder.path(KestraCacheFolder::kName));

	StartAndQuit();

	EXPECT_EQ("the user's own", folder.read("elsewhere/d1001.png.tmp"));
	EXPECT_TRUE(std::filesystem::is_symlink(folder.path(KestraCacheFolder::kName)));
}
} // namespace
