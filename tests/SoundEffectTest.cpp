// The sound effects of a run, heard where SDL's mixer writes them: the real game plays the park with SDL's disk
// audio driver, which writes every mixed buffer to a file; the HUD's pause button and an ollie's landing each put
// their sound into the mix.
#include "DemoDataGame.h"
#include "MixerRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const double PAUSE = 3100;   // Hz: the pause's tone, which no music note or other sound comes near
const double LANDING = 2600; // Hz: the tone of an ollie's landing on asphalt, which the skater's automaton plays
const int WINDOW = 1024;     // frames

//! The largest share of the frequency over the recording's windows.
double loudestShare(const std::vector<double>& samples, double frequency)
{
	double best = 0;
	for (size_t start = 0; start + WINDOW <= samples.size(); start += WINDOW / 2)
		best = std::fmax(best, shareAt(samples, start, WINDOW, frequency));
	return best;
}

//! The main menu's free ride, then the park: the script's rest once the skater's intro has ended. The left
//! channel of what the mixer played.
std::vector<double> playThePark(DemoDataGame& game, const std::string& inThePark)
{
	const std::string audio = game.scratch("audio") + "/mix.raw";
	const std::string script = "wait 200\n"
	                           "tap 240 118\n"
	                           "wait 10\n"
	                           "tap 400 288\n"
	                           "wait 270\n" +
	                           inThePark;
	EXPECT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio +
	                       " SDL_DISKAUDIODELAY=40 LANG=en_US.UTF-8 " + game.inputScript("park.txt", script)));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	const std::vector<double> left = leftChannel(audio);
	EXPECT_GT(left.size(), size_t(MIXER_RATE)) << "a second of the mix at least";
	return left;
}

// A ollies and the skater lands where it stands.
const std::string OLLIE = "down 438 278 1\n"
                          "wait 3\n"
                          "up 1\n"
                          "wait 120\n"
                          "quit\n";

TEST(SoundEffect, ThePauseButtonsSoundIsInTheMixersOutput)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::vector<double> mix = playThePark(game, "tap 456 24\n"
	                                                  "wait 60\n"
	                                                  "quit\n");
	EXPECT_GT(loudestShare(mix, PAUSE), 0.1) << "the pause's tone is in the mix";
	EXPECT_LT(loudestShare(mix, LANDING), 0.02) << "no landing without an ollie";
	EXPECT_EQ("", troubleLines(withoutDiskDriverNotice(game.log())));
}

TEST(SoundEffect, AnOllieLandsWithItsSoundInTheMixersOutput)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::vector<double> mix = playThePark(game, OLLIE);
	EXPECT_GT(loudestShare(mix, LANDING), 0.1) << "the landing's tone is in the mix";
	EXPECT_LT(loudestShare(mix, PAUSE), 0.02) << "no pause without its button";
	EXPECT_EQ("", troubleLines(withoutDiskDriverNotice(game.log())));
}

TEST(SoundEffect, WithoutATrickOrThePauseNeitherToneIsInTheMix)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::vector<double> mix = playThePark(game, "wait 125\nquit\n");
	EXPECT_LT(loudestShare(mix, PAUSE), 0.02);
	EXPECT_LT(loudestShare(mix, LANDING), 0.02);
}
} // namespace
