// EventRegister: which keys are down, indexed by the character of an engine key event.
#ifndef GAME_EVENTS_EVENT_REGISTER_H
#define GAME_EVENTS_EVENT_REGISTER_H

class EventRegister
{
public:
	static constexpr int KEY_COUNT = 255;

	EventRegister() { Reset(); }
	void Reset();

	bool m_isKeyPressed[KEY_COUNT];
};

#endif
