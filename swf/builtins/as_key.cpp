// The Key object: its key map and listeners, its constants and the natives scripts call on it.
#include "builtins/as_key.h"

#include "avm/event_id.h"
#include "avm/fn_call.h"
#include "base/log.h"
#include "builtins/builtin_table.h"

namespace swf
{
namespace
{
// Keeps a bitmap of the keys that are down and tells listeners about each change. The host's
// set_key_down and set_key_up both go through set_key, which updates the last key and the bitmap
// before it notifies, so a handler that calls getCode or isDown sees the new state. Except for
// isToggled, the script natives first cast the call's this to the key object and leave the result
// unset when that fails.
struct key_constant
{
	const char* m_name;
	int m_code;
};

// The player's key numbering: page down is 33 and page up 34, as the text field's caret keys read them.
const key_constant k_constants[] = {
	{"BACKSPACE", 8}, {"CAPSLOCK", 20}, {"CONTROL", 17}, {"DELETEKEY", 46}, {"DOWN", 40}, {"END", 35},
	{"ENTER", 13},    {"ESCAPE", 27},   {"HOME", 36},    {"INSERT", 45},    {"LEFT", 37}, {"PGDN", 33},
	{"PGUP", 34},     {"RIGHT", 39},    {"SHIFT", 16},   {"SPACE", 32},     {"TAB", 9},   {"UP", 38},
};

const builtin_entry k_methods[] = {
	{"addListener", key_add_listener, builtin_entry::HIDDEN},
	{"getAscii", key_get_ascii, builtin_entry::HIDDEN},
	{"getCode", key_get_code, builtin_entry::HIDDEN},
	{"isDown", key_is_down, builtin_entry::HIDDEN},
	{"isToggled", key_is_toggled, builtin_entry::HIDDEN},
	{"removeListener", key_remove_listener, builtin_entry::HIDDEN},
};

bool in_range(int code)
{
	// This bound keeps code >> 3 inside the bitmap: it has (222 + 8) / 8 = 28 bytes, and the
	// highest code, 222, falls in byte 27.
	return code >= 0 && code <= as_key::k_max_code;
}

as_key* this_key(const fn_call& fn)
{
	return cast_to<as_key>(fn.this_ptr);
}

} // namespace

as_key::as_key(player* owner) : as_object(owner)
{
	for (const key_constant& constant : k_constants)
		set_member(constant.m_name, as_value(constant.m_code));
	install_builtins(this, make_builtin_table(k_methods), owner);
}

as_object* key_init(player* owner)
{
	return new as_key(owner);
}

void as_key::set_key_down(int code)
{
	set_key(code, true);
}

void as_key::set_key_up(int code)
{
	set_key(code, false);
}

void as_key::set_key(int code, bool down)
{
	if (!in_range(code))
		return;
	// Recorded for releases as well as presses, so getCode inside an onKeyUp handler gives the
	// released key.
	m_last_key = code;
	// The low three bits choose the bit and the rest choose the byte: code 37 is bit 5 (0x20) of
	// byte 4.
	const uint8_t bit = uint8_t(1 << (code & 7));
	if (down)
		m_keymap[code >> 3] |= bit;
	else
		m_keymap[code >> 3] &= uint8_t(~bit);
	const call_hold hold(this); // a listener may drop the last other reference to the Key object
	m_listeners.notify(event_id(down ? event_id::KEY_DOWN : event_id::KEY_UP));
}

bool as_key::is_key_down(int code) const
{
	// The range test must come first: it short-circuits, so a script's out-of-range code reads as
	// not down instead of indexing past the bitmap.
	return in_range(code) && (m_keymap[code >> 3] & (1 << (code & 7))) != 0;
}

void key_add_listener(const fn_call& fn)
{
	as_key* key = this_key(fn);
	if (key == nullptr)
		return;
	if (fn.nargs < 1)
	{
		log_error("key_add_listener needs one argument (the listener object)\n");
		return;
	}
	as_object* object = fn.arg(0).to_object();
	if (object == nullptr)
	{
		log_error("key_add_listener passed a NULL object; ignored\n");
		return;
	}
	key->add_listener(object);
}

void key_remove_listener(const fn_call& fn)
{
	as_key* key = this_key(fn);
	if (key == nullptr)
		return;
	if (fn.nargs < 1)
	{
		log_error("key_remove_listener needs one argument (the listener object)\n");
		return;
	}
	key->remove_listener(fn.arg(0).to_object());
}

void key_get_ascii(const fn_call& fn)
{
	const as_key* key = this_key(fn);
	// The last key starts at 0, so until a key has changed the result stays unset, whereas getCode
	// returns 0.
	if (key == nullptr || key->get_last_key_pressed() <= 0)
		return;
	// The key code taken as a character.
	const char text[2] = {char(key->get_last_key_pressed() & 0xFF), 0};
	fn.set_result(as_value(text));
}

void key_get_code(const fn_call& fn)
{
	if (const as_key* key = this_key(fn))
		fn.set_result(as_value(key->get_last_key_pressed()));
}

void key_is_down(const fn_call& fn)
{
	const as_key* key = this_key(fn);
	if (key == nullptr)
		return;
	if (fn.nargs < 1)
	{
		log_error("key_is_down needs one argument (the key code)\n");
		return;
	}
	fn.set_result(as_value(key->is_key_down(fn.arg(0).to_int())));
}

void key_is_toggled(const fn_call& fn)
{
	fn.set_result(as_value(false));
}
} // namespace swf
