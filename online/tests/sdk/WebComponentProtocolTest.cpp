// The request and answer protocol of web components: the answer grammar, time-outs, cancelling and replacing.
#include "KestraOvrinWebComponent.h"
#include "OvrinHttp.h"
#include "OvrinTestPeer.h"
#include "OvrinTestSupport.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

namespace
{
// Checks how a web component turns each outcome of a request into observer events, using a peer
// that plays back scripted answers or hangs. A send only starts a request; pumping Update moves it
// on, and the observer collects the callbacks as strings. The table drives the grammar test, one
// request per row. The other tests cover time-outs on a clock set by hand, cancelling, replacing a
// busy request and requests refused before they leave. The online UI's copy of the component,
// which takes its settings from a file, gets the same treatment.
struct AnswerCase
{
	const char* answer;
	// Null means that no callback is expected. An answer opening with g reports its number plus
	// 500, so 15 becomes 515.
	const char* event;
	// The length handed over with a success, 8 for "a^b|c^d|". It is -1 where no success is
	// expected, the value the test resets lastLength to before each row.
	int length;
};

// Each answer ends in one callback, but for a status other than "s" or "e", which ends it in none; anything
// else off the grammar is a network error.
const AnswerCase kAnswerCases[] = {
	{"f|81|r|s|abc", "success 81 abc", 3},
	{"f|81|r|s", "success 81 ", 0},
	{"f|81|r|s|", "success 81 ", 0},
	{"f|15|r|e|-2", "failure 15 -2", -1},
	{"f|15|r|e", "failure 15 0", -1},
	{"g|15|r|s|x", "success 515 x", 1},
	{"f|61|r|s|a^b|c^d|", "success 61 a^b|c^d|", 8},
	{"x|15|r|s|x", "network", -1},
	{"f|15|q|s|x", "network", -1},
	{"f|15|r|x|", nullptr, -1},
	{"g|15|r|se|1", nullptr, -1},
	{"f|abc|r|s|x", "network", -1},
	{"f|99999999999|r|s|x", "network", -1},
	{"", "network", -1},
};
} // namespace

class WebComponentProtocol : public OvrinSdkTest
{
};

TEST_F(WebComponentProtocol, EachAnswerEndsInItsOneCallback)
{
	std::vector<OvrinTestPeer::Answer> script;
	for (const AnswerCase& c : kAnswerCases)
		script.push_back({"normal", c.answer});
	OvrinTestPeer peer(script);
	ASSERT_TRUE(peer.Running());
	TestWebComponent component(peer.Url(), "7");
	RecordingObserver observer;
	component.RegisterObserver(&observer);

	for (const AnswerCase& c : kAnswerCases)
	{
		observer.events.clear();
		observer.lastLength = -1;
		// The request number stays 81 for every row, while the events expect 15, 515 or 61: the
		// number in a callback is taken from the answer, not from the request.
		component.SendByGet("f|81|i|3|u|5|");
		// Waits for the component to go idle, not for an event, since two rows produce none.
		ASSERT_TRUE(Pump(component, [&] { return !component.IsBusy(); })) << c.answer;
		// Pumps a little longer so that a second callback for the same answer would be caught.
		PumpFor(component, 5);
		const std::vector<std::string> expected = c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{};
		EXPECT_EQ(observer.events, expected) << c.answer;
		EXPECT_FALSE(component.IsBusy()) << c.answer;
		EXPECT_EQ(observer.lastLength, c.length) << c.answer;
	}
	OvrinTestPeer::Fields first = peer.Request(0);
	EXPECT_EQ(first["method"], "GET");
	EXPECT_EQ(first["path"], "/ovrin/request.php");
	EXPECT_EQ(first["request"], "f|81|i|3|u|5|");
	EXPECT_EQ(first["form:v"], "7");
	EXPECT_EQ(first["header:host"], peer.Host());
}

TEST_F(WebComponentProtocol, UnansweredRequestTimesOutJustAfterTheLimitAcrossTheClockWrap)
{
	OvrinTestPeer peer({OvrinTestPeer::Answer{"hang", ""}});
	ASSERT_TRUE(peer.Running());
	// 4096 ticks below the 32-bit wrap, so a limit of 4096 or more carries the clock past zero
	// while the request is open. A plain comparison of start and end times would fail there.
	const uint32_t start = 0xFFFFF000u;
	UseTestClock(start);
	TestWebComponent component(peer.Url(), "7");
	RecordingObserver observer;
	component.RegisterObserver(&observer);

	component.SendByGet("f|64|i|3|u|5|");
	// The peer must hold the request before the clock jumps, so that what times out is an answer,
	// not a connection still being made.
	ASSERT_TRUE(Pump(component, [&] { return peer.RequestCount() == 1; }));
	// Exactly the limit is still in time; one tick more, below, is not.
	SetClock(start + OvrinWebComponent::kTimeoutMs);
	PumpFor(component, 20);
	EXPECT_TRUE(observer.events.empty());
	EXPECT_TRUE(component.IsBusy());

	SetClock(start + OvrinWebComponent::kTimeoutMs + 1);
	component.Update();
	ASSERT_EQ(observer.events.size(), 1u);
	EXPECT_EQ(observer.events[0], "timeout 64");
	EXPECT_FALSE(component.IsBusy());
	// The time-out must be reported once, not again on later updates.
	PumpFor(component, 20);
	EXPECT_EQ(observer.events.size(), 1u);
}

TEST_F(WebComponentProtocol, GamePostTimesOutOnceItStopsMoving)
{
	OvrinTestPeer peer({OvrinTestPeer::Answer{"hang", ""}});
	ASSERT_TRUE(peer.Running());
	UseTestClock(1000);
	TestWebComponent component(peer.Url(), "7");
	RecordingObserver observer;
	component.RegisterObserver(&observer);

	component.SendByPost("f|77|i|3|u|5|");
	ASSERT_TRUE(Pump(component, [&] { return peer.RequestCount() == 1; }));
	// The clock stood at 1000 throughout the pumping above, so a slow machine cannot bring the
	// time-out on early.
	SetClock(1000 + OvrinWebComponent::kTimeoutMs + 1);
	component.Update();
	EXPECT_EQ(observer.events, std::vector<std::string>{"timeout 77"});
}

TEST_F(WebComponentProtocol, CancelEndsTheRequestWithoutCallback)
{
	OvrinTestPeer peer({{"hang", ""}, {"normal", "f|2|r|s|ok"}});
	ASSERT_TRUE(peer.Running());
	TestWebComponent component(peer.Url(), "7");
	RecordingObserver observer;
	component.RegisterObserver(&observer);

	component.SendByGet("f|64|i|3|u|5|");
	ASSERT_TRUE(Pump(component, [&] { return peer.RequestCount() == 1; }));
	component.Cancel();
	// Gives a late callback for the cancelled request time to show itself.
	PumpFor(component, 50);
	EXPECT_TRUE(observer.events.empty());

	// The component is idle again and takes the next request on a fresh connection.
	component.SendByGet("f|2|i|3|u|5|");
	ASSERT_TRUE(Pump(component, [&] { return !observer.events.empty(); }));
	EXPECT_EQ(observer.events, std::vector<std::string>{"success 2 ok"});
}

TEST_F(WebComponentProtocol, SendWhileBusyEndsTheReplacedRequestWithoutCallback)
{
	OvrinTestPeer peer({{"hang", ""}, {"normal", "f|2|r|s|ok"}});
	ASSERT_TRUE(peer.Running());
	TestWebComponent component(peer.Url(), "7");
	RecordingObserver observer;
	component.RegisterObserver(&observer);

	component.SendByGet("f|64|i|3|u|5|");
	ASSERT_TRUE(Pump(component, [&] { return peer.RequestCount() == 1; }));
	// Sent without Cancel while request 64 is still open; the send itself has to drop the old one.
	component.SendByGet("f|2|i|3|u|5|");
	ASSERT_TRUE(Pump(component, [&] { return !observer.events.empty(); }));
	// The success may arrive first, so pumping goes on to catch a stray event from request 64.
	PumpFor(component, 50);
	EXPECT_EQ(observer.events, std::vector<std::string>{"success 2 ok"});
}

TEST_F(WebComponentProtocol, RefusedRequestsReportAFailureOrANetworkError)
{
	RecordingObserver observer;
	// No URL configured: the transport refuses, the next update reports it.
	TestWebComponent unconfigured("", "7");
	unconfigured.RegisterObserver(&observer);
	unconfigured.SendByGet("f|64|i|3|u|5|");
	EXPECT_TRUE(observer.events.empty());
	unconfigured.Update();
	EXPECT_EQ(observer.events, std::vector<std::string>{"network"});

	// A query longer than the copy allows goes nowhere and says so at once.
	observer.events.clear();
	// This component has a URL, so the failures below come from the requests themselves. They are
	// refused before any connection, and nothing needs to listen at the address.
	TestWebComponent component("http://127.0.0.1:9/x.php", "7");
	component.RegisterObserver(&observer);
	// 15 + 2000 + 1 = 2016 bytes, above the 1533 that still fit.
	component.SendByGet(("f|65|i|3|u|5|d|" + std::string(2000, 'z') + "|").c_str());
	// With no text to read a number from, the failure carries -1.
	component.SendByGet(nullptr);
	EXPECT_EQ(observer.events, (std::vector<std::string>{"failure 65 -100", "failure -1 -100"}));
	EXPECT_FALSE(component.IsBusy());
}

TEST_F(WebComponentProtocol, OnlineUiCopyEndsGetRequestsWithABarAndTimesOutPosts)
{
	OvrinTestPeer peer({{"normal", "f|73|r|s|4"}, {"normal", "f|73|r|s|4"}, {"hang", ""}});
	ASSERT_TRUE(peer.Running());
	// Written before the component is built, because its constructor takes no settings and the
	// getters are checked straight afterwards.
	WriteAppFile("oconf.bar", "GGI: 12\nOvrinURL: " + peer.Url() + "\nOVPHPVerNo: 9\n");
	UseTestClock(50);
	kestra::OvrinWebComponent component;
	KestraRecordingObserver observer;
	component.RegisterObserver(&observer);
	EXPECT_EQ(component.GetGGI(), 12u);
	EXPECT_EQ(component.GetHost(), peer.Host());
	EXPECT_EQ(component.GetPath(), "/ovrin/request.php");

	component.SendByGet("f|73|i|5|u|x");
	ASSERT_TRUE(Pump(component, [&] { return observer.events.size() == 1; }));
	// The same text as the GET above, which gains a closing bar on the wire; the POST must arrive
	// unchanged.
	component.SendByPost("f|73|i|5|u|x");
	ASSERT_TRUE(Pump(component, [&] { return observer.events.size() == 2; }));
	EXPECT_EQ(peer.Request(0)["request"], "f|73|i|5|u|x|");
	EXPECT_EQ(peer.Request(1)["request"], "f|73|i|5|u|x");
	EXPECT_EQ(peer.Request(1)["form:v"], "9");

	component.SendByPost("f|74|i|5|u|x");
	ASSERT_TRUE(Pump(component, [&] { return peer.RequestCount() == 3; }));
	SetClock(50 + OvrinWebComponent::kTimeoutMs + 1);
	component.Update();
	// The list still holds the two successes, so only the last entry is compared.
	EXPECT_EQ(observer.events.back(), "timeout 74");
}

TEST_F(WebComponentProtocol, OnlineUiCopyWithoutConfigurationReportsANetworkError)
{
	// No oconf.bar is written in this test, which leaves the URL empty. The send is refused, and
	// the next Update reports it.
	kestra::OvrinWebComponent component;
	KestraRecordingObserver observer;
	component.RegisterObserver(&observer);
	EXPECT_EQ(component.GetURL(), "");
	component.SendByGet("f|73|i|5|u|x");
	component.Update();
	EXPECT_EQ(observer.events, std::vector<std::string>{"network"});
}

// The game copy's query holds "b=" and at most 2045 encoded characters: a request of 1534 bytes needs 2046 and is
// refused at once as a bad argument; nothing goes out and nothing follows.
TEST_F(WebComponentProtocol, GetQueryLongerThanItsBufferIsRefused)
{
	// This answer is there to be left unused: had the request gone out, the count or an extra
	// event would show it.
	OvrinTestPeer peer({OvrinTestPeer::Answer{"normal", "f|64|r|s|ok"}});
	ASSERT_TRUE(peer.Running());
	TestWebComponent component(peer.Url(), "7");
	RecordingObserver observer;
	component.RegisterObserver(&observer);
	const std::string head = "f|64|i|3|u|";

	// The head is 11 bytes, so 1523 letters bring the request to 1534. That is 511 groups of
	// three, encoded as 2044 characters, and one byte over, which takes two more: 2046.
	component.SendByGet((head + std::string(1534 - head.size(), 'a')).c_str());
	EXPECT_EQ(observer.events, std::vector<std::string>{"failure 64 -100"});
	EXPECT_FALSE(component.IsBusy());
	PumpFor(component, 20);
	EXPECT_EQ(observer.events.size(), 1u);
	EXPECT_EQ(peer.RequestCount(), 0);
}
