// The built-in font's glyph image: a 128 x 128, 4-bit BMP that the engine draws itself.
#ifndef ZAZ_GUI_BUILT_IN_FONT_IMAGE_H
#define ZAZ_GUI_BUILT_IN_FONT_IMAGE_H

#include "zazTypes.h"

#include <vector>

namespace zaz
{
namespace gui
{
//! Size of the BMP file in bytes.
const u32 BuiltInFontImageSize = 8266;

//! The BMP file, made on first use and kept for the process: 247 marker-framed cells for the characters 32
//! to 278 in 11 bands of 10-pixel rows; the cells of 257 to 278 hold the skin's icons.
const std::vector<u8>& getBuiltInFontImage();
} // namespace gui
} // namespace zaz

#endif
