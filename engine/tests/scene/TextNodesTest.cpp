// The text node and the billboard text node on the null driver, with fonts of the tests' own: where the
// text is drawn, the glyph quads with their texture corners and gradient, their layout facing the camera,
// and glyphs or widths the font cannot give.
#include "../LogCapture.h"
#include "CBillboardTextSceneNode.h"
#include "CGUISpriteBank.h"
#include "CMeshBuffer.h"
#include "CTextSceneNode.h"
#include "ICameraSceneNode.h"
#include "IGUIFontBitmap.h"
#include "ISceneCollisionManager.h"
#include "SMesh.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
//! A bitmap font over a sprite bank: each character maps to a sprite number (unknown ones to 999), with a
//! kerning of its own; it records what it is asked to draw.
class TableFont : public gui::IGUIFontBitmap
{
public:
	TableFont() : Bank(new gui::CGUISpriteBank(nullptr)) {}
	~TableFont() override { Bank->drop(); }

	void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter, bool vcenter,
	          const core::rect<s32>* clip) override
	{
		Drawn.push_back({text, position, color, hcenter && vcenter && !clip});
	}
	void draw(const c8*, const core::rect<s32>&, video::SColor, bool, bool, const core::rect<s32>*) override {}
	void drawInTexture(const wchar_t*, video::ITexture*, core::rect<s32>, video::SColor, bool, bool) override {}
	void drawInTexture(const c8*, video::ITexture*, core::rect<s32>, video::SColor, bool, bool) override {}
	core::dimension2d<s32> getDimension(const wchar_t*) const override { return {}; }
	core::dimension2d<s32> getDimension(const c8*) const override { return {}; }
	s32 getCharacterFromPos(const wchar_t*, s32) const override { return -1; }
	void setKerningWidth(s32) override {}
	void setKerningHeight(s32) override {}
	void setBorder(u32, video::SColor) override {}
	s32 getKerningWidth(const wchar_t* thisChar, const wchar_t*) const override
	{
		const auto found = thisChar ? Kerning.find(*thisChar) : Kerning.end();
		return found == Kerning.end() ? 0 : found->second;
	}
	s32 getKerningHeight() const override { return 0; }
	void setTracking(s32) override {}
	s32 getTracking() const override { return 0; }
	gui::IGUISpriteBank* getSpriteBank() const override { return Bank; }
	u32 getSpriteNoFromChar(const wchar_t* c) const override
	{
		const auto found = Sprites.find(*c);
		return found == Sprites.end() ? 999 : found->second;
	}

	//! A sprite of one frame on page texture, rectangle r.
	void addGlyph(wchar_t c, u32 texture, const core::rect<s32>& r)
	{
		Sprites[c] = Bank->getSprites().size();
		gui::SGUISprite sprite;
		sprite.Frames.push_back(gui::SGUISpriteFrame{texture, Bank->getPositions().size()});
		Bank->getSprites().push_back(sprite);
		Bank->getPositions().push_back(r);
	}

	struct SDraw
	{
		std::wstring text;
		core::rect<s32> position;
		video::SColor color;
		bool centredUnclipped;
	};
	gui::CGUISpriteBank* Bank;
	std::map<wchar_t, u32> Sprites;
	std::map<wchar_t, s32> Kerning;
	std::vector<SDraw> Drawn;
};

//! Pages 64 x 32 and 128 x 64; 'A' 10 wide on page 0, 'B' 30 wide on page 1, 'Z' of no width.
TableFont* twoPageFont()
{
	TableFont* font = new TableFont();
	for (const core::dimension2d<s32>& size : {core::dimension2d<s32>(64, 32), core::dimension2d<s32>(128, 64)})
	{
		video::ITexture* page = new FakeTexture("page", size);
		font->Bank->addTexture(page);
		page->drop();
	}
	font->addGlyph(L'A', 0, core::rect<s32>(0, 0, 10, 16));
	font->addGlyph(L'B', 1, core::rect<s32>(2, 4, 32, 20));
	font->addGlyph(L'Z', 0, core::rect<s32>(5, 5, 5, 9));
	return font;
}

typedef scene::CMeshBuffer<video::S3DVertex> CQuads;

const CQuads& page(const scene::CBillboardTextSceneNode* node, u32 i)
{
	return *static_cast<const CQuads*>(node->getMesh()->getMeshBuffer(i));
}

void expectNear(const core::vector3df& actual, const core::vector3df& expected, const char* what)
{
	EXPECT_NEAR(actual.X, expected.X, 1e-4) << what;
	EXPECT_NEAR(actual.Y, expected.Y, 1e-4) << what;
	EXPECT_NEAR(actual.Z, expected.Z, 1e-4) << what;
}

class TextNodes : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Font = twoPageFont();
		// Looking down +Z with up +Y: world +X is on the viewer's left, so text runs towards -X.
		Camera = Scene.Smgr->addCameraSceneNode(nullptr, {0, 0, -50}, {0, 0, 0});
	}
	void TearDown() override { Font->drop(); }

	scene::CBillboardTextSceneNode* billboard(const wchar_t* text, const core::dimension2df& size = {50, 10})
	{
		return static_cast<scene::CBillboardTextSceneNode*>(Scene.Smgr->addBillboardTextSceneNode(
		    Font, text, nullptr, size, {0, 0, 0}, -1, Top, Bottom));
	}

	SceneFixture Scene;
	TableFont* Font = nullptr;
	scene::ICameraSceneNode* Camera = nullptr;
	const video::SColor Top{255, 250, 0, 0}, Bottom{255, 0, 0, 250};
};

TEST_F(TextNodes, BillboardTextCutsOneQuadPerCharacterFromItsPageWithTheGradient)
{
	scene::CBillboardTextSceneNode* node = billboard(L"ABA");
	ASSERT_EQ(node->getMaterialCount(), 2u);
	ASSERT_EQ(page(node, 0).Vertices.size(), 8u);
	ASSERT_EQ(page(node, 1).Vertices.size(), 4u);
	EXPECT_EQ(node->getMaterial(1)->getTexture(0), Font->Bank->getTexture(1));
	EXPECT_EQ(node->getMaterial(0)->MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	EXPECT_FALSE(node->getMaterial(0)->getFlag(video::EMF_ZWRITE_ENABLE));

	// 'B' on the 128 x 64 page from (2, 4) to (32, 20), at the texels' edges.
	const video::S3DVertex* b = page(node, 1).Vertices.const_pointer();
	const core::vector2d<f32> corners[4] = {{32.0f / 128, 20.0f / 64}, {32.0f / 128, 4.0f / 64},
	                                         {2.0f / 128, 4.0f / 64},   {2.0f / 128, 20.0f / 64}};
	for (u32 k = 0; k < 4; ++k)
		EXPECT_EQ(b[k].TCoords, corners[k]) << k;
	EXPECT_EQ(b[0].Color, Bottom);
	EXPECT_EQ(b[1].Color, Top);
	EXPECT_EQ(b[2].Color, Top);
	EXPECT_EQ(b[3].Color, Bottom);
	const u16 second[6] = {4, 6, 5, 4, 7, 6};
	for (u32 k = 0; k < 6; ++k)
		EXPECT_EQ(page(node, 0).Indices[6 + k], second[k]) << "the second 'A' continues page 0";

	node->setColor(video::SColor(255, 1, 2, 3));
	for (u32 k = 0; k < 4; ++k)
		EXPECT_EQ(b[k].Color, video::SColor(255, 1, 2, 3));
	node->setText(L"B");
	const video::S3DVertex* again = page(node, 1).Vertices.const_pointer();
	EXPECT_EQ(again[0].Color, Bottom);
	EXPECT_EQ(again[1].Color, Top);
	EXPECT_EQ(page(node, 0).Vertices.size(), 0u);
}

TEST_F(TextNodes, BillboardTextSpansItsWidthCentredWithSharesByGlyphWidth)
{
	scene::CBillboardTextSceneNode* node = billboard(L"ABA");
	Scene.Smgr->drawAll();
	// Widths 10, 30, 10 of 50 units: 'A' from x 25 to 15, 'B' 15 to -15, 'A' -15 to -25 (screen left to
	// right), 5 above and below the node.
	const video::S3DVertex* a = page(node, 0).Vertices.const_pointer();
	const video::S3DVertex* b = page(node, 1).Vertices.const_pointer();
	expectNear(a[0].Pos, {15, -5, 0}, "'A' right bottom");
	expectNear(a[1].Pos, {15, 5, 0}, "'A' right top");
	expectNear(a[2].Pos, {25, 5, 0}, "'A' left top");
	expectNear(b[0].Pos, {-15, -5, 0}, "'B' right bottom");
	expectNear(b[2].Pos, {15, 5, 0}, "'B' left top");
	expectNear(a[4].Pos, {-25, -5, 0}, "second 'A' right bottom");
	EXPECT_EQ(a[0].Normal, core::vector3df(0, 0, -1));
	expectNear(node->getBoundingBox().MinEdge, {-25, -5, 0}, "box");
	expectNear(node->getBoundingBox().MaxEdge, {25, 5, 0}, "box");

	// Looking straight along the up vector the axis comes from the up vector with x and y exchanged.
	Camera->setPosition({0, -50, 0});
	Camera->setTarget({0, 0, 0});
	Camera->setUpVector({0, 1, 0});
	Camera->updateAbsolutePosition(false);
	Scene.Smgr->drawAll();
	EXPECT_NEAR(std::fabs(a[0].Pos.X - a[2].Pos.X), 10, 1e-4);
	EXPECT_TRUE(std::isfinite(a[0].Pos.Z));
}

TEST_F(TextNodes, GlyphsTheFontCannotGiveGetNoQuadAndWidthsOfNothingNoNumbers)
{
	// A sprite that points at a page and a rectangle the bank does not have, and a character without sprite.
	Font->addGlyph(L'P', 5, core::rect<s32>(0, 0, 8, 8));
	Font->addGlyph(L'R', 0, core::rect<s32>(0, 0, 8, 8));
	Font->Bank->getSprites().getLast().Frames[0].RectIndex = 99;
	scene::CBillboardTextSceneNode* node = billboard(L"P?RA");
	Scene.Smgr->drawAll();
	ASSERT_EQ(page(node, 0).Vertices.size(), 4u) << "only the 'A'";
	expectNear(page(node, 0).Vertices[0].Pos, {-25, -5, 0}, "the whole width is the 'A's");

	for (const wchar_t* text : {L"ZZ", L""})
	{
		node->setText(text);
		Scene.Smgr->drawAll();
		for (u32 v = 0; v < page(node, 0).Vertices.size(); ++v)
			EXPECT_TRUE(std::isfinite(page(node, 0).Vertices[v].Pos.X)) << v;
		EXPECT_TRUE(std::isfinite(node->getBoundingBox().MinEdge.X));
	}
}

TEST_F(TextNodes, BillboardTextWithoutABitmapFontKeepsItsTextAndDrawsNothing)
{
	LogCapture log;
	class VectorFont : public TableFont
	{
	public:
		gui::EGUI_FONT_TYPE getType() const override { return gui::EGFT_VECTOR; }
	};
	VectorFont* vector = new VectorFont();
	scene::CBillboardTextSceneNode node(-1, vector, L"text", {0, 0, 0}, {0, 0}, Top, Bottom);
	vector->drop();
	EXPECT_EQ(node.getMaterialCount(), 0u);
	EXPECT_EQ(node.getMesh(), nullptr);
	EXPECT_EQ(node.getSize(), core::dimension2df(1, 1));
	ASSERT_EQ(log.Lines.size(), 1u);
	EXPECT_EQ(log.Lines[0], "Sorry, CBillboardTextSceneNode does not support this font type");
	EXPECT_EQ(Scene.Smgr->addBillboardTextSceneNode(nullptr, L"x"), nullptr);
	EXPECT_EQ(Scene.Smgr->addTextSceneNode(nullptr, L"x"), nullptr);
}

TEST_F(TextNodes, TextNodeIsDrawnCentredOnWhereItsPointIsSeenAndNowhereBehind)
{
	scene::ITextSceneNode* text =
	    Scene.Smgr->addTextSceneNode(Font, L"hello", video::SColor(255, 1, 2, 3), nullptr, {10, 5, 0});
	ASSERT_NE(text, nullptr);
	EXPECT_EQ(text->getType(), scene::ESNT_TEXT);
	EXPECT_EQ(text->getAutomaticCulling(), scene::EAC_OFF);
	Scene.Smgr->drawAll();
	ASSERT_EQ(Font->Drawn.size(), 1u);
	const core::position2d<s32> seen =
	    Scene.Smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition({10, 5, 0}, Camera);
	EXPECT_LT(seen.X, 240) << "+X is on the left";
	EXPECT_EQ(Font->Drawn[0].text, L"hello");
	EXPECT_EQ(Font->Drawn[0].position, core::rect<s32>(seen.X, seen.Y, seen.X + 1, seen.Y + 1));
	EXPECT_TRUE(Font->Drawn[0].centredUnclipped);
	EXPECT_EQ(Font->Drawn[0].color, video::SColor(255, 1, 2, 3));

	text->setText(nullptr);
	text->setPosition({0, 0, -100});
	text->updateAbsolutePosition(false);
	Scene.Smgr->drawAll();
	ASSERT_EQ(Font->Drawn.size(), 2u);
	EXPECT_EQ(Font->Drawn[1].text, L"");
	EXPECT_EQ(Font->Drawn[1].position.UpperLeftCorner, core::position2d<s32>(-10000, -10000)) << "behind: off screen";

	text->setVisible(false);
	Scene.Smgr->drawAll();
	EXPECT_EQ(Font->Drawn.size(), 2u);
}
} // namespace
} // namespace test
} // namespace zaz
