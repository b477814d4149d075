// Binary scene records of animation: animations, samplers, channels and their kinds, clips and event tracks.
#ifndef ZAZ_S_COLLADA_ANIMATION_H
#define ZAZ_S_COLLADA_ANIMATION_H

#include "collada/SColladaCommon.h"

namespace zaz
{
namespace collada
{
//! Key times and values of one animation (20 bytes). The unions index the animation's sources in the
//! file and point at them once post-processed; a tangent index of -1 becomes null.
struct SSampler
{
	//! 0 holds each key until the next; any other value interpolates.
	s32 iInterpolationType;
	union
	{
		s32 iInput;
		res::Ptr<SSource> pInput;
	};
	union
	{
		s32 iOutput;
		res::Ptr<SSource> pOutput;
	};
	union
	{
		s32 iInTangent;
		res::Ptr<SSource> pInTangent;
	};
	union
	{
		s32 iOutTangent;
		res::Ptr<SSource> pOutTangent;
	};
};

//! What one animation drives (16 bytes): the record named `target` (without "#") and the property `type`.
struct SChannel
{
	//! Stored as a 32-bit word; a file may hold any value, so the enum spans them all.
	enum Type : s32
	{
		CT_TRANSFORM = 0,
		CT_POSITION = 1,
		CT_POSITION_X,
		CT_POSITION_Y,
		CT_POSITION_Z,
		CT_ROTATION = 5,
		CT_ROTATION_X,
		CT_ROTATION_Y,
		CT_ROTATION_Z,
		CT_ROTATION_W,
		CT_SCALE = 10,
		CT_SCALE_X,
		CT_SCALE_Y,
		CT_SCALE_Z,
		CT_MORPHING_WEIGHT = 14,
		CT_IFL = 15,
		CT_LIGHT_COLOR = 16,
		CT_LIGHT_CONSTANT_ATTENUATION,
		CT_LIGHT_LINEAR_ATTENUATION,
		CT_LIGHT_QUADRATIC_ATTENUATION,
		CT_VISIBILITY = 20,
		CT_EFFECT_DIFFUSE = 21,
		CT_EFFECT_DIFFUSE_R,
		CT_EFFECT_DIFFUSE_G,
		CT_EFFECT_DIFFUSE_B,
		CT_EFFECT_DIFFUSE_A,
		CT_EFFECT_TRANSPARENCY = 26,
		CT_EVENTS = 27,
		CT_EMITTER_BIRTH_RATE = 28,
		CT_EMITTER_PARTICLE_SIZE,
		CT_EMITTER_PARTICLE_SIZE_VARIANCE,
		CT_EMITTER_PARTICLE_SPEED,
		CT_EMITTER_PARTICLE_SPEED_VARIANCE,
		CT_EMITTER_PARTICLE_DIRECTION = 33,
		CT_EMITTER_PARTICLE_DIRECTION_VARIANCE,
		CT_EMITTER_PARTICLE_SPIN_TIME = 35,
		CT_EMITTER_PARTICLE_SPIN_TIME_VARIANCE,
		CT_EMITTER_PARTICLE_SPIN_PHASE,
		CT_EMITTER_PARTICLE_SPIN_PHASE_VARIANCE,
		CT_EMITTER_PARTICLE_SPIN_AXIS = 39,
		CT_EMITTER_PARTICLE_SPIN_AXIS_VARIANCE,
		CT_EMITTER_PARTICLE_ANIMATION_OFFSET = 41,
		CT_EMITTER_PARTICLE_ANIMATION_OFFSET_VARIANCE,
		CT_EMITTER_PARTICLE_ANIMATION_SCALING_SRC_LENGTH = 43,
		CT_EMITTER_PARTICLE_ANIMATION_SCALING_SRC_VARIANCE,
		CT_EMITTER_PARTICLE_ANIMATION_SCALING_DST_MULTIPLIER,
		CT_EMITTER_PARTICLE_ANIMATION_SCALING_DST_VARIANCE,
		CT_EFFECT_AMBIENT = 47,
		CT_EFFECT_AMBIENT_R,
		CT_EFFECT_AMBIENT_G,
		CT_EFFECT_AMBIENT_B,
		CT_EFFECT_AMBIENT_A,
		CT_EFFECT_SPECULAR = 52,
		CT_EFFECT_SPECULAR_R,
		CT_EFFECT_SPECULAR_G,
		CT_EFFECT_SPECULAR_B,
		CT_EFFECT_SPECULAR_A,
		CT_EFFECT_EMISSION = 57,
		CT_EFFECT_EMISSION_R,
		CT_EFFECT_EMISSION_G,
		CT_EFFECT_EMISSION_B,
		CT_EFFECT_EMISSION_A,
		CT_EFFECT_TRANSFORM_MASK = 255,
		//! The bit that flags the texture-transform kinds.
		CT_EFFECT_TRANSFORM = 256,
		CT_EFFECT_TRANSFORM_OFFSET_U = 257,
		CT_EFFECT_TRANSFORM_OFFSET_V,
		CT_EFFECT_TRANSFORM_ROTATE,
		CT_EFFECT_TRANSFORM_SCALE_U,
		CT_EFFECT_TRANSFORM_SCALE_V
	};
	res::String source;
	res::String target;
	s32 type;
	//! Tells channels of one kind on one target apart (the morph target of a weight channel).
	u8 reserved0;
	u8 reserved1;
	u8 reserved2;
	u8 reserved3;
};

//! One animation (36 bytes); the runtime reads its first channel for kind, target and component.
struct SAnimation
{
	res::String id;
	res::vector<SSource> sources;
	res::vector<SSampler> samplers;
	res::vector<SChannel> channels;
	//! Stays as stored: the typed track of the kind is CColladaDatabase::getAnimationTrackKind's.
	res::Ptr<void> pAnimator;
	//! The kind's defaults, or null: five floats for a texture transform, one SColor for a colour.
	res::Ptr<void> pAnimationExtra;

	const SChannel* firstChannel() const { return channels.empty() ? nullptr : channels.begin(); }
};

//! A named stretch of the file's time line, in milliseconds (12 bytes).
struct SAnimationClip
{
	res::String id;
	s32 start;
	s32 end;
};

//! Events by key time (20 bytes): for key i the names of the events that fire at time i.
struct SEventsTrack
{
	SSource times;
	res::vector<res::vector<res::String>> events;
};

struct SLibraryAnimations
{
	res::vector<SAnimation> animations;
	res::Ptr<SEventsTrack> eventsTrack;
};

static_assert(sizeof(SSampler) == 20, "stored sampler");
static_assert(sizeof(SChannel) == 16, "stored channel");
static_assert(sizeof(SAnimation) == 36, "stored animation");
static_assert(sizeof(SAnimationClip) == 12, "stored clip");
static_assert(sizeof(SEventsTrack) == 20, "stored events track");
static_assert(sizeof(SLibraryAnimations) == 12, "stored animation library");
} // namespace collada
} // namespace zaz

#endif
