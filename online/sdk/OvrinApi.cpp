// The C-library layer of the SDK.
#include "OvrinApi.h"

#include "OvrinEdition.h"
#include "OvrinFileTable.h"
#include "OvrinHost.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>

// Null-tolerant conversions, text helpers and separator-based field parsing over the C library,
// plus file calls that all go to the one file table of the Game edition. Parsing is layered:
// OvrinField finds a field as a view into the caller's text, OV_API_PARSE_DATA and
// OV_API_PARSE_DATA_NEW copy that view out, and getValue wraps the first of these. Returned heap
// texts belong to the caller.
int OV_API_STRCASECMP(const char* a, const char* b)
{
	for (;; ++a, ++b)
	{
		int ca = std::tolower(static_cast<unsigned char>(*a));
		int cb = std::tolower(static_cast<unsigned char>(*b));
		if (ca != cb || ca == 0)
			return ca - cb;
	}
}

const char* OV_API_STRCHR(const char* text, char c, int direction)
{
	return direction == 1 ? std::strchr(text, c) : std::strrchr(text, c);
}

int OV_API_ATOI(const char* text)
{
	if (!text)
		return 0;
	long value = std::strtol(text, nullptr, 10);
	// long can be wider than int, so the value is clamped rather than cut to its low bits.
	return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

char* OV_API_STRNEW(const char* text)
{
	if (!text)
		return nullptr;
	size_t length = std::strlen(text);
	// Allocated with new[] to match the delete[] in OV_API_FREE.
	char* copy = new char[length + 1];
	std::memcpy(copy, text, length + 1);
	return copy;
}

void OV_API_TOLOWER(const char* src, char* dst)
{
	if (!src || !dst)
		return;
	// Testing after the copy lets the terminator go across too, so an empty src still gives an
	// empty dst.
	do
		*dst++ = (*src >= 'A' && *src <= 'Z') ? char(*src - 'A' + 'a') : *src;
	while (*src++);
}

char* OV_API_STRTRIM(char* text)
{
	size_t spaces = std::strspn(text, " ");
	// Source and target overlap, hence memmove; the extra byte carries the terminator along.
	std::memmove(text, text + spaces, std::strlen(text + spaces) + 1);
	return text;
}

const char* OV_API_STRCHRFIND(const char* text, char c, int count)
{
	if (count == 0)
		return text;
	if (count < 0 || !text)
		return nullptr;
	// Counts down on each match: in "a|b|c" with count 2 the second '|' brings it to 0 and "c" is
	// returned.
	for (const char* p = text; *p; ++p)
		if (*p == c && --count == 0)
			return p + 1;
	return nullptr;
}

char* OV_API_ITOA(int value, char* out, int base)
{
	static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
	if (base < 2 || base > 36)
		base = 10;
	char* p = out;
	// The magnitude in unsigned arithmetic, so that INT_MIN has one too.
	unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
	if (value < 0)
		*p++ = '-';
	// Marks the place after any sign, so the reversal below leaves the '-' in front.
	char* first = p;
	// Digits come out lowest first: -26 in base 16 writes "-A1", which the reversal turns into
	// "-1A". The body runs once even for 0, giving "0".
	do
	{
		*p++ = digits[magnitude % unsigned(base)];
		magnitude /= unsigned(base);
	} while (magnitude);
	*p = 0;
	for (char* last = p - 1; first < last; ++first, --last)
	{
		char swap = *first;
		*first = *last;
		*last = swap;
	}
	return out;
}

char* OV_API_FTOA(double x, char* out, size_t outSize)
{
	std::snprintf(out, outSize, "%f", x);
	return out;
}

char* OV_API_IP_INT2STR(uint32_t address, char* out)
{
	std::snprintf(out, 16, "%d.%d.%d.%d", int(address & 0xFF), int((address >> 8) & 0xFF),
	              int((address >> 16) & 0xFF), int(address >> 24));
	return out;
}

uint32_t OV_API_IP_STR2INT(const char* text)
{
	if (!text)
		return 0;
	const size_t kPartChars = 15;
	uint32_t address = 0;
	std::string_view rest(text);
	for (int part = 0; part < 4; ++part)
	{
		size_t dot = rest.find('.');
		// For the last part dot is npos, the largest size, so min picks the 15-character limit and
		// substr stops at the end of the text.
		std::string_view digits = rest.substr(0, std::min(dot, kPartChars));
		char buffer[kPartChars + 1] = {};
		digits.copy(buffer, digits.size());
		// Only the low byte of a part is kept, so "300" counts as 44. "1.2" gives 0x0201, with the
		// parts not given left 0.
		address |= (uint32_t(OV_API_ATOI(buffer)) & 0xFF) << (8 * part);
		if (dot == std::string_view::npos)
			break;
		rest.remove_prefix(dot + 1);
	}
	return address;
}

uint32_t OV_API_GET_TIME()
{
	return OvrinHost::Now();
}

int OV_API_GET_RANDOM(const char* text)
{
	std::srand(unsigned(std::time(nullptr)));
	int sum = 0;
	for (const char* p = text; p && *p; ++p)
		sum += *p;
	return std::rand() + sum;
}

int OV_API_FILE_OPEN(const char* name, const char* mode)
{
	return OvrinEdition::Game().files.Open(name, mode);
}

void OV_API_FILE_CLOSE(int handle)
{
	OvrinEdition::Game().files.Close(handle);
}

size_t OV_API_FILE_READ(void* buffer, size_t size, size_t count, int handle)
{
	return OvrinEdition::Game().files.Read(buffer, size, count, handle);
}

size_t OV_API_FILE_WRITE(const void* buffer, size_t size, size_t count, int handle)
{
	return OvrinEdition::Game().files.Write(buffer, size, count, handle);
}

long OV_API_FILE_GET_LENGTH(int handle)
{
	return OvrinEdition::Game().files.Length(handle);
}

bool OvrinField(std::string_view text, int n, char separator, std::string_view& field, size_t* offset)
{
	if (n < 0)
		return false;
	size_t start = 0;
	// Each pass steps over one separator: for field 1 of "ab|cd" start becomes 3. Too few
	// separators means the field is missing, while an empty field between two separators is found.
	for (int i = 0; i < n; ++i)
	{
		size_t next = text.find(separator, start);
		if (next == std::string_view::npos)
			return false;
		start = next + 1;
	}
	size_t end = text.find(separator, start);
	field = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
	if (offset)
		*offset = start;
	return true;
}

bool OvrinParseInt(std::string_view text, int& value)
{
	size_t digitsAt = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
	size_t digits = text.size() - digitsAt;
	// Ten digits cover every int and cannot overflow the long long below. Leading zeros count
	// towards the limit.
	if (digits == 0 || digits > 10)
		return false;
	long long number = 0;
	for (size_t i = digitsAt; i < text.size(); ++i)
	{
		if (text[i] < '0' || text[i] > '9')
			return false;
		number = number * 10 + (text[i] - '0');
	}
	if (text[0] == '-')
		number = -number;
	// Ten digits can still be too large: 2147483648 is refused here, but -2147483648 passes. value
	// is written only on success.
	if (number > INT_MAX || number < INT_MIN)
		return false;
	value = int(number);
	return true;
}

int OV_API_PARSE_DATA(const char* text, char* out, size_t outSize, int n, char separator)
{
	if (!out || outSize == 0)
		return -1;
	out[0] = 0;
	std::string_view field;
	size_t offset = 0;
	// Intended: crash: a field longer than the caller's buffer (a hostile answer) overran it; it is refused like a missing one.
	if (!text || !OvrinField(text, n, separator, field, &offset) || field.empty() || field.size() >= outSize)
		return -1;
	field.copy(out, field.size());
	out[field.size()] = 0;
	return int(offset);
}

int getValue(const char* text, char* out, size_t outSize, int n, char separator)
{
	// The offset is dropped, so a caller can tell a missing field only by out being empty.
	OV_API_PARSE_DATA(text, out, outSize, n, separator);
	return 0;
}

int OV_API_PARSE_DATA_NEW(const char* text, char** out, int n, char separator)
{
	if (!out)
		return -1;
	std::string_view field;
	size_t offset = 0;
	// An empty field counts as not found. The view then has size 0, so a one-byte empty text is
	// still allocated and the caller has to release *out even when the result is -1.
	bool found = text && OvrinField(text, n, separator, field, &offset) && !field.empty();
	*out = new char[field.size() + 1];
	field.copy(*out, field.size());
	(*out)[found ? field.size() : 0] = 0;
	return found ? int(offset) : -1;
}
