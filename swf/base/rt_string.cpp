// The player's string: storage modes, case-free hash and the UTF-8 operations built on the decoder.
#include "base/rt_string.h"

#include "base/swf_alloc.h"
#include "base/utf8.h"
#include "base/work_meter.h"

#include <algorithm>
#include <atomic>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace swf
{
namespace
{
//! Heap buffers come in steps of 16 bytes: the smallest multiple of 16 above the length.
int32_t heap_capacity_for(int length)
{
	return (length + 16) & ~15;
}

std::atomic<long long> s_text_memory_in_use{0};
std::atomic<long long> s_text_memory_limit{256LL << 20};

//! Reserves a change of heap text from old_capacity to new_capacity bytes against the limit; false
//! (nothing reserved) when growing past it.
bool reserve_text_memory(int32_t old_capacity, int32_t new_capacity)
{
	const long long growth = (long long)new_capacity - old_capacity;
	const long long now = s_text_memory_in_use.fetch_add(growth, std::memory_order_relaxed) + growth;
	if (growth > 0 && now > s_text_memory_limit.load(std::memory_order_relaxed))
	{
		s_text_memory_in_use.fetch_sub(growth, std::memory_order_relaxed);
		return false;
	}
	return true;
}

unsigned char fold_case(unsigned char c)
{
	return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}
} // namespace

rt_string::rt_string(const char* text)
	: rt_string()
{
	if (text != nullptr)
		set_text(text, static_cast<int>(std::strlen(text)));
}

void rt_string::copy_from(const rt_string& other)
{
	set_text(other.c_str(), other.size());
	m_hashi = other.get_hashi();
}

rt_string& rt_string::operator=(const rt_string& other)
{
	if (this == &other)
		return *this;
	if (!is_heap() && !other.is_heap())
	{
		m_local = other.m_local;
		m_hashi = other.get_hashi();
		return *this;
	}
	copy_from(other);
	return *this;
}

rt_string& rt_string::operator=(const char* text)
{
	if (points_into(text))
		return *this = rt_string(text);
	set_text(text == nullptr ? "" : text, text == nullptr ? 0 : static_cast<int>(std::strlen(text)));
	m_hashi = -1;
	return *this;
}

bool rt_string::points_into(const char* text) const
{
	return text != nullptr && text >= c_str() && text <= c_str() + size();
}

rt_string& rt_string::operator=(rt_string&& other) noexcept
{
	if (this == &other)
		return *this;
	if (is_heap())
		release_heap();
	m_hashi = other.m_hashi;
	take(other);
	return *this;
}

void rt_string::set_text_memory_limit(long long bytes)
{
	s_text_memory_limit.store(bytes, std::memory_order_relaxed);
}

long long rt_string::text_memory_limit()
{
	return s_text_memory_limit.load(std::memory_order_relaxed);
}

long long rt_string::text_memory_in_use()
{
	return s_text_memory_in_use.load(std::memory_order_relaxed);
}

void rt_string::release_heap()
{
	reserve_text_memory(m_heap.m_capacity, 0);
	SwfFree(m_heap.m_buffer);
	m_local.m_size = 1;
	m_local.m_buffer[0] = 0;
}

void rt_string::set_text(const char* text, int length)
{
	if (!resize(length))
		return;
	work_meter::charge(length);
	std::memmove(get_buffer(), text, length);
	get_buffer()[length] = 0;
}

bool rt_string::resize(int n)
{
	if (n < 0)
		n = 0;
	// Intended: wrong result: a text cut or rewritten after resize alone kept the hash of the old text, so equal names differed in tables.
	m_hashi = -1;
	if (n == size())
		return true;
	// Intended: unsafe input: text that scripts build is capped (k_max_length, the limit on all heap text) instead of taking all memory.
	if (n > k_max_length)
		return false;

	if (!is_heap())
	{
		if (n < k_local_capacity)
		{
			m_local.m_size = static_cast<signed char>(n + 1);
			m_local.m_buffer[n] = 0;
			return true;
		}
		// Local to heap: the inline text and its NUL are copied, then the NUL is set at n.
		const int32_t capacity = heap_capacity_for(n);
		if (!reserve_text_memory(0, capacity))
			return false;
		char* buffer = static_cast<char*>(SwfAlloc(capacity, MEMHINT_NONE));
		if (buffer == nullptr)
		{
			reserve_text_memory(capacity, 0);
			return false;
		}
		work_meter::charge(capacity);
		std::memcpy(buffer, m_local.m_buffer, m_local.m_size);
		buffer[n] = 0;
		m_heap.m_all_ones = -1;
		m_heap.m_size = n + 1;
		m_heap.m_capacity = capacity;
		m_heap.m_buffer = buffer;
		return true;
	}

	if (n < k_local_capacity)
	{
		// Heap to local.
		char* old_buffer = m_heap.m_buffer;
		reserve_text_memory(m_heap.m_capacity, 0);
		// Up to 15 bytes of the text; bytes after its NUL become zeros.
		bool ended = false;
		for (int i = 0; i < k_local_capacity; ++i)
		{
			ended = ended || old_buffer[i] == 0;
			m_local.m_buffer[i] = ended ? 0 : old_buffer[i];
		}
		m_local.m_size = static_cast<signed char>(n + 1);
		m_local.m_buffer[n] = 0;
		SwfFree(old_buffer);
		return true;
	}

	const int32_t capacity = heap_capacity_for(n);
	if (capacity != m_heap.m_capacity)
	{
		if (!reserve_text_memory(m_heap.m_capacity, capacity))
			return false;
		char* moved = static_cast<char*>(SwfRealloc(m_heap.m_buffer, capacity, m_heap.m_capacity, MEMHINT_NONE));
		if (moved == nullptr)
		{
			reserve_text_memory(capacity, m_heap.m_capacity);
			return false;
		}
		work_meter::charge(capacity);
		m_heap.m_buffer = moved;
		m_heap.m_capacity = capacity;
	}
	m_heap.m_size = n + 1;
	m_heap.m_buffer[n] = 0;
	return true;
}

void rt_string::append_bytes(const char* bytes, int count)
{
	const int old_length = size();
	if (count > k_max_length - old_length || !resize(old_length + count))
		return;
	work_meter::charge(count);
	std::memcpy(get_buffer() + old_length, bytes, count);
	m_hashi = -1;
}

rt_string& rt_string::operator+=(const char* text)
{
	// Text from this very string would move when resize reallocates: append a copy of it.
	if (points_into(text))
		return *this += rt_string(text);
	if (text != nullptr)
		append_bytes(text, static_cast<int>(std::strlen(text)));
	return *this;
}

rt_string& rt_string::operator+=(char c)
{
	append_bytes(&c, 1);
	return *this;
}

rt_string& rt_string::operator+=(const rt_string& text)
{
	if (&text == this)
		return *this += rt_string(text).c_str();
	append_bytes(text.c_str(), text.size());
	return *this;
}

bool rt_string::operator==(const rt_string& other) const
{
	return size() == other.size() && std::memcmp(c_str(), other.c_str(), size()) == 0;
}

bool rt_string::operator==(const char* text) const
{
	return text != nullptr && std::strcmp(c_str(), text) == 0;
}

bool rt_string::operator<(const rt_string& other) const
{
	return std::strcmp(c_str(), other.c_str()) < 0;
}

int32_t rt_string::compute_hashi(const char* text, int length)
{
	uint32_t h = 5381;
	for (int i = length - 1; i >= 0; --i)
		h = (h * 33) ^ fold_case(static_cast<unsigned char>(text[i]));
	return static_cast<int32_t>(h);
}

bool rt_string::bytes_equal_ignoring_case(const char* a, const char* b, int length)
{
	for (int i = 0; i < length; ++i)
	{
		if (a[i] != b[i] && fold_case(static_cast<unsigned char>(a[i])) != fold_case(static_cast<unsigned char>(b[i])))
			return false;
	}
	return true;
}

int rt_string::stricmp(const char* a, const char* b)
{
	return strcasecmp(a, b);
}

namespace
{
//! The characters of UTF-8 text that does not start with a run of plain ASCII; a zero byte or a broken
//! sequence ends the count.
__attribute__((noinline)) int count_decoded_characters(const char* text, int byte_count)
{
	const char* cursor = text;
	int count = 0;
	while (cursor - text < byte_count)
	{
		const unsigned char c = static_cast<unsigned char>(*cursor);
		if (c != 0 && c < 0x80)
			++cursor;
		else if (decode_next_unicode_character(&cursor) == 0)
			break;
		++count;
	}
	return count;
}
} // namespace

int rt_string::utf8_char_count(const char* text, int byte_count)
{
	if (byte_count <= 0)
		return 0;
	// A run of ASCII bytes other than 0, most of the text there is, counts one character a byte: it is
	// measured first, eight bytes at a time while they last.
	int ascii = 0;
	for (; byte_count - ascii >= 8; ascii += 8)
	{
		uint64_t word;
		std::memcpy(&word, text + ascii, sizeof word);
		// A byte from 0x80 sets its top bit, and so does a zero byte once one is taken from each byte.
		if (((word | (word - 0x0101010101010101ull)) & 0x8080808080808080ull) != 0)
			break;
	}
	while (ascii < byte_count && static_cast<unsigned char>(text[ascii]) - 1u < 0x7Fu)
		++ascii;
	if (ascii == byte_count)
		return byte_count;
	return ascii + count_decoded_characters(text + ascii, byte_count - ascii);
}

int rt_string::utf8_length() const
{
	if (is_heap())
		return utf8_char_count(m_heap.m_buffer, m_heap.m_size - 1);
	// Inline text is short and lies in the 16 bytes of m_local, its size byte first: two word tests read
	// it whole, with the bytes outside the text taken as ASCII.
	static_assert(sizeof(local_text) == 16, "the inline text and its size fill two words");
	uint64_t words[2];
	std::memcpy(words, &m_local, sizeof words);
	const int length = m_local.m_size - 1;
	const uint64_t ones = 0x0101010101010101ull;
	for (int w = 0; w < 2; ++w)
	{
		// Bytes 8w to 8w + 7 of the pair; byte b is text when 1 <= b <= length.
		const int text_bytes_below_end = length + 1 - 8 * w;
		uint64_t text_mask = text_bytes_below_end >= 8 ? ~uint64_t(0)
		                     : (text_bytes_below_end <= 0 ? 0 : (uint64_t(1) << (8 * text_bytes_below_end)) - 1);
		if (w == 0)
			text_mask &= ~uint64_t(0xFF);
		const uint64_t word = (words[w] & text_mask) | (ones & ~text_mask);
		// A byte from 0x80 sets its top bit, and so does a zero byte once one is taken from each byte.
		if (((word | (word - ones)) & 0x8080808080808080ull) != 0)
			return utf8_char_count(m_local.m_buffer, length);
	}
	return length;
}

uint32_t rt_string::utf8_char_at(int index) const
{
	const char* cursor = c_str();
	uint32_t c = decode_next_unicode_character(&cursor);
	for (int k = 0; k < index && c != 0; ++k)
		c = decode_next_unicode_character(&cursor);
	return c;
}

rt_string rt_string::utf8_substring(int start, int end) const
{
	rt_string result;
	if (start >= end)
		return result;
	const char* cursor = c_str();
	const char* first = nullptr;
	for (int k = 0; k < end; ++k)
	{
		if (k == start)
			first = cursor;
		if (decode_next_unicode_character(&cursor) == 0)
			break;
	}
	if (first != nullptr)
		result.set_text(first, static_cast<int>(cursor - first));
	return result;
}

rt_string rt_string::utf8_mapped(int (*map)(int)) const
{
	rt_string result;
	char encoded[8];
	const char* cursor = c_str();
	for (uint32_t c = decode_next_unicode_character(&cursor); c != 0; c = decode_next_unicode_character(&cursor))
	{
		// tolower and toupper are defined only for byte values; the C locale changes nothing beyond ASCII.
		const uint32_t mapped = c <= 0xFF ? static_cast<uint32_t>(map(static_cast<int>(c))) : c;
		int length = 0;
		encode_unicode_character(encoded, &length, mapped);
		result.append_bytes(encoded, length);
	}
	result.m_hashi = -1;
	return result;
}

rt_string rt_string::utf8_to_lower() const
{
	return utf8_mapped([](int c) { return std::tolower(c); });
}

rt_string rt_string::utf8_to_upper() const
{
	return utf8_mapped([](int c) { return std::toupper(c); });
}

template <typename unit>
void rt_string::encode_units(rt_string* out, const unit* text)
{
	int total = 0;
	for (const unit* p = text;; ++p)
	{
		total += encoded_unicode_length(*p);
		if (*p == 0)
			break;
	}
	if (!out->resize(total - 1))
		return;
	char* buffer = out->get_buffer();
	int index = 0;
	for (const unit* p = text;; ++p)
	{
		encode_unicode_character(buffer, &index, *p);
		if (*p == 0)
			break;
	}
	out->m_hashi = -1;
}

void rt_string::encode_utf8_from_wchar(rt_string* out, const unsigned short* text)
{
	encode_units(out, text);
}

void rt_string::encode_utf8_from_wchar(rt_string* out, const unsigned int* text)
{
	encode_units(out, text);
}

void rt_string::append_wide_char(unsigned int code_point)
{
	char encoded[8];
	int length = 0;
	encode_unicode_character(encoded, &length, code_point);
	encoded[length] = 0;
	// Only the bytes up to the first NUL count, so code point 0 appends nothing.
	append_bytes(encoded, static_cast<int>(std::strlen(encoded)));
}

void rt_string::append_wide_char(unsigned short code_point)
{
	append_wide_char(static_cast<unsigned int>(code_point));
}

rt_string string_printf(const char* format, ...)
{
	char buffer[500];
	va_list args;
	va_start(args, format);
	std::vsnprintf(buffer, sizeof buffer, format, args);
	va_end(args);
	return rt_string(buffer);
}
} // namespace swf
