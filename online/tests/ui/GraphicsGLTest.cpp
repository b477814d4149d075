// The OpenGL ES drawing object on the headless frame buffer, read back in the window's landscape frame:
// the turn of the 2D pass, the eight transforms of an asymmetric picture, clipping, colour, reflections,
// the scale, turn and perspective brackets and the quad batches.
#include "LandscapeScreen.h"

#include "fixtures/PngWriter.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>

using kestra::CKestraGraphicsGL;
using kestra_tests::LandscapeScreen;
using kestra_tests::LetterPicture;
using kestra_tests::Picture;
using kestra_tests::Rgb;

namespace
{

const Rgb kBlack{0, 0, 0};
const Rgb kRed{255, 0, 0};
const Rgb kGreen{0, 255, 0};
const Rgb kBlue{0, 0, 255};
const Rgb kWhite{255, 255, 255};

//! Three blocks over three others, no two alike: a mirror, a turn or a swap of axes each shows.
const std::vector<std::string> kSource = {"RGB", "YCM"};
const int kBlock = 4;
//! The source region inside its 16 x 16 texture, surrounded by black.
const int kRegionX = 2, kRegionY = 4, kRegionW = 12, kRegionH = 8;

//! What each transform shows of kSource, worked out from the corner table of the renderer.
const std::vector<std::string> kTransformed[8] = {
	{"RGB", "YCM"}, {"YCM", "RGB"}, {"BGR", "MCY"}, {"MCY", "BGR"}, // as stored, mirrored v, h, half turn
	{"MB", "CG", "YR"},                                               // 4: mirrored vertically, then turned
	{"BM", "GC", "RY"},                                               // 5: turned a quarter counter-clockwise
	{"YR", "CG", "MB"},                                               // 6: half turn, then turned
	{"RY", "GC", "BM"},                                               // 7: mirrored horizontally, then turned
};

int ModelViewDepth()
{
	GLint depth = 0;
	glMatrixMode(GL_MODELVIEW);
	glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
	return depth;
}

class GraphicsGL : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(screen.create()) << screen.error();
		picture = kestra_tests::UploadPicture(
			kestra_tests::Placed(LetterPicture(kSource, kBlock), 16, 16, kRegionX, kRegionY, 'K'));
		ASSERT_FALSE(picture->IsNull());
	}

	//! Clears to the colour and opens a pass as the host does.
	void BeginFrame(Rgb background = kBlack)
	{
		screen.clear(background);
		g.BeginDraw2D(320, 480);
		g.ResetClip();
	}

	void EndFrame()
	{
		g.EndDraw2D();
		screen.capture();
	}

	void DrawSource(int transform, int x, int y)
	{
		g.DrawRegion(picture.get(), kRegionX, kRegionY, kRegionW, kRegionH, transform, x, y, 0);
	}

	LandscapeScreen screen;
	CKestraGraphicsGL& g = screen.graphics();
	std::unique_ptr<kestra::CGLImage> picture;
};

} // namespace

TEST_F(GraphicsGL, AFullScreenFillCoversEveryPixel)
{
	BeginFrame();
	g.m_color = 0xFFFF0000;
	g.FillRect(0, 0, 480, 320);
	EndFrame();
	int uncovered = 0;
	for (int y = 0; y < 320; ++y)
		for (int x = 0; x < 480; ++x)
			uncovered += !(screen.at(x, y) == kRed);
	EXPECT_EQ(uncovered, 0);
}

TEST_F(GraphicsGL, FillsLandOnTheLandscapePixelsTurnedOntoThePortraitBuffer)
{
	BeginFrame();
	g.m_color = 0xFF00FF00;
	g.FillRect(470, 0, 20, 20); // the clip keeps 10 columns
	g.m_color = 0xFF0000FF;
	g.FillRect(37, 211, 1, 1);
	EndFrame();

	int green = 0;
	for (int y = 0; y < 320; ++y)
		for (int x = 0; x < 480; ++x)
			if (screen.at(x, y) == kGreen)
			{
				++green;
				EXPECT_TRUE(x >= 470 && y < 20) << x << ", " << y;
			}
	EXPECT_EQ(green, 10 * 20);

	EXPECT_EQ(screen.at(37, 211), kBlue);
	EXPECT_EQ(screen.at(36, 211), kBlack);
	EXPECT_EQ(screen.at(38, 211), kBlack);
	EXPECT_EQ(screen.at(37, 210), kBlack);
	EXPECT_EQ(screen.at(37, 212), kBlack);
	// The landscape pixel (X, Y) is the portrait pixel (319 - Y, X) of the frame buffer.
	EXPECT_EQ(screen.portraitAt(319 - 211, 37), kBlue);
	EXPECT_EQ(screen.portraitAt(319 - 5, 475), kGreen);
}

TEST_F(GraphicsGL, EachTransformShowsThePictureMirroredAndTurnedAsItsCornersSay)
{
	BeginFrame();
	for (int transform = 0; transform < 8; ++transform)
		DrawSource(transform, 20 + 50 * transform, 60);
	EndFrame();
	if (const char* folder = std::getenv("KESTRA_TEST_PICTURES"))
		screen.savePng(std::string(folder) + "/transforms.png");
	for (int transform = 0; transform < 8; ++transform)
	{
		EXPECT_TRUE(screen.shows(20 + 50 * transform, 60, kBlock, kTransformed[transform])) << "transform " << transform;
		// The region covers exactly its footprint: no black border of the texture shows.
		const int w = transform < 4 ? kRegionW : kRegionH, h = transform < 4 ? kRegionH : kRegionW;
		const int x = 20 + 50 * transform, y = 60;
		EXPECT_EQ(screen.at(x - 1, y), kBlack);
		EXPECT_EQ(screen.at(x + w, y + h - 1), kBlack);
		EXPECT_EQ(screen.at(x + w - 1, y + h), kBlack);
		EXPECT_FALSE(screen.at(x + w - 1, y + h - 1) == kBlack) << "transform " << transform;
	}
}

TEST_F(GraphicsGL, APngPictureIsUprightInTheTransformTheScreensDrawItIn)
{
	// A 48 x 48 PNG of the six blocks, 16 pixels each, written by the fixtures writer.
	const Picture blocks = LetterPicture({"RGB", "YCM", "KKK"}, 16);
	std::vector<uint8_t> png = fixtures::PngWriter::rgba(blocks.width, blocks.height, blocks.pixels);
	kestra::CGLImage image(reinterpret_cast<char*>(png.data()), static_cast<int>(png.size()));
	ASSERT_FALSE(image.IsNull());
	BeginFrame(kWhite);
	g.DrawRegion(&image, 0, 0, 48, 48, 1, 100, 50, 0);
	EndFrame();
	if (const char* folder = std::getenv("KESTRA_TEST_PICTURES"))
		screen.savePng(std::string(folder) + "/png.png");
	EXPECT_TRUE(screen.shows(100, 50, 16, {"RGB", "YCM", "KKK"}));
	EXPECT_EQ(screen.at(99, 60), kWhite);
	EXPECT_EQ(screen.at(148, 60), kWhite);
}

TEST_F(GraphicsGL, AClippedRegionShowsThePixelsOfTheWholeRegionInsideTheClip)
{
	for (int transform = 0; transform < 8; ++transform)
	{
		// The whole region at the left; the same region at the right through a clip that cuts 3 columns on
		// the left, 1 on the right, 2 rows at the top and 4 at the bottom.
		BeginFrame(kWhite);
		DrawSource(transform, 100, 100);
		const int w = transform < 4 ? kRegionW : kRegionH, h = transform < 4 ? kRegionH : kRegionW;
		g.SetClip(300 + 3, 100 + 2, w - 4, h - 6);
		DrawSource(transform, 300, 100);
		EndFrame();
		for (int y = -1; y <= h; ++y)
			for (int x = -1; x <= w; ++x)
			{
				const bool inside = x >= 3 && x < w - 1 && y >= 2 && y < h - 4;
				const Rgb expected = inside ? screen.at(100 + x, 100 + y) : kWhite;
				ASSERT_EQ(screen.at(300 + x, 100 + y), expected) << "transform " << transform << " at " << x << ", " << y;
			}
	}
}

TEST_F(GraphicsGL, ImagesAreWhiteUnlessTintedAndTintedImagesTakeTheColour)
{
	const std::unique_ptr<kestra::CGLImage> white = kestra_tests::UploadPicture(LetterPicture({"WR"}, 8));
	BeginFrame();
	g.m_color = 0xFF0000FF;
	g.DrawImage(white.get(), 10, 10, 20);
	EXPECT_EQ(g.m_color, 0xFFFFFFFFu);
	g.m_tintImages = true;
	g.m_color = 0xFF00FF00;
	g.DrawImage(white.get(), 40, 10, 20);
	EXPECT_EQ(g.m_color, 0xFF00FF00u);
	EndFrame();
	EXPECT_EQ(screen.at(12, 12), kWhite);
	EXPECT_EQ(screen.at(20, 12), kRed);
	EXPECT_EQ(screen.at(42, 12), kGreen);
	EXPECT_EQ(screen.at(50, 12), kBlack);
}

TEST_F(GraphicsGL, AReflectedImageGetsAMirroredHalfHeightCopyAtAQuarterOfItsAlpha)
{
	// 57 x 57: red above blue.
	Picture split;
	split.width = split.height = 64;
	for (int y = 0; y < 64; ++y)
		for (int x = 0; x < 64; ++x)
			split.pixels.push_back(y < 29 ? 0xFFFF0000 : 0xFF0000FF);
	const std::unique_ptr<kestra::CGLImage> image = kestra_tests::UploadPicture(split);
	BeginFrame();
	g.m_imageReflection = true;
	g.DrawRegion(image.get(), 0, 0, 57, 57, 0, 50, 40, 0);
	EndFrame();
	EXPECT_EQ(screen.at(60, 40), kRed);
	EXPECT_EQ(screen.at(60, 96), kBlue);
	// The copy spans rows 97 to 124 (57 / 2 = 28 rows), the image's bottom first.
	const Rgb under = screen.at(60, 97), lowest = screen.at(60, 124);
	EXPECT_TRUE(under.r == 0 && under.g == 0 && under.b > 40 && under.b < 90) << Describe(under);
	EXPECT_TRUE(lowest.r > 40 && lowest.r < 90 && lowest.g == 0 && lowest.b == 0) << Describe(lowest);
	EXPECT_EQ(screen.at(60, 125), kBlack);
	EXPECT_EQ(screen.at(107, 110), kBlack);
}

TEST_F(GraphicsGL, TheScaleBracketScalesAboutItsCentreAndTurnsTheClipIntoTheScaledSpace)
{
	BeginFrame();
	const int depth = ModelViewDepth();
	g.SetClip(20, 60, 300, 200);
	g.BeginScale(0.5f, 0.5f, 24, 98);
	// ((left - 12) x 2, (top - 49) x 2, width x 2, height x 2)
	EXPECT_EQ(g.GetClip().left, 16);
	EXPECT_EQ(g.GetClip().top, 22);
	EXPECT_EQ(g.GetClip().right, 16 + 600);
	EXPECT_EQ(g.GetClip().bottom, 22 + 400);
	g.m_color = 0xFFFF0000;
	g.FillRect(100, 98, 40, 20); // on the screen: (62, 98) 20 x 10
	g.EndScale();
	EXPECT_EQ(g.GetClip().left, 20);
	EXPECT_EQ(g.GetClip().top, 60);
	EXPECT_EQ(g.GetClip().right, 320);
	EXPECT_EQ(g.GetClip().bottom, 260);
	EXPECT_EQ(ModelViewDepth(), depth);
	g.m_color = 0xFF00FF00;
	g.FillRect(200, 200, 4, 4);
	EndFrame();
	EXPECT_EQ(screen.at(62, 98), kRed);
	EXPECT_EQ(screen.at(81, 107), kRed);
	EXPECT_EQ(screen.at(82, 100), kBlack);
	EXPECT_EQ(screen.at(70, 108), kBlack);
	EXPECT_EQ(screen.at(61, 100), kBlack);
	EXPECT_EQ(screen.at(200, 200), kGreen);
	EXPECT_EQ(screen.at(203, 203), kGreen);
	EXPECT_EQ(screen.at(204, 203), kBlack);
}

TEST_F(GraphicsGL, AZeroScaleDrawsNothingUntilTheBracketEnds)
{
	BeginFrame();
	g.BeginScale(0.0f, 1.0f, 100, 100);
	g.m_color = 0xFFFF0000;
	g.FillRect(0, 0, 480, 320);
	DrawSource(0, 10, 10);
	g.EndScale();
	EXPECT_EQ(g.GetClip().right, 480);
	g.m_color = 0xFF00FF00;
	g.FillRect(5, 5, 1, 1);
	EndFrame();
	EXPECT_EQ(screen.at(100, 100), kBlack);
	EXPECT_EQ(screen.at(12, 12), kBlack);
	EXPECT_EQ(screen.at(5, 5), kGreen);
}

TEST_F(GraphicsGL, TheTurnBracketTurnsAboutItsCentre)
{
	BeginFrame();
	const int depth = ModelViewDepth();
	g.BeginRotate(90.0f, 200, 100);
	g.m_color = 0xFFFF0000;
	g.FillRect(180, 95, 40, 10); // a bar across (200, 100) becomes one down through it
	g.EndRotate();
	EXPECT_EQ(ModelViewDepth(), depth);
	EndFrame();
	EXPECT_EQ(screen.at(200, 83), kRed);
	EXPECT_EQ(screen.at(200, 116), kRed);
	EXPECT_EQ(screen.at(185, 100), kBlack);
	EXPECT_EQ(screen.at(215, 100), kBlack);
}

TEST_F(GraphicsGL, LinesAndTrianglesLandOnTheirPixels)
{
	BeginFrame();
	g.m_color = 0xFFFF0000;
	g.DrawLine(470, 5, 500, 5); // cut at the right edge
	g.DrawLine(30, 10, 30, 40);
	g.m_color = 0xFF00FF00;
	g.FillTriangle(100, 100, 140, 100, 100, 140); // right angle at the top left
	EndFrame();
	EXPECT_EQ(screen.at(472, 5), kRed);
	EXPECT_EQ(screen.at(478, 5), kRed);
	EXPECT_EQ(screen.at(475, 4), kBlack);
	EXPECT_EQ(screen.at(475, 6), kBlack);
	EXPECT_EQ(screen.at(30, 25), kRed);
	EXPECT_EQ(screen.at(29, 25), kBlack);
	EXPECT_EQ(screen.at(31, 25), kBlack);
	EXPECT_EQ(screen.at(105, 105), kGreen);
	EXPECT_EQ(screen.at(104, 130), kGreen);
	EXPECT_EQ(screen.at(130, 104), kGreen);
	EXPECT_EQ(screen.at(135, 135), kBlack);
}

TEST_F(GraphicsGL, BatchesKeepTheDrawingOrderThroughTheDepth)
{
	const std::unique_ptr<kestra::CGLImage> red = kestra_tests::UploadPicture(LetterPicture({"R"}, 16));
	g.EnableBatch(true);
	BeginFrame();
	g.DrawImage(red.get(), 100, 100, 20);
	g.m_color = 0xFF00FF00;
	g.FillRect(108, 100, 16, 16);
	g.DrawImage(red.get(), 116, 100, 20);
	EXPECT_EQ(g.GetBatchCount(), 1);
	EXPECT_EQ(g.GetBatchQuadCount(0), 2);
	EndFrame();
	EXPECT_EQ(screen.at(104, 104), kRed);
	EXPECT_EQ(screen.at(112, 104), kGreen) << "the rectangle shows over the first image";
	EXPECT_EQ(screen.at(120, 104), kRed) << "and under the second";
	EXPECT_EQ(screen.at(133, 104), kBlack);
}

TEST_F(GraphicsGL, APassOfMoreQuadsAndColoursThanTheBatchTableHoldsDrawsThemAll)
{
	const std::unique_ptr<kestra::CGLImage> white = kestra_tests::UploadPicture(LetterPicture({"W"}, 16));
	g.EnableBatch(true);
	BeginFrame();
	// 600 quads of one texture and colour: more than a batch holds.
	for (int i = 0; i < 600; ++i)
		g.DrawImage(white.get(), (i % 30) * 16, (i / 30) * 16, 20);
	// 40 colours: more batches than the table holds; the last one in front.
	g.m_tintImages = true;
	for (int i = 0; i < 40; ++i)
	{
		g.m_color = 0xFF000000u | static_cast<unsigned>(i == 39 ? 0x0000FF : 0xFF0000 + i);
		g.DrawImage(white.get(), 10, 10, 20);
	}
	EndFrame();
	EXPECT_EQ(screen.at(479, 319), kWhite) << "quad 600";
	EXPECT_EQ(screen.at(8 + 16 * (512 % 30), 8 + 16 * (512 / 30)), kWhite) << "quad 513";
	EXPECT_EQ(screen.at(12, 12), kBlue);
}

TEST_F(GraphicsGL, ThePerspectivePassShowsThePictureUprightAboutTheScreenCentre)
{
	BeginFrame();
	g.BeginDraw3D();
	// At a distance of 415.7 one unit is one pixel (240 / tan 30 degrees); a quarter of it scales by 4.
	glTranslatef(0.0f, 0.0f, 415.692f / 4.0f);
	DrawSource(0, 0, 0);
	g.EndDraw3D();
	EndFrame();
	EXPECT_TRUE(screen.shows(240, 160, 4 * kBlock, kSource));
}
