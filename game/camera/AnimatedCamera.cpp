// AnimatedCamera: a camera that plays the camera animation of a scene file (the level's cut-scene paths).
#include "camera/AnimatedCamera.h"

#include "core/Logs.h"
#include "effects/SceneNodeTraverseTools.h"
#include "world/SimpleAnimatedWorldObject.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"

#include <cstdio>

AnimatedCamera::AnimatedCamera(zaz::scene::ISceneManager* sceneManager, const char* file)
	: GenericCamera(sceneManager, nullptr)
	, m_animObject(new SimpleAnimatedWorldObject(-1))
{
	m_animObject->Load(file, file);
	// The node found here belongs to the loaded scene, so it enters and leaves the scene graph
	// along with that scene.
	m_cameraSceneNode = SceneNodeTraverseTools::FindSceneCamera(m_animObject->GetSceneNode());
	if (sceneManager && m_animObject->GetSceneNode())
		sceneManager->getRootSceneNode()->addChild(m_animObject->GetSceneNode());
	if (!m_cameraSceneNode && sceneManager)
	{
		char line[512];
		std::snprintf(line, sizeof(line), "Animated camera: %s holds no camera node; the camera stays still",
			file ? file : "(null)");
		Logs::warning(line);
		m_cameraSceneNode =
			sceneManager->addCameraSceneNode(nullptr, zaz::core::vector3df(0, 0, 0), zaz::core::vector3df(0, 0, 100), -1);
		// Marks a camera node that lies outside the loaded scene, which the destructor must
		// therefore remove separately.
		m_ownNode = m_cameraSceneNode != nullptr;
	}
	m_near = 200.0f;
	m_far = 50000.0f;
	if (m_cameraSceneNode)
	{
		m_cameraSceneNode->setNearValue(m_near);
		m_cameraSceneNode->setFarValue(m_far);
	}
}

// The scene node is reached through m_animObject, so it has to be taken out of the graph before
// that object is deleted.
AnimatedCamera::~AnimatedCamera()
{
	if (m_animObject->GetSceneNode())
		m_animObject->GetSceneNode()->remove();
	if (m_ownNode)
		m_cameraSceneNode->remove();
	delete m_animObject;
}

void AnimatedCamera::SetSceneManager(zaz::scene::ISceneManager* sceneManager)
{
	if (sceneManager && m_animObject->GetSceneNode())
		sceneManager->getRootSceneNode()->addChild(m_animObject->GetSceneNode());
}

void AnimatedCamera::UpdateProjectionMatrix()
{
	if (!m_cameraSceneNode)
		return;
	// Values flow both ways here: the field of view is taken from the node, where the animation
	// can change it, while the near and far planes are written to the node from this camera's
	// members. All of it is done before applyProjection.
	m_fov = m_cameraSceneNode->getFOV();
	m_cameraSceneNode->setNearValue(m_near);
	m_cameraSceneNode->setFarValue(m_far);
	m_cameraSceneNode->setUpVector(zaz::core::vector3df(0, 0, 1)); // the world is Z up
	applyProjection();
}

void AnimatedCamera::SetAnim(const char* clip, bool loop)
{
	m_animObject->SetAnim(clip, loop, 1.0f);
	m_animObject->PlayCurAnimFromStart();
}

bool AnimatedCamera::IsCameraAnimOver() const
{
	return !m_animObject->m_isAnimPlaying;
}
