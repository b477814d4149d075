// The buttons of the online screens as the player sees them, through the real game on the demo data driven by an
// input script against the local sandbox (scripts/online-sandbox): every screen alice passes on the way from the
// log-in page (its forgotten-password and registration pages too) to her menu, friends, profile and mailbox. Each
// button shows what it does, a mark or its words, on its picture; back's words lie inside its picture on every
// screen; a friend's state is not under the add-friend button, nor a friend's delete title under its button.
#include "DemoDataGame.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using online_input::aliceLogsInToTheOnlineMenu;
using online_input::press;
using online_input::typed;

//! The back button of every screen that gives it its title.
const std::string BACK = press(44, 275);

std::string road(const std::string& folder)
{
	const std::function<std::string(const char*)> shot = [&folder](const char* name) {
		return "shot " + folder + "/" + name + "\n";
	};
	return "wait 200\n"
	       "tap 240 268\n"            // online
	       "wait 30\n" + shot("login.png") +
	       press(437, 281) +          // forgotten password
	       "wait 20\n" + shot("forgot.png") + BACK + "wait 20\n" +
	       press(372, 281) +          // create an account: the terms of use, then the form
	       "wait 60\n" +
	       press(100, 250) + "wait 5\n" + press(410, 290) + "wait 30\n" + shot("register.png") + BACK + "wait 20\n" +
	       "tap 240 118\nwait 10\n" + typed("alice") + "tap 438 114\nwait 10\n"
	       "tap 240 175\nwait 10\n" + typed("skate1") + "tap 438 114\nwait 10\n"
	       "tap 255 281\n"            // log in; the terms of use first
	       "wait 60\n" +
	       press(100, 250) + "wait 5\n" + press(410, 290) + "wait 180\n" +
	       press(20, 20) +            // the notice of new messages put aside
	       "wait 20\n" + shot("menu.png") +
	       press(360, 131) +          // friends, and bob's page
	       "wait 90\n" + shot("friends.png") +
	       press(200, 80) + "wait 60\n" + shot("friend.png") +
	       press(40, 270) + "wait 60\n" + press(40, 270) + "wait 60\n" +
	       press(286, 45) +           // profile, and its password page
	       "wait 90\n" + shot("profile.png") +
	       press(422, 186) + "wait 20\n" + shot("password.png") +
	       BACK + "wait 20\n" + press(40, 270) + "wait 60\n" +
	       press(434, 131) +          // messages: bob's read, and a new one begun
	       "wait 60\n" + shot("inbox.png") +
	       press(200, 119) + "wait 10\n" + press(200, 119) + "wait 90\n" + shot("read.png") +
	       BACK + "wait 60\n" +
	       press(285, 280) + "wait 60\n" + shot("write.png") +
	       "quit\n";
}

const char* const SHOTS[] = {"login.png", "forgot.png", "register.png", "menu.png", "friends.png", "friend.png",
                             "profile.png", "password.png", "inbox.png", "read.png", "write.png"};

bool background(const ScreenshotPixel& p) { return p.near(20, 40, 90, 8) || p.near(40, 70, 140, 8); }
bool whiteInk(const ScreenshotPixel& p) { return p.r > 200 && p.g > 200 && p.b > 200; }

//! A button's words found in `area` (white, none of its border there) lie on its picture: every pixel within 2 of
//! the words' box is the button's, none the screen's background.
void expectWordsOnTheirButton(const std::string& png, const ScreenshotArea& area, const char* what)
{
	const std::vector<ScreenshotPixel> screen = screenshotArea(png, 0, 0, 480, 320);
	ASSERT_FALSE(screen.empty()) << png;
	const auto at = [&screen](int x, int y) { return screen[size_t(y) * 480 + size_t(x)]; };
	int left = 480, right = -1, top = 320, bottom = -1, ink = 0;
	for (int y = area.y; y < area.y + area.height; ++y)
		for (int x = area.x; x < area.x + area.width; ++x)
			if (whiteInk(at(x, y)))
			{
				++ink;
				left = std::min(left, x);
				right = std::max(right, x);
				top = std::min(top, y);
				bottom = std::max(bottom, y);
			}
	ASSERT_GT(ink, 20) << what << " in " << png;
	int outside = 0;
	for (int y = top - 2; y <= bottom + 2; ++y)
		for (int x = left - 2; x <= right + 2; ++x)
			outside += background(at(x, y));
	EXPECT_EQ(outside, 0) << what << ": its words, from (" << left << ", " << top << ") to (" << right << ", " << bottom
	                      << "), lie on its picture in " << png;
}

//! A button and the part of it where its mark or its words stand (inside its border, away from a counter).
struct Marked
{
	const char* shot;
	ScreenshotArea inside;
	const char* what;
};
const Marked MARKED[] = {
	{"login.png", {345, 253, 54, 57}, "sign up"},
	{"login.png", {410, 253, 54, 57}, "forgotten password"},
	{"forgot.png", {410, 255, 56, 40}, "send"},
	{"register.png", {410, 253, 54, 57}, "sign up"},
	{"menu.png", {256, 14, 61, 36}, "profile"},
	{"menu.png", {330, 14, 61, 36}, "trophies"},
	{"menu.png", {404, 14, 61, 36}, "log out"},
	{"menu.png", {256, 100, 61, 36}, "chat"},
	{"menu.png", {330, 100, 61, 36}, "friends"},
	{"menu.png", {404, 100, 61, 36}, "messages"},
	{"friend.png", {412, 24, 52, 52}, "delete the friend"},
	{"profile.png", {146, 82, 75, 22}, "change the avatar"},
	{"profile.png", {384, 82, 75, 22}, "change the country"},
	{"profile.png", {384, 141, 75, 22}, "change the name"},
	{"profile.png", {384, 175, 75, 22}, "change the password"},
	{"profile.png", {384, 209, 75, 22}, "change the e-mail"},
	{"profile.png", {410, 255, 56, 40}, "OK"},
	{"inbox.png", {259, 254, 52, 52}, "new"},
	{"inbox.png", {336, 254, 52, 52}, "delete"},
	{"inbox.png", {412, 254, 52, 52}, "sent"},
	{"inbox.png", {412, 19, 52, 27}, "refresh"},
	{"read.png", {412, 254, 52, 52}, "reply"},
	{"read.png", {412, 24, 52, 52}, "delete"},
	{"write.png", {410, 255, 56, 40}, "send"},
	{"write.png", {412, 38, 52, 24}, "choose the recipient"},
};
} // namespace

TEST(OnlineButtonsRoad, EveryButtonShowsWhatItDoesWithItsWordsOnIt)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt")) << sandbox.output();
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("buttons.txt", road(game.folder()))));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	for (const char* shot : SHOTS)
	{
		ASSERT_NE(std::string::npos, game.log().find(std::string("screenshot ") + game.path(shot))) << shot << "\n"
		                                                                                              << game.log();
		// KESTRA_TEST_SCREENSHOTS names a folder to keep the pictures in, to look at them.
		if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			std::filesystem::copy_file(game.path(shot), std::string(keep) + "/buttons-road-" + shot,
			                           std::filesystem::copy_options::overwrite_existing);
	}

	// Back's words stand in its top right corner on every screen that gives it words: inside its picture.
	for (const char* shot : {"login.png", "forgot.png", "register.png", "password.png", "inbox.png", "read.png", "write.png"})
		expectWordsOnTheirButton(game.path(shot), {20, 251, 57, 18}, "back");
	// A friend's page's delete button has its word on it.
	expectWordsOnTheirButton(game.path("friend.png"), {410, 44, 56, 26}, "delete the friend");

	// Every button shows what it does: white strokes, a mark or its words, inside it.
	for (const Marked& m : MARKED)
		EXPECT_GT(pixelsNear(game.path(m.shot), m.inside, 250, 250, 250, 40), 30) << m.what << " in " << m.shot;

	// The first friend's state, "Online", is written on the screen's background, under no button: the button's
	// picture ends above the first row, where the words and the state's mark leave the screen's background.
	const std::string friends = game.path("friends.png");
	EXPECT_GT(pixelsNear(friends, {346, 78, 88, 20}, 250, 250, 250, 40), 20) << "bob's state";
	const ScreenshotArea aboveTheState{404, 66, 33, 12};
	EXPECT_EQ(pixelsNear(friends, aboveTheState, 20, 40, 90, 8), 33 * 12) << "no button around bob's state";
}
