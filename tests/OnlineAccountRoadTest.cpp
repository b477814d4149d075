// The online client's account roads through the real game on the demo data, driven by input scripts against the
// local sandbox (scripts/online-sandbox): alice answers bob's message from her inbox, and the service holds the
// answer in bob's inbox; a new player registers on the log-in screen, and the account the service took logs in,
// to the web service and to the chat server, up to the profile page of the new account.
#include "DemoDataGame.h"
#include "OnlineInput.h"
#include "OnlineSandbox.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
using online_input::press;
using online_input::typed;

//! The edit screen's OK, which writes the text into the screen below.
const char* const OK = "tap 438 114\nwait 10\n";

//! The service function of a request ("f|15|..." is 15).
int functionOf(const std::string& request)
{
	return request.rfind("f|", 0) == 0 ? std::atoi(request.c_str() + 2) : -1;
}

//! The requests of one service function, in order.
std::vector<std::string> requestsOf(const std::vector<std::string>& requests, int function)
{
	std::vector<std::string> found;
	std::copy_if(requests.begin(), requests.end(), std::back_inserter(found),
	             [function](const std::string& r) { return functionOf(r) == function; });
	return found;
}

//! Near-white points: the online screens' fonts.
int textPoints(const std::string& png, int x0, int y0, int x1, int y1)
{
	return countNear(png, x0, y0, x1, y1, 250, 250, 250, 40);
}

//! Each screenshot named, checked taken; KESTRA_TEST_SCREENSHOTS names a folder to keep them in, to look at them.
void expectShots(const DemoDataGame& game, const std::string& road, const std::vector<const char*>& names)
{
	for (const char* name : names)
	{
		ASSERT_NE(std::string::npos, game.log().find(std::string("screenshot ") + game.path(name))) << name;
		if (const char* keep = std::getenv("KESTRA_TEST_SCREENSHOTS"))
			std::filesystem::copy_file(game.path(name), std::string(keep) + "/" + road + "-" + name,
			                           std::filesystem::copy_options::overwrite_existing);
	}
}

std::string shot(const DemoDataGame& game, const char* name)
{
	return "shot " + game.path(name) + "\n";
}

//! From the main menu: alice logs in, accepts the terms and opens her inbox from the notice of new messages.
std::string aliceOpensHerInbox()
{
	return "wait 200\n"
	       "tap 240 268\n"            // online
	       "wait 30\n"
	       "tap 240 118\n"            // the name field
	       "wait 10\n" + typed("alice") + OK +
	       "tap 240 175\n"            // the password field
	       "wait 10\n" + typed("skate1") + OK +
	       "tap 255 281\n"            // log in; the terms of use first
	       "wait 60\n" +
	       press(100, 250) + "wait 5\n" + press(410, 290) +
	       "wait 180\n" +
	       press(240, 200) +          // the notice of new messages opens the inbox
	       "wait 40\n";
}
} // namespace

// Bob's message opened and answered: the reply goes to bob with the text typed, the service keeps it in bob's
// inbox as a new unread message from alice, and the messages screen goes back to its list.
TEST(OnlineAccountRoad, AReplyToBobsMessageReachesHisInbox)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt")) << sandbox.output();
	const std::string script = aliceOpensHerInbox() +
	                           press(200, 119) + "wait 10\n" +   // bob's row, the second, selected
	                           press(200, 119) + "wait 90\n" +   // and opened
	                           press(438, 280) + "wait 20\n" +   // reply
	                           shot(game, "write.png") +
	                           "tap 200 180\nwait 10\n" +        // the text: the keyboard
	                           typed("seeyou") + OK +
	                           shot(game, "written.png") +
	                           press(436, 282) + "wait 120\n" +  // send
	                           shot(game, "sent.png") + "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("reply.txt", script)));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	expectShots(game, "reply", {"write.png", "written.png", "sent.png"});

	// One message sent, to bob; the service holds it, unread, in bob's inbox, and in alice's sent list.
	const std::vector<std::string> sent = requestsOf(sandbox.requests(), 77);
	ASSERT_EQ(sent.size(), 1u) << sandbox.output();
	EXPECT_EQ(sent[0].rfind("f|77|i|12|u|1001|t|2|l|", 0), 0u) << sent[0];
	// The text typed is the message's subject and body, in Base64 ("seeyou").
	EXPECT_NE(sent[0].find("|l|c2VleW91|o|c2VleW91|n|bob|"), std::string::npos) << sent[0];
	const std::string held = sandbox.state();
	EXPECT_NE(held.find("inbox\tbob\t5\talice\t0\n"), std::string::npos) << held;
	EXPECT_NE(held.find("sent\talice\t5\tbob\n"), std::string::npos) << held;

	// The text typed shows on the writing page before it goes, not before it was typed.
	EXPECT_GT(textPoints(game.path("written.png"), 100, 112, 200, 132), 8) << "the text typed";
	EXPECT_EQ(textPoints(game.path("write.png"), 100, 112, 200, 132), 0) << "no text yet";
}

// A new player registers on the log-in screen (name, e-mail with the keyboard's mail-domain key, password twice),
// takes the offer to log in, and reaches the profile page of the new account: the web service and the chat
// server both took the account.
TEST(OnlineAccountRoad, ANewAccountRegisteredOnTheLogInScreenLogsIn)
{
	REQUIRE_PROSODY();
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	OnlineSandbox sandbox;
	ASSERT_TRUE(sandbox.start(game.folder(), game.scratch("sandbox") + "/output.txt")) << sandbox.output();
	const std::string mailDomainKey = "tap 49 300\nwait 3\ntap 217 220\nwait 3\n";   // symbols, then "@example.com"
	const std::string script = "wait 200\n"
	                           "tap 240 268\n"            // online
	                           "wait 30\n" +
	                           press(372, 281) +          // create an account: the terms of use first
	                           "wait 60\n" +
	                           press(100, 250) + "wait 5\n" + press(410, 290) + "wait 30\n" +
	                           shot(game, "form.png") +
	                           "tap 136 122\nwait 10\n" + typed("dave") + OK +
	                           "tap 343 122\nwait 10\n" + typed("dave") + mailDomainKey + OK +
	                           "tap 135 179\nwait 10\n" + typed("skate4") + OK +
	                           "tap 343 179\nwait 10\n" + typed("skate4") + OK +
	                           shot(game, "filled.png") +
	                           press(437, 281) +          // register
	                           "wait 60\n" + shot(game, "registered.png") +
	                           press(307, 204) +          // log in now
	                           "wait 240\n" + shot(game, "profile.png") + "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("register.txt", script)));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	expectShots(game, "register", {"form.png", "filled.png", "registered.png", "profile.png"});

	const std::vector<std::string> requests = sandbox.requests();
	const std::vector<std::string> registered = requestsOf(requests, 11);
	ASSERT_EQ(registered.size(), 1u) << sandbox.output();
	EXPECT_EQ(registered[0].rfind("f|11|i|12|u|dave|p|skate4|e|dave@example.com|", 0), 0u) << registered[0];
	const std::vector<std::string> logins = requestsOf(requests, 15);
	ASSERT_FALSE(logins.empty());
	EXPECT_EQ(logins[0].rfind("f|15|i|12|u|dave|p|skate4|", 0), 0u) << logins[0];
	EXPECT_NE(sandbox.state().find("user\tdave\t"), std::string::npos) << sandbox.state();

	// The form draws no field of the log-in page under its own: nothing where the log-in page's fields are framed.
	EXPECT_EQ(textPoints(game.path("form.png"), 60, 92, 420, 94), 0) << "no log-in field's frame over the form's";
	EXPECT_GT(textPoints(game.path("form.png"), 40, 98, 230, 100), 20) << "the form's own fields' frames";
	// The offer to log in: its buttons, which have no title, carry their marks, a tick on yes, a cross on no.
	const std::string offer = game.path("registered.png");
	EXPECT_GT(pixelsNear(offer, YES_MARK, 250, 250, 250, 40), 50) << "the tick on yes";
	EXPECT_GT(pixelsNear(offer, NO_MARK, 250, 250, 250, 40), 50) << "the cross on no";

	// Logged in, to the chat server too, the profile page opens on the new account: its title where the form
	// had its yellow banner, and the new name.
	const std::string profile = game.path("profile.png");
	EXPECT_GT(textPoints(profile, 180, 28, 270, 40), 20) << "the profile's title";
	EXPECT_EQ(textPoints(game.path("filled.png"), 180, 28, 270, 40), 0) << "no profile before";
	EXPECT_GT(textPoints(profile, 120, 145, 170, 163), 20) << "dave's name";
	// After the login the screens ask as the new account, the fourth of the service.
	EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
	                        [](const std::string& r) { return r.find("|u|1004|") != std::string::npos; }));
}
