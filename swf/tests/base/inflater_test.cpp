// The inflating file over zlib data made by python3: chunked reads, seeks, close position, truncated and corrupt streams.
#include "base/buffered_file.h"
#include "base/log.h"
#include "base/membuf.h"
#include "base/rt_file.h"
#include "base/zlib_adapter.h"
#include "python_oracle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

using swf::rt_file;

namespace
{
const char k_trailer[] = "TRAILER";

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

int s_errors = 0;
void count_errors(bool is_error, const char*)
{
	s_errors += is_error ? 1 : 0;
}
} // namespace

TEST_F(Inflater, RandomChunksDeliverTheSource)
{
	rt_file in(s_compressed_name.c_str(), "rb");
	ASSERT_EQ(in.get_error(), swf::RT_FILE_NO_ERROR);
	std::unique_ptr<rt_file> inflater(swf::zlib_adapter::make_inflater(&in));
	EXPECT_TRUE(read_in_random_chunks(inflater.get(), 1) == s_source);
	EXPECT_TRUE(inflater->get_eof());
	EXPECT_EQ(inflater->get_error(), swf::RT_FILE_NO_ERROR);
	EXPECT_EQ(inflater->get_position(), 1 << 20);
}

TEST_F(Inflater, BackwardSeekDeliversTheSameBytesAgain)
{
	rt_file in(s_compressed_name.c_str(), "rb");
	std::unique_ptr<rt_file> buffered(swf::get_buffered_file(&in));
	std::unique_ptr<rt_file> inflater(swf::zlib_adapter::make_inflater(buffered.get()));
	std::string first(5000, 0);
	ASSERT_EQ(inflater->set_position(700000), 700000);
	ASSERT_EQ(inflater->read_bytes(&first[0], 5000), 5000);
	EXPECT_EQ(first, s_source.substr(700000, 5000));

	EXPECT_EQ(inflater->set_position(123), 123);
	std::string again(5000, 0);
	ASSERT_EQ(inflater->read_bytes(&again[0], 5000), 5000);
	EXPECT_EQ(again, s_source.substr(123, 5000));
	EXPECT_EQ(inflater->go_to_end(), 1 << 20);
	EXPECT_TRUE(inflater->get_eof());
}

TEST_F(Inflater, CloseLeavesTheFileJustAfterTheCompressedStream)
{
	rt_file in(s_compressed_name.c_str(), "rb");
	{
		std::unique_ptr<rt_file> inflater(swf::zlib_adapter::make_inflater(&in));
		swf::membuf all;
		inflater->copy_to(&all);
		EXPECT_EQ(all.size(), 1 << 20);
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
		std::unique_ptr<rt_file> inflater(swf::zlib_adapter::make_inflater(&in));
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
	s_errors = 0;
	swf::register_log_callback(count_errors);
	std::unique_ptr<rt_file> inflater(swf::zlib_adapter::make_inflater(&in));
	swf::membuf all;
	inflater->copy_to(&all); // ends: the error reaches the file
	swf::register_log_callback(swf::standard_logger);
	EXPECT_GT(all.size(), 0);
	EXPECT_LT(all.size(), 1 << 20);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(all.data()), all.size()), s_source.substr(0, all.size()));
	EXPECT_EQ(inflater->get_error(), swf::RT_FILE_READ_ERROR);
	EXPECT_FALSE(inflater->get_eof());
	EXPECT_EQ(s_errors, 1);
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
	std::unique_ptr<rt_file> inflater(swf::zlib_adapter::make_inflater(&in));
	swf::membuf all;
	inflater->copy_to(&all);
	EXPECT_LT(all.size(), 1 << 20);
	EXPECT_EQ(inflater->get_error(), swf::RT_FILE_READ_ERROR);
	const int stuck = inflater->get_position();
	EXPECT_EQ(inflater->set_position(stuck + 100), stuck);

	rt_file empty(rt_file::memory_buffer, 0, nullptr);
	std::unique_ptr<rt_file> nothing(swf::zlib_adapter::make_inflater(&empty));
	char byte = 0;
	EXPECT_EQ(nothing->read_bytes(&byte, 1), 0);
	EXPECT_EQ(nothing->get_error(), swf::RT_FILE_READ_ERROR);
}
