// The real game started from a data folder that points at the local online service (its configuration as
// scripts/online-sandbox installs it) while that service is down: the cached configuration brings up the replay
// upload, whose first request fails at the start; the upload observer prints its one banner of the failure, and
// the socket layer prints its progress lines up to the connection that was refused.
#include "DemoDataGame.h"
#include "OnlineSandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>

namespace
{
//! To the main menu, where the game has asked the service for its configuration, and out.
const char* const TO_THE_MAIN_MENU = "wait 200\nquit\n";

//! The lines of the log that hold `word`, in any case; the script's own lines aside.
std::string linesWith(const std::string& log, std::string word)
{
	std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return std::tolower(c); });
	std::istringstream lines(log);
	std::string line, found;
	while (std::getline(lines, line))
	{
		std::string lower = line;
		std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
		if (line.rfind("input script:", 0) != 0 && lower.find(word) != std::string::npos)
			found += line + "\n";
	}
	return found;
}
} // namespace

TEST(OnlineServiceDown, TheGameStartsWithOneBannerOfTheFailureAndItsSocketProgress)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	{
		OnlineSandbox sandbox; // installs its configuration, and is stopped at the end of the block
		ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt")) << sandbox.output();
	}
	const std::string environment = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 ";
	ASSERT_TRUE(game.start("-u SKATE_PLATFORM_DEBUG " + environment + game.inputScript("menu.txt", TO_THE_MAIN_MENU)));
	ASSERT_EQ(0, game.wait(120)) << game.log();
	const std::string log = game.log();
	ASSERT_NE(log.find("Main menu loaded"), std::string::npos) << log;
	// The one request is not sent again: its failure is told once, by the upload observer alone.
	EXPECT_EQ(troubleLines(log), "ZelReplayObserver::OnNetworkError\r\n") << log;
	EXPECT_EQ(linesWith(log, "star===="), "======star========\r\n") << log;
	for (const char* trace : {"platform:", "ZelServerConfigObserver", "sending"})
		EXPECT_EQ(linesWith(log, trace), "") << trace;

	// The socket's own lines: the connect worker it started and that worker's start; the connection was refused,
	// so neither the worker's end nor the start of sending follows. The worker prints from its own thread, so its
	// line may come before or after the one of its creation.
	const std::string threads = linesWith(log, "thread");
	EXPECT_TRUE(threads == "Create thread 0\nThread connect run \n" || threads == "Thread connect run \nCreate thread 0\n")
	    << log;
	EXPECT_EQ(linesWith(log, "begin send"), "") << log;
}
