// The one value type of the script machine: a tagged variant of seven kinds with member flags. Text lives
// outside the value, shared by the values that copy it: a string value's text, or the text form that a
// value of another kind built when it was asked for one.
#ifndef SWF_AVM_AS_VALUE_H
#define SWF_AVM_AS_VALUE_H

#include "base/rt_string.h"
#include "base/rt_stringi.h"

#include <cstddef>
#include <cstdint>

namespace swf
{
class as_function;
class as_object;
class as_property;
struct fn_call;

typedef void (*as_c_function_ptr)(const fn_call& fn);

class as_value
{
public:
	enum type
	{
		UNDEFINED = 0,
		BOOLEAN = 1,
		NUMBER = 2,
		STRING = 3,
		STRING_PTR = 4, // text owned by an action buffer's constant pool
		OBJECT = 5,     // a null object is the null value
		PROPERTY = 6    // getter and setter, bound to a target object or not
	};

	enum
	{
		//! The longest text that script operations build: a script doubling a text in a loop would
		//! otherwise take all memory within its instruction budget.
		MAX_STRING_BYTES = 16 << 20
	};

	enum
	{
		//! Room for a number's text: "%.14g" writes at most 21 characters.
		NUMBER_TEXT_BYTES = 32
	};
	//! Writes the number as "%.14g" prints it ("NaN" for NaN) into text, NUMBER_TEXT_BYTES long; returns the
	//! length written.
	static int format_number(double number, char* text);

	//! Member flags, kept in the value stored in an object's member table.
	enum flag
	{
		DONT_ENUM = 1,
		DONT_DELETE = 2,
		READ_ONLY = 4
	};

	// Construction; flags start at 0.
	as_value() {}
	//! Marks the constructor that copies a value known to be plain.
	struct plain_copy
	{
	};
	//! A copy of a plain value (is_plain), each field written once with no test of the kind.
	as_value(plain_copy, const as_value& plain)
		: m_flags(plain.m_type == UNDEFINED ? 0 : plain.m_flags)
		, m_type(plain.m_type)
		, m_payload(plain.m_payload)
		, m_property_target(nullptr)
		, m_text(nullptr)
	{
	}
	as_value(bool value) : m_type(BOOLEAN), m_payload(0) { m_bool = value; }
	as_value(int value) : m_type(NUMBER), m_number(value) {}
	as_value(float value) : m_type(NUMBER), m_number(value) {}
	as_value(double value) : m_type(NUMBER), m_number(value) {}
	as_value(const char* text);
	//! The UTF-8 encoding of the wide text.
	as_value(const wchar_t* text);
	as_value(const rt_string& text);
	as_value(rt_string&& text);
	//! STRING_PTR: the string must outlive the value.
	as_value(const rt_string* text) : m_type(STRING_PTR), m_string_ptr(text) {}
	as_value(as_object* object);
	//! A native function object without a player.
	as_value(as_c_function_ptr func);
	//! An unbound property of the two values (each kept only when it is a function).
	as_value(const as_value& getter, const as_value& setter);
	//! Every field is written once: a plain source (no references, no text) is copied as it is, an object
	//! or a text is shared, a property goes through assignment.
	as_value(const as_value& other)
		: m_flags(other.m_type == UNDEFINED ? 0 : other.m_flags)
		, m_type(other.m_type)
		, m_payload(other.m_payload)
		, m_property_target(nullptr)
		, m_text(other.m_type == STRING ? other.m_text : nullptr)
	{
		if (m_text != nullptr)
			++m_text->m_holders;
		else if (m_type == OBJECT)
			add_ref_of(m_object);
		else if (m_type == PROPERTY)
		{
			m_flags = 0;
			m_type = UNDEFINED;
			assign(other);
		}
	}
	//! Takes the source's payload, references and text; the source is left valid with none (a bound
	//! property source is read through its getter and kept).
	as_value(as_value&& other) noexcept
	{
		if (other.m_type == PROPERTY && other.m_property_target != nullptr)
			assign(other);
		else
			steal(other);
	}
	~as_value()
	{
		drop_refs();
		if (m_text != nullptr)
			drop_text();
	}

	//! Takes the source's flags, then its payload; a bound property source gives its getter's result.
	as_value& operator=(const as_value& other)
	{
		// Values without references or text (numbers, booleans, pool strings) copy in place.
		if (!is_plain() || !other.is_plain())
			return assign(other);
		copy_plain(other);
		return *this;
	}
	//! As the copy, but the source's references and text are taken, not copied; the source is left
	//! valid with no reference (a bound property source is read through its getter and kept).
	as_value& operator=(as_value&& other) noexcept
	{
		if (is_plain() && other.is_plain())
			copy_plain(other);
		else if (other.m_type == STRING && m_type != OBJECT && m_type != PROPERTY && this != &other)
			take_string(other); // a text moved over a value with no references: the common store of a text
		else
			take(other);
		return *this;
	}
	bool operator==(const as_value& other) const;
	bool operator!=(const as_value& other) const { return !(*this == other); }

	// Setters: each releases the old references first and keeps m_flags, except set_undefined, which
	// clears them.
	void set_tu_string(const rt_string& text);
	void set_tu_string_ptr(const rt_string* text);
	//! A null pointer only sets the kind to STRING, keeping the text form last built (else empty).
	void set_string(const char* text);
	void set_double(double value);
	void set_bool(bool value);
	void set_int(int value) { set_double(value); }
	void set_nan();
	void set_as_object(as_object* object);
	void set_as_c_function(as_c_function_ptr func);
	void set_undefined();
	void set_null() { set_as_object(nullptr); }
	//! As assigning as_value(number) or as_value(flag) (flags cleared), without building that value: the
	//! arithmetic of the interpreter writes its results in place.
	void assign_number(double number)
	{
		release_for_plain();
		m_number = number;
		m_type = NUMBER;
	}
	void assign_bool(bool flag)
	{
		release_for_plain();
		m_payload = 0;
		m_bool = flag;
		m_type = BOOLEAN;
	}
	//! This value becomes the text made of the two parts, which may lie in this value's own text (flags
	//! cleared).
	void assign_joined_text(const char* left, int left_size, const char* right, int right_size);
	//! Both values plain (is_plain): this one takes the other's kind, flags and payload.
	void assign_plain(const as_value& plain) { copy_plain(plain); }
	//! Whether this STRING value's text is held by this value and the other one alone.
	bool shares_text_only_with(const as_value& other) const
	{
		return m_type == STRING && m_text != nullptr && other.m_text == m_text && m_text->m_holders == 2;
	}
	//! Whether this is a STRING value whose text no other value holds.
	bool holds_text_alone() const { return m_type == STRING && m_text != nullptr && m_text->m_holders == 1; }
	//! When this is a STRING value that holds its text alone (no other value sees it change), appends the
	//! bytes, which lie outside that text, where the text lies and charges the work meter as joining the
	//! two into a new text would; false, with the value as it was, otherwise or when the longer text
	//! cannot be had.
	bool append_to_own_text(const char* bytes, int count);
	//! This value, plain (is_plain), becomes a copy of a STRING value, sharing its text.
	void assign_plain_from_string(const as_value& text_value)
	{
		shared_text* text = text_value.m_text;
		if (text != nullptr)
			++text->m_holders;
		m_type = STRING;
		m_flags = text_value.m_flags;
		m_payload = text_value.m_payload;
		m_text = text;
	}
	//! As assign_number and assign_bool for a plain value (is_plain), which has nothing to release.
	void assign_plain_number(double number)
	{
		m_flags = 0;
		m_type = NUMBER;
		m_number = number;
	}
	void assign_plain_bool(bool flag)
	{
		m_flags = 0;
		m_type = BOOLEAN;
		m_payload = 0;
		m_bool = flag;
	}
	//! A STRING_PTR value becomes a STRING holding a copy of its text (flags kept), so that it can be
	//! stored beyond the life of the constant pool it points into.
	void own_text();
	//! Releases the references of OBJECT and PROPERTY values; the value becomes undefined.
	void drop_refs()
	{
		if (m_type == OBJECT || m_type == PROPERTY)
			release_refs();
	}

	// Conversions. None fails: the null value converts to "null", 0, false and "null".
	//! The text form; valid until this value changes or is converted again.
	const rt_string& to_tu_string() const
	{
		if (m_type == STRING_PTR)
			return *m_string_ptr;
		return m_type == STRING && m_text != nullptr ? m_text->m_text : converted_text();
	}
	rt_stringi to_tu_stringi() const { return rt_stringi(to_tu_string()); }
	const char* to_string() const { return to_tu_string().c_str(); }
	//! Objects as their address, other kinds as their text form.
	const char* to_xstring() const;
	double to_number() const { return m_type == NUMBER ? m_number : converted_number(); }
	//! Truncated toward zero and saturated to 32 bits; NaN gives 0.
	int to_int() const;
	float to_float() const { return float(to_number()); }
	bool to_bool() const { return m_type == BOOLEAN ? m_bool : converted_bool(); }
	const char* _typeof() const;
	as_object* to_object() const { return m_type == OBJECT ? m_object : nullptr; }
	as_function* to_function() const;
	as_property* to_property() const;
	as_object* get_property_target() const;

	// Kind queries.
	type get_type() const { return type(m_type); }
	//! True for values that hold no reference and no text (undefined, booleans, numbers, null, pool
	//! strings): copying one copies its bits.
	bool is_plain() const { return m_type != OBJECT && m_type != PROPERTY && m_text == nullptr; }
	bool is_function() const { return to_function() != nullptr; }
	bool is_bool() const { return m_type == BOOLEAN; }
	bool is_string() const { return m_type == STRING || m_type == STRING_PTR; }
	bool is_number() const { return m_type == NUMBER; }
	bool is_object() const { return m_type == OBJECT; }
	bool is_property() const { return m_type == PROPERTY; }
	bool is_null() const { return m_type == OBJECT && m_object == nullptr; }
	bool is_undefined() const { return m_type == UNDEFINED; }

	// Member flags.
	bool is_enum() const { return (m_flags & DONT_ENUM) == 0; }
	bool is_readonly() const { return (m_flags & READ_ONLY) != 0; }
	bool is_protected() const { return (m_flags & DONT_DELETE) != 0; }
	int get_flags() const { return m_flags; }
	void set_flags(int flags) { m_flags = uint8_t(flags & (DONT_ENUM | DONT_DELETE | READ_ONLY)); }

	// Property values.
	//! Reads through the property with its own target; out is left alone without a getter.
	void get_property(as_value* out) const;
	void set_property(const as_value& value);
	//! Calls the getter with a primitive `this` and no environment.
	void get_property(const as_value& this_value, as_value* out) const;
	//! Binds a property value to the object; other kinds are left alone.
	void set_property_target(as_object* target)
	{
		if (m_type == PROPERTY && m_property_target != target)
			bind_property(target);
	}

	//! The standard methods of numbers, booleans and strings; objects ask their object.
	bool get_member(const rt_stringi& name, as_value* out) const;
	bool is_instance_of(const as_function* constructor) const;

private:
	//! Text with the count of values holding it. Text held by more than one value is never changed: a
	//! value that changes its text while sharing it builds its own.
	struct shared_text
	{
		rt_string m_text;
		int m_holders = 1;
		// Blocks come from a small list of freed ones: string operations make and drop a text each.
		static void* operator new(std::size_t size);
		static void operator delete(void* block, std::size_t size);
	};

	//! Lets go of references and text before a plain payload is written; flags cleared.
	void release_for_plain()
	{
		drop_refs();
		if (m_text != nullptr)
			drop_text();
		m_flags = 0;
	}
	//! Both values plain: the kind, flags and payload bits, as assign would set them.
	void copy_plain(const as_value& other)
	{
		m_type = other.m_type;
		m_flags = other.m_type == UNDEFINED ? 0 : other.m_flags;
		m_payload = other.m_payload;
	}
	//! Construction only: takes everything of the source, which is not a bound property.
	void steal(as_value& other)
	{
		m_flags = other.m_flags;
		m_type = other.m_type;
		m_payload = other.m_payload;
		m_property_target = other.m_property_target;
		m_text = other.m_text;
		other.m_text = nullptr;
		if (other.m_type == STRING || other.m_type == OBJECT || other.m_type == PROPERTY)
			other.m_type = UNDEFINED;
	}
	as_value& assign(const as_value& other);
	as_value& take(as_value& other);
	//! One more reference to the object, unless null (as_object is not complete here).
	static void add_ref_of(as_object* object);
	void release_refs();
	void bind_property(as_object* target);
	//! Lets go of the text; the last holder frees it.
	void drop_text()
	{
		shared_text* text = m_text;
		m_text = nullptr;
		if (--text->m_holders == 0)
			free_text(text);
	}
	static void free_text(shared_text* text);
	//! Takes the contents of a STRING source, which is left undefined; this value holds no reference (its
	//! text, if any, goes), so nothing it releases can reach the source.
	void take_string(as_value& other)
	{
		shared_text* const old_text = m_text;
		m_type = STRING;
		m_flags = other.m_flags;
		m_payload = other.m_payload;
		m_text = other.m_text;
		other.m_text = nullptr;
		other.m_type = UNDEFINED;
		if (old_text != nullptr && --old_text->m_holders == 0)
			free_text(old_text);
	}
	//! The text of this value, held by it alone, for writing (created empty when there is none).
	rt_string& own_text_buffer() const;
	const rt_string& converted_text() const;
	double converted_number() const;
	bool converted_bool() const;
	bool equals_by_own_kind(const as_value& other) const;
	//! The "%.14g" text of the number ("NaN" for NaN), built in this value's own text.
	const rt_string& number_text() const;

	uint8_t m_flags = 0;
	uint8_t m_type = UNDEFINED;
	union
	{
		as_object* m_object;
		double m_number;
		bool m_bool;
		as_property* m_property;
		const rt_string* m_string_ptr;
		// The bits of whichever member of a plain value is in use; zeroed where no other member is set,
		// so that a plain copy never reads unset bytes.
		uint64_t m_payload = 0;
	};
	as_object* m_property_target = nullptr; // PROPERTY only: the object the property is bound to, or null
	//! A STRING value's text (null: the empty string), or the text form last built for another kind.
	mutable shared_text* m_text = nullptr;
};
} // namespace swf

#endif
