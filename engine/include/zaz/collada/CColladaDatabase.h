// zaz::collada::CColladaDatabase: a counted handle on one cached binary scene file and the lookups over it.
#ifndef ZAZ_C_COLLADA_DATABASE_H
#define ZAZ_C_COLLADA_DATABASE_H

#include "collada/EAnimationTrackKind.h"
#include "collada/SCollada.h"

namespace zaz
{
namespace io
{
class IReadFile;
} // namespace io
namespace scene
{
class CColladaModularSkinnedMesh;
class CColladaSkinnedMesh;
class IColladaMesh;
class ISceneNode;
} // namespace scene
namespace collada
{
class CCameraSceneNode;
class CAnimationTrack;
class CColladaFactory;
class CColladaMorphingMesh;
class CImage;
class CSceneNodeAnimator;
class CLightSceneNode;
class CMaterial;
class CParticleSystemSceneNode;
class CResFile;
class IRootSceneNode;
namespace particle_system
{
class CForceSceneNode;
} // namespace particle_system

//! A small value, copied freely: each copy holds a reference to the file, so the file stays cached
//! while anything built from it lives. Every record pointer a lookup returns points into the file's
//! image and stays valid while the handle lives; null means "not found" (or a handle without a file).
class CColladaDatabase
{
public:
	//! Libraries that find() searches, by bit, in its order.
	enum E_LIBRARY_MASK
	{
		ELM_ANIMATIONS = 1,
		ELM_ANIMATION_CLIPS = 2,
		ELM_IMAGES = 4,
		ELM_EFFECTS = 8,
		ELM_MATERIALS = 16,
		ELM_GEOMETRIES = 32,
		ELM_CONTROLLERS = 64,
		ELM_VISUAL_SCENES = 128
	};

	// ---- handles

	//! A handle on no file.
	CColladaDatabase() = default;
	//! The cached file of that name, loaded when needed.
	CColladaDatabase(const c8* name, CColladaFactory* factory = nullptr);
	//! The cached file of the read file's name; with keepInMemory a file held in memory is used in place.
	CColladaDatabase(io::IReadFile* file, bool keepInMemory, CColladaFactory* factory = nullptr);
	CColladaDatabase(io::IReadFile* file, CColladaFactory* factory);
	//! The file name resolved against the folder of from's file.
	CColladaDatabase(const CColladaDatabase* from, const c8* name, CColladaFactory* factory = nullptr);
	//! A handle on a file of the cache.
	CColladaDatabase(CResFile* file, CColladaFactory* factory);
	CColladaDatabase(const CColladaDatabase& other);
	CColladaDatabase& operator=(const CColladaDatabase& other);
	//! Lets go of the file; with the cache's auto-unload switch on, the last handle unloads it.
	~CColladaDatabase();

	//! True when the handle has a loaded file.
	bool isValid() const { return ResFile != nullptr; }
	CResFile* getResFile() const { return ResFile; }
	CColladaFactory* getFactory() const { return Factory; }
	//! The factory the construct operations use: the handle's, or DefaultFactory without one.
	CColladaFactory& factory() const;
	SCollada* getRoot() const;

	// ---- accessors

	const c8* getVersion() const;
	res::vector<SAnimationClip>* getAnimationClipLibrary() const;
	SScene* getScene() const;

	// ---- lookups by index: null for an index outside the library

	SAnimation* getAnimation(s32 index) const;
	SAnimationClip* getAnimationClip(s32 index) const;
	SCamera* getCamera(s32 index) const;
	SLight* getLight(s32 index) const;
	SImage* getImage(s32 index) const;
	SEffect* getEffect(s32 index) const;
	SMaterial* getMaterial(s32 index) const;
	SGeometry* getGeometry(s32 index) const;
	SController* getController(s32 index) const;
	SEmitter* getEmitter(s32 index) const;
	SForce* getForce(s32 index) const;
	SVisualScene* getVisualScene(s32 index) const;

	// ---- lookups by id: the first record in library order whose id equals name byte for byte

	SAnimation* getAnimation(const c8* name) const;
	SAnimationClip* getAnimationClip(const c8* name) const;
	SCamera* getCamera(const c8* name) const;
	SLight* getLight(const c8* name) const;
	SImage* getImage(const c8* name) const;
	SEffect* getEffect(const c8* name) const;
	SMaterial* getMaterial(const c8* name) const;
	SGeometry* getGeometry(const c8* name) const;
	SController* getController(const c8* name) const;
	SEmitter* getEmitter(const c8* name) const;
	SForce* getForce(const c8* name) const;
	SVisualScene* getVisualScene(const c8* name) const;

	// ---- other lookups

	//! The material name of file (opened relative to this file's folder through the cache). This
	//! file keeps that one loaded from then on, so the record stays valid as long as this file.
	SMaterial* getMaterial(const c8* file, const c8* name) const;
	//! The material an instance binds: from its file by URL when it names one, else this file's
	//! material at iMaterial; null when there is none.
	SMaterial* getInstanceMaterial(const SInstanceMaterial& instance) const;
	//! The first node of the first visual scene, depth first and pre-order, whose id equals name.
	SNode* getNode(const c8* name) const;
	//! The same search from start (start itself first).
	SNode* getNode(const c8* name, SNode& start) const;
	//! Searches the libraries whose E_LIBRARY_MASK bit is set in mask, in the enum's order; the first
	//! with a record of that id wins: mask becomes that library's bit and the record is returned. With no
	//! match the result is null and mask keeps its value.
	void* find(const c8* name, u32& mask) const;
	//! The first animation whose first channel targets target with a kind that matches type: kinds 1 to
	//! 4 match each other, 5 and 9 match each other, 256 matches every texture-transform kind, any other
	//! kind only itself with reserved0 equal to component.
	SAnimation* getAnimation(const c8* target, SChannel::Type type, u8 component) const;
	SAnimation* getBlendableAnimation(const SChannel* channel) const;
	SAnimation* getBlendableAnimation(const SAnimation* animation) const;

	// ---- default values

	//! Sets value to the address of the unanimated value that a channel of kind type on target
	//! animates, and returns true; false (value null) when the kind has none or the record is missing.
	//! Kind 12 leaves value alone when the node is missing; the texture-transform kinds give a shared
	//! 0 when the effect (or its first diffuse texture) is missing, and true.
	bool getDefaultValue(const c8* target, SChannel::Type type, void** value, s32 component) const;
	bool getDefaultValue(const SChannel* channel, void** value) const;
	bool getDefaultValue(const SAnimation* animation, void** value) const;

	// ---- typed tracks

	//! The shared track object that applies the values of a channel's kind, EATK_NONE for none.
	static E_ANIMATION_TRACK_KIND getAnimationTrackKind(const SChannel* channel);
	static E_ANIMATION_TRACK_KIND getAnimationTrackKind(const SAnimation* animation);

	// ---- resource construction

	//! A new image object (one reference, the caller's); null for a null record.
	CImage* constructImage(const SImage* image, IRootSceneNode* root) const;
	CImage* constructImage(s32 index, IRootSceneNode* root) const;
	CImage* constructImage(const c8* name, IRootSceneNode* root) const;

	//! The static mesh of a mesh geometry; null for a null record or a spline.
	scene::IColladaMesh* constructGeometry(SGeometry* geometry, IRootSceneNode* root) const;
	scene::IColladaMesh* constructGeometry(s32 index, IRootSceneNode* root) const;
	scene::IColladaMesh* constructGeometry(const c8* name, IRootSceneNode* root) const;
	//! The geometry name of file (opened relative to this file's folder), built with DefaultFactory.
	scene::IColladaMesh* constructGeometry(const c8* file, const c8* name, IRootSceneNode* root) const;
	//! The geometry the instance names (from its file when it names one), with the instance's materials
	//! bound to its buffers.
	scene::IColladaMesh* constructGeometry(SInstanceGeometry* instance, IRootSceneNode* root) const;
	//! A skin controller's skinned mesh, handed to root's skins (bound once the scene is built). The skin
	//! gets no skeleton names: the joints are found under the root it is attached to.
	scene::CColladaSkinnedMesh* constructSkin(SController* controller, IRootSceneNode* root) const;
	//! A morph controller's morphing mesh, added to root's morphs.
	CColladaMorphingMesh* constructMorph(SController* controller, IRootSceneNode* root) const;
	//! The modular skin the instance describes; null for a null instance.
	scene::CColladaModularSkinnedMesh* constructModularSkin(SInstanceModularSkin* instance,
	                                                        IRootSceneNode* root) const;
	//! A skin (constructSkin) or a morph (constructMorph) by the controller's type; other kinds give null.
	scene::IColladaMesh* constructController(SController* controller, IRootSceneNode* root) const;
	scene::IColladaMesh* constructController(s32 index, IRootSceneNode* root) const;
	scene::IColladaMesh* constructController(const c8* name, IRootSceneNode* root) const;
	//! The controller the instance names, with the instance's materials bound to its buffers.
	scene::IColladaMesh* constructController(SInstanceController* instance, IRootSceneNode* root) const;
	//! A new runtime material; null for a null record.
	CMaterial* constructMaterial(SMaterial* material, IRootSceneNode* root) const;
	CMaterial* constructMaterial(s32 index, IRootSceneNode* root) const;
	CMaterial* constructMaterial(const c8* name, IRootSceneNode* root) const;
	//! A camera node, appended to root's cameras; null for a null record.
	CCameraSceneNode* constructCamera(SCamera* camera, IRootSceneNode* root) const;
	CCameraSceneNode* constructCamera(s32 index, IRootSceneNode* root) const;
	CCameraSceneNode* constructCamera(const c8* name, IRootSceneNode* root) const;
	//! Always null: scenes build their camera instances from the camera records they name.
	CCameraSceneNode* constructCamera(SInstanceCamera* instance, IRootSceneNode* root) const;
	//! A light node, appended to root's lights; null for a null record.
	CLightSceneNode* constructLight(SLight* light, IRootSceneNode* root) const;
	CLightSceneNode* constructLight(s32 index, IRootSceneNode* root) const;
	CLightSceneNode* constructLight(const c8* name, IRootSceneNode* root) const;
	//! The emitter's particle system, acted on by the force nodes named in forceNames (which may be null);
	//! null for a null record.
	CParticleSystemSceneNode* constructEmitter(SEmitter* emitter, res::vector<res::String>* forceNames,
	                                           IRootSceneNode* root) const;
	CParticleSystemSceneNode* constructEmitter(s32 index, IRootSceneNode* root) const;
	CParticleSystemSceneNode* constructEmitter(const c8* name, IRootSceneNode* root) const;
	//! The particle system of the emitter the instance names, with the instance's force names and bound
	//! materials; null when there is none.
	CParticleSystemSceneNode* constructEmitter(SInstanceEmitter* instance, IRootSceneNode* root) const;
	//! A force node of the record's type (0 gravity, 1 wind, 2 deflector); null for others. Force nodes
	//! join no list of the root.
	particle_system::CForceSceneNode* constructForce(SForce* force, IRootSceneNode* root) const;
	particle_system::CForceSceneNode* constructForce(s32 index, IRootSceneNode* root) const;
	particle_system::CForceSceneNode* constructForce(const c8* name, IRootSceneNode* root) const;
	particle_system::CForceSceneNode* constructForce(SInstanceForce* instance, IRootSceneNode* root) const;

	// ---- scene construction: every result carries one reference, the caller's

	//! The scene's visual scenes below a new root, bound; null without a file.
	scene::ISceneNode* constructScene() const;
	//! constructScene(), and with withAnimator the file's animator added to the built root.
	scene::ISceneNode* constructScene(bool withAnimator) const;
	//! The file's animator over every animation, animated image and the events track; null when the
	//! file has none of them.
	CSceneNodeAnimator* constructAnimator() const;
	//! A new track of the animation's first channel kind; null for a null record, an unknown name or a
	//! kind without a track.
	CAnimationTrack* constructAnimation(SAnimation* animation) const;
	CAnimationTrack* constructAnimation(s32 index) const;
	CAnimationTrack* constructAnimation(const c8* name) const;
	//! A plain node named as the visual scene with its top-level nodes; null for a null record.
	scene::ISceneNode* constructVisualScene(SVisualScene* visualScene, IRootSceneNode* root) const;
	scene::ISceneNode* constructVisualScene(s32 index, IRootSceneNode* root) const;
	scene::ISceneNode* constructVisualScene(const c8* name, IRootSceneNode* root) const;
	//! One node and its subtree: its instances' nodes first, then its children's, in stored order.
	scene::ISceneNode* constructNode(SNode* node, IRootSceneNode* root) const;
	//! The node below a new root, bound; returns the root.
	scene::ISceneNode* constructNode(SNode* node) const;
	scene::ISceneNode* constructNode(const c8* name) const;

	//! One-call builders: open the file through the cache (null when that fails) and build with the
	//! auto-unload switch off, so that the file stays cached for what was built.
	//! The scene with its animator.
	static scene::ISceneNode* constructScene(const c8* name, CColladaFactory* factory);
	static scene::ISceneNode* constructScene(const c8* name, bool withAnimator, CColladaFactory* factory);
	//! The read-file forms without keepInMemory copy the file's image.
	static scene::ISceneNode* constructScene(io::IReadFile* file, bool withAnimator, CColladaFactory* factory);
	static scene::ISceneNode* constructScene(io::IReadFile* file, bool withAnimator, bool keepInMemory,
	                                         CColladaFactory* factory);
	static CSceneNodeAnimator* constructAnimator(const c8* name, CColladaFactory* factory);
	static CSceneNodeAnimator* constructAnimator(io::IReadFile* file, CColladaFactory* factory);
	static CSceneNodeAnimator* constructAnimator(io::IReadFile* file, bool keepInMemory, CColladaFactory* factory);
	//! The node nodeName (searched as getNode does) below a fresh root, bound; null when not found.
	static scene::ISceneNode* constructNode(const c8* file, const c8* nodeName, CColladaFactory* factory);
	static scene::ISceneNode* constructNode(io::IReadFile* file, const c8* nodeName, CColladaFactory* factory);
	static scene::ISceneNode* constructNode(io::IReadFile* file, const c8* nodeName, bool keepInMemory,
	                                        CColladaFactory* factory);

	//! 1 refuses files whose version text differs from the expected one; any other value loads them
	//! with a warning.
	static s32 VersionCheckBehavior;
	//! On: a node with exactly one instance becomes the node built for that instance (no carrier node).
	static bool OptimizeSceneNodes;
	//! The factory of handles made without one.
	static CColladaFactory DefaultFactory;

private:
	scene::ISceneNode* constructInstance(const SInstance& instance, SNode* node, IRootSceneNode* root) const;
	scene::ISceneNode* constructControllerNode(SInstanceController* instance, SNode* node,
	                                          IRootSceneNode* root) const;
	scene::ISceneNode* constructModularSkinNode(SInstanceModularSkin* instance, SNode* node,
	                                           IRootSceneNode* root) const;
	scene::ISceneNode* constructGeometryNode(SInstanceGeometry* instance, SNode* node, IRootSceneNode* root) const;
	void grabFile();
	void releaseFile();

	CResFile* ResFile = nullptr;
	CColladaFactory* Factory = nullptr;
	//! False for a handle made while its file was being destroyed: it neither grabs nor drops.
	bool Holds = false;
};
} // namespace collada
} // namespace zaz

#endif
