// The loading screen "Loader.swf": a dark screen with a progress bar, the clip "mc_anim_loading" whose
// frame n shows the bar n percent long, and the root variable "id_tip" (no tip) that the game sets.
#include "content/Content.h"

#include "DemoFolder.h"

#include "fixtures/Avm1Assembler.h"
#include "fixtures/ShapeWriter.h"
#include "fixtures/SwfWriter.h"

namespace
{
const int TWIPS = 20;
const int BAR_X = 40 * TWIPS; // the bar spans movie pixels 40 to 440 at 100 percent
const int BAR_Y = 280 * TWIPS;
const int BAR_WIDTH = 400 * TWIPS;
const int BAR_HEIGHT = 12 * TWIPS;
const int FRAMES = 101; // frame n (from 0) is n percent
const uint8_t STOP = 0x07;
const uint8_t SET_VARIABLE = 0x1D;

std::vector<uint8_t> rectangle(uint16_t id, int width, int height, uint8_t r, uint8_t g, uint8_t b)
{
	fixtures::ShapeWriter w(2);
	w.bounds({0, width, 0, height});
	fixtures::SwfFillStyle fill;
	fill.color.r = r;
	fill.color.g = g;
	fill.color.b = b;
	fill.color.a = 255;
	w.fill(fill);
	fixtures::SwfStyleChange start;
	start.moveTo = true;
	start.fill0 = 1;
	w.records().change(start).lineBy(width, 0).lineBy(0, height).lineBy(-width, 0).lineBy(0, -height);
	return w.body(id);
}

//! The progress clip: each frame stops and scales the bar to its percentage.
fixtures::SwfWriter progressTimeline()
{
	fixtures::Avm1Assembler stop;
	stop.op(STOP);
	fixtures::SwfWriter timeline(8, {}, 30.0, FRAMES);
	for (int frame = 0; frame < FRAMES; ++frame)
	{
		fixtures::SwfPlace bar;
		bar.depth = 1;
		bar.move = frame > 0;
		bar.characterId = frame == 0 ? 1 : -1;
		bar.hasMatrix = true;
		bar.matrix.hasScale = true;
		bar.matrix.scaleX = frame / 100.0;
		timeline.placeObject2(bar).tag(12, stop.block()).showFrame();
	}
	return timeline;
}
} // namespace

void addLoaderMovie(DemoFolder& folder)
{
	fixtures::Avm1Assembler noTip;
	noTip.push({fixtures::Avm1Assembler::str("id_tip"), fixtures::Avm1Assembler::f32(0.0f)}).op(SET_VARIABLE);

	fixtures::SwfWriter movie(8, {0, 480 * TWIPS, 0, 320 * TWIPS}, 30.0, 1);
	movie.setBackgroundColor(16, 16, 32);
	movie.tag(2, rectangle(1, BAR_WIDTH, BAR_HEIGHT, 255, 160, 0));
	movie.tag(2, rectangle(2, BAR_WIDTH, BAR_HEIGHT, 64, 64, 80));
	movie.defineSprite(5, FRAMES, progressTimeline());
	fixtures::SwfPlace track;
	track.depth = 1;
	track.characterId = 2;
	track.hasMatrix = true;
	track.matrix.translateX = BAR_X;
	track.matrix.translateY = BAR_Y;
	fixtures::SwfPlace progress = track;
	progress.depth = 2;
	progress.characterId = 5;
	progress.name = "mc_anim_loading";
	movie.placeObject2(track).placeObject2(progress).tag(12, noTip.block()).showFrame().end();
	folder.add("Loader.swf", movie.fws());
}
