// zaz::video::SExposedVideoData: platform handles a driver may expose; all zero where it has none.
#ifndef ZAZ_S_EXPOSED_VIDEO_DATA_H
#define ZAZ_S_EXPOSED_VIDEO_DATA_H

namespace zaz
{
namespace video
{
struct SExposedVideoData
{
	void* Display = nullptr;
	void* Surface = nullptr;
	void* Context = nullptr;
};
} // namespace video
} // namespace zaz

#endif
