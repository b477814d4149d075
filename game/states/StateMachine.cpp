// The game-state stack: push, pop and switch, and the update and draw of the top state.
#include "states/StateMachine.h"

#include <algorithm>

StateMachine::StateMachine() : m_stackIdx(NO_STACK_INDEX), m_isInDrawCallback(false), m_updatingState(nullptr) {}

StateMachine::~StateMachine()
{
	while (!m_stateList.empty())
	{
		StateBase* top = m_stateList.back();
		m_stateList.pop_back();
		top->dtor(this);
		delete top;
	}
	deleteRetired();
}

// Intended: crash: a state that leaves from inside its own update is deleted only after that update returns,
// so the rest of the update never runs on a deleted object.
void StateMachine::retire(StateBase* state)
{
	state->dtor(this);
	if (state == m_updatingState)
		m_retired.push_back(state);
	else
		delete state;
}

void StateMachine::deleteRetired()
{
	for (StateBase* state : m_retired)
		delete state;
	m_retired.clear();
}

void StateMachine::_switchState(StateBase* state)
{
	while (!m_stateList.empty())
	{
		StateBase* top = m_stateList.back();
		m_stateList.pop_back();
		retire(top);
	}
	m_stateList.push_back(state);
	state->ctor(this);
}

void StateMachine::_pushState(StateBase* state)
{
	if (!m_stateList.empty())
		m_stateList.back()->pause(this);
	m_stateList.push_back(state);
	state->ctor(this);
}

void StateMachine::popState()
{
	if (m_stateList.empty())
		return;
	StateBase* top = m_stateList.back();
	m_stateList.pop_back();
	retire(top);
	if (!m_stateList.empty())
		m_stateList.back()->resume(this);
}

void StateMachine::update(double)
{
	if (m_stateList.empty())
		return;
	m_updatingState = m_stateList.back();
	m_updatingState->update(this);
	m_updatingState = nullptr;
	deleteRetired();
}

void StateMachine::draw() const
{
	if (m_stateList.empty())
		return;
	m_isInDrawCallback = true;
	m_stateList.back()->draw(this);
	m_isInDrawCallback = false;
}

void StateMachine::Draw2D() const
{
	if (m_stateList.empty())
		return;
	m_isInDrawCallback = true;
	m_stateList.back()->Draw2D(this);
	m_isInDrawCallback = false;
}

void StateMachine::sleep()
{
	for (auto it = m_stateList.rbegin(); it != m_stateList.rend(); ++it)
		(*it)->sleep(this);
}

void StateMachine::wakeup()
{
	for (StateBase* state : m_stateList)
		state->wakeup(this);
}

void StateMachine::recurseDraw() const
{
	if (!m_isInDrawCallback || m_stateList.empty())
		return;
	const zaz::u32 entry = m_stackIdx;
	const zaz::u32 current = entry == NO_STACK_INDEX ? getStateCount() - 1 : entry;
	if (current != 0)
	{
		m_stackIdx = current - 1;
		m_stateList[m_stackIdx]->draw(this);
	}
	m_stackIdx = entry;
}
