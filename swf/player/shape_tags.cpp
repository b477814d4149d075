// The loaders of the shape and morph shape tags.
#include "player/shape_tags.h"

#include "base/log.h"
#include "base/stream.h"
#include "display/morph2_character_def.h"
#include "player/movie_definition_sub.h"
#include "player/tag_loaders.h"

namespace swf
{
// The id precedes the shape in the tag, so it is read first. The tag number is passed on to read
// because several DefineShape tags share this loader.
void define_shape_loader(stream* in, int tag, movie_definition_sub* movie)
{
	int id = in->read_u16();
	if (get_verbose_parse())
		log_msg("  shape_loader: id = %d\n", id);
	shape_character_def* shape = new shape_character_def(movie->get_player());
	shape->read(in, tag, true, movie);
	movie->add_character(id, shape);
}

// As with plain shapes, the definition enters the dictionary only once its body is read.
void define_shape_morph_loader(stream* in, int tag, movie_definition_sub* movie)
{
	int id = in->read_u16();
	if (get_verbose_parse())
		log_msg("  shape_morph_loader: id = %d\n", id);
	morph2_character_def* morph = new morph2_character_def(movie->get_player());
	morph->read(in, tag, true, movie);
	movie->add_character(id, morph);
}
} // namespace swf
