// Stream: byte and stream-to-stream operations shared by every stream kind.
#include "io/Stream.h"

#include <algorithm>

// Intended: corrupted data: only the bytes the source delivered are written, and the copy stops at its end, instead of whole
// chunks of which the unread part is stale buffer content.
int Stream::Write(Stream& source, int size)
{
	char chunk[COPY_CHUNK];
	int copied = 0;
	while (copied < size)
	{
		const int wanted = std::min(COPY_CHUNK, size - copied);
		const int delivered = source.Read(chunk, wanted);
		if (delivered <= 0)
			break;
		const int taken = Write(chunk, delivered);
		if (taken > 0)
			copied += taken;
		if (taken != delivered || delivered < wanted)
			break;
	}
	return copied;
}

int Stream::Peek(void* buffer, int size)
{
	const int position = Tell();
	const int count = Read(buffer, size);
	Seek(position, ORIGIN_START);
	return count;
}

int Stream::Read()
{
	char byte = 0;
	Read(&byte, 1);
	return byte;
}

void Stream::Write(char c)
{
	Write(&c, 1);
}
