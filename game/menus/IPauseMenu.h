// IPauseMenu: what a run asks of its pause menu (the in-game menu movie); the pause menu installs its maker.
#ifndef GAME_MENUS_I_PAUSE_MENU_H
#define GAME_MENUS_I_PAUSE_MENU_H

class GameMenu;
class GameMenuController;

class IPauseMenu
{
public:
	//! The pause menu's replay state while it plays the recorded run back.
	static constexpr int REPLAY_PLAYING = 1;

	//! Makes the pause menu of a run, which calls the controller back; null while no pause menu is built in.
	static IPauseMenu* (*s_create)(GameMenuController* controller);
	//! The live pause menu; null when none exists.
	static IPauseMenu* s_inGameMenu;

	virtual ~IPauseMenu() = default;
	//! The menu movie: update, render, enabling, root functions and variables, glyph preloads.
	virtual GameMenu& Menu() = 0;
	virtual void Init() = 0;
	virtual void Deinit() = 0;
	//! Rereads the current character's record (equipment shown in the menu's carousels).
	virtual void ReloadSkaterConfig() = 0;
	//! REPLAY_PLAYING while the menu plays the recorded replay.
	virtual int ReplayState() const = 0;
};

#endif
