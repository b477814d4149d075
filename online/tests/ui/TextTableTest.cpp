// Text tables of the six language slots: lookups, line breaks, fallbacks and damaged tables.
#include "CKestraResourceManager.h"
#include "KestraHostServices.h"
#include "StringManager.h"
#include "TestFolder.h"

#include "fixtures/KestraPakWriter.h"
#include "fixtures/TextTableWriter.h"

#include <gtest/gtest.h>

#include <string>

using fixtures::KestraPakWriter;
using fixtures::TextTableWriter;
using kestra::GetString;
using kestra::StringManager;

namespace
{

const char* const kStems[] = {"EN", "DE", "FR", "IT", "SP"};

//! A full table of ids 0 to 244: "<stem> <id>", except FR's text 0 (11 bytes) and text 5, "A|B".
TextTableWriter FullTable(const std::string& stem)
{
	TextTableWriter table;
	for (int id = 0; id <= StringManager::kLastId; ++id)
	{
		if (id == 0 && stem == "FR")
			table.add("0123456789A");
		else if (id == 5)
			table.add("A|B");
		else
			table.add(stem + " " + std::to_string(id));
	}
	return table;
}

//! The host's text pack of all five stems, registered while the manager loads, as the host does.
class TextTables : public ::testing::Test
{
protected:
	void SetUp() override
	{
		KestraPakWriter pak(KestraPakWriter::Zlib);
		for (const char* stem : kStems)
		{
			const TextTableWriter table = FullTable(stem);
			pak.add(std::string(stem) + ".off", table.offsets()).add(std::string(stem) + ".bin", table.texts());
		}
		ASSERT_TRUE(pak.saveTo(folder.path("kestra_str.pak")));
		kestra::CKestraResFile pack;
		ASSERT_EQ(pack.Open("kestra_str.pak"), 1);
		kestra::CKestraResourceManager resources;
		resources.AddResFile(&pack);
		kestra::HostServices().resourceManager = &resources;
		EXPECT_EQ(strings.load(), 0);
		kestra::HostServices().resourceManager = nullptr;
		resources.RemoveResFile(&pack);
		kestra::HostServices().stringManager = &strings;
	}

	kestra_tests::TestFolder folder;
	StringManager strings;
};

} // namespace

TEST_F(TextTables, LooksTextsUpByIdAndLanguage)
{
	struct Case
	{
		int id;
		int language;
		const char* text;
	};
	const Case cases[] = {
		{0, 0, "EN 0"},     {244, 0, "EN 244"}, {0, 1, "EN 0"},   {17, 1, "EN 17"}, {0, 2, "DE 0"},
		{1, 3, "FR 1"},     {0, 3, "0123456789A"}, {100, 4, "IT 100"}, {244, 5, "SP 244"},
		{5, 2, "A\nB"},     {245, 0, "?"},      {-1, 0, "?"},     {1000, 3, "?"},  {0, 6, "?"},
		{0, -2, "?"},
	};
	for (const Case& c : cases)
		EXPECT_STREQ(GetString(c.id, c.language), c.text) << c.id << " in " << c.language;
}

TEST_F(TextTables, FrenchTextOneStartsAtItsOffset)
{
	EXPECT_EQ(GetString(1, 3), GetString(0, 3) + 12);
}

TEST_F(TextTables, SlotOneIsAnEnglishCopyAndMinusOneFollowsTheHost)
{
	EXPECT_STREQ(GetString(33, 1), GetString(33, 0));
	EXPECT_NE(GetString(33, 1), GetString(33, 0)) << "two separate copies";
	kestra::HostServices().language = 4;
	EXPECT_STREQ(GetString(7, -1), "IT 7");
	kestra::HostServices().language = 2;
	EXPECT_STREQ(GetString(7, -1), "DE 7");
}

TEST(TextTable, NoHostManagerGivesTheFallback)
{
	kestra_tests::TestFolder folder;
	EXPECT_STREQ(GetString(0, 0), "?");
}

// Tables read as plain files from the application folder, each damaged in one way.
TEST(TextTable, DamagedTablesNeverReadOutsideTheirData)
{
	kestra_tests::TestFolder folder;
	TextTableWriter shortTable;
	shortTable.add("zero").add("one").add("two");
	std::vector<uint8_t> unterminated = shortTable.texts();
	unterminated.pop_back();
	std::vector<uint8_t> boastfulCount = shortTable.offsets();
	boastfulCount[0] = 200; // claims 200 offsets, holds 2
	std::vector<uint8_t> negativeCount = shortTable.offsets();
	negativeCount[1] = 0x80;
	std::vector<uint8_t> offsetPastBlock = shortTable.offsets();
	offsetPastBlock[5] = 0x7F; // text 2 placed far past the block

	folder.write("EN.off", boastfulCount);
	folder.write("EN.bin", unterminated);
	folder.write("DE.off", negativeCount);
	folder.write("DE.bin", shortTable.texts());
	folder.write("FR.off", offsetPastBlock);
	folder.write("FR.bin", shortTable.texts());
	folder.write("IT.bin", shortTable.texts()); // no offsets file
	folder.write("SP.off", shortTable.offsets()); // no texts file

	StringManager strings;
	strings.load();
	struct Case
	{
		int id;
		int language;
		const char* text;
	};
	const Case cases[] = {
		{2, 0, "two"}, {3, 0, "?"}, {200, 0, "?"}, // the count holds only what the file does; a terminator is added
		{0, 2, "zero"}, {1, 2, "?"},             // a negative count is no count
		{1, 3, "one"}, {2, 3, "?"},              // an offset past the block
		{0, 4, "zero"}, {1, 4, "?"},             // missing offsets
		{0, 5, "?"}, {1, 5, "?"},                // missing texts
	};
	for (const Case& c : cases)
		EXPECT_STREQ(strings.getString(c.id, c.language), c.text) << c.id << " in " << c.language;
	EXPECT_EQ(strings.load(6), -1);
	EXPECT_STREQ(strings.getString(0, 6), "?") << "a language past the six slots";
	EXPECT_STREQ(strings.getString(0, -2), "?") << "a negative language other than the host's";
}
