// The online client's social screens through the real game on the demo data, driven by an input script against
// the local sandbox (scripts/online-sandbox): alice logs in on the touch keyboard, looks at her friends and her
// trophies, and edits her profile: her name, her e-mail and its flag, her country on the flag grid and her avatar
// on the avatar pages, all sent when she confirms, after which the chat logs in again under the new name, alice2;
// then, in the profile opened again, a new password on its page. She opens a chat room and invites bob, whom a
// second chat client in the test plays (tests/online_chat_peer.py, a small XMPP client on the sandbox's
// prosody): bob joins, sends her two one-to-one messages, which no screen shows, and says a line in colour 3 in
// the room; alice answers on the keyboard, bob hears her, and alice leaves the chat and the online client.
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
#include <string>
#include <utility>
#include <vector>

namespace
{
using online_input::aliceLogsInToTheOnlineMenu;
using online_input::press;
using online_input::typed;

//! The edit screen's OK, which writes the text into the screen below.
const char* const OK = "tap 438 114\nwait 10\n";

//! From alice's profile: her name, e-mail, its flag, country and avatar changed and confirmed, which leaves the
//! profile for the online menu once the chat is back.
std::string profileEdited(const std::function<std::string(const char*)>& shot)
{
	std::string backspaces;
	for (int i = 0; i < 7; ++i)
		backspaces += "tap 456 260\nwait 3\n";
	return press(422, 152) + "wait 10\n" + typed("2") + OK +     // alice2
	       press(422, 220) + "wait 10\n" + backspaces + typed("org") + OK +   // alice@example.org
	       press(200, 266) +          // news by e-mail
	       "wait 10\n" +
	       press(422, 93) +           // the country page: the second column's top flag, Australia
	       "wait 20\n" +
	       press(193, 140) + "wait 20\n" + shot("country.png") +
	       press(437, 280) +          // OK
	       "wait 10\n" +
	       press(184, 93) +           // the avatar pages, once the list and its pictures are in
	       "wait 150\n" + shot("avatars.png") +
	       press(442, 164) +          // the right arrow: the second page
	       "wait 30\n" + shot("avatars-2.png") +
	       "down 120 130\nwait 2\nmove 200 130\nwait 2\nmove 330 130\nwait 3\nup\n"   // dragged back
	       "wait 30\n" +
	       press(88, 195) +           // the second avatar flies to the preview
	       "wait 20\n" + shot("avatar.png") +
	       press(437, 280) +          // OK
	       "wait 10\n" + shot("edited.png") +
	       press(437, 280) +          // OK: the changes go out, the chat logs in again
	       "wait 240\n" + shot("renamed.png");
}

//! From the online menu: the profile again, as the service now holds it, and a new password on its page; back
//! to the menu.
std::string passwordChanged(const std::function<std::string(const char*)>& shot)
{
	return press(286, 45) +           // profile
	       "wait 90\n" + shot("profile-again.png") +
	       press(422, 186) +          // the password page
	       "wait 20\n" +
	       press(240, 101) + "wait 10\n" + typed("skate1") + OK +   // old, new, again
	       press(240, 157) + "wait 10\n" + typed("skate9") + OK +
	       press(240, 213) + "wait 10\n" + typed("skate9") + OK + shot("password.png") +
	       press(424, 296) +          // change: the service answers, the notice says so
	       "wait 60\n" + shot("password-changed.png") +
	       press(240, 160) +          // read: back on the main page, and back to the menu
	       "wait 10\n" +
	       press(40, 270) + "wait 30\n";
}

std::string road(const std::string& folder)
{
	const std::function<std::string(const char*)> shot = [&folder](const char* name) {
		return "shot " + folder + "/" + name + "\n";
	};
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
	       "wait 90\n" + shot("profile.png") + profileEdited(shot) + passwordChanged(shot) +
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
	       "wait 10\n" + shot("leave.png") +
	       press(306, 204) +
	       "wait 30\n" +
	       press(40, 270) +           // log out: back to the game
	       "wait 60\n" + shot("title.png") +
	       "quit\n";
}

//! Near-white pixels: the online screens' fonts.
int textPixels(const std::string& png, const ScreenshotArea& a)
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
	// bob's one-to-one messages are in colour 7, red, which nothing else on the chat screen is.
	ASSERT_TRUE(bob.start(port, "bob skate2 bob '\\3\\hello alice'", heard, "direct alice2@localhost '\\7\\psst' '\\7\\are you there'"));
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("social.txt", road(game.folder()))));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	EXPECT_EQ(0, bob.wait()) << fileText(heard + ".err");
	const std::string log = game.log();
	const char* const shots[] = {"friends.png", "friend.png", "bind.png", "chat.png", "trophies.png", "profile.png",
	                             "country.png", "avatars.png", "avatars-2.png", "avatar.png", "edited.png", "renamed.png",
	                             "profile-again.png", "password.png", "password-changed.png", "chat-bob.png",
	                             "chat-alice.png", "leave.png", "title.png"};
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
	// Every yes-or-no question's buttons, which have no title, carry their marks: a tick on yes, a cross on no.
	for (const char* question : {"bind.png", "leave.png"})
	{
		EXPECT_GT(textPixels(game.path(question), YES_MARK), 50) << question << ": the tick on yes";
		EXPECT_GT(textPixels(game.path(question), NO_MARK), 50) << question << ": the cross on no";
	}
	EXPECT_GT(textPixels(game.path("friends.png"), {160, 58, 110, 100}), 40) << "bob and carol";
	// bob's page: the untitled message and compare buttons carry their marks, an envelope and two bars.
	EXPECT_GT(textPixels(game.path("friend.png"), {167, 261, 40, 26}), 600) << "the message button's envelope";
	EXPECT_GT(pixelsNear(game.path("friend.png"), {339, 261, 40, 26}, 240, 200, 40, 30), 100)
	    << "the compare button's yellow bar";
	EXPECT_GT(textPixels(game.path("trophies.png"), {160, 32, 120, 25}), 60) << "the game's name";
	EXPECT_GT(textPixels(game.path("trophies.png"), {140, 68, 80, 18}), 30) << "the selected trophy's name";
	EXPECT_GT(textPixels(game.path("profile.png"), {120, 140, 120, 28}), 40) << "alice's name";
	EXPECT_GT(textPixels(game.path("profile.png"), {120, 212, 200, 20}), 60) << "her e-mail";

	// Alice's avatar and a demo avatar of the sandbox differ in their red: at picture point (x, y) off its light
	// corner, avatar dN holds ((70 N + 3 x) mod 256, 4 y, 160). The avatar page's preview (53 pixels from
	// (28, 18)) shows hers, d1001, until the second avatar of the list, d2002, lands there.
	const auto avatarColour = [](int number, int x, int y) {
		return std::vector<int>{(70 * number + 3 * x) % 256, (4 * y) % 256, 160};
	};
	const auto expectAvatar = [&](const std::string& png, int left, int top, int size, int number) {
		const int x = left + 40 * size / 64, y = top + 40 * size / 64; // picture point (40, 40)
		const std::vector<int> c = avatarColour(number, 40, 40);
		EXPECT_GT(pixelsNear(png, {x, y, 1, 1}, c[0], c[1], c[2], 12), 0)
		    << "avatar d" << number << " at (" << x << ", " << y << ") in " << png;
	};
	expectAvatar(game.path("avatars.png"), 28, 18, 53, 1001);
	expectAvatar(game.path("avatar.png"), 28, 18, 53, 2002);
	// The first page shows ten avatars, their light corners at the top left of each cell; the second page the
	// last two, the first of them, which cannot be chosen, marked with its yellow badge, and nothing beside them.
	const std::string avatars = game.path("avatars.png"), secondPage = game.path("avatars-2.png");
	for (int cell = 0; cell < 10; ++cell)
		EXPECT_GT(textPixels(avatars, {62 + 76 * (cell / 2), 103 + 66 * (cell % 2), 8, 8}), 50) << "cell " << cell;
	EXPECT_GT(pixelsNear(secondPage, {62, 103, 8, 8}, 240, 200, 40, 12), 50) << "the badge";
	EXPECT_GT(textPixels(secondPage, {62, 169, 8, 8}), 50) << "the last avatar";
	EXPECT_EQ(textPixels(secondPage, {138, 103, 8, 8}), 0) << "no third";

	// The main page after the changes, before they are sent: the new avatar large, the Australian flag (the
	// flag of the cell tapped on the grid) in place of the French one, the e-mail box ticked. Sent, the menu
	// shows the new avatar, and the profile opened again shows what the service now holds.
	const std::string profile = game.path("profile.png");
	const std::vector<ScreenshotPixel> flags = screenshotPixels(game.path("country.png"), {{157, 110}});
	ASSERT_EQ(flags.size(), 1u);
	const ScreenshotPixel australia = flags[0];
	EXPECT_EQ(pixelsNear(profile, {321, 82, 3, 3}, australia.r, australia.g, australia.b, 8), 0) << "France first";
	EXPECT_EQ(pixelsNear(profile, {128, 258, 6, 6}, 240, 200, 40, 12), 0) << "no news by e-mail first";
	expectAvatar(profile, 23, 28, 92, 1001);
	for (const char* changed : {"edited.png", "profile-again.png"})
	{
		const std::string png = game.path(changed);
		expectAvatar(png, 23, 28, 92, 2002);
		EXPECT_GT(pixelsNear(png, {321, 82, 3, 3}, australia.r, australia.g, australia.b, 8), 8) << australia << png;
		EXPECT_GT(pixelsNear(png, {128, 258, 6, 6}, 240, 200, 40, 12), 30) << "news by e-mail ticked in " << png;
	}
	expectAvatar(game.path("renamed.png"), 20, 30, 97, 2002);

	// The password page with three fields of stars, then the notice that the password changed where the page
	// had only the second field's dark ground.
	const std::string password = game.path("password.png");
	for (int y : {103, 159, 215})
		EXPECT_GT(textPixels(password, {60, y, 80, 22}), 10) << "stars in the field at " << y;
	EXPECT_EQ(textPixels(password, {160, 164, 160, 14}), 0);
	EXPECT_GT(textPixels(game.path("password-changed.png"), {160, 164, 160, 14}), 30) << "the notice's text";

	// The service received each change once, in the order of the chain, the avatars' pictures one after the
	// other before it, then the password, and holds them all; the game remembers the new name and the new
	// password, and its stamp of the accepted terms is copied to the new name; the old one is cut to a byte.
	std::vector<std::string> changes;
	for (const std::string& request : sandbox.requests())
		for (const char* prefix : {"f|14|", "f|50|", "f|71|", "f|82|", "f|101|i|12|u|1001|d|d20", "f|103|"})
			if (request.rfind(prefix, 0) == 0)
				changes.push_back(request);
	std::vector<std::string> expected = {"f|103|i|12|u|1001|"};
	for (int number = 2001; number <= 2012; ++number)
		expected.push_back("f|101|i|12|u|1001|d|d" + std::to_string(number) + "|");
	expected.insert(expected.end(), {"f|14|i|12|u|alice|p|skate1|nu|alice2|o|1|",
	                                 "f|82|i|12|u|1001|email|alice@example.org|email_flag|1|country|AU|",
	                                 "f|71|i|12|u|1001|d|d2002|", "f|50|i|12|u|alice2|p|skate1|np|skate9|vp|skate9|"});
	EXPECT_EQ(changes, expected);
	const std::string held = sandbox.state();
	EXPECT_NE(held.find("user\talice2\tskate9\talice@example.org\t1\tAU\td2002\n"), std::string::npos) << held;
	const std::string remembered = fileText(game.path("profileovrin.sav"));
	ASSERT_EQ(remembered.size(), 64u) << "the profile saves no stamp";
	EXPECT_EQ(remembered.substr(32, 16), std::string("alice2") + std::string(10, '\0'));
	EXPECT_EQ(remembered[31], 1) << "remembered with the password";
	EXPECT_EQ(remembered.substr(48, 16), std::string("skate9") + std::string(10, '\0'));
	EXPECT_EQ(fileText(game.cachePath("gcTime_alice2")), "2026-01-01");
	EXPECT_EQ(fileText(game.cachePath("gcTime_alice")), "2") << "the old name's stamp is cut to its first byte";

	// The chat: alice's room named on its tab, the welcome line on the pale panel.
	const std::string chat = game.path("chat.png");
	EXPECT_GT(textPixels(chat, {136, 19, 344, 32}), 40) << "the room's tab";
	EXPECT_GT(pixelsNear(chat, {85, 77, 290, 40}, 0x69, 0x25, 0x00, 40), 20) << "the welcome line in colour 0";
	// Its four buttons on the left each show a mark inside their white border: the way back, the lowest, too.
	for (const ScreenshotArea& button : {ScreenshotArea{16, 92, 34, 36}, ScreenshotArea{16, 139, 34, 36},
	                                     ScreenshotArea{16, 186, 34, 36}, ScreenshotArea{16, 232, 34, 36}})
		EXPECT_GT(textPixels(chat, button), 40) << "the mark of the button at y " << button.y;

	// bob was invited into alice2's room, joined and spoke; his line shows in colour 3 in a bubble, his name at
	// the top right. His two one-to-one messages, which reached the game before his line, show nowhere: the
	// screens show room chat only, so nothing red is drawn, and the chat goes on.
	const std::string said = fileText(heard);
	EXPECT_NE(said.find("invited\t1-alice2@conference.localhost"), std::string::npos) << said;
	EXPECT_NE(said.find("direct\talice2@localhost\t\\7\\psst\n"), std::string::npos) << said;
	EXPECT_NE(said.find("direct\talice2@localhost\t\\7\\are you there\n"), std::string::npos) << said;
	const std::string withBob = game.path("chat-bob.png");
	EXPECT_GT(pixelsNear(withBob, {85, 75, 290, 195}, 0x00, 0x6a, 0x0e, 40), 20) << "bob's line in green";
	EXPECT_GT(textPixels(withBob, {400, 120, 76, 20}), 10) << "bob, the partner, named";
	EXPECT_EQ(pixelsNear(withBob, {0, 0, 480, 320}, 0xa3, 0x00, 0x01, 40), 0) << "no line in colour 7";

	// alice's line went out with her colour prefix and came back to her screen.
	EXPECT_NE(said.find("alice2\t\\0\\hibob"), std::string::npos) << said;
	EXPECT_GT(pixelsNear(game.path("chat-alice.png"), {75, 75, 300, 195}, 130, 210, 130, 10), 200)
	    << "her own line's bubble";

	// Out of the chat and logged out: the game's title screen.
	const std::vector<ScreenshotPixel> title = screenshotPixels(game.path("title.png"), {{165, 254}});
	ASSERT_EQ(title.size(), 1u);
	EXPECT_TRUE(title[0].near(230, 120, 20, 24)) << "the online button " << title[0];
}
