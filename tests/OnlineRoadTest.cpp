// The online road through the real game on the demo data, driven by an input script against the local sandbox
// of the service (scripts/online-sandbox: the web stand-in and prosody on loopback): the main menu's online
// button, the login screen under the service's name, a name and a password typed on the touch keyboard, the
// terms of use accepted, the online main menu with its notice of new messages, the inbox; there bob's message is
// read (its link underlined, its text scrolled down to the service's attention text), carol's deleted, and the one
// sent message read and deleted from the sent list; then back to the game's title screen and on to its character
// screen.
// Headless on SDL's dummy driver.
#include "DemoDataGame.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using online_input::press;
using online_input::typed;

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
	       press(100, 250) +   // I accept: the accept button is enabled
	       "wait 5\n"
	       "shot " + folder + "/agreed.png\n" +
	       press(410, 290) +
	       "wait 180            # the requests after the login, then the chat server\n"
	       "shot " + folder + "/notice.png\n" +
	       press(240, 200) +   // the notice of new messages opens the inbox
	       "wait 40\n"
	       "shot " + folder + "/inbox.png\n" +
	       press(200, 119) +   // bob's row, the second, is selected
	       "wait 10\n"
	       "shot " + folder + "/selected.png\n" +
	       press(200, 119) +   // and opened
	       "wait 90\n"
	       "shot " + folder + "/read.png\n"
	       "down 240 230        # the text dragged up as far as it goes\n"
	       "wait 2\n"
	       "move 240 200\n"
	       "wait 2\n"
	       "move 240 170\n"
	       "wait 2\n"
	       "move 240 140\n"
	       "wait 3\n"
	       "up\n"
	       "wait 20\n"
	       "shot " + folder + "/scrolled.png\n" +
	       press(40, 270) +    // back to the inbox, refreshed
	       "wait 60\n"
	       "shot " + folder + "/inbox-read.png\n" +
	       press(362, 280) +   // delete carol's, the first row, selected again
	       "wait 10\n" +
	       press(307, 204) +   // yes
	       "wait 90\n"
	       "shot " + folder + "/deleted.png\n" +
	       press(438, 280) +   // the sent list
	       "wait 60\n"
	       "shot " + folder + "/sent.png\n" +
	       press(200, 81) +    // its only row, selected, is opened
	       "wait 60\n"
	       "shot " + folder + "/sent-read.png\n" +
	       press(430, 65) +    // delete, yes
	       "wait 10\n" +
	       press(307, 204) +
	       "wait 90\n"
	       "shot " + folder + "/sent-deleted.png\n" +
	       press(40, 270) +    // back to the inbox, then to the menu
	       "wait 60\n" +
	       press(40, 270) +
	       "wait 40\n"
	       "shot " + folder + "/menu.png\n" +
	       press(40, 270) +    // logged out: back to the game
	       "wait 40\n"
	       "shot " + folder + "/title.png\n"
	       "tap 240 118         # free ride: the character screen draws its carousel as before\n"
	       "wait 10\n"
	       "shot " + folder + "/characters.png\n"
	       "quit\n";
}

//! An area of a screenshot and how many of its pixels must be near white, the colour of the online screens'
//! fonts: at least `least` and at most `most`.
struct TextCheck
{
	ScreenshotArea area;
	int least, most;
	const char* what;
};
const int ANY = 480 * 320;

//! Checks the white pixels in each area of the screenshot, read once for all.
void expectText(const std::string& png, const std::vector<TextCheck>& checks)
{
	std::vector<ScreenshotArea> areas;
	for (const TextCheck& c : checks)
		areas.push_back(c.area);
	const std::vector<std::vector<ScreenshotPixel>> pixels = screenshotAreas(png, areas);
	for (size_t i = 0; i < checks.size(); ++i)
	{
		ASSERT_FALSE(pixels[i].empty()) << png;
		int white = 0;
		for (const ScreenshotPixel& p : pixels[i])
			white += p.r > 200 && p.g > 200 && p.b > 200;
		EXPECT_GE(white, checks[i].least) << checks[i].what << " in " << png;
		EXPECT_LE(white, checks[i].most) << checks[i].what << " in " << png;
	}
}

//! Checks that nearly all of each area shows something over the online screens' background and the faint
//! lines of its tiles.
void expectDrawn(const std::string& png, const std::vector<ScreenshotArea>& areas)
{
	const std::vector<std::vector<ScreenshotPixel>> pixels = screenshotAreas(png, areas);
	for (size_t i = 0; i < areas.size(); ++i)
	{
		ASSERT_FALSE(pixels[i].empty()) << png;
		size_t drawn = 0;
		for (const ScreenshotPixel& p : pixels[i])
			drawn += !p.near(20, 40, 90, 8) && !p.near(40, 70, 140, 8);
		EXPECT_GT(100 * drawn, 90 * pixels[i].size()) << "the item at " << areas[i].x << ", " << areas[i].y;
	}
}

//! Checks the colour of chosen points of the screenshot.
struct ColourCheck
{
	int x, y, r, g, b;
	const char* what;
};
void expectColours(const std::string& png, const std::vector<ColourCheck>& checks)
{
	std::vector<std::pair<int, int>> points;
	for (const ColourCheck& c : checks)
		points.push_back({c.x, c.y});
	const std::vector<ScreenshotPixel> pixels = screenshotPixels(png, points);
	ASSERT_EQ(pixels.size(), checks.size()) << png;
	for (size_t i = 0; i < checks.size(); ++i)
		EXPECT_TRUE(pixels[i].near(checks[i].r, checks[i].g, checks[i].b, 16))
		    << checks[i].what << " at (" << checks[i].x << ", " << checks[i].y << ") in " << png << ": " << pixels[i];
}

//! A colour's relative luminance as the web's accessibility guidelines define it, from its sRGB channels.
double relativeLuminance(const ScreenshotPixel& p)
{
	const auto linear = [](int channel) {
		const double c = channel / 255.0;
		return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
	};
	return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
}

//! The contrast ratio of a text against what it stands on, within an area holding the text and nothing else:
//! the area's commonest colour is the ground, the commonest of the colours far from it the text's ink; 0 when
//! fewer than `leastInk` pixels are ink.
double textContrast(const std::vector<ScreenshotPixel>& area, int leastInk)
{
	const auto commonest = [](const std::vector<ScreenshotPixel>& pixels) {
		std::map<std::tuple<int, int, int>, int> counts;
		for (const ScreenshotPixel& p : pixels)
			++counts[std::make_tuple(p.r, p.g, p.b)];
		const auto most = std::max_element(counts.begin(), counts.end(),
		                                   [](const auto& a, const auto& b) { return a.second < b.second; });
		return ScreenshotPixel{std::get<0>(most->first), std::get<1>(most->first), std::get<2>(most->first)};
	};
	if (area.empty())
		return 0;
	const ScreenshotPixel ground = commonest(area);
	std::vector<ScreenshotPixel> ink;
	for (const ScreenshotPixel& p : area)
		if (!p.near(ground.r, ground.g, ground.b, 24))
			ink.push_back(p);
	if (int(ink.size()) < leastInk)
		return 0;
	const double a = relativeLuminance(ground), b = relativeLuminance(commonest(ink));
	return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

//! The service function of the keep-alives, which the login component sends apart from the screens' requests.
const int KEEP_ALIVE = 16;
//! The replay upload's check that its video service is there, which the game sends once at start.
const int VIDEO_SERVICE_CHECK = 104;

//! The inbox's and the sent list's headers as the messages screen asks for them.
const char* const INBOX = "f|75|i|12|u|1001|t|1,2,4,8,16,32|r|0|a|0|c|0|";
const char* const SENT_LIST = "f|92|i|12|u|1001|t|2|a|0|c|0|";

//! The service function of a request ("f|15|..." is 15).
int functionOf(const std::string& request)
{
	return request.rfind("f|", 0) == 0 ? std::atoi(request.c_str() + 2) : -1;
}
} // namespace

TEST(OnlineRoad, FromTheMainMenuLogInOnTheKeyboardReadTheInboxAndReturnToTheGame)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt")) << sandbox.output();
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("online.txt", road(game.folder()))));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	const std::string log = game.log();
	for (const char* shot : {"login.png", "typing.png", "filled.png", "terms.png", "agreed.png", "notice.png", "inbox.png",
	                         "selected.png", "read.png", "scrolled.png", "inbox-read.png", "deleted.png", "sent.png",
	                         "sent-read.png", "sent-deleted.png", "menu.png", "title.png", "characters.png"})
	{
		ASSERT_NE(std::string::npos, log.find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << log;
		// KESTRA_TEST_SCREENSHOTS names a folder to keep the pictures in, to look at them.
		if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			std::filesystem::copy_file(game.path(shot), std::string(keep) + "/online-road-" + shot,
			                           std::filesystem::copy_options::overwrite_existing);
	}

	// The login screen: the two fields, remember me and the three buttons drawn over the background where
	// their items are, each with its words; the fields still empty; nothing on the right of the title strip.
	const std::string login = game.path("login.png");
	const ScreenshotArea name{58, 92, 366, 53}, password{58, 149, 366, 53}, logIn{174, 250, 163, 63};
	expectDrawn(login, {name, password, logIn, {341, 249, 62, 65}, {406, 249, 62, 65}, {58, 210, 22, 22}});
	expectText(login, {{{60, 94, 60, 16}, 20, ANY, "the name field's label"},
	                   {{60, 151, 80, 16}, 20, ANY, "the password field's label"},
	                   {logIn, 40, ANY, "log in"},
	                   {{86, 210, 120, 25}, 40, ANY, "remember me"},
	                   {{341, 226, 62, 22}, 20, ANY, "sign up, over its button"},
	                   {{406, 226, 62, 22}, 20, ANY, "forgot, over its button"},
	                   {{64, 112, 354, 30}, 0, 0, "no name yet"},
	                   {{340, 0, 140, 48}, 0, 0, "nothing where the page has nothing"}});

	// The title strip at the top names the service in yellow block letters.
	int named = 0;
	for (const ScreenshotPixel& p : screenshotArea(login, 154, 10, 172, 28))
		named += p.near(240, 200, 40, 30);
	EXPECT_GT(named, 500) << "the service's name in the title strip";

	// The keyboard's edit screen: the name typed so far in its field, OK on the right, the keys' caps.
	const std::string typing = game.path("typing.png");
	expectText(typing, {{{105, 104, 270, 40}, 40, ANY, "the typed name"}});
	expectColours(typing, {{420, 100, 60, 140, 60, "OK"}, {8, 170, 50, 70, 120, "the q key's cap"},
	                       {240, 300, 50, 70, 120, "the space bar"}});

	// Back on the login screen the name shows in its field and the password as stars.
	expectText(game.path("filled.png"), {{{64, 112, 354, 30}, 40, ANY, "the name in its field"},
	                                     {{64, 169, 354, 30}, 10, ANY, "the password's stars"}});

	// The terms of use, accepted once their box is ticked: the accept button turns from grey to green.
	expectText(game.path("terms.png"), {{{30, 60, 415, 40}, 100, ANY, "the terms of use"}});
	expectColours(game.path("terms.png"), {{370, 290, 110, 110, 120, "accept, disabled"}, {101, 251, 10, 20, 50, "the box"}});
	expectColours(game.path("agreed.png"), {{370, 290, 60, 140, 60, "accept, enabled"}, {101, 251, 240, 200, 40, "ticked"}});

	// The service received what was typed, then the requests of the login's chain, the inbox and the logout
	// (beside them, the game's replay upload asks once at start whether its video service is there).
	std::vector<std::string> requests;
	for (const std::string& request : sandbox.requests())
		if (functionOf(request) != VIDEO_SERVICE_CHECK)
			requests.push_back(request);
	std::vector<int> chain;
	for (const std::string& request : requests)
		if (functionOf(request) != KEEP_ALIVE)
			chain.push_back(functionOf(request));
	ASSERT_FALSE(requests.empty()) << sandbox.output();
	EXPECT_EQ(requests[0].rfind("f|15|i|12|u|alice|p|skate1|", 0), 0u) << requests[0];
	// The login, the terms asked for and accepted, the counts, trophies, user, avatar and news; the inbox;
	// the refresh of the menu on its return; the logout.
	const std::vector<int> loginChain = {15, 98, 99, 73, 74, 86, 81, 101, 88, 75};
	ASSERT_GE(chain.size(), loginChain.size() + 1) << ::testing::PrintToString(chain);
	EXPECT_EQ(std::vector<int>(chain.begin(), chain.begin() + long(loginChain.size())), loginChain)
	    << ::testing::PrintToString(chain);
	EXPECT_EQ(chain.back(), 17) << "the logout, last";

	// The online main menu opens on its notice of two new messages; the inbox lists them.
	expectText(game.path("notice.png"), {{{99, 64, 281, 199}, 100, ANY, "the notice's texts"}});
	expectText(game.path("inbox.png"), {{{65, 50, 90, 92}, 40, ANY, "the senders of both rows"},
	                                    {{150, 50, 150, 92}, 40, ANY, "their subjects"},
	                                    {{20, 20, 120, 28}, 20, ANY, "the title"}});

	// The mailbox. A first tap selects bob's row (carol's, the newest, was selected), a second opens it; its link
	// is underlined in black, and the scroll bar's thumb stands at the top of its track.
	expectColours(game.path("inbox.png"), {{300, 60, 70, 110, 180, "carol's row selected"}, {300, 105, 20, 40, 90, "bob's not"}});
	expectColours(game.path("selected.png"), {{300, 60, 20, 40, 90, "carol's row"}, {300, 105, 70, 110, 180, "bob's, selected"}});
	const std::string read = game.path("read.png"), scrolled = game.path("scrolled.png");
	const ScreenshotArea underline{105, 155, 265, 20};
	EXPECT_GT(pixelsNear(read, underline, 0, 0, 0, 8), 100) << "the link's underline";
	expectColours(read, {{380, 120, 70, 110, 180, "the thumb at the top"}, {380, 250, 110, 110, 120, "its track"}});
	// Dragged up as far as it goes: the link's line leaves the page at the top and the thumb goes to the bottom.
	// Three lines under the body's last, "Don't be late.", stands the service's attention text, wider than that
	// line (the body alone would scroll by less than a line, leaving "Don't be late." there).
	EXPECT_EQ(pixelsNear(scrolled, underline, 0, 0, 0, 8), 0) << "the underline scrolled away";
	expectColours(scrolled, {{380, 120, 110, 110, 120, "the track"}, {380, 280, 70, 110, 180, "the thumb at the bottom"}});
	expectText(scrolled, {{{190, 225, 100, 22}, 30, ANY, "the attention text"}, {{105, 175, 265, 45}, 0, 0, "the gap above it"}});

	// Back in the inbox bob's message shows as read (its envelope grey, carol's still yellow); carol's is then
	// deleted, leaving bob's alone. The sent list holds alice's message to carol; opened, it offers no reply;
	// deleted, the list is empty.
	expectColours(game.path("inbox-read.png"),
	              {{35, 72, 240, 200, 40, "carol's envelope, unread"}, {35, 114, 110, 110, 120, "bob's, read"}});
	// Bob's date, on its read row's label, reads as plainly as body text must (4.5:1 at least).
	const double dateContrast = textContrast(screenshotArea(game.path("inbox-read.png"), 376, 102, 88, 32), 40);
	EXPECT_GE(dateContrast, 4.5) << "bob's date against its row";
	expectColours(game.path("deleted.png"), {{35, 68, 110, 110, 120, "bob's envelope, first now"}});
	expectText(game.path("deleted.png"), {{{60, 50, 400, 40}, 40, ANY, "bob's row"}, {{20, 100, 440, 40}, 0, 0, "no second row"}});
	expectText(game.path("sent.png"), {{{60, 58, 400, 40}, 40, ANY, "the message to carol"}});
	const ScreenshotArea reply{408, 250, 60, 60};
	expectText(read, {{reply, 20, ANY, "the reply button"}});
	expectText(game.path("sent-read.png"), {{{100, 110, 265, 25}, 30, ANY, "the body"}, {reply, 0, 0, "no reply"}});
	expectText(game.path("sent-deleted.png"), {{{20, 55, 440, 100}, 0, 0, "no sent message left"}});

	// What the service was asked from the first inbox on, in order, and what it holds: bob's message read,
	// carol's gone from the inbox, alice's sent one gone from her sent list but not from carol's inbox. The ids
	// are the order in which the sandbox's demo messages were written: alice to carol, bob to alice, carol to alice.
	const std::vector<std::string> mailbox = {INBOX, "f|76|i|12|u|1001|m|2|", "f|61|i|12|u|1001|a|0|c|0|", INBOX,
	                                          "f|78|i|12|u|1001|m|3|", INBOX, SENT_LIST,
	                                          "f|93|i|12|u|1001|m|1|", "f|94|i|12|u|1001|m|1|", SENT_LIST, INBOX};
	std::vector<std::string> asked;
	for (const std::string& request : requests)
		if (std::set<int>{61, 75, 76, 78, 92, 93, 94}.count(functionOf(request)))
			asked.push_back(request);
	EXPECT_EQ(asked, mailbox);
	const std::string held = sandbox.state();
	EXPECT_NE(held.find("inbox\talice\t2\tbob\t1\n"), std::string::npos) << held;
	EXPECT_EQ(held.find("inbox\talice\t3\t"), std::string::npos) << held;
	EXPECT_EQ(held.find("sent\talice\t"), std::string::npos) << held;
	EXPECT_NE(held.find("inbox\tcarol\t1\talice\t0\n"), std::string::npos) << held;

	// Back: the menu's own page, with the user's name and the buttons' titles.
	expectText(game.path("menu.png"), {{{136, 30, 105, 25}, 30, ANY, "alice"},
	                                   {{252, 81, 217, 20}, 60, ANY, "the buttons' titles"}});

	// Back again: logged out, the game's title screen with its buttons; the game draws as it did before, its 3D
	// figures and its movies together on the character screen.
	expectColours(game.path("title.png"), {{20, 300, 24, 28, 48, "the menu's background"}, {165, 254, 230, 120, 20, "online"}});
	expectColours(game.path("characters.png"),
	              {{240, 130, 50, 60, 110, "the trousers of the skater in front on the carousel"}, {200, 120, 60, 64, 90, "the carousel's clip"}});
}

// A finger that touches a key and lifts before the next frame (a quick tap, or a slow frame, as the first after
// the keyboard opens) types its key: the online screens sample the finger once a frame, and a press that came
// and went between two samples was lost.
TEST(OnlineRoad, AKeyTappedWithinOneFrameIsTyped)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt")) << sandbox.output();
	const std::string script = "wait 200\n"
	                           "tap 240 268         # online\n"
	                           "wait 30\n"
	                           "tap 240 118         # the name field: the keyboard\n"
	                           "wait 10\n"
	                           "down 289 220        # h, lifted within the frame\n"
	                           "up\n"
	                           "wait 3\n" +
	                           typed("i") +
	                           "tap 438 114         # OK\n"
	                           "wait 10\n"
	                           "tap 240 175         # the password field\n"
	                           "wait 10\n" +
	                           typed("skate1") +
	                           "tap 438 114\n"
	                           "wait 10\n"
	                           "tap 255 281         # log in\n"
	                           "wait 60\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("online.txt", script)));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	// The login is the first request of the online screens (the replay upload's start-up check aside).
	std::vector<std::string> requests;
	for (const std::string& request : sandbox.requests())
		if (functionOf(request) != VIDEO_SERVICE_CHECK)
			requests.push_back(request);
	ASSERT_FALSE(requests.empty()) << sandbox.output() << game.log();
	EXPECT_EQ(requests[0].rfind("f|15|i|12|u|hi|p|skate1|", 0), 0u) << requests[0];
}
