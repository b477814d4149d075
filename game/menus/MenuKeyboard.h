// MenuKeyboard: the desktop's keyboard typing into a menu movie's input fields while a form is shown.
#ifndef GAME_MENUS_MENU_KEYBOARD_H
#define GAME_MENUS_MENU_KEYBOARD_H

#include "events/IEventReceiver.h"

#include <cstdint>

class EventManager;
class SwfMenu;

class MenuKeyboard : public IEventReceiver
{
public:
	~MenuKeyboard() override { Detach(); }

	//! From now on every key pressed on the bus types into the focused input field of `menu`'s movie.
	void Attach(EventManager* bus, SwfMenu* menu);
	//! Typing stops; nothing when not attached.
	void Detach();
	bool IsAttached() const { return m_bus != nullptr; }

	bool onEvent(const IEvent* event, const EventManager* bus) override;

	//! The key code the movie's input fields read for a press: the typed character when it is printable,
	//! else the key's code (backspace, enter, the arrows and delete share their codes with the engine's).
	static int MovieKeyOf(wchar_t typed, int engineKey);
	//! The character the press types into an input field: the typed one when it is printable, else 0 (the
	//! field then edits with the key code).
	static uint16_t MovieCharacterOf(wchar_t typed);

private:
	EventManager* m_bus = nullptr;
	SwfMenu* m_menu = nullptr;
};

#endif
