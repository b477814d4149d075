// The default animator factory: the stock animator names and their types.
#include "CDefaultSceneNodeAnimatorFactory.h"

#include "CSceneNodeAnimatorCameraFPS.h"
#include "CSceneNodeAnimatorCameraMaya.h"
#include "ICursorControl.h"
#include "ISceneManager.h"
#include "ISceneNode.h"
#include "ISceneNodeAnimatorCollisionResponse.h"

#include <cstring>

namespace zaz
{
namespace scene
{
// Makes animators from an enum value or a type name. A name's position in this table is cast
// straight to ESCENE_NODE_ANIMATOR_TYPE, so the order must follow the enum and the table must hold
// at least ESNAT_COUNT names before its null. Both creation calls end in one switch, which asks
// the scene manager for seven of the types and constructs the two camera animators itself. The
// result is then attached to the target, if one was given.
const c8* const SceneNodeAnimatorTypeNames[] = {"flyCircle", "flyStraight", "followSpline",
                                                "rotation",  "texture",     "deletion",
                                                "collisionResponse", "cameraFPS", "cameraMaya",
                                                nullptr};

CDefaultSceneNodeAnimatorFactory::CDefaultSceneNodeAnimatorFactory(ISceneManager* manager,
                                                                   gui::ICursorControl* cursorControl)
    : Manager(manager), CursorControl(cursorControl)
{
	// The cursor control may be null; otherwise this reference is held until the destructor drops
	// it. The manager is stored without a grab, so it must outlive the factory.
	if (CursorControl)
		CursorControl->grab();
}

CDefaultSceneNodeAnimatorFactory::~CDefaultSceneNodeAnimatorFactory()
{
	if (CursorControl)
		CursorControl->drop();
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type,
                                                                              ISceneNode* target)
{
	// With no target the animator is made but attached to nothing; a type the switch does not know
	// gives null and leaves the target untouched.
	ISceneNodeAnimator* animator = createStockAnimator(type, target);
	if (animator && target)
		target->addAnimator(animator);
	return animator;
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createStockAnimator(ESCENE_NODE_ANIMATOR_TYPE type,
                                                                          ISceneNode* target)
{
	// The settings a scene file's attributes then replace.
	switch (type)
	{
	case ESNAT_FLY_CIRCLE:
		return Manager->createFlyCircleAnimator(core::vector3df(0, 0, 0), 10.0f, 0.001f, core::vector3df(0, 1, 0));
	case ESNAT_FLY_STRAIGHT:
		return Manager->createFlyStraightAnimator(core::vector3df(0, 0, 0), core::vector3df(100, 100, 100), 10000,
		                                          true);
	case ESNAT_FOLLOW_SPLINE:
	{
		core::array<core::vector3df> points;
		points.push_back(core::vector3df(0, 0, 0));
		points.push_back(core::vector3df(10, 5, 10));
		return Manager->createFollowSplineAnimator(0, points, 1.0f, 0.5f);
	}
	case ESNAT_ROTATION:
		return Manager->createRotationAnimator(core::vector3df(0.3f, 0, 0));
	case ESNAT_TEXTURE:
		return Manager->createTextureAnimator(core::array<video::ITexture*>(), 250, true);
	case ESNAT_DELETION:
		return Manager->createDeleteAnimator(5000);
	case ESNAT_COLLISION_RESPONSE:
		// Unlike the other cases this one hands the target over at creation, and the target may be
		// null here.
		return Manager->createCollisionResponseAnimator(nullptr, target, core::vector3df(30, 60, 30),
		                                                core::vector3df(0, -100.0f, 0), core::vector3df(0, 0, 0),
		                                                0.0005f);
	case ESNAT_CAMERA_FPS:
		// Built directly, since the camera animators take the factory's own cursor control, which
		// may be null.
		return new CSceneNodeAnimatorCameraFPS(CursorControl, 100.0f, 500.0f, 0.0f, nullptr, 0, false);
	case ESNAT_CAMERA_MAYA:
		return new CSceneNodeAnimatorCameraMaya(CursorControl, -1500.0f, 200.0f, 1500.0f);
	default:
		return nullptr;
	}
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(const c8* typeName, ISceneNode* target)
{
	// An unknown or null name becomes ESNAT_UNKNOWN, which has no case in the switch, so the
	// answer is null.
	return createSceneNodeAnimator(getTypeFromName(typeName), target);
}

ESCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorType(u32 index) const
{
	// A caller can list the types by counting up from 0 until ESNAT_UNKNOWN comes back.
	return index < ESNAT_COUNT ? ESCENE_NODE_ANIMATOR_TYPE(index) : ESNAT_UNKNOWN;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(u32 index) const
{
	return index < ESNAT_COUNT ? SceneNodeAnimatorTypeNames[index] : nullptr;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(
    ESCENE_NODE_ANIMATOR_TYPE type) const
{
	// The enum value serves as the table index; a value at or beyond ESNAT_COUNT gives null.
	return getCreateableSceneNodeAnimatorTypeName(u32(type));
}

ESCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getTypeFromName(const c8* name) const
{
	if (!name)
		return ESNAT_UNKNOWN;
	// Stops at ESNAT_COUNT, before the closing null that strcmp could not take. The match is
	// exact, case included: "flycircle" does not find "flyCircle".
	for (u32 i = 0; i < ESNAT_COUNT; ++i)
		if (std::strcmp(SceneNodeAnimatorTypeNames[i], name) == 0)
			return ESCENE_NODE_ANIMATOR_TYPE(i);
	return ESNAT_UNKNOWN;
}
} // namespace scene
} // namespace zaz
