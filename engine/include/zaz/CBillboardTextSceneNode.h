// zaz::scene::CBillboardTextSceneNode: a text of world size as camera-facing quads cut from a bitmap font.
#ifndef ZAZ_C_BILLBOARD_TEXT_SCENE_NODE_H
#define ZAZ_C_BILLBOARD_TEXT_SCENE_NODE_H

#include "IBillboard.h"
#include "ITextSceneNode.h"
#include "SMaterial.h"
#include "zazArray.h"
#include "zazString.h"

namespace zaz
{
namespace gui
{
class IGUIFont;
class IGUIFontBitmap;
} // namespace gui
namespace scene
{
class SMesh;

//! One mesh buffer per texture page of the font, so each page is one draw call. setText builds the
//! quads' texture coordinates, colours and indices; every registration lays them out facing the active
//! camera, the whole text Size wide and centred on the node, each character's share of the width
//! proportional to its glyph width plus kerning. Upper corners take the top colour, lower ones the bottom.
class CBillboardTextSceneNode : public ITextSceneNode, public IBillboard
{
public:
	//! Keeps font only when it is a bitmap font (otherwise nothing is ever drawn); zero sides become 1.
	CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text, const core::vector3df& position,
	                        const core::dimension2df& size, video::SColor colorTop, video::SColor colorBottom);
	~CBillboardTextSceneNode() override;

	//! Characters whose glyph the font's sprite bank cannot give (no sprite, frame, rectangle or texture)
	//! get no quad.
	void setText(const wchar_t* text) override;
	//! Stored only: the quads keep their top and bottom colours.
	void setTextColor(video::SColor color) override { TextColor = color; }

	void setSize(const core::dimension2df& size) override;
	const core::dimension2df& getSize() const override { return Size; }
	//! Gives every corner color until the next setText.
	void setColor(const video::SColor& overall) override;
	void setColor(const video::SColor& top, const video::SColor& bottom) override;
	void getColor(video::SColor& top, video::SColor& bottom) const override;

	void OnRegisterSceneNode() override;
	//! renderData k draws mesh buffer k - 1 in world space.
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return BBox; }
	video::SMaterial* getMaterial(u32 index) override;
	u32 getMaterialCount() const override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_TEXT; }

	//! The quads, one mesh buffer per font texture page; null without a bitmap font.
	const SMesh* getMesh() const { return Mesh; }

private:
	struct SSymbolInfo
	{
		u32 BufferIndex;
		f32 Width;
		f32 Kerning;
		u32 FirstIndex;
		u32 FirstVertex;
	};

	void layOut(const core::vector3df& across, const core::vector3df& half, const core::vector3df& normal);
	void updateBoxes();

	core::stringw Text;
	video::SColor TextColor;
	gui::IGUIFontBitmap* Font = nullptr;
	core::dimension2df Size;
	core::aabbox3df BBox{-1, -1, -1, 1, 1, 1};
	video::SMaterial Material;
	video::SColor ColorTop;
	video::SColor ColorBottom;
	core::array<SSymbolInfo> Symbol;
	SMesh* Mesh = nullptr;
};
} // namespace scene
} // namespace zaz

#endif
