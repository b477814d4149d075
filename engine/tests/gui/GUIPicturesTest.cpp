// The GUI drawn by the real OpenGL ES driver on the headless context and read back: a bordered static text
// in the built-in font and image elements of an asymmetric picture.
#include "../io/FileTestSupport.h"
#include "../video/gles/GLESDriverTestSupport.h"
#include "CGUIContextMenu.h"
#include "CGUIEnvironment.h"
#include "IGUICheckBox.h"
#include "IGUIFont.h"
#include "IGUIImage.h"
#include "IGUIListBox.h"
#include "IGUIScrollBar.h"
#include "IGUIStaticText.h"

namespace zaz
{
namespace test
{
namespace
{
//! A 64 x 64 PNG: quadrants red (top left), green (top right), blue (bottom left) and white (bottom right).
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

class GUIPictures : public GLESSceneTest
{
protected:
	void SetUp() override
	{
		GLESSceneTest::SetUp();
		if (!Driver)
			return;
		// Upright, so that GUI coordinates are the frame's pixels.
		Driver->setOrthoOrientation(video::EOO_0);
		Environment = new gui::CGUIEnvironment(FileSystem, Driver, nullptr);
	}

	void TearDown() override
	{
		if (Environment)
			Environment->drop();
		GLESSceneTest::TearDown();
	}

	void drawGUI()
	{
		Driver->beginScene2D();
		Environment->drawAll();
		Driver->endScene2D();
		frame();
	}

	gui::IGUIEnvironment* Environment = nullptr;
};

TEST_F(GUIPictures, BorderedStaticTextShowsItsFrameBackgroundAndGlyph)
{
	gui::IGUISkin* skin = Environment->getSkin();
	skin->setColor(gui::EGDC_3D_SHADOW, video::SColor(255, 255, 0, 0));
	skin->setColor(gui::EGDC_3D_HIGH_LIGHT, video::SColor(255, 0, 255, 0));
	gui::IGUIStaticText* text =
	    Environment->addStaticText(L"L", core::rect<s32>(20, 30, 120, 60), true, false, nullptr, -1, true);
	text->setBackgroundColor(video::SColor(255, 0, 0, 255));
	text->setOverrideColor(video::SColor(255, 255, 255, 255));
	drawGUI();

	// Shadow on the top and left lines, highlight on the right and bottom ones, blue inside.
	EXPECT_TRUE(near(pixel(70, 30), 255, 0, 0)) << pixel(70, 30);
	EXPECT_TRUE(near(pixel(20, 45), 255, 0, 0)) << pixel(20, 45);
	EXPECT_TRUE(near(pixel(119, 45), 0, 255, 0)) << pixel(119, 45);
	EXPECT_TRUE(near(pixel(70, 59), 0, 255, 0)) << pixel(70, 59);
	EXPECT_TRUE(near(pixel(70, 45), 0, 0, 255)) << pixel(70, 45);
	EXPECT_TRUE(near(pixel(70, 61), 0, 0, 0)) << pixel(70, 61);
	// The built-in "L", 2 pixels in from the left edge: a stem down column 22 from row 32 to 36 and a foot
	// along row 36 to column 24; the rest of its cell shows the background.
	for (int y = 32; y <= 36; ++y)
		EXPECT_TRUE(near(pixel(22, y), 255, 255, 255)) << "stem " << y << " " << pixel(22, y);
	EXPECT_TRUE(near(pixel(24, 36), 255, 255, 255)) << pixel(24, 36);
	EXPECT_TRUE(near(pixel(24, 32), 0, 0, 255)) << pixel(24, 32);
	EXPECT_TRUE(near(pixel(23, 33), 0, 0, 255)) << pixel(23, 33);
	EXPECT_TRUE(near(pixel(22, 37), 0, 0, 255)) << pixel(22, 37);
	EXPECT_TRUE(near(pixel(22, 31), 0, 0, 255)) << pixel(22, 31);
}

TEST_F(GUIPictures, ImagesShowTheirPictureUprightAtSizeAndStretched)
{
	ScratchFolder folder;
	ASSERT_TRUE(runPython(folder, QuadrantsPNG));
	video::ITexture* texture = Driver->getTexture((folder / "quadrants.png").c_str());
	ASSERT_NE(texture, nullptr);
	Environment->addImage(texture, core::position2d<s32>(100, 100));
	gui::IGUIImage* stretched = Environment->addImage(core::rect<s32>(20, 300, 220, 400));
	stretched->setImage(texture);
	stretched->setScaleImage(true);
	drawGUI();

	const struct
	{
		int X, Y, R, G, B;
	} probes[] = {{110, 110, 255, 0, 0},   {150, 110, 0, 255, 0},  {110, 150, 0, 0, 255},
	              {150, 150, 255, 255, 255}, {170, 110, 0, 0, 0},   {110, 170, 0, 0, 0},
	              {30, 310, 255, 0, 0},    {210, 310, 0, 255, 0},  {30, 390, 0, 0, 255},
	              {210, 390, 255, 255, 255}, {230, 350, 0, 0, 0},   {100, 405, 0, 0, 0}};
	for (const auto& p : probes)
		EXPECT_TRUE(near(pixel(p.X, p.Y), p.R, p.G, p.B)) << p.X << ", " << p.Y << ": " << pixel(p.X, p.Y);
}
TEST_F(GUIPictures, FormShowsItsCheckBoxSliderAndSelectedRow)
{
	gui::IGUISkin* skin = Environment->getSkin();
	skin->setColor(gui::EGDC_ACTIVE_CAPTION, video::SColor(255, 255, 255, 0));
	skin->setColor(gui::EGDC_SCROLLBAR, video::SColor(255, 255, 0, 0));
	skin->setColor(gui::EGDC_HIGH_LIGHT, video::SColor(255, 0, 0, 255));
	skin->setColor(gui::EGDC_3D_HIGH_LIGHT, video::SColor(255, 0, 255, 0));

	// The check box's square: 18 wide at the left edge, centred in the 20 high box, so (20,21)-(38,39).
	Environment->addCheckBox(true, core::rect<s32>(20, 20, 200, 40), nullptr, -1, L"Music");
	// A bar 20 wide and 100 high at (290,20): the arrows and the slider are 20 long, leaving a travel of 40
	// for 100 positions. At position 25 the slider's centre is 10 + 40 / 4 = 20 pixels past the up arrow,
	// so it spans y 50 to 70; the tray shows between it and the arrows.
	gui::IGUIScrollBar* bar = Environment->addScrollBar(false, core::rect<s32>(290, 20, 310, 120));
	bar->setPos(25);
	gui::IGUIListBox* list = Environment->addListBox(core::rect<s32>(20, 150, 220, 250), nullptr, -1, true);
	for (const wchar_t* item : {L"Park", L"Pool", L"Street"})
		list->addItem(item);
	list->setSelected(1);
	drawGUI();

	EXPECT_TRUE(near(pixel(23, 24), 255, 255, 0)) << pixel(23, 24);
	EXPECT_TRUE(near(pixel(34, 35), 255, 255, 0)) << pixel(34, 35);
	EXPECT_FALSE(near(pixel(23, 41), 255, 255, 0)) << pixel(23, 41);

	for (int y : {42, 48, 72, 85, 98})
		EXPECT_TRUE(near(pixel(300, y), 255, 0, 0)) << "tray " << y << " " << pixel(300, y);
	for (int y : {52, 60, 68})
		EXPECT_FALSE(near(pixel(300, y), 255, 0, 0)) << "slider " << y << " " << pixel(300, y);

	// Rows are the font's height plus 4; the second is highlighted, the others show the green background.
	const int row = skin->getFont()->getDimension(L"A").Height + 4;
	EXPECT_TRUE(near(pixel(200, 150 + row + row / 2), 0, 0, 255)) << pixel(200, 150 + row + row / 2);
	EXPECT_TRUE(near(pixel(200, 150 + row / 2), 0, 255, 0)) << pixel(200, 150 + row / 2);
	EXPECT_TRUE(near(pixel(200, 150 + 2 * row + row / 2), 0, 255, 0)) << pixel(200, 150 + 2 * row + row / 2);
}
TEST_F(GUIPictures, ContextMenuShowsSeparatorsTheHighlightBandAndTextByItemState)
{
	gui::IGUISkin* skin = Environment->createSkin(gui::EGST_WINDOWS_CLASSIC);
	Environment->setSkin(skin);
	skin->drop();
	const struct
	{
		gui::EGUI_DEFAULT_COLOR which;
		video::SColor color;
	} colours[] = {
		{gui::EGDC_3D_FACE, video::SColor(255, 64, 64, 64)},        {gui::EGDC_3D_SHADOW, video::SColor(255, 255, 0, 0)},
		{gui::EGDC_3D_HIGH_LIGHT, video::SColor(255, 0, 255, 0)},   {gui::EGDC_HIGH_LIGHT, video::SColor(255, 0, 0, 255)},
		{gui::EGDC_BUTTON_TEXT, video::SColor(255, 0, 255, 255)},   {gui::EGDC_GRAY_TEXT, video::SColor(255, 255, 0, 255)},
		{gui::EGDC_HIGH_LIGHT_TEXT, video::SColor(255, 255, 255, 0)},
	};
	for (const auto& c : colours)
		skin->setColor(c.which, c.color);
	gui::CGUIContextMenu* menu =
	    static_cast<gui::CGUIContextMenu*>(Environment->addContextMenu(core::rect<s32>(20, 20, 40, 30)));
	menu->addItem(L"Ride", 1);
	menu->addSeparator();
	menu->addItem(L"Grind", 2, false);
	menu->addItem(L"Manual", 3);
	const core::rect<s32> box = menu->getAbsolutePosition();
	ASSERT_TRUE(menu->highlight(menu->getHRect(menu->getItem(3), box).getCenter(), false));
	drawGUI();

	const s32 L = box.UpperLeftCorner.X, T = box.UpperLeftCorner.Y, R = box.LowerRightCorner.X;
	// The separator: a shadow line three pixels below its top, a highlight line under it, 5 pixels in.
	const s32 line = T + menu->getItem(1).Offset + 3;
	EXPECT_TRUE(near(pixel((L + R) / 2, line), 255, 0, 0)) << pixel((L + R) / 2, line);
	EXPECT_TRUE(near(pixel((L + R) / 2, line + 1), 0, 255, 0)) << pixel((L + R) / 2, line + 1);
	EXPECT_TRUE(near(pixel(L + 3, line), 64, 64, 64)) << "the line starts 5 in: " << pixel(L + 3, line);

	// The highlighted item's band from 5 in to 5 short of the right, the other items on the face.
	const core::rect<s32> chosen = menu->getHRect(menu->getItem(3), box);
	const s32 chosenY = chosen.getCenter().Y;
	EXPECT_TRUE(near(pixel(R - 7, chosenY), 0, 0, 255)) << pixel(R - 7, chosenY);
	EXPECT_TRUE(near(pixel(L + 3, chosenY), 64, 64, 64)) << pixel(L + 3, chosenY);
	const s32 firstY = menu->getHRect(menu->getItem(0), box).getCenter().Y;
	EXPECT_TRUE(near(pixel(R - 7, firstY), 64, 64, 64)) << pixel(R - 7, firstY);

	// Text colours: plain, disabled (grey text) and highlighted, each found only in its own item.
	auto shows = [&](u32 idx, const video::SColor& c) {
		const core::rect<s32> r = menu->getHRect(menu->getItem(idx), box);
		for (s32 y = r.UpperLeftCorner.Y; y < r.LowerRightCorner.Y; ++y)
			for (s32 x = L; x < R; ++x)
				if (near(pixel(x, y), c.getRed(), c.getGreen(), c.getBlue()))
					return true;
		return false;
	};
	const video::SColor plain(255, 0, 255, 255), grey(255, 255, 0, 255), lit(255, 255, 255, 0);
	EXPECT_TRUE(shows(0, plain));
	EXPECT_FALSE(shows(0, grey) || shows(0, lit));
	EXPECT_TRUE(shows(2, grey));
	EXPECT_FALSE(shows(2, plain) || shows(2, lit));
	EXPECT_TRUE(shows(3, lit));
	EXPECT_FALSE(shows(3, plain) || shows(3, grey));
}
} // namespace
} // namespace test
} // namespace zaz
