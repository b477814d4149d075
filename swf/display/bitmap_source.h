// What the shape readers ask of the movie being loaded: its bitmaps by character id.
#ifndef SWF_DISPLAY_BITMAP_SOURCE_H
#define SWF_DISPLAY_BITMAP_SOURCE_H

namespace swf
{
class bitmap_info;

//! The movie definition answers it; readers given none find no bitmaps and create their gradient bitmaps.
class bitmap_source
{
public:
	virtual ~bitmap_source() {}
	//! The texture of the bitmap character with that id, or null when the movie has none.
	virtual bitmap_info* get_bitmap_info_of(int character_id) = 0;
	//! False while the movie is loaded without creating bitmaps (a cache precomputation).
	virtual bool get_create_bitmaps() const = 0;
	//! The movie keeps a reference to every bitmap its styles made.
	virtual void add_bitmap_info(bitmap_info* bi) = 0;
};
} // namespace swf

#endif
