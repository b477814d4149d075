// Bounded payload fields.
#include "KestraOvrinPayload.h"

#include "OvrinApi.h"

#include <algorithm>

namespace kestra
{
std::string OvrinPayload::Field(std::string_view text, int n, char separator, size_t capacity)
{
	std::string_view field;
	if (!OvrinField(text, n, separator, field) || field.size() >= capacity)
		return std::string();
	return std::string(field);
}

int OvrinPayload::IntField(std::string_view text, int n, char separator, size_t capacity)
{
	return OV_API_ATOI(Field(text, n, separator, capacity).c_str());
}

double OvrinPayload::DoubleField(std::string_view text, int n, char separator, size_t capacity)
{
	return OV_API_ATOF(Field(text, n, separator, capacity).c_str());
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
	return result.size() < capacity ? result : std::string();
}

bool OvrinPayload::CutAvatarId(const char* id, std::string& out)
{
	const size_t kMaxIdChars = 63;
	if (!id || std::string_view(id).size() > kMaxIdChars)
		return false;
	out = id;
	if (!out.empty() && out[0] == 's')
		out = out.substr(0, out.find('-'));
	return true;
}
} // namespace kestra
