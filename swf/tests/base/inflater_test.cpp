// The inflating file over zlib data made by python3: chunked reads, seeks, end, close position, truncated and
// corrupt streams with their log lines.
#include "base/buffered_file.h"
#include "base/log.h"
#include "base/membuf.h"
#include "base/rt_file.h"
#include "base/zlib_adapter.h"
#include "avm/log_capture.h"
#include "python_oracle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using swf::rt_file;

namespace
{
const char k_trailer[] = "TRAILER";
const int k_source_bytes = 1 << 20;

std::string load(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream contents;
	contents << in.rdbuf();
	return contents.str();
}

//! python3 writes the source (1 MB of words and random bytes) and its zlib.compress output followed by a
//! trailer, once for the suite; the names carry the process id, as ctest runs tests side by side.
class Inflater : public testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		s_source_name = "inflate_" + std::to_string(getpid()) + ".src";
		s_compressed_name = "inflate_" + std::to_string(getpid()) + ".z";
		const std::string done = swf_test::run_python(
		    "import random, zlib\n"
		    "r = random.Random(7)\n"
		    "words = [bytes(r.choice(b\"abcdefghijklmnopqrstuvwxyz\") for _ in range(r.randint(2, 9))) for _ in range(500)]\n"
		    "src = bytearray()\n"
		    "while len(src) < 1 << 20:\n"
		    "    src += r.choice(words) + bytes([r.randint(0, 255)])\n"
		    "src = bytes(src[:1 << 20])\n"
		    "open(\"" + s_source_name + "\", \"wb\").write(src)\n"
		    "open(\"" + s_compressed_name + "\", \"wb\").write(zlib.compress(src, 9) + b\"TRAILER\")\n"
		    "print(\"ok\")\n");
		ASSERT_EQ(done, "ok\n") << "python3 did not make the test data";
		s_source = load(s_source_name);
		s_compressed = load(s_compressed_name);
	}

	static void TearDownTestSuite()
	{
		std::remove(s_source_name.c_str());
		std::remove(s_compressed_name.c_str());
	}

	static rt_file* inflater_over(rt_file* in) { return swf::zlib_adapter::make_inflater(in); }

	static std::string s_source_name;
	static std::string s_compressed_name;
	static std::string s_source;
	static std::string s_compressed;
};

std::string Inflater::s_source_name;
std::string Inflater::s_compressed_name;
std::string Inflater::s_source;
std::string Inflater::s_compressed;

std::string read_in_random_chunks(rt_file* file, unsigned seed)
{
	std::mt19937 random(seed);
	std::string out;
	std::string chunk;
	for (;;)
	{
		chunk.resize(1 + random() % 9000);
		const int count = file->read_bytes(&chunk[0], int(chunk.size()));
		out.append(chunk, 0, count);
		if (count == 0)
			return out;
	}
}

//! Reads in pieces of piece bytes until a read gives nothing, logging each read as the reader's own line,
//! so that the inflater's error line shows where among the reads it came.
std::vector<std::string> log_of_reading(rt_file* file, int piece)
{
	swf_test::log_capture log;
	std::string buffer(size_t(piece), '\0');
	for (int count; (count = file->read_bytes(&buffer[0], piece)) > 0;)
		swf::log_msg("read %d\n", count);
	swf::log_msg("read 0\n");
	return log.get();
}
} // namespace

TEST_F(Inflater, RandomChunksDeliverTheSource)
{
	rt_file in(s_compressed_name.c_str(), "rb");
	ASSERT_EQ(in.get_error(), swf::RT_FILE_NO_ERROR);
	std::unique_ptr<rt_file> inflater(inflater_over(&in));
	EXPECT_TRUE(read_in_random_chunks(inflater.get(), 1) == s_source);
	EXPECT_TRUE(inflater->get_eof());
	EXPECT_EQ(inflater->get_error(), swf::RT_FILE_NO_ERROR);
	EXPECT_EQ(inflater->get_position(), k_source_bytes);
}

TEST_F(Inflater, BackwardSeekDeliversTheSameBytesAgain)
{
	rt_file in(s_compressed_name.c_str(), "rb");
	std::unique_ptr<rt_file> buffered(swf::get_buffered_file(&in));
	std::unique_ptr<rt_file> inflater(inflater_over(buffered.get()));
	std::string first(5000, 0);
	ASSERT_EQ(inflater->set_position(700000), 700000);
	ASSERT_EQ(inflater->read_bytes(&first[0], 5000), 5000);
	EXPECT_EQ(first, s_source.substr(700000, 5000));

	EXPECT_EQ(inflater->set_position(123), 123);
	std::string again(5000, 0);
	ASSERT_EQ(inflater->read_bytes(&again[0], 5000), 5000);
	EXPECT_EQ(again, s_source.substr(123, 5000));
	EXPECT_EQ(inflater->go_to_end(), k_source_bytes);
	EXPECT_TRUE(inflater->get_eof());
}

TEST_F(Inflater, ReadsAndSeeksAcrossTheChunksDeliverTheSourceAtEveryStep)
{
	// The worker's chunks are 128 KB: reads end on, start on and straddle their borders; seeks go forward
	// over several, back into the middle of one, past the end, and back from the end.
	enum kind
	{
		read,
		seek,
		seek_to_end
	};
	const struct
	{
		kind what;
		int argument;
		int result; // bytes read or position reached
		bool eof;
	} steps[] = {
		{read, 10, 10, false},
		{read, 131062, 131062, false},
		{read, 1, 1, false},
		{seek, 400000, 400000, false},
		{read, 300000, 300000, false},
		{seek, 131070, 131070, false},
		{read, 4, 4, false},
		{seek_to_end, 0, k_source_bytes, true},
		{read, 10, 0, true},
		{seek, 2000000, k_source_bytes, true},
		{seek, 5, 5, false},
		{read, k_source_bytes, k_source_bytes - 5, true},
		{seek, k_source_bytes - 3, k_source_bytes - 3, false},
		{read, 3, 3, true},
	};
	// From a named file (read in 64 KB pieces) and from memory (used in place).
	std::string memory = s_compressed;
	rt_file named(s_compressed_name.c_str(), "rb");
	rt_file in_memory(rt_file::memory_buffer, int(memory.size()), &memory[0]);
	for (rt_file* in : {&named, &in_memory})
	{
		std::unique_ptr<rt_file> inflater(inflater_over(in));
		int position = 0;
		for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i)
		{
			SCOPED_TRACE("step " + std::to_string(i));
			std::string bytes(size_t(steps[i].argument), '\0');
			int result = 0;
			if (steps[i].what == read)
			{
				result = inflater->read_bytes(&bytes[0], steps[i].argument);
				EXPECT_TRUE(bytes.substr(0, size_t(result > 0 ? result : 0)) == s_source.substr(size_t(position), size_t(result)));
				position += result;
			}
			else
			{
				result = steps[i].what == seek ? inflater->set_position(steps[i].argument) : inflater->go_to_end();
				position = result;
			}
			EXPECT_EQ(result, steps[i].result);
			EXPECT_EQ(inflater->get_position(), position);
			EXPECT_EQ(inflater->get_eof(), steps[i].eof);
			EXPECT_EQ(inflater->get_error(), swf::RT_FILE_NO_ERROR);
		}
	}
}

TEST_F(Inflater, CloseLeavesTheFileJustAfterTheCompressedStream)
{
	rt_file in(s_compressed_name.c_str(), "rb");
	{
		std::unique_ptr<rt_file> inflater(inflater_over(&in));
		swf::membuf all;
		inflater->copy_to(&all);
		EXPECT_EQ(all.size(), k_source_bytes);
	}
	EXPECT_EQ(in.get_position(), int(s_compressed.size()) - 7);
	char trailer[8] = {};
	EXPECT_EQ(in.read_bytes(trailer, 7), 7);
	EXPECT_STREQ(trailer, k_trailer);
}

TEST_F(Inflater, AFileInMemoryIsReadInPlaceWithTheSameBytesSeeksAndClosePosition)
{
	// The compressed stream after a prefix, so that restarting after a backward seek must come back to
	// where the stream starts, not to the start of the memory.
	std::string file = "PREFIX" + s_compressed;
	rt_file in(rt_file::memory_buffer, int(file.size()), &file[0]);
	char prefix[6] = {};
	ASSERT_EQ(in.read_bytes(prefix, 6), 6);
	{
		std::unique_ptr<rt_file> inflater(inflater_over(&in));
		std::string middle(5000, 0);
		ASSERT_EQ(inflater->set_position(600000), 600000);
		ASSERT_EQ(inflater->read_bytes(&middle[0], 5000), 5000);
		EXPECT_EQ(middle, s_source.substr(600000, 5000));
		ASSERT_EQ(inflater->set_position(0), 0);
		EXPECT_TRUE(read_in_random_chunks(inflater.get(), 2) == s_source);
		EXPECT_EQ(inflater->get_error(), swf::RT_FILE_NO_ERROR);
	}
	EXPECT_EQ(in.get_position(), int(file.size()) - 7);
	char trailer[8] = {};
	EXPECT_EQ(in.read_bytes(trailer, 7), 7);
	EXPECT_STREQ(trailer, k_trailer);
}

TEST_F(Inflater, TruncatedStreamEndsInZeroByteReadsAndAnError)
{
	std::string truncated = s_compressed.substr(0, s_compressed.size() / 2);
	rt_file in(rt_file::memory_buffer, int(truncated.size()), &truncated[0]);
	std::unique_ptr<rt_file> inflater(inflater_over(&in));
	swf::membuf all;
	{
		swf_test::log_capture log;
		inflater->copy_to(&all); // ends: the error reaches the file
		EXPECT_EQ(log.get(), std::vector<std::string>{"error: zlib_adapter: compressed stream is truncated\n"});
	}
	EXPECT_GT(all.size(), 0);
	EXPECT_LT(all.size(), k_source_bytes);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(all.data()), all.size()), s_source.substr(0, all.size()));
	EXPECT_EQ(inflater->get_error(), swf::RT_FILE_READ_ERROR);
	EXPECT_FALSE(inflater->get_eof());
	char byte = 0;
	EXPECT_EQ(inflater->read_bytes(&byte, 1), 0);

	rt_file copy(rt_file::memory_buffer);
	copy.copy_from(inflater.get());
	EXPECT_EQ(copy.get_position(), 0);
}

TEST_F(Inflater, CorruptStreamStopsEveryRead)
{
	std::string corrupt = s_compressed;
	for (size_t i = 100; i < 400; ++i)
		corrupt[i] = char(0xFF);
	rt_file in(rt_file::memory_buffer, int(corrupt.size()), &corrupt[0]);
	std::unique_ptr<rt_file> inflater(inflater_over(&in));
	swf::membuf all;
	inflater->copy_to(&all);
	EXPECT_LT(all.size(), k_source_bytes);
	EXPECT_EQ(inflater->get_error(), swf::RT_FILE_READ_ERROR);
	const int stuck = inflater->get_position();
	EXPECT_EQ(inflater->set_position(stuck + 100), stuck);
	EXPECT_EQ(inflater->set_position(0), stuck) << "a failed stream does not restart";

	rt_file empty(rt_file::memory_buffer, 0, nullptr);
	std::unique_ptr<rt_file> nothing(inflater_over(&empty));
	char byte = 0;
	EXPECT_EQ(nothing->read_bytes(&byte, 1), 0);
	EXPECT_EQ(nothing->get_error(), swf::RT_FILE_READ_ERROR);
}

TEST_F(Inflater, FailuresAreLoggedOnceAtTheReadThatReachesThem)
{
	// Reads of 50000 bytes, each logged by the reader after it returned: the inflater's line must come
	// inside the read that met the failure, the same for both ways.
	std::string stream = s_compressed.substr(0, s_compressed.size() - 7);
	std::string bad_check = stream;
	bad_check[bad_check.size() - 2] ^= 0x01; // the Adler-32 of the data, last in the stream
	std::string truncated = stream.substr(0, stream.size() * 3 / 4);
	std::string damaged = stream;
	for (size_t i = stream.size() / 2; i < stream.size() / 2 + 64; ++i)
		damaged[i] = char(0xFF);
	const struct
	{
		const char* what;
		std::string* bytes;
		const char* error;
	} cases[] = {
		{"data check", &bad_check, "error: zlib_adapter: incorrect data check\n"},
		{"truncated", &truncated, "error: zlib_adapter: compressed stream is truncated\n"},
		{"damaged", &damaged, nullptr}, // zlib names the damage; only its place is checked
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		rt_file in(rt_file::memory_buffer, int(c.bytes->size()), &(*c.bytes)[0]);
		std::unique_ptr<rt_file> inflater(inflater_over(&in));
		const std::vector<std::string> log = log_of_reading(inflater.get(), 50000);
		// Full reads, then the error inside the one short read, then nothing more.
		ASSERT_GE(log.size(), 3u);
		const size_t error_line = log.size() - 3;
		for (size_t i = 0; i < error_line; ++i)
			EXPECT_EQ(log[i], "read 50000\n") << i;
		if (c.error != nullptr)
		{
			EXPECT_EQ(log[error_line], c.error);
		}
		EXPECT_EQ(log[error_line].rfind("error: zlib_adapter: ", 0), 0u) << log[error_line];
		EXPECT_NE(log[error_line + 1], "read 50000\n");
		EXPECT_EQ(log[error_line + 2], "read 0\n");
		EXPECT_EQ(inflater->get_error(), swf::RT_FILE_READ_ERROR);
		EXPECT_FALSE(inflater->get_eof());
	}
	// The bad check comes after every byte of the data.
	rt_file in(rt_file::memory_buffer, int(bad_check.size()), &bad_check[0]);
	std::unique_ptr<rt_file> inflater(inflater_over(&in));
	log_of_reading(inflater.get(), 50000);
	EXPECT_EQ(inflater->get_position(), k_source_bytes);
}

TEST_F(Inflater, AReadEndingOnTheLastGoodByteLeavesTheFailureToTheNextRead)
{
	std::string truncated = s_compressed.substr(0, s_compressed.size() / 3);
	int good = 0;
	{
		rt_file in(rt_file::memory_buffer, int(truncated.size()), &truncated[0]);
		std::unique_ptr<rt_file> inflater(inflater_over(&in));
		swf_test::log_capture quiet;
		good = int(read_in_random_chunks(inflater.get(), 3).size());
	}
	ASSERT_GT(good, 0);
	rt_file in(rt_file::memory_buffer, int(truncated.size()), &truncated[0]);
	std::unique_ptr<rt_file> inflater(inflater_over(&in));
	swf_test::log_capture log;
	std::string bytes(size_t(good), '\0');
	EXPECT_EQ(inflater->read_bytes(&bytes[0], good), good);
	EXPECT_TRUE(bytes == s_source.substr(0, size_t(good)));
	EXPECT_TRUE(log.get().empty());
	EXPECT_EQ(inflater->get_error(), swf::RT_FILE_NO_ERROR);
	char byte = 0;
	EXPECT_EQ(inflater->read_bytes(&byte, 1), 0);
	EXPECT_EQ(log.get(), std::vector<std::string>{"error: zlib_adapter: compressed stream is truncated\n"});
	EXPECT_EQ(inflater->get_error(), swf::RT_FILE_READ_ERROR);
}

TEST_F(Inflater, ClosingAtAnyMomentLetsTheInputGo)
{
	// Closing, whether the stream was read or not, or failed, leaves the input to the caller, who reads it at
	// once.
	std::string truncated = s_compressed.substr(0, s_compressed.size() / 2);
	const struct
	{
		const char* what;
		const std::string* stream;
		int read_before_close;
	} cases[] = {
		{"never read", &s_compressed, 0},
		{"mid-stream", &s_compressed, 200000},
		{"after a failure", &truncated, k_source_bytes},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		rt_file in(s_compressed_name.c_str(), "rb");
		std::string memory = *c.stream;
		rt_file in_memory(rt_file::memory_buffer, int(memory.size()), &memory[0]);
		swf_test::log_capture quiet;
		for (rt_file* input : {&in, &in_memory})
		{
			std::unique_ptr<rt_file> inflater(inflater_over(input));
			std::string bytes(size_t(c.read_before_close), '\0');
			if (c.read_before_close > 0)
				inflater->read_bytes(&bytes[0], c.read_before_close);
			inflater.reset();
			// The input is ours again: back to the start and the first bytes are the stream's.
			input->set_position(0);
			char head[2] = {};
			EXPECT_EQ(input->read_bytes(head, 2), 2);
			EXPECT_EQ(head[0], s_compressed[0]);
			EXPECT_EQ(head[1], s_compressed[1]);
		}
	}
}
