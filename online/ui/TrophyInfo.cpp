// The trophy list answer read in one pass.
#include "TrophyInfo.h"

#include "CGLImage.h"
#include "KestraOvrinPayload.h"

#include <cstdlib>
#include <string_view>
#include <vector>

TrophyInfo::TrophyInfo() = default;
TrophyInfo::~TrophyInfo() = default;

namespace
{
//! The text up to the next separator from at on, at moved past it; at beyond the text's end after the last.
std::string_view nextPart(std::string_view text, size_t& at, char separator)
{
	if (at > text.size())
		return std::string_view();
	size_t end = text.find(separator, at);
	if (end == std::string_view::npos)
		end = text.size();
	const std::string_view part = text.substr(at, end - at);
	at = end + 1;
	return part;
}

int number(std::string_view text)
{
	return std::atoi(std::string(text).c_str());
}

void readEntry(std::string_view entry, TrophyInfo& trophy)
{
	size_t at = 0;
	trophy.id = number(nextPart(entry, at, '^'));
	// Intended: unsafe input: a name and a description are kept as far as the screen shows them (cut between characters) and the description is wrapped once, where the service's megabytes were kept whole and measured and wrapped again on every frame.
	trophy.name = kestra::OvrinPayload::Bounded(nextPart(entry, at, '^'), TrophyInfo::kMaxNameBytes);
	trophy.description.Set(nextPart(entry, at, '^'));
	trophy.points = number(nextPart(entry, at, '^'));
	trophy.extra = std::string(nextPart(entry, at, '^'));
}
} // namespace

TrophyInfo* TrophyInfo::ParseList(const char* data, int length, int& count)
{
	count = 0;
	if (!data || length <= 0)
		return nullptr;
	const std::string_view text(data, size_t(length));
	// Intended: unsafe input: a hostile answer of millions of entries is cut at the saved trophies' slots instead of allocating a record for each.
	// No more entries than the saved trophies have slots; the rest of a longer answer is not read.
	std::vector<std::string_view> entries;
	for (size_t at = 0; at <= text.size() && entries.size() < size_t(kMaxEntries);)
		entries.push_back(nextPart(text, at, '|'));
	// A trailing '|' gives one more record, id 0 with empty texts.
	TrophyInfo* list = new TrophyInfo[entries.size()];
	for (size_t i = 0; i < entries.size(); ++i)
		readEntry(entries[i], list[i]);
	count = int(entries.size());
	return list;
}
