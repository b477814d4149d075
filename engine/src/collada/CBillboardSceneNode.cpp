// The billboard node: each update turns it toward the active camera about its stored up axis or fully.
#include "collada/CBillboardSceneNode.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"

#include <algorithm>
#include <cmath>

namespace zaz
{
namespace collada
{
namespace
{
const s32 TurnAboutUp = 2;
const s32 ParallelToScreen = 2;

core::vector3df normalised(core::vector3df v)
{
	// A vector of length 0 stays as it is.
	if (v.getLengthSQ() > 0.f)
		v.normalize();
	return v;
}

core::vector3df turned(const core::matrix4& m, const SVector3& v)
{
	core::vector3df out(v.X, v.Y, v.Z);
	m.rotateVect(out);
	return out;
}

//! The matrix whose axes x, y and z map onto a, b and c (elements 0-2, 4-6 and 8-10).
core::matrix4 axes(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c)
{
	core::matrix4 m;
	m[0] = a.X, m[1] = a.Y, m[2] = a.Z;
	m[4] = b.X, m[5] = b.Y, m[6] = b.Z;
	m[8] = c.X, m[9] = c.Y, m[10] = c.Z;
	return m;
}

//! The rotation by angle (radians) about the unit axis.
core::matrix4 rotationAbout(const core::vector3df& axis, f32 angle)
{
	const f32 s = std::sin(angle / 2), w = std::cos(angle / 2);
	const f32 x = axis.X * s, y = axis.Y * s, z = axis.Z * s;
	core::matrix4 m;
	m[0] = 1 - 2 * y * y - 2 * z * z, m[1] = 2 * x * y - 2 * w * z, m[2] = 2 * x * z + 2 * w * y;
	m[4] = 2 * x * y + 2 * w * z, m[5] = 1 - 2 * x * x - 2 * z * z, m[6] = 2 * y * z - 2 * w * x;
	m[8] = 2 * x * z - 2 * w * y, m[9] = 2 * y * z + 2 * w * x, m[10] = 1 - 2 * x * x - 2 * y * y;
	return m;
}
} // namespace

CBillboardSceneNode::CBillboardSceneNode(const CColladaDatabase& collada, SNode* node) : CSceneNode(collada, node)
{
}

void CBillboardSceneNode::updateAbsolutePosition(bool recursive)
{
	scene::ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (Parent && camera && m_pNode && m_pNode->pBillboard.get())
	{
		Parent->getRelativeTransformation();
		core::matrix4 parentTurn = Parent->getAbsoluteTransformation();
		const core::vector3df parentPosition = parentTurn.getTranslation();
		parentTurn.setTranslation(core::vector3df(0, 0, 0));
		core::matrix4 world;
		world.setTranslation(parentPosition);
		world = world * facing(parentTurn, parentPosition, camera->getAbsolutePosition(), camera->getViewMatrix()) *
		        parentTurn;
		NodeFlags |= scene::ESNF_ABSOLUTE_CHANGED | scene::ESNF_BOX_STALE;
		AbsoluteTransformation = world * getRelativeTransformation();
	}
	else
		// Nothing to face: the billboard stands where it is placed.
		CSceneNode::updateAbsolutePosition(false);
	if (recursive)
		for (scene::ISceneNode* child : getChildren())
			child->updateAbsolutePosition(true);
}

core::matrix4 CBillboardSceneNode::facing(const core::matrix4& parentTurn, const core::vector3df& parentPosition,
                                          const core::vector3df& cameraPosition, const core::matrix4& v) const
{
	const SBillboard& b = *m_pNode->pBillboard.get();
	const core::vector3df front = normalised(turned(parentTurn, b.front));
	const core::vector3df up = normalised(turned(parentTurn, b.up));
	const core::vector3df side = normalised(up.crossProduct(front));
	const core::vector3df top = normalised(front.crossProduct(side));
	const core::vector3df cameraBackward(-v[2], -v[6], -v[10]);

	if (b.type == TurnAboutUp)
	{
		const core::vector3df viewer =
		    b.orientation == ParallelToScreen ? cameraBackward : normalised(cameraPosition - parentPosition);
		const core::vector3df q = normalised(up.crossProduct(viewer).crossProduct(up));
		const core::vector3df r = normalised(side.crossProduct(up));
		// Rounding can put the dot product of two unit vectors just outside acos's domain.
		f32 angle = std::acos(std::clamp(r.dotProduct(q), -1.f, 1.f));
		if (up.dotProduct(r.crossProduct(q)) >= 0)
			angle = -angle;
		return rotationAbout(up, angle);
	}

	core::matrix4 local = axes(side, top, front);
	local.makeInverse();
	core::matrix4 view;
	if (b.orientation == ParallelToScreen)
		view = axes(core::vector3df(v[0], v[4], v[8]), core::vector3df(v[1], v[5], v[9]), cameraBackward);
	else
	{
		const core::vector3df toCamera = normalised(cameraPosition - parentPosition);
		const core::vector3df e = normalised(toCamera.crossProduct(core::vector3df(v[1], v[5], v[9])));
		const core::vector3df g = normalised(e.crossProduct(toCamera));
		view = axes(-e, g, toCamera);
	}
	return view * local;
}
} // namespace collada
} // namespace zaz
