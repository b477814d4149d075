// The online client's social screens through the real game on the demo data, driven by an input script against
// the local sandbox (scripts/online-sandbox): alice logs in on the touch keyboard, looks at her friends, her
// trophies and her profile, opens a chat room and invites bob, whom a second chat client in the test plays
// (tests/online_chat_peer.py, a small XMPP client on the sandbox's prosody): bob joins and says a line in
// colour 3, alice answers on the keyboard, bob hears her, and alice leaves the chat and the online client.
#include "ChatPeer.h"
#include "DemoDataGame.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenshotPixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace
{
using online_input::aliceLogsInToTheOnlineMenu;
using online_input::press;
using online_input::typed;

std::string road(const std::string& folder)
{
	const auto shot = [&folder](const char* name) { return "shot " + folder + "/" + name + "\n"; };
	return aliceLogsInToTheOnlineMenu() +
	       press(360, 131) +          // friends
	       "wait 90\n" + shot("friends.png") +
	       press(200, 80) +           // bob's page
	       "wait 60\n" + shot("friend.png") +
	       press(40, 270) + "wait 60\n" +  // back to the list
	       press(40, 270) + "wait 60\n" +
	       press(360, 45) +           // trophies: the game's offline trophies are to go to alice first
	       "wait 90\n" + shot("bind.png") +
	       press(306, 204) +          // yes
	       "wait 240\n" + shot("trophies.png") +
	       press(40, 270) + "wait 30\n" +
	       press(286, 45) +           // profile
	       "wait 90\n" + shot("profile.png") +
	       press(40, 270) + "wait 30\n" +
	       press(286, 131) +          // chat: alice's own room
	       "wait 90\n" + shot("chat.png") +
	       press(33, 110) +           // invite: the friends list to pick from
	       "wait 90\n" +
	       press(200, 80) +           // bob
	       "wait 240\n" + shot("chat-bob.png") +
	       press(230, 292) +          // the line to type
	       "wait 20\n" + typed("hibob") +
	       "tap 438 114\n"
	       "wait 120\n" + shot("chat-alice.png") +
	       press(33, 250) +           // exit, yes
	       "wait 10\n" +
	       press(306, 204) +
	       "wait 30\n" +
	       press(40, 270) +           // log out: back to the game
	       "wait 60\n" + shot("title.png") +
	       "quit\n";
}

struct Area
{
	int x, y, w, h;
};

//! Pixels of the area within `tolerance` of the colour.
int pixelsNear(const std::string& png, const Area& a, int r, int g, int b, int tolerance)
{
	const std::vector<ScreenshotPixel> pixels = screenshotArea(png, a.x, a.y, a.w, a.h);
	EXPECT_FALSE(pixels.empty()) << png;
	int count = 0;
	for (const ScreenshotPixel& p : pixels)
		count += p.near(r, g, b, tolerance);
	return count;
}

//! Near-white pixels: the online screens' fonts.
int textPixels(const std::string& png, const Area& a)
{
	return pixelsNear(png, a, 250, 250, 250, 40);
}

} // namespace

TEST(OnlineSocialRoad, FriendsTrophiesProfileAndAChatWithASecondUser)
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
	ASSERT_TRUE(bob.start(port, "bob skate2 bob '\\3\\hello alice'", heard));
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("social.txt", road(game.folder()))));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	EXPECT_EQ(0, bob.wait()) << fileText(heard + ".err");
	const std::string log = game.log();
	const char* const shots[] = {"friends.png", "friend.png", "bind.png", "chat.png", "trophies.png", "profile.png", "chat-bob.png",
	                             "chat-alice.png", "title.png"};
	for (const char* shot : shots)
	{
		ASSERT_NE(std::string::npos, log.find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << log;
		// KESTRA_TEST_SCREENSHOTS names a folder to keep the pictures in, to look at them.
		if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			std::filesystem::copy_file(game.path(shot), std::string(keep) + "/road-" + shot,
			                           std::filesystem::copy_options::overwrite_existing);
	}

	// The friends list with both names; the question whether the offline trophies go to alice; the trophies of
	// the first game; the profile with alice's details.
	EXPECT_GT(textPixels(game.path("bind.png"), {99, 85, 280, 100}), 200) << "the question";
	EXPECT_GT(textPixels(game.path("friends.png"), {160, 58, 110, 100}), 40) << "bob and carol";
	// bob's page: the untitled message and compare buttons carry their marks, an envelope and two bars.
	EXPECT_GT(textPixels(game.path("friend.png"), {167, 261, 40, 26}), 600) << "the message button's envelope";
	EXPECT_GT(pixelsNear(game.path("friend.png"), {339, 261, 40, 26}, 240, 200, 40, 30), 100)
	    << "the compare button's yellow bar";
	EXPECT_GT(textPixels(game.path("trophies.png"), {160, 32, 120, 25}), 60) << "the game's name";
	EXPECT_GT(textPixels(game.path("trophies.png"), {140, 68, 80, 18}), 30) << "the selected trophy's name";
	EXPECT_GT(textPixels(game.path("profile.png"), {120, 140, 120, 28}), 40) << "alice's name";
	EXPECT_GT(textPixels(game.path("profile.png"), {120, 212, 200, 20}), 60) << "her e-mail";

	// The chat: alice's room named on its tab, the welcome line on the pale panel.
	const std::string chat = game.path("chat.png");
	EXPECT_GT(textPixels(chat, {136, 19, 344, 32}), 40) << "the room's tab";
	EXPECT_GT(pixelsNear(chat, {85, 77, 290, 40}, 0x69, 0x25, 0x00, 40), 20) << "the welcome line in colour 0";
	// Its four buttons on the left each show a mark inside their white border: the way back, the lowest, too.
	for (const Area& button : {Area{16, 92, 34, 36}, Area{16, 139, 34, 36}, Area{16, 186, 34, 36}, Area{16, 232, 34, 36}})
		EXPECT_GT(textPixels(chat, button), 40) << "the mark of the button at y " << button.y;

	// bob was invited, joined and spoke; his line shows in colour 3 in a bubble, his name at the top right.
	const std::string said = fileText(heard);
	EXPECT_NE(said.find("invited\t1-alice@conference.localhost"), std::string::npos) << said;
	const std::string withBob = game.path("chat-bob.png");
	EXPECT_GT(pixelsNear(withBob, {85, 75, 290, 195}, 0x00, 0x6a, 0x0e, 40), 20) << "bob's line in green";
	EXPECT_GT(textPixels(withBob, {400, 120, 76, 20}), 10) << "bob, the partner, named";

	// alice's line went out with her colour prefix and came back to her screen.
	EXPECT_NE(said.find("alice\t\\0\\hibob"), std::string::npos) << said;
	EXPECT_GT(pixelsNear(game.path("chat-alice.png"), {75, 75, 300, 195}, 130, 210, 130, 10), 200)
	    << "her own line's bubble";

	// Out of the chat and logged out: the game's title screen.
	const std::vector<ScreenshotPixel> title = screenshotPixels(game.path("title.png"), {{165, 254}});
	ASSERT_EQ(title.size(), 1u);
	EXPECT_TRUE(title[0].near(230, 120, 20, 24)) << "the online button " << title[0];
}
