// The demo data's string files read by the game's own string manager: the tutorial's, the dialogues' and the
// tricks' texts are written in each of the six languages, and every entry English has is there in each.
#include "DemoContent.h"
#include "DemoFolder.h"
#include "content/Content.h"

#include "text/StringMgr.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
const char* const LANGUAGES[] = {"EN", "FR", "DE", "SP", "IT", "JP"};

int textId(int table, int entry)
{
	return table * 65536 + entry;
}

//! The texts of `ids` in each language, in the order of LANGUAGES; a missing one is "".
std::vector<std::vector<std::string>> textsByLanguage(const DemoFolder& folder, const std::vector<int>& ids)
{
	std::vector<std::vector<std::string>> texts;
	for (const char* language : LANGUAGES)
	{
		const std::vector<uint8_t>& bytes = folder.files().at(std::string("text.") + language + ".bin");
		StringMgr strings;
		strings.SetLoadAllTable(true);
		EXPECT_TRUE(strings.Parse(bytes.data(), static_cast<int>(bytes.size()), language));
		std::vector<std::string> row;
		for (int id : ids)
		{
			const char* text = strings.GetString(id);
			row.push_back(text ? text : "");
		}
		texts.push_back(row);
	}
	return texts;
}
} // namespace

TEST(DemoTexts, TheTutorialTheDialoguesAndTheTricksAreWrittenInEachLanguage)
{
	const DemoFolder folder = DemoContent::build();
	// A tutorial window's title and instruction, the intro's first line, a trick's hint, a challenge's name.
	const std::vector<int> ids = {textId(3, 193), textId(3, 191), textId(3, 184), textId(5, 70), textId(3, 35)};
	const std::vector<std::vector<std::string>> texts = textsByLanguage(folder, ids);
	EXPECT_EQ(texts[0][0], "In the air");
	for (size_t i = 0; i < ids.size(); ++i)
	{
		std::set<std::string> seen;
		for (size_t language = 0; language < texts.size(); ++language)
		{
			EXPECT_FALSE(texts[language][i].empty()) << LANGUAGES[language] << " " << ids[i];
			seen.insert(texts[language][i]);
		}
		EXPECT_EQ(seen.size(), texts.size()) << "text " << ids[i] << " is its own in every language";
	}
}

TEST(DemoTexts, EveryEntryEnglishHasIsThereInEachLanguage)
{
	const DemoFolder folder = DemoContent::build();
	std::vector<int> ids;
	for (int table : {2, 3, 5})
		for (int entry = 0; entry < 320; ++entry)
			ids.push_back(textId(table, entry));
	const std::vector<std::vector<std::string>> texts = textsByLanguage(folder, ids);
	for (size_t i = 0; i < ids.size(); ++i)
		for (size_t language = 1; language < texts.size(); ++language)
			EXPECT_EQ(texts[0][i].empty(), texts[language][i].empty()) << LANGUAGES[language] << " " << ids[i];
}

// The texts the heads-up display reads by string id: the reward's part names (a part's id is its kind's first
// plus its place in the library), the description screen's level lines and the trophy pop-up's heading and names.
TEST(DemoTexts, TheHudsRewardLevelAndTrophyTextsAreAtTheIdsItReads)
{
	const DemoFolder folder = DemoContent::build();
	const int firstPartName[] = {131148, 131159, 131170};
	std::vector<int> ids;
	std::vector<std::string> partNames;
	for (const PartTexture& part : partTextures())
	{
		ids.push_back(firstPartName[part.kind] + part.position);
		partNames.push_back(part.name);
	}
	for (int id : {131303, 131304, 131305, 131306, 131263, 131282})
		ids.push_back(id);
	const std::vector<std::vector<std::string>> texts = textsByLanguage(folder, ids);
	for (size_t i = 0; i < partNames.size(); ++i)
		EXPECT_EQ(texts[0][i], partNames[i]) << ids[i];
	const size_t levels = partNames.size();
	EXPECT_EQ(texts[0][levels], "Level: easy");
	EXPECT_EQ(texts[0][levels + 2], "Level: hard");
	EXPECT_EQ(texts[0][levels + 3], "Trophy unlocked!");
	EXPECT_EQ(texts[0][levels + 4], "Over the rainbow");
	EXPECT_EQ(texts[0][levels + 5], "Trophy magnet");
	for (size_t language = 1; language < texts.size(); ++language)
		EXPECT_FALSE(texts[language][levels + 1].empty()) << LANGUAGES[language] << ": the medium level";
}
