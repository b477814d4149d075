// The heads-up display "Tricks.swf": under the clip "mc_hud", a floating stick ("mc_stick" holding the
// touch area "btn_dpad", the base "mc_pad" and the knob "mc_thumb"), the A and B buttons, the pause, map and
// challenge buttons and the balance gauge; a tap on the pause button sends "openIGM". The root function
// "replaceVPad" centres the stick on the root
// variables "VPadCoorX" and "VPadCoorY". The HUD's other functions are the movie's to draw: here they do
// nothing.
#include "content/Content.h"
#include "content/MovieParts.h"

#include "DemoFolder.h"

#include "fixtures/Avm1Assembler.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"

#include <string>

namespace
{
using movie_parts::TWIPS;
const int DEFINE_SHAPE3 = 32; // the shape tag the HUD's squares go in: their colours carry alpha
const int STICK = 80;      // side of the stick's touch area, pixels
const int KNOB = 24;       // side of the knob
const int BUTTON = 56;     // side of the A and B buttons
const int SMALL = 32;      // side of the pause, map and challenge buttons
const int GAUGE_FRAMES = 101;
const uint8_t STOP = 0x07;
const uint8_t SUBTRACT = 0x0B;
const uint8_t GET_VARIABLE = 0x1C;
const uint8_t SET_PROPERTY = 0x23;
const int X_PROPERTY = 0;
const int Y_PROPERTY = 1;

// Character ids.
enum : uint16_t
{
	AREA_SHAPE = 1,
	STICK_SHAPE,
	STICK_LIT_SHAPE,
	KNOB_SHAPE,
	A_SHAPE,
	A_LIT_SHAPE,
	B_SHAPE,
	B_LIT_SHAPE,
	SMALL_SHAPE,
	GAUGE_SHAPE,
	AREA_CLIP = 20,
	PAD_CLIP,
	KNOB_CLIP,
	A_CLIP,
	B_CLIP,
	SMALL_CLIP,
	GAUGE_CLIP,
	STICK_CLIP,
	HUD_CLIP,
	MENU_CLIP
};

std::vector<uint8_t> square(uint16_t id, int side, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
	return movie_parts::filledRectangle(DEFINE_SHAPE3, id, side, side, r, g, b, a);
}

//! A touch control: frame 0 idle, frame 1 pressed; the labels "pressed" (1) and "released" (0) the HUD plays.
//! With a command, its "on_clicked" (a tap) sends it: fscommand(command, "").
fixtures::SwfWriter control(uint16_t idle, uint16_t lit, const char* clickCommand = nullptr)
{
	fixtures::Avm1Assembler stop;
	stop.op(STOP);
	fixtures::Avm1Assembler first;
	if (clickCommand != nullptr)
	{
		fixtures::Avm1Assembler clicked;
		clicked.getUrl(std::string("FSCommand:") + clickCommand, "");
		first.defineFunction("on_clicked", {}, clicked);
	}
	first.op(STOP);
	fixtures::SwfWriter t(8, {}, 30.0, 2);
	t.frameLabel("released").placeObject2(movie_parts::placedAt(idle, 1, nullptr)).tag(12, first.block()).showFrame();
	fixtures::SwfPlace swap = movie_parts::placedAt(lit, 1, nullptr);
	swap.move = true;
	t.frameLabel("pressed").placeObject2(swap).tag(12, stop.block()).showFrame();
	return t;
}

//! A clip of one shape stopped on each of its frames.
fixtures::SwfWriter still(uint16_t shape, int frames)
{
	fixtures::Avm1Assembler stop;
	stop.op(STOP);
	fixtures::SwfWriter t(8, {}, 30.0, uint16_t(frames));
	t.placeObject2(movie_parts::placedAt(shape, 1, nullptr)).tag(12, stop.block()).showFrame();
	for (int f = 1; f < frames; ++f)
		t.tag(12, stop.block()).showFrame();
	return t;
}

//! `mc_hud.mc_stick._<x or y> = <variable> - STICK / 2`.
void centreStick(fixtures::Avm1Assembler& code, int property, const char* variable)
{
	typedef fixtures::Avm1Assembler A;
	code.push({A::str("mc_hud.mc_stick"), A::f64(property), A::str(variable)}).op(GET_VARIABLE);
	code.push({A::f64(STICK / 2)}).op(SUBTRACT).op(SET_PROPERTY);
}
} // namespace

void addHudMovie(DemoFolder& folder)
{
	fixtures::Avm1Assembler replace;
	centreStick(replace, X_PROPERTY, "VPadCoorX");
	centreStick(replace, Y_PROPERTY, "VPadCoorY");
	fixtures::Avm1Assembler code;
	code.defineFunction("replaceVPad", {}, replace);
	code.op(STOP);

	fixtures::SwfWriter stick(8, {}, 30.0, 1);
	stick.placeObject2(movie_parts::placedAt(PAD_CLIP, 1, "mc_pad")).placeObject2(movie_parts::placedAt(AREA_CLIP, 2, "btn_dpad"));
	stick.placeObject2(movie_parts::placedAt(KNOB_CLIP, 3, "mc_thumb", (STICK - KNOB) / 2, (STICK - KNOB) / 2)).showFrame();

	fixtures::SwfWriter hud(8, {}, 30.0, 1);
	hud.placeObject2(movie_parts::placedAt(STICK_CLIP, 1, "mc_stick", 90 - STICK / 2, 230 - STICK / 2));
	hud.placeObject2(movie_parts::placedAt(A_CLIP, 2, "mc_btn_a", 410, 250)).placeObject2(movie_parts::placedAt(B_CLIP, 3, "mc_btn_b", 340, 250));
	hud.placeObject2(movie_parts::placedAt(MENU_CLIP, 4, "btn_menu", 440, 8)).placeObject2(movie_parts::placedAt(SMALL_CLIP, 5, "btn_map", 400, 8));
	hud.placeObject2(movie_parts::placedAt(KNOB_CLIP, 6, "mc_map", 404, 12)).placeObject2(movie_parts::placedAt(SMALL_CLIP, 7, "btn_start", 224, 8));
	hud.placeObject2(movie_parts::placedAt(GAUGE_CLIP, 8, "mc_bar", 200, 60)).placeObject2(movie_parts::placedAt(GAUGE_CLIP, 9, "mc_left_side", 180, 60));
	hud.placeObject2(movie_parts::placedAt(GAUGE_CLIP, 10, "mc_right_side", 280, 60)).showFrame();

	fixtures::SwfWriter movie(8, {0, 480 * TWIPS, 0, 320 * TWIPS}, 30.0, 1);
	movie.setBackgroundColor(0, 0, 0);
	movie.tag(32, square(STICK_SHAPE, STICK, 255, 255, 255, 64)).tag(32, square(STICK_LIT_SHAPE, STICK, 255, 255, 255, 128));
	movie.tag(32, square(KNOB_SHAPE, KNOB, 255, 255, 255, 200));
	movie.tag(32, square(A_SHAPE, BUTTON, 40, 160, 40, 160)).tag(32, square(A_LIT_SHAPE, BUTTON, 80, 255, 80, 220));
	movie.tag(32, square(B_SHAPE, BUTTON, 160, 40, 40, 160)).tag(32, square(B_LIT_SHAPE, BUTTON, 255, 80, 80, 220));
	movie.tag(32, square(SMALL_SHAPE, SMALL, 200, 200, 200, 160)).tag(32, square(GAUGE_SHAPE, 8, 255, 200, 0));
	movie.tag(32, square(AREA_SHAPE, STICK, 0, 0, 0, 0)); // the touch area is seen through
	movie.defineSprite(AREA_CLIP, 2, control(AREA_SHAPE, AREA_SHAPE));
	movie.defineSprite(PAD_CLIP, 2, control(STICK_SHAPE, STICK_LIT_SHAPE));
	movie.defineSprite(KNOB_CLIP, 1, still(KNOB_SHAPE, 1));
	movie.defineSprite(A_CLIP, 2, control(A_SHAPE, A_LIT_SHAPE));
	movie.defineSprite(B_CLIP, 2, control(B_SHAPE, B_LIT_SHAPE));
	movie.defineSprite(SMALL_CLIP, 2, control(SMALL_SHAPE, SMALL_SHAPE));
	movie.defineSprite(MENU_CLIP, 2, control(SMALL_SHAPE, SMALL_SHAPE, "openIGM"));
	movie.defineSprite(GAUGE_CLIP, uint16_t(GAUGE_FRAMES), still(GAUGE_SHAPE, GAUGE_FRAMES));
	movie.defineSprite(STICK_CLIP, 1, stick);
	movie.defineSprite(HUD_CLIP, 1, hud);
	movie.placeObject2(movie_parts::placedAt(HUD_CLIP, 1, "mc_hud"));
	movie.tag(12, code.block()).showFrame().end();
	folder.add("Tricks.swf", movie.fws());
}
