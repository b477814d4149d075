// Inflation through zlib's sync-flush mode behind the file hooks, with forward and restarting backward seeks.
#include "base/zlib_adapter.h"

#include "base/log.h"
#include "base/rt_file.h"

#include <zlib.h>

namespace swf
{
namespace zlib_adapter
{
namespace
{
const int k_chunk_size = 65536;

struct inflater_state
{
	rt_file* in;
	z_stream zstream;
	int initial_position; // in's position when the inflater was made
	int logical_position; // decompressed bytes delivered so far
	bool at_end;
	bool error;
	unsigned char input[k_chunk_size];
};

void fail(inflater_state* state, const char* why)
{
	state->error = true;
	log_error("error: zlib_adapter: %s\n", why);
}

//! Hands zlib more compressed bytes: a file in memory gives all it holds in place (the file moves past
//! them; closing gives back what was not used), others a chunk copied into the state. False at the end.
bool take_input(inflater_state* state)
{
	z_stream& z = state->zstream;
	int count = 0;
	const unsigned char* in_place = state->in->get_bytes_in_memory(&count);
	if (in_place != nullptr && count > 0)
	{
		z.next_in = const_cast<Bytef*>(in_place);
		state->in->set_position(state->in->get_position() + count);
	}
	else
	{
		count = state->in->read_bytes(state->input, k_chunk_size);
		z.next_in = state->input;
	}
	z.avail_in = static_cast<uInt>(count > 0 ? count : 0);
	return count > 0;
}

//! Decompresses up to bytes into destination; what it produced.
int inflate_into(inflater_state* state, unsigned char* destination, int bytes)
{
	if (state->error || state->at_end || bytes <= 0)
		return 0;
	z_stream& z = state->zstream;
	z.next_out = destination;
	z.avail_out = static_cast<uInt>(bytes);
	while (z.avail_out > 0)
	{
		if (z.avail_in == 0 && !take_input(state))
		{
			// The compressed data ended before the stream did.
			fail(state, "compressed stream is truncated");
			break;
		}
		const int result = inflate(&z, Z_SYNC_FLUSH);
		if (result == Z_STREAM_END)
		{
			state->at_end = true;
			break;
		}
		if (result != Z_OK)
		{
			fail(state, z.msg != nullptr ? z.msg : "inflate failed");
			break;
		}
	}
	const int produced = bytes - static_cast<int>(z.avail_out);
	state->logical_position += produced;
	return produced;
}

int inflater_read(void* destination, int bytes, void* data)
{
	return inflate_into(static_cast<inflater_state*>(data), static_cast<unsigned char*>(destination), bytes);
}

int inflater_write(const void*, int, void*)
{
	return 0;
}

void restart(inflater_state* state)
{
	state->at_end = false;
	state->error = false;
	if (inflateReset(&state->zstream) != Z_OK)
		fail(state, "inflateReset failed");
	state->zstream.next_in = nullptr;
	state->zstream.avail_in = 0;
	state->zstream.next_out = nullptr;
	state->zstream.avail_out = 0;
	state->in->set_position(state->initial_position);
	state->logical_position = 0;
}

//! Decompresses and discards until the logical position reaches target, the stream ends or fails.
void skip_to(inflater_state* state, int target)
{
	unsigned char scratch[k_chunk_size];
	while (state->logical_position < target && !state->error)
	{
		const int wanted = target - state->logical_position < k_chunk_size ? target - state->logical_position : k_chunk_size;
		if (inflate_into(state, scratch, wanted) == 0)
			return;
	}
}

int inflater_seek(int position, void* data)
{
	inflater_state* state = static_cast<inflater_state*>(data);
	if (state->error)
		return state->logical_position;
	if (position < state->logical_position)
		restart(state);
	skip_to(state, position);
	return state->logical_position;
}

int inflater_seek_to_end(void* data)
{
	inflater_state* state = static_cast<inflater_state*>(data);
	unsigned char scratch[k_chunk_size];
	while (!state->at_end && !state->error && inflate_into(state, scratch, k_chunk_size) > 0)
	{
	}
	return state->logical_position;
}

int inflater_tell(const void* data)
{
	return static_cast<const inflater_state*>(data)->logical_position;
}

bool inflater_get_eof(void* data)
{
	return static_cast<inflater_state*>(data)->at_end;
}

int inflater_close(void* data)
{
	inflater_state* state = static_cast<inflater_state*>(data);
	// Give back the input zlib read ahead, so that in stands just after the compressed data.
	if (state->zstream.avail_in > 0)
		state->in->set_position(state->in->get_position() - static_cast<int>(state->zstream.avail_in));
	const int result = inflateEnd(&state->zstream) == Z_OK ? RT_FILE_NO_ERROR : RT_FILE_CLOSE_ERROR;
	delete state;
	return result;
}
} // namespace

rt_file* make_inflater(rt_file* in)
{
	inflater_state* state = new inflater_state();
	state->in = in;
	state->initial_position = in->get_position();
	if (inflateInit(&state->zstream) != Z_OK)
		fail(state, "inflateInit failed");
	return new rt_file(state, inflater_read, inflater_write, inflater_seek, inflater_seek_to_end, inflater_tell,
	                   inflater_get_eof, inflater_close);
}
} // namespace zlib_adapter
} // namespace swf
