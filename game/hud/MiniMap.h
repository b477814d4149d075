// MiniMap: an overhead view of the level around the skater, drawn by an orthographic camera high above it
// into a 128 x 128 pixel square at the top left of the screen.
#ifndef GAME_HUD_MINI_MAP_H
#define GAME_HUD_MINI_MAP_H

#include "rect.h"

class IHudGame;

namespace zaz
{
namespace scene
{
class ICameraSceneNode;
} // namespace scene
namespace video
{
class ITexture;
} // namespace video
} // namespace zaz

class MiniMap
{
public:
	static constexpr int TEXTURE_WIDTH = 128;
	static constexpr int TEXTURE_HEIGHT = 128;
	//! Height of the camera above the skater and side of the square of the world it shows.
	static constexpr float CAMERA_HEIGHT = 5000.0f;
	static constexpr float VIEW_SIZE = 5000.0f;

	//! `world` null: the map only draws its texture. The texture comes from the application's video driver.
	explicit MiniMap(IHudGame* world);
	//! Removes the camera; the texture stays with the driver.
	virtual ~MiniMap();
	MiniMap(const MiniMap&) = delete;
	MiniMap& operator=(const MiniMap&) = delete;

	//! With a world, renders the map; without, draws the texture at (16, 16).
	void Render();
	//! The camera above the skater, then the level rendered through it into the map's square.
	void GenerateMap();

	zaz::video::ITexture* m_texture = nullptr;
	zaz::scene::ICameraSceneNode* m_camera = nullptr;
	IHudGame* m_worldManager = nullptr;
	//! Screen pixels the map is drawn into.
	zaz::core::rect<int> m_viewport{10, 10, 138, 138};
};

#endif
