// Byte buffers and files: memory, C stream, named and buffered files, and the copy and text helpers.
#include "base/buffered_file.h"
#include "base/membuf.h"
#include "base/rt_file.h"
#include "base/rt_string.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using swf::membuf;
using swf::rt_file;

namespace
{
// Copies from the file's current position to its end, so a caller that has just written must go
// back to 0 first. After a seek to 3 in "0123456789" it gives "3456789".
std::string read_all(rt_file* file)
{
	membuf contents;
	file->copy_to(&contents);
	return std::string(reinterpret_cast<const char*>(contents.data()), contents.size());
}

//! Counts the reads that reach a memory file, to see what a buffer in front of it saves.
struct counting_file
{
	// The callbacks get this object back through the data pointer, so it must stay at one address
	// for as long as its file is in use. The write callback is null.
	explicit counting_file(const std::string& text)
		: bytes(text)
		, memory(rt_file::memory_buffer, int(bytes.size()), &bytes[0])
		, file(this, read, nullptr, seek, seek_to_end, tell, eof, nullptr)
	{
	}
	static int read(void* dst, int n, void* data)
	{
		counting_file* self = static_cast<counting_file*>(data);
		// Counted before the result is known, so a read that finds the end and delivers nothing
		// counts too.
		++self->reads;
		return self->memory.read_bytes(dst, n);
	}
	static int seek(int position, void* data) { return static_cast<counting_file*>(data)->memory.set_position(position); }
	static int seek_to_end(void* data) { return static_cast<counting_file*>(data)->memory.go_to_end(); }
	static int tell(const void* data) { return static_cast<const counting_file*>(data)->memory.get_position(); }
	static bool eof(void* data) { return static_cast<counting_file*>(data)->memory.get_eof(); }

	// Members are initialized in this order: memory points into bytes, so bytes must be declared
	// first.
	std::string bytes;
	rt_file memory;
	rt_file file;
	int reads = 0;
};
} // namespace

// Capacity is the size rounded up to a multiple of 256: 3 gives 256, 300 gives 512 and 512 stays
// 512. Making the buffer smaller keeps the storage; shrink() cuts it to the exact size, here 10.
TEST(Membuf, StorageGrowsIn256ByteSteps)
{
	membuf buffer;
	EXPECT_EQ(buffer.capacity(), 0);
	buffer.append("abc", 3);
	EXPECT_EQ(buffer.capacity(), 256);
	buffer.resize(0);
	EXPECT_EQ(buffer.capacity(), 256);
	buffer.resize(300);
	EXPECT_EQ(buffer.capacity(), 512);
	buffer.resize(512);
	EXPECT_EQ(buffer.capacity(), 512);
	buffer.shrink();
	EXPECT_EQ(buffer.capacity(), 512);
	buffer.resize(10);
	buffer.shrink();
	EXPECT_EQ(buffer.capacity(), 10);
	EXPECT_EQ(membuf(nullptr, 0).capacity(), 0);
}

TEST(Membuf, EqualityAppendAndReadOnlyViews)
{
	const char text[] = "hello";
	membuf view(membuf::READ_ONLY, text, 5);
	EXPECT_EQ(view.capacity(), 0);
	EXPECT_FALSE(view.resize(2)); // a view never reallocates the caller's bytes
	EXPECT_FALSE(view.append('x'));

	// Copying a view gives a buffer that can grow, so the appends refused above succeed here.
	membuf copy(view);
	EXPECT_TRUE(copy == view);
	copy.append('!');
	EXPECT_TRUE(copy != view);
	// Source and target are the same buffer: the 6 bytes held before the call are added once,
	// making 12.
	copy.append(copy);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.data()), copy.size()), "hello!hello!");
	membuf from_string(swf::rt_string("abc"));
	EXPECT_EQ(from_string.size(), 3);
	EXPECT_TRUE(membuf("ab", 2) != membuf("abc", 3));
}

TEST(MemoryFile, SeeksOutsideTheBufferStopAtItsEdges)
{
	char bytes[] = "0123456789";
	// The size of 10 leaves out the literal's terminating zero, so position 10 is the end and 11
	// is already outside.
	rt_file file(rt_file::memory_buffer, 10, bytes);
	// A refused seek still moves the file, to the nearest edge: -1 lands on 0 and 11 on 10.
	EXPECT_EQ(file.set_position(-1), swf::RT_FILE_SEEK_ERROR);
	EXPECT_EQ(file.get_position(), 0);
	EXPECT_EQ(file.set_position(11), swf::RT_FILE_SEEK_ERROR);
	EXPECT_EQ(file.get_position(), 10);
	EXPECT_TRUE(file.get_eof());
	EXPECT_EQ(file.set_position(4), swf::RT_FILE_NO_ERROR);
	char out[8] = {};
	EXPECT_EQ(file.read_bytes(out, 8), 6);
	EXPECT_STREQ(out, "456789");
	EXPECT_EQ(file.get_error(), swf::RT_FILE_NO_ERROR); // short at the end is no error
	EXPECT_EQ(file.read_bytes(out, -5), 0);
}

TEST(MemoryFile, WritesGrowAGrowableFileAndNeverAReadOnlyOne)
{
	rt_file file(rt_file::memory_buffer);
	EXPECT_EQ(file.write_bytes("abcdefgh", 8), 8);
	file.set_position(5);
	// Writing 10 bytes at 5 replaces "fgh" and extends the file from 8 bytes to 15.
	EXPECT_EQ(file.write_bytes("0123456789", 10), 10);
	file.set_position(0);
	EXPECT_EQ(read_all(&file), "abcde0123456789");

	char bytes[] = "fixed";
	rt_file view(rt_file::memory_buffer, 5, bytes);
	view.set_position(3);
	// Two bytes remain after position 3, yet nothing is written: the write is refused whole, not
	// cut to fit.
	EXPECT_EQ(view.write_bytes("xyz", 3), 0);
	EXPECT_EQ(view.get_error(), swf::RT_FILE_WRITE_ERROR);
	EXPECT_STREQ(bytes, "fixed");
}

TEST(RtFile, ReadStringStopsAtTheEndByteAtMaxOrAtTheEndOfTheFile)
{
	char bytes[] = "ab;cdefg";
	rt_file file(rt_file::memory_buffer, 8, bytes);
	char out[4];
	// The end byte is consumed but neither stored nor counted.
	EXPECT_EQ(file.read_string(out, 4, ';'), 2);
	EXPECT_STREQ(out, "ab");
	// Three characters and the terminator fill the buffer, but "f" has been consumed as well, so
	// the next call begins at "g".
	EXPECT_EQ(file.read_string(out, 4, ';'), -1);
	EXPECT_STREQ(out, "cde");
	EXPECT_EQ(file.read_string(out, 4, ';'), -1); // "fg" then the end of the file
	EXPECT_STREQ(out, "g");
	EXPECT_EQ(file.read_string(out, 0, ';'), -1);
}

TEST(RtFile, PrintfAndWriteString)
{
	rt_file file(rt_file::memory_buffer);
	file.printf("%d:%s", 12, "ab");
	file.write_string("cd");
	// Formatted output is cut at 999 characters, which is why the total below is 8 + 999 and not 8
	// + 1500.
	file.printf("%s", std::string(1500, 'q').c_str());
	file.set_position(0);
	const std::string text = read_all(&file);
	// write_string stores the terminating zero and printf does not: 5 bytes of "12:ab" and 3 of
	// "cd" make 8. The explicit length keeps that zero in the expected string.
	EXPECT_EQ(text.substr(0, 8), std::string("12:abcd\0", 8));
	EXPECT_EQ(text.size(), 8u + 999u);
}

TEST(RtFile, CopyBytesStopsWhenTheSourceRunsOut)
{
	char bytes[] = "0123456789";
	rt_file source(rt_file::memory_buffer, 10, bytes);
	rt_file target(rt_file::memory_buffer);
	EXPECT_EQ(target.copy_bytes(&source, 4), 4);
	EXPECT_EQ(target.copy_bytes(&source, 100), 6);
	source.set_position(0);
	rt_file second(rt_file::memory_buffer);
	second.copy_from(&source);
	second.set_position(0);
	EXPECT_EQ(read_all(&second), "0123456789");

	membuf exact;
	exact.resize(3);
	source.set_position(2);
	// A count of -1 means the buffer's present size: 3 bytes from position 2, which leaves the
	// source at 5 for the next read.
	source.read_fully(&exact, -1);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(exact.data()), 3), "234");
	membuf grown;
	source.read_fully(&grown, 5); // grows to the bytes asked for
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(grown.data()), grown.size()), "56789");
}

TEST(NamedFile, MissingFileHasOpenErrorAndReadsNothing)
{
	rt_file file("no/such/file.swf", "rb");
	EXPECT_EQ(file.get_error(), swf::RT_FILE_OPEN_ERROR);
	char byte = 0;
	EXPECT_EQ(file.read_bytes(&byte, 1), 0);
	EXPECT_EQ(file.write_bytes("x", 1), 0);
	EXPECT_TRUE(file.get_eof());
	EXPECT_EQ(file.set_position(0), swf::RT_FILE_SEEK_ERROR);
	membuf contents;
	file.copy_to(&contents);
	EXPECT_EQ(contents.size(), 0);
	EXPECT_EQ(file.close(), swf::RT_FILE_NO_ERROR);
}

TEST(NamedFile, WritesAndReadsThroughTheOpener)
{
	const char* name = "named_file_test.bin";
	{
		// The inner scope destroys the writer, so its bytes are in the file before it is opened
		// again.
		rt_file out(name, "wb");
		ASSERT_EQ(out.get_error(), swf::RT_FILE_NO_ERROR);
		out.write_bytes("0123456789", 10);
	}
	// Static, so that the lambda can reach it without a capture.
	static std::string s_opened;
	rt_file::set_open_func([](const char* file_name, const char* mode) {
		s_opened = file_name;
		return std::fopen(file_name, mode);
	});
	rt_file in(name, "rb");
	// The opener is shared by the whole class, so it is reset as soon as the constructor has
	// opened the file.
	rt_file::set_open_func(nullptr);
	EXPECT_EQ(s_opened, name);
	in.set_position(3);
	EXPECT_EQ(read_all(&in), "3456789");
	EXPECT_TRUE(in.get_eof());
	in.set_position(8); // seeking clears the end-of-file state
	EXPECT_FALSE(in.get_eof());
	std::remove(name);
}

TEST(CStreamFile, ClosesTheStreamOnlyWhenAsked)
{
	FILE* stream = std::tmpfile();
	{
		rt_file file(stream, false);
		file.write_bytes("abc", 3);
	}
	// C requires a reposition between writing to a stream and reading from it.
	std::rewind(stream);
	EXPECT_EQ(std::fgetc(stream), 'a'); // still open
	rt_file owner(stream, true);
	EXPECT_EQ(owner.close(), swf::RT_FILE_NO_ERROR);
}

TEST(BufferedFile, DeliversTheUnderlyingBytesInFewReads)
{
	std::string text;
	for (int i = 0; i < 10000; ++i)
		text += char('a' + i % 26);
	counting_file source(text);
	// The caller owns the returned file. It is declared after source, so it is destroyed first.
	std::unique_ptr<rt_file> buffered(swf::get_buffered_file(&source.file));
	std::string read;
	char byte = 0;
	while (buffered->read_bytes(&byte, 1) == 1)
		read += byte;
	EXPECT_EQ(read, text);
	EXPECT_TRUE(buffered->get_eof());
	// 10000 bytes arrive as 4096, 4096 and 1808; a fourth read returns nothing.
	EXPECT_LE(source.reads, 4); // three 4096-byte refills and the read that finds the end
	EXPECT_EQ(buffered->write_bytes("x", 1), 0);
}

TEST(BufferedFile, SeeksInsideTheBufferWithoutTouchingTheFile)
{
	std::string text(6000, 'x');
	for (int i = 0; i < 6000; ++i)
		text[i] = char('0' + i % 10);
	counting_file source(text);
	std::unique_ptr<rt_file> buffered(swf::get_buffered_file(&source.file));
	char out[11] = {};
	buffered->set_position(4100);
	buffered->read_bytes(out, 10);
	const int reads = source.reads;
	// On success this returns the new position, where the memory file above returns
	// RT_FILE_NO_ERROR. Position 4105 lies in the part already buffered, so the read count must
	// not change.
	EXPECT_EQ(buffered->set_position(4105), 4105);
	buffered->read_bytes(out, 5);
	EXPECT_EQ(std::string(out, 5), "56789");
	EXPECT_EQ(source.reads, reads);
	EXPECT_EQ(buffered->get_position(), 4110);

	// Before the buffer start the underlying file is sought.
	EXPECT_EQ(buffered->set_position(7), 7);
	buffered->read_bytes(out, 3);
	EXPECT_EQ(std::string(out, 3), "789");
	EXPECT_GT(source.reads, reads);
	buffered->go_to_end();
	EXPECT_EQ(buffered->get_position(), 6000);
	EXPECT_TRUE(buffered->get_eof());
}
