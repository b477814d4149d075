// The whole program, headless, on a data folder made by the fixture writers: splash, language, intro movie
// through the cinema stand-in, and a clean exit with status 0 (and no leak in the sanitizer build).
#include "fixtures/ConstantTableWriter.h"
#include "fixtures/ResourceMapWriter.h"
#include "fixtures/SaveRecordWriter.h"
#include "fixtures/SwfWriter.h"
#include "skate/GameProfile.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct ProgramRun
{
	std::string output;
	int status = -1;
	double seconds = 0;
	double cpuSeconds = -1; // user and system time of the program, when measured
};

//! python3 runs the command and reports the processor time of it and everything it waited for.
const char* const CpuTimeReporter =
    "python3 -c 'import resource, subprocess, sys; status = subprocess.call(sys.argv[1:]); "
    "use = resource.getrusage(resource.RUSAGE_CHILDREN); "
    "print(\"cpu seconds %f\" % (use.ru_utime + use.ru_stime)); sys.exit(status)' ";

class ProgramRunTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		folder.write("system_pycst.bin", fixtures::ConstantTableWriter()
		                                     .group("GameLoop", {{"FramePerSecond", 30}})
		                                     .group("TouchScreen", {{"MaxInputs", 8}})
		                                     .bytes());
		const std::string logo = "convert -size 480x320 xc:blue " + folder.path("logoZel.tga");
		ASSERT_EQ(0, std::system(logo.c_str()));
		folder.write("zlogo.m4v", std::string("movie"));
		// The files without which the game does not start: the menus' movies (empty ones) and the park's list.
		for (const char* movie : {"char_select.swf", "Tricks.swf", "in_game_menu.swf"})
			folder.write(movie, fixtures::SwfWriter(8, {0, 9600, 0, 6400, -1}, 30.0, 1).tag(1, {}).fws());
		// A list of no areas: its count and its four names (sky, start, start's map, sun), each an empty text.
		folder.write("skateworld.array", std::string(5 * 4, '\0'));
		folder.write("zzzz_mapping.bin", fixtures::ResourceMapWriter::fromFolder(folder.path("")).bytes());
		std::filesystem::create_symlink(SKATE_PROGRAM, folder.path("skate"));
	}

	//! Starts the program as the launcher does, from its own folder's path, with the given environment.
	//! With `terminateOnSplash` it is sent the terminate signal once the splash has saved the language.
	//! The game stays in its main menu: an input script ends it once the menu has loaded.
	ProgramRun run(const std::string& environment, bool terminateOnSplash = false)
	{
		ProgramRun result;
		folder.write("quit.txt", std::string("wait 200\nquit\n"));
		const std::string program = "SKATE_INPUT_SCRIPT=" + folder.path("quit.txt") + " " + environment + (terminateOnSplash ? "" : std::string(" ") + CpuTimeReporter) +
		                            " timeout --preserve-status 60 " + folder.path("skate");
		const std::string terminate = "& pid=$!; for i in $(seq 600); do [ -f " + folder.path("gameprofile.sav") +
		                              " ] && break; sleep 0.05; done; kill -TERM $pid; wait $pid";
		const std::string command = "cd / && " + program + (terminateOnSplash ? " 2>&1 " + terminate : " 2>&1");
		const auto start = std::chrono::steady_clock::now();
		if (FILE* pipe = popen(command.c_str(), "r"))
		{
			char buffer[512];
			while (std::fgets(buffer, sizeof buffer, pipe))
				result.output += buffer;
			result.status = pclose(pipe);
		}
		result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		const size_t cpu = result.output.rfind("cpu seconds ");
		if (cpu != std::string::npos)
			result.cpuSeconds = std::atof(result.output.c_str() + cpu + 12);
		return result;
	}

	TempAppFolder folder;
};

// Run as a user without a sound card and without a display would: the program plays headless and silently,
// and leaves no complaint of the sound libraries.
TEST_F(ProgramRunTest, RunsSplashAndIntroThenEndsCleanly)
{
	const ProgramRun run = this->run("env -u SDL_AUDIODRIVER -u SDL_VIDEODRIVER -u DISPLAY LANG=fr_FR.UTF-8");
	EXPECT_EQ(0, run.status) << run.output;
	EXPECT_GE(run.seconds, 3.5) << "the logo stays its full time";
	// The frame loop sleeps between its 30 frames a second instead of keeping a core busy.
	EXPECT_GE(run.cpuSeconds, 0.0) << run.output;
	EXPECT_LT(run.cpuSeconds, 0.5 * run.seconds) << run.output;
	EXPECT_NE(std::string::npos, run.output.find("Main menu loaded")) << run.output;
	EXPECT_EQ(std::string::npos, run.output.find("The splash logo texture could not be loaded")) << run.output;
	EXPECT_EQ(std::string::npos, run.output.find("No OpenGL ES driver")) << run.output;
	if (access("/dev/snd", F_OK) != 0 && access("/dev/dsp", F_OK) != 0)
	{
		EXPECT_EQ(std::string::npos, run.output.find("ALSA")) << run.output;
		EXPECT_EQ(std::string::npos, run.output.find("could not open audio device")) << run.output;
	}

	GameProfile saved;
	ASSERT_EQ(StorageLoadResult::LOADED, saved.Load("gameprofile.sav"));
	EXPECT_EQ(1, saved.m_gameLanguage) << "the device language is settled and saved";
}

// A display was asked for and there is none: the program says so and ends with a failure instead of playing
// without its window.
TEST_F(ProgramRunTest, ADisplayThatCannotBeOpenedEndsTheProgramWithAFailure)
{
	const ProgramRun run = this->run("env -u SDL_VIDEODRIVER DISPLAY=:4095 LANG=en_US.UTF-8");
	ASSERT_TRUE(WIFEXITED(run.status)) << run.output;
	EXPECT_NE(0, WEXITSTATUS(run.status)) << run.output;
	EXPECT_NE(std::string::npos,
	          run.output.find("cannot open the X display :4095: start an X server there or unset DISPLAY to run "
	                          "without a window\n"))
	    << run.output;
	EXPECT_EQ(std::string::npos, run.output.find("Main menu loaded")) << run.output;
	EXPECT_EQ(std::string::npos, run.output.find("input script: playing")) << run.output;
}

// Without OpenGL ES (no EGL driver to be found) the program runs on the engine's null video driver: nothing is
// drawn, yet every frame counts, so the input script plays to its quit and the program ends.
TEST_F(ProgramRunTest, OnTheNullVideoDriverTheScriptStillPlaysToItsEnd)
{
	folder.write("shot.txt", std::string("wait 100\nshot " + folder.path("null.png") + "\nwait 100\nquit\n"));
	const ProgramRun run = this->run("env -u DISPLAY __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json SKATE_INPUT_SCRIPT=" +
	                                 folder.path("shot.txt") + " LANG=en_US.UTF-8");
	EXPECT_EQ(0, run.status) << run.output;
	EXPECT_NE(std::string::npos, run.output.find("running on the null video driver")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find("Main menu loaded")) << run.output;
	EXPECT_NE(std::string::npos, run.output.find("input script: line 2: no picture to take")) << run.output;
	EXPECT_FALSE(std::filesystem::exists(folder.path("null.png")));
}

TEST_F(ProgramRunTest, QuitDuringTheSplashEndsTheProgram)
{
	// SDL turns the terminate signal into its quit event, as it does the window's close button.
	const ProgramRun run = this->run("LANG=en_US.UTF-8", true);
	EXPECT_EQ(0, run.status) << run.output;
	EXPECT_EQ(std::string::npos, run.output.find("No main menu in this build")) << run.output;
	// The way out is the platform's quit: the saves stay whole and no temporary is left beside them.
	GameProfile saved;
	EXPECT_EQ(StorageLoadResult::LOADED, saved.Load("gameprofile.sav"));
	EXPECT_FALSE(std::filesystem::exists(folder.path("replay.sav.part")));
	EXPECT_FALSE(std::filesystem::exists(folder.path("gameprofile.sav.tmp")));
}

//! What python3, reading the saves on its own, finds in the folder's profile and in its kept copy.
std::string pythonReadsProfiles(const std::string& folder)
{
	const std::string script = R"(
import struct, sys
new = open(sys.argv[1] + '/gameprofile.sav', 'rb').read()
kept = open(sys.argv[1] + '/gameprofile.sav.damaged', 'rb').read()
version, size, ori, lang = struct.unpack_from('<16sIii', new)
values = struct.unpack_from('<46I', new, 48)
trophies = new[416:436]
status = struct.unpack_from('<i', new, 492)[0]
print(len(new), version.rstrip(b'\0').decode(), size, lang, values[5], values[40], trophies[2], trophies[19],
      status, len(kept))
)";
	std::FILE* out = std::fopen((folder + "/read.py").c_str(), "w");
	std::fputs(script.c_str(), out);
	std::fclose(out);
	std::string answer;
	if (FILE* pipe = popen(("python3 " + folder + "/read.py " + folder).c_str(), "r"))
	{
		char buffer[256];
		while (std::fgets(buffer, sizeof buffer, pipe))
			answer += buffer;
		pclose(pipe);
	}
	return answer;
}
} // namespace

// A profile that the last run left damaged (cut short) or that another version wrote: the splash of
// the next run saves the device language over a stored one it cannot use, and that save must carry
// every progress field the file held, with the old bytes kept aside.
TEST_F(ProgramRunTest, RestartKeepsTheProgressOfADamagedOrOtherVersionProfile)
{
	fixtures::SaveRecordWriter::GameProfile stored;
	stored.gameLanguage = 9; // no language: the splash saves the device's
	stored.challengeValues[5] = 700;
	stored.challengeValues[40] = 123456;
	stored.isTrophyUnlocked[2] = 1;
	stored.isTrophyUnlocked[19] = 1;
	stored.genericCharacters[1].status = 2;
	struct Case
	{
		const char* what;
		const char* version;
		size_t length;
		const char* expected; // python3's reading
	};
	const Case cases[] = {
		{"cut short", "0.0.1", 450, "500 0.0.1 500 1 700 123456 1 1 0 450\n"},
		{"other minor version", "0.0.2", 500, "500 0.0.1 500 1 700 123456 1 1 2 500\n"},
	};
	for (const Case& c : cases)
	{
		stored.header.version = c.version;
		std::vector<uint8_t> bytes = fixtures::SaveRecordWriter::gameProfile(stored);
		bytes.resize(c.length);
		folder.write("gameprofile.sav", bytes);
		std::filesystem::remove(folder.path("gameprofile.sav.damaged"));

		const ProgramRun run = this->run("LANG=fr_FR.UTF-8");
		EXPECT_EQ(0, run.status) << c.what << run.output;
		EXPECT_NE(std::string::npos, run.output.find("gameprofile.sav could not be read whole: kept as "
		                                             "gameprofile.sav.damaged"))
		    << c.what << run.output;
		EXPECT_EQ(c.expected, pythonReadsProfiles(folder.path(""))) << c.what;
		EXPECT_EQ(std::string(bytes.begin(), bytes.end()), folder.read("gameprofile.sav.damaged")) << c.what;
	}
}
