// GameMenuController: what the in-game state offers the menus shown over a run (the HUD, the pause menu).
#ifndef GAME_STATES_GAME_MENU_CONTROLLER_H
#define GAME_STATES_GAME_MENU_CONTROLLER_H

class GameMenuController
{
public:
	virtual ~GameMenuController() = default;
	//! True opens the pause menu; false resumes the HUD, the challenge, the replay recorder and the controls
	//! and disables the pause menu.
	virtual void ShowMenu(bool show) = 0;
	//! Asks the state to return to the main menu.
	virtual void ShowMainMenu() = 0;
};

#endif
