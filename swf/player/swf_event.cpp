// Clip-event handlers: the CLIPACTIONS reader and the event each flag bit stands for.
#include "player/swf_event.h"

#include "avm/action_buffer.h"
#include "avm/as_s_function.h"
#include "base/log.h"
#include "base/stream.h"

#include <cstdint>

namespace swf
{
namespace
{
//! The event of each flag bit of a clip-event record, bit 0 first.
const event_id::id_code k_flag_events[] = {
	event_id::LOAD,       event_id::ENTER_FRAME, event_id::UNLOAD,          event_id::MOUSE_MOVE,
	event_id::MOUSE_DOWN, event_id::MOUSE_UP,    event_id::KEY_DOWN,        event_id::KEY_UP,
	event_id::DATA,       event_id::INITIALIZE,  event_id::PRESS,           event_id::RELEASE,
	event_id::RELEASE_OUTSIDE, event_id::ROLL_OVER, event_id::ROLL_OUT,     event_id::DRAG_OVER,
	event_id::DRAG_OUT,   event_id::KEY_PRESS,   event_id::CONSTRUCT};
const int k_flag_count = int(sizeof(k_flag_events) / sizeof(k_flag_events[0]));
const uint32_t k_key_press_flag = 1u << 17;
//! Key codes 1 to 31 of a record as the player's key codes; 0 matches no key.
const uint8_t k_record_keys[32] = {0, 37, 39, 36, 35, 45, 46, 0, 8, 0, 0, 0, 0, 13, 38, 40, 34, 33, 9};

//! One handler per set flag bit, each a function over the whole of the record's code.
void add_handlers(uint32_t flags, uint8_t key_code, const action_buffer& code, player* owner,
                  array<swf_event*>* handlers)
{
	for (int bit = 0; bit < k_flag_count; ++bit)
	{
		if ((flags & (1u << bit)) == 0)
			continue;
		as_s_function* handler = new as_s_function(owner, &code, 0, with_stack());
		handler->m_length = code.get_length();
		const uint8_t key = (1u << bit) == k_key_press_flag ? key_code : 0;
		handlers->push_back(new swf_event(event_id(k_flag_events[bit], key), as_value(handler)));
	}
}
} // namespace

int swf_event::player_key_code(int record_key)
{
	if (record_key > 31)
		return record_key;
	return record_key < 0 ? 0 : k_record_keys[record_key];
}

void swf_event::read_clip_actions(stream* in, int version, player* owner, array<swf_event*>* handlers)
{
	const bool short_flags = version <= 5;
	in->read_u16(); // reserved
	short_flags ? in->read_u16() : in->read_u32(); // all events: the records say the same
	for (;;)
	{
		in->align();
		const int record_position = in->get_position();
		// Flags past the tag read as zero, the end record.
		const uint32_t flags = short_flags ? uint32_t(in->read_u16()) : in->read_u32();
		if (flags == 0)
			return;
		if (in->get_tag_bytes_left() < 4)
		{
			log_error("swf_event::read() -- event record cut by the end of the tag, flags = 0x%x\n", flags);
			return;
		}
		int64_t event_length = in->read_u32();
		uint8_t key_code = 0;
		if (flags & k_key_press_flag)
		{
			key_code = in->get_tag_bytes_left() > 0 ? uint8_t(in->read_u8()) : 0;
			--event_length;
		}
		action_buffer code;
		const int start = in->get_position();
		const bool whole = code.read(in);
		const int read = in->get_position() - start;
		// A block cut off by the tag's end has been reported by its reader.
		if (!whole || read != event_length)
		{
			if (read != event_length)
				log_error("swf_event::read(), event_length = %d, but read %d\n", int(event_length), read);
			return;
		}
		code.set_code_offset(record_position);
		if (flags >> k_flag_count)
			log_error("swf_event::read() -- unknown event type received, flags = 0x%x\n", flags);
		add_handlers(flags, key_code, code, owner, handlers);
	}
}
} // namespace swf
