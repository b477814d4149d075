// Static text (DefineText, DefineText2): runs of glyph indices with their advances, laid out by the author.
#ifndef SWF_TEXT_TEXT_CHARACTER_DEF_H
#define SWF_TEXT_TEXT_CHARACTER_DEF_H

#include "base/array.h"
#include "display/matrix.h"
#include "display/rect.h"
#include "player/character_def.h"
#include "text/text_glyph_record.h"

#include <cstdint>

namespace swf
{
class movie_definition_sub;
class stream;

class text_character_def : public character_def
{
public:
	//! Fonts are resolved by id in the movie.
	text_character_def(player* owner, movie_definition_sub* movie);

	//! The tag body after the character id; tag 11 has RGB colours, any other RGBA.
	void read(stream* in, int tag_type, movie_definition_sub* movie);
	//! Draws the runs for a visible instance.
	void display(character* instance) override;
	void get_bound(rect* r) override { *r = m_bounds; }
	void csm_textsetting(stream* in, int tag) override;

	rect m_bounds;
	matrix m_matrix;
	array<text_glyph_record> m_text_glyph_records;
	bool m_use_flash_type = false;
	int32_t m_grid_fit = 0;
	float m_thickness = 0.0f;
	float m_sharpness = 0.0f;

private:
	movie_definition_sub* m_movie; // the movie owns the definition
};

//! Reads a CSMTextSettings record after the id into the four values (text definitions share it).
void read_csm_text_settings(stream* in, bool* use_flash_type, int32_t* grid_fit, float* thickness, float* sharpness);
} // namespace swf

#endif
