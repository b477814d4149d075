// A save the real game cannot write (its place taken, as in a folder that cannot be written, or a full disk)
// is told to the player on screen, in the menu's alert or the HUD's, and goes again a few seconds later; the
// save that was there keeps its bytes. A save it cannot read, kept aside before a new one is written, is told
// the same way. A replay file it cannot make is only logged.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
size_t occurrences(const std::string& text, const std::string& part)
{
	size_t n = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
		++n;
	return n;
}

//! How a save's place cannot be written. The game writes a save beside its name first ("<name>.tmp", then
//! "<name>.tmp.2" to "<name>.tmp.9" when a name is taken by what is not the game's own): folders at every one of
//! those names cannot be written through, even by the super-user, as a read-only folder's files cannot.
struct Obstacle
{
	const char* what;
	const char* reason; // as the system words it
};
const Obstacle OBSTACLES[] = {{"every place beside it taken", "File exists"}};

void block(const DemoDataGame& game, const std::string& save, const Obstacle&)
{
	std::filesystem::create_directory(game.path(save + ".tmp"));
	for (int n = 2; n <= 9; ++n)
		std::filesystem::create_directory(game.path(save + ".tmp." + std::to_string(n)));
}

//! A first run that saves the profile (the splash stores the device's language), as an earlier session would;
//! `script` may take it further (a run also saves the character's record).
bool playOnce(DemoDataGame& game, const std::string& script = "wait 200\nquit\n")
{
	return game.makeFolder() &&
	       game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " + game.inputScript("first.txt", script)) &&
	       game.wait(240) == 0 && std::filesystem::exists(game.path("gameprofile.sav"));
}

//! Points of the rectangle whose colour is near (r, g, b).
int pointsNear(const std::string& png, int x0, int y0, int x1, int y1, int r, int g, int b, int tolerance)
{
	int n = 0;
	for (const ScreenshotPixel& p : screenshotPixels(png, grid(x0, y0, x1, y1)))
		n += p.near(r, g, b, tolerance) ? 1 : 0;
	return n;
}

// The menus' alert: a dark red panel, its text white; the main menu's in the left column of the title screen and
// the options, below the title, its lines of 11 pixels over its OK; the pause menu's over the top of every page.
const int MENU_ALERT[3] = {150, 20, 20};
const int MAIN_MENU_ALERT[4] = {3, 84, 157, 234}, MAIN_MENU_ALERT_LINE = 11, MAIN_MENU_ALERT_FIRST_LINE = 87;
const int PAUSE_MENU_ALERT_TOP = 4;
int menuAlertPanel(const std::string& png)
{
	const int* a = MAIN_MENU_ALERT;
	return pointsNear(png, a[0], a[1], a[2], a[3], MENU_ALERT[0], MENU_ALERT[1], MENU_ALERT[2], 16);
}
int pauseMenuAlertPanel(const std::string& png)
{
	return pointsNear(png, 40, PAUSE_MENU_ALERT_TOP, 440, PAUSE_MENU_ALERT_TOP + 52, MENU_ALERT[0], MENU_ALERT[1],
	                  MENU_ALERT[2], 16);
}
//! The white ink of the main menu's alert's line `line` (from 0) or, without one, of its first four lines.
int menuAlertInk(const std::string& png, int line = -1)
{
	const int top = MAIN_MENU_ALERT_FIRST_LINE + MAIN_MENU_ALERT_LINE * std::max(line, 0);
	const int bottom = top + MAIN_MENU_ALERT_LINE * (line < 0 ? 4 : 1) - 1;
	return count(whiteAt(png, grid(MAIN_MENU_ALERT[0] + 2, top, MAIN_MENU_ALERT[2] - 2, bottom)));
}
} // namespace

TEST(UnsavedGame, AnOptionThatCannotBeSavedIsToldInTheMainMenuAndTheProfileKeepsItsBytes)
{
	for (const Obstacle& obstacle : OBSTACLES)
	{
		DemoDataGame game;
		ASSERT_TRUE(playOnce(game)) << obstacle.what << game.log();
		const std::string before = bytesOf(game.path("gameprofile.sav"));
		block(game, "gameprofile.sav", obstacle);
		const std::string script = "wait 200\n"
		                           "tap 240 218         # options\n"
		                           "wait 10\n"
		                           "shot " + game.path("options.png") + "\n"
		                           "tap 290 115         # sounds +: the profile is saved\n"
		                           "wait 5\n"
		                           "shot " + game.path("told.png") + "\n"
		                           "wait 600\n"
		                           "shot " + game.path("later.png") + "\n"
		                           "quit\n";
		ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                       game.inputScript("options.txt", script)));
		EXPECT_EQ(0, game.wait(240)) << obstacle.what << game.log();
		const std::string log = game.log();
		ASSERT_NE(std::string::npos, log.find("screenshot " + game.path("later.png"))) << log;

		EXPECT_EQ(0, menuAlertPanel(game.path("options.png"))) << obstacle.what << ": no alert before the save";
		EXPECT_GT(menuAlertPanel(game.path("told.png")), 2000) << obstacle.what << ": the alert is shown";
		EXPECT_GT(menuAlertInk(game.path("told.png")), 60) << obstacle.what << ": with its text";
		EXPECT_EQ(0, menuAlertPanel(game.path("later.png"))) << obstacle.what << ": and goes again";
		EXPECT_EQ(before, bytesOf(game.path("gameprofile.sav"))) << obstacle.what;
		EXPECT_EQ(1u, occurrences(log, "ERROR: " + game.path("gameprofile.sav") + " could not be saved: " +
		                                   obstacle.reason + "; what it held before is kept\n"))
		    << obstacle.what << log;
	}
}

// The start of a run saves the character's record and the profile from the main menu, which gives way to the
// loading screen at once: the HUD of the run tells it.
TEST(UnsavedGame, ARunStartThatCannotBeSavedIsToldInTheHud)
{
	DemoDataGame game;
	ASSERT_TRUE(playOnce(game)) << game.log();
	const std::string before = bytesOf(game.path("gameprofile.sav"));
	block(game, "gameprofile.sav", OBSTACLES[0]);
	const std::string script = "wait 200\n"
	                           "tap 240 118         # free ride\n"
	                           "wait 10\n"
	                           "tap 400 288         # start: the record and the profile are saved\n"
	                           "wait 130            # the load\n"
	                           "shot " + game.path("run.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("run.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("run.png"))) << game.log();

	// The HUD's alert: orange text across the middle of the screen.
	EXPECT_GT(pointsNear(game.path("run.png"), 44, 130, 436, 178, 255, 120, 60, 40), 100) << game.log();
	EXPECT_EQ(before, bytesOf(game.path("gameprofile.sav")));
}

// Garbage in the profile and in the first character's record: each is kept aside, with its bytes, as the game
// first reads it (the profile as the game starts, the record as the main menu loads), and the player is told on
// screen, in the menu and in the run's HUD.
TEST(UnsavedGame, ADamagedSaveKeptAsideIsToldInTheMainMenuAndTheHud)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string profile(690, 'g'), record(492, '\x07');
	std::ofstream(game.path("gameprofile.sav"), std::ios::binary) << profile;
	std::ofstream(game.path("tatooguy.sav"), std::ios::binary) << record;
	const std::string script = "wait 200\n"
	                           "shot " + game.path("menu.png") + "\n"
	                           "tap 80 216          # the notice read\n"
	                           "wait 10\n"
	                           "tap 240 118         # free ride\n"
	                           "wait 10\n"
	                           "tap 400 288         # start: the record is saved\n"
	                           "wait 130            # the load\n"
	                           "shot " + game.path("run.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("damaged.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	const std::string log = game.log();
	ASSERT_NE(std::string::npos, log.find("screenshot " + game.path("run.png"))) << log;

	EXPECT_GT(menuAlertPanel(game.path("menu.png")), 2000) << "the profile's alert is shown";
	EXPECT_GT(menuAlertInk(game.path("menu.png")), 60) << "with its text";
	EXPECT_GT(pointsNear(game.path("run.png"), 44, 130, 436, 178, 255, 120, 60, 40), 100) << "the record's, in the HUD";
	EXPECT_EQ(bytesOf(game.path("gameprofile.sav.damaged")), profile);
	EXPECT_EQ(bytesOf(game.path("tatooguy.sav.damaged")), record);
	EXPECT_EQ(1u, occurrences(log, "WARNING: tatooguy.sav could not be read whole: kept as tatooguy.sav.damaged\n"))
	    << log;
}

// The replay is no save of the player's: the game opens its file as it starts and records the run straight into it.
// A folder in its place cannot be opened or made: the start and the run's recording say so on one line each, the
// run goes on, and the pause menu's replay player opens with no alert; the folder keeps what it held.
TEST(UnsavedGame, WithoutAReplayFileTheRunGoesOnUnrecordedAndNothingIsTold)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	std::filesystem::create_directories(game.path("replay.sav"));
	std::ofstream(game.path("replay.sav/kept")) << "kept";
	const std::string script = std::string(TO_A_FREE_RIDE) +
	                           "wait 30\n"
	                           "tap 456 24          # pause\n"
	                           "wait 20\n"
	                           "shot " + game.path("pause.png") + "\n"
	                           "tap 240 226         # replay\n"
	                           "wait 10\n"
	                           "shot " + game.path("replay.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("replay.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	const std::string log = game.log();
	ASSERT_NE(std::string::npos, log.find("screenshot " + game.path("replay.png"))) << log;

	EXPECT_EQ(troubleLines(withoutAccelerometer(log)),
	          "ReplayManager: Can't create replay file replay.sav\n"
	          "ERROR: ReplayManager: can't record: the replay file " + game.path("replay.sav") +
	              " cannot be created: Is a directory\n");
	EXPECT_EQ(0, pauseMenuAlertPanel(game.path("pause.png")));
	EXPECT_EQ(0, pauseMenuAlertPanel(game.path("replay.png"))) << "no alert";
	EXPECT_EQ("kept", bytesOf(game.path("replay.sav/kept")));
}

// The profile and the first character's record both cut in half, as a kill or a full disk could leave them: each is
// kept aside as the game reads it, and one notice, wholly inside the alert's panel, names both with the progress
// they kept, in the HUD, however long the player stayed in the menus before the run; it goes once the run has
// shown it for its time.
TEST(UnsavedGame, TwoSavesCutInHalfAreBothNamedInsideTheHudsAlert)
{
	DemoDataGame game;
	// An earlier session's run leaves both saves whole.
	ASSERT_TRUE(playOnce(game, std::string(TO_A_FREE_RIDE) + "quit\n")) << game.log();
	ASSERT_EQ(500u, bytesOf(game.path("gameprofile.sav")).size());
	ASSERT_EQ(492u, bytesOf(game.path("tatooguy.sav")).size());
	std::filesystem::resize_file(game.path("gameprofile.sav"), 250);
	std::filesystem::resize_file(game.path("tatooguy.sav"), 246);
	const std::string script = "wait 500            # well over the notice's time in the menus\n"
	                           "tap 80 216          # the notice read\n"
	                           "wait 10\n"
	                           "tap 240 118         # free ride\n"
	                           "wait 10\n"
	                           "tap 400 288         # start\n"
	                           "wait 130            # the load\n"
	                           "shot " + game.path("run.png") + "\n"
	                           "wait 200\n"
	                           "shot " + game.path("later.png") + "\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("halves.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("later.png"))) << game.log();
	EXPECT_TRUE(std::filesystem::exists(game.path("gameprofile.sav.damaged")));
	EXPECT_TRUE(std::filesystem::exists(game.path("tatooguy.sav.damaged")));

	// The HUD's alert panel spans (8, 128) to (472, 192); the notice's orange words fill three of its four lines of
	// 16 pixels, and none run out of it.
	const std::string run = game.path("run.png");
	const int LINE = 16, TOP = 129;
	for (int line = 0; line < 4; ++line)
	{
		const int ink = pointsNear(run, 12, TOP + line * LINE, 468, TOP + (line + 1) * LINE - 1, 255, 120, 60, 40);
		if (line < 3)
			EXPECT_GT(ink, 10) << "line " << line + 1 << " of the notice";
		else
			EXPECT_EQ(ink, 0) << "line " << line + 1 << " is past the notice";
	}
	EXPECT_EQ(pointsNear(run, 0, 194, 480, 260, 255, 120, 60, 40), 0) << "no words below the panel";
	EXPECT_EQ(pointsNear(game.path("later.png"), 44, 130, 436, 222, 255, 120, 60, 40), 0) << "gone after its time";
}

// The same two saves cut short are told as garbage is, at once: the main menu names both in its alert, with the
// progress each kept, wholly inside its panel, before any run; each is kept aside with its bytes and written back
// whole. Cut in half, and cut where the longest notice of two saves names what each lost.
TEST(UnsavedGame, TwoSavesCutShortAreNamedWithTheirKeptProgressInTheMainMenuBeforeAnyRun)
{
	struct Cut
	{
		size_t profile, record;
		int lines; // of the notice in the panel
		const char *profileProgress, *recordProgress;
	};
	const Cut cuts[] = {{250, 246, 7, "only settings kept", "only decks kept"},
	                    {436, 440, 8, "only unlocked gear and characters lost", "only challenges, score and tutorial lost"}};
	for (const Cut& cut : cuts)
	{
		DemoDataGame game;
		ASSERT_TRUE(playOnce(game, std::string(TO_A_FREE_RIDE) + "quit\n")) << game.log();
		std::filesystem::resize_file(game.path("gameprofile.sav"), cut.profile);
		std::filesystem::resize_file(game.path("tatooguy.sav"), cut.record);
		const std::string profile = bytesOf(game.path("gameprofile.sav")), record = bytesOf(game.path("tatooguy.sav"));
		const std::string script = "wait 200\n"
		                           "shot " + game.path("menu.png") + "\n"
		                           "quit\n";
		ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                       game.inputScript("menu.txt", script)));
		EXPECT_EQ(0, game.wait(240)) << game.log();
		const std::string log = game.log();
		ASSERT_NE(std::string::npos, log.find("screenshot " + game.path("menu.png"))) << log;

		const std::string menu = game.path("menu.png");
		EXPECT_GT(menuAlertPanel(menu), 2000) << cut.record << ": the alert is shown";
		// The notice's white words fill its first lines, and none run past them, down to the OK.
		for (int line = 0; line < 10; ++line)
		{
			const int ink = menuAlertInk(menu, line);
			if (line < cut.lines)
				EXPECT_GT(ink, 3) << cut.record << ": line " << line + 1;
			else
				EXPECT_EQ(ink, 0) << cut.record << ": line " << line + 1 << " is past the notice";
		}
		EXPECT_EQ(bytesOf(game.path("gameprofile.sav.damaged")), profile);
		EXPECT_EQ(bytesOf(game.path("tatooguy.sav.damaged")), record);
		EXPECT_EQ(500u, bytesOf(game.path("gameprofile.sav")).size());
		EXPECT_EQ(492u, bytesOf(game.path("tatooguy.sav")).size());
		for (const std::string save : {"gameprofile.sav", "tatooguy.sav"})
			EXPECT_EQ(1u, occurrences(log, "WARNING: " + save + " could not be read whole: kept as " + save + ".damaged\n"))
			    << log;
		EXPECT_EQ(1u, occurrences(log, std::string("WARNING: gameprofile.sav's progress: ") + cut.profileProgress + "\n"))
		    << log;
		EXPECT_EQ(1u, occurrences(log, std::string("WARNING: tatooguy.sav's progress: ") + cut.recordProgress + "\n"))
		    << log;
	}
}

// The online client's trophy record (1024 bytes: its header, the account, a byte per trophy), cut short or without
// its header, is told in the main menu before any run as the game's own saves are: kept aside with its bytes, and
// written back whole with the account and the trophies it held, or, without its header, as an unbound record.
TEST(UnsavedGame, ADamagedTrophyRecordIsNamedInTheMainMenu)
{
	std::string record = std::string("_Trophy_Header_") + std::string("\x2a\0\0\0", 4) + std::string(1005, '\0');
	record[19 + 3] = 1; // trophy 3 earned, for account 42
	std::string unbound = std::string("_Trophy_Header_") + std::string("\xff\xff\xff\xff", 4) + std::string(1005, '\0');
	struct Case
	{
		const char* what;
		std::string stored, rewritten;
		const char* progress;
	};
	const Case cases[] = {{"cut short past the game's trophies", record.substr(0, 600), record, "all kept"},
	                      {"without its header", std::string(1024, 'g'), unbound, "all lost"}};
	for (const Case& c : cases)
	{
		DemoDataGame game;
		ASSERT_TRUE(game.makeFolder());
		std::ofstream(game.path("trophy.sav"), std::ios::binary) << c.stored;
		const std::string script = "wait 200\nshot " + game.path("menu.png") + "\nquit\n";
		ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                       game.inputScript("menu.txt", script)));
		EXPECT_EQ(0, game.wait(240)) << c.what << game.log();
		const std::string log = game.log();
		ASSERT_NE(std::string::npos, log.find("screenshot " + game.path("menu.png"))) << c.what << log;

		EXPECT_GT(menuAlertPanel(game.path("menu.png")), 2000) << c.what << ": the alert is shown";
		EXPECT_GT(menuAlertInk(game.path("menu.png")), 60) << c.what << ": with its text";
		EXPECT_EQ(bytesOf(game.path("trophy.sav.damaged")), c.stored) << c.what;
		EXPECT_EQ(bytesOf(game.path("trophy.sav")), c.rewritten) << c.what;
		EXPECT_EQ(1u, occurrences(log, "WARNING: trophy.sav could not be read whole: kept as trophy.sav.damaged\n"))
		    << c.what << log;
		EXPECT_EQ(1u, occurrences(log, std::string("WARNING: trophy.sav's progress: ") + c.progress + "\n")) << c.what << log;
	}
}

// Garbage in the profile's place (500 bytes no game writes) is no profile: the main menu's notice names it as all
// lost, the log says its progress is not used, and the profile written anew holds none of the garbage's bytes as
// progress (no trophy, no best result).
TEST(UnsavedGame, AGarbageProfileIsToldAsLostInTheMainMenu)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string garbage = garbageProfile();
	std::ofstream(game.path("gameprofile.sav"), std::ios::binary) << garbage;
	const std::string script = "wait 200\nshot " + game.path("menu.png") + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("menu.txt", script)));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	const std::string log = game.log();
	ASSERT_NE(std::string::npos, log.find("screenshot " + game.path("menu.png"))) << log;

	EXPECT_GT(menuAlertPanel(game.path("menu.png")), 2000) << "the alert is shown";
	EXPECT_GT(menuAlertInk(game.path("menu.png")), 60) << "with its text";
	EXPECT_EQ(1u, occurrences(log, "WARNING: gameprofile.sav's progress: all lost\n")) << log;
	EXPECT_EQ(1u, occurrences(log, "is damaged (holding no profile's header: 500 of 500 bytes): its progress is not used\n"))
	    << log;
	EXPECT_EQ(bytesOf(game.path("gameprofile.sav.damaged")), garbage);
	const std::string saved = bytesOf(game.path("gameprofile.sav"));
	ASSERT_EQ(500u, saved.size());
	EXPECT_EQ(std::string(20 + 48, '\0'), saved.substr(416, 20 + 48)) << "no trophy nor gear of the garbage's";
	EXPECT_EQ(std::string(184, '\0'), saved.substr(48, 184)) << "no best result of the garbage's";
}
