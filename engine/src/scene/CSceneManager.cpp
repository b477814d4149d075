// The scene manager: lifecycle, root node, lookups, registration into render passes, culling and drawing.
#include "CSceneManager.h"
#include "CSceneManagerExtensions.h"

#include "CBillboardSceneNode.h"
#include "CCameraSceneNode.h"
#include "CCameraTargetTrackerSceneNode.h"
#include "CDefaultSceneNodeAnimatorFactory.h"
#include "CDefaultSceneNodeFactory.h"
#include "CDummyTransformationSceneNode.h"
#include "CEmptySceneNode.h"
#include "CGeometryCreator.h"
#include "CLightSceneNode.h"
#include "CMeshCache.h"
#include "CMeshSceneNode.h"
#include "CSceneCollisionManager.h"
#include "SAnimatedMesh.h"
#include "SMesh.h"
#include "ICursorControl.h"
#include "IFileSystem.h"
#include "IGUIEnvironment.h"
#include "IMaterialRenderer.h"
#include "IVideoDriver.h"
#include "osTimer.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
// Passed to update as timeMs, this value selects the engine timer instead of a step. It is a whole
// number that f32 holds exactly, so the == test there is reliable.
constexpr f32 FOLLOW_ENGINE_TIMER = -123456.0f;

//! Registrations and refusals since the last drawAll, shared by every scene manager of the process.
struct SRegistrationStats
{
	// Counts every call of registerNodeForRendering, including passes such as camera and light
	// that run no frustum test.
	s32 CullTests = 0;
	// Counts every refused registration, not just nodes outside the frustum: a null node, a camera
	// registered twice or an unlisted pass value also lands here.
	s32 Culled = 0;
};
SRegistrationStats Stats;

// Lets the constructor and setActiveCamera take optional objects without a null test at each call;
// pair each use with dropIfSet on the same pointer.
void grabIfSet(IReferenceCounted* object)
{
	if (object)
		object->grab();
}

void dropIfSet(IReferenceCounted* object)
{
	if (object)
		object->drop();
}

//! Registers a newly made factory; the list's reference replaces the creation reference.
void registerOwned(ISceneManager* manager, ISceneNodeFactory* factory)
{
	manager->registerSceneNodeFactory(factory);
	// The count goes from 1 at creation to 2 in the register call and back to 1 here, so the drop
	// in the destructor's loop is the one that frees the factory.
	factory->drop();
}

void registerOwned(ISceneManager* manager, ISceneNodeAnimatorFactory* factory)
{
	manager->registerSceneNodeAnimatorFactory(factory);
	factory->drop();
}

// Squared length orders distances the same way as the real length and saves the square root: an
// offset of (3, 4, 0) gives 25, not 5.
f32 squaredDistance(const core::vector3df& a, const core::vector3df& b) { return (a - b).getLengthSQ(); }

//! Order of entries on one layer: equal materials by fewer render vertices, else by material; entries
//! without material first, and by node address when both have none.
template <class Entry>
bool materialOrderLess(const Entry& a, const Entry& b)
{
	if (a.Material && b.Material)
	{
		// Entries with equal materials end up next to each other, and within such a group a node
		// with 12 render vertices is drawn before one with 300.
		if (*a.Material == *b.Material)
			return a.Node->getRenderVertexCount(a.RenderData) < b.Node->getRenderVertexCount(b.RenderData);
		return *a.Material < *b.Material;
	}
	if (!a.Material && !b.Material)
		return a.Node < b.Node;
	return a.Material < b.Material;
}
} // namespace

bool CSceneManager::SDefaultNodeEntry::operator<(const SDefaultNodeEntry& other) const
{
	// Higher layers sort to the front, so layer 2 is drawn before layer 0 whatever the materials
	// are.
	if (Layer != other.Layer)
		return Layer > other.Layer;
	return materialOrderLess(*this, other);
}

bool CSceneManager::STransparentNodeEntry::operator<(const STransparentNodeEntry& other) const
{
	if (Layer != other.Layer)
		return Layer > other.Layer;
	// The greater distance comes first, so far surfaces are drawn before the near ones that blend
	// over them. Layer outranks distance, and material only decides between exactly equal
	// distances.
	if (Distance != other.Distance)
		return Distance > other.Distance;
	return materialOrderLess(*this, other);
}

CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem,
                             gui::ICursorControl* cursorControl, IMeshCache* cache, gui::IGUIEnvironment* gui)
    : ISceneNode(-1), Driver(driver), FileSystem(fileSystem), GUIEnvironment(gui), CursorControl(cursorControl),
      MeshCache(cache)
{
	// The manager is itself the root node of its scene, so it is also its own scene manager. This
	// is set before loaders, installers and factories receive the pointer.
	setSceneManager(this);
	grabIfSet(Driver);
	grabIfSet(FileSystem);
	grabIfSet(CursorControl);
	grabIfSet(GUIEnvironment);
	// Both branches leave the manager holding one reference: a shared cache is grabbed, while a
	// new one already has its creation reference. The destructor can therefore drop it the same
	// way in either case.
	if (MeshCache)
		MeshCache->grab();
	else
		MeshCache = new CMeshCache();
	// The collision manager is the engine's own part of the first slot, made before its installers run.
	CollisionManager = new CSceneCollisionManager(this, driver);
	// Slot by slot: the engine's own mesh loaders of the slot, then what a later subsystem installs there.
	// The default factories come before any later factory so they stay at index 0.
	for (s32 slot = ESME_COLLISION_MANAGER; slot < ESME_NODE_FACTORIES; ++slot)
	{
		addBuiltInMeshLoaders(E_SCENE_MANAGER_EXTENSION(slot));
		// Each call covers the single slot from slot up to slot + 1, which keeps a slot's
		// installers directly behind the engine's own loaders for that slot.
		CSceneManagerExtensions::install(E_SCENE_MANAGER_EXTENSION(slot), E_SCENE_MANAGER_EXTENSION(slot + 1), this,
		                                 driver, fileSystem);
	}
	registerOwned(this, new CDefaultSceneNodeFactory(this));
	registerOwned(this, new CDefaultSceneNodeAnimatorFactory(this, cursorControl));
	CSceneManagerExtensions::install(ESME_NODE_FACTORIES, ESME_COUNT, this, driver, fileSystem);
}

CSceneManager::~CSceneManager()
{
	// Queued nodes are removed first, while the node tree, the factories and the driver are all
	// still there.
	emptyDeletionQueue();
	releaseList(CameraPassList);
	releaseList(LightPassList);
	releaseList(SkyBoxPassList);
	releaseList(SolidPassList);
	releaseList(ShadowPassList);
	releaseList(TransparentPassList);
	dropIfSet(FileSystem);
	dropIfSet(CursorControl);
	dropIfSet(GUIEnvironment);
	for (u32 i = 0; i < MeshLoaders.size(); ++i)
		MeshLoaders[i].Loader->drop();
	// Gives back the reference taken by setActiveCamera; without this the camera would outlive the
	// manager.
	setActiveCamera(nullptr);
	dropIfSet(MeshCache);
	for (u32 i = 0; i < NodeFactories.size(); ++i)
		NodeFactories[i]->drop();
	for (u32 i = 0; i < AnimatorFactories.size(); ++i)
		AnimatorFactories[i]->drop();
	// The child nodes go before the collision manager and the driver, so whatever they release on
	// destruction still finds both. The driver reference is given up last for the same reason.
	ISceneNode::removeAll();
	removeAnimators();
	dropIfSet(CollisionManager);
	dropIfSet(Driver);
}

IMeshSceneNode* CSceneManager::addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id,
                                                const core::vector3df& position, const core::vector3df& rotation,
                                                const core::vector3df& scale, bool alsoAddIfMeshPointerZero)
{
	// A null mesh yields no node unless the caller asks for one, for instance to set the mesh
	// later. Callers that leave the flag off must be ready for a null result.
	if (!mesh && !alsoAddIfMeshPointerZero)
		return nullptr;
	// Rotation is taken as Euler angles in radians and stored as a quaternion, so a quarter turn
	// is about 1.5708, not 90.
	return attachNew(new CMeshSceneNode(mesh, id, position, quaternionFromEulerRadians(rotation), scale), parent);
}

ICameraSceneNode* CSceneManager::addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
                                                    const core::vector3df& lookat, s32 id)
{
	ICameraSceneNode* camera = attachNew(new CCameraSceneNode(id, position, lookat), parent);
	// The newest camera takes over at once. A caller that wants to keep the previous one active
	// must set it again afterwards.
	setActiveCamera(camera);
	return camera;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeTargetTraker(ISceneNode* parent, const core::vector3df& position,
                                                                ISceneNode* target, s32 id)
{
	ICameraSceneNode* camera = attachNew(new CCameraTargetTrackerSceneNode(id, position, target), parent);
	setActiveCamera(camera);
	return camera;
}

ILightSceneNode* CSceneManager::addLightSceneNode(ISceneNode* parent, const core::vector3df& position,
                                                  video::SColorf color, f32 radius, s32 id)
{
	return attachNew(new CLightSceneNode(id, position, color, radius), parent);
}

IBillboardSceneNode* CSceneManager::addBillboardSceneNode(ISceneNode* parent, const core::dimension2df& size,
                                                          const core::vector3df& position, s32 id,
                                                          video::SColor colorTop, video::SColor colorBottom)
{
	return attachNew(new CBillboardSceneNode(id, position, size, colorTop, colorBottom), parent);
}

ISceneNode* CSceneManager::addEmptySceneNode(ISceneNode* parent, s32 id)
{
	return attachNew(new CEmptySceneNode(id), parent);
}

CDummyTransformationSceneNode* CSceneManager::addDummyTransformationSceneNode(ISceneNode* parent, s32 id)
{
	return attachNew(new CDummyTransformationSceneNode(id), parent);
}

// ---- meshes built into the cache

IAnimatedMesh* CSceneManager::cacheBuiltMesh(const c8* name, SMesh* geometry)
{
	// Null geometry, as from a failed build, is passed on as null and nothing is entered in the
	// cache under that name.
	if (!geometry)
		return nullptr;
	SAnimatedMesh* animated = new SAnimatedMesh();
	animated->addMesh(geometry);
	// The geometry's creation reference is given up only after addMesh, which leaves the animated
	// mesh as its holder.
	geometry->drop();
	// The box has to be computed after the geometry is added, because it is derived from the
	// meshes held.
	animated->recalculateBoundingBox();
	MeshCache->addMesh(name, animated);
	// The creation reference ends here, so the returned pointer is kept alive by the cache and not
	// owned by the caller. A caller that needs the mesh beyond its stay in the cache must grab it.
	animated->drop();
	return animated;
}

IAnimatedMesh* CSceneManager::addHillPlaneMesh(const c8* name, const core::dimension2df& tileSize,
                                               const core::dimension2du& tileCount, video::SMaterial* material,
                                               f32 hillHeight, const core::dimension2df& countHills,
                                               const core::dimension2df& textureRepeatCount)
{
	// The lambda captures the parameters by reference, so it must run before this method returns
	// and must not be stored. The same holds for the other mesh builders below.
	return cachedOrBuilt(name, [&] {
		return CGeometryCreator::createHillPlaneMesh(tileSize, tileCount, material, hillHeight, countHills,
		                                             textureRepeatCount);
	});
}

IAnimatedMesh* CSceneManager::addTerrainMesh(const c8* name, video::IImage* texture, video::IImage* heightmap,
                                             const core::dimension2df& stretchSize, f32 maxHeight,
                                             const core::dimension2di& defaultVertexBlockSize)
{
	return cachedOrBuilt(name, [&] {
		return CGeometryCreator::createTerrainMesh(texture, heightmap, stretchSize, maxHeight, Driver,
		                                           defaultVertexBlockSize, false);
	});
}

IAnimatedMesh* CSceneManager::addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
                                           u32 tesselationCylinder, u32 tesselationCone, f32 height,
                                           f32 cylinderHeight, f32 width0, f32 width1)
{
	return cachedOrBuilt(name, [&] {
		return CGeometryCreator::createArrowMesh(tesselationCylinder, tesselationCone, height, cylinderHeight, width0,
		                                         width1, vtxColor0, vtxColor1);
	});
}

IAnimatedMesh* CSceneManager::addSphereMesh(const c8* name, f32 radius, u32 polyCountX, u32 polyCountY)
{
	return cachedOrBuilt(name, [&] { return CGeometryCreator::createSphereMesh(radius, polyCountX, polyCountY); });
}

// ---- factories

void CSceneManager::registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd)
{
	if (!factoryToAdd)
		return;
	// The list holds its own reference, matched by the drop in the destructor. Registering one
	// factory twice is not filtered: it gets two entries and two references.
	factoryToAdd->grab();
	NodeFactories.push_back(factoryToAdd);
}

void CSceneManager::registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd)
{
	if (!factoryToAdd)
		return;
	factoryToAdd->grab();
	AnimatorFactories.push_back(factoryToAdd);
}

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32 index)
{
	// An index past the end gives null instead of reading outside the array. The result is not
	// grabbed for the caller.
	return index < NodeFactories.size() ? NodeFactories[index] : nullptr;
}

ISceneNodeAnimatorFactory* CSceneManager::getSceneNodeAnimatorFactory(u32 index)
{
	return index < AnimatorFactories.size() ? AnimatorFactories[index] : nullptr;
}

const c8* CSceneManager::getSceneNodeTypeName(ESCENE_NODE_TYPE type)
{
	// The search runs from the newest factory to the oldest, so a later factory can override a
	// type name of the default one at index 0. The i-- > 0 form tests before decrementing, which
	// keeps the unsigned counter from wrapping on an empty list.
	for (u32 i = NodeFactories.size(); i-- > 0;)
		if (const c8* name = NodeFactories[i]->getCreateableSceneNodeTypeName(type))
			return name;
	return nullptr;
}

ISceneNode* CSceneManager::addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent)
{
	// Uses the same newest-first order as getSceneNodeTypeName. The loop stops at the first
	// factory that returns a node, so at most one is handed back.
	for (u32 i = NodeFactories.size(); i-- > 0;)
		if (ISceneNode* node = NodeFactories[i]->addSceneNode(sceneNodeTypeName, parent))
			return node;
	return nullptr;
}

const c8* CSceneManager::getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type)
{
	// Here the search starts at index 0, so when two factories name the same animator type, the
	// one registered earlier answers.
	for (u32 i = 0; i < AnimatorFactories.size(); ++i)
		if (const c8* name = AnimatorFactories[i]->getCreateableSceneNodeAnimatorTypeName(type))
			return name;
	return nullptr;
}

void CSceneManager::setActiveCamera(ICameraSceneNode* camera)
{
	// The new camera is grabbed before the old one is dropped. If the same camera is set again
	// while this is its last reference, the count goes 1, 2, 1; the other order would reach 0 and
	// destroy it.
	grabIfSet(camera);
	dropIfSet(ActiveCamera);
	ActiveCamera = camera;
}

void CSceneManager::removeAll()
{
	ISceneNode::removeAll();
	// The manager's own reference would otherwise keep a removed camera alive and still active for
	// culling and events.
	setActiveCamera(nullptr);
}

IMeshManipulator* CSceneManager::getMeshManipulator() { return Driver ? Driver->getMeshManipulator() : nullptr; }

// Without an active camera the event is reported as not handled.
bool CSceneManager::postEventFromUser(const SEvent& event) { return ActiveCamera && ActiveCamera->OnEvent(event); }

E_SCENE_NODE_RENDER_PASS CSceneManager::setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass)
{
	// The former pass is returned so that a caller can switch temporarily and then restore it.
	const E_SCENE_NODE_RENDER_PASS previous = CurrentPass;
	CurrentPass = pass;
	return previous;
}

ISceneManager* CSceneManager::createNewSceneManager(bool cloneContent)
{
	// The new manager shares driver, file system, cursor control, mesh cache and GUI, each with
	// its own reference, but its constructor builds separate factories and a separate collision
	// manager. The caller owns the reference returned at the end.
	CSceneManager* manager = new CSceneManager(Driver, FileSystem, CursorControl, MeshCache, GUIEnvironment);
	if (cloneContent)
	{
		manager->cloneMembers(this);
		// Copying clears the root's manager; the new root and its cloned subtree belong to the new one.
		manager->setSceneManager(manager);
	}
	return manager;
}

// ---- lookups: depth first, pre-order, each step through the virtual operation

ISceneNode* CSceneManager::getSceneNodeFromId(s32 id, ISceneNode* start)
{
	// A null start means the whole scene, beginning with the manager's own root node.
	if (!start)
		start = this;
	// The start node is tested before its children, so if several nodes share an id, the first in
	// pre-order wins.
	if (start->getID() == id)
		return start;
	for (ISceneNode* child : start->getChildren())
		if (ISceneNode* found = getSceneNodeFromId(id, child))
			return found;
	return nullptr;
}

ISceneNode* CSceneManager::getSceneNodeFromName(const c8* name, ISceneNode* start)
{
	if (!name)
		return nullptr;
	if (!start)
		start = this;
	// Case is ignored, so "Door" finds a node named "door".
	if (core::stringc(start->getName()).equals_ignore_case(core::stringc(name)))
		return start;
	for (ISceneNode* child : start->getChildren())
		if (ISceneNode* found = getSceneNodeFromName(name, child))
			return found;
	return nullptr;
}

ISceneNode* CSceneManager::getSceneNodeFromUID(const c8* uid, ISceneNode* start)
{
	// The qualified call goes straight to the ISceneNode search without virtual dispatch, so it
	// cannot come back into this method when start is the manager itself.
	return (start ? start : this)->ISceneNode::getSceneNodeFromUID(uid);
}

ISceneNode* CSceneManager::getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start)
{
	if (!start)
		start = this;
	// ESNT_ANY matches at once, so the result is then the start node itself and no child is
	// visited.
	if (type == ESNT_ANY || start->getType() == type)
		return start;
	for (ISceneNode* child : start->getChildren())
		if (ISceneNode* found = getSceneNodeFromType(type, child))
			return found;
	return nullptr;
}

void CSceneManager::getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                                          ISceneNode* start)
{
	if (!start)
		start = this;
	// Matches are appended and the array is not cleared first, which lets the recursion share it
	// and lets callers collect from several subtrees. The nodes are not grabbed.
	if (type == ESNT_ANY || start->getType() == type)
		outNodes.push_back(start);
	for (ISceneNode* child : start->getChildren())
		getSceneNodesFromType(type, outNodes, child);
}

// ---- registration

s32 CSceneManager::resolveLayer(const ISceneNode* node, s32 layer) const
{
	// NODE_OWN_LAYER is a marker, not a layer to sort by; any other value overrides the node's own
	// layer for this one entry.
	return layer == NODE_OWN_LAYER ? node->getRenderingLayer() : layer;
}

// Decides the list for ESNRP_AUTOMATIC. A missing material, driver or renderer counts as solid, as
// does everything while TransparentAsSolid is set.
bool CSceneManager::isRenderedTransparent(const video::SMaterial* material)
{
	if (!material || TransparentAsSolid || !Driver)
		return false;
	video::IMaterialRenderer* renderer = Driver->getMaterialRenderer(u32(material->MaterialType));
	return renderer && renderer->isTransparent();
}

void CSceneManager::addSolidEntry(ISceneNode* node, const video::SMaterial* material, void* renderData, s32 layer)
{
	SDefaultNodeEntry entry;
	entry.Node = node;
	entry.RenderData = renderData;
	// Only the pointer is kept, and sorting reads through it later, so the material must stay
	// valid and unchanged until the pass has been drawn.
	entry.Material = material;
	entry.Layer = resolveLayer(node, layer);
	// The entry's reference keeps the node alive until the list is released, even if it leaves the
	// scene in between.
	node->grab();
	SolidPassList.push_back(entry);
}

void CSceneManager::addTransparentEntry(ISceneNode* node, const video::SMaterial* material, void* renderData,
                                        const core::vector3df* absolutePosition, s32 layer)
{
	STransparentNodeEntry entry;
	entry.Node = node;
	entry.RenderData = renderData;
	entry.Material = material;
	entry.Layer = resolveLayer(node, layer);
	// A caller may give a position of its own, so that one part of a large node sorts by where
	// that part lies.
	const core::vector3df position = absolutePosition ? *absolutePosition : node->getAbsolutePosition();
	// The offset is added to a squared distance. A node 10 units away has 100, and an offset of 21
	// makes it 121, so it sorts as if it were 11 units away.
	entry.Distance = squaredDistance(position, CameraPosition) + node->getCameraOffset();
	node->grab();
	TransparentPassList.push_back(entry);
}

bool CSceneManager::addCameraEntry(ISceneNode* node, void* renderData)
{
	// The active camera registers ahead of the tree in registerFrame and may be met again during
	// the walk; this check keeps it from being rendered twice.
	for (u32 i = 0; i < CameraPassList.size(); ++i)
		if (CameraPassList[i].Node == node)
			return false;
	SUnsortedNodeEntry entry;
	entry.Node = node;
	entry.RenderData = renderData;
	node->grab();
	CameraPassList.push_back(entry);
	return true;
}

void CSceneManager::addLightEntry(ISceneNode* node, void* renderData)
{
	SDistanceNodeEntry entry;
	entry.Node = node;
	entry.RenderData = renderData;
	const core::aabbox3df& box = node->getBoundingBox();
	const f32 d = squaredDistance(node->getAbsoluteTransformation().getTranslation(), CameraPosition);
	const f32 e = (box.MaxEdge - box.MinEdge).getLengthSQ();
	// Half the squared box diagonal is subtracted, so a large light counts as nearer. At 10 units
	// with a 2 by 2 by 2 box, d is 100 and e is 12, which gives 94. The value can be negative when
	// the camera is close.
	entry.Distance = f64(d) - 0.5 * f64(e);
	node->grab();
	LightPassList.push_back(entry);
}

bool CSceneManager::registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* renderData,
                                             E_SCENE_NODE_RENDER_PASS pass,
                                             const core::vector3df* absolutePosition, s32 layer)
{
	// Counting sits in this wrapper so that each return path of takeIntoPassList is covered, and
	// accepted nodes are the difference between the two counters.
	++Stats.CullTests;
	const bool accepted = takeIntoPassList(node, material, renderData, pass, absolutePosition, layer);
	if (!accepted)
		++Stats.Culled;
	return accepted;
}

bool CSceneManager::takeIntoPassList(ISceneNode* node, const video::SMaterial* material, void* renderData,
                                     E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* absolutePosition,
                                     s32 layer)
{
	if (!node)
		return false;
	switch (pass)
	{
	case ESNRP_CAMERA:
		// Cameras are taken without a frustum test; the only ground for refusal is a node already
		// in the list.
		return addCameraEntry(node, renderData);
	case ESNRP_LIGHT:
		addLightEntry(node, renderData);
		return true;
	case ESNRP_SKY_BOX:
	case ESNRP_SHADOW:
	{
		// The sky box surrounds the camera: it is never culled.
		if (pass == ESNRP_SHADOW && isCulled(node))
			return false;
		SUnsortedNodeEntry entry;
		entry.Node = node;
		entry.RenderData = renderData;
		node->grab();
		(pass == ESNRP_SHADOW ? ShadowPassList : SkyBoxPassList).push_back(entry);
		return true;
	}
	case ESNRP_AUTOMATIC:
	case ESNRP_SOLID:
	case ESNRP_TRANSPARENT:
	{
		if (isCulled(node))
			return false;
		// ESNRP_SOLID never looks at the material, while ESNRP_TRANSPARENT is believed without
		// checking it. With TransparentAsSolid set, all three passes end in the solid list.
		const bool transparent = pass == ESNRP_AUTOMATIC ? isRenderedTransparent(material)
		                         : pass == ESNRP_TRANSPARENT && !TransparentAsSolid;
		if (transparent)
			addTransparentEntry(node, material, renderData, absolutePosition, layer);
		else
			addSolidEntry(node, material, renderData, layer);
		return true;
	}
	default:
		return false;
	}
}

// ---- culling

bool CSceneManager::isCulled(const ISceneNode* node)
{
	// With culling off or no camera there is no frustum to test against, so the node is kept.
	if (!CullingEnabled || !ActiveCamera || !node)
		return false;
	return ActiveCamera->getViewFrustum()->isCulled(node->getTransformedBoundingBox(), node->getAutomaticCulling());
}

bool CSceneManager::isCulled(const core::aabbox3df& box, E_CULLING_TYPE kind)
{
	if (!ActiveCamera || kind == EAC_FRUSTUM_BOX_3)
		return false;
	return ActiveCamera->getViewFrustum()->isCulled(box, kind);
}

// ---- drawing

ISceneNode* CSceneManager::getCurrentRenderedNode(void** renderData, s32* layer) const
{
	// Both output pointers are optional, and a null one is skipped. The returned node is not
	// grabbed.
	if (renderData)
		*renderData = RenderedNodeInfo.CurrentRenderedNodeRenderData;
	if (layer)
		*layer = RenderedNodeInfo.CurrentRenderLayer;
	return RenderedNodeInfo.CurrentRenderedNode;
}

ISceneNode* CSceneManager::getNextRenderedNode(void** renderData, s32* layer) const
{
	if (renderData)
		*renderData = RenderedNodeInfo.NextRenderedNodeRenderData;
	if (layer)
		*layer = RenderedNodeInfo.NextRenderLayer;
	return RenderedNodeInfo.NextRenderedNode;
}

void CSceneManager::drawLights()
{
	// The driver's lights are cleared first, so those of the previous frame do not add up with the
	// ones rendered below.
	Driver->deleteAllDynamicLights();
	Driver->setAmbientLight(AmbientLight);
	// Sorting has to come before the cut, since the entries at the end are the ones given up.
	LightPassList.sort();
	const u32 maxLights = Driver->getMaximalDynamicLightAmount();
	// Lights past the driver's count are released, not drawn.
	while (LightPassList.size() > maxLights)
	{
		// set_used only shortens the list, so the entry's reference must be returned by hand
		// first. With 10 lights and a limit of 8, the loop runs twice.
		LightPassList.getLast().Node->drop();
		LightPassList.set_used(LightPassList.size() - 1);
	}
	renderList(ESNRP_LIGHT, LightPassList);
}

bool CSceneManager::registerFrame(ISceneNode* start)
{
	video::IVideoDriver* driver = getVideoDriver();
	if (!driver)
		return false;
	Parameters.setAttribute("drawn", 0);
	driver->setOption(video::EVDO_ALLOW_ZWRITE_ON_TRANSPARENT,
	                  Parameters.getAttributeAsBool("Allow_ZWrite_On_Transparent"));

	// The position must be final before the tree registers, because transparent and light entries
	// compute their distances from it at that moment. Without a camera they are measured from the
	// origin.
	CameraPosition.set(0, 0, 0);
	if (ActiveCamera)
	{
		ActiveCamera->OnRegisterSceneNode();
		CameraPosition = ActiveCamera->getAbsolutePosition();
	}
	(start ? start : this)->OnRegisterSceneNode();
	return true;
}

void CSceneManager::drawSolidPass()
{
	// Batching nodes keep their batch open across solid nodes that miss it.
	Driver->setOption(video::EVDO_RETAIN_BATCH_ON_MISS, true);
	SolidPassList.sort();
	renderList(ESNRP_SOLID, SolidPassList);
	// Switched off again so that the shadow and transparent passes do not inherit the setting.
	Driver->setOption(video::EVDO_RETAIN_BATCH_ON_MISS, false);
}

void CSceneManager::drawTransparentPass()
{
	TransparentPassList.sort();
	renderList(ESNRP_TRANSPARENT, TransparentPassList);
}

void CSceneManager::endFrame()
{
	// Queued nodes are removed only after all passes are drawn, so a node may ask for its own
	// deletion while the frame is being registered or rendered.
	emptyDeletionQueue();
	CurrentPass = ESNRP_COUNT;
}

void CSceneManager::drawAll(ISceneNode* start)
{
	// Without a driver nothing has been registered, so the passes, the deletion queue and the
	// statistics are all left alone. Past this point the pass methods use Driver without testing
	// it.
	if (!registerFrame(start))
		return;
	renderList(ESNRP_CAMERA, CameraPassList);
	drawLights();
	renderList(ESNRP_SKY_BOX, SkyBoxPassList);
	// Solid geometry comes before the transparent pass, so transparent surfaces blend over a
	// finished background.
	drawSolidPass();
	renderList(ESNRP_SHADOW, ShadowPassList);
	drawTransparentPass();
	endFrame();
	publishFrameStatistics();
}

void CSceneManager::publishFrameStatistics()
{
	Parameters.setAttribute("calls", Stats.CullTests);
	Parameters.setAttribute("culled", Stats.Culled);
	// The counters restart after publishing, so the next frame's figures begin at zero. Since they
	// are shared, registrations made by another manager since the last publish are included in the
	// figures.
	Stats.CullTests = 0;
	Stats.Culled = 0;
}

void CSceneManager::update(f32 timeMs, bool timeOnly)
{
	// The marker replaces the scene time with the engine's clock; any other value is added as a
	// step in milliseconds.
	if (timeMs == FOLLOW_ENGINE_TIMER)
		SceneTime = f32(os::Timer::getTime());
	else
		SceneTime += timeMs;
	// Nodes receive whole milliseconds, while SceneTime keeps the fraction. Two steps of 16.5 from
	// zero give 16 and then 33, so the half is not lost.
	const u32 time = u32(SceneTime);
	if (timeOnly)
		OnUpdateTime(time);
	else
		OnAnimate(time);
}

void CSceneManager::addToDeletionQueue(ISceneNode* node)
{
	if (!node)
		return;
	// The queue's reference guarantees that the node still exists when emptyDeletionQueue reaches
	// it, even if it was removed from the scene earlier.
	node->grab();
	DeletionQueue.push_back(node);
}

void CSceneManager::emptyDeletionQueue()
{
	for (u32 i = 0; i < DeletionQueue.size(); ++i)
	{
		// remove detaches the node from its parent and may give up the parent's reference; the
		// queue's own is dropped afterwards, so the node is not destroyed in the middle of the
		// call. The size is read anew each round, which also covers nodes queued during a removal.
		DeletionQueue[i]->remove();
		DeletionQueue[i]->drop();
	}
	DeletionQueue.clear();
}

// ---- attributes of the root

void CSceneManager::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	// Only these three values are written for the root; deserializeAttributes gives the others
	// fixed values.
	out->addString("Name", Name.c_str());
	out->addInt("Id", ID);
	out->addColorf("AmbientLight", AmbientLight);
}

void CSceneManager::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	setName(in->getAttributeAsString("Name"));
	setID(in->getAttributeAsInt("Id"));
	AmbientLight = in->getAttributeAsColorf("AmbientLight");
	// The root gets an identity transform whatever the file holds, so that it does not shift, turn
	// or scale the scene below it.
	setPosition(core::vector3df(0, 0, 0));
	setRotation(core::quaternion());
	setScale(core::vector3df(1, 1, 1));
	IsVisible = 1;
	AutomaticCulling = EAC_BOX;
	DebugDataVisible = 0;
	setIsDebugObject(false);
	// Must follow the three transform setters, so that the absolute transformation is computed
	// from the reset values.
	updateAbsolutePosition(false);
}
} // namespace scene
} // namespace zaz
