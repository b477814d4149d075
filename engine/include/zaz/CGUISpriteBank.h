// zaz::gui::CGUISpriteBank: the engine's sprite bank, drawn through the environment's video driver.
#ifndef ZAZ_C_GUI_SPRITE_BANK_H
#define ZAZ_C_GUI_SPRITE_BANK_H

#include "IGUISpriteBank.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
namespace gui
{
class IGUIEnvironment;

class CGUISpriteBank : public IGUISpriteBank
{
public:
	//! Takes a reference on the environment's driver (when given); the environment itself is not kept.
	explicit CGUISpriteBank(IGUIEnvironment* environment);
	~CGUISpriteBank() override;

	core::array<core::rect<s32>>& getPositions() override { return Positions; }
	core::array<SGUISprite>& getSprites() override { return Sprites; }
	u32 getTextureCount() const override { return Textures.size(); }
	video::ITexture* getTexture(u32 index) const override;
	void addTexture(video::ITexture* texture) override;
	void setTexture(u32 index, video::ITexture* texture) override;
	void draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip,
	                  const video::SColor& color, u32 starttime, u32 currenttime, bool loop, bool center) override;

private:
	core::array<SGUISprite> Sprites;
	core::array<core::rect<s32>> Positions;
	core::array<video::ITexture*> Textures;
	video::IVideoDriver* Driver = nullptr;
};
} // namespace gui
} // namespace zaz

#endif
