// libFuzzer target: any bytes read as a bitmap font, both as a glyph image and as an XML font description.
#include "CGUIEnvironment.h"
#include "CGUIFont.h"
#include "CNullDriver.h"
#include "IFileSystem.h"
#include "IReadFile.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace
{
zaz::io::IReadFile* fileOver(const uint8_t* data, size_t size, const char* name)
{
	return zaz::io::createMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), name, false);
}

//! Measures and draws a little with whatever the font holds.
void use(zaz::gui::CGUIFont* font)
{
	font->getDimension(L"Az \r\n?");
	font->getCharacterFromPos(L"Az", 5);
	font->draw(L"Az", zaz::core::rect<zaz::s32>(0, 0, 50, 20), zaz::video::SColor(255, 255, 255, 255), true, true,
	           nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	// Texture names of a description are looked up as files of the working directory.
	zaz::io::IFileSystem* fileSystem = zaz::io::createFileSystem();
	zaz::video::CNullDriver* driver = new zaz::video::CNullDriver(fileSystem, zaz::core::dimension2d<zaz::s32>(64, 64));
	zaz::gui::IGUIEnvironment* environment = zaz::gui::createGUIEnvironment(fileSystem, driver, nullptr);

	for (const char* name : {"fuzz.bmp", "fuzz.png", "fuzz.tga"})
	{
		zaz::io::IReadFile* file = fileOver(data, size, name);
		zaz::gui::CGUIFont* font = new zaz::gui::CGUIFont(environment, name);
		font->load(file);
		use(font);
		font->drop();
		file->drop();
	}

	zaz::io::IReadFile* file = fileOver(data, size, "fuzz.xml");
	zaz::io::IXMLReader* xml = zaz::io::createIXMLReader(file);
	zaz::gui::CGUIFont* font = new zaz::gui::CGUIFont(environment, "fuzz.xml");
	font->load(xml);
	use(font);
	font->drop();
	xml->drop();
	file->drop();

	environment->drop();
	driver->drop();
	fileSystem->drop();
	return 0;
}
