// The scene manager's animated mesh node and its cameras driven by animators.
#include "CSceneManager.h"

#include "CAnimatedMeshSceneNode.h"
#include "CCameraSceneNode.h"
#include "CSceneNodeAnimatorCameraFPS.h"
#include "CSceneNodeAnimatorCameraMaya.h"

namespace zaz
{
namespace scene
{
// Builds nodes that move over time: a mesh node that plays an animated mesh, and two cameras
// steered by an animator. The mesh node goes through attachNew, which puts it under the given
// parent. Each camera is made by the plain addCameraSceneNode and then gets one animator that
// reads the manager's CursorControl, so the two camera kinds differ only in that animator.
IAnimatedMeshSceneNode* CSceneManager::addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
                                                                const core::vector3df& position,
                                                                const core::vector3df& rotation,
                                                                const core::vector3df& scale,
                                                                bool alsoAddIfMeshPointerZero)
{
	if (!mesh && !alsoAddIfMeshPointerZero)
		return nullptr;
	return attachNew(new CAnimatedMeshSceneNode(mesh, id, position, quaternionFromEulerRadians(rotation), scale),
	                 parent);
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeFPS(ISceneNode* parent, f32 rotateSpeed, f32 moveSpeed, s32 id,
                                                       const SCameraKeyMap* keyMapArray, s32 keyMapSize,
                                                       bool noVerticalMovement, f32 jumpSpeed)
{
	ICameraSceneNode* camera = addCameraSceneNode(parent, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), id);
	// The jump speed goes in before the key map, unlike in this method's own parameters. A
	// negative key count becomes 0, because a plain cast would turn -1 into 4294967295 entries.
	ISceneNodeAnimator* animator =
	    new CSceneNodeAnimatorCameraFPS(CursorControl, rotateSpeed, moveSpeed, jumpSpeed, keyMapArray,
	                                    keyMapSize > 0 ? u32(keyMapSize) : 0u, noVerticalMovement);
	camera->addAnimator(animator);
	// Gives up the reference that came with new, and only after the camera has been handed the
	// animator. Dropping it first would destroy the object.
	animator->drop();
	return camera;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeMaya(ISceneNode* parent, f32 rotateSpeed, f32 zoomSpeed,
                                                        f32 translationSpeed, s32 id)
{
	ICameraSceneNode* camera = addCameraSceneNode(parent, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), id);
	ISceneNodeAnimator* animator =
	    new CSceneNodeAnimatorCameraMaya(CursorControl, rotateSpeed, zoomSpeed, translationSpeed);
	// Same order as in the FPS camera: hand over first, then drop.
	camera->addAnimator(animator);
	animator->drop();
	return camera;
}
} // namespace scene
} // namespace zaz
