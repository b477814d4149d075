// zaz::scene::IBillboard: size and colours of a camera-facing quad.
#ifndef ZAZ_I_BILLBOARD_H
#define ZAZ_I_BILLBOARD_H

#include "SColor.h"
#include "dimension2d.h"

namespace zaz
{
namespace scene
{
class IBillboard
{
public:
	virtual ~IBillboard() = default;
	virtual void setSize(const core::dimension2df& size) = 0;
	virtual const core::dimension2df& getSize() const = 0;
	virtual void setColor(const video::SColor& overall) = 0;
	virtual void setColor(const video::SColor& top, const video::SColor& bottom) = 0;
	virtual void getColor(video::SColor& top, video::SColor& bottom) const = 0;
};
} // namespace scene
} // namespace zaz

#endif
