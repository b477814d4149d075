// zaz::scene::ITimeController: a clock that turns absolute scene times into its own time.
#ifndef ZAZ_I_TIME_CONTROLLER_H
#define ZAZ_I_TIME_CONTROLLER_H

#include "IReferenceCounted.h"

namespace zaz
{
namespace scene
{
class ITimeController : public virtual IReferenceCounted
{
public:
	//! Advances to the absolute time timeMs (not a delta).
	virtual void update(s32 /*timeMs*/) {}

	//! The controller's current time in milliseconds, read after every update.
	s32 m_CtrlTime = 0;
};
} // namespace scene
} // namespace zaz

#endif
