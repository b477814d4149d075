// A script event: its code, the key of key events and the arguments handed to its handler.
#ifndef SWF_AVM_EVENT_ID_H
#define SWF_AVM_EVENT_ID_H

#include "avm/as_value.h"
#include "base/array.h"
#include "base/rt_stringi.h"

#include <cstdint>

namespace swf
{
struct event_id
{
	enum id_code
	{
		INVALID,
		PRESS,
		RELEASE,
		RELEASE_OUTSIDE,
		ROLL_OVER,
		ROLL_OUT,
		DRAG_OVER,
		DRAG_OUT,
		KEY_PRESS,
		INITIALIZE,
		LOAD,
		UNLOAD,
		ENTER_FRAME,
		MOUSE_DOWN,
		MOUSE_UP,
		MOUSE_MOVE,
		KEY_DOWN,
		KEY_UP,
		DATA,
		CONSTRUCT,
		SETFOCUS,
		KILLFOCUS,
		LOAD_COMPLETE,
		LOAD_ERROR,
		LOAD_INIT,
		LOAD_PROGRESS,
		LOAD_START,
		EVENT_COUNT
	};

	explicit event_id(id_code id = INVALID, uint8_t key_code = 0, const array<as_value>* args = nullptr)
		: m_id(uint8_t(id))
		, m_key_code(key_code)
		, m_args(args)
	{
	}

	//! The handler name of the code ("onPress" ...); an empty name for a code outside the table.
	const rt_stringi& get_function_name() const;

	uint8_t m_id;
	uint8_t m_key_code;
	//! For a key press, the character the key typed (0 for a key that types none, such as the arrows):
	//! key codes and character codes share numbers ('.' is the delete key's 46), so the two travel apart.
	uint16_t m_character = 0;
	const array<as_value>* m_args; // handed to the handler, argument 0 first; not owned
};

//! Frees the handler-name table; the next lookup builds it again.
void clear_standard_fnames();
} // namespace swf

#endif
