// Event sounds.
#include "player/sound_sample.h"

#include "player/sound_handler.h"

namespace swf
{
// Uses the installed handler, ready or not, so the id is released.
sound_sample::~sound_sample()
{
	if (sound_handler* handler = get_installed_sound_handler())
		handler->sound_release(m_sound_id);
}
} // namespace swf
