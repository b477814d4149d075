// The collision-response animator.
#include "CSceneNodeAnimatorCollisionResponse.h"

#include "IAttributes.h"
#include "ICameraSceneNode.h"
#include "ISceneCollisionManager.h"
#include "ISceneManager.h"
#include "ITriangleSelector.h"
#include "osTimer.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
// Lets a node move freely between frames, then corrects the move against the world's triangles and
// adds gravity. animateNode takes the difference from LastPosition as the wished move, has the
// collision manager resolve it, and stores the result as the next LastPosition. setNode and
// setWorld restart the clocks from os::Timer, so the times passed to animateNode must come from
// the same clock. Gravity is held per millisecond, though the constructor takes it per second.
constexpr f32 MillisecondsPerSecond = 1000.0f;
constexpr f32 SecondsPerMillisecond = 0.001f;

bool isZeroVector(const core::vector3df& v)
{
	return std::fabs(v.X) <= 0.000001f && std::fabs(v.Y) <= 0.000001f && std::fabs(v.Z) <= 0.000001f;
}
} // namespace

CSceneNodeAnimatorCollisionResponse::CSceneNodeAnimatorCollisionResponse(
    ISceneManager* scenemanager, ITriangleSelector* world, ISceneNode* object, const core::vector3df& ellipsoidRadius,
    const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation, f32 slidingSpeed)
    : Radius(ellipsoidRadius), Gravity(gravityPerSecond * SecondsPerMillisecond), Translation(ellipsoidTranslation),
      World(world), SceneManager(scenemanager), SlidingSpeed(slidingSpeed)
{
	if (World)
		World->grab();
	setNode(object);
}

CSceneNodeAnimatorCollisionResponse::~CSceneNodeAnimatorCollisionResponse()
{
	if (World)
		World->drop();
}

void CSceneNodeAnimatorCollisionResponse::setWorld(ITriangleSelector* newWorld)
{
	Falling = false;
	LastTime = FallStartTime = os::Timer::getTime();
	// The new selector is grabbed before the old one is dropped, so setting the same one again
	// can't free it in between.
	if (newWorld)
		newWorld->grab();
	if (World)
		World->drop();
	World = newWorld;
}

void CSceneNodeAnimatorCollisionResponse::setNode(ISceneNode* node)
{
	Object = node;
	if (Object)
	{
		LastPosition = Object->getPosition();
		IsCamera = Object->getType() == ESNT_CAMERA;
	}
	LastTime = FallStartTime = os::Timer::getTime();
}

void CSceneNodeAnimatorCollisionResponse::animateNode(ISceneNode* node, u32 timeMs)
{
	// A different node is only adopted on this frame; its move is measured from the next one, so
	// the gap between two nodes never counts as movement.
	if (node != Object)
	{
		setNode(node);
		return;
	}
	if (!World || !node)
		return;

	const u32 diff = timeMs - LastTime;
	LastTime = timeMs;
	const core::vector3df position = Object->getPosition();
	const core::vector3df moved = position - LastPosition;
	// While falling, the step grows with the time fallen: the fall speeds up.
	const f32 gravityFactor = Falling ? f32(u32(diff * (timeMs - FallStartTime))) : 1.0f;
	const core::vector3df gravityStep = Gravity * gravityFactor;

	if (!isZeroVector(moved + gravityStep) && SceneManager && SceneManager->getSceneCollisionManager())
	{
		core::triangle3df triangle;
		bool falling = false;
		// The test works on the ellipsoid's position, so Translation is subtracted here and added
		// back to the result.
		const core::vector3df rest = SceneManager->getSceneCollisionManager()->getCollisionResultPosition(
		    World, LastPosition - Translation, Radius, moved, triangle, falling, SlidingSpeed, gravityStep);
		if (falling)
		{
			if (!Falling)
				FallStartTime = timeMs;
			Falling = true;
		}
		else
			Falling = false;
		Object->setPosition(rest + Translation);
	}

	if (AnimateCameraTarget && IsCamera)
	{
		auto* camera = static_cast<ICameraSceneNode*>(Object);
		// The target shifts by the correction alone: if the node wished to move 5 and got 3, by
		// -2. This keeps the view direction when the target was already moved with the camera.
		camera->setTarget(camera->getTarget() + (Object->getPosition() - LastPosition - moved));
	}
	LastPosition = Object->getPosition();
}

void CSceneNodeAnimatorCollisionResponse::serializeAttributes(io::IAttributes* out,
                                                              io::SAttributeReadWriteOptions*) const
{
	out->addVector3d("Radius", Radius);
	out->addVector3d("Gravity", Gravity);
	out->addVector3d("Translation", Translation);
	out->addBool("AnimateCameraTarget", AnimateCameraTarget);
}

void CSceneNodeAnimatorCollisionResponse::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	Radius = in->getAttributeAsVector3d("Radius");
	Gravity = in->getAttributeAsVector3d("Gravity");
	Translation = in->getAttributeAsVector3d("Translation");
	AnimateCameraTarget = in->getAttributeAsBool("AnimateCameraTarget");
}

ISceneNodeAnimator* CSceneNodeAnimatorCollisionResponse::createClone()
{
	// The constructor expects gravity per second, so the stored value is scaled back up.
	return new CSceneNodeAnimatorCollisionResponse(SceneManager, World, Object, Radius,
	                                               Gravity * MillisecondsPerSecond, Translation, SlidingSpeed);
}
} // namespace scene
} // namespace zaz
