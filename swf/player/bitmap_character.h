// A bitmap of a movie's dictionary over the renderer's texture object.
#ifndef SWF_PLAYER_BITMAP_CHARACTER_H
#define SWF_PLAYER_BITMAP_CHARACTER_H

#include "base/smart_ptr.h"
#include "display/bitmap_info.h"
#include "player/bitmap_character_def.h"

namespace swf
{
class bitmap_character : public bitmap_character_def
{
public:
	bitmap_character(player* owner, bitmap_info* info) : bitmap_character_def(owner), m_bitmap_info(info) {}

	bool is(int class_id) const override { return class_id == BITMAP_CHARACTER || class_id == CHARACTER_DEF; }
	//! Draws the bitmap over its bounds with the instance's world transforms.
	void display(character* instance) override;
	//! The pixel size in twips, from the origin.
	void get_bound(rect* bound) override;
	bool point_test_local(float x, float y) override;
	bitmap_info* get_bitmap_info() override { return m_bitmap_info.get_ptr(); }

private:
	smart_ptr<bitmap_info> m_bitmap_info;
};
} // namespace swf

#endif
