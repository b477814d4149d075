// zaz::scene::CParticleEmitterCommon<I>: the settings, setters and getters every concrete emitter shares.
#ifndef ZAZ_C_PARTICLE_EMITTER_COMMON_H
#define ZAZ_C_PARTICLE_EMITTER_COMMON_H

#include "SParticleEmission.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
//! Base of the concrete emitters over their interface I: stores every shared setting as given (nothing is
//! validated) and keeps the particles of the last emission.
template <class I>
class CParticleEmitterCommon : public I
{
public:
	CParticleEmitterCommon(const core::vector3df& direction, u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
	                       const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin,
	                       u32 lifeTimeMax, s32 maxAngleDegrees)
	{
		Emission.Direction = direction;
		Emission.MinParticlesPerSecond = minParticlesPerSecond;
		Emission.MaxParticlesPerSecond = maxParticlesPerSecond;
		Emission.MinStartColor = minStartColor;
		Emission.MaxStartColor = maxStartColor;
		Emission.MinLifeTime = lifeTimeMin;
		Emission.MaxLifeTime = lifeTimeMax;
		Emission.MaxAngleDegrees = maxAngleDegrees;
	}

	void setDirection(const core::vector3df& direction) override { Emission.Direction = direction; }
	void setMinParticlesPerSecond(u32 count) override { Emission.MinParticlesPerSecond = count; }
	void setMaxParticlesPerSecond(u32 count) override { Emission.MaxParticlesPerSecond = count; }
	void setMinStartColor(const video::SColor& color) override { Emission.MinStartColor = color; }
	void setMaxStartColor(const video::SColor& color) override { Emission.MaxStartColor = color; }
	const core::vector3df& getDirection() const override { return Emission.Direction; }
	u32 getMinParticlesPerSecond() const override { return Emission.MinParticlesPerSecond; }
	u32 getMaxParticlesPerSecond() const override { return Emission.MaxParticlesPerSecond; }
	const video::SColor& getMinStartColor() const override { return Emission.MinStartColor; }
	const video::SColor& getMaxStartColor() const override { return Emission.MaxStartColor; }

	u32 getMinLifeTime() const { return Emission.MinLifeTime; }
	u32 getMaxLifeTime() const { return Emission.MaxLifeTime; }
	s32 getMaxAngleDegrees() const { return Emission.MaxAngleDegrees; }

protected:
	//! The emission of the shape emitters: when particles are due, makes them with their start positions
	//! from startPosition() (which takes its own draws first) and hands them out.
	template <class StartPosition>
	s32 emitFromShape(u32 now, u32 timeSinceLastCall, SParticle*& out, StartPosition startPosition,
	                  const core::vector3df& pivot = core::vector3df(0, 0, 0))
	{
		if (!Emission.isDue(timeSinceLastCall))
			return 0;
		Particles.set_used(0);
		const u32 amount = Emission.takeDueAmount();
		SParticle particle;
		for (u32 i = 0; i < amount; ++i)
		{
			particle.pos = startPosition();
			Emission.finishParticle(particle, now, Emission.Direction, pivot);
			Particles.push_back(particle);
		}
		return handOut(out);
	}

	//! Points out at the particles of this emission and returns their number.
	s32 handOut(SParticle*& out)
	{
		out = Particles.pointer();
		return s32(Particles.size());
	}

	SParticleEmission Emission;
	core::array<SParticle> Particles;
};
} // namespace scene
} // namespace zaz

#endif
