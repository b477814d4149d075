// StaticSound: a sound object whose data is held in memory.
#ifndef GAME_AUDIO_STATIC_SOUND_H
#define GAME_AUDIO_STATIC_SOUND_H

#include "audio/CSound.h"

class StaticSound : public CSound
{
public:
	explicit StaticSound(CSoundData* data) : CSound(data) {}
};

#endif
