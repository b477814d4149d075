// Draws the built-in font: glyph shapes from small tables, laid out in marker-framed cells and stored as a
// 4-bit palette BMP that the font reads like any glyph image.
#include "BuiltInFontImage.h"

#include <cstring>

namespace zaz
{
namespace gui
{
namespace
{
const s32 ImageSide = 128;
const s32 CellHeight = 10;
const s32 BandPitch = 11;
const u32 PixelDataOffset = 74;

//! Palette indices.
enum EPaletteColour : u8
{
	EPC_BLACK = 0,
	EPC_RED = 1,
	EPC_GREEN = 2,
	EPC_YELLOW = 3,
	EPC_WHITE = 4
};
const u8 Palette[5][3] = {{0, 0, 0}, {255, 0, 0}, {24, 255, 0}, {255, 255, 0}, {255, 255, 255}};

//! Cells per band, top to bottom.
const s32 BandCells[] = {27, 21, 21, 27, 39, 26, 20, 21, 24, 17, 4};

const s32 FirstCharacter = 32;
const s32 FirstIconCharacter = 257;

//! Glyphs of 32 to 127 as five rows of three pixels, one octal digit per row (4 = left pixel, 1 = right).
const c8* const AsciiGlyphs[96] = {
    "00000", "22202", "55000", "57575", "36236", "51245", "25253", "22000", "12221", "42224", "05250", "02720",
    "00024", "00700", "00002", "11244", "75557", "26227", "71747", "71717", "55711", "74717", "74757", "71111",
    "75757", "75717", "02020", "02024", "12421", "07070", "42124", "71202", "25543", "25755", "65656", "34443",
    "65556", "74647", "74644", "34553", "55755", "72227", "11153", "55655", "44447", "57755", "65555", "25552",
    "65644", "25563", "65655", "34216", "72222", "55557", "55552", "55775", "55255", "55222", "71247", "64446",
    "44211", "31113", "25000", "00007", "42000", "03553", "44656", "03443", "11353", "03743", "12722", "35316",
    "44655", "20222", "10116", "45655", "62227", "06755", "06555", "02552", "06564", "03531", "05644", "03416",
    "27221", "05557", "05552", "05577", "05255", "55316", "07247", "32623", "22222", "62326", "03600", "75557"};

//! Characters 160 to 255: the ASCII glyph each is drawn from, and the mark drawn above (or below) it.
const c8 LatinBases[] = " !cLoY|S Ca<--R-o+23 uP.,1o>///?AAAAAAECEEEEIIIIDNOOOOOx0UUUUYPBaaaaaaeceeeeiiiionooooo+ouuuuypy";
const c8 LatinMarks[] = "        :           '           `'^~:o ,`'^:`'^: ~`'^~:  `'^:'  `'^~:o ,`'^:`'^: ~`'^~:  `'^:' :";

//! The skin's icons, characters 257 to 278, seven by seven pixels.
const c8* const IconGlyphs[22][7] = {
    {"#######", "#######", "#.....#", "#.....#", "#.....#", "#.....#", "#######"}, // window maximize
    {"..#####", "..#...#", "#####.#", "#...#.#", "#...###", "#...#..", "#####.."}, // window restore
    {"#.....#", ".#...#.", "..#.#..", "...#...", "..#.#..", ".#...#.", "#.....#"}, // window close
    {".......", ".......", ".......", ".......", ".......", "#######", "#######"}, // window minimize
    {"...#...", "..###..", ".#####.", "#######", ".......", ".......", "......."}, // cursor up
    {".......", ".......", ".......", "#######", ".#####.", "..###..", "...#..."}, // cursor down
    {"...#...", "..##...", ".###...", "####...", ".###...", "..##...", "...#..."}, // cursor left
    {"...#...", "...##..", "...###.", "...####", "...###.", "...##..", "...#..."}, // cursor right
    {"......#", ".....##", "#...##.", "##.##..", ".###...", "..#....", "......."}, // check box checked
    {".......", ".......", "#######", ".#####.", "..###..", "...#...", "......."}, // drop down
    {".......", ".......", "...#...", "..###..", ".#####.", ".......", "......."}, // small cursor up
    {".......", ".......", ".#####.", "..###..", "...#...", ".......", "......."}, // small cursor down
    {".......", "..###..", ".#####.", ".#####.", ".#####.", "..###..", "......."}, // radio button checked
    {"..#..#.", ".#..#..", "#..#...", ".#..#..", "..#..#.", ".......", "......."}, // more left
    {".#..#..", "..#..#.", "...#..#", "..#..#.", ".#..#..", ".......", "......."}, // more right
    {"...#...", "..#.#..", ".#...#.", "...#...", "..#.#..", ".#...#.", "......."}, // more up
    {".#...#.", "..#.#..", "...#...", ".#...#.", "..#.#..", "...#...", "......."}, // more down
    {"......#", "......#", "....#.#", "....#.#", "..#.#.#", "..#.#.#", "#.#.#.#"}, // window resize
    {"#######", "#..#..#", "#..#..#", "#######", "#..#..#", "#..#..#", "#######"}, // expand
    {"#######", "#.....#", "#.....#", "#######", "#.....#", "#.....#", "#######"}, // collapse
    {"####...", "#..##..", "#...##.", "#....#.", "#....#.", "#....#.", "######."}, // file
    {"###....", "#..####", "#.....#", "#.....#", "#.....#", "#.....#", "#######"}, // directory
};

//! The character cells: their width and the pixels they hold, drawn into a palette image.
class FontSheet
{
public:
	FontSheet() : Pixels(ImageSide * ImageSide, EPC_GREEN) {}

	void layOut()
	{
		s32 character = FirstCharacter;
		for (s32 band = 0; band < static_cast<s32>(sizeof(BandCells) / sizeof(BandCells[0])); ++band)
		{
			const s32 top = band * BandPitch;
			s32 left = 0;
			for (s32 i = 0; i < BandCells[band]; ++i, ++character)
			{
				const s32 width = cellWidth(character);
				drawGlyph(character, left, top);
				set(left, top, EPC_YELLOW);
				set(left + width, top + CellHeight, EPC_RED);
				left += width;
				// The first row's pixels 1 and 2 name the marker colours: the second cell starts after them.
				if (character == FirstCharacter)
				{
					set(1, 0, EPC_RED);
					left += 1;
				}
			}
		}
	}

	std::vector<u8> toBMP() const
	{
		std::vector<u8> file(BuiltInFontImageSize, 0);
		u8* p = file.data();
		// File header.
		p[0] = 'B';
		p[1] = 'M';
		put32(p + 2, BuiltInFontImageSize);
		put32(p + 10, PixelDataOffset);
		// Information header: 40 bytes, 128 x 128, one plane, 4 bits, no compression, 5 colours.
		put32(p + 14, 40);
		put32(p + 18, ImageSide);
		put32(p + 22, ImageSide);
		p[26] = 1;
		p[28] = 4;
		put32(p + 34, BuiltInFontImageSize - PixelDataOffset);
		put32(p + 46, 5);
		for (u32 i = 0; i < 5; ++i)
		{
			// Palette entries are blue, green, red, reserved.
			p[54 + i * 4] = Palette[i][2];
			p[55 + i * 4] = Palette[i][1];
			p[56 + i * 4] = Palette[i][0];
		}
		const s32 rowBytes = ImageSide / 2;
		for (s32 y = 0; y < ImageSide; ++y)
		{
			u8* row = p + PixelDataOffset + (ImageSide - 1 - y) * rowBytes;
			for (s32 x = 0; x < ImageSide; x += 2)
				row[x / 2] = static_cast<u8>((at(x, y) << 4) | at(x + 1, y));
		}
		return file;
	}

private:
	static s32 cellWidth(s32 character)
	{
		if (character == ' ')
			return 2;
		if (character >= FirstIconCharacter)
			return 7;
		// The control characters 128 to 159 have nothing to show.
		if (character >= 128 && character < 160)
			return 2;
		return 4;
	}

	void drawGlyph(s32 character, s32 left, s32 top)
	{
		if (character >= FirstIconCharacter)
		{
			const c8* const* rows = IconGlyphs[character - FirstIconCharacter];
			for (s32 y = 0; y < 7; ++y)
				for (s32 x = 0; x < 7; ++x)
					if (rows[y][x] == '#')
						set(left + x, top + 2 + y, EPC_WHITE);
			return;
		}
		c8 base = static_cast<c8>(character);
		c8 mark = ' ';
		if (character >= 160 && character < 256)
		{
			base = LatinBases[character - 160];
			mark = LatinMarks[character - 160];
		}
		else if (character == 256)
		{
			base = 'A';
			mark = 'o';
		}
		else if (character >= 128)
			return;
		drawRows(AsciiGlyphs[base - FirstCharacter], left, top + 2);
		drawMark(mark, left, top);
	}

	void drawRows(const c8* rows, s32 left, s32 top)
	{
		for (s32 y = 0; y < 5; ++y)
			drawRow(rows[y] - '0', left, top + y);
	}

	void drawRow(s32 bits, s32 left, s32 y)
	{
		for (s32 x = 0; x < 3; ++x)
			if (bits & (4 >> x))
				set(left + x, y, EPC_WHITE);
	}

	void drawMark(c8 mark, s32 left, s32 top)
	{
		static const struct
		{
			c8 Mark;
			s32 Bits;
			s32 Row;
		} Marks[] = {{'`', 4, 1}, {'\'', 1, 1}, {'^', 2, 1}, {'~', 6, 1}, {':', 5, 1}, {'o', 7, 1}, {',', 2, 7}};
		for (const auto& m : Marks)
			if (m.Mark == mark)
				drawRow(m.Bits, left, top + m.Row);
	}

	void set(s32 x, s32 y, u8 colour) { Pixels[static_cast<u32>(y * ImageSide + x)] = colour; }
	u8 at(s32 x, s32 y) const { return Pixels[static_cast<u32>(y * ImageSide + x)]; }

	static void put32(u8* p, u32 value)
	{
		for (s32 i = 0; i < 4; ++i)
			p[i] = static_cast<u8>(value >> (8 * i));
	}

	std::vector<u8> Pixels;
};

std::vector<u8> makeBuiltInFontImage()
{
	FontSheet sheet;
	sheet.layOut();
	return sheet.toBMP();
}
} // namespace

const std::vector<u8>& getBuiltInFontImage()
{
	static const std::vector<u8> image = makeBuiltInFontImage();
	return image;
}
} // namespace gui
} // namespace zaz
