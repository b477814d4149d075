// The chat facade's one-to-one sessions, one record per peer.
#ifndef KESTRA_OVRIN_CHAT_SESSION_HANDLER_H
#define KESTRA_OVRIN_CHAT_SESSION_HANDLER_H

#include "KestraOvrinChatSession.h"

#include <gloox/messagesessionhandler.h>

#include <map>
#include <string>

namespace gloox
{
class Client;
}

namespace kestra
{
class OvrinChatSessionHandler : public gloox::MessageSessionHandler
{
public:
	//! client is the connection the sessions belong to; it must outlive this handler.
	OvrinChatSessionHandler(OvrinChat* chat, gloox::Client* client);
	//! Disposes of every library session through the client and frees the records' handlers.
	~OvrinChatSessionHandler() override;
	OvrinChatSessionHandler(const OvrinChatSessionHandler&) = delete;
	OvrinChatSessionHandler& operator=(const OvrinChatSessionHandler&) = delete;

	//! Sends text to the peer key (bare JID text), opening a session to it (resource "spark") when there is none.
	void SendChatMessage(const std::string& peerKey, const std::string& text);

	//! A peer opened a session: its record is made, or renewed without a second notice.
	void handleMessageSession(gloox::MessageSession* session) override;

private:
	void fill(OvrinChatSession& record, gloox::MessageSession* session);
	void release(OvrinChatSession& record);

	OvrinChat* m_chat;
	gloox::Client* m_client;
	std::map<std::string, OvrinChatSession> m_sessions;
};
} // namespace kestra

#endif
