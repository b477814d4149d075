// Pictures whose chunks take hundreds of megabytes once read, on the real game's screens that show pictures
// (scripts/online-sandbox --bloated-pictures): alice's avatar on the online menu, the news picture of the picture
// cache's "ad.png", her friends' avatars (fetched, then read from the picture cache when the list is opened
// again), the games' and trophies' icons and the avatar pages of her profile. Before its image data each picture
// carries 28 compressed texts, a compressed international text and a colour profile of 7.9 MB each once
// inflated: 240 MB and over a second's work a picture, read with the image library's defaults. The game stays
// within a memory budget, ends on its own, and shows every picture.
#include "DemoDataGame.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"

#include "fixtures/ByteWriter.h"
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

//! The news picture: 200 x 146, orange, with the chunks the service's pictures carry.
std::vector<uint8_t> BloatedNewsPicture()
{
	std::vector<uint16_t> samples;
	for (int i = 0; i < 200 * 146; ++i)
		samples.insert(samples.end(), {240, 128, 8});
	const std::string megabytes(7900000, 'a');
	std::vector<PngWriter::Chunk> chunks(28, PngWriter::compressedText("Comment", megabytes));
	chunks.push_back(PngWriter::internationalText("XML:com.adobe.xmp", megabytes, true));
	chunks.push_back(PngWriter::colourProfile("icc", 7900000));
	return PngWriter::picture(200, 146, {2, 8, false, 0, 0}, samples, chunks);
}

//! Near-white pixels: the avatars' light corners.
int lightPixels(const std::string& png, const ScreenshotArea& a)
{
	return pixelsNear(png, a, 250, 250, 250, 20);
}

//! The sandbox's avatar dN, drawn `size` pixels wide from (left, top), holds ((70 N + 120) mod 256, 160, 160) at
//! its picture point (40, 40), off its light corner.
int avatarPixels(const std::string& png, int left, int top, int size, int number)
{
	const int x = left + 40 * size / 64, y = top + 40 * size / 64;
	return pixelsNear(png, {x, y, 1, 1}, (70 * number + 120) % 256, 160, 160, 12);
}
} // namespace

TEST(OnlineBloatedPicturesRoad, EveryPictureShowsWithinTheMemoryBudget)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	std::filesystem::create_directory(game.cachePath(""));
	ASSERT_TRUE(fixtures::ByteWriter().bytes(BloatedNewsPicture()).saveTo(game.cachePath("ad.png")));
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
	const std::string menu = shots + "/menu.png";
	EXPECT_GT(avatarPixels(menu, 20, 30, 97, 1001), 0) << "alice's avatar on the menu";
	EXPECT_GT(pixelsNear(menu, {20, 200, 150, 100}, 240, 128, 8, 12), 5000) << "the news picture";
	// bob's (d1002) and carol's (d1003) avatars in the list's first two rows, fetched and then from the cache.
	for (const char* list : {"friends.png", "friends-again.png"})
	{
		EXPECT_GT(avatarPixels(shots + "/" + list, 100, 63, 46, 1002), 0) << "bob's avatar in " << list;
		EXPECT_GT(avatarPixels(shots + "/" + list, 100, 113, 46, 1003), 0) << "carol's avatar in " << list;
	}
	// The first game's cover shows its icon, and the grid the icons of the trophies alice earned there (the first,
	// third and sixth) where the others are locked: the light corners of the icons.
	const std::string trophies = shots + "/trophies.png";
	EXPECT_GT(lightPixels(trophies, {88, 33, 12, 12}), 100) << "the game's icon";
	for (const ScreenshotArea& earned : {ScreenshotArea{100, 146, 12, 12}, {249, 146, 12, 12}, {175, 220, 12, 12}})
		EXPECT_GT(lightPixels(trophies, earned), 100) << "an earned trophy's icon at " << earned.x << ", " << earned.y;
	EXPECT_EQ(lightPixels(trophies, {325, 146, 12, 12}), 0) << "the fourth trophy is locked";
	// The avatar pages: alice's avatar in the preview, and ten avatars with their light corners.
	const std::string pages = shots + "/avatars.png";
	EXPECT_GT(avatarPixels(pages, 28, 18, 53, 1001), 0) << "alice's avatar in the preview";
	for (int cell = 0; cell < 10; ++cell)
		EXPECT_GT(lightPixels(pages, {62 + 76 * (cell / 2), 103 + 66 * (cell % 2), 8, 8}), 50) << "cell " << cell;
}
