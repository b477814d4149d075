// UserText: the lines of a scene node's user text, each beginning with a key and maybe "=" and a value.
#include "world/UserText.h"

#include "core/Logs.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace UserText
{
// Cuts a node's user text into lines and reads numbers and names out of them. The lines can be
// tested with BeginsWith, and the offset given to NumberAfter or CopyRest skips the key; an offset
// past the end gives 0 or an empty field.
std::vector<std::string> Lines(const char* text)
{
	std::vector<std::string> lines;
	if (!text)
		return lines;
	const char* start = text;
	for (const char* p = text;; ++p)
	{
		if (*p == '\r' || *p == '\n' || *p == '\0')
		{
			// Between the CR and LF of one line break p equals start, so the pair adds no empty
			// line.
			if (p > start)
				lines.emplace_back(start, p);
			if (*p == '\0')
				break;
			start = p + 1;
		}
	}
	return lines;
}

bool BeginsWith(const std::string& line, const char* key)
{
	return line.compare(0, std::strlen(key), key) == 0;
}

int NumberAfter(const std::string& line, size_t offset)
{
	if (offset >= line.size())
		return 0;
	errno = 0;
	const long value = std::strtol(line.c_str() + offset, nullptr, 10);
	if (value > INT_MAX)
		return INT_MAX;
	if (value < INT_MIN)
		return INT_MIN;
	return static_cast<int>(value);
}

void CopyRest(const std::string& line, size_t offset, char* field, size_t capacity, const char* what)
{
	const std::string rest = offset < line.size() ? line.substr(offset) : std::string();
	// One byte is kept for the final zero: a capacity of 64 holds 63 characters, and a rest of 64
	// is cut and logged.
	std::snprintf(field, capacity, "%s", rest.c_str());
	if (rest.size() >= capacity)
	{
		char message[512];
		std::snprintf(message, sizeof(message), "Level node text: %s \"%.200s\" is longer than %zu bytes and was cut",
			what, rest.c_str(), capacity - 1);
		Logs::warning(message);
	}
}
} // namespace UserText
