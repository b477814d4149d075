// The camera node of a stored camera record: up axis, field of view or magnification, aim.
#include "collada/CCameraSceneNode.h"

#include "collada/SCollada.h"

#include <cmath>

namespace zaz
{
namespace collada
{
namespace
{
//! The file's up axis as a vector; false for a value outside X_UP to Z_UP.
bool upAxisOf(const CColladaDatabase& collada, core::vector3df& up)
{
	const SCollada* root = collada.getRoot();
	if (!root)
		return false;
	switch (root->configurations.upVector)
	{
	case SConfig::X_UP:
		up.set(1, 0, 0);
		return true;
	case SConfig::Y_UP:
		up.set(0, 1, 0);
		return true;
	case SConfig::Z_UP:
		up.set(0, 0, 1);
		return true;
	default:
		return false;
	}
}
} // namespace

CCameraSceneNode::CCameraSceneNode(const CColladaDatabase& collada, SCamera& camera)
    : scene::CCameraSceneNode(-1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100)), m_pCamera(&camera)
{
	Collada = collada;
	UID = camera.id.c_str();
	core::vector3df up;
	if (upAxisOf(collada, up))
		setUpVector(up);
	if (camera.orthographic)
	{
		IsOrthogonal = true;
		setAspectRatio(camera.aspectRatio);
		setMAG(camera.xmag / camera.aspectRatio);
	}
	else
		setFOV(verticalFieldOfView(camera.xfov, camera.aspectRatio));
}

CCameraSceneNode::~CCameraSceneNode() { setTargetNode(nullptr); }

f32 CCameraSceneNode::verticalFieldOfView(f32 xfovDegrees, f32 aspectRatio)
{
	const f32 halfRadians = xfovDegrees * 0.008726646f;
	return f32(2.0 * std::atan(std::tan(f64(halfRadians)) / f64(aspectRatio)));
}

bool CCameraSceneNode::isAncestorOrSelf(const scene::ISceneNode* node) const
{
	for (const scene::ISceneNode* at = this; at; at = at->getParent())
		if (at == node)
			return true;
	return false;
}

void CCameraSceneNode::setTargetNode(scene::ISceneNode* target)
{
	// Intended: unsafe input: a target that is the camera or above it, held back, kept the scene and its file alive forever, one more with each load; it is not grabbed.
	const bool hold = target && !isAncestorOrSelf(target);
	if (hold)
		target->grab();
	if (m_pTargetNode && m_HoldsTarget)
		m_pTargetNode->drop();
	m_pTargetNode = target;
	m_HoldsTarget = hold;
}

void CCameraSceneNode::OnRegisterSceneNode()
{
	if (isVisible())
	{
		if (m_pTargetNode)
		{
			setTarget(m_pTargetNode->getAbsolutePosition());
			updateAbsolutePosition(false);
		}
		else
		{
			const core::matrix4& m = AbsoluteTransformation;
			setTarget(getAbsolutePosition() - core::vector3df(m[8], m[9], m[10]) * 100.f);
		}
	}
	scene::CCameraSceneNode::OnRegisterSceneNode();
}
} // namespace collada
} // namespace zaz
