// zaz::scene::CParticleBoxEmitter: particles start anywhere in an axis-aligned box.
#ifndef ZAZ_C_PARTICLE_BOX_EMITTER_H
#define ZAZ_C_PARTICLE_BOX_EMITTER_H

#include "CParticleEmitterCommon.h"
#include "IParticleBoxEmitter.h"

namespace zaz
{
namespace scene
{
// Adds a start volume to the shared emitter base: the base keeps the rates, colours, life times
// and direction along with the particles of the last emission, while this class holds just the box
// and saves it with the attributes.
class CParticleBoxEmitter : public CParticleEmitterCommon<IParticleBoxEmitter>
{
public:
	// The default box is not centred on the origin: X runs from -10 to 5, so its middle lies at
	// -2.5, and Y starts at 0 and rises to 30.
	CParticleBoxEmitter(const core::aabbox3df& box = core::aabbox3df(-10, 0, -10, 5, 30, 10),
	                    const core::vector3df& direction = core::vector3df(0.0f, 0.03f, 0.0f),
	                    u32 minParticlesPerSecond = 5, u32 maxParticlesPerSecond = 10,
	                    video::SColor minStartColor = video::SColor(255, 0, 0, 0),
	                    video::SColor maxStartColor = video::SColor(255, 255, 255, 255), u32 lifeTimeMin = 2000,
	                    u32 lifeTimeMax = 4000, s32 maxAngleDegrees = 0);

	// The base's emitFromShape leaves out untouched and returns 0 when nothing is due; otherwise
	// out points into the emitter's own array, which the next due emission refills, so callers
	// copy particles they want to keep.
	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& out) override;
	// Stored as given, with no check that the corners are ordered; particles already handed out
	// keep their positions.
	void setBox(const core::aabbox3df& box) override { Box = box; }
	const core::aabbox3df& getBox() const override { return Box; }
	//! "Box" is half the extent: a box read back is centred on the origin.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	using IParticleEmitter::deserializeAttributes;
	// Declaring this overload hides the interface's others of the same name, hence the using line
	// before it.
	s32 deserializeAttributes(s32 startIndex, io::IAttributes* in,
	                          io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	core::aabbox3df Box;
};
} // namespace scene
} // namespace zaz

#endif
