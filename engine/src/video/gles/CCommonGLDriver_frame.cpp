// The OpenGL ES driver's frame, viewport, scissor, masks, lights, fog, clip planes and texture stages.
#include "CCommonGLDriver.h"

#include "CCommonGLTexture.h"
#include "CGLCallRecorder.h"
#include "CProcessBufferHeap.h"
#include "osPrinter.h"

namespace zaz
{
namespace video
{
namespace
{
//! 65535 vertices of the widest interleaved vertex.
const u32 MaxDynamicVertexBytes = 65535 * S3DVertexComponentArrays::MAX_STRIDE;
} // namespace

// ---- frame

bool CCommonGLDriver::beginScene()
{
	CNullDriver::beginScene();
	// The batch memory lives for one scene: it is taken here and given back in endScene, so both
	// calls must come in pairs.
	allocateDynamicBatch(DynamicBatchVertexBytes, DynamicBatchIndexBytes);
	return true;
}

bool CCommonGLDriver::endScene()
{
	// The flush must come before releaseDynamicBatch, because draws still collected in the batch
	// have their vertices and indices in the buffers freed below.
	flush();
	CNullDriver::endScene();
	releaseDynamicBatch();
	return true;
}

// Old buffers are released first, so a second call replaces the batch memory instead of leaking
// it. A size of 0 allocates nothing and leaves that pointer null.
void CCommonGLDriver::allocateDynamicBatch(u32 vertexBytes, u32 indexBytes)
{
	releaseDynamicBatch();
	if (vertexBytes > MaxDynamicVertexBytes)
		vertexBytes = MaxDynamicVertexBytes;
	// Rounds an odd byte count down to an even one: 4097 becomes 4096, and 1 becomes 0, which
	// allocates no index buffer.
	indexBytes &= ~1u;
	if (vertexBytes)
		DynamicVertexBuffer = allocProcessBuffer(static_cast<s32>(vertexBytes));
	if (indexBytes)
		DynamicIndexBuffer = allocProcessBuffer(static_cast<s32>(indexBytes));
	// The size is tied to the pointer, so a buffer that was not requested or could not be
	// allocated is recorded with 0 bytes.
	BatchBuffer->setVertexBuffer(DynamicVertexBuffer, DynamicVertexBuffer ? vertexBytes : 0, false, false);
	BatchBuffer->setIndexBuffer(DynamicIndexBuffer, DynamicIndexBuffer ? indexBytes : 0, false, false);
	setMaterial(BatchBuffer->Material);
}

void CCommonGLDriver::releaseDynamicBatch()
{
	if (!BatchBuffer)
		return;
	// BatchBuffer is detached before the memory is freed, so it never points at released buffers.
	BatchBuffer->setVertexBuffer(nullptr, 0, false, false);
	BatchBuffer->setIndexBuffer(nullptr, 0, false, false);
	zaz::releaseProcessBuffer(DynamicIndexBuffer);
	zaz::releaseProcessBuffer(DynamicVertexBuffer);
	DynamicVertexBuffer = DynamicIndexBuffer = nullptr;
	MaxBatchedVertexCount = 0;
}

bool CCommonGLDriver::swapBuffers(s32 flags)
{
	if (flags)
		clearBuffers(flags);
	return true;
}

void CCommonGLDriver::clearBuffers(s32 flags)
{
	// Batched draws were issued before this clear and must reach the target first; flushed later,
	// they would appear on top of the cleared image.
	flush();
	GLbitfield mask = 0;
	if (flags & EFB_COLOR)
	{
		ZAZ_GL(ClearColor)(ClearColor.getRed() / 255.f, ClearColor.getGreen() / 255.f, ClearColor.getBlue() / 255.f, ClearColor.getAlpha() / 255.f);
		mask |= GL_COLOR_BUFFER_BIT;
	}
	if (flags & EFB_DEPTH)
	{
		// Depth is cleared only while depth writes are on.
		if (!ShadowState.DepthMask)
		{
			// OpenGL applies the depth mask to clears as well, so with writes off the clear below
			// would leave the old depth values. ShadowState records the change to match the real
			// state.
			ZAZ_GL(DepthMask)(GL_TRUE);
			ShadowState.DepthMask = true;
		}
		// The remembered material has to agree with the mask just forced on, or later material
		// comparisons would start from a state OpenGL is no longer in.
		if (!LastMaterial.getFlag(EMF_ZWRITE_ENABLE))
			LastMaterial.setFlag(EMF_ZWRITE_ENABLE, true);
		ZAZ_GL(ClearDepthf)(ClearDepth);
		mask |= GL_DEPTH_BUFFER_BIT;
	}
	if (mask)
		ZAZ_GL(Clear)(mask);
}

// ---- viewport, scissor and masks

const core::dimension2d<s32>& CCommonGLDriver::getCurrentRenderTargetSize() const
{
	// A width of 0 means no render target size is set, and the screen size is used instead.
	return CurrentRenderTargetSize.Width ? CurrentRenderTargetSize : ScreenSize;
}

void CCommonGLDriver::setViewPort(const core::rect<s32>& area)
{
	// Intended: wrong result: draws still collected in the batch were drawn later into the new viewport.
	flush();
	// The area has its origin at the top left, OpenGL at the bottom left. On a 320x480 target the
	// area (-10,20)-(400,100) is clipped to (0,20)-(320,100) and sent as x 0, y 480 - 100 = 380,
	// width 320, height 80. An area wholly outside collapses to zero size and is not sent.
	const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
	core::rect<s32> clipped = area;
	clipped.LowerRightCorner.X = core::min_(clipped.LowerRightCorner.X, size.Width);
	clipped.UpperLeftCorner.X = core::min_(core::max_(clipped.UpperLeftCorner.X, 0), clipped.LowerRightCorner.X);
	clipped.LowerRightCorner.Y = core::min_(clipped.LowerRightCorner.Y, size.Height);
	clipped.UpperLeftCorner.Y = core::min_(core::max_(clipped.UpperLeftCorner.Y, 0), clipped.LowerRightCorner.Y);
	if (clipped.getWidth() > 0 && clipped.getHeight() > 0)
		ZAZ_GL(Viewport)(clipped.UpperLeftCorner.X, size.Height - clipped.LowerRightCorner.Y, clipped.getWidth(),
		                 clipped.getHeight());
	ViewPort = clipped;
}

void CCommonGLDriver::OnResize(const core::dimension2d<s32>& size)
{
	CNullDriver::OnResize(size);
	ZAZ_GL(Viewport)(0, 0, size.Width, size.Height);
}

void CCommonGLDriver::setScissor(const core::rect<s32>& r)
{
	flush();
	ZAZ_GL(Enable)(GL_SCISSOR_TEST);
	const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
	const s32 w = r.getWidth(), h = r.getHeight();
	const s32 x0 = r.UpperLeftCorner.X, y0 = r.UpperLeftCorner.Y;
	const s32 x1 = r.LowerRightCorner.X, y1 = r.LowerRightCorner.Y;
	// The rectangle is given in the rotated screen's coordinates, so the quarter turns swap its
	// axes. For (10,20)-(110,70) on a target 480 high, EOO_0 sends (10, 410, 100, 50) and EOO_90
	// sends (20, 10, 50, 100).
	switch (Orientation3D)
	{
	case EOO_0: ZAZ_GL(Scissor)(x0, size.Height - y1, w, h); break;
	case EOO_90: ZAZ_GL(Scissor)(y0, x0, h, w); break;
	case EOO_180: ZAZ_GL(Scissor)(size.Width - x1, y0, w, h); break;
	case EOO_270: ZAZ_GL(Scissor)(size.Width - y1, size.Height - x1, h, w); break;
	}
}

void CCommonGLDriver::resetScissor() { ZAZ_GL(Disable)(GL_SCISSOR_TEST); }

void CCommonGLDriver::setColorMask(bool red, bool green, bool blue, bool alpha)
{
	flush();
	ZAZ_GL(ColorMask)(red, green, blue, alpha);
}

void CCommonGLDriver::setDepthRange(f32 zNear, f32 zFar)
{
	flush();
	ZAZ_GL(DepthRangef)(zNear, zFar);
}

// ---- lights

void CCommonGLDriver::addDynamicLight(const SLight& light)
{
	// LastLight is the index of the last light in use, -1 for none. With MaxLights at 8 the
	// indices 0 to 7 are handed out, and a ninth light is dropped silently, without reaching the
	// base class.
	if (LastLight + 1 >= static_cast<s32>(Extensions.MaxLights))
		return;
	// Light positions are given in world space and OpenGL stores them through the model-view: upload the
	// view alone.
	// Intended: wrong result: the caller's world transform was lost, so a draw following a new light landed at the origin.
	const core::matrix4 world = Matrices[ETS_WORLD];
	setTransform(ETS_WORLD, core::matrix4());
	// The identity world has to be loaded before any glLight call, since OpenGL transforms
	// positions and spot directions by the model-view current at that moment.
	applyMatricesChanges(false);
	++LastLight;
	CNullDriver::addDynamicLight(light);
	const GLenum id = GL_LIGHT0 + LastLight;
	GLfloat values[4];
	if (light.Type == ELT_POINT || light.Type == ELT_SPOT)
	{
		const GLfloat position[4] = {light.Position.X, light.Position.Y, light.Position.Z, 1.f};
		ZAZ_GL(Lightfv)(id, GL_POSITION, position);
	}
	if (light.Type == ELT_DIRECTIONAL)
	{
		// A fourth component of 0 marks the vector as a direction, where the 1 above marks a
		// position. OpenGL applies no distance attenuation to such a light.
		const GLfloat direction[4] = {light.Direction.X, light.Direction.Y, light.Direction.Z, 0.f};
		ZAZ_GL(Lightfv)(id, GL_POSITION, direction);
	}
	if (light.Type == ELT_SPOT)
	{
		const GLfloat direction[4] = {light.Direction.X, light.Direction.Y, light.Direction.Z, 0.f};
		ZAZ_GL(Lightfv)(id, GL_SPOT_DIRECTION, direction);
		ZAZ_GL(Lightf)(id, GL_SPOT_EXPONENT, light.Falloff);
		ZAZ_GL(Lightf)(id, GL_SPOT_CUTOFF, light.OuterCone);
	}
	else if (light.Type != ELT_AMBIENT)
	{
		// The slot may have held a spot light earlier, and OpenGL keeps its values. A cutoff of
		// 180 switches the cone off.
		ZAZ_GL(Lightf)(id, GL_SPOT_EXPONENT, 0.f);
		ZAZ_GL(Lightf)(id, GL_SPOT_CUTOFF, 180.f);
	}
	auto send = [&](GLenum parameter, const SColorf& c) {
		values[0] = c.R;
		values[1] = c.G;
		values[2] = c.B;
		values[3] = c.A;
		ZAZ_GL(Lightfv)(id, parameter, values);
	};
	send(GL_DIFFUSE, light.DiffuseColor);
	send(GL_SPECULAR, light.SpecularColor);
	send(GL_AMBIENT, light.AmbientColor);
	ZAZ_GL(Lightf)(id, GL_CONSTANT_ATTENUATION, light.Attenuation.X);
	ZAZ_GL(Lightf)(id, GL_LINEAR_ATTENUATION, light.Attenuation.Y);
	ZAZ_GL(Lightf)(id, GL_QUADRATIC_ATTENUATION, light.Attenuation.Z);
	ZAZ_GL(Enable)(id);
	setTransform(ETS_WORLD, world);
}

void CCommonGLDriver::deleteAllDynamicLights()
{
	// The loop covers the slots handed out so far; with LastLight at -1 it does nothing.
	for (s32 i = 0; i <= LastLight; ++i)
		ZAZ_GL(Disable)(GL_LIGHT0 + i);
	LastLight = -1;
	CNullDriver::deleteAllDynamicLights();
}

void CCommonGLDriver::setAmbientLight(const SColorf& color)
{
	AmbientLight = color;
	const GLfloat values[4] = {color.R, color.G, color.B, color.A};
	ZAZ_GL(LightModelfv)(GL_LIGHT_MODEL_AMBIENT, values);
}

void CCommonGLDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
                             bool rangeFog)
{
	CNullDriver::setFog(color, linearFog, start, end, density, pixelFog, rangeFog);
	// Linear fog reads only start and end, exponential fog only density, so just the matching
	// values are sent. rangeFog goes to the base class alone.
	ZAZ_GL(Fogf)(GL_FOG_MODE, linearFog ? GL_LINEAR : GL_EXP);
	if (linearFog)
	{
		ZAZ_GL(Fogf)(GL_FOG_START, start);
		ZAZ_GL(Fogf)(GL_FOG_END, end);
	}
	else
		ZAZ_GL(Fogf)(GL_FOG_DENSITY, density);
	ZAZ_GL(Hint)(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST);
	const GLfloat values[4] = {color.getRed() / 255.f, color.getGreen() / 255.f, color.getBlue() / 255.f,
	                           color.getAlpha() / 255.f};
	ZAZ_GL(Fogfv)(GL_FOG_COLOR, values);
}

// ---- clip planes

bool CCommonGLDriver::setClipPlane(u32 index, const core::plane3df& plane, bool enable)
{
	if (index >= UserClipPlanes.size())
		return false;
	// The plane must be stored before the call below, which uploads it from this array.
	UserClipPlanes[index] = plane;
	enableClipPlane(index, enable);
	return true;
}

void CCommonGLDriver::uploadClipPlane(u32 index)
{
	const core::plane3df& plane = UserClipPlanes[index];
	const GLfloat values[4] = {plane.Normal.X, plane.Normal.Y, plane.Normal.Z, plane.D};
	ZAZ_GL(ClipPlanef)(GL_CLIP_PLANE0 + index, values);
}

void CCommonGLDriver::enableClipPlane(u32 index, bool enable)
{
	if (index >= UserClipPlanes.size())
		return;
	flush();
	if (enable && !UserClipPlaneEnabled[index])
	{
		uploadClipPlane(index);
		ZAZ_GL(Enable)(GL_CLIP_PLANE0 + index);
	}
	else if (!enable)
		ZAZ_GL(Disable)(GL_CLIP_PLANE0 + index);
	UserClipPlaneEnabled[index] = enable;
}

// ---- texture stages

bool CCommonGLDriver::setTexture(u32 stage, const ITexture* texture)
{
	if (stage >= Extensions.MaxTextureUnits)
		return false;
	// A texture already recorded for this stage is not bound again and does not count in
	// TextureBindings; only changed parameters are sent.
	if (CurrentTexture[stage] == texture)
	{
		if (texture && (texture->Flags & ETF_PARAMETERS_DIRTY))
		{
			// Intended: wrong result: the changed parameters went to the texture of whichever unit happened to be active.
			setActiveTexture(GL_TEXTURE0 + stage);
			const_cast<CCommonGLTexture*>(static_cast<const CCommonGLTexture*>(texture))->updateParameters();
		}
		return true;
	}
	setActiveTexture(GL_TEXTURE0 + stage);
	rememberTexture(stage, texture);
	if (!texture)
	{
		ZAZ_GL(Disable)(GL_TEXTURE_2D);
		return true;
	}
	if (texture->getDriverType() != getDriverType())
	{
		// The foreign texture was recorded just above, so the record is emptied again, which also
		// drops the reference taken on it. The stage ends up disabled, not with its earlier
		// texture.
		rememberTexture(stage, nullptr);
		ZAZ_GL(Disable)(GL_TEXTURE_2D);
		os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
		return false;
	}
	++TextureBindings;
	ZAZ_GL(Enable)(GL_TEXTURE_2D);
	const auto* glTexture = static_cast<const CCommonGLTexture*>(texture);
	ZAZ_GL(BindTexture)(GL_TEXTURE_2D, glTexture->getOpenGLTextureName());
	if (texture->Flags & ETF_PARAMETERS_DIRTY)
		const_cast<CCommonGLTexture*>(glTexture)->updateParameters();
	return true;
}

void CCommonGLDriver::rememberTexture(u32 stage, const ITexture* texture)
{
	// The record holds a reference, so a texture removed elsewhere cannot leave it pointing at freed memory.
	if (texture)
		texture->grab();
	// The new texture is grabbed before the old one is dropped. In the opposite order, recording
	// the same texture again could destroy it if this record held the last reference.
	if (CurrentTexture[stage])
		CurrentTexture[stage]->drop();
	CurrentTexture[stage] = texture;
}

bool CCommonGLDriver::disableTextures(u32 first)
{
	bool result = true;
	// The result is combined with &= and not with a short-circuit, so every stage from first on is
	// processed even after one fails. A first at or beyond MaxTextureUnits does nothing and
	// returns true.
	for (u32 stage = first; stage < Extensions.MaxTextureUnits; ++stage)
		result &= setTexture(stage, nullptr);
	return result;
}
} // namespace video
} // namespace zaz
