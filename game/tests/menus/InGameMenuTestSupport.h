// Test support of the pause menu: a stand-in "./in_game_menu.swf" whose root and clip functions echo their
// names and arguments (the list functions with the list variables they find), the demo's equipment
// catalogue and carousel files in the application folder, and fakes of the in-game state and the level.
#ifndef GAME_TESTS_MENUS_IN_GAME_MENU_TEST_SUPPORT_H
#define GAME_TESTS_MENUS_IN_GAME_MENU_TEST_SUPPORT_H

#include "menus/CarouselTestSupport.h"

#include "DemoFolder.h"
#include "content/Content.h"

#include "avm/as_value.h"
#include "core/Application.h"
#include "menus/IPauseMenuGame.h"
#include "menus/InGameMenu.h"
#include "skate/SkateInventoryConfiguration.h"
#include "states/GameMenuController.h"
#include "world/World.h"

#include <memory>
#include <string>
#include <vector>

namespace igm_test
{
using fixtures::Avm1Assembler;
using menu_test::placed;

const char* const ROOT_FUNCTIONS[] = {
	"FillArray_Inventory", "FillArray_ShopBoards", "FillArray_ShopTrucks", "FillArray_ShopWheels", "LoadCharacter",
	"FillArray_CharProfiles", "LoadStatsChar", "LoadBoard", "LoadTrucks", "LoadWheels", "LockCarousselMenu",
	"UnlockCarousselMenu", "moveMarker", "updateUsername", "updatePassword", "nextSection", "update_position"};
const char* const CLIP_FUNCTIONS[] = {"nextSection", "moveProgress", "transfer_end", "resetBtns", "update_position"};

//! fscommand("echo", prefix + name + ":" + arguments) as a function of that name.
inline void defineEcho(Avm1Assembler& code, const std::string& prefix, const char* name)
{
	Avm1Assembler body;
	body.push({Avm1Assembler::str("FSCommand:echo"), Avm1Assembler::str(prefix + name + ":"), Avm1Assembler::str("arguments")});
	body.op(0x1C).op(0x47);
	body.action(0x9A, {0});
	code.defineFunction2(name, 1, 0, {}, body);
}

//! "./in_game_menu.swf": the echo functions on the root; clips "mc_youtube", "mc_youtube_login",
//! "mc_youtube_upload" with echo functions of their own ("<clip>.<name>"); the empty carousel clips.
inline std::vector<uint8_t> echoMovie()
{
	Avm1Assembler root;
	for (const char* name : ROOT_FUNCTIONS)
		defineEcho(root, "", name);
	root.op(0x07);

	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 30.0, 1);
	movie.setBackgroundColor(0, 0, 0);
	const char* const clips[] = {"mc_youtube", "mc_youtube_login", "mc_youtube_upload"};
	uint16_t id = 10;
	for (const char* clip : clips)
	{
		Avm1Assembler code;
		for (const char* name : CLIP_FUNCTIONS)
			defineEcho(code, std::string(clip) + ".", name);
		code.op(0x07);
		fixtures::SwfWriter timeline(8, {}, 30.0, 1);
		timeline.tag(12, code.block()).showFrame();
		movie.defineSprite(id++, 1, timeline);
	}
	fixtures::SwfWriter empty(8, {}, 30.0, 1);
	empty.showFrame();
	movie.defineSprite(id, 1, empty);
	uint16_t depth = 1;
	for (int i = 0; i < 3; ++i)
		movie.placeObject2(placed(uint16_t(10 + i), depth++, clips[i]));
	for (const char* dummy : {"mc_dummy_3d_decks", "mc_dummy_3d_trucks", "mc_dummy_3d_wheels"})
		movie.placeObject2(placed(id, depth++, dummy));
	movie.tag(12, root.block()).showFrame().end();
	return movie.fws();
}

//! Writes down the echoes; list functions carry "array_index" and "array_0" .. "array_8" as they were.
class RecordingMenu : public InGameMenu
{
public:
	explicit RecordingMenu(GameMenuController* controller) : InGameMenu(controller) {}
	void OnFSCommand(const char* command, const char* argument) override
	{
		if (std::string(command) != "echo")
			return InGameMenu::OnFSCommand(command, argument);
		std::string line = argument;
		if (line.rfind("FillArray", 0) == 0 || line.rfind("Load", 0) == 0)
		{
			line += " " + member("array_index") + " [";
			for (int i = 0; i < 9; ++i)
				line += (i ? "," : "") + member(("array_" + std::to_string(i)).c_str());
			line += "]";
		}
		echoes.push_back(line);
	}
	std::string member(const char* name)
	{
		swf::as_value value;
		return getFlashVariable(name, &value) ? value.to_string() : "-";
	}
	std::vector<std::string> take()
	{
		std::vector<std::string> out;
		out.swap(echoes);
		return out;
	}
	//! The echoes that begin with `prefix`.
	std::vector<std::string> takeOf(const std::string& prefix)
	{
		std::vector<std::string> out;
		for (const std::string& e : take())
			if (e.rfind(prefix, 0) == 0)
				out.push_back(e);
		return out;
	}
	std::vector<std::string> echoes;
};

class FakeController : public GameMenuController
{
public:
	void ShowMenu(bool show) override { calls.push_back(show ? "ShowMenu 1" : "ShowMenu 0"); }
	void ShowMainMenu() override { calls.push_back("ShowMainMenu"); }
	std::vector<std::string> calls;
};

class FakeGame : public IPauseMenuGame
{
public:
	void RefreshSkaterEquipment() override { calls.push_back("RefreshSkaterEquipment"); }
	void CatchUpWorld(float) override { calls.push_back("CatchUpWorld"); }
	void UpdateWorld() override { calls.push_back("UpdateWorld"); }
	zaz::scene::ISceneNode* SkaterRootNode() override { return nullptr; }
	std::vector<std::string> calls;
};

//! The demo's catalogue, board and carousels in the application folder, with `movie` as the pause menu's
//! movie; the catalogue read into the application; character `character` current.
class PauseMenuTest : public carousel_test::CarouselTest
{
protected:
	void SetUp() override
	{
		CarouselTest::SetUp();
		DemoFolder demo;
		addPartLibraries(demo);
		addCharacterRatings(demo);
		addInventories(demo);
		addSkateboard(demo);
		addPauseMenuCarousels(demo);
		for (const auto& file : demo.files())
			app.write(file.first, file.second);
		app.write("in_game_menu.swf", echoMovie());
		Application& game = Application::GetInstance();
		testing::internal::CaptureStderr();
		catalogue = std::make_unique<SkateInventoryConfiguration>();
		testing::internal::GetCapturedStderr();
		game.m_skaterInventoryConfiguration = catalogue.get();
		World::GetInstance().m_character = character;
		IPauseMenuGame::s_game = &fakeGame;
	}

	void TearDown() override
	{
		if (menu)
		{
			menu->Deinit();
			menu.reset();
		}
		IPauseMenuGame::s_game = nullptr;
		Application& game = Application::GetInstance();
		game.m_skaterInventoryConfiguration = nullptr;
		youtubeUsername[0] = '\0';
		youtubePassword[0] = '\0';
		World::GetInstance().m_character = 0;
		CarouselTest::TearDown();
	}

	RecordingMenu& open()
	{
		menu = std::make_unique<RecordingMenu>(&controller);
		menu->Init();
		return *menu;
	}

	int character = 1;
	std::unique_ptr<SkateInventoryConfiguration> catalogue;
	FakeController controller;
	FakeGame fakeGame;
	std::unique_ptr<RecordingMenu> menu;
};
} // namespace igm_test

#endif
