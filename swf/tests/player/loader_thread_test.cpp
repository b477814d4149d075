// Reading a movie's tags on its loader thread: the same definition as a read in place, and a definition
// destroyed while its thread still reads stops the thread and waits for it.
#include "movie_test_support.h"

#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

using fixtures::SwfWriter;

namespace
{
//! frames frames, each labelled "f<n>".
std::vector<uint8_t> labelled_movie(int frames)
{
	SwfWriter writer(8, {0, 2000, 0, 2000}, 12.0, uint16_t(frames));
	for (int i = 0; i < frames; ++i)
		writer.frameLabel("f" + std::to_string(i)).showFrame();
	return writer.end().fws();
}

//! A file over bytes in memory that waits a little before every read, and notes how far it was read and
//! whether it was closed.
struct slow_file
{
	std::vector<uint8_t> bytes;
	std::atomic<int> position{0};
	std::atomic<bool> closed{false};

	static int read(void* destination, int count, void* data)
	{
		slow_file* file = static_cast<slow_file*>(data);
		if (count <= 0 || file->position >= int(file->bytes.size()))
			return 0;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
		const int left = int(file->bytes.size()) - file->position;
		const int given = count < left ? count : left;
		std::memcpy(destination, &file->bytes[size_t(file->position)], size_t(given));
		file->position += given;
		return given;
	}
	static int tell(const void* data) { return static_cast<const slow_file*>(data)->position; }
	static bool eof(void* data)
	{
		slow_file* file = static_cast<slow_file*>(data);
		return file->position >= int(file->bytes.size());
	}
	static int close(void* data)
	{
		static_cast<slow_file*>(data)->closed = true;
		return 0;
	}
	swf::rt_file* open() { return new swf::rt_file(this, read, nullptr, nullptr, nullptr, tell, eof, close); }
};
} // namespace

TEST(LoaderThread, ReadsTheSameDefinitionAsAReadInPlace)
{
	const std::vector<uint8_t> bytes = labelled_movie(300);
	swf::smart_ptr<swf::movie_def_impl> in_place = movie_test::load_movie(bytes);
	swf::ensure_loaders_registered();
	swf::smart_ptr<swf::movie_def_impl> threaded(new swf::movie_def_impl(nullptr));
	ASSERT_TRUE(threaded->read_on_loader_thread(
		new swf::rt_file(swf::rt_file::memory_buffer, int(bytes.size()), const_cast<uint8_t*>(bytes.data()))));
	EXPECT_TRUE(threaded->is_multithread());
	threaded->wait_until_loaded();
	EXPECT_EQ(threaded->get_frame_count(), 300);
	EXPECT_EQ(threaded->get_loaded_bytes(), in_place->get_loaded_bytes());
	EXPECT_EQ(threaded->get_loaded_bytes(), threaded->get_file_bytes());
	for (int i : {0, 150, 299})
	{
		int frame = -1;
		EXPECT_TRUE(threaded->get_labeled_frame(("F" + std::to_string(i)).c_str(), &frame));
		EXPECT_EQ(frame, i);
	}
}

TEST(LoaderThread, NotASwfFileStartsNoThread)
{
	std::vector<uint8_t> bytes(16, 'x');
	movie_test::log_capture log;
	swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
	EXPECT_FALSE(movie->read_on_loader_thread(new swf::rt_file(swf::rt_file::memory_buffer, 16, bytes.data())));
	EXPECT_FALSE(movie->is_multithread());
	EXPECT_TRUE(log.contains("file does not start with a SWF header"));
}

TEST(LoaderThread, DestroyedWhileLoadingStopsAndWaitsForTheThread)
{
	slow_file file;
	file.bytes = labelled_movie(5000);
	swf::ensure_loaders_registered();
	{
		swf::smart_ptr<swf::movie_def_impl> movie(new swf::movie_def_impl(nullptr));
		ASSERT_TRUE(movie->read_on_loader_thread(file.open()));
		// The first buffer's tags are read while the thread waits for the second.
		while (file.position < 4096)
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	// The destructor returned only after the thread let its files go, long before the end of the data.
	EXPECT_TRUE(file.closed);
	const int stopped_at = file.position;
	EXPECT_LT(stopped_at, int(file.bytes.size()) / 2);
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_EQ(file.position, stopped_at) << "nothing reads after the destructor";
}
