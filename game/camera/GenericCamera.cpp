// GenericCamera: the game's wrapper of one engine camera node, building a projection turned for the
// portrait screen that shows the game in landscape.
#include "camera/GenericCamera.h"

#include "ICameraSceneNode.h"
#include "ISceneCollisionManager.h"
#include "ISceneManager.h"

#include <cmath>

using zaz::core::matrix4;
using zaz::core::vector3df;

namespace
{
// The landscape screen the player sees.
constexpr int SCREEN_WIDTH = 480;
constexpr int SCREEN_HEIGHT = 320;
} // namespace

GenericCamera::GenericCamera(zaz::scene::ISceneManager* sceneManager)
	: m_sceneManager(sceneManager)
{
	initViewport();
	if (sceneManager)
		m_cameraSceneNode = sceneManager->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 100), -1);
}

GenericCamera::GenericCamera(zaz::scene::ISceneManager* sceneManager, zaz::scene::ICameraSceneNode* node)
	: m_sceneManager(sceneManager)
	, m_cameraSceneNode(node)
{
	initViewport();
}

void GenericCamera::initViewport()
{
	zaz::video::IVideoDriver* driver = m_sceneManager ? m_sceneManager->getVideoDriver() : nullptr;
	const zaz::core::dimension2d<zaz::s32> size =
		driver ? driver->getScreenSize() : zaz::core::dimension2d<zaz::s32>(SCREEN_HEIGHT, SCREEN_WIDTH);
	m_viewport = zaz::core::rect<zaz::s32>(0, 0, size.Width, size.Height);
}

void GenericCamera::SetSceneManager(zaz::scene::ISceneManager* sceneManager)
{
	if (sceneManager && m_cameraSceneNode)
		sceneManager->getRootSceneNode()->addChild(m_cameraSceneNode);
}

void GenericCamera::SetFov(float fov)
{
	m_fov = fov;
	m_dirty |= DIRTY_PROJECTION;
	m_focal = AngleToFocal(FILM_SIZE, fov);
	if (m_cameraSceneNode)
		m_cameraSceneNode->setFOV(fov);
}

float GenericCamera::AngleToFocal(float imageSize, float angle)
{
	return imageSize / static_cast<float>(2.0 * std::tan(static_cast<double>(angle) / 2.0));
}

void GenericCamera::UpdateViewMatrix()
{
	if (m_cameraSceneNode)
		m_cameraSceneNode->updateAbsolutePosition(false);
}

zaz::core::position2d<zaz::s32> GenericCamera::GetScreenCoordinates(const vector3df& p)
{
	if (!m_sceneManager || !m_sceneManager->getSceneCollisionManager())
		return zaz::core::position2d<zaz::s32>(-1000, -1000);
	return m_sceneManager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(p, m_cameraSceneNode);
}

// Intended: wrong result: the position is turned from the portrait frame buffer to the landscape screen before it
// is tested. The camera turns its own projection by the driver's ortho orientation while the driver's 3D
// orientation stays EOO_0, so the collision manager answers in frame-buffer pixels: tested as they come, a
// point on the screen's right third would read as off screen and points beyond its top or bottom as on it.
bool GenericCamera::IsVisibleOnScreen(const vector3df& p)
{
	const zaz::core::position2d<zaz::s32> frame = GetScreenCoordinates(p);
	// The inverse of the projection's quarter turn (see BuildProjection). Either turn serves: the two differ by
	// half a turn, which maps the screen's rectangle onto itself.
	const zaz::s32 x = frame.Y;
	const zaz::s32 y = m_viewport.getWidth() - frame.X;
	return x >= 0 && x <= SCREEN_WIDTH && y >= 0 && y <= SCREEN_HEIGHT;
}

zaz::core::rect<zaz::s32> GenericCamera::MapViewport(zaz::video::E_ORTHO_ORIENTATION orientation,
	const zaz::core::rect<zaz::s32>& r, const zaz::core::dimension2d<zaz::s32>& target)
{
	if (orientation != zaz::video::EOO_270)
		return r;
	return zaz::core::rect<zaz::s32>(target.Width - r.LowerRightCorner.Y, r.UpperLeftCorner.X,
		target.Width - r.UpperLeftCorner.Y, r.LowerRightCorner.X);
}

matrix4 GenericCamera::BuildProjection(zaz::video::E_ORTHO_ORIENTATION orientation) const
{
	matrix4 p;
	for (int i = 0; i < 16; ++i)
		p[i] = 0.0f;
	if (m_orthogonal)
	{
		// The sizes are swapped: the volume is turned a quarter with the screen.
		p[0] = 2.0f / m_heightOfViewVolume;
		p[5] = 2.0f / m_widthOfViewVolume;
		p[10] = 1.0f / (m_far - m_near);
		p[14] = m_near / (m_near - m_far);
		p[15] = 1.0f;
	}
	else
	{
		const float w = static_cast<float>(m_viewport.getWidth());
		const float h = static_cast<float>(m_viewport.getHeight());
		const float t = std::tan(m_fov / 2.0f);
		const float fovY = 2.0f * std::atan(t * h / w);
		const float yScale = 1.0f / std::tan(fovY / 2.0f);
		const float xScale = yScale / (w / h);
		p[0] = xScale;
		p[5] = yScale;
		p[10] = m_far / (m_far - m_near);
		p[11] = 1.0f;
		p[14] = -(m_near * m_far) / (m_far - m_near);
	}
	p.setDefinitelyIdentityMatrix(false);
	matrix4 turn;
	turn.setRotationDegrees(vector3df(0.0f, 0.0f, orientation == zaz::video::EOO_90 ? 90.0f : -90.0f));
	return p * turn;
}

void GenericCamera::applyProjection()
{
	zaz::video::IVideoDriver* driver = m_sceneManager ? m_sceneManager->getVideoDriver() : nullptr;
	const zaz::video::E_ORTHO_ORIENTATION orientation = driver ? driver->getOrthoOrientation() : zaz::video::EOO_270;
	if (m_cameraSceneNode)
		m_cameraSceneNode->setProjectionMatrix(BuildProjection(orientation), m_orthogonal);
	m_dirty &= ~DIRTY_PROJECTION;
}

void GenericCamera::UpdateProjectionMatrix()
{
	if (m_dirty & DIRTY_PROJECTION)
		applyProjection();
}
