// MenuKeyboard: key presses from the event bus into the menu movie's player.
#include "menus/MenuKeyboard.h"

#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "menus/SwfMenu.h"
#include "menus/ZelRudezeRA.h"

#include "player/player.h"

// Feeds keyboard events from the bus to a movie's player between Attach and Detach. Attach first
// drops an earlier connection, so the receiver is registered with one bus at a time, and a null
// bus or menu leaves it detached. Each event is translated into a key code and a character.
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

namespace
{
bool isPrintable(wchar_t typed)
{
	// Control characters and delete (127) are excluded and act through their key code.
	return typed >= 32 && typed != 127;
}
} // namespace

int MenuKeyboard::MovieKeyOf(wchar_t typed, int engineKey)
{
	return isPrintable(typed) ? static_cast<int>(typed) : engineKey;
}

uint16_t MenuKeyboard::MovieCharacterOf(wchar_t typed)
{
	// Characters beyond 16 bits do not fit the result and give 0.
	return isPrintable(typed) && typed <= 0xFFFF ? static_cast<uint16_t>(typed) : 0;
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
	player->notify_key_event(MovieKeyOf(key.chr, key.code), key.pressed, MovieCharacterOf(key.chr));
	return true;
}
