// The GUI environment's font and sprite-bank caches and its built-in font.
#include "BuiltInFontImage.h"
#include "CGUIEnvironment.h"
#include "CGUIFont.h"
#include "CGUISpriteBank.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "osPrinter.h"

namespace zaz
{
namespace gui
{
namespace
{
const c8* const BuiltInFontName = "#DefaultFont";

//! The cache key of a name: ASCII capitals lowered, so that any spelling finds the entry.
core::stringc cacheKey(const c8* name)
{
	core::stringc key = name ? name : "";
	key.make_lower();
	return key;
}
} // namespace

// ---- fonts

void CGUIEnvironment::loadBuiltInFont()
{
	const std::vector<u8>& image = getBuiltInFontImage();
	io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(image.data()), static_cast<long>(image.size()),
	                                               BuiltInFontName, false);
	CGUIFont* font = new CGUIFont(this, BuiltInFontName);
	if (font->load(file))
	{
		Fonts.push_back(SFont{BuiltInFontName, font});
		BuiltInFont = font;
	}
	else
	{
		os::Printer::log("Error: Could not load built-in Font. Did you compile without the BMP loader?", ELL_ERROR);
		discardFont(font);
	}
	file->drop();
}

IGUIFont* CGUIEnvironment::getFont(const c8* filename)
{
	const core::stringc key = cacheKey(filename);
	const s32 index = Fonts.binary_search(SFont{key, nullptr});
	if (index != -1)
		return Fonts[static_cast<u32>(index)].Font;
	if (!filename)
		return nullptr;
	// The file is opened under the name given: only the cache ignores case.
	if (!FileSystem || !FileSystem->existFile(filename))
	{
		os::Printer::log("Could not load font because the file does not exist", key.c_str(), ELL_ERROR);
		return nullptr;
	}

	IGUIFont* font = loadFontDescription(filename, key);
	if (!font)
	{
		// Intended: wrong result: the image is opened under the name given, as the lower-cased one missed files named with capitals.
		// Its bank is still registered under the lower-cased name, where the bank look-up finds it.
		CGUIFont* imageFont = new CGUIFont(this, key.c_str());
		if (!imageFont->load(filename))
		{
			discardFont(imageFont);
			return nullptr;
		}
		font = imageFont;
	}
	Fonts.push_back(SFont{key, font});
	return font;
}

IGUIFont* CGUIEnvironment::loadFontDescription(const c8* filename, const core::stringc& key)
{
	io::IXMLReader* xml = FileSystem->createXMLReader(filename);
	if (!xml)
		return nullptr;
	bool found = false;
	EGUI_FONT_TYPE type = EGFT_CUSTOM;
	while (!found && xml->read())
	{
		if (xml->getNodeType() != io::EXN_ELEMENT || core::stringw(xml->getNodeName()) != L"font")
			continue;
		found = true;
		const core::stringw kind = xml->getAttributeValueSafe(L"type");
		if (kind == L"vector")
			type = EGFT_VECTOR;
		else if (kind == L"bitmap")
			type = EGFT_BITMAP;
	}

	IGUIFont* result = nullptr;
	if (found && type == EGFT_BITMAP)
	{
		// Intended: wrong result: textures are found beside the description by its own path, as the working folder taken from the lower-cased name missed folders named with capitals.
		// Intended: wrong result: the node after the font element is read too, as skipping it lost a texture written without a line break before it.
		CGUIFont* font = new CGUIFont(this, filename);
		if (font->load(xml, FileSystem->getFileDir(filename)))
			result = font;
		else
			discardFont(font);
	}
	else if (found && type == EGFT_VECTOR)
		os::Printer::log("Unable to load font, XML vector fonts are not supported yet", key.c_str(), ELL_ERROR);
	xml->drop();
	return result;
}

void CGUIEnvironment::discardFont(IGUIFont* font)
{
	// Intended: wrong result: a font that fails takes its new bank along, as the bank left behind made every later load of that name fail.
	IGUISpriteBank* bank = static_cast<CGUIFont*>(font)->getSpriteBank();
	font->drop();
	if (!bank)
		return;
	for (u32 i = 0; i < Banks.size(); ++i)
		if (Banks[i].Bank == bank)
		{
			Banks.erase(i);
			bank->drop();
			return;
		}
}

// ---- sprite banks

IGUISpriteBank* CGUIEnvironment::getSpriteBank(const c8* filename)
{
	// Banks are looked up in lower case but registered as named, so a bank named with capitals is never found.
	const core::stringc key = cacheKey(filename);
	const s32 index = Banks.binary_search(SSpriteBank{key, nullptr});
	if (index != -1)
		return Banks[static_cast<u32>(index)].Bank;
	if (FileSystem && !FileSystem->existFile(key.c_str()))
		os::Printer::log("Could not load sprite bank because the file does not exist", filename ? filename : "",
		                 ELL_ERROR);
	return nullptr;
}

IGUISpriteBank* CGUIEnvironment::addEmptySpriteBank(const c8* name)
{
	const core::stringc filename = name ? name : "";
	if (Banks.binary_search(SSpriteBank{filename, nullptr}) != -1)
		return nullptr;
	IGUISpriteBank* bank = new CGUISpriteBank(this);
	Banks.push_back(SSpriteBank{filename, bank});
	return bank;
}
} // namespace gui
} // namespace zaz
