// String methods over string values: character positions count UTF-8 characters, search offsets and
// "length" count bytes; the global "String".
#include "builtins/string_methods.h"

#include "avm/as_value.h"
#include "avm/fn_call.h"
#include "base/array.h"
#include "base/log.h"
#include "base/utf8.h"
#include "builtins/as_array.h"

#include <cmath>
#include <cstring>

namespace swf
{
namespace
{
// ---- Text operations

//! A byte offset into the text, held inside it.
int clamp_offset(int offset, int size)
{
	return offset < 0 ? 0 : (offset > size ? size : offset);
}

int clamp_count(int value, int count)
{
	return value < 0 ? 0 : (value > count ? count : value);
}

//! The characters before the first match at or after the byte offset; -1 without one.
int index_of(const rt_string& text, const rt_string& search, int from)
{
	const char* found = std::strstr(text.c_str() + clamp_offset(from, text.size()), search.c_str());
	return found == nullptr ? -1 : rt_string::utf8_char_count(text.c_str(), int(found - text.c_str()));
}

//! The characters before the last match that starts at or after the byte offset; -1 without one. An
//! empty search matches at the end of the text.
int last_index_of(const rt_string& text, const rt_string& search, int from)
{
	const char* last = nullptr;
	for (int at = clamp_offset(from, text.size()); at <= text.size();)
	{
		const char* found = std::strstr(text.c_str() + at, search.c_str());
		if (found == nullptr)
			break;
		last = found;
		at = int(found - text.c_str()) + 1;
	}
	return last == nullptr ? -1 : rt_string::utf8_char_count(text.c_str(), int(last - text.c_str()));
}

rt_string bytes_between(const char* begin, const char* end)
{
	return rt_string(begin, int(end - begin));
}

//! At most limit pieces: single characters for an empty delimiter, else the text between delimiters,
//! with no empty piece after a trailing delimiter.
array<rt_string> split_text(const rt_string& text, const rt_string& delimiter, int limit)
{
	array<rt_string> pieces;
	const char* p = text.c_str();
	const char* word = p;
	const size_t delimiter_length = size_t(delimiter.size());
	while (pieces.size() < limit)
	{
		if (delimiter_length == 0)
		{
			const char* start = p;
			if (decode_next_unicode_character(&p) == 0)
				break;
			pieces.push_back(bytes_between(start, p));
			continue;
		}
		const bool match = std::strncmp(delimiter.c_str(), p, delimiter_length) == 0;
		if (match || *p == 0)
		{
			pieces.push_back(bytes_between(word, p));
			if (match)
				word = p += delimiter_length;
			if (*p == 0)
				break;
			continue;
		}
		decode_next_unicode_character(&p);
	}
	return pieces;
}

// ---- Argument conversion


//! The string a method is called on, read where it lies: the call's `this` is a value of the caller's that
//! no method changes, and a method that changes text builds a new one.
const rt_string& this_text(const fn_call& fn)
{
	return fn.this_value.to_tu_string();
}

//! The text's characters start up to end, as the call's result.
void set_characters(const fn_call& fn, const rt_string& text, int start, int end)
{
	fn.set_result(as_value(text.utf8_substring(start, end)));
}

uint32_t to_unsigned(const as_value& value)
{
	const double number = value.to_number();
	if (!(number > 0))
		return 0;
	return number >= 4294967295.0 ? 4294967295u : uint32_t(number);
}
} // namespace

builtin_table string_methods()
{
	static const builtin_entry k_methods[] = {
		{"toString", string_to_string, 0},
		{"fromCharCode", string_from_char_code, 0},
		{"charCodeAt", string_char_code_at, 0},
		{"concat", string_concat, 0},
		{"indexOf", string_index_of, 0},
		{"lastIndexOf", string_last_index_of, 0},
		{"slice", string_slice, 0},
		{"split", string_split, 0},
		{"substring", string_substring, 0},
		{"substr", string_substr, 0},
		{"toLowerCase", string_to_lowercase, 0},
		{"toUpperCase", string_to_uppercase, 0},
		{"charAt", string_char_at, 0},
		{"length", string_length, builtin_entry::GETTER},
	};
	return make_builtin_table(k_methods);
}

void as_global_string_ctor(const fn_call& fn)
{
	fn.set_result(fn.nargs == 1 ? as_value(fn.arg(0).to_tu_string()) : as_value(""));
}

// The length in bytes, while positions of the other methods count characters.
void string_length(const fn_call& fn)
{
	fn.set_result(as_value(this_text(fn).size()));
}

void string_to_string(const fn_call& fn)
{
	fn.set_result(as_value(this_text(fn)));
}

void string_from_char_code(const fn_call& fn)
{
	rt_string text;
	for (int i = 0; i < fn.nargs; ++i)
		text.append_wide_char(to_unsigned(fn.arg(i)));
	fn.set_result(as_value(text));
}

void string_char_code_at(const fn_call& fn)
{
	const rt_string& text = this_text(fn);
	const int i = fn.arg(0).to_int();
	if (i >= 0 && i < text.utf8_length())
		fn.set_result(as_value(double(text.utf8_char_at(i))));
	else
		fn.set_result(as_value(std::nan("")));
}

void string_char_at(const fn_call& fn)
{
	const rt_string& text = this_text(fn);
	const int i = fn.arg(0).to_int();
	if (i >= 0 && i < text.utf8_length())
		set_characters(fn, text, i, i + 1);
}

void string_concat(const fn_call& fn)
{
	rt_string text = this_text(fn);
	for (int i = 0; i < fn.nargs; ++i)
	{
		const rt_string& tail = fn.arg(i).to_tu_string();
		if (int64_t(text.size()) + tail.size() > as_value::MAX_STRING_BYTES)
		{
			log_error("error: concat would make a string longer than %d bytes\n", int(as_value::MAX_STRING_BYTES));
			return;
		}
		text += tail;
	}
	fn.set_result(as_value(text));
}

void string_index_of(const fn_call& fn)
{
	if (fn.nargs < 1)
	{
		fn.set_result(as_value(-1));
		return;
	}
	const int from = fn.nargs == 1 ? 0 : fn.arg(1).to_int();
	fn.set_result(as_value(index_of(this_text(fn), fn.arg(0).to_tu_string(), from)));
}

// The second argument is where the search starts, a lower bound of the match, not an upper one.
void string_last_index_of(const fn_call& fn)
{
	if (fn.nargs < 1)
	{
		fn.set_result(as_value(-1));
		return;
	}
	const int from = fn.nargs == 1 ? 0 : fn.arg(1).to_int();
	fn.set_result(as_value(last_index_of(this_text(fn), fn.arg(0).to_tu_string(), from)));
}

void string_substring(const fn_call& fn)
{
	const rt_string& text = this_text(fn);
	const int count = text.utf8_length();
	const int start = fn.nargs < 1 ? 0 : clamp_count(fn.arg(0).to_int(), count);
	const int end = fn.nargs < 2 ? count : clamp_count(fn.arg(1).to_int(), count);
	set_characters(fn, text, start < end ? start : end, start < end ? end : start);
}

void string_slice(const fn_call& fn)
{
	const rt_string& text = this_text(fn);
	const int count = text.utf8_length();
	int start = fn.nargs < 1 ? 0 : fn.arg(0).to_int();
	if (start < 0)
		start += count;
	start = clamp_count(start, count);
	int end = fn.nargs < 2 ? count : fn.arg(1).to_int();
	if (end < 0)
		end += count;
	if (end > count)
		end = count;
	set_characters(fn, text, start, end < start ? start : end);
}

// A negative start is 0, not counted from the end, and a negative length takes nothing.
void string_substr(const fn_call& fn)
{
	if (fn.nargs < 1)
		return;
	const rt_string& text = this_text(fn);
	const int count = text.utf8_length();
	const int start = clamp_count(fn.arg(0).to_int(), count);
	const int length = fn.nargs == 1 ? count : clamp_count(fn.arg(1).to_int(), count);
	const int end = start + length < count ? start + length : count;
	if (start < end)
		set_characters(fn, text, start, end);
}

void string_split(const fn_call& fn)
{
	const rt_string& text = this_text(fn);
	const rt_string delimiter = fn.nargs < 1 ? rt_string() : fn.arg(0).to_tu_string();
	const int limit = fn.nargs < 2 ? text.utf8_length() : fn.arg(1).to_int();
	const smart_ptr<as_array> pieces = new as_array(fn.get_player());
	if (limit > 0)
	{
		const array<rt_string> words = split_text(text, delimiter, limit);
		for (int i = 0; i < words.size(); ++i)
			pieces->push(as_value(words[i]));
	}
	fn.set_result(as_value(static_cast<as_object*>(pieces.get_ptr())));
}

void string_to_lowercase(const fn_call& fn)
{
	fn.set_result(as_value(this_text(fn).utf8_to_lower()));
}

void string_to_uppercase(const fn_call& fn)
{
	fn.set_result(as_value(this_text(fn).utf8_to_upper()));
}
} // namespace swf
