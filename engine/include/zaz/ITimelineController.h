// zaz::scene::ITimelineController: the clip timeline animators play; the binary-scene runtime implements it.
#ifndef ZAZ_I_TIMELINE_CONTROLLER_H
#define ZAZ_I_TIMELINE_CONTROLLER_H

#include "IReferenceCounted.h"

namespace zaz
{
namespace scene
{
class ITimelineController : public virtual IReferenceCounted
{
public:
	//! Selects a clip by index; its result.
	virtual s32 setClip(s32 index) = 0;
	//! Selects a clip by name; its index, or -1 when no clip has that name.
	virtual s32 setClip(const c8* name) = 0;
	//! Index of the named clip (case ignored), or -1.
	virtual s32 getClipIndex(const c8* name) = 0;
};
} // namespace scene
} // namespace zaz

#endif
