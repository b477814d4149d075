// The Selection object: hands the focus event to a display object.
#ifndef SWF_BUILTINS_AS_SELECTION_H
#define SWF_BUILTINS_AS_SELECTION_H

#include "avm/as_object.h"

namespace swf
{
struct fn_call;

class as_selection : public as_object
{
public:
	enum
	{
		k_class_id = AS_SELECTION
	};

	explicit as_selection(player* owner);

	bool is(int class_id) const override { return class_id == AS_SELECTION || as_object::is(class_id); }
};

//! A new Selection object of the player (stored in _global as "Selection").
as_object* selection_init(player* owner);

//! setFocus(target): the display object the path or object names receives onSetFocus; true when one did.
//! No record of the focus is kept, so no onKillFocus goes to an earlier target.
void as_selection_setfocus(const fn_call& fn);
} // namespace swf

#endif
