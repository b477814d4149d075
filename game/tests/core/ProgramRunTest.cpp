// The whole program, headless, on a data folder made by the fixture writers: splash, language, intro movie
// through the cinema stand-in, and a clean exit with status 0 (and no leak in the sanitizer build).
#include "fixtures/ConstantTableWriter.h"
#include "fixtures/ResourceMapWriter.h"
#include "skate/GameProfile.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
struct ProgramRun
{
	std::string output;
	int status = -1;
	double seconds = 0;
};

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
		folder.write("zzzz_mapping.bin", fixtures::ResourceMapWriter::fromFolder(folder.path("")).bytes());
		std::filesystem::create_symlink(SKATE_PROGRAM, folder.path("skate"));
	}

	//! Starts the program as the launcher does, from its own folder's path, with the given environment.
	//! With `terminateOnSplash` it is sent the terminate signal once the splash has saved the language.
	ProgramRun run(const std::string& environment, bool terminateOnSplash = false)
	{
		ProgramRun result;
		const std::string program = environment + " timeout --preserve-status 60 " + folder.path("skate");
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
		return result;
	}

	TempAppFolder folder;
};

TEST_F(ProgramRunTest, RunsSplashAndIntroThenEndsCleanly)
{
	const ProgramRun run = this->run("LANG=fr_FR.UTF-8");
	EXPECT_EQ(0, run.status) << run.output;
	EXPECT_GE(run.seconds, 3.5) << "the logo stays its full time";
	EXPECT_NE(std::string::npos, run.output.find("No main menu in this build")) << run.output;
	EXPECT_EQ(std::string::npos, run.output.find("Loading movie failed")) << run.output;
	EXPECT_EQ(std::string::npos, run.output.find("The splash logo texture could not be loaded")) << run.output;

	GameProfile saved;
	ASSERT_EQ(StorageLoadResult::LOADED, saved.Load("gameprofile.sav"));
	EXPECT_EQ(1, saved.m_gameLanguage) << "the device language is settled and saved";
}

TEST_F(ProgramRunTest, QuitDuringTheSplashEndsTheProgram)
{
	// SDL turns the terminate signal into its quit event.
	const ProgramRun run = this->run("LANG=en_US.UTF-8", true);
	EXPECT_EQ(0, run.status) << run.output;
	EXPECT_EQ(std::string::npos, run.output.find("No main menu in this build")) << run.output;
}
} // namespace
