// Database handles on cached binary scene files: their life, the lookups and the default values.
#include "collada/CColladaDatabase.h"

#include "collada/CImage.h"
#include "collada/CResFile.h"
#include "collada/CResFileManager.h"

#include <cstring>

namespace zaz
{
namespace collada
{
// Hands out counted handles on cached scene files and finds records inside them. A constructor
// gets the file from the cache and takes a reference in grabFile; the destructor gives it back in
// releaseFile, which may also unload the file. Lookups start at getRoot and return pointers into
// the loaded file's own data, so a result must not outlive that file. The animation lookups go
// from a channel's target to an animation of the same target, to the address of the target's
// stored value, or to the kind of track that plays the channel.
s32 CColladaDatabase::VersionCheckBehavior = 0;
// Read by constructNode: when true, a node with exactly one instance becomes that instance's own
// scene node instead of a plain node with one child. It is static, so it applies to all handles at
// once.
bool CColladaDatabase::OptimizeSceneNodes = false;

namespace
{
// Two null pointers do not count as equal, so a record without an id never matches a missing name.
// Two empty strings do match.
bool sameText(const c8* a, const c8* b) { return a && b && strcmp(a, b) == 0; }

//! The first record of a library whose id equals name.
template <class T>
T* findById(const res::vector<T>& library, const c8* name)
{
	if (!name)
		return nullptr;
	// The scan is linear and stops at the first match, so a later record with the same id cannot
	// be reached by name. Even a const library yields mutable records, which lets the const
	// getters return non-const pointers.
	for (T& record : library)
		if (sameText(record.id.c_str(), name))
			return &record;
	return nullptr;
}

//! The text after the leading "#" of a URL.
const c8* urlTarget(const res::String& url)
{
	const c8* text = url.c_str();
	// The first character is dropped without being looked at: "#box" gives "box". An empty URL is
	// returned as it is, since text + 1 would point past its terminator.
	return text[0] ? text + 1 : text;
}

SNode* searchNodes(const res::vector<SNode>& nodes, const c8* name, const CColladaDatabase& database)
{
	// Depth first, in turn with getNode(name, start): a node and its whole subtree are tried
	// before its next sibling. With roots A (child C) and B the order is A, C, B, and the first
	// match wins.
	for (SNode& node : nodes)
		if (SNode* found = database.getNode(name, node))
			return found;
	return nullptr;
}

// A range test, so it relies on the position kinds lying together in the enum; a kind inserted
// between CT_POSITION and CT_POSITION_Z would count as a position too.
bool isPositionKind(s32 kind) { return kind >= SChannel::CT_POSITION && kind <= SChannel::CT_POSITION_Z; }
bool isRotationKind(s32 kind) { return kind == SChannel::CT_ROTATION || kind == SChannel::CT_ROTATION_W; }

//! A run of consecutive channel kinds served by consecutive track kinds, or all by one.
struct STrackKindRun
{
	// Both ends belong to the run, so a run for a single kind has the same value in FirstKind and
	// LastKind.
	s32 FirstKind;
	s32 LastKind;
	E_ANIMATION_TRACK_KIND FirstTrack;
	bool Consecutive;
};

// Searched from the top by getAnimationTrackKind, where the first run containing the kind decides.
// In a consecutive run the offset carries over: CT_EFFECT_DIFFUSE + 1 gives EATK_DIFFUSE + 1, so
// both enums must keep the same order inside such a run. In the other runs each kind gets
// FirstTrack itself.
const STrackKindRun TRACK_KIND_RUNS[] = {
	{SChannel::CT_POSITION, SChannel::CT_POSITION_Z, EATK_POSITION, true},
	{SChannel::CT_ROTATION, SChannel::CT_ROTATION, EATK_QUATERNION, false},
	{SChannel::CT_ROTATION_W, SChannel::CT_ROTATION_W, EATK_QUATERNION_ANGLE, false},
	{SChannel::CT_SCALE, SChannel::CT_SCALE, EATK_VECTOR3D, false},
	{SChannel::CT_EMITTER_PARTICLE_DIRECTION, SChannel::CT_EMITTER_PARTICLE_DIRECTION, EATK_VECTOR3D, false},
	{SChannel::CT_EMITTER_PARTICLE_SPIN_AXIS, SChannel::CT_EMITTER_PARTICLE_SPIN_AXIS, EATK_VECTOR3D, false},
	{SChannel::CT_MORPHING_WEIGHT, SChannel::CT_MORPHING_WEIGHT, EATK_WEIGHT, false},
	{SChannel::CT_LIGHT_COLOR, SChannel::CT_LIGHT_COLOR, EATK_LIGHT_COLOR, false},
	{SChannel::CT_VISIBILITY, SChannel::CT_VISIBILITY, EATK_VISIBILITY, false},
	{SChannel::CT_EFFECT_DIFFUSE, SChannel::CT_EFFECT_DIFFUSE_A, EATK_DIFFUSE, true},
	{SChannel::CT_EFFECT_TRANSPARENCY, SChannel::CT_EFFECT_TRANSPARENCY, EATK_TRANSPARENCY, false},
	{SChannel::CT_EMITTER_BIRTH_RATE, SChannel::CT_EMITTER_PARTICLE_SPEED_VARIANCE, EATK_FLOAT, false},
	{SChannel::CT_EMITTER_PARTICLE_DIRECTION_VARIANCE, SChannel::CT_EMITTER_PARTICLE_SPIN_PHASE_VARIANCE, EATK_FLOAT,
	 false},
	{SChannel::CT_EMITTER_PARTICLE_SPIN_AXIS_VARIANCE, SChannel::CT_EMITTER_PARTICLE_ANIMATION_SCALING_DST_VARIANCE,
	 EATK_FLOAT, false},
	{SChannel::CT_EFFECT_AMBIENT, SChannel::CT_EFFECT_AMBIENT_A, EATK_AMBIENT, true},
	{SChannel::CT_EFFECT_SPECULAR, SChannel::CT_EFFECT_SPECULAR_A, EATK_SPECULAR, true},
	{SChannel::CT_EFFECT_EMISSION, SChannel::CT_EFFECT_EMISSION_A, EATK_EMISSION, true},
	{SChannel::CT_EFFECT_TRANSFORM_OFFSET_U, SChannel::CT_EFFECT_TRANSFORM_SCALE_V, EATK_TEXTURE_TRANSFORM, false},
};

//! The default texture transform of an effect that has none: offsets 0, no rotation, scales 1, so a
//! caller may read the five floats of a whole transform.
f32 s_zeroDefault[5] = {0.f, 0.f, 0.f, 1.f, 1.f};

//! The colour of a colour-or-texture entry when it is a colour.
void* colorOf(const SCommonColorOrTexture& entry)
{
	// A texture entry gives null, which getDefaultValue reports as having no default.
	return entry.eType == SCommonColorOrTexture::ECT_COLOR ? entry.pColor.get() : nullptr;
}
} // namespace

// ---- handles

CColladaDatabase::CColladaDatabase(const c8* name, CColladaFactory* factory)
	: ResFile(CResFileManager::s_Inst ? CResFileManager::s_Inst->load(name, false, nullptr) : nullptr)
	, Factory(factory)
{
	// With no cache instance ResFile is null. The handle is then empty: getRoot returns null, and
	// the lookups built on it find nothing.
	grabFile();
}

CColladaDatabase::CColladaDatabase(io::IReadFile* file, bool keepInMemory, CColladaFactory* factory)
	: ResFile(CResFileManager::s_Inst ? CResFileManager::s_Inst->load(file, false, nullptr, keepInMemory) : nullptr)
	, Factory(factory)
{
	grabFile();
}

CColladaDatabase::CColladaDatabase(io::IReadFile* file, CColladaFactory* factory)
	: CColladaDatabase(file, false, factory)
{
}

CColladaDatabase::CColladaDatabase(const CColladaDatabase* from, const c8* name, CColladaFactory* factory)
	: ResFile(from && CResFileManager::s_Inst ? CResFileManager::s_Inst->get(from->ResFile, name, true) : nullptr)
	, Factory(factory)
{
	// The name is looked up by the cache together with the file of the other handle. A null handle
	// gives an empty one.
	grabFile();
}

CColladaDatabase::CColladaDatabase(CResFile* file, CColladaFactory* factory) : ResFile(file), Factory(factory)
{
	// This takes a file directly, without asking the cache for it.
	grabFile();
}

CColladaDatabase::CColladaDatabase(const CColladaDatabase& other) : ResFile(other.ResFile), Factory(other.Factory)
{
	// The copy needs a reference of its own, because each holding handle drops one when it is
	// destroyed.
	grabFile();
}

CColladaDatabase& CColladaDatabase::operator=(const CColladaDatabase& other)
{
	if (this == &other)
		return *this;
	CResFile* previous = ResFile;
	// The flag has to travel with the old file, as grabFile overwrites Holds for the new one.
	const bool previousHeld = Holds;
	ResFile = other.ResFile;
	Factory = other.Factory;
	grabFile();
	// Released after the new grab, so assigning a handle on the same file never lets it go.
	CColladaDatabase released;
	// The temporary takes over the old reference, and its destructor runs the full releaseFile on
	// return, including a possible unload.
	released.ResFile = previous;
	released.Holds = previousHeld;
	return *this;
}

CColladaDatabase::~CColladaDatabase() { releaseFile(); }

void CColladaDatabase::grabFile()
{
	// A file whose count is 0 is used but not held. Holds remembers this, so that releaseFile does
	// not drop a reference that was never taken.
	Holds = ResFile && ResFile->getReferenceCount() > 0;
	if (Holds)
		ResFile->grab();
}

void CColladaDatabase::releaseFile()
{
	if (!ResFile || !Holds)
		return;
	// The count is read before the drop: a file forced out of the cache may be freed by it.
	const s32 remaining = ResFile->getReferenceCount() - 1;
	// The handle is emptied before the drop, so it no longer points at a file that the drop may
	// free. Example: with a count of 2, one for the cache and one for this handle, remaining is 1
	// and the file is unloaded if auto-unload is on. With a count of 3 another holder is left and
	// the file stays.
	CResFile* file = ResFile;
	ResFile = nullptr;
	Holds = false;
	file->drop();
	CResFileManager* cache = CResFileManager::s_Inst;
	// Only the cache holds it now: unload it, unless another file took its name since it was forced out.
	if (remaining == 1 && cache && cache->getAutoUnload())
		cache->unload(file, false);
}

SCollada* CColladaDatabase::getRoot() const { return ResFile ? ResFile->getRoot() : nullptr; }

// ---- accessors

const c8* CColladaDatabase::getVersion() const { return getRoot() ? getRoot()->version.c_str() : nullptr; }

res::vector<SAnimationClip>* CColladaDatabase::getAnimationClipLibrary() const
{
	return getRoot() ? &getRoot()->libraryAnimationClips : nullptr;
}

SScene* CColladaDatabase::getScene() const { return getRoot() ? &getRoot()->scene : nullptr; }

// ---- lookups by index and by id

#define ZAZ_COLLADA_LOOKUPS(Record, getter, library)                                                                   \
	Record* CColladaDatabase::getter(s32 index) const { return getRoot() ? getRoot()->library.at(index) : nullptr; }  \
	Record* CColladaDatabase::getter(const c8* name) const                                                            \
	{                                                                                                                  \
		return getRoot() ? findById(getRoot()->library, name) : nullptr;                                              \
	}

// Each use defines two getters, one by index and one by id, and both return null on an empty
// handle. The last argument is pasted after getRoot()->, so it may be a path through a nested
// member, as here.
ZAZ_COLLADA_LOOKUPS(SAnimation, getAnimation, libraryAnimations.animations)
ZAZ_COLLADA_LOOKUPS(SAnimationClip, getAnimationClip, libraryAnimationClips)
ZAZ_COLLADA_LOOKUPS(SCamera, getCamera, libraryCameras)
ZAZ_COLLADA_LOOKUPS(SLight, getLight, libraryLights)
ZAZ_COLLADA_LOOKUPS(SImage, getImage, libraryImages)
ZAZ_COLLADA_LOOKUPS(SEffect, getEffect, libraryEffects)
ZAZ_COLLADA_LOOKUPS(SMaterial, getMaterial, libraryMaterials)
ZAZ_COLLADA_LOOKUPS(SGeometry, getGeometry, libraryGeometries)
ZAZ_COLLADA_LOOKUPS(SController, getController, libraryControllers)
ZAZ_COLLADA_LOOKUPS(SEmitter, getEmitter, libraryEmitters)
ZAZ_COLLADA_LOOKUPS(SForce, getForce, libraryForces)
ZAZ_COLLADA_LOOKUPS(SVisualScene, getVisualScene, libraryVisualScene)

#undef ZAZ_COLLADA_LOOKUPS

// ---- other lookups

SMaterial* CColladaDatabase::getMaterial(const c8* file, const c8* name) const
{
	CResFileManager* cache = CResFileManager::s_Inst;
	if (!ResFile || !cache)
		return nullptr;
	CResFile* other = cache->get(ResFile, file, true);
	if (!other)
		return nullptr;
	// The result points into the other file, so that file is tied to this one before the pointer
	// is handed out.
	ResFile->keepLoaded(other);
	return findById(other->getRoot()->libraryMaterials, name);
}

SMaterial* CColladaDatabase::getInstanceMaterial(const SInstanceMaterial& instance) const
{
	// A file name decides the route: with one, the material is found by the URL's id in that file;
	// without one, by the stored index in this file, and the URL is not read.
	if (!instance.filename.empty())
		return getMaterial(instance.filename.c_str(), urlTarget(instance.url));
	return getMaterial(instance.iMaterial);
}

SNode* CColladaDatabase::getNode(const c8* name) const
{
	// Nodes are searched in the first visual scene; nodes of further scenes are not found by name.
	const SVisualScene* scene = getVisualScene(0);
	return scene ? searchNodes(scene->nodes, name, *this) : nullptr;
}

SNode* CColladaDatabase::getNode(const c8* name, SNode& start) const
{
	if (sameText(start.id.c_str(), name))
		return &start;
	return searchNodes(start.children, name, *this);
}

void* CColladaDatabase::find(const c8* name, u32& mask) const
{
	const SCollada* root = getRoot();
	if (!root)
		return nullptr;
	// The mask chooses which libraries are searched. If an id occurs in several of them, the
	// earliest entry of this array wins.
	void* const found[] = {
		mask & ELM_ANIMATIONS ? findById(root->libraryAnimations.animations, name) : nullptr,
		mask & ELM_ANIMATION_CLIPS ? findById(root->libraryAnimationClips, name) : nullptr,
		mask & ELM_IMAGES ? findById(root->libraryImages, name) : nullptr,
		mask & ELM_EFFECTS ? findById(root->libraryEffects, name) : nullptr,
		mask & ELM_MATERIALS ? findById(root->libraryMaterials, name) : nullptr,
		mask & ELM_GEOMETRIES ? findById(root->libraryGeometries, name) : nullptr,
		mask & ELM_CONTROLLERS ? findById(root->libraryControllers, name) : nullptr,
		mask & ELM_VISUAL_SCENES ? findById(root->libraryVisualScene, name) : nullptr,
	};
	for (u32 i = 0; i < sizeof(found) / sizeof(found[0]); ++i)
		if (found[i])
		{
			// The mask is also an output that tells the caller which type the void pointer has.
			// The array order must therefore follow the ELM_ bits: a hit in found[5], the
			// geometries, sets it to 1 << 5 = 32. When nothing is found the mask keeps its input
			// value.
			mask = 1u << i;
			return found[i];
		}
	return nullptr;
}

SAnimation* CColladaDatabase::getAnimation(const c8* target, SChannel::Type type, u8 component) const
{
	const SCollada* root = getRoot();
	if (!root || !target)
		return nullptr;
	for (SAnimation& animation : root->libraryAnimations.animations)
	{
		// An animation is judged by its first channel alone; one without channels is skipped.
		const SChannel* channel = animation.firstChannel();
		if (!channel || !sameText(channel->target.c_str(), target))
			continue;
		const s32 kind = channel->type;
		// Position kinds match each other, as do the two rotation kinds: a request for
		// CT_POSITION_Z accepts an animation of CT_POSITION. CT_EFFECT_TRANSFORM accepts a kind
		// that shares a bit with it. The component is compared in the last case only, where the
		// kind must be equal as well.
		bool matches;
		if (isPositionKind(type))
			matches = isPositionKind(kind);
		else if (isRotationKind(type))
			matches = isRotationKind(kind);
		else if (type == SChannel::CT_EFFECT_TRANSFORM)
			matches = (kind & SChannel::CT_EFFECT_TRANSFORM) != 0;
		else
			matches = kind == type && channel->reserved0 == component;
		if (matches)
			return &animation;
	}
	return nullptr;
}

SAnimation* CColladaDatabase::getBlendableAnimation(const SChannel* channel) const
{
	if (!channel)
		return nullptr;
	return getAnimation(channel->target.c_str(), static_cast<SChannel::Type>(channel->type), channel->reserved0);
}

SAnimation* CColladaDatabase::getBlendableAnimation(const SAnimation* animation) const
{
	return animation ? getBlendableAnimation(animation->firstChannel()) : nullptr;
}

// ---- default values

bool CColladaDatabase::getDefaultValue(const c8* target, SChannel::Type type, void** value, s32 component) const
{
	// The result is an address inside the loaded file, not a copy, and its type depends on the
	// kind. For a morph the component picks the weight; the other kinds do not use it.
	const s32 kind = type;
	void* address = nullptr;
	if (kind >= SChannel::CT_EFFECT_TRANSFORM_OFFSET_U && kind <= SChannel::CT_EFFECT_TRANSFORM_SCALE_V)
	{
		const SEffect* effect = getEffect(target);
		// Intended: crash: an effect whose diffuse entry is a colour had the colour read as a texture list; it, and an empty texture list, give the shared default too.
		const res::vector<STexture>* textures =
		    effect && effect->diffuse.isTexture() ? effect->diffuse.pTexture.get() : nullptr;
		*value = textures && !textures->empty() ? &(*textures)[0].offsetU : s_zeroDefault;
		// This branch succeeds even when no effect has the target's id, because the shared default
		// then stands in. That array serves all callers, so they must not write through the
		// pointer.
		return true;
	}
	if (kind == SChannel::CT_SCALE_Y)
	{
		SNode* node = getNode(target);
		if (!node)
			return false;
		*value = &node->scale.Y;
		return true;
	}
	if ((kind >= SChannel::CT_POSITION && kind <= SChannel::CT_ROTATION) || kind == SChannel::CT_ROTATION_W ||
	    kind == SChannel::CT_SCALE || kind == SChannel::CT_SCALE_X || kind == SChannel::CT_SCALE_Z ||
	    kind == SChannel::CT_VISIBILITY)
	{
		if (SNode* node = getNode(target))
		{
			// A request for one position component still gets the address of the whole position,
			// and the rotation kinds share the whole rotation. CT_SCALE and CT_SCALE_X both end in
			// the last branch with the whole scale.
			if (isPositionKind(kind))
				address = &node->position;
			else if (isRotationKind(kind))
				address = &node->rotation;
			else if (kind == SChannel::CT_SCALE_Z)
				address = &node->scale.Z;
			else if (kind == SChannel::CT_VISIBILITY)
				address = &node->visibility;
			else
				address = &node->scale;
		}
	}
	else if (kind == SChannel::CT_MORPHING_WEIGHT)
	{
		const SController* controller = getController(target);
		// The type is tested first, as pMorph is dereferenced without a null check.
		if (controller && controller->type == SController::ECT_MORPH)
			address = controller->pMorph.get()->weights.at(component);
	}
	else if (kind == SChannel::CT_LIGHT_COLOR)
	{
		if (SLight* light = getLight(target))
			address = &light->color;
	}
	else if (const SEffect* effect = getEffect(target))
	{
		if (kind >= SChannel::CT_EFFECT_DIFFUSE && kind <= SChannel::CT_EFFECT_DIFFUSE_A)
			address = colorOf(effect->diffuse);
		else if (kind == SChannel::CT_EFFECT_TRANSPARENCY)
			address = const_cast<f32*>(&effect->transparency);
		else if (kind >= SChannel::CT_EFFECT_AMBIENT && kind <= SChannel::CT_EFFECT_AMBIENT_A)
			address = colorOf(effect->ambient);
		else if (kind >= SChannel::CT_EFFECT_SPECULAR && kind <= SChannel::CT_EFFECT_SPECULAR_A)
			address = colorOf(effect->specular);
	}
	*value = address;
	// A missing record, a texture where a colour is wanted, or a kind without a branch above has
	// left the address null and counts as failure.
	return address != nullptr;
}

bool CColladaDatabase::getDefaultValue(const SChannel* channel, void** value) const
{
	if (!channel)
	{
		*value = nullptr;
		return false;
	}
	return getDefaultValue(channel->target.c_str(), static_cast<SChannel::Type>(channel->type), value,
	                       channel->reserved0);
}

bool CColladaDatabase::getDefaultValue(const SAnimation* animation, void** value) const
{
	// An animation that is null or has no channel reaches the channel overload as null, which
	// clears the value and returns false.
	return getDefaultValue(animation ? animation->firstChannel() : nullptr, value);
}

// ---- typed tracks

E_ANIMATION_TRACK_KIND CColladaDatabase::getAnimationTrackKind(const SChannel* channel)
{
	if (!channel)
		return EATK_NONE;
	for (const STrackKindRun& run : TRACK_KIND_RUNS)
		if (channel->type >= run.FirstKind && channel->type <= run.LastKind)
			return static_cast<E_ANIMATION_TRACK_KIND>(run.FirstTrack +
			                                           (run.Consecutive ? channel->type - run.FirstKind : 0));
	return EATK_NONE;
}

E_ANIMATION_TRACK_KIND CColladaDatabase::getAnimationTrackKind(const SAnimation* animation)
{
	return animation ? getAnimationTrackKind(animation->firstChannel()) : EATK_NONE;
}

// ---- resource construction

CImage* CColladaDatabase::constructImage(const SImage* image, IRootSceneNode*) const
{
	// The caller receives the new image and its reference. An empty handle builds none, since the
	// image is given this handle to work with.
	return image && ResFile ? new CImage(*this, image) : nullptr;
}

CImage* CColladaDatabase::constructImage(s32 index, IRootSceneNode* root) const
{
	return constructImage(getImage(index), root);
}

CImage* CColladaDatabase::constructImage(const c8* name, IRootSceneNode* root) const
{
	return constructImage(getImage(name), root);
}

} // namespace collada
} // namespace zaz
