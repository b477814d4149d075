// Scene construction of the database: meshes, materials, cameras, lights, forces, nodes, whole scenes and
// their animators.
#include "collada/CColladaDatabase.h"

#include "collada/CAnimationTrack.h"
#include "collada/CCameraSceneNode.h"
#include "collada/CColladaFactory.h"
#include "collada/CColladaMesh.h"
#include "collada/CColladaModularSkinnedMesh.h"
#include "collada/CColladaMorphingMesh.h"
#include "collada/CColladaMeshSceneNode.h"
#include "collada/CColladaSkinnedMesh.h"
#include "collada/CForceSceneNode.h"
#include "collada/CLightSceneNode.h"
#include "collada/CMaterial.h"
#include "collada/CParticleSystemSceneNode.h"
#include "collada/CResFileManager.h"
#include "collada/CRootSceneNode.h"
#include "collada/CSceneNodeAnimator.h"
#include "osPrinter.h"

namespace zaz
{
namespace collada
{
// Turns the records of a loaded file into live scene nodes, meshes, materials and animators. The
// static builders open a temporary handle on the file and call constructScene, constructNode or
// constructAnimator on it; constructScene makes the root, then descends through visual scenes,
// nodes and their instances. Concrete objects mostly come from the factory, and each finished
// child is handed to its parent by adopt. The root is passed down the whole way because skins,
// morphs, cameras and lights are entered in its lists, so onPostLoad has to come after the tree is
// complete.
CColladaFactory CColladaDatabase::DefaultFactory;

namespace
{
//! The id a URL names: the URL without its leading "#".
const c8* idOf(const res::String& url)
{
	const c8* text = url.c_str();
	// An empty URL gives an empty id; otherwise the first character is skipped unseen, so "#lamp"
	// gives "lamp".
	return text[0] ? text + 1 : text;
}

//! Switches the cache's auto-unload off for a builder's life, so that its temporary handles never
//! unload the file mid-build.
class CAutoUnloadPause
{
public:
	// Without a cache there is nothing to pause and Saved is false. Pauses may nest: an inner one
	// saves and restores false, and the outermost brings back the original setting.
	CAutoUnloadPause() : Saved(CResFileManager::s_Inst && CResFileManager::s_Inst->getAutoUnload())
	{
		if (CResFileManager::s_Inst)
			CResFileManager::s_Inst->setAutoUnload(false);
	}
	~CAutoUnloadPause()
	{
		if (CResFileManager::s_Inst)
			CResFileManager::s_Inst->setAutoUnload(Saved);
	}

private:
	bool Saved;
};

//! Adds child below parent, which then holds the only reference.
void adopt(scene::ISceneNode* parent, scene::ISceneNode* child)
{
	if (!child)
		return;
	// The order matters: a new child has one reference, addChild brings it to two and the drop
	// back to one. Dropping first would free the child before the parent had it. A null child,
	// from a record that built nothing, was skipped above.
	parent->addChild(child);
	child->drop();
}

void place(scene::ISceneNode* node, const SNode& record)
{
	// The transform is overwritten whatever the node is, so a camera, light or mesh node that
	// stands in for its record's node takes the record's place in the scene too.
	node->setName(record.name.c_str());
	node->setPosition(core::vector3df(record.position.X, record.position.Y, record.position.Z));
	node->setRotation(core::quaternion(record.rotation.X, record.rotation.Y, record.rotation.Z, record.rotation.W));
	node->setScale(core::vector3df(record.scale.X, record.scale.Y, record.scale.Z));
}
} // namespace

// A handle made without a factory shares the static default one with all other such handles.
CColladaFactory& CColladaDatabase::factory() const { return Factory ? *Factory : DefaultFactory; }

// ---- resources

scene::IColladaMesh* CColladaDatabase::constructGeometry(SGeometry* geometry, IRootSceneNode*) const
{
	// Geometry of another type, or a call on an empty handle, builds nothing.
	if (!geometry || geometry->type != 0 || !ResFile)
		return nullptr;
	return factory().createGeometry(*this, geometry);
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(s32 index, IRootSceneNode* root) const
{
	return constructGeometry(getGeometry(index), root);
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(const c8* name, IRootSceneNode* root) const
{
	return constructGeometry(getGeometry(name), root);
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(const c8* file, const c8* name, IRootSceneNode* root) const
{
	// The pause has to be declared before the second handle. Locals are destroyed in reverse
	// order, so the handle lets go while auto-unload is still off, and the file just opened stays
	// in the cache for the new mesh.
	CAutoUnloadPause pause;
	// The name is resolved against this handle's file, and the mesh is then built by a handle on
	// the other file with the default factory, not with this handle's own.
	const CColladaDatabase other(this, file, &DefaultFactory);
	if (!other.isValid())
	{
		os::Printer::log("File not found", file, ELL_ERROR);
		return nullptr;
	}
	scene::IColladaMesh* mesh = other.constructGeometry(other.getGeometry(name), root);
	// The two failures are logged apart: a file that did not open above, and here a file that did
	// but gave no mesh for that name.
	if (!mesh)
		os::Printer::log("Geometry not found", (core::stringc(file) + " " + name).c_str(), ELL_ERROR);
	return mesh;
}

scene::IColladaMesh* CColladaDatabase::constructGeometry(SInstanceGeometry* instance, IRootSceneNode* root) const
{
	if (!instance)
		return nullptr;
	scene::IColladaMesh* mesh = instance->filename.empty()
	                                ? constructGeometry(getGeometry(idOf(instance->url)), root)
	                                : constructGeometry(instance->filename.c_str(), idOf(instance->url), root);
	if (!mesh)
		return nullptr;
	// Materials are bound by position: bound entry i replaces the material of buffer i, up to the
	// shorter list. With 2 bound materials and 3 buffers, the third buffer keeps what the mesh
	// came with. An entry may name a material in another file, which getInstanceMaterial resolves.
	const res::vector<SInstanceMaterial>& bound = instance->bindMaterial.instanceMaterials;
	for (u32 i = 0; i < bound.size() && i < mesh->m_BufferMaterials.size(); ++i)
		mesh->m_BufferMaterials[i] = getInstanceMaterial(bound[i]);
	return mesh;
}

scene::CColladaSkinnedMesh* CColladaDatabase::constructSkin(SController* controller, IRootSceneNode* root) const
{
	if (!controller)
		return nullptr;
	// The root is optional: without one the skin is built all the same but is entered in no list.
	// constructMorph, constructCamera and constructLight follow the same rule.
	scene::CColladaSkinnedMesh* skin = factory().createSkin(*this, controller, nullptr, root);
	if (skin && root)
		root->addSkinnedMesh(skin);
	return skin;
}

CColladaMorphingMesh* CColladaDatabase::constructMorph(SController* controller, IRootSceneNode* root) const
{
	CColladaMorphingMesh* morph = controller ? factory().createMorph(*this, controller) : nullptr;
	if (morph && root)
		root->m_MorphingMeshs.push_back(morph);
	return morph;
}

scene::CColladaModularSkinnedMesh* CColladaDatabase::constructModularSkin(SInstanceModularSkin* instance,
                                                                          IRootSceneNode* root) const
{
	// Unlike a plain skin, the mesh is not added to the root here; the root goes to the factory
	// instead.
	return instance ? factory().createModularSkin(*this, instance, root) : nullptr;
}

scene::IColladaMesh* CColladaDatabase::constructController(SController* controller, IRootSceneNode* root) const
{
	if (!controller)
		return nullptr;
	if (controller->type == SController::ECT_SKIN)
		return constructSkin(controller, root);
	if (controller->type == SController::ECT_MORPH)
		return constructMorph(controller, root);
	// A controller that is neither a skin nor a morph has no mesh form.
	return nullptr;
}

scene::IColladaMesh* CColladaDatabase::constructController(s32 index, IRootSceneNode* root) const
{
	return constructController(getController(index), root);
}

scene::IColladaMesh* CColladaDatabase::constructController(const c8* name, IRootSceneNode* root) const
{
	return constructController(getController(name), root);
}

scene::IColladaMesh* CColladaDatabase::constructController(SInstanceController* instance, IRootSceneNode* root) const
{
	SController* controller = instance ? getController(idOf(instance->url)) : nullptr;
	scene::IColladaMesh* mesh = controller ? constructController(controller, root) : nullptr;
	if (!mesh)
		return nullptr;
	// This is the same pairing by position as for geometry, but each material is found by its
	// stored index in this file.
	const res::vector<SInstanceMaterial>& bound = instance->bindMaterial.instanceMaterials;
	for (u32 i = 0; i < bound.size() && i < mesh->m_BufferMaterials.size(); ++i)
		mesh->m_BufferMaterials[i] = getMaterial(bound[i].iMaterial);
	return mesh;
}

CMaterial* CColladaDatabase::constructMaterial(SMaterial* material, IRootSceneNode* root) const
{
	return material ? factory().createMaterial(*this, material, root) : nullptr;
}

CMaterial* CColladaDatabase::constructMaterial(s32 index, IRootSceneNode* root) const
{
	return constructMaterial(getMaterial(index), root);
}

CMaterial* CColladaDatabase::constructMaterial(const c8* name, IRootSceneNode* root) const
{
	return constructMaterial(getMaterial(name), root);
}

CCameraSceneNode* CColladaDatabase::constructCamera(SCamera* camera, IRootSceneNode* root) const
{
	// The caller gets the reference of the new camera and must pass it to a parent or drop it; the
	// same goes for the other construct methods that return a new object.
	CCameraSceneNode* node = camera ? factory().createCameraNode(*this, camera) : nullptr;
	if (node && root)
		root->m_Cameras.push_back(node);
	return node;
}

CCameraSceneNode* CColladaDatabase::constructCamera(s32 index, IRootSceneNode* root) const
{
	return constructCamera(getCamera(index), root);
}

CCameraSceneNode* CColladaDatabase::constructCamera(const c8* name, IRootSceneNode* root) const
{
	return constructCamera(getCamera(name), root);
}

CCameraSceneNode* CColladaDatabase::constructCamera(SInstanceCamera*, IRootSceneNode*) const { return nullptr; }

CLightSceneNode* CColladaDatabase::constructLight(SLight* light, IRootSceneNode* root) const
{
	CLightSceneNode* node = light ? factory().createLight(*this, light) : nullptr;
	if (node && root)
		root->m_Lights.push_back(node);
	return node;
}

CLightSceneNode* CColladaDatabase::constructLight(s32 index, IRootSceneNode* root) const
{
	return constructLight(getLight(index), root);
}

CLightSceneNode* CColladaDatabase::constructLight(const c8* name, IRootSceneNode* root) const
{
	return constructLight(getLight(name), root);
}

CParticleSystemSceneNode* CColladaDatabase::constructEmitter(SEmitter* emitter, res::vector<res::String>* forceNames,
                                                             IRootSceneNode* root) const
{
	return emitter ? factory().createParticleSystem(*this, emitter, forceNames, root) : nullptr;
}

CParticleSystemSceneNode* CColladaDatabase::constructEmitter(s32 index, IRootSceneNode* root) const
{
	// Without an instance there are no force names to pass on, hence the null.
	return constructEmitter(getEmitter(index), nullptr, root);
}

CParticleSystemSceneNode* CColladaDatabase::constructEmitter(const c8* name, IRootSceneNode* root) const
{
	return constructEmitter(getEmitter(name), nullptr, root);
}

CParticleSystemSceneNode* CColladaDatabase::constructEmitter(SInstanceEmitter* instance, IRootSceneNode* root) const
{
	// The instance supplies what the emitter record lacks: the names of the forces that act on it
	// and the bound materials.
	SEmitter* emitter = instance ? getEmitter(idOf(instance->url)) : nullptr;
	CParticleSystemSceneNode* system = emitter ? constructEmitter(emitter, &instance->forceNodes, root) : nullptr;
	if (!system)
		return nullptr;
	// Materials are appended in the order they are bound, and the lookup result is pushed without
	// a test, so a failed lookup does not shift the ones after it.
	for (const SInstanceMaterial& bound : instance->bindMaterial.instanceMaterials)
		system->m_StoredMaterials.push_back(getMaterial(bound.iMaterial));
	return system;
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(SForce* force, IRootSceneNode*) const
{
	if (!force)
		return nullptr;
	switch (force->type)
	{
	case 0:
		return factory().createParticleSystemGravityForce(*this, force);
	case 1:
		return factory().createParticleSystemWindForce(*this, force);
	case 2:
		return factory().createParticleSystemDeflectorForce(*this, force);
	// An unknown type yields null, which adopt later skips, so the rest of the scene still builds.
	default:
		return nullptr;
	}
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(s32 index, IRootSceneNode* root) const
{
	return constructForce(getForce(index), root);
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(const c8* name, IRootSceneNode* root) const
{
	return constructForce(getForce(name), root);
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(SInstanceForce* instance,
                                                                   IRootSceneNode* root) const
{
	// The instance adds nothing but the URL, so two instances of one force build two separate
	// nodes from the same record.
	return instance ? constructForce(getForce(idOf(instance->url)), root) : nullptr;
}

// ---- nodes

scene::ISceneNode* CColladaDatabase::constructControllerNode(SInstanceController* instance, SNode* node,
                                                             IRootSceneNode* root) const
{
	// A null instance comes back as a null mesh, so the return below also protects the later read
	// of instance->drawLayer. The node record is read without a test and must not be null.
	scene::IColladaMesh* mesh = constructController(instance, root);
	if (!mesh)
		return nullptr;
	void* userProperty = node->pUserProperty.get();
	scene::CColladaMeshSceneNode* meshNode = mesh->getType() == 2 || mesh->getType() == 3
	                                             ? factory().createSkinNode(*this, mesh, root, userProperty)
	                                             : factory().createMeshNode(*this, mesh, root, userProperty);
	// The builder's reference is dropped before the null test, so the mesh is released even if the
	// factory made no node. A node that was made must hold its own reference by now.
	mesh->drop();
	if (!meshNode)
		return nullptr;
	meshNode->setRenderingLayer(instance->drawLayer);
	meshNode->prepareMaterial();
	meshNode->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
	return meshNode;
}

scene::ISceneNode* CColladaDatabase::constructModularSkinNode(SInstanceModularSkin* instance, SNode* node,
                                                              IRootSceneNode* root) const
{
	scene::CColladaModularSkinnedMesh* mesh = constructModularSkin(instance, root);
	if (!mesh)
		return nullptr;
	scene::CColladaMeshSceneNode* meshNode =
	    factory().createModularSkinNode(*this, mesh, root, node->pUserProperty.get());
	// As with controllers, the new node must already hold the mesh when this reference goes.
	mesh->drop();
	if (!meshNode)
		return nullptr;
	// The stored instance has no draw layer of its own: the default layer.
	meshNode->setRenderingLayer(0);
	meshNode->prepareMaterial();
	meshNode->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
	return meshNode;
}

scene::ISceneNode* CColladaDatabase::constructGeometryNode(SInstanceGeometry* instance, SNode* node,
                                                           IRootSceneNode* root) const
{
	scene::IColladaMesh* mesh = constructGeometry(instance, root);
	// This return also covers a null instance, whose draw layer is read further down.
	if (!mesh)
		return nullptr;
	scene::CColladaMeshSceneNode* meshNode = factory().createMeshNode(*this, mesh, root, node->pUserProperty.get());
	mesh->drop();
	if (!meshNode)
		return nullptr;
	// The culling mode stays as the factory left it, while controller and modular skin nodes are
	// set to culling by frustum and box.
	meshNode->setRenderingLayer(instance->drawLayer);
	meshNode->prepareMaterial();
	return meshNode;
}

scene::ISceneNode* CColladaDatabase::constructInstance(const SInstance& instance, SNode* node,
                                                       IRootSceneNode* root) const
{
	// The type says which of the instance's pointers is meant, and each branch reads just that
	// one. A null pointer or a URL that names no record gives null. Visual scenes have no case
	// here, as constructScene handles them.
	switch (instance.type)
	{
	case SInstance::ITCamera:
		// The URL is resolved here and the record overload does the building, which also enters
		// the camera in the root's list. Lights below go the same way.
		return instance.pCamera.get() ? constructCamera(getCamera(idOf(instance.pCamera.get()->url)), root)
		                              : nullptr;
	case SInstance::ITController:
		return constructControllerNode(instance.pController.get(), node, root);
	case SInstance::ITGeometry:
		return constructGeometryNode(instance.pGeometry.get(), node, root);
	case SInstance::ITLight:
		return instance.pLight.get() ? constructLight(getLight(idOf(instance.pLight.get()->url)), root) : nullptr;
	case SInstance::ITEmitter:
		// A system exists only if pEmitter was not null, so its draw layer can be read without
		// another test.
		if (CParticleSystemSceneNode* system = constructEmitter(instance.pEmitter.get(), root))
		{
			system->setRenderingLayer(instance.pEmitter.get()->drawLayer);
			system->prepareMaterial();
			return system;
		}
		return nullptr;
	case SInstance::ITForce:
		return constructForce(instance.pForce.get(), root);
	case SInstance::ITModularSkin:
		return constructModularSkinNode(instance.pModularSkin.get(), node, root);
	default:
		return nullptr;
	}
}

scene::ISceneNode* CColladaDatabase::constructNode(SNode* node, IRootSceneNode* root) const
{
	if (!node)
		return nullptr;
	// Example: a node with one geometry instance becomes the mesh node itself when
	// OptimizeSceneNodes is on, and a plain node with the mesh node below it when it is off. With
	// 0 or 2 instances the setting makes no difference.
	const bool single = OptimizeSceneNodes && node->instances.size() == 1;
	scene::ISceneNode* built = single ? constructInstance(node->instances[0], node, root) : nullptr;
	if (!built)
	{
		// Also when the single instance built nothing: the node's children still need a parent.
		built = node->pBillboard.get() ? factory().createBillboard(*this, node) : factory().createNode(*this, node);
		// A single instance that failed is not tried a second time. Otherwise each instance
		// becomes a child of the node, and one that builds nothing is left out.
		if (!single)
			for (const SInstance& instance : node->instances)
				adopt(built, constructInstance(instance, node, root));
	}
	// The record's transform goes on the built node alone; instances adopted below it get their
	// place through their parent.
	place(built, *node);
	// The recursion follows the depth of the stored tree. Children hang below whatever was built,
	// so in the single-instance case they may be children of a mesh, light or camera node.
	for (SNode& child : node->children)
		adopt(built, constructNode(&child, root));
	return built;
}

scene::ISceneNode* CColladaDatabase::constructVisualScene(SVisualScene* visualScene, IRootSceneNode* root) const
{
	if (!visualScene)
		return nullptr;
	// A visual scene has no node record, so the factory is given null and must accept it. The new
	// node gets a name but no transform from the file.
	scene::ISceneNode* node = factory().createNode(*this, nullptr);
	node->setName(visualScene->name.c_str());
	for (SNode& top : visualScene->nodes)
		adopt(node, constructNode(&top, root));
	return node;
}

scene::ISceneNode* CColladaDatabase::constructVisualScene(s32 index, IRootSceneNode* root) const
{
	return constructVisualScene(getVisualScene(index), root);
}

scene::ISceneNode* CColladaDatabase::constructVisualScene(const c8* name, IRootSceneNode* root) const
{
	return constructVisualScene(getVisualScene(name), root);
}

scene::ISceneNode* CColladaDatabase::constructScene() const
{
	SCollada* file = getRoot();
	if (!file)
		return nullptr;
	// The root has to exist before the first visual scene is built, because the builders below add
	// to its lists.
	CRootSceneNode* root = factory().createScene(*this);
	for (const SInstance& instance : file->scene.instances)
	{
		// Instances of other types and empty pointers are passed over. A URL that names no visual
		// scene adds nothing either, so the result may be a root without children.
		const SInstanceVisualScene* visualScene =
		    instance.type == SInstance::ITVisualScene ? instance.pVisualScene.get() : nullptr;
		if (visualScene)
			adopt(root, constructVisualScene(getVisualScene(idOf(visualScene->url)), root));
	}
	// This comes last, when the lists and the tree are filled.
	root->onPostLoad();
	return root;
}

scene::ISceneNode* CColladaDatabase::constructScene(bool withAnimator) const
{
	scene::ISceneNode* root = constructScene();
	if (!root || !withAnimator)
		return root;
	// A file without anything to animate still gives its scene, just without an animator.
	if (CSceneNodeAnimator* animator = constructAnimator())
	{
		root->addAnimator(animator);
		// The root keeps the animator from here on, so the builder gives up its own reference.
		animator->drop();
	}
	return root;
}

scene::ISceneNode* CColladaDatabase::constructNode(SNode* node) const
{
	if (!node)
		return nullptr;
	// A single node also gets a root of its own, since the builders need its lists. The caller
	// receives this root; the node asked for is its child.
	CRootSceneNode* root = factory().createScene(*this);
	adopt(root, constructNode(node, root));
	root->onPostLoad();
	return root;
}

// A name that is not found becomes a null record, and the result is null rather than an empty
// root.
scene::ISceneNode* CColladaDatabase::constructNode(const c8* name) const { return constructNode(getNode(name)); }

// ---- animation

namespace
{
//! Gives the animator the track built for animation; the animator then holds the only reference.
void addTrack(CSceneNodeAnimator* animator, CAnimationTrack* track)
{
	if (!track)
		return;
	// The track is added before the drop for the same reason as in adopt. An animation that gave
	// no track is skipped above.
	animator->addAnimationTrack(track);
	track->drop();
}
} // namespace

CAnimationTrack* CColladaDatabase::constructAnimation(SAnimation* animation) const
{
	return animation ? CAnimationTrack::create(*animation) : nullptr;
}

CAnimationTrack* CColladaDatabase::constructAnimation(s32 index) const
{
	return constructAnimation(getAnimation(index));
}

CAnimationTrack* CColladaDatabase::constructAnimation(const c8* name) const
{
	return constructAnimation(getAnimation(name));
}

CSceneNodeAnimator* CColladaDatabase::constructAnimator() const
{
	SCollada* file = getRoot();
	if (!file)
		return nullptr;
	SLibraryAnimations& library = file->libraryAnimations;
	// The count serves the test below only. An image counts when it is an image list and its list
	// is present.
	u32 animatedImages = 0;
	for (const SImage& image : file->libraryImages)
		animatedImages += image.type == SImage::EIT_IMAGE_LIST && image.pIFL.get() ? 1 : 0;
	// An animator is worth making if there is an animation, an image list or an events track; one
	// of the three is enough. A file with an events track alone therefore still gets one.
	if (library.animations.empty() && animatedImages == 0 && !library.eventsTrack.get())
		return nullptr;

	// The animator gets the clip library by reference to the file's own data or a copy, as the
	// factory decides; it is made before the tracks so that they can be added to it.
	CSceneNodeAnimator* animator = factory().createAnimator(*this, file->libraryAnimationClips);
	for (SAnimation& animation : library.animations)
		addTrack(animator, constructAnimation(&animation));
	// The manager is built with the callback and data the animator has at this moment, so it must
	// be created after the animator. Without an events track the manager is set to null
	// explicitly.
	if (const SEventsTrack* events = library.eventsTrack.get())
	{
		CEventsManager* manager =
		    new CEventsManager(events, animator->m_EventsCallback, animator->m_pEventsCallbackData);
		animator->setEventsManager(manager);
		manager->drop();
	}
	else
		animator->setEventsManager(nullptr);
	// Image list tracks follow those of the animation library: with 3 animations and 2 lists, and
	// a track built for each, the lists get the last two places of five.
	for (SImage& image : file->libraryImages)
		if (SImageIFL* list = image.type == SImage::EIT_IMAGE_LIST ? image.pIFL.get() : nullptr)
			addTrack(animator, constructAnimation(&list->animation));
	return animator;
}

// ---- one-call builders

scene::ISceneNode* CColladaDatabase::constructScene(const c8* name, CColladaFactory* factory)
{
	// This short form asks for the animator as well.
	return constructScene(name, true, factory);
}

scene::ISceneNode* CColladaDatabase::constructScene(const c8* name, bool withAnimator, CColladaFactory* factory)
{
	// The pause is declared first so that it outlives the handle below. When the handle lets go on
	// return, auto-unload is still off and the file stays cached for the scene just built.
	CAutoUnloadPause pause;
	const CColladaDatabase database(name, factory);
	// The handle ends with this call, so a node that needs the file later must keep a handle of
	// its own, as CCameraSceneNode does by copying the one it is given. A file that did not load
	// gives null.
	return database.isValid() ? database.constructScene(withAnimator) : nullptr;
}

scene::ISceneNode* CColladaDatabase::constructScene(io::IReadFile* file, bool withAnimator, CColladaFactory* factory)
{
	// The file is not asked to be kept in memory unless the caller uses the longer overload.
	return constructScene(file, withAnimator, false, factory);
}

scene::ISceneNode* CColladaDatabase::constructScene(io::IReadFile* file, bool withAnimator, bool keepInMemory,
                                                   CColladaFactory* factory)
{
	CAutoUnloadPause pause;
	// Both the keep flag and the factory go to the handle: the flag is passed on to the cache's
	// load, the factory is used for all objects built through this handle.
	const CColladaDatabase database(file, keepInMemory, factory);
	return database.isValid() ? database.constructScene(withAnimator) : nullptr;
}

CSceneNodeAnimator* CColladaDatabase::constructAnimator(const c8* name, CColladaFactory* factory)
{
	CAutoUnloadPause pause;
	const CColladaDatabase database(name, factory);
	// Null has two causes here: the file did not load, or it holds nothing to animate.
	return database.isValid() ? database.constructAnimator() : nullptr;
}

CSceneNodeAnimator* CColladaDatabase::constructAnimator(io::IReadFile* file, CColladaFactory* factory)
{
	return constructAnimator(file, false, factory);
}

CSceneNodeAnimator* CColladaDatabase::constructAnimator(io::IReadFile* file, bool keepInMemory,
                                                        CColladaFactory* factory)
{
	// The same order as in constructScene is needed here, pause before handle, because the
	// animator is built from the file's animation records.
	CAutoUnloadPause pause;
	const CColladaDatabase database(file, keepInMemory, factory);
	return database.isValid() ? database.constructAnimator() : nullptr;
}

scene::ISceneNode* CColladaDatabase::constructNode(const c8* file, const c8* nodeName, CColladaFactory* factory)
{
	CAutoUnloadPause pause;
	const CColladaDatabase database(file, factory);
	// The name is searched in the first visual scene, depth first. A missing or null name gives
	// null, while a match gives a new root with that node's whole subtree below it.
	return database.isValid() ? database.constructNode(database.getNode(nodeName)) : nullptr;
}

scene::ISceneNode* CColladaDatabase::constructNode(io::IReadFile* file, const c8* nodeName, CColladaFactory* factory)
{
	return constructNode(file, nodeName, false, factory);
}

scene::ISceneNode* CColladaDatabase::constructNode(io::IReadFile* file, const c8* nodeName, bool keepInMemory,
                                                  CColladaFactory* factory)
{
	// The pause covers the search as well as the build, and ends after the handle has released the
	// file.
	CAutoUnloadPause pause;
	const CColladaDatabase database(file, keepInMemory, factory);
	return database.isValid() ? database.constructNode(database.getNode(nodeName)) : nullptr;
}
} // namespace collada
} // namespace zaz
