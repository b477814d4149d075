// GSTelvaneLogo: a logo screen's state: holds the sprite "drugs.bsprite" from its enter to its leave.
#ifndef GAME_STATES_GS_TELVANE_LOGO_H
#define GAME_STATES_GS_TELVANE_LOGO_H

#include "states/StateBase.h"

class ASprite;

class GSTelvaneLogo : public StateBase
{
public:
	static constexpr const char* SPRITE = "drugs.bsprite";
	//! Cleared by every enter.
	static bool drawOnce;

	~GSTelvaneLogo() override;
	//! Reads the sprite when none is held; a missing file leaves none.
	void ctor(const StateMachine* sm) override;
	void dtor(const StateMachine* sm) override;

	ASprite* m_splash = nullptr;
};

#endif
