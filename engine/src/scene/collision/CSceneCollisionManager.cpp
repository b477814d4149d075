// The collision manager: projection, screen rays, picking by bounding box and the ray query.
#include "CSceneCollisionManager.h"
#include "collisionGeometry.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ITriangleSelector.h"
#include "IVideoDriver.h"
#include "SViewFrustum.h"

#include <cfloat>
#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
const core::position2d<s32> NoCameraPosition(-1000, -1000);
const core::position2d<s32> BehindCameraPosition(-10000, -10000);
constexpr f32 ParallelTolerance = 1e-6f;

core::vector3df normalizedOrZero(core::vector3df v)
{
	if (v.getLengthSQ() != 0.0f)
		v.normalize();
	return v;
}

//! The pixel offset nearest to value, halves going up.
// Intended: wrong result: points almost in the camera's plane projected arbitrarily far and overflowed an s32; they are held within one.
s32 roundedPixel(f32 value)
{
	constexpr f32 Reach = 1.0e9f;
	const f32 held = value < -Reach ? -Reach : (value > Reach ? Reach : value);
	return s32(std::floor(held + 0.5f));
}

//! The point common to three frustum planes, or (0,0,0) when they do not meet in one point.
core::vector3df farCorner(const SViewFrustum& f, SViewFrustum::VFPLANES a, SViewFrustum::VFPLANES b)
{
	core::vector3df p;
	if (!f.planes[SViewFrustum::VF_FAR_PLANE].getIntersectionWithPlanes(f.planes[a], f.planes[b], p))
		p.set(0, 0, 0);
	return p;
}

//! The squared distance from from to the farthest corner of node's box, in world space.
f32 farCornerDistanceSquared(const ISceneNode* node, const core::vector3df& from)
{
	core::vector3df corners[8];
	node->getBoundingBox().getEdges(corners);
	f32 farthest = 0.0f;
	for (core::vector3df& corner : corners)
	{
		node->getAbsoluteTransformation().transformVect(corner);
		const f32 d = corner.getDistanceFromSQ(from);
		if (d > farthest)
			farthest = d;
	}
	return farthest;
}
} // namespace

CSceneCollisionManager::CSceneCollisionManager(ISceneManager* manager, video::IVideoDriver* driver)
    : SceneManager(manager), Driver(driver)
{
	if (Driver)
		Driver->grab();
}

CSceneCollisionManager::~CSceneCollisionManager()
{
	if (Driver)
		Driver->drop();
}

s32 CSceneCollisionManager::reserveTriangles(const ITriangleSelector* selector)
{
	const s32 count = selector->getTriangleCount();
	if (count > 0 && Triangles.size() < u32(count))
		Triangles.set_used(u32(count));
	return count > 0 ? count : 0;
}

core::position2d<s32> CSceneCollisionManager::getScreenCoordinatesFrom3DPosition(core::vector3df pos,
                                                                                 ICameraSceneNode* camera)
{
	if (!SceneManager || !Driver)
		return NoCameraPosition;
	if (!camera)
		camera = SceneManager->getActiveCamera();
	if (!camera)
		return NoCameraPosition;

	const core::rect<s32>& viewPort = Driver->getViewPort();
	const s32 halfWidth = (viewPort.LowerRightCorner.X - viewPort.UpperLeftCorner.X) / 2;
	const s32 halfHeight = (viewPort.LowerRightCorner.Y - viewPort.UpperLeftCorner.Y) / 2;

	core::matrix4 trans = camera->getProjectionMatrix();
	trans *= camera->getViewMatrix();
	f32 transformedPos[4] = {pos.X, pos.Y, pos.Z, 1.0f};
	trans.multiplyWith1x4Matrix(transformedPos);

	if (transformedPos[3] < 0)
		return BehindCameraPosition;
	const f32 zDiv = transformedPos[3] == 0.0f ? 1.0f : 1.0f / transformedPos[3];
	s32 x = halfWidth + roundedPixel(transformedPos[0] * halfWidth * zDiv);
	s32 y = halfHeight - roundedPixel(transformedPos[1] * halfHeight * zDiv);
	Driver->Orientation3D_Internal2ScreenPos(x, y);
	return core::position2d<s32>(x, y);
}

core::line3df CSceneCollisionManager::getRayFromScreenCoordinates(core::position2d<s32> pos,
                                                                  ICameraSceneNode* camera)
{
	core::line3df ray(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0));
	if (!SceneManager || !Driver)
		return ray;
	Driver->Orientation3D_ScreenPos2Internal(pos.X, pos.Y);
	if (!camera)
		camera = SceneManager->getActiveCamera();
	if (!camera)
		return ray;

	const SViewFrustum* f = camera->getViewFrustum();
	const core::vector3df farLeftUp = farCorner(*f, SViewFrustum::VF_TOP_PLANE, SViewFrustum::VF_LEFT_PLANE);
	const core::vector3df farRightUp = farCorner(*f, SViewFrustum::VF_TOP_PLANE, SViewFrustum::VF_RIGHT_PLANE);
	const core::vector3df farLeftDown = farCorner(*f, SViewFrustum::VF_BOTTOM_PLANE, SViewFrustum::VF_LEFT_PLANE);
	const core::vector3df leftToRight = farRightUp - farLeftUp;
	const core::vector3df upToDown = farLeftDown - farLeftUp;

	const core::rect<s32>& viewPort = Driver->getViewPort();
	const f32 dx = f32(pos.X) / f32(viewPort.LowerRightCorner.X - viewPort.UpperLeftCorner.X);
	const f32 dy = f32(pos.Y) / f32(viewPort.LowerRightCorner.Y - viewPort.UpperLeftCorner.Y);

	if (camera->isOrthogonal())
		ray.start = f->cameraPosition + (leftToRight * (dx - 0.5f)) + (upToDown * (dy - 0.5f));
	else
		ray.start = f->cameraPosition;
	ray.end = farLeftUp + (leftToRight * dx) + (upToDown * dy);
	return ray;
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask,
                                                                        bool noDebugObjects)
{
	const core::line3df ray = getRayFromScreenCoordinates(pos);
	if (ray.start.equals(ray.end, 0.000001f))
		return nullptr;
	return getSceneNodeFromRayBB(ray, idBitMask, noDebugObjects);
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask,
                                                             bool noDebugObjects)
{
	if (!camera)
		return nullptr;
	const core::vector3df start = camera->getAbsolutePosition();
	const core::vector3df end = start + normalizedOrZero(camera->getTarget() - start) * camera->getFarValue();
	return getSceneNodeFromRayBB(core::line3df(start, end), idBitMask, noDebugObjects);
}

ISceneNode* CSceneCollisionManager::getSceneNodeFromRayBB(core::line3df ray, s32 idBitMask, bool noDebugObjects,
                                                          ISceneNode* root)
{
	if (!root && SceneManager)
		root = SceneManager->getRootSceneNode();
	if (!root)
		return nullptr;
	ISceneNode* best = nullptr;
	f32 bestDistance = FLT_MAX;
	getPickedNodeBB(root, ray, idBitMask, noDebugObjects, bestDistance, best);
	return best;
}

void CSceneCollisionManager::getPickedNodeBB(ISceneNode* root, const core::line3df& ray, s32 bits,
                                             bool noDebugObjects, f32& outBestDistanceSquared,
                                             ISceneNode*& outBestNode)
{
	for (ISceneNode* child : root->getChildren())
	{
		if (!child->isVisible())
			continue;
		core::matrix4 toObject;
		// Intended: wrong result: a node whose transform cannot be inverted is not tested, but its subtree is still searched: skipped whole, a parent scaled to 0.01 hid its child scaled by 100 from every pick.
		const bool candidate = !(noDebugObjects && child->isDebugObject()) && (bits == 0 || (child->getID() & bits)) &&
		                       child->getAbsoluteTransformation().getInverse(toObject);
		if (candidate)
		{
			core::line3df objectRay(ray);
			toObject.transformVect(objectRay.start);
			toObject.transformVect(objectRay.end);
			// Intended: wrong result: distances are compared in world space; measured in each node's own space, a scaled node far behind won the pick over the near node in front.
			if (!collision::segmentMissesBox(child->getBoundingBox(), objectRay))
			{
				const f32 distance = farCornerDistanceSquared(child, ray.start);
				if (distance < outBestDistanceSquared)
				{
					outBestDistanceSquared = distance;
					outBestNode = child;
				}
			}
		}
		getPickedNodeBB(child, ray, bits, noDebugObjects, outBestDistanceSquared, outBestNode);
	}
}

bool CSceneCollisionManager::getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector,
                                               core::vector3df& outIntersection, core::triangle3df& outTriangle)
{
	if (!selector)
		return false;
	s32 count = 0;
	const s32 capacity = reserveTriangles(selector);
	selector->getTriangles(Triangles.pointer(), capacity, count, ray);

	const core::vector3df dir = normalizedOrZero(ray.getVector());
	const f32 rayLengthSQ = ray.getLengthSQ();
	const core::aabbox3df rayBounds = collision::boundsOf(ray);
	f32 nearest = FLT_MAX;
	bool found = false;
	// Intended: wrong result: no triangle is passed over because all its vertices lie farther than the best hit, as a large triangle can still be crossed nearer, and the nearest hit was lost.
	for (s32 i = 0; i < count; ++i)
	{
		const core::triangle3df& triangle = Triangles[u32(i)];
		if (collision::triangleOutsideBounds(triangle, rayBounds))
			continue;
		const core::vector3df normal =
		    normalizedOrZero((triangle.pointC - triangle.pointA).crossProduct(triangle.pointB - triangle.pointA));
		const f32 t2 = normal.dotProduct(dir);
		if (std::fabs(t2) <= ParallelTolerance)
			continue;
		const f32 t = (normal.dotProduct(triangle.pointA) - normal.dotProduct(ray.start)) / t2;
		const core::vector3df point = ray.start + dir * t;
		if (!triangle.isPointInside(point))
			continue;
		const f32 fromStart = point.getDistanceFromSQ(ray.start);
		const f32 fromEnd = point.getDistanceFromSQ(ray.end);
		if (fromStart < rayLengthSQ && fromEnd < rayLengthSQ && fromStart < nearest)
		{
			nearest = fromStart;
			outTriangle = triangle;
			outIntersection = point;
			found = true;
		}
	}
	return found;
}
} // namespace scene
} // namespace zaz
