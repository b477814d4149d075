// The replay upload's log-in on the real game, driven by an input script, when the upload cannot start (the demo
// data has no online configuration): the failure shows as a failure, the form again with its reason under it,
// and the log says why; no progress screen waits for an upload that will not come. A period typed into the
// account's field is typed, though its code is the delete key's.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

//! From the title into a free ride, then pause, Replay, Upload: the log-in form, its account field tapped.
const std::string TO_THE_ACCOUNT_FIELD = std::string(TO_A_FREE_RIDE) +
                                         "tap 456 24          # pause\n"
                                         "wait 20\n"
                                         "tap 240 226         # replay\n"
                                         "wait 20\n"
                                         "tap 400 26          # upload: the log-in form\n"
                                         "wait 20\n"
                                         "tap 200 74          # the account's field\n"
                                         "wait 5\n";

TEST(ReplayUploadLogin, ALogInThatCannotStartShowsTheFormWithItsReasonAndSaysWhy)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string script = TO_THE_ACCOUNT_FIELD +
	                           "key a\nkey b\n"
	                           "wait 5\n"
	                           "shot " + game.path("account.png") + "\n"
	                           "tap 200 134         # the password's field\n"
	                           "wait 5\n"
	                           "key c\nkey d\n"
	                           "wait 5\n"
	                           "shot " + game.path("password.png") + "\n"
	                           "tap 130 216         # log in\n"
	                           "wait 20\n"
	                           "shot " + game.path("login.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("upload.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("login.png"))) << game.log();
	EXPECT_NE(std::string::npos, game.log().find("Replay upload: the log-in failed: ")) << game.log();
	// The keyboard follows the field pressed last: what is typed into the password stays out of the account.
	const auto accountField = grid(40, 60, 440, 90), passwordField = grid(40, 120, 440, 150);
	const int account = count(whiteAt(game.path("account.png"), accountField));
	EXPECT_GT(account, 5) << "\"ab\" in the account's field";
	EXPECT_EQ(count(whiteAt(game.path("password.png"), accountField)), account);
	EXPECT_GT(count(whiteAt(game.path("password.png"), passwordField)), count(whiteAt(game.path("account.png"), passwordField)) + 5);

	const std::string login = game.path("login.png");
	int green = 0;
	for (const ScreenshotPixel& p : screenshotPixels(login, grid(60, 153, 420, 154, 20)))
		green += p.near(60, 220, 80, 40) ? 1 : 0;
	EXPECT_GT(count(whiteAt(login, grid(40, 160, 440, 184))), 40) << "the failure written under the form";
	EXPECT_EQ(green, 0) << "no progress bar";
	const std::vector<ScreenshotPixel> button = screenshotPixels(login, {{200, 224}});
	ASSERT_EQ(button.size(), 1u);
	EXPECT_TRUE(button[0].near(60, 90, 170, 24)) << "the log-in button is there to try again " << button[0];
}

TEST(ReplayUploadLogin, APeriodTypedIntoTheAccountFieldIsTypedNotADelete)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string script = TO_THE_ACCOUNT_FIELD +
	                           "key a\n"
	                           "wait 5\n"
	                           "shot " + game.path("a.png") + "\n"
	                           "key b\nkey left\n"
	                           "wait 5\n"
	                           "key .               # shares its code with the delete key\n"
	                           "wait 5\n"
	                           "shot " + game.path("a.b.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("period.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("a.b.png"))) << game.log();
	const auto field = grid(40, 60, 440, 90);
	const int a = count(whiteAt(game.path("a.png"), field));
	EXPECT_GT(a, 5) << "the typed a";
	EXPECT_GT(count(whiteAt(game.path("a.b.png"), field)), a + 5) << "\"a.b\", not \"a\" with the b deleted";
}
