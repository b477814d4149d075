// The chat's handler of room events: invitations (read from the message, with the inviter's display name),
// occupant presences, group-chat messages, room creation and configuration results.
#ifndef KESTRA_OVRIN_CHAT_ROOM_HANDLER_H
#define KESTRA_OVRIN_CHAT_ROOM_HANDLER_H

#include <gloox/messagehandler.h>
#include <gloox/mucroomconfighandler.h>
#include <gloox/mucroomhandler.h>
#include <gloox/presence.h>

namespace kestra
{
class OvrinChat;

class OvrinChatRoomHandler : public gloox::MessageHandler,
                             public gloox::MUCRoomHandler,
                             public gloox::MUCRoomConfigHandler
{
public:
	explicit OvrinChatRoomHandler(OvrinChat* chat) : m_chat(chat) {}

	//! The room presence code of a library presence; 0 for those that are not passed on.
	static int RoomPresenceCode(gloox::Presence::PresenceType presence);

	//! Messages no session took: an invitation, forwarded by the room (a muc#user "invite") or sent straight
	//! by the inviter (a "jabber:x:conference" element), goes to the room observer.
	void handleMessage(const gloox::Message& message, gloox::MessageSession* session) override;

	// gloox::MUCRoomHandler
	void handleMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
	                                  const gloox::Presence& presence) override;
	void handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& message, bool priv) override;
	//! A room that does not exist yet is made an instant room with the service's default configuration.
	bool handleMUCRoomCreation(gloox::MUCRoom* room) override;
	void handleMUCSubject(gloox::MUCRoom* room, const std::string& nick, const std::string& subject) override;
	//! Declines are not passed on.
	void handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string& reason) override;
	void handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error) override;
	void handleMUCInfo(gloox::MUCRoom* room, int features, const std::string& name,
	                   const gloox::DataForm* infoForm) override;
	void handleMUCItems(gloox::MUCRoom* room, const gloox::Disco::ItemList& items) override;

	// gloox::MUCRoomConfigHandler
	void handleMUCConfigList(gloox::MUCRoom* room, const gloox::MUCListItemList& items,
	                         gloox::MUCOperation operation) override;
	void handleMUCConfigForm(gloox::MUCRoom* room, const gloox::DataForm& form) override;
	void handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation operation) override;
	void handleMUCRequest(gloox::MUCRoom* room, const gloox::DataForm& form) override;

private:
	OvrinChat* m_chat;
};
} // namespace kestra

#endif
