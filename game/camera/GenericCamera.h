// GenericCamera: the game's wrapper of one engine camera node, building a projection turned for the
// portrait screen that shows the game in landscape.
#ifndef GAME_CAMERA_GENERIC_CAMERA_H
#define GAME_CAMERA_GENERIC_CAMERA_H

#include "IVideoDriver.h"
#include "dimension2d.h"
#include "matrix4.h"
#include "position2d.h"
#include "rect.h"
#include "vector3d.h"

namespace zaz
{
namespace scene
{
class ISceneManager;
class ICameraSceneNode;
} // namespace scene
} // namespace zaz

class GenericCamera
{
public:
	//! Film width that turns a field of view into a focal length.
	static constexpr float FILM_SIZE = 35.0f;
	enum EDirty
	{
		DIRTY_VIEW = 1,
		DIRTY_PROJECTION = 2
	};

	//! Creates its camera node in `sceneManager` at the origin looking down +Z.
	explicit GenericCamera(zaz::scene::ISceneManager* sceneManager);
	//! Uses `node` as it is (null: a derived class sets it).
	GenericCamera(zaz::scene::ISceneManager* sceneManager, zaz::scene::ICameraSceneNode* node);
	//! Leaves the node alone: the derived classes remove what they made.
	virtual ~GenericCamera() = default;

	//! Hangs the camera node under the root of another scene manager.
	virtual void SetSceneManager(zaz::scene::ISceneManager* sceneManager);
	//! Rebuilds the node's projection when it changed (SetFov and the like).
	virtual void UpdateProjectionMatrix();

	//! The field of view across the picture's width as the player sees it (radians), and the focal length.
	void SetFov(float fov);
	static float AngleToFocal(float imageSize, float angle);
	void UpdateViewMatrix();
	zaz::core::position2d<zaz::s32> GetScreenCoordinates(const zaz::core::vector3df& p);
	//! The point shows on the 480 x 320 landscape screen, edges included.
	bool IsVisibleOnScreen(const zaz::core::vector3df& p);
	//! A landscape rectangle turned into the portrait target of size `target` for EOO_270; unchanged for
	//! the other orientations.
	static zaz::core::rect<zaz::s32> MapViewport(zaz::video::E_ORTHO_ORIENTATION orientation,
		const zaz::core::rect<zaz::s32>& r, const zaz::core::dimension2d<zaz::s32>& target);
	//! The projection of the present settings for the given turn of the screen.
	zaz::core::matrix4 BuildProjection(zaz::video::E_ORTHO_ORIENTATION orientation) const;

	zaz::scene::ICameraSceneNode* GetCameraNode() const { return m_cameraSceneNode; }

	zaz::scene::ISceneManager* m_sceneManager = nullptr;
	zaz::scene::ICameraSceneNode* m_cameraSceneNode = nullptr;
	zaz::core::vector3df m_position{0, 0, 0};
	zaz::core::vector3df m_target{0, 0, 0};
	zaz::core::vector3df m_up{0, 0, 0};
	float m_widthOfViewVolume = 0.0f;
	float m_heightOfViewVolume = 0.0f;
	float m_near = 0.1f;
	float m_far = 10000.0f;
	float m_fov = 60.0f; // replaced by SetFov before any projection is built
	float m_focal = 0.0f;
	float m_aspect = 0.0f;
	zaz::core::rect<zaz::s32> m_viewport;
	bool m_orthogonal = false;
	zaz::s32 m_dirty = DIRTY_VIEW | DIRTY_PROJECTION;

protected:
	//! Projection rebuilt and handed to the node, whatever the dirty bit says.
	void applyProjection();

private:
	void initViewport();
};

#endif
