// The socket state machine over a scripted platform: lookup limit, cancelling, and how requests end, the end of
// the stream among them.
#include "OvrinEdition.h"
#include "OvrinHost.h"
#include "OvrinSocket.h"
#include "OvrinSocketObserver.h"
#include "OvrinWebComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
//! A platform whose host never resolves unless told, and whose connection answers from a script.
class ScriptedSocket : public OvrinSocket, public OvrinSocketObserver
{
public:
	explicit ScriptedSocket(OvrinEdition& edition) : OvrinSocket(edition, "service", 80, this) {}

	bool resolves = false;
	std::string answer;
	//! Once the answer is read: true leaves the connection open with nothing more to read, false ends the stream.
	bool staysOpen = false;
	bool closed = false;
	bool delivered = false;
	std::string body;

	bool GetHostByName(const char*) override { return resolves; }
	bool CreateSocket() override { return true; }
	bool Connect() override
	{
		m_connectState = CONNECT_DONE;
		return true;
	}
	bool CloseSocket() override { return closed = true; }
	int Select(int flag) override { return flag || !staysOpen || m_answered < answer.size() ? 1 : 0; }
	int Send(const char*, int length) override { return length; }
	int Recv(char* buffer, int length) override
	{
		int n = std::min(length, int(answer.size() - m_answered));
		answer.copy(buffer, size_t(n), m_answered);
		m_answered += size_t(n);
		return n;
	}

	const char* GetRequestData() override { return "GET / HTTP/1.1\r\n\r\n"; }
	int GetRequestLength() override { return 18; }
	void SetResponseData(const char* data, int length) override
	{
		delivered = true;
		body.assign(data, size_t(length));
	}

private:
	size_t m_answered = 0;
};

class SocketStateMachine : public ::testing::Test
{
protected:
	void SetUp() override { OvrinHost::SetClock([this] { return m_now; }); }
	void TearDown() override { OvrinHost::Reset(); }
	uint32_t m_now = 0xFFFFE000u;
};
} // namespace

TEST_F(SocketStateMachine, UnresolvedHostFailsAtTheLookupLimit)
{
	ScriptedSocket socket(OvrinEdition::Game());
	uint32_t start = m_now;
	socket.Start();
	m_now = start + OvrinSocket::kLookupLimitMs - 1;
	socket.Run();
	EXPECT_EQ(socket.GetState(), OvrinSocket::OVSOCKET_STATE_START_CONNECT);
	m_now = start + OvrinSocket::kLookupLimitMs;
	socket.Run();
	EXPECT_EQ(socket.GetState(), OvrinSocket::OVSOCKET_STATE_ERROR);
	EXPECT_TRUE(socket.IsErrorOccurred());
}

TEST_F(SocketStateMachine, AnswerRunsThroughEveryStateToDone)
{
	ScriptedSocket socket(OvrinEdition::Kestra());
	socket.resolves = true;
	socket.answer = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nf|1";
	socket.Start();
	const OvrinSocket::EState expected[] = {
		OvrinSocket::OVSOCKET_STATE_CONNECTING, OvrinSocket::OVSOCKET_STATE_SEND_REQUEST,
		OvrinSocket::OVSOCKET_STATE_WAIT_RESPONSE, OvrinSocket::OVSOCKET_STATE_CLOSE_CONNECTION,
		OvrinSocket::OVSOCKET_STATE_DONE};
	for (OvrinSocket::EState state : expected)
	{
		socket.Run();
		EXPECT_EQ(socket.GetState(), state);
	}
	EXPECT_EQ(socket.body, "f|1");
	EXPECT_TRUE(socket.closed);
	EXPECT_FALSE(socket.IsInProgress());
}

// Cancel stops a request in states 1 to 5 and closes its connection; idle, done (6) or failed (7) it changes
// nothing and closes nothing.
TEST_F(SocketStateMachine, CancelStopsOnlyARunningRequest)
{
	const struct
	{
		OvrinSocket::EState state;
		bool cancels;
	} cases[] = {{OvrinSocket::OVSOCKET_STATE_IDLE, false},
	             {OvrinSocket::OVSOCKET_STATE_START_CONNECT, true},
	             {OvrinSocket::OVSOCKET_STATE_CONNECTING, true},
	             {OvrinSocket::OVSOCKET_STATE_SEND_REQUEST, true},
	             {OvrinSocket::OVSOCKET_STATE_WAIT_RESPONSE, true},
	             {OvrinSocket::OVSOCKET_STATE_CLOSE_CONNECTION, true},
	             {OvrinSocket::OVSOCKET_STATE_DONE, false},
	             {OvrinSocket::OVSOCKET_STATE_ERROR, false}};
	for (const auto& c : cases)
	{
		ScriptedSocket socket(OvrinEdition::Game());
		socket.answer = "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nf|1";
		socket.resolves = c.state != OvrinSocket::OVSOCKET_STATE_ERROR;
		if (c.state != OvrinSocket::OVSOCKET_STATE_IDLE)
			socket.Start();
		if (c.state == OvrinSocket::OVSOCKET_STATE_ERROR)
			m_now += OvrinSocket::kLookupLimitMs;
		// From state 1 each step moves one state on.
		for (int step = 1; step < c.state && socket.GetState() != c.state; ++step)
			socket.Run();
		ASSERT_EQ(socket.GetState(), c.state);
		socket.closed = false;
		socket.Cancel();
		EXPECT_EQ(socket.GetState(), c.cancels ? OvrinSocket::OVSOCKET_STATE_CANCELLED : c.state) << c.state;
		EXPECT_EQ(socket.closed, c.cancels) << c.state;
		EXPECT_FALSE(socket.IsErrorOccurred() && c.cancels) << c.state;
	}
}

// How the end of the stream ends a request: in the game's copy an answer of no announced length ends there, its
// body decoded as chunks, and the connection is not closed again; an answer cut before its announced length
// fails. The online UI's copy reads a missing length as 0 and takes the end of the stream as an error.
TEST_F(SocketStateMachine, TheEndOfTheStreamEndsOnlyAnAnswerOfNoLengthInTheGameCopy)
{
	const struct
	{
		OvrinEdition* edition;
		const char* answer;
		OvrinSocket::EState end;
		const char* body;
		bool closed;
	} cases[] = {
		{&OvrinEdition::Game(), "HTTP/1.1 200 OK\r\n\r\n3\r\nf|8\r\n1\r\n1\r\n0\r\n\r\n", OvrinSocket::OVSOCKET_STATE_DONE,
		 "f|81", false},
		{&OvrinEdition::Game(), "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nf|81|r|s|", OvrinSocket::OVSOCKET_STATE_DONE,
		 "", false},
		{&OvrinEdition::Game(), "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\nf|81|r|s|", OvrinSocket::OVSOCKET_STATE_ERROR,
		 nullptr, true},
		{&OvrinEdition::Game(), "HTTP/1.1 200", OvrinSocket::OVSOCKET_STATE_DONE, "", false},
		{&OvrinEdition::Kestra(), "HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\nf|81|r|s|",
		 OvrinSocket::OVSOCKET_STATE_ERROR, nullptr, true},
		{&OvrinEdition::Kestra(), "HTTP/1.1 200", OvrinSocket::OVSOCKET_STATE_ERROR, nullptr, true},
		{&OvrinEdition::Kestra(), "HTTP/1.1 200 OK\r\n\r\n3\r\nf|8\r\n0\r\n\r\n", OvrinSocket::OVSOCKET_STATE_DONE, "",
		 true},
	};
	for (const auto& c : cases)
	{
		ScriptedSocket socket(*c.edition);
		socket.resolves = true;
		socket.answer = c.answer;
		socket.Start();
		for (int step = 0; step < 10 && socket.IsInProgress(); ++step)
			socket.Run();
		EXPECT_EQ(socket.GetState(), c.end) << c.edition->name << " " << c.answer;
		EXPECT_EQ(socket.delivered, c.body != nullptr) << c.edition->name << " " << c.answer;
		if (c.body)
		{
			EXPECT_EQ(socket.body, c.body) << c.edition->name << " " << c.answer;
		}
		EXPECT_EQ(socket.closed, c.closed) << c.edition->name << " " << c.answer;
	}
}

// A socket that already holds the largest answer accepted (16 MB) hands it over in the steps the step's bound
// needs: a few dozen frames, well within the web component's time-out even at 30 frames a second.
TEST_F(SocketStateMachine, TheLargestAnswerHeldTakesAFewDozenSteps)
{
	ScriptedSocket socket(OvrinEdition::Game());
	socket.resolves = true;
	const size_t bodyBytes = OvrinHttpResponse::kMaxBodyBytes;
	socket.answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bodyBytes) + "\r\n\r\n" +
	                std::string(bodyBytes, 'p');
	socket.Start();
	int steps = 0;
	for (; steps < 20000 && socket.IsInProgress(); ++steps)
		socket.Run();
	EXPECT_EQ(socket.GetState(), OvrinSocket::OVSOCKET_STATE_DONE);
	EXPECT_EQ(socket.body.size(), bodyBytes);
	// Lookup, connect, send and close, then one step per bound's worth of bytes (the header makes one more).
	EXPECT_LE(steps, 4 + int(bodyBytes / OvrinSocket::kStepReceiveBytes) + 1);
	const uint32_t frameMs = 33;
	EXPECT_LT(uint32_t(steps) * frameMs, OvrinWebComponent::kTimeoutMs / 4);
}
