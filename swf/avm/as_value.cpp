// Script values: construction, assignment, conversions, equality and property access.
#include "avm/as_value.h"

#include "avm/as_c_function.h"
#include "avm/as_function.h"
#include "avm/as_object.h"
#include "avm/as_object_natives.h"
#include "avm/as_property.h"
#include "base/log.h"
#include "base/repeated_error.h"
#include "base/script_memory.h"
#include "base/work_meter.h"
#include "builtins/number_methods.h"
#include "builtins/string_methods.h"
#include "builtins/string_to_number.h"
#include "player/standard_method_map.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace swf
{
namespace
{
//! Text forms that do not depend on the value: shared by every value, never changed. Built on first use,
//! so that values converted while other files' statics start up find them ready.
struct constant_texts
{
	const rt_string m_empty;
	const rt_string m_undefined{"undefined"};
	const rt_string m_true{"true"};
	const rt_string m_false{"false"};
	const rt_string m_null{"null"};
};

const constant_texts& texts()
{
	static const constant_texts s_texts;
	return s_texts;
}

//! Freed text blocks of this thread, linked through their first word, kept for the next text: a loop
//! that builds a string per turn would otherwise call the allocator twice per turn. The list is
//! bounded, so a burst of texts freed at once gives most of its memory back.
struct text_block_list
{
	enum
	{
		MAX_BLOCKS = 64
	};
	void* m_first = nullptr;
	int m_count = 0;
	std::size_t m_block_size = 0;
	~text_block_list();
};
thread_local text_block_list s_free_text_blocks;
//! Set once the list is gone: values of static objects, destroyed after this thread's list, make and
//! free their blocks with the allocator.
thread_local bool s_text_block_list_gone = false;

//! Text blocks are script memory from the allocator until they go back to it, kept on the list meanwhile.
void* allocate_text_block(std::size_t size)
{
	script_memory::charge(script_memory::block_bytes(size));
	return ::operator new(size);
}

void free_text_block(void* block, std::size_t size)
{
	script_memory::release(script_memory::block_bytes(size));
	::operator delete(block);
}

text_block_list::~text_block_list()
{
	while (m_first != nullptr)
	{
		void* next = *static_cast<void**>(m_first);
		free_text_block(m_first, m_block_size);
		m_first = next;
	}
	s_text_block_list_gone = true;
}
} // namespace

// Under AddressSanitizer every block goes back to the allocator, which then sees each text's lifetime.
#if defined(__SANITIZE_ADDRESS__)
#define SWF_TEXT_BLOCKS_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWF_TEXT_BLOCKS_CHECKED 1
#endif
#endif
#ifdef SWF_TEXT_BLOCKS_CHECKED
const bool k_reuse_text_blocks = false;
#else
const bool k_reuse_text_blocks = true;
#endif

void* as_value::shared_text::operator new(std::size_t size)
{
	if (s_text_block_list_gone || s_free_text_blocks.m_first == nullptr || size != sizeof(shared_text))
		return allocate_text_block(size);
	text_block_list& list = s_free_text_blocks;
	void* block = list.m_first;
	list.m_first = *static_cast<void**>(block);
	--list.m_count;
	return block;
}

void as_value::shared_text::operator delete(void* block, std::size_t size)
{
	if (block == nullptr)
		return;
	const bool keep = k_reuse_text_blocks && !s_text_block_list_gone &&
	                  s_free_text_blocks.m_count < text_block_list::MAX_BLOCKS;
	if (!keep)
	{
		free_text_block(block, size);
		return;
	}
	text_block_list& list = s_free_text_blocks;
	list.m_block_size = size;
	*static_cast<void**>(block) = list.m_first;
	list.m_first = block;
	++list.m_count;
}

// Stacks, registers and member tables hold values by the thousand: keep them to four words.
static_assert(sizeof(as_value) == 32, "a script value is four 64-bit words");

as_value::as_value(const char* text) : m_type(STRING)
{
	if (text != nullptr && *text != 0)
		own_text_buffer() = text;
}

as_value::as_value(const wchar_t* text) : m_type(STRING)
{
	static_assert(sizeof(wchar_t) == sizeof(unsigned int), "wide text is 32-bit on this platform");
	if (text != nullptr)
		rt_string::encode_utf8_from_wchar(&own_text_buffer(), reinterpret_cast<const unsigned int*>(text));
}

as_value::as_value(const rt_string& text) : m_type(STRING)
{
	own_text_buffer() = text;
}

as_value::as_value(rt_string&& text) : m_type(STRING)
{
	own_text_buffer() = static_cast<rt_string&&>(text);
}

as_value::as_value(as_object* object) : m_type(OBJECT), m_object(object)
{
	if (m_object != nullptr)
		m_object->add_ref();
}

as_value::as_value(as_c_function_ptr func) : m_type(UNDEFINED)
{
	set_as_c_function(func);
}

as_value::as_value(const as_value& getter, const as_value& setter) : m_type(PROPERTY)
{
	m_property = new as_property(getter, setter);
	m_property->add_ref();
}

void as_value::add_ref_of(as_object* object)
{
	if (object != nullptr)
		object->add_ref();
}

as_value& as_value::assign(const as_value& other)
{
	if (this == &other)
		return *this;
	if (other.m_type == PROPERTY && other.m_property_target != nullptr)
	{
		// Read into a temporary: the getter may change the table that holds this value.
		const uint8_t flags = other.m_flags;
		as_value result;
		other.get_property(&result);
		*this = static_cast<as_value&&>(result);
		m_flags = flags;
		return *this;
	}
	// The source's references are taken before this value's go: it may live in an object they release.
	if (other.m_type == OBJECT && other.m_object != nullptr)
		other.m_object->add_ref();
	else if (other.m_type == PROPERTY)
		other.m_property->add_ref();
	shared_text* text = other.m_type == STRING ? other.m_text : nullptr;
	if (text != nullptr)
		++text->m_holders;
	drop_refs();
	if (m_text != nullptr)
		drop_text();
	m_type = other.m_type;
	m_flags = other.m_type == UNDEFINED ? 0 : other.m_flags;
	m_payload = other.m_payload;
	m_property_target = nullptr;
	m_text = text;
	return *this;
}

as_value& as_value::take(as_value& other)
{
	if (this == &other)
		return *this;
	if (other.m_type == PROPERTY && other.m_property_target != nullptr)
		return assign(other);
	// Taken before this value's references go: the source may live in an object they release.
	const uint8_t type = other.m_type;
	const uint8_t flags = other.m_flags;
	const uint64_t payload = other.m_payload;
	shared_text* text = other.m_text;
	other.m_text = nullptr;
	if (type == STRING || type == OBJECT || type == PROPERTY)
		other.m_type = UNDEFINED; // its references are this value's now
	drop_refs();
	if (m_text != nullptr)
		drop_text();
	m_type = type;
	m_flags = type == UNDEFINED ? 0 : flags;
	m_payload = payload;
	m_property_target = nullptr;
	m_text = text;
	return *this;
}

void as_value::release_refs()
{
	const uint8_t old_type = m_type;
	// The value is made consistent before any object can die and look at it again.
	m_type = UNDEFINED;
	if (old_type == OBJECT)
	{
		if (m_object != nullptr)
			m_object->drop_ref();
		return;
	}
	as_object* target = m_property_target;
	as_property* property = m_property;
	m_property_target = nullptr;
	if (target != nullptr)
		target->drop_ref();
	property->drop_ref();
}

bool as_value::append_to_own_text(const char* bytes, int count)
{
	if (!holds_text_alone())
		return false;
	rt_string& text = m_text->m_text;
	const int old_size = text.size();
	const long long earlier_work = work_meter::take();
	text.append_bytes(bytes, count);
	work_meter::take(); // what the growth charged; a new text is charged below
	const int size = text.size();
	long long work = earlier_work;
	if (size == old_size + count)
		work += (long long)size + rt_string::heap_room_for(size); // the room, then the bytes
	work_meter::charge(work);
	if (size != old_size + count)
		return false;
	m_flags = 0;
	m_payload = 0;
	return true;
}

void as_value::assign_joined_text(const char* left, int left_size, const char* right, int right_size)
{
	// The text is made before this value lets go of its own, where either part may lie.
	shared_text* text = new shared_text;
	static repeated_error s_refused_join("error: %d more joined texts left empty this frame (text memory limit)\n");
	if (left_size > rt_string::k_max_length - right_size || !text->m_text.resize(left_size + right_size))
	{
		if (s_refused_join.first_this_frame())
			log_error("error: a joined text of %lld bytes cannot be had (text memory limit); it is left empty\n",
			          (long long)left_size + right_size);
	}
	else
	{
		char* out = text->m_text.get_buffer();
		std::memcpy(out, left, size_t(left_size));
		std::memcpy(out + left_size, right, size_t(right_size));
		work_meter::charge((long long)left_size + right_size);
	}
	drop_refs();
	if (m_text != nullptr)
		drop_text();
	m_flags = 0;
	m_type = STRING;
	m_payload = 0;
	m_property_target = nullptr;
	m_text = text;
}

void as_value::free_text(shared_text* text)
{
	delete text;
}

rt_string& as_value::own_text_buffer() const
{
	if (m_text == nullptr)
		m_text = new shared_text;
	else if (m_text->m_holders > 1)
	{
		--m_text->m_holders;
		m_text = new shared_text;
	}
	return m_text->m_text;
}

void as_value::set_tu_string(const rt_string& text)
{
	const bool own = m_type == STRING && m_text != nullptr && &text == &m_text->m_text;
	if (!own)
	{
		// Copied before drop_refs: the text may live in an object that it releases.
		const rt_string copy(text);
		own_text_buffer() = static_cast<const rt_string&>(copy);
	}
	drop_refs();
	m_type = STRING;
}

void as_value::set_tu_string_ptr(const rt_string* text)
{
	drop_refs();
	if (m_text != nullptr)
		drop_text();
	m_type = STRING_PTR;
	m_string_ptr = text;
}

void as_value::own_text()
{
	if (m_type != STRING_PTR)
		return;
	const uint8_t flags = m_flags;
	set_tu_string(*m_string_ptr);
	m_flags = flags;
}

void as_value::set_string(const char* text)
{
	if (text != nullptr)
	{
		// Copied first: the text may lie in this value's own text or in an object drop_refs releases.
		const rt_string copy(text);
		own_text_buffer() = static_cast<const rt_string&>(copy);
	}
	drop_refs();
	m_type = STRING;
}

void as_value::set_double(double value)
{
	drop_refs();
	if (m_text != nullptr)
		drop_text();
	m_type = NUMBER;
	m_number = value;
}

void as_value::set_bool(bool value)
{
	drop_refs();
	if (m_text != nullptr)
		drop_text();
	m_type = BOOLEAN;
	m_bool = value;
}

void as_value::set_nan()
{
	set_double(std::nan(""));
}

void as_value::set_as_object(as_object* object)
{
	if (m_type == OBJECT && m_object == object)
		return;
	if (object != nullptr)
		object->add_ref();
	drop_refs();
	if (m_text != nullptr)
		drop_text();
	m_type = OBJECT;
	m_object = object;
}

void as_value::set_as_c_function(as_c_function_ptr func)
{
	set_as_object(new as_c_function(nullptr, func));
}

void as_value::set_undefined()
{
	drop_refs();
	if (m_text != nullptr)
		drop_text();
	m_type = UNDEFINED;
	m_flags = 0;
}

namespace
{
//! The decimal digits of value, with a minus sign when negative, terminated, into text (room for 21);
//! returns the length written. The digits are counted first, then written from the last, two at a time.
int write_whole_number(int64_t value, char* text)
{
	static const char k_pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
	                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
	                              "8081828384858687888990919293949596979899";
	uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
	char* out = text;
	if (value < 0)
		*out++ = '-';
	int digits = 1;
	for (uint64_t bound = 10; digits < 20 && magnitude >= bound; bound *= 10)
		++digits;
	char* end = out + digits;
	*end = 0;
	while (magnitude >= 100)
	{
		const unsigned pair = unsigned(magnitude % 100) * 2;
		magnitude /= 100;
		*--end = k_pairs[pair + 1];
		*--end = k_pairs[pair];
	}
	if (magnitude >= 10)
	{
		*--end = k_pairs[magnitude * 2 + 1];
		*--end = k_pairs[magnitude * 2];
	}
	else
	{
		*--end = char('0' + magnitude);
	}
	return int(out + digits - text);
}
} // namespace

int as_value::format_number(double number, char* text)
{
	if (std::isnan(number))
	{
		std::memcpy(text, "NaN", 4);
		return 3;
	}
	// Whole numbers of up to 14 digits, the common case (counters, indices), print as "%.14g" prints them
	// without going through the formatter.
	// The test casts rather than calls trunc, which is a library call on the base instruction set.
	if (std::fabs(number) < 1e14)
	{
		const int64_t whole = static_cast<int64_t>(number);
		if (static_cast<double>(whole) == number && !(whole == 0 && std::signbit(number)))
			return write_whole_number(whole, text);
	}
	const int length = std::snprintf(text, NUMBER_TEXT_BYTES, "%.14g", number);
	return length < 0 ? 0 : (length >= NUMBER_TEXT_BYTES ? NUMBER_TEXT_BYTES - 1 : length);
}

const rt_string& as_value::number_text() const
{
	char buffer[NUMBER_TEXT_BYTES];
	format_number(m_number, buffer);
	rt_string& text = own_text_buffer();
	text = buffer;
	return text;
}

const rt_string& as_value::converted_text() const
{
	switch (m_type)
	{
	// Built in the value's own text, which set_string(nullptr) keeps as the text of a string.
	case UNDEFINED:
		return own_text_buffer() = texts().m_undefined;
	case BOOLEAN:
		return own_text_buffer() = m_bool ? texts().m_true : texts().m_false;
	case NUMBER:
		return number_text();
	case STRING:
		return m_text != nullptr ? m_text->m_text : texts().m_empty;
	case STRING_PTR:
		return *m_string_ptr;
	case OBJECT:
		if (m_object == nullptr)
			return texts().m_null;
		if (const char* text = m_object->to_string())
			return own_text_buffer() = text;
		break;
	case PROPERTY:
	{
		as_value result;
		get_property(&result);
		return own_text_buffer() = result.to_tu_string(); // the copy carries the getter result's hash
	}
	}
	return m_text != nullptr ? m_text->m_text : texts().m_empty;
}

const char* as_value::to_xstring() const
{
	if (m_type == OBJECT)
	{
		// Intended: crash: printed into the value's own text, not a shared 16-character buffer, which "0x%p" overruns on 64 bits.
		rt_string& text = own_text_buffer();
		text = string_printf("0x%p", static_cast<void*>(m_object));
		return text.c_str();
	}
	return to_string();
}

double as_value::converted_number() const
{
	switch (m_type)
	{
	case UNDEFINED:
		return std::nan("");
	case BOOLEAN:
		return m_bool ? 1.0 : 0.0;
	case NUMBER:
		return m_number;
	case STRING:
	case STRING_PTR:
	{
		// Text that is not wholly a number converts to 0, not NaN.
		double number = 0.0;
		return string_to_number(&number, to_string()) ? number : 0.0;
	}
	case OBJECT:
		return m_object == nullptr ? 0.0 : m_object->to_number();
	case PROPERTY:
	{
		as_value result;
		get_property(&result);
		return result.to_number();
	}
	}
	return 0.0;
}

int as_value::to_int() const
{
	const double number = to_number();
	if (std::isnan(number))
		return 0;
	if (number >= 2147483647.0)
		return 2147483647;
	if (number <= -2147483648.0)
		return -2147483647 - 1;
	return int(number);
}

bool as_value::converted_bool() const
{
	switch (m_type)
	{
	case UNDEFINED:
		return false;
	case BOOLEAN:
		return m_bool;
	case NUMBER:
		return m_number != 0.0; // NaN is true
	case STRING:
		return m_text != nullptr && m_text->m_text.size() > 0;
	case STRING_PTR:
		return m_string_ptr->size() > 0;
	case OBJECT:
		return m_object != nullptr && m_object->to_bool();
	case PROPERTY:
	{
		as_value result;
		get_property(&result);
		return result.to_bool();
	}
	}
	return false;
}

const char* as_value::_typeof() const
{
	switch (m_type)
	{
	case UNDEFINED:
		return "undefined";
	case BOOLEAN:
		return "boolean";
	case NUMBER:
		return "number";
	case STRING:
	case STRING_PTR:
		return "string";
	case OBJECT:
		return m_object == nullptr ? "null" : m_object->_typeof();
	case PROPERTY:
	{
		as_value result;
		get_property(&result);
		return result._typeof();
	}
	}
	return "undefined";
}

as_function* as_value::to_function() const
{
	return cast_to<as_function>(to_object());
}

as_property* as_value::to_property() const
{
	return m_type == PROPERTY ? m_property : nullptr;
}

as_object* as_value::get_property_target() const
{
	return m_type == PROPERTY ? m_property_target : nullptr;
}

bool as_value::operator==(const as_value& other) const
{
	if (!is_string() && !other.is_string())
	{
		if (m_type == PROPERTY)
		{
			as_value result;
			get_property(&result);
			return result == other;
		}
		// Values of different kinds are unequal unless a string takes part, so null differs
		// from undefined and true from 1.
		if (other.m_type != PROPERTY && m_type != other.m_type)
			return false;
	}
	return equals_by_own_kind(other);
}

//! The other value converted to this value's kind. The null value equals every string, since
//! a string's object is null; an object never equals its text; true equals every non-empty string.
bool as_value::equals_by_own_kind(const as_value& other) const
{
	switch (m_type)
	{
	case UNDEFINED:
		return other.m_type == UNDEFINED;
	case BOOLEAN:
		return m_bool == other.to_bool();
	case NUMBER:
		return m_number == other.to_number();
	case STRING:
	case STRING_PTR:
	{
		// Each value converts into its own text, so both stay valid together.
		return to_tu_string() == other.to_tu_string();
	}
	case OBJECT:
		return m_object == other.to_object();
	case PROPERTY:
	{
		as_value result;
		get_property(&result);
		return result == other;
	}
	}
	return false;
}

void as_value::get_property(as_value* out) const
{
	if (m_type == PROPERTY)
		m_property->get(m_property_target, out);
}

void as_value::set_property(const as_value& value)
{
	if (m_type == PROPERTY)
		m_property->set(m_property_target, value);
}

void as_value::get_property(const as_value& this_value, as_value* out) const
{
	if (m_type == PROPERTY)
		m_property->get(this_value, out);
}

void as_value::bind_property(as_object* target)
{
	if (target != nullptr)
		target->add_ref();
	as_object* old = m_property_target;
	m_property_target = target;
	if (old != nullptr)
		old->drop_ref();
}

bool as_value::get_member(const rt_stringi& name, as_value* out) const
{
	switch (m_type)
	{
	case NUMBER:
		return get_builtin(BUILTIN_NUMBER_METHOD, name, out);
	case BOOLEAN:
		return get_builtin(BUILTIN_BOOLEAN_METHOD, name, out);
	case STRING:
	case STRING_PTR:
		return get_builtin(BUILTIN_STRING_METHOD, name, out);
	case OBJECT:
		return m_object != nullptr && m_object->get_member(name, out);
	default:
		return false;
	}
}

bool as_value::is_instance_of(const as_function* constructor) const
{
	switch (m_type)
	{
	case BOOLEAN:
	case NUMBER:
	case STRING:
	case STRING_PTR:
	{
		const as_c_function* native = cast_to<const as_c_function>(constructor);
		if (native == nullptr)
			return false;
		as_c_function_ptr kind_ctor = as_global_string_ctor;
		if (m_type == BOOLEAN)
			kind_ctor = as_global_boolean_ctor;
		else if (m_type == NUMBER)
			kind_ctor = as_global_number_ctor;
		return native->m_func == as_global_object_ctor || native->m_func == kind_ctor;
	}
	case OBJECT:
		return m_object != nullptr && m_object->is_instance_of(constructor);
	default:
		return false;
	}
}
} // namespace swf
