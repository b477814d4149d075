// The online UI's software pixel back end: rectangle copies and blends from images into memory frame
// buffers, fills, lines and the textured span fillers of a drawing object that renders into memory.
#ifndef KESTRA_KESTRA_BLITTERS_H
#define KESTRA_KESTRA_BLITTERS_H

#include <cstdint>

namespace kestra
{

class CKestraImage;

// Pixel formats, by the numbers in the names (D destination, S source):
//  8   one byte: a palette index (P) or a plain byte;
//  12  16 bits, 4 a channel: red 0x0F00, green 0x00F0, blue 0x000F;
//  16  16 bits, 5-6-5: red 0xF800, green 0x07E0, blue 0x001F;
//  24  32 bits 0x00RRGGBB (blends leave the top byte 0);
//  32  (sources) 32 bits 0xAARRGGBB;
//  16A (BlitD16S16A's source) 16 bits, 4 a channel: red 0xF000, green 0x0F00, blue 0x00F0, alpha 0x000F.
// Letters after the formats: P palette lookup, K key (source pixels equal to the key are skipped), O constant
// opacity, A alpha of each pixel (for 8-bit sources from the alpha map), B brightness shift.
// Nothing here clips: the caller passes rectangles, lines and spans inside the buffers.

//! What every Blit function is told.
struct BlitParam
{
	//! The rectangle, in pixels.
	uint16_t width, height;
	//! 0 to 256, the blend weight of the O functions.
	uint16_t opacity;
	//! Bytes from one source row to the next.
	int16_t srcStride;
	//! Bytes from one destination pixel to the next along a source row: the pixel's size to copy, its
	//! negative to mirror, plus or minus the row stride to turn a quarter.
	int16_t dstPixelStep;
	//! Bytes from the first destination pixel of one source row to that of the next.
	int16_t dstRowStep;
	//! Colours in the destination's format (16-bit for D12 and D16, 32-bit for D24), by source index.
	const void* palette;
	//! One alpha byte a source pixel, laid out as the source (the S8A functions).
	const uint8_t* alphaMap;
	int32_t key;
	//! In sixteenths, toward white above 0 and toward black below (the B functions).
	int32_t brightness;
};

using BlitFunction = void (*)(void* dst, const void* src, const BlitParam* param);

void BlitD8S8(void* dst, const void* src, const BlitParam* param);
void BlitD8S8K(void* dst, const void* src, const BlitParam* param);
void BlitD16S8P(void* dst, const void* src, const BlitParam* param);
void BlitD24S8P(void* dst, const void* src, const BlitParam* param);
void BlitD12S8PO(void* dst, const void* src, const BlitParam* param);
void BlitD16S8PO(void* dst, const void* src, const BlitParam* param);
void BlitD24S8PO(void* dst, const void* src, const BlitParam* param);
//! Skips pixels whose palette colour equals the key; with a brightness, BlitD16S8PB does the work.
void BlitD16S8PK(void* dst, const void* src, const BlitParam* param);
//! Skips pixels whose index equals the key.
void BlitD24S8PK(void* dst, const void* src, const BlitParam* param);
void BlitD16S8PB(void* dst, const void* src, const BlitParam* param);
void BlitD12S8PKO(void* dst, const void* src, const BlitParam* param);
void BlitD16S8PKO(void* dst, const void* src, const BlitParam* param);
void BlitD24S8PKO(void* dst, const void* src, const BlitParam* param);
//! With a brightness, BlitD16S8AB does the work.
void BlitD16S8A(void* dst, const void* src, const BlitParam* param);
void BlitD16S8AB(void* dst, const void* src, const BlitParam* param);
void BlitD12S32A(void* dst, const void* src, const BlitParam* param);
void BlitD16S32A(void* dst, const void* src, const BlitParam* param);
void BlitD24S32A(void* dst, const void* src, const BlitParam* param);
void BlitD12S32AO(void* dst, const void* src, const BlitParam* param);
void BlitD16S32AO(void* dst, const void* src, const BlitParam* param);
void BlitD24S32AO(void* dst, const void* src, const BlitParam* param);
void BlitD16S16(void* dst, const void* src, const BlitParam* param);
void BlitD16S16In2Byte(void* dst, const void* src, const BlitParam* param);
//! width / 2 32-bit words a row, and only with a positive dstPixelStep.
void BlitD16S16In4Byte(void* dst, const void* src, const BlitParam* param);
void BlitD16S16A(void* dst, const void* src, const BlitParam* param);
void BlitD24S24(void* dst, const void* src, const BlitParam* param);
void BlitD12S12O(void* dst, const void* src, const BlitParam* param);
void BlitD16S16O(void* dst, const void* src, const BlitParam* param);
void BlitD24S24O(void* dst, const void* src, const BlitParam* param);
void BlitD16S16K(void* dst, const void* src, const BlitParam* param);
void BlitD24S24K(void* dst, const void* src, const BlitParam* param);
void BlitD12S12KO(void* dst, const void* src, const BlitParam* param);
void BlitD16S16KO(void* dst, const void* src, const BlitParam* param);
void BlitD24S24KO(void* dst, const void* src, const BlitParam* param);

// Fills: width x height pixels, rows stride bytes apart.
void FillRect16(void* dst, int width, int height, int stride, unsigned color);
void FillRect24(void* dst, int width, int height, int stride, unsigned color);
//! The colour 0xAARRGGBB blended with its own alpha over the rectangle.
void FillRectARGB12(void* dst, int width, int height, int stride, unsigned argb);
void FillRectARGB16(void* dst, int width, int height, int stride, unsigned argb);
void FillRectARGB24(void* dst, int width, int height, int stride, unsigned argb);

//! Bresenham from the start pixel to the pixel dx, dy away, both ends drawn.
void DrawLine16(uint16_t* start, int dx, int dy, int stride, unsigned color);
void DrawLine24(uint32_t* start, int dx, int dy, int stride, unsigned color);

// Textured spans: count pixels of a destination row from pixel x, each the texel at column u >> 12 and row
// v >> 12 of the texture, then u += du and v += dv. Texels outside the texture, the transparent index and
// indices past the palette leave their pixel alone. S8: palette colour (of the texture's palette, from
// paletteOffset on); S32: the texel blended by its alpha.
void FillHLineTD16S8PK(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
                       unsigned paletteOffset);
void FillHLineTD24S8PK(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
                       unsigned paletteOffset);
void FillHLineTD12S8PKO(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
                        unsigned paletteOffset, int opacity);
void FillHLineTD16S8PKO(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
                        unsigned paletteOffset, int opacity);
void FillHLineTD24S8PKO(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
                        unsigned paletteOffset, int opacity);
void FillHLineTD16S32A(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count);
void FillHLineTD16S32AO(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count, int opacity);

} // namespace kestra

#endif
