// What a timeline's player asks of a movie: its header values and its bitmaps.
#ifndef SWF_PLAYER_MOVIE_DEFINITION_H
#define SWF_PLAYER_MOVIE_DEFINITION_H

#include "player/character_def.h"

namespace swf
{
class bitmap_info;

//! Called once for each distinct source URL of a movie's imports.
class import_visitor
{
public:
	virtual ~import_visitor() {}
	virtual void visit(const char* source_url) = 0;
};

class movie_definition : public character_def
{
public:
	enum
	{
		k_class_id = MOVIE_DEFINITION_SUB
	};

	explicit movie_definition(player* owner) : character_def(owner) {}

	bool is(int class_id) const override { return class_id == MOVIE_DEFINITION_SUB || class_id == CHARACTER_DEF; }
	virtual int get_version() const = 0;
	virtual float get_width_pixels() const = 0;
	virtual float get_height_pixels() const = 0;
	virtual int get_frame_count() const = 0;
	virtual float get_frame_rate() const = 0;
	virtual void visit_imported_movies(import_visitor* visitor) = 0;
	virtual int get_bitmap_info_count() const = 0;
	virtual bitmap_info* get_bitmap_info(int index) const = 0;
};
} // namespace swf

#endif
