// An object that holds script values in fields of its own, outside its member table: the garbage pass
// reaches them through the class's for_each_held_value(visitor), which visits each such as_value.
#ifndef SWF_AVM_AS_VALUE_HOLDER_H
#define SWF_AVM_AS_VALUE_HOLDER_H

#include "avm/as_object.h"
#include "player/player.h"

namespace swf
{
// Carries the garbage and reference passes of as_object over to the values a derived class keeps
// in its own fields. Each override runs the base version, then applies the same step to every
// value the visitor yields.
template <class holder>
class as_value_holder : public as_object
{
public:
	using as_object::as_object;

	void this_alive() override
	{
		player* owner = get_player();
		if (owner == nullptr || !owner->is_garbage(this))
			return;
		as_object::this_alive();
		held().for_each_held_value([](as_value& value) {
			if (as_object* object = value.to_object())
				mark_alive(object);
		});
	}

	void count_held_objects(hash<as_object*, int>* counts) const override
	{
		as_object::count_held_objects(counts);
		// The visitor hands out mutable references, hence the cast; only the counts change. An
		// object held in two fields adds two, and one without an entry is not added.
		const_cast<as_value_holder*>(this)->held().for_each_held_value([counts](as_value& value) {
			if (int* count = counts->get_value_pointer(value.to_object()))
				++*count;
		});
	}

	void release_refs_to(const hash<as_object*, int>& doomed) override
	{
		as_object::release_refs_to(doomed);
		held().for_each_held_value([&doomed](as_value& value) {
			if (doomed.find_index(value.to_object()) >= 0)
				value.set_undefined();
		});
	}

	void clear_refs(hash<as_object*, bool>* visited, as_object* target) override
	{
		// Keeps holders that refer to each other from recursing without end.
		if (visited->find_index(this) >= 0)
			return;
		as_object::clear_refs(visited, target);
		held().for_each_held_value([visited, target](as_value& value) {
			as_object* object = value.to_object();
			if (object == target)
				value.set_undefined();
			else if (object != nullptr)
				clear_refs_of(object, visited, target);
		});
	}

private:
	// Valid only while the class passed as holder is the one deriving from this template.
	holder& held() { return static_cast<holder&>(*this); }
};
} // namespace swf

#endif
