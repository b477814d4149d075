// The chat facade against servers of the tests' own that complete the login and then turn hostile: one that
// stops reading while it asks question after question, one that pushes contacts without end, and stream errors
// followed by more in the same read.
#include "ChatRecordingObserver.h"
#include "ChatGuardStream.h"
#include "HostileChatPeer.h"
#include "KestraOvrinChat.h"
#include "KestraOvrinChatGuard.h"
#include "OvrinTestSupport.h"

#include <gloox/client.h>
#include <gloox/rosteritem.h>
#include <gloox/rostermanager.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
using chat_guard_stream::repeated;

const char* const kStreamError =
    "<stream:error><conflict xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error>";
const char* const kLateMessage =
    "<message from='bob@localhost/x' to='alice@localhost/OvrinChat' type='chat'><body>late</body></message>";
} // namespace

class ChatAfterLogin : public OvrinSdkTest
{
protected:
	void SetUp() override
	{
		OvrinSdkTest::SetUp();
		WriteAppFile("oconf.bar", "ChatDomian: localhost\nChatRoomDomian: conference.localhost\n");
		// The clock stands: no login time-out or keep-alive, however slow the machine.
		UseTestClock(5000);
	}

	//! Logs in at the peer and polls until it is connected; false when it is not after `polls` polls.
	bool LogIn(HostileChatPeer& peer, int polls = 20000)
	{
		chat.SetServer(peer.Address().c_str());
		chat.RegisterObserver(&observer);
		if (!chat.Login("alice", "pw-a"))
			return false;
		for (int i = 0; i < polls && !observer.Has("connected"); ++i)
		{
			chat.Update();
			std::this_thread::sleep_for(std::chrono::microseconds(200));
		}
		return observer.Has("connected");
	}

	//! Polls until `done` holds or `polls` polls have passed; the polls taken.
	template <class Done>
	int PumpUntil(Done done, int polls)
	{
		int taken = 0;
		for (; taken < polls && !done(); ++taken)
		{
			chat.Update();
			std::this_thread::sleep_for(std::chrono::microseconds(200));
		}
		return taken;
	}

	kestra::OvrinChat chat;
	ChatRecordingObserver observer;
};

// The server asks 200,000 service-discovery questions (26 MB) and reads none of the answers the library gives
// from inside the poll. No poll waits on the full socket: the answers queue up to the connection's bound, the
// chat then ends as a lost connection (an I/O error, 7), within a number of polls the questions bound.
TEST_F(ChatAfterLogin, AServerThatStopsReadingEndsTheChatWithoutHoldingAPoll)
{
	const int questions = 200000;
	const std::string question = "<iq type='get' id='q' from='localhost' to='alice@localhost/OvrinChat'>"
	                             "<query xmlns='http://jabber.org/protocol/disco#info'/></iq>";
	HostileChatPeer peer(repeated(question, questions), HostileChatPeer::AFTER_LOGIN_NOT_READING);
	ASSERT_TRUE(peer.Running());
	ASSERT_TRUE(LogIn(peer)) << observer.All();
	const int mostPolls = questions / kestra::OvrinChatGuard::kMaxStanzasPerReceive + 1000;
	PumpUntil([&] { return observer.events.size() > 1; }, mostPolls);
	EXPECT_FALSE(peer.BrokeAHang()) << "a poll was held by a send";
	EXPECT_EQ(observer.events, (std::vector<std::string>{"connected", "disconnect 7"}));
	EXPECT_FALSE(chat.IsLoggedIn());
	// The keep-alive after the loss goes nowhere, and the logout sends nothing.
	SetClock(5000 + kestra::OvrinChat::kKeepAliveMs + 1);
	chat.Update();
	chat.Logout();
	EXPECT_EQ(observer.events.size(), 2u);
}

// A stream error read together with what follows it: the chat is told once, and nothing after the error
// reaches the library (a message in the same read makes no callback).
TEST_F(ChatAfterLogin, AStreamErrorEndsTheChatOnceAndWhatFollowsItIsNotRead)
{
	const struct
	{
		const char* what;
		std::string after;
	} cases[] = {
	    {"the stream's close", "</stream:stream>"},
	    // The library would take this for a second end of the stream, a parse error.
	    {"bytes that are no XML", "<message><</message>"},
	    {"a message", kLateMessage},
	    {"a message and the close", std::string(kLateMessage) + "</stream:stream>"},
	};
	for (const auto& c : cases)
	{
		HostileChatPeer peer(kStreamError + c.after, HostileChatPeer::AFTER_LOGIN_READING);
		ASSERT_TRUE(peer.Running());
		observer.events.clear();
		ASSERT_TRUE(LogIn(peer)) << c.what << observer.All();
		PumpUntil([&] { return observer.events.size() > 1; }, 20000);
		// Polls after the end find nothing more to report.
		PumpUntil([] { return false; }, 50);
		EXPECT_EQ(observer.events, (std::vector<std::string>{"connected", "disconnect 1"})) << c.what;
		chat.Logout();
	}
}

// 20,000 roster pushes (3 MB): the roster keeps the newest contacts, capped as sessions and room occupants
// are, so the memory, each update and the logout stay bounded whatever the server pushes.
TEST_F(ChatAfterLogin, RosterPushesKeepTheNewestContactsOnly)
{
	const int pushes = 20000;
	auto contact = [](int i) { return "u" + std::to_string(i) + "@localhost"; };
	std::string stream;
	for (int i = 0; i < pushes; ++i)
		stream += "<iq type='set' id='p" + std::to_string(i) + "'><query xmlns='jabber:iq:roster'><item jid='" +
		          contact(i) + "' subscription='both' name='n'><group>friends</group></item></query></iq>";
	ASSERT_GT(stream.size(), 1024u * 1024u);
	// A message after the pushes tells the test that the client has taken every one.
	stream += "<message from='bob@localhost/x' to='alice@localhost/OvrinChat' type='chat'><body>done</body></message>";
	HostileChatPeer peer(stream, HostileChatPeer::AFTER_LOGIN_READING);
	ASSERT_TRUE(peer.Running());
	ASSERT_TRUE(LogIn(peer)) << observer.All();
	PumpUntil([&] { return observer.Has("message bob@localhost|done") || !chat.IsLoggedIn(); }, 200000);
	ASSERT_TRUE(observer.Has("message bob@localhost|done")) << observer.All();
	gloox::RosterManager* roster = chat.GetClient()->rosterManager();
	const int kept = int(kestra::OvrinChat::kMaxRosterItems);
	EXPECT_EQ(roster->roster()->size(), size_t(kept));
	EXPECT_NE(roster->getRosterItem(gloox::JID(contact(pushes - 1))), nullptr);
	EXPECT_NE(roster->getRosterItem(gloox::JID(contact(pushes - kept))), nullptr);
	EXPECT_EQ(roster->getRosterItem(gloox::JID(contact(pushes - kept - 1))), nullptr);
	EXPECT_EQ(roster->getRosterItem(gloox::JID(contact(0))), nullptr);
	chat.Logout();
}
