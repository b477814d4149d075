// The replay upload on the real game against the local online sandbox (scripts/online-sandbox, which writes the
// game's online configuration into its folder): pause menu, replay, upload, log in to the video service, upload;
// the sandbox then holds the replay file of the chosen window, byte for byte.
#include "DemoDataGame.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
//! Key presses that type `text` (lower-case letters and digits) into the focused field.
std::string keys(const std::string& text)
{
	std::string script;
	for (char c : text)
		script += std::string("key ") + c + "\n";
	return script;
}

//! The exit status of the web stand-in's upload check, with its output.
int checkUpload(const std::string& logBase, const std::string& original, std::string& output)
{
	const std::string command =
		"python3 '" OVRIN_PEER_SCRIPT "' check-upload '" + logBase + "' '" + original + "' 2>&1";
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return -1;
	char buffer[256];
	while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
		output.append(buffer, got);
	const int status = pclose(pipe);
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string uploadRoad(const std::string& account, const std::string& password, const std::string& shot)
{
	return std::string(TO_A_FREE_RIDE) +
	       "down 90 230\nwait 1\nmove 90 190\nwait 200   # a ride longer than the shortest upload\nup\nwait 30\n"
	       "down 456 24\nwait 3\nup          # pause\n"
	       "wait 20\n"
	       "tap 240 226         # replay\n"
	       "wait 20\n"
	       "tap 400 26          # upload: the log-in form\n"
	       "wait 20\n"
	       "tap 200 74          # the account's field\n"
	       "wait 5\n" +
	       keys(account) +
	       "wait 5\n"
	       "tap 200 134         # the password's field\n"
	       "wait 5\n" +
	       keys(password) +
	       "wait 5\n"
	       "tap 130 216         # log in, then the upload\n"
	       "wait 400\n"
	       "shot " + shot + "\n"
	       "quit\n";
}
} // namespace

TEST(ReplayUploadSandbox, LogInAndUploadLeaveTheReplayWithTheSandbox)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.path("sandbox.txt"))) << sandbox.output();

	const std::string shot = game.path("uploaded.png");
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("upload.txt", uploadRoad("alice", "skate1", shot))));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + shot)) << game.log();

	// The log-in carried the account and the video's title; its answer's user number went with the upload.
	const std::string login = sandbox.requestLog("f|105|i|12|u|0|gu|alice|gp|");
	ASSERT_FALSE(login.empty()) << ::testing::PrintToString(sandbox.requests()) << game.log();
	const std::string upload = sandbox.requestLog("f|106|i|12|u|1001|vid|V1|");
	ASSERT_FALSE(upload.empty()) << ::testing::PrintToString(sandbox.requests()) << game.log();
	std::string output;
	EXPECT_EQ(0, checkUpload(upload, game.path("replay.sav"), output)) << output;
	EXPECT_NE(std::string::npos, output.find("filename V1")) << output;
	EXPECT_EQ(std::string::npos, game.log().find("Replay upload: ")) << game.log();

	// The transfer's end returns to the pause screen: its panel, no progress bar left.
	int green = 0;
	for (const ScreenshotPixel& p : screenshotPixels(shot, grid(60, 153, 420, 154, 20)))
		green += p.near(60, 220, 80, 40) ? 1 : 0;
	EXPECT_EQ(green, 0) << "no progress bar";
}

TEST(ReplayUploadSandbox, AWrongPasswordSendsNoReplay)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.path("sandbox.txt"))) << sandbox.output();

	const std::string shot = game.path("refused.png");
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("upload.txt", uploadRoad("alice", "skate2", shot))));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + shot)) << game.log();

	EXPECT_FALSE(sandbox.requestLog("f|105|i|12|u|0|gu|alice|").empty()) << ::testing::PrintToString(sandbox.requests());
	EXPECT_TRUE(sandbox.requestLog("f|106|").empty()) << ::testing::PrintToString(sandbox.requests());
	EXPECT_NE(std::string::npos, game.log().find("Replay upload: the log-in failed: ")) << game.log();
	// The form again, with the service's refusal written under it.
	EXPECT_GT(count(whiteAt(shot, grid(40, 160, 440, 184))), 40) << "the failure written under the form";
}
