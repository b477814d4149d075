// A font of a movie's dictionary (DefineFont, DefineFont2, DefineFont3, completed by DefineFontInfo and
// DefineFontAlignZones): name and style, glyph outlines, code table, layout metrics, kerning and zones.
// Glyphs come from a bitmap font of the same name and style, else a device font, else the outlines.
#ifndef SWF_TEXT_FONT_H
#define SWF_TEXT_FONT_H

#include "base/array.h"
#include "base/hash.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"
#include "display/shape_character_def.h"
#include "player/character_def.h"

#include <cstdint>

namespace swf
{
class movie_definition_sub;
class player_context;
class stream;
struct glyph;

class font : public character_def
{
public:
	enum
	{
		k_class_id = FONT
	};

	struct kerning_pair
	{
		uint16_t m_char0 = 0; // the left character
		uint16_t m_char1 = 0;
		bool operator==(const kerning_pair& other) const { return m_char0 == other.m_char0 && m_char1 == other.m_char1; }
	};

	struct zone_record
	{
		struct zone_data
		{
			float m_alignment_coordinate = 0.0f;
			float m_range = 0.0f;
		};
		array<zone_data> m_zone_data;
	};

	//! The code itself.
	struct simple_code_hash
	{
		int operator()(uint16_t code) const { return code; }
	};

	explicit font(player* owner);
	~font() override;

	bool is(int class_id) const override { return class_id == FONT || class_id == CHARACTER_DEF; }

	// Reading the tags (the stream stands after the font id).
	//! DefineFont (10), DefineFont2 (48) or DefineFont3 (75); another tag reads nothing.
	void read(stream* in, int tag_type, movie_definition_sub* movie);
	//! DefineFontInfo (13) or DefineFontInfo2 (62): name, style flags and code table.
	void read_font_info(stream* in, int tag_type);
	//! DefineFontAlignZones (73).
	void read_font_alignzones(stream* in, int tag_type);
	//! One code per glyph, added to the table (a repeated code maps to its later glyph).
	void read_code_table(stream* in);

	// Glyphs and metrics.
	//! Fills g for the character from the best source; false when no source has it.
	bool get_glyph(glyph* g, uint16_t code, int pixel_size);
	//! The outline at the index, or null.
	shape_character_def* get_glyph_by_index(int index) const;
	//! Font units; 0 without a pair.
	float get_kerning_adjustment(int last_code, int code) const;
	//! 1024 for a bitmap font, the face's units for a device font, else 1.
	float get_units_per_em();
	//! Line height in font units: a bitmap font's, a device face's ascender - descender, else 0.
	float get_height();
	//! Name, metrics, hint and style flags of the other font; not its glyphs, codes, advances or kerning.
	void copy_from(const font* other);
	//! Shares the other font's outlines and copies its codes, advances, kerning and zones: a font of
	//! another style made from an embedded one keeps its outlines as the glyphs of last resort.
	void copy_glyphs_from(const font* other);

	int get_glyph_count() const { return m_glyphs.size(); }
	bool has_zones() const { return !m_zone_table.empty(); }
	movie_definition_sub* get_owning_movie() const { return m_owning_movie; }

	array<smart_ptr<shape_character_def> > m_glyphs;
	rt_string m_name;
	bool m_small_text = false;
	bool m_shift_jis = false;
	bool m_ansi = true;
	bool m_is_italic = false;
	bool m_is_bold = false;
	bool m_wide_codes = false;
	hash<uint16_t, int, simple_code_hash> m_code_table;
	float m_ascent = 0.0f;
	float m_descent = 0.0f;
	float m_leading = 0.0f;
	array<float> m_advance_table;
	hash<kerning_pair, float> m_kerning_pairs;
	uint8_t m_csm_table_hint = 0;
	array<zone_record> m_zone_table;

private:
	void read_define_font(stream* in);
	void read_define_font2(stream* in);
	void read_glyph_shapes(stream* in, int table_base, const array<uint32_t>& offsets, int shape_tag);
	void read_layout(stream* in);
	player_context* get_context() const;

	movie_definition_sub* m_owning_movie = nullptr; // the movie owns the font
};
} // namespace swf

#endif
