// Sprite queries: names, animation times, markers, the pixel hit test, transforms and records, on sprite
// data used in place.
#include "data/ASprite.h"

#include "fixtures/SpriteWriter.h"

#include <gtest/gtest.h>

#include <vector>

using fixtures::SpriteWriter;

namespace
{
//! Image 0: 4 x 2 indices {0 1 2 3 / 3 2 1 0} with a first palette of three colours.
//! Modules: 0 image columns 1-3; 1 a marker; 2 columns 3-5, leaving the image; 3 of type 1.
//! Frame 0 "stand": module 3 at (0, 0), module 0 at (10, 20), a marker at (7, 8), frame 1 referred to
//! at (0, 0), a marker at (-1, -2), module 2 at (30, 0). Frame 1 "Stand": a marker, module 0 at (0, 0).
//! Animations "run" (3, 5, 4 ticks), "hop" (3, 5), "idle" (empty), "Run" (1).
std::vector<uint8_t> querySprite()
{
	SpriteWriter w;
	SpriteWriter::Image image;
	image.width = 4;
	image.height = 2;
	image.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
	image.palettes = {{0xFF112233, 0x445566, 0x778899}, {0xABCDEF, 0xABCDEF, 0xABCDEF, 0xABCDEF}};
	w.addImage(image);
	w.addModule({0, 0, 1, 0, 3, 2});
	w.addModule({5, 0, 0, 0, 0, 0});
	w.addModule({0, 0, 3, 0, 3, 2});
	w.addModule({1, 0, 0, 0, 4, 2});
	SpriteWriter::Frame stand;
	stand.name = "stand";
	stand.fmodules = {{3, 0, 0, 0, 0}, {0, 10, 20, 0, 0}, {1, 7, 8, 0, 0}, {1, 0, 0, 0, 0x08}, {1, -1, -2, 0, 0},
	                  {2, 30, 0, 0, 0}};
	stand.rects = {{1, 2, 3, 4}, {5, 6, 7, 8}};
	stand.bound = {0, 40, 0, 22};
	w.addFrame(stand);
	SpriteWriter::Frame upper;
	upper.name = "Stand";
	upper.fmodules = {{1, 100, 100, 0, 0}, {0, 0, 0, 0, 0}};
	upper.bound = {-1, 2, -3, 4};
	w.addFrame(upper);
	SpriteWriter::Anim run, hop, idle, capital;
	run.name = "run";
	run.frames = {{0, 3, 0, 0, 0}, {1, 5, 0, 0, 0}, {0, 4, 0, 0, 0}};
	hop.name = "hop";
	hop.frames = {{0, 3, 0, 0, 0}, {1, 5, 0, 0, 0}};
	idle.name = "idle";
	capital.name = "Run";
	capital.frames = {{1, 1, 0, 0, 0}};
	w.addAnim(run);
	w.addAnim(hop);
	w.addAnim(idle);
	w.addAnim(capital);
	return w.bytes();
}

class SpriteQueries : public testing::Test
{
protected:
	std::vector<uint8_t> bytes = querySprite();
	ASprite sprite{bytes.data(), static_cast<zaz::u32>(bytes.size())};
};
} // namespace

TEST_F(SpriteQueries, NamesAreFoundCaseSensitively)
{
	EXPECT_EQ(sprite.GetFrameIdx("stand"), 0);
	EXPECT_EQ(sprite.GetFrameIdx("Stand"), 1);
	EXPECT_EQ(sprite.GetFrameIdx("STAND"), -1);
	EXPECT_EQ(sprite.GetFrameIdx(nullptr), -1);
	EXPECT_EQ(sprite.GetAnimIdx("run"), 0);
	EXPECT_EQ(sprite.GetAnimIdx("Run"), 3);
	EXPECT_EQ(sprite.GetAnimIdx("walk"), -1);
	EXPECT_EQ(sprite.GetModuleIdx("anything"), -1);
}

TEST_F(SpriteQueries, AnimationTimeSelectsTheAnimationFrame)
{
	EXPECT_EQ(sprite.GetAnimDuration(0), 12);
	EXPECT_EQ(sprite.GetAnimDuration(2), 0);
	EXPECT_EQ(sprite.GetAnimDuration(9), 0);
	const struct
	{
		int anim, time, aframe;
	} cases[] = {
		{0, -1, 0}, {0, 0, 0}, {0, 2, 0}, {0, 3, 1}, {0, 7, 1}, {0, 8, 2}, {0, 11, 2}, {0, 12, 2}, {0, 1000, 2},
		{1, 8, 1},  // the end of a two-frame animation gives its last frame
		{2, 0, -1}, // an empty animation has no frame
		{9, 0, -1},
	};
	for (const auto& c : cases)
		EXPECT_EQ(sprite.GetAFrame(c.anim, c.time), c.aframe) << "anim " << c.anim << " time " << c.time;
}

TEST_F(SpriteQueries, MarkersAreTheFrameModulesOfMarkerModules)
{
	ASSERT_EQ(sprite.GetNumberOfFrameMarkers(0), 2) << "the referred frame's marker is not counted";
	int markers[4] = {};
	sprite.GetFrameMarkers(0, markers);
	EXPECT_EQ(std::vector<int>(markers, markers + 4), (std::vector<int>{7, 8, -1, -2}));
	EXPECT_EQ(sprite.GetNumberOfFrameMarkers(1), 1);
	EXPECT_EQ(sprite.GetNumberOfFrameMarkers(5), 0);
}

TEST_F(SpriteQueries, PixelHitTestReadsTheImageThroughItsFirstPalette)
{
	const struct
	{
		int frame, x, y;
		bool hit;
		int fmodule, colour;
	} cases[] = {
		{0, 11, 21, true, 1, 0x445566}, // image column 2, row 1
		{0, 10, 21, true, 1, 0x778899},
		{0, 12, 21, true, 1, 0x112233}, // the colour's top byte is dropped
		{0, 12, 20, true, 1, 0},        // index 3 is past the palette's colours
		{0, 13, 20, false, 0, 0},       // right of the module
		{0, 1, 1, false, 0, 0},         // only a module of type 1 and a frame reference lie there
		{0, 31, 0, false, 0, 0},        // module 2 leaves its image there
		{1, 1, 1, true, 7, 0x445566},   // frame modules count from the frame's first
		{4, 0, 0, false, 0, 0},
	};
	for (const auto& c : cases)
	{
		int fmodule = -5, colour = -5;
		EXPECT_EQ(sprite.GetPixelInfoInFrame(c.frame, c.x, c.y, fmodule, colour), c.hit) << c.x << ", " << c.y;
		EXPECT_EQ(fmodule, c.hit ? c.fmodule : -5) << c.x << ", " << c.y;
		EXPECT_EQ(colour, c.hit ? c.colour : -5) << c.x << ", " << c.y;
	}
}

TEST_F(SpriteQueries, RecordsAndTheirIndicesOutOfRange)
{
	EXPECT_EQ(sprite.GetFrameRect(0, 1).bottom, 8);
	EXPECT_EQ(sprite.GetFrameRect(0, 2).bottom, 0);
	EXPECT_EQ(sprite.GetFrameBoundingRect(0).right, 40);
	EXPECT_EQ(sprite.GetAnimFrameBoundingRect(0, 1).top, -3);
	EXPECT_EQ(sprite.GetAnimFrameBoundingRect(0, 3).top, 0);
	EXPECT_EQ(sprite.GetAFrameTime(0, 2), 4);
	EXPECT_EQ(sprite.GetAFrameTime(0, 3), 0);
	EXPECT_EQ(sprite.GetFrameFromAFrame(1, 1), 1);
	EXPECT_EQ(sprite.GetFrameFromAFrame(1, 2), -1);
	EXPECT_EQ(sprite.GetModuleFromAFrame(0, 5), 2);
	EXPECT_EQ(sprite.GetModuleFromAFrame(0, 6), -1);
	EXPECT_EQ(sprite.GetModule(2).x, 3);
	EXPECT_EQ(sprite.GetModule(4).width, 0);
	EXPECT_EQ(sprite.GetFModule(7).moduleIndex, 0);
	EXPECT_EQ(sprite.GetFrame(1).startFModule, 6);
	EXPECT_EQ(sprite.GetAnim(3).startFrame, 5);
	EXPECT_EQ(sprite.GetAFrame(5).frame, 1);
	EXPECT_EQ(sprite.GetAFrame(6).time, 0);
}

TEST(SpriteTransform, FlagsGiveTheTransform)
{
	const struct
	{
		unsigned flags;
		ASprite::Transform transform;
	} cases[] = {
		{0, ASprite::TRANS_NONE},          {0x10, ASprite::TRANS_MIRROR},        {0x20, ASprite::TRANS_MIRROR_ROT180},
		{0x30, ASprite::TRANS_ROT180},     {0x0F, ASprite::TRANS_NONE},          {0x90, ASprite::TRANS_MIRROR},
	};
	for (const auto& c : cases)
		EXPECT_EQ(ASprite::GetTransformFromFlags(c.flags), c.transform) << c.flags;
}

TEST(SpriteByteOrder, AFileWhoseFirstWordIsLargeIsUsedAsStored)
{
	SpriteWriter w;
	for (int i = 0; i < 0x10000; ++i)
		w.addImage(SpriteWriter::Image());
	SpriteWriter::Frame frame;
	frame.name = "only";
	w.addFrame(frame);
	const std::vector<uint8_t> bytes = w.bytes();
	ASSERT_EQ(bytes[2], 1) << "the first header word is 0x10000";
	ASprite sprite(bytes.data(), static_cast<zaz::u32>(bytes.size()));
	EXPECT_EQ(sprite.GetFrameIdx("only"), 0);
}
