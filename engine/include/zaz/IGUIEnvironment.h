// zaz::gui::IGUIEnvironment: the GUI environment; so far only what the device uses to pass it input.
#ifndef ZAZ_I_GUI_ENVIRONMENT_H
#define ZAZ_I_GUI_ENVIRONMENT_H

#include "IEventReceiver.h"
#include "IReferenceCounted.h"

namespace zaz
{
namespace gui
{
class IGUIEnvironment : public virtual IReferenceCounted
{
public:
	//! Passes an input event to the elements; true when one consumed it.
	virtual bool postEventFromUser(const SEvent& event) = 0;

	//! The receiver that elements report their GUI events to; not owned, may be null.
	virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;
};
} // namespace gui
} // namespace zaz

#endif
