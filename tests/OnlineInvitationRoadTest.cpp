// The online client's side of an invitation through the real game on the demo data, driven by an input script
// against the local sandbox (scripts/online-sandbox): alice logs in and waits on the online menu; bob, a second
// chat client in the test (tests/online_chat_peer.py), invites her into his room. The pop-up names bob; alice
// accepts and the chat screen shows bob's room with his line. Then bob logs in as alice from another place:
// the server closes the game's session and the connection-lost notice says why; a touch on it leads back to the
// log-in screen. Before, alice compares her games and trophies with bob's from his page of her friends.
// Another time she declines his invitation, and bob hears of it.
#include "ChatPeer.h"
#include "DemoDataGame.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
using online_input::aliceLogsInToTheOnlineMenu;
using online_input::press;

//! The shots bob waits for: alice is on a screen that takes invitations, and alice sees his line.
const char* const WAITING = "waiting.png";
const char* const CHAT = "chat-bob.png";

std::string road(const std::string& folder)
{
	const auto shot = [&folder](const char* name) { return "shot " + folder + "/" + name + "\n"; };
	return aliceLogsInToTheOnlineMenu() +
	       press(360, 131) +          // friends
	       "wait 90\n" +
	       press(200, 85) +           // bob
	       "wait 90\n" + shot("friend.png") +
	       press(359, 274) +          // compare
	       "wait 240\n" + shot("compare.png") +
	       press(240, 184) +          // the first game in common
	       "wait 120\n" + shot("compare-game.png") +
	       press(40, 270) + "wait 30\n" +     // back to the games, the friend, the friends, the online menu
	       press(40, 270) + "wait 30\n" +
	       press(40, 270) + "wait 30\n" +
	       press(40, 270) + "wait 30\n" + shot(WAITING) +
	       "wait 600\n" + shot("invitation.png") +
	       press(345, 245) +          // accept
	       "wait 240\n" + shot(CHAT) +
	       "wait 600\n" + shot("lost.png") +
	       press(240, 160) +          // the notice read
	       "wait 60\n" + shot("login.png") +
	       "quit\n";
}

//! Near-white points: the online screens' fonts.
int textPoints(const std::string& png, int x0, int y0, int x1, int y1)
{
	return countNear(png, x0, y0, x1, y1, 250, 250, 250, 40);
}
//! Starts the sandbox on the game's folder, then bob on its prosody, hosting his room with `hosting` (the
//! arguments after "host bobs-park alice"), saying `line`, writing what he hears to `heard`.
::testing::AssertionResult sandboxAndBob(DemoDataGame& game, OnlineSandbox& sandbox, ChatPeer& bob,
                                         const std::string& heard, const std::string& line, const std::string& hosting)
{
	if (!game.makeFolder())
		return ::testing::AssertionFailure() << "no data folder";
	if (!sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt"))
		return ::testing::AssertionFailure() << sandbox.output();
	const int port = chatPort(sandbox.output());
	if (port <= 0)
		return ::testing::AssertionFailure() << sandbox.output();
	if (!bob.start(port, "bob skate2 bob '" + line + "'", heard, "host bobs-park alice " + hosting))
		return ::testing::AssertionFailure() << "bob did not start";
	return ::testing::AssertionSuccess();
}
} // namespace

TEST(OnlineInvitationRoad, ComparedWithBobThenInvitedByHimThenTheSessionTakenFromAnotherPlace)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	OnlineSandbox sandbox;
	ChatPeer bob;
	const std::string heard = game.scratch("peer") + "/heard.txt";
	ASSERT_TRUE(sandboxAndBob(game, sandbox, bob, heard, "\\3\\welcome alice",
	                          "'" + game.path(WAITING) + "' '" + game.path(CHAT) + "' skate1"));
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("invitation.txt", road(game.folder()))));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	EXPECT_EQ(0, bob.wait()) << fileText(heard + ".err");
	const std::string log = game.log();
	for (const char* shot :
	     {"friend.png", "compare.png", "compare-game.png", WAITING, "invitation.png", CHAT, "lost.png", "login.png"})
	{
		ASSERT_NE(std::string::npos, log.find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << log;
		// KESTRA_TEST_SCREENSHOTS names a folder to keep the pictures in, to look at them.
		if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			std::filesystem::copy_file(game.path(shot), std::string(keep) + "/invitation-road-" + shot,
			                           std::filesystem::copy_options::overwrite_existing);
	}
	const std::string said = fileText(heard);
	EXPECT_NE(said.find("joined\talice"), std::string::npos) << said;
	EXPECT_NE(said.find("took over\talice"), std::string::npos) << said;

	// The comparison with bob: the games both play, each with alice's points; in the first game's trophies alice
	// holds all three, bob one.
	const std::string friendPage = game.path("friend.png"), compare = game.path("compare.png");
	EXPECT_GT(textPoints(compare, 60, 178, 110, 222), 20) << "alice's points in each game";
	EXPECT_EQ(textPoints(friendPage, 60, 178, 110, 222), 0) << "no list on bob's page";
	const std::string trophies = game.path("compare-game.png");
	const int alices = countNear(trophies, 270, 140, 300, 266, 240, 200, 40, 12);
	const int bobs = countNear(trophies, 365, 140, 395, 266, 240, 200, 40, 12);
	EXPECT_GT(alices, 2 * bobs) << "alice's trophies";
	EXPECT_GT(bobs, 10) << "bob's trophy";

	// The pop-up over the online menu: its panel where the menu shows its dark ground, bob named in it.
	const std::string waiting = game.path(WAITING), invitation = game.path("invitation.png");
	EXPECT_GT(countNear(invitation, 100, 140, 240, 210, 50, 70, 120, 12), 2000) << "the pop-up's panel";
	EXPECT_LT(countNear(waiting, 100, 140, 240, 210, 50, 70, 120, 12), 100) << "no panel before the invitation";
	EXPECT_GT(textPoints(invitation, 200, 122, 232, 140), 8) << "bob's name";
	EXPECT_EQ(textPoints(waiting, 200, 122, 232, 140), 0);

	// The chat: bob's room named on its tab, his line in colour 3.
	const std::string chat = game.path(CHAT);
	EXPECT_GT(textPoints(chat, 136, 19, 480, 51), 20) << "the room's tab";
	EXPECT_GT(countNear(chat, 85, 75, 375, 270, 0x00, 0x6a, 0x0e, 40), 10) << "bob's line in green";

	// The session taken: the notice over the chat's panel, with its text; read, the log-in form with its green
	// button and no chat.
	const std::string lost = game.path("lost.png"), login = game.path("login.png");
	EXPECT_GT(countNear(lost, 110, 120, 370, 160, 50, 70, 120, 12), 2000) << "the notice's panel";
	EXPECT_GT(textPoints(lost, 128, 168, 352, 184), 60) << "the notice's text";
	EXPECT_GT(countNear(login, 180, 255, 330, 305, 60, 140, 60, 12), 1000) << "the log-in button";
	EXPECT_LT(countNear(login, 85, 75, 375, 270, 0x00, 0x6a, 0x0e, 40), 3) << "the chat left";
}

// Invited by bob on the online menu, alice declines on the pop-up: the pop-up goes, she stays on the menu, and
// bob's room tells him that she declined; she never joins.
TEST(OnlineInvitationRoad, InvitationDeclinedOnThePopUpReachesTheInviter)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	OnlineSandbox sandbox;
	ChatPeer bob;
	const std::string heard = game.scratch("peer") + "/heard.txt";
	ASSERT_TRUE(sandboxAndBob(game, sandbox, bob, heard, "welcome alice", "'" + game.path(WAITING) + "'"));
	const auto shot = [&game](const char* name) { return "shot " + game.folder() + "/" + name + "\n"; };
	const std::string script = aliceLogsInToTheOnlineMenu() + "wait 30\n" + shot(WAITING) +
	                           "wait 600\n" + shot("invitation.png") +
	                           press(138, 245) +     // refuse
	                           "wait 120\n" + shot("declined.png") + "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("decline.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	EXPECT_EQ(0, bob.wait()) << fileText(heard + ".err");
	for (const char* name : {WAITING, "invitation.png", "declined.png"})
		ASSERT_NE(std::string::npos, game.log().find(std::string("screenshot ") + game.path(name))) << name;

	const std::string said = fileText(heard);
	EXPECT_NE(said.find("declined\talice@localhost"), std::string::npos) << said;
	EXPECT_EQ(said.find("joined"), std::string::npos) << said;

	// The pop-up's panel with bob's name, then gone: the online menu's dark ground again, and no room opened.
	const std::string invitation = game.path("invitation.png"), declined = game.path("declined.png");
	EXPECT_GT(countNear(invitation, 100, 140, 240, 210, 50, 70, 120, 12), 2000) << "the pop-up's panel";
	EXPECT_LT(countNear(declined, 100, 140, 240, 210, 50, 70, 120, 12), 100) << "the pop-up gone";
	EXPECT_LT(countNear(declined, 85, 75, 375, 270, 0x00, 0x6a, 0x0e, 40), 3) << "no chat";
}
