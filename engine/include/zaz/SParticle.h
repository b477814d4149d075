// zaz::scene::SParticle: one live particle, the record that emitters, affectors and the particle node share.
#ifndef ZAZ_S_PARTICLE_H
#define ZAZ_S_PARTICLE_H

#include "SColor.h"
#include "vector3d.h"

namespace zaz
{
namespace scene
{
struct SParticle
{
	//! World space when the node's particles are global, the node's space otherwise.
	core::vector3df pos;
	//! Units per millisecond; every step adds vector times the elapsed milliseconds to pos.
	core::vector3df vector;
	//! Timer times in milliseconds: emission, and the time after which the particle is removed.
	u32 startTime;
	u32 endTime;
	//! The colour drawn, and the colour at emission.
	video::SColor color;
	video::SColor startColor;
	//! Velocity at emission, turned into the node's orientation when the node adds the particle.
	core::vector3df startVector;
	//! Edge length of the quad in world units; drawn only while the node has a size affector.
	f32 size;
	f32 sizeVariation;
	//! Turn of the quad about its normal in radians; drawn only while the node has a spin affector.
	f32 spin;
	f32 spinVariation;
};
} // namespace scene
} // namespace zaz

#endif
