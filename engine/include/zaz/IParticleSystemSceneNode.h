// zaz::scene::IParticleSystemSceneNode: a node of live particles with one emitter and a list of affectors.
#ifndef ZAZ_I_PARTICLE_SYSTEM_SCENE_NODE_H
#define ZAZ_I_PARTICLE_SYSTEM_SCENE_NODE_H

#include "IParticleAffector.h"
#include "IParticleEmitter.h"
#include "ISceneNode.h"
#include "aabbox3d.h"
#include "dimension2d.h"

namespace zaz
{
namespace scene
{
class IAnimatedMeshSceneNode;
class IMesh;
class IParticleAnimatedMeshSceneNodeEmitter;
class IParticleAttractionAffector;
class IParticleBoxEmitter;
class IParticleCylinderEmitter;
class IParticleFadeOutAffector;
class IParticleGravityAffector;
class IParticleMeshEmitter;
class IParticleRingEmitter;
class IParticleRotationAffector;
class IParticleSizeAffector;
class IParticleSphereEmitter;
class IParticleSpinAffector;

//! How the particles' quads are turned.
enum E_PARTICLE_BILLBOARD_TYPE
{
	//! Facing the camera.
	EPBT_CAMERA_FACING = 0,
	//! Lying across the camera's up vector.
	EPBT_UP_VECTOR_FACING,
	EPBT_COUNT
};

class IParticleSystemSceneNode : public ISceneNode
{
public:
	using ISceneNode::ISceneNode;

	// Settings.

	//! The size of every quad while no size affector is attached.
	virtual void setParticleSize(const core::dimension2df& size = core::dimension2df(5.0f, 5.0f)) = 0;
	//! Particles live in world space (true) or in the node's space (false).
	virtual void setParticlesAreGlobal(bool global = true) = 0;
	//! The emitter, not grabbed for the caller; null when there is none.
	virtual IParticleEmitter* getEmitter() = 0;
	//! Grabs emitter (null: none) and lets the previous one go.
	virtual void setEmitter(IParticleEmitter* emitter) = 0;
	//! Grabs affector and appends it; null is ignored. One affector may serve several nodes.
	virtual void addAffector(IParticleAffector* affector) = 0;
	virtual void removeAllAffectors() = 0;

	// Factories: each returns a new object with one reference for the caller and changes nothing here.
	// Colours go from a minimum to a maximum start colour; life times are in milliseconds; the maximum
	// angle is the start velocity's largest deviation in degrees.

	virtual IParticleAnimatedMeshSceneNodeEmitter* createAnimatedMeshSceneNodeEmitter(
	    IAnimatedMeshSceneNode* node, bool useNormalDirection = true,
	    const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), f32 normalDirectionModifier = 100.0f,
	    s32 mbNumber = -1, bool everyMeshVertex = false, u32 minParticlesPerSecond = 5,
	    u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
	    const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
	    u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	virtual IParticleBoxEmitter* createBoxEmitter(
	    const core::aabbox3df& box = core::aabbox3df(-10, 0, -10, 5, 30, 10),
	    const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
	    u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
	    const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
	    u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	virtual IParticleCylinderEmitter* createCylinderEmitter(
	    const core::vector3df& center, f32 radius, const core::vector3df& normal, f32 length,
	    bool outlineOnly = false, const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
	    u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
	    const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
	    const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
	    u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	virtual IParticleMeshEmitter* createMeshEmitter(
	    IMesh* mesh, bool useNormalDirection = true,
	    const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), f32 normalDirectionModifier = 100.0f,
	    s32 mbNumber = -1, bool everyMeshVertex = false, u32 minParticlesPerSecond = 5,
	    u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
	    const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
	    u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	virtual IParticleEmitter* createPointEmitter(
	    const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
	    u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
	    const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
	    u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	virtual IParticleRingEmitter* createRingEmitter(
	    const core::vector3df& center, f32 radius, f32 ringThickness,
	    const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
	    u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
	    const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
	    u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	virtual IParticleSphereEmitter* createSphereEmitter(
	    const core::vector3df& center, f32 radius,
	    const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f), u32 minParticlesPerSecond = 5,
	    u32 maxParticlesPerSecond = 10, const video::SColor& minStartColor = video::SColor(255, 0, 0, 0),
	    const video::SColor& maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
	    u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0) = 0;
	//! speed: distance per second.
	virtual IParticleAttractionAffector* createAttractionAffector(const core::vector3df& point, f32 speed = 1.0f,
	                                                              bool attract = true, bool affectX = true,
	                                                              bool affectY = true, bool affectZ = true) = 0;
	virtual IParticleFadeOutAffector* createFadeOutParticleAffector(
	    const video::SColor& targetColor = video::SColor(0, 0, 0, 0), u32 timeNeededToFadeOut = 1000) = 0;
	//! gravity: units per millisecond, reached timeForceLost milliseconds after emission.
	virtual IParticleGravityAffector* createGravityAffector(
	    const core::vector3df& gravity = core::vector3df(0.0f, -0.03f, 0.0f), u32 timeForceLost = 1000) = 0;
	//! speed: degrees per second about each axis.
	virtual IParticleRotationAffector* createRotationAffector(
	    const core::vector3df& speed = core::vector3df(5.0f, 5.0f, 5.0f),
	    const core::vector3df& pivotPoint = core::vector3df(0, 0, 0)) = 0;
	virtual IParticleSizeAffector* createSizeAffector(f32 targetSize = 1.0f, f32 variation = 0.0f,
	                                                  u32 growTime = 1000, u32 fadeTime = 0) = 0;
	virtual IParticleSpinAffector* createSpinAffector(u32 spinTime = 1000, f32 variation = 0.0f) = 0;

	virtual u32 getNumberOfParticles() const = 0;
	virtual void setBillboardType(E_PARTICLE_BILLBOARD_TYPE type) = 0;
	//! Below 1, drawn colours are pulled towards the fade-out affector's target colour (1 - transparency).
	virtual void setTransparency(f32 transparency) = 0;
};
} // namespace scene
} // namespace zaz

#endif
