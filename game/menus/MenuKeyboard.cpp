// MenuKeyboard: key presses from the event bus into the menu movie's player.
#include "menus/MenuKeyboard.h"

#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "menus/SwfMenu.h"
#include "menus/ZelRudezeRA.h"

#include "player/player.h"

void MenuKeyboard::Attach(EventManager* bus, SwfMenu* menu)
{
	Detach();
	if (bus == nullptr || menu == nullptr)
		return;
	m_bus = bus;
	m_menu = menu;
	m_bus->attach(EventId::EvKeyboard, this);
}

void MenuKeyboard::Detach()
{
	if (m_bus != nullptr)
		m_bus->detach(EventId::EvKeyboard, this);
	m_bus = nullptr;
	m_menu = nullptr;
}

int MenuKeyboard::MovieKeyOf(wchar_t typed, int engineKey)
{
	const bool printable = typed >= 32 && typed != 127;
	return printable ? static_cast<int>(typed) : engineKey;
}

bool MenuKeyboard::onEvent(const IEvent* event, const EventManager*)
{
	if (event == nullptr || event->getEventID() != EventId::EvKeyboard || m_menu == nullptr ||
	    m_menu->m_menuFX == nullptr)
		return false;
	const EvKeyboard& key = static_cast<const EvKeyboard&>(*event);
	swf::player* player = m_menu->m_menuFX->GetPlayer();
	if (player == nullptr)
		return false;
	player->notify_key_event(MovieKeyOf(key.chr, key.code), key.pressed);
	return true;
}
