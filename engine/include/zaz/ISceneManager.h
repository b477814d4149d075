// zaz::scene::ISceneManager: builds, looks up, animates and draws the scene graph.
#ifndef ZAZ_I_SCENE_MANAGER_H
#define ZAZ_I_SCENE_MANAGER_H

#include "EMeshWriterEnums.h"
#include "ESceneNodeTypes.h"
#include "ETerrainPatchSize.h"
#include "IReferenceCounted.h"
#include "SColor.h"
#include "SColorf.h"
#include "SEvent.h"
#include "SMaterial.h"
#include "aabbox3d.h"
#include "dimension2d.h"
#include "vector3d.h"
#include "zazArray.h"

namespace zaz
{
namespace io
{
class IAttributes;
class IFileSystem;
class IReadFile;
class IWriteFile;
} // namespace io
namespace video
{
class IImage;
class ITexture;
class IVideoDriver;
} // namespace video
namespace gui
{
class IGUIEnvironment;
class IGUIFont;
} // namespace gui
namespace scene
{
class CDummyTransformationSceneNode;
class IBillboardSceneNode;
class ICameraSceneNode;
class ILightSceneNode;
class IAnimatedMesh;
class IAnimatedMeshSceneNode;
struct SCameraKeyMap;
class IMesh;
class IMeshCache;
class IMeshLoader;
class IMeshWriter;
class IMeshSceneNode;
class ISceneUserDataSerializer;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;
class IMeshManipulator;
class IMetaTriangleSelector;
class ISceneCollisionManager;
class ISceneNode;
class ISceneNodeAnimator;
class ISceneNodeAnimatorCollisionResponse;
class ITerrainSceneNode;
class ITextSceneNode;
class IParticleSystemSceneNode;
class IVolumeLightSceneNode;
class ITriangleSelector;
class IMeshBuffer;
namespace quake3
{
struct SShader;
} // namespace quake3

class ISceneManager : public virtual IReferenceCounted
{
public:
	// Meshes and binary scenes from files. A mesh is loaded once and then found in the mesh cache under
	// the name it was asked for; it belongs to the cache. Failures give null and one log line.

	virtual IAnimatedMesh* getMesh(const c8* filename) = 0;
	//! The same for an open file, named by its file name; the file stays the caller's.
	virtual IAnimatedMesh* getMesh(io::IReadFile* file) = 0;
	//! The scene graph of a binary scene file (a name containing ".bdae", in any case), built by the
	//! registered binary scene runtime with its animator. The root is owned by the caller and attached
	//! nowhere; null when the file cannot be opened or built, or no runtime is registered.
	virtual ISceneNode* loadColladaScene(const c8* filename) = 0;
	virtual ISceneNode* loadColladaScene(io::IReadFile* file) = 0;

	virtual IMeshCache* getMeshCache() = 0;
	virtual video::IVideoDriver* getVideoDriver() = 0;
	virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;

	// Node creation: each node is attached under parent (the root when null), which owns it; the
	// pointer returned is borrowed. Rotations given as vectors are Euler angles in radians.

	//! Null without mesh unless alsoAddIfMeshPointerZero.
	virtual IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
	                                         const core::vector3df& position = core::vector3df(0, 0, 0),
	                                         const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                                         const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f),
	                                         bool alsoAddIfMeshPointerZero = false) = 0;
	//! A node playing mesh; null without mesh unless alsoAddIfMeshPointerZero.
	virtual IAnimatedMeshSceneNode* addAnimatedMeshSceneNode(
	    IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
	    const core::vector3df& position = core::vector3df(0, 0, 0),
	    const core::vector3df& rotation = core::vector3df(0, 0, 0),
	    const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f), bool alsoAddIfMeshPointerZero = false) = 0;
	//! A first-person camera (mouse turns, keys move; moveSpeed in units per second) that becomes the
	//! active camera; a null or empty key map gives the arrow keys and J.
	virtual ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = nullptr, f32 rotateSpeed = 100.0f,
	                                                f32 moveSpeed = 500.0f, s32 id = -1,
	                                                const SCameraKeyMap* keyMapArray = nullptr, s32 keyMapSize = 0,
	                                                bool noVerticalMovement = false, f32 jumpSpeed = 0.0f) = 0;
	//! An orbit camera (drags turn, pan and zoom about the target) that becomes the active camera.
	virtual ICameraSceneNode* addCameraSceneNodeMaya(ISceneNode* parent = nullptr, f32 rotateSpeed = -1500.0f,
	                                                 f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f,
	                                                 s32 id = -1) = 0;
	//! A camera that becomes the active camera.
	virtual ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = nullptr,
	                                             const core::vector3df& position = core::vector3df(0, 0, 0),
	                                             const core::vector3df& lookat = core::vector3df(0, 0, 100),
	                                             s32 id = -1) = 0;
	//! A camera that keeps looking at target (grabbed when not null); it becomes the active camera.
	virtual ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* parent = nullptr,
	                                                         const core::vector3df& position = core::vector3df(0, 0, 0),
	                                                         ISceneNode* target = nullptr, s32 id = -1) = 0;
	virtual ILightSceneNode* addLightSceneNode(ISceneNode* parent = nullptr,
	                                           const core::vector3df& position = core::vector3df(0, 0, 0),
	                                           video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f),
	                                           f32 radius = 100.0f, s32 id = -1) = 0;
	virtual IBillboardSceneNode* addBillboardSceneNode(ISceneNode* parent = nullptr,
	                                                   const core::dimension2df& size = core::dimension2df(10, 10),
	                                                   const core::vector3df& position = core::vector3df(0, 0, 0),
	                                                   s32 id = -1, video::SColor colorTop = video::SColor(0xFFFFFFFF),
	                                                   video::SColor colorBottom = video::SColor(0xFFFFFFFF)) = 0;
	virtual ISceneNode* addEmptySceneNode(ISceneNode* parent = nullptr, s32 id = -1) = 0;
	//! An axis-aligned cube of edge size around the node's origin.
	virtual IMeshSceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
	                                         const core::vector3df& position = core::vector3df(0, 0, 0),
	                                         const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                                         const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
	//! A sphere of radius around the node's origin, polyCount segments around and from pole to pole.
	virtual IMeshSceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = nullptr,
	                                           s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
	                                           const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                                           const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
	//! A node drawing frame 0 of mesh through an oct tree split down to minimalPolysPerNode indices a node.
	//! Null without a mesh (or one without frames) unless alsoAddIfMeshPointerZero.
	virtual ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
	                                        s32 minimalPolysPerNode = 128, bool alsoAddIfMeshPointerZero = false) = 0;
	virtual ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
	                                        s32 minimalPolysPerNode = 128, bool alsoAddIfMeshPointerZero = false) = 0;
	//! Six textures (any may be null) around the camera: see CSkyBoxSceneNode for the faces.
	virtual ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
	                                       video::ITexture* right, video::ITexture* front, video::ITexture* back,
	                                       ISceneNode* parent = nullptr, s32 id = -1) = 0;
	//! A textured dome (spherePercentage 1) or sphere (2) around the camera: see CSkyDomeSceneNode.
	virtual ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horizontalResolution = 16,
	                                        u32 verticalResolution = 8, f64 texturePercentage = 0.9,
	                                        f64 spherePercentage = 2.0, ISceneNode* parent = nullptr,
	                                        s32 id = -1) = 0;
	//! A terrain from a height-map image (ITerrainSceneNode::loadHeightMap) of maxLOD levels; rotation in
	//! radians. Null, with a log line, when the file cannot be opened or read, unless
	//! addAlsoIfHeightmapEmpty, which keeps the node without terrain.
	virtual ITerrainSceneNode* addTerrainSceneNode(
	    const c8* heightMapFileName, ISceneNode* parent = nullptr, s32 id = -1,
	    const core::vector3df& position = core::vector3df(0, 0, 0),
	    const core::vector3df& rotation = core::vector3df(0, 0, 0),
	    const core::vector3df& scale = core::vector3df(1, 1, 1),
	    video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5,
	    E_TERRAIN_PATCH_SIZE patchSize = ETPS_17, s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;
	//! The same from an open file, which stays the caller's.
	virtual ITerrainSceneNode* addTerrainSceneNode(
	    io::IReadFile* heightMapFile, ISceneNode* parent = nullptr, s32 id = -1,
	    const core::vector3df& position = core::vector3df(0, 0, 0),
	    const core::vector3df& rotation = core::vector3df(0, 0, 0),
	    const core::vector3df& scale = core::vector3df(1, 1, 1),
	    video::SColor vertexColor = video::SColor(255, 255, 255, 255), s32 maxLOD = 5,
	    E_TERRAIN_PATCH_SIZE patchSize = ETPS_17, s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;
	//! A shaft of light: a foot of footColour and slices fading to tailColour; see CVolumeLightSceneNode.
	virtual IVolumeLightSceneNode* addVolumeLightSceneNode(
	    ISceneNode* parent = nullptr, s32 id = -1, u32 subdivU = 32, u32 subdivV = 32,
	    video::SColor foot = video::SColor(51, 0, 230, 180), video::SColor tail = video::SColor(0, 0, 0, 0),
	    const core::vector3df& position = core::vector3df(0, 0, 0),
	    const core::vector3df& rotation = core::vector3df(0, 0, 0),
	    const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;
	//! mesh bobbing in a wave of waveHeight, waveSpeed and waveLength; null without a mesh.
	virtual ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
	                                             f32 waveLength = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
	                                             const core::vector3df& position = core::vector3df(0, 0, 0),
	                                             const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                                             const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;
	//! A particle system, with a box emitter when withDefaultEmitter.
	virtual IParticleSystemSceneNode* addParticleSystemSceneNode(
	    bool withDefaultEmitter = true, ISceneNode* parent = nullptr, s32 id = -1,
	    const core::vector3df& position = core::vector3df(0, 0, 0),
	    const core::vector3df& rotation = core::vector3df(0, 0, 0),
	    const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f)) = 0;
	//! text drawn with font where position is seen, the same size at any distance; null without a font.
	virtual ITextSceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
	                                         video::SColor color = video::SColor(100, 255, 255, 255),
	                                         ISceneNode* parent = nullptr,
	                                         const core::vector3df& position = core::vector3df(0, 0, 0),
	                                         s32 id = -1) = 0;
	//! text of size in world units cut from a bitmap font, facing the camera; null without a font.
	virtual ITextSceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
	                                                  ISceneNode* parent = nullptr,
	                                                  const core::dimension2df& size = core::dimension2df(10, 10),
	                                                  const core::vector3df& position = core::vector3df(0, 0, 0),
	                                                  s32 id = -1,
	                                                  video::SColor colorTop = video::SColor(0xFFFFFFFF),
	                                                  video::SColor colorBottom = video::SColor(0xFFFFFFFF)) = 0;
	virtual CDummyTransformationSceneNode* addDummyTransformationSceneNode(ISceneNode* parent = nullptr,
	                                                                       s32 id = -1) = 0;
	//! A node drawing buffer (a buffer of a Quake 3 level's shader mesh) stage by stage under shader (of
	//! the same level's shader list). Null, with a log line for a buffer of another kind, without a shader
	//! or a buffer.
	virtual ISceneNode* addQuake3SceneNode(IMeshBuffer* buffer, const quake3::SShader* shader,
	                                       ISceneNode* parent = nullptr, s32 id = -1) = 0;

	// Meshes built into the mesh cache under name, or the cached mesh of that name; owned by the cache.
	virtual IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2df& tileSize,
	                                        const core::dimension2du& tileCount, video::SMaterial* material = nullptr,
	                                        f32 hillHeight = 0.0f,
	                                        const core::dimension2df& countHills = core::dimension2df(0.0f, 0.0f),
	                                        const core::dimension2df& textureRepeatCount = core::dimension2df(1.0f, 1.0f)) = 0;
	virtual IAnimatedMesh* addTerrainMesh(const c8* name, video::IImage* texture, video::IImage* heightmap,
	                                      const core::dimension2df& stretchSize = core::dimension2df(10.0f, 10.0f),
	                                      f32 maxHeight = 200.0f,
	                                      const core::dimension2di& defaultVertexBlockSize = core::dimension2di(64, 64)) = 0;
	virtual IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0 = video::SColor(0xFFFFFFFF),
	                                    video::SColor vtxColor1 = video::SColor(0xFFFFFFFF), u32 tesselationCylinder = 4,
	                                    u32 tesselationCone = 8, f32 height = 1.0f, f32 cylinderHeight = 0.6f,
	                                    f32 width0 = 0.05f, f32 width1 = 0.3f) = 0;
	virtual IAnimatedMesh* addSphereMesh(const c8* name, f32 radius = 5.0f, u32 polyCountX = 16,
	                                     u32 polyCountY = 16) = 0;

	virtual ISceneNode* getRootSceneNode() = 0;
	virtual ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = nullptr) = 0;
	virtual ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = nullptr) = 0;
	virtual ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = nullptr) = 0;
	virtual ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = nullptr) = 0;
	virtual void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
	                                   ISceneNode* start = nullptr) = 0;
	virtual ICameraSceneNode* getActiveCamera() const = 0;
	virtual void setActiveCamera(ICameraSceneNode* camera) = 0;
	virtual void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) = 0;
	virtual video::SColor getShadowColor() const = 0;

	//! Files node for drawing in pass; false when it was culled or refused.
	virtual bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material = nullptr,
	                                      void* renderData = nullptr,
	                                      E_SCENE_NODE_RENDER_PASS pass = ESNRP_AUTOMATIC,
	                                      const core::vector3df* absolutePosition = nullptr,
	                                      s32 layer = 0x7FFFFFFF) = 0;
	//! Registers the subtree under start (the whole scene when null) and draws every pass.
	virtual void drawAll(ISceneNode* start = nullptr) = 0;
	//! Advances the scene clock (-123456 follows the engine timer) and animates the scene.
	virtual void update(f32 timeMs = -123456.0f, bool timeOnly = false) = 0;
	virtual void enableCulling() = 0;
	virtual void disableCulling() = 0;
	virtual bool isCullingEnabled() const = 0;

	//! Adds a loader (grabbed) that is asked before every loader added earlier; null is ignored.
	virtual void addExternalMeshLoader(IMeshLoader* externalLoader) = 0;

	virtual IMeshManipulator* getMeshManipulator() = 0;
	//! The collision manager every scene manager makes for itself (not grabbed for the caller).
	virtual ISceneCollisionManager* getSceneCollisionManager() = 0;

	// Triangle selectors, each returned with one reference for the caller. Selectors bound to a node
	// read its transformation on every query but do not grab it.

	//! The triangles of mesh placed by node; null without a mesh or a node.
	virtual ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) = 0;
	//! The twelve triangles of node's bounding box; null without a node.
	virtual ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) = 0;
	//! Like createTriangleSelector, sorted into an oct tree split while a tree node holds more than
	//! minimalPolysPerNode triangles.
	virtual ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
	                                                         s32 minimalPolysPerNode = 32) = 0;
	//! The terrain's triangles at level of detail lod, taken now; null without a node.
	virtual ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 lod = 0) = 0;
	//! An empty selector combining the selectors added to it.
	virtual IMetaTriangleSelector* createMetaTriangleSelector() = 0;

	// Animators, each returned with one reference for the caller and attached to nothing; times are the
	// engine timer's milliseconds.

	//! Around the circle through center of radius, about direction, speed in radians per millisecond.
	virtual ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center = core::vector3df(0, 0, 0),
	                                                    f32 radius = 100.0f, f32 speed = 0.001f,
	                                                    const core::vector3df& direction = core::vector3df(0, 1, 0)) = 0;
	//! From startPoint to endPoint in timeForWay milliseconds, once or repeatedly.
	virtual ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint,
	                                                      const core::vector3df& endPoint, u32 timeForWay,
	                                                      bool loop = false) = 0;
	//! Along the closed spline through points, speed points a second from startTime on.
	virtual ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
	                                                       f32 speed = 1.0f, f32 tightness = 0.5f) = 0;
	//! Turns by the Euler angles (radians) every 10 milliseconds.
	virtual ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerTenMs) = 0;
	//! Shows textures in turn on texture layer 0, timePerFrame milliseconds each.
	virtual ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
	                                                  bool loop = true) = 0;
	//! Removes its node from the scene timeMs milliseconds from now.
	virtual ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) = 0;
	//! Makes node a solid ellipsoid among world's triangles; gravity per second.
	virtual ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(
	    ITriangleSelector* world, ISceneNode* node, const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
	    const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
	    const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0), f32 slidingValue = 0.0005f) = 0;
	//! Removes and releases node at the end of the next drawAll.
	virtual void addToDeletionQueue(ISceneNode* node) = 0;
	//! Offers an input event to the active camera; its answer, false without a camera.
	virtual bool postEventFromUser(const SEvent& event) = 0;
	//! Removes every node of the scene.
	virtual void clear() = 0;
	virtual io::IAttributes* getParameters() = 0;
	virtual E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const = 0;
	//! Stores pass as the current one; the previous value.
	virtual E_SCENE_NODE_RENDER_PASS setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) = 0;

	//! Node factories are asked from the last registered to the first.
	virtual ISceneNodeFactory* getDefaultSceneNodeFactory() = 0;
	virtual void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) = 0;
	virtual u32 getRegisteredSceneNodeFactoryCount() const = 0;
	virtual ISceneNodeFactory* getSceneNodeFactory(u32 index) = 0;
	//! Animator factories are asked from the first registered to the last.
	virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() = 0;
	virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) = 0;
	virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const = 0;
	virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) = 0;
	//! The type name a node factory knows type by; null when none does.
	virtual const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) = 0;
	//! A node of the named type made by the first node factory that knows it; null when none does.
	virtual ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent = nullptr) = 0;
	//! A new scene manager on the same driver, file system and mesh cache, owned by the caller.
	virtual ISceneManager* createNewSceneManager(bool cloneContent = false) = 0;

	// Scene files: the scene graph as XML, with every node's attributes, materials, animators and the
	// application's user data. The serializer may be null.

	//! Writes the scene beside filename and renames it over filename when complete; false on failure,
	//! leaving an earlier file as it was.
	virtual bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
	//! False for a null file or when the XML or any byte of it could not be written.
	virtual bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
	//! Adds the file's nodes to the scene (nothing is cleared first); false when the file cannot be
	//! opened or read as XML. Unknown node types and elements are logged and skipped.
	virtual bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
	virtual bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;

	//! A new writer of the format (owned by the caller); null for a format without a writer (OBJ).
	virtual IMeshWriter* createMeshWriter(EMESH_WRITER_TYPE type) = 0;

	virtual void setAmbientLight(const video::SColorf& ambientColor) = 0;
	virtual const video::SColorf& getAmbientLight() const = 0;

	virtual bool isCulled(const ISceneNode* node) = 0;
	virtual bool isCulled(const core::aabbox3df& box, E_CULLING_TYPE kind) = 0;
	virtual ISceneNode* getCurrentRenderedNode(void** renderData = nullptr, s32* layer = nullptr) const = 0;
	virtual ISceneNode* getNextRenderedNode(void** renderData = nullptr, s32* layer = nullptr) const = 0;
	virtual bool isTransparentPassRegisteredAsSolid() const = 0;
	virtual void setRegisterTransparentPassAsSolid(bool asSolid) = 0;
};
} // namespace scene
} // namespace zaz

#endif
