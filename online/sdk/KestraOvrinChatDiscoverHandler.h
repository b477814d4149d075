// The chat's service-discovery handler: the rooms a discovery of the room domain lists.
#ifndef KESTRA_OVRIN_CHAT_DISCOVER_HANDLER_H
#define KESTRA_OVRIN_CHAT_DISCOVER_HANDLER_H

#include <gloox/discohandler.h>

namespace kestra
{
class OvrinChat;

class OvrinChatDiscoverHandler : public gloox::DiscoHandler
{
public:
	explicit OvrinChatDiscoverHandler(OvrinChat* chat) : m_chat(chat) {}

	void handleDiscoInfo(const gloox::JID& from, const gloox::Disco::Info& info, int context) override;
	//! Each item, in document order, as OnChatRoomFound(jid, name) to the room observer.
	void handleDiscoItems(const gloox::JID& from, const gloox::Disco::Items& items, int context) override;
	void handleDiscoError(const gloox::JID& from, const gloox::Error* error, int context) override;

private:
	OvrinChat* m_chat;
};
} // namespace kestra

#endif
