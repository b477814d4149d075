// The inflating file: positions, end, errors and seeks over a source of decompressed bytes.
#include "base/zlib_adapter.h"

#include "base/inflate_stream.h"
#include "base/log.h"
#include "base/rt_file.h"

#include <cstdint>
#include <memory>

namespace swf
{
namespace zlib_adapter
{
namespace
{
const int k_scratch_bytes = 65536;

struct inflater_state
{
	std::unique_ptr<inflate_source> source;
	int logical_position = 0; // decompressed bytes delivered so far
	bool at_end = false;
	bool error = false;
};

//! Logs the source's failure once, on the reader's thread, at the read that met it.
void report_failure(inflater_state* state)
{
	const char* failure = state->source->failure();
	if (state->error || failure == nullptr)
		return;
	state->error = true;
	log_error("error: zlib_adapter: %s\n", failure);
}

//! Delivers up to bytes into destination; what it delivered.
int deliver(inflater_state* state, unsigned char* destination, int bytes)
{
	if (state->error || state->at_end || bytes <= 0)
		return 0;
	const int delivered = state->source->pull(destination, bytes);
	state->logical_position += delivered;
	state->at_end = state->source->ended();
	report_failure(state);
	return delivered;
}

int inflater_read(void* destination, int bytes, void* data)
{
	return deliver(static_cast<inflater_state*>(data), static_cast<unsigned char*>(destination), bytes);
}

int inflater_write(const void*, int, void*)
{
	return 0;
}

void restart(inflater_state* state)
{
	state->source->restart();
	state->at_end = false;
	state->error = false;
	state->logical_position = 0;
	report_failure(state);
}

//! Decompresses and discards until the logical position reaches target, the stream ends or fails.
void skip_to(inflater_state* state, int target)
{
	unsigned char scratch[k_scratch_bytes];
	while (state->logical_position < target && !state->error)
	{
		const int left = target - state->logical_position;
		if (deliver(state, scratch, left < k_scratch_bytes ? left : k_scratch_bytes) == 0)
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
	unsigned char scratch[k_scratch_bytes];
	while (deliver(state, scratch, k_scratch_bytes) > 0)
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
	const int result = state->source->finish();
	delete state;
	return result;
}
} // namespace

rt_file* make_inflater(rt_file* in)
{
	inflater_state* state = new inflater_state();
	state->source.reset(new inflate_stream(in));
	report_failure(state);
	return new rt_file(state, inflater_read, inflater_write, inflater_seek, inflater_seek_to_end, inflater_tell,
	                   inflater_get_eof, inflater_close);
}
} // namespace zlib_adapter
} // namespace swf
