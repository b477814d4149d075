// The skin: the defaults of its looks, out-of-range values, and the fills its panes are made of, recorded
// from the driver.
#include "CGUISkin.h"
#include "GUITestSupport.h"
#include "IAttributes.h"
#include "IGUIFontBitmap.h"

namespace zaz
{
namespace test
{
namespace
{
using gui::CGUISkin;

//! (alpha, red, green, blue) as one 0xAARRGGBB word.
u32 argb(video::SColor c) { return c.toA8R8G8B8(); }

// The checks compare the environment's skin with the built-in font, because the skin takes both
// its default font and its icon sprites from there.
TEST_F(GUITest, DefaultSkinIsMetallicWithTheBuiltInFontAndItsIcons)
{
	gui::IGUISkin* skin = Environment->getSkin();
	ASSERT_NE(skin, nullptr);
	EXPECT_EQ(skin->getType(), gui::EGST_WINDOWS_METALLIC);
	gui::IGUIFont* font = Environment->getBuiltInFont();
	ASSERT_NE(font, nullptr);
	EXPECT_EQ(skin->getFont(gui::EGDF_DEFAULT), font);
	// Empty slots answer the default font.
	EXPECT_EQ(skin->getFont(gui::EGDF_TOOLTIP), font);
	// The cast is unchecked, so this line holds only while the built-in font is a bitmap font.
	EXPECT_EQ(skin->getSpriteBank(), static_cast<gui::IGUIFontBitmap*>(font)->getSpriteBank());
	EXPECT_EQ(skin->getIcon(gui::EGDI_WINDOW_MAXIMIZE), 225u);
	EXPECT_EQ(skin->getIcon(gui::EGDI_WINDOW_RESIZE), 242u);
	EXPECT_EQ(skin->getIcon(gui::EGDI_MENU_MORE), 232u);
	EXPECT_EQ(skin->getIcon(gui::EGDI_DIRECTORY), 246u);
	EXPECT_STREQ(skin->getDefaultText(gui::EGDT_WINDOW_RESTORE), L"Restore");
}

TEST(Skin, ColumnsOfColoursAndSizesFollowTheType)
{
	// There are only two columns of defaults: classic and metallic share one, burning and unknown
	// share the other. A menu height is thus 30 or 48.
	const struct
	{
		gui::EGUI_SKIN_TYPE Type;
		u32 Face;
		u32 ToolTipBackground;
		s32 MenuHeight;
		s32 TextDistanceY;
	} cases[] = {{gui::EGST_WINDOWS_CLASSIC, 0x65d2d2d2, 0xc8ffffe1, 30, 0},
	             {gui::EGST_WINDOWS_METALLIC, 0x65d2d2d2, 0xc8ffffe1, 30, 0},
	             {gui::EGST_BURNING_SKIN, 0xc0cbd2d9, 0xc0cbd2d9, 48, 2},
	             {gui::EGST_UNKNOWN, 0xc0cbd2d9, 0xc0cbd2d9, 48, 2}};
	for (const auto& c : cases)
	{
		// No driver is needed as long as nothing is drawn. The skin is reference counted, so it is
		// released with drop() and not with delete.
		CGUISkin* skin = new CGUISkin(c.Type, nullptr);
		EXPECT_EQ(argb(skin->getColor(gui::EGDC_3D_FACE)), c.Face) << c.Type;
		EXPECT_EQ(argb(skin->getColor(gui::EGDC_TOOLTIP_BACKGROUND)), c.ToolTipBackground) << c.Type;
		EXPECT_EQ(skin->getSize(gui::EGDS_MENU_HEIGHT), c.MenuHeight) << c.Type;
		EXPECT_EQ(skin->getSize(gui::EGDS_TEXT_DISTANCE_Y), c.TextDistanceY) << c.Type;
		EXPECT_EQ(skin->getType(), c.Type);
		skin->drop();
	}
}

TEST(Skin, ValuesOutOfRangeAnswerNeutrallyAndAreIgnored)
{
	CGUISkin* skin = new CGUISkin(gui::EGST_WINDOWS_CLASSIC, nullptr);
	// 21 is the first colour index past the end. The much larger index shows that the range is
	// checked as a whole and not just at its edge.
	EXPECT_EQ(argb(skin->getColor(static_cast<gui::EGUI_DEFAULT_COLOR>(21))), 0u);
	EXPECT_EQ(argb(skin->getColor(static_cast<gui::EGUI_DEFAULT_COLOR>(1000000))), 0u);
	skin->setColor(static_cast<gui::EGUI_DEFAULT_COLOR>(21), video::SColor(1, 2, 3, 4));
	EXPECT_EQ(skin->getSize(static_cast<gui::EGUI_DEFAULT_SIZE>(10)), 0);
	EXPECT_EQ(skin->getIcon(static_cast<gui::EGUI_DEFAULT_ICON>(23)), 0u);
	// Texts differ from colours, sizes and icons: an unknown index answers a usable word instead
	// of zero or null.
	EXPECT_STREQ(skin->getDefaultText(static_cast<gui::EGUI_DEFAULT_TEXT>(8)), L"OK");
	// A null text is stored as an empty one, so callers can read the result without a null check.
	// EXPECT_STREQ tells null and empty apart.
	skin->setDefaultText(gui::EGDT_MSG_BOX_YES, nullptr);
	EXPECT_STREQ(skin->getDefaultText(gui::EGDT_MSG_BOX_YES), L"");

	skin->drop();
}

TEST_F(GUITest, FontSlotsHoldReferencesAndFallBackToTheDefault)
{
	CGUISkin* skin = new CGUISkin(gui::EGST_WINDOWS_CLASSIC, Driver);
	gui::IGUIFont* font = Environment->getBuiltInFont();
	// Counted relative to the start, since the environment already holds references of its own.
	const s32 before = font->getReferenceCount();
	skin->setFont(font, gui::EGDF_DEFAULT);
	EXPECT_EQ(font->getReferenceCount(), before + 1);
	// Setting the same font again must leave the count balanced: one reference per slot, not one
	// per call.
	skin->setFont(font, gui::EGDF_DEFAULT);
	EXPECT_EQ(font->getReferenceCount(), before + 1);
	EXPECT_EQ(skin->getFont(gui::EGDF_MENU), font);
	EXPECT_EQ(skin->getFont(static_cast<gui::EGUI_DEFAULT_FONT>(7)), font);
	// Clearing a slot outside the range must not reach the default slot, which the next line
	// reads.
	skin->setFont(nullptr, static_cast<gui::EGUI_DEFAULT_FONT>(7));
	EXPECT_EQ(skin->getFont(gui::EGDF_DEFAULT), font);
	skin->drop();
	EXPECT_EQ(font->getReferenceCount(), before);
}

// Draws with a fresh skin of a given type and hands back what the driver recorded.
class SkinDrawing : public GUITest
{
protected:
	// The callback is a plain function pointer, so the lambdas passed in cannot capture anything.
	// The calls are returned as a copy, which a later clear() does not touch.
	std::vector<DrawCall> drawn(gui::EGUI_SKIN_TYPE type, void (*draw)(gui::IGUISkin*))
	{
		CGUISkin* skin = new CGUISkin(type, Driver);
		Driver->Calls.clear();
		draw(skin);
		skin->drop();
		return Driver->Calls;
	}
};

TEST_F(SkinDrawing, ClassicButtonPaneIsFourFillsAndMetallicShadesItsFace)
{
	auto pane = [](gui::IGUISkin* skin) {
		skin->draw3DButtonPaneStandard(nullptr, core::rect<s32>(0, 0, 10, 10), nullptr);
	};
	const std::vector<DrawCall> classic = drawn(gui::EGST_WINDOWS_CLASSIC, pane);
	// Each fill covers most of the one before, and what stays visible forms the edges. The 9 by 9
	// highlight leaves the dark colour only in column 9 and row 9; the last fill leaves the shadow
	// in column 8 and row 8.
	const core::rect<s32> expected[] = {{0, 0, 10, 10}, {0, 0, 9, 9}, {1, 1, 9, 9}, {1, 1, 8, 8}};
	const u32 colours[] = {0x65323232, 0x65ffffff, 0x65828282, 0x65d2d2d2};
	ASSERT_EQ(classic.size(), 4u);
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(classic[i].Kind, DrawCall::FILL);
		EXPECT_EQ(classic[i].Rect, expected[i]) << i;
		EXPECT_EQ(argb(classic[i].Colors[0]), colours[i]) << i;
	}

	const std::vector<DrawCall> metallic = drawn(gui::EGST_WINDOWS_METALLIC, pane);
	ASSERT_EQ(metallic.size(), 4u);
	// Metallic replaces only the last fill. The four colours of a shade run upper left, upper
	// right, lower left, lower right.
	ASSERT_EQ(metallic[3].Kind, DrawCall::SHADE);
	EXPECT_EQ(metallic[3].Rect, core::rect<s32>(1, 1, 8, 8));
	// 210 + (50 - 210) x 0.6 = 114 below; the face above.
	const u32 shade[] = {0x65d2d2d2, 0x65d2d2d2, 0x65727272, 0x65727272};
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(argb(metallic[3].Colors[i]), shade[i]) << i;
}

TEST_F(SkinDrawing, BurningButtonPaneIsASunkenPaneOfTheLightenedWindowColour)
{
	const std::vector<DrawCall> calls = drawn(gui::EGST_BURNING_SKIN, [](gui::IGUISkin* skin) {
		skin->draw3DButtonPaneStandard(nullptr, core::rect<s32>(0, 0, 10, 10), nullptr);
	});
	ASSERT_EQ(calls.size(), 5u);
	// The pane is first grown by one pixel on each side, so it reaches outside the rectangle
	// passed in.
	EXPECT_EQ(calls[0].Rect, core::rect<s32>(-1, -1, 11, 11));
	// The background fill comes last, one pixel inside the original rectangle. Its channels are
	// cut and not rounded: 241.5 becomes 241, which is 0xf1.
	EXPECT_EQ(calls[4].Rect, core::rect<s32>(1, 1, 9, 9));
	// 240 + 15 x 0.1 = 241.5 on every channel.
	EXPECT_EQ(argb(calls[4].Colors[0]), 0xf1f1f1f1u);
}

TEST_F(SkinDrawing, WindowBackgroundReturnsItsTitleBarAndShadesItOnlyWhenAsked)
{
	// drawn() is not used here because the returned rectangle is needed too.
	gui::IGUISkin* skin = new CGUISkin(gui::EGST_WINDOWS_METALLIC, Driver);
	Driver->Calls.clear();
	const core::rect<s32> bar =
	    skin->draw3DWindowBackground(nullptr, false, video::SColor(255, 200, 0, 100), core::rect<s32>(0, 0, 200, 100));
	// The title bar's place is returned even when the bar is not drawn, so a caller can lay out
	// its title either way.
	EXPECT_EQ(bar, core::rect<s32>(2, 2, 198, 19));
	EXPECT_EQ(Driver->Calls.size(), 7u);
	Driver->Calls.clear();
	skin->draw3DWindowBackground(nullptr, true, video::SColor(255, 200, 0, 100), core::rect<s32>(0, 0, 200, 100));
	// Drawing the title bar adds exactly one call after the same seven. The assertion must stop
	// the test here, or index 7 could lie past the end.
	ASSERT_EQ(Driver->Calls.size(), 8u);
	const DrawCall& title = Driver->Calls[7];
	EXPECT_EQ(title.Rect, core::rect<s32>(2, 2, 198, 19));
	// Darker towards the right: 200 x 0.2 = 40, 255 stays, 100 x 0.2 = 20.
	EXPECT_EQ(argb(title.Colors[0]), 0xffc80064u);
	EXPECT_EQ(argb(title.Colors[1]), 0xff280014u);
	EXPECT_EQ(argb(title.Colors[2]), 0xffc80064u);
	EXPECT_EQ(argb(title.Colors[3]), 0xff280014u);
	skin->drop();
}

TEST_F(SkinDrawing, SunkenPaneFillsAndTabBodyHeights)
{
	const std::vector<DrawCall> flat = drawn(gui::EGST_WINDOWS_CLASSIC, [](gui::IGUISkin* skin) {
		// Flat and without a background fill: the colour passed in is unused, and only the top,
		// left, right and bottom lines are drawn, each one pixel thick.
		skin->draw3DSunkenPane(nullptr, video::SColor(255, 1, 2, 3), true, false, core::rect<s32>(0, 0, 20, 10));
	});
	const core::rect<s32> lines[] = {{0, 0, 20, 1}, {0, 0, 1, 10}, {19, 0, 20, 10}, {0, 9, 20, 10}};
	ASSERT_EQ(flat.size(), 4u);
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(flat[i].Rect, lines[i]) << i;

	const std::vector<DrawCall> body = drawn(gui::EGST_WINDOWS_CLASSIC, [](gui::IGUISkin* skin) {
		// A height of -1 leaves the tab height to the skin. The body then starts at 32 and stays
		// one pixel clear of the other three sides.
		skin->draw3DTabBody(nullptr, false, true, core::rect<s32>(0, 0, 100, 100), nullptr, -1);
	});
	ASSERT_EQ(body.size(), 1u);
	EXPECT_EQ(body[0].Rect, core::rect<s32>(1, 32, 99, 99));
}

TEST_F(SkinDrawing, TabButtonsOnTopAndBelowAndTheBurningToolBar)
{
	const u32 highlight = 0x65ffffff, face = 0x65d2d2d2, shadow = 0x65828282, dark = 0x65323232;
	const struct
	{
		gui::EGUI_ALIGNMENT Alignment;
		// The lower tab is the upper one mirrored, so the dark line that began at 2 ends at 18.
		// Its face, shadow and dark fills start at -1, one pixel above the rectangle.
		core::rect<s32> Rects[5];
	} tabs[] = {{gui::EGUIA_UPPERLEFT, {{1, 0, 38, 1}, {0, 1, 1, 20}, {1, 1, 38, 20}, {38, 1, 39, 20}, {39, 2, 40, 20}}},
	            {gui::EGUIA_LOWERRIGHT,
	             {{1, 19, 38, 20}, {0, 0, 1, 19}, {1, -1, 38, 19}, {38, -1, 39, 19}, {39, -1, 40, 18}}}};
	const u32 colours[] = {highlight, highlight, face, shadow, dark};
	for (const auto& tab : tabs)
	{
		CGUISkin* skin = new CGUISkin(gui::EGST_WINDOWS_CLASSIC, Driver);
		Driver->Calls.clear();
		skin->draw3DTabButton(nullptr, true, core::rect<s32>(0, 0, 40, 20), nullptr, tab.Alignment);
		// Dropped before the assertion, which would leave the function on failure and leak the
		// skin.
		skin->drop();
		ASSERT_EQ(Driver->Calls.size(), 5u) << tab.Alignment;
		for (int i = 0; i < 5; ++i)
		{
			EXPECT_EQ(Driver->Calls[i].Rect, tab.Rects[i]) << tab.Alignment << " fill " << i;
			EXPECT_EQ(argb(Driver->Calls[i].Colors[0]), colours[i]) << tab.Alignment << " fill " << i;
		}
	}

	// The burning tool bar: its bottom line, then face to shadow from left to right with both made opaque.
	const std::vector<DrawCall> bar = drawn(gui::EGST_BURNING_SKIN, [](gui::IGUISkin* skin) {
		skin->draw3DToolBar(nullptr, core::rect<s32>(0, 0, 40, 20), nullptr);
	});
	ASSERT_EQ(bar.size(), 2u);
	EXPECT_EQ(bar[0].Rect, core::rect<s32>(0, 19, 40, 20));
	EXPECT_EQ(argb(bar[0].Colors[0]), 0x50e4e8f1u);
	ASSERT_EQ(bar[1].Kind, DrawCall::SHADE);
	EXPECT_EQ(bar[1].Rect, core::rect<s32>(0, 0, 40, 20));
	// Both ends of the shade get alpha 0xf0, in place of the face's 0xc0 and the shadow's 0x50.
	// The bottom line above keeps 0x50.
	const u32 corners[] = {0xf0cbd2d9, 0xf0e4e8f1, 0xf0cbd2d9, 0xf0e4e8f1};
	for (int i = 0; i < 4; ++i)
		EXPECT_EQ(argb(bar[1].Colors[i]), corners[i]) << i;
}

TEST_F(SkinDrawing, IconsAreDrawnCentredFromTheBank)
{
	gui::IGUISkin* skin = Environment->getSkin();
	Driver->Calls.clear();
	skin->drawIcon(nullptr, gui::EGDI_WINDOW_CLOSE, core::position2d<s32>(50, 50));
	ASSERT_EQ(Driver->Calls.size(), 1u);
	const DrawCall& icon = Driver->Calls[0];
	// The icon cells are 7 by 10 pixels: centred, the cell starts 3 left and 5 above.
	EXPECT_EQ(icon.Rect.UpperLeftCorner, core::position2d<s32>(47, 45));
	EXPECT_EQ(argb(icon.Colors[0]), 0xff000000u);
	// getIcon() answers 0 for this index, but drawIcon() must draw nothing rather than sprite 0,
	// so the number of calls stays at one.
	skin->drawIcon(nullptr, static_cast<gui::EGUI_DEFAULT_ICON>(23), core::position2d<s32>(50, 50));
	EXPECT_EQ(Driver->Calls.size(), 1u);
}

TEST_F(GUITest, SkinAttributesRoundTripIntoAnotherLookButKeepItsType)
{
	CGUISkin* classic = new CGUISkin(gui::EGST_WINDOWS_CLASSIC, nullptr);
	classic->setColor(gui::EGDC_WINDOW, video::SColor(1, 2, 3, 4));
	classic->setDefaultText(gui::EGDT_MSG_BOX_NO, L"Nope");
	io::IAttributes* attributes = FileSystem->createEmptyAttributes();
	classic->serializeAttributes(attributes, nullptr);
	// One attribute per value: 21 colours, 10 sizes, 23 icons and 8 texts make 62. Adding a
	// default to the skin changes this number.
	EXPECT_EQ(attributes->getAttributeCount(), 62u);

	CGUISkin* burning = new CGUISkin(gui::EGST_BURNING_SKIN, nullptr);
	burning->deserializeAttributes(attributes, nullptr);
	EXPECT_EQ(burning->getColor(gui::EGDC_WINDOW), video::SColor(1, 2, 3, 4));
	// 30 is the classic height; the burning skin began with 48, so the value was really taken
	// over.
	EXPECT_EQ(burning->getSize(gui::EGDS_MENU_HEIGHT), 30);
	EXPECT_STREQ(burning->getDefaultText(gui::EGDT_MSG_BOX_NO), L"Nope");
	EXPECT_EQ(burning->getType(), gui::EGST_BURNING_SKIN);

	io::IAttributes* empty = FileSystem->createEmptyAttributes();
	// Reading replaces every value instead of merging: what the attributes lack becomes zero or
	// empty, and the earlier value is not kept.
	burning->deserializeAttributes(empty, nullptr);
	EXPECT_EQ(argb(burning->getColor(gui::EGDC_3D_FACE)), 0u);
	EXPECT_EQ(burning->getIcon(gui::EGDI_FILE), 0u);
	EXPECT_STREQ(burning->getDefaultText(gui::EGDT_MSG_BOX_OK), L"");
	empty->drop();
	attributes->drop();
	burning->drop();
	classic->drop();
}
} // namespace
} // namespace test
} // namespace zaz
