// Export and import of symbols between movies.
#include "player/import_export_tags.h"

#include "base/log.h"
#include "base/rt_string.h"
#include "base/stream.h"
#include "player/bitmap_character_def.h"
#include "player/bitmap_tags.h"
#include "player/movie_def_impl.h"
#include "player/player.h"
#include "player/sound_sample.h"
#include "text/font.h"

namespace swf
{
namespace
{
//! The bytes the smallest record takes: a 16-bit id and an empty name.
const int k_min_record_bytes = 3;

// Moves definitions between movies by symbol name. Both loaders limit the record count to what the
// tag can hold, then walk the id and name pairs: export publishes what the movie has under the id,
// and import looks the name up in a source movie and enters the result under the importing movie's
// own id.
int records_in_tag(stream* in)
{
	const int count = in->read_u16();
	// A count of 100 with 30 bytes left gives 10 records; a position at or past the end gives 0.
	const int room = (in->get_tag_end_position() - in->get_position()) / k_min_record_bytes;
	return count < room ? count : (room > 0 ? room : 0);
}

void export_one(movie_definition_sub* movie, int id, const rt_string& symbol)
{
	// The first kind that knows the id wins, so a font is exported as a font before the general
	// dictionary is asked.
	if (font* f = movie->get_font(id))
		movie->export_resource(symbol, f);
	else if (character_def* definition = movie->get_character_def(id))
		movie->export_resource(symbol, definition);
	else if (bitmap_character_def* bitmap = movie->get_bitmap_character(id))
	{
		movie->export_resource(symbol, bitmap);
		substitute_bitmap_character(symbol, bitmap, movie);
	}
	else if (sound_sample* sound = movie->get_sound_sample(id))
		movie->export_resource(symbol, sound);
	else
		log_error("export error: don't know how to export resource '%s'\n", symbol.c_str());
}

//! The source movie: by its URL, then by the working folder followed directly by the URL.
movie_def_impl* open_source_movie(player* owner, const rt_string& url)
{
	if (owner == nullptr)
		return nullptr;
	movie_def_impl* source = owner->create_movie(url.c_str());
	// An empty working folder would only repeat the first attempt.
	if (source == nullptr && owner->get_workdir()[0] != '\0')
	{
		rt_string in_workdir(owner->get_workdir());
		// No separator is put between the two, so the folder has to end in its own.
		in_workdir += url;
		source = owner->create_movie(in_workdir.c_str());
	}
	return source;
}
} // namespace

void export_loader(stream* in, int, movie_definition_sub* movie)
{
	const int count = records_in_tag(in);
	for (int i = 0; i < count; ++i)
	{
		const int id = in->read_u16();
		rt_string symbol;
		in->read_string(&symbol);
		export_one(movie, id, symbol);
	}
}

void import_loader(stream* in, int, movie_definition_sub* movie)
{
	rt_string url;
	in->read_string(&url);
	const int count = records_in_tag(in);
	movie_def_impl* source = open_source_movie(movie->get_player(), url);
	if (source == nullptr)
	{
		log_error("can't import movie from url %s\n", url.c_str());
		return;
	}
	for (int i = 0; i < count; ++i)
	{
		const int id = in->read_u16();
		rt_string symbol;
		in->read_string(&symbol);
		// A name the source does not export gives null, and that record is passed over without a
		// log line while the rest go on.
		character_def* definition = source->get_exported_resource(symbol);
		// The class id is checked before the static_cast, and fonts go in through add_font rather
		// than add_character.
		if (definition != nullptr && definition->is(FONT))
			movie->add_font(id, static_cast<font*>(definition));
		else if (definition != nullptr)
			movie->add_character(id, definition);
	}
}
} // namespace swf
