// Rooms: occupancy, traffic and participants.
#include "KestraOvrinChatRoom.h"

#include "KestraOvrinChat.h"
#include "KestraOvrinChatRoomHandler.h"
#include "KestraOvrinMucRoom.h"

#include <gloox/client.h>

#include <algorithm>

namespace kestra
{
OvrinChatRoom::OvrinChatRoom(OvrinChat* chat, const char* jid, const char* name, const char* nick)
	: m_chat(chat), m_name(name ? name : ""), m_jid(jid ? jid : "")
{
	gloox::Client* client = chat ? chat->GetClient() : nullptr;
	OvrinChatRoomHandler* handler = chat ? chat->GetRoomHandler() : nullptr;
	m_room = std::make_unique<OvrinMucRoom>(client, gloox::JID(m_jid + "/" + (nick ? nick : "")), handler, handler);
	// Intended: crash: a room made before a logout kept the deleted client and used it when left after a later login; the chat now tells its rooms when the connection goes.
	if (m_chat)
		m_chat->AttachRoom(this);
}

OvrinChatRoom::~OvrinChatRoom()
{
	if (m_chat)
		m_chat->DetachRoom(this);
	m_room.reset();
}

void OvrinChatRoom::Join()
{
	if (m_room->HasClient())
		m_room->join();
}

void OvrinChatRoom::Leave()
{
	if (m_chat && m_chat->IsLoggedIn() && m_room->HasClient())
		m_room->leave(std::string());
	else
		m_room->DisconnectLeave();
}

void OvrinChatRoom::DisconnectLeave()
{
	m_room->DisconnectLeave();
}

int OvrinChatRoom::SendChatMessage(const char* text)
{
	// Intended: crash: a room whose connection is gone sent through the deleted client; nothing is sent and 0 says so.
	if (!text || !m_room->HasClient() || !m_room->IsJoined())
		return 0;
	m_room->send(text);
	return 1;
}

void OvrinChatRoom::Invite(const char* user, const char* reason, const char* invitorName)
{
	if (!user || !m_chat)
		return;
	std::string invitee = std::string(user) + "@" + m_chat->GetDomain();
	if (invitee.size() > OvrinChat::kMaxJidChars)
		return;
	m_room->Invite(gloox::JID(invitee), reason ? reason : "", invitorName ? invitorName : "");
}

void OvrinChatRoom::Decline(const char* roomJid, const char* inviterJid, const char* nick)
{
	if (!roomJid || !inviterJid)
		return;
	// The nickname only names the occupant; the decline itself goes to the room's bare JID.
	gloox::JID room(std::string(roomJid) + "/" + (nick ? nick : ""));
	OvrinMucRoom::SendDecline(m_room->Client(), room, gloox::JID(inviterJid));
}

void OvrinChatRoom::OnParticipantPresence(const char* nick, int code)
{
	if (!nick)
		return;
	const auto listed = m_byName.find(nick);
	switch (code)
	{
	case OVRIN_ROOM_PRESENT:
		if (listed != m_byName.end())
			listed->second->state = code;
		else
			addParticipant(nick);
		break;
	case OVRIN_ROOM_FREE_FOR_CHAT:
	case OVRIN_ROOM_AWAY:
	case OVRIN_ROOM_BUSY:
		if (listed != m_byName.end())
			listed->second->state = code;
		break;
	case OVRIN_ROOM_LEFT:
		RemoveParticipant(nick);
		break;
	default:
		break;
	}
}

void OvrinChatRoom::addParticipant(const char* nick)
{
	// Intended: unsafe input: every occupant reported was kept and looked up one by one, without end.
	if (m_participants.size() >= kMaxParticipants)
	{
		m_byName.erase(m_participants.front()->name);
		m_participants.erase(m_participants.begin());
	}
	m_participants.push_back(
	    std::make_unique<OvrinChatRoomParticipant>(OvrinChatRoomParticipant{nick, OVRIN_ROOM_PRESENT}));
	m_byName[nick] = m_participants.back().get();
}

const OvrinChatRoomParticipant* OvrinChatRoom::GetParticipant(int index) const
{
	return index >= 0 && size_t(index) < m_participants.size() ? m_participants[size_t(index)].get() : nullptr;
}

const OvrinChatRoomParticipant* OvrinChatRoom::FindParticipant(const char* name) const
{
	if (!name)
		return nullptr;
	const auto listed = m_byName.find(name);
	return listed == m_byName.end() ? nullptr : listed->second;
}

int OvrinChatRoom::RemoveParticipant(const char* name)
{
	const OvrinChatRoomParticipant* listed = FindParticipant(name);
	if (!listed)
		return 0;
	m_byName.erase(listed->name);
	m_participants.erase(std::find_if(m_participants.begin(), m_participants.end(),
	                                  [&](const auto& participant) { return participant.get() == listed; }));
	return 1;
}

const char* OvrinChatRoom::SetName(const char* name)
{
	m_name = name ? name : "";
	return m_name.c_str();
}
} // namespace kestra
