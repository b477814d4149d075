// The text nodes drawn by the real OpenGL ES driver with the GUI's built-in font: the text node centred
// where its point is seen, the billboard text inside its world-size box, unmirrored, with its gradient.
#include "../video/gles/GLESDriverTestSupport.h"
#include "CSceneManager.h"
#include "ICameraSceneNode.h"
#include "IGUIEnvironment.h"
#include "ITextSceneNode.h"
#include "SeenByHand.h"

#include <map>

namespace zaz
{
namespace test
{
namespace
{
//! The pixels that are not the background: their bounds and per-row and per-column counts.
struct SLit
{
	int minX = 100000, minY = 100000, maxX = -1, maxY = -1, count = 0;
	std::map<int, int> rows, columns;
};

class TextNodesOnTheRealDriver : public GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		if (!Driver)
			return;
		Gui = gui::createGUIEnvironment(FileSystem, Driver, nullptr);
		Smgr = new scene::CSceneManager(Driver, FileSystem, nullptr, nullptr, Gui);
		// Looking down +Z with up +Y: world +X is on the viewer's left.
		Smgr->addCameraSceneNode(nullptr, {0, 0, -50}, {0, 0, 0});
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		if (Gui)
			Gui->drop();
		GLESDriverTest::TearDown();
	}

	SLit drawAndFindLit()
	{
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 0));
		Smgr->drawAll();
		Driver->endScene();
		frame();
		SLit lit;
		for (int y = 0; y < 480; ++y)
			for (int x = 0; x < 320; ++x)
			{
				const Pixel p = pixel(x, y);
				if (p.R + p.G + p.B < 60)
					continue;
				lit.minX = std::min(lit.minX, x), lit.maxX = std::max(lit.maxX, x);
				lit.minY = std::min(lit.minY, y), lit.maxY = std::max(lit.maxY, y);
				++lit.count, ++lit.rows[y], ++lit.columns[x];
			}
		return lit;
	}

	gui::IGUIEnvironment* Gui = nullptr;
	scene::CSceneManager* Smgr = nullptr;
};

TEST_F(TextNodesOnTheRealDriver, TextIsCentredWhereItsPointIsSeen)
{
	Smgr->addTextSceneNode(Gui->getBuiltInFont(), L"LL", video::SColor(255, 255, 255, 255), nullptr, {10, 5, 0});
	const SLit lit = drawAndFindLit();
	ASSERT_GT(lit.count, 10);
	// The 2D pass draws on the screen the player holds, turned from the rendering's portrait frame: its
	// text is centred where the point is seen all the same.
	const SSeen at = seenAt(-10, 5, 50);
	EXPECT_NEAR((lit.minX + lit.maxX) / 2.0, at.x, 2.5);
	EXPECT_NEAR((lit.minY + lit.maxY) / 2.0, at.y, 2.5);
	EXPECT_LT(lit.maxX - lit.minX, 40) << "the font's own pixel size";
}

TEST_F(TextNodesOnTheRealDriver, BillboardTextFillsItsBoxUnmirroredFromTopColourToBottomColour)
{
	Smgr->addBillboardTextSceneNode(Gui->getBuiltInFont(), L"L", nullptr, {20, 20}, {0, 0, 0}, -1,
	                                video::SColor(255, 255, 0, 0), video::SColor(255, 0, 0, 255));
	const SLit lit = drawAndFindLit();
	ASSERT_GT(lit.count, 50);
	const SSeen topLeft = seenAt(-10, 10, 50), bottomRight = seenAt(10, -10, 50);
	EXPECT_GE(lit.minX, topLeft.x - 1);
	EXPECT_GE(lit.minY, topLeft.y - 1);
	EXPECT_LE(lit.maxX, bottomRight.x + 1);
	EXPECT_LE(lit.maxY, bottomRight.y + 1);
	EXPECT_GT(lit.maxY - lit.minY, (bottomRight.y - topLeft.y) / 3) << "the glyph's cell is stretched over the box";
	// An 'L': its stem is the leftmost column, its foot the lowest row.
	EXPECT_GT(lit.columns.begin()->second, lit.columns.rbegin()->second * 2) << "mirrored left to right, or a neighbouring glyph shows at the edge";
	EXPECT_GT(lit.rows.rbegin()->second, lit.rows.begin()->second * 2) << "upside down";
	const Pixel top = pixel(lit.minX + 1, lit.minY + 1), bottom = pixel(lit.minX + 1, lit.maxY - 1);
	EXPECT_GT(top.R, top.B) << "top colour red";
	EXPECT_GT(bottom.B, bottom.R) << "bottom colour blue";
}
} // namespace
} // namespace test
} // namespace zaz
