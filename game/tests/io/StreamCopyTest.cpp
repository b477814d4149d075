// Stream-to-stream copies: chunk sizes asked of the source, and short sources.
#include "io/BufferStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
//! A source that records what it is asked for and delivers at most `available` bytes in all.
class RecordingSource : public BufferStream
{
public:
	explicit RecordingSource(int available)
		: BufferStream(MODE_READ, available, nullptr)
	{
	}
	using BufferStream::Read;
	int Read(void* buffer, int size) override
	{
		asked.push_back(size);
		return BufferStream::Read(buffer, size);
	}
	std::vector<int> asked;
};

//! A sink that takes bytes through the base copy (the inherited chunked loop).
class ChunkedSink : public BufferStream
{
public:
	ChunkedSink()
		: BufferStream(MODE_WRITE, 0, nullptr)
	{
	}
	using BufferStream::Write;
	int Write(Stream& source, int size) override { return Stream::Write(source, size); }
};
} // namespace

TEST(StreamCopy, AsksTheSourceInChunksOf1024)
{
	RecordingSource source(2500);
	ChunkedSink sink;
	EXPECT_EQ(sink.Write(source, 2500), 2500);
	EXPECT_EQ(source.asked, (std::vector<int>{1024, 1024, 452}));
	EXPECT_EQ(sink.Size(), 2500);
}

TEST(StreamCopy, StopsAtWhatAShortSourceDelivered)
{
	RecordingSource source(1500);
	ChunkedSink sink;
	EXPECT_EQ(sink.Write(source, 4000), 1500);
	EXPECT_EQ(source.asked, (std::vector<int>{1024, 1024}));
	EXPECT_EQ(sink.Size(), 1500);
	EXPECT_EQ(sink.Tell(), 1500);
}

TEST(StreamCopy, MemoryStreamAdvancesOnlyByTheDeliveredCount)
{
	RecordingSource source(10);
	BufferStream sink(Stream::MODE_WRITE, 0, nullptr);
	EXPECT_EQ(sink.Write(source, 100), 10);
	EXPECT_EQ(sink.Tell(), 10);
	EXPECT_EQ(sink.Size(), 10);
}

TEST(StreamCopy, PeekLeavesThePositionAlone)
{
	char data[] = "abcdef";
	BufferStream s(Stream::MODE_READ, 6, data);
	s.Seek(2, Stream::ORIGIN_START);
	char out[3] = {};
	EXPECT_EQ(s.Peek(out, 3), 3);
	EXPECT_EQ(std::string(out, 3), "cde");
	EXPECT_EQ(s.Tell(), 2);
}
