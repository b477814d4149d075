// The playlist page: the rows of a page written into the movie's arrays, read back by the movie's own
// fill functions; the add-all row; the list clip refreshed; song names shortened for the menu.
#include "menus/MenuTestSupport.h"

#include "core/Application.h"
#include "data/FileManager.h"
#include "fixtures/ResourceMapWriter.h"
#include "fixtures/StringTableWriter.h"
#include "menus/GameMenu.h"
#include "text/StringMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using menu_test::placed;
using fixtures::Avm1Assembler;
// Heard calls are compared as whole lists, so a test checks their order and number along with
// their words.
typedef std::vector<std::string> lines;

namespace
{
//! A function that sends fscommand(command, v0 + "," + v1 + "," ...) over the named variables.
Avm1Assembler reporter(const std::string& command, const std::vector<std::string>& variables)
{
	Avm1Assembler body;
	// The command string goes onto the stack first and stays at the bottom. Above it an empty
	// string grows into the argument, which GetURL2 takes from the top as its target.
	body.push({Avm1Assembler::str("FSCommand:" + command), Avm1Assembler::str("")});
	for (const std::string& v : variables)
	{
		// The name pushed here is replaced by its value, which is then joined to the text so far.
		// For values 1 and 2 the argument ends as "1,2,", with a comma after the last one too.
		body.push({Avm1Assembler::str(v)}).op(0x1C).op(0x21); // GetVariable, StringAdd
		body.push({Avm1Assembler::str(",")}).op(0x21);
	}
	body.action(0x9A, {0}); // GetURL2
	return body;
}

std::vector<std::string> rowNames()
{
	// The three fill functions read these same members, so each report shows what they held at
	// that call. The game has to write a column before it calls that column's function.
	std::vector<std::string> names;
	for (int r = 0; r < GameMenu::PAGE_ROWS; ++r)
		names.push_back("array_" + std::to_string(r));
	return names;
}

//! The root's three fill functions report the 18 row members; the clip "list" reports its members on
//! "create_list" and its refresh.
std::vector<uint8_t> playlist_movie()
{
	Avm1Assembler root;
	root.defineFunction("FillArray_ArrId", {}, reporter("ids", rowNames()));
	root.defineFunction("FillArray_ArrNames", {}, reporter("names", rowNames()));
	root.defineFunction("FillArray_ArrPlaylist", {}, reporter("flags", rowNames()));
	Avm1Assembler list;
	// The two values are read when create_list runs, so they have to be set before the call.
	list.defineFunction("create_list", {}, reporter("create", {"curr_buffer", "list_root"}));
	list.defineFunction("refreshData", {}, reporter("refresh", {}));
	fixtures::SwfWriter clip(8, {}, 12.0, 1);
	// The functions come into being when the frame's actions run, so a movie whose first frame has
	// not been played has none of them.
	clip.tag(12, list.block()).showFrame();
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.defineSprite(5, 1, clip).placeObject2(placed(5, 1, "list"));
	movie.tag(12, root.block()).showFrame().end();
	return movie.fws();
}

// The menu under test is also its movie's listener: the fscommands sent by the movie's functions
// come back to it and are kept in the order they arrive.
class PageMenu : public GameMenu, public RudezeRA::EventListener
{
public:
	explicit PageMenu(const std::string& path)
	{
		m_swfMenu = new SwfMenu(path.c_str(), this, nullptr);
		m_trackedClip = m_swfMenu->m_menuFX->Find("list");
	}
	~PageMenu() override { delete m_swfMenu; }
	void OnEvent(RudezeRA::Event&) override {}
	void OnFSCommand(const char* command, const char* argument) override
	{
		// A command without an argument keeps the space after its name, hence the expected
		// "refresh ".
		heard.push_back(std::string(command) + " " + argument);
	}
	lines heard;
};

//! The report of rows: the given values, then "undefined" up to the 18th.
std::string rows(std::vector<std::string> values)
{
	std::string out;
	// The list is a copy, so it can be resized here. It is padded to a full page, and values past
	// the page would be cut off.
	values.resize(GameMenu::PAGE_ROWS, "undefined");
	for (const std::string& v : values)
		out += v + ",";
	return out;
}

class PlaylistPage : public GameMenuTest
{
protected:
	void SetUp() override
	{
		GameMenuTest::SetUp();
		app.write("text.EN.bin", fixtures::StringTableWriter().table("MENU").add("ADD_ALL", "Add all").bytes());
		// The map is made from the folder's contents, so the text table has to be written before
		// it, and the file manager started after it.
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
		FileManager::Init();
		strings.SetLoadAllTable(true);
		ASSERT_TRUE(strings.SetLanguage(English));
		menu = std::make_unique<PageMenu>(write_movie("list.swf", playlist_movie()));
		ASSERT_NE(menu->m_trackedClip, nullptr);
	}
	void TearDown() override
	{
		// The menu and its movie go first, while the layer set up by the base class is still
		// there.
		menu.reset();
		FileManager::Destroy();
		GameMenuTest::TearDown();
	}
	StringMgr strings;
	std::unique_ptr<PageMenu> menu;
};
} // namespace

TEST_F(PlaylistPage, APageWithTheAddAllRowFillsTheArrays)
{
	// Three songs and the add-all row make four rows. The extra row takes id 0, so the song named
	// array_0 moves to row 1.
	menu->m_listMode = GameMenu::LIST_WITH_ADD_ALL;
	menu->m_listCount = 3;
	menu->RefreshPlaylistPageWin();
	EXPECT_EQ(menu->heard, (lines{"create 4,true,", "ids " + rows({"0", "1", "2", "3"}),
	                              "names " + rows({"Add all", "array_0", "array_1", "array_2"}),
	                              "flags " + rows({"0", "0", "0", "0"}), "refresh "}));
	// Three flags are held here for the four rows sent to the movie.
	EXPECT_EQ(menu->m_iconCount, 3);
	EXPECT_EQ(menu->m_icons.size(), 3u);
}

TEST_F(PlaylistPage, APageShowsAtMost18RowsFromItsFirst)
{
	// From index 5 of 30 there are 25 rows left. The list is created for all 25, while the arrays
	// carry only the first 18, rows 5 to 22.
	menu->m_listMode = 0;
	menu->m_listCount = 30;
	menu->m_firstIndex = 5;
	menu->RefreshPlaylistPageWin();
	std::vector<std::string> ids, names;
	for (int row = 5; row < 23; ++row)
	{
		ids.push_back(std::to_string(row));
		names.push_back("array_" + std::to_string(row));
	}
	ASSERT_EQ(menu->heard.size(), 5u);
	EXPECT_EQ(menu->heard[0], "create 25,true,");
	EXPECT_EQ(menu->heard[1], "ids " + rows(ids));
	EXPECT_EQ(menu->heard[2], "names " + rows(names));
	EXPECT_EQ(menu->heard[3], "flags " + rows(std::vector<std::string>(18, "2")));

	menu->heard.clear();
	// The first index now equals the count, so no row is left and the movie is not called at all.
	menu->m_firstIndex = 30;
	menu->RefreshPlaylistPageWin();
	EXPECT_TRUE(menu->heard.empty()) << "no rows from the first on";
	menu->SetIpodListIcons(10);
	EXPECT_EQ(menu->m_iconCount, 29) << "a count at or below the flags held changes nothing";
}

TEST_F(PlaylistPage, SongNamesAreShortenedAfterTheirPrefix)
{
	// This replaces the constants file the base class wrote. The touch screen was already built
	// from the earlier constants and keeps them.
	app.write("system_pycst.bin", fixtures::ConstantTableWriter().group("MusicPlayer", {{"nameMaxNbCharInMenu", 10}}).bytes());
	testing::internal::CaptureStderr();
	PyDataConstants limits(fs, reloader);
	testing::internal::GetCapturedStderr();
	Application::GetInstance().m_pydataConstants = &limits;
	// With a limit of 10 characters, three go to the mark and 7 are kept. A name of exactly 10
	// stays whole, and the number prefix is dropped before counting.
	const struct
	{
		const char* name;
		const char* shown;
	} cases[] = {
		{"01.Twelve chars", "Twelve..."},       // 7 kept, the last a space, then the mark
		{"01.Abc defgh ijk", "Abc def..."},
		{"01.Abcdef ghijk", "Abcdef..."},       // the seventh kept character was a space
		{"02.Ten chars!", "Ten chars!"},
		{"No prefix at all", "No pref..."},
		{"03.\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
		 "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9..."}, // characters, not bytes
	};
	for (const auto& c : cases)
	{
		// The function takes a writable pointer, so each case works on a fresh copy and not on the
		// literal.
		std::string buffer = c.name;
		EXPECT_STREQ(menu->TruncateSongName(&buffer[0]), c.shown) << c.name;
	}
	// The constants are local to this test, while the application object lives on.
	Application::GetInstance().m_pydataConstants = nullptr;
}
