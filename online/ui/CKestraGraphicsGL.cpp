// The online UI's drawing interface on OpenGL ES 1.1 in fixed point.
#include "CKestraGraphicsGL.h"

#include "CGLImage.h"
#include "GLTFixed.h"

#include <GLES/gl.h>

#include <cmath>
#include <cstring>

namespace kestra
{

struct CKestraGraphicsGL::Batch
{
	// Intended: wrong result: the texture name is kept whole; cut to 16 bits, a name above 32767 bound another texture.
	unsigned texture;
	unsigned color;
	int quads;
	int vertices[kQuadsPerBatch * 4 * 3];
	int texCoords[kQuadsPerBatch * 4 * 2];
};

namespace
{

const int kLandscapeWidth = 480;
const int kLandscapeHeight = 320;
const int kDepthStep = 0x100;
const GLfixed kHalfPixel = 0x8000;
const GLushort kOneQuad[6] = {0, 3, 2, 0, 2, 1};

GLfixed ToFixed(int value)
{
	return static_cast<GLfixed>(static_cast<uint32_t>(value) << 16);
}

//! An 8-bit channel as 16.16 (255 is 1.0), times the weight (1 for colours, a quarter for reflections).
GLfixed ChannelToFixed(unsigned channel, float weight)
{
	return static_cast<GLfixed>(static_cast<float>(channel & 0xFF) * 257.00394f * weight);
}

void SetColor(unsigned argb, float alphaWeight = 1.0f)
{
	glColor4x(ChannelToFixed(argb >> 16, 1.0f), ChannelToFixed(argb >> 8, 1.0f), ChannelToFixed(argb, 1.0f),
	          ChannelToFixed(argb >> 24, alphaWeight));
}

void SetWhite()
{
	glColor4x(GLT_ONE, GLT_ONE, GLT_ONE, GLT_ONE);
}

//! Texture coordinates of corners 0 (top-left), 1 (bottom-left), 2 (bottom-right), 3 (top-right) by transform:
//! 'L'/'R' pick u left or right, 'T'/'B' v top or bottom.
const char kCornerTexels[CKestraGraphics::kTransformCount][4][3] = {
	{"LT", "LB", "RB", "RT"}, {"LB", "LT", "RT", "RB"}, {"RT", "RB", "LB", "LT"}, {"RB", "RT", "LT", "LB"},
	{"RB", "LB", "LT", "RT"}, {"RT", "LT", "LB", "RB"}, {"LB", "RB", "RT", "LT"}, {"LT", "RT", "RB", "LB"}};

float FloatFromBits(uint32_t bits)
{
	float value;
	std::memcpy(&value, &bits, sizeof value);
	return value;
}

//! x / s truncated, kept inside the int range.
int ScaledInt(float x, float s)
{
	const double value = static_cast<double>(x) / s;
	return static_cast<int>(std::fmax(-2147483648.0, std::fmin(2147483647.0, value)));
}

} // namespace

CKestraGraphicsGL::CKestraGraphicsGL() : m_batches(new Batch[kMaxBatches])
{
	ResetRegions();
}

CKestraGraphicsGL::~CKestraGraphicsGL() {}

void CKestraGraphicsGL::SetClip(int x, int y, int w, int h)
{
	StoreClip(x, y, static_cast<int64_t>(x) + w, static_cast<int64_t>(y) + h);
}

void CKestraGraphicsGL::ResetClip()
{
	StoreClip(0, 0, kLandscapeWidth, kLandscapeHeight);
}

void CKestraGraphicsGL::ResetRegions()
{
	for (int q = 0; q < kQuadsPerBatch; ++q)
		for (int i = 0; i < 6; ++i)
			m_quadIndices[q * 6 + i] = static_cast<uint16_t>(4 * q + kOneQuad[i]);
}

int CKestraGraphicsGL::GetBatchQuadCount(int batch) const
{
	return batch >= 0 && batch < m_batchCount ? m_batches[batch].quads : 0;
}

int CKestraGraphicsGL::NextDepth()
{
	const int z = m_depth;
	if (m_batching)
		m_depth += kDepthStep;
	return z;
}

void CKestraGraphicsGL::ResetSharedState()
{
	// Intended: crash: the engine's buffer objects, texture units and vertex colour or normal arrays on the shared context are cleared, since arrays given here were otherwise read as offsets into the engine's buffers.
	glBindBuffer(GL_ARRAY_BUFFER, 0);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
	glActiveTexture(GL_TEXTURE0);
	glClientActiveTexture(GL_TEXTURE0);
	glDisableClientState(GL_COLOR_ARRAY);
	glDisableClientState(GL_NORMAL_ARRAY);
}

void CKestraGraphicsGL::BeginDraw2D(int w, int h)
{
	// Intended: wrong result: a pass still open is closed first; opening another on top of it overflowed the two-deep projection stack and left the matrices wrong.
	EndDraw2D();
	m_batchCount = 0;
	m_depth = 0;
	m_passWidth = w;
	m_passHeight = h;
	m_passOpen = true;
	ResetSharedState();
	if (m_batching)
		glEnable(GL_DEPTH_TEST);
	else
		glDisable(GL_DEPTH_TEST);
	m_color = 0xFFFFFFFF;
	glDisable(GL_CULL_FACE);
	glDisable(GL_ALPHA_TEST);
	glEnable(GL_TEXTURE_2D);
	glEnable(GL_BLEND);
	glClear(GL_DEPTH_BUFFER_BIT);

	// y grows downward on the portrait buffer; the landscape picture is turned a quarter onto it.
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	glViewport(0, 0, w, h);
	glOrthox(0, ToFixed(w), ToFixed(h), 0, ToFixed(-100), ToFixed(100));
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	SetWhite();
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glLoadIdentity();
	glTranslatex(ToFixed(w), 0, 0);
	glRotatex(ToFixed(90), 0, 0, GLT_ONE);
}

void CKestraGraphicsGL::EndDraw2D()
{
	if (!m_passOpen)
		return;
	RenderRegions();
	glFlush();
	glMatrixMode(GL_MODELVIEW);
	glPopMatrix();
	glMatrixMode(GL_PROJECTION);
	glPopMatrix();
	m_passOpen = false;
}

void CKestraGraphicsGL::DrawQuad(unsigned texture, const int* vertices, const int* texCoords, unsigned color)
{
	glEnable(GL_TEXTURE_2D);
	glEnable(GL_BLEND);
	glBindTexture(GL_TEXTURE_2D, texture);
	glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(3, GL_FIXED, 0, vertices);
	glEnableClientState(GL_TEXTURE_COORD_ARRAY);
	glTexCoordPointer(2, GL_FIXED, 0, texCoords);
	SetColor(color);
	glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kOneQuad);
}

void CKestraGraphicsGL::DrawPlain(const int* vertices, int components, int count, unsigned mode)
{
	glDisable(GL_TEXTURE_2D);
	glDisableClientState(GL_TEXTURE_COORD_ARRAY);
	glEnableClientState(GL_VERTEX_ARRAY);
	glVertexPointer(components, GL_FIXED, 0, vertices);
	SetColor(m_color);
	if (mode == GL_TRIANGLES && count == 4)
		glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kOneQuad);
	else
		glDrawArrays(mode, 0, count);
	SetWhite();
}

void CKestraGraphicsGL::DrawRegion_NoClip_NoTranslat(CKestraImage* image, int srcX, int srcY, int w, int h,
                                                     int transform, int x, int y, unsigned)
{
	const CGLImage* texture = dynamic_cast<const CGLImage*>(image);
	if (!texture || texture->IsNull() || texture->GetWidth() == 0 || texture->GetHeight() == 0 || transform < 0 ||
	    transform >= kTransformCount)
		return;
	const float width = texture->GetWidth(), height = texture->GetHeight();
	const int left = static_cast<int>(srcX / width * 65536.0f);
	const int right = static_cast<int>((srcX + w) / width * 65536.0f);
	const int top = static_cast<int>((height - srcY) / height * 65536.0f);
	const int bottom = static_cast<int>((height - srcY - h) / height * 65536.0f);
	GLTvertexUV uv[4];
	for (int corner = 0; corner < 4; ++corner)
	{
		const char* pick = kCornerTexels[transform][corner];
		uv[corner] = {pick[0] == 'L' ? left : right, pick[1] == 'T' ? top : bottom};
	}
	if (!m_tintImages)
		m_color = 0xFFFFFFFF;

	// A region turned a quarter covers h x w pixels.
	const bool swapped = (TransformToFlag(transform) & kSwapAxes) != 0;
	const int screenW = swapped ? h : w, screenH = swapped ? w : h;
	const int z = NextDepth();
	const GLTvec3D corners[4] = {{ToFixed(x), ToFixed(y), z},
	                             {ToFixed(x), ToFixed(y + screenH), z},
	                             {ToFixed(x + screenW), ToFixed(y + screenH), z},
	                             {ToFixed(x + screenW), ToFixed(y), z}};
	if (m_batching)
	{
		AddRegion(texture->GetTextureName(), m_color, corners, uv);
		return;
	}
	DrawQuad(texture->GetTextureName(), &corners[0].x, &uv[0].u, m_color);
	if (m_imageReflection)
	{
		// A copy of half the height under the image, mirrored vertically, at a quarter of its alpha.
		const int bottomY = y + screenH + screenH / 2;
		const GLTvec3D mirrored[4] = {{ToFixed(x), ToFixed(bottomY), z},
		                              {ToFixed(x), ToFixed(y + screenH), z},
		                              {ToFixed(x + screenW), ToFixed(y + screenH), z},
		                              {ToFixed(x + screenW), ToFixed(bottomY), z}};
		glVertexPointer(3, GL_FIXED, 0, mirrored);
		SetColor(m_color, 0.25f);
		glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, kOneQuad);
	}
	SetWhite();
}

void CKestraGraphicsGL::AddRegion(unsigned texture, unsigned color, const GLTvec3D* corners, const GLTvertexUV* uv)
{
	Batch* batch = nullptr;
	for (int i = 0; i < m_batchCount && !batch; ++i)
		if (m_batches[i].texture == texture && m_batches[i].color == color)
			batch = &m_batches[i];
	if (batch && batch->quads == kQuadsPerBatch)
	{
		// A full batch and everything before it go now; the depth keeps later quads in front.
		RenderRegions();
		batch = nullptr;
	}
	if (!batch)
	{
		if (m_batchCount == kMaxBatches)
			RenderRegions();
		batch = &m_batches[m_batchCount++];
		batch->texture = texture;
		batch->color = color;
		batch->quads = 0;
	}
	for (int corner = 0; corner < 4; ++corner)
	{
		int* vertex = batch->vertices + (batch->quads * 4 + corner) * 3;
		vertex[0] = corners[corner].x;
		vertex[1] = corners[corner].y;
		vertex[2] = corners[corner].z;
		int* texel = batch->texCoords + (batch->quads * 4 + corner) * 2;
		texel[0] = uv[corner].u;
		texel[1] = uv[corner].v;
	}
	++batch->quads;
}

void CKestraGraphicsGL::RenderRegions()
{
	for (int i = 0; i < m_batchCount; ++i)
	{
		const Batch& batch = m_batches[i];
		glEnable(GL_TEXTURE_2D);
		glBindTexture(GL_TEXTURE_2D, batch.texture);
		glTexEnvx(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
		glEnableClientState(GL_VERTEX_ARRAY);
		glVertexPointer(3, GL_FIXED, 0, batch.vertices);
		glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		glTexCoordPointer(2, GL_FIXED, 0, batch.texCoords);
		SetColor(batch.color);
		glDrawElements(GL_TRIANGLES, 6 * batch.quads, GL_UNSIGNED_SHORT, m_quadIndices);
		SetWhite();
	}
	m_batchCount = 0;
}

void CKestraGraphicsGL::FillRect(int x, int y, int w, int h)
{
	if (!ClipToRect(x, y, w, h))
		return;
	const int z = NextDepth();
	const int corners[12] = {ToFixed(x),     ToFixed(y),     z, ToFixed(x),     ToFixed(y + h), z,
	                         ToFixed(x + w), ToFixed(y + h), z, ToFixed(x + w), ToFixed(y),     z};
	DrawPlain(corners, 3, 4, GL_TRIANGLES);
}

void CKestraGraphicsGL::DrawLine_NoClip_NoTranslat(int x1, int y1, int x2, int y2)
{
	const int z = NextDepth();
	const int ends[6] = {ToFixed(x1) + kHalfPixel, ToFixed(y1) + kHalfPixel, z,
	                     ToFixed(x2) + kHalfPixel, ToFixed(y2) + kHalfPixel, z};
	DrawPlain(ends, 3, 2, GL_LINES);
}

void CKestraGraphicsGL::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3)
{
	const int corners[6] = {ToFixed(x1), ToFixed(y1), ToFixed(x2), ToFixed(y2), ToFixed(x3), ToFixed(y3)};
	DrawPlain(corners, 2, 3, GL_TRIANGLES);
}

void CKestraGraphicsGL::ScaleClip(float sx, float sy, float tx, float ty)
{
	if (!(sx != 0.0f && sy != 0.0f && std::isfinite(sx) && std::isfinite(sy)))
	{
		// Intended: crash: a picture scaled to nothing shows nothing; dividing the clip by a zero scale turned infinities into ints.
		StoreClip(0, 0, 0, 0);
		return;
	}
	SetClip(ScaledInt(m_clip.left - tx, sx), ScaledInt(m_clip.top - ty, sy), ScaledInt(m_clip.right - m_clip.left, sx),
	        ScaledInt(m_clip.bottom - m_clip.top, sy));
}

void CKestraGraphicsGL::ScaleAbout(float sx, float sy, float tx, float ty)
{
	glTranslatef(tx, ty, 0.0f);
	glScalef(sx, sy, 1.0f);
	m_savedClip = m_clip;
	ScaleClip(sx, sy, tx, ty);
}

void CKestraGraphicsGL::BeginScale(float sx, float sy, int cx, int cy)
{
	EndDraw2D();
	BeginDraw2D(m_passWidth, m_passHeight);
	// The 2D bracket moves by whole pixels.
	ScaleAbout(sx, sy, std::trunc(cx * (1.0f - sx)), std::trunc(cy * (1.0f - sy)));
}

void CKestraGraphicsGL::EndScale()
{
	EndDraw2D();
	BeginDraw2D(m_passWidth, m_passHeight);
	LoadClip();
}

void CKestraGraphicsGL::BeginScaleIn3D(float sx, float sy, int cx, int cy)
{
	// Intended: wrong result: the matrix is kept and put back rather than undone by the inverse scale, which a zero scale does not have.
	glPushMatrix();
	ScaleAbout(sx, sy, cx * (1.0f - sx), cy * (1.0f - sy));
}

void CKestraGraphicsGL::EndScaleIn3D()
{
	glPopMatrix();
	LoadClip();
}

void CKestraGraphicsGL::BeginDraw3D()
{
	EndDraw2D();
	EnableBatch(false);
	glDisable(GL_DEPTH_TEST);
	// 60 degrees vertically on the portrait 2 : 3 frame; z and w both -z, so every point has one depth.
	GLfloat perspective[16] = {};
	perspective[0] = FloatFromBits(0x402646E2);
	perspective[5] = FloatFromBits(0x3FDDB3D8);
	perspective[10] = -1.0f;
	perspective[11] = -1.0f;
	glMatrixMode(GL_PROJECTION);
	glPushMatrix();
	glLoadIdentity();
	glMultMatrixf(perspective);
	glMatrixMode(GL_MODELVIEW);
	glPushMatrix();
	glLoadIdentity();
	glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
	glRotatef(180.0f, 1.0f, 0.0f, 0.0f);
	m_passOpen = true;
}

void CKestraGraphicsGL::EndDraw3D()
{
	EndDraw2D();
	BeginDraw2D(m_passWidth, m_passHeight);
}

void CKestraGraphicsGL::BeginRotate(float degrees, int cx, int cy)
{
	glPushMatrix();
	glTranslatef(static_cast<float>(cx), static_cast<float>(cy), 0.0f);
	glRotatef(degrees, 0.0f, 0.0f, 1.0f);
	glTranslatef(static_cast<float>(-cx), static_cast<float>(-cy), 0.0f);
}

void CKestraGraphicsGL::EndRotate()
{
	glPopMatrix();
}

} // namespace kestra
