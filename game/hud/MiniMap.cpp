// MiniMap: the orthographic camera above the skater and the level rendered through it.
#include "hud/MiniMap.h"

#include "core/Application.h"
#include "hud/IHudGame.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

namespace
{
constexpr float FAR_PLANE = 2.0f * MiniMap::CAMERA_HEIGHT;
} // namespace

MiniMap::MiniMap(IHudGame* world) : m_worldManager(world)
{
	if (zaz::video::IVideoDriver* driver = Application::s_videoDriver)
		m_texture = driver->addTexture(zaz::core::dimension2d<zaz::s32>(TEXTURE_WIDTH, TEXTURE_HEIGHT), "mini_map",
		                               zaz::video::ECF_A8R8G8B8);
	zaz::scene::ISceneManager* scene = world != nullptr ? world->WorldSceneManager() : nullptr;
	if (scene == nullptr)
		return;
	// The active camera of the level stays the level's: the map's camera is only used for its own render.
	zaz::scene::ICameraSceneNode* active = scene->getActiveCamera();
	m_camera = scene->addCameraSceneNode(nullptr);
	scene->setActiveCamera(active);
	// An orthographic view whose half height is the camera's field value, a square of VIEW_SIZE.
	m_camera->setProjectionMatrix(m_camera->getProjectionMatrix(), true);
	m_camera->setAspectRatio(1.0f);
	m_camera->setFarValue(FAR_PLANE);
	m_camera->setFOV(VIEW_SIZE * 0.5f);
	m_camera->setUpVector(zaz::core::vector3df(0, 1, 0));
}

MiniMap::~MiniMap()
{
	if (m_camera != nullptr)
		m_camera->remove();
}

void MiniMap::Render()
{
	if (m_worldManager != nullptr)
		GenerateMap();
	else if (m_texture != nullptr && Application::s_videoDriver != nullptr)
		Application::s_videoDriver->draw2DImage(m_texture, zaz::core::position2d<zaz::s32>(16, 16));
}

void MiniMap::GenerateMap()
{
	zaz::core::vector3df skater;
	zaz::video::IVideoDriver* driver = Application::s_videoDriver;
	if (m_camera == nullptr || driver == nullptr || !m_worldManager->SkaterPosition(&skater))
		return;
	m_camera->setPosition(zaz::core::vector3df(skater.X, skater.Y, skater.Z + CAMERA_HEIGHT));
	m_camera->updateAbsolutePosition(false);
	m_camera->setTarget(skater);
	const zaz::core::rect<zaz::s32> previous = driver->getViewPort();
	driver->setViewPort(m_viewport);
	m_worldManager->Render(m_camera, false);
	driver->setViewPort(previous);
}
