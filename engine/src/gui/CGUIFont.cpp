// The bitmap font: marker scan of glyph images, XML font descriptions, measuring and drawing.
#include "CGUIFont.h"

#include "CColorConverter.h"
#include "CImage.h"
#include "IGUIEnvironment.h"
#include "IGUISpriteBank.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "osPrinter.h"
#include "zazMath.h"

#include <cstdint>

namespace zaz
{
namespace gui
{
namespace
{
//! The first character that a glyph image holds; the cells follow in code order.
const s32 FirstImageCharacter = 32;
// Intended: unsafe input: a description's glyph measures are bounded, so that sums over a line or over lines cannot overflow.
//! A glyph's underhang, overhang, width and height read from a description stay within this many pixels either
//! way, so that the sums over a line, and over the lines of a text, stay far within 64 bits.
const s32 MaxGlyphMeasure = 1 << 16;

s32 boundedMeasure(s32 pixels)
{
	return core::clamp(pixels, -MaxGlyphMeasure, MaxGlyphMeasure);
}

//! The distance from one edge to the other, taken in 64 bits and held within the bounds of a measure.
s32 boundedSpan(s32 from, s32 to)
{
	return static_cast<s32>(core::clamp<s64>(static_cast<s64>(to) - from, -MaxGlyphMeasure, MaxGlyphMeasure));
}

//! A line's width in 64 bits, given back within the range of a pixel coordinate.
s32 toPixels(s64 width)
{
	return static_cast<s32>(core::clamp<s64>(width, INT32_MIN, INT32_MAX));
}
//! A description may spread its glyphs over this many textures; a larger index is taken as missing.
const s32 MaxDescriptionTextures = 256;

const c8* const NoMarkersMessage =
    "Either no upper or lower corner pixels in the font file. If this font was made using the new font tool, "
    "please load the XML file instead. If not, the font may be corrupted.";

bool isLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

//! Reads one run of digits from text at pos (none gives 0) and moves pos past it.
u32 readUnsigned(const core::stringc& text, u32& pos)
{
	u32 value = 0;
	while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
		value = value * 10 + static_cast<u32>(text[pos++] - '0');
	return value;
}

//! "left, top, right, bottom": numbers separated by runs of commas and spaces; after any other character
//! the remaining numbers are 0.
core::rect<s32> parseRectangle(const core::stringc& text)
{
	s32 values[4] = {0, 0, 0, 0};
	u32 pos = 0;
	for (s32& value : values)
	{
		value = static_cast<s32>(readUnsigned(text, pos));
		if (pos < text.size() && text[pos] != ',' && text[pos] != ' ')
			break;
		while (pos < text.size() && (text[pos] == ',' || text[pos] == ' '))
			++pos;
	}
	return core::rect<s32>(values[0], values[1], values[2], values[3]);
}

//! A copy of a 565 image with 5-bit green and the alpha bit set. The image's generic conversion has no routine
//! between the two 16-bit formats and would hand back a blank image.
video::IImage* copyR5G6B5ToA1R5G5B5(video::IImage* image)
{
	const core::dimension2d<s32>& size = image->getDimension();
	video::CImage* copy = new video::CImage(video::ECF_A1R5G5B5, size);
	const u8* source = static_cast<const u8*>(image->lock());
	u8* target = static_cast<u8*>(copy->lock());
	if (source && target)
		for (s32 y = 0; y < size.Height; ++y)
			video::CColorConverter::convert_R5G6B5toA1R5G5B5(source + image->getPitch() * static_cast<u32>(y),
			                                                  size.Width,
			                                                  target + copy->getPitch() * static_cast<u32>(y));
	copy->unlock();
	image->unlock();
	return copy;
}

} // namespace

CGUIFont::CGUIFont(IGUIEnvironment* env, const c8* filename)
{
	if (!env)
		return;
	Driver = env->getVideoDriver();
	SpriteBank = env->addEmptySpriteBank(filename);
	if (SpriteBank)
		SpriteBank->grab();
	if (Driver)
		Driver->grab();
}

CGUIFont::~CGUIFont()
{
	if (Driver)
		Driver->drop();
	if (SpriteBank)
		SpriteBank->drop();
}

// ---- glyph images

bool CGUIFont::load(const c8* filename)
{
	if (!Driver)
		return false;
	return loadTexture(Driver->createImageFromFile(filename), filename);
}

bool CGUIFont::load(io::IReadFile* file)
{
	if (!Driver || !file)
		return false;
	return loadTexture(Driver->createImageFromFile(file), file->getFileName());
}

bool CGUIFont::loadTexture(video::IImage* image, const c8* name)
{
	if (!image)
		return false;
	s32 lowerRightCount = 0;
	video::IImage* converted = nullptr;
	switch (image->getColorFormat())
	{
	case video::ECF_A1R5G5B5:
		readPositions<u16>(image, lowerRightCount, 0x8000);
		break;
	case video::ECF_R5G6B5:
		converted = copyR5G6B5ToA1R5G5B5(image);
		readPositions<u16>(converted, lowerRightCount, 0x8000);
		break;
	case video::ECF_R8G8B8:
		converted = new video::CImage(video::ECF_A8R8G8B8, image);
		readPositions<u32>(converted, lowerRightCount, 0xff000000);
		break;
	case video::ECF_A8R8G8B8:
		readPositions<u32>(image, lowerRightCount, 0xff000000);
		break;
	default:
		break;
	}
	useSpaceAsWrongCharacter();

	const bool haveCharacters = SpriteBank && SpriteBank->getSprites().size() && lowerRightCount;
	if (!haveCharacters)
		os::Printer::log(NoMarkersMessage, ELL_ERROR);
	else if (static_cast<u32>(lowerRightCount) != SpriteBank->getPositions().size())
		os::Printer::log("The amount of upper corner pixels and the lower corner pixels is not equal, font file "
		                 "may be corrupted.",
		                 ELL_ERROR);

	if (haveCharacters)
	{
		video::ITexture* texture = Driver->addTexture(name, converted ? converted : image);
		if (texture)
		{
			// Glyphs are drawn at their own size: filtering would only blur them.
			texture->setMinFilter(video::ETFT_NEAREST);
			texture->setMagFilter(video::ETFT_NEAREST);
		}
		SpriteBank->addTexture(texture);
	}
	if (converted)
		converted->drop();
	image->drop();
	setMaxHeight();
	return haveCharacters;
}

template <class Pixel>
void CGUIFont::readPositions(video::IImage* image, s32& lowerRightCount, Pixel opaque)
{
	if (!SpriteBank)
		return;
	const s32 width = image->getDimension().Width;
	const s32 height = image->getDimension().Height;
	// The marker colours are the first three pixels: an image smaller than that has none.
	if (width <= 0 || height <= 0 || static_cast<s64>(width) * height < 3)
		return;
	u8* data = static_cast<u8*>(image->lock());
	if (!data)
	{
		os::Printer::log("Could not lock texture while preparing texture for a font.", ELL_ERROR);
		return;
	}
	const u32 pitch = image->getPitch();
	auto pixelAt = [&](s32 index) -> Pixel& {
		return reinterpret_cast<Pixel*>(data + pitch * static_cast<u32>(index / width))[index % width];
	};

	const Pixel topLeft = pixelAt(0) | opaque;
	const Pixel lowerRight = pixelAt(1);
	const Pixel background = pixelAt(2);
	pixelAt(1) = background;
	pixelAt(0) = topLeft;

	core::array<core::rect<s32>>& positions = SpriteBank->getPositions();
	for (s32 y = 0; y < height; ++y)
	{
		Pixel* row = reinterpret_cast<Pixel*>(data + pitch * static_cast<u32>(y));
		for (s32 x = 0; x < width; ++x)
		{
			Pixel& p = row[x];
			if (p == topLeft)
			{
				p = 0;
				positions.push_back(core::rect<s32>(x, y, x, y));
			}
			else if (p == lowerRight)
			{
				if (static_cast<u32>(lowerRightCount) >= positions.size())
				{
					image->unlock();
					lowerRightCount = 0;
					return;
				}
				p = 0;
				positions[lowerRightCount].LowerRightCorner = core::position2d<s32>(x, y);
				addCharacterFromMarkers(positions[lowerRightCount], lowerRightCount);
				++lowerRightCount;
			}
			else if (p == background)
				p = 0;
		}
	}
	image->unlock();
}

void CGUIFont::addCharacterFromMarkers(const core::rect<s32>& cell, s32 lowerRightCount)
{
	SGUISprite sprite;
	sprite.Frames.push_back(SGUISpriteFrame{0, static_cast<u32>(lowerRightCount)});
	SpriteBank->getSprites().push_back(sprite);
	SFontArea area;
	area.Width = cell.getWidth();
	area.SpriteNo = lowerRightCount;
	Areas.push_back(area);
	CharacterMap.set(static_cast<wchar_t>(lowerRightCount + FirstImageCharacter), static_cast<s32>(Areas.size() - 1));
}

// ---- font descriptions

bool CGUIFont::load(io::IXMLReader* xml, const core::stringc& folder)
{
	if (!SpriteBank || !xml)
		return false;
	while (xml->read())
	{
		if (xml->getNodeType() != io::EXN_ELEMENT)
			continue;
		const core::stringw name = xml->getNodeName();
		if (name == L"Texture")
		{
			if (!readTextureElement(xml, folder))
				return false;
		}
		else if (name == L"c")
			readCharacterElement(xml);
	}
	useSpaceAsWrongCharacter();
	setMaxHeight();
	return true;
}

bool CGUIFont::readTextureElement(io::IXMLReader* xml, const core::stringc& folder)
{
	core::stringc filename(xml->getAttributeValue(L"filename"));
	if (folder.size() && filename.size() && filename[0] != '/')
		filename = folder + "/" + filename;
	const s32 index = xml->getAttributeValueAsInt(L"index");
	const wchar_t* hasAlpha = xml->getAttributeValue(L"hasAlpha");

	video::ITexture* texture = nullptr;
	if (index >= 0 && index < MaxDescriptionTextures && Driver)
	{
		while (SpriteBank->getTextureCount() <= static_cast<u32>(index))
			SpriteBank->addTexture(nullptr);
		const bool mipmaps = Driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS);
		Driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, false);
		texture = Driver->getTexture(filename.c_str());
		if (texture)
		{
			texture->setMinFilter(video::ETFT_NEAREST);
			texture->setMagFilter(video::ETFT_NEAREST);
		}
		SpriteBank->setTexture(static_cast<u32>(index), texture);
		Driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, mipmaps);
	}
	if (!texture)
	{
		os::Printer::log("Unable to load all textures in the font, aborting", ELL_ERROR);
		return false;
	}
	if (hasAlpha && core::stringw(hasAlpha) == L"false")
		Driver->makeColorKeyTexture(texture, core::position2d<s32>(0, 0));
	return true;
}

void CGUIFont::readCharacterElement(io::IXMLReader* xml)
{
	// A character element that names no character has nothing to define.
	const wchar_t* character = xml->getAttributeValue(L"c");
	if (!character || !*character)
		return;
	const core::rect<s32> rectangle = parseRectangle(core::stringc(xml->getAttributeValue(L"r")));

	SFontArea area;
	area.Underhang = boundedMeasure(xml->getAttributeValueAsInt(L"u"));
	area.Overhang = boundedMeasure(xml->getAttributeValueAsInt(L"o"));
	area.Width = boundedSpan(rectangle.UpperLeftCorner.X, rectangle.LowerRightCorner.X);
	area.SpriteNo = static_cast<s32>(SpriteBank->getSprites().size());

	CharacterMap.insert(character[0], static_cast<s32>(Areas.size()));
	core::array<core::rect<s32>>& positions = SpriteBank->getPositions();
	positions.push_back(rectangle);
	SGUISprite sprite;
	sprite.Frames.push_back(SGUISpriteFrame{static_cast<u32>(xml->getAttributeValueAsInt(L"i")),
	                                        static_cast<u32>(positions.size() - 1)});
	SpriteBank->getSprites().push_back(sprite);
	Areas.push_back(area);
}

void CGUIFont::useSpaceAsWrongCharacter()
{
	if (const auto* node = CharacterMap.find(L' '))
		WrongCharacter = node->getValue();
}

void CGUIFont::setMaxHeight()
{
	MaxHeight = 0;
	if (!SpriteBank)
		return;
	const core::array<core::rect<s32>>& positions = SpriteBank->getPositions();
	for (u32 i = 0; i < positions.size(); ++i)
		MaxHeight = core::max_(MaxHeight, boundedSpan(positions[i].UpperLeftCorner.Y, positions[i].LowerRightCorner.Y));
}

// ---- measuring and drawing

s32 CGUIFont::getAreaFromCharacter(wchar_t c) const
{
	const auto* node = CharacterMap.find(c);
	return node ? node->getValue() : WrongCharacter;
}

const SFontArea* CGUIFont::getArea(wchar_t c) const
{
	const s32 index = getAreaFromCharacter(c);
	return index >= 0 && static_cast<u32>(index) < Areas.size() ? &Areas[static_cast<u32>(index)] : nullptr;
}

u32 CGUIFont::getSpriteNoFromChar(const wchar_t* c) const
{
	const SFontArea* area = c ? getArea(*c) : nullptr;
	return area ? static_cast<u32>(area->SpriteNo) : 0;
}

core::dimension2d<s32> CGUIFont::getDimension(const wchar_t* text) const
{
	core::dimension2d<s32> dim(0, MaxHeight);
	s64 lineWidth = 0;
	s64 height = MaxHeight;
	for (const wchar_t* p = text; p && *p; ++p)
	{
		if (isLineBreak(*p))
		{
			if (*p == L'\r' && p[1] == L'\n')
				++p;
			height += MaxHeight;
			lineWidth = 0;
			continue;
		}
		if (const SFontArea* area = getArea(*p))
			lineWidth += area->Underhang + area->Width + area->Overhang + GlobalKerningWidth;
		if (lineWidth > dim.Width)
			dim.Width = toPixels(lineWidth);
	}
	dim.Height = toPixels(height);
	return dim;
}

s32 CGUIFont::getCharacterFromPos(const wchar_t* text, s32 pixelX) const
{
	s64 x = 0;
	for (s32 i = 0; text && text[i]; ++i)
	{
		if (const SFontArea* area = getArea(text[i]))
			x += area->Underhang + area->Overhang + area->Width;
		if (x >= pixelX)
			return i;
	}
	return -1;
}

s32 CGUIFont::getKerningWidth(const wchar_t* thisChar, const wchar_t* previousChar) const
{
	s32 kerning = GlobalKerningWidth;
	if (thisChar)
	{
		if (const SFontArea* area = getArea(*thisChar))
			kerning += area->Overhang;
		if (previousChar)
			if (const SFontArea* previous = getArea(*previousChar))
				kerning += previous->Underhang;
	}
	return kerning;
}

void CGUIFont::draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter,
                    bool vcenter, const core::rect<s32>* clip)
{
	if (!Driver || !SpriteBank || !text)
		return;
	// The pen moves in 64 bits: a text far larger than any screen ends where pixel coordinates end.
	s64 penX = position.UpperLeftCorner.X;
	s64 penY = position.UpperLeftCorner.Y;
	if (hcenter || vcenter)
	{
		const core::dimension2d<s32> size = getDimension(text);
		if (hcenter)
			penX += (static_cast<s64>(position.getWidth()) - size.Width) >> 1;
		if (vcenter)
			penY += (static_cast<s64>(position.getHeight()) - size.Height) >> 1;
	}
	core::position2d<s32> pen(0, toPixels(penY));
	for (const wchar_t* p = text; *p; ++p)
	{
		const SFontArea* area = getArea(*p);
		if (!area)
			continue;
		penX += area->Underhang;
		if (penX > INT32_MAX || penX < INT32_MIN)
			break;
		pen.X = static_cast<s32>(penX);
		SpriteBank->draw2DSprite(static_cast<u32>(area->SpriteNo), pen, clip, color, 0, 0, true, false);
		penX += area->Width + area->Overhang + GlobalKerningWidth;
	}
}
} // namespace gui
} // namespace zaz
