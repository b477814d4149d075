// The online UI's 2D drawing interface: clip rectangle, region clipping in eight transforms, anchors, lines.
#include "CKestraGraphics.h"

#include "CKestraImage.h"
#include "CKestraMutableImage.h"

#include <algorithm>
#include <cstdint>

namespace kestra
{

namespace
{

//! Flag bits of transforms 0 to 7.
const int kTransformFlags[CKestraGraphics::kTransformCount] = {0, 2, 1, 3, 6, 4, 7, 5};

int16_t ToInt16(int64_t value)
{
	return static_cast<int16_t>(std::max<int64_t>(INT16_MIN, std::min<int64_t>(INT16_MAX, value)));
}

//! Cuts one screen axis of a region to [low, high): position and size on the screen, and the start of the
//! source range that the axis shows. Unless reversed, the screen's low end shows the source's low end.
void ClipAxis(int& position, int& size, int& source, int low, int high, bool reversed)
{
	if (position < low)
	{
		const int cut = low - position;
		size -= cut;
		if (!reversed)
			source += cut;
		position = low;
	}
	const int64_t overflow = static_cast<int64_t>(position) + size - high;
	if (overflow > 0 && size > 0)
	{
		size -= static_cast<int>(std::min<int64_t>(overflow, size));
		if (reversed)
			source += static_cast<int>(overflow);
	}
}

// Outcodes of the line clipper, tested in this order.
const int kAbove = 1, kBelow = 2, kRightOf = 4, kLeftOf = 8;

int OutCode(int64_t x, int64_t y, int64_t w, int64_t h)
{
	return (y < 0 ? kAbove : 0) | (y >= h ? kBelow : 0) | (x >= w ? kRightOf : 0) | (x < 0 ? kLeftOf : 0);
}

} // namespace

int ClipLine(const int* rect, int* line)
{
	const int64_t w = rect[2], h = rect[3];
	int64_t x1 = static_cast<int64_t>(line[0]) - rect[0], y1 = static_cast<int64_t>(line[1]) - rect[1];
	int64_t x2 = static_cast<int64_t>(line[2]) - rect[0], y2 = static_cast<int64_t>(line[3]) - rect[1];
	int code1 = OutCode(x1, y1, w, h), code2 = OutCode(x2, y2, w, h);
	// Each pass puts one end on a boundary line; a few passes settle any segment.
	for (int pass = 0; pass < 8; ++pass)
	{
		if ((code1 | code2) == 0)
		{
			line[0] = static_cast<int>(x1 + rect[0]);
			line[1] = static_cast<int>(y1 + rect[1]);
			line[2] = static_cast<int>(x2 + rect[0]);
			line[3] = static_cast<int>(y2 + rect[1]);
			return 1;
		}
		if (code1 & code2)
			return 0;
		const int code = code1 ? code1 : code2;
		int64_t x, y;
		// The intersection is taken on the boundary line; the point is placed on the last row or column.
		if (code & kAbove)
		{
			x = x1 + y1 * (x2 - x1) / (y1 - y2);
			y = 0;
		}
		else if (code & kBelow)
		{
			x = x1 + (h - y1) * (x2 - x1) / (y2 - y1);
			y = h - 1;
		}
		else if (code & kRightOf)
		{
			y = y1 + (w - x1) * (y2 - y1) / (x2 - x1);
			x = w - 1;
		}
		else
		{
			y = y1 + x1 * (y2 - y1) / (x1 - x2);
			x = 0;
		}
		if (code == code1)
		{
			x1 = x;
			y1 = y;
			code1 = OutCode(x1, y1, w, h);
		}
		else
		{
			x2 = x;
			y2 = y;
			code2 = OutCode(x2, y2, w, h);
		}
	}
	return 0;
}

CKestraGraphics::CKestraGraphics() {}

void CKestraGraphics::StoreClip(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
	m_clip = {ToInt16(left), ToInt16(top), ToInt16(right), ToInt16(bottom)};
}

void CKestraGraphics::SetClip(int x, int y, int w, int h)
{
	const int64_t width = m_image ? m_image->GetWidth() : 0;
	const int64_t height = m_image ? m_image->GetHeight() : 0;
	StoreClip(std::max<int64_t>(x, 0), std::max<int64_t>(y, 0), std::min<int64_t>(static_cast<int64_t>(x) + w, width),
	          std::min<int64_t>(static_cast<int64_t>(y) + h, height));
}

void CKestraGraphics::ResetClip()
{
	StoreClip(0, 0, m_image ? m_image->GetWidth() : 0, m_image ? m_image->GetHeight() : 0);
}

void CKestraGraphics::SaveClip()
{
	m_savedClip = m_clip;
}

void CKestraGraphics::LoadClip()
{
	SetClip(m_savedClip.left, m_savedClip.top, m_savedClip.right - m_savedClip.left,
	        m_savedClip.bottom - m_savedClip.top);
}

int CKestraGraphics::TransformToFlag(int transform)
{
	return transform >= 0 && transform < kTransformCount ? kTransformFlags[transform] : 0;
}

void CKestraGraphics::DrawRegion(CKestraImage* image, int srcX, int srcY, int w, int h, int transform, int x, int y,
                                 unsigned palette)
{
	if (!image || transform < 0 || transform >= kTransformCount)
		return;
	const int flags = kTransformFlags[transform];
	if (flags & kSwapAxes)
	{
		// Intended: wrong result: a turned region loses the source rows and columns that its cut screen edges show; advancing the source at the other ends drew the wrong part of a clipped turned region.
		// Turned a quarter counter-clockwise: the screen's columns show source rows, from the top unless
		// mirrored vertically, and its rows show source columns, from the right unless mirrored horizontally.
		ClipAxis(x, h, srcY, m_clip.left, m_clip.right, (flags & kFlipY) != 0);
		ClipAxis(y, w, srcX, m_clip.top, m_clip.bottom, (flags & kFlipX) == 0);
	}
	else
	{
		ClipAxis(x, w, srcX, m_clip.left, m_clip.right, (flags & kFlipX) != 0);
		ClipAxis(y, h, srcY, m_clip.top, m_clip.bottom, (flags & kFlipY) != 0);
	}
	if (w >= 1 && h >= 1)
		DrawRegion_NoClip_NoTranslat(image, srcX, srcY, w, h, transform, x, y, palette);
}

bool CKestraGraphics::ClipToRect(int& x, int& y, int& w, int& h) const
{
	int unusedSource = 0;
	ClipAxis(x, w, unusedSource, m_clip.left, m_clip.right, false);
	ClipAxis(y, h, unusedSource, m_clip.top, m_clip.bottom, false);
	return w >= 1 && h >= 1;
}

void CKestraGraphics::ApplyAnchor(int& x, int& y, int width, int height, int anchor)
{
	if (anchor & kHCenter)
		x -= width >> 1;
	else if (anchor & kRight)
		x -= width;
	if (anchor & kVCenter)
		y -= height >> 1;
	else if (anchor & kBottom)
		y -= height;
}

void CKestraGraphics::DrawImage(CKestraImage* image, int x, int y, int anchor)
{
	if (!image)
		return;
	const int width = image->GetWidth(), height = image->GetHeight();
	ApplyAnchor(x, y, width, height, anchor);
	DrawRegion(image, 0, 0, width, height, 0, x, y, 0);
}

void CKestraGraphics::DrawLine(int x1, int y1, int x2, int y2)
{
	const int rect[4] = {m_clip.left, m_clip.top, m_clip.right - m_clip.left, m_clip.bottom - m_clip.top};
	int line[4] = {x1, y1, x2, y2};
	if (ClipLine(rect, line))
		DrawLine_NoClip_NoTranslat(line[0], line[1], line[2], line[3]);
}

void CKestraGraphics::SetImage(CKestraMutableImage* image)
{
	m_image = image;
	ResetClip();
}

void CKestraGraphics::DrawRect(int x, int y, int w, int h)
{
	DrawLine(x, y, x + w, y);
	DrawLine(x, y + h, x + w, y + h);
	DrawLine(x, y, x, y + h);
	DrawLine(x + w, y, x + w, y + h);
}

void CKestraGraphics::DrawRoundRect(int x, int y, int w, int h, int rx, int ry)
{
	const ClipRect outer = m_clip;
	DrawLine(x + rx, y, x + w - rx, y);
	DrawLine(x + rx, y + h, x + w - rx, y + h);
	DrawLine(x, y + ry, x, y + h - ry);
	DrawLine(x + w, y + ry, x + w, y + h - ry);
	// Each corner's square, and the centre of its quarter circle.
	const int corners[4][4] = {{x, y, x + rx, y + rx},
	                           {x + w - rx, y, x + w - rx, y + rx},
	                           {x, y + h - rx, x + rx, y + h - rx},
	                           {x + w - rx, y + h - rx, x + w - rx, y + h - rx}};
	for (const auto& corner : corners)
	{
		// Intended: wrong result: each corner's square is kept inside the caller's clip, so a rounded rectangle partly outside it does not draw its corners there.
		SetClip(corner[0], corner[1], rx + 1, rx + 1);
		StoreClip(std::max(m_clip.left, outer.left), std::max(m_clip.top, outer.top),
		          std::min(m_clip.right, outer.right), std::min(m_clip.bottom, outer.bottom));
		DrawCircle(corner[2], corner[3], rx);
	}
	m_clip = outer;
}

} // namespace kestra
