// ITargetable: an object a camera can follow (the skater).
#ifndef GAME_CAMERA_I_TARGETABLE_H
#define GAME_CAMERA_I_TARGETABLE_H

#include "camera/ChaseTargetState.h"

#include "vector3d.h"

namespace zaz
{
namespace scene
{
class ISceneNode;
} // namespace scene
} // namespace zaz

class ITargetable
{
public:
	virtual ~ITargetable() = default;

	//! The point cameras follow.
	virtual zaz::core::vector3df GetTargetPosition() = 0;
	virtual zaz::core::vector3df GetTargetDirection() { return GetFront(); }
	virtual zaz::core::vector3df GetTargetVelocity() { return GetChaseState().m_linearVelocity; }
	//! Pitch, roll and yaw in degrees, as x, y and z.
	virtual zaz::core::vector3df GetTargetOrientation() = 0;
	virtual zaz::scene::ISceneNode* GetTargetSceneNode() { return nullptr; }
	//! Unit front vector.
	virtual zaz::core::vector3df GetFront() = 0;
	virtual zaz::core::vector3df GetRight() { return zaz::core::vector3df(0, 0, 0); }
	virtual zaz::core::vector3df GetOffset() { return zaz::core::vector3df(0, 0, 0); }
	virtual void ResetOffset() {}
	virtual void SetOffset(const zaz::core::vector3df&) {}
	virtual ITargetable* _GetTarget() { return nullptr; }
	virtual void _SetTarget(ITargetable*) {}
	virtual float GetSpeed() { return GetTargetVelocity().getLength(); }
	virtual int _GetType() { return 0; }

	//! The skater's state the chase camera reads (ray fractions, flags, collision distances).
	virtual const ChaseTargetState& GetChaseState() const = 0;
};

#endif
