// Sprite files: a file written by the fixtures writer reads back record by record; damaged,
// truncated and looping files are refused.
#include "data/ASpriteData.h"

#include "fixtures/SpriteWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using fixtures::SpriteWriter;
using Bytes = std::vector<uint8_t>;

namespace
{
//! Two images (one with two palettes), an image module, a marker, a frame that nests a mirrored
//! frame, and an animation.
SpriteWriter sampleSprite()
{
	SpriteWriter w;
	SpriteWriter::Image image;
	image.width = 4;
	image.height = 2;
	image.pixels = {0, 1, 2, 3, 3, 2, 1, 0};
	image.palettes = {{0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, {0x123456}};
	w.addImage(image);
	w.addImage(SpriteWriter::Image());
	w.addModule({0, 0, 1, 0, 3, 2});
	w.addModule({5, 0, 0, 0, 0, 0});

	SpriteWriter::Frame inner;
	inner.name = "inner";
	inner.fmodules = {{0, 10, 20, 0, 0}, {1, 4, 5, 0, 0}};
	inner.bound = {0, 3, 0, 2};
	w.addFrame(inner);
	SpriteWriter::Frame outer;
	outer.name = "outer";
	// Flag 0x08 makes the first value a frame index instead of a module index, so the second entry
	// nests frame 0, inner, and 0x01 mirrors it. The first entry mirrors module 0 itself.
	outer.fmodules = {{0, -1, -2, 1, 0x01}, {0, 30, 40, 0, 0x08 | 0x01}};
	outer.rects = {{1, 2, 3, 4}, {5, 6, 7, 8}};
	w.addFrame(outer);
	// An empty name is not a missing one: this frame's name reads back as "", while an index past
	// the table gives a null pointer.
	SpriteWriter::Frame empty;
	empty.name = "";
	w.addFrame(empty);

	SpriteWriter::Anim anim;
	anim.name = "ride";
	anim.frames = {{0, 3, 1, 2, 0}, {1, 5, -1, -2, 0x02}};
	anim.duration = 99;
	w.addAnim(anim);
	return w;
}

// Overwrites four bytes in little-endian order: 0x10000000 puts 0x10 at offset + 3. The offset is
// not checked, so all four bytes must lie inside the buffer.
void patch32(Bytes& bytes, size_t offset, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		bytes[offset + i] = uint8_t(value >> (8 * i));
}

uint32_t field(const Bytes& bytes, size_t offset)
{
	// The top byte needs the cast: bytes are promoted to int, and 0x80 or more shifted by 24 does
	// not fit a signed int.
	return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) | (uint32_t(bytes[offset + 3]) << 24);
}

// Loads the bytes and also holds Load to two rules: it writes to stderr exactly when it fails, and
// IsLoaded agrees with its result.
bool loads(const Bytes& bytes)
{
	ASpriteData sprite;
	testing::internal::CaptureStderr();
	const bool loaded = sprite.Load(bytes.data(), static_cast<uint32_t>(bytes.size()));
	const std::string errors = testing::internal::GetCapturedStderr();
	EXPECT_EQ(loaded, errors.empty()) << errors;
	EXPECT_EQ(loaded, sprite.IsLoaded());
	return loaded;
}

//! A chain of frames each holding `refs` references to the one before it.
Bytes frameChain(int length, int refs)
{
	SpriteWriter w;
	w.addModule({0, 0, 0, 0, 1, 1});
	for (int f = 0; f < length; ++f)
	{
		SpriteWriter::Frame frame;
		frame.name = "f";
		if (f == 0)
			frame.fmodules.push_back({0, 0, 0, 0, 0});
		// Frame 0 has no predecessor, so f > 0 keeps the loop from running there and f - 1 from
		// wrapping to 65535 in uint16_t. Fully expanded, the last frame draws refs^(length - 1)
		// modules.
		for (int r = 0; f > 0 && r < refs; ++r)
			frame.fmodules.push_back({uint16_t(f - 1), 0, 0, 0, 0x08});
		w.addFrame(frame);
	}
	return w.bytes();
}
} // namespace

TEST(ASpriteData, ReadsTheWrittenRecordsBack)
{
	const Bytes bytes = sampleSprite().bytes();
	ASpriteData sprite;
	ASSERT_TRUE(sprite.Load(bytes.data(), static_cast<uint32_t>(bytes.size())));
	EXPECT_EQ(sprite.GetNumImages(), 2);
	EXPECT_EQ(sprite.GetNumModules(), 2);
	EXPECT_EQ(sprite.GetNumFrames(), 3);
	EXPECT_EQ(sprite.GetNumFModules(), 4);
	EXPECT_EQ(sprite.GetNumFrameRects(), 2);
	EXPECT_EQ(sprite.GetNumAnims(), 1);
	EXPECT_EQ(sprite.GetNumAFrames(), 2);

	ASpriteData::Module module;
	ASSERT_TRUE(sprite.GetModule(0, module));
	EXPECT_EQ(module.x, 1);
	EXPECT_EQ(module.width, 3);
	ASSERT_TRUE(sprite.GetModule(1, module));
	EXPECT_EQ(module.type, ASpriteData::MODULE_MARKER);

	ASpriteData::FModule nested;
	// Frame 1's modules follow frame 0's two in the shared table, so its entry 1 is row 3 there.
	ASSERT_TRUE(sprite.GetFrameFModule(1, 1, nested));
	EXPECT_EQ(nested.flags, ASpriteData::FLAG_FRAME | ASpriteData::FLAG_MIRROR);
	EXPECT_EQ(nested.moduleIndex, 0);
	EXPECT_EQ(nested.ox, 30);
	ASpriteData::__rect rect;
	ASSERT_TRUE(sprite.GetFrameRect(1, 1, rect));
	EXPECT_EQ(rect.bottom, 8);
	ASpriteData::Frame inner;
	ASSERT_TRUE(sprite.GetFrame(0, inner));
	EXPECT_EQ(inner.rcBound.right, 3);
	EXPECT_STREQ(sprite.GetFrameName(1), "outer");
	EXPECT_STREQ(sprite.GetFrameName(2), "");
	EXPECT_EQ(sprite.GetFrameFModuleCount(2), 0);

	EXPECT_STREQ(sprite.GetAnimName(0), "ride");
	EXPECT_EQ(sprite.GetAnimAFrameCount(0), 2);
	ASpriteData::AFrame aframe;
	ASSERT_TRUE(sprite.GetAnimAFrame(0, 1, aframe));
	EXPECT_EQ(aframe.frame, 1);
	EXPECT_EQ(aframe.time, 5);
	EXPECT_EQ(aframe.oy, -2);
	EXPECT_EQ(aframe.flags, 0x02);
	ASpriteData::Anim anim;
	ASSERT_TRUE(sprite.GetAnim(0, anim));
	EXPECT_EQ(anim.duration, 99);

	zaz::u8 pixel = 0;
	// Pixels lie row by row: x 1, y 1 in a width of 4 is index 1 * 4 + 1 = 5, which holds 2.
	ASSERT_TRUE(sprite.GetImagePixel(0, 1, 1, pixel));
	EXPECT_EQ(pixel, 2);
	zaz::u32 colour = 0;
	ASSERT_TRUE(sprite.GetPaletteColor(0, 0, 0, colour));
	EXPECT_EQ(colour, 0u); // only the low 24 bits are the colour
	ASSERT_TRUE(sprite.GetPaletteColor(0, 1, 0, colour));
	EXPECT_EQ(colour, 0x123456u);
}

TEST(ASpriteData, IndicesOutsideTheirTablesAreRefused)
{
	const Bytes bytes = sampleSprite().bytes();
	ASpriteData sprite;
	ASSERT_TRUE(sprite.Load(bytes.data(), static_cast<uint32_t>(bytes.size())));
	ASpriteData::Module module;
	ASpriteData::FModule fmodule;
	ASpriteData::AFrame aframe;
	ASpriteData::__rect rect;
	zaz::u8 pixel;
	zaz::u32 colour;
	EXPECT_FALSE(sprite.GetModule(2, module));
	EXPECT_FALSE(sprite.GetModule(-1, module));
	// Row 2 exists in the frame module table but belongs to frame 1, so the limit is the frame's
	// own count and not the table's size. The same goes for the rectangles below: both belong to
	// frame 1.
	EXPECT_FALSE(sprite.GetFrameFModule(0, 2, fmodule));
	EXPECT_FALSE(sprite.GetFrameFModule(3, 0, fmodule));
	EXPECT_FALSE(sprite.GetFrameRect(0, 0, rect));
	EXPECT_FALSE(sprite.GetAnimAFrame(0, 2, aframe));
	EXPECT_FALSE(sprite.GetAnimAFrame(1, 0, aframe));
	EXPECT_EQ(sprite.GetFrameName(3), nullptr);
	EXPECT_EQ(sprite.GetAnimName(-1), nullptr);
	EXPECT_FALSE(sprite.GetImagePixel(0, 4, 0, pixel));
	EXPECT_FALSE(sprite.GetImagePixel(1, 0, 0, pixel));
	EXPECT_FALSE(sprite.GetPaletteColor(0, 2, 0, colour));
	EXPECT_FALSE(sprite.GetPaletteColor(0, 1, 1, colour));

	// An object that was never loaded answers like one with empty tables.
	ASpriteData empty;
	EXPECT_FALSE(empty.GetModule(0, module));
	EXPECT_EQ(empty.GetNumFrames(), 0);
}

TEST(ASpriteData, DamagedFilesAreRefused)
{
	const Bytes good = sampleSprite().bytes();
	// The unpatched file must load, or the refusals below would prove nothing about the damage.
	ASSERT_TRUE(loads(good));
	const size_t frames = field(good, SpriteWriter::offsetField(SpriteWriter::FRAMES));
	const size_t fmodules = field(good, SpriteWriter::offsetField(SpriteWriter::FMODULES));
	const size_t aframes = field(good, SpriteWriter::offsetField(SpriteWriter::AFRAMES));
	const size_t images = field(good, SpriteWriter::offsetField(SpriteWriter::IMAGES));
	// The patches rely on the record sizes: 28 bytes for a frame, 8 for a frame module. Moving
	// inner's first module to 3 makes its two entries span rows 3 and 4 of a four-row table;
	// outer's first rectangle of 1 overruns its two rows likewise. The patch at fmodules + 3 * 8
	// hits outer's nested reference, where 3 is past the three frames and 1 is outer itself.
	const struct
	{
		const char* what;
		std::function<void(Bytes&)> damage;
	} cases[] = {
		{"negative count", [](Bytes& b) { patch32(b, SpriteWriter::countField(SpriteWriter::MODULES), 0xFFFFFFFF); }},
		{"count past the end", [](Bytes& b) { patch32(b, SpriteWriter::countField(SpriteWriter::AFRAMES), 0x10000000); }},
		{"offset past the end", [](Bytes& b) { patch32(b, SpriteWriter::offsetField(SpriteWriter::ANIMS), 0xFFFFFFF0); }},
		{"frame modules past their table", [=](Bytes& b) { b[frames + 20] = 3; }},
		{"frame rectangles past their table", [=](Bytes& b) { b[frames + 28 + 22] = 1; }},
		{"module index out of range", [=](Bytes& b) { b[fmodules] = 2; }},
		{"frame reference out of range", [=](Bytes& b) { b[fmodules + 3 * 8] = 3; }},
		{"animation frame out of range", [=](Bytes& b) { b[aframes] = 3; }},
		{"name offset past the end", [=](Bytes& b) { patch32(b, frames + 24, static_cast<uint32_t>(b.size())); }},
		{"name without a terminator",
		 [=](Bytes& b) { b.back() = 'x'; patch32(b, frames + 24, static_cast<uint32_t>(b.size() - 1)); }},
		{"image data past the end", [=](Bytes& b) { patch32(b, images, 1000); }},
		{"negative image size", [=](Bytes& b) { patch32(b, images + 4, 0xFFFFFFFE); }},
		{"palette count past the end", [=](Bytes& b) { patch32(b, images + 8, 0x0FFFFFFF); }},
		{"frame referring to itself", [=](Bytes& b) { b[fmodules + 3 * 8] = 1; }},
	};
	for (const auto& c : cases)
	{
		Bytes bytes = good;
		c.damage(bytes);
		EXPECT_FALSE(loads(bytes)) << c.what;
	}
}

TEST(ASpriteData, EveryTruncationIsRefused)
{
	const Bytes good = sampleSprite().bytes();
	for (size_t size = 0; size < good.size(); ++size)
	{
		// Size 0 is included, where data() may be null, and the full size is left out. Load is
		// called directly because loads() would also demand an error message for each length.
		const Bytes cut(good.begin(), good.begin() + size);
		ASpriteData sprite;
		testing::internal::CaptureStderr();
		EXPECT_FALSE(sprite.Load(cut.data(), static_cast<uint32_t>(cut.size()))) << size;
		testing::internal::GetCapturedStderr();
	}
}

TEST(ASpriteData, FrameReferencesMustEndAndStaySmall)
{
	// One reference per frame keeps the expanded size at one module, so the depth alone decides.
	// The chains with two references double the size with each further frame.
	EXPECT_TRUE(loads(frameChain(ASpriteData::MAX_FRAME_NESTING, 1)));
	EXPECT_FALSE(loads(frameChain(ASpriteData::MAX_FRAME_NESTING + 1, 1)));
	EXPECT_TRUE(loads(frameChain(17, 2)));  // 2^16 modules
	EXPECT_FALSE(loads(frameChain(18, 2))); // 2^17 modules

	// A loop through two frames.
	SpriteWriter w;
	// Both indices are valid, as there are two frames, so the refusal comes from the loop and not
	// from a range check.
	SpriteWriter::Frame a, b;
	a.fmodules = {{1, 0, 0, 0, 0x08}};
	b.fmodules = {{0, 0, 0, 0, 0x08}};
	w.addFrame(a);
	w.addFrame(b);
	EXPECT_FALSE(loads(w.bytes()));
}

TEST(ASpriteData, FramesSharingANestedFrameAreFine)
{
	SpriteWriter w;
	w.addModule({0, 0, 0, 0, 1, 1});
	SpriteWriter::Frame leaf, left, right, top;
	leaf.fmodules = {{0, 0, 0, 0, 0}};
	left.fmodules = {{0, 0, 0, 0, 0x08}};
	right.fmodules = {{0, 0, 0, 0, 0x08}};
	// top reaches leaf by three paths: through left, through right and directly. A loop check that
	// refused a frame merely because it was met before would fail here.
	top.fmodules = {{1, 0, 0, 0, 0x08}, {2, 0, 0, 0, 0x08}, {0, 0, 0, 0, 0x08}};
	w.addFrame(leaf);
	w.addFrame(left);
	w.addFrame(right);
	w.addFrame(top);
	EXPECT_TRUE(loads(w.bytes()));
}
