// The online UI's 2D drawing interface: clip, colour, image regions in eight transforms, lines, and the
// software rasteriser for frame buffers kept in memory.
#ifndef KESTRA_C_KESTRA_GRAPHICS_H
#define KESTRA_C_KESTRA_GRAPHICS_H

#include "CFMath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestra
{

class CKestraImage;
class CKestraMutableImage;

//! Clips the segment line = (x1, y1, x2, y2) to the rectangle rect = (x, y, w, h): 1 with line rewritten
//! to the part inside (end points on the last row or column when they were cut there), 0 when no part of
//! it is inside.
int ClipLine(const int* rect, int* line);

//! Every screen, widget, sprite and font of the online UI draws through this interface. Coordinates are
//! landscape pixels, 480 x 320, x to the right and y down; rectangles are (x, y, width, height) with
//! exclusive right and bottom edges; colours are 0xAARRGGBB.
//!
//! Image regions are drawn in one of eight transforms (TransformToFlag gives their flag bits): the source
//! is mirrored horizontally (bit 1) and vertically (bit 2), and then, with bit 4, turned a quarter
//! counter-clockwise, so that a w x h region covers h x w pixels. Transforms 0 to 3 are the region as
//! stored, mirrored vertically, mirrored horizontally and turned half round; 4 to 7 have the flags 6, 4,
//! 7 and 5.
class CKestraGraphics
{
public:
	// Anchor bits of images and texts; 20 (left and top) needs no adjustment.
	static constexpr int kHCenter = 1;
	static constexpr int kVCenter = 2;
	static constexpr int kLeft = 4;
	static constexpr int kRight = 8;
	static constexpr int kTop = 16;
	static constexpr int kBottom = 32;

	// Transform flag bits.
	static constexpr int kFlipX = 1;
	static constexpr int kFlipY = 2;
	static constexpr int kSwapAxes = 4;
	static constexpr int kTransformCount = 8;

	//! Exclusive right and bottom.
	struct ClipRect
	{
		int16_t left, top, right, bottom;
	};

	// Software rasteriser records.
	//! A polygon corner: screen pixel and texel position.
	struct Vertex2D
	{
		int x, y, u, v;
	};
	//! One row of a polygon: x from left (inclusive) to right (exclusive), texels at both ends scaled by 4096.
	struct SpanT
	{
		int16_t left, right;
		int uLeft, uRight, vLeft, vRight;
	};
	//! The rows of one polygon between the clip's top and bottom, filled edge by edge.
	class CSpanGenerator
	{
	public:
		//! Rows from max(top, clipTop) to min(bottom, clipBottom), exclusive, all empty; false when that
		//! holds no row.
		bool Prepare(int top, int bottom, int clipTop, int clipBottom);
		//! Widens the spans of the rows the edge crosses (its lower row excluded).
		void EmitEdge(const Vertex2D* a, const Vertex2D* b);
		//! The same, keeping beside each span end that moves the texel interpolated along the edge.
		void EmitEdgeT(const Vertex2D* a, const Vertex2D* b);

		int FirstRow() const { return m_firstRow; }
		int EndRow() const { return m_endRow; }
		SpanT& Row(int y) { return m_spans[static_cast<size_t>(y - m_firstRow)]; }

	private:
		void Emit(const Vertex2D* a, const Vertex2D* b, bool textured);

		int m_firstRow = 0, m_endRow = 0;
		int m_clipTop = 0, m_clipBottom = 0;
		std::vector<SpanT> m_spans;
	};

	CKestraGraphics();
	virtual ~CKestraGraphics() {}
	CKestraGraphics(const CKestraGraphics&) = delete;
	CKestraGraphics& operator=(const CKestraGraphics&) = delete;

	// Clip rectangle, with one save slot.
	//! The clip becomes (x, y, x + w, y + h); the software form keeps it inside the target image.
	virtual void SetClip(int x, int y, int w, int h);
	//! The software form clips to the whole target image.
	virtual void ResetClip();
	virtual void SaveClip();
	//! SetClip with the saved rectangle.
	virtual void LoadClip();
	const ClipRect& GetClip() const { return m_clip; }

	// Colours and pixels.
	virtual unsigned ToNativeColor(unsigned color) = 0;
	virtual unsigned ToRGB24Color(unsigned color) = 0;
	virtual void SetPixel(int x, int y, unsigned color) = 0;

	// Images.
	//! The source region (srcX, srcY, w, h) of the image at (x, y) in a transform from 0 to 7, cut to the
	//! clip; what is left goes to DrawRegion_NoClip_NoTranslat. Other transforms draw nothing.
	virtual void DrawRegion(CKestraImage* image, int srcX, int srcY, int w, int h, int transform, int x, int y,
	                        unsigned palette);
	//! The whole image with its anchor point at (x, y): kHCenter or kRight, kVCenter or kBottom.
	virtual void DrawImage(CKestraImage* image, int x, int y, int anchor);
	//! An already clipped region: w x h pixels at (x, y), h x w with the swap bit.
	virtual void DrawRegion_NoClip_NoTranslat(CKestraImage* image, int srcX, int srcY, int w, int h,
	                                          int transform, int x, int y, unsigned palette) = 0;

	// Shapes in m_color.
	virtual void FillRect(int x, int y, int w, int h) = 0;
	virtual void DrawArc(int x, int y, int w, int h) = 0;
	//! The segment cut to the clip.
	virtual void DrawLine(int x1, int y1, int x2, int y2);
	virtual void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) = 0;
	virtual void DrawCircle(int cx, int cy, int r) = 0;
	virtual void FillCircle(int cx, int cy, int r) = 0;
	//! The software form: filled row by row with FillRect between the clip's rows, then outlined.
	virtual void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3);

	// Passes and brackets; the interface's forms do nothing.
	//! Opens a 2D pass on a frame buffer w x h (the portrait 320 x 480).
	virtual void BeginDraw2D(int /*w*/, int /*h*/) {}
	virtual void EndDraw2D() {}
	//! What is drawn until EndScale is scaled about (cx, cy).
	virtual void BeginScale(float /*sx*/, float /*sy*/, int /*cx*/, int /*cy*/) {}
	virtual void EndScale() {}
	//! The same inside a perspective pass.
	virtual void BeginScaleIn3D(float /*sx*/, float /*sy*/, int /*cx*/, int /*cy*/) {}
	virtual void EndScaleIn3D() {}
	virtual void EnableBatch(bool /*on*/) {}
	//! Opens a perspective pass.
	virtual void BeginDraw3D() {}
	virtual void EndDraw3D() {}
	//! What is drawn until EndRotate is turned about (cx, cy).
	virtual void BeginRotate(float /*degrees*/, int /*cx*/, int /*cy*/) {}
	virtual void EndRotate() {}

	//! Fills count pixels of a target row from x with texels stepped from (u, v) by (du, dv), texel
	//! coordinates scaled by 4096.
	virtual void FillHLineT(int u, int du, int v, int dv, CKestraImage* texture, void* row, int x, int count,
	                        unsigned palette) = 0;

	// Other operations.
	//! The target of the software rasteriser (not owned); the clip becomes the whole image.
	void SetImage(CKestraMutableImage* image);
	CKestraMutableImage* GetImage() const { return m_image; }
	//! The outline of the rectangle, its right and bottom sides at x + w and y + h.
	void DrawRect(int x, int y, int w, int h);
	//! The outline with quarter circles of radius rx at the corners (ry shortens the vertical sides).
	void DrawRoundRect(int x, int y, int w, int h, int rx, int ry);
	//! The flag bits of a transform from 0 to 7; 0 for any other.
	static int TransformToFlag(int transform);
	//! Moves (x, y) from the anchor point of a width x height box to its top-left corner (halves rounded down).
	static void ApplyAnchor(int& x, int& y, int width, int height, int anchor);

	// Software rasteriser, drawing into the target image through FillHLineT.
	//! The source region stretched to w x h at (x, y) in a transform, then turned about the pivot by the
	//! angle (4096 steps a turn, CFMath::Rotate).
	void DrawRegion(CKestraImage* image, int srcX, int srcY, int srcW, int srcH, int transform, int x, int y, int w,
	                int h, int pivotX, int pivotY, int angle, unsigned palette);
	//! Textured triangle and quadrilateral, texels interpolated along the edges and across each row.
	void DrawPoly3T(const Vertex2D* v, CKestraImage* texture, unsigned palette);
	void DrawPoly4T(const Vertex2D* v, CKestraImage* texture, unsigned palette);
	//! One row of a textured polygon, cut to the clip's columns.
	void DrawSpanT(int y, const SpanT* span, CKestraImage* texture, unsigned palette, const CFMath* math);

	//! The current colour of fills, lines, and of images while m_tintImages is set.
	unsigned m_color = 0xFF000000;
	//! When false, drawing an image first sets m_color to opaque white.
	bool m_tintImages = false;
	//! When true, an image drawn outside a batch also gets a mirrored half-height copy below it.
	bool m_imageReflection = false;

protected:
	//! Stores the rectangle as 16-bit values, clamped into their range.
	void StoreClip(int64_t left, int64_t top, int64_t right, int64_t bottom);
	//! Cuts the rectangle to the clip; false when nothing of it is left.
	bool ClipToRect(int& x, int& y, int& w, int& h) const;
	void DrawPolygonT(const Vertex2D* v, int count, CKestraImage* texture, unsigned palette);

	ClipRect m_clip = {0, 0, 0, 0};
	ClipRect m_savedClip = {0, 0, 0, 0};
	CKestraMutableImage* m_image = nullptr;

private:
	CSpanGenerator m_spans;
	CFMath m_math;
};

} // namespace kestra

#endif
