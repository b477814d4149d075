// What a touch reaches in the movie: the layer's events and the handlers they call by name. A clip named
// "btn..." with press and release clip events runs them; a button defined as a button (DefineButton2) gets
// the layer's events too, but the player's own button machine is never fed, so it keeps showing its up
// state and its condition actions do not run.
#include "menu_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using menu_test::MenuLayerTest;
using menu_test::echo;
using menu_test::placed;
using menu_test::recording_listener;
using menu_test::square_shape;
using menu_test::touch;
typedef std::vector<std::string> lines;

namespace
{
const uint32_t CLIP_EVENT_PRESS = 0x0400, CLIP_EVENT_RELEASE = 0x0800;
const uint16_t CONDITION_PRESS = 0x0004, CONDITION_RELEASE = 0x0008;

//! One DefineButton2 record: the states it shows in (8 hit, 4 down, 2 over, 1 up), a shape at a depth, no
//! move and no colour change.
void button_record(fixtures::ByteWriter& out, uint8_t states, uint16_t shape, uint16_t depth)
{
	out.u8(states).u16le(shape).u16le(depth).u8(0x00).u8(0x00);
}

//! DefineButton2 `id`: shape 1 (green) up, shape 2 (white) down; a press and a release each echo.
std::vector<uint8_t> define_button_2(uint16_t id)
{
	fixtures::ByteWriter records;
	button_record(records, 0x08 | 0x02 | 0x01, 1, 1);
	button_record(records, 0x04, 2, 2);
	records.u8(0);
	const std::vector<uint8_t> pressed = echo("button press").block();
	const std::vector<uint8_t> released = echo("button release").block();
	fixtures::ByteWriter body;
	body.u16le(id).u8(0).u16le(uint16_t(2 + records.data().size())).bytes(records.data());
	body.u16le(uint16_t(4 + pressed.size())).u16le(CONDITION_PRESS).bytes(pressed);
	body.u16le(0).u16le(CONDITION_RELEASE).bytes(released);
	return body.take();
}

//! 480 x 320 pixels: "btn_def", the button, at (100, 50); "btn_clip", a clip of the green square whose press
//! and release clip events echo, at (300, 50). Both are 50 pixels square.
std::vector<uint8_t> touched_movie()
{
	fixtures::SwfWriter square(8, {}, 12.0, 1);
	square.placeObject2(placed(1, 1, nullptr)).showFrame();
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.tag(2, square_shape(1, 1000, 0, 160, 0)).tag(2, square_shape(2, 1000, 255, 255, 255));
	movie.longTag(34, define_button_2(20));
	movie.defineSprite(21, 1, square);
	movie.placeObject2(placed(20, 1, "btn_def", 2000, 1000));
	fixtures::SwfPlace clip = placed(21, 2, "btn_clip", 6000, 1000);
	fixtures::SwfClipEvent press, release;
	press.flags = CLIP_EVENT_PRESS;
	press.code = echo("clip press").block();
	release.flags = CLIP_EVENT_RELEASE;
	release.code = echo("clip release").block();
	clip.clipActions = fixtures::SwfWriter::clipActions(8, {press, release});
	movie.placeObject2(clip);
	movie.showFrame().end();
	return movie.fws();
}

class TouchedButtons : public MenuLayerTest
{
protected:
	void SetUp() override
	{
		MenuLayerTest::SetUp();
		Menu.SetEventListener(&Listener);
		load(Menu, write_movie("touched.swf", touched_movie()));
		ASSERT_NE(Menu.Find("btn_def"), nullptr);
		ASSERT_NE(Menu.Find("btn_clip"), nullptr);
	}

	lines feed(float x, float y, int button)
	{
		RudezeRA::Cursor c = touch(x, y, button);
		Menu.UpdateCursor(c, 0);
		return Listener.take();
	}

	void draw_frame()
	{
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		Menu.Update(84, false);
		Menu.Render();
		frame();
	}

	RudezeRA Menu;
	recording_listener Listener;
};

TEST_F(TouchedButtons, AClipsPressAndReleaseClipEventsRunOnATouch)
{
	EXPECT_EQ(feed(320, 70, 1), (lines{"GOTFOCUS btn_clip", "ROLLOVER btn_clip", "PRESSED btn_clip", "fs as clip press"}));
	EXPECT_EQ(feed(320, 70, 0), (lines{"RELEASED btn_clip", "fs as clip release", "CLICKED btn_clip"}));
}

TEST_F(TouchedButtons, AButtonDefinedAsAButtonShowsItsUpStateAndRunsNoConditionActionsWhenTouched)
{
	EXPECT_EQ(feed(120, 70, 1), (lines{"GOTFOCUS btn_def", "ROLLOVER btn_def", "PRESSED btn_def"}));
	draw_frame();
	EXPECT_TRUE(near(at_window(125, 75), 0, 160, 0, 24)) << "held, still up: " << at_window(125, 75);
	EXPECT_TRUE(near(at_window(95, 75), 0, 0, 0)) << "nothing beside it: " << at_window(95, 75);
	EXPECT_EQ(feed(120, 70, 0), (lines{"RELEASED btn_def", "CLICKED btn_def"}));
	draw_frame();
	EXPECT_TRUE(near(at_window(125, 75), 0, 160, 0, 24)) << "released: " << at_window(125, 75);
	EXPECT_TRUE(Listener.take().empty()) << "no condition action ran";
}
} // namespace
