// zaz::video::CCommonGLDriver: the OpenGL ES 1.1 fixed-function driver with its shadowed state and dynamic batch.
#ifndef ZAZ_C_COMMON_GL_DRIVER_H
#define ZAZ_C_COMMON_GL_DRIVER_H

#include "CBatchBuffer.h"
#include "CCommonGLExtensionHandler.h"
#include "CNullDriver.h"
#include "IBatchBinding.h"
#include "IBatchList.h"
#include "IMaterialRendererServices.h"
#include "plane3d.h"

#include <GLES/gl.h>

#include <memory>

namespace zaz
{
class CZazDeviceIPhoneOS;

namespace video
{
class CCommonGLTexture;

//! OpenGL state is never trusted blindly and never re-sent needlessly: transforms are uploaded once per
//! draw through a mask of changed matrices, the material reaches OpenGL only when something is drawn, and
//! every fixed-function state is compared with a shadow copy first. Code outside the driver that touches
//! OpenGL (the Flash renderer, the online screens) calls resynchronizeState afterwards.
class CCommonGLDriver : public CNullDriver, public IMaterialRendererServices
{
public:
	//! Fixed-function state as last sent to OpenGL.
	struct SShadowState
	{
		struct STexEnv
		{
			u32 Mode = GL_MODULATE;
			u32 CombineRGB = GL_MODULATE, CombineAlpha = GL_MODULATE;
			u32 Src0RGB = GL_TEXTURE, Src0Alpha = GL_TEXTURE, Operand0RGB = GL_SRC_COLOR, Operand0Alpha = GL_SRC_ALPHA;
			u32 Src1RGB = GL_PREVIOUS, Src1Alpha = GL_PREVIOUS, Operand1RGB = GL_SRC_COLOR,
			    Operand1Alpha = GL_SRC_ALPHA;
			u32 Src2RGB = GL_CONSTANT, Src2Alpha = GL_CONSTANT, Operand2RGB = GL_SRC_ALPHA,
			    Operand2Alpha = GL_SRC_ALPHA;
			f32 RGBScale = 1.f, AlphaScale = 1.f;
		};
		struct SMaterial
		{
			SColor Ambient = SColor(255, 51, 51, 51);
			SColor Diffuse = SColor(255, 204, 204, 204);
			SColor Specular = SColor(255, 0, 0, 0);
			SColor Emissive = SColor(255, 0, 0, 0);
			f32 Shininess = 0.f;
		};
		STexEnv TexEnv[4];
		SMaterial Material;
		u32 ArrayBuffer = 0;
		u32 ElementBuffer = 0;
		bool ColorMaterial = false;
		bool DepthMask = true;
	};

	CCommonGLDriver(const core::dimension2d<s32>& screenSize, io::IFileSystem* io, CZazDeviceIPhoneOS* device);
	~CCommonGLDriver() override;

	//! Sets up OpenGL and the driver's records; false when the context answers no version.
	bool genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer);

	// ---- frame (CCommonGLDriver_frame.cpp)
	bool beginScene() override;
	bool endScene() override;
	bool swapBuffers(s32 flags) override;
	void clearBuffers(s32 flags) override;
	void setClearColor(SColor color) override { ClearColor = color; }
	SColor getClearColor() const override { return ClearColor; }
	void setClearDepth(f32 depth) override { ClearDepth = depth; }
	f32 getClearDepth() const override { return ClearDepth; }
	void setViewPort(const core::rect<s32>& area) override;
	void OnResize(const core::dimension2d<s32>& size) override;
	void setScissor(const core::rect<s32>& area) override;
	void resetScissor() override;
	void setColorMask(bool red, bool green, bool blue, bool alpha) override;
	void setDepthRange(f32 zNear, f32 zFar) override;
	const core::dimension2d<s32>& getCurrentRenderTargetSize() const override;
	void addDynamicLight(const SLight& light) override;
	void deleteAllDynamicLights() override;
	u32 getMaximalDynamicLightAmount() const override { return Extensions.MaxLights; }
	void setAmbientLight(const SColorf& color) override;
	void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f, f32 end = 100.0f,
	            f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;
	bool setClipPlane(u32 index, const core::plane3df& plane, bool enable = false) override;
	void enableClipPlane(u32 index, bool enable) override;
	//! Binds texture on a stage; false for a stage beyond the units or a texture of another driver.
	bool setTexture(u32 stage, const ITexture* texture);
	//! setTexture(stage, null) for every stage from first up to the unit count.
	bool disableTextures(u32 first = 0);

	// ---- state, transforms, materials (CCommonGLDriver.cpp)
	bool beginScene2D() override;
	bool endScene2D() override;
	bool queryFeature(E_VIDEO_DRIVER_FEATURE feature) const override;
	void setTransform(E_TRANSFORMATION_STATE state, const core::matrix4& mat) override;
	const core::matrix4& getTransform(E_TRANSFORMATION_STATE state) const override { return Matrices[state]; }
	void setMaterial(const SMaterial& material) override;
	void setOption(u32 mask, bool enable) override;
	ECOLOR_FORMAT getColorFormat() const override { return ColorFormat; }
	u32 getMaximalPrimitiveCount() const override { return 65535; }
	const wchar_t* getName() const override { return Name.c_str(); }
	core::stringc getVendorInfo() override { return VendorName; }
	E_DRIVER_TYPE getDriverType() const override { return EDT_OPENGL_FAMILY; }
	//! Whether drawing is between beginScene2D and endScene2D, where the projection is the turned 2D one.
	bool isDrawing2D() const { return RenderMode == ERM_2D; }
	IGPUProgrammingServices* getGPUProgrammingServices() override;
	void setOrthoOrientation(E_ORTHO_ORIENTATION orientation) override { OrthoOrientation = orientation; }
	E_ORTHO_ORIENTATION getOrthoOrientation() const override { return OrthoOrientation; }
	void setOrientation3D(E_ORTHO_ORIENTATION orientation) override { Orientation3D = orientation; }
	E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation3D; }
	s32 addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32) override;
	s32 addHighLevelShaderMaterial(const c8*, const c8*, s32, const c8*, const c8*, s32, IShaderConstantSetCallBack*,
	                               E_MATERIAL_TYPE, s32) override;
	void setDynamicBatchCapatity(u32 vertexBytes, u32 indexBytes);
	void setMaxBatchSegmentSize(u32 size) { MaxBatchSegmentSize = size; }
	//! Forgets what the shadows say and puts OpenGL into the state they then describe: for use after code
	//! outside the driver has changed OpenGL state.
	void resynchronizeState() override;

	// ---- IMaterialRendererServices
	void setBasicRenderStates(const SMaterial& material, const SMaterial& lastMaterial,
	                          bool resetAllRenderstates) override;
	bool setVertexShaderConstant(const c8* name, const f32* floats, int count) override;
	void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
	bool setPixelShaderConstant(const c8* name, const f32* floats, int count) override;
	void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount = 1) override;
	IVideoDriver* getVideoDriver() override { return this; }

	// ---- drawing (CCommonGLDriver_draw.cpp)
	void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
	                             u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
	                             E_INDEX_TYPE iType, IDriverBinding** binding) override;
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
	void draw3DLine(const core::vector3df& start, const core::vector3df& end,
	                SColor color = SColor(255, 255, 255, 255)) override;
	void flush() override;
	SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer* mb) override;
	bool updateHardwareBuffer(SHWBufferLink* link) override;
	void drawHardwareBuffer(SHWBufferLink* link) override;
	void deleteHardwareBuffer(SHWBufferLink* link) override;
	u32 getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 mask, E_PROCESS_BUFFER_TYPE type,
	                     S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allocate) override;
	void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart, u32 stride) override;
	IDriverBinding* createBinding() override;
	//! The binding in slot, created there when the slot is empty; null for another driver's binding.
	IBatchBinding* ensureBinding(IDriverBinding** slot);

	// ---- static-batch compile (CCommonGLDriver_compile.cpp)
	//! Bakes the following draws into the compile data's batch list instead of drawing them; data must be a
	//! CBatchListCompileData. Refused with a log line while a compile runs or for other data.
	void beginCompile(ICompileData* data) override;
	//! Ends the last batch and gives the driver its frame storage and options back.
	void endCompile() override;
	bool isCompiling() const { return CompileList != nullptr; }

	// ---- 2D, render targets, screenshots (CCommonGLDriver_2d.cpp)
	void set2DMaterial(SMaterial& material) override;
	void set2DTexture(const ITexture* texture, bool useAlphaChannelOfTexture = false) override;
	void set2DUseVertexAlpha(bool useVertexAlpha) override;
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
	                 const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = 0,
	                 SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) override;
	void draw2DImage(const ITexture* texture, const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
	                 const core::rect<s32>* clipRect = 0, const SColor* const colors = 0,
	                 bool useAlphaChannelOfTexture = false) override;
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
	                 const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
	                 s32 kerningWidth = 0, const core::rect<s32>* clipRect = 0,
	                 SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) override;
	void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = 0) override;
	void draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorRightUp, SColor colorLeftDown,
	                     SColor colorRightDown, const core::rect<s32>* clip = 0) override;
	void draw2DRectangle(const core::rect<s32>& pos, const core::rect<f32>& texCoords, const SColor* colors = 0,
	                     const core::rect<s32>* clip = 0) override;
	//! The one quad primitive: source in texels of the current 2D texture, colours in quad order.
	void draw2DRectangle(const core::rect<s32>& dest, const core::rect<s32>& source, const SColor* colors,
	                     const core::rect<s32>* clip);
	void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
	                SColor color = SColor(255, 255, 255, 255)) override;
	ITexture* addRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0,
	                                 ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
	bool setRenderTarget(ITexture* texture, s32 clearFlags = EFB_COLOR | EFB_DEPTH) override;
	IImage* createScreenShot() override;

	// ---- for textures, renderers and tests
	CCommonGLExtensionHandler& getExtensionHandler() { return Extensions; }
	const CCommonGLExtensionHandler& getExtensionHandler() const { return Extensions; }
	SShadowState& getShadowState() { return ShadowState; }
	scene::CBatchBuffer* getBatchBuffer() const { return BatchBuffer; }
	const SMaterial& getLastMaterial() const { return LastMaterial; }
	//! The texture bound on a stage, or null.
	const ITexture* getCurrentTexture(u32 stage) const { return stage < 4 ? CurrentTexture[stage] : nullptr; }
	//! Unit changes through the caches of the extension handler.
	void setActiveTexture(u32 unit);
	void setClientActiveTexture(u32 unit);
	//! Texture-environment writes through the shadow of the active unit.
	void setTexEnvMode(u32 mode);
	void setTexEnv(GLenum parameter, u32 value);
	void setCombineRGB(u32 mode) { setTexEnv(GL_COMBINE_RGB, mode); }
	void setRGBScale(f32 scale);
	//! Software texture-coordinate generation switches of the sphere-map renderers.
	void setTexGen(u32 stage, bool on, u32 mode);
	//! Sorts out the client arrays around a draw that points only positions (lines, stencil shadows).
	void setupArrayEnables(u32 mask);

protected:
	//! Registers one renderer per built-in material type.
	virtual void createMaterialRenderers() = 0;
	//! A render-target texture of this driver's kind.
	virtual ITexture* createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const c8* name) = 0;

	// ---- material switch
	void setRenderStates3DMode();
	void setRenderStates2DMode();
	void applyMaterialSwitch();
	void applyMatricesChanges(bool force);
	void uploadModelView();
	void uploadProjection();
	void uploadTextureMatrices(bool force);
	u32 getMaterialAttributeMask(const SMaterial& material) const;
	void setTextureTransformsOf(const SMaterial& material);
	void uploadClipPlane(u32 index);
	//! The texture recorded as bound on a stage, with one reference held.
	void rememberTexture(u32 stage, const ITexture* texture);
	void setLightingColors(const SMaterial& material, bool reset);
	void sendMaterialColor(GLenum parameter, SColor color);
	void enableState(GLenum cap, bool on);

	// ---- drawing
	void drawDirect(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
	                u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	                bool offsets);
	void drawBatchable(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
	                   u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
	                   IDriverBinding** binding);
	//! Draws the dynamic batch, or during a compile hands it to the batch list.
	void drawDynamicBatch();
	void endCompiledBatch();
	//! Records the draw just appended as a segment of the open batch (opening one when needed).
	void registerCompiledSegment(u32 firstVertex, u32 vertexCount, u32 firstIndex, u32 indexCount,
	                             IDriverBinding** binding);
	u32 setupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool& textureMatrixModeUsed);
	void drawPrimitives(const void* indexList, u32 primitiveCount, scene::E_PRIMITIVE_TYPE pType, GLenum indexType,
	                    const SMaterial& material);
	void drawWireframe(const void* indexList, u32 primitiveCount, scene::E_PRIMITIVE_TYPE pType, GLenum indexType);
	void unsetupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool textureMatrixModeUsed);
	bool softTexGen(u32 units, void** buffers, S3DVertexComponentArrays& arrays, u32 vertexStart, u32 vertexEnd);
	//! For a factory model: points the colours at a packed copy (owned by the result, kept until the draw has
	//! returned); null and the arrays unchanged when the colours are not bytes or no memory is had.
	std::unique_ptr<u8[]> copyFactoryColors(S3DVertexComponentArrays& arrays, u32 vertexStart, u32 vertexEnd);
	void allocateDynamicBatch(u32 vertexBytes, u32 indexBytes);
	void releaseDynamicBatch();
	bool updateBufferObject(GLenum target, u32& name, u32& size, const void* data, u32 bytes,
	                        scene::E_HARDWARE_MAPPING hint);
	void bindBuffer(GLenum target, u32 name);

	// ---- 2D
	void fillQuad(const core::rect<s32>& dest, const core::rect<f32>& tcoords, const SColor* colors);
	void drawQuad();
	void updateMaterialAttributeMask(SMaterial& material);
	SMaterial make2DBaseMaterial() const;

	CCommonGLExtensionHandler Extensions;
	core::stringw Name;
	core::matrix4 Matrices[ETS_COUNT];
	u16 ChangedMatrices = 0;
	//! The stored projection came from setTransform and has not been turned for the 2D orientation yet: it is
	//! turned once, however often it is sent.
	bool ProjectionNeedsRotation = false;
	core::matrix4 Saved2DProjection, Saved2DWorld, Saved2DView;
	s32 RenderMode = ERM_NONE;
	E_ORTHO_ORIENTATION OrthoOrientation = EOO_270;
	//! Nothing in the system rotates 3D; with EOO_0 the application's full-screen scissor covers the target.
	E_ORTHO_ORIENTATION Orientation3D = EOO_0;
	SColor ClearColor = SColor(0, 0, 0, 0);
	f32 ClearDepth = 1.f;
	bool ResetRenderStates = true;
	bool BatchingWasOn2D = false;
	bool DrawingBatch = false;
	bool DrawingBatchLastSeen = false;
	scene::CBatchBuffer* BatchBuffer = nullptr;
	u32 MaxBatchSegmentSize = 16;
	u32 MaxBatchedVertexCount = 16;
	SMaterial LastMaterial;
	u32 LastAttributeMask = 1;
	u32 DynamicBatchVertexBytes = 0x8000;
	u32 DynamicBatchIndexBytes = 0x1000;
	void* DynamicVertexBuffer = nullptr;
	void* DynamicIndexBuffer = nullptr;
	//! Compile state: the list draws go to (null outside a compile), the open batch (-1: none), the segment
	//! the last draw made (-1: it made none), and what the compile changed.
	scene::IBatchList* CompileList = nullptr;
	s32 CompileBatch = -1;
	s32 CompileSegment = -1;
	bool BatchingBeforeCompile = false;
	u32 VertexBytesBeforeCompile = 0;
	u32 IndexBytesBeforeCompile = 0;
	u32 MaxBatchSegmentSizeBeforeCompile = 16;
	ITexture* CurrentRenderTarget = nullptr;
	const ITexture* CurrentTexture[4] = {};
	s32 LastLight = -1;
	core::array<core::plane3df> UserClipPlanes;
	core::array<bool> UserClipPlaneEnabled;
	core::dimension2d<s32> CurrentRenderTargetSize;
	core::stringc VendorName;
	core::matrix4 TextureFlipMatrix;
	SShadowState ShadowState;
	u8 QuadVertices[4 * 24] = {};
	S3DVertexComponentArrays QuadArrays;
	u32 TexGenMask = 0;
	u32 TexGenModes[4] = {};
	ECOLOR_FORMAT ColorFormat = ECF_R8G8B8;
	S3DVertexComponentArrays ConvertedArrays;
	CZazDeviceIPhoneOS* Device;

	enum E_RENDER_MODE
	{
		ERM_NONE = 0,
		ERM_2D,
		ERM_3D
	};
};
} // namespace video
} // namespace zaz

#endif
