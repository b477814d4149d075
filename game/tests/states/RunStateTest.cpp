// The state of a run over a synthetic skate park: the load takes one update for the world's creation, one per
// world step and fifteen more behind the loading screen; leaving once it has loaded gives back every
// preloaded resource; a language change reloads the texts in 32 steps; a pause request opens the pause menu
// and stops the world until it closes.
#include "core/ApplicationFixture.h"
#include "world/LevelTestSupport.h"

#include "camera/ChaseCamera.h"
#include "controls/CControlManager.h"
#include "data/FileManager.h"
#include "events/GameEvents.h"
#include "fixtures/ImageFileWriter.h"
#include "fixtures/ResourceMapWriter.h"
#include "hud/HudMenu.h"
#include "hud/IHudGame.h"
#include "menus/GameMenu.h"
#include "menus/IPauseMenuGame.h"
#include "menus/InGameMenu.h"
#include "script/Automat.h"
#include "skate/Skater.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterFactory.h"
#include "skate/SkaterResource.h"
#include "states/RunHudGame.h"
#include "states/GS3DStuff.h"
#include "states/StateMachine.h"
#include "world/WorldManager.h"

#include "CFileSystem.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const MISSING_GRAPH = "LipTricks.graphml";

//! The graphs the run preloads, as the resource map names them.
std::vector<std::string> preloadedNames()
{
	return std::vector<std::string>(std::begin(GS3DStuff::PRELOAD_GROUPS), std::end(GS3DStuff::PRELOAD_GROUPS));
}

class RunState : public ApplicationFixture
{
protected:
	void SetUp() override
	{
		ApplicationFixture::SetUp();
		m_savedMapper = zaz::io::CFileSystem::ApplicationPathMapper;
		zaz::io::CFileSystem::ApplicationPathMapper = GetCurrentPath;
		level = std::make_unique<leveltest::LevelFolder>();
		level->write(fixtures::level::skatePark(leveltest::PRS));
		// The graphs exist only to be preloaded: any bytes will do. "LipTricks.graphml" is left out of the map.
		std::vector<std::pair<std::string, int32_t>> files;
		for (const std::string& name : preloadedNames())
			if (name != MISSING_GRAPH)
			{
				level->app.write(name, std::string(16, 'g'));
				files.push_back({name, 16});
			}
		level->app.write("zzzz_mapping.bin", fixtures::ResourceMapWriter::fromFiles(files).bytes());
		quiet([] { FileManager::Init(); });
		app.m_controlMan = nullptr;
		// The run takes the world made here, on the level's scene manager.
		WorldManager::CreateInstance(level->smgr);
		sm = std::make_unique<StateMachine>();
	}

	void TearDown() override
	{
		quiet([this] { sm.reset(); });
		SkaterFactory::Uninstall();
		FileManager::Destroy();
		level.reset();
		zaz::io::CFileSystem::ApplicationPathMapper = m_savedMapper;
		ApplicationFixture::TearDown();
	}

	template <class F> static std::string quiet(F f) { return leveltest::quiet(f); }

	//! The run's skater: the chosen character as a figure of two boxes, in free ride (no lesson starts by
	//! itself).
	void addSkater()
	{
		const fixtures::bdae::Color shirt{200, 30, 30, 255}, board{40, 40, 40, 255};
		level->write(GetSkaterResource(0)->m_daeFile,
		             fixtures::bdae::writeBdae(fixtures::level::piecesScene({
		                 {"skater", "", {{-15, -10, 10}, {15, 10, 160}}, shirt, {}},
		                 {"board", "", {{-10, -40, 0}, {10, 40, 8}}, board, {}},
		             })));
		level->write(Skater::CELLPHONE_MODEL, fixtures::bdae::writeBdae(fixtures::level::piecesScene(
		                                          {{"phone", "", {{14, -2, 100}, {18, 2, 110}}, board, {}}})));
		SkaterFactory::Install();
		World::GetInstance().m_gameType = World::GAME_TYPE_FREE_RIDE;
	}

	GS3DStuff* enter()
	{
		GS3DStuff* run = nullptr;
		quiet([&] { run = sm->switchState<GS3DStuff>(); });
		return run;
	}

	//! Updates until the run has loaded; the number of updates, the enter's own included.
	int loadAll(GS3DStuff& run)
	{
		int updates = 1;
		quiet([&] {
			while (!run.m_isDoneLoading && updates < 500)
			{
				sm->update(33);
				++updates;
			}
		});
		return updates;
	}

	int references(const std::string& name) const
	{
		return FileManager::s_mgr->_GetRefCount(FileManager::s_mgr->_GetId(name.c_str()));
	}

	int totalReferences() const
	{
		int total = 0;
		for (const std::string& name : preloadedNames())
			total += references(name);
		return total;
	}

	std::unique_ptr<leveltest::LevelFolder> level;
	std::unique_ptr<StateMachine> sm;

private:
	zaz::io::CFileSystem::PathMapper m_savedMapper = nullptr;
};

TEST_F(RunState, TheLevelLoadsInOnePlusTheWorldsStepsPlusFifteenUpdates)
{
	GS3DStuff* run = enter();
	ASSERT_NE(run, nullptr);
	EXPECT_FALSE(run->m_isDoneLoading) << "the enter runs step 0 only";
	EXPECT_NE(run->m_worldManager, nullptr);
	// Three areas: a level of n areas takes 2n + 13 world steps.
	const int worldSteps = 2 * 3 + 13;
	EXPECT_EQ(loadAll(*run), 1 + worldSteps + 15);
	EXPECT_EQ(run->m_currentStepSave, worldSteps);
	EXPECT_TRUE(app.m_bIsInGame);
	EXPECT_EQ(run->m_loadingMenu, nullptr) << "the loading screen is gone once the level has loaded";
	EXPECT_EQ(run->m_loadingImage, nullptr);
	ASSERT_NE(run->m_inGameMenu, nullptr) << "the run makes its pause menu";
	EXPECT_EQ(InGameMenu::s_inGameMenu, run->m_inGameMenu);
	EXPECT_EQ(IPauseMenuGame::s_game, dynamic_cast<IPauseMenuGame*>(IHudGame::s_game))
	    << "the pause menu reaches the run's skater and world";
	EXPECT_NE(IPauseMenuGame::s_game, nullptr);
	for (const std::string& name : preloadedNames())
	{
		if (name == MISSING_GRAPH)
			continue;
		EXPECT_EQ(references(name), 1) << name << " is held for the run";
	}

	quiet([&] { sm->popState(); });
	EXPECT_EQ(totalReferences(), 0) << "leaving gives every preloaded graph back";
	EXPECT_FALSE(app.m_bIsInGame);
	EXPECT_EQ(WorldManager::GetInstance(), nullptr) << "leaving destroys the world";
	EXPECT_EQ(InGameMenu::s_inGameMenu, nullptr) << "and the pause menu";
	EXPECT_EQ(IPauseMenuGame::s_game, nullptr);
}

// Only a run that finished loading gives its preloads back: one left mid-load leaves them loaded.
TEST_F(RunState, LeavingMidLoadKeepsWhatWasPreloaded)
{
	GS3DStuff* run = enter();
	quiet([&] {
		for (int updates = 0; totalReferences() < 3 && updates < 500; ++updates)
			sm->update(33);
	});
	EXPECT_FALSE(run->m_isDoneLoading);
	ASSERT_EQ(totalReferences(), 3);
	quiet([&] { sm->popState(); });
	EXPECT_EQ(totalReferences(), 3);
	EXPECT_EQ(WorldManager::GetInstance(), nullptr);
}

TEST_F(RunState, ALanguageChangeDuringPlayReloadsTheTextsInThirtyTwoSteps)
{
	GS3DStuff* run = enter();
	loadAll(*run);
	quiet([&] { app.m_eventManager->raise(EvSetLanguageInGame(1)); });
	EXPECT_FALSE(run->m_isDoneLoading);
	ASSERT_NE(run->m_loadingMenu, nullptr) << "the loading screen is back";
	int updates = 0;
	quiet([&] {
		while (!run->m_isDoneLoading && updates < 100)
		{
			sm->update(33);
			++updates;
		}
	});
	EXPECT_EQ(updates, GS3DStuff::TEXT_RELOAD_STEPS + 1) << "32 working steps, then the finish";
	EXPECT_EQ(app.m_gameLanguage, 1);
	EXPECT_FALSE(run->m_isInMenu) << "play goes on as it was";
	EXPECT_EQ(run->m_loadingMenu, nullptr);

	// Left in the middle of another reload, the run has not finished loading: its six graphs stay loaded.
	quiet([&] {
		app.m_eventManager->raise(EvSetLanguageInGame(2));
		sm->update(33);
		sm->update(33);
		sm->popState();
	});
	EXPECT_EQ(totalReferences(), 6);
}

// The tutorial check at load: a career run offers to skip the tutorial when another character has done it
// (record value 1) and the current one has not; a record that cannot be read counts as not done.
TEST_F(RunState, TheSkipTutorialOfferNeedsACareerRunAndAnotherCharacterWhoDidTheTutorial)
{
	struct Offers : IEventReceiver
	{
		int count = 0;
		bool onEvent(const IEvent*, const EventManager*) override { return ++count, true; }
	} offers;
	app.m_eventManager->_attach(EvShowSkipTutorial().getEventID(), &offers);
	const char* const NOT_READ = "damaged";
	struct Case
	{
		int gameType;
		int current;
		std::vector<std::pair<int, int>> records; // character, tutorial value (-1: a damaged record)
		int offered;
	} cases[] = {
		{World::GAME_TYPE_CAREER, 0, {{2, 1}}, 1},
		{World::GAME_TYPE_CAREER, 6, {{7, 1}}, 1},
		{World::GAME_TYPE_FREE_RIDE, 0, {{2, 1}}, 0},
		{World::GAME_TYPE_CAREER, 5, {{2, 1}, {5, 1}}, 0},
		{World::GAME_TYPE_CAREER, 0, {{0, 1}, {3, 1}}, 0},
		{World::GAME_TYPE_CAREER, 0, {{2, 2}}, 0},
		{World::GAME_TYPE_CAREER, 0, {{2, -1}}, 0},
		{World::GAME_TYPE_CAREER, 0, {}, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "game type " << c.gameType << ", character " << c.current << ", case "
		                                << (&c - cases));
		for (const auto& [character, value] : c.records)
		{
			const char* file = GetSkaterResource(unsigned(character))->m_saveFile;
			if (value < 0)
				level->app.write(file, NOT_READ);
			else
			{
				SkaterConfiguration record;
				record.m_tutorial = value;
				ASSERT_TRUE(record.Save(file));
			}
		}
		World::GetInstance().m_gameType = c.gameType;
		World::GetInstance().m_character = c.current;
		if (!WorldManager::GetInstance())
			WorldManager::CreateInstance(level->smgr);
		offers.count = 0;
		GS3DStuff* run = enter();
		loadAll(*run);
		EXPECT_EQ(offers.count, c.offered);
		quiet([&] { sm->popState(); });
		for (const auto& record : c.records)
			std::filesystem::remove(level->app.path(GetSkaterResource(unsigned(record.first))->m_saveFile));
	}
	app.m_eventManager->_detach(EvShowSkipTutorial().getEventID(), &offers);
}

TEST_F(RunState, APauseRequestOpensThePauseMenuAndTheWorldWaitsForItToClose)
{
	GS3DStuff* run = enter();
	loadAll(*run);
	ASSERT_NE(HudMenu::m_hudMenu, nullptr);
	const zaz::u32 virtualBefore = m_device->getTimer()->getTime();

	// Focus lost: the frame pauses (the virtual clock stops) and asks for the pause menu.
	zaz::isInterrupted = true;
	quiet([&] { app.Update(); });
	EXPECT_TRUE(app.m_bPaused);
	EXPECT_TRUE(app.m_bPauseRequested);
	g_fakeNow += 5000;
	m_device->getTimer()->tick();
	zaz::isInterrupted = false;
	quiet([&] { app.Resume(); });
	m_device->getTimer()->tick();
	EXPECT_EQ(m_device->getTimer()->getTime(), virtualBefore) << "the world's time did not run while paused";

	quiet([&] { sm->update(33); });
	EXPECT_TRUE(run->m_isInMenu);
	EXPECT_TRUE(app.m_bIsInIGM);
	EXPECT_TRUE(HudMenu::m_hudMenu->m_isPaused) << "the HUD's timers stop with the menu";
	ASSERT_NE(InGameMenu::s_inGameMenu, nullptr);
	EXPECT_TRUE(InGameMenu::s_inGameMenu->m_enabled);
	EXPECT_FALSE(app.m_bPauseRequested) << "the request is consumed";

	run->ShowMenu(false);
	EXPECT_FALSE(run->m_isInMenu);
	EXPECT_FALSE(HudMenu::m_hudMenu->m_isPaused);
	EXPECT_FALSE(InGameMenu::s_inGameMenu->m_enabled);
	g_fakeNow += 100;
	m_device->getTimer()->tick();
	EXPECT_EQ(m_device->getTimer()->getTime(), virtualBefore + 100) << "the world's time goes on from where it stopped";
}

TEST_F(RunState, ThePauseButtonPausesTheSkatersTutorialAndExitingTheMenuResumesIt)
{
	addSkater();
	GS3DStuff* run = enter();
	loadAll(*run);
	ASSERT_NE(HudMenu::m_hudMenu, nullptr);
	ASSERT_NE(InGameMenu::s_inGameMenu, nullptr);
	auto* game = static_cast<RunHudGame*>(IHudGame::s_game);
	Skater* skater = game->GetSkater();
	ASSERT_NE(skater, nullptr);

	// The HUD's pause button runs while the HUD runs, between its record read and written back.
	quiet([&] {
		game->Pull();
		HudMenu::m_hudMenu->OnFSCommand("openIGM", "");
		game->Push();
	});
	ASSERT_TRUE(run->m_isInMenu);
	EXPECT_TRUE(skater->m_isTutorialPaused);

	quiet([&] { InGameMenu::s_inGameMenu->OnFSCommand("exitmenu", ""); });
	EXPECT_FALSE(run->m_isInMenu);
	EXPECT_FALSE(skater->m_isTutorialPaused) << "the lesson goes on after the menu";
	quiet([&] { sm->update(33); });
	EXPECT_FALSE(skater->m_isTutorialPaused) << "the HUD's record does not bring the pause back";
}

TEST_F(RunState, ShowingThePauseMenuTwicePausesOnce)
{
	addSkater();
	GS3DStuff* run = enter();
	loadAll(*run);
	ASSERT_NE(HudMenu::m_hudMenu, nullptr);
	HudMenu& hud = *HudMenu::m_hudMenu;
	Skater* skater = static_cast<RunHudGame*>(IHudGame::s_game)->GetSkater();
	ASSERT_NE(skater, nullptr);
	hud.m_currentTrickStartTime = g_fakeNow; // a timed trick runs

	quiet([&] { run->ShowMenu(true); });
	EXPECT_TRUE(skater->m_isTutorialPaused) << "the menu opened outside the HUD's run pauses the skater";
	g_fakeNow += 1000;
	quiet([&] { run->ShowMenu(true); });
	g_fakeNow += 500;
	quiet([&] { run->ShowMenu(false); });
	EXPECT_EQ(hud.m_currentTrickStartTime, g_fakeNow) << "the whole pause, from the first call, is taken off the trick";
	EXPECT_FALSE(skater->m_isTutorialPaused);
}

TEST_F(RunState, SkippingTheTutorialEndsTheIntrosCinematicAndStayingInItCatchesTheWorldUp)
{
	addSkater();
	GS3DStuff* run = enter();
	loadAll(*run);
	WorldManager* world = run->m_worldManager;
	ASSERT_NE(world, nullptr);
	auto* game = static_cast<RunHudGame*>(IHudGame::s_game);
	ASSERT_NE(game->GetSkater(), nullptr);
	// The intro's cinematic: a world automaton runs and the cut-scene camera shows the park.
	Automat* slot = nullptr;
	ASSERT_TRUE(world->m_emptyAutomatStack.Pop(slot));
	world->m_automatStack.Push(slot);
	world->m_isCutScenePlaying = true;
	world->m_currentCamera = nullptr;

	quiet([&] { game->SkipTutorial(); });
	EXPECT_EQ(world->GetCurrentAutomat(), nullptr) << "the world's automaton is unloaded";
	EXPECT_FALSE(world->m_isCutScenePlaying);
	EXPECT_EQ(world->m_currentCamera, static_cast<GenericCamera*>(world->m_chaseCamera)) << "the chase camera follows the skater again";

	// Staying in the tutorial puts the skater back at its start and brings the world's collision set there.
	quiet([&] { game->LeaveTutorial(false); });
	EXPECT_TRUE(world->m_bCollisionUpdateDone) << "one world update ran after the respawn";
}

TEST_F(RunState, TheRunsEventsReachItsHudAndItsOwnState)
{
	GS3DStuff* run = enter();
	loadAll(*run);
	ASSERT_NE(HudMenu::m_hudMenu, nullptr);
	EXPECT_EQ(HudMenu::m_hudMenu->m_totalScore, 0);
	quiet([&] {
		app.m_eventManager->raise(EvTrickDone(1, 100, false));
		app.m_eventManager->raise(EvTrickCompleted(0));
	});
	EXPECT_GT(HudMenu::m_hudMenu->m_totalScore, 0) << "a landed trick scores on the run's HUD";
	EXPECT_TRUE(HudMenu::m_hudMenu->m_hasLandedMove);

	quiet([&] { app.m_eventManager->raise(EvBalanceInit(2, 10, 20)); });
	EXPECT_TRUE(run->m_isbalance) << "the balance gauge is shown";
	quiet([&] { app.m_eventManager->raise(EvBalanceDeinit()); });
	EXPECT_FALSE(run->m_isbalance);

	quiet([&] { app.m_eventManager->raise(EvShowDialogHud()); });
	EXPECT_TRUE(app.m_bIsHUDShow);
	quiet([&] { app.m_eventManager->raise(EvHideDialogHud()); });
	EXPECT_FALSE(app.m_bIsHUDShow);
}

// A dialog too long for one page (the page buffer holds 2000 bytes) opens on its first page: a next page and no
// previous one, which the skater's script learns in that order from event 31.
TEST_F(RunState, TheDialogsPageFlagsReachTheSkaterAsNextThenPrevious)
{
	addSkater();
	GS3DStuff* run = enter();
	loadAll(*run);
	Skater* skater = static_cast<RunHudGame*>(IHudGame::s_game)->GetSkater();
	ASSERT_NE(skater, nullptr);
	std::string text;
	for (int word = 0; word < 600; ++word)
		text += "word ";
	quiet([&] {
		app.m_eventManager->raise(EvShowDialog(0, 2, text.c_str()));
		app.m_eventManager->raise(EvShowGetPages());
	});
	EXPECT_TRUE(skater->m_nextChallengePage);
	EXPECT_FALSE(skater->m_prevChallengePage);
	quiet([&] {
		app.m_eventManager->raise(EvShowNextPage());
		app.m_eventManager->raise(EvShowGetPages());
	});
	EXPECT_TRUE(skater->m_prevChallengePage) << "the second page has one before it";
}

TEST_F(RunState, TheDevelopmentKeyHTogglesTheHudOncePerPressAndRelease)
{
	GS3DStuff* run = enter();
	loadAll(*run);
	auto key = [&](bool pressed, bool wasPressed) {
		app.m_eventManager->raise(EvKeyboard(L'h', zaz::KEY_KEY_H, pressed, wasPressed, false, false, false));
	};
	key(true, false);
	EXPECT_FALSE(run->m_hideHud) << "a fresh press does nothing";
	key(false, true);
	EXPECT_TRUE(run->m_hideHud);
	key(true, true);
	EXPECT_FALSE(run->m_hideHud) << "a repeat of a held key toggles";
	key(true, true);
	EXPECT_TRUE(run->m_hideHud);
}

} // namespace

TEST_F(RunState, TheStatusBarShowsOnlyOnThePauseMenusMainPage)
{
	GS3DStuff* run = enter();
	loadAll(*run);
	ASSERT_NE(HudMenu::m_hudMenu, nullptr);
	ASSERT_NE(InGameMenu::s_inGameMenu, nullptr);
	InGameMenu& pause = *InGameMenu::s_inGameMenu;

	// The music panel's playlist opens the pause menu on its playlist page: the bar stays hidden.
	quiet([&] { HudMenu::m_hudMenu->OnFSCommand("musicPlayer", "playlist"); });
	EXPECT_TRUE(run->m_isInMenu);
	EXPECT_FALSE(Application::IsStatusBarShown());

	quiet([&] { pause.OnFSCommand("enterIGMMain", ""); });
	EXPECT_TRUE(Application::IsStatusBarShown());
	quiet([&] { pause.OnFSCommand("exitIGMMain", ""); });
	EXPECT_FALSE(Application::IsStatusBarShown());

	quiet([&] { pause.OnFSCommand("enterIGMMain", ""); });
	run->ShowMenu(false);
	EXPECT_FALSE(Application::IsStatusBarShown()) << "back in the game";
	quiet([&] { pause.OnFSCommand("enterIGMMain", ""); });
	EXPECT_FALSE(Application::IsStatusBarShown()) << "a closed pause menu does not show it";
}
