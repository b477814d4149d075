// Room invitations with a display name; leaving without traffic.
#include "KestraOvrinMucRoom.h"

#include "KestraOvrinInvitorName.h"

#include <gloox/clientbase.h>
#include <gloox/disco.h>
#include <gloox/tag.h>

namespace kestra
{
OvrinMucRoom::OvrinMucRoom(gloox::ClientBase* client, const gloox::JID& occupant, gloox::MUCRoomHandler* roomHandler,
                           gloox::MUCRoomConfigHandler* configHandler)
	: gloox::MUCRoom(client, occupant, roomHandler, configHandler)
{
}

void OvrinMucRoom::Invite(const gloox::JID& invitee, const std::string& reason, const std::string& invitorName)
{
	if (!m_parent || !m_joined)
		return;
	// Built by hand: the library's own element always carries a reason, empty or not.
	gloox::Tag* invitation = new gloox::Tag("message");
	invitation->addAttribute("to", m_nick.bare());
	gloox::Tag* invite = new gloox::Tag(new gloox::Tag(invitation, "x", "xmlns", gloox::XMLNS_MUC_USER), "invite");
	invite->addAttribute("to", invitee.bare());
	if (!reason.empty())
		new gloox::Tag(invite, "reason", reason);
	if (!invitorName.empty())
		invitation->addChild(OvrinInvitorName(invitorName).tag());
	m_parent->send(invitation);
}

void OvrinMucRoom::SendDecline(gloox::ClientBase* client, const gloox::JID& room, const gloox::JID& inviter)
{
	if (!client)
		return;
	gloox::Tag* message = new gloox::Tag("message");
	message->addAttribute("to", room.bare());
	gloox::Tag* decline = new gloox::Tag(new gloox::Tag(message, "x", "xmlns", gloox::XMLNS_MUC_USER), "decline");
	decline->addAttribute("to", inviter.full());
	client->send(message);
}

void OvrinMucRoom::DisconnectLeave()
{
	if (m_parent)
	{
		// Only local registrations go; nothing is written to the stream. The library's room keeps its presence
		// and discovery handlers as private bases, which only a cast in this notation may name.
		m_parent->removePresenceHandler(m_nick.bareJID(), (gloox::PresenceHandler*)this);
		m_parent->removeIDHandler(this);
		if (m_parent->disco())
			m_parent->disco()->removeDiscoHandler((gloox::DiscoHandler*)this);
	}
	m_parent = nullptr;
	m_joined = false;
}
} // namespace kestra
