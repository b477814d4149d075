// zaz::video::CVideoModeList: a sorted list of display modes without duplicates, and the desktop mode.
#ifndef ZAZ_C_VIDEO_MODE_LIST_H
#define ZAZ_C_VIDEO_MODE_LIST_H

#include "IVideoModeList.h"
#include "zazArray.h"

namespace zaz
{
namespace video
{
class CVideoModeList : public IVideoModeList
{
public:
	s32 getVideoModeCount() const override { return static_cast<s32>(VideoModes.size()); }
	core::dimension2d<s32> getVideoModeResolution(s32 modeNumber) const override;
	s32 getVideoModeDepth(s32 modeNumber) const override;
	const core::dimension2d<s32>& getDesktopResolution() const override { return Desktop.size; }
	s32 getDesktopDepth() const override { return Desktop.depth; }

	void setDesktop(s32 desktopDepth, const core::dimension2d<s32>& desktopSize);
	//! Adds a mode unless an equal one is listed; the list stays sorted by width, height, depth.
	void addMode(const core::dimension2d<s32>& size, s32 depth);

private:
	struct SVideoMode
	{
		core::dimension2d<s32> size;
		s32 depth = 0;

		bool operator==(const SVideoMode& other) const { return size == other.size && depth == other.depth; }
		bool operator<(const SVideoMode& other) const
		{
			if (size.Width != other.size.Width)
				return size.Width < other.size.Width;
			if (size.Height != other.size.Height)
				return size.Height < other.size.Height;
			return depth < other.depth;
		}
	};

	bool isListed(s32 modeNumber) const { return modeNumber >= 0 && modeNumber < getVideoModeCount(); }

	core::array<SVideoMode> VideoModes;
	SVideoMode Desktop;
};
} // namespace video
} // namespace zaz

#endif
