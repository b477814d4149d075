// Buffered reading in front of another file: small reads of the bit stream stay out of the C library.
#include "base/buffered_file.h"

#include "base/rt_file.h"

#include <cstring>

namespace swf
{
namespace
{
// Wraps one rt_file in another through callbacks that share a heap-allocated state. Reads drain
// the buffer and refill it when it runs dry; seeks stay within the buffered bytes where they can.
// The wrapped file stands just past those bytes between calls, so moving it from elsewhere would
// break the sequence delivered.
const int k_buffer_size = 4096;

struct buffered_state
{
	rt_file* in;
	unsigned char buffer[k_buffer_size];
	int buffer_start; // position in `in` of buffer[0]
	int unread;       // bytes of the buffer not yet delivered
	int offset;       // next byte to deliver
};

bool refill(buffered_state* state)
{
	// Taken before the read, which moves the position on.
	state->buffer_start = state->in->get_position();
	state->unread = state->in->read_bytes(state->buffer, k_buffer_size);
	state->offset = 0;
	return state->unread > 0;
}

int buffered_read(void* destination, int bytes, void* data)
{
	buffered_state* state = static_cast<buffered_state*>(data);
	unsigned char* out = static_cast<unsigned char*>(destination);
	int delivered = 0;
	while (delivered < bytes)
	{
		if (state->unread == 0 && !refill(state))
			return delivered;
		const int remaining = bytes - delivered;
		const int count = state->unread < remaining ? state->unread : remaining;
		std::memcpy(out + delivered, state->buffer + state->offset, count);
		delivered += count;
		state->offset += count;
		state->unread -= count;
	}
	return delivered;
}

int buffered_write(const void*, int, void*)
{
	return 0;
}

int buffered_seek(int position, void* data)
{
	buffered_state* state = static_cast<buffered_state*>(data);
	const int in_buffer = position - state->buffer_start;
	const int held = state->offset + state->unread;
	// With buffer_start 8192 and 4096 bytes held, seeking to 8200 sets offset 8 and unread 4088
	// without touching the wrapped file. A target equal to held leaves nothing unread, so the next
	// read refills.
	if (in_buffer >= 0 && in_buffer < k_buffer_size && in_buffer <= held)
	{
		state->offset = in_buffer;
		state->unread = held - in_buffer;
		return position;
	}
	state->in->set_position(position);
	state->buffer_start = state->in->get_position();
	state->offset = 0;
	state->unread = 0;
	return state->buffer_start;
}

int buffered_seek_to_end(void* data)
{
	buffered_state* state = static_cast<buffered_state*>(data);
	state->in->go_to_end();
	state->buffer_start = state->in->get_position();
	state->offset = 0;
	state->unread = 0;
	return 0;
}

int buffered_tell(const void* data)
{
	const buffered_state* state = static_cast<const buffered_state*>(data);
	// The wrapped file's own position is ahead of this by the unread bytes.
	return state->buffer_start + state->offset;
}

bool buffered_get_eof(void* data)
{
	buffered_state* state = static_cast<buffered_state*>(data);
	// The wrapped file can reach its end while buffered bytes still wait to be delivered.
	return state->unread == 0 && state->in->get_eof();
}

int buffered_close(void* data)
{
	delete static_cast<buffered_state*>(data);
	return 0;
}
} // namespace

rt_file* get_buffered_file(rt_file* in)
{
	// The parentheses zero offset and unread, so the first read refills.
	buffered_state* state = new buffered_state();
	state->in = in;
	state->buffer_start = in->get_position();
	return new rt_file(state, buffered_read, buffered_write, buffered_seek, buffered_seek_to_end, buffered_tell,
	                   buffered_get_eof, buffered_close);
}
} // namespace swf
