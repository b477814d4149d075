// The player's string: UTF-8 text kept inline up to 14 bytes, on the heap beyond, with a cached case-free hash.
#ifndef SWF_BASE_RT_STRING_H
#define SWF_BASE_RT_STRING_H

#include <cstdint>
#include <cstring>

namespace swf
{
class rt_string
{
public:
	rt_string() : m_hashi(-1)
	{
		m_local.m_size = 1;
		m_local.m_buffer[0] = 0;
	}
	rt_string(const char* text);
	//! The length bytes at text (no zero among them), copied.
	rt_string(const char* text, int length) : rt_string()
	{
		// Names mostly fit the inline room: one copy, no call.
		if (length > 0 && length < k_local_capacity)
		{
			m_local.m_size = static_cast<signed char>(length + 1);
			std::memcpy(m_local.m_buffer, text, size_t(length));
			m_local.m_buffer[length] = 0;
		}
		else if (length > 0)
			set_text(text, length);
	}
	//! Copies the text and the case-free hash, computing the hash in the source first when it has none.
	rt_string(const rt_string& other) : m_hashi(-1)
	{
		// Inline text (names, numbers) is copied whole; longer text goes through the heap path.
		if (other.is_heap())
		{
			m_local.m_size = 1;
			m_local.m_buffer[0] = 0;
			copy_from(other);
			return;
		}
		m_local = other.m_local;
		m_hashi = other.get_hashi();
	}
	rt_string& operator=(const rt_string& other);
	//! Moves take the heap buffer (or the inline bytes) and the hash; the source is left empty.
	rt_string(rt_string&& other) noexcept : m_hashi(other.m_hashi) { take(other); }
	rt_string& operator=(rt_string&& other) noexcept;
	rt_string& operator=(const char* text);
	~rt_string()
	{
		if (is_heap())
			release_heap();
	}
	//! Whether the destructor has a heap buffer to free (text longer than the inline room).
	bool owns_heap_text() const { return is_heap(); }

	// Text access. The text is always followed by a NUL.
	int size() const { return is_heap() ? m_heap.m_size - 1 : m_local.m_size - 1; }
	int length() const { return size(); }
	const char* c_str() const { return is_heap() ? m_heap.m_buffer : m_local.m_buffer; }
	//! Writable text, for callers that resize (which forgets the hash) and then fill the new bytes; a caller
	//! that writes without resizing calls invalidate_hashi after.
	char* get_buffer() { return is_heap() ? m_heap.m_buffer : m_local.m_buffer; }

	//! Sets the length in bytes and writes a NUL there; bytes between the old and new length are unset.
	//! False, with the string as it was, when the text cannot be had: longer than k_max_length, past the
	//! limit on all heap text (text_memory_limit) or refused by the allocator. A caller that writes the
	//! new bytes checks it.
	bool resize(int n);
	rt_string& operator+=(const char* text);
	rt_string& operator+=(char c);
	rt_string& operator+=(const rt_string& text);
	//! Appends count bytes, which must not lie inside this string; nothing when the longer text cannot be
	//! had (see resize).
	void append_bytes(const char* bytes, int count);

	//! The heap bytes that a new text of that length takes (and charges to the work meter): 0 when it fits
	//! inline.
	static int heap_room_for(int length) { return length < k_local_capacity ? 0 : (length + 16) & ~15; }
	//! The longest text, in bytes.
	static constexpr int k_max_length = 1 << 28;
	//! The most bytes that all heap texts together may hold, so that scripts building text cannot take
	//! all memory; 256 MiB unless set.
	static void set_text_memory_limit(long long bytes);
	static long long text_memory_limit();
	//! Bytes held by heap texts now.
	static long long text_memory_in_use();

	bool operator==(const rt_string& other) const;
	bool operator!=(const rt_string& other) const { return !(*this == other); }
	bool operator==(const char* text) const;
	bool operator!=(const char* text) const { return !(*this == text); }
	bool operator<(const rt_string& other) const;

	// Case-free hash; -1 means "not computed", so a text whose hash is -1 is hashed on every request.
	int32_t get_hashi() const
	{
		if (m_hashi == -1)
			m_hashi = compute_hashi(c_str(), size());
		return m_hashi;
	}
	void invalidate_hashi() { m_hashi = -1; }
	static int32_t compute_hashi(const char* text, int length);

	//! The C library's case-free comparison: negative, 0 or positive.
	static int stricmp(const char* a, const char* b);
	//! Equal texts when ASCII letters are folded to lower case, as the case-free hash folds them. Texts of
	//! different lengths or different cached hashes differ at once, without a walk over their bytes.
	bool equals_ignoring_case(const rt_string& other) const
	{
		const int length = size();
		if (length != other.size())
			return false;
		if (m_hashi != -1 && other.m_hashi != -1 && m_hashi != other.m_hashi)
			return false;
		// Names are mostly spelt alike: equal bytes are compared here, and only a difference calls out.
		const char* a = c_str();
		const char* b = other.c_str();
		for (int i = 0; i < length; ++i)
		{
			if (a[i] != b[i])
				return bytes_equal_ignoring_case(a + i, b + i, length - i);
		}
		return true;
	}
	//! As equals_ignoring_case, for a NUL-terminated text of that length.
	bool equals_ignoring_case(const char* text, int text_length) const
	{
		return size() == text_length && bytes_equal_ignoring_case(c_str(), text, text_length);
	}
	static bool bytes_equal_ignoring_case(const char* a, const char* b, int length);

	// UTF-8 operations; indices count characters, not bytes.
	//! Characters that start within the first byte_count bytes of text.
	static int utf8_char_count(const char* text, int byte_count);
	//! Characters of the text, as utf8_char_count counts them.
	int utf8_length() const;
	//! The code point at that index (the first for index 0 or less); 0 past the end.
	uint32_t utf8_char_at(int index) const;
	//! Characters start up to, not including, end.
	rt_string utf8_substring(int start, int end) const;
	rt_string utf8_to_lower() const;
	rt_string utf8_to_upper() const;
	//! Replaces out's text with the UTF-8 form of a NUL-terminated string of 16- or 32-bit units, each
	//! unit one code point (surrogate pairs are not combined).
	static void encode_utf8_from_wchar(rt_string* out, const unsigned short* text);
	static void encode_utf8_from_wchar(rt_string* out, const unsigned int* text);
	//! Appends the UTF-8 form of one code point; 0 appends nothing.
	void append_wide_char(unsigned int code_point);
	void append_wide_char(unsigned short code_point);

private:
	static const int k_local_capacity = 15;

	bool is_heap() const { return m_local.m_size == -1; }
	//! Takes other's storage; other becomes the empty string. This string must hold no heap buffer.
	void take(rt_string& other)
	{
		if (other.is_heap())
			m_heap = other.m_heap;
		else
			m_local = other.m_local;
		other.m_local.m_size = 1;
		other.m_local.m_buffer[0] = 0;
		other.m_hashi = -1;
	}
	void release_heap();
	void copy_from(const rt_string& other);
	bool points_into(const char* text) const;
	void set_text(const char* text, int length);
	rt_string utf8_mapped(int (*map)(int)) const;
	template <typename unit>
	static void encode_units(rt_string* out, const unit* text);

	struct local_text
	{
		signed char m_size; // length + 1, 1 to 15; -1 marks heap mode
		char m_buffer[k_local_capacity];
	};
	struct heap_text
	{
		char m_all_ones; // 0xFF in heap mode, the same byte as local_text::m_size
		int32_t m_size;     // length + 1
		int32_t m_capacity; // bytes held, a multiple of 16
		char* m_buffer;
	};
	union
	{
		local_text m_local;
		heap_text m_heap;
	};
	mutable int32_t m_hashi;
};

//! printf into a 500-byte buffer: the result is cut to 499 bytes.
rt_string string_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace swf

#endif
