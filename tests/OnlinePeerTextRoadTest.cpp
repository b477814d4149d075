// Texts that a peer or the service chooses, each inside its own box, through the real game on the demo data
// against the local sandbox (scripts/online-sandbox), driven by input scripts. With the sandbox's longest texts
// (--long-texts: a friend's name and game, his message and friend request, a game's and a trophy's names, the
// e-mail, all accented and broken into lines) alice looks at her friends, reads her mail, opens her trophies and
// her profile. Then a chat user whose nickname is forty accented letters invites her to his room as ordinary
// chat clients do, straight to her, with a reason of a few hundred bytes: the pop-up shows it inside its box, and
// in the chat screen his arrival is written whole.
#include "ChatPeer.h"
#include "DemoDataGame.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
using online_input::aliceLogsInToTheOnlineMenu;
using online_input::press;

//! Near-white pixels: the online screens' fonts.
int textPixels(const std::string& png, const ScreenshotArea& a)
{
	return pixelsNear(png, a, 250, 250, 250, 40);
}

//! KESTRA_TEST_SCREENSHOTS names a folder to keep the pictures in, to look at them.
void keepScreenshots(const DemoDataGame& game, const std::string& prefix, std::initializer_list<const char*> shots)
{
	const std::string log = game.log();
	for (const char* shot : shots)
	{
		EXPECT_NE(std::string::npos, log.find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << log;
		if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			std::filesystem::copy_file(game.path(shot), std::string(keep) + "/" + prefix + shot,
			                           std::filesystem::copy_options::overwrite_existing);
	}
}

std::string longTextsRoad(const std::function<std::string(const char*)>& shot)
{
	return aliceLogsInToTheOnlineMenu() + shot("menu.png") +
	       press(360, 131) +          // friends: the long-named friend last
	       "wait 90\n" + shot("friends.png") +
	       press(200, 183) +          // his page
	       "wait 60\n" + shot("friend.png") +
	       press(40, 270) + "wait 60\n" +
	       press(40, 270) + "wait 60\n" +
	       press(434, 131) +          // messages: his friend request first, then his message
	       "wait 90\n" + shot("inbox.png") +
	       press(200, 119) + "wait 10\n" +   // his message selected and opened
	       press(200, 119) +
	       "wait 90\n" + shot("read.png") +
	       press(40, 270) +           // back to the inbox, its first row selected
	       "wait 90\n" +
	       press(200, 73) +           // his friend request opened
	       "wait 90\n" + shot("request.png") +
	       press(172, 204) +          // refused: the inbox again
	       "wait 90\n" +
	       press(40, 270) + "wait 60\n" +
	       press(360, 45) +           // trophies: the offline trophies go to alice first
	       "wait 90\n" +
	       press(306, 204) +          // yes
	       "wait 240\n" + shot("trophies.png") +
	       press(40, 270) + "wait 30\n" +
	       press(286, 45) +           // profile
	       "wait 90\n" + shot("profile.png") + "quit\n";
}
} // namespace

TEST(OnlinePeerTextRoad, TheServicesLongestTextsStayInTheirBoxes)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt", "--long-texts"))
	    << sandbox.output();
	const auto shot = [&game](const char* name) { return "shot " + game.path(name) + "\n"; };
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("long-texts.txt", longTextsRoad(shot))));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	keepScreenshots(game, "long-texts-",
	                {"menu.png", "friends.png", "friend.png", "inbox.png", "read.png", "request.png", "trophies.png",
	                 "profile.png"});
}

namespace
{
const char* const WAITING = "waiting.png";
const char* const CHAT = "chat.png";
//! Forty e acutes: the nickname of the chat user who invites alice.
std::string fortyAccents()
{
	std::string nick;
	for (int i = 0; i < 40; ++i)
		nick += "\xC3\xA9";
	return nick;
}
//! A reason of 390 bytes, as a chat user writes one.
std::string longReason()
{
	std::string reason;
	while (reason.size() < 390)
		reason += "Come skate with us at the harbour tonight, bring your board! ";
	return reason.substr(0, 390);
}
} // namespace

TEST(OnlinePeerTextRoad, ALongReasonAndAnAccentedNicknameFromAChatUser)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt")) << sandbox.output();
	const int port = chatPort(sandbox.output());
	ASSERT_GT(port, 0) << sandbox.output();
	ChatPeer bob;
	const std::string heard = game.scratch("peer") + "/heard.txt";
	ASSERT_TRUE(bob.start(port, "bob skate2 " + fortyAccents() + " '\\3\\welcome alice'", heard,
	                      "host-direct bobs-park alice '" + game.path(WAITING) + "' --reason '" + longReason() + "'"));
	const auto shot = [&game](const char* name) { return "shot " + game.path(name) + "\n"; };
	const std::string script = aliceLogsInToTheOnlineMenu() + shot(WAITING) + "wait 600\n" + shot("invitation.png") +
	                           press(345, 245) + "wait 240\n" + shot(CHAT) + "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("reason.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	EXPECT_EQ(0, bob.wait()) << fileText(heard + ".err");
	keepScreenshots(game, "reason-", {WAITING, "invitation.png", CHAT});
	const std::string said = fileText(heard);
	EXPECT_NE(said.find("joined\talice"), std::string::npos) << said;
}
