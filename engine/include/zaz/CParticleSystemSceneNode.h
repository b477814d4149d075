// zaz::scene::CParticleSystemSceneNode: the engine's particle system: emission, ageing, affectors, quads.
#ifndef ZAZ_SCENE_C_PARTICLE_SYSTEM_SCENE_NODE_H
#define ZAZ_SCENE_C_PARTICLE_SYSTEM_SCENE_NODE_H

#include "CMeshBuffer.h"
#include "IParticleSystemSceneNode.h"
#include "S3DVertex.h"
#include "zazArray.h"
#include "zazList.h"

namespace zaz
{
namespace scene
{
//! Steps against the engine timer in OnAnimate and draws every live particle as one quad of its own buffer.
//! At most MAX_LIVE_PARTICLES live at once (16-bit indices); the excess of an emission is dropped.
class CParticleSystemSceneNode : public IParticleSystemSceneNode
{
public:
	//! With createDefaultEmitter, a box emitter of 5 to 10 particles a second rising from a box around the
	//! origin; rotation in Euler radians.
	CParticleSystemSceneNode(bool createDefaultEmitter, s32 id = -1,
	                         const core::vector3df& position = core::vector3df(0, 0, 0),
	                         const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                         const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	~CParticleSystemSceneNode() override;

	void setParticleSize(const core::dimension2df& size = core::dimension2df(5.0f, 5.0f)) override;
	void setParticlesAreGlobal(bool global = true) override { ParticlesAreGlobal = global; }
	IParticleEmitter* getEmitter() override { return Emitter; }
	void setEmitter(IParticleEmitter* emitter) override;
	void addAffector(IParticleAffector* affector) override;
	void removeAllAffectors() override;
	const core::list<IParticleAffector*>& getAffectors() const { return AffectorList; }

	IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(
	    IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
	    f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
	    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
	    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees) override;
	IParticleBoxEmitter* createBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
	                                      u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
	                                      const video::SColor& minStartColor, const video::SColor& maxStartColor,
	                                      u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees) override;
	IParticleCylinderEmitter* createCylinderEmitter(const core::vector3df& center, f32 radius,
	                                                const core::vector3df& normal, f32 length, bool outlineOnly,
	                                                const core::vector3df& direction, u32 minParticlesPerSecond,
	                                                u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	                                                const video::SColor& maxStartColor, u32 lifeTimeMin,
	                                                u32 lifeTimeMax, s32 maxAngleDegrees) override;
	IParticleMeshEmitter* createMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
	                                        f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
	                                        u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
	                                        const video::SColor& minStartColor, const video::SColor& maxStartColor,
	                                        u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees) override;
	IParticleEmitter* createPointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
	                                     u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	                                     const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
	                                     s32 maxAngleDegrees) override;
	IParticleRingEmitter* createRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
	                                        const core::vector3df& direction, u32 minParticlesPerSecond,
	                                        u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	                                        const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
	                                        s32 maxAngleDegrees) override;
	IParticleSphereEmitter* createSphereEmitter(const core::vector3df& center, f32 radius,
	                                            const core::vector3df& direction, u32 minParticlesPerSecond,
	                                            u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	                                            const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
	                                            s32 maxAngleDegrees) override;
	IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed, bool attract,
	                                                      bool affectX, bool affectY, bool affectZ) override;
	IParticleFadeOutAffector* createFadeOutParticleAffector(const video::SColor& targetColor,
	                                                        u32 timeNeededToFadeOut) override;
	IParticleGravityAffector* createGravityAffector(const core::vector3df& gravity, u32 timeForceLost) override;
	IParticleRotationAffector* createRotationAffector(const core::vector3df& speed,
	                                                  const core::vector3df& pivotPoint) override;
	IParticleSizeAffector* createSizeAffector(f32 targetSize, f32 variation, u32 growTime, u32 fadeTime) override;
	IParticleSpinAffector* createSpinAffector(u32 spinTime, f32 variation) override;

	u32 getNumberOfParticles() const override { return Particles.size(); }
	//! The live particles in emission order.
	const SParticle* getParticles() const { return Particles.const_pointer(); }
	void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) override { BillboardType = type; }
	E_PARTICLE_BILLBOARD_TYPE getBillboardType() const { return BillboardType; }
	void setTransparency(f32 transparency) override { Transparency = transparency; }
	f32 getTransparency() const { return Transparency; }

	//! The scene node's animation, then a particle step at the engine timer's time unless it is stopped.
	void OnAnimate(u32 timeMs) override;
	//! One step at timer time now: emission, affectors, ageing and moving, the bounding box.
	void doParticleSystem(u32 now);
	//! Registers for drawing while the node is visible and has live particles.
	void OnRegisterSceneNode() override;
	//! Lays the quads out for the active camera; draws them unless renderData is null.
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return Buffer->getBoundingBox(); }
	video::SMaterial* getMaterial(u32) override { return &Buffer->Material; }
	u32 getMaterialCount() const override { return 1; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_PARTICLE_SYSTEM; }
	//! A copy without particles, sharing the affectors, with a new emitter of the same kind and settings (an
	//! animated-mesh emitter's over a copy of its node, which the copy holds). Null when asked again while this
	//! node's copy is being made: the copy of an emitter's node that holds this system leaves the system out.
	ISceneNode* clone() override;
	//! The vertices of the quads as last laid out, 4 a particle.
	const video::S3DVertex* getQuadVertices() const { return Buffer->Vertices.const_pointer(); }

	//! "GlobalParticles", "ParticleWidth", "ParticleHeight", "Emitter" and its attributes, then each
	//! affector as "Affector" and its attributes (and a closing "Affector" "None" when options' Flags has 2).
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Reads what serializeAttributes writes; only point and box emitters are made from attributes.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	void appendEmitted(const SParticle* emitted, u32 count);
	void removeExpiredAndMove(u32 now, u32 elapsed);
	void growBuffer();
	IParticleEmitter* cloneEmitter(IAnimatedMeshSceneNode*& nodeCopy);
	IParticleEmitter* createEmitterNamed(const c8* kind);
	IParticleAffector* createAffectorNamed(const c8* kind);

	core::list<IParticleAffector*> AffectorList;
	IParticleEmitter* Emitter = nullptr;
	//! The copy of an animated-mesh emitter's node that clone made for this node's emitter, which takes no
	//! reference on it: held until this node goes.
	IAnimatedMeshSceneNode* EmitterNodeCopy = nullptr;
	//! True while clone runs, so that copying the emitter's node, when it holds this system, ends.
	bool BeingCloned = false;
	core::array<SParticle> Particles;
	core::dimension2df ParticleSize{5.0f, 5.0f};
	u32 LastEmitTime = 0;
	CMeshBuffer<video::S3DVertex>* Buffer;
	E_PARTICLE_BILLBOARD_TYPE BillboardType = EPBT_CAMERA_FACING;
	bool ParticlesAreGlobal = true;
	f32 Transparency = 1.0f;
};
} // namespace scene
} // namespace zaz

#endif
