// zaz::collada::IAnimatableNode: what a scene node moved by scene-file animators offers them.
#ifndef ZAZ_I_ANIMATABLE_NODE_H
#define ZAZ_I_ANIMATABLE_NODE_H

#include "quaternion.h"
#include "vector3d.h"

namespace zaz
{
namespace collada
{
//! Animators resolve their targets once, at binding, into these addresses and write them every frame;
//! the node flagged animated (setIsAnimated) rebuilds its transformation from them.
class IAnimatableNode
{
public:
	virtual core::vector3df* getAnimatedPosition() = 0;
	virtual core::quaternion* getAnimatedRotation() = 0;
	virtual core::vector3df* getAnimatedScale() = 0;

protected:
	~IAnimatableNode() = default;
};
} // namespace collada
} // namespace zaz

#endif
