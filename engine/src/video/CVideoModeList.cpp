// A sorted list of display modes without duplicates, and the desktop mode.
#include "CVideoModeList.h"

namespace zaz
{
namespace video
{
// Answers questions about display modes by their number, with zero for a number that isListed
// rejects, and stores the desktop mode apart from the list.
core::dimension2d<s32> CVideoModeList::getVideoModeResolution(s32 modeNumber) const
{
	return isListed(modeNumber) ? VideoModes[static_cast<u32>(modeNumber)].size : core::dimension2d<s32>(0, 0);
}

s32 CVideoModeList::getVideoModeDepth(s32 modeNumber) const
{
	return isListed(modeNumber) ? VideoModes[static_cast<u32>(modeNumber)].depth : 0;
}

void CVideoModeList::setDesktop(s32 desktopDepth, const core::dimension2d<s32>& desktopSize)
{
	Desktop.depth = desktopDepth;
	Desktop.size = desktopSize;
}

void CVideoModeList::addMode(const core::dimension2d<s32>& size, s32 depth)
{
	SVideoMode mode;
	mode.size = size;
	mode.depth = depth;
	if (VideoModes.linear_search(mode) != -1)
		return;
	VideoModes.push_back(mode);
	// Sorting can move the modes already listed, so a mode number obtained before this call may
	// stand for another mode after it.
	VideoModes.sort();
}
} // namespace video
} // namespace zaz
