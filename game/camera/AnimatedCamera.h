// AnimatedCamera: a camera that plays the camera animation of a scene file (the level's cut-scene paths).
#ifndef GAME_CAMERA_ANIMATED_CAMERA_H
#define GAME_CAMERA_ANIMATED_CAMERA_H

#include "camera/GenericCamera.h"

class SimpleAnimatedWorldObject;

class AnimatedCamera : public GenericCamera
{
public:
	//! Loads `file` as both model and animation and takes its first camera node. A file without a
	//! camera node gets a still camera of its own (logged), so the camera always has a node.
	AnimatedCamera(zaz::scene::ISceneManager* sceneManager, const char* file);
	//! Removes the loaded scene (and a camera node of its own) from the scene graph.
	~AnimatedCamera() override;

	void SetSceneManager(zaz::scene::ISceneManager* sceneManager) override;
	//! Rebuilt on every call from the node's own (animated) field of view, Z up.
	void UpdateProjectionMatrix() override;

	//! Plays `clip` from its start.
	void SetAnim(const char* clip, bool loop);
	//! True once a clip that does not loop has ended.
	bool IsCameraAnimOver() const;

	SimpleAnimatedWorldObject* m_animObject = nullptr;

private:
	bool m_ownNode = false;
};

#endif
