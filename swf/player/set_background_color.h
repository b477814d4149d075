// SetBackgroundColor: the stage colour, with the alpha the target's host set.
#ifndef SWF_PLAYER_SET_BACKGROUND_COLOR_H
#define SWF_PLAYER_SET_BACKGROUND_COLOR_H

#include "display/rgba.h"
#include "player/execute_tag.h"

namespace swf
{
class movie_definition_sub;
class stream;

class set_background_color : public execute_tag
{
public:
	explicit set_background_color(const rgba& color) : m_color(color) {}

	void execute(character* target) override;
	void execute_state(character* target) override { execute(target); }
	bool needs_destructor() const override { return false; }

	rgba m_color;
};

//! Tag 9: an RGB colour, alpha 255.
void set_background_color_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
