// The Key object: which of the key codes 0 to 222 are down, the last key that changed, and the script
// objects listening for key events.
#ifndef SWF_BUILTINS_AS_KEY_H
#define SWF_BUILTINS_AS_KEY_H

#include "avm/as_object.h"
#include "avm/listener.h"

#include <cstdint>

namespace swf
{
struct fn_call;

class as_key : public as_object
{
public:
	enum
	{
		k_class_id = AS_KEY,
		k_max_code = 222
	};

	//! With the key constants as visible members and the methods as hidden ones.
	explicit as_key(player* owner);

	bool is(int class_id) const override { return class_id == AS_KEY || as_object::is(class_id); }

	// The host's key entry (through the player): codes outside 0..222 are ignored.
	//! The code goes down, becomes the last key, and every listener's onKeyDown runs.
	void set_key_down(int code);
	//! The code goes up, becomes the last key, and every listener's onKeyUp runs.
	void set_key_up(int code);
	bool is_key_down(int code) const;
	int get_last_key_pressed() const { return m_last_key; }

	//! Listeners are held weakly; one already listed is not added again.
	void add_listener(as_object* object) { m_listeners.add(object); }
	void remove_listener(as_object* object) { m_listeners.remove(object); }

private:
	void set_key(int code, bool down);

	uint8_t m_keymap[(k_max_code + 8) / 8] = {};
	int32_t m_last_key = 0;
	listener m_listeners;
};

//! A new Key object of the player (stored in _global as "Key").
as_object* key_init(player* owner);

void key_add_listener(const fn_call& fn);
void key_get_ascii(const fn_call& fn);
void key_get_code(const fn_call& fn);
void key_is_down(const fn_call& fn);
void key_is_toggled(const fn_call& fn);
void key_remove_listener(const fn_call& fn);
} // namespace swf

#endif
