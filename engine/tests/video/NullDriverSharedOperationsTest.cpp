// Operations every driver inherits from the null driver: composed outlines and 2D forms, 2D clipping,
// colour keys, normal maps and the rotated-screen arithmetic.
#include "CNullDriver.h"
#include "FakeTexture.h"
#include "ImageTexture.h"
#include "../LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using video::SColor;

//! Records the primitive draws the composed operations make.
class RecordingDriver : public video::CNullDriver
{
public:
	// The 480 x 320 size matters to the rotation test, where a turned coordinate is measured from
	// the height 320. No file system is passed, so nothing here can depend on files.
	RecordingDriver() : CNullDriver(nullptr, core::dimension2d<s32>(480, 320)) {}
	using CNullDriver::draw2DImage;

	// The colour is dropped; the outline tests look at the end points and the order of the lines.
	void draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor) override
	{
		Lines3D.push_back({start, end});
	}
	void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor) override
	{
		Lines2D.push_back({start, end});
	}
	// The 2D image forms under test end in this overload. Position and source are kept per call,
	// while LastColor holds just the colour of the latest call; the clip rectangle and the alpha
	// flag are not recorded.
	void draw2DImage(const video::ITexture*, const core::position2d<s32>& pos, const core::rect<s32>& source,
	                 const core::rect<s32>*, SColor color, bool) override
	{
		Images.push_back({pos, source});
		LastColor = color;
	}
	// Setter and getter share one member, so the rotation test can turn the screen without a
	// device behind it.
	void setOrientation3D(video::E_ORTHO_ORIENTATION orientation) override { Orientation = orientation; }
	video::E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation; }

	std::vector<std::pair<core::vector3df, core::vector3df>> Lines3D;
	std::vector<std::pair<core::position2d<s32>, core::position2d<s32>>> Lines2D;
	std::vector<std::pair<core::position2d<s32>, core::rect<s32>>> Images;
	SColor LastColor;
	video::E_ORTHO_ORIENTATION Orientation = video::EOO_0;
};

class SharedOperations : public ::testing::Test
{
protected:
	// The fixture is built anew for each test and owns the one reference that new gave it, so a
	// test must not drop Driver itself.
	~SharedOperations() override { Driver->drop(); }
	RecordingDriver* Driver = new RecordingDriver();
};

TEST_F(SharedOperations, OutlinesAreMadeOfLines)
{
	Driver->draw3DTriangle(
	    core::triangle3df(core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)));
	ASSERT_EQ(Driver->Lines3D.size(), 3u);
	// The third line runs from the last corner back to the first, which closes the outline.
	EXPECT_EQ(Driver->Lines3D[2].first, core::vector3df(0, 1, 0));
	EXPECT_EQ(Driver->Lines3D[2].second, core::vector3df(0, 0, 0));

	Driver->Lines3D.clear();
	Driver->draw3DBox(core::aabbox3df(core::vector3df(-1, 2, -3), core::vector3df(1, 4, 3)));
	ASSERT_EQ(Driver->Lines3D.size(), 12u);
	// The twelve edges come in three groups of four: 0 to 3 around the face at Y = 2, 4 to 7
	// around the face at Y = 4, and 8 to 11 joining them, each rising by 4 - 2 = 2.
	for (size_t i = 0; i < 4; ++i)
	{
		EXPECT_EQ(Driver->Lines3D[i].first.Y, 2.f) << "first face at the low Y";
		EXPECT_EQ(Driver->Lines3D[4 + i].first.Y, 4.f);
		EXPECT_EQ(Driver->Lines3D[8 + i].second.Y - Driver->Lines3D[8 + i].first.Y, 2.f) << "then edges along Y";
	}
}

TEST_F(SharedOperations, PolygonsNeedTwoVertices)
{
	// One vertex makes no line, so the call has to return without drawing a point or a line of no
	// length.
	Driver->draw2DPolygon(core::position2d<s32>(10, 10), 5.f, SColor(255, 255, 255, 255), 1);
	EXPECT_TRUE(Driver->Lines2D.empty());
	Driver->draw2DPolygon(core::position2d<s32>(10, 10), 5.f, SColor(255, 255, 255, 255), 4);
	ASSERT_EQ(Driver->Lines2D.size(), 4u);
	// The first vertex lies a radius along +Y from the centre, (10, 10 + 5), and the next a
	// quarter turn on, at (10 + 5, 10).
	EXPECT_EQ(Driver->Lines2D[0].first, core::position2d<s32>(10, 15));
	EXPECT_EQ(Driver->Lines2D[0].second, core::position2d<s32>(15, 10));
	EXPECT_EQ(Driver->Lines2D[3].second, core::position2d<s32>(15, 10));
}

TEST_F(SharedOperations, ImageRowsAdvanceByWidthAndKerning)
{
	FakeTexture texture;
	core::array<core::rect<s32>> sources;
	sources.push_back(core::rect<s32>(0, 0, 10, 8));
	sources.push_back(core::rect<s32>(10, 0, 20, 8));
	// Images are drawn in the order of the indices and not of the sources, so source 1 comes first
	// and source 0 second.
	core::array<s32> indices;
	indices.push_back(1);
	indices.push_back(7); // selects nothing: skipped
	indices.push_back(0);
	Driver->draw2DImage(&texture, core::position2d<s32>(5, 6), sources, indices, 2);
	ASSERT_EQ(Driver->Images.size(), 2u);
	EXPECT_EQ(Driver->Images[0].first, core::position2d<s32>(5, 6));
	// The second image starts at 5 + 10 (width of source 1) + 2 (kerning) = 17. The skipped index
	// 7 adds neither width nor kerning; had it added the kerning, this would be 19.
	EXPECT_EQ(Driver->Images[1].first, core::position2d<s32>(17, 6));
	EXPECT_EQ(Driver->Images[1].second, sources[0]);

	Driver->Images.clear();
	// A null texture is a quiet no-op for the short form: no draw reaches the recorder.
	Driver->draw2DImage(nullptr, core::position2d<s32>(0, 0));
	EXPECT_TRUE(Driver->Images.empty());
	Driver->draw2DImage(&texture, core::position2d<s32>(3, 4));
	ASSERT_EQ(Driver->Images.size(), 1u);
	// The short form fills in what the caller left out: opaque white as the colour, and a source
	// rectangle that comes out empty for this fake texture.
	EXPECT_EQ(Driver->Images[0].second, core::rect<s32>(0, 0, 0, 0));
	EXPECT_EQ(Driver->LastColor, SColor(255, 255, 255, 255));
}

TEST_F(SharedOperations, ClippingCutsRectanglesCoordinatesAndColours)
{
	const core::rect<s32> clipArea(0, 0, 100, 100);
	core::rect<f32> texcoords(0.f, 0.f, 1.f, 1.f);

	// The left edge 101 lies past the clip's right edge 100, so clip returns false and leaves the
	// rectangle as it was.
	core::rect<s32> outside(101, 10, 150, 20);
	EXPECT_FALSE(Driver->clip(outside, texcoords, clipArea, nullptr));
	EXPECT_EQ(outside, core::rect<s32>(101, 10, 150, 20));

	// Touching counts as inside: a left edge of exactly 100 is still accepted, although no width
	// remains within the clip area.
	core::rect<s32> onEdge(100, 10, 150, 20);
	EXPECT_TRUE(Driver->clip(onEdge, texcoords, clipArea, nullptr));

	core::rect<s32> half(50, 0, 150, 100);
	// clip changes its arguments in place, so the texture coordinates must be reset before each
	// case that checks them.
	texcoords = core::rect<f32>(0.f, 0.f, 1.f, 1.f);
	// Corners 0 and 1 are black and belong to the left side, corners 2 and 3 are red 200 and
	// belong to the right side, so a cut on the right shows up in the last two.
	SColor colours[4] = {SColor(255, 0, 0, 0), SColor(255, 0, 0, 0), SColor(255, 200, 0, 0), SColor(255, 200, 0, 0)};
	EXPECT_TRUE(Driver->clip(half, texcoords, clipArea, colours));
	EXPECT_EQ(half, core::rect<s32>(50, 0, 100, 100));
	// Half of the width is cut, (150 - 100) / 100 = 0.5, so the right coordinate drops from 1 to
	// 0.5 and the right colours move halfway to the left ones, from 200 to 100.
	EXPECT_FLOAT_EQ(texcoords.LowerRightCorner.X, 0.5f);
	EXPECT_EQ(colours[3].getRed(), 100u);
	EXPECT_EQ(colours[2].getRed(), 100u);

	// Rectangles of no width or height are cut without dividing by their size.
	core::rect<s32> line(-5, 200, -5, 300);
	texcoords = core::rect<f32>(0.f, 0.f, 1.f, 1.f);
	EXPECT_FALSE(Driver->clip(line, texcoords, clipArea, colours));
	core::rect<s32> flat(-10, 50, 200, 50);
	EXPECT_TRUE(Driver->clip(flat, texcoords, clipArea, colours));
	EXPECT_EQ(flat, core::rect<s32>(0, 50, 100, 50));
	// A float compares unequal to itself only when it is not a number, so this fails if the zero
	// height was ever used as a divisor.
	EXPECT_TRUE(texcoords.UpperLeftCorner.Y == texcoords.UpperLeftCorner.Y) << "no not-a-number";

	// An inverted clip rectangle cuts the right side to nothing before the left side is cut, leaving an
	// inverted rectangle (the OpenGL ES driver refuses such clip rectangles before clipping); the left cut
	// then divides by the zero width left over, as plain float arithmetic does.
	core::rect<s32> square(0, 0, 10, 10);
	texcoords = core::rect<f32>(0.f, 0.f, 1.f, 1.f);
	EXPECT_TRUE(Driver->clip(square, texcoords, core::rect<s32>(10, 0, 0, 10), nullptr));
	// The right edge moves first, from 10 to 0, which takes its texture coordinate from 1 to 0;
	// the left edge then moves from 0 to 10.
	EXPECT_EQ(square, core::rect<s32>(10, 0, 0, 10));
	EXPECT_FLOAT_EQ(texcoords.LowerRightCorner.X, 0.f);
	EXPECT_TRUE(std::isnan(texcoords.UpperLeftCorner.X)) << "10 / 0 x (0 - 0) is not a number";
}

TEST_F(SharedOperations, ColourKeysMakeMatchingTexelsTransparent)
{
	ImageTexture* texture = new ImageTexture("keyed", video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
	// This texel and (0, 1) share a colour but differ in alpha. Both must be cleared, because the
	// key is compared without its alpha.
	texture->Image->setPixel(0, 0, SColor(0, 10, 20, 30));
	texture->Image->setPixel(1, 0, SColor(255, 1, 1, 1));
	texture->Image->setPixel(0, 1, SColor(255, 10, 20, 30));
	Driver->makeColorKeyTexture(texture, SColor(0, 10, 20, 30));
	EXPECT_EQ(texture->Image->getPixel(0, 0), SColor(0));
	EXPECT_EQ(texture->Image->getPixel(0, 1), SColor(0));
	EXPECT_EQ(texture->Image->getPixel(1, 0), SColor(255, 1, 1, 1));
	EXPECT_EQ(texture->Image->getPixel(1, 1), SColor(255, 0, 0, 0)) << "other texels become opaque";

	texture->Image->setPixel(1, 1, SColor(255, 1, 1, 1));
	// The position form reads the key from the texture itself: (1, 0) holds 1, 1, 1, so (1, 1),
	// just set to the same colour, is cleared as well.
	Driver->makeColorKeyTexture(texture, core::position2d<s32>(1, 0));
	EXPECT_EQ(texture->Image->getPixel(1, 1), SColor(0));
	// Each successful lock must be paired with an unlock, in the position form too, which has to
	// read a texel before it can key.
	EXPECT_EQ(texture->Locks, texture->Unlocks);

	LogCapture log;
	texture->Image->setPixel(0, 0, SColor(255, 5, 5, 5));
	// Column 2 of a texture 2 wide and row -1 are both outside. Each call logs one line and
	// changes no texel, so the 5, 5, 5 texel survives.
	Driver->makeColorKeyTexture(texture, core::position2d<s32>(2, 0));
	Driver->makeColorKeyTexture(texture, core::position2d<s32>(0, -1));
	EXPECT_EQ(texture->Image->getPixel(0, 0), SColor(255, 5, 5, 5));
	EXPECT_EQ(log.Lines.size(), 2u);
	texture->drop();

	// Rows padded past the width: the key texel is addressed as x + width x y (every texture of the
	// driver has a pitch of exactly its width), while the keying walks every texel the pitch covers.
	ImageTexture* padded = new ImageTexture("padded", video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 2));
	// The image stays 4 texels wide while the texture reports 2, which leaves two texels of
	// padding at the end of each row.
	padded->Size = core::dimension2d<s32>(2, 2);
	padded->Image->fill(SColor(255, 9, 9, 9));
	padded->Image->setPixel(1, 1, SColor(255, 50, 60, 70));
	padded->Image->setPixel(0, 0, SColor(255, 50, 60, 70));
	padded->Image->setPixel(3, 0, SColor(255, 1, 2, 3)); // texel 1 + 2 x 1 = 3
	Driver->makeColorKeyTexture(padded, core::position2d<s32>(1, 1));
	// The key is therefore 1, 2, 3 and not the 50, 60, 70 stored at (1, 1), which is why the two
	// texels of that colour stay. Column 3 is padding, yet it is cleared.
	EXPECT_EQ(padded->Image->getPixel(3, 0), SColor(0));
	EXPECT_EQ(padded->Image->getPixel(0, 0), SColor(255, 50, 60, 70));
	EXPECT_EQ(padded->Image->getPixel(1, 1), SColor(255, 50, 60, 70));
	padded->drop();

	// Channels of 0 and 255 come back unchanged from five bits, so exact comparison works. The
	// key's alpha of 255 still matches a texel whose alpha is 0.
	ImageTexture* sixteen = new ImageTexture("keyed16", video::ECF_A1R5G5B5, core::dimension2d<s32>(2, 1));
	sixteen->Image->setPixel(0, 0, SColor(0, 255, 0, 0));
	sixteen->Image->setPixel(1, 0, SColor(0, 0, 255, 0));
	Driver->makeColorKeyTexture(sixteen, SColor(255, 255, 0, 0));
	EXPECT_EQ(sixteen->Image->getPixel(0, 0), SColor(0));
	EXPECT_EQ(sixteen->Image->getPixel(1, 0), SColor(255, 0, 255, 0));
	sixteen->drop();
}

TEST_F(SharedOperations, UnsupportedTexturesAreLeftAlone)
{
	LogCapture log;
	ImageTexture* rgb = new ImageTexture("rgb", video::ECF_R8G8B8, core::dimension2d<s32>(1, 1));
	rgb->Image->setPixel(0, 0, SColor(255, 1, 2, 3));
	Driver->makeColorKeyTexture(rgb, SColor(255, 1, 2, 3));
	EXPECT_EQ(rgb->Image->getPixel(0, 0), SColor(255, 1, 2, 3));
	EXPECT_EQ(log.Lines.back(), "Error: Unsupported texture color format for making color key channel.");
	Driver->makeNormalMapTexture(rgb);
	EXPECT_EQ(log.Lines.back(), "Error: Unsupported texture color format for making normal map.");
	rgb->drop();

	ImageTexture* locked = new ImageTexture("locked", video::ECF_A8R8G8B8, core::dimension2d<s32>(1, 1));
	// The format is a supported one here, so the call gets as far as the lock and the message is
	// the one about locking.
	locked->LockFails = true;
	Driver->makeColorKeyTexture(locked, SColor(0));
	EXPECT_EQ(log.Lines.back(), "Could not lock texture for making color key channel.");
	locked->drop();
	// Null textures must simply be survived; there is nothing to compare afterwards.
	Driver->makeColorKeyTexture(nullptr, SColor(0));
	Driver->makeNormalMapTexture(nullptr);
}

TEST_F(SharedOperations, FlatHeightMapsGiveStraightNormals)
{
	ImageTexture* texture = new ImageTexture("height", video::ECF_A8R8G8B8, core::dimension2d<s32>(3, 2));
	// Without a slope, red and green stay at the middle, 0.5 x 255 cut down to 127, and the height
	// 90 ends up in alpha. The loop includes the border texels, which lack a neighbour on some
	// side.
	texture->Image->fill(SColor(255, 90, 0, 0));
	Driver->makeNormalMapTexture(texture, 2.f);
	for (u32 y = 0; y < 2; ++y)
		for (u32 x = 0; x < 3; ++x)
			EXPECT_EQ(texture->Image->getPixel(x, y), SColor(90, 127, 127, 0));
	// The base level was rewritten, so the smaller levels have to be rebuilt, once per call.
	EXPECT_EQ(texture->MipMapRegenerations, 1);

	// A ramp in x tilts the normal: the red (x) component moves away from the middle.
	for (u32 x = 0; x < 3; ++x)
		for (u32 y = 0; y < 2; ++y)
			texture->Image->setPixel(x, y, SColor(255, x * 100, 0, 0));
	// The heights are 0, 100, 200 along x and equal in both rows. Texel (1, 0) has a neighbour on
	// either side, so its red must change while green, with no slope in y, stays at 127.
	Driver->makeNormalMapTexture(texture, 10.f);
	EXPECT_NE(texture->Image->getPixel(1, 0).getRed(), 127u);
	EXPECT_EQ(texture->Image->getPixel(1, 0).getGreen(), 127u);
	texture->drop();
}

TEST_F(SharedOperations, ScreenPointsSurviveTheRoundTripInEveryOrientation)
{
	for (video::E_ORTHO_ORIENTATION orientation : {video::EOO_0, video::EOO_90, video::EOO_180, video::EOO_270})
	{
		Driver->setOrientation3D(orientation);
		s32 x = 37, y = 211;
		// Both conversions rewrite x and y in place, so the second one starts from the result of
		// the first and must bring back 37 and 211.
		Driver->Orientation3D_ScreenPos2Internal(x, y);
		if (orientation == video::EOO_90)
		{
			EXPECT_EQ(x, 211);
			EXPECT_EQ(y, 320 - 37);
		}
		Driver->Orientation3D_Internal2ScreenPos(x, y);
		EXPECT_EQ(x, 37) << orientation;
		EXPECT_EQ(y, 211) << orientation;
	}
}

TEST_F(SharedOperations, MatricesTurnWithTheScreen)
{
	f32 view[16];
	// Values 1 to 16 tell where each result came from: slot 0 receives the negated old slot 1, and
	// slot 1 the old slot 0. The last column, slots 12 and 13, is turned in the same way.
	for (int i = 0; i < 16; ++i)
		view[i] = static_cast<f32>(i + 1);
	Driver->Orientation3DViewTransform(view, video::EOO_90);
	EXPECT_EQ(view[0], -2.f);
	EXPECT_EQ(view[1], 1.f);
	EXPECT_EQ(view[12], -14.f);
	EXPECT_EQ(view[13], 13.f);
	// No rotation means no change, so the values of the earlier quarter turn are still there.
	Driver->Orientation3DViewTransform(view, video::EOO_0);
	EXPECT_EQ(view[0], -2.f);

	f32 projection[16] = {2.f, 0, 0, 0, 0, 3.f};
	Driver->Orientation3DProjectionTransform(projection, video::EOO_270);
	// With a = 2 in slot 0 and b = 3 in slot 5, slot 5 becomes 3 x 3 / 2 = 4.5 and slot 0 becomes
	// 3. The ratio of the two stays 1.5.
	EXPECT_NEAR(projection[5], 4.5f, 1e-5f); // b squared over a
	EXPECT_NEAR(projection[0], 3.f, 1e-5f);  // b
	// A half turn does not swap width and height, so the projection scales are kept.
	f32 untouched[16] = {2.f, 0, 0, 0, 0, 3.f};
	Driver->Orientation3DProjectionTransform(untouched, video::EOO_180);
	EXPECT_EQ(untouched[5], 3.f);
}
} // namespace
} // namespace test
} // namespace zaz
