// A multi-user chat room of the chat facade: join, leave, send, invite, decline, and the occupants reported
// so far with their presence.
#ifndef KESTRA_OVRIN_CHAT_ROOM_H
#define KESTRA_OVRIN_CHAT_ROOM_H

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestra
{
class OvrinChat;
class OvrinMucRoom;

//! Room presence codes, as the room callbacks and the participants carry them.
enum EOvrinRoomPresence
{
	OVRIN_ROOM_PRESENT = 1,
	OVRIN_ROOM_FREE_FOR_CHAT = 2,
	OVRIN_ROOM_AWAY = 3,
	OVRIN_ROOM_BUSY = 4,
	OVRIN_ROOM_LEFT = 5
};

//! An occupant: nickname and room presence code.
struct OvrinChatRoomParticipant
{
	std::string name;
	int state = 0;
};

class OvrinChatRoom
{
public:
	//! Most occupants kept: a new one past it drops the one listed first, as the chat's sessions are capped,
	//! since a room service may report any number of them.
	static constexpr size_t kMaxParticipants = 64;

	//! The room jid ("name@room domain") for the occupant jid/nick; made with the chat's connection and
	//! handlers, not joined.
	OvrinChatRoom(OvrinChat* chat, const char* jid, const char* name, const char* nick);
	//! A room still joined on a live connection is left on the way.
	~OvrinChatRoom();
	OvrinChatRoom(const OvrinChatRoom&) = delete;
	OvrinChatRoom& operator=(const OvrinChatRoom&) = delete;

	//! Sends the occupant presence.
	void Join();
	//! While the chat is logged in: the unavailable presence to the room. Otherwise the room only forgets its
	//! connection and sends nothing.
	void Leave();
	//! A group-chat message; 1, or 0 when the room has no connection or is not joined.
	int SendChatMessage(const char* text);
	//! Invites the user (user name at the chat domain) with the reason and the inviter's display name. Nothing
	//! is sent unless the room is joined.
	void Invite(const char* user, const char* reason, const char* invitorName);
	//! Declines the invitation of the inviter to the room (no reason).
	void Decline(const char* roomJid, const char* inviterJid, const char* nick);

	//! Code 1 adds the nickname (dropping the first listed when full) or marks it present; 2 to 4 change a
	//! listed one; 5 removes it.
	void OnParticipantPresence(const char* nick, int code);
	int GetParticipantCount() const { return int(m_participants.size()); }
	const OvrinChatRoomParticipant* GetParticipant(int index) const;
	const OvrinChatRoomParticipant* FindParticipant(const char* name) const;
	//! Removes the first participant of that name, keeping the order; 1 when one was removed.
	int RemoveParticipant(const char* name);

	const char* SetName(const char* name);
	const char* GetName() const { return m_name.c_str(); }
	const char* GetJid() const { return m_jid.c_str(); }

	//! The chat's connection is going: forget it without sending anything.
	void DisconnectLeave();
	//! The chat itself is going.
	void ForgetChat() { m_chat = nullptr; }

private:
	void addParticipant(const char* nick);

	OvrinChat* m_chat;
	std::unique_ptr<OvrinMucRoom> m_room;
	std::string m_name;
	std::string m_jid;
	//! In order of first arrival.
	std::vector<std::unique_ptr<OvrinChatRoomParticipant>> m_participants;
	std::unordered_map<std::string, OvrinChatRoomParticipant*> m_byName;
};
} // namespace kestra

#endif
