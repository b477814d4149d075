// Interface of every engine object that handles engine events.
#ifndef ZAZ_I_EVENT_RECEIVER_H
#define ZAZ_I_EVENT_RECEIVER_H

#include "SEvent.h"

namespace zaz
{
class IEventReceiver
{
public:
	virtual ~IEventReceiver() = default;

	//! Handles one event; returns true when the event was consumed, which ends its delivery.
	virtual bool OnEvent(const SEvent& event) = 0;
};
} // namespace zaz

#endif
