// All a hostile web service can make the real game keep, at once (scripts/online-sandbox --hostile): alice's 256
// friends with 2048 x 2048 avatars, avatar answers that are no picture (two of 11 MB), an avatar id holding a
// right-to-left override and invalid UTF-8, one named as the user's own picture and two that differ only after a
// NUL, a message header longer than 255 bytes and an advertising title holding control characters and a NUL. The
// game stays within a memory budget (its peak resident set) and its picture cache, in its own folder, within a
// disk budget, keeps only pictures under names of safe characters, changes none of the user's files in the data
// folder, and still shows the rows, the long title as its text, and the news.
#include "DemoDataGame.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"
#include "UserFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace
{
using online_input::press;

//! The most the game may hold at once on this road: it starts at some 130 MB; each avatar drawn keeps 16 KB of
//! texture, and a picture being read takes 16 MB while it is turned into one. Before the bound the 256 avatars'
//! textures alone took 4 GB.
const long kMemoryBudgetKilobytes = 400 * 1024;
//! The picture cache's bounds (KestraPictureCache): 512 files, 8 MB.
const int kCacheFiles = 512;
const long long kCacheBytes = 8 * 1024 * 1024;

bool safeName(const std::string& name)
{
	return std::all_of(name.begin(), name.end(), [](char c) {
		return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
		       std::string("-_.@ ").find(c) != std::string::npos;
	});
}

std::string firstBytes(const std::filesystem::path& file, size_t count)
{
	std::ifstream in(file, std::ios::binary);
	std::string bytes(count, '\0');
	in.read(&bytes[0], std::streamsize(count));
	bytes.resize(size_t(in.gcount()));
	return bytes;
}
} // namespace

TEST(OnlineHostileServiceRoad, WhatAHostileServiceSendsStaysWithinTheGamesBudgets)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// The user's own files in the data folder: a picture larger than the cache keeps, named as a friend's avatar,
	// another picture and a link to it named as another avatar, and notes named as temporaries.
	UserFiles users;
	ASSERT_TRUE(users.make(game.folder()));
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt", "--hostile")) << sandbox.output();
	// The screenshots go beside the data folder, where the picture cache does not count them.
	const std::string shots = game.scratch("shots");
	const auto shot = [&shots](const char* name) { return "shot " + shots + "/" + name + "\n"; };
	const std::string script = online_input::aliceLogsInToTheOnlineMenu() + shot("menu.png") +
	                           press(360, 131) +          // friends: every avatar is asked for, one by one
	                           "wait 1900\n" + shot("friends.png") +
	                           press(40, 270) + "wait 60\n" +
	                           press(434, 131) +          // messages: bob's with the long title first
	                           "wait 90\n" + shot("inbox.png") +
	                           press(200, 73) + "wait 10\n" + // selected and opened
	                           press(200, 73) +
	                           "wait 90\n" + shot("read.png") + "quit\n";
	const std::string input = game.inputScript("hostile.txt", script);
	std::set<std::string> before;
	for (const auto& entry : std::filesystem::directory_iterator(game.folder()))
		before.insert(entry.path().filename().string());
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " + input));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	const std::string log = game.log();
	for (const char* name : {"menu.png", "friends.png", "inbox.png", "read.png"})
	{
		EXPECT_NE(log.find("screenshot " + shots + "/" + name), std::string::npos) << name << "\n" << log;
		if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			std::filesystem::copy_file(shots + "/" + name, std::string(keep) + "/hostile-" + name,
			                           std::filesystem::copy_options::overwrite_existing);
	}

	// The road went through most of the friends' avatars (all 256 when the service answers as fast as it does on
	// an idle machine): 200 of them held whole took 3.2 GB.
	int avatarRequests = 0;
	for (const std::string& request : sandbox.requests())
		avatarRequests += request.rfind("f|101|", 0) == 0;
	EXPECT_GE(avatarRequests, 200) << "avatars asked for";

	EXPECT_GT(game.peakKilobytes(), 0);
	EXPECT_LT(game.peakKilobytes(), kMemoryBudgetKilobytes) << "peak resident set, kB";

	// The user's files hold what they held; beside them only the cache's folder and the game's saves came.
	EXPECT_EQ(users.changes(), "");
	for (const auto& entry : std::filesystem::directory_iterator(game.folder()))
	{
		const std::string name = entry.path().filename().string();
		EXPECT_TRUE(before.count(name) || name == "online-cache" || entry.path().extension() == ".sav")
		    << "a file the game did not keep there before: " << name;
	}
	// The cache: pictures only, under safe names, within its count and bytes; no answer that is no picture.
	int pictures = 0;
	long long bytes = 0;
	for (const auto& entry : std::filesystem::directory_iterator(game.cachePath("")))
	{
		const std::string name = entry.path().filename().string();
		EXPECT_TRUE(safeName(name)) << "a file named by the service: " << name;
		if (entry.path().extension() != ".png")
			continue;
		++pictures;
		bytes += (long long)entry.file_size();
		EXPECT_EQ(firstBytes(entry.path(), 8), "\x89PNG\r\n\x1a\n") << name;
		EXPECT_TRUE(name[0] != 'x' && name[0] != 'y') << "an answer that is no picture was kept: " << name;
	}
	std::printf("peak resident set %ld kB; picture cache %d files, %lld bytes\n", game.peakKilobytes(), pictures, bytes);
	EXPECT_GT(pictures, 100) << "the avatars that are pictures are kept";
	EXPECT_LE(pictures, kCacheFiles);
	EXPECT_LE(bytes, kCacheBytes);
	// The avatar id the service gave a right-to-left override and an invalid byte is said, escaped, in the log.
	EXPECT_NE(log.find("h\\xE2\\x80\\xAEgnp\\xFF.png could not be saved: Invalid argument"), std::string::npos) << log;
	// The ids that differ after a NUL are asked for whole (each NUL as the bytes C0 80) and kept under no name.
	for (const char* id : {"n\xC0\x80" "a", "n\xC0\x80" "b"})
	{
		int asked = 0;
		for (const std::string& request : sandbox.requests())
			asked += request.rfind("f|101|", 0) == 0 && request.find(std::string("|d|") + id) != std::string::npos;
		EXPECT_GE(asked, 1) << id;
	}
	EXPECT_FALSE(std::filesystem::exists(game.cachePath("n.png")));

	// The news box shows the advertising title without its control characters and NUL.
	EXPECT_GT(white(shots + "/menu.png", 195, 205, 476, 271), 30) << "the news";
	// bob's message keeps its row: his name, the title cut and the date in it, and a press opens it.
	EXPECT_GT(white(shots + "/inbox.png", 65, 60, 130, 80), 10) << "the sender in the first row";
	EXPECT_GT(white(shots + "/inbox.png", 160, 60, 370, 80), 30) << "the title in the first row";
	// Its title, in Base64 and longer than a header's 255 bytes, shows as its own text: as the row under it shows
	// the same text sent short (the two lines a row shows, the rows 46 pixels apart).
	const ScreenshotArea longTitle{160, 54, 220, 42}, shortTitle{160, 54 + 46, 220, 42};
	EXPECT_GT(sameText(shots + "/inbox.png", longTitle, shortTitle), 0.8) << "the long title's text";
	EXPECT_GT(white(shots + "/inbox.png", 380, 55, 470, 100), 30) << "the date in the first row";
	EXPECT_GT(white(shots + "/read.png", 100, 110, 390, 135), 30) << "the message opened";
	bool opened = false;
	for (const std::string& request : sandbox.requests())
		opened = opened || (request.rfind("f|76|", 0) == 0 && request.find("|m|0|") == std::string::npos);
	EXPECT_TRUE(opened) << "the message asked for by its id";
}
