// The real game, headless, on the folder the real demodata program writes: it runs the splash, the intro and
// the main menu's load, ends by its input script with status 0, and reports no file missing or damaged on the way.
// A folder without a file the game cannot do without, or with one damaged, is refused at once in one line; a
// damaged movie it can play is played, and its faults are not logged (the player logs nothing without parse
// logging).
#include "DemoDataGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
TEST(DemoDataRun, GameRunsOnTheDemoDataWithoutAMissingOrDamagedFile)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	ASSERT_TRUE(game.start("-u SKATE_START LANG=de_DE.UTF-8 " + game.inputScript("quit.txt", "wait 240\nquit\n")));
	EXPECT_EQ(0, game.wait(60)) << game.log();
	const std::string log = game.log();
	EXPECT_NE(std::string::npos, log.find("Main menu loaded")) << "the splash, the intro and the menu's load ran:\n" << log;
	EXPECT_EQ("", troubleLines(log));
}

// The loading screen's movie with its progress clip renamed (one byte changed, the movie whole otherwise): the
// game asks for the clip at every frame of the main menu's load and of a run's, and still reaches the park.
TEST(DemoDataRun, AScriptFaultMetAtEveryFrameLeavesTheRunPlayingAndTheLogQuiet)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	std::ifstream in(game.path("Loader.swf"), std::ios::binary);
	std::string movie((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	in.close();
	const size_t name = movie.find("mc_anim_loading");
	ASSERT_NE(name, std::string::npos);
	movie[name + 14] = 'X';
	std::ofstream(game.path("Loader.swf"), std::ios::binary | std::ios::trunc) << movie;
	const std::string script = "wait 200\ntap 240 118\nwait 10\ntap 400 288\nwait 150\nquit\n";
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("load.txt", script)));
	EXPECT_EQ(0, game.wait(120)) << game.log();
	const std::string log = game.log();
	ASSERT_NE(std::string::npos, log.find("Level loaded")) << log;
	EXPECT_EQ(troubleLines(log), "");
}

TEST(DemoDataRun, AGarbageProfileOfFullLengthIsReportedForWhatItIsNotForBeingCutShort)
{
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	const std::string garbage = garbageProfile();
	std::ofstream(game.path("gameprofile.sav"), std::ios::binary) << garbage;
	ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8 " +
	                       game.inputScript("quit.txt", "wait 240\nquit\n")));
	EXPECT_EQ(0, game.wait(60)) << game.log();
	const std::string log = game.log();
	EXPECT_NE(std::string::npos,
	          log.find("The profile " + game.path("gameprofile.sav") + " is damaged (holding no profile's header: 500 of 500 bytes)"))
	    << log;
	EXPECT_EQ(std::string::npos, log.find("cut short")) << log;
}

//! The one line a refused start writes for `file` of the data folder.
std::string refusal(const DemoDataGame& game, const std::string& file, const std::string& reason)
{
	return "The game cannot start: " + game.folder() + "/" + file + ": " + reason + "\n";
}

TEST(DemoDataRun, AFolderWithNothingToPlayIsRefusedInOneLine)
{
	DemoDataGame game;
	std::filesystem::create_directories(game.folder());
	std::filesystem::create_symlink(SKATE_PROGRAM, game.path("skate"));
	ASSERT_TRUE(game.start("LANG=de_DE.UTF-8"));
	EXPECT_EQ(1, game.wait(60)) << game.log();
	EXPECT_EQ(game.log(), refusal(game, "zzzz_mapping.bin", "missing: this folder holds no game data"));
}

//! Cuts the file to its first half.
void truncateToHalf(const std::string& path)
{
	std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
}

void writeGarbage(const std::string& path)
{
	std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
}

//! Keeps the file's length and its first 64 bytes (a movie's header and first tags) and overwrites the rest with
//! bytes of no meaning, as a half-written copy leaves it.
void scrambleAllButTheStart(const std::string& path)
{
	std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
	const auto size = static_cast<long>(std::filesystem::file_size(path));
	file.seekp(64);
	unsigned state = 12345;
	for (long i = 64; i < size; ++i)
	{
		state = state * 1103515245u + 12345u;
		file.put(static_cast<char>(state >> 16));
	}
}

TEST(DemoDataRun, AFileTheGameCannotDoWithoutMissingOrDamagedIsRefusedInOneLine)
{
	const struct
	{
		const char* file;
		void (*damage)(const std::string& path);
		const char* reason;
	} cases[] = {
		{"zzzz_mapping.bin", [](const std::string& path) { std::ofstream(path, std::ios::trunc); }, "empty"},
		{"char_select.swf", [](const std::string& path) { std::filesystem::remove(path); },
		 "missing: the main menu cannot be shown"},
		{"char_select.swf", writeGarbage, "damaged: not a Flash movie"},
		{"char_select.swf", truncateToHalf, "cut short: "},
		// Damaged past its header: its tags, not its length, tell.
		{"char_select.swf", scrambleAllButTheStart, "damaged: "},
		{"Tricks.swf", scrambleAllButTheStart, "damaged: "},
		{"Tricks.swf", [](const std::string& path) { std::filesystem::remove(path); },
		 "missing: a run has no heads-up display"},
		{"Tricks.swf", truncateToHalf, "cut short: "},
		{"in_game_menu.swf", writeGarbage, "damaged: not a Flash movie"},
		{"skateworld.array", [](const std::string& path) { std::filesystem::remove(path); },
		 "missing: the park has no list of its areas"},
		// The park's areas: without them the skater would stand in an empty sky.
		{"park_pipe.array", [](const std::string& path) { std::filesystem::remove(path); },
		 "missing: an area of the park is not described"},
		{"park_street_phys.bdae", [](const std::string& path) { std::filesystem::remove(path); },
		 "missing: an area of the park has no ground"},
		{"park_street.bdae", truncateToHalf, "cut short or damaged: a pointer reaches past its "},
		{"park_bowl_phys.bdae", writeGarbage, "damaged: not a binary scene"},
	};
	DemoDataGame game;
	ASSERT_TRUE(game.makeFolder());
	for (const auto& c : cases)
	{
		const std::string path = game.path(c.file), kept = path + ".kept";
		std::filesystem::copy_file(path, kept);
		c.damage(path);
		ASSERT_TRUE(game.start("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LANG=en_US.UTF-8"));
		EXPECT_EQ(1, game.wait(60)) << c.file << ": " << game.log();
		const std::string log = game.log();
		const std::string start = refusal(game, c.file, c.reason);
		EXPECT_EQ(log.compare(0, start.size() - 1, start, 0, start.size() - 1), 0) << c.file << ": " << log;
		EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.file << ": " << log;
		std::filesystem::rename(kept, path);
	}
}
} // namespace
