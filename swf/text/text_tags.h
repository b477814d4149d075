// The loaders of the font and text tags: fonts (10, 48, 75), font info (13, 62), align zones (73), font
// names (88), static text (11, 33) and edit text (37).
#ifndef SWF_TEXT_TEXT_TAGS_H
#define SWF_TEXT_TEXT_TAGS_H

namespace swf
{
class movie_definition_sub;
class stream;

void define_font_loader(stream* in, int tag, movie_definition_sub* movie);
void define_font_info_loader(stream* in, int tag, movie_definition_sub* movie);
void define_font_alignzones_loader(stream* in, int tag, movie_definition_sub* movie);
//! DefineFontName: the font of the id takes the name and is no longer bold or italic; a tag naming no
//! font of the movie does nothing.
void define_font_name_loader(stream* in, int tag, movie_definition_sub* movie);
void define_text_loader(stream* in, int tag, movie_definition_sub* movie);
void define_edit_text_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
