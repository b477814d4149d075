// One opened TrueType face of the device-font provider, with its glyph metrics by code and pixel size.
#ifndef SWF_TEXT_FACE_ENTITY_H
#define SWF_TEXT_FACE_ENTITY_H

#include "base/hash.h"
#include "base/ref_counted.h"
#include "base/rt_string.h"
#include "text/glyph_entity.h"

#include <cstdint>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace swf
{
class membuf;
class rt_file;

class face_entity : public ref_counted
{
public:
	//! Takes the face and whatever holds its bytes (the whole file in memory, or the open file FreeType
	//! reads through); both outlive the face.
	face_entity(const rt_string& path, FT_Face face, membuf* font_data, rt_file* file);
	~face_entity() override;

	//! The cached metrics of the glyph, or null.
	glyph_entity* find_glyph(unsigned short code, int pixel_size) const;
	//! Takes the entity into the cache.
	void add_glyph(unsigned short code, int pixel_size, glyph_entity* entity);
	//! Stands for the face in atlas keys: unique per face for the process, whatever the pointer width.
	uint32_t get_serial() const { return m_serial; }

	rt_string m_path;
	membuf* m_font_data;
	FT_Face m_face;

private:
	rt_file* m_file;
	uint32_t m_serial;
	hash<int, glyph_entity*> m_glyph_entities;
};
} // namespace swf

#endif
