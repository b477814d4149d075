// The event objects of the flash package: the "Events" object and its MouseEvent, which carries the one
// constant CLICK. Nothing dispatches through them.
#ifndef SWF_BUILTINS_AS_EVENT_H
#define SWF_BUILTINS_AS_EVENT_H

#include "avm/as_object.h"

namespace swf
{
class as_event : public as_object
{
public:
	enum
	{
		k_class_id = AS_EVENT
	};

	explicit as_event(player* owner) : as_object(owner) {}

	bool is(int class_id) const override { return class_id == AS_EVENT || as_object::is(class_id); }
};

//! Answers its own class id, not the event class's.
class as_mouse_event : public as_event
{
public:
	enum
	{
		k_class_id = AS_MOUSE_EVENT
	};

	explicit as_mouse_event(player* owner) : as_event(owner) {}

	bool is(int class_id) const override { return class_id == AS_MOUSE_EVENT || as_object::is(class_id); }
};
} // namespace swf

#endif
