// Font and text tag loaders: each reads the 16-bit id, makes the definition and registers it.
#include "text/text_tags.h"

#include "base/log.h"
#include "base/smart_ptr.h"
#include "base/stream.h"
#include "player/movie_definition_sub.h"
#include "text/edit_text_character_def.h"
#include "text/font.h"
#include "text/text_character_def.h"

namespace swf
{
void define_font_loader(stream* in, int tag, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	smart_ptr<font> f(new font(movie->get_player()));
	f->read(in, tag, movie);
	movie->add_font(id, f.get_ptr());
}

void define_font_info_loader(stream* in, int tag, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	font* f = movie->get_font(id);
	if (f == nullptr)
	{
		log_error("define_font_info_loader: can't find font w/ id %d\n", id);
		return;
	}
	f->read_font_info(in, tag);
}

void define_font_alignzones_loader(stream* in, int tag, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	font* f = movie->get_font(id);
	if (f == nullptr)
	{
		log_error("define_font_alignzones: can't find font w/ id %d\n", id);
		return;
	}
	f->read_font_alignzones(in, tag);
}

void define_font_name_loader(stream* in, int, movie_definition_sub* movie)
{
	font* f = movie->get_font(in->read_u16());
	if (f == nullptr)
		return;
	// The name the font is known by on a system; the copyright text after it is of no use here.
	rt_string name;
	in->read_string(&name);
	f->m_name = name;
	f->m_is_italic = false;
	f->m_is_bold = false;
}

void define_text_loader(stream* in, int tag, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	smart_ptr<text_character_def> text(new text_character_def(movie->get_player(), movie));
	text->read(in, tag, movie);
	movie->add_character(id, text.get_ptr());
}

void define_edit_text_loader(stream* in, int tag, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	smart_ptr<edit_text_character_def> text(new edit_text_character_def(movie->get_player(), movie));
	text->read(in, tag, movie);
	movie->add_character(id, text.get_ptr());
}
} // namespace swf
