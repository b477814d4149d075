// The library's multi-user chat room with the two things the chat needs beyond it: invitations that carry the
// inviter's display name, and forgetting a connection without sending anything.
#ifndef KESTRA_OVRIN_MUC_ROOM_H
#define KESTRA_OVRIN_MUC_ROOM_H

#include <gloox/mucroom.h>

#include <string>

namespace kestra
{
class OvrinMucRoom : public gloox::MUCRoom
{
public:
	//! client may be null: such a room never sends anything.
	OvrinMucRoom(gloox::ClientBase* client, const gloox::JID& occupant, gloox::MUCRoomHandler* roomHandler,
	             gloox::MUCRoomConfigHandler* configHandler);

	//! Sends the invitation to the room (the service forwards it), with an "invitorName" child of the message
	//! when the name is not empty. Nothing is sent unless the room is joined and has its client.
	void Invite(const gloox::JID& invitee, const std::string& reason, const std::string& invitorName);
	//! Drops the client and the joined state and sends nothing, so that the room can be deleted once its
	//! connection is gone (or is about to go).
	void DisconnectLeave();

	//! Declines an invitation to the room: the decline goes to the room, which passes it to the inviter.
	//! No reason is sent.
	static void SendDecline(gloox::ClientBase* client, const gloox::JID& room, const gloox::JID& inviter);

	bool HasClient() const { return m_parent != nullptr; }
	bool IsJoined() const { return m_joined; }
	gloox::ClientBase* Client() const { return m_parent; }
};
} // namespace kestra

#endif
