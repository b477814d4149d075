// Pictures whose chunks take hundreds of megabytes once read, on the real game's screens that show pictures
// (scripts/online-sandbox --bloated-pictures): alice's avatar on the online menu, the news picture of the picture
// cache's "ad.png", her friends' avatars (fetched, then read from the picture cache when the list is opened
// again), the games' and trophies' icons and the avatar pages of her profile. Before its image data each picture
// carries 28 compressed texts, a compressed international text and a colour profile of 7.9 MB each once
// inflated: 240 MB and over a second's work a picture, read with the image library's defaults. The game stays
// within a memory budget, ends on its own, and shows every picture.
#include "DemoDataGame.h"
#include "NewsPicture.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"

#include "fixtures/PngWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using fixtures::PngWriter;
using online_input::press;

//! The game holds some 130 MB on the online screens; a single picture read with the defaults held 234 MB more.
const long kMemoryBudgetKilobytes = 250 * 1024;

//! The news picture with the chunks the service's pictures carry.
std::vector<uint8_t> BloatedNewsPicture()
{
	const std::string megabytes(7900000, 'a');
	std::vector<PngWriter::Chunk> chunks(28, PngWriter::compressedText("Comment", megabytes));
	chunks.push_back(PngWriter::internationalText("XML:com.adobe.xmp", megabytes, true));
	chunks.push_back(PngWriter::colourProfile("icc", 7900000));
	return newsPicture(chunks);
}
} // namespace

TEST(OnlineBloatedPicturesRoad, EveryPictureShowsWithinTheMemoryBudget)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(cacheNewsPicture(game, BloatedNewsPicture()));
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt", "--bloated-pictures"))
	    << sandbox.output();
	const std::string shots = game.scratch("shots");
	const auto shot = [&shots](const char* name) { return "shot " + shots + "/" + name + "\n"; };
	const std::string script = online_input::aliceLogsInToTheOnlineMenu() + shot("menu.png") +
	                           press(360, 131) +          // friends: bob's and carol's avatars fetched
	                           "wait 90\n" + shot("friends.png") +
	                           press(40, 270) + "wait 60\n" +
	                           press(360, 131) +          // friends again: the avatars from the cache
	                           "wait 60\n" + shot("friends-again.png") +
	                           press(40, 270) + "wait 60\n" +
	                           online_input::trophiesWithTheOfflineOnesBound() + shot("trophies.png") +
	                           press(40, 270) + "wait 30\n" +
	                           press(286, 45) +           // profile, then its avatar pages
	                           "wait 90\n" +
	                           press(184, 93) +
	                           "wait 150\n" + shot("avatars.png") + "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("bloated.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	const std::string log = game.log();
	for (const char* name : {"menu.png", "friends.png", "friends-again.png", "trophies.png", "avatars.png"})
	{
		ASSERT_NE(log.find("screenshot " + shots + "/" + name), std::string::npos) << name << "\n" << log;
		if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			std::filesystem::copy_file(shots + "/" + name, std::string(keep) + "/bloated-" + name,
			                           std::filesystem::copy_options::overwrite_existing);
	}
	std::printf("peak resident set %ld kB\n", game.peakKilobytes());
	EXPECT_GT(game.peakKilobytes(), 0);
	EXPECT_LT(game.peakKilobytes(), kMemoryBudgetKilobytes) << "peak resident set, kB";

	// Every picture the service gave was asked for: alice's and her two friends' avatars, the twelve of the avatar
	// pages, the two games' icons and her four trophies' icons.
	int avatars = 0, gameIcons = 0, trophyIcons = 0;
	for (const std::string& request : sandbox.requests())
	{
		avatars += request.rfind("f|101|", 0) == 0;
		gameIcons += request.rfind("f|90|", 0) == 0;
		trophyIcons += request.rfind("f|84|", 0) == 0;
	}
	EXPECT_EQ(avatars, 15);
	EXPECT_EQ(gameIcons, 2);
	EXPECT_EQ(trophyIcons, 4);

	// alice's avatar, d1001, on the menu, and the orange news picture below it.
	EXPECT_EQ(unmetExpectations(shots + "/menu.png",
	                            {sandboxPicture("alice's avatar", 20, 30, 97, 1001),
	                             newsPictureShown()}),
	          "");
	// bob's (d1002) and carol's (d1003) avatars in the list's first two rows, fetched and then from the cache.
	for (const char* list : {"friends.png", "friends-again.png"})
		EXPECT_EQ(unmetExpectations(shots + "/" + list, {sandboxPicture("bob's avatar", 100, 63, 46, 1002),
		                                                 sandboxPicture("carol's avatar", 100, 113, 46, 1003)}),
		          "")
		    << list;
	// The first game's trophies with their icons, and the avatar pages with theirs.
	EXPECT_EQ(unmetExpectations(shots + "/trophies.png", trophiesScreenPictures()), "");
	EXPECT_EQ(unmetExpectations(shots + "/avatars.png", avatarPagesPictures()), "");
}
