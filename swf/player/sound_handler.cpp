// The installed sound back end and the SWF sample rates.
#include "player/sound_handler.h"

namespace swf
{
namespace
{
sound_handler* s_sound_handler = nullptr;

const int s_sample_rate_table[4] = {5512, 11025, 22050, 44100};
} // namespace

void set_sound_handler(sound_handler* handler)
{
	s_sound_handler = handler;
}

sound_handler* get_sound_handler()
{
	return s_sound_handler != nullptr && s_sound_handler->sound_ready() ? s_sound_handler : nullptr;
}

sound_handler* get_installed_sound_handler()
{
	return s_sound_handler;
}

int get_sample_rate(int code)
{
	return s_sample_rate_table[code & 3];
}
} // namespace swf
