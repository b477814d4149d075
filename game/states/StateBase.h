// StateBase: one game state (splash, intro movie, main menu, run) on the state machine's stack.
#ifndef GAME_STATES_STATE_BASE_H
#define GAME_STATES_STATE_BASE_H

class StateMachine;

//! Every operation does nothing by default. ctor and dtor are the state's enter and leave operations,
//! distinct from the object's construction and destruction.
class StateBase
{
public:
	virtual ~StateBase() = default;
	virtual void ctor(const StateMachine*) {}
	virtual void dtor(const StateMachine*) {}
	//! Another state was pushed over this one.
	virtual void pause(const StateMachine*) {}
	//! The state above this one was popped.
	virtual void resume(const StateMachine*) {}
	//! Once per logic pass while this state is the top. A state may switch the machine from here; the
	//! machine then deletes it only once this call has returned.
	virtual void update(StateMachine*) {}
	virtual void draw(const StateMachine*) {}
	virtual void Draw2D(const StateMachine*) {}
	virtual void sleep(const StateMachine*) {}
	virtual void wakeup(const StateMachine*) {}
};

#endif
