// An opened face and its glyph metrics.
#include "text/face_entity.h"

#include "base/membuf.h"
#include "base/rt_file.h"

namespace swf
{
namespace
{
uint32_t next_serial()
{
	// The counter is raised before it is returned, so the first face gets 1 and 0 stands for no
	// face.
	static uint32_t s_serial = 0;
	return ++s_serial;
}
} // namespace

face_entity::face_entity(const rt_string& path, FT_Face face, membuf* font_data, rt_file* file)
	: m_path(path)
	, m_font_data(font_data)
	, m_face(face)
	, m_file(file)
	, m_serial(next_serial())
{
}

face_entity::~face_entity()
{
	for (const auto& e : m_glyph_entities)
		delete e.second;
	// The face goes before the buffer and the file, as FreeType may still use its bytes or stream
	// record while closing it.
	FT_Done_Face(m_face);
	delete m_font_data;
	delete m_file;
}

glyph_entity* face_entity::find_glyph(unsigned short code, int pixel_size) const
{
	glyph_entity* entity = nullptr;
	return m_glyph_entities.get(glyph_entity_key(code, pixel_size), &entity) ? entity : nullptr;
}

void face_entity::add_glyph(unsigned short code, int pixel_size, glyph_entity* entity)
{
	const int key = glyph_entity_key(code, pixel_size);
	glyph_entity* old = nullptr;
	// The cache owns its entities, so a replaced one is deleted here and pointers to it from
	// find_glyph end.
	if (m_glyph_entities.get(key, &old))
		delete old;
	m_glyph_entities.set(key, entity);
}
} // namespace swf
