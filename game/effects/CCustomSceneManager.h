// CCustomSceneManager: the game's scene manager, drawing the sky box after the solid nodes so that the
// sky only fills the pixels no solid covered.
#ifndef GAME_EFFECTS_C_CUSTOM_SCENE_MANAGER_H
#define GAME_EFFECTS_C_CUSTOM_SCENE_MANAGER_H

#include "CSceneManager.h"

//! The engine's manager with the pass order camera, light, solid, sky box, shadow, transparent, and
//! registration statistics ("calls", "culled") shared by every game manager of the process. "drawn"
//! stays 0.
class CCustomSceneManager : public zaz::scene::CSceneManager
{
public:
	CCustomSceneManager(zaz::video::IVideoDriver* driver, zaz::io::IFileSystem* fileSystem,
	                    zaz::gui::ICursorControl* cursorControl, zaz::scene::IMeshCache* cache,
	                    zaz::gui::IGUIEnvironment* gui);
	~CCustomSceneManager() override = default;

	bool registerNodeForRendering(zaz::scene::ISceneNode* node, const zaz::video::SMaterial* material = nullptr,
	                              void* renderData = nullptr,
	                              zaz::scene::E_SCENE_NODE_RENDER_PASS pass = zaz::scene::ESNRP_AUTOMATIC,
	                              const zaz::core::vector3df* absolutePosition = nullptr,
	                              zaz::s32 layer = zaz::scene::NODE_OWN_LAYER) override;
	void drawAll(zaz::scene::ISceneNode* root = nullptr) override;
	//! A game manager sharing this one's driver, file system, cursor, mesh cache and GUI; with
	//! cloneContent its root copies this root's members and subtree.
	zaz::scene::ISceneManager* createNewSceneManager(bool cloneContent = false) override;
};

//! The material type of alpha-tested transparency with blending; the same value as the engine's
//! alpha-reference type.
namespace CustomMaterialId
{
constexpr int CUSTOM_TRANSPARENT_ALPHA_CHANNEL_BLEND_REF = 15;
}

#endif
