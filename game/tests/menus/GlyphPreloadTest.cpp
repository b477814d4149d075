// Glyph preload series: each font-cache step once per language, the main menu's steps covering two of
// them, Japanese-only steps, and preload sets of at most 256 distinct codes, ascending.
#include "menus/MenuTestSupport.h"

#include "core/Application.h"
#include "data/FileManager.h"
#include "fixtures/ResourceMapWriter.h"
#include "fixtures/StringTableWriter.h"
#include "menus/GameMenu.h"
#include "text/StringMgr.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

typedef std::vector<std::string> lines;

namespace
{
// Indexed by call.source for values below PRELOAD_SET, so the letters must stay in the order of
// those source values.
const char* const k_sources[] = {"L", "D", "K", "J", "A"};

//! Writes down each preload as "<characters> <font> <size>[+G<glow>]", and clearing steps as "clear".
class RecordingMenu : public GameMenu
{
public:
	// Swapping with an empty local empties the record, so each expectation sees just the calls
	// made since the previous take().
	lines take()
	{
		lines out;
		out.swap(calls);
		return out;
	}
	lines calls;

protected:
	// The base is not called: the tests check which source, font, size and glow a step asks for,
	// not the glyphs it would draw.
	void Preload(RudezeRA&, const PreloadCall& call) override
	{
		std::string source = call.source >= PRELOAD_SET ? "set" + std::to_string(call.source - PRELOAD_SET)
		                                                  : k_sources[call.source];
		// A glow of 0 adds no suffix, so size 36 gives "D francisc 36" without glow and "D
		// francisc 36+G2" with a glow of 2.
		calls.push_back(source + " " + call.font + " " + std::to_string(call.size) +
		                (call.glow ? "+G" + std::to_string(call.glow) : ""));
	}
	void ClearAndPreloadFields(RudezeRA&, void*) override { calls.push_back("clear"); }
};

class GlyphPreload : public GameMenuTest
{
protected:
	void SetUp() override
	{
		GameMenuTest::SetUp();
		Application& app = Application::GetInstance();
		savedLanguage = app.m_gameLanguage;
		// The step flags live in the application singleton and outlast a test; one left set would
		// make its step record nothing here.
		std::fill(std::begin(app.m_fontLoaderStep), std::end(app.m_fontLoaderStep), false);
		// A static pointer into this fixture, which TearDown must clear before the member it
		// points to is destroyed.
		GameMenu::s_fontCacheMovie = &cache;
		// One empty frame on a stage of 9600 by 6400 twips, which is 480 by 320 pixels at 20 twips
		// each.
		fixtures::SwfWriter bare(8, {0, 9600, 0, 6400}, 12.0, 1);
		bare.showFrame().end();
		menu.m_swfMenu = new SwfMenu(write_movie("menu.swf", bare.fws()).c_str(), nullptr, nullptr);
	}
	void TearDown() override
	{
		delete menu.m_swfMenu;
		GameMenu::s_fontCacheMovie = nullptr;
		Application::GetInstance().m_gameLanguage = savedLanguage;
		GameMenuTest::TearDown();
	}

	RudezeRA cache;
	RecordingMenu menu;
	int savedLanguage = 0;
};
} // namespace

// The language is left as found, and the expected fonts hold for one other than Japanese.
TEST_F(GlyphPreload, FontCacheStepsRunOncePerFlag)
{
	menu.PreloadGlyphsIncremental(1);
	EXPECT_EQ(menu.take(), (lines{"L Capture it 14", "L francisc 16", "L Capture it 16"}));
	menu.PreloadGlyphsIncremental(1);
	EXPECT_TRUE(menu.take().empty()) << "the flag is set";
	menu.PreloadGlyphsIncremental(0);
	EXPECT_EQ(menu.take(), lines{"clear"});
	menu.PreloadGlyphsIncremental(6);
	EXPECT_EQ(menu.take(), (lines{"D francisc 36", "D francisc 36+G2"}));
	menu.PreloadGlyphsIncremental(7);
	EXPECT_TRUE(menu.take().empty()) << "no step 7";

	// The main menu's step 2 also sets the flag that the font cache's step 2 looks at, which is
	// why the next call records nothing.
	menu.PreloadGlyphsIncrementalMainMenu(2);
	EXPECT_EQ(menu.take(), (lines{"L Capture it 18", "L Capture it 16+G2"}));
	menu.PreloadGlyphsIncremental(2);
	EXPECT_TRUE(menu.take().empty()) << "the main menu's step 2 covers the font cache's";
	menu.PreloadGlyphsIncrementalMainMenu(4);
	EXPECT_EQ(menu.take(), (lines{"L Capture it 24", "L Capture it 24+G3", "L Capture it 26", "L Capture it 26+G2"}));

	// Both calls come before a single take(), so the empty record speaks for the two of them.
	menu.PreloadGlyphsIntro();
	menu.PreloadGlyphsInGame();
	EXPECT_TRUE(menu.take().empty()) << "Japanese only";
}

TEST_F(GlyphPreload, JapaneseStepsUseKanaAndTheSetsAndRunAgainInGame)
{
	Application::GetInstance().m_gameLanguage = Japanese;
	// The static may still be true from an earlier test; cleared here, it shows that step 0 is
	// what sets it.
	GameMenu::m_preloadFontSetInitialized = false;
	menu.PreloadGlyphsIncremental(0);
	EXPECT_EQ(menu.take(), lines{"clear"});
	EXPECT_TRUE(GameMenu::m_preloadFontSetInitialized);
	menu.PreloadGlyphsIncremental(3);
	// Kept in a variable because the in-game preload must repeat exactly this list although step
	// 3's flag is already set.
	const lines step3 = {"J mplus-1c-regular 18", "J mplus-1c-regular 18+G2", "set0 mplus-1c-regular 18",
	                     "set0 mplus-1c-regular 18+G2"};
	EXPECT_EQ(menu.take(), step3);
	menu.PreloadGlyphsIncremental(3);
	EXPECT_TRUE(menu.take().empty());
	menu.PreloadGlyphsInGame();
	EXPECT_EQ(menu.take(), step3);
	menu.PreloadGlyphsIntro();
	EXPECT_EQ(menu.take(), lines{"set6 mplus-1c-regular 16"});
	menu.PreloadGlyphsIncrementalMainMenu(2);
	EXPECT_EQ(menu.take(), (lines{"K mplus-1c-regular 16", "A Arial 18", "A Arial 18+G2"}));
	// The font cache's step 2 has not run in this test, so a true flag could come only from the
	// main menu's step.
	EXPECT_FALSE(Application::GetInstance().m_fontLoaderStep[2]) << "Japanese main-menu steps set no flags";
}

TEST_F(GlyphPreload, SetsHoldTheFirst256DistinctCodesAscending)
{
	// String 0: the kana U+30FC down to U+3041 (188 codes, descending), twice; string 1: "ba" and
	// U+4E00 up to U+4E4F (80 codes); string 2: "z".
	std::string kana, kanji;
	// Each code becomes three UTF-8 bytes: U+30FC gives E3 83 BC. The descending order and the
	// repetition below make sure that sorting and dropping duplicates are both exercised.
	for (unsigned code = 0x30FC; code >= 0x3041; --code)
		kana += {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
	for (unsigned code = 0x4E00; code < 0x4E50; ++code)
		kanji += {char(0xE0 | code >> 12), char(0x80 | (code >> 6 & 0x3F)), char(0x80 | (code & 0x3F))};
	app.write("text.JP.bin",
	          fixtures::StringTableWriter().table("T").add("a", kana + kana).add("b", "ba" + kanji).add("c", "z").bytes());
	// The resource map is built from the folder, so the string table has to be written first, and
	// FileManager::Init comes after both.
	app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
	FileManager::Init();
	StringMgr strings;
	strings.SetLoadAllTable(true);
	ASSERT_TRUE(strings.SetLanguage(Japanese));

	// Two unsigned arguments select strings by range; the calls further down pass an array of
	// string numbers and its length instead.
	menu.RefreshPreloadFontSet(2, 0u, 2u);
	// A reference to the static set, so the refreshes below show through it without fetching it
	// again.
	const GameMenu::PreloadFontSet& set = GameMenu::m_preloadFontSet[2];
	// 188 kana, then "b", "a" and the first 66 kanji make 256; the rest and "z" are left out.
	std::vector<unsigned short> expected = {'a', 'b'};
	// U+3041 to U+30FC is 188 codes; with "a" and "b" that is 190, which leaves room for 66 kanji,
	// the last being U+4E41.
	for (unsigned short code = 0x3041; code <= 0x30FC; ++code)
		expected.push_back(code);
	for (unsigned short code = 0x4E00; code < 0x4E00 + 66; ++code)
		expected.push_back(code);
	ASSERT_EQ(set.count, 256u);
	EXPECT_EQ(std::vector<unsigned short>(set.codes, set.codes + set.count), expected);

	// A refresh replaces the set rather than adding to it: the 256 codes give way to "z" alone,
	// and a length of 0 then leaves it empty.
	const unsigned one[] = {2};
	menu.RefreshPreloadFontSet(2, one, 1);
	EXPECT_EQ(set.count, 1u);
	EXPECT_EQ(set.codes[0], 'z');
	menu.RefreshPreloadFontSet(2, one, 0);
	EXPECT_EQ(set.count, 0u);
	FileManager::Destroy();
}

// Text keeps and draws its glyphs by 16-bit codes, so a character above U+FFFF is preloaded by the code it is
// drawn with, its low 16 bits.
TEST_F(GlyphPreload, CharactersPastTheBasicPlaneJoinTheSetByTheirLow16Bits)
{
	// "a", U+1F600 twice, and U+20041, which is drawn as "A".
	app.write("text.JP.bin", fixtures::StringTableWriter()
	                             .table("T")
	                             .add("a", "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\xA0\x81\x81")
	                             .bytes());
	app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
	FileManager::Init();
	StringMgr strings;
	strings.SetLoadAllTable(true);
	ASSERT_TRUE(strings.SetLanguage(Japanese));

	const unsigned first[] = {0};
	menu.RefreshPreloadFontSet(3, first, 1);
	const GameMenu::PreloadFontSet& set = GameMenu::m_preloadFontSet[3];
	// 0x1F600 keeps 0xF600 and its repeat is dropped; 0x20041 keeps 0x0041, which sorts before "a"
	// (0x61).
	EXPECT_EQ(std::vector<unsigned short>(set.codes, set.codes + set.count), (std::vector<unsigned short>{'A', 'a', 0xF600}));
	FileManager::Destroy();
}

TEST_F(GlyphPreload, TheIntroPreloadsTheNameOfTheWorldsSkater)
{
	// Table 3: the intro's heading "a" (131), the skaters' names "b", "n", "c" (132 to 134), "d" and "e"
	// (184, 185); every other string "q".
	fixtures::StringTableWriter writer;
	// Three filler tables take the indexes 0 to 2, so that "T3" is table 3.
	for (int table = 0; table < 3; ++table)
		writer.table("T" + std::to_string(table)).add("x", "q");
	writer.table("T3");
	for (int i = 0; i < 186; ++i)
	{
		// The filler "q" would turn up in the set if a wrong string were read.
		const char* text = i == 131 ? "a" : i == 132 ? "b" : i == 133 ? "n" : i == 134 ? "c" : i == 184 ? "d" : i == 185 ? "e" : "q";
		writer.add("k" + std::to_string(i), text);
	}
	app.write("text.JP.bin", writer.bytes());
	app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
	FileManager::Init();
	StringMgr strings;
	strings.SetLoadAllTable(true);
	ASSERT_TRUE(strings.SetLanguage(Japanese));
	Application::GetInstance().m_gameLanguage = Japanese;
	World& world = World::GetInstance();
	const int savedCharacter = world.m_character;
	// The names start at string 132, so character 2 is string 134, "c".
	world.m_character = 2;

	menu.PreloadGlyphsIntro();
	EXPECT_EQ(menu.take(), lines{"set6 mplus-1c-regular 16"});
	const GameMenu::PreloadFontSet& set = GameMenu::m_preloadFontSet[6];
	// "b" and "n" are absent because they name the other characters, while "d" and "e" are present
	// along with the current skater's name.
	EXPECT_EQ(std::vector<unsigned short>(set.codes, set.codes + set.count), (std::vector<unsigned short>{'a', 'c', 'd', 'e'}));

	world.m_character = savedCharacter;
	FileManager::Destroy();
}
