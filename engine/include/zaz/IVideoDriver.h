// zaz::video::IVideoDriver: the renderer interface every drawing subsystem works through, with its options.
#ifndef ZAZ_I_VIDEO_DRIVER_H
#define ZAZ_I_VIDEO_DRIVER_H

#include "EDriverFeatures.h"
#include "EDriverTypes.h"
#include "EIndexTypes.h"
#include "EPrimitiveTypes.h"
#include "IImage.h"
#include "IReadFile.h"
#include "ITexture.h"
#include "S3DVertex.h"
#include "S3DVertexComponentArrays.h"
#include "SColorf.h"
#include "SExposedVideoData.h"
#include "SLight.h"
#include "SMaterial.h"
#include "aabbox3d.h"
#include "matrix4.h"
#include "plane3d.h"
#include "triangle3d.h"
#include "zazArray.h"
#include "zazString.h"

namespace zaz
{
namespace io
{
class IAttributes;
} // namespace io
namespace scene
{
class IMeshBuffer;
class IMeshManipulator;
} // namespace scene

namespace video
{
class IDriverBinding;
class IGPUProgrammingServices;
class IImageLoader;
class IImageWriter;
class IMaterialRenderer;

//! Bits of the driver's options word (getOption / setOption).
enum E_VIDEO_DRIVER_OPTION
{
	//! Textures made from images prefer 16-bit formats.
	EVDO_CREATE_TEXTURE_ALWAYS_16_BIT = 1,
	//! Textures made from images prefer 32-bit formats.
	EVDO_CREATE_TEXTURE_ALWAYS_32_BIT = 2,
	EVDO_CREATE_TEXTURE_OPTIMIZED_FOR_QUALITY = 4,
	//! Selects 16-bit formats like EVDO_CREATE_TEXTURE_ALWAYS_16_BIT.
	EVDO_CREATE_TEXTURE_OPTIMIZED_FOR_SPEED = 8,
	//! Declared name of the format group; setOption clears bits 0 to 3 (EVDO_TEXTURE_FORMAT_GROUP).
	EVDO_CREATE_TEXTURE_FLAGS = 14,
	EVDO_CREATE_TEXTURE_MIPMAPS = 16,
	EVDO_CREATE_TEXTURE_NO_ALPHA = 32,
	//! Depth writes stay on for transparent materials.
	EVDO_ALLOW_ZWRITE_ON_TRANSPARENT = 64,
	//! Consecutive draws with equal materials are collected into one dynamic batch.
	EVDO_BATCHING = 128,
	//! A draw that cannot join the dynamic batch is drawn without flushing the batch first.
	EVDO_RETAIN_BATCH_ON_MISS = 256,
	EVDO_LAST_OPTION = 256
};

//! The four texture format choices exclude each other: setting one clears the others.
const u32 EVDO_TEXTURE_FORMAT_GROUP = 0xF;

enum E_TRANSFORMATION_STATE
{
	ETS_VIEW = 0,
	ETS_WORLD,
	ETS_PROJECTION,
	ETS_TEXTURE_0,
	ETS_TEXTURE_1,
	ETS_TEXTURE_2,
	ETS_TEXTURE_3,
	ETS_COUNT
};

//! Rotation of the picture on the screen.
enum E_ORTHO_ORIENTATION
{
	EOO_0 = 0,
	EOO_90,
	EOO_180,
	EOO_270
};

//! Bits of the clearBuffers mask and of setRenderTarget's clear flags.
enum E_FRAMEBUFFER_BUFFER
{
	EFB_COLOR = 1,
	EFB_DEPTH = 2,
	EFB_STENCIL = 4
};

//! Where a process buffer's memory lives.
enum E_PROCESS_BUFFER_TYPE
{
	//! Taken from the process-buffer arena for one draw and given back with releaseProcessBuffer.
	EPBT_TEMPORARY = 0,
	//! Owned by the mesh buffer's driver binding and kept across frames.
	EPBT_BINDING = 1
};

class IVideoDriver : public virtual IReferenceCounted
{
public:
	//! Base of the data a static-batch compile hands to beginCompile.
	class ICompileData
	{
	public:
		virtual ~ICompileData() = default;
	};

	// ---- frame

	virtual bool beginScene() = 0;
	virtual bool endScene() = 0;
	virtual bool swapBuffers(s32 flags) = 0;
	//! mask: E_FRAMEBUFFER_BUFFER bits.
	virtual void clearBuffers(s32 mask) = 0;
	virtual void setClearColor(SColor color) = 0;
	virtual SColor getClearColor() const = 0;
	virtual void setClearDepth(f32 depth) = 0;
	virtual f32 getClearDepth() const = 0;
	virtual void setClearStencil(s32 stencil) = 0;
	virtual s32 getClearStencil() const = 0;
	virtual bool beginScene2D() = 0;
	virtual bool endScene2D() = 0;

	// ---- features and state

	virtual bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const = 0;
	//! Switches a feature off (flag true) or on again; numbers from EVDF_COUNT on are ignored.
	virtual void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) = 0;
	virtual bool checkDriverReset() = 0;
	//! After code outside the driver changed OpenGL state: forget the cached state and set it again.
	// Intended: wrong result: after the online screens had drawn with OpenGL directly, the driver trusted its stale record of the state and drew the game with their textures, blending and culling.
	virtual void resynchronizeState() {}
	virtual void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) = 0;
	virtual const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const = 0;
	virtual void setMaterial(const SMaterial& material) = 0;
	virtual void set2DMaterial(SMaterial& material) = 0;
	virtual void set2DTexture(const ITexture* texture, bool useAlphaChannelOfTexture = false) = 0;
	virtual void set2DUseVertexAlpha(bool useVertexAlpha) = 0;

	// ---- textures (the driver keeps them; results are not grabbed for the caller)

	//! The texture of a file, loaded on the first request; null when it cannot be loaded.
	virtual ITexture* getTexture(const c8* filename) = 0;
	virtual ITexture* getTexture(const core::stringc& filename) = 0;
	virtual ITexture* getTexture(io::IReadFile* file, bool flag = false) = 0;
	virtual ITexture* getTextureByIndex(u32 index) = 0;
	virtual u32 getTextureCount() const = 0;
	virtual void renameTexture(ITexture* texture, const c8* newName) = 0;
	virtual ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
	                             ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
	virtual ITexture* addTexture(const c8* name, IImage* image) = 0;
	virtual ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0,
	                                         ECOLOR_FORMAT format = ECF_A8R8G8B8) = 0;
	//! Deprecated form of addRenderTargetTexture; the result belongs to the caller.
	virtual ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0) = 0;
	virtual void removeTexture(ITexture* texture) = 0;
	virtual void removeAllTextures() = 0;
	virtual void removeHardwareBuffer(const scene::IMeshBuffer* mb) = 0;
	virtual void removeAllHardwareBuffers() = 0;
	//! Makes every texel of the colour transparent.
	virtual void makeColorKeyTexture(ITexture* texture, SColor color) const = 0;
	//! Makes every texel of the colour found at a position transparent.
	virtual void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const = 0;
	//! Turns a height map into a normal map.
	virtual void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const = 0;
	//! Draws into texture, or back to the screen for null; clearFlags: E_FRAMEBUFFER_BUFFER bits.
	virtual bool setRenderTarget(ITexture* texture, s32 clearFlags = EFB_COLOR | EFB_DEPTH) = 0;
	virtual void setViewPort(const core::rect<s32>& area) = 0;
	//! A texture from raw native data; no driver of the engine makes one.
	virtual ITexture* createDeviceDependentNativeTexture(const c8* name, s32 width, s32 height, s32 format,
	                                                     void* data) = 0;
	virtual const core::rect<s32>& getViewPort() const = 0;

	// ---- drawing

	//! The one primitive draw; binding receives the mesh buffer's driver binding when the driver makes one.
	virtual void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart,
	                                     u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType,
	                                     scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	                                     IDriverBinding** binding) = 0;
	virtual void draw3DLine(const core::vector3df& start, const core::vector3df& end,
	                        SColor color = SColor(255, 255, 255, 255)) = 0;
	virtual void draw3DTriangle(const core::triangle3df& triangle, SColor color = SColor(255, 255, 255, 255)) = 0;
	virtual void draw3DBox(const core::aabbox3df& box, SColor color = SColor(255, 255, 255, 255)) = 0;
	virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) = 0;
	virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
	                         const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0,
	                         SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) = 0;
	//! A row of parts (text): each index selects a source rectangle; positions advance by its width + kerning.
	virtual void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
	                         const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
	                         s32 kerningWidth = 0, const core::rect<s32>* clipRect = 0,
	                         SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) = 0;
	//! colors: four corner colours (upper left, lower left, lower right, upper right) or null.
	virtual void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
	                         const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0,
	                         const SColor* const colors = 0, bool useAlphaChannelOfTexture = false) = 0;
	virtual void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = 0) = 0;
	virtual void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp,
	                             SColor colorLeftDown, SColor colorRightDown, const core::rect<s32>* clip = 0) = 0;
	virtual void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
	                        SColor color = SColor(255, 255, 255, 255)) = 0;
	virtual void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color = SColor(100, 255, 255, 255),
	                           s32 vertexCount = 10) = 0;
	virtual void draw2DRectangle(const core::rect<s32>& pos, const core::rect<f32>& texCoords,
	                             const SColor* colors = 0, const core::rect<s32>* clip = 0) = 0;
	virtual void drawStencilShadowVolume(const core::vector3df* triangles, s32 count, bool zfail = true) = 0;
	virtual void drawStencilShadow(bool clearStencilBuffer = false,
	                               SColor leftUpEdge = SColor(255, 0, 0, 0),
	                               SColor rightUpEdge = SColor(255, 0, 0, 0),
	                               SColor leftDownEdge = SColor(255, 0, 0, 0),
	                               SColor rightDownEdge = SColor(255, 0, 0, 0)) = 0;
	virtual void drawMeshBuffer(const scene::IMeshBuffer* mb) = 0;
	virtual void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f,
	                    f32 end = 100.0f, f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) = 0;

	// ---- frame buffer and statistics

	virtual ECOLOR_FORMAT getColorFormat() const = 0;
	virtual const core::dimension2d<s32>& getScreenSize() const = 0;
	virtual const core::dimension2d<s32>& getCurrentRenderTargetSize() const = 0;
	virtual s32 getFPS() const = 0;
	//! mode 0: last frame, 1: average per second, otherwise the total since start.
	virtual u32 getPrimitiveCountDrawn(u32 mode = 0) const = 0;
	virtual u32 getDrawCallCount() const = 0;
	virtual u32 getDrawCall2DCount() const = 0;
	virtual u32 getTextureBindingCount() const = 0;

	// ---- lights

	virtual void deleteAllDynamicLights() = 0;
	virtual void addDynamicLight(const SLight& light) = 0;
	virtual u32 getMaximalDynamicLightAmount() const = 0;
	virtual u32 getDynamicLightCount() const = 0;
	//! Null when index is not below the count.
	virtual const SLight* getDynamicLight(u32 index) const = 0;

	virtual const wchar_t* getName() const = 0;

	// ---- images

	virtual void addExternalImageLoader(IImageLoader* loader) = 0;
	virtual void addExternalImageWriter(IImageWriter* writer) = 0;
	virtual u32 getMaximalPrimitiveCount() const = 0;
	//! Results of the create operations belong to the caller.
	virtual IImage* createImageFromFile(const c8* filename) = 0;
	virtual IImage* createImageFromFile(io::IReadFile* file) = 0;
	//! param: JPEG quality (0 for the default).
	virtual bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) = 0;
	virtual IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
	                                    bool ownForeignMemory = false, bool deleteMemory = true) = 0;
	virtual IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) = 0;
	virtual IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) = 0;
	virtual IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
	                            const core::dimension2d<s32>& size) = 0;
	virtual void OnResize(const core::dimension2d<s32>& size) = 0;

	// ---- material renderers

	//! Registers a renderer; answers its material type, or -1 for a null renderer.
	virtual s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = 0) = 0;
	virtual IMaterialRenderer* getMaterialRenderer(u32 idx) = 0;
	virtual u32 getMaterialRendererCount() const = 0;
	virtual const c8* getMaterialRendererName(u32 idx) const = 0;
	virtual void setMaterialRendererName(s32 idx, const c8* name) = 0;
	//! The material as a new attribute list owned by the caller.
	virtual io::IAttributes* createAttributesFromMaterial(const SMaterial& material) = 0;
	virtual void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) = 0;

	virtual const SExposedVideoData& getExposedVideoData() = 0;
	virtual E_DRIVER_TYPE getDriverType() const = 0;
	virtual IGPUProgrammingServices* getGPUProgrammingServices() = 0;
	virtual scene::IMeshManipulator* getMeshManipulator() = 0;
	//! A copy of the frame owned by the caller, or null.
	virtual IImage* createScreenShot() = 0;
	//! A registered texture by name, without loading.
	virtual ITexture* findTexture(const c8* filename) = 0;
	virtual bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) = 0;
	virtual void enableClipPlane(u32 index, bool enable) = 0;
	virtual core::stringc getVendorInfo() = 0;
	virtual void setAmbientLight(const SColorf& color) = 0;
	virtual void setMaxTextureSize(const core::dimension2d<s32>& size) = 0;
	virtual const core::dimension2d<s32>& getMaxTextureSize() const = 0;

	// ---- screen rotation

	virtual void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) = 0;
	virtual E_ORTHO_ORIENTATION getOrthoOrientation() const = 0;
	virtual void setOrientation3D(E_ORTHO_ORIENTATION orientation) = 0;
	virtual E_ORTHO_ORIENTATION getOrientation3D() const = 0;
	//! Adapts the 16 floats of a projection matrix to the rotation.
	virtual void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) = 0;
	//! Adapts the 16 floats of a view matrix to the rotation.
	virtual void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) = 0;
	virtual void Orientation3D_ScreenPos2Internal(s32& x, s32& y) = 0;
	virtual void Orientation3D_Internal2ScreenPos(s32& x, s32& y) = 0;

	virtual void setScissor(const core::rect<s32>& area) = 0;
	virtual void resetScissor() = 0;
	virtual void setColorMask(bool red, bool green, bool blue, bool alpha) = 0;
	virtual void setDepthRange(f32 zNear, f32 zFar) = 0;
	virtual const SColorf& getAmbientLight() const = 0;

	// ---- options (E_VIDEO_DRIVER_OPTION bits)

	//! True when any bit of mask is set.
	virtual bool getOption(u32 mask) const = 0;
	virtual void setOption(u32 mask, bool enable) = 0;

	// ---- batching and process buffers

	//! Draws what the dynamic batch holds; drivers without batching have nothing to draw.
	virtual void flush() {}
	virtual void beginCompile(ICompileData* data) = 0;
	virtual void endCompile() = 0;
	//! Temporary vertex or index memory; answers status bits.
	virtual u32 getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
	                             S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allocate) = 0;
	virtual void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart, u32 stride) = 0;
	//! A new per-buffer driver binding, or null.
	virtual IDriverBinding* createBinding() = 0;
};
} // namespace video
} // namespace zaz

#endif
