// The online UI's drawing interface on OpenGL ES 1.1 in fixed point: textured and plain quads, lines and
// triangles on the landscape picture turned onto the portrait frame buffer, with optional quad batches.
#ifndef KESTRA_C_KESTRA_GRAPHICS_GL_H
#define KESTRA_C_KESTRA_GRAPHICS_GL_H

#include "CKestraGraphics.h"
#include "GLTtypes.h"

#include <cstdint>
#include <memory>

namespace kestra
{

//! Each 2D pass (BeginDraw2D ... EndDraw2D) maps the landscape point (X, Y) to the portrait point
//! (w - Y, X) of a w x h frame buffer, so the landscape pixel (X, Y) lands on the portrait pixel
//! (w - 1 - Y, X). Images, rectangles and lines are cut to the clip in software; triangles are not cut.
//! Every primitive is drawn in m_color, then OpenGL's colour goes back to opaque white.
//!
//! Texture rows run from the bottom of a picture up: the source region (srcX, srcY, w, h) of an image W x H
//! takes the texture coordinates u from srcX / W to (srcX + w) / W and v from (H - srcY) / H at its top to
//! (H - srcY - h) / H at its bottom.
//!
//! With batching on, image quads are collected into batches of one texture and colour and sent when the
//! pass ends (or earlier when the table is full); every primitive then gets a growing depth, and the depth
//! test keeps the picture in drawing order.
class CKestraGraphicsGL : public CKestraGraphics
{
public:
	static constexpr int kMaxBatches = 32;
	static constexpr int kQuadsPerBatch = 512;

	CKestraGraphicsGL();
	~CKestraGraphicsGL() override;

	//! The clip becomes (x, y, x + w, y + h), not clamped to the screen.
	void SetClip(int x, int y, int w, int h) override;
	//! The whole landscape screen, (0, 0, 480, 320).
	void ResetClip() override;

	unsigned ToNativeColor(unsigned) override { return 0; }
	unsigned ToRGB24Color(unsigned) override { return 0; }
	void SetPixel(int, int, unsigned) override {}
	void DrawArc(int, int, int, int) override {}
	void DrawCircle(int, int, int) override {}
	void FillCircle(int, int, int) override {}
	void FillHLineT(int, int, int, int, CKestraImage*, void*, int, int, unsigned) override {}

	//! One textured quad of a texture image (CGLImage); other images draw nothing. The palette is not used.
	void DrawRegion_NoClip_NoTranslat(CKestraImage* image, int srcX, int srcY, int w, int h, int transform, int x,
	                                  int y, unsigned palette) override;
	void FillRect(int x, int y, int w, int h) override;
	//! A one-pixel line through the centres of the end pixels.
	void DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2) override;
	//! Not clipped, at depth 0.
	void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) override;

	void BeginDraw2D(int w, int h) override;
	void EndDraw2D() override;
	//! Restarts the pass (sending any batch) and scales about (cx, cy); the clip is turned into the scaled
	//! space so that it covers the same screen area. A zero scale draws nothing until EndScale.
	void BeginScale(float sx, float sy, int cx, int cy) override;
	//! Restarts the pass and puts the clip back as it was before BeginScale.
	void EndScale() override;
	//! The same scale inside a perspective pass, without restarting it.
	void BeginScaleIn3D(float sx, float sy, int cx, int cy) override;
	void EndScaleIn3D() override;
	//! Takes effect on the depth test at the next BeginDraw2D and on every following draw.
	void EnableBatch(bool on) override { m_batching = on; }
	//! Ends the 2D pass, switches batching off and opens a perspective pass: a 60-degree vertical field of
	//! view on the portrait frame with every point at one depth, looking down -z with landscape x to the
	//! right and y down. The caller places its drawing with its own translation.
	void BeginDraw3D() override;
	void EndDraw3D() override;
	void BeginRotate(float degrees, int cx, int cy) override;
	void EndRotate() override;

	//! Sends every batch of the pass, in the order they were opened, and empties the table.
	void RenderRegions();
	//! Rebuilds the index list that draws quad q as the triangles (4q, 4q + 3, 4q + 2), (4q, 4q + 2, 4q + 1).
	void ResetRegions();
	//! Appends a quad (corners top-left, bottom-left, bottom-right, top-right) to the batch of its texture and
	//! colour, opening one when there is none; a full table is sent first.
	void AddRegion(unsigned texture, unsigned color, const GLTvec3D* corners, const GLTvertexUV* uv);

	// The batches of the pass, for inspection.
	int GetBatchCount() const { return m_batchCount; }
	int GetBatchQuadCount(int batch) const;

private:
	struct Batch;

	void ResetSharedState();
	void DrawQuad(unsigned texture, const int* vertices, const int* texCoords, unsigned color);
	void DrawPlain(const int* vertices, int components, int count, unsigned mode);
	int NextDepth();
	//! Moves by (tx, ty) and scales, saving the clip and turning it into the scaled space.
	void ScaleAbout(float sx, float sy, float tx, float ty);
	void ScaleClip(float sx, float sy, float tx, float ty);

	std::unique_ptr<Batch[]> m_batches;
	int m_batchCount = 0;
	uint16_t m_quadIndices[kQuadsPerBatch * 6];
	//! 16.16 z of the next primitive; grows by 1/256 a primitive while batching.
	int m_depth = 0;
	bool m_batching = false;
	bool m_passOpen = false;
	int m_passWidth = 320, m_passHeight = 480;
};

} // namespace kestra

#endif
