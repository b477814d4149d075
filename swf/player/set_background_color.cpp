// The background colour tag.
#include "player/set_background_color.h"

#include "base/stream.h"
#include "display/character.h"
#include "player/movie_definition_sub.h"

namespace swf
{
void set_background_color::execute(character* target)
{
	// Only the colour comes from the tag; the target keeps its alpha. Adding 0.5 rounds, so a byte
	// turned into a fraction comes back unchanged.
	m_color.m_a = static_cast<uint8_t>(static_cast<int>(target->get_background_alpha() * 255.0f + 0.5f));
	target->set_background_color(m_color);
}

void set_background_color_loader(stream* in, int, movie_definition_sub* movie)
{
	rgba color;
	color.read_rgb(in);
	color.m_a = 255;
	// The tag lives in the movie's arena.
	movie->add_execute_tag(new (movie->get_tag_arena()) set_background_color(color));
}
} // namespace swf
