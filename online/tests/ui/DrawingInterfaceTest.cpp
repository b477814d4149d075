// The drawing interface's own rules: region clipping in the eight transforms, anchors, the clip slot and the
// line clipper, seen through a drawing object that records what reaches it.
#include "CKestraGraphics.h"
#include "CKestraMutableImage.h"
#include "RecordingGraphics.h"

#include <gtest/gtest.h>

#include <vector>

using kestra::CKestraGraphics;
using kestra::ClipLine;
using kestra_tests::RecordingGraphics;
using kestra_tests::Region;

namespace
{

class DrawingInterface : public ::testing::Test
{
protected:
	void SetUp() override
	{
		graphics.SetImage(&target);
		graphics.SetClip(100, 50, 200, 100); // left 100, top 50, right 300, bottom 150
	}

	kestra::CKestraMutableImage target{480, 320, 16};
	kestra::CKestraMutableImage picture{64, 64, 16};
	RecordingGraphics graphics;
};

} // namespace

TEST_F(DrawingInterface, RegionsAreCutToTheClipFromTheSourceEdgeEachScreenEdgeShows)
{
	// Source region (8, 4) 40 x 20. Without the swap bit the screen shows w x h; mirrored axes cut the source
	// from its far end. With it the screen shows h x w: its columns show source rows (from the top unless
	// mirrored vertically) and its rows show source columns (from the right unless mirrored horizontally).
	const struct
	{
		int transform, x, y;
		Region expected;
	} cases[] = {
		{0, 90, 60, {18, 4, 30, 20, 0, 100, 60}},  // 10 columns cut on the left: the first 10 source columns
		{2, 90, 60, {8, 4, 30, 20, 2, 100, 60}},   // mirrored horizontally: the last 10 source columns
		{0, 280, 60, {8, 4, 20, 20, 0, 280, 60}},  // 20 cut on the right: the last 20 source columns
		{2, 280, 60, {28, 4, 20, 20, 2, 280, 60}}, // mirrored: the first 20
		{0, 120, 45, {8, 9, 40, 15, 0, 120, 50}},  // 5 rows cut at the top: the first 5 source rows
		{1, 120, 45, {8, 4, 40, 15, 1, 120, 50}},  // mirrored vertically: the last 5
		{3, 120, 140, {8, 14, 40, 10, 3, 120, 140}}, // half turn, 10 rows cut at the bottom: the first 10
		{5, 95, 60, {8, 9, 40, 15, 5, 100, 60}},   // turned (flags 4): 5 screen columns cut = the top 5 source rows
		{4, 95, 60, {8, 4, 40, 15, 4, 100, 60}},   // flags 6 (mirrored vertically): the bottom 5 source rows
		{5, 120, 40, {8, 4, 30, 20, 5, 120, 50}},  // 10 screen rows cut at the top = the rightmost 10 source columns
		{7, 120, 40, {18, 4, 30, 20, 7, 120, 50}}, // flags 5 (mirrored horizontally): the leftmost 10
		{6, 290, 140, {8, 14, 10, 10, 6, 290, 140}}, // flags 7: right 10 cut (top source rows), bottom 30 (right columns)
	};
	for (const auto& c : cases)
	{
		graphics.regions.clear();
		graphics.DrawRegion(&picture, 8, 4, 40, 20, c.transform, c.x, c.y, 0);
		ASSERT_EQ(graphics.regions.size(), 1u) << "transform " << c.transform;
		EXPECT_EQ(graphics.regions[0], c.expected) << "transform " << c.transform << " at " << c.x << ", " << c.y;
	}
}

TEST_F(DrawingInterface, RegionsOutsideTheClipAndInvalidTransformsDrawNothing)
{
	graphics.DrawRegion(&picture, 0, 0, 40, 20, 0, 60, 60, 0);   // ends at the clip's left edge
	graphics.DrawRegion(&picture, 0, 0, 40, 20, 0, 300, 60, 0);  // starts at its right edge
	graphics.DrawRegion(&picture, 0, 0, 40, 20, 5, 120, 10, 0);  // turned: 40 high, ends at the top edge
	graphics.DrawRegion(&picture, 0, 0, 40, 20, 8, 120, 60, 0);
	graphics.DrawRegion(&picture, 0, 0, 40, 20, -1, 120, 60, 0);
	graphics.DrawRegion(nullptr, 0, 0, 40, 20, 0, 120, 60, 0);
	EXPECT_TRUE(graphics.regions.empty());
}

TEST_F(DrawingInterface, ImageAnchorsMoveItsReferencePoint)
{
	kestra::CKestraMutableImage image(31, 21, 16);
	const struct
	{
		int anchor, x, y;
	} cases[] = {{20, 200, 100}, {0, 200, 100}, {1 | 2, 185, 90}, {8 | 32, 169, 79}, {1 | 32, 185, 79}, {8 | 2, 169, 90}};
	for (const auto& c : cases)
	{
		graphics.regions.clear();
		graphics.DrawImage(&image, 200, 100, c.anchor);
		ASSERT_EQ(graphics.regions.size(), 1u);
		EXPECT_EQ(graphics.regions[0], (Region{0, 0, 31, 21, 0, c.x, c.y})) << "anchor " << c.anchor;
	}
}

TEST_F(DrawingInterface, SoftwareClipStaysInsideTheTargetAndItsSlotRestoresIt)
{
	graphics.SetClip(-10, -5, 600, 400);
	EXPECT_EQ(graphics.GetClip().left, 0);
	EXPECT_EQ(graphics.GetClip().top, 0);
	EXPECT_EQ(graphics.GetClip().right, 480);
	EXPECT_EQ(graphics.GetClip().bottom, 320);

	graphics.SetClip(7, 9, 30, 40);
	graphics.SaveClip();
	graphics.SetClip(0, 0, 1, 1);
	graphics.LoadClip();
	EXPECT_EQ(graphics.GetClip().left, 7);
	EXPECT_EQ(graphics.GetClip().top, 9);
	EXPECT_EQ(graphics.GetClip().right, 37);
	EXPECT_EQ(graphics.GetClip().bottom, 49);
}

TEST(LineClipper, CutsSegmentsToTheRectangle)
{
	const int rect[4] = {10, 20, 100, 50}; // columns 10 to 109, rows 20 to 69
	const struct
	{
		int line[4];
		int result;
		int clipped[4];
	} cases[] = {
		{{30, 30, 60, 40}, 1, {30, 30, 60, 40}},     // inside: unchanged
		{{0, 10, 200, 15}, 0, {}},                   // wholly above
		{{0, 30, 300, 30}, 1, {10, 30, 109, 30}},    // across: first and last column
		{{50, 0, 50, 100}, 1, {50, 20, 50, 69}},     // down through: first and last row
		{{0, 20, 100, 70}, 1, {10, 25, 100, 69}},     // slanted: in on the left edge, out at the bottom
		{{200, 90, 150, 80}, 0, {}},                 // wholly below and right
		{{109, 69, 109, 69}, 1, {109, 69, 109, 69}}, // the last pixel itself
		{{110, 30, 120, 40}, 0, {}},                 // right of the last column
	};
	for (const auto& c : cases)
	{
		int line[4] = {c.line[0], c.line[1], c.line[2], c.line[3]};
		ASSERT_EQ(ClipLine(rect, line), c.result) << c.line[0] << "," << c.line[1] << " " << c.line[2] << "," << c.line[3];
		if (c.result)
		{
			EXPECT_EQ(std::vector<int>(line, line + 4), std::vector<int>(c.clipped, c.clipped + 4))
				<< c.line[0] << "," << c.line[1] << " " << c.line[2] << "," << c.line[3];
		}
	}
}

TEST_F(DrawingInterface, LinesAndRectanglesReachTheDrawingObjectClipped)
{
	graphics.DrawLine(50, 100, 400, 100);
	graphics.DrawLine(120, 10, 140, 20); // above the clip
	graphics.DrawRect(150, 60, 200, 40);
	const std::vector<std::vector<int>> expected = {
		{100, 100, 299, 100},                                              // the line
		{150, 60, 299, 60},   {150, 100, 299, 100}, {150, 60, 150, 100}, // the rectangle's top, bottom, left;
	};                                                                   // its right side at x 350 is outside
	EXPECT_EQ(graphics.lines, expected);
}
