// Room events to the room observer.
#include "KestraOvrinChatRoomHandler.h"

#include "KestraOvrinChat.h"
#include "KestraOvrinChatRoom.h"
#include "KestraOvrinDirectInvitation.h"
#include "KestraOvrinInvitorName.h"
#include "OvrinApi.h"

#include <gloox/message.h>
#include <gloox/mucroom.h>

namespace kestra
{
namespace
{
//! "name@service" of a room.
std::string bareJid(const gloox::MUCRoom* room)
{
	return room->name() + "@" + room->service();
}
} // namespace

int OvrinChatRoomHandler::RoomPresenceCode(gloox::Presence::PresenceType presence)
{
	switch (presence)
	{
	case gloox::Presence::Available:
		return OVRIN_ROOM_PRESENT;
	case gloox::Presence::Chat:
		return OVRIN_ROOM_FREE_FOR_CHAT;
	// Away and extended away share code 3, so an observer cannot tell them apart.
	case gloox::Presence::Away:
	case gloox::Presence::XA:
		return OVRIN_ROOM_AWAY;
	case gloox::Presence::DND:
		return OVRIN_ROOM_BUSY;
	case gloox::Presence::Unavailable:
		return OVRIN_ROOM_LEFT;
	// The remaining types, such as an error or a probe, describe no occupant state. They give 0,
	// on which handleMUCParticipantPresence drops the event.
	default:
		return 0;
	}
}

// Both kinds of invitation reach the observer in one argument order: room, inviter, reason,
// password, display name. Only the source of the first two differs. A message carrying neither
// kind is ignored here.
void OvrinChatRoomHandler::handleMessage(const gloox::Message& message, gloox::MessageSession*)
{
	// The observer is asked for anew on each event and may be null. The event is then dropped, not
	// queued.
	OvrinObserver* observer = m_chat->GetRoomObserver();
	if (!observer)
		return;
	const auto* invitor = message.findExtension<OvrinInvitorName>(OvrinInvitorName::kType);
	// The display name is optional: an invitation without that extension is still reported, with
	// an empty name.
	const char* invitorName = invitor ? invitor->Name().c_str() : "";
	// A room forwards an invitation with the inviter's address inside its own element; the room service adds
	// a direct invitation to it as well, so that one is read only when the room's element is missing.
	const auto* muc = message.findExtension<gloox::MUCRoom::MUCUser>(gloox::ExtMUCUser);
	// Here the message comes from the room and the inviter's address is in the element. The direct
	// form below is the reverse: the sender is the inviter and the element names the room. Jid,
	// reason and password are pointers that may be null, so each missing one becomes an empty
	// string.
	if (muc && muc->operation() == gloox::MUCRoom::OpInviteFrom)
		return observer->OnChatRoomInvitation(message.from().full().c_str(), muc->jid() ? muc->jid()->c_str() : "",
		                                      muc->reason() ? muc->reason()->c_str() : "",
		                                      muc->password() ? muc->password()->c_str() : "", invitorName);
	// Intended: lost data: an invitation sent straight to the user, as most chat clients invite to an open room, was dropped, so the player never saw it; the sender is the inviter.
	const auto* direct = message.findExtension<OvrinDirectInvitation>(OvrinDirectInvitation::kType);
	// Any muc#user element rules out the direct form, even one that is not an invitation, so one
	// message never causes two notices. Without a room name there is nothing to join, and the
	// invitation is dropped.
	if (!muc && direct && !direct->Room().empty())
		observer->OnChatRoomInvitation(direct->Room().c_str(), message.from().full().c_str(), direct->Reason().c_str(),
		                               direct->Password().c_str(), invitorName);
}

// Translates the library's presence and passes it on under the room's bare JID. No participant
// list is touched here; that is kept by OvrinChatRoom::OnParticipantPresence, which takes the same
// codes.
void OvrinChatRoomHandler::handleMUCParticipantPresence(gloox::MUCRoom* room,
                                                        const gloox::MUCRoomParticipant participant,
                                                        const gloox::Presence& presence)
{
	int code = RoomPresenceCode(presence.presence());
	OvrinObserver* observer = m_chat->GetRoomObserver();
	// The nick is a pointer to the occupant's JID, so it is checked before its resource, the
	// nickname, is read below.
	if (code == 0 || !observer || !participant.nick)
		return;
	observer->OnChatRoomPresence(bareJid(room).c_str(), participant.nick->resource().c_str(), code);
}

// The sender of a room message is "room@service/nick", so its resource is the nickname. A message
// from the room itself has no resource and is reported with an empty nickname. The private flag is
// ignored: private and public messages look alike to the observer.
void OvrinChatRoomHandler::handleMUCMessage(gloox::MUCRoom* room, const gloox::Message& message, bool)
{
	if (OvrinObserver* observer = m_chat->GetRoomObserver())
		observer->OnChatRoomMessage(bareJid(room).c_str(), message.from().resource().c_str(), message.body().c_str());
}

bool OvrinChatRoomHandler::handleMUCRoomCreation(gloox::MUCRoom*)
{
	// With false the new room would stay locked until its owner configured it, and nothing here
	// does that.
	return true;
}

void OvrinChatRoomHandler::handleMUCSubject(gloox::MUCRoom* room, const std::string& nick, const std::string& subject)
{
	OV_DEBUG_OUT("[OvrinChat] %s subject by %s: %s\n", bareJid(room).c_str(), nick.c_str(), subject.c_str());
}

void OvrinChatRoomHandler::handleMUCInviteDecline(gloox::MUCRoom* room, const gloox::JID& invitee, const std::string&)
{
	OV_DEBUG_OUT("[OvrinChat] %s declined %s\n", invitee.full().c_str(), bareJid(room).c_str());
}

void OvrinChatRoomHandler::handleMUCError(gloox::MUCRoom* room, gloox::StanzaError error)
{
	// The error is only logged, as its number in the library's enumeration; the observer is not
	// told.
	OV_DEBUG_OUT("[OvrinChat] %s error %d\n", bareJid(room).c_str(), int(error));
}

void OvrinChatRoomHandler::handleMUCInfo(gloox::MUCRoom* room, int, const std::string& name, const gloox::DataForm*)
{
	OV_DEBUG_OUT("[OvrinChat] %s info %s\n", bareJid(room).c_str(), name.c_str());
}

void OvrinChatRoomHandler::handleMUCItems(gloox::MUCRoom* room, const gloox::Disco::ItemList& items)
{
	OV_DEBUG_OUT("[OvrinChat] %s items %d\n", bareJid(room).c_str(), int(items.size()));
}

void OvrinChatRoomHandler::handleMUCConfigList(gloox::MUCRoom* room, const gloox::MUCListItemList&,
                                               gloox::MUCOperation operation)
{
	OV_DEBUG_OUT("[OvrinChat] %s config list %d\n", bareJid(room).c_str(), int(operation));
}

void OvrinChatRoomHandler::handleMUCConfigForm(gloox::MUCRoom* room, const gloox::DataForm&)
{
	OV_DEBUG_OUT("[OvrinChat] %s config form\n", bareJid(room).c_str());
}

// Unlike the other configuration callbacks here, this one reaches the observer. The operation is
// left out, so the observer learns which room and whether it worked, but not which request was
// answered.
void OvrinChatRoomHandler::handleMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation)
{
	if (OvrinObserver* observer = m_chat->GetRoomObserver())
		observer->OnChatRoomConfigResult(bareJid(room).c_str(), success);
}

void OvrinChatRoomHandler::handleMUCRequest(gloox::MUCRoom* room, const gloox::DataForm&)
{
	OV_DEBUG_OUT("[OvrinChat] %s voice request\n", bareJid(room).c_str());
}
} // namespace kestra
