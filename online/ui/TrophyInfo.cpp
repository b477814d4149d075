// The trophy list answer read in one pass.
#include "TrophyInfo.h"

#include "CGLImage.h"

#include <cstdlib>
#include <string_view>
#include <vector>

TrophyInfo::TrophyInfo() = default;
TrophyInfo::~TrophyInfo() = default;

namespace
{
std::vector<std::string_view> split(std::string_view text, char separator)
{
	std::vector<std::string_view> parts;
	size_t start = 0;
	for (size_t i = 0; i <= text.size(); ++i)
		if (i == text.size() || text[i] == separator)
		{
			parts.push_back(text.substr(start, i - start));
			start = i + 1;
		}
	return parts;
}

int number(std::string_view text)
{
	return std::atoi(std::string(text).c_str());
}
} // namespace

TrophyInfo* TrophyInfo::ParseList(const char* data, int length, int& count)
{
	count = 0;
	if (!data || length <= 0)
		return nullptr;
	std::vector<std::string_view> entries = split(std::string_view(data, size_t(length)), '|');
	// Intended: a trailing '|' adds no record, so no trophy 0 without a name is counted or drawn.
	// A trailing separator leaves an empty entry, which is no trophy.
	while (!entries.empty() && entries.back().empty())
		entries.pop_back();
	if (entries.empty())
		return nullptr;
	TrophyInfo* list = new TrophyInfo[entries.size()];
	for (size_t i = 0; i < entries.size(); ++i)
	{
		const std::vector<std::string_view> fields = split(entries[i], '^');
		auto field = [&](size_t n) { return n < fields.size() ? fields[n] : std::string_view(); };
		list[i].id = number(field(0));
		list[i].name = std::string(field(1));
		list[i].description = std::string(field(2));
		list[i].points = number(field(3));
		list[i].extra = std::string(field(4));
	}
	count = int(entries.size());
	return list;
}
