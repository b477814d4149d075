// zaz::scene::ISceneCollisionManager: the scene's geometric queries: projection, screen rays, picking, ray hits, ellipsoid sliding.
#ifndef ZAZ_I_SCENE_COLLISION_MANAGER_H
#define ZAZ_I_SCENE_COLLISION_MANAGER_H

#include "IReferenceCounted.h"
#include "line3d.h"
#include "position2d.h"
#include "triangle3d.h"
#include "vector3d.h"

namespace zaz
{
namespace scene
{
class ICameraSceneNode;
class ISceneNode;
class ITriangleSelector;

class ISceneCollisionManager : public virtual IReferenceCounted
{
public:
	//! Whether the segment ray hits a triangle of selector; on true, outIntersection and outTriangle hold
	//! the hit nearest to the ray's start, otherwise they are untouched.
	virtual bool getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector,
	                               core::vector3df& outIntersection, core::triangle3df& outTriangle) = 0;

	//! Where an ellipsoid of radius, centred at position, comes to rest when moved by direction and then
	//! by gravity, sliding along the triangles it meets. outTriangle receives the last triangle hit and
	//! outFalling whether the gravity step touched nothing. Without a selector, or with a radius that has
	//! a zero component, position comes back and the outputs are untouched.
	virtual core::vector3df getCollisionResultPosition(ITriangleSelector* selector, const core::vector3df& position,
	                                                   const core::vector3df& radius,
	                                                   const core::vector3df& direction,
	                                                   core::triangle3df& outTriangle, bool& outFalling,
	                                                   f32 slidingSpeed = 0.0005f,
	                                                   const core::vector3df& gravity = core::vector3df(0.0f, 0.0f,
	                                                                                                    0.0f)) = 0;

	//! The ray from camera (the active camera when null) through the screen position to the far plane; the
	//! line (0,0,0)-(0,0,0) when there is no camera.
	virtual core::line3df getRayFromScreenCoordinates(core::position2d<s32> pos, ICameraSceneNode* camera = nullptr) = 0;

	//! The pixel, relative to the viewport's origin, at which camera (the active camera when null) shows
	//! pos; (-1000, -1000) without a camera or driver, (-10000, -10000) for a point behind the camera.
	virtual core::position2d<s32> getScreenCoordinatesFrom3DPosition(core::vector3df pos,
	                                                                 ICameraSceneNode* camera = nullptr) = 0;

	// Picking by bounding box: the visible node whose box the ray crosses and lies nearest to the ray's
	// start. A node is a candidate when idBitMask is 0 or shares a bit with its id, and, with noDebugObjects,
	// when it is not a debug object; the subtrees of non-candidates are still searched, those of invisible
	// nodes are not. The node returned is not grabbed; null when none is hit.

	//! Under the screen position, through the active camera.
	virtual ISceneNode* getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask = 0,
	                                                        bool noDebugObjects = false) = 0;
	//! Below root (the scene's root when null); root itself is never picked.
	virtual ISceneNode* getSceneNodeFromRayBB(core::line3df ray, s32 idBitMask = 0, bool noDebugObjects = false,
	                                          ISceneNode* root = nullptr) = 0;
	//! Along camera's line of sight up to its far plane; null for a null camera.
	virtual ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask = 0,
	                                             bool noDebugObjects = false) = 0;
};
} // namespace scene
} // namespace zaz

#endif
