// Rooms found by service discovery.
#include "KestraOvrinChatDiscoverHandler.h"

#include "KestraOvrinChat.h"
#include "OvrinApi.h"

namespace kestra
{
void OvrinChatDiscoverHandler::handleDiscoInfo(const gloox::JID& from, const gloox::Disco::Info&, int)
{
	OV_DEBUG_OUT("[OvrinChat] disco info from %s\n", from.full().c_str());
}

void OvrinChatDiscoverHandler::handleDiscoItems(const gloox::JID&, const gloox::Disco::Items& items, int)
{
	// Read when the answer arrives, so an observer registered after the request still gets the
	// rooms; with none, the list is dropped.
	OvrinObserver* observer = m_chat->GetRoomObserver();
	if (!observer)
		return;
	// The text pointers hold only during the call, so an observer copies what it keeps.
	for (const gloox::Disco::Item* item : items.items())
		observer->OnChatRoomFound(item->jid().full().c_str(), item->name().c_str());
}

// The observer is not told, so a failed listing looks to it like an empty one.
void OvrinChatDiscoverHandler::handleDiscoError(const gloox::JID& from, const gloox::Error*, int)
{
	OV_DEBUG_OUT("[OvrinChat] disco error from %s\n", from.full().c_str());
}
} // namespace kestra
