// IUpdatable: a service the application updates once per logic step.
#ifndef GAME_CORE_I_UPDATABLE_H
#define GAME_CORE_I_UPDATABLE_H

class IUpdatable
{
public:
	virtual ~IUpdatable() = default;
	//! `ms`: the logic step in milliseconds.
	virtual void update(double ms) = 0;
};

#endif
