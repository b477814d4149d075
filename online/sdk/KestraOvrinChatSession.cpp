// The one-to-one session handlers.
#include "KestraOvrinChatSession.h"

#include "KestraOvrinChat.h"
#include "OvrinApi.h"

#include <gloox/message.h>

namespace kestra
{
void OvrinChatEventHandler::handleMessageEvent(const gloox::JID& from, gloox::MessageEventType event)
{
	OV_DEBUG_OUT("[OvrinChat] message event %d from %s\n", int(event), from.full().c_str());
}

void OvrinChatStateHandler::handleChatState(const gloox::JID& from, gloox::ChatStateType state)
{
	OV_DEBUG_OUT("[OvrinChat] chat state %d from %s\n", int(state), from.full().c_str());
}

void OvrinChatMessageHandler::handleMessage(const gloox::Message& message, gloox::MessageSession*)
{
	OV_DEBUG_OUT("[OvrinChat] message type %d subject %s\n", int(message.subtype()), message.subject().c_str());
	// The resource is left out, so "ann@host/phone" and "ann@host/desk" both reach the chat as
	// "ann@host". OvrinChatSessionHandler builds its keys in the same form, so the name given here
	// can be used to answer the peer through SendChatMessage.
	const gloox::JID& from = message.from();
	m_chat->OnMessage(from.username() + "@" + from.server(), message.body());
}
} // namespace kestra
