// The HUD movie's commands: stick mode, pause menu, map freeze, teleport, language, the music-player panel
// with its scrolling title, and the reward pop-ups with the 3D model drawn inside the pop-up's clip.
#include "hud/HudTestSupport.h"

#include "audio/MusicPlayer.h"
#include "fixtures/BigEndianRecordWriter.h"
#include "fixtures/EquipmentFileWriter.h"
#include "states/GameMenuController.h"

#include "CMeshBuffer.h"
#include "CSceneManager.h"
#include "IMeshSceneNode.h"
#include "SMesh.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

using namespace hud_test;

namespace
{
// Stands in for the game's menus and keeps their calls in order, so a test can tell a menu that
// was opened from one that was held back.
class RecordingController : public GameMenuController
{
public:
	void ShowMenu(bool show) override { calls.push_back(show ? "ShowMenu 1" : "ShowMenu 0"); }
	void ShowMainMenu() override { calls.push_back("ShowMainMenu"); }
	std::vector<std::string> calls;
};

//! The music library file with one track of that title.
std::vector<uint8_t> library_with_title(const std::string& title)
{
	// One record, in the order the player reads it. The name "BGM1.ogg" is what playTitle selects
	// the track by, and the title is the last field.
	fixtures::BigEndianRecordWriter file;
	file.s32(1);
	file.beginRecord().s32(7).string("BGM1.ogg").string("anim").s32(1).string("mesh");
	for (int i = 0; i < 9; ++i)
		file.s32(i);
	file.string(title).endRecord();
	return file.bytes();
}

class HudCommands : public HudTest
{
protected:
	void SetUp() override
	{
		HudTest::SetUp();
		makeHud();
		hud->m_gameMenuController = &controller;
		bus.raise(EvHideScore()); // applies the log's subscriptions
		events.take();
	}
	void TearDown() override
	{
		// The application's pointer is cleared before the player is destroyed, so nothing run
		// during the rest of the teardown can reach a dead player through the singleton.
		Application::GetInstance().m_musicPlayer = nullptr;
		Application::GetInstance().m_bIsInMap = false;
		player.reset();
		HudTest::TearDown();
	}

	//! The game's own music playing a track of that title.
	void playTitle(const std::string& title)
	{
		// The library has to be on disk before the track is looked up in it by name. Assigning the
		// new player destroys the one of an earlier call, so the application's pointer must be set
		// again each time.
		app.write(MusicPlayer::MUSIC_LIBRARY_FILE_NAME, library_with_title(title));
		Application::s_gameMusicUsed = true;
		player = std::make_unique<MusicPlayer>(nullptr);
		player->setMusicTrackIndex("BGM1.ogg");
		Application::GetInstance().m_musicPlayer = player.get();
	}

	RecordingController controller;
	std::unique_ptr<MusicPlayer> player;
};
} // namespace

TEST_F(HudCommands, StickModeLanguageAndTheBaseCommands)
{
	const struct
	{
		const char* argument;
		bool moving;
	} cases[] = {{"TRUE", true}, {"yes", false}, {"true", true}, {"", false}};
	// Only "true", in either case, turns the stick on; other text and an empty argument turn it
	// off. The cases alternate, so each one has to change the value the one before it left.
	for (const auto& c : cases)
	{
		hud->OnFSCommand("vpadmoving", c.argument);
		EXPECT_EQ(hud->m_isMovingDPadEnable, c.moving) << c.argument;
	}

	hud->OnFSCommand("SetLanguage", "");
	EXPECT_EQ(hud->take(), (std::vector<std::string>{"localizedText:", "reset_hud:"}));
	// During a trick-list challenge the movie's HUD is not reset on a language change. The two
	// commands together give a single ChangeLanguage call to the game.
	fake.challenge = IHudGame::TYPE_FAN_TRICK_LIST;
	hud->OnFSCommand("SetLanguage", "");
	EXPECT_EQ(hud->take(), std::vector<std::string>{"localizedText:"});
	EXPECT_EQ(fake.take(), std::vector<std::string>{"ChangeLanguage"});

	hud->OnFSCommand("cmd_GetString", "MENU::REWARD_TITLE");
	EXPECT_EQ(hud->member("retval"), "Reward") << "the menu base answers what the HUD does not handle";
}

TEST_F(HudCommands, ThePauseMenuOpensUnlessADialogOrTheTutorialHoldsTheSkater)
{
	// Each condition is set alone, so the empty list shows that either one is enough to hold the
	// menu back.
	fake.skater.m_isInDialog = true;
	hud->OnFSCommand("openIGM", "");
	fake.skater.m_isInDialog = false;
	fake.skater.m_tutorialPress = true;
	hud->OnFSCommand("openIGM", "");
	EXPECT_TRUE(controller.calls.empty());
	fake.skater.m_tutorialPress = false;
	hud->OnFSCommand("openIGM", "");
	EXPECT_EQ(controller.calls, std::vector<std::string>{"ShowMenu 1"});
}

TEST_F(HudCommands, TeleportRespawnsBehindAFade)
{
	hud->OnFSCommand("teleport", "SpawnZone_3");
	// The argument names the zone, and the HUD adds the name of the spawn point's position.
	// Clearing the collision flag marks the world's collision as not yet updated for the new
	// place.
	EXPECT_EQ(fake.take(), (std::vector<std::string>{"Respawn SpawnZone_3 SpawnPoint_01_Position", "FadeOut 300 102030 1"}));
	EXPECT_FALSE(fake.world.m_bCollisionUpdateDone);
}

TEST_F(HudCommands, TheMapFreezesTheGameAndReplaysTheComboInFlight)
{
	Application& game = Application::GetInstance();
	fake.challenge = IHudGame::TYPE_TRICK_LIST;
	// A move has to be in flight before the freeze, or there would be nothing to replay. Its own
	// movie calls are then dropped from the log.
	hud->Push_move((5 << 16) | 3, 100, false);
	hud->take();
	zaz::os::Timer::setSpeed(0.25f);
	hud->OnFSCommand("freezeMap", "true");
	EXPECT_TRUE(hud->m_isPaused);
	EXPECT_TRUE(game.m_bIsInMap);
	EXPECT_FALSE(hud->m_bControlsVisible);
	EXPECT_EQ(hud->take(), std::vector<std::string>{"init_moveList:"});
	// The speed is changed while the map is open, so the 0.25 found afterwards can only have come
	// from the value saved at the freeze.
	zaz::os::Timer::setSpeed(1.0f);
	hud->OnFSCommand("freezeMap", "false");
	EXPECT_FLOAT_EQ(zaz::os::Timer::getSpeed(), 0.25f) << "the speed saved at the freeze comes back";
	EXPECT_FALSE(game.m_bIsInMap);
	EXPECT_TRUE(hud->m_bControlsVisible);
	// Opening the map emptied the movie's move list, so the combo must be pushed again when play
	// goes on.
	EXPECT_EQ(hud->take(), (std::vector<std::string>{"push_move:", "landed_trick:"}));
	EXPECT_EQ(fake.take(), (std::vector<std::string>{"PauseChallenge", "ResumeChallenge"}));
	// The timer's speed is global and would slow the tests that follow.
	zaz::os::Timer::setSpeed(1.0f);
}

TEST_F(HudCommands, OpeningTheMapHidesATrophyAndDropsItOnlyOnceShownLongEnough)
{
	Application& game = Application::GetInstance();
	const struct
	{
		zaz::u32 shownMs;
		size_t queueLeft;
	} cases[] = {{1999, 1}, {2000, 0}};
	// The limit is inclusive: after 1999 ms the trophy stays queued to be shown again, after 2000
	// ms it counts as seen and leaves the queue. The hiding event is sent both times.
	for (const auto& c : cases)
	{
		game.m_unlockedTrophiesQueue.assign({7});
		hud->ShowUnlockedTrophy(7);
		// The start is set to the current test clock, so the time shown is exactly the case's
		// value.
		hud->m_trophyShowStartTime = int(TestClock::s_now);
		TestClock::s_now += c.shownMs;
		hud->OnFSCommand("freezeMap", "true");
		EXPECT_EQ(game.m_unlockedTrophiesQueue.size(), c.queueLeft) << c.shownMs;
		EXPECT_EQ(events.take(), std::vector<std::string>{"event 54"});
		// The map is closed before the next case, so that its freeze is again a change of state.
		hud->OnFSCommand("freezeMap", "false");
	}
	game.m_unlockedTrophiesQueue.clear();
	hud->m_isTrophyShown = true;
	hud->OnFSCommand("freezeGameplay", "true");
	EXPECT_TRUE(events.take().empty()) << "only the map hides the trophy";
}

TEST_F(HudCommands, TitleWidthsCountWideCharactersTwice)
{
	const struct
	{
		// Some literals are split after an escape because the letters that follow, such as c and
		// d, are hex digits and would be read into it.
		const char* title;
		int width;
	} cases[] = {
		{"abcdefghij", 10},
		{"ab\xC3\xA9" "cd", 6},               // 6 bytes, one two-byte character
		{"ab\xE2\x82\xAC" "cd", 6},           // 7 bytes, one three-byte character
		{"\xF0\x9F\x9B\xB9", 2},              // one four-byte character
		{"ab\xE2\x82", 4},                    // a character cut at the title's end
		{"a\x80" "b", 4},                     // a stray continuation byte
	};
	// An ASCII byte counts one unit and any other character two, however many bytes it has. A cut
	// character or a stray byte also counts two: "a", the stray byte and "b" give 1 + 2 + 1 = 4.
	for (const auto& c : cases)
	{
		playTitle(c.title);
		hud->OnFSCommand("musicPlayer", "openPlayer");
		EXPECT_EQ(hud->m_songNameLength, c.width) << c.title;
		EXPECT_EQ(hud->member("songInfo"), c.title) << "narrower than the field: shown whole";
		EXPECT_TRUE(hud->m_hasShowFullSong);
	}
	EXPECT_TRUE(hud->m_isMusicPlayerOpen);

	Application::s_gameMusicUsed = false;
	hud->SetSongInfo();
	EXPECT_EQ(hud->member("songInfo"), "") << "without the game's music there is no title";
	EXPECT_EQ(hud->m_songNameLength, 0);
}

TEST_F(HudCommands, ALongTitleScrollsOneUnitASecondAndStartsOver)
{
	const std::string title = "abcdefghijklmnopqrstuvwxyz0123"; // 30 units, the field 16, 5 spaces after it
	const std::string padded = title + "     ";
	playTitle(title);
	hud->OnFSCommand("musicPlayer", "openPlayer");
	EXPECT_EQ(hud->member("songInfo"), title.substr(0, 16));
	EXPECT_FALSE(hud->m_hasShowFullSong);
	for (int second = 1; second <= 40; ++second)
	{
		TestClock::s_now += 1000;
		hud->OnFSCommand("musicPlayer", "keepOpen"); // any command keeps the panel open
		hud->Update();
		// The cycle is 30 units of title plus 5 spaces, so second 35 is back at offset 0 and
		// second 40 shows offset 5. Near the end the text gets shorter: offset 30 leaves just the
		// five spaces.
		const int offset = second % 35;
		EXPECT_EQ(hud->member("songInfo"), padded.substr(size_t(offset), 16)) << second;
		// The title counts as seen in full once fewer than 8 of its units are left: 30 - 22 = 8 is
		// not yet enough, 30 - 23 = 7 is.
		if (second < 23)
		{
			EXPECT_FALSE(hud->m_hasShowFullSong) << second;
		}
		else if (second == 23)
		{
			EXPECT_TRUE(hud->m_hasShowFullSong) << "fewer than 8 units left";
		}
	}
	// Idle for more than the active time once the title was seen whole: the panel closes.
	hud->take();
	// No command arrives in these seconds, so the panel is idle. The single hide call shows that
	// it closes once and not again on each later Update.
	for (int second = 0; second < 5; ++second)
	{
		TestClock::s_now += 1000;
		hud->Update();
	}
	EXPECT_FALSE(hud->m_isMusicPlayerOpen);
	const std::vector<std::string> calls = hud->take();
	EXPECT_EQ(std::count(calls.begin(), calls.end(), "hideSPlayer:"), 1);
}

TEST_F(HudCommands, ScrollingNeverReadsPastThePaddedTitle)
{
	playTitle("ab\xE2\x82\xAC" "cdefghijklmnopqrstuvwxyz0123\xF0");
	hud->OnFSCommand("musicPlayer", "openPlayer");
	// The euro sign takes units 2 and 3, so offset 3 falls inside it. The text then starts at the
	// next whole character, "c", instead of in the middle of its bytes.
	hud->ShowSongInfo(3);
	EXPECT_EQ(hud->member("songInfo"), "cdefghijklmnopqr") << "the euro sign counts two units";
	// The title is 34 units and 39 with its spaces, so these offsets start at its last digit, at
	// the cut character, among the spaces and far past the end.
	for (int offset : {31, 32, 35, 1000})
	{
		hud->ShowSongInfo(offset);
		EXPECT_LE(hud->member("songInfo").size(), 16u) << offset;
	}
	hud->ShowSongInfo(1000);
	EXPECT_EQ(hud->member("songInfo"), "");
}

TEST_F(HudCommands, ARewardPopUpNamesTheEquipment)
{
	hud->ShowUnlockedItem(0, 2);
	EXPECT_EQ(hud->member("rewardInfo"), "New deck: Deck two");
	EXPECT_EQ(hud->member("rewardTitle"), "Reward");
	EXPECT_EQ(hud->take(), std::vector<std::string>{"show_unlocked:"});
	EXPECT_FALSE(hud->m_bControlsVisible);
	EXPECT_EQ(hud->m_unlockedItemType, 0);

	hud->HideUnlockedItem();
	EXPECT_EQ(hud->take(), std::vector<std::string>{"hide_unlocked:"});
	EXPECT_TRUE(hud->m_bControlsVisible);

	// An unknown type is reported on stderr and leaves the screen as it was: no movie call, and
	// the controls stay visible.
	testing::internal::CaptureStderr();
	hud->ShowUnlockedItem(5, 1);
	EXPECT_NE(testing::internal::GetCapturedStderr().find("equipment type 5"), std::string::npos);
	EXPECT_TRUE(hud->take().empty());
	EXPECT_TRUE(hud->m_bControlsVisible);
}

namespace
{
//! Two quads facing +X, lighting off, colours by vertex: red at the upper right as a viewer on +X with Z up sees
//! it (y 1 to 5, z 16 to 20), green at the lower left (y -5 to -1, z 10 to 14), around the view's centre
//! (0, 0, 15). Wound counter-clockwise as seen from +X.
zaz::scene::ISceneNode* upright_model(zaz::scene::ISceneManager* scene)
{
	using namespace zaz;
	auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
	const auto quad = [&](float y0, float y1, float z0, float z1, video::SColor colour) {
		// Indices refer to the whole buffer, so the second quad starts from 4 and its triangles
		// are 4, 5, 6 and 4, 6, 7.
		const u16 first = u16(buffer->Vertices.size());
		for (const core::vector3df& p : {core::vector3df(0, y0, z0), core::vector3df(0, y1, z0), core::vector3df(0, y1, z1),
		                                 core::vector3df(0, y0, z1)})
			buffer->Vertices.push_back(video::S3DVertex(p, core::vector3df(1, 0, 0), colour, {0, 0}));
		for (u16 i : {0, 1, 2, 0, 2, 3})
			buffer->Indices.push_back(u16(first + i));
	};
	quad(1, 5, 16, 20, video::SColor(255, 255, 0, 0));
	quad(-5, -1, 10, 14, video::SColor(255, 0, 255, 0));
	// The mesh's box is made from its buffers' boxes, so this one has to be up to date before the
	// mesh is recalculated.
	buffer->recalculateBoundingBox();
	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	// The mesh holds its own reference by now, so the creator's is given up; the same goes for the
	// mesh once the node has it.
	buffer->drop();
	mesh->recalculateBoundingBox();
	scene::ISceneNode* node = scene->addMeshSceneNode(mesh);
	mesh->drop();
	return node;
}

class HudRewardView : public HudTest
{
protected:
	void SetUp() override
	{
		HudTest::SetUp();
		Driver->setOrientation3D(zaz::video::EOO_270); // the game's landscape turn, as its 2D passes have
		scene = new zaz::scene::CSceneManager(Driver, FileSystem, nullptr);
		HudMenu::s_deviceSceneManager = scene;
		fixtures::EquipmentFileWriter::LibraryItem deck;
		deck.meshFileName = "deck.bdae";
		deck.animFileName = "deck_anim.bdae";
		// Three entries make ids 0 to 2 valid; the tests below use 2 and 1 to load a model and 7
		// for one that is not there.
		app.write("SkateboardDeckLibrary.gmap", fixtures::EquipmentFileWriter::library({deck, deck, deck}));
		fake.rewardModel = &upright_model;
		makeHud();
	}
	void TearDown() override
	{
		// The HUD goes first because its reward model lives in this scene. The static pointer is
		// then cleared before the scene is dropped, so it does not outlive it.
		hud.reset();
		HudMenu::s_deviceSceneManager = nullptr;
		scene->drop();
		HudTest::TearDown();
	}
	void draw()
	{
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		hud->Render();
		frame();
	}
	zaz::scene::ISceneManager* scene = nullptr;
};
} // namespace

TEST_F(HudRewardView, TheRewardModelStandsUprightInsideThePopUp)
{
	hud->ShowUnlockedItem(0, 2);
	// Showing the reward only records its type and id; the model is loaded and its draw callback
	// registered when the movie sends this command.
	hud->OnFSCommand("display3dReward", "");
	EXPECT_EQ(fake.take(), std::vector<std::string>{"LoadRewardModel deck.bdae deck_anim.bdae"});
	ASSERT_NE(hud->m_unlockedItemObject, nullptr);
	EXPECT_TRUE(hud->m_callbackRegistered[HudMenu::HUD_MENU_UNLOCKED_ITEM]);
	// The square's centre is (240, 160) and the four inner samples lie 25 pixels from it each way.
	// Red and green on one diagonal with blue on the other would catch a model that is mirrored,
	// turned or upside down.
	draw();
	// The pop-up is the blue square (190, 110) to (290, 210); the model is drawn in it at the view's centre.
	EXPECT_TRUE(near(at_window(265, 135), 255, 0, 0)) << "red above and to the right: " << at_window(265, 135);
	EXPECT_TRUE(near(at_window(215, 185), 0, 255, 0)) << "green below and to the left: " << at_window(215, 185);
	EXPECT_TRUE(near(at_window(215, 135), 0, 0, 255)) << at_window(215, 135);
	EXPECT_TRUE(near(at_window(265, 185), 0, 0, 255)) << at_window(265, 185);
	EXPECT_TRUE(near(at_window(195, 115), 0, 0, 255)) << "the pop-up's own corner: " << at_window(195, 115);
	EXPECT_TRUE(near(at_window(180, 160), 0, 0, 0)) << "outside the pop-up: " << at_window(180, 160);

	hud->HideUnlockedItem();
	EXPECT_EQ(hud->m_unlockedItemObject, nullptr);
	EXPECT_FALSE(hud->m_callbackRegistered[HudMenu::HUD_MENU_UNLOCKED_ITEM]);
	draw();
	EXPECT_TRUE(near(at_window(265, 135), 0, 0, 255)) << "gone with the reward: " << at_window(265, 135);
}

TEST_F(HudRewardView, TheRewardModelIsNotHiddenByTheDepthsTheGamesSceneLeft)
{
	hud->ShowUnlockedItem(0, 2);
	hud->OnFSCommand("display3dReward", "");
	clearTo(zaz::video::SColor(255, 0, 0, 0));
	// The level drawn before the HUD leaves depths nearer than anything the reward's scene draws.
	glDepthMask(GL_TRUE);
	glClearDepthf(0.0f);
	glClear(GL_DEPTH_BUFFER_BIT);
	// The clear value is GL state that stays set, so it goes back to the usual 1 for later clears,
	// while the buffer keeps the zeros.
	glClearDepthf(1.0f);
	hud->Render();
	frame();
	EXPECT_TRUE(near(at_window(265, 135), 255, 0, 0)) << "the model over the pop-up: " << at_window(265, 135);
	EXPECT_TRUE(near(at_window(215, 185), 0, 255, 0)) << at_window(215, 185);
}

TEST_F(HudRewardView, TheCallbackIsRegisteredOnceUntilTheRewardIsHidden)
{
	hud->InitPlayerSWFCallback(HudMenu::HUD_MENU_UNLOCKED_ITEM);
	EXPECT_TRUE(hud->m_callbackRegistered[0]);
	hud->m_callbackRegistered[0] = true;
	// A second registration must do no harm, and hiding the reward once has to be enough to undo
	// it.
	hud->InitPlayerSWFCallback(HudMenu::HUD_MENU_UNLOCKED_ITEM);
	hud->HideUnlockedItem();
	EXPECT_FALSE(hud->m_callbackRegistered[0]);

	const struct
	{
		int type, id;
		bool loads;
	} cases[] = {{-1, 0, false}, {3, 0, false}, {0, 7, false}, {0, 1, true}};
	testing::internal::CaptureStderr();
	for (const auto& c : cases)
	{
		hud->m_unlockedItemType = c.type;
		hud->m_unlockedItemId = c.id;
		hud->Init3dUnlockedItem();
		EXPECT_EQ(hud->m_unlockedItemObject != nullptr, c.loads) << c.type << " " << c.id;
	}
	EXPECT_NE(testing::internal::GetCapturedStderr().find("no entry 7"), std::string::npos);
}
