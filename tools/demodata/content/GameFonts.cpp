// The TrueType files the game's movies draw their texts in: "Capture it.ttf" (the menus' and HUD's labels)
// and "francisc.ttf" (the HUD's titles), copies of the system's DejaVu faces.
#include "content/Content.h"

#include "DemoFolder.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace
{
const struct
{
	const char* name;
	const char* source;
} FONTS[] = {
	{"Capture it.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
	{"francisc.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
};

std::vector<uint8_t> fileBytes(const char* path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

void addGameFonts(DemoFolder& folder)
{
	for (const auto& font : FONTS)
	{
		// The menus share these files: one that another menu's content wrote already stays as it is.
		if (folder.files().count(font.name) != 0)
			continue;
		std::vector<uint8_t> bytes = fileBytes(font.source);
		// A missing system face leaves the file out: the game reports the font it cannot open.
		if (!bytes.empty())
			folder.add(font.name, std::move(bytes));
	}
}
