// HudEventRouter: the game events of a run (ids 14 to 66) turned into calls of the heads-up display, for the
// in-game state that owns both.
#ifndef GAME_HUD_HUD_EVENT_ROUTER_H
#define GAME_HUD_HUD_EVENT_ROUTER_H

#include "events/IEventReceiver.h"

#include <string>

class EventManager;
class HudMenu;

class HudEventRouter : public IEventReceiver
{
public:
	//! Subscribes to every event it routes; the HUD and the bus must outlive the router.
	HudEventRouter(HudMenu& hud, EventManager& bus);
	//! Subscribes to nothing: its owner hands it the events (onEvent), in the order the owner needs.
	explicit HudEventRouter(HudMenu& hud);
	~HudEventRouter() override;
	HudEventRouter(const HudEventRouter&) = delete;
	HudEventRouter& operator=(const HudEventRouter&) = delete;

	bool onEvent(const IEvent* event, const EventManager* bus) override;

	//! The page flags of the dialog page shown last, for the skater's page arrows.
	int GetDialogPageFlags() const { return m_pageFlags; }

private:
	typedef void (*Route)(HudEventRouter& router, const IEvent& event);
	struct Entry
	{
		int id;
		Route route;
	};
	//! Every routed id with its call, in id order.
	static const Entry ROUTES[];

	//! Shows the open dialog's next or previous page (neither: the first) and keeps its flags.
	void showPage(bool next, bool previous);

	HudMenu& m_hud;
	//! The bus it subscribed to; null when its owner hands it the events.
	EventManager* m_bus;
	//! The open dialog: its text, or its string id when it came without one.
	std::string m_dialogText;
	int m_dialogTextId = -1;
	int m_dialogImage = 0;
	int m_pageFlags = 0;
};

#endif
