// The loaders of the shape tags (DefineShape 2, 22, 32, 83) and morph shape tags (46, 84).
#ifndef SWF_PLAYER_SHAPE_TAGS_H
#define SWF_PLAYER_SHAPE_TAGS_H

namespace swf
{
class movie_definition_sub;
class stream;

//! Reads the character id and the shape, and adds the shape to the movie's dictionary.
void define_shape_loader(stream* in, int tag, movie_definition_sub* movie);
//! Reads the character id and the morph shape, and adds it to the movie's dictionary.
void define_shape_morph_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
