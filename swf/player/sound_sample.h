// An event sound of a movie's dictionary: the id the sound back end gave its samples.
#ifndef SWF_PLAYER_SOUND_SAMPLE_H
#define SWF_PLAYER_SOUND_SAMPLE_H

#include "player/character_def.h"

namespace swf
{
class sound_sample : public character_def
{
public:
	enum
	{
		k_class_id = SOUND_SAMPLE
	};

	sound_sample(player* owner, int sound_id) : character_def(owner), m_sound_id(sound_id) {}
	//! Releases the samples in the back end.
	~sound_sample() override;

	bool is(int class_id) const override { return class_id == SOUND_SAMPLE || class_id == CHARACTER_DEF; }

	int m_sound_id;
};
} // namespace swf

#endif
