// Online UI sprites from written records and texture pictures: layouts, frame-module placement and flags,
// animation slots, damaged records, shared pictures, and the eight flags painted on the headless screen.
#include "CKestraASprite.h"
#include "CKestraIndexedImage.h"
#include "CKestraMemoryStream.h"
#include "KestraHostServices.h"
#include "LandscapeScreen.h"
#include "RecordingGraphics.h"
#include "TestFolder.h"

#include "fixtures/GtxWriter.h"
#include "fixtures/KestraPakWriter.h"
#include "fixtures/KestraSpriteWriter.h"

#include <gtest/gtest.h>

#include <memory>

using fixtures::KestraPakWriter;
using fixtures::KestraSpriteWriter;
using kestra::CKestraASprite;
using kestra_tests::RecordingGraphics;
using kestra_tests::Region;

namespace
{

//! A software picture for sprites parsed from memory, which have none of their own.
kestra::CKestraIndexedImage& Canvas()
{
	// The three statics are built once, in this order, and destroyed in reverse, so the bytes
	// outlive the stream and the stream outlives the image that was read from it.
	static std::vector<uint8_t> record = fixtures::GtxWriter::record(0, 0, 4, 4, std::vector<uint8_t>(512 + 16), 1);
	static kestra::CKestraMemoryStream stream(record.data(), static_cast<int>(record.size()));
	static kestra::CKestraIndexedImage image(stream);
	return image;
}

// Callers pass temporaries such as writer.bytes() and use the sprite afterwards, so the sprite
// must not depend on the record's bytes once it is constructed. The tests using this check
// recorded regions or table values, so what the shared picture shows does not matter.
std::unique_ptr<CKestraASprite> Parsed(const std::vector<uint8_t>& record)
{
	auto sprite = std::make_unique<CKestraASprite>(record.data(), static_cast<int>(record.size()), 0);
	sprite->SetImage(&Canvas(), false);
	return sprite;
}

//! Module i is the region (i, 2i) of size (10 + i % 13) x (5 + i % 13).
KestraSpriteWriter ModulesWriter(int count, KestraSpriteWriter::Layout layout = KestraSpriteWriter::Compact)
{
	KestraSpriteWriter writer(layout);
	// The source x equals the module number, so a recorded region tells which module was painted.
	// The remainder keeps sizes within 10 to 22 by 5 to 17 while neighbours still differ: module 2
	// is 12 x 7 and module 769, with remainder 2, is 12 x 7 as well.
	for (int i = 0; i < count; ++i)
		writer.addModule({static_cast<int16_t>(i), static_cast<int16_t>(2 * i), static_cast<uint16_t>(10 + i % 13),
		                  static_cast<uint16_t>(5 + i % 13)});
	return writer;
}

// Repeats the arithmetic of ModulesWriter, so the two must change together. The transform is the
// number handed to the drawing interface, not the sprite's flags: flag 1 alone arrives as
// transform 2, and flag 2 alone as transform 1.
Region ModuleRegion(int module, int transform, int x, int y)
{
	return {module, 2 * module, 10 + module % 13, 5 + module % 13, transform, x, y};
}

} // namespace

TEST(Sprite, CompactAndPlainLayoutsReadTheSameTables)
{
	for (auto layout : {KestraSpriteWriter::Compact, KestraSpriteWriter::Plain})
	{
		KestraSpriteWriter writer = ModulesWriter(3, layout);
		KestraSpriteWriter::Frame frame;
		// Fields are module, x, y and flags. The negative y checks that offsets are read back with
		// their sign.
		frame.fmodules = {{2, 4, -3, 1}, {0, 0, 0, 0}};
		frame.rect = {-2, 3, 16, 8};
		writer.addFrame(frame);
		// Fields are frame, duration, x, y and flags; the duration 3 is what GetAFrameTime returns
		// below.
		writer.addAnim({{{0, 3, 5, -6, 2}}});
		const std::vector<uint8_t> record = writer.bytes();
		if (layout == KestraSpriteWriter::Compact)
		{
			// The frame rectangle's four bytes: FE 03 10 08.
			const std::vector<uint8_t> rect = {0xFE, 0x03, 0x10, 0x08};
			EXPECT_NE(std::search(record.begin(), record.end(), rect.begin(), rect.end()), record.end());
		}
		const auto sprite = Parsed(record);
		ASSERT_EQ(sprite->GetModuleCount(), 3);
		EXPECT_EQ(sprite->GetModuleWidth(2), 12);
		EXPECT_EQ(sprite->GetModuleHeight(2), 7);
		int rectangle[4];
		sprite->GetFrameRectangle(0, rectangle);
		EXPECT_EQ(std::vector<int>(rectangle, rectangle + 4), (std::vector<int>{-2, 3, 16, 8}));
		EXPECT_EQ(sprite->GetFrameWidth(0), 16);
		EXPECT_EQ(sprite->GetFModules(0), 2);
		EXPECT_EQ(sprite->GetFrameModuleX(0, 0), 4);
		EXPECT_EQ(sprite->GetFrameModuleY(0, 0), -3);
		// The width comes from the module the frame module names: module 2 is 10 + 2 wide.
		EXPECT_EQ(sprite->GetFrameModuleWidth(0, 0), 12);
		EXPECT_EQ(sprite->GetAFrames(0), 1);
		EXPECT_EQ(sprite->GetAFrameTime(0, 0), 3);
	}
}

TEST(Sprite, FrameModulesReachModulesAbove255ThroughTheirFlagBits)
{
	// Module 769 needs more than 769 entries in the table, so 770 is the smallest count that makes
	// it valid.
	KestraSpriteWriter writer = ModulesWriter(770);
	KestraSpriteWriter::Frame frame;
	frame.fmodules = {{769, 0, 0, 5}}; // flags byte 0xC5: module 768 + 1, transform flags 5
	writer.addFrame(frame);
	const auto sprite = Parsed(writer.bytes());
	RecordingGraphics g;
	sprite->PaintFrame(&g, 0, 0, 0, 0);
	ASSERT_EQ(g.regions.size(), 1u);
	// The top two bits of 0xC5 give 3, and 3 x 256 + 1 is module 769. The remaining flags, 5,
	// reach the drawing interface as transform 7. A painter that ignored the top bits would record
	// source x 1 instead.
	EXPECT_EQ(g.regions[0], ModuleRegion(769, 7, 0, 0));
	// The queries take the module from the low byte alone.
	EXPECT_EQ(sprite->GetFrameModuleWidth(0, 0), 10 + 1) << "module 1";
}

TEST(Sprite, FrameModulesArePlacedAndTurnedByTheirOwnAndThePaintersFlags)
{
	KestraSpriteWriter writer = ModulesWriter(1); // 10 x 5
	KestraSpriteWriter::Frame frame;
	// Both frame modules share one module and offset and differ in their own flag 2. Since the two
	// regions land at the same place in each case, placement follows the painter's flags, while
	// the transform follows both sets combined by exclusive or.
	frame.fmodules = {{0, 4, 3, 0}, {0, 4, 3, 2}};
	writer.addFrame(frame);
	const auto sprite = Parsed(writer.bytes());
	RecordingGraphics g;
	const struct
	{
		int flags;
		Region first, second;
	} cases[] = {
		{0, ModuleRegion(0, 0, 104, 53), ModuleRegion(0, 1, 104, 53)},
		{1, ModuleRegion(0, 2, 86, 53), ModuleRegion(0, 3, 86, 53)},  // x 100 - 4 - 10
		{2, ModuleRegion(0, 1, 104, 42), ModuleRegion(0, 0, 104, 42)}, // y 50 - 3 - 5; flags 2 and 2 cancel
		{4, ModuleRegion(0, 5, 104, 53), ModuleRegion(0, 4, 104, 53)},
	};
	for (const auto& c : cases)
	{
		// The recorder accumulates regions, so it is emptied before each paint to keep the count
		// of two meaningful.
		g.regions.clear();
		sprite->PaintFrame(&g, 0, 100, 50, c.flags);
		ASSERT_EQ(g.regions.size(), 2u);
		EXPECT_EQ(g.regions[0], c.first) << "flags " << c.flags;
		EXPECT_EQ(g.regions[1], c.second) << "flags " << c.flags;
	}
}

TEST(Sprite, AnimationSlotsShowEachFrameForItsDuration)
{
	KestraSpriteWriter writer = ModulesWriter(3);
	for (uint16_t module = 0; module < 3; ++module)
	{
		KestraSpriteWriter::Frame frame;
		frame.fmodules = {{module, 0, 0, 0}};
		writer.addFrame(frame);
	}
	writer.addAnim({{{0, 2, 0, 0, 0}, {1, 2, 0, 0, 0}, {2, 2, 0, 0, 0}}});
	writer.addAnim({{{1, 1, 5, -7, 1}}});
	auto sprite = Parsed(writer.bytes());
	RecordingGraphics g;

	for (bool loop : {false, true})
	{
		// Setting the slot must also rewind it: the second pass sets the same animation again and
		// starts at frame 0, although the first pass ended holding frame 2.
		sprite->SetCurrentAnimation(3, 0, loop);
		std::vector<int> shown;
		std::vector<bool> done;
		// Three frames of two calls each take six calls; the other two show whether the slot wraps
		// to frame 0 or holds frame 2.
		for (int call = 0; call < 8; ++call)
		{
			g.regions.clear();
			sprite->PaintAndUpdateCurrentAnimation(&g, 3, 0, 0, 0, 0, 0);
			ASSERT_EQ(g.regions.size(), 1u);
			shown.push_back(g.regions[0].srcX); // module i sits at x i
			// Asked after the paint, which shows the current frame and then advances. The sixth
			// call still paints frame 2, yet the unlooped animation already reports done, hence
			// true from index 5.
			done.push_back(sprite->IsAnimationDone(3));
		}
		const std::vector<int> expected = loop ? std::vector<int>{0, 0, 1, 1, 2, 2, 0, 0}
		                                       : std::vector<int>{0, 0, 1, 1, 2, 2, 2, 2};
		EXPECT_EQ(shown, expected) << "loop " << loop;
		const std::vector<bool> expectedDone = loop ? std::vector<bool>(8, false)
		                                            : std::vector<bool>{false, false, false, false, false, true, true, true};
		EXPECT_EQ(done, expectedDone) << "loop " << loop;
	}
	EXPECT_EQ(sprite->GetCurrentAnimation(3), 0);

	// An animation frame moves its frame by its offsets and adds its flags.
	g.regions.clear();
	// The last two arguments, 2 and 3, are subtracted from the position, and the animation frame's
	// offsets (5, -7) are added: x is 100 - 2 + 5 = 103, less the mirrored module's width 11,
	// giving 92; y is 50 - 3 - 7 = 40. The frame's own mirror flag does not reverse its offsets.
	sprite->PaintAFrame(&g, 1, 0, 100, 50, 0, 2, 3);
	ASSERT_EQ(g.regions.size(), 1u);
	EXPECT_EQ(g.regions[0], ModuleRegion(1, 2, 100 - 11 - (2 - 5), 50 - (3 + 7))); // mirrored by its flag 1
}

TEST(Sprite, DamagedRecordsLoadEmptyAndIndicesOutsideTheirTablesPaintNothing)
{
	KestraSpriteWriter writer = ModulesWriter(2);
	KestraSpriteWriter::Frame frame;
	frame.fmodules = {{1, 0, 0, 0}, {50, 0, 0, 0}}; // module 50 does not exist
	writer.addFrame(frame);
	writer.addAnim({{{0, 1, 0, 0, 0}, {9, 1, 0, 0, 0}}}); // frame 9 does not exist
	std::vector<uint8_t> record = writer.bytes();

	// Cuts the record at each length from zero to one byte short. A partial load is not accepted:
	// the three counts must add up to zero even when the earlier tables are complete.
	for (size_t length = 0; length < record.size(); ++length)
	{
		const CKestraASprite cut(record.data(), static_cast<int>(length), 0);
		EXPECT_EQ(cut.GetModuleCount() + cut.GetFrameCount() + cut.GetAnimationCount(), 0) << length;
	}

	auto sprite = Parsed(record);
	// The recorder is not cleared between these calls, so the single region expected below covers
	// them all. Frame 0 paints module 1 and skips module 50; the other calls name a frame, frame
	// module, animation or animation frame outside its table, or a slot with nothing valid to
	// show.
	RecordingGraphics g;
	sprite->PaintFrame(&g, 0, 0, 0, 0);
	sprite->PaintFrame(&g, 1, 0, 0, 0);
	sprite->PaintFrame(&g, -1, 0, 0, 0);
	sprite->PaintFModule(&g, 0, 2, 0, 0, 0);
	sprite->PaintAFrame(&g, 0, 1, 0, 0, 0, 0, 0);
	sprite->PaintAFrame(&g, 3, 0, 0, 0, 0, 0, 0);
	sprite->SetCurrentAnimation(11, 5, true);
	sprite->PaintAndUpdateCurrentAnimation(&g, 11, 0, 0, 0, 0, 0);
	sprite->PaintAndUpdateCurrentAnimation(&g, 12, 0, 0, 0, 0, 0);
	ASSERT_EQ(g.regions.size(), 1u) << "only module 1 of frame 0";
	EXPECT_EQ(g.regions[0], ModuleRegion(1, 0, 0, 0));

	// A frame whose frame-module range runs past the table, and the four-byte frame-module layout.
	// Frame 0's first frame module, high byte: before its rectangle and the animation tables.
	record[record.size() - 1 - (4 + 2 + 14 + 2 + 4)] = 0x7F;
	// The changed byte turns the first index from 0 into 0x7F00, or 32512, against a table of two.
	// The record still loads and the frame keeps its count of 2, so the range has to be checked
	// when painting.
	EXPECT_EQ(Parsed(record)->GetFModules(0), 2);
	g.regions.clear();
	Parsed(record)->PaintFrame(&g, 0, 0, 0, 0);
	EXPECT_TRUE(g.regions.empty());
	// Starts again from an undamaged record, so that the empty load below is due to the cleared
	// flag alone.
	record = writer.bytes();
	record[3] &= ~0x04; // flags 0x400 cleared
	EXPECT_EQ(Parsed(record)->GetModuleCount(), 0);
}

namespace
{

// Gives each test its own folder and headless screen. A fatal failure in SetUp keeps the test body
// from running, so the bodies use the screen without checking it. Tests declare the pack before
// their sprites: sprites look up their files by name while being constructed, and locals are
// destroyed in reverse order.
class SpritePicture : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(screen.create()) << screen.error(); }

	//! "pic.gtx": the six-block picture at (2, 4) of a black 16 x 16 texture; sprite modules over it.
	static std::vector<uint8_t> Picture()
	{
		const kestra_tests::Picture p = kestra_tests::Placed(kestra_tests::LetterPicture({"RGB", "YCM"}, 4), 16, 16, 2, 4, 'K');
		return fixtures::GtxWriter::rgbaPicture(16, 16, p.pixels);
	}
	static std::vector<uint8_t> OneModuleSprite()
	{
		KestraSpriteWriter writer;
		// Must match the placement in Picture(): three by two blocks of 4 texels are 12 x 8,
		// starting at (2, 4). The offset from the corner makes a wrong texture origin visible.
		writer.addModule({2, 4, 12, 8});
		KestraSpriteWriter::Frame frame;
		frame.fmodules = {{0, 0, 0, 0}};
		writer.addFrame(frame);
		return writer.bytes();
	}

	kestra_tests::TestFolder folder;
	kestra_tests::LandscapeScreen screen;
};

} // namespace

TEST_F(SpritePicture, TheEightFlagsPaintThePictureMirroredAndTurned)
{
	kestra_tests::RegisteredPack pack(folder, KestraPakWriter().add("menu.bsprite", OneModuleSprite()).add("pic.gtx", Picture()));
	ASSERT_TRUE(pack.isOpen());
	const CKestraASprite sprite("menu", "pic", 1, false);
	kestra::CKestraGraphicsGL& g = screen.graphics();
	screen.clear({0, 0, 0});
	g.BeginDraw2D(320, 480);
	g.ResetClip();
	for (int flags = 0; flags < 8; ++flags)
		sprite.PaintFrame(&g, 0, 40 + 50 * flags, 100, flags);
	g.EndDraw2D();
	screen.capture();
	// Saving the picture is optional and does not affect the result; without the environment
	// variable nothing is written.
	if (const char* out = std::getenv("KESTRA_TEST_PICTURES"))
		screen.savePng(std::string(out) + "/sprite_flags.png");

	// Flags 1 mirror, 2 flip, 4 turn a quarter counter-clockwise; mirrored frames sit left of and above x, y.
	const std::vector<std::string> expected[8] = {
		{"RGB", "YCM"}, {"BGR", "MCY"}, {"YCM", "RGB"}, {"MCY", "BGR"},
		{"BM", "GC", "RY"}, {"RY", "GC", "BM"}, {"MB", "CG", "YR"}, {"YR", "CG", "MB"}};
	for (int flags = 0; flags < 8; ++flags)
	{
		// Mirroring moves the frame by the module's unturned size, even when it is also turned.
		// With flags 5 the frame painted at x 290 starts at 278, 12 to the left, although the
		// turned picture is only 8 wide.
		const int x = 40 + 50 * flags - (flags & 1 ? 12 : 0), y = 100 - (flags & 2 ? 8 : 0);
		EXPECT_TRUE(screen.shows(x, y, 4, expected[flags])) << "flags " << flags;
	}
}

TEST_F(SpritePicture, SpritesNamingOnePictureShareItAndItOutlivesTheSpriteThatLoadedIt)
{
	kestra_tests::RegisteredPack pack(
		folder, KestraPakWriter().add("a.bsprite", OneModuleSprite()).add("b.bsprite", OneModuleSprite()).add("pic.gtx", Picture()));
	auto first = std::make_unique<CKestraASprite>("a", "pic", 1, false);
	const CKestraASprite second("b", "pic", 1, false);
	// Without this check, two sprites that both failed to load a picture would pass the comparison
	// below as equal null pointers.
	ASSERT_NE(first->GetImage(), nullptr);
	EXPECT_EQ(second.GetImage(), first->GetImage());
	EXPECT_EQ(pack.textures().GetCount(), 1);
	// Destroys the sprite that loaded the picture before anything is drawn, so the paint below
	// works only if the second sprite keeps the picture alive.
	first.reset();

	kestra::CKestraGraphicsGL& g = screen.graphics();
	screen.clear({0, 0, 0});
	g.BeginDraw2D(320, 480);
	g.ResetClip();
	second.PaintFrame(&g, 0, 10, 10, 0);
	g.EndDraw2D();
	screen.capture();
	EXPECT_TRUE(screen.shows(10, 10, 4, {"RGB", "YCM"}));
}

TEST_F(SpritePicture, PicturesBeyondTheTextureTableAreLoadedUnshared)
{
	KestraPakWriter pak;
	pak.add("s.bsprite", OneModuleSprite());
	for (int i = 0; i < 21; ++i)
		pak.add("pic" + std::to_string(i) + ".gtx", Picture());
	kestra_tests::RegisteredPack pack(folder, pak);
	std::vector<std::unique_ptr<CKestraASprite>> sprites;
	for (int i = 0; i < 21; ++i)
		sprites.push_back(std::make_unique<CKestraASprite>("s", ("pic" + std::to_string(i)).c_str(), 1, false));
	EXPECT_EQ(pack.textures().GetCount(), kestra::KestraTextureTable::kCapacity);
	// The sprite holding pic20 is still alive, so a shared picture would have been found; a
	// different pointer shows that it was loaded a second time.
	const CKestraASprite again("s", "pic20", 1, false);
	EXPECT_NE(again.GetImage(), sprites[20]->GetImage()) << "the 21st picture was not in the table";
	EXPECT_FALSE(static_cast<kestra::CGLImage*>(sprites[20]->GetImage())->IsNull());

	// A picture gone with its last sprite leaves its place to the next one.
	sprites[0].reset();
	// Only sprites[0] used pic0, so its entry is free and this load of pic20 takes it, bringing
	// the count back to capacity. The next sprite then finds it there, while the two earlier
	// copies of pic20 stay outside the table.
	const CKestraASprite other("s", "pic20", 1, false);
	EXPECT_EQ(pack.textures().GetCount(), kestra::KestraTextureTable::kCapacity);
	const CKestraASprite shared("s", "pic20", 1, false);
	EXPECT_EQ(shared.GetImage(), other.GetImage());
}

TEST(Sprite, RectanglesInSubpixelsFollowTheFlags)
{
	KestraSpriteWriter writer = ModulesWriter(2); // module 1: 11 x 6
	KestraSpriteWriter::Frame frame;
	frame.fmodules = {{1, 3, -2, 0}};
	frame.rect = {-2, 3, 16, 8};
	writer.addFrame(frame);
	writer.addAnim({{{0, 1, 5, 7, 1}}});
	const auto sprite = Parsed(writer.bytes());
	int out[4];
	// Captures out by reference, so each call returns what the latest query wrote.
	const auto rect = [&] { return std::vector<int>(out, out + 4); };
	// Positions are in 256ths of a pixel, and the last two arguments are whole pixels subtracted
	// from the position. Left is 1000 + 256 x (-2 - 1) = 232 and right is 232 + 4096 = 4328. The
	// stored rectangle is used, not the module's extent.
	sprite->GetFrameRect(out, 0, 1000, 2000, 0, 1, 1);
	EXPECT_EQ(rect(), (std::vector<int>{1000 - 256 * 3, 2000 + 256 * 2, 1000 - 256 * 3 + 16 * 256, 2000 + 256 * 2 + 8 * 256}));
	sprite->GetFrameRect(out, 0, 1000, 2000, 3, 1, 1); // mirrored both ways
	// The far edge is measured back from the point: -2 + 16 = 14, plus the subtracted pixel, gives
	// 15, so left is 1000 - 3840 = -2840. Edges stay ordered, with left below right.
	EXPECT_EQ(rect(), (std::vector<int>{1000 - 256 * 15, 2000 - 256 * 12, 1000 - 256 * 15 + 16 * 256, 2000 - 256 * 12 + 8 * 256}));
	// The animation frame's flag mirrors; with flags 0x20 its offsets (5, 7) move the frame as painting does.
	sprite->GetAFrameRect(out, 0, 0, 1000, 2000, 0x20, 0, 0);
	// The offset 5 moves the frame right and the mirrored rectangle then reaches back 14 pixels,
	// so left is 9 pixels before 1000, at -1304. The y axis is not mirrored: 7 + 3 puts the top 10
	// pixels below 2000, at 4560.
	EXPECT_EQ(rect()[0], 1000 - 256 * (-5 + -2 + 16));
	EXPECT_EQ(rect()[1], 2000 - 256 * (-7 - 3));
	sprite->GetModuleRect(out, 1, 10, 20);
	EXPECT_EQ(rect(), (std::vector<int>{10, 20, 10 + 11 * 256, 20 + 6 * 256}));
	// Relative to the frame's origin: the module's 11 x 6 is added to the offset (3, -2), giving
	// the far corner (14, 4).
	sprite->GetFModuleRect(out, 0, 0);
	EXPECT_EQ(rect(), (std::vector<int>{3 * 256, -2 * 256, 14 * 256, 4 * 256}));
}
