// One clip-event handler of a placing tag: the event it answers and the script function run for it.
#ifndef SWF_PLAYER_SWF_EVENT_H
#define SWF_PLAYER_SWF_EVENT_H

#include "avm/as_value.h"
#include "avm/event_id.h"
#include "base/array.h"

namespace swf
{
class player;
class stream;

struct swf_event
{
	swf_event(const event_id& event, const as_value& method) : m_event(event), m_method(method) {}

	//! Reads the CLIPACTIONS record of a PlaceObject2 or PlaceObject3 and appends one handler per event
	//! flag of each event record; the handlers of one record share its action code. A record whose code
	//! disagrees with its length, or that the tag cannot hold, ends the reading with a log line and adds
	//! nothing; the handlers already made stay.
	static void read_clip_actions(stream* in, int version, player* owner, array<swf_event*>* handlers);
	//! The player's key code (as the root's key-press events carry it) of a key named in a clip event or
	//! a button condition: 1 to 31 are the special keys (left, right, home ...), higher codes are ASCII;
	//! 0 names no key.
	static int player_key_code(int record_key);

	event_id m_event;
	as_value m_method; // the script function (as_s_function)
};
} // namespace swf

#endif
