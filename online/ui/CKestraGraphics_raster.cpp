// The software rasteriser of the drawing interface: filled triangles, textured polygons and turned regions,
// drawn row by row into the target image.
#include "CKestraGraphics.h"

#include "CKestraImage.h"
#include "CKestraMutableImage.h"

#include <algorithm>
#include <climits>

namespace kestra
{

namespace
{

const int kTexelScale = 4096;
const int16_t kEmptyLeft = 0x7FFF;
const int16_t kEmptyRight = -32768;

//! ceil(a / b) for b > 0.
int64_t CeilDiv(int64_t a, int64_t b)
{
	return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

int16_t ClampToInt16(int64_t value)
{
	return static_cast<int16_t>(std::max<int64_t>(INT16_MIN, std::min<int64_t>(INT16_MAX, value)));
}

//! The texel coordinate (scaled by 4096) at the centre of row y of the edge from (yt, ct) to (yb, cb).
int TexelAtRowCentre(int y, int yt, int ct, int yb, int cb)
{
	const int64_t along = (2 * (static_cast<int64_t>(y) - yt) + 1) * (static_cast<int64_t>(cb) - ct) * kTexelScale;
	return static_cast<int>(static_cast<int64_t>(ct) * kTexelScale + along / (2 * (static_cast<int64_t>(yb) - yt)));
}

} // namespace

bool CKestraGraphics::CSpanGenerator::Prepare(int top, int bottom, int clipTop, int clipBottom)
{
	m_clipTop = clipTop;
	m_clipBottom = clipBottom;
	m_firstRow = std::max(top, clipTop);
	m_endRow = std::min(bottom, clipBottom);
	// Intended: wrong result: the span table grows to the rows it is given; a fixed table of 319 rows left every shape as tall as the screen undrawn.
	if (m_endRow <= m_firstRow)
		return false;
	m_spans.assign(static_cast<size_t>(m_endRow - m_firstRow), SpanT{kEmptyLeft, kEmptyRight, 0, 0, 0, 0});
	return true;
}

void CKestraGraphics::CSpanGenerator::EmitEdge(const Vertex2D* a, const Vertex2D* b)
{
	Emit(a, b, false);
}

void CKestraGraphics::CSpanGenerator::EmitEdgeT(const Vertex2D* a, const Vertex2D* b)
{
	Emit(a, b, true);
}

void CKestraGraphics::CSpanGenerator::Emit(const Vertex2D* a, const Vertex2D* b, bool textured)
{
	if (a->y == b->y)
		return; // a horizontal edge adds nothing the other edges do not
	// Intended: wrong result: texel coordinates are interpolated along the edge; the upper vertex's for every row stretched one texel over the whole polygon.
	const Vertex2D& upper = a->y < b->y ? *a : *b;
	const Vertex2D& lower = a->y < b->y ? *b : *a;
	const int64_t rows = static_cast<int64_t>(lower.y) - upper.y;
	const int64_t run = static_cast<int64_t>(lower.x) - upper.x;
	const int first = std::max(upper.y, m_firstRow);
	const int end = std::min(lower.y, m_endRow);
	for (int y = first; y < end; ++y)
	{
		const int16_t x = ClampToInt16(upper.x + CeilDiv((static_cast<int64_t>(y) - upper.y) * run, rows));
		SpanT& span = Row(y);
		const bool movesLeft = x < span.left, movesRight = x > span.right;
		if (movesLeft)
			span.left = x;
		if (movesRight)
			span.right = x;
		if (!textured || !(movesLeft || movesRight))
			continue;
		const int u = TexelAtRowCentre(y, upper.y, upper.u, lower.y, lower.u);
		const int v = TexelAtRowCentre(y, upper.y, upper.v, lower.y, lower.v);
		if (movesLeft)
		{
			span.uLeft = u;
			span.vLeft = v;
		}
		if (movesRight)
		{
			span.uRight = u;
			span.vRight = v;
		}
	}
}

void CKestraGraphics::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
	const Vertex2D corners[3] = {{x1, y1, 0, 0}, {x2, y2, 0, 0}, {x3, y3, 0, 0}};
	if (!m_spans.Prepare(std::min({y1, y2, y3}), std::max({y1, y2, y3}), m_clip.top, m_clip.bottom))
		return;
	for (int i = 0; i < 3; ++i)
		m_spans.EmitEdge(&corners[i], &corners[(i + 1) % 3]);
	for (int y = m_spans.FirstRow(); y < m_spans.EndRow(); ++y)
	{
		const SpanT& span = m_spans.Row(y);
		if (span.right > span.left)
			FillRect(span.left, y, span.right - span.left, 1);
	}
	DrawLine(x1, y1, x2, y2);
	DrawLine(x2, y2, x3, y3);
	DrawLine(x1, y1, x3, y3);
}

void CKestraGraphics::DrawPoly3T(const Vertex2D* v, CKestraImage* texture, unsigned palette)
{
	DrawPolygonT(v, 3, texture, palette);
}

void CKestraGraphics::DrawPoly4T(const Vertex2D* v, CKestraImage* texture, unsigned palette)
{
	DrawPolygonT(v, 4, texture, palette);
}

void CKestraGraphics::DrawPolygonT(const Vertex2D* v, int count, CKestraImage* texture, unsigned palette)
{
	if (!v || !texture || !m_image || !m_image->GetPixels())
		return;
	int top = INT_MAX, bottom = INT_MIN;
	for (int i = 0; i < count; ++i)
	{
		top = std::min(top, v[i].y);
		bottom = std::max(bottom, v[i].y);
	}
	if (!m_spans.Prepare(top, bottom, m_clip.top, m_clip.bottom))
		return;
	for (int i = 0; i < count; ++i)
		m_spans.EmitEdgeT(&v[i], &v[(i + 1) % count]);
	for (int y = m_spans.FirstRow(); y < m_spans.EndRow(); ++y)
		DrawSpanT(y, &m_spans.Row(y), texture, palette, &m_math);
}

void CKestraGraphics::DrawSpanT(int y, const SpanT* span, CKestraImage* texture, unsigned palette, const CFMath* math)
{
	if (!span || !math || !m_image || !m_image->GetPixels() || y < 0 || y >= m_image->GetHeight())
		return;
	const int n = span->right - span->left;
	if (n <= 0)
		return;
	const int du = math->FastDiv(span->uRight - span->uLeft, n);
	const int dv = math->FastDiv(span->vRight - span->vLeft, n);
	// A coordinate stepping backwards starts one below, so that its first pixel stays on the texel it starts in.
	int64_t u = span->uLeft - (du < 0 ? 1 : 0), v = span->vLeft - (dv < 0 ? 1 : 0);
	const int left = std::max<int>({span->left, m_clip.left, 0});
	u += static_cast<int64_t>(left - span->left) * du;
	v += static_cast<int64_t>(left - span->left) * dv;
	const int right = std::min<int>({span->right, m_clip.right, m_image->GetWidth()});
	if (right <= left)
		return;
	uint8_t* row = m_image->GetPixels() + static_cast<size_t>(y) * m_image->GetRowLength();
	FillHLineT(static_cast<int>(u), du, static_cast<int>(v), dv, texture, row, left, right - left, palette);
}

void CKestraGraphics::DrawRegion(CKestraImage* image, int srcX, int srcY, int srcW, int srcH, int transform, int x,
                                 int y, int w, int h, int pivotX, int pivotY, int angle, unsigned palette)
{
	if (!image || transform < 0 || transform >= kTransformCount)
		return;
	const int flags = TransformToFlag(transform);
	Vertex2D corners[4] = {{x, y, srcX, srcY},
	                       {x + w, y, srcX + srcW, srcY},
	                       {x + w, y + h, srcX + srcW, srcY + srcH},
	                       {x, y + h, srcX, srcY + srcH}};
	const int cx = x + w / 2, cy = y + h / 2;
	for (Vertex2D& corner : corners)
	{
		if (flags & kFlipX)
			corner.x = 2 * x + w - corner.x;
		if (flags & kFlipY)
			corner.y = 2 * y + h - corner.y;
		if (flags & kSwapAxes)
		{
			// Intended: wrong result: turned the way the transform table turns regions on the screen; the opposite turn showed swapped regions upside down against the OpenGL renderer.
			const int px = corner.x, py = corner.y;
			corner.x = cx + (py - cy);
			corner.y = cy - (px - cx);
		}
		CFMath::Point2D turned;
		m_math.Rotate(turned, {corner.x, corner.y}, {pivotX, pivotY}, angle);
		corner.x = turned.x;
		corner.y = turned.y;
	}
	DrawPoly4T(corners, image, palette);
}

} // namespace kestra
