// The OpenGL ES 1.1 driver: creation, material renderer list, texture factories, buffer swap, stencil shadows.
#include "COpenGLESDriver.h"

#include "CCommonGLMaterialRenderer.h"
#include "CGLCallRecorder.h"
#include "COpenGLESTexture.h"
#include "platform/screen.h"
#include "zazOpenGLDriver.h"

namespace zaz
{
namespace video
{
// Supplies the ES 1.1 parts of the common GL driver. createOpenGLDriver constructs the object and
// then runs initDriver, handing the driver out only if that succeeds. Material renderers are
// registered so that their place in the list matches the material type's number. A stencil shadow
// takes two calls in order: drawStencilShadowVolume counts volume faces into the stencil buffer,
// then drawStencilShadow darkens the pixels whose count is not zero. Both flush the shared batch
// first, then change GL state directly and put back what they saved.
COpenGLESDriver::COpenGLESDriver(const core::dimension2d<s32>& screenSize, io::IFileSystem* io,
                                 CZazDeviceIPhoneOS* device)
    : CCommonGLDriver(screenSize, io, device)
{
	setDebugName("COpenGLESDriver");
}

// Once this body ends, virtual calls made from a texture destructor would no longer reach this
// class's overrides.
COpenGLESDriver::~COpenGLESDriver()
{
	// Textures first: their destructors still need this driver whole.
	deleteAllTextures();
}

// Second step after construction, as only here can failure be answered. The unnamed flag, vsync,
// is ignored.
bool COpenGLESDriver::initDriver(const core::dimension2d<s32>& screenSize, bool, bool stencilBuffer)
{
	return genericDriverInit(screenSize, stencilBuffer);
}

bool COpenGLESDriver::swapBuffers(s32)
{
	// Batched draws must reach GL before the swap, or they would miss this frame.
	flush();
	platform::swapBuffers();
	return true;
}

// ---- renderers and textures

void COpenGLESDriver::createMaterialRenderers()
{
	// The order of the calls below is the material type's numbering: moving, adding or leaving out
	// one shifts every later type to the wrong renderer.
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID(this));
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID_2_LAYER(this));
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL(this));
	IMaterialRenderer* lightmap = new CCommonGLMaterialRenderer_LIGHTMAP(this);
	// One object fills every lightmap slot; the drop() after the loop gives up only the reference
	// from new.
	for (u32 type = EMT_LIGHTMAP; type <= EMT_LIGHTMAP_LIGHTING_M4; ++type)
		addMaterialRenderer(lightmap);
	lightmap->drop();
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_DETAIL_MAP(this));
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_SPHERE_MAP(this));
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_REFLECTION_2_LAYER(this));
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR(this));
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(this));
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(this));
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(this));
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(this));
	IMaterialRenderer* unsupported = new CCommonGLMaterialRenderer_UNSUPPORTED(this);
	// Fills the normal and parallax map slots so that the types after them keep their index.
	for (u32 type = EMT_NORMAL_MAP_SOLID; type <= EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA; ++type)
		addMaterialRenderer(unsupported);
	unsupported->drop();
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_ONETEXTURE_BLEND(this));
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA(this));
	addAndDropMaterialRenderer(new CCommonGLMaterialRenderer_2D_ALPHA(this));
	// Runs last, because it names by index the renderers added above.
	for (u32 type = 0; type < EMT_COUNT; ++type)
		setMaterialRendererName(static_cast<s32>(type), sBuiltInMaterialTypeNames[type]);
}

ITexture* COpenGLESDriver::createDeviceDependentTexture(IImage* image, const c8* name)
{
	return new COpenGLESTexture(image, name, this);
}

ITexture* COpenGLESDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool)
{
	auto* texture = new COpenGLESTexture(file, name, this);
	// A constructor can't return failure, so a file that gave no usable texture is dropped here
	// and reported as null.
	if (texture->isValid())
		return texture;
	texture->drop();
	return nullptr;
}

ITexture* COpenGLESDriver::createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name)
{
	return new COpenGLESTexture(size, name, this);
}

// ---- stencil shadows

void COpenGLESDriver::drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail)
{
	// count is in vertices, three to a triangle, as glDrawArrays takes it.
	if (!Extensions.StencilBuffer || !triangles || count <= 0)
		return;
	// Intended: wrong result: draws still in the batch reached the depth buffer only after the volume was counted against it.
	flush();
	if (RenderMode == ERM_3D)
	{
		// The state set below bypasses the material, so its renderer is unset now and
		// ResetRenderStates makes the next 3D draw set its states again.
		if (IMaterialRenderer* renderer = getMaterialRenderer(BatchBuffer->Material.MaterialType))
			renderer->onUnsetMaterial();
		ResetRenderStates = true;
	}
	// Only positions are read: the other arrays are switched off and the record says so.
	setupArrayEnables(1);
	// Read before anything changes, since the end of the method restores from these values.
	const GLboolean lighting = ZAZ_GL(IsEnabled)(GL_LIGHTING), fog = ZAZ_GL(IsEnabled)(GL_FOG),
	                cull = ZAZ_GL(IsEnabled)(GL_CULL_FACE);
	GLint depthFunc = GL_LEQUAL, cullFace = GL_BACK;
	ZAZ_GL(GetIntegerv)(GL_DEPTH_FUNC, &depthFunc);
	ZAZ_GL(GetIntegerv)(GL_CULL_FACE_MODE, &cullFace);
	GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
	ZAZ_GL(GetBooleanv)(GL_COLOR_WRITEMASK, colorMask);
	ZAZ_GL(Disable)(GL_LIGHTING);
	ZAZ_GL(Disable)(GL_FOG);
	ZAZ_GL(DepthFunc)(GL_LEQUAL);
	// The volume is tested against the scene's depth but must leave no trace in depth or colour,
	// only in the stencil.
	ZAZ_GL(DepthMask)(GL_FALSE);
	ZAZ_GL(ColorMask)(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
	ZAZ_GL(Enable)(GL_STENCIL_TEST);
	ZAZ_GL(Enable)(GL_POLYGON_OFFSET_FILL);
	// Pushes the volume slightly away from the viewer, so that faces lying on a drawn surface
	// compare the same way across it instead of flickering.
	ZAZ_GL(PolygonOffset)(0.f, 1.f);
	ZAZ_GL(VertexPointer)(3, GL_FLOAT, sizeof(core::vector3df), triangles);
	ZAZ_GL(StencilMask)(~0u);
	ZAZ_GL(StencilFunc)(GL_ALWAYS, 0, ~0u);
	ZAZ_GL(Enable)(GL_CULL_FACE);
	++DrawCalls;
	// With zfail, back faces add 1 where they lie behind the scene, then front faces subtract 1
	// where they do. A surface inside the volume hides only the back face and ends at 1; one
	// beyond or before the volume ends at 0. Without zfail, front faces that pass add and back
	// faces that pass subtract. Adding goes first because GL_DECR stops at 0 and would lose
	// counts.
	const GLenum firstCull = zfail ? GL_FRONT : GL_BACK, secondCull = zfail ? GL_BACK : GL_FRONT;
	ZAZ_GL(CullFace)(firstCull);
	zfail ? ZAZ_GL(StencilOp)(GL_KEEP, GL_INCR, GL_KEEP) : ZAZ_GL(StencilOp)(GL_KEEP, GL_KEEP, GL_INCR);
	ZAZ_GL(DrawArrays)(GL_TRIANGLES, 0, count);
	ZAZ_GL(CullFace)(secondCull);
	zfail ? ZAZ_GL(StencilOp)(GL_KEEP, GL_DECR, GL_KEEP) : ZAZ_GL(StencilOp)(GL_KEEP, GL_KEEP, GL_DECR);
	ZAZ_GL(DrawArrays)(GL_TRIANGLES, 0, count);

	ZAZ_GL(Disable)(GL_POLYGON_OFFSET_FILL);
	ZAZ_GL(Disable)(GL_STENCIL_TEST);
	ZAZ_GL(ColorMask)(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
	// Taken from the driver's own record, not from a GL query.
	ZAZ_GL(DepthMask)(ShadowState.DepthMask ? GL_TRUE : GL_FALSE);
	ZAZ_GL(DepthFunc)(depthFunc);
	ZAZ_GL(CullFace)(cullFace);
	if (!cull)
		ZAZ_GL(Disable)(GL_CULL_FACE);
	if (lighting)
		ZAZ_GL(Enable)(GL_LIGHTING);
	if (fog)
		ZAZ_GL(Enable)(GL_FOG);
}

void COpenGLESDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
                                        SColor leftDownEdge, SColor rightDownEdge)
{
	if (!Extensions.StencilBuffer)
		return;
	flush();
	disableTextures(0);
	// Positions and this draw's own colours; the record of enabled arrays says so, so the next draw
	// switches the colour array as its material needs.
	setupArrayEnables(1 | 4);
	const GLboolean lighting = ZAZ_GL(IsEnabled)(GL_LIGHTING), fog = ZAZ_GL(IsEnabled)(GL_FOG),
	                blend = ZAZ_GL(IsEnabled)(GL_BLEND), cull = ZAZ_GL(IsEnabled)(GL_CULL_FACE);
	GLint blendSource = GL_ONE, blendDestination = GL_ZERO, shadeModel = GL_SMOOTH;
	ZAZ_GL(GetIntegerv)(GL_BLEND_SRC, &blendSource);
	ZAZ_GL(GetIntegerv)(GL_BLEND_DST, &blendDestination);
	ZAZ_GL(GetIntegerv)(GL_SHADE_MODEL, &shadeModel);
	ZAZ_GL(Disable)(GL_LIGHTING);
	ZAZ_GL(Disable)(GL_FOG);
	// Intended: wrong result: the culling the last material left on could drop the covering quad, and no shadow showed.
	ZAZ_GL(Disable)(GL_CULL_FACE);
	ZAZ_GL(DepthMask)(GL_FALSE);
	ZAZ_GL(ShadeModel)(GL_FLAT);
	ZAZ_GL(ColorMask)(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	ZAZ_GL(Enable)(GL_BLEND);
	ZAZ_GL(BlendFunc)(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	ZAZ_GL(Enable)(GL_STENCIL_TEST);
	// Only pixels with a non-zero count, those inside a shadow volume, are painted.
	ZAZ_GL(StencilFunc)(GL_NOTEQUAL, 0, ~0u);
	ZAZ_GL(StencilOp)(GL_KEEP, GL_KEEP, GL_KEEP);
	++DrawCalls;
	ZAZ_GL(MatrixMode)(GL_MODELVIEW);
	ZAZ_GL(PushMatrix)();
	ZAZ_GL(LoadIdentity)();
	// Intended: wrong result: under the camera's projection the quad did not cover the screen, so the shadow showed in part.
	ZAZ_GL(MatrixMode)(GL_PROJECTION);
	ZAZ_GL(PushMatrix)();
	ZAZ_GL(LoadIdentity)();
	// Under identity matrices these are clip coordinates: 1.1 reaches past the visible range of -1
	// to 1, so the quad covers the screen to its edges.
	static const GLfloat corners[12] = {-1.1f, 1.1f, 0.9f, -1.1f, -1.1f, 0.9f, 1.1f, 1.1f, 0.9f, 1.1f, -1.1f, 0.9f};
	// Strip order, matching corners: left up, left down, right up, right down. The parameters come
	// in another order.
	const SColor order[4] = {leftUpEdge, leftDownEdge, rightUpEdge, rightDownEdge};
	GLubyte colors[16];
	for (u32 i = 0; i < 4; ++i)
	{
		colors[i * 4 + 0] = order[i].getRed();
		colors[i * 4 + 1] = order[i].getGreen();
		colors[i * 4 + 2] = order[i].getBlue();
		colors[i * 4 + 3] = order[i].getAlpha();
	}
	ZAZ_GL(VertexPointer)(3, GL_FLOAT, 0, corners);
	ZAZ_GL(ColorPointer)(4, GL_UNSIGNED_BYTE, 0, colors);
	ZAZ_GL(DrawArrays)(GL_TRIANGLE_STRIP, 0, 4);
	// Clearing only after the quad is drawn keeps the counts for it; without the flag they carry
	// over into the next volume.
	if (clearStencilBuffer)
		ZAZ_GL(Clear)(GL_STENCIL_BUFFER_BIT);
	// The matrix mode is still projection, so that stack is popped first; modelview is left
	// current.
	ZAZ_GL(PopMatrix)();
	ZAZ_GL(MatrixMode)(GL_MODELVIEW);
	ZAZ_GL(PopMatrix)();
	ZAZ_GL(Disable)(GL_STENCIL_TEST);
	ZAZ_GL(BlendFunc)(blendSource, blendDestination);
	if (!blend)
		ZAZ_GL(Disable)(GL_BLEND);
	ZAZ_GL(ShadeModel)(shadeModel);
	ZAZ_GL(DepthMask)(ShadowState.DepthMask ? GL_TRUE : GL_FALSE);
	if (cull)
		ZAZ_GL(Enable)(GL_CULL_FACE);
	if (lighting)
		ZAZ_GL(Enable)(GL_LIGHTING);
	if (fog)
		ZAZ_GL(Enable)(GL_FOG);
}

// ---- creation

IVideoDriver* createOpenGLDriver(const SDazizidoCreationParameters& params, io::IFileSystem* io,
                                 CZazDeviceIPhoneOS* device)
{
	auto* driver = new COpenGLESDriver(params.WindowSize, io, device);
	if (!driver->initDriver(params.WindowSize, params.Vsync, params.Stencilbuffer))
	{
		driver->drop();
		return nullptr;
	}
	return driver;
}
} // namespace video
} // namespace zaz
