// The online road through the real game on the demo data, driven by an input script against the local sandbox
// of the service (scripts/online-sandbox: the web stand-in and prosody on loopback): the main menu's online
// button, the login screen, a name and a password typed on the touch keyboard, the terms of use accepted, the
// online main menu with its notice of new messages, the inbox, and back twice to the game's title screen.
// Headless on SDL's dummy driver.
#include "DemoDataGame.h"
#include "OnlineSandbox.h"
#include "ScreenshotPixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
//! Taps, one every few frames, on the keys of the English touch keyboard that spell `word` (lower-case letters
//! and digits), switching between its letters page and its digits and symbols page.
std::string typed(const std::string& word)
{
	// Key centres as the keyboard shows them: rows 40 pixels apart from y 180, keys 48 apart, each row
	// indented by its half keys.
	const char* const letterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
	const int indent[] = {0, 1, 3};
	const std::pair<int, int> pageSwitch = {49, 300};
	std::string script;
	bool letters = true;
	auto tap = [&script](int x, int y) { script += "tap " + std::to_string(x) + " " + std::to_string(y) + "\nwait 3\n"; };
	for (char c : word)
	{
		const bool digit = c >= '0' && c <= '9';
		if (digit == letters)
		{
			tap(pageSwitch.first, pageSwitch.second);
			letters = !digit;
		}
		if (digit)
			tap(25 + 48 * ((c - '0' + 9) % 10), 180);
		else
			for (int row = 0; row < 3; ++row)
				if (const char* at = std::strchr(letterRows[row], c))
					tap(25 + 24 * indent[row] + 48 * int(at - letterRows[row]), 180 + 40 * row);
	}
	return script;
}

//! A finger held on a point for a few frames: the online screens act on the touch the frame after it moves.
std::string press(int x, int y)
{
	return "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 6\nup\n";
}

std::string road(const std::string& folder)
{
	return "# from the main menu online and back\n"
	       "wait 200\n"
	       "tap 240 268         # online\n"
	       "wait 30\n"
	       "shot " + folder + "/login.png\n"
	       "tap 240 118         # the name field: the keyboard\n"
	       "wait 10\n" +
	       typed("alice") +
	       "shot " + folder + "/typing.png\n"
	       "tap 438 114         # OK\n"
	       "wait 10\n"
	       "tap 240 175         # the password field\n"
	       "wait 10\n" +
	       typed("skate1") +
	       "tap 438 114\n"
	       "wait 10\n"
	       "shot " + folder + "/filled.png\n"
	       "tap 255 281         # log in: the service asks for its terms first\n"
	       "wait 60\n"
	       "shot " + folder + "/terms.png\n" +
	       press(100, 250) + "wait 5\n" + press(410, 290) +
	       "wait 180            # the requests after the login, then the chat server\n"
	       "shot " + folder + "/notice.png\n" +
	       press(240, 200) +   // the notice of new messages opens the inbox
	       "wait 40\n"
	       "shot " + folder + "/inbox.png\n" +
	       press(40, 270) +
	       "wait 40\n"
	       "shot " + folder + "/menu.png\n" +
	       press(40, 270) +    // logged out: back to the game
	       "wait 40\n"
	       "shot " + folder + "/title.png\n"
	       "quit\n";
}

struct Area
{
	int x, y, w, h;
};

//! The area's pixels, every `step` pixels, read a few thousand at a time (the points go on a command line).
std::vector<ScreenshotPixel> pixelsIn(const std::string& png, const Area& a, int step)
{
	std::vector<ScreenshotPixel> pixels;
	std::vector<std::pair<int, int>> points;
	for (int y = a.y; y < a.y + a.h; y += step)
	{
		for (int x = a.x; x < a.x + a.w; x += step)
			points.push_back({x, y});
		if (points.size() > 4000 || y + step >= a.y + a.h)
		{
			const std::vector<ScreenshotPixel> read = screenshotPixels(png, points);
			EXPECT_EQ(read.size(), points.size()) << png;
			pixels.insert(pixels.end(), read.begin(), read.end());
			points.clear();
		}
	}
	return pixels;
}

//! Pixels near white, the colour of the online screens' fonts.
int textPixels(const std::string& png, const Area& a)
{
	int count = 0;
	for (const ScreenshotPixel& p : pixelsIn(png, a, 1))
		count += p.r > 200 && p.g > 200 && p.b > 200;
	return count;
}

//! The share (in percent) of the area's points, every 4 pixels, that show neither the online screens'
//! background nor the faint lines of its tiles.
int drawnPercent(const std::string& png, const Area& a)
{
	const std::vector<ScreenshotPixel> pixels = pixelsIn(png, a, 4);
	int drawn = 0;
	for (const ScreenshotPixel& p : pixels)
		drawn += !p.near(20, 40, 90, 8) && !p.near(40, 70, 140, 8);
	return pixels.empty() ? 0 : 100 * drawn / int(pixels.size());
}

//! The service function of a request ("f|15|..." is 15).
int functionOf(const std::string& request)
{
	return request.rfind("f|", 0) == 0 ? std::atoi(request.c_str() + 2) : -1;
}
} // namespace

TEST(OnlineRoad, FromTheMainMenuLogInOnTheKeyboardReadTheInboxAndReturnToTheGame)
{
	if (access(OnlineSandbox::kProsody, X_OK) != 0)
	{
		if (const char* allow = std::getenv("SKATE_ALLOW_NO_PROSODY"); allow && std::string(allow) == "1")
			GTEST_SKIP() << "no prosody (SKATE_ALLOW_NO_PROSODY=1)";
		FAIL() << "prosody is a dependency of the online tests (scripts/install-deps installs it; "
		          "SKATE_ALLOW_NO_PROSODY=1 skips this test)";
	}
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt")) << sandbox.output();
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("online.txt", road(game.folder()))));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	const std::string log = game.log();
	for (const char* shot : {"login.png", "typing.png", "filled.png", "terms.png", "notice.png", "inbox.png", "menu.png",
	                         "title.png"})
		ASSERT_NE(std::string::npos, log.find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << log;

	// The login screen: the two fields, remember me and the three buttons drawn over the background where
	// their items are, each with its words; the fields still empty; nothing on the right of the title strip.
	const std::string login = game.path("login.png");
	const Area name{58, 92, 366, 53}, password{58, 149, 366, 53}, logIn{174, 250, 163, 63}, signUp{341, 249, 62, 65},
	           forgot{406, 249, 62, 65}, remember{58, 210, 22, 22};
	for (const Area& item : {name, password, logIn, signUp, forgot, remember})
		EXPECT_GT(drawnPercent(login, item), 90) << "the item at " << item.x << ", " << item.y;
	EXPECT_GT(textPixels(login, {60, 94, 60, 16}), 20) << "the name field's label";
	EXPECT_GT(textPixels(login, {60, 151, 80, 16}), 20) << "the password field's label";
	EXPECT_GT(textPixels(login, logIn), 40) << "log in";
	EXPECT_GT(textPixels(login, {86, 210, 120, 25}), 40) << "remember me";
	EXPECT_GT(textPixels(login, {341, 226, 62, 22}), 20) << "sign up, over its button";
	EXPECT_GT(textPixels(login, {406, 226, 62, 22}), 20) << "forgot, over its button";
	EXPECT_EQ(textPixels(login, {64, 112, 354, 30}), 0) << "no name yet";
	EXPECT_EQ(textPixels(login, {340, 0, 140, 48}), 0) << "nothing where the page has nothing";

	// The keyboard's edit screen: the name typed so far in its field, OK on the right, the keys' caps.
	const std::string typing = game.path("typing.png");
	EXPECT_GT(textPixels(typing, {105, 104, 270, 40}), 40) << "the typed name";
	const std::vector<ScreenshotPixel> edit = screenshotPixels(typing, {{420, 100}, {8, 170}, {240, 300}});
	ASSERT_EQ(edit.size(), 3u);
	EXPECT_TRUE(edit[0].near(60, 140, 60, 16)) << "OK " << edit[0];
	EXPECT_TRUE(edit[1].near(50, 70, 120, 16)) << "the q key's cap " << edit[1];
	EXPECT_TRUE(edit[2].near(50, 70, 120, 16)) << "the space bar " << edit[2];

	// Back on the login screen the name shows in its field and the password as stars; the service received
	// what was typed.
	const std::string filled = game.path("filled.png");
	EXPECT_GT(textPixels(filled, {64, 112, 354, 30}), 40) << "the name in its field";
	EXPECT_GT(textPixels(filled, {64, 169, 354, 30}), 10) << "the password's stars";
	EXPECT_GT(textPixels(game.path("terms.png"), {30, 60, 415, 40}), 100) << "the terms of use";
	const std::vector<std::string> requests = sandbox.requests();
	std::vector<int> chain;
	for (const std::string& request : requests)
		if (functionOf(request) != 16) // the keep-alives, sent apart from the screens' requests
			chain.push_back(functionOf(request));
	ASSERT_FALSE(requests.empty()) << sandbox.output();
	EXPECT_EQ(requests[0].rfind("f|15|i|12|u|alice|p|skate1|", 0), 0u) << requests[0];
	// The login, the terms asked for and accepted, the counts, trophies, user, avatar and news; the inbox;
	// the refresh of the menu on its return; the logout.
	const std::vector<int> login_chain = {15, 98, 99, 73, 74, 86, 81, 101, 88, 75};
	ASSERT_GE(chain.size(), login_chain.size() + 1) << ::testing::PrintToString(chain);
	EXPECT_EQ(std::vector<int>(chain.begin(), chain.begin() + long(login_chain.size())), login_chain)
	    << ::testing::PrintToString(chain);
	EXPECT_EQ(chain.back(), 17) << "the logout, last";

	// The online main menu opens on its notice of two new messages; the inbox lists them.
	EXPECT_GT(textPixels(game.path("notice.png"), {99, 64, 281, 199}), 100) << "the notice's texts";
	const std::string inbox = game.path("inbox.png");
	EXPECT_GT(textPixels(inbox, {65, 50, 90, 92}), 40) << "the senders of both rows";
	EXPECT_GT(textPixels(inbox, {150, 50, 150, 92}), 40) << "their subjects";
	EXPECT_GT(textPixels(inbox, {20, 20, 120, 28}), 20) << "the title";

	// Back: the menu's own page, with the user's name and the buttons' titles.
	const std::string menu = game.path("menu.png");
	EXPECT_GT(textPixels(menu, {136, 30, 105, 25}), 30) << "alice";
	EXPECT_GT(textPixels(menu, {252, 81, 217, 20}), 60) << "the buttons' titles";

	// Back again: logged out, the game's title screen with its buttons.
	const std::vector<ScreenshotPixel> title = screenshotPixels(game.path("title.png"), {{20, 300}, {165, 254}});
	ASSERT_EQ(title.size(), 2u);
	EXPECT_TRUE(title[0].near(24, 28, 48, 24)) << "the menu's background " << title[0];
	EXPECT_TRUE(title[1].near(230, 120, 20, 24)) << "the online button " << title[1];
}
