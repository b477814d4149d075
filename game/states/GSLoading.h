// GSLoading: a loading picture ("./loading.bsprite" with its first animation) shown for three seconds before
// the run starts.
#ifndef GAME_STATES_GS_LOADING_H
#define GAME_STATES_GS_LOADING_H

#include "states/StateBase.h"

#include "zazTypes.h"

class AnimObject;
class ASprite;

class GSLoading : public StateBase
{
public:
	static constexpr const char* SPRITE = "./loading.bsprite";
	//! Real milliseconds shown; the first update after them starts the run.
	static constexpr zaz::u32 DURATION_MS = 3000;

	~GSLoading() override;
	void ctor(const StateMachine* sm) override;
	void dtor(const StateMachine* sm) override;
	void update(StateMachine* sm) override;
	void Draw2D(const StateMachine* sm) override;

	ASprite* m_background = nullptr;
	//! Shows the first tick of animation 0; never advanced.
	AnimObject* m_anim = nullptr;
	zaz::u32 m_startTime = 0;
};

#endif
