// Bounded payload fields.
#include "KestraOvrinPayload.h"

#include "OvrinApi.h"

#include <algorithm>
#include <cstring>

namespace kestra
{
namespace
{
//! A NUL inside a text kept as a C string: the two bytes modified UTF-8 writes it as, no character of UTF-8.
const char kNulInCText[] = "\xC0\x80";
} // namespace

unsigned long long OvrinPayload::s_fieldVisits = 0;

std::string OvrinPayload::Field(std::string_view text, int n, char separator, size_t capacity)
{
	s_fieldVisits += n >= 0 ? unsigned(n) + 1 : 1;
	std::string_view field;
	if (!OvrinField(text, n, separator, field) || field.size() >= capacity)
		return std::string();
	return std::string(field);
}

std::string OvrinPayload::CutField(std::string_view text, int n, char separator, size_t capacity)
{
	s_fieldVisits += n >= 0 ? unsigned(n) + 1 : 1;
	std::string_view field;
	if (capacity == 0 || !OvrinField(text, n, separator, field))
		return std::string();
	return Bounded(field, capacity - 1);
}

int OvrinPayload::IntField(std::string_view text, int n, char separator, size_t capacity)
{
	return OV_API_ATOI(Field(text, n, separator, capacity).c_str());
}

double OvrinPayload::DoubleField(std::string_view text, int n, char separator, size_t capacity)
{
	return OV_API_ATOF(Field(text, n, separator, capacity).c_str());
}

std::vector<std::string_view> OvrinPayload::Split(std::string_view text, char separator)
{
	std::vector<std::string_view> fields;
	size_t start = 0;
	for (size_t i = 0; i <= text.size(); ++i)
		if (i == text.size() || text[i] == separator)
		{
			fields.push_back(text.substr(start, i - start));
			start = i + 1;
		}
	s_fieldVisits += fields.size();
	return fields;
}

std::string_view OvrinPayload::NextField(std::string_view text, char separator, size_t& at, bool& more)
{
	++s_fieldVisits;
	const size_t end = std::min(text.find(separator, at), text.size());
	const std::string_view field = text.substr(at, end - at);
	more = end < text.size();
	at = more ? end + 1 : end;
	return field;
}

std::vector<std::string_view> OvrinPayload::Fields(std::string_view text, char separator, size_t first, size_t most)
{
	std::vector<std::string_view> fields;
	size_t at = 0;
	bool more = true;
	for (size_t n = 0; more && fields.size() < most; ++n)
	{
		const std::string_view field = NextField(text, separator, at, more);
		if (n >= first)
			fields.push_back(field);
	}
	return fields;
}

std::vector<std::string_view> OvrinPayload::CountedList(std::string_view text, size_t most, size_t numberCapacity)
{
	const int announced = IntPart(Fields(text, '|', 1, 1), 0, numberCapacity);
	return Fields(text, '|', 3, std::min(size_t(std::max(announced, 0)), most));
}

std::string OvrinPayload::Part(const std::vector<std::string_view>& fields, size_t n, size_t capacity)
{
	++s_fieldVisits;
	if (n >= fields.size() || fields[n].size() >= capacity)
		return std::string();
	return std::string(fields[n]);
}

int OvrinPayload::IntPart(const std::vector<std::string_view>& fields, size_t n, size_t capacity)
{
	return OV_API_ATOI(Part(fields, n, capacity).c_str());
}

double OvrinPayload::DoublePart(const std::vector<std::string_view>& fields, size_t n, size_t capacity)
{
	return OV_API_ATOF(Part(fields, n, capacity).c_str());
}

int OvrinPayload::Count(std::string_view text, char c)
{
	return int(std::count(text.begin(), text.end(), c));
}

std::string OvrinPayload::AvatarId(const std::string& id, std::string_view updateTime, size_t capacity)
{
	std::string result = id;
	if (!result.empty() && result[0] == 's')
	{
		result += '-';
		result += updateTime;
		std::replace(result.begin(), result.end(), ':', '@');
	}
	// Intended: unsafe input: an id holding a NUL was cut there by every reader of it as a C string, so that two ids (x NUL y, x NUL z) named one cached picture and the second friend showed the first one's; a NUL is kept as the bytes C0 80, which no name the cache takes holds, so such a picture is shown and not cached.
	std::string whole;
	for (const char c : result)
		if (c == '\0')
			whole += kNulInCText;
		else
			whole += c;
	return whole.size() < capacity ? whole : std::string();
}

bool OvrinPayload::CutAvatarId(const char* id, std::string& out)
{
	const size_t kMaxIdChars = 63;
	// Intended: crash: a missing id or one longer than the 63 characters kept of it crashed or overran the copy; the request is refused.
	if (!id || std::string_view(id).size() > kMaxIdChars)
		return false;
	out = id;
	if (!out.empty() && out[0] == 's')
		out = out.substr(0, out.find('-'));
	return true;
}

size_t OvrinPayload::BoundedLength(std::string_view text, size_t most)
{
	if (text.size() <= most)
		return text.size();
	size_t end = most;
	// Continuation bytes (10xxxxxx) belong to the character before them: the cut goes before that character.
	while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
		--end;
	return end;
}

std::string OvrinPayload::Bounded(std::string_view text, size_t most)
{
	return std::string(text.substr(0, BoundedLength(text, most)));
}

void OvrinPayload::CopyBounded(char* out, size_t capacity, const char* text)
{
	if (!out || capacity == 0)
		return;
	const std::string_view source = text ? std::string_view(text, strnlen(text, capacity)) : std::string_view();
	const size_t length = BoundedLength(source, capacity - 1);
	if (length > 0)
		std::memcpy(out, source.data(), length);
	out[length] = '\0';
}
} // namespace kestra
