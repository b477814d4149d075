// zaz::video::CNullDriver: everything of a video driver that needs no graphics hardware; base of real drivers.
#ifndef ZAZ_C_NULL_DRIVER_H
#define ZAZ_C_NULL_DRIVER_H

#include "CFPSCounter.h"
#include "CMeshManipulator.h"
#include "CTextureManager.h"
#include "EHardwareBufferFlags.h"
#include "IFileSystem.h"
#include "IGPUProgrammingServices.h"
#include "IImageLoader.h"
#include "IImageWriter.h"
#include "IMaterialRenderer.h"
#include "IVideoDriver.h"
#include "zazMap.h"

namespace zaz
{
namespace video
{
// Answers the whole video driver interface without drawing hardware, so a program can run with no
// display and real drivers can override just the parts they support. Many operations are settled
// inline with an empty body, a null or a fixed value, so a value given to such a setter does not
// come back from its getter. What is kept lives in protected members shared with derived drivers:
// textures, image loaders, lights, material renderers, fog, options and the map from mesh buffers
// to hardware links. Hardware drawing hangs on virtual hooks: getBufferLink asks
// createHardwareBuffer for a missing link, and updateAllHardwareBuffers ages the links and deletes
// stale ones.
class CNullDriver : public IVideoDriver, public IGPUProgrammingServices
{
public:
	// io may be null; getFileSystem then answers null and openFileByName opens nothing, so code
	// that loads by name has to cope with a null file.
	CNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);
	~CNullDriver() override;

	// ---- IVideoDriver

	bool beginScene() override;
	bool endScene() override;
	//! Nothing is drawn, but the frame is shown: the platform counts it (an input script goes on).
	bool swapBuffers(s32) override;
	void clearBuffers(s32) override {}
	// The colour is dropped, and getClearColor goes on answering SColor(0). Depth and stencil
	// behave alike: after setClearDepth(0.5f), getClearDepth still gives 1.0f. A driver that
	// stores these values has to override each setter together with its getter.
	void setClearColor(SColor) override {}
	SColor getClearColor() const override { return SColor(0); }
	void setClearDepth(f32) override {}
	f32 getClearDepth() const override { return 1.0f; }
	void setClearStencil(s32) override {}
	s32 getClearStencil() const override { return 0; }
	// Reports success although there is no 2D state to enter, so a caller that tests the result
	// carries on as it would with a real driver.
	bool beginScene2D() override { return true; }
	bool endScene2D() override { return true; }

	// Answers false for every feature without looking at FeatureEnabled. A driver that overrides
	// this has to bring in those flags itself if disableFeature is to have an effect on the
	// answer.
	bool queryFeature(E_VIDEO_DRIVER_FEATURE) const override { return false; }
	void disableFeature(E_VIDEO_DRIVER_FEATURE feature, bool flag = true) override;
	bool checkDriverReset() override { return false; }
	// The matrix is ignored and getTransform returns the one TransformationMatrix whatever state
	// is asked for, so world, view and projection cannot be told apart here. Code that saves a
	// transform and restores it later gets that shared matrix, not the one it set.
	void setTransform(E_TRANSFORMATION_STATE, const core::matrix4&) override {}
	const core::matrix4& getTransform(E_TRANSFORMATION_STATE) const override { return TransformationMatrix; }
	void setMaterial(const SMaterial&) override {}
	void set2DMaterial(SMaterial&) override {}
	void set2DTexture(const ITexture*, bool = false) override {}
	void set2DUseVertexAlpha(bool) override {}

	ITexture* getTexture(const c8* filename) override;
	ITexture* getTexture(const core::stringc& filename) override;
	ITexture* getTexture(io::IReadFile* file, bool flag = false) override;
	ITexture* getTextureByIndex(u32 index) override;
	u32 getTextureCount() const override;
	void renameTexture(ITexture* texture, const c8* newName) override;
	ITexture* addTexture(const core::dimension2d<s32>& size, const c8* name,
	                     ECOLOR_FORMAT format = ECF_A8R8G8B8) override;
	ITexture* addTexture(const c8* name, IImage* image) override;
	// Gives null, so callers must check before drawing into the result. It agrees with
	// setRenderTarget, which refuses every texture with false.
	ITexture* addRenderTargetTexture(const core::dimension2d<s32>&, const c8* = 0, ECOLOR_FORMAT = ECF_A8R8G8B8) override
	{
		return nullptr;
	}
	ITexture* createRenderTargetTexture(const core::dimension2d<s32>& size, const c8* name = 0) override;
	void removeTexture(ITexture* texture) override;
	void removeAllTextures() override;
	// Takes the mesh buffer, which is the key of HWBufferMap; deleteHardwareBuffer takes the link
	// itself.
	void removeHardwareBuffer(const scene::IMeshBuffer* mb) override;
	void removeAllHardwareBuffers() override;
	void makeColorKeyTexture(ITexture* texture, SColor color) const override;
	void makeColorKeyTexture(ITexture* texture, core::position2d<s32> colorKeyPixelPos) const override;
	void makeNormalMapTexture(ITexture* texture, f32 amplitude = 1.0f) const override;
	bool setRenderTarget(ITexture*, s32 = EFB_COLOR | EFB_DEPTH) override { return false; }
	void setViewPort(const core::rect<s32>&) override {}
	ITexture* createDeviceDependentNativeTexture(const c8*, s32, s32, s32, void*) override { return nullptr; }
	// Returns the ViewPort member, which the empty setViewPort above leaves alone. A driver that
	// overrides setViewPort has to update the member or override this getter too.
	const core::rect<s32>& getViewPort() const override { return ViewPort; }

	// Both data pointers are untyped, so vType must match the real vertex layout and iType the
	// real index width. The compiler cannot catch a mismatch, and a driver that reads the data
	// would step through it with the wrong stride.
	void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
	                             u32 primitiveCount, E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
	                             E_INDEX_TYPE iType, IDriverBinding** binding) override;
	void draw3DLine(const core::vector3df&, const core::vector3df&, SColor = SColor(255, 255, 255, 255)) override {}
	void draw3DTriangle(const core::triangle3df& triangle, SColor color = SColor(255, 255, 255, 255)) override;
	void draw3DBox(const core::aabbox3df& box, SColor color = SColor(255, 255, 255, 255)) override;
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos) override;
	void draw2DImage(const ITexture*, const core::position2d<s32>&, const core::rect<s32>&,
	                 const core::rect<s32>* = 0, SColor = SColor(255, 255, 255, 255), bool = false) override
	{
	}
	void draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
	                 const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
	                 s32 kerningWidth = 0, const core::rect<s32>* clipRect = 0,
	                 SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) override;
	void draw2DImage(const ITexture*, const core::rect<s32>&, const core::rect<s32>&, const core::rect<s32>* = 0,
	                 const SColor* const = 0, bool = false) override
	{
	}
	void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = 0) override;
	void draw2DRectangle(const core::rect<s32>&, SColor, SColor, SColor, SColor, const core::rect<s32>* = 0) override
	{
	}
	void draw2DLine(const core::position2d<s32>&, const core::position2d<s32>&,
	                SColor = SColor(255, 255, 255, 255)) override
	{
	}
	void draw2DPolygon(core::position2d<s32> center, f32 radius, SColor color = SColor(100, 255, 255, 255),
	                   s32 vertexCount = 10) override;
	void draw2DRectangle(const core::rect<s32>&, const core::rect<f32>&, const SColor* = 0,
	                     const core::rect<s32>* = 0) override
	{
	}
	void drawStencilShadowVolume(const core::vector3df*, s32, bool = true) override {}
	void drawStencilShadow(bool = false, SColor = SColor(255, 0, 0, 0), SColor = SColor(255, 0, 0, 0),
	                       SColor = SColor(255, 0, 0, 0), SColor = SColor(255, 0, 0, 0)) override
	{
	}
	void drawMeshBuffer(const scene::IMeshBuffer* mb) override;
	void setFog(SColor color = SColor(0, 255, 255, 255), bool linearFog = true, f32 start = 50.0f, f32 end = 100.0f,
	            f32 density = 0.01f, bool pixelFog = false, bool rangeFog = false) override;

	ECOLOR_FORMAT getColorFormat() const override { return ECF_R5G6B5; }
	const core::dimension2d<s32>& getScreenSize() const override { return ScreenSize; }
	// Equals the screen size because setRenderTarget here selects no target. A driver with working
	// render targets must override this as well, or callers will lay out their drawing for the
	// wrong size.
	const core::dimension2d<s32>& getCurrentRenderTargetSize() const override { return ScreenSize; }
	s32 getFPS() const override { return FPSCounter.getFPS(); }
	u32 getPrimitiveCountDrawn(u32 mode = 0) const override;
	u32 getDrawCallCount() const override { return FPSCounter.getDrawCalls(); }
	// Reads the figure held by FPSCounter, not the DrawCalls member. Raising the member alone does
	// not change this answer; the tally has to be handed to the counter first. The 2D and texture
	// binding figures work the same way.
	u32 getDrawCall2DCount() const override { return FPSCounter.getDrawCalls2D(); }
	u32 getTextureBindingCount() const override { return FPSCounter.getTextureBindings(); }

	void deleteAllDynamicLights() override { Lights.clear(); }
	// Appends with no limit check, although getMaximalDynamicLightAmount answers 0. After three
	// calls on an empty list getDynamicLightCount gives 3, so the count must not be taken as the
	// number of lights a device can use.
	void addDynamicLight(const SLight& light) override { Lights.push_back(light); }
	u32 getMaximalDynamicLightAmount() const override { return 0; }
	u32 getDynamicLightCount() const override { return Lights.size(); }
	const SLight* getDynamicLight(u32 index) const override;

	const wchar_t* getName() const override { return L"Dazizido NullDevice"; }

	void addExternalImageLoader(IImageLoader* loader) override;
	void addExternalImageWriter(IImageWriter* writer) override;
	// The largest u32 value, so no u32 primitive count can exceed it. A driver with a real limit
	// per draw overrides this.
	u32 getMaximalPrimitiveCount() const override { return 0xFFFFFFFF; }
	IImage* createImageFromFile(const c8* filename) override;
	IImage* createImageFromFile(io::IReadFile* file) override;
	bool writeImageToFile(IImage* image, const c8* filename, u32 param = 0) override;
	IImage* createImageFromData(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data,
	                            bool ownForeignMemory = false, bool deleteMemory = true) override;
	IImage* createImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size) override;
	IImage* createImage(ECOLOR_FORMAT format, IImage* imageToCopy) override;
	IImage* createImage(IImage* imageToCopy, const core::position2d<s32>& pos,
	                    const core::dimension2d<s32>& size) override;
	void OnResize(const core::dimension2d<s32>& size) override;

	s32 addMaterialRenderer(IMaterialRenderer* renderer, const c8* name = 0) override;
	IMaterialRenderer* getMaterialRenderer(u32 idx) override;
	// Valid renderer indices run from 0 to this value minus 1.
	u32 getMaterialRendererCount() const override { return MaterialRenderers.size(); }
	const c8* getMaterialRendererName(u32 idx) const override;
	void setMaterialRendererName(s32 idx, const c8* name) override;
	io::IAttributes* createAttributesFromMaterial(const SMaterial& material) override;
	void fillMaterialStructureFromAttributes(SMaterial& outMaterial, io::IAttributes* attributes) override;

	const SExposedVideoData& getExposedVideoData() override { return ExposedData; }
	E_DRIVER_TYPE getDriverType() const override { return EDT_NULL; }
	// Null even though this class inherits the shader interface, so callers that ask for the
	// service learn at once that there is none. A driver with shaders has to override this besides
	// the add functions, or they stay out of reach through IVideoDriver.
	IGPUProgrammingServices* getGPUProgrammingServices() override { return nullptr; }
	scene::IMeshManipulator* getMeshManipulator() override { return MeshManipulator; }
	IImage* createScreenShot() override { return nullptr; }
	ITexture* findTexture(const c8* filename) override;
	bool setClipPlane(u32, const core::plane3df&, bool = false) override { return false; }
	void enableClipPlane(u32, bool) override {}
	core::stringc getVendorInfo() override { return "Not available on this driver."; }
	// The colour is not stored, so getAmbientLight keeps returning AmbientLight as it stands. A
	// driver that overrides this should write that member, or override the getter too.
	void setAmbientLight(const SColorf&) override {}
	// Unlike the empty setters around it, this one is stored and getMaxTextureSize gives it back.
	// No check or scaling happens here.
	void setMaxTextureSize(const core::dimension2d<s32>& size) override { MaxTextureSize = size; }
	const core::dimension2d<s32>& getMaxTextureSize() const override { return MaxTextureSize; }

	void setOrthoOrientation(E_ORTHO_ORIENTATION) override {}
	E_ORTHO_ORIENTATION getOrthoOrientation() const override { return EOO_0; }
	void setOrientation3D(E_ORTHO_ORIENTATION) override {}
	E_ORTHO_ORIENTATION getOrientation3D() const override { return EOO_0; }
	void Orientation3DProjectionTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) override;
	void Orientation3DViewTransform(f32* matrix, E_ORTHO_ORIENTATION orientation) override;
	void Orientation3D_ScreenPos2Internal(s32& x, s32& y) override;
	void Orientation3D_Internal2ScreenPos(s32& x, s32& y) override;

	void setScissor(const core::rect<s32>&) override {}
	void resetScissor() override {}
	void setColorMask(bool, bool, bool, bool) override {}
	void setDepthRange(f32, f32) override {}
	const SColorf& getAmbientLight() const override { return AmbientLight; }

	// True when at least one bit of mask is set, not only when all are. With both default options
	// on, asking for the two together stays true after one of them is cleared, and a mask of 0
	// gives false. Test one option at a time for an exact answer.
	bool getOption(u32 mask) const override { return (Options & mask) != 0; }
	void setOption(u32 mask, bool enable) override;

	void beginCompile(ICompileData*) override {}
	void endCompile() override {}
	u32 getProcessBuffer(u32, u32, u32, E_PROCESS_BUFFER_TYPE, S3DVertexComponentArrays&, IDriverBinding**,
	                     bool) override
	{
		// The refusal code is 8, not 0, so a caller must compare with ProcessBufferNotGiven; a
		// plain test for nonzero would take refusal for success. The component arrays are left as
		// they were passed in and must not be written through after this answer.
		return ProcessBufferNotGiven;
	}
	// Has nothing to give back, since getProcessBuffer hands out no memory here. A driver that
	// overrides one of the pair needs the other as well.
	void releaseProcessBuffer(E_PROCESS_BUFFER_TYPE, void*, u32, u32) override {}
	IDriverBinding* createBinding() override { return nullptr; }

	// ---- IGPUProgrammingServices: no shaders; every form answers -1

	s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
	                               s32 vsCompileTarget, const c8* pixelShaderProgram,
	                               const c8* pixelShaderEntryPointName, s32 psCompileTarget,
	                               IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                               s32 userData) override;
	s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
	                                        const c8* vertexShaderEntryPointName, s32 vsCompileTarget,
	                                        const c8* pixelShaderProgramFileName,
	                                        const c8* pixelShaderEntryPointName, s32 psCompileTarget,
	                                        IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                                        s32 userData) override;
	s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
	                                        const c8* vertexShaderEntryPointName, s32 vsCompileTarget,
	                                        io::IReadFile* pixelShaderProgram, const c8* pixelShaderEntryPointName,
	                                        s32 psCompileTarget, IShaderConstantSetCallBack* callback,
	                                        E_MATERIAL_TYPE baseMaterial, s32 userData) override;
	s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
	                      IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                      s32 userData) override;
	s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
	                               IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                               s32 userData) override;
	s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName, const c8* pixelShaderProgramFileName,
	                               IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
	                               s32 userData) override;

	// ---- for drivers built on this one

	//! The hardware copy of a mesh buffer; drivers derive their own link from it.
	struct SHWBufferLink
	{
		explicit SHWBufferLink(const scene::IMeshBuffer* meshBuffer);
		// Virtual because drivers derive their own links while HWBufferMap holds base pointers;
		// deleting through such a pointer must run the derived destructor to release what the
		// driver added.
		virtual ~SHWBufferLink();

		// Identifies the buffer by address, as the keys of HWBufferMap do. An entry must not
		// outlive its buffer, or a new buffer at the same address would be matched with the old
		// link.
		const scene::IMeshBuffer* MeshBuffer;
		// Vertices and indices have separate ids and mappings, so a driver can refresh one half of
		// a link without touching the other.
		u32 ChangedID_Vertex = 0;
		u32 ChangedID_Index = 0;
		//! Frames since the link was last drawn.
		u32 LastUsed = 0;
		scene::E_HARDWARE_MAPPING Mapped_Vertex = scene::EHM_NEVER;
		scene::E_HARDWARE_MAPPING Mapped_Index = scene::EHM_NEVER;
	};

	virtual void setTextureFullPathMode(bool on);
	//! The buffer's link, made through createHardwareBuffer when it has none; null when not recommended.
	virtual SHWBufferLink* getBufferLink(const scene::IMeshBuffer* mb);
	virtual bool updateHardwareBuffer(SHWBufferLink*) { return false; }
	// Makes no link, so getBufferLink has nothing to offer until a driver overrides this. Such a
	// driver also needs updateHardwareBuffer and drawHardwareBuffer, whose versions here report no
	// update and draw nothing.
	virtual SHWBufferLink* createHardwareBuffer(const scene::IMeshBuffer*) { return nullptr; }
	virtual void drawHardwareBuffer(SHWBufferLink*) {}
	//! Ages every link by one frame and deletes those not drawn for more than HardwareBufferMaxAge frames.
	virtual void updateAllHardwareBuffers();
	virtual void deleteHardwareBuffer(SHWBufferLink* link);
	virtual bool isHardwareBufferRecommend(const scene::IMeshBuffer* mb);
	//! Null when the driver was made without one.
	virtual io::IFileSystem* getFileSystem() const { return FileSystem; }
	//! The named file opened through the file system; null when it does not open or there is no file system.
	io::IReadFile* openFileByName(const c8* name) const;
	//! A texture made from an image; the null driver makes none.
	virtual ITexture* createDeviceDependentTexture(IImage*, const c8*) { return nullptr; }
	//! A texture from a native texture file; the null driver makes none.
	virtual ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile*, const c8*, bool) { return nullptr; }

	// ---- non-interface operations of every driver

	ITexture* loadTextureFromFile(io::IReadFile* file, const c8* name, bool flag);
	// Takes a texture that already exists and returns nothing, whereas the two interface overloads
	// make one from a size or an image.
	void addTexture(ITexture* texture);
	void deleteAllTextures();
	s32 addAndDropMaterialRenderer(IMaterialRenderer* renderer);
	void deleteMaterialRenders();
	//! False (with a log line) when more primitives are asked for than one draw may hold.
	bool checkPrimitiveCount(u32 primitiveCount) const;
	void printVersion() const;
	//! Clips a 2D rectangle with its texture coordinates and corner colours (upper left, lower left,
	//! lower right, upper right) to clipRect; false when it lies wholly outside.
	bool clip(core::rect<s32>& dest, core::rect<f32>& texcoords, const core::rect<s32>& clipRect,
	          SColor* colors) const;

	//! Links not drawn for more frames than this are deleted.
	static constexpr u32 HardwareBufferMaxAge = 20000;
	//! getProcessBuffer's answer when it gives no memory.
	static constexpr u32 ProcessBufferNotGiven = 8;

protected:
	// A plain pair with a raw pointer: copying or destroying an entry leaves the renderer's
	// lifetime untouched, so the renderer has to be released explicitly before its entry is
	// discarded.
	struct SMaterialRenderer
	{
		core::stringc Name;
		IMaterialRenderer* Renderer = nullptr;
	};

	void createImageLoadersAndWriters();
	//! Tries loaders on the file, first by extension, then by content; null when none succeeds.
	IImage* loadImageWithLoaders(io::IReadFile* file, bool byExtension);

	CTextureManager* TextureManager = nullptr;
	core::array<IImageLoader*> SurfaceLoader;
	core::array<IImageWriter*> SurfaceWriter;
	// Holds the lights by value. Adding a light may move the storage and clearing empties it, so a
	// pointer to an element should not be kept across either.
	core::array<SLight> Lights;
	// Renderers are addressed by position. Removing or inserting an entry before the end would
	// shift the later ones and make indices already handed out point at the wrong renderer.
	core::array<SMaterialRenderer> MaterialRenderers;
	core::map<const scene::IMeshBuffer*, SHWBufferLink*> HWBufferMap;
	// Has no initialiser, unlike the pointers around it, so the constructor must set it, to null
	// when there is no file system.
	io::IFileSystem* FileSystem;
	// One instance is enough for all callers because the manipulator holds no state.
	// getMeshManipulator returns this pointer as it is, without taking a reference.
	scene::CMeshManipulator* MeshManipulator = nullptr;
	core::rect<s32> ViewPort;
	core::dimension2d<s32> ScreenSize;
	core::matrix4 TransformationMatrix;
	CFPSCounter FPSCounter;
	// These four are running tallies for derived drivers to raise while drawing; the inline
	// statistics getters read FPSCounter instead.
	u32 PrimitivesDrawn = 0;
	u32 DrawCalls = 0;
	u32 DrawCalls2D = 0;
	u32 TextureBindings = 0;
	// Both texture options start switched on. The options share this one word as bits, so a change
	// to one must leave the other bits as they are.
	u32 Options = EVDO_CREATE_TEXTURE_ALWAYS_32_BIT | EVDO_CREATE_TEXTURE_MIPMAPS;
	// The fog members start with the same values as the default arguments of setFog, for example
	// 50 to 100 with density 0.01. Change both places together, or a fresh driver and one after a
	// plain setFog() call will differ.
	f32 FogStart = 50.0f;
	f32 FogEnd = 100.0f;
	f32 FogDensity = 0.01f;
	SColor FogColor = SColor(0, 255, 255, 255);
	bool LinearFog = true;
	bool PixelFog = false;
	bool RangeFog = false;
	SExposedVideoData ExposedData;
	// One flag per feature, indexed by the feature's enum value. There is no initialiser, so the
	// constructor must fill all EVDF_COUNT entries before one is read; an unset entry holds an
	// indeterminate value.
	bool FeatureEnabled[EVDF_COUNT];
	core::dimension2d<s32> MaxTextureSize;
	// Black with full alpha, and the setter of this class does not change it.
	SColorf AmbientLight = SColorf(0.f, 0.f, 0.f, 1.f);
};

//! A null driver with a do-nothing renderer registered for every built-in material type; owned by the caller.
IVideoDriver* createNullDriver(io::IFileSystem* io, const core::dimension2d<s32>& screenSize);
} // namespace video
} // namespace zaz

#endif
