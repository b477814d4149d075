// zaz::gui::IGUISpriteBank: textures, source rectangles and short frame animations (sprites) drawn from them.
#ifndef ZAZ_I_GUI_SPRITE_BANK_H
#define ZAZ_I_GUI_SPRITE_BANK_H

#include "IReferenceCounted.h"
#include "SColor.h"
#include "rect.h"
#include "zazArray.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video
namespace gui
{
//! One frame: which texture and which of the bank's rectangles.
struct SGUISpriteFrame
{
	u32 TextureIndex;
	u32 RectIndex;
};

//! Frames in playing order, each shown FrameTime milliseconds; FrameTime 0 always shows the first frame.
struct SGUISprite
{
	core::array<SGUISpriteFrame> Frames;
	u32 FrameTime = 0;
};

class IGUISpriteBank : public virtual IReferenceCounted
{
public:
	//! Source rectangles in texture pixels; writable, checked only when drawing.
	virtual core::array<core::rect<s32>>& getPositions() = 0;
	//! The sprites; writable, checked only when drawing.
	virtual core::array<SGUISprite>& getSprites() = 0;
	//! Entries of the texture list, empty ones included.
	virtual u32 getTextureCount() const = 0;
	//! The entry, or null beyond the list.
	virtual video::ITexture* getTexture(u32 index) const = 0;
	//! Appends an entry (null makes an empty one); the bank holds a reference on a texture.
	virtual void addTexture(video::ITexture* texture) = 0;
	//! Puts texture at index, growing the list with empty entries as needed.
	virtual void setTexture(u32 index, video::ITexture* texture) = 0;
	//! Draws the frame of sprite index due at currenttime, its upper-left corner at pos (or centred on pos);
	//! nothing for an index, texture or rectangle that does not exist.
	virtual void draw2DSprite(u32 index, const core::position2d<s32>& pos, const core::rect<s32>* clip,
	                          const video::SColor& color, u32 starttime = 0, u32 currenttime = 0, bool loop = true,
	                          bool center = false) = 0;
};
} // namespace gui
} // namespace zaz

#endif
