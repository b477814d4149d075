// A first career run of the real game on the demo data, driven by an input script: after the skater's intro the
// tutorial's dialogue is written in its window, a touch moves on to the first instruction window (its title and
// text read from the string table), and a touch there starts its challenge: the window shrinks to its title and the
// challenge's trick list shows beside it. An ollie on the A button then does the list's trick: the list and the
// window go, and the next instruction window comes up. Played on, every lesson is done with the keys its hints
// give; riding out of the tutorial's street during a lesson asks whether to leave it (between two lessons the
// question waits for the next one), and staying puts the skater back in it; the last window, the map's, says its
// own lesson. At the end the map icon is back, the A and B buttons wait unlit, no stray score is left, and the
// character's record notes the tutorial as seen, as it does when the player leaves through the question. The tutor
// speaks under a name written as a name.
#include "DemoDataGame.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
//! Up to the first tutorial window, with screenshots of the dialogue and the window.
std::string toTheFirstWindow(const std::string& folder)
{
	// The tutorial takes touches from a second after its start on. The intro starts once the park is loaded,
	// which takes two frames an area.
	return "wait 190            # the intro's message\n"
	       "shot " + folder + "/intro.png\n"
	       "wait 60             # the intro ends by itself; the tutorial's first dialogue box\n"
	       "shot " + folder + "/dialogue.png\n"
	       "wait 60\n"
	       "tap 240 160         # the second dialogue box\n"
	       "wait 60\n"
	       "tap 240 160         # the first instruction window\n"
	       "wait 60\n"
	       "shot " + folder + "/window.png\n";
}

//! Up to the first tutorial challenge's start, with screenshots of the dialogue, the window and the challenge.
std::string toTheFirstChallenge(const std::string& folder)
{
	return toTheFirstWindow(folder) +
	       "tap 240 160         # starts the window's challenge\n"
	       "wait 60\n"
	       "shot " + folder + "/challenge.png\n";
}

//! Then an ollie: the A button held as a thumb presses it.
std::string theFirstStepDone(const std::string& folder)
{
	return toTheFirstChallenge(folder) +
	       "down 438 278        # A\n"
	       "wait 4\n"
	       "up 438 278\n"
	       "wait 90             # landed: the trick is done\n"
	       "shot " + folder + "/done.png\n"
	       "wait 210            # the tutorial moves on two and a half seconds after\n"
	       "shot " + folder + "/next.png\n"
	       "quit\n";
}

// Touches of the HUD: the stick is held from its centre and pushed one way; A and B are thumbed by finger 1.
const std::string STICK_UP = "down 90 230\nwait 1\nmove 90 190\n";
const std::string STICK_DOWN = "down 90 230\nwait 1\nmove 90 270\n";
const std::string A_TAP = "down 438 278 1\nwait 3\nup 1\n";
const std::string B_TAP = "down 368 278 1\nwait 2\nup 1\n";
const std::string B_HOLD = "down 368 278 1\n";
//! The leave prompt's buttons.
const std::string LEAVE = "down 200 196\nwait 3\nup\n";
const std::string STAY = "down 320 196\nwait 3\nup\n";

//! From the first challenge's start to the manual lesson's: the jump and air lessons' tricks with the keys their
//! hints give, the skater braked to a stop after each, and the manuals' two windows.
std::string toTheManualLesson(const std::string& folder)
{
	return toTheFirstWindow(folder) +
	       // Jump: an ollie on A ("up" is held for the player until the skater rolls).
	       "tap 240 160\n"
	       "wait 15\n"
	       "shot " + folder + "/challenge.png\n" + A_TAP + "wait 30\n" + STICK_DOWN + "wait 40\nup\n"
	       "wait 120            # the next window, two and a half seconds after\n"
	       "tap 240 160         # starts the air lesson\n"
	       "wait 20\n" +
	       // In the air: a shuv-it (down and B) and a nose grab (up and B), each off an ollie where it stands.
	       A_TAP + STICK_DOWN + B_TAP + "up\nwait 40\n" + A_TAP + STICK_UP + B_TAP + "up\nwait 40\n"
	       "shot " + folder + "/air.png\n"
	       "wait 120            # the manuals window, then its second one\n"
	       "shot " + folder + "/manuals.png\n"
	       "tap 240 160\n"
	       "wait 30\n"
	       "tap 240 160         # starts the manual lesson\n"
	       "wait 20\n";
}

//! Every lesson's tricks with the keys its hints give, the skater braked to a stop after each. The grind lane
//! lies left of the start: the skater, pushed off, rolls into the run-out across the street and stops there as the
//! first lesson's does, rides on out of the street, stays in the tutorial when asked and is put at the lane's head,
//! ollies and holds B onto the rail set in the floor.
//! Then the map lesson, the closing dialogue and its touch.
std::string theWholeTutorial(const std::string& folder)
{
	return toTheManualLesson(folder) +
	       // A nose manual: rolling, B held with the stick up, then let go.
	       STICK_UP + "wait 6\n" + B_HOLD + "wait 3\nup\nwait 15\nup 1\nwait 2\n" + STICK_DOWN + "wait 40\nup\n"
	       "wait 120            # the grinds window, then its second one\n"
	       "shot " + folder + "/grinds.png\n"
	       "tap 240 160\n"
	       "wait 30\n"
	       "tap 240 160         # starts the grind lesson\n"
	       "wait 20\n" +
	       STICK_UP + "wait 30\nup\n" + RIDE_OUT_OF_THE_STREET +
	       "shot " + folder + "/prompt.png\n" +
	       STAY + "wait 10\n"
	       "shot " + folder + "/stay.png\n"
	       "wait 60             # the camera swings round behind the skater again\n" +
	       STICK_UP + "wait 30\nup\nwait 10\n" + A_TAP + "wait 3\n" + B_HOLD + "wait 25\n" + STICK_DOWN +
	       "wait 80\nup 1\nup\n"
	       "wait 120            # the map window\n"
	       "shot " + folder + "/map.png\n"
	       "tap 240 160         # its lesson is done at once; the skater is put back at the start\n"
	       "wait 200\n"
	       "shot " + folder + "/closing.png\n"
	       "tap 240 160\n"
	       "wait 30\n"
	       "shot " + folder + "/end.png\n"
	       "quit\n";
}

//! The character's save record, whole.
std::vector<unsigned char> fileBytes(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
//! The record's layout: the intro flag at byte 479, the tutorial flag as a little-endian 32-bit number at
//! 488, in a record of 492 bytes.
const size_t RECORD_SIZE = 492, INTRO_FLAG = 479, TUTORIAL_FLAG = 488;
//! The first character's record, which a first career run plays.
const char* const RECORD = "tatooguy.sav";

//! How many pixels of the two pictures differ, as ImageMagick counts them; -1 when it cannot compare them.
int differentPixels(const std::string& a, const std::string& b)
{
	const std::string command = "compare -metric AE '" + a + "' '" + b + "' null: 2>&1";
	std::string output;
	if (FILE* pipe = popen(command.c_str(), "r"))
	{
		char buffer[128];
		while (std::fgets(buffer, sizeof buffer, pipe))
			output += buffer;
		pclose(pipe);
	}
	return !output.empty() && std::isdigit(static_cast<unsigned char>(output[0])) ? std::atoi(output.c_str()) : -1;
}

ScreenshotPixel pixel(const std::string& png, int x, int y)
{
	const std::vector<ScreenshotPixel> p = screenshotPixels(png, {{x, y}});
	return p.empty() ? ScreenshotPixel{} : p[0];
}
//! The highest row of the rectangle that holds the HUD's yellow; -1 when none does.
int topOfYellow(const std::string& png, int x0, int x1, int y0, int y1)
{
	for (int y = y0; y < y1; ++y)
		for (const ScreenshotPixel& p : screenshotPixels(png, grid(x0, y, x1, y + 1, 1)))
			if (p.near(255, 220, 60, 50))
				return y;
	return -1;
}
//! White in the dialogue's lines right of the stick, left and right of the skater's board, whose wheels are white.
int beside(const std::string& png) { return white(png, 140, 220, 224, 244) + white(png, 258, 220, 430, 244); }
} // namespace

TEST(TutorialRun, TheTutorialsTextsAreReadAndItsFirstChallengeStartsOnATouch)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("tutorial.txt", toTheFirstChallenge(game.folder()) + "quit\n")));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	for (const char* shot : {"intro.png", "dialogue.png", "window.png", "challenge.png"})
		ASSERT_NE(std::string::npos, game.log().find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << game.log();

	// The intro's message, which its graph formats from a name and a number ("The crew: meet at the park in 5
	// minutes!"), runs on right of the board, where the tutor's shorter first words leave the window empty.
	const std::string intro = game.path("intro.png");
	EXPECT_GT(white(intro, 300, 220, 430, 244), 15) << "the end of the intro's message";
	EXPECT_GT(yellow(intro, 50, 200, 250, 216), 5) << "the speaker";
	EXPECT_EQ(white(game.path("dialogue.png"), 300, 220, 430, 244), 0) << "the tutor's words replace it";

	// The tutor's first words in the dialogue window at the bottom, the tutor's name above them, which begins
	// with a capital: its first letter stands taller than the rest.
	const std::string dialogue = game.path("dialogue.png");
	EXPECT_GT(white(dialogue, 50, 220, 430, 244), 15) << "the dialogue's text";
	EXPECT_GT(yellow(dialogue, 50, 200, 250, 216), 5) << "the speaker";
	const int capital = topOfYellow(dialogue, 48, 60, 196, 218), rest = topOfYellow(dialogue, 61, 120, 196, 218);
	ASSERT_GE(capital, 0) << "the name's first letter";
	EXPECT_LE(capital, rest - 2) << "the name's first letter is a capital";

	// The first instruction window: its title and its text; the trick list is not up yet.
	const std::string window = game.path("window.png");
	EXPECT_GT(yellow(window, 30, 92, 290, 116), 10) << "the window's title";
	EXPECT_GT(white(window, 30, 124, 290, 150), 15) << "the window's text";
	EXPECT_EQ(white(window, 312, 94, 472, 112), 0) << "no trick list yet";

	// Its challenge runs: the title stays, the text goes, the tricks to do are listed beside it.
	const std::string challenge = game.path("challenge.png");
	EXPECT_GT(yellow(challenge, 30, 92, 290, 116), 10) << "the title stays";
	EXPECT_EQ(white(challenge, 30, 124, 290, 150), 0) << "the text has gone";
	EXPECT_GT(white(challenge, 312, 94, 472, 112), 10) << "the first trick to do";
}

TEST(TutorialRun, AnOllieDoesTheFirstChallengeAndTheNextWindowComesUp)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("ollie.txt", theFirstStepDone(game.folder()))));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	for (const char* shot : {"challenge.png", "done.png", "next.png"})
		ASSERT_NE(std::string::npos, game.log().find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	// Before the ollie: the short title "Jump" and the list with its one trick.
	const std::string challenge = game.path("challenge.png");
	EXPECT_GT(white(challenge, 312, 94, 472, 112), 10) << "the trick to do";
	EXPECT_EQ(yellow(challenge, 100, 92, 290, 116), 0) << "\"Jump\" ends well left of the window's middle";

	// Done: the list and the window have gone while the skater rides on.
	const std::string done = game.path("done.png");
	EXPECT_EQ(white(done, 312, 94, 472, 112), 0) << "the list has gone";
	EXPECT_EQ(yellow(done, 30, 92, 290, 116), 0) << "the window has gone";

	// The next instruction window: its longer title "In the air" and its text; no list until it starts.
	const std::string next = game.path("next.png");
	EXPECT_GT(yellow(next, 100, 92, 290, 116), 5) << "the next window's title";
	EXPECT_GT(white(next, 30, 124, 290, 150), 15) << "the next window's text";
	EXPECT_EQ(white(next, 312, 94, 472, 112), 0) << "no trick list yet";
}

// A scripted run keeps the time of its frames, not of the wall clock: the first lesson played at most 5 frames a
// second, as on a machine too busy to keep up, shows the pictures it shows at full speed, the ollie done. (Paced
// by the wall clock, each slow frame would be worth four steps of the world and the pictures would part at once.)
TEST(TutorialRun, TheFirstLessonPlaysTheSameAtFiveFramesASecond)
{
	const std::string common = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 ";
	DemoDataGame fast, slow;
	ASSERT_TRUE(fast.makeFolder());
	ASSERT_TRUE(slow.makeFolder());
	const auto lesson = [](const std::string& folder) {
		return toTheFirstChallenge(folder) + "down 438 278\nwait 4\nup 438 278\nwait 90\nshot " + folder + "/done.png\nquit\n";
	};
	ASSERT_TRUE(fast.start(common + fast.inputScript("lesson.txt", lesson(fast.folder()))));
	ASSERT_TRUE(slow.start(common + "SKATE_MAX_FPS=5 " + slow.inputScript("lesson.txt", lesson(slow.folder()))));
	// 574 frames at 5 a second take two minutes; the bound only ends a run that is stuck.
	EXPECT_EQ(0, fast.wait(280)) << fast.log();
	EXPECT_EQ(0, slow.wait(280)) << slow.log();

	// The pictures agree but for the thin edges of the far water park over the run-out's screen, which also part
	// between two runs at the same speed (680 to 1,130 pixels of the last picture in three pairs of runs); two pictures
	// a moment apart differ in some 75,000.
	for (const char* shot : {"dialogue.png", "window.png", "challenge.png", "done.png"})
	{
		const int differing = differentPixels(fast.path(shot), slow.path(shot));
		EXPECT_GE(differing, 0) << shot << ": the two pictures cannot be compared\n" << fast.log() << slow.log();
		EXPECT_LT(differing, 2500) << shot << " at 5 frames a second";
	}
	// And what they show is the lesson done: the trick list and the window have gone.
	EXPECT_EQ(white(slow.path("done.png"), 312, 94, 472, 112), 0) << "the list has gone";
	EXPECT_EQ(yellow(slow.path("done.png"), 30, 92, 290, 116), 0) << "the window has gone";
}

TEST(TutorialRun, TheWholeTutorialIsPlayedToItsEndAndTheRecordNotesIt)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("whole.txt", theWholeTutorial(game.folder()))));
	EXPECT_EQ(0, game.wait(240)) << game.log();
	for (const char* shot : {"challenge.png", "air.png", "manuals.png", "grinds.png", "prompt.png", "stay.png", "map.png",
	                         "closing.png", "end.png"})
		ASSERT_NE(std::string::npos, game.log().find(std::string("screenshot ") + game.path(shot))) << shot << "\n" << game.log();
	EXPECT_EQ(troubleLines(withoutAccelerometer(game.log())), "");

	// While the tutorial runs the map button shows no icon.
	EXPECT_LT(pixel(game.path("challenge.png"), 416, 24).r, 200) << "no map icon during the tutorial";

	// The air lesson's two tricks done where the skater stands, the next windows come up in turn: each has
	// its title and text, and no trick list until its lesson starts.
	EXPECT_EQ(white(game.path("air.png"), 312, 94, 472, 132), 0) << "the air lesson's list has gone";
	for (const char* window : {"manuals.png", "grinds.png", "map.png"})
	{
		EXPECT_GT(yellow(game.path(window), 30, 92, 290, 116), 10) << window << ": the window's title";
		EXPECT_GT(white(game.path(window), 30, 124, 290, 150), 15) << window << ": the window's text";
		EXPECT_EQ(white(game.path(window), 312, 94, 472, 112), 0) << window << ": no trick list yet";
	}
	// The map's window tells of the map, at more length than the one-line grind lessons before it.
	EXPECT_GT(white(game.path("map.png"), 30, 148, 290, 166), 15) << "the map lesson's second line";
	EXPECT_EQ(white(game.path("grinds.png"), 30, 148, 290, 166), 0) << "the grind lesson's one line";

	// Riding out of the street during the grind lesson asks whether to leave: the question and its two
	// buttons, over a game that holds still.
	const std::string prompt = game.path("prompt.png");
	EXPECT_GT(yellow(prompt, 150, 134, 370, 160), 20) << "the question";
	EXPECT_TRUE(pixel(prompt, 156, 182).near(54, 82, 159, 24)) << "Leave " << pixel(prompt, 156, 182);
	EXPECT_TRUE(pixel(prompt, 276, 182).near(54, 82, 159, 24)) << "Stay " << pixel(prompt, 276, 182);
	// Staying puts the skater at the head of the grind lane near the street's west side: the wooden screen on the
	// street's rim there fills the left of the view, in the light of a face along x, where the start shows the
	// park.
	const std::string stay = game.path("stay.png");
	const int RIM_SCREEN[3] = {127, 82, 45};
	EXPECT_EQ(yellow(stay, 150, 134, 370, 160), 0) << "the question has gone";
	EXPECT_TRUE(pixel(stay, 20, 150).near(RIM_SCREEN[0], RIM_SCREEN[1], RIM_SCREEN[2], 24))
		<< "the street's rim on its west side " << pixel(stay, 20, 150);
	EXPECT_FALSE(pixel(game.path("challenge.png"), 20, 150).near(RIM_SCREEN[0], RIM_SCREEN[1], RIM_SCREEN[2], 24))
		<< "the park at the start";

	// The closing dialogue, seen from the start again, where the skater is put back before it.
	const std::string closing = game.path("closing.png");
	EXPECT_GT(white(closing, 140, 220, 430, 244), 15) << "the closing words, right of the stick";
	EXPECT_FALSE(pixel(closing, 20, 150).near(110, 170, 235, 24)) << "back at the start " << pixel(closing, 20, 150);

	// The end: the map icon is back, no tutorial window, list, dialogue or combo score is left, and the A and B
	// buttons wait unlit, as they were before the last lessons.
	const std::string end = game.path("end.png");
	const ScreenshotPixel icon = pixel(end, 416, 24);
	EXPECT_TRUE(icon.r > 220 && icon.g > 220 && icon.b > 220) << "the map icon " << icon;
	EXPECT_EQ(yellow(end, 30, 80, 450, 130), 0) << "no tutorial window, no combo score";
	EXPECT_LT(pixel(end, 438, 278).g, 200) << "A unlit " << pixel(end, 438, 278);
	EXPECT_LT(pixel(end, 368, 278).r, 200) << "B unlit " << pixel(end, 368, 278);
	EXPECT_GT(pixel(end, 438, 278).g, pixel(end, 438, 278).r + 40) << "A shows " << pixel(end, 438, 278);
	EXPECT_GT(pixel(end, 368, 278).r, pixel(end, 368, 278).g + 40) << "B shows " << pixel(end, 368, 278);
	EXPECT_EQ(white(end, 312, 94, 472, 112), 0) << "no trick list";
	EXPECT_EQ(beside(end), 0) << "no dialogue";

	// The record says the intro was shown and the tutorial seen.
	const std::vector<unsigned char> record = fileBytes(game.path(RECORD));
	ASSERT_EQ(record.size(), RECORD_SIZE);
	EXPECT_EQ(record[INTRO_FLAG], 1);
	EXPECT_EQ(std::vector<unsigned char>(record.begin() + TUTORIAL_FLAG, record.end()),
	          (std::vector<unsigned char>{1, 0, 0, 0}));
}

// A player who never brakes: the first lesson pushes the skater off and it rolls on after its ollie, into the
// run-out across the street, which stops it short of the bowl; the next lessons' windows come up over the street
// with no question whether to leave over them, and the air lesson is done where the skater stopped.
TEST(TutorialRun, ASkaterLeftRollingStaysInTheStreetAndNoQuestionComesOverTheNextLessons)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string folder = game.folder();
	const std::string script = toTheFirstWindow(folder) + "tap 240 160\nwait 15\n" + A_TAP +
	                           "wait 400            # rolled on into the run-out; the next window is up\n"
	                           "shot " + folder + "/air-window.png\n"
	                           "tap 240 160         # starts the air lesson\n"
	                           "wait 20\n" +
	                           A_TAP + STICK_DOWN + B_TAP + "up\nwait 40\n" + A_TAP + STICK_UP + B_TAP + "up\n"
	                           "wait 300            # and on: the manuals window\n"
	                           "shot " + folder + "/manuals.png\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("rolling.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("manuals.png"))) << game.log();
	for (const char* window : {"air-window.png", "manuals.png"})
	{
		const std::string shot = game.path(window);
		EXPECT_GT(yellow(shot, 30, 92, 290, 116), 10) << window << ": the next lesson's title";
		EXPECT_GT(white(shot, 30, 124, 290, 150), 15) << window << ": its text";
		EXPECT_EQ(yellow(shot, 150, 134, 370, 160), 0) << window << ": no question whether to leave";
		EXPECT_FALSE(pixel(shot, 156, 182).near(54, 82, 159, 24)) << window << ": no Leave button";
	}
}

TEST(TutorialRun, LeavingThroughThePromptEndsTheTutorialAndTheRecordNotesIt)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// The first lesson pushes the skater off into the street's run-out; the stick rides it on out of the street.
	const std::string script = toTheFirstChallenge(game.folder()) + RIDE_OUT_OF_THE_STREET + "shot " + game.path("prompt.png") + "\n" +
	                           LEAVE + "wait 30\nshot " + game.path("left.png") + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("leave.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("left.png"))) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");
	ASSERT_GT(yellow(game.path("prompt.png"), 150, 134, 370, 160), 20) << "the question";

	const std::string left = game.path("left.png");
	EXPECT_EQ(yellow(left, 30, 92, 290, 116), 0) << "the tutorial's window has gone";
	EXPECT_EQ(white(left, 312, 94, 472, 112), 0) << "and its list";
	EXPECT_EQ(yellow(left, 150, 134, 370, 160), 0) << "and the question";
	const ScreenshotPixel icon = pixel(left, 416, 24);
	EXPECT_TRUE(icon.r > 220 && icon.g > 220 && icon.b > 220) << "the map icon is back " << icon;
	const std::vector<unsigned char> record = fileBytes(game.path(RECORD));
	ASSERT_EQ(record.size(), RECORD_SIZE);
	EXPECT_EQ(std::vector<unsigned char>(record.begin() + TUTORIAL_FLAG, record.end()),
	          (std::vector<unsigned char>{1, 0, 0, 0}));
}

namespace
{
//! A held touch on a button of the HUD (its buttons answer the touch's release).
std::string press(int x, int y)
{
	return "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 3\nup\n";
}
//! The "?" button beside the map button.
const int AGAIN_X = 372, AGAIN_Y = 24;
} // namespace

TEST(TutorialRun, ATappedTrickLineShowsItsKeysAndATapMoreItsNameAgain)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string script = toTheFirstChallenge(game.folder()) + press(TRICK_LINE_X, TRICK_LINE_Y) + "wait 10\nshot " +
	                           game.path("keys.png") + "\n" + press(TRICK_LINE_X, TRICK_LINE_Y) + "wait 10\nshot " +
	                           game.path("name.png") + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("keys.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("name.png"))) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	// The jump lesson's one trick: its name in white, no hint.
	const std::string challenge = game.path("challenge.png");
	EXPECT_GT(white(challenge, 312, 94, 472, 112), 10) << "the trick's name";
	EXPECT_EQ(green(challenge, 312, 94, 472, 112), 0) << "no key hint before the tap";
	// Tapped: "Keys: a" in green in the name's place (the ollie is the A button).
	const std::string keys = game.path("keys.png");
	EXPECT_GT(green(keys, 312, 94, 472, 112), 10) << "the key hint";
	EXPECT_EQ(white(keys, 312, 94, 472, 112), 0) << "the name has given way";
	// Tapped again: the name is back.
	const std::string name = game.path("name.png");
	EXPECT_GT(white(name, 312, 94, 472, 112), 10) << "the trick's name again";
	EXPECT_EQ(green(name, 312, 94, 472, 112), 0) << "the hint has gone";
}

TEST(TutorialRun, TheQuestionButtonShowsTheLessonsInstructionsAgainAndATouchGoesBackToIt)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string script = toTheFirstChallenge(game.folder()) + press(AGAIN_X, AGAIN_Y) + "wait 30\nshot " +
	                           game.path("again.png") + "\nwait 60\ntap 240 160\nwait 30\nshot " +
	                           game.path("back.png") + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("again.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("back.png"))) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	// While the lesson runs only its title shows, and the trick list.
	const std::string challenge = game.path("challenge.png");
	ASSERT_EQ(white(challenge, 30, 124, 290, 150), 0) << "the lesson's text is put away";
	// "?": the window's text is back and the list is put away while it is read.
	const std::string again = game.path("again.png");
	EXPECT_GT(yellow(again, 30, 92, 290, 116), 10) << "the window's title";
	EXPECT_GT(white(again, 30, 124, 290, 150), 15) << "the window's text again";
	EXPECT_EQ(white(again, 312, 94, 472, 112), 0) << "no trick list while it is read";
	// A touch goes back to the lesson: the text goes, the list comes back.
	const std::string back = game.path("back.png");
	EXPECT_EQ(white(back, 30, 124, 290, 150), 0) << "the text has gone again";
	EXPECT_GT(white(back, 312, 94, 472, 112), 10) << "the trick list is back";
}

//! The balance gauge's marks over the skater, in their own orange.
int gauge(const std::string& png) { return countNear(png, 170, 56, 310, 72, 255, 200, 0, 30); }

TEST(TutorialRun, AManualStartedAsTheManualLessonEndsTakesItsGaugeAwayWhenTheGrindsWindowComes)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// With the keyboard: W pushes, K (B) held makes the lesson's nose manual. K pressed again two and a half
	// seconds later starts a second manual as the tutorial moves on to the grinds window and holds the game
	// still; K stays down under the window.
	const std::string script = toTheManualLesson(game.folder()) +
	                           "keydown w\nwait 6\nkeydown k\nwait 10\nshot " + game.path("manual.png") +
	                           "\nwait 30\nkeyup k\nwait 78\nkeydown k\nwait 30\nshot " + game.path("grinds.png") +
	                           "\ntap 240 160\nwait 30\ntap 240 160\nwait 40\nshot " + game.path("lesson.png") + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("manual.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("lesson.png"))) << game.log();

	ASSERT_GT(gauge(game.path("manual.png")), 10) << "the lesson's manual shows its gauge";
	const std::string grinds = game.path("grinds.png");
	ASSERT_GT(yellow(grinds, 30, 92, 290, 116), 10) << "the grinds window's title";
	EXPECT_EQ(gauge(grinds), 0) << "no gauge over the window";
	EXPECT_EQ(gauge(game.path("lesson.png")), 0) << "nor once the grind lesson runs: the manual is over";
}

TEST(TutorialRun, SkipEndsTheTutorialOfACharacterWhenAnotherHasDoneItAndTheRecordNotesIt)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	// The first character leaves the tutorial through the question; its record, with the tutorial seen, is
	// then taken as the second character's, and the first plays again without one.
	const std::string leave = toTheFirstChallenge(game.folder()) + RIDE_OUT_OF_THE_STREET + LEAVE + "wait 30\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("leave.txt", leave)));
	ASSERT_EQ(0, game.wait(180)) << game.log();
	std::filesystem::rename(game.path(RECORD), game.path("rockgirl.sav"));

	const std::string skip = "wait 240\nshot " + game.path("offered.png") + "\n" + press(316, 22) + "wait 30\nshot " +
	                         game.path("skipped.png") + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("skip.txt", skip)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("skipped.png"))) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	// The tutorial's first words, with "Skip" offered at the top.
	const std::string offered = game.path("offered.png");
	EXPECT_GT(white(offered, 50, 220, 430, 244), 15) << "the dialogue's text";
	EXPECT_TRUE(pixel(offered, 288, 12).near(60, 90, 170, 40)) << "the Skip button " << pixel(offered, 288, 12);
	// Skipped: no dialogue, no Skip, the map icon back; the record notes the tutorial as seen.
	const std::string skipped = game.path("skipped.png");
	EXPECT_EQ(beside(skipped), 0) << "no dialogue";
	EXPECT_FALSE(pixel(skipped, 288, 12).near(60, 90, 170, 40)) << "no Skip button";
	const ScreenshotPixel icon = pixel(skipped, 416, 24);
	EXPECT_TRUE(icon.r > 220 && icon.g > 220 && icon.b > 220) << "the map icon is back " << icon;
	const std::vector<unsigned char> record = fileBytes(game.path(RECORD));
	ASSERT_EQ(record.size(), RECORD_SIZE);
	EXPECT_EQ(std::vector<unsigned char>(record.begin() + TUTORIAL_FLAG, record.end()),
	          (std::vector<unsigned char>{1, 0, 0, 0}));
}

namespace
{
//! The skater's positions as the development key V prints them, in order.
std::vector<std::vector<float>> printedPositions(const std::string& log)
{
	std::vector<std::vector<float>> at;
	std::istringstream lines(log);
	std::string line;
	while (std::getline(lines, line))
	{
		float x, y, z;
		if (std::sscanf(line.c_str(), "(%f, %f, %f)", &x, &y, &z) == 3)
			at.push_back({x, y, z});
	}
	return at;
}
} // namespace

// The question comes up as the skater rides out of the street onto the sun deck, and holds the game still. Leaving
// there leaves the skater on the deck's floor where the question held it, with the whole HUD; the stick, let go to
// answer, then pushes it on. It used to roll on at the pace it rode out of the street with and off the deck's open
// east edge within two seconds, before the player's hand was back on the stick.
TEST(TutorialRun, LeavingWhereTheStreetEndsStopsTheSkaterOnTheParkWithTheWholeHudAndTheStickPushesItOn)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string script = std::string(LEAVE_THE_TUTORIAL) + "key v\nwait 150\nkey v\nshot " + game.path("left.png") +
	                           "\ndown 90 230\nwait 1\nmove 90 190\nwait 40\nkey v\nup\nwait 3\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("edge.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("left.png"))) << game.log();
	const std::vector<std::vector<float>> places = printedPositions(game.log());
	ASSERT_EQ(places.size(), 3u) << game.log();

	// Five seconds on it stands where the question held it, on the sun deck's floor, east of the street.
	const std::vector<float>& held = places[0];
	const std::vector<float>& at = places[1];
	EXPECT_NEAR(at[0], held[0], 1.0f) << "where the question held it";
	EXPECT_NEAR(at[1], held[1], 1.0f) << "where the question held it";
	EXPECT_NEAR(at[2], 0.0f, 1.0f) << "on the floor, not falling: " << at[0] << " " << at[1] << " " << at[2];
	EXPECT_GT(at[0], 2000.0f) << "out of the street";
	EXPECT_LT(at[0], 4000.0f) << "on the sun deck";
	EXPECT_GT(at[1], 1000.0f) << "on the sun deck";
	EXPECT_LT(at[1], 2000.0f) << "on the sun deck";
	// The stick pushes it on.
	const std::vector<float>& pushed = places[2];
	EXPECT_GT(std::hypot(pushed[0] - at[0], pushed[1] - at[1]), 300.0f) << "pushed on";
	EXPECT_NEAR(pushed[2], 0.0f, 1.0f) << "on the floor";
	const std::string left = game.path("left.png");
	EXPECT_EQ(countNear(left, 150, 200, 330, 260, 110, 170, 235, 30), 0) << "floor under it, no sky";
	// The HUD whole: the stick's pad, A green, B red, the map icon, the music button.
	EXPECT_GT(countNear(left, 80, 220, 100, 240, 255, 255, 255, 40), 50) << "the stick's knob";
	EXPECT_GT(pixel(left, 438, 278).g, pixel(left, 438, 278).r + 40) << "A " << pixel(left, 438, 278);
	EXPECT_GT(pixel(left, 368, 278).r, pixel(left, 368, 278).g + 40) << "B " << pixel(left, 368, 278);
	const ScreenshotPixel icon = pixel(left, 416, 24);
	EXPECT_TRUE(icon.r > 220 && icon.g > 220 && icon.b > 220) << "the map icon " << icon;
	EXPECT_GT(countNear(left, 406, 48, 474, 70, 60, 90, 170, 40), 100) << "the music button";
}

// The question whether to leave comes only while a lesson runs: the first lesson's ollie, done as the skater rides
// out of the street, lands out there with the lesson over, and no question comes; the next lesson, started out
// there, asks it at once.
TEST(TutorialRun, TheQuestionWhetherToLeaveComesOnlyWhileALessonRuns)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string folder = game.folder();
	const std::string script = toTheFirstChallenge(folder) + TOWARDS_THE_STREETS_END + A_TAP +
	                           "wait 50\n"
	                           "key v\n"
	                           "shot " + folder + "/out.png\n"
	                           "wait 70\n"
	                           "up\n"
	                           "wait 10\n"
	                           "shot " + folder + "/window.png\n"
	                           "tap 240 160         # starts the air lesson\n"
	                           "wait 30\n"
	                           "shot " + folder + "/asked.png\n"
	                           "quit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
	                       game.inputScript("between.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + game.path("asked.png"))) << game.log();

	const std::vector<std::vector<float>> places = printedPositions(game.log());
	ASSERT_EQ(places.size(), 1u) << game.log();
	EXPECT_GT(places[0][0], 2500.0f) << "out of the street, on the sun deck";
	const std::string out = game.path("out.png");
	EXPECT_EQ(white(out, 312, 94, 472, 112), 0) << "the lesson is over: its list has gone";
	EXPECT_EQ(yellow(out, 150, 134, 370, 160), 0) << "no question";
	const std::string window = game.path("window.png");
	EXPECT_GT(yellow(window, 30, 92, 290, 116), 10) << "the next lesson's window";
	EXPECT_EQ(yellow(window, 150, 134, 370, 160), 0) << "no question over it";
	const std::string asked = game.path("asked.png");
	EXPECT_GT(yellow(asked, 150, 134, 370, 160), 20) << "the question, as the next lesson starts";
	EXPECT_TRUE(pixel(asked, 156, 182).near(54, 82, 159, 24)) << "Leave " << pixel(asked, 156, 182);
}

// A first run: the lesson "Jump" started, the skater pushed off up the street towards the run-out across it, and
// the ollie done as it nears the run-out, a little before, or right at it: the ollie does not carry the skater
// over the run-out into the bowl, nor anywhere out of the street; it ends on the street's floor.
TEST(TutorialRun, TheFirstLessonsOllieKeepsTheSkaterInTheStreetAndOnTheGround)
{
	const int olliesAfter[] = {40, 60, 80};
	const size_t count = sizeof olliesAfter / sizeof olliesAfter[0];
	DemoDataGame games[count];
	for (size_t i = 0; i < count; ++i)
	{
		ASSERT_TRUE(games[i].makeFolder());
		std::string script = "wait 250\ntap 240 160\nwait 60\ntap 240 160\nwait 60\ntap 240 160\nwait 60\ntap 240 160\n"
		                     "wait " + std::to_string(olliesAfter[i]) + "\nkey l\n";
		for (int print = 0; print < 30; ++print)
			script += "wait 10\nkey v\n";
		script += "quit\n";
		ASSERT_TRUE(games[i].start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
		                           games[i].inputScript("ollie.txt", script)));
	}
	// The run-out's south face, and the street's edges.
	const float RUN_OUT_Y = 1700, STREET_EDGE = 2000;
	for (size_t i = 0; i < count; ++i)
	{
		EXPECT_EQ(0, games[i].wait(180)) << games[i].log();
		const std::vector<std::vector<float>> at = printedPositions(games[i].log());
		ASSERT_EQ(at.size(), 30u) << games[i].log();
		for (const std::vector<float>& p : at)
		{
			EXPECT_LT(p[1], RUN_OUT_Y) << "ollie after " << olliesAfter[i] << ": (" << p[0] << ", " << p[1] << ", " << p[2] << ")";
			EXPECT_LT(std::fabs(p[0]), STREET_EDGE) << "ollie after " << olliesAfter[i];
			EXPECT_GT(p[2], -1.0f) << "ollie after " << olliesAfter[i] << ": not below the street's floor";
		}
		EXPECT_NEAR(at.back()[2], 0.0f, 1.0f) << "ollie after " << olliesAfter[i] << ": on the ground at the end";
	}
}

namespace
{
//! The street's rim: its sides where it meets nothing, at x = -2000 and y = -2000 and beyond the pipe and the bowl.
const float STREET_RIM = 2000;
//! Prints in a row at one place that tell a game held still (by a window or the question) or a skater stopped.
const size_t HELD_PRINTS = 6;

//! A ride of the skater: the stick held left (negative) or right `turn` frames, then up for `frames` frames with A
//! tapped on the `ollies` frames, and let go after `pushFor` frames (never: 0); its place printed every 5 frames.
struct StreetRide
{
	const char* name;
	int turn;
	int frames;
	std::vector<int> ollies;
	int pushFor;
};

std::string ridden(const StreetRide& ride)
{
	std::string script = "down 90 230\nwait 1\n";
	if (ride.turn != 0)
		script += std::string(ride.turn > 0 ? "move 130 230" : "move 50 230") + "\nwait " +
		          std::to_string(std::abs(ride.turn)) + "\n";
	script += "move 90 190\n";
	for (int frame = 1; frame <= ride.frames; ++frame)
	{
		if (std::count(ride.ollies.begin(), ride.ollies.end(), frame))
			script += "tap 438 278 1\n";
		if (frame == ride.pushFor)
			script += "up\n";
		script += "wait 1\n" + std::string(frame % 5 == 0 ? "key v\n" : "");
	}
	return script + "up\nwait 2\n";
}

//! What every ride must keep to: the skater never goes past the street's rim or below its floor, and wherever it
//! is held still it stands on the floor, never in the air.
void expectHeldInTheStreet(const std::vector<std::vector<float>>& at, const std::string& ride)
{
	size_t still = 0;
	for (size_t i = 0; i < at.size(); ++i)
	{
		const std::vector<float>& p = at[i];
		const std::string where = ride + " at (" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " +
		                          std::to_string(p[2]) + ")";
		EXPECT_GT(p[0], -STREET_RIM) << where << ": past the street's west side";
		EXPECT_GT(p[1], -STREET_RIM) << where << ": past the street's south side";
		EXPECT_GT(p[2], -1.0f) << where << ": below the street's floor";
		still = i > 0 && p == at[i - 1] ? still + 1 : 0;
		if (still + 1 >= HELD_PRINTS)
		{
			EXPECT_NEAR(p[2], 0.0f, 1.0f) << where << ": held still in the air";
		}
	}
}
} // namespace

// The street the tutorial is played in ends in a rim wherever it meets nothing. A first lesson's skater, pushed off
// into the run-out and turned along it, left towards the street's west side or straight on, rides on at the rim or
// ollies three times as it nears it (an ollie flies it at the rim, its screen higher than any ollie): it never
// leaves the street over its edge, and the next lesson's window, which holds the game, holds it on the floor. The
// ollies used to fly it over the west edge, where the window held it in the sky.
TEST(TutorialRun, NoRideOrOllieCarriesTheFirstLessonsSkaterOffTheStreet)
{
	const StreetRide rides[] = {
	    {"turned left, ollies", -20, 240, {30, 60, 90}, 0},
	    {"turned left, ridden", -20, 240, {}, 0},
	    {"straight on, ollies", 0, 240, {30, 60, 90}, 0},
	};
	const size_t count = sizeof rides / sizeof rides[0];
	DemoDataGame games[count];
	for (size_t i = 0; i < count; ++i)
	{
		ASSERT_TRUE(games[i].makeFolder());
		const std::string script =
		    "wait 310\ntap 240 160\nwait 60\ntap 240 160\nwait 60\ntap 240 160\nwait 60\n" + ridden(rides[i]) + "quit\n";
		ASSERT_TRUE(games[i].start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SKATE_START=park LANG=en_US.UTF-8 " +
		                           games[i].inputScript("rim.txt", script)));
	}
	for (size_t i = 0; i < count; ++i)
	{
		EXPECT_EQ(0, games[i].wait(240)) << games[i].log();
		const std::vector<std::vector<float>> at = printedPositions(games[i].log());
		ASSERT_EQ(at.size(), 48u) << games[i].log();
		expectHeldInTheStreet(at, rides[i].name);
		// The ollie did the lesson: the next one's window came up and held the game.
		if (!rides[i].ollies.empty())
		{
			EXPECT_EQ(at[at.size() - HELD_PRINTS], at.back()) << rides[i].name << ": the next lesson's window";
		}
	}
}

// In a free ride the same rim holds a skater on every side and at every corner of the street: ridden into on the
// north side and on along the rim round the north-west, south-west and south-east corners; ollied at on the west
// and south sides and south of the pipe; and flown at at the fastest pace the park gives, down from the east
// quarter pipe's vert and west across the pipe and the street with ollies. Before the rim each of them went over
// an edge.
TEST(TutorialRun, TheStreetsRimHoldsAFreeRiderOnEverySideAndAtEveryCorner)
{
	const std::string toTheStreetSpot = "down 416 24\nwait 3\nup\nwait 20\ndown 135 222\nwait 3\nup\nwait 60\n";
	const std::string toTheKickerSpot = "down 416 24\nwait 3\nup\nwait 20\ndown 263 176\nwait 3\nup\nwait 60\n";
	const std::string toThePipeSpot = "down 416 24\nwait 3\nup\nwait 20\ndown 300 232\nwait 3\nup\nwait 60\n";
	struct Leg
	{
		std::string from;
		StreetRide ride;
	};
	const std::vector<Leg> legs[] = {
	    {{toTheStreetSpot, {"north side and round three corners", 0, 480, {}, 0}},
	     {toThePipeSpot, {"flown at from the pipe's vert", 67, 300, {230, 260, 290}, 40}}},
	    {{toTheStreetSpot, {"west side, ollies", -67, 150, {10, 30, 50, 70}, 80}},
	     {toTheStreetSpot, {"south side, ollies", 133, 200, {40, 60, 80, 100}, 110}},
	     {toTheKickerSpot, {"east side south of the pipe, ollies", 125, 220, {50, 70, 90, 110}, 120}}},
	};
	const size_t count = sizeof legs / sizeof legs[0];
	DemoDataGame games[count];
	for (size_t i = 0; i < count; ++i)
	{
		ASSERT_TRUE(games[i].makeFolder());
		std::string script = TO_A_FREE_RIDE;
		for (const Leg& leg : legs[i])
			script += leg.from + ridden(leg.ride);
		ASSERT_TRUE(games[i].start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
		                           games[i].inputScript("rim.txt", script + "quit\n")));
	}
	for (size_t i = 0; i < count; ++i)
	{
		EXPECT_EQ(0, games[i].wait(300)) << games[i].log();
		const std::vector<std::vector<float>> at = printedPositions(games[i].log());
		size_t first = 0;
		for (const Leg& leg : legs[i])
		{
			const size_t prints = static_cast<size_t>(leg.ride.frames / 5);
			ASSERT_LE(first + prints, at.size()) << games[i].log();
			expectHeldInTheStreet(std::vector<std::vector<float>>(at.begin() + first, at.begin() + first + prints),
			                      leg.ride.name);
			first += prints;
		}
		EXPECT_EQ(first, at.size()) << games[i].log();
	}
}
