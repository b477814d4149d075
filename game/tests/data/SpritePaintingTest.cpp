// Sprite painting: a sprite file from the fixtures writer (nested, mirrored frames and an animation)
// reaches the video driver as the expected 2D draws; the viewport shift, markers, measuring, and
// indices outside their tables.
#include "data/ASprite.h"

#include "data/SpriteTestSupport.h"

#include <functional>

namespace
{
// Paints the sample sprite through the recording driver and compares the logged draws, in order,
// with hand-computed ones built by moduleDraw. The fixture puts the sprite and its image on disk
// before a test body opens them. Painting depends on public switches of ASprite, so tests set the
// viewport shift or measuring mode before they paint. The remaining checks cover measuring without
// drawing and sprites that have no image.
class SpritePainting : public SpriteFolder
{
protected:
	SpritePainting() { writeHero(); }
};
} // namespace

TEST_F(SpritePainting, FramesAndAnimationFramesBecomeTheExpectedDraws)
{
	ASprite sprite("./hero.bsprite", files, driver);
	// Turned off so that the expected positions are free of the 120-pixel shift.
	sprite.m_setViewport = false;
	const struct
	{
		const char* what;
		// The lambdas hold the sprite by reference and run later, in the loop below.
		std::function<void()> paint;
		// Mirroring places a module at origin - offset - width: module 0 at x 1, 8 wide, painted
		// at 100, lands on 91. Flipping does the same with heights: 50 - 7 - 4 = 39. A frame
		// reference's own offset is added unchanged, so frame 0 inside frame 1 starts at (120, 80)
		// in each case.
		std::vector<Draw2D> draws;
	} cases[] = {
		{"plain frame: the marker is not drawn, a module's own mirror flag does not move it",
		 [&] { sprite.PaintFrame(0, 100, 50, 0); },
		 {moduleDraw(0, 101, 52), moduleDraw(1, 110, 50)}},
		{"nested mirrored frame: its modules mirror around the reference, whose offset is added as it is",
		 [&] { sprite.PaintFrame(1, 100, 50, 0); },
		 {moduleDraw(0, 95, 57), moduleDraw(0, 111, 82), moduleDraw(1, 108, 80)}},
		{"flipped: positions flip around the origin, the nested frame flips and stays mirrored",
		 [&] { sprite.PaintFrame(1, 100, 50, ASprite::PAINT_FLIP); },
		 {moduleDraw(0, 95, 39), moduleDraw(0, 111, 74), moduleDraw(1, 108, 74)}},
		{"mirrored: the nested frame's own mirror cancels the painted one",
		 [&] { sprite.PaintFrame(1, 100, 50, ASprite::PAINT_MIRROR); },
		 {moduleDraw(0, 97, 57), moduleDraw(0, 121, 82), moduleDraw(1, 130, 80)}},
		{"animation frame: its flip flag joins the paint flags, its offset is not applied",
		 [&] { sprite.PaintAFrame(0, 1, 100, 50, 0); },
		 {moduleDraw(0, 95, 39), moduleDraw(0, 111, 74), moduleDraw(1, 108, 74)}},
		{"animation frame painted mirrored", [&] { sprite.PaintAFrame(0, 0, 100, 50, ASprite::PAINT_MIRROR); },
		 {moduleDraw(0, 91, 52), moduleDraw(1, 88, 50)}},
		{"one frame module", [&] { sprite.PaintFModule(1, 0, 100, 50, 0); }, {moduleDraw(0, 95, 57)}},
		{"one module: the flags do not mirror pixels", [&] { sprite.PaintModule(1, 3, 4, ASprite::PAINT_MIRROR); },
		 {moduleDraw(1, 3, 4)}},
		{"marker module", [&] { sprite.PaintModule(2, 3, 4, 0); }, {}},
		{"indices outside their tables",
		 [&] {
			 // There are three modules, so 3 is the first index past the table.
			 sprite.PaintModule(3, 0, 0, 0);
			 sprite.PaintModule(-1, 0, 0, 0);
			 // Frame 0 has frame modules 0 to 2.
			 sprite.PaintFModule(0, 3, 0, 0, 0);
			 sprite.PaintFModule(2, 0, 0, 0, 0);
			 sprite.PaintFrame(2, 0, 0, 0);
			 sprite.PaintFrame(-1, 0, 0, 0);
			 // The animation has two frames, so 2 is one too many.
			 sprite.PaintAFrame(0, 2, 0, 0, 0);
			 sprite.PaintAFrame(1, 0, 0, 0, 0);
		 },
		 {}},
	};
	for (const auto& c : cases)
	{
		driver->draws.clear();
		c.paint();
		EXPECT_EQ(driver->draws, c.draws) << c.what;
	}
}

TEST_F(SpritePainting, TheViewportShiftMovesModules120PixelsRight)
{
	ASprite sprite("./hero.bsprite", files, driver);
	ASSERT_TRUE(sprite.m_setViewport) << "on by default";
	sprite.PaintModule(0, 0, 0, 0);
	// Mirrored around 120, module 0 lands on 120 - 1 - 8 = 111 and module 1 on 120 - 10 - 2 = 108.
	sprite.PaintFrame(0, 0, 0, ASprite::PAINT_MIRROR);
	EXPECT_EQ(driver->draws,
	          (std::vector<Draw2D>{moduleDraw(0, 120, 0), moduleDraw(0, 120 - 9, 2), moduleDraw(1, 120 - 12, 0)}));
}

TEST_F(SpritePainting, MeasuringGrowsTheTargetRectangleWithMarkersAndDrawsNothing)
{
	ASprite sprite("./hero.bsprite", files, driver);
	sprite.m_calcRectOnly = true;
	// Left and top start at INT_MAX, right and bottom at INT_MIN, so the first module painted sets
	// all four edges.
	sprite.m_targetRect = {INT_MAX, INT_MIN, INT_MAX, INT_MIN};
	sprite.PaintFrame(0, 0, 0, 0);
	EXPECT_TRUE(driver->draws.empty());
	// Modules span (1, 0)-(12, 6); the marker at (-4, 9) widens that; no 120-pixel shift.
	EXPECT_EQ(sprite.m_targetRect.left, -4);
	EXPECT_EQ(sprite.m_targetRect.top, 0);
	EXPECT_EQ(sprite.m_targetRect.right, 12);
	EXPECT_EQ(sprite.m_targetRect.bottom, 9);

	// From zeros, the left edge cannot rise to the marker's 96, while the bottom grows to 100 + 9.
	sprite.m_targetRect = {0, 0, 0, 0};
	sprite.PaintFrame(0, 100, 100, 0);
	EXPECT_EQ(sprite.m_targetRect.left, 0) << "a starting rectangle is only ever grown";
	EXPECT_EQ(sprite.m_targetRect.bottom, 109);
}

TEST_F(SpritePainting, SpritesWithoutAnImagePaintNothing)
{
	const std::vector<uint8_t> bytes = sampleSprite().bytes();
	// Declared after bytes, which therefore outlives the sprite reading from it.
	ASprite inPlace(bytes.data(), static_cast<zaz::u32>(bytes.size()));
	ASprite empty;
	for (ASprite* sprite : {&inPlace, &empty})
	{
		// Set explicitly, so that the missing draws cannot be put down to measuring mode.
		sprite->m_calcRectOnly = false;
		sprite->PaintFrame(1, 0, 0, 0);
		sprite->PaintAFrame(0, 0, 0, 0, 0);
		sprite->PaintModule(0, 0, 0, 0);
	}
	EXPECT_TRUE(driver->draws.empty());
	EXPECT_EQ(inPlace.GetFrameIdx("body"), 1) << "queries still work";
}
