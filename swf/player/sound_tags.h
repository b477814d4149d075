// The sound tags: event sounds (DefineSound, StartSound) and the streaming sound of a movie
// (SoundStreamHead, SoundStreamBlock), handed to the installed sound back end.
#ifndef SWF_PLAYER_SOUND_TAGS_H
#define SWF_PLAYER_SOUND_TAGS_H

#include "base/array.h"
#include "player/execute_tag.h"

#include <cstdint>

namespace swf
{
class movie_definition_sub;
class stream;

//! Plays or stops an event sound when its frame is played forward; jumping to a frame starts nothing.
class start_sound_tag : public execute_tag
{
public:
	struct envelope_point
	{
		uint32_t m_mark44;
		uint16_t m_level0;
		uint16_t m_level1;
	};

	void execute(character* target) override;

	uint16_t m_handler_id = 0;
	int m_loop_count = 0;
	bool m_stop_playback = false;
	array<envelope_point> m_envelopes;
};

void define_sound_loader(stream* in, int tag, movie_definition_sub* movie);
void start_sound_loader(stream* in, int tag, movie_definition_sub* movie);
void sound_stream_head_loader(stream* in, int tag, movie_definition_sub* movie);
void sound_stream_block_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
