// 2D drawing on the real driver: the rotated landscape screen, clipped images of a PNG, batching of quads.
#include "GLESDriverTestSupport.h"
#include "CImage.h"
#include "../../io/FileTestSupport.h"

namespace zaz
{
namespace test
{
namespace
{
//! A 64 x 64 PNG written by python3's zlib: quadrants red (top left), green (top right), blue (bottom left)
//! and white (bottom right).
const char QuadrantsPNG[] = R"(
import struct, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
colours = {(0, 0): b'\xff\x00\x00', (1, 0): b'\x00\xff\x00', (0, 1): b'\x00\x00\xff', (1, 1): b'\xff\xff\xff'}
rows = b''.join(b'\x00' + b''.join(colours[(x // 32, y // 32)] for x in range(64)) for y in range(64))
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 64, 64, 8, 2, 0, 0, 0))
png += chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b'')
open('quadrants.png', 'wb').write(png)
)";

// Starts in the base's landscape orientation, where the 480 x 320 screen is turned onto a 320 x
// 480 portrait frame. Tests that probe pixels at their drawing coordinates switch to EOO_0 first.
class TwoDimensionalDrawing : public GLESSceneTest
{
protected:
	video::ITexture* loadQuadrants()
	{
		// EXPECT and not ASSERT, because an ASSERT can only return from a void function. A failed
		// script therefore goes on to the load, and callers must check the texture for null.
		EXPECT_TRUE(runPython(Folder, QuadrantsPNG));
		return Driver->getTexture((Folder / "quadrants.png").c_str());
	}

	// The fixture is built anew for each test, so the picture is written again each time.
	ScratchFolder Folder;
};

TEST_F(TwoDimensionalDrawing, LandscapeStripsFillTheirPortraitPixels)
{
	// The probes below assume this turn: landscape (x, y) lands at portrait (320 - y, x). The red
	// strip's y from 0 to 40 thus becomes x from 280 to 320, between the probes at 278 and 281.
	ASSERT_EQ(Driver->getOrthoOrientation(), video::EOO_270);
	Driver->beginScene2D();
	// The landscape top strip turns into the portrait right edge, the landscape left strip into the portrait top.
	Driver->draw2DRectangle(video::SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 480, 40));
	Driver->draw2DRectangle(video::SColor(255, 0, 255, 0), core::rect<s32>(0, 100, 40, 320));
	Driver->endScene2D();
	frame();
	EXPECT_TRUE(near(pixel(300, 240), 255, 0, 0)) << pixel(300, 240);
	EXPECT_TRUE(near(pixel(281, 470), 255, 0, 0)) << pixel(281, 470);
	EXPECT_TRUE(near(pixel(278, 240), 0, 0, 0)) << pixel(278, 240);
	EXPECT_TRUE(near(pixel(100, 20), 0, 255, 0)) << pixel(100, 20);
	EXPECT_TRUE(near(pixel(100, 42), 0, 0, 0)) << pixel(100, 42);
	// Portrait x = 230 is landscape y = 90, in the gap between the red strip's end at 40 and the
	// green one's start at 100.
	EXPECT_TRUE(near(pixel(230, 20), 0, 0, 0)) << pixel(230, 20);
}

TEST_F(TwoDimensionalDrawing, ProjectionSentAgainIsNotTurnedTwice)
{
	Driver->beginScene2D();
	Driver->draw2DRectangle(video::SColor(255, 255, 0, 0), core::rect<s32>(0, 0, 480, 40));
	// Draws the red strip with the first projection. Left in the batch, it would go out together
	// with the blue one and the repeat would not be tested.
	Driver->flush();
	// Forces every transform to be sent again with the next draw.
	Driver->resynchronizeState();
	Driver->draw2DRectangle(video::SColor(255, 0, 0, 255), core::rect<s32>(0, 0, 480, 40));
	Driver->endScene2D();
	frame();
	// Blue must cover red exactly. A projection turned twice would put the blue strip elsewhere
	// and leave red here.
	EXPECT_TRUE(near(pixel(300, 240), 0, 0, 255)) << pixel(300, 240);
	EXPECT_TRUE(near(pixel(100, 240), 0, 0, 0)) << pixel(100, 240);
}

TEST_F(TwoDimensionalDrawing, BatchingIsOnOnlyBetween2DBeginAndEnd)
{
	ASSERT_FALSE(Driver->getOption(video::EVDO_BATCHING));
	Driver->beginScene2D();
	EXPECT_TRUE(Driver->getOption(video::EVDO_BATCHING));
	Driver->endScene2D();
	EXPECT_FALSE(Driver->getOption(video::EVDO_BATCHING));
}

TEST_F(TwoDimensionalDrawing, ClippedImageShowsItsCrop)
{
	video::ITexture* texture = loadQuadrants();
	ASSERT_NE(texture, nullptr);
	Driver->setOrthoOrientation(video::EOO_0);
	Driver->beginScene2D();
	// The image starts at the clip's corner, so the 32 x 32 clip leaves just the red quadrant of
	// the picture.
	const core::rect<s32> clip(10, 10, 42, 42);
	Driver->draw2DImage(texture, core::position2d<s32>(10, 10), core::rect<s32>(0, 0, 64, 64), &clip);
	// A source rectangle picks the green quadrant alone.
	Driver->draw2DImage(texture, core::position2d<s32>(100, 100), core::rect<s32>(32, 0, 64, 32));
	Driver->endScene2D();
	frame();
	EXPECT_TRUE(near(pixel(25, 25), 255, 0, 0)) << pixel(25, 25);
	// Tells cropping from squeezing: the whole image shrunk into the clip would show row 60 here,
	// which is blue.
	EXPECT_TRUE(near(pixel(11, 40), 255, 0, 0)) << pixel(11, 40);
	EXPECT_TRUE(near(pixel(50, 25), 0, 0, 0)) << pixel(50, 25);
	EXPECT_TRUE(near(pixel(25, 50), 0, 0, 0)) << pixel(25, 50);
	EXPECT_TRUE(near(pixel(116, 116), 0, 255, 0)) << pixel(116, 116);
	// The green quadrant is drawn at its own size and ends at 100 + 32 = 132.
	EXPECT_TRUE(near(pixel(134, 116), 0, 0, 0)) << pixel(134, 116);
}

TEST_F(TwoDimensionalDrawing, QuadsOfOneTextureAreOneDrawCall)
{
	video::ITexture* first = loadQuadrants();
	ASSERT_NE(first, nullptr);
	video::ITexture* second = Driver->addTexture(core::dimension2d<s32>(8, 8), "second");
	ASSERT_NE(second, nullptr);
	Driver->beginScene2D();
	// Reset after the 2D pass has begun, so the calls made to enter it are not counted.
	video::CGLCallRecorder::reset();
	for (s32 i = 0; i < 50; ++i)
		Driver->draw2DImage(first, core::position2d<s32>(i * 4, 0), core::rect<s32>(0, 0, 16, 16));
	// Batched quads reach OpenGL only when the batch is sent, so the counts below need this flush.
	Driver->flush();
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_DrawElements), 1u);
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_BindTexture), 1u);

	video::CGLCallRecorder::reset();
	// Alternating textures is the worst case for batching: each of the six quads needs another
	// texture than the one before, so none can be joined.
	for (s32 i = 0; i < 6; ++i)
		Driver->draw2DImage(i % 2 ? second : first, core::position2d<s32>(i * 4, 40), core::rect<s32>(0, 0, 8, 8));
	// Sends the sixth quad, which is still waiting, and so has to come before the count.
	Driver->endScene2D();
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_DrawElements), 6u);
}

TEST_F(TwoDimensionalDrawing, LineDrawsAfterTheQuadsBeforeIt)
{
	Driver->setOrthoOrientation(video::EOO_0);
	Driver->beginScene2D();
	Driver->draw2DRectangle(video::SColor(255, 0, 0, 255), core::rect<s32>(0, 0, 100, 100));
	// The rectangle may still be batched when the line is asked for. It must be sent first, or it
	// would cover the line.
	Driver->draw2DLine(core::position2d<s32>(0, 50), core::position2d<s32>(100, 50), video::SColor(255, 255, 255, 0));
	Driver->endScene2D();
	frame();
	EXPECT_TRUE(near(pixel(50, 50), 255, 255, 0)) << pixel(50, 50);
	EXPECT_TRUE(near(pixel(50, 20), 0, 0, 255)) << pixel(50, 20);
}

// A world transform given in 2D mode waits for the 3D pass: 2D drawing stays where its pixels say.
TEST_F(TwoDimensionalDrawing, WorldTransformSetIn2DDoesNotMoveWhatIsDrawn)
{
	Driver->setOrthoOrientation(video::EOO_0);
	Driver->beginScene2D();
	// The first draw sends the 2D matrices; the second would send the world again only if it were marked.
	Driver->draw2DLine(core::position2d<s32>(0, 20), core::position2d<s32>(100, 20), video::SColor(255, 0, 0, 255));
	core::matrix4 moved;
	// Were this applied to 2D drawing, the yellow line would move from y = 50 to y = 150, the row
	// probed as black below.
	moved.setTranslation(core::vector3df(0.f, 100.f, 0.f));
	Driver->setTransform(video::ETS_WORLD, moved);
	Driver->draw2DLine(core::position2d<s32>(0, 50), core::position2d<s32>(100, 50), video::SColor(255, 255, 255, 0));
	Driver->endScene2D();
	frame();
	EXPECT_TRUE(near(pixel(50, 20), 0, 0, 255)) << pixel(50, 20);
	EXPECT_TRUE(near(pixel(50, 50), 255, 255, 0)) << pixel(50, 50);
	EXPECT_TRUE(near(pixel(50, 150), 0, 0, 0)) << pixel(50, 150);
	// A default matrix4 is the identity, so the translation set inside the pass is not what the
	// driver answers after it.
	EXPECT_EQ(Driver->getTransform(video::ETS_WORLD), core::matrix4()) << "the 3D world is back after the 2D pass";
}

// The four colours of a quad belong to its top-left, bottom-left, bottom-right and top-right corners.
TEST_F(TwoDimensionalDrawing, QuadColoursGoToTheirCorners)
{
	// White texels leave the vertex colours unchanged when the two are multiplied.
	auto* whiteImage = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
	whiteImage->fill(video::SColor(255, 255, 255, 255));
	video::ITexture* white = Driver->addTexture("white", whiteImage);
	whiteImage->drop();
	ASSERT_NE(white, nullptr);
	const video::SColor colours[4] = {video::SColor(255, 255, 0, 0), video::SColor(255, 0, 255, 0),
	                                  video::SColor(255, 0, 0, 255), video::SColor(255, 255, 255, 0)};
	Driver->setOrthoOrientation(video::EOO_0);
	Driver->beginScene2D();
	Driver->draw2DImage(white, core::rect<s32>(20, 40, 220, 340), core::rect<s32>(0, 0, 4, 4), nullptr, colours);
	Driver->endScene2D();
	frame();
	const struct
	{
		int x, y;
		video::SColor colour;
	} corners[] = {{22, 42, colours[0]}, {22, 337, colours[1]}, {217, 337, colours[2]}, {217, 42, colours[3]}};
	// The probes lie two or three pixels inside the corners of a 200 x 300 quad, where blending
	// shifts a channel by about 5 of 255. The tolerance of 16 covers that.
	for (const auto& c : corners)
		EXPECT_TRUE(near(pixel(c.x, c.y), c.colour.getRed(), c.colour.getGreen(), c.colour.getBlue(), 16))
		    << c.x << "," << c.y << ": " << pixel(c.x, c.y);
}

TEST_F(TwoDimensionalDrawing, VertexAlphaBlendsOverTheBackground)
{
	Driver->setOrthoOrientation(video::EOO_0);
	Driver->beginScene2D();
	Driver->draw2DRectangle(video::SColor(255, 255, 255, 255), core::rect<s32>(0, 0, 64, 64));
	Driver->set2DUseVertexAlpha(true);
	Driver->draw2DRectangle(video::SColor(128, 0, 0, 0), core::rect<s32>(0, 0, 64, 64));
	// Switched off before the pass ends, yet the black rectangle must still blend: 255 * (255 -
	// 128) / 255 = 127.
	Driver->set2DUseVertexAlpha(false);
	Driver->endScene2D();
	frame();
	EXPECT_TRUE(near(pixel(32, 32), 127, 127, 127, 10)) << pixel(32, 32);
}
} // namespace
} // namespace test
} // namespace zaz
