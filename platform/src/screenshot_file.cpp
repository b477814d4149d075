// Screenshots written as PNG through libpng or as uncompressed TGA, through a temporary file renamed into place.
#include "platform/screenshot_file.h"

#include "platform/durable_file.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <vector>

namespace platform
{
namespace
{
// Saves a top-down RGBA picture as a PNG or TGA file, the format chosen by the ending of the path.
// writeScreenshot checks its input, opens a temporary file beside the target and hands it to
// writePng or writeTga, which drop the alpha and report success as a bool. Only a completely
// written file is renamed to the final name; otherwise the temporary is removed and the error text
// set.
bool endsWithCaseFree(const std::string& text, const char* ending)
{
    const std::string tail(ending);
    if (text.size() < tail.size())
        return false;
    // Only the text is lowered, so the ending must be passed in lower case: "A.PNG" matches
    // ".png", but nothing would match ".PNG". The cast keeps bytes above 0x7F from reaching
    // tolower as negative values.
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

std::vector<uint8_t> rgbRow(const uint8_t* rgba, int32_t width)
{
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int32_t x = 0; x < width; ++x)
        for (int c = 0; c < 3; ++c)
            row[static_cast<size_t>(x) * 3 + c] = rgba[x * 4 + c];
    return row;
}

// libpng reports errors by longjmp; nothing with a destructor lives between setjmp and the calls.
bool writePng(std::FILE* file, const uint8_t* rgba, int32_t width, int32_t height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info covers both failures, since it is also null when png could not be made; the
    // destroy call accepts either case.
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int32_t y = 0; y < height; ++y)
    {
        const std::vector<uint8_t> row = rgbRow(rgba + static_cast<size_t>(y) * width * 4, width);
        std::copy(row.begin(), row.end(), rgb.begin() + static_cast<size_t>(y) * width * 3);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // The row pointers lead into rgb, so rgb must keep its size and stay alive until
    // png_write_image has returned.
    for (int32_t y = 0; y < height; ++y)
        rows[y] = rgb.data() + static_cast<size_t>(y) * width * 3;
    // The first pass gets 0 and goes on; an error in a libpng call below comes back here with a
    // nonzero value. The file stays open either way, for writeScreenshot to close.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Type 2 (true colour), 24 bits, origin at the top-left (descriptor bit 5), pixels stored blue, green, red.
bool writeTga(std::FILE* file, const uint8_t* rgba, int32_t width, int32_t height)
{
    // Width and height are stored low byte first in 16 bits: 480 is 0x01E0 and becomes 0xE0, 0x01.
    // A larger size would lose its upper bits here, which is why writeScreenshot refuses anything
    // above 0xFFFF.
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                static_cast<uint8_t>(width & 0xFF), static_cast<uint8_t>(width >> 8),
                                static_cast<uint8_t>(height & 0xFF), static_cast<uint8_t>(height >> 8), 24, 0x20};
    if (std::fwrite(header, 1, sizeof header, file) != sizeof header)
        return false;
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int32_t y = 0; y < height; ++y)
    {
        const uint8_t* source = rgba + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x)
        {
            row[x * 3 + 0] = source[x * 4 + 2];
            row[x * 3 + 1] = source[x * 4 + 1];
            row[x * 3 + 2] = source[x * 4 + 0];
        }
        if (std::fwrite(row.data(), 1, row.size(), file) != row.size())
            return false;
    }
    return true;
}
} // namespace

// Every failure writes through error without a null check, so the caller must pass a string; on
// success it is left untouched.
bool writeScreenshot(const std::string& path, const uint8_t* rgbaTopDown, int32_t width, int32_t height,
                     std::string* error)
{
    const bool png = endsWithCaseFree(path, ".png");
    if (!png && !endsWithCaseFree(path, ".tga"))
    {
        *error = "screenshot " + path + ": the name ends neither in .png nor in .tga";
        return false;
    }
    if (!rgbaTopDown || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
    {
        *error = "screenshot " + path + ": no picture to write";
        return false;
    }
    std::string temporary;
    std::FILE* file = createTemporaryFile(path, ".part", false, temporary);
    if (!file)
    {
        *error = "screenshot " + path + ": cannot create " + temporaryName(path, ".part", 1);
        return false;
    }
    const bool written = png ? writePng(file, rgbaTopDown, width, height) : writeTga(file, rgbaTopDown, width, height);
    // The rename is tried only after a full write, so a failed one leaves whatever already stands
    // at path alone. Both helpers take the still open file, so fclose comes after them and runs
    // once on either outcome.
    const bool placed = written && renameTemporaryIntoPlace(file, temporary, path);
    if (!placed)
        removeTemporaryFile(file, temporary);
    std::fclose(file);
    if (!placed)
    {
        *error = "screenshot " + path + ": writing failed";
        return false;
    }
    return true;
}
} // namespace platform
