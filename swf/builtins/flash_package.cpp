// The tree of package objects under "flash", built from tables of hidden members.
#include "builtins/flash_package.h"

#include "avm/as_c_function.h"
#include "builtins/as_color_transform.h"
#include "builtins/as_event.h"
#include "builtins/as_matrix.h"
#include "builtins/as_point.h"
#include "builtins/as_transform.h"
#include "builtins/builtin_table.h"

namespace swf
{
namespace
{
// The package is built from the top down: flash_init makes the root and asks geom_init and
// event_init for its two branches, and event_init asks mouse_event_init for its own child. The
// constructors under geom come from this table, while the other members are added one by one.
const builtin_entry k_geom_members[] = {
	{"Point", as_global_point_ctor, builtin_entry::HIDDEN},
	{"Matrix", as_global_matrix_ctor, builtin_entry::HIDDEN},
	{"Transform", as_global_transform_ctor, builtin_entry::HIDDEN},
	{"ColorTransform", as_global_color_transform_ctor, builtin_entry::HIDDEN},
};
} // namespace

as_object* flash_init(player* owner)
{
	// The names given below form the script's path, so the second branch is reached as
	// flash.Events.
	as_object* package = new as_object(owner);
	package->builtin_member("geom", as_value(geom_init(owner)));
	package->builtin_member("Events", as_value(event_init(owner)));
	return package;
}

as_object* geom_init(player* owner)
{
	as_object* geom = new as_object(owner);
	install_builtins(geom, make_builtin_table(k_geom_members), owner);
	return geom;
}

as_object* event_init(player* owner)
{
	as_object* events = new as_event(owner);
	events->builtin_member("MouseEvent", as_value(mouse_event_init(owner)));
	return events;
}

as_object* mouse_event_init(player* owner)
{
	as_object* mouse_event = new as_mouse_event(owner);
	// The constant is a plain string, so a script reading flash.Events.MouseEvent.CLICK gets the
	// text "click".
	mouse_event->builtin_member("CLICK", as_value("click"));
	return mouse_event;
}
} // namespace swf
