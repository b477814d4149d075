// One-to-one sessions.
#include "KestraOvrinChatSessionHandler.h"

#include "KestraOvrinChat.h"

#include <gloox/chatstatefilter.h>
#include <gloox/client.h>
#include <gloox/messageeventfilter.h>
#include <gloox/messagesession.h>

namespace kestra
{
namespace
{
//! Resource of the peer a new session is opened to.
const char* const kPeerResource = "spark";
//! The subject of every one-to-one message.
const char* const kSubject = "Ovrin";
} // namespace

OvrinChatSessionHandler::OvrinChatSessionHandler(OvrinChat* chat, gloox::Client* client)
	: m_chat(chat), m_client(client)
{
}

OvrinChatSessionHandler::~OvrinChatSessionHandler()
{
	for (auto& entry : m_sessions)
		release(entry.second);
}

// The session goes first, while the handlers registered with it and its filters still exist; only
// then are they deleted. Clearing the record lets fill use it again and makes a second release
// harmless.
void OvrinChatSessionHandler::release(OvrinChatSession& record)
{
	if (record.session)
		m_client->disposeMessageSession(record.session);
	delete record.eventHandler;
	delete record.stateHandler;
	delete record.messageHandler;
	record = OvrinChatSession();
}

// Expects an empty record: the pointers are overwritten without freeing what they held.
void OvrinChatSessionHandler::fill(OvrinChatSession& record, gloox::MessageSession* session)
{
	record.session = session;
	record.messageHandler = new OvrinChatMessageHandler(m_chat);
	session->registerMessageHandler(record.messageHandler);
	record.eventFilter = new gloox::MessageEventFilter(session);
	record.eventHandler = new OvrinChatEventHandler();
	record.eventFilter->registerMessageEventHandler(record.eventHandler);
	record.stateFilter = new gloox::ChatStateFilter(session);
	record.stateHandler = new OvrinChatStateHandler();
	record.stateFilter->registerChatStateHandler(record.stateHandler);
}

// The key must not be in the map yet. A second entry in m_opened would outlive its session, and a
// later eviction would look up a key that is gone.
OvrinChatSession& OvrinChatSessionHandler::open(const std::string& peerKey)
{
	// Intended: unsafe input: every peer that wrote kept a session, so a flood of senders grew memory and each message's lookup without end; past the cap the oldest goes.
	if (m_sessions.size() >= kMaxSessions)
	{
		// Age counts from opening, not from last use: a busy peer can be the one dropped. With 64
		// sessions held, one goes before the new one is added, so the count stays at 64.
		auto oldest = m_sessions.find(m_opened.front());
		release(oldest->second);
		m_sessions.erase(oldest);
		m_opened.pop_front();
	}
	m_opened.push_back(peerKey);
	return m_sessions[peerKey];
}

void OvrinChatSessionHandler::SendChatMessage(const std::string& peerKey, const std::string& text)
{
	auto found = m_sessions.find(peerKey);
	if (found == m_sessions.end())
	{
		gloox::JID peer(peerKey + "/" + kPeerResource);
		auto* session = new gloox::MessageSession(m_client, peer, true, 0);
		fill(open(peerKey), session);
		// The earlier lookup gave the end iterator, so the new record has to be looked up again.
		found = m_sessions.find(peerKey);
	}
	OvrinChatSession& record = found->second;
	record.eventFilter->raiseMessageEvent(gloox::MessageEventDisplayed);
	record.eventFilter->raiseMessageEvent(gloox::MessageEventComposing);
	record.stateFilter->setChatState(gloox::ChatStateComposing);
	record.session->send(text, kSubject);
}

void OvrinChatSessionHandler::handleMessageSession(gloox::MessageSession* session)
{
	const gloox::JID& target = session->target();
	std::string key = target.username() + "@" + target.server();
	auto found = m_sessions.find(key);
	if (found != m_sessions.end())
	{
		// The peer keeps its place in m_opened, so a renewed session does not become younger.
		release(found->second);
		fill(found->second, session);
		return;
	}
	fill(open(key), session);
	// Reached only for a peer without a record. One that was evicted and writes again is therefore
	// announced again.
	m_chat->OnSession(key);
}
} // namespace kestra
