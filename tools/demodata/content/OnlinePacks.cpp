// The online screens' three packs: "kestra_font.pak" (the fourteen sprite fonts, rendered from DejaVu),
// "kestra_res.pak" (the "menu" and "flag" sprites on pictures drawn by code) and "kestra_str.pak" (the
// 245 texts of every language slot). The art is a placeholder that shows each screen's layout, each button with
// a mark or its words that say what it does; every text that a built screen shows has real words, the others
// name their number.
#include "content/Content.h"

#include "DemoFolder.h"
#include "Picture.h"

#include "CKestraFont.h"

#include "fixtures/ByteWriter.h"
#include "fixtures/GtxWriter.h"
#include "fixtures/KestraFontWriter.h"
#include "fixtures/KestraPakWriter.h"
#include "fixtures/KestraSpriteWriter.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using fixtures::KestraSpriteWriter;

namespace
{
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kDejaVuBold[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

//! Font n + 1 of the host: its face, pixel size and the room its cells carry for the host's negative
//! character spacing (fonts 0, 7 and 11 are drawn with their characters 2, 4 and 3 pixels closer than
//! their cells). The first three are the titles' fonts. Font 7 writes a read message's sender in the inbox,
//! where font 4 writes an unread one's: the same face and size, a read row told by its icon and its date.
const struct
{
	const char* face;
	int pixelSize;
	int padding;
} kFonts[] = {{kDejaVuBold, 18, 2}, {kDejaVuBold, 16, 0}, {kDejaVuBold, 14, 0}, {kDejaVu, 13, 0},
              {kDejaVu, 12, 0},     {kDejaVu, 12, 0},     {kDejaVu, 11, 0},     {kDejaVu, 12, 4},
              {kDejaVu, 13, 0},     {kDejaVu, 12, 0},     {kDejaVu, 11, 0},     {kDejaVu, 16, 3},
              {kDejaVu, 12, 0},     {kDejaVu, 10, 0}};

//! Every code point the fonts show, with its glyph: ASCII, the accented letters and the three signs above
//! U+00FF; the stand-in for characters the fonts lack is a white square.
std::vector<std::pair<int, uint32_t>> fontGlyphs()
{
	std::vector<std::pair<int, uint32_t>> glyphs;
	std::vector<uint32_t> points;
	for (uint32_t c = 0x20; c <= 0xFF; ++c)
		points.push_back(c);
	for (uint32_t c : {0x20ACu, 0x2122u, 0x2022u})
		points.push_back(c);
	// Letters the fonts do not have share a glyph with one they have (the first code point keeps it, so
	// ASCII draws as itself).
	std::vector<bool> taken;
	for (uint32_t c : points)
	{
		const int glyph = kestra::CKestraFont::GlyphOfCodePoint(static_cast<int>(c));
		if (glyph < 0 || glyph == kestra::CKestraFont::kGlyphUnknown)
			continue;
		if (size_t(glyph) >= taken.size())
			taken.resize(size_t(glyph) + 1);
		if (taken[size_t(glyph)])
			continue;
		taken[size_t(glyph)] = true;
		glyphs.push_back({glyph, c});
	}
	glyphs.push_back({kestra::CKestraFont::kGlyphUnknown, 0x25A1});
	return glyphs;
}

std::vector<uint8_t> fontPack()
{
	const std::vector<std::pair<int, uint32_t>> glyphs = fontGlyphs();
	fixtures::KestraFontWriter writer;
	fixtures::KestraPakWriter pack(fixtures::KestraPakWriter::Zlib);
	int index = 0;
	for (const auto& font : kFonts)
	{
		writer.addFont(fixtures::KestraFontWriter::fromTrueType(font.face, font.pixelSize, glyphs, font.padding));
		pack.add("font" + std::to_string(index + 1) + ".bsprite", writer.spriteRecord(index));
		++index;
	}
	pack.add("font.gtx", writer.pictureRecord());
	return pack.build();
}

// ---- sprites

//! A picture drawn by code as the texture record of its pixels, opaque.
std::vector<uint8_t> pictureRecord(const Picture& picture)
{
	std::vector<uint32_t> argb;
	for (int y = 0; y < picture.height(); ++y)
		for (int x = 0; x < picture.width(); ++x)
		{
			const Picture::Colour c = picture.pixel(x, y);
			argb.push_back(0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
		}
	return fixtures::GtxWriter::rgbaPicture(static_cast<uint16_t>(picture.width()), static_cast<uint16_t>(picture.height()), argb);
}

//! A frame of one module at its origin, with the module's size as its rectangle.
KestraSpriteWriter::Frame singleModuleFrame(int module, const KestraSpriteWriter::Module& m)
{
	KestraSpriteWriter::Frame frame;
	frame.fmodules.push_back({static_cast<uint16_t>(module), 0, 0, 0});
	frame.rect = {0, 0, static_cast<int16_t>(m.width), static_cast<int16_t>(m.height)};
	return frame;
}

// The "menu" picture: a background tile, a button and its pressed form, eight panel tiles, and blocks of
// solid colour from which the screens' boxes are built.
const Picture::Colour kBackground = {20, 40, 90};
const Picture::Colour kPanels[] = {{200, 200, 200}, {220, 80, 60},  {240, 200, 40}, {60, 160, 220},
                                   {160, 90, 200},  {240, 140, 40}, {90, 200, 180}, {120, 120, 120}};
const int kTile = 32;
//! The solid colours of the boxes, each a 128 x 64 block of the picture from y 128 on.
enum Solid
{
	kWhite,
	kGreen,
	kLightGreen,
	kField,
	kPanel,
	kYellow,
	kGrey,
	kHighlight,
	// The chat's eight text colours, for the colour picker's swatches, and the pale panel behind the lines.
	kText0,
	kText7 = kText0 + 7,
	kPale,
	kSolidCount
};
const Picture::Colour kSolids[kSolidCount] = {{255, 255, 255}, {60, 140, 60},  {130, 210, 130}, {10, 20, 50},
                                              {50, 70, 120},   {240, 200, 40}, {110, 110, 120}, {70, 110, 180},
                                              {0x69, 0x25, 0}, {0, 0x16, 0x7e}, {0, 0x54, 0x83}, {0, 0x6a, 0x0e},
                                              {0x92, 0x80, 0}, {0x81, 0x02, 0x59}, {0, 0, 0},  {0xa3, 0, 0x01},
                                              {215, 222, 235}};
const int kBlockWidth = 128, kBlockHeight = 64;
//! The screens use frames up to 299, the touch keyboard 300 to 315.
const int kMenuFrames = 316;

//! Words drawn into the picture, for the buttons whose pictures hold their words: the profile's change
//! buttons in each language's picture set (English, German, French, Spanish, Italian), on their face and on
//! their pressed look.
const char* const kChangeWords[] = {"Change", "\xC3\x84" "ndern", "Changer", "Cambiar", "Cambia"};
const int kWordSize = 12; // pixels, DejaVu Sans Bold
const int kWordsTop = 448; // the words' rows, under the solid blocks

//! One word in white on a fill, where it lies in the picture.
struct WordCell
{
	std::string text;
	Solid fill;
	int x, y, w, h;
};

//! A word's glyphs, rendered by FreeType: its height and its width with every glyph's advance.
fixtures::KestraFontWriter::Font wordGlyphs(const std::vector<uint32_t>& points)
{
	std::vector<std::pair<int, uint32_t>> glyphs;
	for (size_t i = 0; i < points.size(); ++i)
		glyphs.push_back({int(i), points[i]});
	return fixtures::KestraFontWriter::fromTrueType(kDejaVuBold, kWordSize, glyphs);
}

//! The code points of a UTF-8 text of one- and two-byte characters.
std::vector<uint32_t> codePoints(const std::string& text)
{
	std::vector<uint32_t> points;
	for (size_t i = 0; i < text.size(); ++i)
	{
		const uint8_t c = uint8_t(text[i]);
		if (c >= 0xC0 && i + 1 < text.size())
			points.push_back(uint32_t(c & 0x1F) << 6 | (uint8_t(text[++i]) & 0x3F));
		else
			points.push_back(c);
	}
	return points;
}

//! Every word cell, placed on shelves from kWordsTop.
const std::vector<WordCell>& wordCells()
{
	static const std::vector<WordCell> cells = [] {
		std::vector<WordCell> placed;
		int x = 0, y = kWordsTop;
		for (Solid fill : {kPanel, kHighlight})
			for (const char* word : kChangeWords)
			{
				const std::vector<uint32_t> points = codePoints(word);
				const fixtures::KestraFontWriter::Font font = wordGlyphs(points);
				int width = 0;
				for (size_t i = 0; i < points.size(); ++i)
					width += font.glyphs[i].width;
				if (x + width > 512)
				{
					x = 0;
					y += font.height;
				}
				placed.push_back({word, fill, x, y, width, font.height});
				x += width;
			}
		return placed;
	}();
	return cells;
}

//! The cell of a word on a fill.
const WordCell& wordCell(const std::string& text, Solid fill)
{
	for (const WordCell& cell : wordCells())
		if (cell.text == text && cell.fill == fill)
			return cell;
	return wordCells().front();
}

void drawWord(Picture& picture, const WordCell& cell)
{
	const std::vector<uint32_t> points = codePoints(cell.text);
	const fixtures::KestraFontWriter::Font font = wordGlyphs(points);
	const Picture::Colour fill = kSolids[cell.fill];
	int pen = cell.x;
	for (size_t i = 0; i < points.size(); ++i)
	{
		const fixtures::KestraFontWriter::Glyph& glyph = font.glyphs[i];
		for (int y = 0; y < font.height; ++y)
			for (int x = 0; x < glyph.width; ++x)
			{
				const int a = glyph.coverage[size_t(y * glyph.width + x)];
				auto blend = [a](uint8_t c) { return uint8_t(c + (255 - c) * a / 255); };
				picture.fillRect(pen + x, cell.y + y, 1, 1, {blend(fill.r), blend(fill.g), blend(fill.b)});
			}
		pen += glyph.width;
	}
}

std::vector<uint8_t> menuPicture()
{
	Picture picture(512, 512, kBackground);
	for (const WordCell& cell : wordCells())
		drawWord(picture, cell);
	picture.fillRect(1, 1, kTile - 2, 1, {40, 70, 140}); // a faint line, so that the tiles show as a grid
	for (int i = 0; i < 8; ++i)
	{
		const int x = i * kTile, y = 64;
		picture.fillRect(x, y, kTile, kTile, {0, 0, 0});
		picture.fillRect(x + 1, y + 1, kTile - 2, kTile - 2, kPanels[i]);
	}
	for (int c = 0; c < kSolidCount; ++c)
		picture.fillRect(c % 4 * kBlockWidth, 128 + c / 4 * kBlockHeight, kBlockWidth, kBlockHeight, kSolids[c]);
	return pictureRecord(picture);
}

//! One box of a frame, relative to the frame's origin.
struct Box
{
	int x, y, w, h;
	Solid colour;
	//! A word's cell (wordCells) drawn in place of the colour, at its own size; -1 for a box of colour.
	int word = -1;
};

//! A word on a fill, its top-left corner at (x, y).
Box word(int x, int y, const std::string& text, Solid fill)
{
	const WordCell& cell = wordCell(text, fill);
	return {x, y, cell.w, cell.h, fill, int(&cell - wordCells().data())};
}

//! A frame whose boxes are drawn where the screens show them: the screens give these frames no offset, or
//! the offset that the box's place assumes.
struct FrameArt
{
	int frame;
	std::vector<Box> boxes;
};

//! A box with a white border two pixels wide.
std::vector<Box> framed(int x, int y, int w, int h, Solid fill)
{
	return {{x, y, w, h, kWhite}, {x + 2, y + 2, w - 4, h - 4, fill}};
}

std::vector<Box> join(std::initializer_list<std::vector<Box>> parts)
{
	std::vector<Box> all;
	for (const auto& part : parts)
		all.insert(all.end(), part.begin(), part.end());
	return all;
}

//! Marks drawn on the keyboard's and the edit screen's buttons, built of small boxes.
//! A left arrow with its tip at (x, y), 28 pixels long.
std::vector<Box> leftArrow(int x, int y, Solid colour = kWhite)
{
	std::vector<Box> arrow = {{x + 12, y - 2, 16, 4, colour}};
	for (int i = 0; i < 6; ++i)
		arrow.push_back({x + 2 * i, y - 2 * i - 1, 2, 4 * i + 2, colour});
	return arrow;
}

//! An up arrow with its tip at (x, y), 22 pixels tall.
std::vector<Box> upArrow(int x, int y, Solid colour)
{
	std::vector<Box> arrow = {{x - 3, y + 12, 6, 10, colour}};
	for (int i = 0; i < 6; ++i)
		arrow.push_back({x - 2 * i - 1, y + 2 * i, 4 * i + 2, 2, colour});
	return arrow;
}

//! A tick whose short stroke starts at (x, y).
std::vector<Box> tick(int x, int y)
{
	std::vector<Box> mark;
	for (int i = 0; i < 5; ++i)
		mark.push_back({x + 2 * i, y + 2 * i, 4, 4, kWhite});
	for (int i = 0; i < 10; ++i)
		mark.push_back({x + 10 + 2 * i, y + 8 - 2 * i, 4, 4, kWhite});
	return mark;
}

//! A speech bubble 40 x 26 with its tail below the left, its top-left corner at (x, y): chat.
std::vector<Box> speechBubble(int x, int y)
{
	return {{x, y, 40, 20, kWhite}, {x + 6, y + 20, 8, 3, kWhite}, {x + 6, y + 23, 4, 3, kWhite},
	        {x + 8, y + 6, 24, 2, kPanel}, {x + 8, y + 12, 16, 2, kPanel}};
}

//! An envelope 40 x 26 with its flap's V, its top-left corner at (x, y): a message.
std::vector<Box> envelope(int x, int y)
{
	std::vector<Box> mark = {{x, y, 40, 26, kWhite}};
	for (int i = 0; i < 5; ++i)
	{
		mark.push_back({x + 2 + 4 * i, y + 2 + 3 * i, 4, 3, kPanel});
		mark.push_back({x + 34 - 4 * i, y + 2 + 3 * i, 4, 3, kPanel});
	}
	return mark;
}

//! Two bars side by side, the left one taller, on a base line, the top-left corner at (x, y): a comparison.
std::vector<Box> twoBars(int x, int y)
{
	return {{x + 4, y, 12, 24, kWhite}, {x + 24, y + 10, 12, 14, kYellow}, {x, y + 24, 40, 2, kWhite}};
}

//! A plus sign 16 pixels across centred on (x, y).
std::vector<Box> plus(int x, int y)
{
	return {{x - 8, y - 2, 16, 4, kWhite}, {x - 2, y - 8, 4, 16, kWhite}};
}

//! A cross 18 pixels across centred on (x, y).
std::vector<Box> cross(int x, int y)
{
	std::vector<Box> mark;
	for (int i = 0; i < 6; ++i)
	{
		mark.push_back({x - 9 + 3 * i, y - 9 + 3 * i, 3, 3, kWhite});
		mark.push_back({x + 6 - 3 * i, y - 9 + 3 * i, 3, 3, kWhite});
	}
	return mark;
}

//! A person (head and shoulders) with a plus beside it, its head's top-left corner at (x, y): invite a friend.
std::vector<Box> personWithPlus(int x, int y)
{
	return {{x + 3, y, 8, 8, kWhite}, {x, y + 10, 14, 10, kWhite}, {x + 18, y + 9, 10, 3, kWhite}, {x + 21, y + 6, 3, 9, kWhite}};
}

//! A person, 20 x 24, its top-left corner at (x, y): a profile.
std::vector<Box> person(int x, int y, Solid colour = kWhite)
{
	return {{x + 5, y, 10, 10, colour}, {x, y + 12, 20, 12, colour}};
}

//! Two persons, the second a little behind the first, 34 x 24: friends.
std::vector<Box> twoPersons(int x, int y)
{
	return join({person(x + 14, y - 2, kGrey), person(x, y)});
}

//! A cup on a stem, 32 x 24, its top-left corner at (x, y): trophies.
std::vector<Box> trophyCup(int x, int y)
{
	return {{x + 4, y, 24, 14, kWhite}, {x, y + 2, 4, 8, kWhite}, {x + 28, y + 2, 4, 8, kWhite},
	        {x + 14, y + 14, 4, 6, kWhite}, {x + 8, y + 20, 16, 4, kWhite}};
}

//! A door post and an arrow leaving it to the right, 34 x 28, its top-left corner at (x, y): log out.
std::vector<Box> leaving(int x, int y)
{
	std::vector<Box> mark = {{x, y, 4, 28, kWhite}, {x + 8, y + 12, 16, 4, kWhite}};
	for (int i = 0; i < 6; ++i)
		mark.push_back({x + 32 - 2 * i, y + 13 - 2 * i, 2, 4 * i + 2, kWhite});
	return mark;
}

//! A question mark, 14 x 24, its top-left corner at (x, y): a forgotten password.
std::vector<Box> questionMark(int x, int y)
{
	return {{x, y, 14, 4, kWhite}, {x, y + 4, 4, 4, kWhite}, {x + 10, y + 4, 4, 8, kWhite},
	        {x + 5, y + 10, 5, 4, kWhite}, {x + 5, y + 14, 4, 4, kWhite}, {x + 5, y + 20, 4, 4, kWhite}};
}

//! A ring of dots open at its top right, with an arrowhead closing it, 20 pixels across, centred on (x, y):
//! refresh.
std::vector<Box> turningArrow(int x, int y)
{
	std::vector<Box> mark;
	for (int dot = 0; dot < 7; ++dot)
	{
		const double angle = (dot + 2) * 3.14159265358979 / 4;
		mark.push_back({x + int(8 * std::cos(angle)) - 2, y - int(8 * std::sin(angle)) - 2, 4, 4, kWhite});
	}
	return join({mark, {{x + 4, y - 10, 8, 2, kWhite}, {x + 10, y - 10, 2, 8, kWhite}}});
}

//! The chat screen, the invitation pop-up and the friend comparison.
std::vector<FrameArt> socialArt()
{
	std::vector<FrameArt> art = {
		// Chat: the lines' panel, the scroll track, the text colour and input buttons (the four on the left are
		// chatButtonArt's), the tab separator, the caret, the not-a-friend mark.
		{181, join({framed(62, 70, 318, 200, kPale), {{0, 52, 480, 2, kHighlight}}})},
		{166, join({framed(9, 275, 46, 34, kPanel), {{20, 284, 24, 16, kText0}}})},
		{167, framed(9, 275, 46, 34, kHighlight)},
		{178, framed(64, 277, 336, 30, kWhite)},
		{168, {{0, 2, 2, 30, kWhite}}},
		{177, {{0, 0, 2, 20, kField}}},
		{241, framed(0, 0, 14, 14, kYellow)},
		// The colour picker's panel and the highlight under the chosen swatch.
		{284, framed(100, 59, 283, 199, kPanel)},
		{259, {{0, 0, 46, 46, kWhite}}},
		// Speech bubbles, the user's own in light green: top, bottom and middle pieces.
		{285, {{75, 0, 300, 9, kLightGreen}}},
		{286, {{75, 0, 300, 9, kWhite}}},
		{287, {{75, 0, 300, 25, kLightGreen}}},
		{288, {{75, 0, 300, 25, kWhite}}},
		{289, {{75, 0, 300, 9, kLightGreen}}},
		{290, {{75, 0, 300, 9, kWhite}}},
		// Invitation pop-up: its panel and the avatar's frame; refuse (a cross) and accept (a tick), normal and
		// pressed, which have no title.
		{102, framed(90, 70, 300, 210, kPanel)},
		{103, framed(114, 89, 53, 53, kField)},
		{104, join({framed(107, 223, 63, 45, kGrey), cross(138, 245)})},
		{105, join({framed(107, 223, 63, 45, kLightGreen), cross(138, 245)})},
		{106, join({framed(314, 223, 63, 45, kGreen), tick(329, 241)})},
		{107, join({framed(314, 223, 63, 45, kLightGreen), tick(329, 241)})},
		// Comparison: the panels of both views, row stripes, held and missing marks, the scroll tracks.
		{281, framed(25, 162, 430, 126, kField)},
		{280, framed(25, 136, 430, 148, kField)},
		{191, {{0, 0, 400, 30, kPanel}}},
		{192, {{0, 0, 400, 48, kPanel}}},
		{193, {{0, 0, 18, 18, kYellow}}},
		{194, framed(0, 0, 18, 18, kGrey)},
		{282, {{435, 164, 6, 120, kGrey}}},
		{283, {{435, 138, 6, 144, kGrey}}},
	};
	for (int i = 0; i < 8; ++i)
		art.push_back({260 + i, framed(0, 0, 34, 34, Solid(kText0 + i))});
	return art;
}

//! The online menu's six round buttons, each with its mark over the place of its title and counter: profile,
//! trophies and log out in the top row, chat, friends and messages in the bottom one (the order of their
//! pressed pictures, 115 to 120).
std::vector<Box> menuButton(int button, Solid face)
{
	const int x = 252 + 74 * (button % 3), y = 10 + 86 * (button / 3);
	const std::vector<Box> marks[] = {person(x + 24, y + 16), trophyCup(x + 18, y + 16), leaving(x + 17, y + 14),
	                                  speechBubble(x + 14, y + 16), twoPersons(x + 17, y + 16), envelope(x + 14, y + 16)};
	return join({framed(x, y, 69, 71, face), marks[button]});
}

std::vector<Box> menuButtons(Solid face)
{
	std::vector<Box> all;
	for (int button = 0; button < 6; ++button)
		all = join({all, menuButton(button, face)});
	return all;
}

//! The chat's four buttons on the left, normal and pressed, each with its mark: invite a friend, a new room,
//! leave the room, and back out of the chat (the arrow every screen's back button has).
std::vector<FrameArt> chatButtonArt()
{
	const struct
	{
		int frame, y;
		std::vector<Box> mark;
	} buttons[] = {{169, 88, personWithPlus(21, 99)}, {171, 135, plus(33, 157)}, {173, 182, cross(33, 204)},
	               {175, 228, leftArrow(19, 250)}};
	std::vector<FrameArt> art;
	for (const auto& b : buttons)
		for (int pressed = 0; pressed < 2; ++pressed)
			art.push_back({b.frame + pressed, join({framed(12, b.y, 42, 44, pressed ? kHighlight : kPanel), b.mark})});
	return art;
}

//! The service's name in block letters 4 pixels a cell, its top-left corner at (x, y): the online screens'
//! title strip.
std::vector<Box> blockLetters(int x, int y)
{
	// Rows of five cells, top to bottom, of "ONLINE".
	static const char* const LETTERS[][7] = {
		{"01110", "10001", "10001", "10001", "10001", "10001", "01110"},
		{"10001", "11001", "10101", "10011", "10001", "10001", "10001"},
		{"10000", "10000", "10000", "10000", "10000", "10000", "11111"},
		{"11111", "00100", "00100", "00100", "00100", "00100", "11111"},
		{"10001", "11001", "10101", "10011", "10001", "10001", "10001"},
		{"11111", "10000", "10000", "11110", "10000", "10000", "11111"}};
	const int CELL = 4, LETTER = 6 * CELL;
	std::vector<Box> boxes;
	for (size_t letter = 0; letter < sizeof LETTERS / sizeof LETTERS[0]; ++letter)
		for (int row = 0; row < 7; ++row)
			for (int column = 0; column < 5;)
			{
				if (LETTERS[letter][row][column] != '1')
				{
					++column;
					continue;
				}
				int end = column;
				while (end < 5 && LETTERS[letter][row][end] == '1')
					++end;
				boxes.push_back({x + int(letter) * LETTER + column * CELL, y + row * CELL, (end - column) * CELL, CELL, kYellow});
				column = end;
			}
	return boxes;
}

//! The touch keyboard's keys, drawn at each key's top-left corner, and the edit screen around it: the field
//! of the typed text, the line over the keyboard, back (a left arrow) and OK (a tick).
std::vector<FrameArt> keyboardArt()
{
	std::vector<FrameArt> art;
	for (int lit = 0; lit < 2; ++lit)
	{
		const Solid key = lit ? kHighlight : kPanel;
		art.push_back({300 + lit, framed(0, 0, 44, 36, key)});
		art.push_back({303 - lit, join({framed(0, 0, 68, 36, key), leftArrow(20, 18)})}); // backspace
		art.push_back({304 + lit, framed(0, 0, 270, 36, key)});                          // space
		art.push_back({313 - lit, framed(0, 0, 92, 36, key)});                           // page switch
		art.push_back({315 - lit, join({framed(0, 0, 92, 36, key), leftArrow(28, 22), {{56, 8, 4, 16, kWhite}}})});
	}
	// Shift: lower case, upper case (the arrow lit), and pressed or on the symbols page.
	art.push_back({309, join({framed(0, 0, 68, 36, kPanel), upArrow(34, 7, kWhite)})});
	art.push_back({308, join({framed(0, 0, 68, 36, kPanel), upArrow(34, 7, kYellow)})});
	art.push_back({307, join({framed(0, 0, 68, 36, kHighlight), upArrow(34, 7, kWhite)})});
	art.push_back({306, join({framed(0, 0, 68, 36, kHighlight), upArrow(34, 7, kYellow)})});
	art.push_back({299, framed(105, 104, 270, 40, kField)});
	art.push_back({294, {{0, 157, 480, 2, kHighlight}}});
	art.push_back({295, join({framed(12, 90, 64, 48, kGreen), leftArrow(30, 114)})});
	art.push_back({296, join({framed(12, 90, 64, 48, kLightGreen), leftArrow(30, 114)})});
	art.push_back({297, join({framed(406, 90, 64, 48, kGreen), tick(422, 110)})});
	art.push_back({298, join({framed(406, 90, 64, 48, kLightGreen), tick(422, 110)})});
	return art;
}

std::vector<FrameArt> screenArt()
{
	std::vector<FrameArt> art = {
		// Back and go of every screen, normal and pressed, each with its mark. Back's title stands in its top
		// right corner, at the frame's width from the button's left and level with its top: the picture starts
		// 6 pixels right of the button and 8 above it, so that the words lie inside it, over the arrow. Go's
		// title stands above it: OK (a tick), and send on the forgotten-password page (an envelope).
		{8, join({framed(18, 243, 64, 56, kGreen), leftArrow(30, 283)})},
		{9, join({framed(18, 243, 64, 56, kLightGreen), leftArrow(30, 283)})},
		{10, join({framed(406, 251, 64, 48, kGreen), tick(422, 270)})},
		{11, join({framed(406, 251, 64, 48, kLightGreen), tick(422, 270)})},
		{84, join({framed(406, 251, 64, 48, kGreen), envelope(418, 262)})},
		{85, join({framed(406, 251, 64, 48, kLightGreen), envelope(418, 262)})},
		// Login: the title strip's underline, drawn under the log-in, registration and forgotten-password pages
		// alike; the title strip; the log-in page's own two fields (the other pages have fields of their own
		// in other places, so none of them may show under them); the three buttons.
		{14, {{0, 48, 480, 2, kHighlight}}},
		{31, join({framed(150, 6, 180, 36, kPanel), blockLetters(170, 10)})},
		{108, join({framed(58, 92, 366, 53, kField), framed(58, 149, 366, 53, kField)})},
		{25, framed(174, 250, 163, 63, kGreen)},
		{26, framed(174, 250, 163, 63, kLightGreen)},
		// Sign up (drawn 65 pixels left on the log-in page) and forgotten password, their titles above them.
		{27, join({framed(406, 249, 62, 65, kPanel), personWithPlus(423, 271)})},
		{28, join({framed(406, 249, 62, 65, kHighlight), personWithPlus(423, 271)})},
		{29, join({framed(406, 249, 62, 65, kPanel), questionMark(430, 269)})},
		{30, join({framed(406, 249, 62, 65, kHighlight), questionMark(430, 269)})},
		// Check boxes (placed by their offset): ticked, unticked, and the pressed halo.
		{16, join({framed(0, 0, 22, 22, kField), {{6, 6, 10, 10, kYellow}}})},
		{17, framed(0, 0, 22, 22, kField)},
		{18, framed(0, 0, 32, 32, kHighlight)},
		// Registration fields; the forgotten-password field (drawn 25 pixels below the field's top).
		{15, join({framed(36, 98, 200, 48, kField), framed(243, 98, 200, 48, kField),
		           framed(35, 155, 200, 48, kField), framed(243, 155, 200, 48, kField)})},
		{83, framed(0, -25, 366, 53, kField)},
		// Terms: the text's panel, the scroll track and thumb (placed by the screen).
		{96, framed(25, 55, 425, 170, kField)},
		{95, {{0, 0, 6, 160, kGrey}}},
		{98, framed(0, 0, 20, 30, kHighlight)},
		// The waiting box and its twelve dots around the middle of the screen.
		{195, framed(195, 115, 90, 90, kPanel)},
		// Message box: plain and tall; yes (a tick) and no (a cross), which have no title.
		{20, framed(99, 85, 280, 150, kPanel)},
		{132, framed(99, 75, 280, 165, kPanel)},
		{133, join({framed(276, 182, 63, 45, kGreen), tick(291, 200)})},
		{134, join({framed(276, 182, 63, 45, kLightGreen), tick(291, 200)})},
		{135, join({framed(141, 182, 63, 45, kGrey), cross(172, 204)})},
		{136, join({framed(141, 182, 63, 45, kLightGreen), cross(172, 204)})},
		// Main menu: the six round buttons' places and the counters' panel; pressed looks; stars, trophy,
		// avatars; the new-message notice and the reputation detail.
		{114, join({menuButtons(kPanel), framed(193, 203, 285, 70, kField)})},
		{111, {{0, 172, 200, 2, kWhite}}},
		{292, {{0, 0, 200, 2, kWhite}}},
		{112, {{0, 0, 16, 16, kYellow}, {5, 16, 6, 4, kYellow}}},
		{113, {{1, 1, 16, 16, kYellow}}},
		{82, framed(1, 1, 16, 16, kGrey)},
		{224, framed(0, 0, 64, 64, kGrey)},
		{122, framed(99, 64, 281, 199, kPanel)},
		{121, {{109, 72, 261, 30, kHighlight}}},
		{32, framed(99, 64, 281, 199, kPanel)},
		{33, {{109, 72, 261, 30, kHighlight}}},
		{34, {{109, 200, 261, 2, kWhite}}},
		// Messages: the title strip, the list's separator and highlight, read (with its date's label) and unread
		// icons, the scroll arrows, the list and read and write buttons, the write page's fields, the scroll track.
		{127, {{0, 0, 480, 48, kPanel}, {0, 48, 480, 2, kHighlight}}},
		{94, {{0, 0, 480, 2, kGrey}}},
		{271, {{0, 0, 480, 43, kHighlight}}},
		// The read mark, and the pale label the date of a read row stands on: the date's dark brown is lost on
		// the dark list.
		{150, join({framed(0, 0, 30, 22, kGrey), {{352, -4, 96, 37, kPale}}})},
		{151, framed(0, 0, 30, 20, kYellow)},
		{152, {{230, 53, 20, 6, kWhite}}},
		{154, {{230, 228, 20, 6, kWhite}}},
		// Delete (a cross at the top, clear of the friend's page's title in the middle).
		{77, join({framed(408, 20, 60, 60, kPanel), cross(438, 33)})},
		{78, join({framed(408, 20, 60, 60, kHighlight), cross(438, 33)})},
		// A message's reply (an envelope) and add its sender as a friend.
		{86, join({framed(408, 250, 60, 60, kPanel), envelope(418, 267)})},
		{87, join({framed(408, 250, 60, 60, kHighlight), envelope(418, 267)})},
		{88, join({framed(408, 180, 60, 60, kPanel), personWithPlus(424, 200)})},
		{89, join({framed(408, 180, 60, 60, kHighlight), personWithPlus(424, 200)})},
		// Add a friend, without title: the friends list's button (at 406, 0, 62 x 65) and the new message's
		// choice of a friend (at 408, 35, 60 x 60) share it, so it lies where both buttons are, above the list's
		// first row.
		{128, join({framed(408, 35, 60, 30, kPanel), personWithPlus(424, 40)})},
		{129, join({framed(408, 35, 60, 30, kHighlight), personWithPlus(424, 40)})},
		{130, framed(100, 64, 280, 28, kField)},
		{131, {{100, 108, 290, 2, kHighlight}}},
		{182, {{0, 0, 6, 154, kGrey}}},
		// Friends: the title strip, the friend's page, small stars, trophies, the online and offline marks,
		// the empty avatar.
		{93, {{-1, 1, 480, 48, kPanel}, {-1, 49, 480, 2, kHighlight}}},
		{80, join({framed(15, 8, 111, 111, kField), {{130, 120, 340, 2, kHighlight}}})},
		{269, {{0, 0, 12, 12, kYellow}}},
		{270, framed(0, 0, 12, 12, kGrey)},
		{268, {{0, 0, 14, 14, kYellow}, {4, 14, 6, 4, kYellow}}},
		{79, {{0, 0, 20, 20, kYellow}, {6, 20, 8, 5, kYellow}}},
		{90, framed(0, 0, 14, 14, kGrey)},
		{91, framed(0, 0, 14, 14, kGreen)},
		{293, framed(0, 0, 64, 64, kGrey)},
	};
	// The inbox's buttons, each with its mark: new, delete and sent, their titles above them; refresh.
	for (int frame = 156; frame <= 163; ++frame)
	{
		const int button = (frame - 156) / 2;
		const Solid face = frame % 2 ? kHighlight : kPanel;
		const int x[] = {255, 332, 408};
		const std::vector<Box> marks[] = {plus(285, 280), cross(362, 280), envelope(418, 267)};
		art.push_back({frame, button < 3 ? join({framed(x[button], 250, 60, 60, face), marks[button]})
		                                 : join({framed(408, 20, 60, 35, face), turningArrow(438, 37)})});
	}
	for (int frame = 115; frame <= 120; ++frame)
		art.push_back({frame, menuButton(frame - 115, kLightGreen)});
	// The accept button of the terms in each language's picture set: enabled, pressed, disabled; a tick says
	// what it does in every language.
	for (int set = 0; set < 5; ++set)
		for (int k = 0; k < 3; ++k)
			art.push_back({209 + 3 * set + k,
			               join({framed(355, 276, 113, 28, k == 0 ? kGreen : k == 1 ? kLightGreen : kGrey), tick(399, 288)})});
	// The friend's page's chat, message and compare buttons in each language's picture set, normal and pressed;
	// the buttons have no title, so a mark in the middle says what each does in every language.
	for (int set : {0, 1, 2, 3, 4})
	{
		const int x[] = {277, 105, 277}, y[] = {175, 242, 242};
		std::vector<Box> (*const mark[])(int, int) = {speechBubble, envelope, twoBars};
		for (int b = 0; b < 3; ++b)
			for (int pressed = 0; pressed < 2; ++pressed)
				art.push_back({8 * set + 38 + b + 4 * pressed,
				               join({framed(x[b], y[b], 165, 64, pressed ? kHighlight : kPanel), mark[b](x[b] + 62, y[b] + 19)})});
	}
	for (int dot = 0; dot < 12; ++dot)
	{
		const double angle = dot * 3.14159265358979 / 6;
		art.push_back({196 + dot, {{240 + int(30 * std::cos(angle)) - 4, 160 + int(30 * std::sin(angle)) - 4, 8, 8, kWhite}}});
	}
	// Trophies: the cover, the selected trophy's frame, the grid's scroll track, a locked trophy, and the
	// turning picture of an icon still loading.
	art.push_back({147, join({framed(0, 0, 340, 262, kPanel), framed(6, 108, 328, 152, kField)})});
	art.push_back({148, framed(0, 0, 62, 62, kYellow)});
	art.push_back({149, {{0, 0, 6, 144, kGrey}}});
	art.push_back({258, join({framed(0, 0, 54, 48, kGrey), {{20, 16, 14, 16, kField}}})});
	for (int step = 0; step < 8; ++step)
	{
		const double angle = step * 3.14159265358979 / 4;
		art.push_back({232 + step, {{28 + int(20 * std::cos(angle)) - 5, 28 + int(20 * std::sin(angle)) - 5, 10, 10, kWhite}}});
	}
	// Profile: the title strip, the grid's panel, the page arrows (normal, pressed), the page dots, the
	// password page's submit button, the avatar badges, and the change buttons in each language's set.
	art.push_back({2, {{0, 0, 480, 8, kPanel}, {0, 8, 480, 2, kHighlight}}});
	art.push_back({1, framed(50, 89, 374, 174, kField)});
	art.push_back({4, framed(25, 145, 19, 39, kPanel)});
	art.push_back({5, framed(25, 145, 19, 39, kHighlight)});
	art.push_back({6, framed(433, 145, 19, 39, kPanel)});
	art.push_back({7, framed(433, 145, 19, 39, kHighlight)});
	art.push_back({12, framed(0, 0, 10, 10, kGrey)});
	art.push_back({13, framed(0, 0, 10, 10, kYellow)});
	art.push_back({99, framed(368, 277, 113, 38, kGreen)});
	art.push_back({100, framed(368, 277, 113, 38, kLightGreen)});
	art.push_back({277, {{0, 0, 16, 16, kGrey}}});
	art.push_back({278, {{0, 0, 16, 16, kYellow}}});
	for (int set = 0; set < 5; ++set)
	{
		const WordCell& face = wordCell(kChangeWords[set], kPanel);
		art.push_back({137 + set, join({framed(0, 0, 79, 26, kPanel), {word((79 - face.w) / 2, (26 - face.h) / 2, face.text, kPanel)}})});
		art.push_back({142 + set, join({framed(0, 0, 93, 40, kHighlight),
		                               {word((93 - face.w) / 2, (40 - face.h) / 2, face.text, kHighlight)}})});
	}
	// Language placeholder avatars.
	for (int i = 0; i < 5; ++i)
		art.push_back({225 + i, framed(0, 0, 64, 64, Solid(kGreen + i))});
	for (const FrameArt& frame : socialArt())
		art.push_back(frame);
	for (const FrameArt& frame : chatButtonArt())
		art.push_back(frame);
	for (const FrameArt& frame : keyboardArt())
		art.push_back(frame);
	return art;
}

//! Builds frames out of modules of the solid blocks, one module for each tile size needed.
class BoxFrames
{
public:
	explicit BoxFrames(KestraSpriteWriter& writer) : m_writer(writer) {}

	KestraSpriteWriter::Frame frame(const std::vector<Box>& boxes)
	{
		KestraSpriteWriter::Frame frame;
		int left = 0, top = 0, right = 0, bottom = 0;
		bool first = true;
		for (const Box& box : boxes)
		{
			if (box.word >= 0)
				frame.fmodules.push_back({static_cast<uint16_t>(wordModule(box.word)), static_cast<int16_t>(box.x),
				                          static_cast<int16_t>(box.y), 0});
			else
				addColour(frame, box);
			left = first ? box.x : std::min(left, box.x);
			top = first ? box.y : std::min(top, box.y);
			right = first ? box.x + box.w : std::max(right, box.x + box.w);
			bottom = first ? box.y + box.h : std::max(bottom, box.y + box.h);
			first = false;
		}
		frame.rect = {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right - left),
		              static_cast<int16_t>(bottom - top)};
		return frame;
	}

private:
	//! A box of colour, tiled with modules of the solid blocks.
	void addColour(KestraSpriteWriter::Frame& frame, const Box& box)
	{
		for (int y = 0; y < box.h; y += kBlockHeight)
			for (int x = 0; x < box.w; x += kBlockWidth)
			{
				const int w = std::min(kBlockWidth, box.w - x), h = std::min(kBlockHeight, box.h - y);
				frame.fmodules.push_back({static_cast<uint16_t>(module(box.colour, w, h)), static_cast<int16_t>(box.x + x),
				                          static_cast<int16_t>(box.y + y), 0});
			}
	}

	int wordModule(int word)
	{
		const WordCell& cell = wordCells()[size_t(word)];
		return m_writer.addModule({static_cast<int16_t>(cell.x), static_cast<int16_t>(cell.y), static_cast<uint16_t>(cell.w),
		                           static_cast<uint16_t>(cell.h)});
	}

	int module(Solid colour, int w, int h)
	{
		const auto key = std::make_tuple(int(colour), w, h);
		const auto found = m_modules.find(key);
		if (found != m_modules.end())
			return found->second;
		const KestraSpriteWriter::Module m = {static_cast<int16_t>(colour % 4 * kBlockWidth),
		                                      static_cast<int16_t>(128 + colour / 4 * kBlockHeight),
		                                      static_cast<uint16_t>(w), static_cast<uint16_t>(h)};
		return m_modules[key] = m_writer.addModule(m);
	}

	KestraSpriteWriter& m_writer;
	std::map<std::tuple<int, int, int>, int> m_modules;
};

//! Frame 0 is the whole 480 x 320 screen tiled with the background; the frames of the screens' boxes are
//! drawn where the screens show them; every other frame is one panel tile, its colour by the frame number.
std::vector<uint8_t> menuSprite()
{
	KestraSpriteWriter writer(KestraSpriteWriter::Plain); // frame rectangles are larger than a byte
	const KestraSpriteWriter::Module background = {0, 0, kTile, kTile};
	const int backgroundModule = writer.addModule(background);
	int panelModules[8];
	KestraSpriteWriter::Module panels[8];
	for (int i = 0; i < 8; ++i)
	{
		panels[i] = {static_cast<int16_t>(i * kTile), 64, kTile, kTile};
		panelModules[i] = writer.addModule(panels[i]);
	}
	std::map<int, std::vector<Box>> art;
	for (const FrameArt& frame : screenArt())
		art[frame.frame] = frame.boxes;
	BoxFrames boxes(writer);

	KestraSpriteWriter::Frame screen;
	for (int y = 0; y < 320; y += kTile)
		for (int x = 0; x < 480; x += kTile)
			screen.fmodules.push_back({static_cast<uint16_t>(backgroundModule), static_cast<int16_t>(x), static_cast<int16_t>(y), 0});
	screen.rect = {0, 0, 480, 320};
	writer.addFrame(screen);
	for (int frame = 1; frame < kMenuFrames; ++frame)
	{
		const auto found = art.find(frame);
		if (found != art.end())
			writer.addFrame(boxes.frame(found->second));
		else
			writer.addFrame(singleModuleFrame(panelModules[frame % 8], panels[frame % 8]));
	}
	return writer.bytes();
}

//! The flags of the 83 countries the profile offers (frame 1 to 83, frame 0 unused): three stripes each, in
//! colours made from the country's number, so that neighbours differ.
const int kFlagCount = 84;
const int kFlagWidth = 36, kFlagHeight = 24, kFlagsPerRow = 7;

std::vector<uint8_t> flagPicture()
{
	Picture picture(256, 512, {0, 0, 0});
	for (int flag = 0; flag < kFlagCount; ++flag)
		for (int s = 0; s < 3; ++s)
		{
			const int seed = flag * 3 + s;
			const Picture::Colour colour = {uint8_t(60 + seed * 97 % 190), uint8_t(60 + seed * 53 % 190),
			                                uint8_t(60 + seed * 29 % 190)};
			picture.fillRect(flag % kFlagsPerRow * kFlagWidth + s * 12, flag / kFlagsPerRow * kFlagHeight, 12,
			                 kFlagHeight, colour);
		}
	return pictureRecord(picture);
}

std::vector<uint8_t> flagSprite()
{
	KestraSpriteWriter writer(KestraSpriteWriter::Plain);
	for (int flag = 0; flag < kFlagCount; ++flag)
	{
		const KestraSpriteWriter::Module m = {static_cast<int16_t>(flag % kFlagsPerRow * kFlagWidth),
		                                      static_cast<int16_t>(flag / kFlagsPerRow * kFlagHeight), kFlagWidth,
		                                      kFlagHeight};
		writer.addFrame(singleModuleFrame(writer.addModule(m), m));
	}
	return writer.bytes();
}

std::vector<uint8_t> resourcePack()
{
	return fixtures::KestraPakWriter(fixtures::KestraPakWriter::Zlib)
		.add("menu.bsprite", menuSprite())
		.add("menu.gtx", menuPicture())
		.add("flag.bsprite", flagSprite())
		.add("flag.gtx", flagPicture())
		.build();
}

// ---- texts

const int kTextCount = 245;

//! The resource stem and the word for "text" of the five languages; slot 0 and 1 share English.
const struct
{
	const char* stem;
	const char* placeholder;
} kLanguages[] = {{"EN", "Text"}, {"DE", "Text"}, {"FR", "Texte"}, {"IT", "Testo"}, {"SP", "Texto"}};

//! The texts with real words, in the order of kLanguages.
const struct
{
	int id;
	const char* words[5];
} kWords[] = {
	{0, {"Back", "Zur\xC3\xBC" "ck", "Retour", "Indietro", "Atr\xC3\xA1s"}},
	{2, {"Log out", "Abmelden", "D\xC3\xA9" "connexion", "Esci", "Salir"}},
	{3, {"OK", "OK", "OK", "OK", "OK"}},
	{4, {"Name", "Name", "Nom", "Nome", "Nombre"}},
	{5, {"Password", "Passwort", "Mot de passe", "Password", "Contrase\xC3\xB1" "a"}},
	{6, {"Log in", "Anmelden", "Connexion", "Accedi", "Entrar"}},
	{7, {"Forgot?", "Vergessen?", "Oubli\xC3\xA9" " ?", "Dimenticata?", "\xC2\xBFOlvido?"}},
	{8, {"Enter your name: we send your password to your e-mail address.", "Gib deinen Namen ein: wir senden dein Passwort an deine E-Mail-Adresse.", "Entrez votre nom : nous envoyons votre mot de passe \xC3\xA0" " votre adresse e-mail.", "Inserisci il tuo nome: inviamo la password al tuo indirizzo e-mail.", "Escribe tu nombre: enviamos tu contrase\xC3\xB1" "a a tu correo."}},
	{10, {"Name", "Name", "Nom", "Nome", "Nombre"}},
	{11, {"E-mail", "E-Mail", "E-mail", "E-mail", "Correo"}},
	{12, {"Password", "Passwort", "Mot de passe", "Password", "Contrase\xC3\xB1" "a"}},
	{13, {"Confirm password", "Passwort best\xC3\xA4" "tigen", "Confirmer", "Conferma password", "Confirmar"}},
	{14, {"Send me news by e-mail", "Neuigkeiten per E-Mail", "Recevoir les nouvelles par e-mail", "Novit\xC3\xA0" " via e-mail", "Noticias por correo"}},
	{15, {"Sign up", "Registrieren", "S'inscrire", "Registrati", "Registrarse"}},
	{17, {"This account is blocked.", "Dieses Konto ist gesperrt.", "Ce compte est bloqu\xC3\xA9" ".", "Questo account \xC3\xA8" " bloccato.", "Esta cuenta est\xC3\xA1" " bloqueada."}},
	{18, {"An e-mail address holds no spaces.", "Eine E-Mail-Adresse enth\xC3\xA4" "lt keine Leerzeichen.", "Une adresse e-mail ne contient pas d'espace.", "Un indirizzo e-mail non contiene spazi.", "Un correo no lleva espacios."}},
	{22, {"Error", "Fehler", "Erreur", "Errore", "Error"}},
	{23, {"New message", "Neue Nachricht", "Nouveau message", "Nuovo messaggio", "Nuevo mensaje"}},
	{24, {"You have %d new message(s).", "Du hast %d neue Nachricht(en).", "Vous avez %d nouveau(x) message(s).", "Hai %d nuovi messaggi.", "Tienes %d mensajes nuevos."}},
	{25, {"Messages", "Nachrichten", "Messages", "Messaggi", "Mensajes"}},
	{26, {"Message", "Nachricht", "Message", "Messaggio", "Mensaje"}},
	{28, {"News", "Neuigkeiten", "Actualit\xC3\xA9" "s", "Novit\xC3\xA0", "Noticias"}},
	{29, {"Friends", "Freunde", "Amis", "Amici", "Amigos"}},
	{30, {"Playing %s", "Spielt %s", "Joue \xC3\xA0" " %s", "Gioca a %s", "Juega a %s"}},
	{31, {"Online", "Online", "En ligne", "Online", "Conectado"}},
	{32, {"Offline", "Offline", "Hors ligne", "Offline", "Desconectado"}},
	{37, {"Delete this friend?", "Diesen Freund l\xC3\xB6" "schen?", "Supprimer cet ami ?", "Eliminare questo amico?", "\xC2\xBF" "Borrar este amigo?"}},
	{159, {"Come and skate with me!", "Komm und skate mit mir!", "Viens skater avec moi !", "Vieni a skateare con me!", "\xC2\xA1" "Ven a patinar conmigo!"}},
	{166, {"Chat invitation ", "Chat-Einladung ", "Invitation au chat ", "Invito in chat ", "Invitaci\xC3\xB3" "n al chat "}},
	{167, {"Rate this skater", "Skater bewerten", "Noter ce skateur", "Vota questo skater", "Valora a este patinador"}},
	{168, {"Friend's name", "Name des Freundes", "Nom de l'ami", "Nome dell'amico", "Nombre del amigo"}},
	{175, {"That is your own name.", "Das ist dein eigener Name.", "C'est votre propre nom.", "\xC3\x88" " il tuo nome.", "Es tu propio nombre."}},
	{187, {"Asked", "Angefragt", "Demand\xC3\xA9", "Richiesto", "Solicitado"}},
	{198, {"Thank you for your rating.", "Danke f\xC3\xBC" "r deine Bewertung.", "Merci pour votre note.", "Grazie per il voto.", "Gracias por tu voto."}},
	{210, {"This friend is no longer in your list.", "Dieser Freund ist nicht mehr in deiner Liste.", "Cet ami n'est plus dans votre liste.", "Questo amico non \xC3\xA8" " pi\xC3\xB9" " nella lista.", "Este amigo ya no est\xC3\xA1" " en tu lista."}},
	{219, {"Delete", "L\xC3\xB6" "schen", "Supprimer", "Elimina", "Borrar"}},
	{38, {"Notice", "Hinweis", "Avis", "Avviso", "Aviso"}},
	{39, {"Inbox", "Posteingang", "Bo\xC3\xAE" "te de r\xC3\xA9" "ception", "Posta in arrivo", "Bandeja de entrada"}},
	// The invitation's label before the inviter's name, which starts 34 pixels after it.
	{40, {"By:", "Von:", "De :", "Da:", "De:"}},
	{41, {"To:", "An:", "\xC3\x80" " :", "A:", "Para:"}},
	{42, {"Send", "Senden", "Envoyer", "Invia", "Enviar"}},
	{46, {"Remember me", "Angemeldet bleiben", "Se souvenir de moi", "Ricordami", "Recordarme"}},
	{136, {"Unknown error", "Unbekannter Fehler", "Erreur inconnue", "Errore sconosciuto", "Error desconocido"}},
	{137, {"The server does not answer.", "Der Server antwortet nicht.", "Le serveur ne r\xC3\xA9" "pond pas.", "Il server non risponde.", "El servidor no responde."}},
	{138, {"Please enter your name.", "Bitte gib deinen Namen ein.", "Veuillez entrer votre nom.", "Inserisci il tuo nome.", "Escribe tu nombre."}},
	{139, {"Wrong name or password.", "Falscher Name oder falsches Passwort.", "Nom ou mot de passe incorrect.", "Nome o password errati.", "Nombre o contrase\xC3\xB1" "a incorrectos."}},
	{140, {"Please enter the password twice.", "Bitte gib das Passwort zweimal ein.", "Veuillez entrer le mot de passe deux fois.", "Inserisci la password due volte.", "Escribe la contrase\xC3\xB1" "a dos veces."}},
	{141, {"This name is not allowed.", "Dieser Name ist nicht erlaubt.", "Ce nom n'est pas autoris\xC3\xA9" ".", "Questo nome non \xC3\xA8" " consentito.", "Este nombre no est\xC3\xA1" " permitido."}},
	{142, {"This password is not allowed.", "Dieses Passwort ist nicht erlaubt.", "Ce mot de passe n'est pas autoris\xC3\xA9" ".", "Questa password non \xC3\xA8" " consentita.", "Esta contrase\xC3\xB1" "a no est\xC3\xA1" " permitida."}},
	{144, {"This user is already your friend.", "Dieser Spieler ist schon dein Freund.", "Ce joueur est d\xC3\xA9" "j\xC3\xA0" " votre ami.", "Questo utente \xC3\xA8" " gi\xC3\xA0" " tuo amico.", "Ya es tu amigo."}},
	{145, {"The friend request failed.", "Die Freundschaftsanfrage ist fehlgeschlagen.", "La demande d'ami a \xC3\xA9" "chou\xC3\xA9" ".", "La richiesta di amicizia non \xC3\xA8" " riuscita.", "La solicitud de amistad fall\xC3\xB3" "."}},
	{146, {"No such game.", "Kein solches Spiel.", "Jeu inconnu.", "Gioco sconosciuto.", "Juego desconocido."}},
	{147, {"No such data.", "Keine solchen Daten.", "Donn\xC3\xA9" "es inconnues.", "Dati sconosciuti.", "Datos desconocidos."}},
	{149, {"The passwords differ.", "Die Passw\xC3\xB6" "rter sind verschieden.", "Les mots de passe diff\xC3\xA8" "rent.", "Le password sono diverse.", "Las contrase\xC3\xB1" "as no coinciden."}},
	{150, {"Recipient", "Empf\xC3\xA4" "nger", "Destinataire", "Destinatario", "Destinatario"}},
	{151, {"Please add me as a friend.", "Bitte f\xC3\xBC" "ge mich als Freund hinzu.", "Ajoutez-moi comme ami, s'il vous pla\xC3\xAE" "t.", "Aggiungimi come amico.", "A\xC3\xB1" "\xC3\xA1" "deme como amigo."}},
	{154, {"This name is taken.", "Dieser Name ist vergeben.", "Ce nom est d\xC3\xA9" "j\xC3\xA0" " pris.", "Questo nome \xC3\xA8" " gi\xC3\xA0" " usato.", "Este nombre ya existe."}},
	{155, {"This e-mail address is taken.", "Diese E-Mail-Adresse ist vergeben.", "Cette adresse e-mail est d\xC3\xA9" "j\xC3\xA0" " prise.", "Questo indirizzo e-mail \xC3\xA8" " gi\xC3\xA0" " usato.", "Este correo ya existe."}},
	{169, {"Reputation", "Ruf", "R\xC3\xA9" "putation", "Reputazione", "Reputaci\xC3\xB3" "n"}},
	{170, {"rating", "Bewertung", "note", "voto", "voto"}},
	{171, {"ratings", "Bewertungen", "notes", "voti", "votos"}},
	{174, {"The connection to the server was lost.", "Die Verbindung zum Server ist verloren.", "La connexion au serveur est perdue.", "La connessione al server \xC3\xA8" " persa.", "Se perdi\xC3\xB3" " la conexi\xC3\xB3" "n con el servidor."}},
	{176, {"No player of that name.", "Kein Spieler mit diesem Namen.", "Aucun joueur de ce nom.", "Nessun giocatore con questo nome.", "Ning\xC3\xBA" "n jugador con ese nombre."}},
	{177, {"Delete this message?", "Diese Nachricht l\xC3\xB6" "schen?", "Supprimer ce message ?", "Eliminare questo messaggio?", "\xC2\xBF" "Borrar este mensaje?"}},
	{178, {"Message sent.", "Nachricht gesendet.", "Message envoy\xC3\xA9" ".", "Messaggio inviato.", "Mensaje enviado."}},
	{179, {"Please enter a recipient.", "Bitte gib einen Empf\xC3\xA4" "nger ein.", "Veuillez entrer un destinataire.", "Inserisci un destinatario.", "Escribe un destinatario."}},
	{184, {"Please enter your e-mail address.", "Bitte gib deine E-Mail-Adresse ein.", "Veuillez entrer votre adresse e-mail.", "Inserisci il tuo indirizzo e-mail.", "Escribe tu correo."}},
	{185, {"No score yet.", "Noch keine Punkte.", "Pas encore de score.", "Nessun punteggio.", "Sin puntuaci\xC3\xB3" "n."}},
	{186, {"Your password was sent to your e-mail address.", "Dein Passwort wurde an deine E-Mail-Adresse gesendet.", "Votre mot de passe a \xC3\xA9" "t\xC3\xA9" " envoy\xC3\xA9" " \xC3\xA0" " votre adresse e-mail.", "La password \xC3\xA8" " stata inviata al tuo indirizzo e-mail.", "Tu contrase\xC3\xB1" "a se envi\xC3\xB3" " a tu correo."}},
	{188, {"Please write a message.", "Bitte schreibe eine Nachricht.", "Veuillez \xC3\xA9" "crire un message.", "Scrivi un messaggio.", "Escribe un mensaje."}},
	{190, {"Use only letters, digits and _.", "Nur Buchstaben, Ziffern und _.", "Uniquement des lettres, des chiffres et _.", "Solo lettere, cifre e _.", "Solo letras, cifras y _."}},
	{196, {"Trophies earned offline go to this account in %s. Bind them? (%s)", "Offline verdiente Troph\xC3\xA4" "en in %s diesem Konto geben? (%s)", "Lier au compte les troph\xC3\xA9" "es gagn\xC3\xA9" "s hors ligne dans %s ? (%s)", "Collegare all'account i trofei vinti offline in %s? (%s)", "\xC2\xBF" "Vincular los trofeos ganados sin conexi\xC3\xB3" "n en %s? (%s)"}},
	{197, {"The trophies of %s belong to another account. Start anew here? (%s)", "Die Troph\xC3\xA4" "en von %s geh\xC3\xB6" "ren einem anderen Konto. Neu beginnen? (%s)", "Les troph\xC3\xA9" "es de %s sont \xC3\xA0" " un autre compte. Recommencer ici ? (%s)", "I trofei di %s sono di un altro account. Ricominciare qui? (%s)", "Los trofeos de %s son de otra cuenta. \xC2\xBF" "Empezar aqu\xC3\xAD" "? (%s)"}},
	{203, {"I accept the terms of use", "Ich akzeptiere die Nutzungsbedingungen", "J'accepte les conditions d'utilisation", "Accetto le condizioni d'uso", "Acepto las condiciones de uso"}},
	{205, {"Your account is ready. Log in now?", "Dein Konto ist bereit. Jetzt anmelden?", "Votre compte est pr\xC3\xAA" "t. Se connecter maintenant ?", "Il tuo account \xC3\xA8" " pronto. Accedere ora?", "Tu cuenta est\xC3\xA1" " lista. \xC2\xBF" "Entrar ahora?"}},
	{207, {"No picture.", "Kein Bild.", "Pas d'image.", "Nessuna immagine.", "Sin imagen."}},
	{217, {"This message is gone.", "Diese Nachricht gibt es nicht mehr.", "Ce message n'existe plus.", "Questo messaggio non esiste pi\xC3\xB9" ".", "Este mensaje ya no existe."}},
	{218, {"Leader board", "Bestenliste", "Classement", "Classifica", "Clasificaci\xC3\xB3" "n"}},
	{221, {"Profile", "Profil", "Profil", "Profilo", "Perfil"}},
	{223, {"Chat", "Chat", "Discussion", "Chat", "Chat"}},
	{224, {"Trophies", "Troph\xC3\xA4" "en", "Troph\xC3\xA9" "es", "Trofei", "Trofeos"}},
	{225, {"New", "Neu", "Nouveau", "Nuovo", "Nuevo"}},
	{227, {"Delete", "L\xC3\xB6" "schen", "Supprimer", "Elimina", "Borrar"}},
	{233, {"Sent", "Gesendet", "Envoy\xC3\xA9" "s", "Inviati", "Enviados"}},
	{240, {"Friends", "Freunde", "Amis", "Amici", "Amigos"}},
	{241, {"Information", "Information", "Information", "Informazione", "Informaci\xC3\xB3" "n"}},
	{242, {"You logged in from another place.", "Du hast dich anderswo angemeldet.", "Vous vous \xC3\xAA" "tes connect\xC3\xA9" " ailleurs.", "Hai effettuato l'accesso altrove.", "Has entrado desde otro lugar."}},
	{244, {"Already in your friends list.", "Schon in deiner Freundesliste.", "D\xC3\xA9" "j\xC3\xA0" " dans vos amis.", "Gi\xC3\xA0" " tra i tuoi amici.", "Ya est\xC3\xA1" " en tus amigos."}},
	// The profile screen's.
	{43, {"E-mail", "E-Mail", "E-mail", "E-mail", "Correo"}},
	{44, {"Name", "Name", "Nom", "Nome", "Nombre"}},
	{45, {"Password", "Passwort", "Mot de passe", "Password", "Contrase\xC3" "\xB1" "a"}},
	{47, {"Change password", "Passwort \xC3" "\xA4" "ndern", "Changer le mot de passe", "Cambia password", "Cambiar contrase\xC3" "\xB1" "a"}},
	{48, {"Old password", "Altes Passwort", "Ancien mot de passe", "Vecchia password", "Contrase\xC3" "\xB1" "a anterior"}},
	{49, {"New password", "Neues Passwort", "Nouveau mot de passe", "Nuova password", "Contrase\xC3" "\xB1" "a nueva"}},
	{50, {"Repeat the new password", "Neues Passwort wiederholen", "R\xC3" "\xA9" "p\xC3" "\xA9" "tez le nouveau mot de passe", "Ripeti la nuova password", "Repite la contrase\xC3" "\xB1" "a nueva"}},
	{51, {"Change", "\xC3" "\x84" "ndern", "Changer", "Cambia", "Cambiar"}},
	{135, {"My profile", "Mein Profil", "Mon profil", "Il mio profilo", "Mi perfil"}},
	{191, {"Your password is changed.", "Dein Passwort ist ge\xC3" "\xA4" "ndert.", "Votre mot de passe est chang\xC3" "\xA9" ".", "La password \xC3" "\xA8" " cambiata.", "Tu contrase\xC3" "\xB1" "a ha cambiado."}},
	{212, {"This avatar is not available yet.", "Dieser Avatar ist noch nicht verf\xC3" "\xBC" "gbar.", "Cet avatar n'est pas encore disponible.", "Questo avatar non \xC3" "\xA8" " ancora disponibile.", "Este avatar a\xC3" "\xBA" "n no est\xC3" "\xA1" " disponible."}},
	{213, {"This avatar is reserved.", "Dieser Avatar ist reserviert.", "Cet avatar est r\xC3" "\xA9" "serv\xC3" "\xA9" ".", "Questo avatar \xC3" "\xA8" " riservato.", "Este avatar est\xC3" "\xA1" " reservado."}},
	{236, {"Choose your avatar", "W\xC3" "\xA4" "hle deinen Avatar", "Choisissez votre avatar", "Scegli il tuo avatar", "Elige tu avatar"}},
	{237, {"Choose your country", "W\xC3" "\xA4" "hle dein Land", "Choisissez votre pays", "Scegli il tuo paese", "Elige tu pa\xC3" "\xAD" "s"}},
};

//! The country names of the profile screen, in the order of the client's country table, in English and
//! French (the other languages show the English names).
//! The chat's, the invitations' and the comparison's texts.
const struct
{
	int id;
	const char* words[5];
} kSocialWords[] = {
	{156, {"Points", "Punkte", "Points", "Punti", "Puntos"}},
	{157, {"Trophies", "Troph\xC3\xA4" "en", "Troph\xC3\xA9" "es", "Trofei", "Trofeos"}},
	{160, {"%s left the room.", "%s hat den Raum verlassen.", "%s a quitt\xC3\xA9" " le salon.", "%s ha lasciato la stanza.", "%s sali\xC3\xB3" " de la sala."}},
	{162, {"Chat disconnected (%d).", "Chat getrennt (%d).", "Chat d\xC3\xA9" "connect\xC3\xA9" " (%d).", "Chat disconnessa (%d).", "Chat desconectado (%d)."}},
	{172, {"%s joined the room.", "%s ist im Raum.", "%s a rejoint le salon.", "%s \xC3\xA8" " entrato.", "%s entr\xC3\xB3" " en la sala."}},
	{189, {"Play invitation ", "Spiel-Einladung ", "Invitation \xC3\xA0" " jouer ", "Invito a giocare ", "Invitaci\xC3\xB3" "n a jugar "}},
	{192, {"This room is full.", "Dieser Raum ist voll.", "Ce salon est plein.", "Questa stanza \xC3\xA8" " piena.", "Esta sala est\xC3\xA1" " llena."}},
	{199, {"Leave this room?", "Diesen Raum verlassen?", "Quitter ce salon ?", "Lasciare questa stanza?", "\xC2\xBF" "Salir de esta sala?"}},
	{200, {"Leave the chat?", "Chat verlassen?", "Quitter le chat ?", "Uscire dalla chat?", "\xC2\xBF" "Salir del chat?"}},
	{202, {"Add %s as a friend?", "%s als Freund hinzuf\xC3\xBC" "gen?", "Ajouter %s comme ami ?", "Aggiungere %s come amico?", "\xC2\xBF" "A\xC3\xB1" "adir a %s como amigo?"}},
	{204, {"Welcome to the chat!", "Willkommen im Chat!", "Bienvenue dans le chat !", "Benvenuto nella chat!", "\xC2\xA1" "Bienvenido al chat!"}},
	{206, {"You cannot join more rooms.", "Du kannst keinen Raum mehr betreten.", "Vous ne pouvez pas rejoindre d'autres salons.", "Non puoi entrare in altre stanze.", "No puedes entrar en m\xC3\xA1" "s salas."}},
	{235, {"Compare", "Vergleichen", "Comparer", "Confronta", "Comparar"}},
	{239, {"Text colour", "Textfarbe", "Couleur du texte", "Colore del testo", "Color del texto"}},
};

const int kFirstCountryText = 52;
const char* const kCountryNames[][2] = {
	{"United States", "\xC3" "\x89" "tats-Unis"}, // US
	{"Argentina", "Argentine"}, // AR
	{"Australia", "Australie"}, // AU
	{"Austria", "Autriche"}, // AT
	{"Belgium", "Belgique"}, // BE
	{"Botswana", "Botswana"}, // BW
	{"Brazil", "Br\xC3" "\xA9" "sil"}, // BR
	{"Bulgaria", "Bulgarie"}, // BG
	{"Central African Republic", "R\xC3" "\xA9" "publique centrafricaine"}, // CF
	{"Cameroon", "Cameroun"}, // CM
	{"Canada", "Canada"}, // CA
	{"Chile", "Chili"}, // CL
	{"Colombia", "Colombie"}, // CO
	{"Croatia", "Croatie"}, // HR
	{"Czech Republic", "R\xC3" "\xA9" "publique tch\xC3" "\xA8" "que"}, // CZ
	{"Denmark", "Danemark"}, // DK
	{"Dominican Republic", "R\xC3" "\xA9" "publique dominicaine"}, // DO
	{"Finland", "Finlande"}, // FI
	{"France", "France"}, // FR
	{"Ecuador", "\xC3" "\x89" "quateur"}, // EC
	{"Egypt", "\xC3" "\x89" "gypte"}, // EG
	{"El Salvador", "Salvador"}, // SV
	{"Estonia", "Estonie"}, // EE
	{"Germany", "Allemagne"}, // DE
	{"Greece", "Gr\xC3" "\xA8" "ce"}, // GR
	{"Guatemala", "Guatemala"}, // GT
	{"Guinea", "Guin\xC3" "\xA9" "e"}, // GN
	{"Honduras", "Honduras"}, // HN
	{"Hong Kong", "Hong Kong"}, // HK
	{"Hungary", "Hongrie"}, // HU
	{"India", "Inde"}, // IN
	{"Indonesia", "Indon\xC3" "\xA9" "sie"}, // ID
	{"Ireland", "Irlande"}, // IE
	{"Italy", "Italie"}, // IT
	{"Ivory Coast", "C\xC3" "\xB4" "te d'Ivoire"}, // CI
	{"Jamaica", "Jama\xC3" "\xAF" "que"}, // JM
	{"Japan", "Japon"}, // JP
	{"Jordan", "Jordanie"}, // JO
	{"Kenya", "Kenya"}, // KE
	{"Latvia", "Lettonie"}, // LV
	{"Liechtenstein", "Liechtenstein"}, // LI
	{"Lithuania", "Lituanie"}, // LT
	{"Luxembourg", "Luxembourg"}, // LU
	{"Macao", "Macao"}, // MO
	{"North Macedonia", "Mac\xC3" "\xA9" "doine du Nord"}, // MK
	{"Madagascar", "Madagascar"}, // MG
	{"Malaysia", "Malaisie"}, // MY
	{"Mali", "Mali"}, // ML
	{"Malta", "Malte"}, // MT
	{"Mauritius", "Maurice"}, // MU
	{"Mexico", "Mexique"}, // MX
	{"Moldova", "Moldavie"}, // MD
	{"Montenegro", "Mont\xC3" "\xA9" "n\xC3" "\xA9" "gro"}, // ME
	{"Netherlands", "Pays-Bas"}, // NL
	{"New Zealand", "Nouvelle-Z\xC3" "\xA9" "lande"}, // NZ
	{"Nicaragua", "Nicaragua"}, // NI
	{"Niger", "Niger"}, // NE
	{"Norway", "Norv\xC3" "\xA8" "ge"}, // NO
	{"Panama", "Panama"}, // PA
	{"Paraguay", "Paraguay"}, // PY
	{"Peru", "P\xC3" "\xA9" "rou"}, // PE
	{"Philippines", "Philippines"}, // PH
	{"Poland", "Pologne"}, // PL
	{"Portugal", "Portugal"}, // PT
	{"Puerto Rico", "Porto Rico"}, // PR
	{"Romania", "Roumanie"}, // RO
	{"Russia", "Russie"}, // RU
	{"American Samoa", "Samoa am\xC3" "\xA9" "ricaines"}, // AS
	{"Senegal", "S\xC3" "\xA9" "n\xC3" "\xA9" "gal"}, // SN
	{"Singapore", "Singapour"}, // SG
	{"South Africa", "Afrique du Sud"}, // ZA
	{"Spain", "Espagne"}, // ES
	{"Slovenia", "Slov\xC3" "\xA9" "nie"}, // SI
	{"Sweden", "Su\xC3" "\xA8" "de"}, // SE
	{"Switzerland", "Suisse"}, // CH
	{"Taiwan", "Ta\xC3" "\xAF" "wan"}, // TW
	{"Thailand", "Tha\xC3" "\xAF" "lande"}, // TH
	{"Turkey", "Turquie"}, // TR
	{"United Arab Emirates", "\xC3" "\x89" "mirats arabes unis"}, // AE
	{"United Kingdom", "Royaume-Uni"}, // GB
	{"Uruguay", "Uruguay"}, // UY
	{"British Virgin Islands", "\xC3" "\x8E" "les Vierges britanniques"}, // VG
	{"Venezuela", "Venezuela"}, // VE
};
const int kFrenchLanguage = 2;

//! "<stem>.off": the count of the texts after the first (s16), then where each of them starts (u16);
//! "<stem>.bin": the texts one after another, each ended by a NUL.
void addTexts(fixtures::KestraPakWriter& pack, int language)
{
	std::vector<std::string> texts(kTextCount);
	for (int id = 0; id < kTextCount; ++id)
		texts[id] = std::string(kLanguages[language].placeholder) + " " + std::to_string(id);
	for (const auto& word : kWords)
		texts[word.id] = word.words[language];
	for (const auto& word : kSocialWords)
		texts[word.id] = word.words[language];
	for (size_t i = 0; i < sizeof kCountryNames / sizeof kCountryNames[0]; ++i)
		texts[kFirstCountryText + i] = kCountryNames[i][language == kFrenchLanguage ? 1 : 0];
	fixtures::ByteWriter offsets;
	fixtures::ByteWriter block;
	offsets.u16le(kTextCount - 1);
	for (int id = 0; id < kTextCount; ++id)
	{
		if (id > 0)
			offsets.u16le(static_cast<uint16_t>(block.data().size()));
		block.cstring(texts[id]);
	}
	const std::string stem = kLanguages[language].stem;
	pack.add(stem + ".off", offsets.data());
	pack.add(stem + ".bin", block.data());
}

std::vector<uint8_t> stringPack()
{
	fixtures::KestraPakWriter pack(fixtures::KestraPakWriter::Zlib);
	for (int language = 0; language < 5; ++language)
		addTexts(pack, language);
	return pack.build();
}
} // namespace

void addOnlinePacks(DemoFolder& folder)
{
	folder.add("kestra_font.pak", fontPack());
	folder.add("kestra_res.pak", resourcePack());
	folder.add("kestra_str.pak", stringPack());
}
