// The HUD's music panel on the real game, driven by an input script: its button opens it with the playing
// song's title, its forward button steps to the next song's title and its rewind button back to the one before,
// its pause button (two bars) stops the music and its play button goes on with the same song, heard in what SDL's
// disk audio driver wrote of the mix, and its list button opens the pause menu's playlist page. The map, opened
// over the open panel, shows none of the panel's words while the game goes on pushing the song's title, and
// gives the panel back when it closes.
#include "DemoDataGame.h"
#include "MixerRecording.h"
#include "ScreenChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
std::string press(int x, int y)
{
	return "down " + std::to_string(x) + " " + std::to_string(y) + "\nwait 3\nup\nwait 20\n";
}

//! Which points of the panel's title line show the title's yellow.
std::vector<bool> titleInk(const std::string& png)
{
	std::vector<bool> ink;
	for (const ScreenshotPixel& p : screenshotPixels(png, grid(130, 152, 350, 172, 1)))
		ink.push_back(p.near(255, 220, 60, 60));
	return ink;
}

// The demo songs: song n goes up and down a major arpeggio on a root n - 1 semitones above 110 Hz in the left
// channel, each note 0.4 s.
const int SONGS = 16;
const double STEPS[] = {1.0, 1.25, 1.5, 2.0, 0.75};
const int WINDOW = 4096, STRIDE = 2048; // samples: about 0.19 s and 0.09 s
const double NOTE = 0.15;               // the least share of a window's energy that is a note

//! How much of the window from `start` is one of song `song`'s notes.
double songShare(const std::vector<double>& mix, size_t start, int song)
{
	double best = 0;
	for (double step : STEPS)
		best = std::max(best, shareAt(mix, start, WINDOW, 110.0 * std::pow(2.0, (song - 1) / 12.0) * step));
	return best;
}

//! For each window of the mix, the songs whose notes it holds (one note can belong to several songs); empty
//! where no song plays (silence, or only the park's other sounds).
std::vector<std::set<int>> songsHeard(const std::vector<double>& mix)
{
	std::vector<std::set<int>> heard;
	for (size_t start = 0; start + WINDOW <= mix.size(); start += STRIDE)
	{
		double shares[SONGS + 1] = {};
		for (int song = 1; song <= SONGS; ++song)
			shares[song] = songShare(mix, start, song);
		const double loudest = *std::max_element(shares + 1, shares + SONGS + 1);
		std::set<int> songs;
		for (int song = 1; song <= SONGS && loudest >= NOTE; ++song)
			if (shares[song] >= 0.6 * loudest)
				songs.insert(song);
		heard.push_back(songs);
	}
	return heard;
}

//! The songs that hold every note heard in windows [from, to).
std::set<int> songsOfEveryNote(const std::vector<std::set<int>>& heard, size_t from, size_t to)
{
	std::set<int> songs;
	for (int song = 1; song <= SONGS; ++song)
		songs.insert(song);
	for (size_t i = from; i < to && i < heard.size(); ++i)
		if (!heard[i].empty())
		{
			std::set<int> both;
			std::set_intersection(songs.begin(), songs.end(), heard[i].begin(), heard[i].end(),
			                      std::inserter(both, both.begin()));
			songs = both;
		}
	return songs;
}
} // namespace

TEST(MusicPanelRun, TheHudsPanelShowsTheSongStepsOnAndOpensThePlaylist)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string closed = game.path("closed.png"), open = game.path("open.png"), next = game.path("next.png"),
	                  list = game.path("list.png");
	const std::string script = std::string(TO_A_FREE_RIDE) + "shot " + closed + "\n" + press(440, 60) + // Music
	                           "shot " + open + "\n" + press(286, 202) +                                   // >>
	                           "shot " + next + "\n" + press(332, 202) +                                   // List
	                           "shot " + list + "\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("music.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + list)) << game.log();
	EXPECT_EQ(troubleLines(game.log()), "");

	// Closed, the panel shows no title; open, a title; the next song's title differs from it.
	EXPECT_EQ(count(titleInk(closed)), 0);
	const std::vector<bool> first = titleInk(open), second = titleInk(next);
	EXPECT_GT(count(first), 40) << "the song's title";
	EXPECT_GT(count(second), 40) << "the next song's title";
	EXPECT_NE(first, second) << "forward steps to another song";
	EXPECT_GT(count(whiteAt(open, grid(130, 190, 350, 212))), 20) << "the panel's buttons carry their words";

	// The list button: the pause menu on its playlist page, its add-all button labelled.
	EXPECT_GT(count(whiteAt(list, grid(24, 8, 200, 26))), 10) << "Add all songs";
}

TEST(MusicPanelRun, RewindGoesBackAPausedSongIsSilentAndPlayGoesOnWithIt)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string audio = game.scratch("audio") + "/mix.raw";
	const std::string open = game.path("open.png"), next = game.path("next.png"), back = game.path("back.png"),
	                  paused = game.path("paused.png");
	// The pause lasts 100 frames (3.3 s), less than the 4 s an idle panel stays open.
	const std::string script = std::string(TO_A_FREE_RIDE) + press(440, 60) + "shot " + open + "\n" + // Music
	                           press(286, 202) + "shot " + next + "\n" +                                // >>
	                           press(146, 202) + "shot " + back + "\n" +                                // <<
	                           "down 244 202\nwait 3\nup\nwait 100\nshot " + paused + "\n" +              // ||
	                           press(196, 202) + "wait 40\nquit\n";                                     // Play
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio +
	                       " SDL_DISKAUDIODELAY=40 LANG=en_US.UTF-8 " + game.inputScript("music.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + paused)) << game.log();
	EXPECT_EQ(troubleLines(withoutDiskDriverNotice(game.log())), "");

	// Rewind shows the title forward left; the pause button shows its two white bars on the button's blue.
	const std::vector<bool> first = titleInk(open);
	EXPECT_GT(count(first), 40) << "the song's title";
	EXPECT_NE(titleInk(next), first) << "forward steps to another song";
	EXPECT_EQ(titleInk(back), first) << "rewind steps back to the first song";
	const std::vector<ScreenshotPixel> face = screenshotPixels(paused, {{238, 202}, {244, 202}, {250, 202}});
	ASSERT_EQ(face.size(), 3u);
	EXPECT_TRUE(face[0].near(255, 255, 255, 40)) << "the pause sign's left bar: " << face[0];
	EXPECT_FALSE(face[1].near(255, 255, 255, 80)) << "between the bars: " << face[1];
	EXPECT_TRUE(face[2].near(255, 255, 255, 40)) << "the pause sign's right bar: " << face[2];

	// The mix: songs, then the pause (the last stretch without a song longer than a change of notes: a second and a
	// half at least), then the song again up to the end; the notes just before the pause and those after it are of
	// one song.
	const std::vector<std::set<int>> heard = songsHeard(leftChannel(audio));
	const size_t second = MIXER_RATE / STRIDE;
	size_t end = heard.size();
	while (end > 0 && heard[end - 1].empty())
		--end;
	ASSERT_GT(end, 0u) << "songs in the mix";
	EXPECT_GT(end, heard.size() - second) << "a song plays to the end";
	// The pause: the last run of windows without a song that is longer than a change of notes.
	const size_t noteChange = 4;
	size_t pauseStart = end, pauseEnd = end;
	while (pauseStart > 0 && pauseEnd - pauseStart < noteChange)
	{
		pauseEnd = pauseStart;
		while (pauseEnd > 0 && !heard[pauseEnd - 1].empty())
			--pauseEnd;
		pauseStart = pauseEnd;
		while (pauseStart > 0 && heard[pauseStart - 1].empty())
			--pauseStart;
	}
	ASSERT_GT(pauseStart, 0u) << "a song before the pause";
	EXPECT_GT(pauseEnd - pauseStart, 3 * second / 2) << "no song while paused";
	const std::set<int> before = songsOfEveryNote(heard, pauseStart > second / 2 ? pauseStart - second / 2 : 0, pauseStart);
	const std::set<int> after = songsOfEveryNote(heard, pauseEnd, pauseEnd + second);
	std::set<int> both;
	std::set_intersection(before.begin(), before.end(), after.begin(), after.end(), std::inserter(both, both.begin()));
	EXPECT_FALSE(after.empty()) << "one song's notes after the pause";
	EXPECT_FALSE(both.empty()) << "the same song before and after the pause";
}

TEST(MusicPanelRun, TheMapOpenedOverThePanelShowsNoneOfItsWordsAndGivesItBack)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string open = game.path("open.png"), map = game.path("map.png"), closed = game.path("closed.png");
	// The map is up across the first whole second of the panel, when the game pushes the title again; it closes
	// before the idle panel would.
	const std::string script = std::string(TO_A_FREE_RIDE) + press(440, 60) + "shot " + open + "\n" + // Music
	                           press(416, 24) + "wait 10\nshot " + map + "\n" +                         // the map
	                           press(430, 295) + "shot " + closed + "\nquit\n";                         // Close
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("map.txt", script)));
	EXPECT_EQ(0, game.wait(180)) << game.log();
	ASSERT_NE(std::string::npos, game.log().find("screenshot " + closed)) << game.log();

	const std::vector<bool> title = titleInk(open);
	EXPECT_GT(count(title), 40) << "the song's title on the open panel";
	EXPECT_GT(countNear(map, 170, 50, 230, 110, 40, 80, 220, 12), 100) << "the map's bowl";
	// The title's own yellow, closer than titleInk's: the map's sand is a dull yellow.
	EXPECT_EQ(countNear(map, 130, 152, 350, 172, 255, 220, 60, 20), 0) << "the song's title over the map";
	EXPECT_EQ(count(whiteAt(map, grid(130, 190, 350, 212))), 0) << "the panel's buttons' words over the map";
	EXPECT_EQ(titleInk(closed), title) << "the panel back with its title";
}
