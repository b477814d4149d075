// The localized string tables: language files read through the resource map, lookups, the display
// reformatting, number formatting per language, and malformed files refused.
#include "text/StringMgr.h"

#include "data/FileManager.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/address_space_limit.h"
#include "fixtures/ResourceMapWriter.h"
#include "fixtures/StringTableWriter.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using fixtures::StringTableWriter;

namespace
{
// Exercises the string tables from two sides. The StringTables fixture writes small language files
// and a resource map into a temporary folder, starts FileManager on them and asks StringMgr for
// languages, strings and formatted numbers. The StringFile tests skip files and map and hand bytes
// straight to Parse, mostly one valid file with a single field damaged. Whether strings are read
// besides the headers depends on the load-all flag, which must be set before the language is
// chosen or the bytes are parsed.
std::vector<uint8_t> englishFile()
{
	StringTableWriter w;
	// Order matters: MENU is table 0 and its strings have indices 0 to 2. The space before "?" and
	// the bar are there for the reformatting test.
	w.table("MENU").add("ADD_ALL", "Add all songs").add("QUIT", "Really quit ?").add("BAR", "one|two");
	w.table("Hud").add("Score", "Score").add("Combo", "Combo !");
	return w.bytes();
}

class StringTables : public testing::Test
{
protected:
	void SetUp() override
	{
		app.write("text.EN.bin", englishFile());
		app.write("text.FR.bin", StringTableWriter().table("MENU").add("ADD_ALL", "Tout ajouter").bytes());
		app.write("text.DE.bin", StringTableWriter().table("MENU").add("ADD_ALL", "Alle hinzuf\xC3\xBCgen").bytes());
		// The map is built from what the folder holds at this moment, so it comes after the
		// language files and before Init. A test that adds a language file has to write the map
		// again.
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
		FileManager::Init();
	}
	void TearDown() override { FileManager::Destroy(); }

	bool load(TypeLanguage language)
	{
		// Set before SetLanguage, which reads only the headers without it.
		strings.SetLoadAllTable(true);
		return strings.SetLanguage(language);
	}

	TempAppFolder app;
	StringMgr strings;
};
} // namespace

TEST_F(StringTables, LooksUpByIdAndByNamesIgnoringCase)
{
	ASSERT_TRUE(load(English));
	EXPECT_EQ(StringMgr::Get(), &strings);
	EXPECT_EQ(strings.GetTableCount(), 2);
	EXPECT_STREQ(strings.GetString(0), "Add all songs");
	// An id holds the table in its upper 16 bits and the index in the lower ones: table 1, index 0
	// is 65536.
	EXPECT_STREQ(strings.GetString(1 << 16 | 0), "Score");
	EXPECT_STREQ(strings.GetString("menu", "add_all"), "Add all songs");
	EXPECT_STREQ(strings.GetString("HUD", "SCORE"), "Score");
	EXPECT_EQ(strings.GetStringId("hud", "combo"), 1 << 16 | 1);
	EXPECT_EQ(strings.GetStringId("hud", "nothing"), -1);
	EXPECT_EQ(strings.GetStringId("nothing", "combo"), -1);
	EXPECT_EQ(strings.GetString("MENU", "nothing"), nullptr);
	EXPECT_EQ(strings.GetString(nullptr, "QUIT"), nullptr);
	// MENU has indices 0 to 2, so 3 is the first one past its end.
	EXPECT_EQ(strings.GetString(0 << 16 | 3), nullptr) << "an index past the table";
	EXPECT_EQ(strings.GetString(2 << 16), nullptr) << "a table past the file";
	// -1 is what GetStringId returns for an unknown name, so its result can be passed on unchecked
	// and gives null.
	EXPECT_EQ(strings.GetString(-1), nullptr);
}

TEST_F(StringTables, SwitchingLanguagesReadsTheOtherFile)
{
	ASSERT_TRUE(load(English));
	ASSERT_TRUE(load(German));
	EXPECT_EQ(strings.getCurrentLanguage(), German);
	EXPECT_EQ(strings.GetTableCount(), 1);
	EXPECT_STREQ(strings.GetString("MENU", "ADD_ALL"), "Alle hinzuf\xC3\xBCgen");
	// The English file's second table must not survive the switch to a file with one table.
	EXPECT_EQ(strings.GetString("HUD", "Score"), nullptr);
}

TEST_F(StringTables, WithoutLoadAllOnlyTheHeadersAreRead)
{
	ASSERT_TRUE(strings.SetLanguage(English));
	// The table count comes from the headers, so it is known even though no string can be looked
	// up.
	EXPECT_EQ(strings.GetTableCount(), 2);
	EXPECT_EQ(strings.GetString(0), nullptr);
	EXPECT_EQ(strings.GetString("MENU", "ADD_ALL"), nullptr);
}

TEST_F(StringTables, TheCurrentLanguageAgainChangesNothingAndKeepsTheFlag)
{
	ASSERT_TRUE(strings.SetLanguage(French));
	// Setting the flag reads nothing by itself, and asking for the language already held returns
	// success early.
	strings.SetLoadAllTable(true);
	EXPECT_TRUE(strings.SetLanguage(French));
	EXPECT_EQ(strings.GetString(0), nullptr) << "not read again";
	ASSERT_TRUE(strings.SetLanguage(German)) << "the flag is still set for the next switch";
	EXPECT_STREQ(strings.GetString(0), "Alle hinzuf\xC3\xBCgen");
}

TEST_F(StringTables, ALanguageThatFailedToLoadIsTriedAgainWhenAskedAgain)
{
	// Three bytes end before the four-byte table count does, so the parse fails at its first
	// field.
	app.write("text.IT.bin", std::vector<uint8_t>{1, 0, 0});
	app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
	// FileManager was started with the fixture's map, which has no Italian entry; it is restarted
	// to take up the new one.
	FileManager::Destroy();
	FileManager::Init();
	ASSERT_TRUE(load(English));
	EXPECT_FALSE(load(Italian));
	EXPECT_FALSE(load(Italian)) << "no tables were read: the second request is no success";
	// Had the failed language been kept as current, the second request would have counted as the
	// language already held and succeeded with no tables.
	EXPECT_NE(strings.getCurrentLanguage(), Italian);
	EXPECT_EQ(strings.GetString(0), nullptr);
	ASSERT_TRUE(load(English)) << "the language held before the failure is read again";
	EXPECT_STREQ(strings.GetString(0), "Add all songs");
}

TEST_F(StringTables, SpacesBeforeSignsBecomeNonBreakingAndBarsControlCodes)
{
	ASSERT_TRUE(load(English));
	// The plain space turns into U+00A0, which is C2 A0 in UTF-8, so a line cannot break before
	// the sign.
	EXPECT_STREQ(strings.GetString("MENU", "QUIT"), "Really quit\xC2\xA0?");
	EXPECT_STREQ(strings.GetString("MENU", "BAR"), "one\x11two");
	const char* plain = strings.GetString("HUD", "Score");
	// The same pointer twice: a string that needs no change is not copied into a buffer.
	EXPECT_EQ(plain, strings.GetString("HUD", "Score")) << "returned in place";

	// A std::string keeps its own copy of the text, as the buffer returned here is reused later.
	const std::string first = strings.GetString("HUD", "Combo");
	// Reformatted strings take turns in two buffers. This call fills one, BAR below goes into the
	// other, and QUIT comes back to this one and overwrites it. A caller may therefore keep a
	// returned pointer across one further reformatting, not two.
	const char* firstCopy = strings.GetString("HUD", "Combo");
	strings.GetString("MENU", "BAR");
	EXPECT_EQ(first, firstCopy) << "valid after one more reformatting";
	strings.GetString("MENU", "QUIT");
	EXPECT_STREQ(firstCopy, "Really quit\xC2\xA0?") << "the third reformatting reuses the first buffer";
}

TEST_F(StringTables, NumbersTakeTheLanguagesSeparator)
{
	// French and Spanish leave four digits ungrouped (9999) and group from five (10 000), while
	// Italian groups 1234 already. The minus sign is no digit, so -123 gets no separator. The
	// lowest int is included because its positive counterpart does not fit an int; it is written
	// as a subtraction because 2147483648 is no int literal.
	const struct
	{
		TypeLanguage language;
		int value;
		const char* text;
	} cases[] = {
	    {English, 1234567, "1,234,567"}, {English, 2147483647, "2,147,483,647"}, {English, 999, "999"},
	    {English, 0, "0"},               {German, 1234, "1.234"},                {French, 1234, "1234"},
	    {French, 12345, "12 345"},       {Italian, 1234, "1 234"},               {Spanish, 9999, "9999"},
	    {Spanish, 10000, "10 000"},      {Japanese, 1000, "1,000"},              {English, -1234, "-1,234"},
	    {English, -123, "-123"},         {English, -2147483647 - 1, "-2,147,483,648"}, {German, -999999, "-999.999"},
	};
	for (const auto& c : cases)
	{
		// A new manager for each case, so no language is held from the case before.
		StringMgr local;
		// Files without tables are enough, since formatting needs just the language to be
		// accepted.
		app.write("text.JP.bin", StringTableWriter().bytes());
		app.write("text.SP.bin", StringTableWriter().bytes());
		app.write("text.IT.bin", StringTableWriter().bytes());
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
		FileManager::Init();
		ASSERT_TRUE(local.SetLanguage(c.language));
		EXPECT_STREQ(local.Format(c.value), c.text) << c.value << " in " << LANGUAGE_NAMES[c.language];
	}
}

TEST_F(StringTables, AMissingFileIsRefusedAndLeavesNoTables)
{
	ASSERT_TRUE(load(English));
	testing::internal::CaptureStderr();
	EXPECT_FALSE(load(Japanese));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: StringMgr: 'text.JP.bin' refused: not in the resource map\n");
	// The English tables loaded before are dropped as well, so a failed switch does not leave the
	// old language's text in use.
	EXPECT_EQ(strings.GetTableCount(), 0);
	EXPECT_EQ(strings.GetString(0), nullptr);
	EXPECT_EQ(strings.GetString("MENU", "ADD_ALL"), nullptr);
}

TEST_F(StringTables, AFileTheMapListsButTheDiskLacksIsReportedAsSuch)
{
	// Removed after SetUp wrote the map, so the lookup succeeds and the failure comes from opening
	// the file; the message then carries the system's reason.
	std::filesystem::remove(app.path("text.FR.bin"));
	testing::internal::CaptureStderr();
	EXPECT_FALSE(load(French));
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	          "ERROR: StringMgr: 'text.FR.bin' refused: its file text.FR.bin cannot be read: No such file or directory\n");
}

TEST(StringFile, MalformedFilesAreRefused)
{
	// The valid base of the patched cases: two strings, 4 bytes of keys and 6 + 5 = 11 bytes of
	// text.
	const std::vector<uint8_t> good = StringTableWriter().table("MENU").add("A", "alpha").add("B", "beta").bytes();
	// Offsets of the good file: table count 0, string count 4, name length 8, name 10, key bytes 14,
	// string bytes 18, key offsets 22 and 24, keys "A\0B\0" 26, first string length 30, "alpha\0" 32,
	// second length 38, "beta\0" 40, end 45.
	ASSERT_EQ(good.size(), 45u);
	// Overwrites bytes in a copy and keeps the length at 45, so a patched case differs from the
	// valid file in one field only. Multi-byte values are given low byte first.
	auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
		std::vector<uint8_t> out = good;
		for (size_t i = 0; i < bytes.size(); ++i)
			out[at + i] = bytes[i];
		return out;
	};
	// Several cases miss by the smallest step: 12 string bytes where the parts add up to 11, 3
	// strings where there are 2, and a last string of 6 bytes where 5 are left. In the two "not
	// terminated" cases the closing zero, at 37 or 29, is replaced by a visible character.
	const struct
	{
		const char* fault;
		std::vector<uint8_t> bytes;
	} cases[] = {
	    {"empty", {}},
	    {"truncated in the header", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
	    {"truncated in a string", std::vector<uint8_t>(good.begin(), good.end() - 3)},
	    {"negative table count", patched(0, {0xFF, 0xFF, 0xFF, 0xFF})},
	    {"huge table count", patched(0, {0xFF, 0xFF, 0xFF, 0x7F})},
	    {"negative string count", patched(4, {0xFE, 0xFF, 0xFF, 0xFF})},
	    {"string count past the body", patched(4, {3, 0, 0, 0})},
	    {"name of 32 bytes", fixtures::ByteWriter().s32le(1).s32le(0).s16le(32).text(std::string(32, 'N')).s32le(0).s32le(0).data()},
	    {"negative name length", patched(8, {0xFF, 0xFF})},
	    {"negative key bytes", patched(14, {0xFF, 0xFF, 0xFF, 0xFF})},
	    {"string bytes disagree", patched(18, {12, 0, 0, 0})},
	    {"key offset outside the blob", patched(24, {9, 0})},
	    {"negative key offset", patched(24, {0xFF, 0xFF})},
	    {"string length past the file", patched(30, {0x00, 0x7F})},
	    {"negative string length", patched(30, {0xFE, 0xFF})},
	    {"string length past its part", patched(38, {6, 0})},
	    {"string not terminated", patched(37, {'!'})},
	    {"key blob not terminated", patched(29, {'!'})},
	};
	for (const auto& c : cases)
	{
		StringMgr strings;
		// Needed for the faults inside the strings, which lie beyond the headers.
		strings.SetLoadAllTable(true);
		EXPECT_FALSE(strings.Parse(c.bytes.data(), int(c.bytes.size()), "test")) << c.fault;
		// A refused file leaves nothing behind, even when the fault comes after parts that were in
		// order.
		EXPECT_EQ(strings.GetTableCount(), 0) << c.fault;
		EXPECT_EQ(strings.GetString(0), nullptr) << c.fault;
	}
	// The undamaged file is accepted under the same settings, so the refusals above come from the
	// damage and not from the base file.
	StringMgr strings;
	strings.SetLoadAllTable(true);
	ASSERT_TRUE(strings.Parse(good.data(), int(good.size()), "test"));
	EXPECT_STREQ(strings.GetString("menu", "b"), "beta");
}

// A small file declaring string and key parts far larger than itself is refused before anything is
// reserved for them: the child's address space allows 64 MiB more than it holds.
TEST(StringFile, SizesBeyondTheFileAreRefusedBeforeAnythingIsReserved)
{
	// Builds a 34-byte file whose real parts are 2 bytes of keys and 6 of text; the arguments are
	// merely what its header claims. The strings are given explicit lengths because their closing
	// zeros would otherwise be lost.
	const auto file = [](int32_t keyBytes, int32_t stringBytes) {
		return fixtures::ByteWriter()
		    .s32le(1).s32le(1).s16le(4).text("MENU")
		    .s32le(keyBytes).s32le(stringBytes).s16le(0).text(std::string("A\0", 2))
		    .s16le(5).text(std::string("alpha\0", 6))
		    .data();
	};
	// 0x55000000 is 1360 MiB, positive as an int32_t, so a check for negative sizes does not catch
	// it, and far above the 64 MiB the child may still take. One file overstates the text, the
	// other the keys.
	const std::vector<uint8_t> strings = file(2, 0x55000000);
	const std::vector<uint8_t> keys = file(0x55000000, 6);
	ASSERT_LT(strings.size(), 56u);
#ifdef __SANITIZE_ADDRESS__
	// AddressSanitizer reserves a huge address range of its own, which does not go together with a
	// cap, so here only the refusal is checked.
	for (const auto* bytes : {&strings, &keys})
	{
		StringMgr mgr;
		mgr.SetLoadAllTable(true);
		EXPECT_FALSE(mgr.Parse(bytes->data(), int(bytes->size()), "huge"));
	}
#else
	address_space_limit::fresh_child fresh;
	// The cap applies to the child process alone. An attempt to reserve the claimed size would
	// fail there and, if uncaught, end the child with something other than exit code 0.
	EXPECT_EXIT(
	    {
		    address_space_limit::cap_at_current_plus(64u << 20);
		    bool refused = true;
		    for (const auto* bytes : {&strings, &keys})
		    {
			    StringMgr mgr;
			    mgr.SetLoadAllTable(true);
			    // Parse stands before the && so that it runs for the second file too, even if the
			    // first was accepted.
			    refused = !mgr.Parse(bytes->data(), int(bytes->size()), "huge") && refused;
		    }
		    exit(refused ? 0 : 1);
	    },
	    ::testing::ExitedWithCode(0), "");
#endif
}
