// The particle system node's drawing: registration, the quads laid out for the camera, their colours.
#include "CParticleSystemSceneNode.h"

#include "ICameraSceneNode.h"
#include "IParticleFadeOutAffector.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SViewFrustum.h"
#include "zazMath.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
//! Any non-null value: render with it draws, render with null only lays the quads out.
void* const DRAW_RENDER_DATA = reinterpret_cast<void*>(1);

core::vector3df normalisedUnlessZero(const core::vector3df& v)
{
	const f32 length = v.getLength();
	return length != 0.0f ? v / length : v;
}

//! What the affectors ask of the drawing: per-particle size and spin, and the colour transparency pulls to.
struct SDrawingNeeds
{
	bool size = false;
	bool spin = false;
	//! Transparent black unless a fade-out affector names its target.
	video::SColor blendTarget{0, 0, 0, 0};
};

SDrawingNeeds drawingNeeds(const core::list<IParticleAffector*>& affectors)
{
	SDrawingNeeds needs;
	for (const IParticleAffector* affector : affectors)
	{
		switch (affector->getType())
		{
		case EPAT_SIZE:
			needs.size = true;
			break;
		case EPAT_SPIN:
			needs.spin = true;
			break;
		case EPAT_FADE_OUT:
			if (const auto* fade = dynamic_cast<const IParticleFadeOutAffector*>(affector))
				needs.blendTarget = fade->getTargetColor();
			break;
		default:
			break;
		}
	}
	return needs;
}

video::SColor blended(video::SColor color, const video::SColor& target, f32 pull)
{
	const auto channel = [pull](u32 c, u32 t) { return u32(core::clamp(f32(c) + (f32(t) - f32(c)) * pull, 0.0f, 255.0f)); };
	return video::SColor(channel(color.getAlpha(), target.getAlpha()), channel(color.getRed(), target.getRed()),
	                     channel(color.getGreen(), target.getGreen()), channel(color.getBlue(), target.getBlue()));
}
} // namespace

void CParticleSystemSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible || Particles.empty() || !SceneManager)
		return;
	SceneManager->registerNodeForRendering(this, &Buffer->Material, DRAW_RENDER_DATA, ESNRP_AUTOMATIC, nullptr,
	                                       NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

void CParticleSystemSceneNode::growBuffer()
{
	const u32 count = Particles.size();
	if (Buffer->Vertices.size() >= count * 4 && Buffer->Indices.size() >= count * 6)
		return;
	const u32 firstNewQuad = Buffer->Vertices.size() / 4;
	Buffer->Vertices.set_used(count * 4);
	const core::vector2d<f32> corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
	for (u32 v = firstNewQuad * 4; v < count * 4; ++v)
		Buffer->Vertices[v].TCoords = corners[v % 4];
	const u32 firstNewIndexQuad = Buffer->Indices.size() / 6;
	Buffer->Indices.set_used(count * 6);
	const u16 pattern[6] = {0, 2, 1, 0, 3, 2};
	for (u32 quad = firstNewIndexQuad; quad < count; ++quad)
		for (u32 k = 0; k < 6; ++k)
			Buffer->Indices[quad * 6 + k] = u16(quad * 4 + pattern[k]);
	Buffer->setDirty();
}

void CParticleSystemSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!driver || !camera)
		return;

	const SDrawingNeeds needs = drawingNeeds(AffectorList);
	// The quad's half axes of unit length: right and down on the screen, or across the up vector.
	core::vector3df across, upright, normal;
	if (BillboardType == EPBT_UP_VECTOR_FACING)
	{
		const core::vector3df view = normalisedUnlessZero(camera->getTarget() - camera->getAbsolutePosition());
		const core::vector3df up = camera->getUpVector();
		across = normalisedUnlessZero(view.crossProduct(up));
		upright = normalisedUnlessZero(across.crossProduct(up));
		normal = up;
	}
	else
	{
		const core::matrix4& m = camera->getViewFrustum()->getMatrix(video::ETS_VIEW);
		across = core::vector3df(m[0], m[4], m[8]);
		upright = -core::vector3df(m[1], m[5], m[9]);
		normal = core::vector3df(m[2], m[6], m[10]);
	}

	growBuffer();
	const f32 pull = 1.0f - core::max_(Transparency, 0.0f);
	for (u32 i = 0; i < Particles.size(); ++i)
	{
		SParticle& particle = Particles[i];
		// With a size affector every quad is size x size, whatever the particle size.
		// Intended: wrong result: scaling the axes by size / width divided by a particle size of 0 and left no quad to see.
		core::vector3df a = across * (0.5f * (needs.size ? particle.size : ParticleSize.Width));
		core::vector3df b = upright * (0.5f * (needs.size ? particle.size : ParticleSize.Height));
		if (needs.spin)
		{
			const f32 s = std::sin(particle.spin * 0.5f);
			const core::matrix4 turn =
			    core::quaternion(normal.X * s, normal.Y * s, normal.Z * s, std::cos(particle.spin * 0.5f)).getMatrix();
			turn.rotateVect(a);
			turn.rotateVect(b);
		}
		// The pulled colour is kept, so the pull repeats at every drawing.
		if (Transparency < 1.0f)
			particle.color = blended(particle.color, needs.blendTarget, pull);
		const video::SColor color = particle.color;
		const core::vector3df corners[4] = {particle.pos - a + b, particle.pos - a - b, particle.pos + a - b,
		                                    particle.pos + a + b};
		for (u32 k = 0; k < 4; ++k)
		{
			video::S3DVertex& vertex = Buffer->Vertices[i * 4 + k];
			vertex.Pos = corners[k];
			vertex.Normal = normal;
			vertex.Color = color;
		}
	}
	if (!renderData)
		return;

	core::matrix4 world;
	if (!ParticlesAreGlobal)
		world.setTranslation(AbsoluteTransformation.getTranslation());
	driver->setTransform(video::ETS_WORLD, world);
	driver->setMaterial(Buffer->Material);
	driver->drawVertexPrimitiveList(Buffer->Vertices.const_pointer(), Buffer->Indices.const_pointer(), 0,
	                                Particles.size() * 4, Particles.size() * 2, video::EVT_STANDARD,
	                                Buffer->getPrimitiveType(), Buffer->getIndexType(), nullptr);
}
} // namespace scene
} // namespace zaz
