// TouchScreenSDL: the touch tracker fed by the engine's mouse events, one per platform touch.
#ifndef GAME_INPUT_TOUCH_SCREEN_SDL_H
#define GAME_INPUT_TOUCH_SCREEN_SDL_H

#include "input/TouchScreenBase.h"

#include "IEventReceiver.h"

//! Takes the event's finger index itself as the slot. Its bounds are all 0.
class TouchScreenSDL : public TouchScreenBase, public zaz::IEventReceiver
{
public:
	explicit TouchScreenSDL(const PyDataConstants& constants) : TouchScreenBase(constants) {}

	short getLeftBound() const override { return 0; }
	short getRightBound() const override { return 0; }
	short getTopBound() const override { return 0; }
	short getBottomBound() const override { return 0; }

	//! Left press, move and left release become touchBegan, touchMoved and touchEnded (true); every other
	//! event is left to others (false).
	bool OnEvent(const zaz::SEvent& event) override;
};

#endif
