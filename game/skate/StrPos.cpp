// Byte-offset text search: the first occurrence, or the first one not listed.
#include "skate/StrPos.h"

#include <algorithm>
#include <cstring>

// Finds text with strstr and turns the match pointer into a byte offset; the second form starts
// from the first one's answer and steps past offsets the caller lists.
int strpos(const char* searchin, const char* substr)
{
	if (!searchin || !substr)
		return -1;
	const char* found = std::strstr(searchin, substr);
	return found ? static_cast<int>(found - searchin) : -1;
}

int strpos(const char* searchin, const char* substr, const int* notin, int occurences)
{
	int offset = strpos(searchin, substr);
	if (offset <= 0)
		return -1;
	const int listed = notin ? std::max(occurences, 0) : 0;
	while (std::find(notin, notin + listed, offset) != notin + listed)
	{
		// Resuming one byte on lets matches overlap: "aa" in "xaaa" is found at 1, then 2.
		const char* next = std::strstr(searchin + offset + 1, substr);
		if (!next)
			return -1;
		offset = static_cast<int>(next - searchin);
	}
	return offset;
}
