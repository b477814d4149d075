// zaz::video::IVideoModeList: the display modes a device offers, and the desktop's own.
#ifndef ZAZ_I_VIDEO_MODE_LIST_H
#define ZAZ_I_VIDEO_MODE_LIST_H

#include "IReferenceCounted.h"
#include "dimension2d.h"

namespace zaz
{
namespace video
{
class IVideoModeList : public virtual IReferenceCounted
{
public:
	virtual s32 getVideoModeCount() const = 0;
	//! (0, 0) for an index outside the list.
	virtual core::dimension2d<s32> getVideoModeResolution(s32 modeNumber) const = 0;
	//! 0 for an index outside the list.
	virtual s32 getVideoModeDepth(s32 modeNumber) const = 0;
	virtual const core::dimension2d<s32>& getDesktopResolution() const = 0;
	virtual s32 getDesktopDepth() const = 0;
};
} // namespace video
} // namespace zaz

#endif
