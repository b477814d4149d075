// An in-memory IStreamBase for tests of code that reads and writes game file-system handles.
#ifndef GAME_TESTS_IO_MEMORY_STREAM_BASE_H
#define GAME_TESTS_IO_MEMORY_STREAM_BASE_H

#include "io/IStreamBase.h"

#include <algorithm>
#include <string>

// Keeps a stream's bytes in a string that tests can fill beforehand and inspect afterwards. Reads
// advance position; writes append to the end whatever position is, so written bytes can be read
// back without rewinding.
class MemoryStreamBase : public IStreamBase
{
public:
	explicit MemoryStreamBase(std::string bytes = std::string())
		: data(std::move(bytes))
	{
	}
	unsigned long long size() const override { return data.size(); }
	bool canRead() const override { return true; }
	bool canWrite() const override { return true; }
	unsigned long long read(unsigned char* buffer, unsigned long long length) override
	{
		// Cuts the request to what is left, giving 0 at the end. position must not exceed the
		// size, or the unsigned subtraction would wrap.
		const size_t count = static_cast<size_t>(std::min<unsigned long long>(length, data.size() - position));
		std::copy_n(data.begin() + position, count, buffer);
		position += count;
		return count;
	}
	unsigned long long write(const unsigned char* buffer, unsigned long long length) override
	{
		data.append(reinterpret_cast<const char*>(buffer), length);
		return length;
	}

	std::string data;
	size_t position = 0;
};

#endif
