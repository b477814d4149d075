// The particle system node's attributes: its settings, its emitter and its affectors as one flat list.
#include "CParticleSystemSceneNode.h"

#include "CParticleBoxEmitter.h"
#include "CParticleFadeOutAffector.h"
#include "CParticleGravityAffector.h"
#include "CParticlePointEmitter.h"
#include "CParticleSizeAffector.h"
#include "CParticleSpinAffector.h"
#include "IAttributes.h"
#include "zazMath.h"

#include <cstring>

namespace zaz
{
namespace scene
{
const c8* const ParticleEmitterTypeNames[] = {"Point", "AnimatedMesh", "Box", "Cylinder", "Mesh",
                                              "Ring",  "Sphere",       nullptr};
const c8* const ParticleAffectorTypeNames[] = {"None", "Attract", "FadeOut", "Gravity", "Rotate",
                                               "Size", "Spin",    nullptr};

namespace
{
//! The bit of the options' flags that closes the affector list with an "Affector" of kind "None".
const s32 CLOSE_AFFECTOR_LIST = 2;
} // namespace

void CParticleSystemSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IParticleSystemSceneNode::serializeAttributes(out, options);
	if (!out)
		return;
	out->addBool("GlobalParticles", ParticlesAreGlobal);
	out->addFloat("ParticleWidth", ParticleSize.Width);
	out->addFloat("ParticleHeight", ParticleSize.Height);
	// Without an emitter the kind is EPET_COUNT, which has no name and is stored as empty text.
	out->addEnum("Emitter", s32(Emitter ? Emitter->getType() : EPET_COUNT), ParticleEmitterTypeNames);
	if (Emitter)
		Emitter->serializeAttributes(out, options);
	for (const IParticleAffector* affector : AffectorList)
	{
		out->addEnum("Affector", s32(affector->getType()), ParticleAffectorTypeNames);
		affector->serializeAttributes(out, nullptr);
	}
	if (options && (options->Flags & CLOSE_AFFECTOR_LIST))
		out->addEnum("Affector", s32(EPAT_NONE), ParticleAffectorTypeNames);
}

IParticleEmitter* CParticleSystemSceneNode::createEmitterNamed(const c8* kind)
{
	if (!kind)
		return nullptr;
	if (std::strcmp(kind, ParticleEmitterTypeNames[EPET_POINT]) == 0)
		return new CParticlePointEmitter();
	if (std::strcmp(kind, ParticleEmitterTypeNames[EPET_BOX]) == 0)
		return new CParticleBoxEmitter();
	return nullptr;
}

IParticleAffector* CParticleSystemSceneNode::createAffectorNamed(const c8* kind)
{
	if (!kind)
		return nullptr;
	const auto is = [kind](E_PARTICLE_AFFECTOR_TYPE type) {
		return std::strcmp(kind, ParticleAffectorTypeNames[type]) == 0;
	};
	if (is(EPAT_FADE_OUT))
		return new CParticleFadeOutAffector(video::SColor(0, 0, 0, 0), 1000);
	if (is(EPAT_GRAVITY))
		return new CParticleGravityAffector(core::vector3df(0.0f, -0.03f, 0.0f), 1000);
	if (is(EPAT_SIZE))
		return new CParticleSizeAffector(1.0f, 0.0f, 1000, 0);
	if (is(EPAT_SPIN))
		return new CParticleSpinAffector(1000, 0.0f);
	// Attraction and rotation affectors keep no settings in a file: they are not restored.
	return nullptr;
}

void CParticleSystemSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IParticleSystemSceneNode::deserializeAttributes(in, options);
	if (!in)
		return;
	ParticlesAreGlobal = in->getAttributeAsBool("GlobalParticles");
	ParticleSize.Width = in->getAttributeAsFloat("ParticleWidth");
	ParticleSize.Height = in->getAttributeAsFloat("ParticleHeight");

	const s32 emitterIndex = in->findAttribute("Emitter");
	if (emitterIndex < 0)
		return;
	IParticleEmitter* emitter = createEmitterNamed(in->getAttributeAsEnumeration(emitterIndex));
	setEmitter(emitter);
	// The affectors follow the emitter's last attribute, or the "Emitter" entry itself when the emitter
	// is of a kind made elsewhere or writes nothing.
	// Intended: lost data: reading on from index 1 lost every affector of a node whose emitter writes no attributes.
	s32 index = emitterIndex + 1;
	if (emitter)
	{
		const s32 last = emitter->deserializeAttributes(0, in, nullptr);
		if (last >= index)
			index = last + 1;
		emitter->drop();
	}

	removeAllAffectors();
	while (index >= 0 && u32(index) < in->getAttributeCount())
	{
		const c8* name = in->getAttributeName(index);
		if (!name || std::strcmp(name, "Affector") != 0)
			break;
		IParticleAffector* affector = createAffectorNamed(in->getAttributeAsEnumeration(index));
		++index;
		if (!affector)
			continue;
		index = core::max_(affector->deserializeAttributes(index, in, options), index);
		addAffector(affector);
		affector->drop();
	}
}
} // namespace scene
} // namespace zaz
