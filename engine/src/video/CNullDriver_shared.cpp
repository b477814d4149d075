// Null driver operations every driver inherits: outlines and 2D forms composed from primitive draws, 2D
// clipping, colour keys, normal maps and the arithmetic of a rotated screen.
#include "CNullDriver.h"

#include "osPrinter.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

namespace zaz
{
namespace video
{
// ---- composed drawing

void CNullDriver::draw3DTriangle(const core::triangle3df& triangle, SColor color)
{
	draw3DLine(triangle.pointA, triangle.pointB, color);
	draw3DLine(triangle.pointB, triangle.pointC, color);
	draw3DLine(triangle.pointC, triangle.pointA, color);
}

void CNullDriver::draw3DBox(const core::aabbox3df& box, SColor color)
{
	// The corners are rebuilt from the centre and the half extent: edges at 2 and 6 give centre 4
	// and half 2, and from these 2 and 6 again.
	const core::vector3df centre = (box.MinEdge + box.MaxEdge) * 0.5f;
	const core::vector3df half = centre - box.MinEdge;
	const f32 x0 = centre.X - half.X, x1 = centre.X + half.X;
	const f32 y0 = centre.Y - half.Y, y1 = centre.Y + half.Y;
	const f32 z0 = centre.Z - half.Z, z1 = centre.Z + half.Z;
	// The face at the low Y, the face at the high Y, then the four edges along Y.
	const core::vector3df low[4] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}};
	const core::vector3df high[4] = {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
	// The modulo closes the ring: at i = 3 the line runs from corner 3 back to corner 0.
	for (int i = 0; i < 4; ++i)
		draw3DLine(low[i], low[(i + 1) % 4], color);
	for (int i = 0; i < 4; ++i)
		draw3DLine(high[i], high[(i + 1) % 4], color);
	// low[i] and high[i] share X and Z, so each pair is one edge along Y, the last four of the
	// twelve lines.
	for (int i = 0; i < 4; ++i)
		draw3DLine(low[i], high[i], color);
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos)
{
	if (!texture)
		return;
	const core::dimension2d<s32>& size = texture->getOriginalSize();
	draw2DImage(texture, destPos, core::rect<s32>(0, 0, size.Width, size.Height), nullptr,
	            SColor(255, 255, 255, 255), false);
}

void CNullDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                              const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                              s32 kerningWidth, const core::rect<s32>* clipRect, SColor color,
                              bool useAlphaChannelOfTexture)
{
	// The pieces are placed from left to right on one line; Y stays that of pos for the whole row.
	core::position2d<s32> target(pos);
	for (u32 i = 0; i < indices.size(); ++i)
	{
		// An index that selects no rectangle is skipped.
		if (indices[i] < 0 || static_cast<u32>(indices[i]) >= sourceRects.size())
			continue;
		const core::rect<s32>& source = sourceRects[static_cast<u32>(indices[i])];
		draw2DImage(texture, target, source, clipRect, color, useAlphaChannelOfTexture);
		// From X 10, a piece 8 wide with kerning 1 puts the next one at 19. A skipped index moves
		// nothing, and a negative kerning makes the pieces overlap.
		target.X += source.getWidth() + kerningWidth;
	}
}

void CNullDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
	draw2DRectangle(pos, color, color, color, color, clip);
}

void CNullDriver::draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color, s32 count)
{
	// One corner gives no line to draw, and a count of 0 would divide by zero in the angle.
	if (count < 2)
		return;
	// Corner i lies at i / count of a full turn, its offset cut towards zero to whole pixels.
	// Radius 10 with count 4 gives the offsets (10, 0), (0, 10), (-10, 0) and (0, -10).
	auto vertex = [&](s32 i) {
		const f32 angle = 6.2831855f / static_cast<f32>(count) * static_cast<f32>(i);
		return core::position2d<s32>(center.X + static_cast<s32>(radius * std::cos(angle)),
		                             center.Y + static_cast<s32>(radius * std::sin(angle)));
	};
	for (s32 i = 1; i < count; ++i)
		draw2DLine(vertex(i), vertex(i - 1), color);
	// The loop joins each corner to the one before it, which leaves the edge between the last and
	// the first.
	draw2DLine(vertex(count - 1), vertex(0), color);
}

// ---- 2D clipping

bool CNullDriver::clip(core::rect<s32>& dest, core::rect<f32>& texcoords, const core::rect<s32>& clipRect,
                       SColor* colors) const
{
	// These refer into dest, so the clipping happens in place. The sides are trimmed in the order
	// right, bottom, left, top, and each step measures against the size the earlier ones left.
	core::position2d<s32>& ul = dest.UpperLeftCorner;
	core::position2d<s32>& lr = dest.LowerRightCorner;
	// Rectangles that merely touch pass this test and may end with no width or height. For ordered
	// rectangles it also keeps the lengths divided by below above zero.
	if (ul.X > clipRect.LowerRightCorner.X || ul.Y > clipRect.LowerRightCorner.Y ||
	    lr.X < clipRect.UpperLeftCorner.X || lr.Y < clipRect.UpperLeftCorner.Y)
		return false;

	// Corner colours: 0 upper left, 1 lower left, 2 lower right, 3 upper right.
	auto fraction = [](s32 cut, s32 length) { return static_cast<f32>(cut) / static_cast<f32>(length); };
	if (clipRect.LowerRightCorner.X < lr.X)
	{
		// f is the share that is cut away: a rectangle from 0 to 100 clipped at 75 gives f = 0.25,
		// and a texture range of 0 to 1 then ends at 0.75.
		const f32 f = fraction(lr.X - clipRect.LowerRightCorner.X, lr.X - ul.X);
		texcoords.LowerRightCorner.X += f * (texcoords.UpperLeftCorner.X - texcoords.LowerRightCorner.X);
		if (colors)
		{
			// getInterpolated weights the colour it is called on by f, so with f = 0.25 the right
			// corners move a quarter of the way towards the left ones.
			colors[3] = colors[0].getInterpolated(colors[3], f);
			colors[2] = colors[1].getInterpolated(colors[2], f);
		}
		lr.X = clipRect.LowerRightCorner.X;
	}
	if (clipRect.LowerRightCorner.Y < lr.Y)
	{
		const f32 f = fraction(lr.Y - clipRect.LowerRightCorner.Y, lr.Y - ul.Y);
		texcoords.LowerRightCorner.Y += f * (texcoords.UpperLeftCorner.Y - texcoords.LowerRightCorner.Y);
		if (colors)
		{
			colors[1] = colors[0].getInterpolated(colors[1], f);
			// Corner 3 was already moved by the right cut, as was corner 2, so both describe the
			// same trimmed right edge.
			colors[2] = colors[3].getInterpolated(colors[2], f);
		}
		lr.Y = clipRect.LowerRightCorner.Y;
	}
	if (ul.X < clipRect.UpperLeftCorner.X)
	{
		// Measured with the right side already trimmed: if lr.X is now 75 and the clip starts at
		// 15, f is 15 / 75 = 0.2, and a texture range of 0 to 0.75 then starts at 0.15.
		const f32 f = fraction(clipRect.UpperLeftCorner.X - ul.X, lr.X - ul.X);
		texcoords.UpperLeftCorner.X += f * (texcoords.LowerRightCorner.X - texcoords.UpperLeftCorner.X);
		if (colors)
		{
			colors[0] = colors[3].getInterpolated(colors[0], f);
			colors[1] = colors[2].getInterpolated(colors[1], f);
		}
		ul.X = clipRect.UpperLeftCorner.X;
	}
	if (ul.Y < clipRect.UpperLeftCorner.Y)
	{
		const f32 f = fraction(clipRect.UpperLeftCorner.Y - ul.Y, lr.Y - ul.Y);
		texcoords.UpperLeftCorner.Y += f * (texcoords.LowerRightCorner.Y - texcoords.UpperLeftCorner.Y);
		if (colors)
		{
			colors[0] = colors[1].getInterpolated(colors[0], f);
			colors[3] = colors[2].getInterpolated(colors[3], f);
		}
		ul.Y = clipRect.UpperLeftCorner.Y;
	}
	return true;
}

// ---- colour keys and normal maps

namespace
{
// Both formats have alpha bits that can be set or cleared. The code below tells them apart simply
// as 32-bit or 16-bit texels, so a further format needs changes there too.
bool isKeyableFormat(ECOLOR_FORMAT format) { return format == ECF_A1R5G5B5 || format == ECF_A8R8G8B8; }

//! Pixels per row as the pitch gives them.
u32 pitchInPixels(const ITexture* texture)
{
	// A pitch of 1024 bytes is 256 texels of 4 bytes or 512 of 2 bytes. Rows may be padded, so
	// this can exceed the width.
	return texture->getPitch() / (texture->getColorFormat() == ECF_A8R8G8B8 ? 4u : 2u);
}

//! Replaces every texel equal to the key (compared with its alpha forced on) by transparent black; the
//! others keep their colour with the alpha forced on.
template <class T>
void applyColorKey(ITexture* texture, void* pixels, T key, T opaque)
{
	const u32 rowPixels = pitchInPixels(texture);
	const u32 rows = static_cast<u32>(texture->getSize().Height);
	T* texel = static_cast<T*>(pixels);
	// Padding at the row ends is converted as well, which lets the surface be walked as one block.
	for (u32 i = 0; i < rowPixels * rows; ++i)
	{
		// The key has its alpha bits set too, so the match depends on the colour alone: 0x00FF00FF
		// and 0x80FF00FF both match the key 0xFFFF00FF.
		const T value = static_cast<T>(texel[i] | opaque);
		texel[i] = value == key ? T(0) : value;
	}
}

//! Locks a texture whose format colour keys and normal maps handle; null (with a log line) otherwise.
void* lockForGeneration(ITexture* texture, const c8* formatError, const c8* lockError)
{
	// The format is checked before locking, so a null result leaves no lock to release. After a
	// non-null result the texture stays locked until the caller's path unlocks it.
	if (!isKeyableFormat(texture->getColorFormat()))
	{
		os::Printer::log(formatError, ELL_ERROR);
		return nullptr;
	}
	void* pixels = texture->lock();
	if (!pixels)
		os::Printer::log(lockError, ELL_ERROR);
	return pixels;
}

const c8 ColorKeyFormatError[] = "Error: Unsupported texture color format for making color key channel.";
const c8 ColorKeyLockError[] = "Could not lock texture for making color key channel.";

void makeColorKey(ITexture* texture, void* pixels, u32 keyArgb)
{
	// Forcing the key's alpha on is what applyColorKey expects; a key without it would match no
	// texel.
	if (texture->getColorFormat() == ECF_A8R8G8B8)
		applyColorKey<u32>(texture, pixels, keyArgb | 0xFF000000u, 0xFF000000u);
	else
		applyColorKey<u16>(texture, pixels, static_cast<u16>(keyArgb | 0x8000), 0x8000);
	// Ends the lock taken by lockForGeneration, so the callers neither unlock again nor use the
	// pixels afterwards.
	texture->unlock();
}
} // namespace

void CNullDriver::makeColorKeyTexture(ITexture* texture, SColor color) const
{
	if (!texture)
		return;
	void* pixels = lockForGeneration(texture, ColorKeyFormatError, ColorKeyLockError);
	if (!pixels)
		return;
	// The 16-bit key drops the low three bits of each channel, as the texels have five: red 255
	// becomes 31 << 10 = 0x7C00.
	const u32 key = texture->getColorFormat() == ECF_A8R8G8B8
	                    ? color.toA8R8G8B8()
	                    : ((color.getRed() >> 3) << 10 | (color.getGreen() >> 3) << 5 | color.getBlue() >> 3);
	makeColorKey(texture, pixels, key);
}

void CNullDriver::makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const
{
	if (!texture)
		return;
	const core::dimension2d<s32>& size = texture->getSize();
	// Tested before the texture is locked, so this return has nothing to undo.
	if (colorKeyPixelPos.X < 0 || colorKeyPixelPos.Y < 0 || colorKeyPixelPos.X >= size.Width ||
	    colorKeyPixelPos.Y >= size.Height)
	{
		os::Printer::log("Color key position is outside the texture.", ELL_ERROR);
		return;
	}
	void* pixels = lockForGeneration(texture, ColorKeyFormatError, ColorKeyLockError);
	if (!pixels)
		return;
	const u32 index = static_cast<u32>(colorKeyPixelPos.Y) * static_cast<u32>(size.Width) + static_cast<u32>(colorKeyPixelPos.X);
	const u32 key = texture->getColorFormat() == ECF_A8R8G8B8 ? static_cast<u32*>(pixels)[index]
	                                                          : static_cast<u16*>(pixels)[index];
	makeColorKey(texture, pixels, key);
}

namespace
{
//! The height the normal map reads from a texel: red of 32-bit texels, the mean of the channels of 16-bit ones.
f32 heightOf(u32 texel, bool is32Bit)
{
	if (is32Bit)
		return static_cast<f32>((texel >> 16) & 0xFF);
	// Three channels of five bits sum to at most 93, and 93 * 8 / 3 = 248 still fits the byte.
	const u32 sum = ((texel >> 10) & 0x1F) + ((texel >> 5) & 0x1F) + (texel & 0x1F);
	return static_cast<f32>(static_cast<u8>(sum * 8 / 3));
}

// Maps -1 to 1 onto 0 to 255 and cuts the fraction, so 0 gives 127.
s32 mapNormalComponent(f32 v) { return static_cast<s32>(255.f * (0.5f + 0.5f * v)); }

//! Heights of a copy of the texels, with neighbours wrapping at the edges.
class CHeightField
{
public:
	// The heights are taken out first because the normal map is written over the very texels it is
	// computed from; reading neighbours from the texture would pick up normals already stored.
	CHeightField(const void* pixels, u32 columns, u32 rows, bool is32Bit)
	    : m_columns(columns), m_rows(rows), m_heights(new f32[static_cast<size_t>(columns) * rows])
	{
		for (u32 i = 0; i < columns * rows; ++i)
			m_heights[i] = heightOf(is32Bit ? static_cast<const u32*>(pixels)[i] : static_cast<const u16*>(pixels)[i],
			                        is32Bit);
	}
	f32 at(s32 x, s32 y) const
	{
		// Adding the size before the modulo covers the step below zero: with 8 columns, x = -1
		// gives 7 and x = 8 gives 0.
		const u32 column = static_cast<u32>((x + static_cast<s32>(m_columns)) % static_cast<s32>(m_columns));
		const u32 row = static_cast<u32>((y + static_cast<s32>(m_rows)) % static_cast<s32>(m_rows));
		return m_heights[row * m_columns + column];
	}

private:
	u32 m_columns;
	u32 m_rows;
	// Stored row after row, m_columns values to a row, and freed with the object.
	std::unique_ptr<f32[]> m_heights;
};
} // namespace

void CNullDriver::makeNormalMapTexture(ITexture* texture, f32 amplitude) const
{
	if (!texture)
		return;
	void* pixels = lockForGeneration(texture, "Error: Unsupported texture color format for making normal map.",
	                                 "Could not lock texture for making normal map.");
	if (!pixels)
		return;
	const core::dimension2d<s32>& size = texture->getSize();
	// Taken from the pitch and not the width, so that y * columns + x addresses the right texel in
	// padded rows.
	const u32 columns = pitchInPixels(texture);
	const u32 rows = size.Height > 0 ? static_cast<u32>(size.Height) : 0;
	// Width and height are divisors below and the wrapping divides by columns and rows, so an
	// empty texture is unlocked and left as it is.
	if (columns == 0 || rows == 0 || size.Width <= 0)
	{
		texture->unlock();
		return;
	}
	const bool is32Bit = texture->getColorFormat() == ECF_A8R8G8B8;
	// The two factors are reciprocals: a texture of 256 by 128 gives hh = 2 and vh = 0.5.
	const f32 hh = static_cast<f32>(size.Width) / static_cast<f32>(size.Height);
	const f32 vh = static_cast<f32>(size.Height) / static_cast<f32>(size.Width);
	// The constant is 1 / 255, so amplitude applies to heights scaled from 0..255 to 0..1.
	const f32 amp = amplitude * 0.003921569f;
	const CHeightField heights(pixels, columns, rows, is32Bit);

	for (s32 x = 0; x < static_cast<s32>(columns); ++x)
		for (s32 y = 0; y < static_cast<s32>(rows); ++y)
		{
			// The slope comes from the neighbours on both sides and not from the texel itself, so
			// a single raised texel has slope zero at its own place.
			f32 dx = 2.f * vh * amp * (heights.at(x + 1, y) - heights.at(x - 1, y));
			f32 dy = 2.f * hh * amp *
			         (is32Bit ? heights.at(x, y - 1) - heights.at(x, y + 1) : heights.at(x, y + 1) - heights.at(x, y - 1));
			// As vh * hh is 1, c is about -4 at every texel, and only dx and dy vary the
			// direction.
			f32 c = -((-2.f * vh) * (-2.f * hh));
			const f32 lengthSquared = dx * dx + dy * dy + c * c;
			if (lengthSquared != 0.f)
			{
				const f32 length = std::sqrt(lengthSquared);
				dx /= length;
				dy /= length;
				c /= length;
			}
			// The vector has unit length by now, so each mapped component fits a byte.
			const u32 mdx = static_cast<u32>(mapNormalComponent(dx)) & 0xFF;
			const u32 mdy = static_cast<u32>(mapNormalComponent(dy)) & 0xFF;
			const u32 mc = static_cast<u32>(mapNormalComponent(c)) & 0xFF;
			const size_t index = static_cast<size_t>(y) * columns + static_cast<size_t>(x);
			// A 32-bit texel keeps its height in alpha. A 16-bit texel has its alpha bit set and
			// takes the top five bits of each component: mdx & 0xF8 moves from bits 3..7 to bits
			// 10..14.
			if (is32Bit)
				static_cast<u32*>(pixels)[index] =
				    static_cast<u32>(heights.at(x, y)) << 24 | mdx << 16 | mdy << 8 | mc;
			else
				static_cast<u16*>(pixels)[index] =
				    static_cast<u16>(0x8000 | (mdy & 0xF8) << 2 | (mdx & 0xF8) << 7 | (mc >> 3));
		}
	// The lock ends first, so the smaller levels are regenerated after the new texels have been
	// handed back.
	texture->unlock();
	texture->regenerateMipMapLevels();
}

// ---- rotated screen

void CNullDriver::Orientation3D_ScreenPos2Internal(s32& x, s32& y)
{
	// Undone by Orientation3D_Internal2ScreenPos for the same viewport and orientation. With a
	// viewport of 800 by 480 and EOO_90, (10, 20) becomes (20, 470), and the other method turns
	// that into (10, 20) again.
	const s32 vw = getViewPort().getWidth();
	const s32 vh = getViewPort().getHeight();
	// x and y are input and output at once; without the copies EOO_90 would overwrite x before y
	// is computed from it.
	const s32 sx = x, sy = y;
	switch (getOrientation3D())
	{
	case EOO_90:
		x = sy;
		y = vh - sx;
		break;
	case EOO_180:
		x = vw - sx;
		y = vh - sy;
		break;
	case EOO_270:
		x = vw - sy;
		y = sx;
		break;
	default:
		break;
	}
}

void CNullDriver::Orientation3D_Internal2ScreenPos(s32& x, s32& y)
{
	const s32 vw = getViewPort().getWidth();
	const s32 vh = getViewPort().getHeight();
	const s32 ix = x, iy = y;
	switch (getOrientation3D())
	{
	// Screen X comes from the internal Y in a quarter turn, which is why it is measured against
	// the viewport's height here and not its width.
	case EOO_90:
		x = vh - iy;
		y = ix;
		break;
	case EOO_180:
		x = vw - ix;
		y = vh - iy;
		break;
	case EOO_270:
		x = iy;
		y = vw - ix;
		break;
	default:
		break;
	}
}

void CNullDriver::Orientation3DViewTransform(f32* m, E_ORTHO_ORIENTATION orientation)
{
	if (!m || orientation == EOO_0)
		return;
	// A quarter turn exchanges elements 0, 4, 8, 12 with 1, 5, 9, 13. The sign steps below address
	// the places after this exchange, so it has to come first.
	if (orientation == EOO_90 || orientation == EOO_270)
		for (int i = 0; i < 4; ++i)
			std::swap(m[4 * i], m[4 * i + 1]);
	// A half turn takes both sign steps and no exchange; EOO_90 and EOO_270 differ just in which
	// group is negated.
	if (orientation == EOO_180 || orientation == EOO_270)
		for (int i : {1, 5, 9, 13})
			m[i] = -m[i];
	if (orientation == EOO_90 || orientation == EOO_180)
		for (int i : {0, 4, 8, 12})
			m[i] = -m[i];
}

void CNullDriver::Orientation3DProjectionTransform(f32* m, E_ORTHO_ORIENTATION orientation)
{
	// A half turn does not exchange width and height, so the projection stays valid for it.
	if (!m || (orientation != EOO_90 && orientation != EOO_270))
		return;
	const f32 a = m[0];
	const f32 b = m[5];
	// This amounts to atan(a / (b * b)), so m[5] becomes b * b / a and m[0] the old m[5]. With a =
	// 1 and b = 2 the results are m[5] = 4 and m[0] = 2, and their ratio of 2 is kept. Neither a
	// nor b may be zero.
	const f32 halfAngle = std::atan(a * std::tan(std::atan(1.f / b)) / b);
	m[5] = static_cast<f32>(1.0 / std::tan(static_cast<double>(halfAngle)));
	m[0] = m[5] / (b / a);
}
} // namespace video
} // namespace zaz
