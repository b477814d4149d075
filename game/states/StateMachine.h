// StateMachine: the stack of game states; only the top is updated and drawn.
#ifndef GAME_STATES_STATE_MACHINE_H
#define GAME_STATES_STATE_MACHINE_H

#include "core/IDrawable.h"
#include "core/ISleepable.h"
#include "core/IUpdatable.h"
#include "states/StateBase.h"

#include "zazTypes.h"

#include <vector>

//! Owns its states: every state it removes is left (dtor) and deleted. A state removed while its own
//! update runs is left at once but deleted only when that update has returned, so a state may switch
//! or pop from inside its update.
class StateMachine : public IUpdatable, public IDrawable, public ISleepable
{
public:
	static constexpr zaz::u32 NO_STACK_INDEX = 0xFFFFFFFFu;

	StateMachine();
	//! Leaves and deletes every state, top first.
	~StateMachine() override;

	//! Empties the stack (top first), then pushes `state` and enters it. Takes ownership.
	void _switchState(StateBase* state);
	//! Pauses the current top, then pushes `state` and enters it. Takes ownership.
	void _pushState(StateBase* state);
	//! Leaves and deletes the top and resumes the new top; nothing on an empty stack.
	void popState();

	//! Creates a state of type T and switches to it; returns it (owned by the machine).
	template <class T> T* switchState()
	{
		T* state = new T();
		_switchState(state);
		return state;
	}
	template <class T> T* pushState()
	{
		T* state = new T();
		_pushState(state);
		return state;
	}

	bool isEmpty() const { return m_stateList.empty(); }
	zaz::u32 getStateCount() const { return static_cast<zaz::u32>(m_stateList.size()); }
	StateBase* getTopState() const { return m_stateList.empty() ? nullptr : m_stateList.back(); }

	//! Updates the top state; the milliseconds are not passed on.
	void update(double ms) override;
	void draw() const override;
	void Draw2D() const override;
	int getDrawingLayer() const override { return -1; }
	//! Every state, top first.
	void sleep() override;
	//! Every state, bottom first.
	void wakeup() override;

	//! From inside a draw callback: draws the state below the one being drawn.
	void recurseDraw() const;

private:
	//! Leaves the state and deletes it, or keeps it for deletion once its running update returns.
	void retire(StateBase* state);
	void deleteRetired();

	std::vector<StateBase*> m_stateList;
	mutable zaz::u32 m_stackIdx;
	mutable bool m_isInDrawCallback;
	//! The state whose update runs now; null outside update.
	StateBase* m_updatingState;
	//! States left during an update, deleted when it returns.
	std::vector<StateBase*> m_retired;
};

#endif
