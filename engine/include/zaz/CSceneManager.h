// zaz::scene::CSceneManager: the engine's scene manager and the root node of its scene graph.
#ifndef ZAZ_C_SCENE_MANAGER_H
#define ZAZ_C_SCENE_MANAGER_H

#include "CAttributes.h"
#include "CSceneManagerExtensions.h"
#include "ICameraSceneNode.h"
#include "ISceneNodeAnimatorFactory.h"
#include "ISceneNodeFactory.h"
#include "IMeshCache.h"
#include "IMeshLoader.h"
#include "IXMLWriter.h"
#include "IZazXMLReader.h"
#include "ISceneManager.h"
#include "ISceneUserDataSerializer.h"
#include "ISceneNode.h"
#include "zazString.h"

namespace zaz
{
namespace gui
{
// Named here without its header because this class only keeps and passes pointers to it; code that
// calls a method on the cursor control has to include the full type.
class ICursorControl;
} // namespace gui
namespace scene
{
// Known only by name in this header, which is enough for handing the pointer from cachedOrBuilt to
// cacheBuiltMesh. A build callable that creates one needs the full definition where it is written.
class SMesh;

// Collects the nodes of a scene into one list per render pass, then draws each list in order. The
// manager is itself the root node, so a node added without a parent becomes its direct child. In a
// frame, registerFrame comes first and lets nodes enter the lists through takeIntoPassList,
// renderList draws and empties a list, and endFrame comes last. CurrentPass and RenderedNodeInfo
// are shared by the whole frame: renderList updates them before each node draws, so a node can ask
// which pass it is in and what follows it.
class CSceneManager : public ISceneManager, public ISceneNode
{
public:
	// The cache and the GUI may be left out, and the driver may be null, in which case
	// registerFrame refuses to start a frame. The mesh cache is different: cachedOrBuilt uses
	// MeshCache without a null test, so the constructor has to leave a usable cache in place even
	// when none is passed.
	CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem, gui::ICursorControl* cursorControl,
	              IMeshCache* cache = nullptr, gui::IGUIEnvironment* gui = nullptr);
	~CSceneManager() override;

	// The overloads take a name or an open file, so a bare nullptr argument is ambiguous and does
	// not compile; cast it to the type meant. The same holds for loadColladaScene, saveScene and
	// loadScene.
	IAnimatedMesh* getMesh(const c8* filename) override;
	IAnimatedMesh* getMesh(io::IReadFile* file) override;
	ISceneNode* loadColladaScene(const c8* filename) override;
	ISceneNode* loadColladaScene(io::IReadFile* file) override;

	// Lends the manager's own pointer without adding a reference; a caller that keeps it beyond
	// the manager's life has to grab it.
	IMeshCache* getMeshCache() override { return MeshCache; }
	video::IVideoDriver* getVideoDriver() override { return Driver; }
	gui::IGUIEnvironment* getGUIEnvironment() override { return GUIEnvironment; }

	IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
	                                 const core::vector3df& position = core::vector3df(0, 0, 0),
	                                 const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                                 const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
	                                 bool alsoAddIfMeshPointerZero = false) override;
	IAnimatedMeshSceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
	                                                 const core::vector3df& position = core::vector3df(0, 0, 0),
	                                                 const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                                                 const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
	                                                 bool alsoAddIfMeshPointerZero = false) override;
	// keyMapArray is a plain pointer with no length of its own, so keyMapSize has to give the
	// number of entries; the defaults, null and 0, agree with each other.
	ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = nullptr, f32 rotateSpeed = 100.0f,
	                                        f32 moveSpeed = 500.0f, s32 id = -1,
	                                        const SCameraKeyMap* keyMapArray = nullptr, s32 keyMapSize = 0,
	                                        bool noVerticalMovement = false, f32 jumpSpeed = 0.0f) override;
	ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = nullptr, f32 rotateSpeed = -1500.0f,
	                                         f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f,
	                                         s32 id = -1) override;
	ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = nullptr,
	                                     const core::vector3df& position = core::vector3df(0, 0, 0),
	                                     const core::vector3df& lookat = core::vector3df(0, 0, 100),
	                                     s32 id = -1) override;
	ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* parent = nullptr,
	                                                 const core::vector3df& position = core::vector3df(0, 0, 0),
	                                                 ISceneNode* target = nullptr, s32 id = -1) override;
	ILightSceneNode* addLightSceneNode(ISceneNode* parent = nullptr,
	                                   const core::vector3df& position = core::vector3df(0, 0, 0),
	                                   video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f), f32 radius = 100.0f,
	                                   s32 id = -1) override;
	IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent = nullptr,
	                                           const core::dimension2df& size = core::dimension2df(10, 10),
	                                           const core::vector3df& position = core::vector3df(0, 0, 0),
	                                           s32 id = -1, video::SColor colorTop = video::SColor(0xFFFFFFFF),
	                                           video::SColor colorBottom = video::SColor(0xFFFFFFFF)) override;
	ISceneNode* addEmptySceneNode(ISceneNode* parent = nullptr, s32 id = -1) override;
	IMeshSceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
	                                 const core::vector3df& position = core::vector3df(0, 0, 0),
	                                 const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                                 const core::vector3df& scale = core::vector3df(1, 1, 1)) override;
	IMeshSceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = nullptr,
	                                   s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
	                                   const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                                   const core::vector3df& scale = core::vector3df(1, 1, 1)) override;
	// An IAnimatedMesh pointer picks this overload by exact match and other meshes pick the next
	// one. A literal nullptr fits both equally and does not compile, so even with
	// alsoAddIfMeshPointerZero set a null mesh needs a typed pointer.
	ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
	                                s32 minimalPolysPerNode = 128, bool alsoAddIfMeshPointerZero = false) override;
	ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
	                                s32 minimalPolysPerNode = 128, bool alsoAddIfMeshPointerZero = false) override;
	ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
	                               video::ITexture* right, video::ITexture* front, video::ITexture* back,
	                               ISceneNode* parent = nullptr, s32 id = -1) override;
	ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horizontalResolution = 16,
	                                u32 verticalResolution = 8, f64 texturePercentage = 0.9,
	                                f64 spherePercentage = 2.0, ISceneNode* parent = nullptr, s32 id = -1) override;
	ITerrainSceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent = nullptr, s32 id = -1,
	                                       const core::vector3df& position = core::vector3df(0, 0, 0),
	                                       const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                                       const core::vector3df& scale = core::vector3df(1, 1, 1),
	                                       video::SColor vertexColor = video::SColor(255, 255, 255, 255),
	                                       s32 maxLOD = 5, E_TERRAIN_PATCH_SIZE patchSize = ETPS_17,
	                                       s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) override;
	ITerrainSceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent = nullptr, s32 id = -1,
	                                       const core::vector3df& position = core::vector3df(0, 0, 0),
	                                       const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                                       const core::vector3df& scale = core::vector3df(1, 1, 1),
	                                       video::SColor vertexColor = video::SColor(255, 255, 255, 255),
	                                       s32 maxLOD = 5, E_TERRAIN_PATCH_SIZE patchSize = ETPS_17,
	                                       s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) override;
	virtual IVolumeLightSceneNode* addVolumeLightSceneNode(
	    ISceneNode* parent = nullptr, s32 id = -1, u32 subdivU = 32, u32 subdivV = 32,
	    video::SColor foot = video::SColor(51, 0, 230, 180), video::SColor tail = video::SColor(0, 0, 0, 0),
	    const core::vector3df& position = core::vector3df(0, 0, 0),
	    const core::vector3df& rotation = core::vector3df(0, 0, 0),
	    const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	virtual ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
	                                             f32 waveLength = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
	                                             const core::vector3df& position = core::vector3df(0, 0, 0),
	                                             const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                                             const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	virtual IParticleSystemSceneNode* addParticleSystemSceneNode(
	    bool withDefaultEmitter = true, ISceneNode* parent = nullptr, s32 id = -1,
	    const core::vector3df& position = core::vector3df(0, 0, 0),
	    const core::vector3df& rotation = core::vector3df(0, 0, 0),
	    const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) override;
	virtual ITextSceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
	                                         video::SColor color = video::SColor(100, 255, 255, 255),
	                                         ISceneNode* parent = nullptr,
	                                         const core::vector3df& position = core::vector3df(0, 0, 0),
	                                         s32 id = -1) override;
	virtual ITextSceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
	                                                  ISceneNode* parent = nullptr,
	                                                  const core::dimension2df& size = core::dimension2df(10, 10),
	                                                  const core::vector3df& position = core::vector3df(0, 0, 0),
	                                                  s32 id = -1,
	                                                  video::SColor colorTop = video::SColor(0xFFFFFFFF),
	                                                  video::SColor colorBottom = video::SColor(0xFFFFFFFF)) override;
	CDummyTransformationSceneNode* addDummyTransformationSceneNode(ISceneNode* parent = nullptr,
	                                                               s32 id = -1) override;
	// CQuake3ShaderSceneNode can draw only buffers of S3DVertex2TCoords vertices with 16-bit
	// indices; its canDraw tells in advance whether a buffer qualifies.
	ISceneNode* addQuake3SceneNode(IMeshBuffer* buffer, const quake3::SShader* shader, ISceneNode* parent = nullptr,
	                               s32 id = -1) override;

	IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2df& tileSize,
	                                const core::dimension2du& tileCount, video::SMaterial* material = nullptr,
	                                f32 hillHeight = 0.0f,
	                                const core::dimension2df& countHills = core::dimension2df(0.0f, 0.0f),
	                                const core::dimension2df& textureRepeatCount = core::dimension2df(1.0f, 1.0f)) override;
	IAnimatedMesh* addTerrainMesh(const c8* name, video::IImage* texture, video::IImage* heightmap,
	                              const core::dimension2df& stretchSize = core::dimension2df(10.0f, 10.0f),
	                              f32 maxHeight = 200.0f,
	                              const core::dimension2di& defaultVertexBlockSize = core::dimension2di(64, 64)) override;
	IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0 = video::SColor(0xFFFFFFFF),
	                            video::SColor vtxColor1 = video::SColor(0xFFFFFFFF), u32 tesselationCylinder = 4,
	                            u32 tesselationCone = 8, f32 height = 1.0f, f32 cylinderHeight = 0.6f,
	                            f32 width0 = 0.05f, f32 width1 = 0.3f) override;
	IAnimatedMesh* addSphereMesh(const c8* name, f32 radius = 5.0f, u32 polyCountX = 16,
	                             u32 polyCountY = 16) override;

	// The root is this object, so it exists as long as the manager does and must not be dropped by
	// the caller as if it were a separate node.
	ISceneNode* getRootSceneNode() override { return this; }
	ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = nullptr) override;
	ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = nullptr) override;
	ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = nullptr) override;
	ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = nullptr) override;
	void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
	                           ISceneNode* start = nullptr) override;
	// May be null: no camera is active at the start, nor after removeAll. Callers have to test the
	// result before using it.
	ICameraSceneNode* getActiveCamera() const override { return ActiveCamera; }
	void setActiveCamera(ICameraSceneNode* camera) override;
	void setShadowColor(video::SColor color) override { ShadowColor = color; }
	video::SColor getShadowColor() const override { return ShadowColor; }

	bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material = nullptr,
	                              void* renderData = nullptr, E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC,
	                              const core::vector3df* absolutePosition = nullptr,
	                              s32 layer = 0x7FFFFFFF) override;
	void drawAll(ISceneNode* start = nullptr) override;
	void update(f32 timeMs = -123456.0f, bool timeOnly = false) override;
	// Changes only the flag. Culled nodes are refused while they are being registered, so a node
	// already in a pass list is still drawn if culling is switched on after that.
	void enableCulling() override { CullingEnabled = true; }
	void disableCulling() override { CullingEnabled = false; }
	bool isCullingEnabled() const override { return CullingEnabled; }

	void addExternalMeshLoader(IMeshLoader* externalLoader) override;
	IMeshWriter* createMeshWriter(EMESH_WRITER_TYPE type) override;
	IMeshManipulator* getMeshManipulator() override;
	// The collision manager keeps an uncounted pointer back to this scene manager, so it must not
	// be used after the manager is gone. Its ray and ellipsoid queries share one triangle buffer,
	// so one such query must not be started from inside another.
	ISceneCollisionManager* getSceneCollisionManager() override { return CollisionManager; }
	ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) override;
	ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) override;
	ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
	                                                 s32 minimalPolysPerNode = 32) override;
	ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 lod = 0) override;
	IMetaTriangleSelector* createMetaTriangleSelector() override;
	ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center = core::vector3df(0, 0, 0),
	                                            f32 radius = 100.0f, f32 speed = 0.001f,
	                                            const core::vector3df& direction = core::vector3df(0, 1, 0)) override;
	ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint, const core::vector3df& endPoint,
	                                              u32 timeForWay, bool loop = false) override;
	ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
	                                               f32 speed = 1.0f, f32 tightness = 0.5f) override;
	ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerTenMs) override;
	ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
	                                          bool loop = true) override;
	ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) override;
	ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(
	    ITriangleSelector* world, ISceneNode* node, const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
	    const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
	    const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0), f32 slidingValue = 0.0005f) override;
	// The queue is flushed by endFrame, after the passes. A node can therefore ask for its own
	// removal while it is being updated or drawn without being taken out of the graph under the
	// running call.
	void addToDeletionQueue(ISceneNode* node) override;
	bool postEventFromUser(const SEvent& event) override;
	// Does exactly what removeAll does, so the active camera is gone afterwards as well.
	void clear() override { removeAll(); }
	// Hands out the member itself, not a copy: a value written through the pointer takes effect in
	// this manager at once, and the pointer is valid only as long as the manager.
	io::IAttributes* getParameters() override { return &Parameters; }
	// During renderList this is the pass being drawn, which lets a node registered for several
	// passes choose what to draw in each. renderList does not set it back, so between two lists it
	// still names the earlier pass until the next list or endFrame changes it.
	E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const override { return CurrentPass; }
	E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) override;
	// The default factory is simply the one at index 0, so whichever factory is registered first
	// takes that role. The animator factories follow the same rule.
	ISceneNodeFactory* getDefaultSceneNodeFactory() override { return getSceneNodeFactory(0); }
	void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) override;
	u32 getRegisteredSceneNodeFactoryCount() const override { return NodeFactories.size(); }
	ISceneNodeFactory* getSceneNodeFactory(u32 index) override;
	ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() override { return getSceneNodeAnimatorFactory(0); }
	void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) override;
	u32 getRegisteredSceneNodeAnimatorFactoryCount() const override { return AnimatorFactories.size(); }
	ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) override;
	const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) override;
	ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent = nullptr) override;
	ISceneManager* createNewSceneManager(bool cloneContent = false) override;
	bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
	bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
	bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
	bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
	void setAmbientLight(const video::SColorf& ambientColor) override { AmbientLight = ambientColor; }
	const video::SColorf& getAmbientLight() const override { return AmbientLight; }
	bool isCulled(const ISceneNode* node) override;
	bool isCulled(const core::aabbox3df& box, E_CULLING_TYPE kind) override;
	ISceneNode* getCurrentRenderedNode(void** renderData = nullptr, s32* layer = nullptr) const override;
	ISceneNode* getNextRenderedNode(void** renderData = nullptr, s32* layer = nullptr) const override;
	bool isTransparentPassRegisteredAsSolid() const override { return TransparentAsSolid; }
	void setRegisterTransparentPassAsSolid(bool asSolid) override { TransparentAsSolid = asSolid; }

	//! The root draws nothing.
	void render(void*) override {}
	//! The root has no extent of its own: an empty box at the origin.
	const core::aabbox3df& getBoundingBox() const override { return RootBox; }
	// The qualified name matters: it calls the base version directly, while an unqualified call
	// would come back to this override and recurse without end. onDelete below is written this way
	// for the same reason.
	void OnRegisterSceneNode() override { ISceneNode::OnRegisterSceneNode(); }
	//! Removes every node and leaves no active camera.
	void removeAll() override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_SCENE_MANAGER; }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	void onDelete() override { ISceneNode::onDelete(); }
	//! The name an animator factory knows type by, asking the first registered first; null when none does.
	virtual const c8* getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type);

protected:
	// An entry is a plain record without a destructor. Copying it or removing it from an array
	// leaves the node's reference count alone, so each registered entry needs exactly one explicit
	// drop, made by renderList or releaseList.
	struct SUnsortedNodeEntry
	{
		// Null only in the blank entry renderList appends as an end mark; that entry is neither
		// drawn nor dropped.
		ISceneNode* Node = nullptr;
		// Passed back untouched to the node's render. The entry does not own it, so what it points
		// to has to stay valid until the node's turn comes.
		void* RenderData = nullptr;
		// Not virtual: entry types with a real layer hide it with their own version. The type seen
		// at compile time decides which one runs, so calling it through a reference to this base
		// gives 0.
		s32 getLayer() const { return 0; }
	};

	struct SDistanceNodeEntry : SUnsortedNodeEntry
	{
		f64 Distance = 0.0;
		// The smaller distance orders first, so an ascending sort puts an entry at 2.0 before one
		// at 9.0.
		bool operator<(const SDistanceNodeEntry& other) const { return Distance < other.Distance; }
	};

	struct SDefaultNodeEntry : SUnsortedNodeEntry
	{
		// A pointer, not a copy: the material has to stay alive and in place from registration
		// until the list has been sorted and drawn.
		const video::SMaterial* Material = nullptr;
		s32 Layer = 0;
		// Hides the base version that answers 0, so SRenderedNodeInfo::setNext records the true
		// layer for solid and transparent entries.
		s32 getLayer() const { return Layer; }
		bool operator<(const SDefaultNodeEntry& other) const;
	};

	struct STransparentNodeEntry : SDefaultNodeEntry
	{
		f32 Distance = 0.0f;
		// Hides the order inherited from SDefaultNodeEntry, so a list of transparent entries sorts
		// by this rule and not by the one for solid nodes.
		bool operator<(const STransparentNodeEntry& other) const;
	};

	// A two-step window over the list being drawn. Each setNext moves the waiting node into the
	// current place and takes in a new one, so the window has to be filled once before the first
	// node counts as current.
	struct SRenderedNodeInfo
	{
		ISceneNode* CurrentRenderedNode = nullptr;
		void* CurrentRenderedNodeRenderData = nullptr;
		s32 CurrentRenderLayer = 0;
		ISceneNode* NextRenderedNode = nullptr;
		void* NextRenderedNodeRenderData = nullptr;
		s32 NextRenderLayer = 0;

		void setNext(ISceneNode* node, void* renderData, s32 layer)
		{
			// The three current values have to be copied before the next ones are overwritten; in
			// the other order both halves would describe the new node and the one about to draw
			// would be lost.
			CurrentRenderedNode = NextRenderedNode;
			CurrentRenderedNodeRenderData = NextRenderedNodeRenderData;
			CurrentRenderLayer = NextRenderLayer;
			NextRenderedNode = node;
			NextRenderedNodeRenderData = renderData;
			NextRenderLayer = layer;
		}
		template <class Entry>
		void setNext(const Entry& entry)
		{
			// entry keeps its own type here because this is a template, so getLayer gives 0 for
			// the unsorted and distance entries and the stored Layer for the other two.
			setNext(entry.Node, entry.RenderData, entry.getLayer());
		}
	};

	//! Draws every entry of list in order for pass and empties the list, keeping its storage. Entries
	//! hold a reference on their node from registration until they are drawn.
	// Intended: crash: a node removed between its registration and its turn was drawn after it had been freed.
	template <class Entry>
	void renderList(E_SCENE_NODE_RENDER_PASS pass, core::array<Entry>& list)
	{
		// Set before any node draws, because render takes no pass argument and a node can learn
		// the pass only by asking the manager.
		CurrentPass = pass;
		// Taken before the end mark is added, so the loops below cover real entries only.
		const u32 count = list.size();
		// The blank entry lets the loop read list[i + 1] even for the last node, whose successor
		// is then reported as null. It also makes list[0] exist when the list is empty.
		list.push_back(Entry());
		// Loads the window without making anything current. For a list A, B the steps are: next A;
		// then current A, next B while A draws; then current B, next null while B draws.
		RenderedNodeInfo.setNext(list[0]);
		for (u32 i = 0; i < count; ++i)
		{
			// Has to come before the render call below, so that the node sees itself as the
			// current one and not its predecessor.
			RenderedNodeInfo.setNext(list[i + 1]);
			list[i].Node->render(list[i].RenderData);
		}
		// One more shift of the blank entry leaves both places null. Without it the last node
		// would still be reported as current after its reference is dropped below, and the pointer
		// could dangle.
		RenderedNodeInfo.setNext(list[count]);
		// The references are released only after the whole list is drawn, so a node reported as
		// the next one stays alive while its predecessor draws. The loop stops at count because
		// the end mark has no node to drop.
		for (u32 i = 0; i < count; ++i)
			list[i].Node->drop();
		// Emptying the array does not drop any node, so this has to follow the loop above. It also
		// removes the end mark, leaving the list ready for the next registration.
		list.set_used(0);
	}

	//! Releases the entries of list without drawing them.
	template <class Entry>
	static void releaseList(core::array<Entry>& list)
	{
		// Every entry must hold a node, as the pointer is not tested. Call it only on a list of
		// registered entries, not from inside renderList, where the blank end mark is present.
		for (u32 i = 0; i < list.size(); ++i)
			list[i].Node->drop();
		list.set_used(0);
	}

	//! Read by the binary scene runtime while it builds: on while loadColladaScene builds, off while
	//! loadScene reads a scene file.
	static constexpr const c8* CreateSceneInstancesParameter = "COLLADA_CreateSceneInstances";

	//! A bool scene parameter as it stood before a temporary change: absent, or present with Value.
	struct SSavedParameter
	{
		// Keeps an absent parameter apart from one that is present and false: the first is saved
		// as Existed false, the second as Existed true with Value false. Value means something
		// only when Existed is true.
		bool Existed = false;
		bool Value = false;
	};
	// Returns the state from before the change. Keep it and give it to restoreParameter under the
	// same name on every way out, early returns included, or the temporary value stays in the
	// shared parameters.
	SSavedParameter overrideBoolParameter(const c8* name, bool value);
	void restoreParameter(const c8* name, const SSavedParameter& saved);

	// ---- meshes (CSceneManager_meshes.cpp)
	//! A mesh loader, and whether the meshes it returns stand in the model files' left-handed frame.
	struct SMeshLoaderEntry
	{
		// Grabbed by addMeshLoader, so each entry stands for one reference that has to be dropped
		// when the loaders are released.
		IMeshLoader* Loader;
		// Belongs to the loader and not to a single file: loadMeshWithLoaders applies it to
		// whatever mesh the loader returns. A wrong value here gives mirrored models.
		bool LeftHanded;
	};
	//! Grabs loader and appends it to the loaders asked.
	void addMeshLoader(IMeshLoader* loader, bool leftHanded);
	//! Appends the engine's own loaders of that extension slot.
	void addBuiltInMeshLoaders(E_SCENE_MANAGER_EXTENSION slot);
	//! Offers file to the loaders, last added first, each from position 0; turns a mesh of a left-handed
	//! loader into the engine's frame; caches and returns the first mesh made under name.
	IAnimatedMesh* loadMeshWithLoaders(io::IReadFile* file, const c8* name);

	// ---- scene files (CSceneManager_scenefiles.cpp)
	void writeSceneNode(io::IXMLWriter* writer, ISceneNode* node, ISceneUserDataSerializer* serializer);
	void writeMaterials(io::IXMLWriter* writer, ISceneNode* node);
	void writeAnimators(io::IXMLWriter* writer, ISceneNode* node, io::IAttributes* attributes);
	void writeUserData(io::IXMLWriter* writer, ISceneNode* node, ISceneUserDataSerializer* serializer);
	//! Reads the element the reader stands on and everything up to its end; depth counts the node
	//! elements it is nested in, so that hostile nesting cannot exhaust the stack.
	void readSceneNode(io::IXMLReader* reader, ISceneNode* parent, ISceneUserDataSerializer* serializer, u32 depth);
	ISceneNode* createNodeForElement(io::IXMLReader* reader, ISceneNode* parent);
	//! Reads one element met inside a node element.
	void readNodeContent(io::IXMLReader* reader, ISceneNode* node, ISceneUserDataSerializer* serializer, u32 depth);
	void readMaterials(io::IXMLReader* reader, ISceneNode* node);
	void readAnimators(io::IXMLReader* reader, ISceneNode* node);
	void readUserData(io::IXMLReader* reader, ISceneNode* node, ISceneUserDataSerializer* serializer);
	//! Reads every "attributes" element up to the end of the element named listName, handing each list
	//! with its position to use.
	template <class Use>
	void readAttributeLists(io::IXMLReader* reader, const wchar_t* listName, Use use);

	// ---- registration and drawing (CSceneManager.cpp); a game's manager reorders the passes from these
	//! Takes node into the list of pass (refusing a null node, a culled one, a camera met twice and an
	//! unknown pass); counts nothing.
	bool takeIntoPassList(ISceneNode* node, const video::SMaterial* material, void* renderData,
	                      E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* absolutePosition, s32 layer);
	//! Starts a frame: "drawn" to 0, the driver's options, the camera position, then the registration of
	//! start (the whole scene when null). False, doing nothing, without a video driver.
	bool registerFrame(ISceneNode* start);
	// Draws what registration has collected, so it belongs after a registerFrame that returned
	// true and before endFrame. The same goes for the transparent pass.
	void drawSolidPass();
	void drawTransparentPass();
	//! Flushes the deletion queue and leaves no pass current.
	void endFrame();
	s32 resolveLayer(const ISceneNode* node, s32 layer) const;
	bool isRenderedTransparent(const video::SMaterial* material);
	void addSolidEntry(ISceneNode* node, const video::SMaterial* material, void* renderData, s32 layer);
	// absolutePosition can be null, which is what registerNodeForRendering passes on when its
	// caller gives no position.
	void addTransparentEntry(ISceneNode* node, const video::SMaterial* material, void* renderData,
	                         const core::vector3df* absolutePosition, s32 layer);
	// The only one of the add helpers with a result, as a camera can be refused when it is met a
	// second time.
	bool addCameraEntry(ISceneNode* node, void* renderData);
	void addLightEntry(ISceneNode* node, void* renderData);
	void emptyDeletionQueue();
	void drawLights();
	void publishFrameStatistics();
	//! The cached mesh of that name, else the geometry build gives wrapped and cached; null for a null
	//! name or when nothing could be built.
	template <class Build>
	IAnimatedMesh* cachedOrBuilt(const c8* name, Build build);
	// geometry can be null, because cachedOrBuilt passes on the result of build without looking at
	// it.
	IAnimatedMesh* cacheBuiltMesh(const c8* name, SMesh* geometry);
	//! Attaches a newly made node under parent (the root when null) and hands its reference to the parent.
	template <class Node>
	Node* attachNew(Node* node, ISceneNode* parent)
	{
		(parent ? parent : this)->addChild(node);
		// Gives up the reference the node was created with, after addChild has taken the parent's:
		// the count goes from 1 to 2 and back to 1. Dropping first would destroy the node before
		// it had a parent.
		node->drop();
		// The caller gets a borrowed pointer, valid while the parent keeps the node. It must not
		// be dropped again without a grab of its own.
		return node;
	}

	// Can be null, for a manager that never draws; code outside a frame started by registerFrame
	// has to allow for that.
	video::IVideoDriver* Driver = nullptr;
	io::IFileSystem* FileSystem = nullptr;
	gui::IGUIEnvironment* GUIEnvironment = nullptr;
	gui::ICursorControl* CursorControl = nullptr;

	// Entries of this type have no ordering, so they are drawn in the order they were registered.
	// The shadow and sky box lists work the same way.
	core::array<SUnsortedNodeEntry> CameraPassList;
	core::array<SDistanceNodeEntry> LightPassList;
	core::array<SUnsortedNodeEntry> ShadowPassList;
	core::array<SUnsortedNodeEntry> SkyBoxPassList;
	core::array<SDefaultNodeEntry> SolidPassList;
	core::array<STransparentNodeEntry> TransparentPassList;
	// Written by renderList as it moves through a list. It looks no further than that list, so the
	// last node of a pass sees no next node even when another pass follows.
	SRenderedNodeInfo RenderedNodeInfo;

	ISceneCollisionManager* CollisionManager = nullptr;
	// Asked from the last entry to the first, so a loader added later takes precedence over an
	// earlier one that accepts the same file.
	core::array<SMeshLoaderEntry> MeshLoaders;
	core::array<ISceneNode*> DeletionQueue;
	// Order matters: index 0 is the default factory. For animator type names the first registered
	// is asked first, the reverse of the order used for mesh loaders.
	core::array<ISceneNodeFactory*> NodeFactories;
	core::array<ISceneNodeAnimatorFactory*> AnimatorFactories;
	ICameraSceneNode* ActiveCamera = nullptr;
	// Refreshed by registerFrame at the start of a frame, so between frames it holds the position
	// of the last one registered.
	core::vector3df CameraPosition;
	video::SColor ShadowColor = video::SColor(150, 0, 0, 0);
	video::SColorf AmbientLight = video::SColorf(0, 0, 0, 0);
	io::CAttributes Parameters;
	IMeshCache* MeshCache = nullptr;
	// The starting value stands for no pass being drawn; renderList replaces it with the real
	// pass.
	E_SCENE_NODE_RENDER_PASS CurrentPass = ESNRP_COUNT;
	core::stringw SceneElementName = L"zaz_scene";
	core::stringw NodeElementName = L"node";
	core::stringw TypeAttributeName = L"type";
	bool CullingEnabled = true;
	f32 SceneTime = 0.0f;
	bool TransparentAsSolid = false;
	// Kept as a member because getBoundingBox returns a reference, which needs an object that
	// outlives the call.
	core::aabbox3df RootBox = core::aabbox3df(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
};
template <class Build>
IAnimatedMesh* CSceneManager::cachedOrBuilt(const c8* name, Build build)
{
	// Tested first so that neither the cache nor build is reached without a name.
	if (!name)
		return nullptr;
	// The name alone decides. If "ball" was first built with radius 5, asking for "ball" with
	// radius 10 returns the radius 5 mesh, because build is not run. A different shape needs a
	// different name.
	if (MeshCache->isMeshLoaded(name))
		return MeshCache->getMeshByFilename(name);
	// build runs only here, after the cache has missed, so a repeated request costs a lookup and
	// no geometry.
	return cacheBuiltMesh(name, build());
}
} // namespace scene
} // namespace zaz

#endif
