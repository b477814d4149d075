// StreamReader: length-prefixed strings over the game file system's streams.
#include "io/StreamReader.h"

#include "io/LittleEndian.h"

#include <algorithm>

// Intended: failure told as success: a string cut short by the end of the stream is a failure, not reported as a whole string.
bool StreamReader::readString(IStreamBase* s, char* buffer, unsigned long long size)
{
	unsigned char bytes[4] = {0, 0, 0, 0};
	const bool haveLength = s->read(bytes, 4) == 4;
	const zaz::u32 length = readLE32(bytes);
	if (size == 0)
		return false;
	const unsigned long long wanted = haveLength ? std::min<unsigned long long>(length, size - 1) : 0;
	const unsigned long long got = wanted > 0 ? s->read(reinterpret_cast<unsigned char*>(buffer), wanted) : 0;
	buffer[got] = '\0';
	return haveLength && got == wanted && size > length;
}

bool StreamReader::writeString(IStreamBase* s, const char* text, unsigned long long size)
{
	unsigned char bytes[4];
	writeLE32(bytes, static_cast<zaz::u32>(size));
	s->write(bytes, 4);
	s->write(reinterpret_cast<const unsigned char*>(text), size);
	return true;
}
