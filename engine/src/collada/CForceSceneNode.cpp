// The force nodes of a binary scene: placed markers that particle systems find by name.
#include "collada/CForceSceneNode.h"

namespace zaz
{
namespace collada
{
namespace particle_system
{
CForceSceneNode::CForceSceneNode(const CColladaDatabase& collada, SForce* force)
    : ISceneNode(-1, core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)), m_pForce(force)
{
	Collada = collada;
}

const core::aabbox3df& CForceSceneNode::getBoundingBox() const
{
	static const core::aabbox3df box(-1, -1, -1, 1, 1, 1);
	return box;
}
} // namespace particle_system
} // namespace collada
} // namespace zaz
