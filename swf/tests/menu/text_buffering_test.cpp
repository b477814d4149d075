// Text buffering: with it on, the movie's text fields are drawn after everything else of the frame, over
// the shapes above them; masks stay in place.
#include "menu_test_support.h"

#include <gtest/gtest.h>

using menu_test::MenuLayerTest;
using menu_test::placed;
using menu_test::square_shape;

namespace
{
//! DefineEditText of a bordered field without text or font, 200 x 20 pixels: its white background shows.
std::vector<uint8_t> bordered_field(uint16_t id)
{
	fixtures::ByteWriter w;
	w.u16le(id);
	fixtures::BitWriter bits;
	fixtures::SwfWriter::rect(bits, {0, 4000, 0, 400, -1});
	bits.flushTo(w);
	w.u8(0x00).u8(0x08); // border
	w.cstring("");
	return w.data();
}

//! "field" at (100, 100) pixels inside the clip "panel", under a 50-pixel red square at (120, 90) placed
//! after the panel on the root.
std::vector<uint8_t> layered_movie()
{
	fixtures::SwfWriter panel(8, {}, 12.0, 1);
	panel.placeObject2(placed(40, 1, "field", 2000, 2000)).showFrame();
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.tag(2, square_shape(1, 1000, 255, 0, 0));
	movie.longTag(37, bordered_field(40));
	movie.defineSprite(20, 1, panel);
	movie.placeObject2(placed(20, 1, "panel")).placeObject2(placed(1, 2, "cover", 2400, 1800));
	movie.showFrame().end();
	return movie.fws();
}

class TextBuffering : public MenuLayerTest
{
protected:
	void SetUp() override
	{
		MenuLayerTest::SetUp();
		load(Menu, write_movie("layered.swf", layered_movie()));
		ASSERT_TRUE(Menu.IsLoaded());
	}

	void draw()
	{
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		Menu.Render();
		frame();
	}

	RudezeRA Menu;
};

TEST_F(TextBuffering, FieldsAreDrawnOverEverythingOnlyWhileItIsOn)
{
	const struct
	{
		bool buffering;
		int r, g, b; // where the square covers the field
	} frames[] = {{false, 255, 0, 0}, {true, 255, 255, 255}, {true, 255, 255, 255}, {false, 255, 0, 0}};
	for (const auto& f : frames)
	{
		Menu.SetTextBufferingEnabled(f.buffering);
		draw();
		EXPECT_TRUE(near(at_window(140, 110), f.r, f.g, f.b)) << f.buffering << ": " << at_window(140, 110);
		EXPECT_TRUE(near(at_window(140, 130), 255, 0, 0)) << "the square below the field";
		EXPECT_TRUE(near(at_window(250, 110), 255, 255, 255)) << "the field beside the square";
		EXPECT_TRUE(near(at_window(50, 50), 0, 0, 0));
	}
}

TEST_F(TextBuffering, AFieldThatMasksStaysInItsPlace)
{
	// The field becomes the mask of a copy of the square put into the panel above it.
	swf::character* field = Menu.Find("panel.field");
	ASSERT_NE(field, nullptr);
	field->m_clip_depth = 3;
	Menu.Find("panel")->add_display_object(1, swf::rt_string("masked"), swf::array<swf::swf_event*>(), 2, false,
	                                       nullptr, nullptr, nullptr, 0.0f, 0);
	swf::character* masked = Menu.Find("panel.masked");
	ASSERT_NE(masked, nullptr);
	Menu.SetPosition(masked, 120, 90);
	Menu.SetVisible("cover", false);
	Menu.SetTextBufferingEnabled(true);
	draw();
	EXPECT_TRUE(near(at_window(140, 110), 255, 0, 0)) << "the square inside the field's mask: " << at_window(140, 110);
	EXPECT_TRUE(near(at_window(140, 130), 0, 0, 0)) << "and cut off below it: " << at_window(140, 130);
	EXPECT_TRUE(near(at_window(250, 110), 0, 0, 0)) << "the mask itself is not drawn: " << at_window(250, 110);
}
} // namespace
