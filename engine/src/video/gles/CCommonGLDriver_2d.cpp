// The OpenGL ES driver's 2D drawing in the rotated screen, render targets and screenshots.
#include "CCommonGLDriver.h"

#include "CCommonGLTexture.h"
#include "CGLCallRecorder.h"
#include "CImage.h"
#include "osPrinter.h"

#include <algorithm>
#include <cstring>

namespace zaz
{
namespace video
{
namespace
{
//! Two triangles over the quad's vertices 0 (lower right), 1 (upper right), 2 (lower left), 3 (upper left).
const u16 QuadIndices[6] = {0, 1, 2, 2, 1, 3};
// Three position floats and two texture-coordinate floats make 20 bytes, and four colour bytes
// bring it to 24. The QuadVertices member is sized with the same 24, so a change to the layout has
// to be made in both places and in storeVertex.
const u32 QuadVertexSize = 24;
// The 2D setters below write some material fields directly, so they must raise the matching stale
// mark themselves: one each for the type, the textures and the remaining flags.
const u32 DriverFlagsType = SMaterial::ECM_TYPE_STALE;
const u32 DriverFlagsTextures = SMaterial::ECM_TEXTURES_STALE;
const u32 DriverFlagsRemainder = SMaterial::ECM_REMAINDER_STALE;

// Writes one vertex as position, texture coordinates and colour, packed without gaps. Depth is
// fixed at 0, since 2D drawing is ordered by the sequence of calls.
void storeVertex(u8* vertex, f32 x, f32 y, f32 u, f32 v, SColor color)
{
	const f32 values[5] = {x, y, 0.f, u, v};
	memcpy(vertex, values, sizeof(values));
	// SColor holds its bytes in the order red, green, blue, alpha, as the colour array reads them.
	memcpy(vertex + 20, &color, 4);
}
} // namespace

// ---- the 2D material

void CCommonGLDriver::updateMaterialAttributeMask(SMaterial& material)
{
	// The mask is derived afresh from the material and committed only when it differs from the one
	// the batch already uses.
	const u32 mask = getMaterialAttributeMask(material);
	if (mask != BatchBuffer->getVertexAttributeMask())
		BatchBuffer->commitMaterialChanges(mask);
}

// Changes the caller's material, not a copy. Having any one of the four 3D switches on marks it as
// not yet prepared for 2D; once converted it has none of them, so a second call skips the
// conversion and keeps its type.
void CCommonGLDriver::set2DMaterial(SMaterial& material)
{
	const u32 switches = EMF_LIGHTING | EMF_ZBUFFER | EMF_ZWRITE_ENABLE | EMF_BACK_FACE_CULLING;
	if (material.RenderFlags & switches)
	{
		const bool alpha = material.getFlag(EMF_2D_USE_TEXTURE_ALPHA) || material.getFlag(EMF_2D_USE_VERTEX_ALPHA);
		material.setMaterialType(alpha ? EMT_2D_ALPHA : EMT_SOLID);
		material.setFlag(EMF_ZBUFFER, false);
		material.setFlag(EMF_ZWRITE_ENABLE, false);
		material.setFlag(EMF_LIGHTING, false);
		material.setFlag(EMF_BACK_FACE_CULLING, false);
	}
	// A compatible material leaves the batch open so that more quads can join it. Otherwise the
	// waiting quads are drawn first, because they belong to the material being replaced.
	if (material.isBatchCompatible(BatchBuffer->Material))
		return;
	flush();
	setMaterial(material);
}

// Edits the batch's own material in place instead of going through setMaterial. A run of quads
// with the same texture and alpha choice leaves at the first test and so stays in one batch.
void CCommonGLDriver::set2DTexture(const ITexture* texture, bool useAlpha)
{
	SMaterial& m = BatchBuffer->Material;
	if (m.getTexture(0) == texture && m.getFlag(EMF_2D_USE_TEXTURE_ALPHA) == useAlpha)
		return;
	// Waiting quads were recorded under the old texture and must be drawn before the material
	// changes beneath them.
	if (getOption(EVDO_BATCHING))
		flush();
	// Either source of alpha is enough to need the blended type. Switching texture alpha off while
	// vertex alpha is still on therefore keeps EMT_2D_ALPHA.
	const E_MATERIAL_TYPE type = (useAlpha || m.getFlag(EMF_2D_USE_VERTEX_ALPHA)) ? EMT_2D_ALPHA : EMT_SOLID;
	if (type != m.MaterialType)
	{
		m.MaterialType = type;
		m.Flags |= DriverFlagsType;
	}
	if (useAlpha != m.getFlag(EMF_2D_USE_TEXTURE_ALPHA))
	{
		if (useAlpha)
			m.RenderFlags |= EMF_2D_USE_TEXTURE_ALPHA;
		else
			m.RenderFlags &= ~EMF_2D_USE_TEXTURE_ALPHA;
		m.Flags |= DriverFlagsRemainder;
	}
	if (m.getTexture(0) != texture)
	{
		m.TextureLayer[0].setTexture(const_cast<ITexture*>(texture));
		m.Flags |= DriverFlagsTextures;
	}
	// Comes last so that the mask is computed from the final type, flags and texture.
	updateMaterialAttributeMask(m);
}

// The counterpart of set2DTexture for the vertex-alpha flag: the same early exit, the same flush
// before the change, and the texture-alpha flag consulted so that neither setter cancels the
// other's blending.
void CCommonGLDriver::set2DUseVertexAlpha(bool useVertexAlpha)
{
	SMaterial& m = BatchBuffer->Material;
	if (m.getFlag(EMF_2D_USE_VERTEX_ALPHA) == useVertexAlpha)
		return;
	if (getOption(EVDO_BATCHING))
		flush();
	const E_MATERIAL_TYPE type =
	    (useVertexAlpha || m.getFlag(EMF_2D_USE_TEXTURE_ALPHA)) ? EMT_2D_ALPHA : EMT_SOLID;
	if (type != m.MaterialType)
	{
		m.MaterialType = type;
		m.Flags |= DriverFlagsType;
	}
	if (useVertexAlpha)
		m.RenderFlags |= EMF_2D_USE_VERTEX_ALPHA;
	else
		m.RenderFlags &= ~EMF_2D_USE_VERTEX_ALPHA;
	m.Flags |= DriverFlagsRemainder;
	updateMaterialAttributeMask(m);
}

// ---- quads

void CCommonGLDriver::fillQuad(const core::rect<s32>& dest, const core::rect<f32>& tc, const SColor* c)
{
	const f32 x0 = static_cast<f32>(dest.UpperLeftCorner.X), y0 = static_cast<f32>(dest.UpperLeftCorner.Y);
	const f32 x1 = static_cast<f32>(dest.LowerRightCorner.X), y1 = static_cast<f32>(dest.LowerRightCorner.Y);
	const f32 uA = tc.UpperLeftCorner.X, vA = tc.UpperLeftCorner.Y;
	const f32 uB = tc.LowerRightCorner.X, vB = tc.LowerRightCorner.Y;
	// Colours arrive as upper left, lower left, lower right, upper right, while vertices are
	// stored in the order QuadIndices expects, hence the shuffled subscripts. For a destination
	// from (10, 20) to (42, 52), vertex 0 is (42, 52) with c[2] and vertex 3 is (10, 20) with
	// c[0].
	storeVertex(QuadVertices, x1, y1, uB, vB, c[2]);
	storeVertex(QuadVertices + QuadVertexSize, x1, y0, uB, vA, c[3]);
	storeVertex(QuadVertices + 2 * QuadVertexSize, x0, y1, uA, vB, c[1]);
	storeVertex(QuadVertices + 3 * QuadVertexSize, x0, y0, uA, vA, c[0]);
}

// Every fillQuad overwrites the same four vertices, so this has to follow its fillQuad before
// another quad is filled.
void CCommonGLDriver::drawQuad()
{
	drawVertexPrimitiveList(&QuadArrays, QuadIndices, 0, 4, 2, EVT_COMPONENT_ARRAYS, scene::EPT_TRIANGLES, EIT_16BIT,
	                        nullptr);
}

// The other 2D rectangle and image calls that take texels or plain colours end here. The colours
// must point to four entries, as they are read without a null test; callers with optional colours
// pass white instead.
void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& source,
                                      const SColor* colors, const core::rect<s32>* clip)
{
	core::rect<s32> dest = destRect;
	// Clipping may alter the corner colours, so it works on a copy and leaves the caller's array
	// alone.
	SColor corners[4] = {colors[0], colors[1], colors[2], colors[3]};
	core::rect<f32> tc(0.f, 0.f, 0.f, 0.f);
	const ITexture* texture = BatchBuffer->Material.getTexture(0);
	if (texture)
	{
		const core::dimension2d<s32>& size = texture->getOriginalSize();
		// Turns texels into 0..1 coordinates. With an original size of 256 by 128, a source from
		// (64, 32) to (128, 64) becomes (0.25, 0.25) to (0.5, 0.5). A zero dimension gives a scale
		// of 0 instead of a division by zero.
		const f32 w = size.Width ? 1.f / size.Width : 0.f, h = size.Height ? 1.f / size.Height : 0.f;
		tc = core::rect<f32>(source.UpperLeftCorner.X * w, source.UpperLeftCorner.Y * h,
		                     source.LowerRightCorner.X * w, source.LowerRightCorner.Y * h);
		// Rendered content has its first row at the bottom, so v is mirrored: 0.25 and 0.5 become
		// 0.75 and 0.5. This precedes the clipping, which then trims coordinates that are already
		// final.
		if (texture->Flags & ETF_RENDER_TARGET)
		{
			tc.UpperLeftCorner.Y = 1.f - tc.UpperLeftCorner.Y;
			tc.LowerRightCorner.Y = 1.f - tc.LowerRightCorner.Y;
		}
		// Intended: wrong result: a clip rectangle with no area let an inverted quad through.
		if (clip && !clip->isValid())
			return;
		// Clipping adjusts the destination, texture coordinates and corner colours together; a
		// false result means there is nothing to draw.
		if (clip && !CNullDriver::clip(dest, tc, *clip, corners))
			return;
	}
	else if (clip)
	{
		core::position2d<s32>& ul = dest.UpperLeftCorner;
		core::position2d<s32>& lr = dest.LowerRightCorner;
		// The lower right corner is limited first, then the upper left is held at or before it, so
		// a rectangle outside the clip collapses instead of turning inside out. For (0, 0) to (10,
		// 10) against a clip from (20, 20) to (30, 30), both corners end at (10, 10).
		lr.X = core::min_(lr.X, clip->LowerRightCorner.X);
		lr.Y = core::min_(lr.Y, clip->LowerRightCorner.Y);
		ul.X = core::min_(core::max_(ul.X, clip->UpperLeftCorner.X), lr.X);
		ul.Y = core::min_(core::max_(ul.Y, clip->UpperLeftCorner.Y), lr.Y);
	}
	fillQuad(dest, tc, corners);
	drawQuad();
}

void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& pos, const core::rect<f32>& texCoords,
                                      const SColor* colors, const core::rect<s32>*)
{
	const SColor white[4] = {SColor(255, 255, 255, 255), SColor(255, 255, 255, 255), SColor(255, 255, 255, 255),
	                         SColor(255, 255, 255, 255)};
	// The coordinates go into the vertices unscaled, so they are fractions of the texture, not
	// texels. The texture is whichever one the batch material already holds.
	fillQuad(pos, texCoords, colors ? colors : white);
	drawQuad();
}

void CCommonGLDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
	// With no texture set, the quad call takes its untextured branch and ignores the empty source
	// rectangle passed below.
	set2DTexture(nullptr, false);
	const SColor colors[4] = {color, color, color, color};
	draw2DRectangle(pos, core::rect<s32>(0, 0, 0, 0), colors, clip);
}

void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
                                      SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip)
{
	set2DTexture(nullptr, false);
	// The parameters run row by row, but fillQuad expects the corners going down the left side and
	// back up the right, so they are reordered here.
	const SColor colors[4] = {colorLeftUp, colorLeftDown, colorRightDown, colorRightUp};
	draw2DRectangle(pos, core::rect<s32>(0, 0, 0, 0), colors, clip);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                                  const core::rect<s32>& source, const core::rect<s32>* clip, SColor color,
                                  bool useAlpha)
{
	if (!texture)
		return;
	set2DTexture(texture, useAlpha);
	// A source with swapped corners asks for a mirrored image. The absolute size keeps the
	// destination upright while the source keeps its order: one running from x 64 to x 32 still
	// covers 32 pixels, with u decreasing across them.
	const core::rect<s32> dest(pos.X, pos.Y, pos.X + core::abs_(source.getWidth()),
	                           pos.Y + core::abs_(source.getHeight()));
	const SColor colors[4] = {color, color, color, color};
	draw2DRectangle(dest, source, colors, clip);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::rect<s32>& dest,
                                  const core::rect<s32>& source, const core::rect<s32>* clip, const SColor* const colors,
                                  bool useAlpha)
{
	if (!texture)
		return;
	set2DTexture(texture, useAlpha);
	const SColor white[4] = {SColor(255, 255, 255, 255), SColor(255, 255, 255, 255), SColor(255, 255, 255, 255),
	                         SColor(255, 255, 255, 255)};
	draw2DRectangle(dest, source, colors ? colors : white, clip);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
                                  const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                                  s32 kerningWidth, const core::rect<s32>* clip, SColor color, bool useAlpha)
{
	if (!texture)
		return;
	// Set once ahead of the loop, so that all pieces of the row share one texture and material.
	set2DTexture(texture, useAlpha);
	const SColor colors[4] = {color, color, color, color};
	core::position2d<s32> at = pos;
	for (u32 i = 0; i < indices.size(); ++i)
	{
		// Intended: crash: an index selecting no source rectangle (a character the font lacks) read past the array.
		if (indices[i] < 0 || static_cast<u32>(indices[i]) >= sourceRects.size())
			break;
		const core::rect<s32>& source = sourceRects[indices[i]];
		// A rectangle with reversed corners ends the row just as a bad index does. One of zero
		// width passes and moves the position by the kerning alone.
		if (source.LowerRightCorner.X < source.UpperLeftCorner.X ||
		    source.LowerRightCorner.Y < source.UpperLeftCorner.Y)
			break;
		// Each piece starts where the previous one ended plus the kerning. From x 100 with widths
		// 8 and 6 and a kerning of 1, the pieces start at 100 and 109, and a third would start at
		// 116.
		const core::rect<s32> dest(at.X, at.Y, at.X + source.getWidth(), at.Y + source.getHeight());
		draw2DRectangle(dest, source, colors, clip);
		// Intended: wrong result: the kerning width was ignored, running a row of letters together.
		at.X += source.getWidth() + kerningWidth;
	}
}

void CCommonGLDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
	set2DTexture(nullptr, false);
	// The line is drawn at once: quads still waiting in the batch go first, so the order of calls holds.
	// Intended: wrong result: quads drawn before the line reached OpenGL after it and covered it.
	flush();
	setRenderStates2DMode();
	++DrawCalls2D;
	applyMatricesChanges(false);
	// Only positions are sent as an array, so the single current colour set next applies to both
	// ends of the line.
	setupArrayEnables(1);
	ZAZ_GL(Color4ub)(color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha());
	const GLfloat line[6] = {static_cast<GLfloat>(start.X), static_cast<GLfloat>(start.Y), 0.f,
	                         static_cast<GLfloat>(end.X),   static_cast<GLfloat>(end.Y),   0.f};
	// OpenGL keeps just the address and reads the points during DrawArrays, so a local array lasts
	// long enough for this draw but must not be relied on by a later one.
	ZAZ_GL(VertexPointer)(3, GL_FLOAT, 0, line);
	ZAZ_GL(DrawArrays)(GL_LINES, 0, 2);
}

// ---- render targets

ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name, ECOLOR_FORMAT)
{
	// Textures created below are to have no mipmaps. The caller's setting is remembered and put
	// back before the single return, also when creation fails.
	const bool mipmaps = getOption(EVDO_CREATE_TEXTURE_MIPMAPS);
	CNullDriver::setOption(EVDO_CREATE_TEXTURE_MIPMAPS, false);
	if (!name)
		name = "rt";
	ITexture* texture = nullptr;
	if (queryFeature(EVDF_FRAMEBUFFER_OBJECT))
	{
		// The registry owns the target, as it owns every other texture; the caller borrows the pointer.
		texture = createDeviceDependentRTTexture(size, name);
		if (texture)
		{
			addTexture(texture);
			texture->drop();
		}
	}
	else
	{
		// A plain texture of the registry serves as the target; the caller owns a reference of its own.
		texture = addTexture(size, name, ECF_A8R8G8B8);
		if (texture)
		{
			texture->grab();
			static_cast<CCommonGLTexture*>(texture)->setIsRenderTarget(true);
		}
	}
	CNullDriver::setOption(EVDO_CREATE_TEXTURE_MIPMAPS, mipmaps);
	return texture;
}

bool CCommonGLDriver::setRenderTarget(ITexture* texture, s32 clearFlags)
{
	// Waiting draws belong to the old target and must reach it before the switch. This happens
	// even when the texture is then refused, but a refusal leaves the target itself unchanged.
	flush();
	if (texture && texture->getDriverType() != getDriverType())
	{
		os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
		return false;
	}
	// Takes the texture off stage 0, since sampling from a texture while rendering into it has
	// undefined results in OpenGL.
	setTexture(0, nullptr);
	ResetRenderStates = true;
	if (CurrentRenderTarget)
	{
		// The old target is unbound while the driver's reference still keeps it alive; dropping
		// first could destroy it too early.
		static_cast<CCommonGLTexture*>(CurrentRenderTarget)->unbindRTT();
		CurrentRenderTarget->drop();
		CurrentRenderTarget = nullptr;
	}
	if (texture)
	{
		auto* target = static_cast<CCommonGLTexture*>(texture);
		CurrentRenderTarget = texture;
		CurrentRenderTarget->grab();
		target->bindRTT();
		target->setIsRenderTarget(true);
		CurrentRenderTargetSize = texture->getSize();
	}
	else
	{
		ZAZ_GL(Viewport)(0, 0, ScreenSize.Width, ScreenSize.Height);
		// A size of zero is recorded while the screen is the target; the viewport above takes the
		// real size from ScreenSize.
		CurrentRenderTargetSize = core::dimension2d<s32>(0, 0);
	}
	// Clearing comes last so that it affects the new target. Passing 0 keeps what the target
	// already contains.
	if (clearFlags)
		clearBuffers(clearFlags);
	return true;
}

// ---- screenshots

IImage* CCommonGLDriver::createScreenShot()
{
	// Quads still waiting in the batch would otherwise be absent from the picture.
	flush();
	CImage* image = new CImage(ECF_R8G8B8, ScreenSize);
	u8* pixels = static_cast<u8*>(image->lock());
	if (!pixels)
	{
		image->drop();
		return nullptr;
	}
	const s32 height = ScreenSize.Height;
	ZAZ_GL(ReadPixels)(0, 0, ScreenSize.Width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
	// OpenGL reads bottom-up; images are top-down.
	const u32 pitch = image->getPitch();
	// Swaps rows in place from the outside in, so half the height is enough. With 5 rows, 0 trades
	// with 4 and 1 with 3, and the middle row stays where it is.
	for (s32 y = 0; y < height / 2; ++y)
	{
		u8* top = pixels + static_cast<size_t>(y) * pitch;
		std::swap_ranges(top, top + pitch, pixels + static_cast<size_t>(height - 1 - y) * pitch);
	}
	image->unlock();
	// The caller receives the reference made by new and has to drop it.
	return image;
}
} // namespace video
} // namespace zaz
