// EventRegister: which keys are down, indexed by the character of an engine key event.
#include "events/EventRegister.h"

#include <algorithm>

void EventRegister::Reset()
{
	std::fill(m_isKeyPressed, m_isKeyPressed + KEY_COUNT, false);
}
