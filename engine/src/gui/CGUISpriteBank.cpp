// The sprite bank: texture entries, rectangles and sprites, drawn frame by frame.
#include "CGUISpriteBank.h"

#include "IGUIEnvironment.h"
#include "ITexture.h"
#include "IVideoDriver.h"

namespace zaz
{
namespace gui
{
// Holds references to textures and turns a sprite index and two times into one image drawn by the
// driver. A sprite's frames name a texture and a rectangle by index, so draw2DSprite checks these
// before drawing. The driver and each non-null texture are grabbed when stored and dropped on
// replacement or destruction.
CGUISpriteBank::CGUISpriteBank(IGUIEnvironment* environment)
{
	if (environment)
		Driver = environment->getVideoDriver();
	if (Driver)
		Driver->grab();
}

CGUISpriteBank::~CGUISpriteBank()
{
	for (u32 i = 0; i < Textures.size(); ++i)
		if (Textures[i])
			Textures[i]->drop();
	if (Driver)
		Driver->drop();
}

video::ITexture* CGUISpriteBank::getTexture(u32 index) const
{
	return index < Textures.size() ? Textures[index] : nullptr;
}

void CGUISpriteBank::addTexture(video::ITexture* texture)
{
	if (texture)
		texture->grab();
	Textures.push_back(texture);
}

void CGUISpriteBank::setTexture(u32 index, video::ITexture* texture)
{
	while (Textures.size() <= index)
		Textures.push_back(nullptr);
	// The new texture is grabbed before the old one is dropped, so setting the same texture again
	// cannot destroy it in between.
	if (texture)
		texture->grab();
	if (Textures[index])
		Textures[index]->drop();
	Textures[index] = texture;
}

void CGUISpriteBank::draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip,
                                  const video::SColor& color, u32 starttime, u32 currenttime, bool loop,
                                  bool center)
{
	if (index >= Sprites.size() || Sprites[index].Frames.empty() || !Driver)
		return;
	const SGUISprite& sprite = Sprites[index];
	const u32 frameCount = sprite.Frames.size();
	u32 frame = 0;
	if (sprite.FrameTime)
	{
		// With a FrameTime of 100 and 350 elapsed, f is 3: a looping sprite of 3 frames shows
		// frame 0, a non-looping one stays on frame 2.
		const u32 f = (currenttime - starttime) / sprite.FrameTime;
		frame = loop ? f % frameCount : (f < frameCount - 1 ? f : frameCount - 1);
	}
	const SGUISpriteFrame& shown = sprite.Frames[frame];
	video::ITexture* texture = getTexture(shown.TextureIndex);
	if (!texture || shown.RectIndex >= Positions.size())
		return;
	const core::rect<s32>& r = Positions[shown.RectIndex];
	core::position2d<s32> destination = pos;
	if (center)
	{
		destination.X -= r.getWidth() / 2;
		destination.Y -= r.getHeight() / 2;
	}
	Driver->draw2DImage(texture, destination, r, clip, color, true);
}
} // namespace gui
} // namespace zaz
