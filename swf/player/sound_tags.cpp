// Sound tags: event sounds decoded or copied for the back end, start and stop frame tags, and the
// streaming sound fed block by block while the movie loads.
#include "player/sound_tags.h"

#include "base/log.h"
#include "base/membuf.h"
#include "base/rt_file.h"
#include "base/stream.h"
#include "player/adpcm_decoder.h"
#include "player/movie_definition_sub.h"
#include "player/sound_handler.h"
#include "player/sound_sample.h"

#include <climits>

namespace swf
{
namespace
{
//! The rest of the tag body, as far as the data really goes.
void read_rest_of_tag(stream* in, membuf* out)
{
	in->read_rest_of_tag(out, INT_MAX);
}

//! Every ADPCM sample takes at least 2 bits: a count beyond what the data holds cannot be real.
bool adpcm_fits(const membuf& data, uint32_t sample_count, int channels)
{
	return int64_t(sample_count) <= int64_t(data.size()) * 8 / (2 * channels) + 1;
}
} // namespace

void start_sound_tag::execute(character*)
{
	sound_handler* handler = get_installed_sound_handler();
	if (handler == nullptr)
		return;
	if (m_stop_playback)
		handler->sound_stop(m_handler_id);
	else
		handler->sound_play(m_handler_id, m_loop_count);
}

void define_sound_loader(stream* in, int, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	int format = static_cast<int>(in->read_uint(4));
	const int rate_code = static_cast<int>(in->read_uint(2));
	const bool sixteen_bit = in->read_bool();
	const bool stereo = in->read_bool();
	const uint32_t sample_count = in->read_u32();
	sound_handler* handler = get_installed_sound_handler();
	if (handler == nullptr)
		return;
	membuf data;
	read_rest_of_tag(in, &data);
	if (format == sound_handler::FORMAT_ADPCM)
	{
		// Intended: unsafe input: a sound claiming more samples than its bytes hold is skipped; its output buffer was sized by the claim alone, gigabytes from a few bytes.
		const int channels = stereo ? 2 : 1;
		const int64_t decoded_bytes = int64_t(sample_count) * 2 * channels;
		if (!adpcm_fits(data, sample_count, channels) || decoded_bytes > INT_MAX)
		{
			log_error("error: sound %d claims %u samples, more than its data holds; skipped\n", id, sample_count);
			return;
		}
		rt_file encoded(rt_file::memory_buffer, data.size(), data.data());
		stream bits(&encoded);
		membuf decoded;
		decoded.resize(static_cast<int>(decoded_bytes));
		adpcm_decoder::decode(&bits, static_cast<int>(sample_count), stereo, reinterpret_cast<int16_t*>(decoded.data()));
		data = decoded;
		format = sound_handler::FORMAT_NATIVE16;
	}
	else if (format == sound_handler::FORMAT_UNCOMPRESSED && sixteen_bit)
		format = sound_handler::FORMAT_NATIVE16;
	const int sound_id = handler->sound_create(data.data(), data.size(), static_cast<int>(sample_count), format,
	                                           get_sample_rate(rate_code), stereo);
	movie->add_sound_sample(id, new sound_sample(movie->get_player(), sound_id));
}

void start_sound_loader(stream* in, int, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	sound_sample* sample = movie->get_sound_sample(id);
	if (sample == nullptr)
	{
		if (get_installed_sound_handler() != nullptr)
			log_error("start_sound_loader: sound_id %d is not defined\n", id);
		return;
	}
	start_sound_tag* tag = new (movie->get_tag_arena()) start_sound_tag();
	tag->m_handler_id = static_cast<uint16_t>(sample->m_sound_id);
	in->read_uint(2);
	tag->m_stop_playback = in->read_bool();
	in->read_bool(); // no multiple
	const bool has_envelope = in->read_bool();
	const bool has_loops = in->read_bool();
	const bool has_out_point = in->read_bool();
	const bool has_in_point = in->read_bool();
	if (has_in_point)
		in->read_u32();
	if (has_out_point)
		in->read_u32();
	if (has_loops)
		tag->m_loop_count = in->read_u16();
	if (has_envelope)
	{
		const int points = in->read_u8();
		for (int i = 0; i < points; ++i)
		{
			start_sound_tag::envelope_point p;
			p.m_mark44 = in->read_u32();
			p.m_level0 = static_cast<uint16_t>(in->read_u16());
			p.m_level1 = static_cast<uint16_t>(in->read_u16());
			tag->m_envelopes.push_back(p);
		}
	}
	movie->add_execute_tag(tag);
}

void sound_stream_head_loader(stream* in, int, movie_definition_sub* movie)
{
	in->read_u8(); // playback settings
	const int format = static_cast<int>(in->read_uint(4));
	const int rate_code = static_cast<int>(in->read_uint(2));
	in->read_bool(); // 16-bit
	const bool stereo = in->read_bool();
	const int samples_per_block = in->read_u16();
	if (format == sound_handler::FORMAT_MP3)
		in->read_s16(); // latency seek
	sound_handler* handler = get_sound_handler();
	if (handler == nullptr)
		return;
	movie->m_stream_sound_id = handler->sound_create(nullptr, 0, samples_per_block, format, get_sample_rate(rate_code), stereo);
	movie->m_stream_sound_format = format;
}

void sound_stream_block_loader(stream* in, int, movie_definition_sub* movie)
{
	if (movie->m_stream_sound_id < 0)
		return;
	if (movie->m_stream_sound_start_frame == -1)
		movie->m_stream_sound_start_frame = movie->get_loading_frame();
	if (movie->m_stream_sound_format == sound_handler::FORMAT_MP3)
	{
		in->read_u16(); // sample count
		in->read_s16(); // seek samples
	}
	membuf data;
	read_rest_of_tag(in, &data);
	sound_handler* handler = get_sound_handler();
	if (handler != nullptr && data.size() > 0)
		handler->sound_append(movie->m_stream_sound_id, data.data(), data.size());
}
} // namespace swf
