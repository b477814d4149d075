// The text node: registration and the text drawn centred on the node's projected position.
#include "CTextSceneNode.h"

#include "IGUIFont.h"
#include "ISceneCollisionManager.h"
#include "ISceneManager.h"

namespace zaz
{
namespace scene
{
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
	if (!Font || !CollisionManager || !SceneManager)
		return;
	const core::position2d<s32> at =
	    CollisionManager->getScreenCoordinatesFrom3DPosition(getAbsolutePosition(), SceneManager->getActiveCamera());
	const core::rect<s32> pixel(at, core::position2d<s32>(at.X + 1, at.Y + 1));
	Font->draw(Text.c_str(), pixel, Color, true, true, nullptr);
}
} // namespace scene
} // namespace zaz
