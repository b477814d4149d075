// Binary scene records of cameras, lights, particle emitters and forces.
#ifndef ZAZ_S_COLLADA_OBJECTS_H
#define ZAZ_S_COLLADA_OBJECTS_H

#include "collada/SColladaCommon.h"

#include <cstddef>

namespace zaz
{
namespace collada
{
//! A camera (28 bytes); `target` is "#" and the id of the node it aims at, or empty.
struct SCamera
{
	// Once relocated, a stored reference counts from its own address, so a record copied elsewhere
	// would resolve its strings to wrong bytes. Use the records in place, by pointer or reference.
	res::String id;
	s32 orthographic;
	// Both names read the same four bytes at offset 8, so look at `orthographic` before giving the
	// value a meaning.
	union
	{
		f32 xfov;
		f32 xmag;
	};
	f32 aspectRatio;
	f32 znear;
	f32 zfar;
	res::String target;
};

struct SPointLight
{
	f32 constantAttenuation;
	f32 linearAttenuation;
	f32 quadraticAttenuation;
};

// Starts with the same three floats as SPointLight and adds two for the falloff, hence 20 bytes
// against 12.
struct SSpotLight
{
	f32 constantAttenuation;
	f32 linearAttenuation;
	f32 quadraticAttenuation;
	f32 falloffAngle;
	f32 falloffExponent;
};

//! A light (24 bytes): `type` 0 ambient, 1 point, 2 spot, 3 directional.
struct SLight
{
	enum E_Type
	{
		ELT_AMBIENT = 0,
		ELT_POINT = 1,
		ELT_SPOT = 2,
		ELT_DIRECTIONAL = 3
	};
	res::String id;
	res::String name;
	s32 type;
	SColor color;
	f32 intensity;
	// Only types 1 and 2 have a member here; check `type` before following the word.
	union
	{
		res::Ptr<SPointLight> pPoint;
		res::Ptr<SSpotLight> pSpot;
	};
};

// Emitter parts. The selector values are this runtime's own: nothing but the emitter's id is read yet.
struct SBox
{
	f32 length, width, height;
};
struct SSphere
{
	f32 radius;
};
struct SCylinder
{
	f32 radius, height;
};
struct STarget
{
	u8 unused;
};

// A tagged reference: `iType` tells which union member is meant. The shapes differ in size (a box
// takes 12 bytes, a sphere 4), but behind a pointer the element stays at 8.
struct SShapeElement
{
	enum E_Type
	{
		EST_BOX = 0,
		EST_SPHERE = 1,
		EST_CYLINDER = 2,
		EST_TARGET = 3
	};
	s32 iType;
	union
	{
		res::Ptr<SBox> pBox;
		res::Ptr<SSphere> pSphere;
		res::Ptr<SCylinder> pCylinder;
		res::Ptr<STarget> pTarget;
	};
};

struct SShape
{
	SShapeElement shapeElement;
};

struct SEmission
{
	f32 emitStart;
	f32 emitStop;
	s32 maxParticles;
	f32 displayUntil;
	f32 birthRate;
};

struct SRandomization
{
	s32 seed;
};

struct SParticleLife
{
	f32 life, lifeVariance;
};

struct SParticleSize
{
	f32 size, sizeVariance, sizeGrowFor, sizeFadeFor;
};

// Used by both SDirection and SAxis, so a change to its 16 bytes affects particle motion and spin
// alike.
struct SVariableVector
{
	SVector3 vector;
	f32 variance;
};

struct SDirectionTarget
{
	res::String url;
	f32 variance;
};

struct SDirection
{
	enum E_Type
	{
		EDT_VARIABLE_VECTOR = 0,
		EDT_TARGET = 1
	};
	// Read this before the union: 0 leads to a vector with a variance, 1 to a target given by url.
	s32 type;
	union
	{
		res::Ptr<SVariableVector> pVariableVector;
		res::Ptr<SDirectionTarget> pDirectionTarget;
	};
};

struct SParticleMotion
{
	f32 speed, speedVariance;
	SDirection direction;
};

struct SStandardParticle
{
	s32 type;
};
struct SMetaParticle
{
	res::Ptr<void> to_be_determined;
};
struct SInstancedGeometryParticle
{
	res::Ptr<void> to_be_determined;
};

struct SParticleType
{
	enum E_Type
	{
		EPT_STANDARD = 0,
		EPT_META = 1,
		EPT_INSTANCED_GEOMETRY = 2
	};
	s32 type;
	union
	{
		res::Ptr<SStandardParticle> pStandardParticle;
		res::Ptr<SMetaParticle> pMetaParticle;
		res::Ptr<SInstancedGeometryParticle> pInstancedGeometryParticle;
	};
};

struct SParticleAnimationOffset
{
	enum E_METHOD
	{
		EM_NONE = 0,
		EM_BIRTH = 1
	};
	s32 method;
	f32 offset, offsetVariance;
};

struct SParticleAnimationScaling
{
	enum E_METHOD
	{
		EM_NONE = 0,
		EM_LIFE = 1
	};
	s32 method;
	f32 srcLength, srcVariance, dstMultiplier, dstVariance;
};

struct STravelOrMBlurDir
{
	f32 stretch;
};

// Embedded by value in SParticleSpin, where its tag and pointer are the last 8 of 24 bytes.
struct SAxis
{
	enum E_Type
	{
		EAT_VARIABLE_VECTOR = 0,
		EAT_TRAVEL_OR_MBLUR_DIR = 1
	};
	s32 type;
	union
	{
		res::Ptr<SVariableVector> pVariableVector;
		res::Ptr<STravelOrMBlurDir> pTravelOrMBlurDir;
	};
};

struct SParticleSpin
{
	f32 time, timeVariance, phase, phaseVariance;
	SAxis axis;
};

//! A particle emitter (144 bytes).
struct SEmitter
{
	res::String id;
	res::String name;
	// From here on the parts lie inline, one after another, so growing one shifts those behind it.
	// Only the variants inside them (shape, direction, particle type, axis) sit behind pointers.
	SShape shape;
	SEmission emission;
	SRandomization randomization;
	SParticleLife particleLife;
	SParticleSize particleSize;
	SParticleMotion particleMotion;
	SParticleType particleType;
	SParticleAnimationOffset particleAnimationOffset;
	SParticleAnimationScaling particleAnimationScaling;
	SParticleSpin particleSpin;
};

struct SGravity
{
	f32 strength, decay;
	s32 type;
};

struct SWind
{
	f32 strength, decay;
	s32 type;
	f32 turbulence, frequency, scale;
};

struct SDeflector
{
	f32 bounce, variation, chaos, friction, inheritVelocity, width, height;
};

//! A force (16 bytes): `type` 0 gravity, 1 wind, 2 deflector; any other value builds nothing.
struct SForce
{
	enum E_Type
	{
		EFT_GRAVITY = 0,
		EFT_WIND = 1,
		EFT_DEFLECTOR = 2
	};
	res::String id;
	res::String name;
	s32 type;
	// The targets take 12, 24 and 28 bytes, so following the wrong member can read past the end of
	// the record.
	union
	{
		res::Ptr<SGravity> pGravity;
		res::Ptr<SWind> pWind;
		res::Ptr<SDeflector> pDeflector;
	};
};

// These checks tie the structs to the stored layout: a field added or resized stops the build
// instead of shifting what is read from the image.
static_assert(sizeof(SCamera) == 28, "stored camera");
static_assert(sizeof(SLight) == 24, "stored light");
static_assert(sizeof(SPointLight) == 12 && sizeof(SSpotLight) == 20, "stored light parts");
static_assert(sizeof(SEmitter) == 144, "stored emitter");
// The parts before particleMotion add up to 4+4+8+20+4+8+16 = 64, and the next four add 16+8+12+20
// to reach 120. Checking inner offsets also catches moves that leave the total at 144.
static_assert(offsetof(SEmitter, particleMotion) == 64 && offsetof(SEmitter, particleSpin) == 120, "emitter fields");
static_assert(sizeof(SShape) == 8 && sizeof(SEmission) == 20 && sizeof(SParticleMotion) == 16, "stored emitter parts");
static_assert(sizeof(SParticleAnimationScaling) == 20 && sizeof(SParticleSpin) == 24, "stored emitter parts");
static_assert(sizeof(SForce) == 16 && sizeof(SWind) == 24 && sizeof(SDeflector) == 28, "stored forces");
} // namespace collada
} // namespace zaz

#endif
