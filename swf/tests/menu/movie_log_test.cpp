// The movie handle's share of the error log with parse logging on: each movie's errors are bounded per frame
// and in all whatever their texts, the lines left out are counted and told, and one movie filling its share
// leaves another's.
#include "menu_test_support.h"

#include "base/log.h"
#include "player/tag_loaders.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

using fixtures::Avm1Assembler;
using menu_test::MenuLayerTest;

namespace
{
const int k_frames = 150;
const int k_clips = 1000;
const int k_lines_per_frame = 32;
const size_t k_bytes_per_movie = 256 << 10;

//! A two-frame movie whose every frame places `clips` clips at new depths outside the display list (each
//! error a new text): n = int(n); then clips times: n = n + 1; _root.createEmptyMovieClip("c", 100000 + n).
std::vector<uint8_t> clips_at_growing_depths(int clips)
{
	Avm1Assembler a;
	a.push({Avm1Assembler::str("n"), Avm1Assembler::str("n")}).op(0x1C).op(0x18).op(0x1D);
	a.push({Avm1Assembler::s32(0)}).storeRegister(0).op(0x17);
	a.label("top").push({Avm1Assembler::str("n"), Avm1Assembler::str("n")}).op(0x1C);
	a.push({Avm1Assembler::s32(1)}).op(0x47).op(0x1D);
	a.push({Avm1Assembler::s32(100000), Avm1Assembler::str("n")}).op(0x1C).op(0x47);
	a.push({Avm1Assembler::str("c"), Avm1Assembler::s32(2), Avm1Assembler::str("_root")}).op(0x1C);
	a.push({Avm1Assembler::str("createEmptyMovieClip")}).op(0x52).op(0x17);
	a.push({Avm1Assembler::reg(0)}).op(0x50).storeRegister(0).op(0x17);
	a.push({Avm1Assembler::reg(0), Avm1Assembler::s32(clips)}).op(0x0F).branchIfTrue("top");
	fixtures::SwfWriter movie(6, {0, 9600, 0, 6400}, 12.0, 2);
	movie.tag(12, a.block()).showFrame().tag(12, a.block()).showFrame().end();
	return movie.fws();
}

std::vector<std::string> lines_of(const std::string& text)
{
	std::vector<std::string> lines;
	std::istringstream in(text);
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

long long number_in(const std::string& line, const std::regex& pattern)
{
	std::smatch match;
	return std::regex_search(line, match, pattern) ? std::stoll(match[1]) : -1;
}

//! Handles that live until the layer's tear-down has unloaded them, on a layer set up with parse logging on
//! (without it the player logs nothing); what it writes to standard output is left out.
class MovieLog : public MenuLayerTest
{
protected:
	void SetUp() override
	{
		swf::set_verbose_parse(true);
		testing::internal::CaptureStdout();
		MenuLayerTest::SetUp();
	}
	void TearDown() override
	{
		MenuLayerTest::TearDown();
		testing::internal::GetCapturedStdout();
		swf::set_verbose_parse(false);
		swf::register_log_callback(swf::standard_logger);
	}

	RudezeRA First;
	RudezeRA Second;
};
} // namespace

TEST_F(MovieLog, AMovieMakingNewErrorTextsEveryFrameWritesABoundedLogWithACountOfTheRest)
{
	RudezeRA& hud = First;
	const std::string path = write_movie("hud.swf", clips_at_growing_depths(k_clips));
	testing::internal::CaptureStderr();
	load(hud, path);
	for (int frame = 1; frame < k_frames; ++frame)
		hud.Update(84, false); // one frame of the movie's 12 a second
	hud.Unload();
	const std::string log = testing::internal::GetCapturedStderr();

	EXPECT_LE(log.size(), k_bytes_per_movie) << "9 MB of errors unbounded";
	const std::regex this_frame("(\\d+) more error lines left out of the log this frame$");
	const std::regex once_full("(\\d+) error lines left out of the log once it was full$");
	long long written = 0, counted = 0;
	int in_frame = 0, full_lines = 0;
	for (const std::string& line : lines_of(log))
	{
		if (line.find("is outside the display list") != std::string::npos)
		{
			++written;
			EXPECT_LE(++in_frame, k_lines_per_frame) << "a frame's lines are bounded";
		}
		else if (number_in(line, this_frame) >= 0)
		{
			EXPECT_EQ(line.rfind("error: " + path + ": ", 0), 0u) << "the line names the movie: " << line;
			counted += number_in(line, this_frame);
			in_frame = 0;
		}
		else if (number_in(line, once_full) >= 0)
			counted += number_in(line, once_full);
		else if (line.find("the log of this movie is full") != std::string::npos)
			++full_lines;
		else
			ADD_FAILURE() << "unexpected line: " << line;
	}
	EXPECT_GE(written, k_lines_per_frame);
	EXPECT_EQ(full_lines, 1);
	EXPECT_EQ(written + counted, (long long)k_frames * k_clips) << "every error is written or counted";
}

TEST_F(MovieLog, AMovieWhoseLogIsFullLeavesAnotherMoviesShare)
{
	RudezeRA& noisy = First;
	RudezeRA& quiet = Second;
	const std::string noisyPath = write_movie("noisy.swf", clips_at_growing_depths(k_clips));
	const std::string quietPath = write_movie("quiet.swf", clips_at_growing_depths(1));
	testing::internal::CaptureStderr();
	load(noisy, noisyPath);
	for (int frame = 1; frame < k_frames; ++frame)
		noisy.Update(84, false);
	const std::string before = testing::internal::GetCapturedStderr();
	ASSERT_NE(before.find("the log of this movie is full"), std::string::npos);

	testing::internal::CaptureStderr();
	load(quiet, quietPath);
	quiet.Update(84, false);
	noisy.Update(84, false);
	const std::vector<std::string> after = lines_of(testing::internal::GetCapturedStderr());
	EXPECT_EQ(after.size(), 2u) << "the quiet movie's two frames, the noisy one's none";
	for (const std::string& line : after)
		EXPECT_NE(line.find("is outside the display list"), std::string::npos) << line;
}

TEST_F(MovieLog, AnErrorTextIsWrittenOncePerMovie)
{
	Avm1Assembler a;
	a.push({Avm1Assembler::s32(70000), Avm1Assembler::str("c"), Avm1Assembler::s32(2), Avm1Assembler::str("_root")});
	a.op(0x1C).push({Avm1Assembler::str("createEmptyMovieClip")}).op(0x52).op(0x17);
	fixtures::SwfWriter movie(6, {0, 9600, 0, 6400}, 12.0, 2);
	movie.tag(12, a.block()).showFrame().tag(12, a.block()).showFrame().end();
	const std::string path = write_movie("same.swf", movie.fws());
	testing::internal::CaptureStderr();
	load(First, path);
	load(Second, path);
	for (int frame = 0; frame < 10; ++frame)
	{
		First.Update(84, false);
		Second.Update(84, false);
	}
	const std::vector<std::string> lines = lines_of(testing::internal::GetCapturedStderr());
	ASSERT_EQ(lines.size(), 2u) << "once for each movie";
	EXPECT_EQ(lines[0], lines[1]);
}
