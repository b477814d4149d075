// The scene manager's create operations of the triangle selectors and the stock animators.
#include "CSceneManager.h"

#include "CMetaTriangleSelector.h"
#include "COctTreeTriangleSelector.h"
#include "CSceneNodeAnimatorCollisionResponse.h"
#include "CSceneNodeAnimatorDelete.h"
#include "CSceneNodeAnimatorFlyCircle.h"
#include "CSceneNodeAnimatorFlyStraight.h"
#include "CSceneNodeAnimatorFollowSpline.h"
#include "CSceneNodeAnimatorRotation.h"
#include "CSceneNodeAnimatorTexture.h"
#include "CTerrainTriangleSelector.h"
#include "CTriangleBBSelector.h"
#include "osTimer.h"

namespace zaz
{
namespace scene
{
// Creates triangle selectors and animators without attaching them to anything. Every method here
// returns a fresh object whose first reference belongs to the caller, who must drop it once it has
// been handed on. Selectors that need a mesh or node return null when one is missing, while the
// animator methods pass their arguments on unchecked. Most timed animators take the current timer
// value as their start, so their motion counts from the moment of creation and not from when they
// are attached.
ITriangleSelector* CSceneManager::createTriangleSelector(IMesh* mesh, ISceneNode* node)
{
	return mesh && node ? new CTriangleSelector(mesh, node) : nullptr;
}

ITriangleSelector* CSceneManager::createTriangleSelectorFromBoundingBox(ISceneNode* node)
{
	return node ? new CTriangleBBSelector(node) : nullptr;
}

ITriangleSelector* CSceneManager::createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
                                                               s32 minimalPolysPerNode)
{
	// The condition groups as (mesh && node), so either one missing gives null. The polygon limit
	// is passed on as it is.
	return mesh && node ? new COctTreeTriangleSelector(mesh, node, minimalPolysPerNode) : nullptr;
}

ITriangleSelector* CSceneManager::createTerrainTriangleSelector(ITerrainSceneNode* node, s32 lod)
{
	return node ? new CTerrainTriangleSelector(node, lod) : nullptr;
}

// Takes no mesh or node, so unlike the other selector methods it has no null result.
IMetaTriangleSelector* CSceneManager::createMetaTriangleSelector() { return new CMetaTriangleSelector(); }

ISceneNodeAnimator* CSceneManager::createFlyCircleAnimator(const core::vector3df& center, f32 radius, f32 speed,
                                                           const core::vector3df& direction)
{
	// The start time is the first argument here and for the rotation animator, but the last one
	// for the fly straight and texture animators.
	return new CSceneNodeAnimatorFlyCircle(os::Timer::getTime(), center, radius, speed, direction);
}

ISceneNodeAnimator* CSceneManager::createFlyStraightAnimator(const core::vector3df& startPoint,
                                                             const core::vector3df& endPoint, u32 timeForWay,
                                                             bool loop)
{
	return new CSceneNodeAnimatorFlyStraight(startPoint, endPoint, timeForWay, loop, os::Timer::getTime());
}

ISceneNodeAnimator* CSceneManager::createFollowSplineAnimator(s32 startTime,
                                                              const core::array<core::vector3df>& points, f32 speed,
                                                              f32 tightness)
{
	// The caller supplies the start time here, and the timer is not read. The cast wraps a
	// negative value: -1 becomes 4294967295.
	return new CSceneNodeAnimatorFollowSpline(u32(startTime), points, speed, tightness);
}

ISceneNodeAnimator* CSceneManager::createRotationAnimator(const core::vector3df& rotationPerTenMs)
{
	return new CSceneNodeAnimatorRotation(os::Timer::getTime(), core::quaternion(rotationPerTenMs));
}

ISceneNodeAnimator* CSceneManager::createTextureAnimator(const core::array<video::ITexture*>& textures,
                                                         s32 timePerFrame, bool loop)
{
	return new CSceneNodeAnimatorTexture(textures, timePerFrame, loop, os::Timer::getTime());
}

ISceneNodeAnimator* CSceneManager::createDeleteAnimator(u32 timeMs)
{
	// Turns the delay into a point in time: with the timer at 5000 and timeMs at 2000 the animator
	// gets 7000. It also gets this manager.
	return new CSceneNodeAnimatorDelete(this, os::Timer::getTime() + timeMs);
}

ISceneNodeAnimatorCollisionResponse* CSceneManager::createCollisionResponseAnimator(
    ITriangleSelector* world, ISceneNode* node, const core::vector3df& ellipsoidRadius,
    const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation, f32 slidingValue)
{
	return new CSceneNodeAnimatorCollisionResponse(this, world, node, ellipsoidRadius, gravityPerSecond,
	                                               ellipsoidTranslation, slidingValue);
}
} // namespace scene
} // namespace zaz
