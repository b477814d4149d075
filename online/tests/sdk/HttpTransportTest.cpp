// The HTTP transport over a real loopback socket: pieces sent per step, answer framing, broken connections.
#include "CZovoSocket.h"
#include "OvrinEdition.h"
#include "OvrinHttp.h"
#include "OvrinSocketFactory.h"
#include "OvrinTestPeer.h"
#include "OvrinTestSupport.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace
{
//! The platform socket, noting the size of every piece handed to Send.
class PieceRecordingSocket : public CZovoSocket
{
public:
	PieceRecordingSocket(OvrinEdition& edition, const char* host, uint16_t port, OvrinSocketObserver* observer,
	                     std::vector<int>& pieces)
		: CZovoSocket(edition, host, port, observer), m_pieces(pieces)
	{
	}
	int Send(const char* data, int length) override
	{
		m_pieces.push_back(length);
		return CZovoSocket::Send(data, length);
	}

private:
	std::vector<int>& m_pieces;
};

//! The platform socket, noting what its receives bring and whether the last look found more to read.
class ReceiveRecordingSocket : public CZovoSocket
{
public:
	using CZovoSocket::CZovoSocket;
	int Select(int flag) override
	{
		const int ready = CZovoSocket::Select(flag);
		if (!flag)
			lastLookReady = ready > 0;
		return ready;
	}
	int Recv(char* buffer, int length) override
	{
		const int received = CZovoSocket::Recv(buffer, length);
		if (received > 0)
			stepBytes += size_t(received);
		return received;
	}

	size_t stepBytes = 0;
	bool lastLookReady = false;
};

void runToEnd(OvrinHttp& http)
{
	for (int step = 0; step < 5000 && http.IsInProgress(); ++step)
	{
		http.UpdateRequest();
		usleep(1000);
	}
}
} // namespace

class HttpTransport : public OvrinSdkTest
{
protected:
	void SetUp() override
	{
		OvrinSdkTest::SetUp();
		OvrinSocketFactory::SetMaker([this](OvrinEdition& edition, const char* host, uint16_t port,
		                                    OvrinSocketObserver* observer) {
			return new PieceRecordingSocket(edition, host, port, observer, m_pieces);
		});
	}
	void TearDown() override
	{
		OvrinSocketFactory::SetMaker(nullptr);
		OvrinSdkTest::TearDown();
	}

	//! Runs one POST of exactly requestBytes through a transport of the edition; the pieces it went out in.
	std::vector<int> postPieces(OvrinEdition& edition, OvrinTestPeer& peer, int requestBytes)
	{
		OvrinHttp http(edition, peer.Host().c_str(), "7", "/ovrin/request.php");
		std::string body = "b=" + std::string(size_t(requestBytes), 'k');
		http.sendByPost(peer.Url().c_str(), body.c_str());
		body.resize(body.size() - size_t(http.GetRequestLength() - requestBytes));
		http.sendByPost(peer.Url().c_str(), body.c_str());
		EXPECT_EQ(http.GetRequestLength(), requestBytes);
		m_pieces.clear();
		runToEnd(http);
		EXPECT_FALSE(http.IsErrorOccurred());
		EXPECT_EQ(peer.Request(0)["form:b"], body.substr(2));
		return m_pieces;
	}

	std::vector<int> m_pieces;
};

TEST_F(HttpTransport, GameCopySendsA5000ByteRequestIn2048BytePieces)
{
	OvrinTestPeer peer({OvrinTestPeer::Answer{"normal", "f|77|r|s|"}});
	ASSERT_TRUE(peer.Running());
	EXPECT_EQ(postPieces(OvrinEdition::Game(), peer, 5000), (std::vector<int>{2048, 2048, 904}));
}

TEST_F(HttpTransport, OnlineUiCopySendsTheRequestWhole)
{
	OvrinTestPeer peer({OvrinTestPeer::Answer{"normal", "f|77|r|s|"}});
	ASSERT_TRUE(peer.Running());
	EXPECT_EQ(postPieces(OvrinEdition::Kestra(), peer, 5000), (std::vector<int>{5000}));
}

TEST_F(HttpTransport, AnswerFramingsAllDeliverTheBodyInBothCopies)
{
	// Header split over two reads, lower-case header names, bytes past the announced length on a connection the
	// server keeps open.
	const char* modes[] = {"split", "lower", "overlong", "normal"};
	const std::string body = "f|81|r|s|" + std::string(3000, 'p') + "|end";
	for (OvrinEdition* edition : {&OvrinEdition::Game(), &OvrinEdition::Kestra()})
	{
		for (const char* mode : modes)
		{
			OvrinTestPeer peer({OvrinTestPeer::Answer{mode, body}});
			ASSERT_TRUE(peer.Running());
			OvrinHttp http(*edition, peer.Host().c_str(), "7", "/ovrin/request.php");
			ASSERT_TRUE(http.sendByGet(peer.Url().c_str(), "b=x"));
			runToEnd(http);
			EXPECT_FALSE(http.IsErrorOccurred()) << edition->name << " " << mode;
			ASSERT_NE(http.GetResponse(), nullptr) << edition->name << " " << mode;
			EXPECT_EQ(std::string(http.GetResponse(), size_t(http.GetResponseLen())), body)
				<< edition->name << " " << mode;
		}
	}
}

// Answers that announce no length, in chunks or ended by the close: the game's copy waits for the close, which
// the socket reports as an error; the online UI's copy reads the missing length as 0, an empty answer.
TEST_F(HttpTransport, AnswersOfNoLengthGiveNoBody)
{
	const std::string body = "f|81|r|s|" + std::string(3000, 'p') + "|end";
	for (OvrinEdition* edition : {&OvrinEdition::Game(), &OvrinEdition::Kestra()})
	{
		for (const char* mode : {"chunked", "close"})
		{
			OvrinTestPeer peer({OvrinTestPeer::Answer{mode, body}});
			ASSERT_TRUE(peer.Running());
			OvrinHttp http(*edition, peer.Host().c_str(), "7", "/ovrin/request.php");
			ASSERT_TRUE(http.sendByGet(peer.Url().c_str(), "b=x"));
			runToEnd(http);
			ASSERT_FALSE(http.IsInProgress()) << edition->name << " " << mode;
			EXPECT_EQ(http.IsErrorOccurred(), edition == &OvrinEdition::Game()) << edition->name << " " << mode;
			EXPECT_EQ(http.GetResponseLen(), 0) << edition->name << " " << mode;
		}
	}
}

TEST_F(HttpTransport, BrokenExchangesAreNetworkErrors)
{
	// A connection dropped mid-body, an empty answer, an answer of no length that ends at the close (the
	// socket reports a close as an error), a redirect whose body reads as an answer, and nobody listening.
	OvrinTestPeer peer({OvrinTestPeer::Answer{"drop", "f|81|r|s|abc"}, OvrinTestPeer::Answer{"normal", ""},
	                    OvrinTestPeer::Answer{"close", "f|81|r|s|abc"}, OvrinTestPeer::Answer{"redirect", "f|81|r|s|abc"}});
	ASSERT_TRUE(peer.Running());
	for (std::string url : {peer.Url(), peer.Url(), peer.Url(), peer.Url(), std::string("http://127.0.0.1:1/x.php")})
	{
		TestWebComponent component(url, "7");
		RecordingObserver observer;
		component.RegisterObserver(&observer);
		component.SendByGet("f|81|i|3|u|5|");
		ASSERT_TRUE(Pump(component, [&] { return !observer.events.empty(); })) << url;
		EXPECT_EQ(observer.events, std::vector<std::string>{"network"}) << url;
	}
}

TEST_F(HttpTransport, RequestsThatDoNotFitTheirBuffersAreRefused)
{
	OvrinHttp http(OvrinEdition::Game(), "127.0.0.1:1", "7", "/x.php");
	EXPECT_FALSE(http.sendByGet("http://127.0.0.1:1/x.php", std::string(1024, 'q').c_str()));
	EXPECT_TRUE(http.IsErrorOccurred());
	EXPECT_FALSE(http.IsInProgress());
	EXPECT_FALSE(http.sendByPost(nullptr, "b=x"));
	int length = 4;
	EXPECT_FALSE(http.sendVideoByPost("http://127.0.0.1:1/x.php", std::string(1000, 'q').c_str(), "data", length, "v"));
	EXPECT_EQ(length, 4);
}

// The largest answer accepted (16 MB) over loopback: each step takes what the socket holds, ending only when a
// look finds nothing more or the step's bound is reached, and the answer arrives whole.
TEST_F(HttpTransport, EachStepTakesWhatTheSocketHoldsUpToABound)
{
	ReceiveRecordingSocket* socket = nullptr;
	OvrinSocketFactory::SetMaker([&](OvrinEdition& edition, const char* host, uint16_t port,
	                                 OvrinSocketObserver* observer) {
		socket = new ReceiveRecordingSocket(edition, host, port, observer);
		return socket;
	});
	const std::string body = "f|81|r|s|" + std::string(OvrinHttpResponse::kMaxBodyBytes - 9, 'p');
	OvrinTestPeer peer({OvrinTestPeer::Answer{"normal", body}});
	ASSERT_TRUE(peer.Running());
	OvrinHttp http(OvrinEdition::Game(), peer.Host().c_str(), "7", "/ovrin/request.php");
	ASSERT_TRUE(http.sendByGet(peer.Url().c_str(), "b=x"));
	ASSERT_NE(socket, nullptr);
	int cutShort = 0;
	for (int step = 0; step < 20000 && http.IsInProgress(); ++step)
	{
		// A step once the socket holds something, as after a frame's work; before the answer, a frame's time
		// for the connect worker.
		usleep(1000);
		for (int wait = 0; wait < 10000 && socket->GetState() == OvrinSocket::OVSOCKET_STATE_WAIT_RESPONSE &&
		                   socket->Select(0) <= 0;
		     ++wait)
			usleep(1000);
		socket->stepBytes = 0;
		http.UpdateRequest();
		EXPECT_LE(socket->stepBytes, OvrinSocket::kStepReceiveBytes);
		const bool boundReached = socket->stepBytes == OvrinSocket::kStepReceiveBytes;
		if (socket->GetState() == OvrinSocket::OVSOCKET_STATE_WAIT_RESPONSE && !boundReached &&
		    socket->lastLookReady)
			++cutShort;
	}
	EXPECT_EQ(cutShort, 0) << "steps that stopped reading while the socket held more";
	ASSERT_FALSE(http.IsErrorOccurred());
	EXPECT_EQ(http.GetResponseLen(), int(body.size()));
}
