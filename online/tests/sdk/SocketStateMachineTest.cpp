// The socket state machine over a scripted platform: lookup limit, cancelling, and how requests end.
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
	bool closed = false;
	std::string body;

	bool GetHostByName(const char*) override { return resolves; }
	bool CreateSocket() override { return true; }
	bool Connect() override
	{
		m_connectState = CONNECT_DONE;
		return true;
	}
	bool CloseSocket() override { return closed = true; }
	int Select(int) override { return 1; }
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
	void SetResponseData(const char* data, int length) override { body.assign(data, size_t(length)); }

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

TEST_F(SocketStateMachine, CancelStopsOnlyARunningRequest)
{
	ScriptedSocket socket(OvrinEdition::Game());
	socket.Cancel();
	EXPECT_EQ(socket.GetState(), OvrinSocket::OVSOCKET_STATE_IDLE);
	socket.Start();
	socket.Cancel();
	EXPECT_EQ(socket.GetState(), OvrinSocket::OVSOCKET_STATE_CANCELLED);
	EXPECT_TRUE(socket.closed);
	EXPECT_FALSE(socket.IsErrorOccurred());

	socket.Start();
	m_now += OvrinSocket::kLookupLimitMs;
	socket.Run();
	ASSERT_EQ(socket.GetState(), OvrinSocket::OVSOCKET_STATE_ERROR);
	socket.Cancel();
	EXPECT_EQ(socket.GetState(), OvrinSocket::OVSOCKET_STATE_ERROR);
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
