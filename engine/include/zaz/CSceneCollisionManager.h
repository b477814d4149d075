// zaz::scene::CSceneCollisionManager: the scene manager's collision queries.
#ifndef ZAZ_C_SCENE_COLLISION_MANAGER_H
#define ZAZ_C_SCENE_COLLISION_MANAGER_H

#include "ISceneCollisionManager.h"
#include "zazArray.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
namespace scene
{
class ISceneManager;

//! Made once by each scene manager, which it serves (not grabbed); the driver is grabbed. The triangle
//! buffer that selectors fill is reused by every ray and ellipsoid query and only grows, so the queries
//! are not reentrant.
class CSceneCollisionManager : public ISceneCollisionManager
{
public:
	CSceneCollisionManager(ISceneManager* manager, video::IVideoDriver* driver);
	~CSceneCollisionManager() override;

	CSceneCollisionManager(const CSceneCollisionManager&) = delete;
	CSceneCollisionManager& operator=(const CSceneCollisionManager&) = delete;

	bool getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector, core::vector3df& outIntersection,
	                       core::triangle3df& outTriangle) override;
	core::vector3df getCollisionResultPosition(ITriangleSelector* selector, const core::vector3df& position,
	                                           const core::vector3df& radius, const core::vector3df& direction,
	                                           core::triangle3df& outTriangle, bool& outFalling,
	                                           f32 slidingSpeed = 0.0005f,
	                                           const core::vector3df& gravity = core::vector3df(0.0f, 0.0f,
	                                                                                            0.0f)) override;
	core::line3df getRayFromScreenCoordinates(core::position2d<s32> pos, ICameraSceneNode* camera = nullptr) override;
	core::position2d<s32> getScreenCoordinatesFrom3DPosition(core::vector3df pos,
	                                                         ICameraSceneNode* camera = nullptr) override;
	ISceneNode* getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask = 0,
	                                                bool noDebugObjects = false) override;
	ISceneNode* getSceneNodeFromRayBB(core::line3df ray, s32 idBitMask = 0, bool noDebugObjects = false,
	                                  ISceneNode* root = nullptr) override;
	ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask = 0,
	                                     bool noDebugObjects = false) override;

private:
	//! The state of one ellipsoid query; "ellipsoid space" is world space divided by the radius.
	struct SCollisionData
	{
		core::vector3df eRadius;
		core::vector3df R3Velocity;
		core::vector3df R3Position;
		core::vector3df velocity;
		core::vector3df normalizedVelocity;
		core::vector3df basePoint;
		bool foundCollision = false;
		f32 nearestDistance = 0.0f;
		core::vector3df intersectionPoint;
		core::triangle3df intersectionTriangle;
		s32 triangleHits = 0;
		f32 slidingSpeed = 0.0f;
		ITriangleSelector* selector = nullptr;
	};

	//! Walks the children of root, keeping the nearest candidate hit by the world-space ray.
	void getPickedNodeBB(ISceneNode* root, const core::line3df& ray, s32 bits, bool noDebugObjects,
	                     f32& outBestDistanceSquared, ISceneNode*& outBestNode);
	core::vector3df collideEllipsoidWithWorld(ITriangleSelector* selector, const core::vector3df& position,
	                                          const core::vector3df& radius, const core::vector3df& velocity,
	                                          f32 slidingSpeed, const core::vector3df& gravity,
	                                          core::triangle3df& triangle, bool& outFalling);
	//! One slide of the sweep, recursing on the slid velocity.
	core::vector3df collideWithWorld(s32 recursionDepth, SCollisionData& colData, core::vector3df pos,
	                                 core::vector3df vel);
	//! Sweeps the unit sphere of colData against one ellipsoid-space triangle, keeping the nearest hit.
	static void testTriangleIntersection(SCollisionData* colData, const core::triangle3df& triangle);
	//! The smallest root of a x² + b x + c strictly between 0 and maxR.
	static bool getLowestRoot(f32 a, f32 b, f32 c, f32 maxR, f32* root);
	//! Grows the triangle buffer to the selector's count; that count.
	s32 reserveTriangles(const ITriangleSelector* selector);

	ISceneManager* SceneManager;
	video::IVideoDriver* Driver;
	core::array<core::triangle3df> Triangles;
};
} // namespace scene
} // namespace zaz

#endif
