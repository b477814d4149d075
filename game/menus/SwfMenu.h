// SwfMenu: one full-screen menu movie of the game: the touch screen turned into the menu layer's three
// cursors, the movie advanced once per game frame, and drawn over the screen.
#ifndef GAME_MENUS_SWF_MENU_H
#define GAME_MENUS_SWF_MENU_H

#include "menus/ZelRudezeRA.h"

class TouchScreenBase;

class SwfMenu
{
public:
	static constexpr int CURSOR_COUNT = 3;
	//! Longest movie advance in one update (ms): a stalled frame never makes the movie jump further.
	static constexpr int MAX_STEP_MS = 50;

	//! `parameters` null: the default player context.
	SwfMenu(const char* path, RudezeRA::EventListener* listener, RudezeRA::InitializationParameters* parameters);
	virtual ~SwfMenu();
	SwfMenu(const SwfMenu&) = delete;
	SwfMenu& operator=(const SwfMenu&) = delete;

	//! Once per game frame, before Render: cursors from the touch screen, the movie advanced by the
	//! nominal frame period, the first m_maxTouchInput cursors given to the menu layer.
	void Update();
	//! Draws the movie over the screen. Called in the state's scene drawing, never between the driver's
	//! beginScene2D and endScene2D (the movie's projection is already turned to the screen).
	void Render();

	//! The movie's advance per update: the nominal frame period of the application's target rate in ms,
	//! truncated and held to 1 to MAX_STEP_MS.
	static int FrameStepMs();

	//! The touch screen the cursors come from; the application's when none is set.
	static TouchScreenBase* s_touchScreen;
	//! s_touchScreen, or the application's.
	static TouchScreenBase* touchScreen();

	int m_touchID[CURSOR_COUNT];
	ZelRudezeRA* m_menuFX = nullptr;
	RudezeRA::Cursor m_cursorState[CURSOR_COUNT];
	bool m_isEnabled = true;
	int m_maxTouchInput = CURSOR_COUNT;
	int m_numTouch = 0;
	bool m_justPressed = false;

private:
	//! Cursors whose touch ended before this update: they pass the release before serving a new touch.
	bool m_releasing[CURSOR_COUNT] = {};

	void releaseLiftedTouches(const TouchScreenBase& touches);
	void assignTouches(const TouchScreenBase& touches);
	//! The cursor a touch drives: its own for ids 0 to 2, else the lowest free one; -1 when none is free.
	int cursorFor(long id) const;
};

#endif
