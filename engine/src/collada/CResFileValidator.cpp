// Bounds, alignment and index checks over every record of a loaded binary scene image.
#include "CResFileValidator.h"

namespace zaz
{
namespace collada
{
namespace
{
//! The bytes one element of a source takes, by its type; 0 for a type the runtime does not know.
u32 sourceElementSize(s32 type)
{
	// The size is that of one counted element, not of a whole value: transforms and matrices are
	// counted in 4-byte words. The result serves source() both as the alignment and as the divisor
	// for the bounds test.
	switch (type)
	{
	case EST_BYTE:
	case EST_UNSIGNED_BYTE:
		return 1;
	case EST_SHORT:
	case EST_UNSIGNED_SHORT:
		return 2;
	case EST_INT:
	case EST_FLOAT:
	case EST_STRING:
	case EST_POINTER:
	case EST_SRT:
	case EST_MATRIX:
		return 4;
	default:
		// Zero makes source() refuse the record, and keeps it from dividing by this value.
		return 0;
	}
}

//! Animated image lists keep their frame count, frame textures and frame names in these sources.
const u32 IMAGE_LIST_SOURCES = 3;
} // namespace

// Addresses are held as integers, so a place outside the image can be compared without forming a
// pointer to it. The limits and the last zero byte are taken here once; after the image has been
// written to, a new validator is needed.
CResFileValidator::CResFileValidator(const u8* image, u32 size)
	: Begin(reinterpret_cast<uintptr_t>(image))
	, End(reinterpret_cast<uintptr_t>(image) + size)
	, TerminatedBefore(reinterpret_cast<uintptr_t>(image))
	// A sound file reaches each of its records about once; sharing beyond the file's size is refused.
	, VisitsLeft(size)
{
	// Searches backwards for the last zero byte. A string starting at or before it must end inside
	// the image, so string() needs one comparison instead of a scan. With the last zero at offset
	// 7, a start at 7 passes and one at 8 fails. Without a zero byte, every string with a non-zero
	// offset fails.
	for (u32 i = size; i-- > 0;)
		if (image[i] == 0)
		{
			TerminatedBefore = Begin + i + 1;
			break;
		}
}

// Follows a stored pointer, giving null both for a zero offset and for a place outside the image.
// Just the first byte is tested here; callers use fits() or a size comparison for the rest of the
// record.
template <class T>
const T* CResFileValidator::target(const res::Ptr<T>& pointer) const
{
	if (!pointer.Offset)
		return nullptr;
	// Offsets count from the pointer field itself and may be negative: a field at image offset 100
	// holding -40 leads to image offset 60.
	const uintptr_t at = reinterpret_cast<uintptr_t>(&pointer) + static_cast<intptr_t>(pointer.Offset);
	if (at < Begin || at >= End)
		return nullptr;
	return reinterpret_cast<const T*>(at);
}

template <class T>
bool CResFileValidator::fits(const T* record, u64 count) const
{
	const uintptr_t at = reinterpret_cast<uintptr_t>(record);
	// An address equal to End gets past this line, but then no bytes are left and the division
	// below allows a count of 0 alone.
	if (!record || at < Begin || at > End || at % alignof(T) != 0)
		return false;
	// Dividing the space left avoids the overflow that multiplying count by the record size could
	// bring. With 100 bytes left and 24-byte records, up to 4 fit.
	return count <= (End - at) / sizeof(T);
}

template <class T>
bool CResFileValidator::optional(const res::Ptr<T>& pointer) const
{
	// The offset is tested, not the target: a non-zero offset leading out of the image gives a
	// null target, and must fail rather than pass as absent.
	return !pointer.Offset || fits(target(pointer));
}

template <class T>
bool CResFileValidator::required(const res::Ptr<T>& pointer) const
{
	return fits(target(pointer));
}

// Proves that the elements lie inside the image, not that their contents are sound; callers walk
// them afterwards. A negative count fails, and an empty array passes whatever its pointer holds.
template <class T>
bool CResFileValidator::array(const res::vector<T>& elements) const
{
	if (elements.m_size < 0)
		return false;
	if (elements.m_size == 0)
		return true;
	return fits(target(elements.m_ptr), static_cast<u64>(elements.m_size));
}

// A resolved link must hit the exact start of an element. With 40-byte elements, a distance of 80
// is element 2 while 84 is refused. The library's own extent must have passed array() before.
template <class T>
bool CResFileValidator::elementOf(const res::Ptr<T>& pointer, const res::vector<T>& library) const
{
	const uintptr_t at = reinterpret_cast<uintptr_t>(target(pointer));
	const uintptr_t first = reinterpret_cast<uintptr_t>(library.begin());
	return at && library.size() && at >= first && (at - first) % sizeof(T) == 0 &&
	       (at - first) / sizeof(T) < library.size();
}

template <class T>
bool CResFileValidator::indexOrElement(s32 index, const res::Ptr<T>& pointer, const res::vector<T>& library,
                                       bool noneAllowed) const
{
	// Before resolution the index counts and the pointer is ignored; afterwards it is the other
	// way round. Absence is written as -1 in the first form and as a zero offset in the second,
	// and passes just where the caller allows it.
	if (Resolved)
		return (noneAllowed && !pointer.Offset) || elementOf(pointer, library);
	return (noneAllowed && index == -1) || library.at(index) != nullptr;
}

// A zero offset is a valid absent string. Any other must start inside the image and no later than
// its last zero byte.
bool CResFileValidator::string(const res::String& text) const
{
	if (!text.ptr.Offset)
		return true;
	const uintptr_t at = reinterpret_cast<uintptr_t>(target(text.ptr));
	return at && at < TerminatedBefore;
}

bool CResFileValidator::strings(const res::vector<res::String>& texts)
{
	// The array's extent is proven and its length paid for before the first element is read.
	if (!array(texts) || !spend(texts.size()))
		return false;
	for (const res::String& text : texts)
		if (!string(text))
			return false;
	return true;
}

bool CResFileValidator::spend(u32 visits)
{
	// Comparing before subtracting keeps the unsigned budget from wrapping. The budget spans the
	// whole validator: an image of 1000 bytes allows 1000 visits in total, however often its
	// records point at the same place.
	if (visits > VisitsLeft)
		return false;
	VisitsLeft -= visits;
	return true;
}

// Tests the extent and alignment of the root record alone. It has to come before check(), which
// reads the root's fields straight away.
const SCollada* CResFileValidator::findRoot(const void* root) const
{
	const SCollada* record = static_cast<const SCollada*>(root);
	return fits(record) ? record : nullptr;
}

// Walks all libraries and the scene, stopping at the first failure. The visit budget is not
// refilled here, so a second call on the same validator goes on with what the first one left.
bool CResFileValidator::check(const SCollada& root, bool resolved)
{
	Resolved = resolved;
	Root = &root;
	// All library extents are proven before any element is visited, because records refer across
	// libraries: an effect looks into the images, a material into the effects and images, a morph
	// into the geometries.
	if (!string(root.version) || !array(root.libraryAnimations.animations) || !array(root.libraryAnimationClips) ||
	    !array(root.libraryCameras) || !array(root.libraryLights) || !array(root.libraryImages) ||
	    !array(root.libraryEffects) || !array(root.libraryMaterials) || !array(root.libraryGeometries) ||
	    !array(root.libraryControllers) || !array(root.libraryEmitters) || !array(root.libraryForces) ||
	    !array(root.libraryVisualScene) || !array(root.scene.instances))
		return false;

	for (const SAnimation& entry : root.libraryAnimations.animations)
		if (!spend(1) || !animation(entry))
			return false;
	// The track is optional, but a non-zero offset must lead to a whole record before it is
	// dereferenced.
	if (root.libraryAnimations.eventsTrack.Offset &&
	    (!required(root.libraryAnimations.eventsTrack) || !eventsTrack(*target(root.libraryAnimations.eventsTrack))))
		return false;
	for (const SAnimationClip& clip : root.libraryAnimationClips)
		if (!spend(1) || !string(clip.id))
			return false;
	for (const SCamera& entry : root.libraryCameras)
		if (!spend(1) || !camera(entry))
			return false;
	for (const SLight& entry : root.libraryLights)
		if (!spend(1) || !light(entry))
			return false;
	for (const SImage& entry : root.libraryImages)
		if (!spend(1) || !image(entry))
			return false;
	for (const SEffect& entry : root.libraryEffects)
		if (!spend(1) || !effect(entry))
			return false;
	for (const SMaterial& entry : root.libraryMaterials)
		if (!spend(1) || !material(entry))
			return false;
	for (const SGeometry& entry : root.libraryGeometries)
		if (!spend(1) || !geometry(entry))
			return false;
	for (const SController& entry : root.libraryControllers)
		if (!spend(1) || !controller(entry))
			return false;
	for (const SEmitter& entry : root.libraryEmitters)
		if (!spend(1) || !emitter(entry))
			return false;
	for (const SForce& entry : root.libraryForces)
		if (!spend(1) || !force(entry))
			return false;
	for (const SVisualScene& scene : root.libraryVisualScene)
	{
		if (!spend(1) || !string(scene.id) || !string(scene.name) || !array(scene.nodes))
			return false;
		// Top nodes start at depth 1. No visit is paid here, since node() pays for itself, as
		// instance() does for the scene's instances below.
		for (const SNode& top : scene.nodes)
			if (!node(top, 1))
				return false;
	}
	for (const SInstance& entry : root.scene.instances)
		if (!instance(entry, 1))
			return false;
	return true;
}

bool CResFileValidator::source(const SSource& entry)
{
	const u32 elementSize = sourceElementSize(entry.type);
	// An unknown type is refused even when the source is empty. The count and pointer are read
	// through bData whatever the element type is.
	if (!elementSize || entry.bData.m_size < 0)
		return false;
	if (entry.bData.m_size == 0)
		return true;
	const u8* first = target(entry.bData.m_ptr);
	const uintptr_t at = reinterpret_cast<uintptr_t>(first);
	// Alignment and space follow the element size: six floats need an address divisible by 4 and
	// 24 bytes up to the end of the image.
	if (!first || at % elementSize != 0 || static_cast<u64>(entry.bData.m_size) > (End - at) / elementSize)
		return false;
	// For strings the words just bounded are themselves stored pointers, so they are followed one
	// by one.
	return entry.type != EST_STRING || strings(entry.sData);
}

bool CResFileValidator::animation(const SAnimation& entry)
{
	if (!string(entry.id) || !array(entry.sources) || !array(entry.samplers) || !array(entry.channels) ||
	    !spend(entry.sources.size() + entry.samplers.size() + entry.channels.size()))
		return false;
	for (const SSource& data : entry.sources)
		if (!source(data))
			return false;
	for (const SSampler& keys : entry.samplers)
		if (!sampler(keys, entry))
			return false;
	for (const SChannel& channel : entry.channels)
		if (!string(channel.source) || !string(channel.target))
			return false;
	if (!entry.pAnimationExtra.Offset)
		return true;
	// A texture transform's defaults are five floats, a colour's one stored colour.
	const SChannel* first = entry.firstChannel();
	const u32 extraSize = first && (first->type & SChannel::CT_EFFECT_TRANSFORM) ? 5 * sizeof(f32) : sizeof(SColor);
	const uintptr_t at = reinterpret_cast<uintptr_t>(target(entry.pAnimationExtra));
	// A non-null target lies before End, so the subtraction cannot wrap.
	return at && at % 4 == 0 && End - at >= extraSize;
}

bool CResFileValidator::sampler(const SSampler& keys, const SAnimation& owner) const
{
	// Key times and values must name a source of the same animation; the two tangents may be
	// absent.
	if (!indexOrElement(keys.iInput, keys.pInput, owner.sources, false) ||
	    !indexOrElement(keys.iOutput, keys.pOutput, owner.sources, false) ||
	    !indexOrElement(keys.iInTangent, keys.pInTangent, owner.sources, true) ||
	    !indexOrElement(keys.iOutTangent, keys.pOutTangent, owner.sources, true))
		return false;
	// Key times are read as 32-bit integers.
	const SSource* times = Resolved ? target(keys.pInput) : owner.sources.at(keys.iInput);
	// The lookup cannot give null here, because the first condition above has already proven the
	// input link in the form that is being read.
	return times->type == EST_INT;
}

bool CResFileValidator::eventsTrack(const SEventsTrack& track)
{
	if (!source(track.times) || !array(track.events) || !spend(track.events.size()))
		return false;
	for (const res::vector<res::String>& names : track.events)
		if (!strings(names))
			return false;
	return true;
}

bool CResFileValidator::image(const SImage& entry)
{
	if (!string(entry.id) || !string(entry.name) || !string(entry.path))
		return false;
	if (!entry.isImageList())
		return true;
	if (!required(entry.pIFL))
		return false;
	const SAnimation& frames = target(entry.pIFL)->animation;
	// The sources are indexed below, so the animation must pass and hold at least three of them
	// first.
	if (!animation(frames) || frames.sources.size() < IMAGE_LIST_SOURCES || frames.samplers.empty())
		return false;
	const SSource& names = frames.sources[2];
	// The number of elements in source 0 sets the file's texture slots, and texture fetching reads
	// one name per slot. Eight frames with seven names are therefore refused, while spare names do
	// no harm.
	return names.type == EST_STRING && names.sData.size() >= frames.sources[0].bData.size();
}

bool CResFileValidator::colorOrTexture(const SCommonColorOrTexture& entry, const SEffect& owner, bool resolvedByCache)
{
	// The kind decides which pointer is followed. A colour or a texture list may be absent, but a
	// kind other than these two fails.
	if (entry.eType == SCommonColorOrTexture::ECT_COLOR)
		return optional(entry.pColor);
	if (entry.eType != SCommonColorOrTexture::ECT_TEXTURE)
		return false;
	if (!entry.pTexture.Offset)
		return true;
	if (!required(entry.pTexture))
		return false;
	const res::vector<STexture>& textures = *target(entry.pTexture);
	if (!array(textures) || !spend(textures.size()))
		return false;
	// The sampler link is tested just for lists the cache resolves; for the others the texture
	// coordinate name is all that is checked.
	for (const STexture& texture : textures)
		if (!string(texture.texcoord) ||
		    (resolvedByCache && !indexOrElement(texture.texture, texture.sampler, owner.samplers, false)))
			return false;
	return true;
}

bool CResFileValidator::effect(const SEffect& entry)
{
	if (!string(entry.id) || !string(entry.name) || !array(entry.samplers) || !array(entry.surfaces) ||
	    !spend(entry.samplers.size() + entry.surfaces.size()))
		return false;
	// Texture lookups go from sampler to surface to image, so both links must name an element and
	// -1 is refused. Surfaces belong to the effect itself, images to the root's library.
	for (const SSampler2D& sampler2D : entry.samplers)
		if (!indexOrElement(sampler2D.surface, sampler2D.pSurface, entry.surfaces, false))
			return false;
	for (const SSurface& surface : entry.surfaces)
		if (!indexOrElement(surface.image, surface.pImage, Root->libraryImages, false))
			return false;
	// The emission list keeps its sampler indices: the cache does not resolve it.
	return colorOrTexture(entry.ambient, entry, true) && colorOrTexture(entry.diffuse, entry, true) &&
	       colorOrTexture(entry.specular, entry, true) && colorOrTexture(entry.reflective, entry, true) &&
	       colorOrTexture(entry.transparent, entry, true) && colorOrTexture(entry.emission, entry, false);
}

bool CResFileValidator::material(const SMaterial& entry)
{
	const SInstanceEffect& effectInstance = entry.instanceEffect;
	if (!string(entry.id) || !string(entry.name) || !string(effectInstance.filename) ||
	    !string(effectInstance.url) || !array(effectInstance.setParams) || !spend(effectInstance.setParams.size()))
		return false;
	for (const SSetParam& parameter : effectInstance.setParams)
		if (!string(parameter.ref))
			return false;
	// A material cannot do without an effect, whereas its diffuse and environment map images may
	// be absent.
	return indexOrElement(effectInstance.effectId, effectInstance.pEffect, Root->libraryEffects, false) &&
	       indexOrElement(entry.iDiffuseSurface, entry.pDiffuseSurface, Root->libraryImages, true) &&
	       indexOrElement(entry.iEnvmapSurface, entry.pEnvmapSurface, Root->libraryImages, true);
}

bool CResFileValidator::geometry(const SGeometry& entry)
{
	if (!string(entry.id) || !string(entry.name))
		return false;
	// Type 0 must carry a mesh. Any other type is checked as a spline, which may be missing.
	if (entry.type == 0)
		return required(entry.pMesh) && mesh(*target(entry.pMesh));
	if (!entry.pSpline.Offset)
		return true;
	return required(entry.pSpline) && source(target(entry.pSpline)->positions);
}

bool CResFileValidator::mesh(const SMesh& entry)
{
	if (entry.bInterleaved)
	{
		if (!required(entry.pInterleaved))
			return false;
		const SMesh::InterleavedData& block = *target(entry.pInterleaved);
		// Negative strides and vertex counts are refused before the multiplication below, where
		// the cast to an unsigned type would turn them into huge values.
		if (!array(block.offsets) || !array(block.types) || !array(block.pScaleOffsets) ||
		    !spend(block.pScaleOffsets.size()) || block.stride < 0 || entry.iInterleaved < 0)
			return false;
		for (const res::Ptr<SMesh::InterleavedData::ScaleAndOffset>& factors : block.pScaleOffsets)
			if (!optional(factors))
				return false;
		// The product is formed in 64 bits, so two large 32-bit factors cannot wrap to a small
		// size. A stride of 32 with 1000 vertices asks for 32000 bytes; a product of 0 lets the
		// data pointer be absent.
		const u64 bytes = static_cast<u64>(block.stride) * static_cast<u64>(entry.iInterleaved);
		if (bytes && (!target(block.data) || !fits(target(block.data), bytes)))
			return false;
	}
	else
	{
		if (!array(entry.pSources) || !spend(entry.pSources.size()))
			return false;
		for (const SSource& data : entry.pSources)
			if (!source(data))
				return false;
	}
	if (!array(entry.meshBuffers) || !spend(entry.meshBuffers.size()))
		return false;
	for (const SMeshBuffer& buffer : entry.meshBuffers)
		if (!string(buffer.material) || !array(buffer.indices))
			return false;
	return true;
}

bool CResFileValidator::controller(const SController& entry)
{
	if (!string(entry.id))
		return false;
	if (entry.type == SController::ECT_SKIN)
	{
		if (!required(entry.pSkin))
			return false;
		const SSkin& skin = *target(entry.pSkin);
		return string(skin.source) && strings(skin.nodes) && array(skin.bindPoses) && array(skin.weights) &&
		       array(skin.vcount) && array(skin.v) && array(skin.jointsBoundingBoxes);
	}
	if (entry.type == SController::ECT_MORPH)
	{
		if (!required(entry.pMorph))
			return false;
		const SMorph& morph = *target(entry.pMorph);
		if (!string(morph.source) || !strings(morph.targets) || !array(morph.iTargets) || !array(morph.weights) ||
		    !spend(morph.iTargets.size()))
			return false;
		// Morph targets must all name a geometry of the root's library; -1 is not accepted.
		for (u32 i = 0; i < morph.iTargets.size(); ++i)
			if (!indexOrElement(morph.iTargets[i], morph.pTargets[i], Root->libraryGeometries, false))
				return false;
	}
	// Other controller kinds are never built, so nothing reads what they point at.
	return true;
}

bool CResFileValidator::camera(const SCamera& entry) const { return string(entry.id) && string(entry.target); }

bool CResFileValidator::light(const SLight& entry) const
{
	if (!string(entry.id) || !string(entry.name))
		return false;
	// Point and spot lights must carry their parameter record. Other types pass on their strings
	// alone.
	if (entry.type == SLight::ELT_POINT)
		return required(entry.pPoint);
	if (entry.type == SLight::ELT_SPOT)
		return required(entry.pSpot);
	return true;
}

bool CResFileValidator::emitter(const SEmitter& entry) const
{
	if (!string(entry.id) || !string(entry.name))
		return false;
	const SShapeElement& shape = entry.shape.shapeElement;
	bool sound = true;
	// The type selects the one shape pointer that is checked. A missing shape record is accepted,
	// and so is an unknown shape type, whose pointers are not followed.
	switch (shape.iType)
	{
	case SShapeElement::EST_BOX: sound = optional(shape.pBox); break;
	case SShapeElement::EST_SPHERE: sound = optional(shape.pSphere); break;
	case SShapeElement::EST_CYLINDER: sound = optional(shape.pCylinder); break;
	case SShapeElement::EST_TARGET: sound = optional(shape.pTarget); break;
	default: break;
	}
	const SDirection& direction = entry.particleMotion.direction;
	// The running result comes first in each condition, so a failure cannot be undone by a later
	// test. It also keeps the target's url from being read unless the pointer before it passed.
	if (direction.type == SDirection::EDT_VARIABLE_VECTOR)
		sound = sound && optional(direction.pVariableVector);
	else if (direction.type == SDirection::EDT_TARGET)
		sound = sound && optional(direction.pDirectionTarget) &&
		        (!direction.pDirectionTarget.Offset || string(target(direction.pDirectionTarget)->url));
	const SAxis& axis = entry.particleSpin.axis;
	if (axis.type == SAxis::EAT_VARIABLE_VECTOR)
		sound = sound && optional(axis.pVariableVector);
	else if (axis.type == SAxis::EAT_TRAVEL_OR_MBLUR_DIR)
		sound = sound && optional(axis.pTravelOrMBlurDir);
	const SParticleType& particle = entry.particleType;
	// The comparison relies on the order of the enumerators: the particle types from standard to
	// instanced geometry share one parameter pointer.
	if (particle.type >= SParticleType::EPT_STANDARD && particle.type <= SParticleType::EPT_INSTANCED_GEOMETRY)
		sound = sound && optional(particle.pStandardParticle);
	return sound;
}

bool CResFileValidator::force(const SForce& entry) const
{
	if (!string(entry.id) || !string(entry.name))
		return false;
	// Gravity, wind and deflector forces must carry their parameters; for other types no parameter
	// pointer is followed.
	switch (entry.type)
	{
	case SForce::EFT_GRAVITY: return required(entry.pGravity);
	case SForce::EFT_WIND: return required(entry.pWind);
	case SForce::EFT_DEFLECTOR: return required(entry.pDeflector);
	default: return true;
	}
}

// Offsets may lead back to a record already being walked. The depth limit ends such a loop before
// the call stack runs out, and the visit budget bounds trees that are wide instead of deep.
bool CResFileValidator::node(const SNode& entry, u32 depth)
{
	if (depth > MAX_DEPTH || !spend(1))
		return false;
	if (!string(entry.id) || !string(entry.name) || !string(entry.sid) || !array(entry.children) ||
	    !array(entry.instances) || !optional(entry.pBillboard) || !optional(entry.pUserPropertyStr))
		return false;
	// Two steps are needed: the pointer to the string record was proven above, and now the text
	// that record points at is.
	if (entry.pUserPropertyStr.Offset && !string(*target(entry.pUserPropertyStr)))
		return false;
	for (const SInstance& carried : entry.instances)
		if (!instance(carried, depth + 1))
			return false;
	for (const SNode& child : entry.children)
		if (!node(child, depth + 1))
			return false;
	return true;
}

bool CResFileValidator::bindMaterial(const SBindMaterial& binding)
{
	if (!array(binding.instanceMaterials) || !spend(binding.instanceMaterials.size()))
		return false;
	for (const SInstanceMaterial& bound : binding.instanceMaterials)
		if (!string(bound.filename) || !string(bound.url))
			return false;
	return true;
}

// Pays for its own visit because it is reached in two ways, from instance() and from a modular
// skin's module list. The controller link may be empty, but if set it must name an element of the
// root's library.
bool CResFileValidator::instanceController(const SInstanceController& entry)
{
	return spend(1) && string(entry.filename) && string(entry.url) &&
	       (!entry.pController.Offset || elementOf(entry.pController, Root->libraryControllers)) &&
	       bindMaterial(entry.bindMaterial) && strings(entry.skeletons);
}

// The type picks the one pointer that is followed. Depth is counted here too, since modular skins
// hold instances that can hold further modular skins.
bool CResFileValidator::instance(const SInstance& entry, u32 depth)
{
	if (depth > MAX_DEPTH || !spend(1))
		return false;
	switch (entry.type)
	{
	case SInstance::ITCamera:
	{
		const SInstanceCamera* record = target(entry.pCamera);
		// fits() also refuses the null that a bad or empty pointer gives, so it must stand before
		// the reads of the record's fields.
		return fits(record) && string(record->filename) && string(record->url);
	}
	case SInstance::ITLight:
	{
		const SInstanceLight* record = target(entry.pLight);
		return fits(record) && string(record->filename) && string(record->url);
	}
	case SInstance::ITController:
		return required(entry.pController) && instanceController(*target(entry.pController));
	case SInstance::ITGeometry:
	{
		const SInstanceGeometry* record = target(entry.pGeometry);
		return fits(record) && string(record->filename) && string(record->url) &&
		       (!record->pGeometry.Offset || elementOf(record->pGeometry, Root->libraryGeometries)) &&
		       bindMaterial(record->bindMaterial);
	}
	case SInstance::ITVisualScene:
	{
		const SInstanceVisualScene* record = target(entry.pVisualScene);
		return fits(record) && string(record->filename) && string(record->url);
	}
	case SInstance::ITEmitter:
	{
		const SInstanceEmitter* record = target(entry.pEmitter);
		return fits(record) && string(record->filename) && string(record->url) &&
		       (!record->pEmitter.Offset || elementOf(record->pEmitter, Root->libraryEmitters)) &&
		       bindMaterial(record->bindMaterial) && strings(record->forceNodes);
	}
	case SInstance::ITForce:
	{
		const SInstanceForce* record = target(entry.pForce);
		return fits(record) && string(record->filename) && string(record->url) &&
		       (!record->pForce.Offset || elementOf(record->pForce, Root->libraryForces));
	}
	case SInstance::ITModularSkin:
	{
		const SInstanceModularSkin* record = target(entry.pModularSkin);
		if (!fits(record) || !array(record->categories) || !array(record->modules))
			return false;
		// Modules inside a category are full instances and recurse one level deeper: a skin at
		// depth 3 checks them at depth 4. The skin's own module list below holds controller
		// instances, which do not nest and need no depth.
		for (const SCategory& category : record->categories)
		{
			if (!spend(1) || !string(category.name) || !string(category.selection) || !array(category.modules))
				return false;
			for (const SInstance& module : category.modules)
				if (!instance(module, depth + 1))
					return false;
		}
		for (const SInstanceController& module : record->modules)
			if (!instanceController(module))
				return false;
		return true;
	}
	default:
		// Animation, node, physics-scene and material instances are never built.
		return true;
	}
}
} // namespace collada
} // namespace zaz
