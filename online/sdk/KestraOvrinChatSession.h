// One one-to-one chat session of the chat facade: the library's session with its event and chat-state
// filters, and the three small handlers that hear it.
#ifndef KESTRA_OVRIN_CHAT_SESSION_H
#define KESTRA_OVRIN_CHAT_SESSION_H

#include <gloox/chatstatehandler.h>
#include <gloox/messageeventhandler.h>
#include <gloox/messagehandler.h>

namespace gloox
{
class ChatStateFilter;
class MessageEventFilter;
class MessageSession;
} // namespace gloox

namespace kestra
{
class OvrinChat;

//! Message events of the peer (composing, displayed, ...): written to the debug output only.
class OvrinChatEventHandler : public gloox::MessageEventHandler
{
public:
	void handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event) override;
};

//! Chat states of the peer: written to the debug output only.
class OvrinChatStateHandler : public gloox::ChatStateHandler
{
public:
	void handleChatState(const gloox::JID& from, gloox::ChatStateType state) override;
};

//! Messages of the session: handed to the chat, which tells its observer.
class OvrinChatMessageHandler : public gloox::MessageHandler
{
public:
	explicit OvrinChatMessageHandler(OvrinChat* chat) : m_chat(chat) {}
	void handleMessage(const gloox::Message& message, gloox::MessageSession* session) override;

private:
	OvrinChat* m_chat;
};

//! The record kept per peer. The library owns the session once made and frees its filters with it; the three
//! handlers belong to the record.
struct OvrinChatSession
{
	gloox::MessageSession* session = nullptr;
	gloox::MessageEventFilter* eventFilter = nullptr;
	gloox::ChatStateFilter* stateFilter = nullptr;
	OvrinChatEventHandler* eventHandler = nullptr;
	OvrinChatStateHandler* stateHandler = nullptr;
	OvrinChatMessageHandler* messageHandler = nullptr;
};
} // namespace kestra

#endif
