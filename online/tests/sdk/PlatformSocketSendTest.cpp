// The platform socket's sends against loopback peers that read slowly or not at all: the steps always return,
// a peer that stops reading loses the request, and one that reads slowly gets every byte in order.
#include "CZovoSocket.h"
#include "OvrinEdition.h"
#include "OvrinHttp.h"
#include "OvrinSocketFactory.h"
#include "OvrinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
//! A listening socket on 127.0.0.1. A small receive buffer keeps what fits in the kernel, while nobody reads,
//! to little more than the client's own send buffer; 0 leaves the system's.
class LoopbackListener
{
public:
	explicit LoopbackListener(int receiveBuffer)
	{
		m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
		if (receiveBuffer > 0)
			setsockopt(m_socket, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof address;
		if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_socket, 1) != 0 ||
		    getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
			return;
		m_port = ntohs(address.sin_port);
	}
	~LoopbackListener()
	{
		if (m_connection >= 0)
			::close(m_connection);
		::close(m_socket);
	}

	bool Listening() const { return m_port != 0; }
	std::string Host() const { return "127.0.0.1:" + std::to_string(m_port); }
	std::string Url() const { return "http://" + Host() + "/ovrin/request.php"; }
	//! The client's connection once it has come (asked without waiting): its descriptor, or -1.
	int Connection()
	{
		if (m_connection < 0)
			m_connection = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
		return m_connection;
	}
	//! Closes the connection with what it holds unread, which resets it: a send blocked on it returns.
	void Reset()
	{
		if (Connection() >= 0)
			::close(m_connection);
		m_connection = -1;
	}

private:
	int m_socket = -1;
	int m_connection = -1;
	uint16_t m_port = 0;
};

//! Bytes of a request body: no NUL, and a pattern whose period fits no piece or read size, so that a lost,
//! repeated or reordered piece shows.
std::string patternedBody(size_t length)
{
	std::string body = "b=";
	for (size_t i = 0; body.size() < length; ++i)
		body += char('a' + (i * 7 + i / 4099) % 26);
	return body;
}

//! Steps transports of both copies: the game's sends its request in 2048-byte pieces, the online UI's whole.
class PlatformSocketSend : public OvrinSdkTest, public ::testing::WithParamInterface<bool>
{
protected:
	void SetUp() override
	{
		OvrinSdkTest::SetUp();
		OvrinSocketFactory::SetMaker([this](OvrinEdition& edition, const char* host, uint16_t port,
		                                    OvrinSocketObserver* observer) {
			m_socket = new CZovoSocket(edition, host, port, observer);
			return m_socket;
		});
	}
	void TearDown() override
	{
		OvrinSocketFactory::SetMaker(nullptr);
		OvrinSdkTest::TearDown();
	}
	//! A transport of the row's copy with a POST of a patterned body of bodyBytes to peer started.
	std::unique_ptr<OvrinHttp> startPost(const LoopbackListener& peer, size_t bodyBytes)
	{
		OvrinEdition& edition = GetParam() ? OvrinEdition::Game() : OvrinEdition::Kestra();
		auto http = std::make_unique<OvrinHttp>(edition, peer.Host().c_str(), "7", "/ovrin/request.php");
		EXPECT_TRUE(http->sendByPost(peer.Url().c_str(), patternedBody(bodyBytes).c_str()));
		return http;
	}

	CZovoSocket* m_socket = nullptr;
};

//! Connecting, a step waits a little for the connect worker; sending, a step is all the client does.
void stepOnce(OvrinHttp& http, const CZovoSocket& socket)
{
	if (socket.GetState() < OvrinSocket::OVSOCKET_STATE_SEND_REQUEST)
		usleep(200);
	http.UpdateRequest();
}
} // namespace

TEST_P(PlatformSocketSend, APeerThatStopsReadingLosesTheRequestAndNoStepBlocks)
{
	LoopbackListener peer(4096);
	ASSERT_TRUE(peer.Listening());
	// Far more than the kernel's buffers on both sides and the client's queue hold together.
	std::unique_ptr<OvrinHttp> transport = startPost(peer, 16 * 1024 * 1024);
	OvrinHttp& http = *transport;
	ASSERT_NE(m_socket, nullptr);
	const int sendSteps = http.GetRequestLength() / 2048;

	// The client steps on a thread of its own, so that a step that blocks is seen and ended, not waited for.
	std::atomic<int> stepsWhileSending{0};
	std::atomic<bool> finished{false};
	std::thread client([&] {
		for (int step = 0; step < 100000 && http.IsInProgress(); ++step)
		{
			stepOnce(http, *m_socket);
			if (m_socket->GetState() >= OvrinSocket::OVSOCKET_STATE_SEND_REQUEST)
				++stepsWhileSending;
		}
		finished = true;
	});
	for (int look = 0; look < 30000 && !finished; ++look)
	{
		peer.Connection();
		usleep(1000);
	}
	const bool returned = finished;
	if (!returned)
		peer.Reset();
	client.join();

	ASSERT_TRUE(returned) << "a step held the client in a send for good";
	EXPECT_TRUE(http.IsErrorOccurred()) << "state " << m_socket->GetState();
	EXPECT_LT(stepsWhileSending, sendSteps) << "the loss comes before the whole request could have gone out";
	EXPECT_GE(peer.Connection(), 0) << "the request reached the peer, which read none of it";
}

TEST_P(PlatformSocketSend, APeerThatReadsSlowlyGetsEveryByteInOrder)
{
	LoopbackListener peer(0);
	ASSERT_TRUE(peer.Listening());
	std::unique_ptr<OvrinHttp> transport = startPost(peer, 8 * 1024 * 1024);
	OvrinHttp& http = *transport;
	ASSERT_NE(m_socket, nullptr);
	const std::string request(http.GetRequestData(), size_t(http.GetRequestLength()));

	// The peer starts reading once the kernel holds all it can and bytes wait in the client's queue; it then
	// reads the request in small pieces with a pause after each, and answers it.
	std::string received;
	std::atomic<bool> startReading{false};
	std::atomic<bool> peerDone{false};
	std::atomic<int> readerConnection{-1};
	std::thread reader([&] {
		for (int look = 0; look < 20000 && !startReading; ++look)
			usleep(500);
		const int connection = peer.Connection();
		readerConnection = connection;
		char piece[1000];
		while (connection >= 0 && received.size() < request.size())
		{
			const ssize_t got = ::recv(connection, piece, sizeof piece, 0);
			if (got <= 0)
				break;
			received.append(piece, size_t(got));
			usleep(20);
		}
		const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nf|66|r|s|";
		if (connection >= 0)
			::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
		peerDone = true;
	});
	size_t mostQueued = 0;
	for (int step = 0; step < 100000 && http.IsInProgress(); ++step)
	{
		// With the queue over half full, a frame lasts until the peer has read some more and the socket has
		// taken it: the peer is slow, but on the whole keeps up.
		for (int wait = 0; wait < 20000 && m_socket->Queued() > OvrinSendQueue::kMaxQueuedBytes / 2 && !peerDone;
		     ++wait)
		{
			usleep(100);
			ASSERT_TRUE(m_socket->FlushSend());
		}
		stepOnce(http, *m_socket);
		mostQueued = std::max(mostQueued, m_socket->Queued());
		if (mostQueued > 0)
			startReading = true;
		if (m_socket->GetState() == OvrinSocket::OVSOCKET_STATE_WAIT_RESPONSE)
			usleep(100);
	}
	// A reader still waiting for bytes that never come is woken.
	startReading = true;
	if (readerConnection >= 0)
		shutdown(readerConnection, SHUT_RDWR);
	reader.join();

	EXPECT_FALSE(http.IsErrorOccurred());
	EXPECT_GT(mostQueued, 0u) << "the kernel took everything at once: the queue was not tried";
	ASSERT_EQ(received.size(), request.size());
	EXPECT_TRUE(received == request) << "bytes lost or reordered from byte "
	                                 << std::mismatch(received.begin(), received.end(), request.begin()).first -
	                                        received.begin();
	ASSERT_NE(http.GetResponse(), nullptr);
	EXPECT_STREQ(http.GetResponse(), "f|66|r|s|");
}

// A peer that reads nothing for fewer steps than a stalled queue may wait (a slow link's round trip) and then
// reads on keeps the request: it gets every byte and answers. One step more without a byte taken loses it.
TEST_P(PlatformSocketSend, APeerThatPausesForFewerStepsThanTheStallBoundKeepsTheRequest)
{
	for (const bool pauseTooLong : {false, true})
	{
		LoopbackListener peer(4096);
		ASSERT_TRUE(peer.Listening());
		// More than the kernel's buffers on both sides hold.
		std::unique_ptr<OvrinHttp> transport = startPost(peer, 16 * 1024 * 1024);
		OvrinHttp& http = *transport;
		ASSERT_NE(m_socket, nullptr);
		const std::string request(http.GetRequestData(), size_t(http.GetRequestLength()));
		// Steps until the queue is full: from there on every step waits on the peer.
		int step = 0;
		for (; step < 100000 && http.IsInProgress() && m_socket->Queued() < OvrinSendQueue::kMaxQueuedBytes; ++step)
		{
			peer.Connection();
			stepOnce(http, *m_socket);
		}
		ASSERT_EQ(m_socket->Queued(), OvrinSendQueue::kMaxQueuedBytes);
		for (int pause = 0; pause < CZovoSocket::kMaxStalledSendSteps + (pauseTooLong ? 1 : -1); ++pause)
			stepOnce(http, *m_socket);
		EXPECT_EQ(http.IsErrorOccurred(), pauseTooLong) << "paused for " << (pauseTooLong ? "too many" : "fewer") << " steps";
		if (pauseTooLong)
			continue;
		std::string received;
		char piece[65536];
		for (; step < 100000 && http.IsInProgress(); ++step)
		{
			ssize_t got;
			while ((got = ::recv(peer.Connection(), piece, sizeof piece, MSG_DONTWAIT)) > 0)
				received.append(piece, size_t(got));
			if (received.size() == request.size())
			{
				const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nf|66|r|s|";
				::send(peer.Connection(), answer.data(), answer.size(), MSG_NOSIGNAL);
				received += '.'; // answered once
			}
			stepOnce(http, *m_socket);
		}
		EXPECT_FALSE(http.IsErrorOccurred());
		EXPECT_TRUE(received == request + ".") << received.size() << " of " << request.size() << " bytes";
		ASSERT_NE(http.GetResponse(), nullptr);
		EXPECT_STREQ(http.GetResponse(), "f|66|r|s|");
	}
}

INSTANTIATE_TEST_SUITE_P(BothCopies, PlatformSocketSend, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Game" : "OnlineUi"; });
