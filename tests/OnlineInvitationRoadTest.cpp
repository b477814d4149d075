// The online client's side of an invitation through the real game on the demo data, driven by an input script
// against the local sandbox (scripts/online-sandbox): alice logs in and waits on the online menu; bob, a second
// chat client in the test (tests/online_chat_peer.py), invites her into his room. The pop-up names bob after its
// label, apart from it; alice accepts and the chat screen shows bob's room with his line. Then bob logs in as alice
// from another place: the server closes the game's session and the connection-lost notice says why; a touch on
// it leads back to the log-in screen. Before, alice compares her games and trophies with bob's from his page of
// her friends.
// Other times she declines his invitation, and bob hears of it: refused on the pop-up over the online menu, or
// accepted in a chat screen that already holds all the rooms it can, which declines it for her with a notice. A
// chat client invites to an open room with an invitation sent straight to her, not through the room: that one
// pops up too, over the online menu or her chat screen, and also when eve, a chat user who is not her friend
// (the web service does not know her), sends it.
#include "ChatPeer.h"
#include "DemoDataGame.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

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
//! KESTRA_TEST_SCREENSHOTS names a folder to keep the pictures in, to look at them.
void keepScreenshot(const DemoDataGame& game, const std::string& prefix, const char* shot)
{
	if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
		std::filesystem::copy_file(game.path(shot), std::string(keep) + "/" + prefix + shot,
		                           std::filesystem::copy_options::overwrite_existing);
}
//! Starts the sandbox on the game's folder, then the inviter (bob unless `inviter` names another account as
//! "USER PASSWORD NICK") on its prosody, hosting his room with `hosting` (the arguments after "host bobs-park
//! alice"; `invite` "host-direct" sends the invitation straight to alice, as chat clients do), saying `line`,
//! writing what he hears to `heard`.
::testing::AssertionResult sandboxAndBob(DemoDataGame& game, OnlineSandbox& sandbox, ChatPeer& bob,
                                         const std::string& heard, const std::string& line, const std::string& hosting,
                                         const std::string& inviter = "bob skate2 bob",
                                         const std::string& invite = "host")
{
	if (!game.makeFolder())
		return ::testing::AssertionFailure() << "no data folder";
	if (!sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt"))
		return ::testing::AssertionFailure() << sandbox.output();
	const int port = chatPort(sandbox.output());
	if (port <= 0)
		return ::testing::AssertionFailure() << sandbox.output();
	// eve is a chat user whom the web service does not know: nobody's friend.
	if (inviter.rfind("eve ", 0) == 0 && !sandbox.addChatAccount("eve", "skate5"))
		return ::testing::AssertionFailure() << "no chat account for eve";
	if (!bob.start(port, inviter + " '" + line + "'", heard, invite + " bobs-park alice " + hosting))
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
		keepScreenshot(game, "invitation-road-", shot);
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
	// The label before his name (from x 170) ends before the name begins (at x 204): empty columns between them.
	EXPECT_GT(pixelsNear(invitation, {170, 124, 26, 16}, 250, 250, 250, 60), 10) << "the label";
	EXPECT_EQ(pixelsNear(invitation, {198, 124, 6, 16}, 250, 250, 250, 60), 0) << "a gap between the label and the name";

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

namespace
{
// Invited, alice declines, and the inviter's room tells him so; she never joins, and the screen she waited on
// comes back without the pop-up and without his room. Each case names that screen, her way to decline there, who
// invites her and how: bob through his room, or a chat client's invitation sent straight to her.
struct DeclineCase
{
	const char* name;
	//! The inviter's account as "USER PASSWORD NICK", and the peer's way to invite ("host" or "host-direct").
	const char* inviter;
	const char* invite;
	//! From the online menu to the screen where she waits for the invitation.
	std::string (*toTheWaitingScreen)();
	//! From the pop-up to the screenshot DECLINED, with the case's own shots on the way.
	std::string (*declining)(const std::function<std::string(const char*)>& shot);
	//! The shot the case takes on the way, or null.
	const char* ownShot;
	//! What the case's own screens show, when it checks more.
	void (*checkScreens)(const DemoDataGame& game);
};

const char* const DECLINED = "declined.png";

// On the online menu: the pop-up's refuse button.
std::string onTheOnlineMenu() { return "wait 30\n"; }
std::string refused(const std::function<std::string(const char*)>& shot)
{
	return press(138, 245) + "wait 120\n" + shot(DECLINED);
}

// In the chat screen, already in the eight rooms it holds: she accepts, the room is declined for her and a
// notice says why; a touch puts the notice away, and she is back in her own rooms.
const int CHAT_ROOMS = 8;
const char* const NOTICE = "full.png";
std::string inEightRooms()
{
	std::string steps = press(286, 131) + "wait 90\n";    // chat: alice's own room
	for (int room = 1; room < CHAT_ROOMS; ++room)
		steps += press(33, 157) + "wait 60\n";             // a new room
	return steps;
}
std::string acceptedWithNoRoomLeft(const std::function<std::string(const char*)>& shot)
{
	return press(345, 245) + "wait 60\n" + shot(NOTICE) +    // accept
	       press(240, 160) + "wait 120\n" + shot(DECLINED);       // the notice read
}
//! The chat screen's tabs: one more than the marks between them, white strokes across the tab strip's top.
int tabsShown(const std::string& png)
{
	std::vector<std::pair<int, int>> row;
	for (int x = 136; x < 480; ++x)
		row.push_back({x, 22});
	int marks = 0;
	bool inMark = false;
	for (const ScreenshotPixel& p : screenshotPixels(png, row))
	{
		const bool white = p.near(255, 255, 255, 40);
		marks += white && !inMark ? 1 : 0;
		inMark = white;
	}
	return marks + 1;
}
void fullChatScreens(const DemoDataGame& game)
{
	const std::string waiting = game.path(WAITING), invitation = game.path("invitation.png");
	const std::string notice = game.path(NOTICE), declined = game.path(DECLINED);
	EXPECT_EQ(CHAT_ROOMS, tabsShown(waiting)) << "her rooms before the invitation";
	// In the notice's place, its text and no accept button; the pop-up showed the button and no such text.
	EXPECT_GT(textPoints(notice, 140, 166, 220, 184), 15) << "the notice's text";
	EXPECT_EQ(textPoints(invitation, 140, 166, 220, 184), 0);
	EXPECT_EQ(countNear(notice, 314, 223, 377, 268, 60, 140, 60, 12), 0) << "the pop-up gone under the notice";
	EXPECT_GT(countNear(invitation, 314, 223, 377, 268, 60, 140, 60, 12), 500) << "the accept button";
	// The notice read: the chat's pale panel with nothing over it, and still her eight rooms, not his.
	EXPECT_GT(countNear(declined, 70, 130, 370, 260, 215, 222, 235, 12), 8000) << "the chat unveiled";
	EXPECT_LT(countNear(notice, 70, 130, 370, 260, 215, 222, 235, 12), 100) << "the chat under the veil";
	EXPECT_EQ(CHAT_ROOMS, tabsShown(declined)) << "her rooms after the decline";
}

// In the chat screen with her own room only: the pop-up over it, refused, and her one room back.
std::string inHerOwnRoom() { return press(286, 131) + "wait 90\n"; }
void oneRoomChatScreens(const DemoDataGame& game)
{
	const std::string waiting = game.path(WAITING), declined = game.path(DECLINED);
	EXPECT_EQ(1, tabsShown(waiting)) << "her room before the invitation";
	EXPECT_GT(countNear(declined, 70, 130, 370, 260, 215, 222, 235, 12), 8000) << "the chat unveiled";
	EXPECT_EQ(1, tabsShown(declined)) << "her room after the decline, not his";
}

const char* const BOB = "bob skate2 bob";
const char* const STRANGER = "eve skate5 eve";
const DeclineCase DECLINES[] = {
	{"RefusedOnTheOnlineMenu", BOB, "host", onTheOnlineMenu, refused, nullptr, nullptr},
	{"AcceptedInAFullChatScreen", BOB, "host", inEightRooms, acceptedWithNoRoomLeft, NOTICE, fullChatScreens},
	// A chat client invites to an open room with an invitation sent straight to the guest.
	{"SentStraightRefusedOnTheOnlineMenu", BOB, "host-direct", onTheOnlineMenu, refused, nullptr, nullptr},
	{"SentStraightRefusedInHerOwnRoom", BOB, "host-direct", inHerOwnRoom, refused, nullptr, oneRoomChatScreens},
	{"SentStraightByAStrangerRefusedOnTheOnlineMenu", STRANGER, "host-direct", onTheOnlineMenu, refused, nullptr,
	 nullptr},
};

void PrintTo(const DeclineCase& decline, std::ostream* out) { *out << decline.name; }

class OnlineInvitationDecline : public ::testing::TestWithParam<DeclineCase>
{
};
} // namespace

TEST_P(OnlineInvitationDecline, ReachesTheInviterAndLeavesHerOutOfHisRoom)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	OnlineSandbox sandbox;
	ChatPeer bob;
	const std::string heard = game.scratch("peer") + "/heard.txt";
	// His line in colour 3, green, were she to join.
	ASSERT_TRUE(sandboxAndBob(game, sandbox, bob, heard, "\\3\\welcome alice", "'" + game.path(WAITING) + "'",
	                          GetParam().inviter, GetParam().invite));
	const auto shot = [&game](const char* name) { return "shot " + game.folder() + "/" + name + "\n"; };
	const std::string script = aliceLogsInToTheOnlineMenu() + GetParam().toTheWaitingScreen() + shot(WAITING) +
	                           "wait 600\n" + shot("invitation.png") + GetParam().declining(shot) + "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("decline.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	EXPECT_EQ(0, bob.wait()) << fileText(heard + ".err");
	for (const char* name : {WAITING, "invitation.png", DECLINED, GetParam().ownShot})
	{
		if (!name)
			continue;
		ASSERT_NE(std::string::npos, game.log().find(std::string("screenshot ") + game.path(name))) << name;
		keepScreenshot(game, std::string("decline-") + GetParam().name + "-", name);
	}

	const std::string said = fileText(heard);
	EXPECT_NE(said.find("declined\talice@localhost"), std::string::npos) << said;
	EXPECT_EQ(said.find("joined"), std::string::npos) << said;

	// The pop-up's panel with the inviter's name, then gone, and no line of his room.
	const std::string invitation = game.path("invitation.png"), declined = game.path(DECLINED);
	EXPECT_GT(countNear(invitation, 100, 140, 240, 210, 50, 70, 120, 12), 2000) << "the pop-up's panel";
	EXPECT_GT(textPoints(invitation, 200, 122, 250, 140), 4) << "the inviter's name";
	EXPECT_LT(countNear(declined, 100, 140, 240, 210, 50, 70, 120, 12), 100) << "the pop-up gone";
	EXPECT_LT(countNear(declined, 85, 75, 375, 270, 0x00, 0x6a, 0x0e, 40), 3) << "no line of bob's room";
	if (GetParam().checkScreens)
		GetParam().checkScreens(game);
}

INSTANTIATE_TEST_SUITE_P(Screens, OnlineInvitationDecline, ::testing::ValuesIn(DECLINES),
                         [](const ::testing::TestParamInfo<DeclineCase>& info) { return std::string(info.param.name); });
