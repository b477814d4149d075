// zaz::core::string: the engine's string of 8-bit (stringc) or wide (stringw) characters.
#ifndef ZAZ_STRING_H
#define ZAZ_STRING_H

#include "zazAllocator.h"
#include "zazTypes.h"

#include <cstdio>

namespace zaz
{
namespace core
{
//! A terminated string. Up to 14 characters (15 elements with the terminator) live in a buffer inside
//! the object; longer ones in a heap block. Texts of the other width convert character by character:
//! 8-bit to wide sign-extends (c8 is signed), wide to 8-bit keeps the low byte.
//! Indices are the caller's responsibility and are not checked.
template <typename T, typename TAlloc = zazAllocator<T>>
class string
{
public:
	// ---- construction and assignment

	//! The empty string.
	string() { makeEmptyInline(); }

	string(const string& other) { copyFrom(other.array, other.used - 1); }

	//! From a terminated text of either width; null gives the empty string.
	template <class B>
	string(const B* text)
	{
		if (text)
			copyFrom(text, textLength(text));
		else
			makeEmptyInline();
	}

	//! From the first length characters of a text of either width; null gives the empty string.
	template <class B>
	string(const B* text, u32 length)
	{
		if (text)
			copyFrom(text, length);
		else
			makeEmptyInline();
	}

	//! The decimal text of a number.
	explicit string(int number) { fromDecimal(magnitudeOf(number), number < 0); }
	explicit string(unsigned int number) { fromDecimal(number, false); }
	explicit string(long number) { fromDecimal(magnitudeOf(number), number < 0); }
	explicit string(unsigned long number) { fromDecimal(number, false); }

	//! The text "%0.6f" gives for number.
	explicit string(double number)
	{
		c8 text[255];
		snprintf(text, sizeof(text), "%0.6f", number);
		copyFrom(text, textLength(text));
	}

	~string() { releaseStorage(array); }

	string& operator=(const string& other)
	{
		if (this == &other)
			return *this;
		replaceWith(other.array, other.used - 1);
		return *this;
	}

	//! Assigns a terminated text of either width, which may lie inside this string; null empties it.
	template <class B>
	string& operator=(const B* text)
	{
		if (!text)
		{
			used = 1;
			array[0] = 0;
			return *this;
		}
		if (static_cast<const void*>(text) == static_cast<const void*>(array))
			return *this;
		replaceWith(text, textLength(text));
		return *this;
	}

	// ---- appending

	//! Appends one character; the capacity grows to exactly the size needed, so a caller that builds a
	//! long string a character at a time reserves its room first.
	void append(T character)
	{
		if (used + 1 > allocated)
			reallocate(used + 1);
		++used;
		array[used - 2] = character;
		array[used - 1] = 0;
	}

	//! Appends a terminated text, which may lie inside this string; null does nothing.
	void append(const T* text)
	{
		if (!text)
			return;
		const u32 len = textLength(text);
		if (used + len > allocated)
		{
			// Intended: corrupted data: a text inside this string was read from the freed storage; it is found again in the new one.
			const bool inside = text >= array && text < array + used;
			const size_t offset = inside ? static_cast<size_t>(text - array) : 0;
			reallocate(used + len);
			if (inside)
				text = array + offset;
		}
		copyElements(array + used - 1, text, len);
		used += len;
		array[used - 1] = 0;
	}

	//! Appends other, which may be this string itself.
	void append(const string& other)
	{
		// Intended: corrupted data: appending a string to itself took its length after shortening it and lost
		// the terminator; the length is taken before anything changes.
		const u32 len = other.used - 1;
		if (used + len > allocated)
			reallocate(used + len);
		copyElements(array + used - 1, other.array, len);
		used += len;
		array[used - 1] = 0;
	}

	template <class B>
	string operator+(const B* text) const
	{
		string result(*this);
		result.append(string(text));
		return result;
	}

	string operator+(const string& other) const
	{
		string result(*this);
		result.append(other);
		return result;
	}

	string& operator+=(T character) { append(character); return *this; }
	string& operator+=(const T* text) { append(text); return *this; }
	string& operator+=(const string& other) { append(other); return *this; }
	string& operator+=(int number) { append(string(number)); return *this; }
	string& operator+=(unsigned int number) { append(string(number)); return *this; }
	string& operator+=(long number) { append(string(number)); return *this; }
	string& operator+=(unsigned long number) { append(string(number)); return *this; }
	string& operator+=(double number) { append(string(number)); return *this; }
	string& operator+=(float number) { append(string(static_cast<double>(number))); return *this; }

	// ---- capacity

	//! Sets the capacity to exactly n elements (at least 1, for the terminator); a shorter capacity
	//! cuts the string and terminates it.
	void reallocate(u32 n)
	{
		if (n < 1)
			n = 1;
		T* old = array;
		array = storageFor(n);
		const u32 kept = used < n ? used : n;
		if (array != old)
			copyElements(array, old, kept);
		allocated = n;
		if (used > allocated)
		{
			// Intended: corrupted data: a string cut by a smaller capacity had no terminator and was read past its storage.
			used = allocated;
			array[used - 1] = 0;
		}
		if (array != old)
			releaseStorage(old);
	}

	//! Makes room for count elements (the terminator counted); never shrinks.
	void reserve(u32 count)
	{
		if (count > allocated)
			reallocate(count);
	}

	// ---- access

	u32 size() const { return used - 1; }
	//! Capacity in elements, the terminator counted.
	u32 allocated_size() const { return allocated; }
	const T* c_str() const { return array; }
	T& operator[](u32 index) { return array[index]; }
	const T& operator[](u32 index) const { return array[index]; }

	// ---- comparison

	//! Same characters up to the terminator; a null text is never equal.
	bool operator==(const T* text) const
	{
		if (!text)
			return false;
		u32 i = 0;
		for (; array[i] && text[i]; ++i)
			if (array[i] != text[i])
				return false;
		return !array[i] && !text[i];
	}

	bool operator==(const string& other) const
	{
		for (u32 i = 0; array[i] && other.array[i]; ++i)
			if (array[i] != other.array[i])
				return false;
		return used == other.used;
	}

	bool operator!=(const T* text) const { return !(*this == text); }
	bool operator!=(const string& other) const { return !(*this == other); }

	//! Character order (8-bit characters as signed values); a prefix sorts first.
	bool operator<(const string& other) const
	{
		for (u32 i = 0; array[i] && other.array[i]; ++i)
			if (array[i] != other.array[i])
				return array[i] < other.array[i];
		return used < other.used;
	}

	//! Equality with only 'A'..'Z' folded to lower case.
	bool equals_ignore_case(const string& other) const
	{
		for (u32 i = 0; array[i] && other.array[i]; ++i)
			if (ansi_lower(array[i]) != ansi_lower(other.array[i]))
				return false;
		return used == other.used;
	}

	//! Order with only 'A'..'Z' folded to lower case.
	bool lower_ignore_case(const string& other) const
	{
		for (u32 i = 0; array[i] && other.array[i]; ++i)
		{
			const T a = ansi_lower(array[i]);
			const T b = ansi_lower(other.array[i]);
			if (a != b)
				return a < b;
		}
		return used < other.used;
	}

	//! Whether the first n characters are equal (both strings ending together before n also counts).
	bool equalsn(const string& other, u32 n) const { return equalsn(other.array, n); }

	bool equalsn(const T* text, u32 n) const
	{
		if (!text)
			return false;
		u32 i = 0;
		for (; i < n && array[i] && text[i]; ++i)
			if (array[i] != text[i])
				return false;
		return i == n || (!array[i] && !text[i]);
	}

	// ---- searching

	//! Index of the first occurrence of a text of either width, or -1 (also for a null or empty text).
	template <class B>
	s32 find(const B* text) const
	{
		if (!text || !*text)
			return -1;
		const u32 len = textLength(text);
		if (len > size())
			return -1;
		for (u32 i = 0; i + len < used; ++i)
		{
			u32 j = 0;
			while (j < len && array[i + j] == static_cast<T>(text[j]))
				++j;
			if (j == len)
				return static_cast<s32>(i);
		}
		return -1;
	}

	//! Index of the last c at or before start (negative start: from the end), or -1.
	s32 findLast(T c, s32 start = -1) const
	{
		const s32 last = static_cast<s32>(used) - 1;
		if (start < 0 || start > last)
			start = last;
		for (s32 i = start; i >= 0; --i)
			if (array[i] == c)
				return i;
		return -1;
	}

	s32 findFirst(T c) const { return findNext(c, 0); }

	//! Index of the first c at or after startPos, or -1.
	s32 findNext(T c, u32 startPos) const
	{
		for (u32 i = startPos; i + 1 < used; ++i)
			if (array[i] == c)
				return static_cast<s32>(i);
		return -1;
	}

	//! Index of the first character that is one of the count characters at chars, or -1.
	s32 findFirstChar(const T* chars, u32 count = 1) const
	{
		if (!chars)
			return -1;
		for (u32 i = 0; i + 1 < used; ++i)
			if (isOneOf(array[i], chars, count))
				return static_cast<s32>(i);
		return -1;
	}

	//! Index of the last character that is one of the count characters at chars, or -1.
	s32 findLastChar(const T* chars, u32 count = 1) const
	{
		if (!chars)
			return -1;
		for (s32 i = static_cast<s32>(used) - 2; i >= 0; --i)
			if (isOneOf(array[i], chars, count))
				return i;
		return -1;
	}

	//! length characters from begin (fewer when the string ends first); empty for length 0 or less
	//! or begin at or past the end.
	string subString(u32 begin, s32 length) const
	{
		if (length <= 0 || begin >= size())
			return string();
		u32 count = static_cast<u32>(length);
		if (count > size() - begin)
			count = size() - begin;
		return string(array + begin, count);
	}

	// ---- changing in place

	//! Removes leading and trailing space, tab, line feed and carriage return.
	string& trim()
	{
		const T whitespace[] = {' ', '\t', '\n', '\r'};
		s32 first = 0;
		const s32 length = static_cast<s32>(size());
		while (first < length && isOneOf(array[first], whitespace, 4))
			++first;
		if (first == length)
			return *this = string();
		s32 last = length - 1;
		while (isOneOf(array[last], whitespace, 4))
			--last;
		return *this = subString(static_cast<u32>(first), last - first + 1);
	}

	//! Folds 'A'..'Z' to lower case; nothing else changes.
	void make_lower()
	{
		for (u32 i = 0; i < used; ++i)
			array[i] = ansi_lower(array[i]);
	}

	//! Folds 'a'..'z' to upper case; nothing else changes.
	void make_upper()
	{
		for (u32 i = 0; i < used; ++i)
			if (array[i] >= 'a' && array[i] <= 'z')
				array[i] = static_cast<T>(array[i] - 32);
	}

	//! Replaces every toReplace by replaceWith.
	void replace(T toReplace, T replaceWith)
	{
		for (u32 i = 0; i + 1 < used; ++i)
			if (array[i] == toReplace)
				array[i] = replaceWith;
	}

	//! Removes the character at index (below size()); the capacity stays.
	void erase(u32 index)
	{
		for (u32 i = index + 1; i < used; ++i)
			array[i - 1] = array[i];
		--used;
	}

private:
	//! Storage of up to this many elements (the terminator counted) is the inline buffer.
	static const u32 InlineCapacity = 15;

	static T ansi_lower(T c) { return c >= 'A' && c <= 'Z' ? static_cast<T>(c + 32) : c; }

	static bool isOneOf(T c, const T* chars, u32 count)
	{
		for (u32 j = 0; j < count; ++j)
			if (c == chars[j])
				return true;
		return false;
	}

	template <class B>
	static u32 textLength(const B* text)
	{
		u32 len = 0;
		while (text[len])
			++len;
		return len;
	}

	//! Copies front to back, so a source that lies later in the same buffer is copied intact.
	template <class B>
	static void copyElements(T* to, const B* from, u32 count)
	{
		for (u32 i = 0; i < count; ++i)
			to[i] = static_cast<T>(from[i]);
	}

	template <class N>
	static unsigned long magnitudeOf(N number)
	{
		// Negating in unsigned arithmetic gives the exact magnitude of the most negative value too.
		return number < 0 ? 0ul - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
	}

	void fromDecimal(unsigned long magnitude, bool negative)
	{
		c8 text[24];
		u32 pos = sizeof(text);
		text[--pos] = 0;
		do
		{
			text[--pos] = static_cast<c8>('0' + magnitude % 10);
			magnitude /= 10;
		} while (magnitude);
		if (negative)
			text[--pos] = '-';
		copyFrom(text + pos, static_cast<u32>(sizeof(text) - 1 - pos));
	}

	T* storageFor(u32 n) { return n <= InlineCapacity ? m_buffer : allocator.allocate(n); }

	void releaseStorage(T* storage)
	{
		if (storage && storage != m_buffer)
			allocator.deallocate(storage);
	}

	void makeEmptyInline()
	{
		array = m_buffer;
		allocated = 1;
		used = 1;
		m_buffer[0] = 0;
	}

	//! Construction: len characters from text, then the terminator, in storage of exactly len + 1.
	template <class B>
	void copyFrom(const B* text, u32 len)
	{
		used = allocated = len + 1;
		array = storageFor(used);
		copyElements(array, text, len);
		array[len] = 0;
	}

	//! Assignment: always fresh storage of exactly len + 1, filled before the old storage goes, so a
	//! text inside the old contents is copied intact.
	template <class B>
	void replaceWith(const B* text, u32 len)
	{
		T* old = array;
		copyFrom(text, len);
		if (old != array)
			releaseStorage(old);
	}

	T* array;
	u32 allocated;
	u32 used;
	TAlloc allocator;
	T m_buffer[16];
};

typedef string<c8> stringc;
typedef string<wchar_t> stringw;
} // namespace core
} // namespace zaz

#endif
