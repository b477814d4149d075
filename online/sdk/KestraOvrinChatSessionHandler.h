// The chat facade's one-to-one sessions, one record per peer.
#ifndef KESTRA_OVRIN_CHAT_SESSION_HANDLER_H
#define KESTRA_OVRIN_CHAT_SESSION_HANDLER_H

#include "KestraOvrinChatSession.h"

#include <gloox/messagesessionhandler.h>

#include <deque>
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
	//! Most sessions kept: a new peer past it disposes of the session opened first. The library looks every
	//! received message up among its sessions, so their number bounds the work of each message.
	static constexpr size_t kMaxSessions = 64;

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

	size_t Count() const { return m_sessions.size(); }

private:
	//! A new record under the key, the oldest disposed of first when the handler is full.
	OvrinChatSession& open(const std::string& peerKey);
	void fill(OvrinChatSession& record, gloox::MessageSession* session);
	void release(OvrinChatSession& record);

	OvrinChat* m_chat;
	gloox::Client* m_client;
	std::map<std::string, OvrinChatSession> m_sessions;
	//! The keys of m_sessions, oldest first.
	std::deque<std::string> m_opened;
};
} // namespace kestra

#endif
