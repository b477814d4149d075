// The online client's XMPP chat: one connection logged in with the web-service account, polled once a frame,
// with a whitespace keep-alive, the roster and buddy requests, one-to-one sessions and the room handlers, each
// library event it cares about turned into a callback on the online screens' observer.
#ifndef KESTRA_OVRIN_CHAT_H
#define KESTRA_OVRIN_CHAT_H

#include "KestraOvrinObserver.h"

#include <gloox/connectionlistener.h>
#include <gloox/rosterlistener.h>

#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace gloox
{
class Client;
}

namespace kestra
{
class OvrinChatDiscoverHandler;
class OvrinChatRoom;
class OvrinChatRoomHandler;
class OvrinChatSessionHandler;

//! A buddy this user asked to add who has not asked back yet.
struct OvrinBuddyRequest
{
	std::string jid;
	std::string name;
	std::string group;
};

class OvrinChat : public gloox::ConnectionListener, public gloox::RosterListener
{
public:
	static const char* const kConfigFile; // "oconf.bar"
	//! The resource of every login.
	static const char* const kResource; // "OvrinChat"
	//! A single space goes out once more than this has passed without a login, a message or a keep-alive.
	static const uint32_t kKeepAliveMs = 180000;
	//! A login the server has not completed this long after it started (the lookup and connect included)
	//! fails (OnChatDisconnect with the library's I/O error).
	static const uint32_t kLoginTimeoutMs = 30000;
	//! Longest room name taken; longest JID texts made from room names and invitees.
	static const size_t kMaxNameChars = 63;
	static const size_t kMaxJidChars = 127;
	//! Most roster contacts kept: a contact added past it drops the one added first, as the sessions and room
	//! occupants are capped, since a server may push any number of them. The contacts are the friends, whose
	//! list is capped the same (OvrinUserFriend::kMaxFriends).
	static constexpr size_t kMaxRosterItems = 256;

	//! No connection; reads the chat keys of "oconf.bar".
	OvrinChat();
	~OvrinChat() override;
	OvrinChat(const OvrinChat&) = delete;
	OvrinChat& operator=(const OvrinChat&) = delete;

	//! "ChatServer" (host, optionally ":port"), "ChatDomian" and "ChatRoomDomian" of "oconf.bar"; 0 when the
	//! file cannot be read (the values stay as they were).
	int LoadConfig();

	// Connection.
	//! Logs in as the lower-cased user name at the chat domain with the resource "OvrinChat" and starts the
	//! connection without blocking: the name lookup and the connect run on a worker, and a server that cannot
	//! be reached ends in OnChatDisconnect. A session still held is logged out first. False for a null name
	//! or password, or when the connection cannot be started.
	bool Login(const char* user, const char* password);
	//! Ends the session without sending anything itself: rooms made in it forget the connection (they can be
	//! left and deleted later without traffic), then the handlers and the connection go. Pending buddy
	//! requests stay.
	void Logout();
	//! The per-frame poll (a 10 microsecond wait) and the keep-alive; nothing while logged out.
	void Update();
	//! Whether the last poll reported a connection error.
	bool IsError() const { return m_lastError != 0; }
	bool IsLoggedIn() const { return m_loggedIn; }

	//! The receivers of the connection, roster and one-to-one callbacks, and of the room callbacks.
	void RegisterObserver(OvrinObserver* observer) { m_observer = observer; }
	void RegisterRoomObserver(OvrinObserver* observer) { m_roomObserver = observer; }

	//! Copies src into dst (dstSize bytes) turning 'A'..'Z' into lower case; its length, or 0 when either is
	//! null or it does not fit (dst is then empty).
	static int ToLower(const char* src, char* dst, size_t dstSize);
	static std::string ToLower(const std::string& text);

	int SetServer(const char* server);
	int SetDomain(const char* domain);
	int SetConferenceDomain(const char* domain);
	const std::string& GetDomain() const { return m_domain; }
	const std::string& GetRoomDomain() const { return m_roomDomain; }
	//! The host the connection goes to; empty when the library takes it from the JID's domain.
	const std::string& GetServer() const { return m_server; }

	// One-to-one messages and the roster. Each needs a live session: 0 and nothing sent otherwise.
	//! Sends text to the user (user name at the chat domain).
	int SendChatMessage(const char* user, const char* text);
	int AddBuddy(const char* jid, const char* name, const char* group, const char* message);
	int AcceptBuddyRequest(const char* jid, const char* name, const char* group);
	int RejectBuddyRequest(const char* jid);
	int RemoveBuddy(const char* jid);
	//! Adds a roster item in the one group, with no JID and no name; text is not used.
	int AddGroup(const char* text, const char* group);
	size_t GetBuddyRequestCount() const { return m_buddyRequests.size(); }
	//! One-to-one sessions held (at most OvrinChatSessionHandler::kMaxSessions).
	size_t GetSessionCount() const;

	// Rooms. The rooms returned belong to the caller; null while logged out or for a null or over-long name.
	//! Creates and joins the room (name lower-cased) at the room domain with the nickname.
	OvrinChatRoom* CreateChatRoom(const char* name, const char* nick);
	//! Joins the room of an invitation (the whole JID text lower-cased).
	OvrinChatRoom* AcceptRoomInvitation(const char* roomJid, const char* nick);
	//! Declines an invitation to the inviter through the room; 1, or 0 when it cannot be sent.
	int RejectRoomInvitation(const char* roomJid, const char* inviterJid, const char* nick);
	//! Asks for the rooms of the room domain; each arrives as OnChatRoomFound.
	int ListChatRoom();

	// Reached by the sessions, rooms and handlers.
	gloox::Client* GetClient() const { return m_client; }
	OvrinChatRoomHandler* GetRoomHandler() const { return m_roomHandler; }
	OvrinObserver* GetRoomObserver() const { return m_roomObserver; }
	void OnSession(const std::string& peerKey);
	void OnMessage(const std::string& from, const std::string& body);
	//! Rooms made with this chat that still exist.
	int GetRoomCount() const { return int(m_rooms.size()); }
	void AttachRoom(OvrinChatRoom* room) { m_rooms.insert(room); }
	void DetachRoom(OvrinChatRoom* room) { m_rooms.erase(room); }

	// gloox::ConnectionListener
	void onConnect() override;
	void onDisconnect(gloox::ConnectionError error) override;
	//! Takes every certificate; the chat runs without TLS, so none comes.
	bool onTLSConnect(const gloox::CertInfo& info) override;

	// gloox::RosterListener
	void handleItemAdded(const gloox::JID& jid) override;
	void handleItemSubscribed(const gloox::JID& jid) override;
	void handleItemRemoved(const gloox::JID& jid) override;
	void handleItemUpdated(const gloox::JID& jid) override;
	void handleItemUnsubscribed(const gloox::JID& jid) override;
	void handleRoster(const gloox::Roster& roster) override;
	void handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
	                          gloox::Presence::PresenceType presence, const std::string& message) override;
	void handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
	                        gloox::Presence::PresenceType presence, const std::string& message) override;
	bool handleSubscriptionRequest(const gloox::JID& jid, const std::string& message) override;
	bool handleUnsubscriptionRequest(const gloox::JID& jid, const std::string& message) override;
	void handleNonrosterPresence(const gloox::Presence& presence) override;
	void handleRosterError(const gloox::IQ& iq) override;

private:
	//! A room made from the lower-cased name and JID text, joined.
	OvrinChatRoom* makeRoom(const std::string& jid, const std::string& name, const char* nick, bool join);
	//! Every room made in this session forgets the connection.
	void detachRooms();
	void deleteConnection();
	//! Drops the contacts added first while the library's roster holds more than kMaxRosterItems.
	void capRoster();
	//! Ends a login that did not complete in time and tells the observer.
	void failLogin();

	OvrinObserver* m_observer = nullptr;
	OvrinObserver* m_roomObserver = nullptr;
	std::string m_domain;
	std::string m_roomDomain;
	std::string m_server;
	gloox::Client* m_client = nullptr;
	int m_lastError = 0;
	OvrinChatSessionHandler* m_sessionHandler = nullptr;
	OvrinChatRoomHandler* m_roomHandler = nullptr;
	OvrinChatDiscoverHandler* m_discoverHandler = nullptr;
	std::vector<OvrinBuddyRequest> m_buddyRequests;
	bool m_loggedIn = false;
	uint32_t m_lastSendTime = 0;
	uint32_t m_loginTime = 0;
	//! Set once the server completed the login.
	bool m_connected = false;
	//! Set while the library runs callbacks inside Update: a Logout then only takes effect once it returns.
	bool m_polling = false;
	bool m_logoutPending = false;
	//! Set once the end of the session was reported to the observer.
	bool m_disconnectReported = false;
	std::set<OvrinChatRoom*> m_rooms;
	//! The keys of the library's roster, in the order the contacts came.
	std::deque<std::string> m_rosterOrder;
};
} // namespace kestra

#endif
