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
	       press(172, 204) +          // refused: the inbox again, his message read
	       "wait 90\n" + shot("inbox-read.png") +
	       press(40, 270) + "wait 60\n" +
	       online_input::trophiesWithTheOfflineOnesBound() + shot("trophies.png") +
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
	                {"menu.png", "friends.png", "friend.png", "inbox.png", "read.png", "request.png", "inbox-read.png",
	                 "trophies.png", "profile.png"});

	// Each text shows inside its box, and the space around the box that the text would have run over holds
	// none of the fonts' white.
	const struct
	{
		const char* shot;
		ScreenshotArea box, around;
		const char* what;
	} boxes[] = {
		// The advertising title's three lines in its box beside the picture; nothing below the box.
		{"menu.png", {195, 205, 281, 66}, {200, 276, 270, 40}, "the advertising title"},
		// The friend's game in the state column of his row, the list's last; nothing under the row.
		{"friends.png", {346, 160, 88, 50}, {346, 220, 88, 36}, "the game the friend plays, in the list"},
		// On his page, above the chat button; nothing right of that button.
		{"friend.png", {330, 90, 80, 76}, {360, 176, 40, 60}, "the game the friend plays, on his page"},
		// The sender's first line before the delete button; no second line, nothing left of the button.
		{"read.png", {105, 62, 295, 16}, {105, 80, 290, 8}, "the sender, under the line"},
		{"read.png", {105, 62, 295, 16}, {400, 50, 8, 30}, "the sender, before the button"},
		// The friend request's lines in the tall box; nothing above or below the box.
		{"request.png", {116, 110, 248, 70}, {116, 245, 248, 70}, "the friend request, below"},
		{"request.png", {116, 110, 248, 70}, {116, 0, 248, 72}, "the friend request, above"},
		// The trophy's name on one line over its description; nothing between the grid's first cells nor under it.
		{"trophies.png", {150, 66, 120, 16}, {153, 135, 14, 140}, "the trophy's name, over the grid"},
		{"trophies.png", {150, 66, 120, 16}, {150, 285, 40, 30}, "the trophy's name, under the cover"},
		// The e-mail on its row; nothing on the row's edge below it.
		{"profile.png", {120, 214, 255, 16}, {120, 232, 255, 6}, "the e-mail"},
	};
	for (const auto& b : boxes)
	{
		EXPECT_GT(textPixels(game.path(b.shot), b.box), 30) << b.what << " in " << b.shot;
		EXPECT_EQ(textPixels(game.path(b.shot), b.around), 0) << b.what << " outside its box in " << b.shot;
	}

	// A read message's sender, in the inbox's first row, is written as an unread one's: its letters, accents
	// and all, span no more rows than a 12-pixel font's.
	const int width = 90, height = 45;
	const std::vector<ScreenshotPixel> sender = screenshotArea(game.path("inbox-read.png"), 65, 51, width, height);
	ASSERT_EQ(sender.size(), size_t(width * height));
	int inkRows = 0;
	for (int y = 0; y < height; ++y)
	{
		bool ink = false;
		for (int x = 0; x < width; ++x)
			ink = ink || sender[size_t(y * width + x)].near(250, 250, 250, 40);
		inkRows += ink ? 1 : 0;
	}
	EXPECT_GT(inkRows, 5) << "the sender";
	EXPECT_LE(inkRows, 10) << "the sender's letters";

	// Its date, in its own brown, stands out from what it is drawn on: its letters are pixels at least 30 levels of
	// brightness away from the most common brightness of the date's place, the ground it stands on.
	const ScreenshotArea date = {374, 56, 92, 34};
	std::vector<int> levels;
	for (const ScreenshotPixel& p : screenshotArea(game.path("inbox-read.png"), date.x, date.y, date.width, date.height))
		levels.push_back((299 * p.r + 587 * p.g + 114 * p.b) / 1000);
	ASSERT_EQ(levels.size(), size_t(date.width * date.height));
	std::vector<int> counts(256);
	for (int level : levels)
		++counts[size_t(level)];
	const int ground = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
	const long letters = std::count_if(levels.begin(), levels.end(), [ground](int l) { return std::abs(l - ground) >= 30; });
	EXPECT_GT(letters, 40) << "the read message's date, on ground of brightness " << ground;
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

	// The reason in four lines between bob's name and the buttons, where the pop-up's other parts keep their
	// places: nothing in the band between the title and the "By:" line, nor beside bob's name, on his picture,
	// between the buttons or below them.
	const std::string invitation = game.path("invitation.png");
	EXPECT_GT(textPixels(invitation, {113, 143, 254, 78}), 300) << "the reason";
	EXPECT_GT(textPixels(invitation, {200, 86, 160, 20}), 30) << "the title";
	EXPECT_GT(textPixels(invitation, {200, 122, 32, 18}), 8) << "bob's name";
	const struct
	{
		ScreenshotArea area;
		const char* what;
	} clear[] = {{{170, 108, 190, 14}, "under the title"},
	             {{198, 124, 6, 16}, "between the label and the name"},
	             {{240, 124, 120, 16}, "after the name"},
	             {{134, 109, 29, 29}, "on the picture"},
	             {{180, 226, 120, 40}, "between the buttons"},
	             {{107, 268, 270, 8}, "under the buttons"}};
	for (const auto& c : clear)
		EXPECT_EQ(textPixels(invitation, c.area), 0) << c.what;

	// His arrival written whole in colour 0: its first row as far as forty e acutes reach, " joined the room." on
	// the second; his own line in colour 3 comes below those two rows.
	const std::string chat = game.path(CHAT);
	EXPECT_GT(pixelsNear(chat, {320, 108, 50, 16}, 0x69, 0x25, 0x00, 40), 20) << "the end of his name";
	EXPECT_GT(pixelsNear(chat, {85, 126, 110, 16}, 0x69, 0x25, 0x00, 40), 40) << "\" joined the room.\"";
	EXPECT_EQ(pixelsNear(chat, {85, 160, 290, 26}, 0x00, 0x6a, 0x0e, 40), 0) << "his line right under one row";
	EXPECT_GT(pixelsNear(chat, {85, 186, 290, 20}, 0x00, 0x6a, 0x0e, 40), 20) << "his line";
}
