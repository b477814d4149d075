// Screenshots: a landscape frame written as a PNG or TGA picture.
#ifndef PLATFORM_SCREENSHOT_FILE_H
#define PLATFORM_SCREENSHOT_FILE_H

#include <cstdint>
#include <string>

namespace platform
{
// Writes an RGBA picture (rows top-down) to path, as PNG (8-bit RGB) or uncompressed 24-bit TGA as the
// extension says (case-free). The file is written beside itself and renamed, so a reader never sees half a
// picture. False with *error set when the extension is neither or the file cannot be written.
bool writeScreenshot(const std::string& path, const uint8_t* rgbaTopDown, int32_t width, int32_t height,
                     std::string* error);
} // namespace platform

#endif
