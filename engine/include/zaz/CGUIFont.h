// zaz::gui::CGUIFont: a bitmap font read from a marker-framed glyph image or from an XML font description.
#ifndef ZAZ_C_GUI_FONT_H
#define ZAZ_C_GUI_FONT_H

#include "IGUIFontBitmap.h"
#include "IZazXMLReader.h"
#include "zazArray.h"
#include "zazMap.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
class IReadFile;
} // namespace io
namespace video
{
class IImage;
class IVideoDriver;
} // namespace video
namespace gui
{
class IGUIEnvironment;

//! The spacing of one character: the pen advances by Underhang + Width + Overhang (+ the global kerning).
struct SFontArea
{
	s32 Underhang = 0;
	s32 Overhang = 0;
	s32 Width = 0;
	s32 SpriteNo = 0;
};

class CGUIFont : public IGUIFontBitmap
{
public:
	//! Registers an empty sprite bank under filename in the environment; a name that is taken leaves the
	//! font without a bank, and every load then fails.
	CGUIFont(IGUIEnvironment* env, const c8* filename);
	~CGUIFont() override;

	//! Reads a glyph image: pixel 0 of the top row is the top-left marker colour, pixel 1 the lower-right
	//! marker colour, pixel 2 the background; each pair of markers frames one character from code 32 on.
	bool load(const c8* filename);
	bool load(io::IReadFile* file);
	//! Reads the rest of a font description whose "font" element the reader has just passed. Relative
	//! texture names are taken from folder (the description's own) when one is given.
	bool load(io::IXMLReader* xml, const core::stringc& folder = core::stringc());

	void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter,
	          bool vcenter, const core::rect<s32>* clip) override;
	void draw(const c8*, const core::rect<s32>&, video::SColor, bool, bool, const core::rect<s32>*) override {}
	void drawInTexture(const wchar_t*, video::ITexture*, core::rect<s32>, video::SColor, bool, bool) override {}
	void drawInTexture(const c8*, video::ITexture*, core::rect<s32>, video::SColor, bool, bool) override {}
	core::dimension2d<s32> getDimension(const wchar_t* text) const override;
	core::dimension2d<s32> getDimension(const c8*) const override { return core::dimension2d<s32>(0, 0); }
	s32 getCharacterFromPos(const wchar_t* text, s32 pixelX) const override;
	void setKerningWidth(s32 kerning) override { GlobalKerningWidth = kerning; }
	void setKerningHeight(s32 kerning) override { GlobalKerningHeight = kerning; }
	void setBorder(u32, video::SColor) override {}
	s32 getKerningWidth(const wchar_t* thisChar, const wchar_t* previousChar) const override;
	s32 getKerningHeight() const override { return GlobalKerningHeight; }
	void setTracking(s32) override {}
	s32 getTracking() const override { return 0; }

	IGUISpriteBank* getSpriteBank() const override { return SpriteBank; }
	u32 getSpriteNoFromChar(const wchar_t* c) const override;

	//! Number of characters read.
	u32 getCharacterCount() const { return Areas.size(); }
	//! The line height.
	s32 getMaxHeight() const { return MaxHeight; }

private:
	//! Reads the markers of image (which this call drops) and makes the glyph texture named name.
	bool loadTexture(video::IImage* image, const c8* name);
	template <class Pixel>
	void readPositions(video::IImage* image, s32& lowerRightCount, Pixel opaque);
	void addCharacterFromMarkers(const core::rect<s32>& cell, s32 lowerRightCount);
	bool readTextureElement(io::IXMLReader* xml, const core::stringc& folder);
	void readCharacterElement(io::IXMLReader* xml);
	void useSpaceAsWrongCharacter();
	void setMaxHeight();
	//! The entry of c, or null in a font without characters.
	const SFontArea* getArea(wchar_t c) const;
	s32 getAreaFromCharacter(wchar_t c) const;

	core::array<SFontArea> Areas;
	core::map<wchar_t, s32> CharacterMap;
	video::IVideoDriver* Driver = nullptr;
	IGUISpriteBank* SpriteBank = nullptr;
	s32 WrongCharacter = 0;
	s32 MaxHeight = 0;
	s32 GlobalKerningWidth = 0;
	s32 GlobalKerningHeight = 0;
};
} // namespace gui
} // namespace zaz

#endif
