// The script array: elements are the own members named "0", "1", ...; a read-only "length", the join
// into text, and the Array method table (toString, push, pop).
#ifndef SWF_BUILTINS_AS_ARRAY_H
#define SWF_BUILTINS_AS_ARRAY_H

#include "avm/as_object.h"
#include "builtins/builtin_table.h"

namespace swf
{
class as_array : public as_object
{
public:
	enum
	{
		k_class_id = AS_ARRAY,
		//! The most elements "Array(n)" makes: a script cannot take all memory with one call.
		k_max_constructed_length = 1 << 16,
		//! Arrays joined inside the join of their elements, at most.
		k_max_join_depth = 64
	};

	explicit as_array(player* owner);

	bool is(int class_id) const override { return class_id == AS_ARRAY || as_object::is(class_id); }
	//! The join of the elements (see join).
	const char* to_string() override;
	//! The Array methods first, whatever own members the array has; then the ordinary lookup.
	bool get_member(const rt_stringi& name, as_value* out) override;
	bool set_member(const rt_stringi& name, const as_value& value) override;
	bool set_member_flags(const rt_stringi& name, int set_bits, int clear_bits) override;
	void set_all_member_flags(int set_bits, int clear_bits) override;
	void clear_refs(hash<as_object*, bool>* visited, as_object* target) override;
	void release_refs_to(const hash<as_object*, int>& doomed) override;

	//! The number of visible own members, whatever their names: what "length" reads.
	int size();
	//! Stores the value under the text of size().
	void push(const as_value& value);
	//! Takes the member named by the text of size() - 1 into out and removes it; out stays undefined
	//! when there is no such member.
	void pop(as_value* out);
	//! Removes the own member of that name (case ignored).
	void erase(const rt_stringi& name);
	//! The text of every visible member's value, ordered by the member names as text (so "10" before
	//! "2"), separated by commas; kept in the array until the next join.
	const rt_string& join();

	//! The rows of the player's Array method table.
	static builtin_table methods();

private:
	//! The visible-member count, kept up to date by set_member and erase; -1 when it must be recounted.
	int m_size = -1;
	//! Stores in progress: one that runs inside another (a watch or setter of this array) makes the outer
	//! one's before-and-after difference meaningless, so the count is recounted instead.
	int m_store_depth = 0;
	bool m_joining = false;
	rt_string m_joined;
};

//! "Array": a new array; see the rules of its argument forms in the constructor's definition.
void as_global_array_ctor(const fn_call& fn);
//! The getter of an array's "length".
void as_array_length(const fn_call& fn);
void as_array_tostring(const fn_call& fn);
void as_array_push(const fn_call& fn);
void as_array_pop(const fn_call& fn);
} // namespace swf

#endif
