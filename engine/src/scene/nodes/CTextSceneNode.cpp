// The text node: registration and the text drawn centred on the node's projected position.
#include "CTextSceneNode.h"

#include "IGUIFont.h"
#include "ISceneCollisionManager.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"

namespace zaz
{
namespace scene
{
namespace
{
//! The pixel a 2D drawing names to land where the 3D pass shows at: the projection is turned by the
//! driver's 3D orientation, the 2D pass by its ortho orientation (the screen the player holds).
core::position2d<s32> pixelOf2DPass(video::IVideoDriver& driver, const core::position2d<s32>& at)
{
	s32 x = at.X, y = at.Y;
	driver.Orientation3D_ScreenPos2Internal(x, y);
	const core::rect<s32>& viewport = driver.getViewPort();
	const s32 w = viewport.getWidth(), h = viewport.getHeight();
	switch (driver.getOrthoOrientation())
	{
	case video::EOO_90:
		return core::position2d<s32>(h - y, x);
	case video::EOO_180:
		return core::position2d<s32>(w - x, h - y);
	case video::EOO_270:
		return core::position2d<s32>(y, w - x);
	default:
		return core::position2d<s32>(x, y);
	}
}
} // namespace

CTextSceneNode::CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* collisionManager,
                               const core::vector3df& position, const wchar_t* text, video::SColor color)
    : ITextSceneNode(id, position), Text(text), Color(color), Font(font), CollisionManager(collisionManager)
{
	if (Font)
		Font->grab();
	setAutomaticCulling(EAC_OFF);
}

CTextSceneNode::~CTextSceneNode()
{
	if (Font)
		Font->drop();
}

void CTextSceneNode::setText(const wchar_t* text)
{
	Text = text;
}

void CTextSceneNode::OnRegisterSceneNode()
{
	if (IsVisible && SceneManager)
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_TRANSPARENT, nullptr, NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

void CTextSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!Font || !CollisionManager || !driver)
		return;
	// A point behind the camera projects far off the screen, and stays off it turned.
	// Intended: wrong result: the projection is in the screen's orientation, the font draws in the 2D pass's: drawn at the projected pixel as it is, the text stood away from its point.
	const core::position2d<s32> at = pixelOf2DPass(
	    *driver,
	    CollisionManager->getScreenCoordinatesFrom3DPosition(getAbsolutePosition(), SceneManager->getActiveCamera()));
	const core::rect<s32> pixel(at, core::position2d<s32>(at.X + 1, at.Y + 1));
	// Fonts draw in the pixels of the driver's 2D mode; leaving it restores the 3D pass.
	driver->beginScene2D();
	Font->draw(Text.c_str(), pixel, Color, true, true, nullptr);
	driver->endScene2D();
}
} // namespace scene
} // namespace zaz
