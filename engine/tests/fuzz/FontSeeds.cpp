// Seeds of the bitmap font fuzz target: the built-in font's glyph image, a font description with two
// textures and three characters, and one with glyphs of the largest heights.
#include "BuiltInFontImage.h"
#include "FuzzSeeds.h"

std::vector<FuzzSeed> fuzzSeeds()
{
	const std::string description = "<font type=\"bitmap\"><Texture index=\"0\" filename=\"first.png\" hasAlpha=\"true\"/>\n"
	                                "  <Texture index=\"1\" filename=\"second.png\" hasAlpha=\"true\"/>\n"
	                                "  <c c=\"A\" r=\"1, 2, 5, 9\" u=\"1\" o=\"2\" i=\"0\"/>\n"
	                                "  <c c=\"B\" r=\"6,1,9,8\" i=\"1\"/>\n"
	                                "  <c c=\" \" r=\"0,0,3,4\" i=\"0\"/>\n</font>\n";
	// Glyphs as tall as the integers reach, one of them from a top that wraps below 0.
	const std::string tall = "<font type=\"bitmap\">\n"
	                         "  <c c=\"B\" r=\"0,0,1,2147483647\"/>\n"
	                         "  <c c=\"C\" r=\"0,2147483648,1,0\"/>\n</font>\n";
	const std::vector<zaz::u8>& image = zaz::gui::getBuiltInFontImage();
	return {{"builtin-font.bmp", std::vector<uint8_t>(image.begin(), image.end())},
	        {"two-textures.xml", std::vector<uint8_t>(description.begin(), description.end())},
	        {"tall-glyphs.xml", std::vector<uint8_t>(tall.begin(), tall.end())}};
}
