// The particle system node: emitter and affectors, the particle step, and the factories of the built-in kinds.
#include "CParticleSystemSceneNode.h"

#include "CParticleAnimatedMeshSceneNodeEmitter.h"
#include "CParticleAttractionAffector.h"
#include "CParticleBoxEmitter.h"
#include "CParticleCylinderEmitter.h"
#include "CParticleFadeOutAffector.h"
#include "CParticleGravityAffector.h"
#include "CParticleMeshEmitter.h"
#include "CParticlePointEmitter.h"
#include "CParticleRingEmitter.h"
#include "CParticleRotationAffector.h"
#include "CParticleSizeAffector.h"
#include "CParticleSphereEmitter.h"
#include "CParticleSpinAffector.h"
#include "IAnimatedMeshSceneNode.h"
#include "osTimer.h"

namespace zaz
{
namespace scene
{
namespace
{
//! x' = x M[0] + y M[4] + z M[8] and so on: the 3 x 3 part of m applied to v.
core::vector3df turned(const core::matrix4& m, const core::vector3df& v)
{
	core::vector3df r = v;
	m.rotateVect(r);
	return r;
}
} // namespace

// Rotation arrives as Euler angles in radians and is kept as a quaternion, which is why clone
// converts it back before calling this. Without the default emitter the node emits nothing until
// setEmitter is given one.
CParticleSystemSceneNode::CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3df& position,
                                                   const core::vector3df& rotation, const core::vector3df& scale)
    : IParticleSystemSceneNode(id, position, quaternionFromEulerRadians(rotation), scale),
      Buffer(new CMeshBuffer<video::S3DVertex>())
{
	// Storage grows in chunks, so that adding particles a few at a time does not reallocate at
	// every step.
	Buffer->Vertices.set_alloc_chunk_count(256);
	Buffer->Indices.set_alloc_chunk_count(256);
	Particles.set_alloc_chunk_count(64);
	if (createDefaultEmitter)
	{
		IParticleEmitter* emitter = new CParticleBoxEmitter();
		setEmitter(emitter);
		// setEmitter has taken a reference of its own, so the one from new is given up here;
		// without this the emitter would never be freed.
		emitter->drop();
	}
}

// Gives up every reference taken by the members: emitter, buffer, affectors, and the node in
// EmitterNodeCopy, which clone fills in when the emitter works from an animated mesh node.
CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
	setEmitter(nullptr);
	if (EmitterNodeCopy)
		EmitterNodeCopy->drop();
	Buffer->drop();
	removeAllAffectors();
}

// The new size reaches the bounding box at the next step that has particles. Drawing uses it for
// the quads unless a size affector is in the list.
void CParticleSystemSceneNode::setParticleSize(const core::dimension2df& size)
{
	ParticleSize = size;
}

void CParticleSystemSceneNode::setEmitter(IParticleEmitter* emitter)
{
	// The new emitter is grabbed before the old one is dropped, so that setting the emitter
	// already in place cannot free it in between. Null simply leaves the node without one.
	if (emitter)
		emitter->grab();
	if (Emitter)
		Emitter->drop();
	Emitter = emitter;
}

// Holds a reference until removeAllAffectors. Affectors act in the order they were added, and one
// added twice is listed twice and acts twice in each step.
void CParticleSystemSceneNode::addAffector(IParticleAffector* affector)
{
	if (!affector)
		return;
	affector->grab();
	AffectorList.push_back(affector);
}

// Drops one reference per entry, matching the grab in addAffector, and clears the list so that no
// dropped pointer stays behind.
void CParticleSystemSceneNode::removeAllAffectors()
{
	for (IParticleAffector* affector : AffectorList)
		affector->drop();
	AffectorList.clear();
}

// ---- the particle step

void CParticleSystemSceneNode::OnAnimate(u32 timeMs)
{
	ISceneNode::OnAnimate(timeMs);
	// The step takes its time from os::Timer, not from timeMs, and is skipped while that timer is
	// stopped, so the particles then neither move nor expire.
	if (!os::Timer::isStopped())
		doParticleSystem(os::Timer::getTime());
}

// Runs one step in a fixed order: emit, let the affectors act, remove and move, then finish the
// bounding box. Affectors must run in the same step as the emission, with the same now, because
// the size and spin affectors draw their variation only when startTime equals now. A velocity they
// change already counts in this step's move.
void CParticleSystemSceneNode::doParticleSystem(u32 now)
{
	// A LastEmitTime of 0 means that no step has run yet. The first call only notes the time, as
	// otherwise everything since the clock's zero would count as elapsed.
	if (LastEmitTime == 0)
	{
		LastEmitTime = now;
		return;
	}
	// Unsigned subtraction stays right when the clock wraps: from 4294967290 to 4 gives 10.
	const u32 elapsed = now - LastEmitTime;
	LastEmitTime = now;

	// A hidden node emits nothing, but its live particles still move and expire below.
	// LastEmitTime has already moved on, so the hidden time is not made up for later.
	if (Emitter && IsVisible && Emitter->getMaxParticlesPerSecond() != 0)
	{
		SParticle* emitted = nullptr;
		// The emitter points emitted at its own storage, and the point emitter reuses that storage
		// each time, so the particles are copied out at once.
		const s32 count = Emitter->emitt(now, elapsed, emitted);
		if (count > 0 && emitted)
			appendEmitted(emitted, u32(count));
	}
	// With nothing alive, the bounding box stays as the last step left it.
	if (Particles.empty())
		return;

	// Affectors change the array in place. Particles that have just expired are still in it, since
	// removal comes afterwards.
	for (IParticleAffector* affector : AffectorList)
		affector->affect(now, Particles.pointer(), Particles.size());

	removeExpiredAndMove(now, elapsed);

	// The box from removeExpiredAndMove covers only the particles' centres, so half the larger
	// side is added all round: a size of 10 by 4 adds 5.
	const f32 half = (ParticleSize.Width > ParticleSize.Height ? ParticleSize.Width : ParticleSize.Height) * 0.5f;
	core::aabbox3df box = Buffer->getBoundingBox();
	box.MinEdge -= core::vector3df(half, half, half);
	box.MaxEdge += core::vector3df(half, half, half);
	if (ParticlesAreGlobal)
	{
		// Global particles have world positions, while the box is kept in the node's own space,
		// hence the inverse. A transformation without one, such as a scale of 0, leaves just the
		// origin.
		core::matrix4 inverse;
		if (AbsoluteTransformation.getInverse(inverse))
			inverse.transformBoxEx(box);
		else
			box.reset(0, 0, 0);
	}
	Buffer->setBoundingBox(box);
}

// Copies new particles in until MAX_LIVE_PARTICLES is reached and discards the rest: with room for
// 10 and 25 emitted, the first 10 are taken.
void CParticleSystemSceneNode::appendEmitted(const SParticle* emitted, u32 count)
{
	const u32 live = Particles.size();
	// Compared before subtracting, because a u32 difference below 0 would wrap to a huge number
	// and lift the limit.
	const u32 room = MAX_LIVE_PARTICLES > live ? MAX_LIVE_PARTICLES - live : 0;
	const u32 taken = count < room ? count : room;
	for (u32 i = 0; i < taken; ++i)
	{
		// The changes go into a copy, so the emitter's own particle keeps its untransformed values
		// for the next emission.
		SParticle particle = emitted[i];
		// A direction takes only the 3 x 3 part, as the node's translation must not bend it. The
		// position takes the whole transformation, but only for global particles, which then stay
		// behind when the node moves.
		particle.startVector = turned(AbsoluteTransformation, particle.startVector);
		if (ParticlesAreGlobal)
			AbsoluteTransformation.transformVect(particle.pos);
		Particles.push_back(particle);
	}
}

// Moves the survivors, closes the gaps left by the others and rebuilds the box around the new
// positions. A particle whose endTime equals now survives this step. Velocity is in units per
// millisecond: 0.03 over 20 ms moves a particle by 0.6.
void CParticleSystemSceneNode::removeExpiredAndMove(u32 now, u32 elapsed)
{
	core::aabbox3df box;
	// The box starts as a single point at the node, in the space the particles use, so it is valid
	// even when none survives.
	box.reset(ParticlesAreGlobal ? AbsoluteTransformation.getTranslation() : core::vector3df(0, 0, 0));
	const f32 milliseconds = f32(elapsed);
	// One pass that keeps the survivors in order: removing many at once costs no more than removing one.
	u32 kept = 0;
	for (u32 i = 0; i < Particles.size(); ++i)
	{
		SParticle& particle = Particles[i];
		if (now > particle.endTime)
			continue;
		particle.pos += particle.vector * milliseconds;
		box.addInternalPoint(particle.pos);
		// Once a particle has gone, kept trails i: if number 1 of 0 to 3 expires, 2 moves to slot
		// 1, 3 to slot 2, and kept ends at 3.
		if (kept != i)
			Particles[kept] = particle;
		++kept;
	}
	Particles.set_used(kept);
	Buffer->setBoundingBox(box);
}

// ---- factories

IParticleAnimatedMeshSceneNodeEmitter* CParticleSystemSceneNode::createAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
    f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
	// As with the other factories below, the object comes back with the reference from new, and
	// the node does not attach it. The caller passes it to setEmitter or addAffector and then
	// drops its own reference.
	return new CParticleAnimatedMeshSceneNodeEmitter(node, useNormalDirection, direction, normalDirectionModifier,
	                                                 mbNumber, everyMeshVertex, minParticlesPerSecond,
	                                                 maxParticlesPerSecond, minStartColor, maxStartColor,
	                                                 lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleBoxEmitter* CParticleSystemSceneNode::createBoxEmitter(const core::aabbox3df& box,
                                                                const core::vector3df& direction,
                                                                u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                                const video::SColor& minStartColor,
                                                                const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                                u32 lifeTimeMax, s32 maxAngleDegrees)
{
	return new CParticleBoxEmitter(box, direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
	                               maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleCylinderEmitter* CParticleSystemSceneNode::createCylinderEmitter(
    const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length, bool outlineOnly,
    const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
    const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
    s32 maxAngleDegrees)
{
	return new CParticleCylinderEmitter(center, radius, normal, length, outlineOnly, direction,
	                                    minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
	                                    lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleMeshEmitter* CParticleSystemSceneNode::createMeshEmitter(
    IMesh* mesh, bool useNormalDirection, const core::vector3df& direction, f32 normalDirectionModifier,
    s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
    const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
    s32 maxAngleDegrees)
{
	return new CParticleMeshEmitter(mesh, useNormalDirection, direction, normalDirectionModifier, mbNumber,
	                                everyMeshVertex, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
	                                maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleEmitter* CParticleSystemSceneNode::createPointEmitter(const core::vector3df& direction,
                                                               u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                                               const video::SColor& minStartColor,
                                                               const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                               u32 lifeTimeMax, s32 maxAngleDegrees)
{
	return new CParticlePointEmitter(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor,
	                                 maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleRingEmitter* CParticleSystemSceneNode::createRingEmitter(const core::vector3df& center, f32 radius,
                                                                  f32 ringThickness, const core::vector3df& direction,
                                                                  u32 minParticlesPerSecond,
                                                                  u32 maxParticlesPerSecond,
                                                                  const video::SColor& minStartColor,
                                                                  const video::SColor& maxStartColor,
                                                                  u32 lifeTimeMin, u32 lifeTimeMax,
                                                                  s32 maxAngleDegrees)
{
	return new CParticleRingEmitter(center, radius, ringThickness, direction, minParticlesPerSecond,
	                                maxParticlesPerSecond, minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax,
	                                maxAngleDegrees);
}

IParticleSphereEmitter* CParticleSystemSceneNode::createSphereEmitter(
    const core::vector3df& center, f32 radius, const core::vector3df& direction, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
{
	return new CParticleSphereEmitter(center, radius, direction, minParticlesPerSecond, maxParticlesPerSecond,
	                                  minStartColor, maxStartColor, lifeTimeMin, lifeTimeMax, maxAngleDegrees);
}

IParticleAttractionAffector* CParticleSystemSceneNode::createAttractionAffector(const core::vector3df& point,
                                                                                f32 speed, bool attract,
                                                                                bool affectX, bool affectY,
                                                                                bool affectZ)
{
	return new CParticleAttractionAffector(point, speed, attract, affectX, affectY, affectZ);
}

IParticleFadeOutAffector* CParticleSystemSceneNode::createFadeOutParticleAffector(const video::SColor& targetColor,
                                                                                  u32 timeNeededToFadeOut)
{
	return new CParticleFadeOutAffector(targetColor, timeNeededToFadeOut);
}

IParticleGravityAffector* CParticleSystemSceneNode::createGravityAffector(const core::vector3df& gravity,
                                                                          u32 timeForceLost)
{
	return new CParticleGravityAffector(gravity, timeForceLost);
}

IParticleRotationAffector* CParticleSystemSceneNode::createRotationAffector(const core::vector3df& speed,
                                                                            const core::vector3df& pivotPoint)
{
	return new CParticleRotationAffector(speed, pivotPoint);
}

// A growTime or fadeTime of 0 switches that phase off.
IParticleSizeAffector* CParticleSystemSceneNode::createSizeAffector(f32 targetSize, f32 variation, u32 growTime,
                                                                    u32 fadeTime)
{
	return new CParticleSizeAffector(targetSize, variation, growTime, fadeTime);
}

// A spinTime of 0 is replaced by 1000 in the affector's constructor.
IParticleSpinAffector* CParticleSystemSceneNode::createSpinAffector(u32 spinTime, f32 variation)
{
	return new CParticleSpinAffector(spinTime, variation);
}

// ---- cloning

ISceneNode* CParticleSystemSceneNode::clone()
{
	// Intended: crash: a system met again while its own copy is being made is left out of the copy of its emitter's node, as a system under the node it emits from otherwise copied that node, the node its children, and so on until the stack overflowed.
	if (BeingCloned)
		return nullptr;
	// Stays set while the emitter's node is copied, which may lead back here. An early return
	// added before the reset would make every later clone of this node return null.
	BeingCloned = true;
	core::vector3df euler;
	Rotation.toEuler(euler);
	// Passing false leaves out the default box emitter, which would otherwise remain in the copy
	// whenever cloneEmitter returns null.
	CParticleSystemSceneNode* copy = new CParticleSystemSceneNode(false, ID, Position, euler, Scale);
	copy->cloneMembers(this);
	copy->Buffer->Material = Buffer->Material;
	// Affectors are shared, not copied: both nodes hold references to the same objects, so a
	// setting changed later shows in both.
	for (IParticleAffector* affector : AffectorList)
		copy->addAffector(affector);
	copy->ParticleSize = ParticleSize;
	// The copy's first step then measures elapsed time from the original's last step, unless the
	// original has not run yet and the value is still 0.
	copy->LastEmitTime = LastEmitTime;
	copy->ParticlesAreGlobal = ParticlesAreGlobal;
	// The cloned emitter node is written straight into the copy's EmitterNodeCopy, so the copy
	// owns that reference and gives it up in its destructor.
	if (IParticleEmitter* emitter = cloneEmitter(copy->EmitterNodeCopy))
	{
		copy->setEmitter(emitter);
		emitter->drop();
	}
	BeingCloned = false;
	return copy;
}

//! A new emitter of the kind and settings of the node's own, or null for none or a kind of the application's.
//! An animated-mesh emitter's copy emits from a copy of its node, handed out in nodeCopy with its reference.
IParticleEmitter* CParticleSystemSceneNode::cloneEmitter(IAnimatedMeshSceneNode*& nodeCopy)
{
	if (!Emitter)
		return nullptr;
	const IParticleEmitter& e = *Emitter;
	// The type selects the case and the cast then confirms the class, as an emitter of the
	// application's own may report a built-in type. A failed cast gives null instead of a wrong
	// copy.
	switch (e.getType())
	{
	case EPET_POINT:
		if (const auto* point = dynamic_cast<const CParticlePointEmitter*>(&e))
			return createPointEmitter(e.getDirection(), e.getMinParticlesPerSecond(), e.getMaxParticlesPerSecond(),
			                          e.getMinStartColor(), e.getMaxStartColor(), point->getMinLifeTime(),
			                          point->getMaxLifeTime(), point->getMaxAngleDegrees());
		return nullptr;
	case EPET_BOX:
		if (const auto* box = dynamic_cast<const CParticleBoxEmitter*>(&e))
			return createBoxEmitter(box->getBox(), e.getDirection(), e.getMinParticlesPerSecond(),
			                        e.getMaxParticlesPerSecond(), e.getMinStartColor(), e.getMaxStartColor(),
			                        box->getMinLifeTime(), box->getMaxLifeTime(), box->getMaxAngleDegrees());
		return nullptr;
	case EPET_CYLINDER:
		if (const auto* c = dynamic_cast<const CParticleCylinderEmitter*>(&e))
			return createCylinderEmitter(c->getCenter(), c->getRadius(), c->getNormal(), c->getLength(),
			                             c->getOutlineOnly(), e.getDirection(), e.getMinParticlesPerSecond(),
			                             e.getMaxParticlesPerSecond(), e.getMinStartColor(), e.getMaxStartColor(),
			                             c->getMinLifeTime(), c->getMaxLifeTime(), c->getMaxAngleDegrees());
		return nullptr;
	case EPET_RING:
		if (const auto* ring = dynamic_cast<const CParticleRingEmitter*>(&e))
			return createRingEmitter(ring->getCenter(), ring->getRadius(), ring->getRingThickness(), e.getDirection(),
			                         e.getMinParticlesPerSecond(), e.getMaxParticlesPerSecond(), e.getMinStartColor(),
			                         e.getMaxStartColor(), ring->getMinLifeTime(), ring->getMaxLifeTime(),
			                         ring->getMaxAngleDegrees());
		return nullptr;
	case EPET_SPHERE:
		if (const auto* sphere = dynamic_cast<const CParticleSphereEmitter*>(&e))
			return createSphereEmitter(sphere->getCenter(), sphere->getRadius(), e.getDirection(),
			                           e.getMinParticlesPerSecond(), e.getMaxParticlesPerSecond(),
			                           e.getMinStartColor(), e.getMaxStartColor(), sphere->getMinLifeTime(),
			                           sphere->getMaxLifeTime(), sphere->getMaxAngleDegrees());
		return nullptr;
	case EPET_MESH:
		// The same mesh pointer is passed on, not a copy of the mesh. The const_cast is there
		// because the factory takes a non-const mesh, while e is const.
		if (const auto* mesh = dynamic_cast<const CParticleMeshEmitter*>(&e))
			return createMeshEmitter(const_cast<IMesh*>(mesh->getMesh()), mesh->getUseNormalDirection(),
			                         e.getDirection(), mesh->getNormalDirectionModifier(), mesh->getMBNumber(),
			                         mesh->getEveryMeshVertex(), e.getMinParticlesPerSecond(),
			                         e.getMaxParticlesPerSecond(), e.getMinStartColor(), e.getMaxStartColor(),
			                         mesh->getMinLifeTime(), mesh->getMaxLifeTime(), mesh->getMaxAngleDegrees());
		return nullptr;
	case EPET_ANIMATED_MESH:
		// Casts Emitter and not the const e, so that the node it yields can be cloned.
		if (auto* animated = dynamic_cast<CParticleAnimatedMeshSceneNodeEmitter*>(Emitter))
		{
			IAnimatedMeshSceneNode* node = animated->getAnimatedMeshSceneNode();
			// If this system lies beneath that node, the clone comes back to this object, where
			// BeingCloned makes it return null.
			ISceneNode* cloned = node ? node->clone() : nullptr;
			// No node, or a clone that returned null, also ends with nodeCopy null. A clone of
			// another class is dropped below, since nothing else holds its reference.
			nodeCopy = dynamic_cast<IAnimatedMeshSceneNode*>(cloned);
			if (cloned && !nodeCopy)
				cloned->drop();
			// nodeCopy may be null here; the emitter is still made and keeps the other settings.
			return createAnimatedMeshSceneNodeEmitter(
			    nodeCopy, animated->getUseNormalDirection(), e.getDirection(),
			    animated->getNormalDirectionModifier(), animated->getMBNumber(), animated->getEveryMeshVertex(),
			    e.getMinParticlesPerSecond(), e.getMaxParticlesPerSecond(), e.getMinStartColor(),
			    e.getMaxStartColor(), animated->getMinLifeTime(), animated->getMaxLifeTime(),
			    animated->getMaxAngleDegrees());
		}
		return nullptr;
	default:
		return nullptr;
	}
}
} // namespace scene
} // namespace zaz
