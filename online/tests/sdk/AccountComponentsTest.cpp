// The online UI's login, user, friend and message components against the stand-in service: the request texts
// they send, the arguments they refuse, and the answers they keep.
#include "KestraOvrinLogin.h"
#include "KestraOvrinMessage.h"
#include "KestraOvrinPayload.h"
#include "KestraOvrinUser.h"
#include "KestraOvrinUserFriend.h"
#include "OvrinTestPeer.h"
#include "OvrinTestSupport.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>

namespace
{
//! The four components as the online screens share them.
struct Components
{
	kestra::OvrinLogin login;
	kestra::OvrinUser user;
	kestra::OvrinUserFriend friends;
	kestra::OvrinMessage message;

	// Moves all four components on, so a waiting test need not know which of them sent the
	// request.
	void Update()
	{
		login.Update();
		user.Update();
		friends.Update();
		message.Update();
	}
};

// Gives null a visible text of its own: building a std::string from null is undefined, and the
// tests must tell a missing text from an empty one.
std::string str(const char* text)
{
	return text ? text : "(null)";
}
} // namespace

// Start has to run first in each test, since the service and the components do not exist before
// it. Answered then sends one request and pumps the components through AwaitEvents until the
// shared observer has recorded one more event.
class AccountComponents : public OvrinSdkTest
{
protected:
	//! Starts the service with the answers, configures the online UI's copy for it and makes the components.
	void Start(const std::vector<OvrinTestPeer::Answer>& script)
	{
		m_peer = std::make_unique<OvrinTestPeer>(script);
		// ASSERT macros return from the function they stand in, which must be void; this is why
		// Start and Answered return nothing.
		ASSERT_TRUE(m_peer->Running());
		// Written before the components are made, and after the service is up because its address
		// goes into the file. The 12 comes back as "i|12" in the request texts and the 9 as the
		// form field "v".
		WriteAppFile("oconf.bar", "GGI: 12\nOvrinURL: " + m_peer->Url() + "\nOVPHPVerNo: 9\n");
		m_c = std::make_unique<Components>();
		// The list type is spelled out because the four pointers have different types, from which
		// a braced list cannot deduce a common one.
		for (kestra::OvrinWebComponent* component :
		     std::initializer_list<kestra::OvrinWebComponent*>{&m_c->login, &m_c->user, &m_c->friends, &m_c->message})
		{
			component->RegisterObserver(&m_observer);
			// This is the "u|77" in the expected request texts.
			component->SetUID("77");
		}
	}

	//! Updates every component until the observer holds count events (at most five seconds).
	bool AwaitEvents(size_t count)
	{
		// The deadline uses real time, so a test that sets its own clock still gets its five
		// seconds.
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		// The count is a total since the events were last cleared, not a number of new ones; when
		// enough are already there, no update runs.
		while (m_observer.events.size() < count)
		{
			if (std::chrono::steady_clock::now() > deadline)
				return false;
			m_c->Update();
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return true;
	}

	//! Sends a request that the service answers with "f|<id>|r|s|<payload>" and waits for the outcome.
	void Answered(const std::function<void(Components&)>& send)
	{
		// Taken before sending, because a refused request reports its failure inside the call.
		// With three events recorded, the wait ends at the fourth.
		size_t before = m_observer.events.size();
		send(*m_c);
		ASSERT_TRUE(AwaitEvents(before + 1));
	}

	// Declared before the components, so the service is destroyed after them and is still there
	// while they shut down.
	std::unique_ptr<OvrinTestPeer> m_peer;
	std::unique_ptr<Components> m_c;
	KestraRecordingObserver m_observer;
};

// Requests go out one at a time, each awaited before the next, so the service's request number i
// belongs to case i.
TEST_F(AccountComponents, SendersWriteTheirRequestTexts)
{
	struct Case
	{
		std::function<void(Components&)> send;
		const char* method;
		// The whole text is compared, so the order of the fields counts too. In the two login
		// cases a null last argument leaves "udid" out while an empty one writes "udid||", and a
		// fourth argument of 0 leaves out "o".
		const char* request;
	};
	// Message types are a bit mask written as a list: 5 | 64 gives "1,4", as 64 is no known type,
	// and 63 gives all six from 1 to 32. For sent messages 32 is dropped as well, so 2 | 32 gives
	// "2". A mask of -1 leaves the field out, but 0 writes it empty. Avatar ids are cut at the
	// first dash, so "s12-2009-05-01 10@20@30" is sent as "s12". Confirming a friend with 7 sends
	// 1.
	const std::vector<Case> cases = {
	    {[](Components& c) { c.login.SendLogin("bob", "pw", 0, 0, false, nullptr, "EN", nullptr); }, "GET",
	     "f|15|i|12|u|bob|p|pw|un|1|n|0|l|EN|t|0|"},
	    {[](Components& c) { c.login.SendLogin("bob", "pw", 3, 1, true, nullptr, "DE", ""); }, "GET",
	     "f|15|i|12|u|bob|p|pw|o|1|udid||un|1|n|1|l|DE|t|3|"},
	    {[](Components& c) { c.login.SendLogout(); }, "GET", "f|17|i|12|u|77|t|0|"},
	    {[](Components& c) { c.login.SendGetAPNSInfo(); }, "GET", "f|83|i|12|u|77|"},
	    {[](Components& c) { c.user.sendRegister("bob", "pw", "b@x", "US", true, nullptr, "EN", ""); }, "GET",
	     "f|11|i|12|u|bob|p|pw|e|b@x|c|US|ef|1|o|1|l|EN|udid||"},
	    {[](Components& c) { c.user.sendChangeUserName("bob", "pw", "rob"); }, "GET",
	     "f|14|i|12|u|bob|p|pw|nu|rob|o|1|"},
	    {[](Components& c) { c.user.sendGetCountry("bob", nullptr, true); }, "GET", "f|53|i|12|u|bob|nf|1|"},
	    {[](Components& c) { c.user.sendGetUsedApp(nullptr); }, "GET", "f|57|i|12|u|77|"},
	    {[](Components& c) { c.user.sendPointUserReputation("ann", 5); }, "GET", "f|68|i|12|u|77|n|ann|r|5|"},
	    {[](Components& c) { c.user.sendGetUserGameList("ann", 0, 10); }, "GET", "f|63|i|12|u|77|d|0|l|10|n|ann|"},
	    {[](Components& c) { c.user.sendGetUserInfo(nullptr); }, "GET", "f|81|i|12|u|77|"},
	    {[](Components& c) { c.user.sendSetUserStoreData("k1", "v"); }, "POST", "f|66|i|12|u|77|k|k1|d|v|"},
	    {[](Components& c) { c.user.sendUploadUserPhoto("s12-2009-05-01 10@20@30"); }, "POST",
	     "f|71|i|12|u|77|d|s12|"},
	    {[](Components& c) { c.user.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, 1, nullptr); }, "GET",
	     "f|82|i|12|u|77|sex|1|"},
	    {[](Components& c) { c.user.sendUpdateUserInfo("a@b", 0, nullptr, nullptr, nullptr, -1, "1990"); }, "GET",
	     "f|82|i|12|u|77|email|a@b|email_flag|0|birthday|1990|"},
	    {[](Components& c) { c.user.sendAwardTrophy(std::vector<int>{4}.data(), 1); }, "GET", "f|85|i|12|u|77|t|4|"},
	    {[](Components& c) { c.user.sendAwardTrophy(std::vector<int>{4, 9, 12}.data(), 3); }, "GET",
	     "f|85|i|12|u|77|t|4,9,12|"},
	    {[](Components& c) { c.user.sendGetGameTrophyList(-1); }, "GET", "f|86|i|12|u|77|"},
	    {[](Components& c) { c.user.sendGetUserGameTrophyList(3, "ann"); }, "GET", "f|87|i|12|u|77|p|3|n|ann|"},
	    {[](Components& c) { c.user.sendGetAdvRSS(2); }, "POST", "f|88|i|12|u|77|p|2|"},
	    {[](Components& c) { c.user.sendGetGeneralCondition("EN"); }, "GET", "f|98|i|12|u|12345|l|EN|"},
	    {[](Components& c) { c.user.sendDownloadAvatar("s12-2009-05-01 10@20@30"); }, "GET", "f|101|i|12|u|77|d|s12|"},
	    {[](Components& c) { c.user.sendDownloadAvatar("7"); }, "GET", "f|101|i|12|u|77|d|7|"},
	    {[](Components& c) { c.friends.sendGetUserFriends(20, 10); }, "GET", "f|61|i|12|u|77|a|20|c|10|"},
	    {[](Components& c) { c.friends.sendConfirmUserFriend("ann", 7); }, "GET", "f|62|i|12|u|77|n|ann|c|1|"},
	    {[](Components& c) { c.friends.sendConfirmUserFriend("ann", 0); }, "GET", "f|62|i|12|u|77|n|ann|c|0|"},
	    {[](Components& c) { c.friends.sendAddUserFriend("ann", "hi"); }, "GET", "f|59|i|12|u|77|n|ann|m|hi|"},
	    {[](Components& c) { c.friends.sendAddUserFriend("ann", nullptr); }, "GET", "f|59|i|12|u|77|n|ann|"},
	    {[](Components& c) { c.message.SendGetMessageCount(-1, 1); }, "GET", "f|74|i|12|u|77|"},
	    {[](Components& c) { c.message.SendGetMessageCount(5 | 64, 1); }, "GET", "f|74|i|12|u|77|t|1,4|r|1|"},
	    {[](Components& c) { c.message.SendGetMessageHeader(63, 0, 0, 10); }, "GET",
	     "f|75|i|12|u|77|t|1,2,4,8,16,32|r|0|a|0|c|10|"},
	    {[](Components& c) { c.message.SendGetMessageHeader(0, 1, 0, 10); }, "GET",
	     "f|75|i|12|u|77|t||r|1|a|0|c|10|"},
	    {[](Components& c) { c.message.SendGetMySentMessageHeader(2 | 32, 0, 5); }, "GET",
	     "f|92|i|12|u|77|t|2|a|0|c|5|"},
	    {[](Components& c) { c.message.SendOnlineMessage("ann", 2, "SGk=", "SGk=", 4); }, "GET",
	     "f|77|i|12|u|77|t|2|l|SGk=|o|SGk=|n|ann|"},
	    {[](Components& c) { c.message.SendReadMessage(42); }, "GET", "f|76|i|12|u|77|m|42|"},
	};
	// One answer per case. Its id and empty payload do not matter here: the answer just ends the
	// request, so that the next one can start.
	std::vector<OvrinTestPeer::Answer> script(cases.size(), {"normal", "f|1|r|s|"});
	Start(script);

	for (size_t i = 0; i < cases.size(); ++i)
	{
		Answered(cases[i].send);
		// Read after the outcome has arrived, when the service has certainly received the request.
		OvrinTestPeer::Fields request = m_peer->Request(int(i));
		EXPECT_EQ(request["method"], cases[i].method) << cases[i].request;
		EXPECT_EQ(request["request"], cases[i].request);
		EXPECT_EQ(request["form:v"], "9");
	}
}

// A refused call must report failure -100 under its own function id, open no connection and leave
// its component free for the next request.
TEST_F(AccountComponents, BadArgumentsFailAtOnceAndSendNothing)
{
	struct Case
	{
		std::function<void(Components&)> send;
		int functionId;
	};
	// Most rows differ from an accepted call in one respect: a reputation of 3 where 5 is sent
	// elsewhere, message type 1 instead of 2, a text length of 0, an offset of -1, or two new
	// passwords that differ. The user info row sets no field at all, and the last rows of the user
	// and friend calls pass texts that are too long: 64 and 253 characters.
	const std::vector<Case> cases = {
	    {[](Components& c) { c.login.SendLogin("bob", nullptr, 0, 1, false, nullptr, "EN", ""); }, 15},
	    {[](Components& c) { c.login.SendLogin(nullptr, "pw", 0, 1, false, nullptr, "EN", ""); }, 15},
	    {[](Components& c) { c.user.sendPointUserReputation("ann", 3); }, 68},
	    {[](Components& c) { c.user.sendPointUserReputation(nullptr, 1); }, 68},
	    {[](Components& c) { c.user.sendChangePassword("bob", "pw", "new1", "new2"); }, 50},
	    {[](Components& c) { c.user.sendGetUserStoreData(nullptr, "ann"); }, 65},
	    {[](Components& c) { c.user.sendGetCountry(nullptr, nullptr, false); }, 53},
	    {[](Components& c) { c.user.sendRegister("bob", "pw", nullptr, "US", false, nullptr, "EN", ""); }, 11},
	    {[](Components& c) { c.user.sendGetUserGameList(nullptr, -1, 0); }, 63},
	    {[](Components& c) { c.user.sendAwardTrophy(std::vector<int>{4}.data(), 0); }, 85},
	    {[](Components& c) { c.user.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, -1, nullptr); }, 82},
	    {[](Components& c) { c.user.sendDownloadAvatar(std::string(64, 's').c_str()); }, 101},
	    {[](Components& c) { c.message.SendOnlineMessage("ann", 1, "t", "b", 1); }, 77},
	    {[](Components& c) { c.message.SendOnlineMessage("ann", 2, "t", "b", 0); }, 77},
	    {[](Components& c) { c.message.SendOnlineMessage("ann", 2, nullptr, "b", 1); }, 77},
	    {[](Components& c) { c.friends.sendAddUserFriend(nullptr, "hi"); }, 59},
	    {[](Components& c) { c.friends.sendAddUserFriend("ann", std::string(253, 'm').c_str()); }, 59},
	};
	// The script is empty because no request is expected.
	Start({});
	for (const Case& c : cases)
	{
		m_observer.events.clear();
		c.send(*m_c);
		// Compared without an update in between, so the failure has to come from within the send
		// call, and exactly once.
		EXPECT_EQ(m_observer.events, std::vector<std::string>{"failure " + std::to_string(c.functionId) + " -100"});
	}
	// Gives a request that was queued despite the failure the chance to go out before the
	// service's count is read.
	for (int i = 0; i < 30; ++i)
		m_c->Update();
	EXPECT_EQ(m_peer->RequestCount(), 0);
	EXPECT_FALSE(m_c->login.IsBusy() || m_c->user.IsBusy() || m_c->friends.IsBusy() || m_c->message.IsBusy());
}

// The rows run in order on one login component, and the time stamp carries over from row to row.
TEST_F(AccountComponents, LoginAnswerSetsTheSessionOnlyWhenComplete)
{
	struct Case
	{
		const char* answer;
		const char* event;
		const char* uid;
		// 99 in each row: the first answer sets it, and the failing ones after it must leave it
		// alone.
		int timeStamp;
		bool loggedIn;
	};
	// A good answer loses its "u" and "t" pairs before the observer sees it, so
	// "u|4711|t|99|gct|5|un|123" arrives as "gct|5|un|123". A success answer lacking one of them
	// is reported as failure 40, while an error answer passes on its own code, here 3.
	const Case cases[] = {
	    {"f|15|r|s|u|4711|t|99|gct|5|un|123", "success 15 gct|5|un|123", "4711", 99, true},
	    // Without "u" nothing changes; a "u" without "t" fails after the user id was replaced.
	    {"f|15|r|s|x|1", "failure 15 40", "old", 99, false},
	    {"f|15|r|s|u|4712|x|5", "failure 15 40", "4712", 99, false},
	    {"f|15|r|e|3", "failure 15 3", "old", 99, false},
	};
	std::vector<OvrinTestPeer::Answer> script;
	for (const Case& c : cases)
		script.push_back({"normal", c.answer});
	Start(script);
	for (const Case& c : cases)
	{
		// Puts back a known user id and the logged-out state, so that a value left by the previous
		// row cannot pass for this row's result.
		m_c->login.SetUID("old");
		m_c->login.SetLoggedIn(false);
		m_observer.events.clear();
		Answered([](Components& k) { k.login.SendLogin("bob", "pw", 0, 1, false, nullptr, "EN", ""); });
		EXPECT_EQ(m_observer.events, std::vector<std::string>{c.event}) << c.answer;
		EXPECT_STREQ(m_c->login.GetUID(), c.uid) << c.answer;
		EXPECT_EQ(m_c->login.GetTimeStamp(), c.timeStamp) << c.answer;
		EXPECT_EQ(m_c->login.IsLoggedIn(), c.loggedIn) << c.answer;
	}
}

// Time is set by hand, so the interval is tested to the millisecond without waiting for it.
TEST_F(AccountComponents, KeepAliveGoesOutEveryFiftySecondsWhileLoggedIn)
{
	// Answers are used in the order of the requests: login, two keep-alives, logout.
	Start({{"normal", "f|15|r|s|u|4711|t|99"}, {"normal", "f|16|r|s|t|1234"}, {"normal", "f|16|r|s|t|1300"},
	       {"normal", "f|17|r|s|"}});
	UseTestClock(1000);
	kestra::OvrinLogin& login = m_c->login;
	// Logged out: no keep-alive however long nothing happens.
	SetClock(900000);
	login.Update();
	EXPECT_FALSE(login.IsBusy());

	Answered([](Components& c) { c.login.SendLogin("bob", "pw", 0, 1, false, nullptr, "EN", ""); });
	// The first keep-alive goes out at the next update after the login answer.
	login.Update();
	// The clock has not moved since the login, so this first keep-alive does not wait for an
	// interval.
	ASSERT_TRUE(login.IsBusy());
	ASSERT_TRUE(AwaitEvents(2));
	EXPECT_EQ(m_observer.events[1], "success 16 ");
	// Each keep-alive sends the stamp of the answer before it: the first carries 99 from the
	// login, and its answer supplies the 1234 that the second one sends.
	EXPECT_EQ(login.GetTimeStamp(), 1234);
	EXPECT_EQ(m_peer->Request(1)["request"], "f|16|i|12|u|4711|t|99|");

	// Exactly one interval after the last keep-alive nothing is sent yet; one millisecond more is
	// needed.
	SetClock(900000 + kestra::OvrinLogin::kKeepAliveMs);
	login.Update();
	EXPECT_FALSE(login.IsBusy());
	SetClock(900000 + kestra::OvrinLogin::kKeepAliveMs + 1);
	login.Update();
	ASSERT_TRUE(AwaitEvents(3));
	EXPECT_EQ(m_peer->Request(2)["request"], "f|16|i|12|u|4711|t|1234|");

	// After the logout is sent no keep-alive follows, answered or not.
	login.SendLogout();
	// Cleared by the sending itself, before any answer to the logout has come.
	EXPECT_FALSE(login.IsLoggedIn());
	ASSERT_TRUE(AwaitEvents(4));
	// Far more than an interval later, so a keep-alive would be due if the user still counted as
	// logged in.
	SetClock(2000000);
	PumpFor(login, 20);
	// The login, two keep-alives and the logout make four.
	EXPECT_EQ(m_peer->RequestCount(), 4);
	EXPECT_EQ(m_observer.events.back(), "success 17 ");
}

// All rows run on the same user component, so a value left over from an earlier answer can show up
// in a later check.
TEST_F(AccountComponents, UserAnswersAreKept)
{
	struct Case
	{
		int id;
		const char* payload;
		std::function<void(const kestra::OvrinUser&)> check;
	};
	using U = const kestra::OvrinUser&;
	const std::vector<Case> cases = {
	    {67, "4.5,2,9",
	     [](U u) {
		     // Three numbers separated by commas: the reputation, then the bad count, then the
		     // good count. Without a leading "n" pair the answer is about the user himself, and
		     // the other user's name is null.
		     EXPECT_DOUBLE_EQ(u.getUserReputation(), 4.5);
		     EXPECT_EQ(u.getUserBadReputationCount(), 2);
		     EXPECT_EQ(u.getUserGoodReputationCount(), 9);
		     EXPECT_EQ(u.getOtherUserName(), nullptr);
	     }},
	    {67, "n|bob|1.5,3,4",
	     [](U u) {
		     EXPECT_DOUBLE_EQ(u.getUserReputation(), 1.5);
		     EXPECT_EQ(u.getUserGoodReputationCount(), 4);
		     EXPECT_EQ(str(u.getOtherUserName()), "bob");
	     }},
	    {64, "t|1",
	     [](U u) {
		     // The state kept is one below the "t" value: 1 gives 0 here and 2 gives 1 in the next
		     // row. Without a game record the game id is null and its trophy -1.
		     EXPECT_EQ(u.getCurrentUserState(), 0);
		     EXPECT_EQ(u.getCurrentGamePID(), nullptr);
		     EXPECT_EQ(u.getCurrentGameTrophy(), -1);
	     }},
	    {64, "t|2|a|17^Racer^30",
	     [](U u) {
		     EXPECT_EQ(u.getCurrentUserState(), 1);
		     EXPECT_EQ(str(u.getCurrentGamePID()), "17");
		     EXPECT_EQ(str(u.getCurrentGameName()), "Racer");
		     EXPECT_EQ(u.getCurrentGameTrophy(), 30);
	     }},
	    {103, "s5^2009-05-01 10:20:30^1|a3^x^0",
	     [](U u) {
		     // Bars separate the records and carets the parts within one.
		     ASSERT_EQ(u.getNumberAvatarList(), 2);
		     // The avatar's time is appended after a dash with '@' for each colon. The "a3" record
		     // keeps its bare id, although it has a second part too.
		     EXPECT_EQ(str(u.getUserAvatarId(0)), "s5-2009-05-01 10@20@30");
		     EXPECT_EQ(u.getUserAvatarState(0), 1);
		     EXPECT_EQ(str(u.getUserAvatarId(1)), "a3");
		     EXPECT_EQ(u.getUserAvatarId(2), nullptr);
		     EXPECT_EQ(u.getUserAvatarState(-1), -1);
	     }},
	    // Another user's game list: one record after the name, no empty one beside it.
	    {63, "n|ann|17^Racer^30",
	     [](U u) {
		     // The "n|ann" pair is taken off before the records are counted.
		     ASSERT_EQ(u.getNumberUserGameList(), 1);
		     EXPECT_EQ(str(u.getUserGameName(0)), "Racer");
		     EXPECT_EQ(u.getUserGameTrophy(0), 30);
		     EXPECT_EQ(u.getUserGameTrophy(-1), -1);
		     EXPECT_EQ(str(u.getOtherUserName()), "ann");
	     }},
	    {63, "17^Racer^30|18^Skate^12345678",
	     [](U u) {
		     ASSERT_EQ(u.getNumberUserGameList(), 2);
		     EXPECT_EQ(str(u.getUserGamePID(1)), "18");
		     EXPECT_EQ(u.getUserGameTrophy(1), 0); // more than 7 digits is no value
	     }},
	    {81,
	     "n|ann|num|42|name|ann|mail|a@x|ef|1|country|FR|avatar|s7|time|2009-05-01 10:20:30|rep|4|first|An|"
	     "last|Ne|sex|1|birth|1990|online|12|trophy|300",
	     [](U u) {
		     EXPECT_EQ(str(u.getOtherUserName()), "ann");
		     EXPECT_EQ(str(u.getUserName()), "ann");
		     EXPECT_EQ(u.getUserNumber(), 42);
		     EXPECT_EQ(str(u.getEmail()), "a@x");
		     EXPECT_EQ(u.getEmailFlag(), 1);
		     EXPECT_EQ(str(u.getCountry()), "FR");
		     // Joined from two fields of the answer, "avatar" and "time".
		     EXPECT_EQ(str(u.getAvatarId()), "s7-2009-05-01 10@20@30");
		     EXPECT_DOUBLE_EQ(u.getUserReputation(), 4.0);
		     EXPECT_EQ(str(u.getLastName()), "Ne");
		     EXPECT_EQ(u.getSex(), 1);
		     EXPECT_EQ(u.getOnlineTime(), 12);
		     EXPECT_EQ(u.getTotalTrophy(), 300);
	     }},
	    // A user name longer than its 15 characters is dropped, not cut or spilled.
	    {81, "num|1|name|abcdefghijklmnop|mail|m",
	     [](U u) {
		     // Empty and not null, because the answer was read; the fields after the dropped name
		     // still land in their places.
		     EXPECT_EQ(str(u.getUserName()), "");
		     EXPECT_EQ(str(u.getEmail()), "m");
		     // The row before named "ann", so this also shows that an answer without "n" clears
		     // the other user's name.
		     EXPECT_EQ(u.getOtherUserName(), nullptr);
	     }},
	    // A truncated answer gives what it holds and empty values after it.
	    {81, "num|9|name",
	     [](U u) {
		     EXPECT_EQ(u.getUserNumber(), 9);
		     EXPECT_EQ(str(u.getUserName()), "");
		     EXPECT_EQ(u.getTotalTrophy(), 0);
	     }},
	    {70, "n|ann|avatar|s9|time|2010-01-02 03:04:05",
	     [](U u) {
		     // The time is kept twice: with '@' inside the avatar id, and unchanged with its
		     // colons in the getter below.
		     EXPECT_EQ(str(u.getOtherUserAvatar()), "s9-2010-01-02 03@04@05");
		     EXPECT_EQ(str(u.getOtherUserAvatarTime()), "2010-01-02 03:04:05");
	     }},
	    {65, "n|ann|stored|data", [](U u) { EXPECT_EQ(str(u.getUserData()), "stored"); }},
	    {69, "n|ann|777", [](U u) { EXPECT_EQ(u.getUserBestScore(), 777); }},
	    {79, "55", [](U u) { EXPECT_EQ(u.getUserTrophy(), 55); }},
	    {53, "c|DE", [](U u) { EXPECT_EQ(str(u.getCountry()), "DE"); }},
	    // The attention text is the whole payload, separators and all; an empty one leaves none.
	    {99, "Be kind|to skaters", [](U u) { EXPECT_EQ(str(u.getAttention()), "Be kind|to skaters"); }},
	    {99, "", [](U u) { EXPECT_EQ(u.getAttention(), nullptr); }},
	};
	std::vector<OvrinTestPeer::Answer> script;
	for (const Case& c : cases)
		script.push_back({"normal", "f|" + std::to_string(c.id) + "|r|s|" + c.payload});
	Start(script);
	// Before the first answer a number reads as -1 and a text as null.
	EXPECT_EQ(m_c->user.getUserBestScore(), -1);
	EXPECT_EQ(m_c->user.getUserName(), nullptr);
	for (const Case& c : cases)
	{
		// The same request serves all rows, because the function id in the answer, not the one
		// that was sent, decides how the payload is read.
		Answered([](Components& k) { k.user.sendGetAttention(); });
		EXPECT_EQ(m_observer.events.back(), "success " + std::to_string(c.id) + " " + c.payload);
		// Adds the payload to any failure message from the check, whose own lines do not say which
		// row is running.
		SCOPED_TRACE(c.payload);
		c.check(m_c->user);
	}
}

TEST_F(AccountComponents, FriendListPageIsReadEntryByEntry)
{
	// After the count and "y" comes one record per friend with eleven parts: number, name,
	// country, reputation triple, trophy total, state, game, trophy, language, avatar id and
	// avatar time.
	Start({{"normal", "f|61|r|s|x|2|y|7^ann^FR^4.5,1,3^120^1^Racer^6^FR^a3^t1|8^bob^DE^0,0,0^0^0^^0^DE^s9^"
	                  "2009-05-01 10:20:30"},
	       {"normal", "f|73|r|s|5"},
	       // A count larger than the entries given keeps only the entries given.
	       {"normal", "f|61|r|s|x|2000000000|y|7^ann"},
	       {"normal", "f|61|r|s|"}});
	kestra::OvrinUserFriend& f = m_c->friends;
	Answered([](Components& c) { c.friends.sendGetUserFriends(0, 10); });
	ASSERT_EQ(f.GetFriendsCount(), 2);
	EXPECT_EQ(str(f.GetUserNumber(0)), "7");
	EXPECT_EQ(str(f.GetName(1)), "bob");
	EXPECT_EQ(str(f.GetCountry(0)), "FR");
	EXPECT_DOUBLE_EQ(f.GetReputation(0), 4.5);
	EXPECT_EQ(f.GetBadReputationCount(0), 1);
	EXPECT_EQ(f.GetGoodReputationCount(0), 3);
	EXPECT_EQ(f.GetTotalTrophyScore(0), 120);
	EXPECT_EQ(f.GetState(0), 1);
	EXPECT_EQ(str(f.GetCurrentGame(0)), "Racer");
	EXPECT_EQ(f.GetTrophy(0), 6);
	EXPECT_EQ(str(f.GetCurrentLanguage(1)), "DE");
	// Ann's record has a time, "t1", yet her avatar id stays bare, while bob's "s9" gets its time
	// appended.
	EXPECT_EQ(str(f.GetAvatarId(0)), "a3");
	EXPECT_EQ(str(f.GetAvatarId(1)), "s9-2009-05-01 10@20@30");
	EXPECT_EQ(str(f.GetLastUpdateAvatar(1)), "2009-05-01 10:20:30");
	// Just past the end and just before the start, a text reads as null and a number as -1.
	EXPECT_EQ(f.GetName(2), nullptr);
	EXPECT_EQ(f.GetName(-1), nullptr);
	EXPECT_DOUBLE_EQ(f.GetReputation(2), -1.0);
	EXPECT_EQ(f.GetTrophy(2), -1);

	// This answer carries a number and no entries. The count becomes 5 while the earlier entries
	// are dropped, so a caller must not take the count as proof that an entry can be read.
	Answered([](Components& c) { c.friends.sendGetUserFriendsCount(); });
	EXPECT_EQ(f.GetFriendsCount(), 5);
	EXPECT_EQ(f.GetName(0), nullptr);
	EXPECT_EQ(f.GetState(0), -1);

	Answered([](Components& c) { c.friends.sendGetUserFriends(0, 10); });
	EXPECT_EQ(f.GetFriendsCount(), 1);
	EXPECT_EQ(str(f.GetName(0)), "ann");
	// A part missing from an existing entry reads as 0, unlike the -1 for an entry that does not
	// exist.
	EXPECT_EQ(f.GetTrophy(0), 0);

	// An empty payload empties the list and is still a success.
	Answered([](Components& c) { c.friends.sendGetUserFriends(0, 10); });
	EXPECT_EQ(f.GetFriendsCount(), 0);
}

TEST_F(AccountComponents, MessageCountsHeadersAndBodyAreKept)
{
	Start({{"normal", "f|74|r|s|x^3^1^0|x^5^2^0"},
	       {"normal", "f|75|r|s|x|2|y|42^2^SGk=^ann^7^2009-05-01 10:20:30^0|43^4^QQ==^bob^8^2009-12-31 23:30:00^5"},
	       {"normal", "f|76|r|s|the body|with bars"},
	       {"normal", "f|92|r|s|x|1|y|50^T^9^cid^2009-05-01 10:20:30^1"},
	       // Three headers announced, one given and cut short.
	       {"normal", "f|75|r|s|x|3|y|44^2"}});
	kestra::OvrinMessage& m = m_c->message;
	Answered([](Components& c) { c.message.SendGetMessageCount(-1, 0); });
	// The first argument is a type bit that picks the record by position, 1 the first and 2 the
	// second; the second argument picks one of the three numbers after the "x". So (2, 1) is the 2
	// in "x^5^2^0".
	EXPECT_EQ(m.getMsgCount(1, 0), 3);
	EXPECT_EQ(m.getMsgCount(1, 2), 0);
	EXPECT_EQ(m.getMsgCount(2, 1), 2);
	// Type 4 is valid but had no record, so its count is 0. A mask of two bits, such as 3, or an
	// index outside 0 to 2 gives -1.
	EXPECT_EQ(m.getMsgCount(4, 0), 0);
	EXPECT_EQ(m.getMsgCount(3, 0), -1);
	EXPECT_EQ(m.getMsgCount(1, 3), -1);
	EXPECT_EQ(m.getMsgCount(1, -1), -1);

	EXPECT_EQ(m.getMsgID(0), -1);
	EXPECT_EQ(m.getMsgTitle(0), nullptr);
	Answered([](Components& c) { c.message.SendGetMessageHeader(-1, 0, 0, 10); });
	ASSERT_EQ(m.getMsgListCount(), 2);
	// The parts of a received header are id, type, title, sender, sender's number, creation time
	// and read state.
	EXPECT_EQ(m.getMsgID(0), 42);
	EXPECT_EQ(m.getMsgType(0), 2);
	EXPECT_EQ(str(m.getMsgTitle(0)), "SGk=");
	EXPECT_EQ(str(m.getMsgSender(0)), "ann");
	EXPECT_EQ(str(m.getMsgSenderNumber(0)), "7");
	EXPECT_EQ(m.getMsgReadState(0), 0);
	// The answer says 5 here; the state is kept as 1.
	EXPECT_EQ(m.getMsgReadState(1), 1);
	EXPECT_EQ(m.getMsgID(2), -1);

	Answered([](Components& c) { c.message.SendReadMessage(43); });
	EXPECT_EQ(str(m.getMsgBody()), "the body|with bars");
	// The answer holds nothing but the body, so the id is remembered from the request. Message 43
	// is the second header of the list, hence position 1.
	EXPECT_EQ(m.getCurrentMsgID(), 43);
	EXPECT_EQ(m.getCurrentMsgPosition(), 1);

	Answered([](Components& c) { c.message.SendGetMySentMessageHeader(-1, 0, 5); });
	ASSERT_EQ(m.getMsgListCount(), 1);
	// A sent header has no type and gives the number before the name: "50^T^9^cid" is id, title,
	// number, name.
	EXPECT_EQ(str(m.getMsgTitle(0)), "T");
	EXPECT_EQ(str(m.getMsgSenderNumber(0)), "9");
	EXPECT_EQ(str(m.getMsgSender(0)), "cid");
	EXPECT_EQ(m.getMsgReadState(0), 1);
	// The new list does not contain message 43, so the current message has no position any more.
	EXPECT_EQ(m.getCurrentMsgPosition(), -1);

	Answered([](Components& c) { c.message.SendGetMessageHeader(-1, 0, 0, 10); });
	// The announced 3 is not trusted: one row was given, so one is kept.
	ASSERT_EQ(m.getMsgListCount(), 1);
	EXPECT_EQ(m.getMsgID(0), 44);
	EXPECT_EQ(m.getMsgType(0), 2);
	// Parts cut off the end read as empty texts, not null, because the row itself exists.
	EXPECT_EQ(str(m.getMsgTitle(0)), "");
	EXPECT_EQ(str(m.getMsgCreatedTime(0)), "");
}

// A header longer than its 255 bytes keeps its row: every text is cut to its own size, none emptied. A title
// may be Base64, which the screens decode and the component then cuts to a title's 255 bytes (127 in a sent
// list): until then it keeps the Base64 of 256 bytes (86 groups of four characters), or of 128 (43 groups).
TEST_F(AccountComponents, LongHeadersAreCutNeverEmptied)
{
	std::string title;
	for (int i = 0; i < 100; ++i)
		title += "QUJD"; // 400 bytes of Base64
	// Longer than the 127 characters kept of a sender, so title and sender are both cut within one
	// header.
	const std::string sender(200, 'n');
	Start({{"normal", "f|75|r|s|x|1|y|45^2^" + title + "^" + sender + "^7^2009-05-01 10:20:30^1"},
	       {"normal", "f|92|r|s|x|1|y|51^" + title + "^9^cid^2009-05-01 10:20:30^1"}});
	kestra::OvrinMessage& m = m_c->message;
	Answered([](Components& c) { c.message.SendGetMessageHeader(-1, 0, 0, 10); });
	ASSERT_EQ(m.getMsgListCount(), 1);
	EXPECT_EQ(m.getMsgID(0), 45);
	EXPECT_EQ(m.getMsgType(0), 2);
	// 86 groups are 344 of the 400 characters. Cutting between groups keeps the rest decodable.
	EXPECT_EQ(str(m.getMsgTitle(0)), title.substr(0, 86 * 4));
	EXPECT_EQ(str(m.getMsgSender(0)), sender.substr(0, 127));
	// The fields behind the two long ones must still be found, so the cut has to happen after the
	// header is split.
	EXPECT_EQ(str(m.getMsgSenderNumber(0)), "7");
	// Only checked for being there, as its exact text depends on the time zone of the machine.
	EXPECT_NE(str(m.getMsgCreatedTime(0)), "");
	EXPECT_EQ(m.getMsgReadState(0), 1);

	Answered([](Components& c) { c.message.SendGetMySentMessageHeader(-1, 0, 5); });
	ASSERT_EQ(m.getMsgListCount(), 1);
	EXPECT_EQ(m.getMsgID(0), 51);
	// The sent list cuts earlier: 43 groups, or 172 characters.
	EXPECT_EQ(str(m.getMsgTitle(0)), title.substr(0, 43 * 4));
	EXPECT_EQ(str(m.getMsgSender(0)), "cid");
	EXPECT_EQ(m.getMsgReadState(0), 1);
}

TEST_F(AccountComponents, CreationTimesReadAsLocalTimeEachInItsOwnText)
{
	const char* savedZone = std::getenv("TZ");
	// Copied at once, because setenv may invalidate the text getenv returned; after that the
	// pointer only tells whether the variable was set.
	std::string saved = savedZone ? savedZone : "";
	// POSIX counts zone offsets westwards, so "-1" means one hour ahead of UTC. The zone has no
	// summer time, which keeps the May and December results alike.
	setenv("TZ", "<+01>-1", 1);
	tzset();
	Start({{"normal", "f|75|r|s|x|2|y|42^2^A^ann^7^2009-05-01 10:20:30^0|43^2^B^bob^8^2009-12-31 23:30:00^0"}});
	kestra::OvrinMessage& m = m_c->message;
	Answered([](Components& c) { c.message.SendGetMessageHeader(-1, 0, 0, 10); });
	// Both pointers are taken before either text is compared; a single shared buffer would show
	// the second time twice.
	const char* first = m.getMsgCreatedTime(0);
	const char* second = m.getMsgCreatedTime(1);
	// Both texts stay valid side by side.
	EXPECT_EQ(str(first), "2009-05-01 11:20:30");
	// The added hour carries 23:30 on 31 December into the next day, month and year.
	EXPECT_EQ(str(second), "2010-01-01 00:30:00");
	// A text that is not a time gives an empty one.
	EXPECT_EQ(kestra::convertTime("not a time"), "");
	if (savedZone)
		setenv("TZ", saved.c_str(), 1);
	else
		unsetenv("TZ");
	// Makes the C library read the restored variable, so that later tests in this process see
	// their own zone again.
	tzset();
}

// An answer of tens of thousands of records is read in one pass: the fields visited grow with the answer,
// not with its square (which would be billions here and take seconds on the main thread).
TEST_F(AccountComponents, LargeListAnswersAreReadInOnePass)
{
	const int kRecords = 16000;
	// Friend lists announce their length, while the game and avatar lists are bare records.
	std::string games, avatars, friends = "x|" + std::to_string(kRecords) + "|y";
	for (int i = 0; i < kRecords; ++i)
	{
		// Record 8 becomes "|8^g^1". The number in each record lets the checks below tell which
		// records were kept.
		games += (i ? "|" : "") + std::to_string(i) + "^g^" + std::to_string(i % 7);
		avatars += (i ? "|" : "") + std::string("a") + std::to_string(i) + "^t^1";
		friends += "|" + std::to_string(i) + "^f" + std::to_string(i) + "^FR^1,2,3^4^1^g^5^EN^a^t";
	}
	Start({{"normal", "f|63|r|s|" + games}, {"normal", "f|103|r|s|" + avatars}, {"normal", "f|61|r|s|" + friends}});
	struct Case
	{
		std::function<void(Components&)> send;
		std::function<int(const Components&)> count;
		//! Fields a record of the list has at most.
		int fieldsPerRecord;
		size_t kept;
	};
	const std::vector<Case> cases = {
	    {[](Components& c) { c.user.sendGetUserGameList(nullptr, 0, 0); },
	     [](const Components& c) { return c.user.getNumberUserGameList(); }, 3, kestra::OvrinUser::kMaxGames},
	    {[](Components& c) { c.user.sendGetAvatarList(); },
	     [](const Components& c) { return c.user.getNumberAvatarList(); }, 3, kestra::OvrinUser::kMaxAvatars},
	    {[](Components& c) { c.friends.sendGetUserFriends(0, 0); },
	     [](const Components& c) { return c.friends.GetFriendsCount(); }, 11, kestra::OvrinUserFriend::kMaxFriends},
	};
	for (const Case& c : cases)
	{
		// The counter is shared by all payloads, so it is cleared before each case.
		kestra::OvrinPayload::ResetFieldVisits();
		Answered(c.send);
		// More records are sent than a component keeps, so the count stops at the component's own
		// limit.
		EXPECT_EQ(c.count(*m_c), int(c.kept));
		// Each record is visited in the list, then split into its parts, each read a bounded number of times.
		const unsigned long long bound = 4ull * (c.fieldsPerRecord * c.fieldsPerRecord + 2) * kRecords;
		// With three fields the bound is 4 * 11 * 16000 = 704000 visits, while 16000 squared is
		// already 256 million.
		EXPECT_LE(kestra::OvrinPayload::FieldVisits(), bound);
	}
	// Records are kept from the front and numbered from 0, so the last one kept carries its own
	// index.
	const int lastGame = int(kestra::OvrinUser::kMaxGames) - 1;
	EXPECT_EQ(str(m_c->user.getUserGameName(lastGame)), "g");
	EXPECT_EQ(m_c->user.getUserGameTrophy(lastGame), lastGame % 7);
	const int lastFriend = kestra::OvrinUserFriend::kMaxFriends - 1;
	EXPECT_EQ(str(m_c->friends.GetName(lastFriend)), "f" + std::to_string(lastFriend));
}

// Every list answer of 4 MB of empty records (a counted list announcing as many): each list keeps what a
// screen shows, and the answer is read no further than those records.
TEST_F(AccountComponents, ListsAreReadNoFurtherThanAScreenShows)
{
	const size_t records = 4000000;
	const std::string empties(records, '|');
	// Four million bars after the "y" make as many empty records, which matches the announced
	// count.
	const std::string counted = "x|" + std::to_string(records) + "|y" + empties;
	struct Case
	{
		std::string answer;
		std::function<void(Components&)> send;
		std::function<int(const Components&)> count;
		//! Parts of a record, each read through Field (which steps over the parts before it).
		unsigned long long parts;
		size_t kept;
	};
	const std::vector<Case> cases = {
	    {"f|61|r|s|" + counted, [](Components& c) { c.friends.sendGetUserFriends(0, 0); },
	     [](const Components& c) { return c.friends.GetFriendsCount(); }, 11, kestra::OvrinUserFriend::kMaxFriends},
	    {"f|63|r|s|" + empties, [](Components& c) { c.user.sendGetUserGameList(nullptr, 0, 0); },
	     [](const Components& c) { return c.user.getNumberUserGameList(); }, 3, kestra::OvrinUser::kMaxGames},
	    {"f|103|r|s|" + empties, [](Components& c) { c.user.sendGetAvatarList(); },
	     [](const Components& c) { return c.user.getNumberAvatarList(); }, 3, kestra::OvrinUser::kMaxAvatars},
	    {"f|75|r|s|" + counted, [](Components& c) { c.message.SendGetMessageHeader(63, 0, 0, 10); },
	     [](const Components& c) { return c.message.getMsgListCount(); }, 7, kestra::OvrinMessage::kMaxHeaders},
	    {"f|92|r|s|" + counted, [](Components& c) { c.message.SendGetMySentMessageHeader(63, 0, 10); },
	     [](const Components& c) { return c.message.getMsgListCount(); }, 7, kestra::OvrinMessage::kMaxHeaders},
	};
	// The components are fed in the order of the cases, so each answer meets the request written
	// beside it.
	std::vector<OvrinTestPeer::Answer> script;
	for (const Case& c : cases)
		script.push_back({"normal", c.answer});
	Start(script);
	for (const Case& c : cases)
	{
		kestra::OvrinPayload::ResetFieldVisits();
		Answered(c.send);
		// Only the first eight characters, such as "f|61|r|s", go into a failure message; the full
		// answer is about 4 MB.
		EXPECT_EQ(c.count(*m_c), int(c.kept)) << c.answer.substr(0, 8);
		// Each record kept is split into its parts; the megabytes after them are not looked at.
		EXPECT_LE(kestra::OvrinPayload::FieldVisits(), 4 * (c.parts * c.parts + 2) * c.kept) << c.answer.substr(0, 8);
	}
	// The last entry kept exists with an empty name, and the index after it is already outside the
	// list and gives null.
	EXPECT_STREQ(m_c->friends.GetName(kestra::OvrinUserFriend::kMaxFriends - 1), "");
	EXPECT_EQ(m_c->friends.GetName(kestra::OvrinUserFriend::kMaxFriends), nullptr);
}
