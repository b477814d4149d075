// The default animator factory: the stock animator names and their types.
#include "CDefaultSceneNodeAnimatorFactory.h"

#include "CSceneNodeAnimatorCameraFPS.h"
#include "CSceneNodeAnimatorCameraMaya.h"
#include "ICursorControl.h"
#include "ISceneNode.h"

#include <cstring>

namespace zaz
{
namespace scene
{
const c8* const SceneNodeAnimatorTypeNames[] = {"flyCircle", "flyStraight", "followSpline",
                                                "rotation",  "texture",     "deletion",
                                                "collisionResponse", "cameraFPS", "cameraMaya",
                                                nullptr};

CDefaultSceneNodeAnimatorFactory::CDefaultSceneNodeAnimatorFactory(ISceneManager* manager,
                                                                   gui::ICursorControl* cursorControl)
    : Manager(manager), CursorControl(cursorControl)
{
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
	ISceneNodeAnimator* animator = nullptr;
	switch (type)
	{
	case ESNAT_CAMERA_FPS:
		animator = new CSceneNodeAnimatorCameraFPS(CursorControl, 100.0f, 500.0f, 0.0f, nullptr, 0, false);
		break;
	case ESNAT_CAMERA_MAYA:
		animator = new CSceneNodeAnimatorCameraMaya(CursorControl, -1500.0f, 200.0f, 1500.0f);
		break;
	default:
		break;
	}
	if (animator && target)
		target->addAnimator(animator);
	return animator;
}

ISceneNodeAnimator* CDefaultSceneNodeAnimatorFactory::createSceneNodeAnimator(const c8* typeName, ISceneNode* target)
{
	return createSceneNodeAnimator(getTypeFromName(typeName), target);
}

ESCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorType(u32 index) const
{
	return index < ESNAT_COUNT ? ESCENE_NODE_ANIMATOR_TYPE(index) : ESNAT_UNKNOWN;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(u32 index) const
{
	return index < ESNAT_COUNT ? SceneNodeAnimatorTypeNames[index] : nullptr;
}

const c8* CDefaultSceneNodeAnimatorFactory::getCreateableSceneNodeAnimatorTypeName(
    ESCENE_NODE_ANIMATOR_TYPE type) const
{
	return getCreateableSceneNodeAnimatorTypeName(u32(type));
}

ESCENE_NODE_ANIMATOR_TYPE CDefaultSceneNodeAnimatorFactory::getTypeFromName(const c8* name) const
{
	if (!name)
		return ESNAT_UNKNOWN;
	for (u32 i = 0; i < ESNAT_COUNT; ++i)
		if (std::strcmp(SceneNodeAnimatorTypeNames[i], name) == 0)
			return ESCENE_NODE_ANIMATOR_TYPE(i);
	return ESNAT_UNKNOWN;
}
} // namespace scene
} // namespace zaz
