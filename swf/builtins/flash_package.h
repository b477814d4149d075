// The "flash" package of _global: flash.geom's four constructors and flash.Events.MouseEvent.CLICK.
#ifndef SWF_BUILTINS_FLASH_PACKAGE_H
#define SWF_BUILTINS_FLASH_PACKAGE_H

namespace swf
{
class as_object;
class player;

//! Each call makes new objects; the player makes the package once, when it fills _global.
as_object* flash_init(player* owner);
//! Point, Matrix, Transform and ColorTransform.
as_object* geom_init(player* owner);
//! The events object, holding MouseEvent.
as_object* event_init(player* owner);
//! The mouse-event object, holding CLICK = "click".
as_object* mouse_event_init(player* owner);
} // namespace swf

#endif
