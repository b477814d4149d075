// zaz::scene::CTextSceneNode: a line of text drawn with a GUI font, centred where a 3D point is seen.
#ifndef ZAZ_C_TEXT_SCENE_NODE_H
#define ZAZ_C_TEXT_SCENE_NODE_H

#include "ITextSceneNode.h"
#include "zazString.h"

namespace zaz
{
namespace gui
{
class IGUIFont;
} // namespace gui
namespace scene
{
class ISceneCollisionManager;

//! The text keeps its pixel size at any distance and is never culled; a point behind the camera projects
//! off the screen, so its text is not seen.
class CTextSceneNode : public ITextSceneNode
{
public:
	//! Grabs font (may be null: nothing is drawn); the collision manager is not grabbed.
	CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* collisionManager,
	               const core::vector3df& position = core::vector3df(0, 0, 0), const wchar_t* text = nullptr,
	               video::SColor color = video::SColor(100, 255, 255, 255));
	~CTextSceneNode() override;

	void setText(const wchar_t* text) override;
	void setTextColor(video::SColor color) override { Color = color; }
	const wchar_t* getText() const { return Text.c_str(); }

	//! Registers for the transparent pass while visible.
	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	//! (-1, -1, -1) to (1, 1, 1), whatever the text.
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_TEXT; }

private:
	core::stringw Text;
	video::SColor Color;
	gui::IGUIFont* Font;
	ISceneCollisionManager* CollisionManager;
	core::aabbox3df Box{-1, -1, -1, 1, 1, 1};
};
} // namespace scene
} // namespace zaz

#endif
