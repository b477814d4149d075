// Faces by name and style, glyph metrics by code and size, and the outline callbacks.
#include "text/glyph_provider.h"

#include "base/image.h"
#include "base/log.h"
#include "base/membuf.h"
#include "base/rt_file.h"
#include "display/rect.h"
#include "display/render_handler.h"
#include "text/fontfile.h"

#include <cstring>

namespace swf
{
namespace
{
//! FreeType reads a face opened by path through the player's file hooks, so the host's folder mapping applies.
unsigned long read_font_file(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
	rt_file* file = static_cast<rt_file*>(stream->descriptor.pointer);
	if (offset > 0x7FFFFFFFul || file->set_position(int(offset)) != RT_FILE_NO_ERROR)
		return count == 0 ? 1 : 0; // a failed seek: FreeType takes a non-zero answer to a bare seek as an error
	if (count == 0)
		return 0;
	const int read = file->read_bytes(buffer, int(count > 0x7FFFFFFFul ? 0x7FFFFFFFul : count));
	return read > 0 ? static_cast<unsigned long>(read) : 0;
}

void close_font_file(FT_Stream) {}

//! The file's size, the file left at its start; -1 when it cannot be measured.
int file_size(rt_file* file)
{
	if (file->go_to_end() != RT_FILE_NO_ERROR)
		return -1;
	const int size = file->get_position();
	file->set_position(0);
	return size;
}

//! Owns the stream record FreeType keeps a pointer to for the life of the face.
struct file_stream
{
	FT_StreamRec record;
};

//! Outline points are y-up; shapes are y-down.
void scaled_outline_point(const FT_Vector* v, float scale, float* x, float* y)
{
	*x = float(v->x) * scale;
	*y = -float(v->y) * scale;
}
} // namespace

rt_string font_style_key(const rt_string& name, bool bold, bool italic)
{
	rt_string key = name;
	if (bold)
		key += "B";
	if (italic)
		key += "I";
	return key;
}

glyph_provider::glyph_provider(int atlas_width, int atlas_height, bool load_in_memory)
	: m_load_in_memory(load_in_memory)
{
	const FT_Error error = FT_Init_FreeType(&m_lib);
	// Intended: crash: without FreeType the provider serves no device fonts and texts fall back to their embedded outlines; ending the process took the whole game down for want of fonts.
	if (error != 0)
	{
		log_error("can't init FreeType!  error = %d\n", int(error));
		m_lib = nullptr;
		return;
	}
	if (atlas_width > 0 && atlas_height > 0)
		m_texture_cache = new glyph_texture_cache(atlas_width, atlas_height);
}

glyph_provider::~glyph_provider()
{
	m_face_entities.clear();
	if (m_texture_cache != nullptr)
		m_texture_cache->reset();
	delete m_texture_cache;
	if (m_lib != nullptr)
	{
		const FT_Error error = FT_Done_FreeType(m_lib);
		if (error != 0)
			log_error("can't close FreeType!  error = %d\n", int(error));
	}
	m_canvas = nullptr;
}

void glyph_provider::clear_fonts()
{
	m_face_entities.clear();
	if (m_texture_cache != nullptr)
		m_texture_cache->reset();
}

face_entity* glyph_provider::get_face_entity(const rt_string& name, bool bold, bool italic)
{
	if (m_lib == nullptr)
		return nullptr;
	const rt_string key = font_style_key(name, bold, italic);
	smart_ptr<face_entity> known;
	if (m_face_entities.get(key, &known))
		return known.get_ptr();

	rt_string path;
	if (!get_fontfile(name.c_str(), path, bold, italic))
	{
		log_error("can't find font file '%s'\n", name.c_str());
		m_face_entities.add(key, nullptr);
		return nullptr;
	}
	for (const auto& e : m_face_entities)
		if (e.second != nullptr && e.second->m_path == path)
		{
			m_face_entities.add(key, e.second);
			return e.second.get_ptr();
		}

	face_entity* entity = open_face(path);
	if (entity == nullptr)
	{
		log_error("some error opening font '%s'\n", path.c_str());
		// Intended: unsafe input: a font file that cannot be opened is remembered as a missing one is, as tried again at every lookup (a text asks at every glyph of every frame) it was read and logged again each time without end.
		m_face_entities.add(key, nullptr);
		return nullptr;
	}
	m_face_entities.add(key, entity);
	return entity;
}

face_entity* glyph_provider::open_face(const rt_string& path)
{
	rt_file* file = new rt_file(path.c_str(), "rb");
	const int size = file->get_error() == RT_FILE_NO_ERROR ? file_size(file) : -1;
	if (size <= 0)
	{
		delete file;
		return nullptr;
	}
	FT_Face face = nullptr;
	if (m_load_in_memory)
	{
		membuf* data = new membuf();
		file->read_fully(data, size);
		delete file;
		if (data->size() != size ||
		    FT_New_Memory_Face(m_lib, static_cast<const FT_Byte*>(data->data()), size, 0, &face) != 0)
		{
			delete data;
			return nullptr;
		}
		return new face_entity(path, face, data, nullptr);
	}

	// The stream record must live as long as the face: it is kept in the first bytes of a buffer the
	// entity owns.
	membuf* holder = new membuf();
	holder->resize(int(sizeof(file_stream)));
	file_stream* stream = reinterpret_cast<file_stream*>(holder->data());
	std::memset(stream, 0, sizeof(file_stream));
	stream->record.size = static_cast<unsigned long>(size);
	stream->record.descriptor.pointer = file;
	stream->record.read = read_font_file;
	stream->record.close = close_font_file;
	FT_Open_Args args;
	std::memset(&args, 0, sizeof(args));
	args.flags = FT_OPEN_STREAM;
	args.stream = &stream->record;
	if (FT_Open_Face(m_lib, &args, 0, &face) != 0)
	{
		delete holder;
		delete file;
		return nullptr;
	}
	return new face_entity(path, face, holder, file);
}

glyph_entity* glyph_provider::measure_glyph(face_entity* face, unsigned short code, int pixel_size)
{
	if (FT_Set_Pixel_Sizes(face->m_face, 0, FT_UInt(pixel_size)) != 0)
		return nullptr;
	glyph_entity* entity = new glyph_entity();
	const FT_GlyphSlot slot = face->m_face->glyph;
	float x_max = 0.0f;
	float y_max = 0.0f;
	if (m_texture_cache != nullptr)
	{
		if (FT_Load_Char(face->m_face, code, FT_LOAD_NO_BITMAP) != 0)
		{
			delete entity;
			return nullptr;
		}
		const int ink_width = int(slot->metrics.width / 64);
		const int ink_height = int(slot->metrics.height / 64);
		int w = ink_width + 1;
		int h = ink_height + 1;
		texture_cache::get_region_size_requirement(w, h);
		x_max = float(ink_width) / float(w);
		y_max = float(ink_height) / float(h);
	}
	else
	{
		if (FT_Load_Char(face->m_face, code, FT_LOAD_RENDER) != 0)
		{
			delete entity;
			return nullptr;
		}
		image_alpha* image = draw_bitmap(slot->bitmap);
		entity->m_bitmap_info = render::create_bitmap_info_alpha(image->m_width, image->m_height, image->m_data);
		x_max = float(slot->bitmap.width) / float(entity->m_bitmap_info->get_width());
		y_max = float(slot->bitmap.rows) / float(entity->m_bitmap_info->get_height());
		delete image;
	}
	const FT_Glyph_Metrics& m = slot->metrics;
	entity->m_bounds.m_x_max = x_max;
	entity->m_bounds.m_y_max = y_max;
	entity->m_bounds.m_x_min = m.width > 0 ? -(x_max * float(m.horiBearingX) / float(m.width)) : 0.0f;
	entity->m_bounds.m_y_min = m.height > 0 ? y_max * float(m.horiBearingY) / float(m.height) : 0.0f;
	entity->m_advance = 16.0f / float(pixel_size) * float(m.horiAdvance);
	face->add_glyph(code, pixel_size, entity);
	return entity;
}

bitmap_info* glyph_provider::get_char_image(unsigned short code, const rt_string& name, bool bold, bool italic,
                                            int pixel_size, rect* bounds, float* advance)
{
	if (!is_glyph_pixel_size(pixel_size))
		return nullptr;
	face_entity* face = get_face_entity(name, bold, italic);
	if (face == nullptr)
		return nullptr;
	glyph_entity* entity = face->find_glyph(code, pixel_size);
	if (entity == nullptr)
		entity = measure_glyph(face, code, pixel_size);
	if (entity == nullptr)
		return nullptr;
	if (bounds != nullptr)
		*bounds = entity->m_bounds;
	if (advance != nullptr)
		*advance = entity->m_advance;
	return m_texture_cache != nullptr ? m_texture_cache->get_bitmap_info() : entity->m_bitmap_info.get_ptr();
}

shape_character_def* glyph_provider::get_char_def(unsigned short, const char*, bool, bool, int, rect*, float*)
{
	return nullptr;
}

image_alpha* glyph_provider::draw_bitmap(const FT_Bitmap& bitmap)
{
	const int pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
	int width = 4;
	while (width < pitch)
		width <<= 1;
	int height = 1;
	while (height < int(bitmap.rows))
		height <<= 1;
	image_alpha* image = create_alpha(width, height);
	if (image->m_data == nullptr)
		return image;
	std::memset(image->m_data, 0, size_t(image->m_pitch) * size_t(image->m_height));
	for (int y = 0; y < int(bitmap.rows); ++y)
		std::memcpy(image->m_data + y * image->m_pitch, bitmap.buffer + y * pitch, bitmap.width);
	return image;
}

int glyph_provider::move_to_callback(const FT_Vector* to, void* user)
{
	glyph_provider* p = static_cast<glyph_provider*>(user);
	float x, y;
	scaled_outline_point(to, p->m_scale, &x, &y);
	if (p->m_canvas != nullptr)
		p->m_canvas->move_to(x, y);
	return 0;
}

int glyph_provider::line_to_callback(const FT_Vector* to, void* user)
{
	glyph_provider* p = static_cast<glyph_provider*>(user);
	float x, y;
	scaled_outline_point(to, p->m_scale, &x, &y);
	if (p->m_canvas != nullptr)
		p->m_canvas->line_to(x, y);
	return 0;
}

int glyph_provider::conic_to_callback(const FT_Vector* control, const FT_Vector* to, void* user)
{
	glyph_provider* p = static_cast<glyph_provider*>(user);
	float cx, cy, x, y;
	scaled_outline_point(control, p->m_scale, &cx, &cy);
	scaled_outline_point(to, p->m_scale, &x, &y);
	if (p->m_canvas != nullptr)
		p->m_canvas->curve_to(cx, cy, x, y);
	return 0;
}

int glyph_provider::cubic_to_callback(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to,
                                      void* user)
{
	// One quadratic segment through the midpoint of the two control points.
	const FT_Vector middle = {(control1->x + control2->x) / 2, (control1->y + control2->y) / 2};
	return conic_to_callback(&middle, to, user);
}
} // namespace swf
