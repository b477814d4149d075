// zaz::scene::CQuake3ShaderSceneNode: a stage's keys applied at the scene's time: texture frames, texture
// matrices, and the work buffer's positions, colours and texture coordinates recomputed from the source.
#include "CQuake3ShaderSceneNode.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "SViewFrustum.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
// The order must match E_MODIFIER: matchKeyword's result is used as an index and compared with the
// enum values. A new entry also means raising the count of 5 passed in animate().
const c8* const ModifierList[] = {"tcmod", "deformvertexes", "rgbgen", "tcgen", "map"};
enum E_MODIFIER
{
	EMOD_TCMOD = 0,
	EMOD_DEFORMVERTEXES
};
// Same contract as above with E_OPERATION and the count of 14: "scroll" yields 0 and "autosprite"
// 13. Inserting a word in the middle shifts every later case.
const c8* const OperationList[] = {"scroll", "scale",   "rotate",   "stretch",     "turb",      "wave",  "identity",
                                   "vertex", "texture", "lightmap", "environment", "$lightmap", "bulge", "autosprite"};
enum E_OPERATION
{
	EOP_SCROLL = 0,
	EOP_SCALE,
	EOP_ROTATE,
	EOP_STRETCH,
	EOP_TURB,
	EOP_WAVE,
	EOP_IDENTITY,
	EOP_VERTEX,
	EOP_TEXTURE,
	EOP_LIGHTMAP,
	EOP_ENVIRONMENT,
	EOP_DOLLAR_LIGHTMAP,
	EOP_BULGE,
	EOP_AUTOSPRITE
};
const f32 DegreesToRadians = 0.017453292f;
const f64 TwoPi = 6.283185307179586;

// Rounds towards minus infinity, so -0.25 gives 0.75, where plain truncation would leave -0.25.
f32 fraction(f32 x) { return x - std::floor(x); }

//! 1 / value, or 0 for a value of 0.
// Intended: wrong result: a spread or width of 0 adds no per-vertex phase instead of an infinite one.
f32 reciprocalOrZero(f32 value) { return value != 0.f ? 1.f / value : 0.f; }
} // namespace

// Walks the stage's keys in order, each naming a modifier and holding an operation with its
// numbers. Colour and position keys act on WorkBuffer at once, tcmod keys are multiplied into the
// caller's matrix, and the choice of texture coordinates is kept in f until the loop ends. The
// matrix is not reset here, so it must arrive holding its starting value; transformtex() is what
// applies such a matrix to the coordinates.
void CQuake3ShaderSceneNode::animate(u32 stage, core::matrix4& texture)
{
	const quake3::SVarGroup* keys = group(stage);
	if (!keys || stage >= StageTextures.size())
		return;
	const f32 t = TimeSeconds;
	SQ3Texture& q = StageTextures[stage];
	if (q.FramesPerSecond != 0.f && !q.Textures.empty())
	{
		// Frames counted in double precision: a rate from a script may be far past what 32 bits hold.
		const f64 frames = std::floor(f64(q.FramesPerSecond) * t);
		// At 8 frames per second and 1.3 seconds, frames is 10, and with 4 textures the index is
		// 2. Negative, enormous or NaN counts fail the range test and select frame 0, which keeps
		// the conversion to u32 defined.
		q.FrameIndex = frames >= 0.0 && frames < 1e18 ? u32(std::fmod(frames, f64(q.Textures.size()))) : 0;
	}

	// One f serves all keys, so fields an operation does not set keep their value from an earlier
	// key.
	quake3::SModifierFunction f;
	core::matrix4 m;
	for (u32 i = 0; i < keys->Variable.size(); ++i)
	{
		const quake3::SVariable& v = keys->Variable[i];
		u32 pos = 0;
		f.modifier = quake3::matchKeyword(v.name, pos, ModifierList, 5);
		if (f.modifier < 0)
			continue;
		// The cases below write only some elements. Without this reset, a scroll following a scale
		// would carry the scale along and apply it twice.
		if (f.modifier == EMOD_TCMOD)
			m.makeIdentity();
		// Matching restarts at the beginning of the content; the numbers are then read in sequence
		// from the same position.
		pos = 0;
		f.operation = quake3::matchKeyword(v.content, pos, OperationList, 14);
		// Taken before the cases write elements directly. Each one keeps it true only if its
		// values change nothing, such as a scale of 1 1, and the matrix flag is set from it
		// afterwards.
		bool identity = m.getDefinitelyIdentityMatrix();
		switch (f.operation)
		{
		case EOP_SCROLL:
		{
			const f32 s = quake3::getAsFloat(v.content, pos);
			const f32 r = quake3::getAsFloat(v.content, pos);
			// Elements 8 and 9 are the offsets transformtex() adds to u and v. A scroll of 0.5 0
			// at 3 seconds gives 1.5 and 0.
			m[8] = s * t;
			m[9] = r * t;
			identity = identity && m[8] == 0.f && m[9] == 0.f;
			break;
		}
		case EOP_SCALE:
			m[0] = quake3::getAsFloat(v.content, pos);
			m[5] = quake3::getAsFloat(v.content, pos);
			identity = identity && m[0] == 1.f && m[5] == 1.f;
			break;
		case EOP_ROTATE:
		{
			const f32 a = quake3::getAsFloat(v.content, pos) * t * DegreesToRadians;
			const f32 c = std::cos(a), s = std::sin(a);
			m[0] = c;
			m[1] = s;
			m[4] = -s;
			m[5] = c;
			// These offsets keep the picture's centre fixed. At 90 degrees c is 0 and s is 1,
			// giving offsets 1 and 0: (0.5, 0.5) stays put while (0, 0) moves to (1, 0).
			m[8] = (1.f + s - c) * 0.5f;
			m[9] = 0.5f - (s + c) * 0.5f;
			identity = identity && a == 0.f;
			break;
		}
		case EOP_STRETCH:
		case EOP_TURB:
		case EOP_WAVE:
			f.waveform = 0;
			// A deforming wave has its spread ahead of the wave's own numbers, so it must be
			// consumed first or they would all be read one place off.
			if (f.operation == EOP_WAVE && f.modifier == EMOD_DEFORMVERTEXES)
				f.spread = quake3::getAsFloat(v.content, pos);
			quake3::getModifierFunc(f, v.content, pos);
			if (f.operation == EOP_STRETCH)
			{
				// Intended: wrong result: a wave at 0 leaves the texture as it is, instead of scaling it by infinity.
				const f32 value = f.evaluate(t);
				if (value != 0.f)
				{
					m[0] = m[5] = 1.f / value;
					// Scales about the centre: a wave value of 2 gives factor 0.5 and offset 0.25,
					// so 0 to 1 becomes 0.25 to 0.75.
					m[8] = m[9] = 0.5f - 0.5f / value;
					identity = identity && value == 1.f;
				}
			}
			else if (f.operation == EOP_WAVE)
			{
				if (f.modifier == EMOD_DEFORMVERTEXES)
					vertextransform_wave(t, f);
				else
					vertextransform_rgbgen(t, f);
			}
			break;
		case EOP_IDENTITY:
		case EOP_VERTEX:
			f.waveform = 0;
			vertextransform_rgbgen(t, f);
			break;
		case EOP_TEXTURE:
		case EOP_LIGHTMAP:
		case EOP_ENVIRONMENT:
			// Only recorded here; a later key that selects coordinates replaces the choice.
			f.texCoordGen = f.operation;
			break;
		case EOP_DOLLAR_LIGHTMAP:
			f.texCoordGen = EOP_LIGHTMAP;
			break;
		case EOP_BULGE:
			f.base = quake3::getAsFloat(v.content, pos);
			f.amplitude = quake3::getAsFloat(v.content, pos);
			f.frequency = quake3::getAsFloat(v.content, pos);
			vertextransform_bulge(t, f);
			break;
		case EOP_AUTOSPRITE:
			vertextransform_autosprite(t, f);
			break;
		default:
			break;
		}
		m.setDefinitelyIdentityMatrix(identity);
		if (f.modifier == EMOD_TCMOD && !identity)
			texture *= m;
	}
	// Runs once, after every key has had its chance to set texCoordGen.
	vertextransform_tcgen(t, f);
	WorkBuffer->setDirty(EBT_VERTEX);
}

// Chooses by f.operation, not by the modifier. The source must hold at least as many vertices as
// the work buffer, since both are indexed together, here and in the other transforms.
void CQuake3ShaderSceneNode::vertextransform_rgbgen(f32 t, quake3::SModifierFunction& f)
{
	core::array<video::S3DVertex>& work = WorkBuffer->Vertices;
	const core::array<video::S3DVertex2TCoords>& source = SourceBuffer->Vertices;
	switch (f.operation)
	{
	case EOP_IDENTITY:
		for (u32 i = 0; i < work.size(); ++i)
			work[i].Color = video::SColor(255, 255, 255, 255);
		break;
	case EOP_VERTEX:
		for (u32 i = 0; i < work.size(); ++i)
			work[i].Color = source[i].Color;
		break;
	case EOP_WAVE:
	{
		const f32 level = std::floor(255.f * f.evaluate(t));
		// Clamped before use, because converting a negative or oversized float to u32 is
		// undefined. A wave of 0.5 gives 127, 1.2 gives 255 and -0.1 gives 0. Alpha receives the
		// same level.
		const u32 c = level >= 255.f ? 255 : (level >= 0.f ? u32(level) : 0);
		for (u32 i = 0; i < work.size(); ++i)
			work[i].Color = video::SColor(c, c, c, c);
		break;
	}
	default:
		break;
	}
}

void CQuake3ShaderSceneNode::vertextransform_wave(f32 t, quake3::SModifierFunction& f)
{
	// The parsed spread becomes a factor: with 100, a vertex whose coordinates sum to 50 runs half
	// a unit of phase ahead of one at the origin.
	f.spread = reciprocalOrZero(f.spread);
	const f32 phase0 = f.phase;
	core::array<video::S3DVertex>& work = WorkBuffer->Vertices;
	const core::array<video::S3DVertex2TCoords>& source = SourceBuffer->Vertices;
	for (u32 i = 0; i < work.size(); ++i)
	{
		const core::vector3df& p = source[i].Pos;
		f.phase = phase0 + (p.X + p.Y + p.Z) * f.spread;
		// Displaced from the source position, not the previous result, so the movement does not
		// build up from frame to frame.
		work[i].Pos = p + source[i].Normal * f.evaluate(t);
	}
}

void CQuake3ShaderSceneNode::vertextransform_bulge(f32 t, quake3::SModifierFunction& f)
{
	f.waveform = 0;
	f.spread = reciprocalOrZero(f.base);
	const f32 d = 0.1f * f.frequency * t;
	// f.phase is overwritten for each vertex, so the starting value is kept apart; otherwise the
	// offsets would add up along the buffer.
	const f32 phase0 = f.phase;
	core::array<video::S3DVertex>& work = WorkBuffer->Vertices;
	const core::array<video::S3DVertex2TCoords>& source = SourceBuffer->Vertices;
	for (u32 i = 0; i < work.size(); ++i)
	{
		f.phase = phase0 + f.spread * source[i].TCoords.X;
		// With frequency 2 at 1 second, d is 0.2, and a vertex of phase 0 gets x = 0.4 of a full
		// sine turn.
		const f32 x = fraction((f.phase + d) * f.frequency);
		const f32 w = f.base + f.amplitude * f32(std::sin(TwoPi * x));
		work[i].Pos = source[i].Pos + source[i].Normal * w;
	}
}

void CQuake3ShaderSceneNode::vertextransform_autosprite(f32, quake3::SModifierFunction&)
{
	const ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!camera)
		return;
	const core::matrix4& view = camera->getViewMatrix();
	const core::vector3df right(view[0], view[4], view[8]), up(view[1], view[5], view[9]),
	    forward(view[2], view[6], view[10]);
	core::array<video::S3DVertex>& work = WorkBuffer->Vertices;
	const core::array<video::S3DVertex2TCoords>& source = SourceBuffer->Vertices;
	// Each four consecutive vertices are one sprite. Writing the test as k + 3 < size avoids
	// unsigned wrap-around on tiny buffers and leaves an incomplete last group untouched.
	for (u32 k = 0; k + 3 < work.size(); k += 4)
	{
		core::aabbox3df box;
		box.reset(source[k].Pos);
		for (u32 i = 1; i < 4; ++i)
			box.addInternalPoint(source[k + i].Pos);
		const core::vector3df centre = box.getCenter();
		const f32 hy = (box.MaxEdge.Y - box.MinEdge.Y) * 0.5f, hz = (box.MaxEdge.Z - box.MinEdge.Z) * 0.5f;
		// The corners go right-up, left-down, right-down, left-up; the index order of the sprite
		// has to suit this sequence.
		work[k].Pos = centre + right * hz + up * hy;
		work[k + 1].Pos = centre - right * hz - up * hy;
		work[k + 2].Pos = centre + right * hz - up * hy;
		work[k + 3].Pos = centre - right * hz + up * hy;
		for (u32 i = 0; i < 4; ++i)
			work[k + i].Normal = -forward;
	}
}

// Refills the coordinates from the source or the camera. This matters because transformtex()
// changes them in place; with any other texCoordGen they keep what they held.
void CQuake3ShaderSceneNode::vertextransform_tcgen(f32, quake3::SModifierFunction& f)
{
	core::array<video::S3DVertex>& work = WorkBuffer->Vertices;
	const core::array<video::S3DVertex2TCoords>& source = SourceBuffer->Vertices;
	switch (f.texCoordGen)
	{
	case EOP_TEXTURE:
		for (u32 i = 0; i < work.size(); ++i)
			work[i].TCoords = source[i].TCoords;
		break;
	case EOP_LIGHTMAP:
		for (u32 i = 0; i < work.size(); ++i)
			work[i].TCoords = source[i].TCoords2;
		break;
	case EOP_ENVIRONMENT:
	{
		// The direction from the eye to each vertex, in the camera's own axes, picks the texel: right and up
		// of the picture span u and v. The vertices are kept around the node, so they are placed first.
		// Intended: wrong result: the eye direction is taken in the camera's axes, instead of against the world points that the inverse view carries the axes to, which made the picture slide with the camera's distance from the origin.
		const ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
		if (!camera)
			return;
		// The product takes a point from the node's space to the world and then to the eye, with
		// the translation in elements 12 to 14.
		core::matrix4 toEye = camera->getViewMatrix();
		toEye *= AbsoluteTransformation;
		for (u32 i = 0; i < work.size(); ++i)
		{
			const core::vector3df& p = source[i].Pos;
			core::vector3df eye(p.X * toEye[0] + p.Y * toEye[4] + p.Z * toEye[8] + toEye[12],
			                    p.X * toEye[1] + p.Y * toEye[5] + p.Z * toEye[9] + toEye[13],
			                    p.X * toEye[2] + p.Y * toEye[6] + p.Z * toEye[10] + toEye[14]);
			eye.normalize();
			// Maps -1 to 1 onto 0 to 1, with v reversed because it runs down the picture. A vertex
			// straight ahead lands on (0.5, 0.5), and a direction fully up gives v = 0.
			work[i].TCoords.set((eye.X + 1.f) * 0.5f, 1.f - (eye.Y + 1.f) * 0.5f);
		}
		break;
	}
	default:
		break;
	}
}

// Reads and writes the same coordinates, so a second call without a refill applies the matrix
// twice. It does not mark the buffer dirty itself.
void CQuake3ShaderSceneNode::transformtex(const core::matrix4& m, u32 clampMode)
{
	core::array<video::S3DVertex>& work = WorkBuffer->Vertices;
	for (u32 i = 0; i < work.size(); ++i)
	{
		core::vector2df& uv = work[i].TCoords;
		f32 u = m[0] * uv.X + m[4] * uv.Y + m[8];
		f32 v = m[1] * uv.X + m[5] * uv.Y + m[9];
		// Mode 0 limits each vertex to the picture: 0.9 scrolled by 0.25 stops at 1. In other
		// modes it stays 1.15.
		if (clampMode == 0)
		{
			u = u < 0.f ? 0.f : (u > 1.f ? 1.f : u);
			v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
		}
		uv.set(u, v);
	}
}
} // namespace scene
} // namespace zaz
