// IControlHandler: a handler that turns the game's input events into a controlled object's input.
#ifndef GAME_CONTROLS_I_CONTROL_HANDLER_H
#define GAME_CONTROLS_I_CONTROL_HANDLER_H

#include "events/IEventReceiver.h"

class LevelObject;

class IControlHandler : public IEventReceiver
{
public:
	~IControlHandler() override = default;
	//! Starts receiving input events.
	virtual void activate() = 0;
	//! Stops receiving input events.
	virtual void deactivate() = 0;

	LevelObject* target = nullptr;
};

#endif
