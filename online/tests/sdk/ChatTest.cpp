// The chat facade and its rooms against a real XMPP server (prosody on loopback), each client behind a relay
// that keeps what went over the wire; and the room list, participants and configuration on their own.
#include "ChatRecordingObserver.h"
#include "ChatGuardStream.h"
#include "HostileChatPeer.h"
#include "KestraOvrinChat.h"
#include "KestraOvrinChatGuard.h"
#include "KestraOvrinChatRoom.h"
#include "KestraOvrinChatRoomList.h"
#include "KestraOvrinChatSessionHandler.h"
#include "KestraOvrinDirectInvitation.h"
#include "OvrinTestSupport.h"
#include "ProsodyServer.h"
#include "TcpRecordingProxy.h"

#include <gloox/client.h>
#include <gloox/message.h>
#include <gloox/tag.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace
{
const char* const kRoom = "room-one@conference.localhost";

//! One chat client: the facade, its observer (for both kinds of callbacks) and its relay to the server.
struct ChatClient
{
	std::unique_ptr<TcpRecordingProxy> proxy;
	std::unique_ptr<kestra::OvrinChat> chat;
	ChatRecordingObserver observer;
};
} // namespace

class Chat : public OvrinSdkTest
{
protected:
	void SetUp() override
	{
		OvrinSdkTest::SetUp();
		// prosody is a declared dependency: without it these tests fail rather than pass unseen.
		if (ProsodyServer::MissingMaySkip())
			GTEST_SKIP() << "prosody is not installed (SKATE_ALLOW_NO_PROSODY=1)";
		ASSERT_TRUE(ProsodyServer::Installed()) << "prosody is not installed (scripts/install-deps installs it)";
		m_server = std::make_unique<ProsodyServer>(
		    std::vector<std::pair<std::string, std::string>>{{"alice", "pw-a"}, {"bob", "pw-b"}});
		ASSERT_TRUE(m_server->Running()) << m_server->Log();
		WriteAppFile("oconf.bar", std::string("ChatDomian: ") + ProsodyServer::kDomain +
		                              "\nChatRoomDomian: " + ProsodyServer::kRoomDomain + "\n");
	}

	std::unique_ptr<ChatClient> MakeClient()
	{
		auto client = std::make_unique<ChatClient>();
		client->proxy = std::make_unique<TcpRecordingProxy>(m_server->Port());
		EXPECT_TRUE(client->proxy->Running());
		client->chat = std::make_unique<kestra::OvrinChat>();
		client->chat->SetServer(client->proxy->Address().c_str());
		client->chat->RegisterObserver(&client->observer);
		client->chat->RegisterRoomObserver(&client->observer);
		return client;
	}

	//! Polls every client once a millisecond until done() holds; false after ten seconds.
	static bool PumpUntil(const std::vector<ChatClient*>& clients, const std::function<bool()>& done,
	                      int limitMs = 10000)
	{
		auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
		while (!done())
		{
			if (std::chrono::steady_clock::now() > deadline)
				return false;
			for (ChatClient* client : clients)
				client->chat->Update();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return true;
	}

	static void PumpFor(const std::vector<ChatClient*>& clients, int milliseconds)
	{
		PumpUntil(clients, [] { return false; }, milliseconds);
	}

	//! Logs the client in and waits for the session and for the server to have taken its first presence (it
	//! sends it back), so that messages to the user are delivered from then on.
	static void LogIn(ChatClient& client, const char* user, const char* password)
	{
		ASSERT_TRUE(client.chat->Login(user, password));
		ASSERT_TRUE(PumpUntil({&client}, [&] { return client.observer.Has("connected"); })) << client.observer.All();
		size_t start = client.proxy->Received().rfind("<stream:stream");
		ASSERT_TRUE(PumpUntil({&client}, [&] {
			return client.proxy->Received().find("<priority>5</priority>", start) != std::string::npos;
		})) << client.proxy->Received();
	}

	static std::string presence(const char* nick, int code)
	{
		return std::string("room presence ") + kRoom + "|" + nick + "|" + std::to_string(code);
	}

	std::unique_ptr<ProsodyServer> m_server;
};

TEST_F(Chat, LogsInUnderTheLowerCasedNameWithTheFixedResource)
{
	auto alice = MakeClient();
	LogIn(*alice, "Alice", "pw-a");
	EXPECT_TRUE(alice->chat->IsLoggedIn());
	std::string received = alice->proxy->Received();
	EXPECT_NE(received.find("<jid>alice@localhost/OvrinChat</jid>"), std::string::npos) << received;
	ASSERT_TRUE(PumpUntil({alice.get()}, [&] { return alice->proxy->Sent().find("<priority>5</priority>") !=
	                                                  std::string::npos; }))
	    << alice->proxy->Sent();
	EXPECT_EQ(alice->proxy->Sent().find("starttls"), std::string::npos);
}

TEST_F(Chat, WrongPasswordEndsInTheAuthenticationFailureAndPollingStops)
{
	auto alice = MakeClient();
	ASSERT_TRUE(alice->chat->Login("alice", "wrong"));
	ASSERT_TRUE(PumpUntil({alice.get()}, [&] { return !alice->observer.events.empty(); })) << m_server->Log();
	EXPECT_EQ(alice->observer.events, std::vector<std::string>{"disconnect 16"});
	EXPECT_FALSE(alice->chat->IsLoggedIn());
	// The library closes its stream as it reports the failure; the relay may pass that on a little later.
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	size_t sent = alice->proxy->Sent().size();
	PumpFor({alice.get()}, 50);
	EXPECT_EQ(alice->proxy->Sent().size(), sent);
	EXPECT_EQ(alice->observer.events.size(), 1u);
	// A message after the disconnect cannot go out: it is refused and the facade stays logged out.
	EXPECT_EQ(alice->chat->SendChatMessage("bob", "hi"), 0);
	EXPECT_FALSE(alice->chat->IsLoggedIn());
}

TEST_F(Chat, AServerThatIsNotThereFailsTheLogin)
{
	// A user name of any length starts the login: no buffer bounds it.
	for (const std::string& user : {std::string("alice"), std::string(200, 'a')})
	{
		kestra::OvrinChat chat;
		ChatRecordingObserver observer;
		chat.RegisterObserver(&observer);
		// Port 9 on loopback: nobody listens there. The refusal comes from the connect's worker to a later poll.
		chat.SetServer("127.0.0.1:9");
		EXPECT_TRUE(chat.Login(user.c_str(), "pw-a"));
		ASSERT_TRUE(PumpUntil({}, [&] {
			chat.Update();
			return !observer.events.empty();
		}));
		EXPECT_EQ(observer.events, std::vector<std::string>{"disconnect 9"});
		EXPECT_FALSE(chat.IsLoggedIn());
		chat.Update();
		EXPECT_EQ(observer.events.size(), 1u);
		chat.Logout();
	}
}

TEST_F(Chat, ASpaceKeepsTheStreamAliveAfterThreeMinutesWithoutTraffic)
{
	UseTestClock(1000);
	auto alice = MakeClient();
	LogIn(*alice, "alice", "pw-a");
	ASSERT_TRUE(PumpUntil({alice.get()}, [&] { return alice->proxy->Sent().find("<presence") != std::string::npos; }));
	PumpFor({alice.get()}, 200);
	std::string before = alice->proxy->Sent();

	SetClock(1000 + kestra::OvrinChat::kKeepAliveMs);
	PumpFor({alice.get()}, 50);
	EXPECT_EQ(alice->proxy->Sent(), before);

	SetClock(1000 + kestra::OvrinChat::kKeepAliveMs + 1);
	ASSERT_TRUE(PumpUntil({alice.get()}, [&] { return alice->proxy->Sent().size() > before.size(); }, 2000));
	PumpFor({alice.get()}, 50);
	EXPECT_EQ(alice->proxy->Sent(), before + " ");
}

TEST_F(Chat, RoomInvitationCarriesTheDisplayNameAndTheRoomCarriesMessagesAndPresences)
{
	auto alice = MakeClient();
	auto bob = MakeClient();
	LogIn(*alice, "alice", "pw-a");
	LogIn(*bob, "bob", "pw-b");
	std::vector<ChatClient*> both{alice.get(), bob.get()};

	std::unique_ptr<kestra::OvrinChatRoom> room(alice->chat->CreateChatRoom("Room-One", "Alice"));
	ASSERT_NE(room, nullptr);
	EXPECT_STREQ(room->GetJid(), kRoom);
	ASSERT_TRUE(PumpUntil(both, [&] { return alice->observer.Has(presence("Alice", 1)); })) << alice->observer.All();

	room->Invite("bob", "join me", "Alice A.");
	ASSERT_TRUE(PumpUntil(both, [&] { return bob->observer.events.size() > 1; })) << bob->observer.All();
	EXPECT_EQ(bob->observer.events[1], std::string("invitation ") + kRoom + "|" + kRoom + "/Alice|join me||Alice A.");
	// The name travels as a child of the message after the invitation element.
	EXPECT_NE(alice->proxy->Sent().find("</x><invitorName>Alice A.</invitorName></message>"), std::string::npos)
	    << alice->proxy->Sent();

	std::unique_ptr<kestra::OvrinChatRoom> joined(bob->chat->AcceptRoomInvitation("Room-One@Conference.LOCALHOST", "Bob"));
	ASSERT_NE(joined, nullptr);
	EXPECT_STREQ(joined->GetJid(), kRoom);
	EXPECT_STREQ(joined->GetName(), "room-one");
	ASSERT_TRUE(PumpUntil(both, [&] {
		return alice->observer.Has(presence("Bob", 1)) && bob->observer.Has(presence("Alice", 1)) &&
		       bob->observer.Has(presence("Bob", 1));
	})) << alice->observer.All()
	    << bob->observer.All();

	EXPECT_EQ(room->SendChatMessage("hello bob"), 1);
	std::string message = std::string("room message ") + kRoom + "|Alice|hello bob";
	ASSERT_TRUE(PumpUntil(both, [&] { return bob->observer.Has(message); })) << bob->observer.All();

	joined->Leave();
	ASSERT_TRUE(PumpUntil(both, [&] { return alice->observer.Has(presence("Bob", 5)); })) << alice->observer.All();
}

// The room list takes a second room object of a room the user is in (a second invitation to it accepted) under
// the same key; the first, replaced, is not deleted, so the user is not made to leave the room it is still in.
TEST_F(Chat, ASecondRoomUnderTheKeyOfAJoinedOneKeepsTheUserInTheRoom)
{
	auto alice = MakeClient();
	auto bob = MakeClient();
	LogIn(*alice, "alice", "pw-a");
	LogIn(*bob, "bob", "pw-b");
	std::vector<ChatClient*> both{alice.get(), bob.get()};
	std::unique_ptr<kestra::OvrinChatRoom> room(alice->chat->CreateChatRoom("room-one", "Alice"));
	ASSERT_TRUE(PumpUntil(both, [&] { return alice->observer.Has(presence("Alice", 1)); })) << alice->observer.All();

	kestra::OvrinChatRoomList list;
	kestra::OvrinChatRoom* first = bob->chat->AcceptRoomInvitation(kRoom, "Bob");
	ASSERT_NE(first, nullptr);
	list.Add(first->GetJid(), first);
	ASSERT_TRUE(PumpUntil(both, [&] { return alice->observer.Has(presence("Bob", 1)); })) << alice->observer.All();
	kestra::OvrinChatRoom* second = bob->chat->AcceptRoomInvitation(kRoom, "Bob");
	ASSERT_NE(second, nullptr);
	list.Add(second->GetJid(), second);
	EXPECT_EQ(list.Find(kRoom), second);

	// Bob's message goes out after anything the list made his client send: it reaches Alice only while he is in.
	EXPECT_EQ(second->SendChatMessage("still here"), 1);
	const std::string message = std::string("room message ") + kRoom + "|Bob|still here";
	EXPECT_TRUE(PumpUntil(both, [&] { return alice->observer.Has(message); })) << alice->observer.All();
	EXPECT_FALSE(alice->observer.Has(presence("Bob", 5))) << alice->observer.All();
	ASSERT_EQ(bob->chat->GetRoomCount(), 2) << "the replaced room is not deleted";
	delete first;
}

TEST_F(Chat, InvitationWithoutDisplayNameAndItsDecline)
{
	auto alice = MakeClient();
	auto bob = MakeClient();
	LogIn(*alice, "alice", "pw-a");
	LogIn(*bob, "bob", "pw-b");
	std::vector<ChatClient*> both{alice.get(), bob.get()};
	std::unique_ptr<kestra::OvrinChatRoom> room(alice->chat->CreateChatRoom("room-one", "Alice"));
	ASSERT_TRUE(PumpUntil(both, [&] { return alice->observer.Has(presence("Alice", 1)); }));

	room->Invite("bob", "", "");
	ASSERT_TRUE(PumpUntil(both, [&] { return bob->observer.events.size() > 1; })) << bob->observer.All();
	EXPECT_EQ(bob->observer.events[1], std::string("invitation ") + kRoom + "|" + kRoom + "/Alice|||");
	EXPECT_EQ(alice->proxy->Sent().find("invitorName"), std::string::npos);
	EXPECT_EQ(alice->proxy->Sent().find("<reason"), std::string::npos);

	// The room service gave the inviter as its occupant JID; the decline goes back through the room to it.
	EXPECT_EQ(bob->chat->RejectRoomInvitation(kRoom, "room-one@conference.localhost/Alice", "Bob"), 1);
	ASSERT_TRUE(PumpUntil(both, [&] { return alice->proxy->Received().find("<decline") != std::string::npos; }))
	    << alice->proxy->Received();
	std::string sent = bob->proxy->Sent();
	size_t decline = sent.find("<decline");
	ASSERT_NE(decline, std::string::npos);
	EXPECT_EQ(sent.find("<reason", decline), std::string::npos) << sent.substr(decline);
	PumpFor(both, 50);
	EXPECT_FALSE(alice->observer.Has(std::string("decline ") + kRoom));
}

TEST_F(Chat, AnInvitationSentStraightToTheUserReachesTheRoomObserverOnce)
{
	auto alice = MakeClient();
	auto bob = MakeClient();
	LogIn(*alice, "alice", "pw-a");
	LogIn(*bob, "bob", "pw-b");
	std::vector<ChatClient*> both{alice.get(), bob.get()};
	std::unique_ptr<kestra::OvrinChatRoom> room(alice->chat->CreateChatRoom("room-one", "Alice"));
	ASSERT_TRUE(PumpUntil(both, [&] { return alice->observer.Has(presence("Alice", 1)); }));
	const auto invitations = [&] {
		return std::count_if(bob->observer.events.begin(), bob->observer.events.end(),
		                     [](const std::string& e) { return e.rfind("invitation ", 0) == 0; });
	};

	// As chat clients invite to an open room: to the user, the room an attribute; the sender is the inviter.
	gloox::Tag x("x");
	x.setXmlns("jabber:x:conference");
	x.addAttribute("jid", kRoom);
	x.addAttribute("reason", "come");
	x.addAttribute("password", "secret");
	gloox::Message direct(gloox::Message::Normal, gloox::JID("bob@localhost"));
	direct.addExtension(new kestra::OvrinDirectInvitation(&x));
	alice->chat->GetClient()->send(direct);
	ASSERT_TRUE(PumpUntil(both, [&] { return invitations() == 1; })) << bob->observer.All();
	EXPECT_TRUE(bob->observer.Has(std::string("invitation ") + kRoom + "|alice@localhost/OvrinChat|come|secret|"))
	    << bob->observer.All();
	EXPECT_NE(alice->proxy->Sent().find("jabber:x:conference"), std::string::npos) << alice->proxy->Sent();

	// One the room forwards carries the room service's copy of that element too, and still counts once.
	room->Invite("bob", "again", "");
	ASSERT_TRUE(PumpUntil(both, [&] { return invitations() == 2; })) << bob->observer.All();
	EXPECT_NE(bob->proxy->Received().find("jabber:x:conference"), std::string::npos);
	PumpFor(both, 50);
	EXPECT_EQ(invitations(), 2) << bob->observer.All();
	EXPECT_TRUE(bob->observer.Has(std::string("invitation ") + kRoom + "|" + kRoom + "/Alice|again||"));
}

TEST_F(Chat, OneToOneMessagesOpenOneSessionPerPeer)
{
	auto alice = MakeClient();
	auto bob = MakeClient();
	LogIn(*alice, "alice", "pw-a");
	LogIn(*bob, "bob", "pw-b");
	std::vector<ChatClient*> both{alice.get(), bob.get()};
	EXPECT_EQ(alice->chat->SendChatMessage("bob", "hi"), 1);
	EXPECT_EQ(alice->chat->SendChatMessage("bob", "again"), 1);
	ASSERT_TRUE(PumpUntil(both, [&] { return bob->observer.Has("message alice@localhost|again"); }))
	    << bob->observer.All();
	EXPECT_EQ(bob->observer.CountOf("session alice@localhost"), 1);
	EXPECT_EQ(bob->observer.CountOf("message alice@localhost|hi"), 1);
	EXPECT_NE(alice->proxy->Sent().find("<subject>Ovrin</subject>"), std::string::npos);
}

TEST_F(Chat, AfterLogoutRoomsAreLeftAndDeletedWithoutTraffic)
{
	auto alice = MakeClient();
	LogIn(*alice, "alice", "pw-a");
	std::unique_ptr<kestra::OvrinChatRoom> room(alice->chat->CreateChatRoom("room-one", "Alice"));
	ASSERT_TRUE(PumpUntil({alice.get()}, [&] { return alice->observer.Has(presence("Alice", 1)); }));

	alice->chat->Logout();
	EXPECT_FALSE(alice->chat->IsLoggedIn());
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	std::string sent = alice->proxy->Sent();

	room->Leave();
	EXPECT_EQ(room->SendChatMessage("anyone?"), 0);
	room->Invite("bob", "x", "y");
	EXPECT_EQ(alice->chat->CreateChatRoom("room-two", "Alice"), nullptr);
	EXPECT_EQ(alice->chat->AcceptRoomInvitation(kRoom, "Alice"), nullptr);
	EXPECT_EQ(alice->chat->RejectRoomInvitation(kRoom, "bob@localhost", "Alice"), 0);
	EXPECT_EQ(alice->chat->SendChatMessage("bob", "hi"), 0);
	EXPECT_EQ(alice->chat->ListChatRoom(), 0);
	room.reset();
	alice->chat->Update();
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_EQ(alice->proxy->Sent(), sent);

	// A room of an earlier session, kept across a new login, is left without a word to the new connection.
	std::unique_ptr<kestra::OvrinChatRoom> old(alice->chat->CreateChatRoom("room-one", "Alice"));
	EXPECT_EQ(old, nullptr);
	alice->observer.events.clear();
	LogIn(*alice, "alice", "pw-a");
	std::unique_ptr<kestra::OvrinChatRoom> kept(alice->chat->CreateChatRoom("room-one", "Alice"));
	ASSERT_TRUE(PumpUntil({alice.get()}, [&] { return alice->observer.Has(presence("Alice", 1)); }));
	alice->chat->Logout();
	LogIn(*alice, "alice", "pw-a");
	PumpFor({alice.get()}, 100);
	std::string beforeLeave = alice->proxy->Sent();
	kept->Leave();
	kept.reset();
	PumpFor({alice.get()}, 50);
	// The new session may still be settling; nothing of it may concern the old room.
	EXPECT_EQ(alice->proxy->Sent().substr(beforeLeave.size()).find("room-one"), std::string::npos)
	    << alice->proxy->Sent().substr(beforeLeave.size());
	EXPECT_EQ(alice->chat->GetRoomCount(), 0);
}

TEST_F(Chat, DiscoveryListsTheRoomsOfTheRoomDomain)
{
	auto alice = MakeClient();
	LogIn(*alice, "alice", "pw-a");
	std::unique_ptr<kestra::OvrinChatRoom> room(alice->chat->CreateChatRoom("Room-One", "Alice"));
	// A new room is listed once it is configured (as an instant room).
	std::string configured = std::string("config ") + kRoom + "|1";
	ASSERT_TRUE(PumpUntil({alice.get()}, [&] { return alice->observer.Has(configured); })) << alice->observer.All();
	EXPECT_EQ(alice->chat->ListChatRoom(), 1);
	ASSERT_TRUE(PumpUntil({alice.get()}, [&] {
		return std::any_of(alice->observer.events.begin(), alice->observer.events.end(),
		                   [](const std::string& e) { return e.rfind("room found ", 0) == 0; });
	})) << alice->observer.All() << alice->proxy->Received();
	// The service names a room only when it has a title; this one has none.
	EXPECT_TRUE(alice->observer.Has(std::string("room found ") + kRoom + "|")) << alice->observer.All();
}

TEST_F(Chat, RoomsOutliveTheirChatSafely)
{
	auto alice = MakeClient();
	LogIn(*alice, "alice", "pw-a");
	std::unique_ptr<kestra::OvrinChatRoom> room(alice->chat->CreateChatRoom("room-one", "Alice"));
	ASSERT_TRUE(PumpUntil({alice.get()}, [&] { return alice->observer.Has(presence("Alice", 1)); }));
	alice->chat.reset();
	room->Leave();
	EXPECT_EQ(room->SendChatMessage("anyone?"), 0);
	room->Invite("bob", "x", "y");
	room.reset();
}

//! Logs its chat out from inside the library's connection callback, as a screen may.
class LogoutOnConnect : public ChatRecordingObserver
{
public:
	kestra::OvrinChat* chat = nullptr;
	void OnChatConnected() override
	{
		ChatRecordingObserver::OnChatConnected();
		chat->Logout();
	}
};

TEST_F(Chat, LogoutInsideACallbackTakesEffectOnceThePollReturns)
{
	auto alice = MakeClient();
	LogoutOnConnect observer;
	observer.chat = alice->chat.get();
	alice->chat->RegisterObserver(&observer);
	ASSERT_TRUE(alice->chat->Login("alice", "pw-a"));
	ASSERT_TRUE(PumpUntil({alice.get()}, [&] { return observer.Has("connected"); }));
	EXPECT_FALSE(alice->chat->IsLoggedIn());
	EXPECT_EQ(alice->chat->GetClient(), nullptr);
	// A new session starts cleanly afterwards.
	alice->chat->RegisterObserver(&alice->observer);
	LogIn(*alice, "alice", "pw-a");
}

TEST_F(Chat, BuddyRequestsAskedForFirstAreAcceptedByThemselves)
{
	auto alice = MakeClient();
	auto bob = MakeClient();
	LogIn(*alice, "alice", "pw-a");
	LogIn(*bob, "bob", "pw-b");
	std::vector<ChatClient*> both{alice.get(), bob.get()};
	PumpFor(both, 100);

	// Asking twice keeps one pending request, with the second name and group.
	alice->chat->AddBuddy("bob@localhost", "B", "first", "hello");
	alice->chat->AddBuddy("bob@localhost", "Bob", "friends", "hello");
	EXPECT_EQ(alice->chat->GetBuddyRequestCount(), 1u);
	ASSERT_TRUE(PumpUntil(both, [&] { return bob->observer.Has("buddy request alice@localhost|hello"); }))
	    << bob->observer.All();

	// Bob asks back: Alice had asked first, so her side accepts without asking her screen.
	bob->chat->AcceptBuddyRequest("alice@localhost", "Alice", "pals");
	ASSERT_TRUE(PumpUntil(both, [&] { return alice->chat->GetBuddyRequestCount() == 0; })) << alice->observer.All();
	ASSERT_TRUE(PumpUntil(both, [&] {
		return alice->observer.Has("add buddy bob@localhost") && bob->observer.Has("add buddy alice@localhost");
	})) << alice->observer.All()
	    << bob->observer.All();
	EXPECT_FALSE(alice->observer.Has("buddy request bob@localhost|"));
	// Bob is in Alice's roster in the group she gave; his presence reaches her once per group.
	ASSERT_TRUE(PumpUntil(both, [&] { return alice->observer.Has("roster presence bob@localhost|Bob|friends|1"); }))
	    << alice->observer.All();
}

class ChatRooms : public OvrinSdkTest
{
};

TEST_F(ChatRooms, ListOwnsItsRoomsInKeyOrder)
{
	kestra::OvrinChat chat;
	auto make = [&](const char* jid) { return new kestra::OvrinChatRoom(&chat, jid, "r", "me"); };
	kestra::OvrinChatRoom* b = make("b@c");
	kestra::OvrinChatRoom* a = make("a@c");
	kestra::OvrinChatRoom* c = make("c@c");
	{
		kestra::OvrinChatRoomList list;
		list.Add("b@c", b);
		list.Add("a@c", a);
		list.Add("c@c", c);
		ASSERT_EQ(list.Count(), 3);
		EXPECT_EQ(list.Get(0), a);
		EXPECT_EQ(list.Get(2), c);
		EXPECT_EQ(list.Get(3), nullptr);
		EXPECT_EQ(list.Get(-1), nullptr);
		EXPECT_EQ(list.Find("b@c"), b);
		EXPECT_EQ(list.Find("d@c"), nullptr);
		EXPECT_EQ(list.Count(), 3);

		// A different room under a key already used takes the old one's place, which lives on as the caller's.
		kestra::OvrinChatRoom* b2 = make("b@c");
		EXPECT_EQ(chat.GetRoomCount(), 4);
		EXPECT_EQ(list.Add("b@c", b2), 1);
		EXPECT_EQ(chat.GetRoomCount(), 4) << "the replaced room is not deleted";
		EXPECT_EQ(list.Find("b@c"), b2);
		EXPECT_EQ(list.Count(), 3);
		delete b;
		list.Add("b@c", b2);
		EXPECT_EQ(chat.GetRoomCount(), 3);

		// Removing the last key gives the first room, removing another the one after it.
		EXPECT_EQ(list.Remove("c@c"), a);
		EXPECT_EQ(list.Remove("a@c"), b2);
		EXPECT_EQ(list.Remove("x@c"), nullptr);
		EXPECT_EQ(list.Remove("b@c"), nullptr);
		EXPECT_EQ(list.Count(), 0);
		EXPECT_EQ(chat.GetRoomCount(), 0);

		list.Add("a@c", make("a@c"));
		list.Add("b@c", make("b@c"));
	}
	EXPECT_EQ(chat.GetRoomCount(), 0);
}

TEST_F(ChatRooms, ParticipantsFollowThePresenceCodes)
{
	kestra::OvrinChat chat;
	kestra::OvrinChatRoom room(&chat, "r@c", "r", "me");
	struct Step
	{
		const char* nick;
		int code;
		const char* expected; // "name:state" of each participant in order
	};
	const Step steps[] = {
	    {"ann", 3, ""},                  // not listed yet: nobody added
	    {"ann", 1, "ann:1"},
	    {"bob", 1, "ann:1 bob:1"},
	    {"ann", 1, "ann:1 bob:1"},       // no duplicate
	    {"bob", 4, "ann:1 bob:4"},
	    {"ann", 2, "ann:2 bob:4"},
	    {"Ann", 3, "ann:2 bob:4"},       // names are case-sensitive
	    {"cid", 5, "ann:2 bob:4"},       // unknown: nothing
	    {"ann", 7, "ann:2 bob:4"},       // other codes: nothing
	    {"ann", 5, "bob:4"},
	};
	for (const Step& step : steps)
	{
		room.OnParticipantPresence(step.nick, step.code);
		std::string listed;
		for (int i = 0; i < room.GetParticipantCount(); ++i)
			listed += (i ? " " : "") + room.GetParticipant(i)->name + ":" + std::to_string(room.GetParticipant(i)->state);
		EXPECT_EQ(listed, step.expected) << step.nick << " " << step.code;
	}
	EXPECT_EQ(room.GetParticipant(1), nullptr);
	EXPECT_EQ(room.FindParticipant("bob")->state, 4);
	EXPECT_EQ(room.RemoveParticipant("zed"), 0);
	EXPECT_EQ(room.RemoveParticipant("bob"), 1);
	EXPECT_EQ(room.GetParticipantCount(), 0);
}

// A room service reporting 53,001 occupants: the room keeps the newest ones, capped as the sessions are, in
// order of arrival and each found by its name; a name dropped comes back as a newcomer.
TEST_F(ChatRooms, OccupantsAreCappedToTheNewest)
{
	kestra::OvrinChat chat;
	kestra::OvrinChatRoom room(&chat, "r@c", "r", "me");
	const int reported = 53001;
	const int kept = int(kestra::OvrinChatRoom::kMaxParticipants);
	auto nick = [](int i) { return "nick" + std::to_string(i); };
	for (int i = 0; i < reported; ++i)
		room.OnParticipantPresence(nick(i).c_str(), kestra::OVRIN_ROOM_PRESENT);
	ASSERT_EQ(room.GetParticipantCount(), kept);
	for (int i = 0; i < kept; ++i)
		ASSERT_EQ(room.GetParticipant(i)->name, nick(reported - kept + i));
	EXPECT_EQ(room.FindParticipant(nick(reported - kept - 1).c_str()), nullptr);
	room.OnParticipantPresence(nick(reported - 1).c_str(), kestra::OVRIN_ROOM_AWAY);
	EXPECT_EQ(room.FindParticipant(nick(reported - 1).c_str())->state, kestra::OVRIN_ROOM_AWAY);

	EXPECT_EQ(room.RemoveParticipant(nick(reported - 2).c_str()), 1);
	EXPECT_EQ(room.FindParticipant(nick(reported - 2).c_str()), nullptr);
	EXPECT_EQ(room.GetParticipant(kept - 2)->name, nick(reported - 1));
	room.OnParticipantPresence(nick(0).c_str(), kestra::OVRIN_ROOM_PRESENT);
	ASSERT_EQ(room.GetParticipantCount(), kept) << "room left by the one that went: nobody dropped";
	EXPECT_EQ(room.GetParticipant(0)->name, nick(reported - kept));
	EXPECT_EQ(room.GetParticipant(kept - 1)->name, nick(0));
}

TEST_F(ChatRooms, ConfigurationKeysAndLowerCasing)
{
	struct Case
	{
		const char* file;
		const char* server;
		const char* domain;
		const char* roomDomain;
	};
	const Case cases[] = {
	    {"ChatServer:\nChatDomian: chat.example\nChatRoomDomian:  rooms.example\n", "", "chat.example",
	     "rooms.example"},
	    {"ChatServer: host.example:5222\r\nChatDomian: d\r\n", "host.example:5222", "d", ""},
	    // An empty line hides every key after it.
	    {"ChatDomian: a\n\nChatRoomDomian: b\n", "", "a", ""},
	    {"ChatDomian: a\nChatDomian: b\nOvrinURL: http://x/y\n", "", "b", ""},
	    // A key without ':' has an empty value: it clears the domain it names.
	    {"ChatServer: h\nChatDomian: a\nChatDomian\nChatRoomDomian: r:1\nChatServer\n", "", "", "r:1"},
	};
	for (const Case& c : cases)
	{
		WriteAppFile("oconf.bar", c.file);
		kestra::OvrinChat chat;
		EXPECT_EQ(chat.GetServer(), c.server) << c.file;
		EXPECT_EQ(chat.GetDomain(), c.domain) << c.file;
		EXPECT_EQ(chat.GetRoomDomain(), c.roomDomain) << c.file;
	}
	std::remove((m_appDir + "/oconf.bar").c_str());
	kestra::OvrinChat unconfigured;
	EXPECT_EQ(unconfigured.LoadConfig(), 0);

	char out[8];
	EXPECT_EQ(kestra::OvrinChat::ToLower("Ab_9\xC3\x84Z", out, sizeof out), 7);
	EXPECT_STREQ(out, "ab_9\xC3\x84z");
	EXPECT_EQ(kestra::OvrinChat::ToLower("ABCDEFGH", out, sizeof out), 0);
	EXPECT_STREQ(out, "");
	EXPECT_EQ(kestra::OvrinChat::ToLower(nullptr, out, sizeof out), 0);
}

namespace
{
const char* const kStreamHeader =
    "<?xml version='1.0'?><stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
    "id='hostile' from='localhost' version='1.0'>";

using chat_guard_stream::repeated;
} // namespace

class HostileChatServer : public OvrinSdkTest
{
protected:
	void SetUp() override
	{
		OvrinSdkTest::SetUp();
		WriteAppFile("oconf.bar", "ChatDomian: localhost\nChatRoomDomian: conference.localhost\n");
	}

	//! Logs in at the peer and polls, at most ten seconds, until the chat reports its end.
	void LogInAndPump(HostileChatPeer& peer)
	{
		ASSERT_TRUE(peer.Running());
		chat.SetServer(peer.Address().c_str());
		chat.RegisterObserver(&observer);
		ASSERT_TRUE(chat.Login("alice", "pw-a"));
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (observer.events.empty() && std::chrono::steady_clock::now() < deadline)
		{
			chat.Update();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}

	kestra::OvrinChat chat;
	ChatRecordingObserver observer;
};

// One message 60,000 elements deep (the library walks received stanzas one call per level), 100,000 empty
// children, 40,000 attributes, 80,000 nested stream tags, deep messages under a name with a quote or an '=',
// after a value that an apostrophe opened and '"' closed, and megabytes of end tags or stanza ends inside
// CDATA sections (text to the library, which nests on): each passes a limit of the guard, so the chat ends
// with a parse error (8) before the library has the stanza whole.
TEST_F(HostileChatServer, DeepWideOrHugeStanzasEndTheChatWithAParseError)
{
	const std::string message = "<message from='bob@localhost/x' to='alice@localhost/OvrinChat' type='chat'>";
	const struct
	{
		const char* what;
		std::string stanza;
	} cases[] = {
	    {"deep", message + "<body>" + repeated("<a>", 60000)},
	    {"wide", message + repeated("<a/>", 100000) + "</message>"},
	    {"attributes", "<message " + repeated("a='xxxxxx' ", 40000) + "/>"},
	    // The stream tag inside a stanza is an ordinary child to the library; a quote in a name opens no value.
	    {"nested stream tags", message + "<body>" + repeated("<stream:stream>", 80000)},
	    {"quoted name", message + "<q\"x>" + repeated("<a>", 60000)},
	    {"name with '=' and a quote", message + "<a='>" + repeated("<a>", 60000)},
	    {"apostrophe value ended by '\"'", "<message a='\"><body>" + repeated("<a>", 60000)},
	    // Just past the depth to the library, which takes a header that does not declare the stream's namespace
	    // as an element, opens processing instructions as elements and closes nothing at the stream's end tag;
	    // and text after a stanza that the library keeps for the next one, past the size.
	    {"header of another namespace",
	     "<stream:stream xmlns:stream='http://etherx.jabber.org/stream'><message a='\"><b>" + repeated("<a>", 253)},
	    {"instructions", message + repeated("<?x a='1'?>", 300)},
	    {"stream end tags", message + repeated("<a></stream:stream>", 300)},
	    {"text after a stanza", "<m/> " + std::string(300 * 1024, 'x')},
	    {"end tags in CDATA sections",
	     message + "<body>" + repeated(repeated("<a>", 200) + "<![CDATA[" + repeated("</a>", 210) + "]]>", 5000)},
	    {"a stanza's end in a CDATA section every 60 KB",
	     message + "<body>" + repeated(std::string(60 * 1024, 'x') + "<![CDATA[</body></message>]]>", 20)},
	};
	for (const auto& c : cases)
	{
		HostileChatPeer peer(kStreamHeader + c.stanza);
		observer.events.clear();
		LogInAndPump(peer);
		EXPECT_EQ(observer.events, std::vector<std::string>{"disconnect 8"}) << c.what;
		EXPECT_FALSE(chat.IsLoggedIn()) << c.what;
		chat.Logout();
	}
}

// Stanzas within the limits pass: a message 200 levels deep reaches the library, which then goes on
// waiting for the login to complete (nothing is reported).
TEST_F(HostileChatServer, StanzasWithinTheLimitsReachTheLibrary)
{
	HostileChatPeer peer(kStreamHeader + std::string("<message>") + repeated("<a>", 200) + repeated("</a>", 200) +
	                     "</message>");
	ASSERT_TRUE(peer.Running());
	chat.SetServer(peer.Address().c_str());
	chat.RegisterObserver(&observer);
	ASSERT_TRUE(chat.Login("alice", "pw-a"));
	for (int i = 0; i < 300; ++i)
	{
		chat.Update();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	EXPECT_TRUE(observer.events.empty()) << observer.All();
	EXPECT_TRUE(chat.IsLoggedIn());
	chat.Logout();
}

// A server that takes the connection and opens its stream but never completes the login: after the
// time-out the screens see a failed login (an I/O error, 7), and polling stops.
TEST_F(HostileChatServer, ASilentServerFailsTheLoginAfterTheTimeOut)
{
	UseTestClock(5000);
	HostileChatPeer peer(kStreamHeader);
	ASSERT_TRUE(peer.Running());
	chat.SetServer(peer.Address().c_str());
	chat.RegisterObserver(&observer);
	ASSERT_TRUE(chat.Login("alice", "pw-a"));
	for (int i = 0; i < 100; ++i)
	{
		chat.Update();
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	SetClock(5000 + kestra::OvrinChat::kLoginTimeoutMs);
	chat.Update();
	EXPECT_TRUE(observer.events.empty()) << "not before the time-out";
	SetClock(5000 + kestra::OvrinChat::kLoginTimeoutMs + 1);
	chat.Update();
	EXPECT_EQ(observer.events, std::vector<std::string>{"disconnect 7"});
	EXPECT_FALSE(chat.IsLoggedIn());
	chat.Update();
	EXPECT_EQ(observer.events.size(), 1u);
}

// 12,000 senders (over a megabyte of messages) each open a one-to-one session: the chat keeps the newest
// ones only, so each message is looked up among a bounded number of sessions, and each poll takes a bounded
// number of messages however many the socket holds. A sender whose session went opens a new one; the newest
// sender's message goes to the session it has.
TEST_F(HostileChatServer, ManySendersKeepABoundedNumberOfSessionsAndEachPollFewMessages)
{
	// The login never completes here: a clock that stands keeps its time-out away however slow the machine.
	UseTestClock(5000);
	const int senders = 12000;
	auto from = [](int sender) {
		return "<message from='u" + std::to_string(sender) +
		       "@localhost/x' to='alice@localhost/OvrinChat' type='chat'><body>hi</body></message>";
	};
	std::string stream = kStreamHeader;
	for (int sender = 0; sender < senders; ++sender)
		stream += from(sender);
	stream += from(0) + from(senders - 1);
	ASSERT_GT(stream.size(), 1024u * 1024u);
	HostileChatPeer peer(stream);
	ASSERT_TRUE(peer.Running());
	chat.SetServer(peer.Address().c_str());
	chat.RegisterObserver(&observer);
	ASSERT_TRUE(chat.Login("alice", "pw-a"));
	const size_t messages = senders + 2;
	// Only a stop for a client that hangs: under the sanitizers on a busy machine this takes half a minute.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
	size_t heard = 0;
	size_t mostInOnePoll = 0;
	while (heard < messages && std::chrono::steady_clock::now() < deadline)
	{
		chat.Update();
		EXPECT_LE(chat.GetSessionCount(), kestra::OvrinChatSessionHandler::kMaxSessions);
		const size_t before = heard;
		heard = size_t(std::count_if(observer.events.begin(), observer.events.end(),
		                             [](const std::string& e) { return e.rfind("message ", 0) == 0; }));
		mostInOnePoll = std::max(mostInOnePoll, heard - before);
	}
	ASSERT_EQ(heard, messages);
	EXPECT_LE(mostInOnePoll, size_t(kestra::OvrinChatGuard::kMaxStanzasPerReceive));
	EXPECT_EQ(chat.GetSessionCount(), kestra::OvrinChatSessionHandler::kMaxSessions);
	EXPECT_EQ(observer.CountOf("session u0@localhost"), 2);
	EXPECT_EQ(observer.CountOf("session u" + std::to_string(senders - 1) + "@localhost"), 1);
	chat.Logout();
}

namespace
{
//! A listener whose accept queue is full: it never accepts, and the one connection it queues fills it, so a
//! further connect waits for the system's own time-out (minutes).
class FullListener
{
public:
	FullListener()
	{
		m_listener = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof address;
		if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listener, 0) != 0 ||
		    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
			return;
		m_queued = socket(AF_INET, SOCK_STREAM, 0);
		if (::connect(m_queued, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
			m_port = ntohs(address.sin_port);
	}
	~FullListener()
	{
		close(m_queued);
		close(m_listener);
	}
	std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
	bool Running() const { return m_port > 0; }

private:
	int m_listener = -1;
	int m_queued = -1;
	int m_port = 0;
};
} // namespace

// The connect to a server that never accepts runs on a worker: Login returns at once, each poll returns at
// once, and the login time-out ends the attempt (an I/O error, 7) after which polling stops.
TEST_F(HostileChatServer, AServerThatNeverAcceptsFailsTheLoginAfterTheTimeOut)
{
	UseTestClock(5000);
	FullListener listener;
	ASSERT_TRUE(listener.Running());
	chat.SetServer(listener.Address().c_str());
	chat.RegisterObserver(&observer);
	ASSERT_TRUE(chat.Login("alice", "pw-a"));
	for (int i = 0; i < 100; ++i)
		chat.Update();
	SetClock(5000 + kestra::OvrinChat::kLoginTimeoutMs);
	chat.Update();
	EXPECT_TRUE(observer.events.empty()) << "not before the time-out";
	SetClock(5000 + kestra::OvrinChat::kLoginTimeoutMs + 1);
	chat.Update();
	EXPECT_EQ(observer.events, std::vector<std::string>{"disconnect 7"});
	EXPECT_FALSE(chat.IsLoggedIn());
	chat.Update();
	EXPECT_EQ(observer.events.size(), 1u);
}
