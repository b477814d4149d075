// The chat facade: configuration, login and logout, the per-frame poll, the roster and one-to-one messages.
#include "KestraOvrinChat.h"

#include "KestraOvrinChatConnection.h"
#include "KestraOvrinChatDiscoverHandler.h"
#include "KestraOvrinChatGuard.h"
#include "KestraOvrinChatRoom.h"
#include "KestraOvrinChatRoomHandler.h"
#include "KestraOvrinChatSessionHandler.h"
#include "KestraOvrinDirectInvitation.h"
#include "KestraOvrinInvitorName.h"
#include "OvrinApi.h"
#include "OvrinConfigFile.h"
#include "OvrinEdition.h"

#include <gloox/client.h>
#include <gloox/disco.h>
#include <gloox/message.h>
#include <gloox/mucroom.h>
#include <gloox/rosteritem.h>
#include <gloox/rostermanager.h>

#include <algorithm>
#include <cstdlib>

namespace kestra
{
const char* const OvrinChat::kConfigFile = "oconf.bar";
const char* const OvrinChat::kResource = "OvrinChat";

namespace
{
const int kLoginPriority = 5;
//! The receive poll waits this long (microseconds): it must never hold up a frame.
const int kPollMicroseconds = 10;

//! The observer's presence values: the library's order from 1 (available) to 6 (unavailable); 0 for others.
int rosterPresenceValue(gloox::Presence::PresenceType presence)
{
	return presence <= gloox::Presence::Unavailable ? int(presence) + 1 : 0;
}

//! "host" or "host:port" (the port only when it is all digits).
void splitServer(const std::string& server, std::string& host, int& port)
{
	host = server;
	port = -1;
	size_t colon = server.rfind(':');
	if (colon == std::string::npos || colon + 1 == server.size() ||
	    server.find_first_not_of("0123456789", colon + 1) != std::string::npos)
		return;
	host = server.substr(0, colon);
	port = std::atoi(server.c_str() + colon + 1);
}
} // namespace

OvrinChat::OvrinChat()
{
	LoadConfig();
}

OvrinChat::~OvrinChat()
{
	detachRooms();
	deleteConnection();
	// Rooms may outlive the chat; they must not reach back into it.
	for (OvrinChatRoom* room : m_rooms)
		room->ForgetChat();
	m_rooms.clear();
}

int OvrinChat::LoadConfig()
{
	OvrinConfigFile::Entries entries;
	if (!OvrinConfigFile::Read(OvrinEdition::Kestra(), kConfigFile, entries))
		return 0;
	for (const auto& entry : entries)
	{
		if (entry.first == "ChatServer")
			m_server = entry.second;
		else if (entry.first == "ChatDomian")
			m_domain = entry.second;
		else if (entry.first == "ChatRoomDomian")
			m_roomDomain = entry.second;
	}
	return 1;
}

int OvrinChat::SetServer(const char* server)
{
	m_server = server ? server : "";
	return 1;
}

int OvrinChat::SetDomain(const char* domain)
{
	m_domain = domain ? domain : "";
	return 1;
}

int OvrinChat::SetConferenceDomain(const char* domain)
{
	m_roomDomain = domain ? domain : "";
	return 1;
}

int OvrinChat::ToLower(const char* src, char* dst, size_t dstSize)
{
	if (!src || !dst || dstSize == 0)
		return 0;
	std::string lower = ToLower(std::string(src));
	if (lower.size() >= dstSize)
	{
		dst[0] = 0;
		return 0;
	}
	lower.copy(dst, lower.size());
	dst[lower.size()] = 0;
	return int(lower.size());
}

std::string OvrinChat::ToLower(const std::string& text)
{
	std::string lower = text;
	for (char& c : lower)
		if (c >= 'A' && c <= 'Z')
			c = char(c - 'A' + 'a');
	return lower;
}

bool OvrinChat::Login(const char* user, const char* password)
{
	// No new connection from inside the library's own callback: the one it is running in is still in use.
	if (!user || !password || m_polling)
		return false;
	std::string jid = ToLower(user) + "@" + m_domain + "/" + kResource;
	if (m_client)
		Logout();
	m_loggedIn = true;
	m_connected = false;
	m_logoutPending = false;
	m_disconnectReported = false;
	m_lastSendTime = m_loginTime = OV_API_GET_TIME();

	// Intended: wrong result: a "host:port" server went to the library whole, which cannot look such a name up, so the chat never connected; the port goes to the client.
	std::string host;
	int port = -1;
	splitServer(m_server, host, port);
	m_client = new gloox::Client(gloox::JID(jid), password, port);
	m_sessionHandler = new OvrinChatSessionHandler(this, m_client);
	m_roomHandler = new OvrinChatRoomHandler(this);
	m_discoverHandler = new OvrinChatDiscoverHandler(this);
	m_client->setPresence(gloox::Presence::Available, kLoginPriority, std::string());
	if (!host.empty())
		m_client->setServer(host);
	m_client->setTls(gloox::TLSDisabled);
	// Every received byte passes the guard before the library's parser sees it; the lookup and the connect run
	// on a worker, under the login time-out of Update.
	m_client->setConnectionImpl(new OvrinChatGuard(
	    m_client, new OvrinChatConnection(nullptr, m_client->logInstance(), m_client->server(), m_client->port())));
	m_client->registerConnectionListener(this);
	m_client->registerMessageSessionHandler(m_sessionHandler, gloox::Message::Chat | gloox::Message::Groupchat);
	m_client->rosterManager()->registerRosterListener(this, false);
	// Invitations are read from the message itself, which also carries the inviter's display name.
	m_client->registerStanzaExtension(new gloox::MUCRoom::MUCUser());
	m_client->registerStanzaExtension(new OvrinInvitorName());
	m_client->registerStanzaExtension(new OvrinDirectInvitation());
	m_client->registerMessageHandler(m_roomHandler);
	m_client->disco()->setVersion("Chat", gloox::GLOOX_VERSION, "Win32");
	m_client->disco()->setIdentity("client", "ovrin");
	m_client->disco()->registerDiscoHandler(m_discoverHandler);
	// A connection that could not be set up is not polled; the client stays until Logout or the next Login.
	// Intended: unsafe input: the lookup and connect run on a worker, since inline an unreachable server froze the game until the connect gave up; so a server that refuses or cannot be found is reported by OnChatDisconnect, not by the result.
	if (!m_client->connect(false))
		m_loggedIn = false;
	return m_loggedIn;
}

void OvrinChat::Logout()
{
	m_loggedIn = false;
	// Intended: crash: a logout from inside the library's own callback deleted the client that was still running it.
	if (m_polling)
	{
		// The library is inside its own callback: the rooms let go of the connection, and it goes, once the
		// library has returned.
		m_logoutPending = true;
		return;
	}
	detachRooms();
	deleteConnection();
}

void OvrinChat::detachRooms()
{
	for (OvrinChatRoom* room : m_rooms)
		room->DisconnectLeave();
}

void OvrinChat::deleteConnection()
{
	// The sessions are disposed of through the client, so the client goes last.
	delete m_sessionHandler;
	m_sessionHandler = nullptr;
	delete m_roomHandler;
	m_roomHandler = nullptr;
	delete m_discoverHandler;
	m_discoverHandler = nullptr;
	delete m_client;
	m_client = nullptr;
	m_rosterOrder.clear();
	m_logoutPending = false;
}

void OvrinChat::Update()
{
	if (!m_loggedIn || !m_client)
		return;
	m_polling = true;
	m_lastError = int(m_client->recv(kPollMicroseconds));
	m_polling = false;
	if (m_logoutPending)
	{
		detachRooms();
		return deleteConnection();
	}
	if (!m_loggedIn)
		return;
	uint32_t now = OV_API_GET_TIME();
	if (!m_connected && uint32_t(now - m_loginTime) > kLoginTimeoutMs)
		return failLogin();
	if (uint32_t(now - m_lastSendTime) > kKeepAliveMs)
	{
		m_client->whitespacePing();
		m_lastSendTime = now;
	}
}

// ---- one-to-one messages and the roster ----

size_t OvrinChat::GetSessionCount() const
{
	return m_sessionHandler ? m_sessionHandler->Count() : 0;
}

int OvrinChat::SendChatMessage(const char* user, const char* text)
{
	// Intended: failure told as success: a facade that is not logged in (never, or no more since a disconnect) refuses the message with 0,
	// where marking itself logged in again reported success for a message that could not go out.
	if (!user || !text || !m_client || !m_loggedIn)
		return 0;
	std::string peer = std::string(user) + "@" + m_domain;
	m_sessionHandler->SendChatMessage(gloox::JID(peer).full(), text);
	m_lastSendTime = OV_API_GET_TIME();
	return 1;
}

int OvrinChat::AddBuddy(const char* jid, const char* name, const char* group, const char* message)
{
	if (!jid || !m_client)
		return 0;
	std::string buddyName = name ? name : "", buddyGroup = group ? group : "";
	auto pending = std::find_if(m_buddyRequests.begin(), m_buddyRequests.end(),
	                            [&](const OvrinBuddyRequest& request) { return request.jid == jid; });
	if (pending != m_buddyRequests.end())
	{
		pending->name = buddyName;
		pending->group = buddyGroup;
	}
	else
		m_buddyRequests.push_back({jid, buddyName, buddyGroup});
	m_client->rosterManager()->subscribe(gloox::JID(jid), buddyName, gloox::StringList{buddyGroup},
	                                     message ? message : "");
	return 1;
}

int OvrinChat::AcceptBuddyRequest(const char* jid, const char* name, const char* group)
{
	if (!jid || !m_client)
		return 0;
	gloox::JID peer(jid);
	m_client->rosterManager()->ackSubscriptionRequest(peer, true);
	m_client->rosterManager()->subscribe(peer, name ? name : "", gloox::StringList{group ? group : ""},
	                                     std::string());
	return 1;
}

int OvrinChat::RejectBuddyRequest(const char* jid)
{
	if (!jid || !m_client)
		return 0;
	m_client->rosterManager()->ackSubscriptionRequest(gloox::JID(jid), false);
	return 1;
}

int OvrinChat::RemoveBuddy(const char* jid)
{
	if (!jid || !m_client)
		return 0;
	m_client->rosterManager()->remove(gloox::JID(jid));
	return 1;
}

int OvrinChat::AddGroup(const char*, const char* group)
{
	if (!m_client)
		return 0;
	m_client->rosterManager()->add(gloox::JID(), std::string(), gloox::StringList{group ? group : ""});
	return 1;
}

void OvrinChat::OnSession(const std::string& peerKey)
{
	if (!m_observer)
		return;
	std::string key = peerKey;
	m_observer->OnChatSession(&key[0]);
}

void OvrinChat::OnMessage(const std::string& from, const std::string& body)
{
	if (!m_observer)
		return;
	std::string sender = from, text = body;
	m_observer->OnChatMessage(&sender[0], &text[0]);
}

// ---- rooms ----

OvrinChatRoom* OvrinChat::makeRoom(const std::string& jid, const std::string& name, const char* nick, bool join)
{
	if (!m_client || !nick || name.size() > kMaxNameChars || jid.size() > kMaxJidChars)
		return nullptr;
	auto* room = new OvrinChatRoom(this, jid.c_str(), name.c_str(), nick);
	if (join)
		room->Join();
	return room;
}

OvrinChatRoom* OvrinChat::CreateChatRoom(const char* name, const char* nick)
{
	if (!name)
		return nullptr;
	std::string lower = ToLower(std::string(name));
	return makeRoom(lower + "@" + m_roomDomain, lower, nick, true);
}

OvrinChatRoom* OvrinChat::AcceptRoomInvitation(const char* roomJid, const char* nick)
{
	if (!roomJid || OV_API_STRLEN(roomJid) > kMaxNameChars)
		return nullptr;
	std::string jid = ToLower(std::string(roomJid));
	return makeRoom(jid, jid.substr(0, jid.find('@')), nick, true);
}

int OvrinChat::RejectRoomInvitation(const char* roomJid, const char* inviterJid, const char* nick)
{
	if (!roomJid || !inviterJid || !nick || OV_API_STRLEN(roomJid) > kMaxNameChars ||
	    OV_API_STRLEN(inviterJid) > kMaxNameChars)
		return 0;
	std::string jid = ToLower(std::string(roomJid));
	OvrinChatRoom* room = makeRoom(jid, jid.substr(0, jid.find('@')), nick, false);
	if (!room)
		return 0;
	room->Decline(jid.c_str(), inviterJid, nick);
	delete room;
	return 1;
}

int OvrinChat::ListChatRoom()
{
	if (!m_client)
		return 0;
	m_client->disco()->getDiscoItems(gloox::JID(m_roomDomain), std::string(), m_discoverHandler, 0);
	return 1;
}

// ---- connection events ----

// A server that takes the connection and then says nothing, or only opens its stream, never finishes the
// login: the screens are told it failed, as for any connection that breaks.
// Intended: unsafe input: a login the server never completes ends after a time-out, instead of leaving the login screen waiting for ever.
void OvrinChat::failLogin()
{
	m_loggedIn = false;
	m_disconnectReported = true;
	detachRooms();
	deleteConnection();
	if (m_observer)
		m_observer->OnChatDisconnect(int(gloox::ConnIoError));
}

void OvrinChat::onConnect()
{
	m_connected = true;
	if (m_observer)
		m_observer->OnChatConnected();
}

void OvrinChat::onDisconnect(gloox::ConnectionError error)
{
	m_loggedIn = false;
	// Intended: wrong result: the end of a session is reported once, where a stream error and the stream's close read with it were reported as two disconnects.
	if (m_disconnectReported)
		return;
	m_disconnectReported = true;
	if (error == gloox::ConnAuthenticationFailed && m_client)
		OV_DEBUG_OUT("[OvrinChat] authentication failed: %d\n", int(m_client->authError()));
	if (m_observer)
		m_observer->OnChatDisconnect(int(error));
}

bool OvrinChat::onTLSConnect(const gloox::CertInfo&)
{
	// Every certificate is taken; the chat runs without TLS, so no certificate ever comes.
	return true;
}

// ---- roster events ----

void OvrinChat::handleItemAdded(const gloox::JID& jid)
{
	OV_DEBUG_OUT("[OvrinChat] item added %s\n", jid.full().c_str());
	m_rosterOrder.push_back(jid.full());
	capRoster();
}

// Intended: unsafe input: the roster keeps its newest contacts only, where a server pushing contacts without end grew it, each update and the logout with it.
void OvrinChat::capRoster()
{
	gloox::Roster* roster = m_client ? m_client->rosterManager()->roster() : nullptr;
	while (roster && roster->size() > kMaxRosterItems && !m_rosterOrder.empty())
	{
		auto first = roster->find(m_rosterOrder.front());
		m_rosterOrder.pop_front();
		if (first == roster->end())
			continue;
		delete first->second;
		roster->erase(first);
	}
}

void OvrinChat::handleItemSubscribed(const gloox::JID& jid)
{
	if (m_observer)
		m_observer->OnChatAddBuddy(jid.full().c_str());
}

void OvrinChat::handleItemRemoved(const gloox::JID& jid)
{
	m_rosterOrder.erase(std::remove(m_rosterOrder.begin(), m_rosterOrder.end(), jid.full()), m_rosterOrder.end());
	if (m_observer)
		m_observer->OnChatRemoveBuddy(jid.full().c_str());
}

void OvrinChat::handleItemUpdated(const gloox::JID& jid)
{
	OV_DEBUG_OUT("[OvrinChat] item updated %s\n", jid.full().c_str());
}

void OvrinChat::handleItemUnsubscribed(const gloox::JID& jid)
{
	OV_DEBUG_OUT("[OvrinChat] item unsubscribed %s\n", jid.full().c_str());
}

void OvrinChat::handleRoster(const gloox::Roster& roster)
{
	OV_DEBUG_OUT("[OvrinChat] roster\n");
	m_rosterOrder.clear();
	for (const auto& item : roster)
		m_rosterOrder.push_back(item.first);
	capRoster();
}

void OvrinChat::handleRosterPresence(const gloox::RosterItem& item, const std::string&,
                                     gloox::Presence::PresenceType presence, const std::string&)
{
	if (!m_observer)
		return;
	const gloox::StringList groups = item.groups();
	for (const std::string& group : groups)
		m_observer->OnChatRosterPresence(item.jidJID().full().c_str(), item.name().c_str(), group.c_str(),
		                                 rosterPresenceValue(presence));
}

void OvrinChat::handleSelfPresence(const gloox::RosterItem&, const std::string&, gloox::Presence::PresenceType,
                                   const std::string&)
{
	OV_DEBUG_OUT("[OvrinChat] self presence\n");
}

bool OvrinChat::handleSubscriptionRequest(const gloox::JID& jid, const std::string& message)
{
	std::string asker = jid.bare();
	auto pending = std::find_if(m_buddyRequests.begin(), m_buddyRequests.end(),
	                            [&](const OvrinBuddyRequest& request) { return request.jid == asker; });
	if (pending != m_buddyRequests.end())
	{
		OvrinBuddyRequest request = *pending;
		m_buddyRequests.erase(pending);
		AcceptBuddyRequest(request.jid.c_str(), request.name.c_str(), request.group.c_str());
	}
	else if (m_observer)
		m_observer->OnChatBuddyRequest(asker.c_str(), message.c_str());
	return false;
}

bool OvrinChat::handleUnsubscriptionRequest(const gloox::JID& jid, const std::string&)
{
	OV_DEBUG_OUT("[OvrinChat] unsubscription request %s\n", jid.full().c_str());
	return true;
}

void OvrinChat::handleNonrosterPresence(const gloox::Presence& presence)
{
	OV_DEBUG_OUT("[OvrinChat] presence from %s\n", presence.from().full().c_str());
}

void OvrinChat::handleRosterError(const gloox::IQ&)
{
	OV_DEBUG_OUT("[OvrinChat] roster error\n");
}
} // namespace kestra
