// The platform socket's datagrams, broadcast, names and connecting by name, against python3 peers on loopback.
#include "CZovoSocket.h"
#include "OvrinEdition.h"
#include "OvrinTestSupport.h"
#include "silent_name_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
// udp: answers one datagram with its bytes reversed and "!", then prints what came (in hex) and from which port.
// tcp: accepts one connection and writes "hi". info: prints this machine's name and its address.
const char* const kPeer = R"(
import socket, sys
mode = sys.argv[1]
if mode == "info":
    name = socket.gethostname()
    print(name)
    print(socket.gethostbyname(name))
    sys.exit(0)
kind = socket.SOCK_DGRAM if mode == "udp" else socket.SOCK_STREAM
s = socket.socket(socket.AF_INET, kind)
s.bind(("127.0.0.1", 0))
s.settimeout(10)
if mode != "udp":
    s.listen(1)  # before the port is told, so a connection cannot come before the listening starts
print(s.getsockname()[1], flush=True)
if mode == "udp":
    data, sender = s.recvfrom(4096)
    s.sendto(data[::-1] + b"!", sender)
    print(data.hex())
    print(sender[1])
else:
    c, _ = s.accept()
    c.sendall(b"hi")
    c.close()
)";

//! A python3 peer of one mode, reading its lines as they come.
class Peer
{
public:
	explicit Peer(const char* mode)
	{
		// The shell gets the whole script inside single quotes, so kPeer must not contain a single
		// quote, not even in a Python comment.
		std::string command = "python3 -c '" + std::string(kPeer) + "' " + mode;
		m_pipe = popen(command.c_str(), "r");
	}
	~Peer()
	{
		// pclose waits for the script to exit. Its ten-second socket timeout ends it even when a
		// test fails before sending or connecting.
		if (m_pipe)
			pclose(m_pipe);
	}
	std::string Line()
	{
		char text[512];
		// Blocks until the peer prints a line or ends. The end gives "", on which the std::stoi of
		// a caller that expects a port throws.
		if (!m_pipe || !std::fgets(text, sizeof text, m_pipe))
			return "";
		std::string line(text);
		while (!line.empty() && line.back() == '\n')
			line.pop_back();
		return line;
	}

private:
	FILE* m_pipe = nullptr;
};

//! Receives on a UDP socket until a datagram comes or two seconds pass.
int receiveSoon(CZovoSocket& socket, char* buffer, int length)
{
	// RecvFrom gives a negative result while nothing waits, so 2000 tries a millisecond apart make
	// the two seconds.
	for (int i = 0; i < 2000; ++i)
	{
		int received = socket.RecvFrom(buffer, length);
		if (received >= 0)
			return received;
		usleep(1000);
	}
	return -1;
}
} // namespace

// Adds nothing to the base fixture, but gives these tests their own suite name with the socket
// layers of both copies started.
class PlatformSocket : public OvrinSdkTest
{
};

TEST_F(PlatformSocket, DatagramGoesOutAndTheAnswerComesBackFromItsSender)
{
	Peer peer("udp");
	int peerPort = std::stoi(peer.Line());
	CZovoSocket socket(OvrinEdition::Game(), nullptr, 0, nullptr);
	ASSERT_TRUE(socket.CreateUdpSocket());
	ASSERT_NE(socket.GetSocketPort(), 0);
	char buffer[64];
	EXPECT_EQ(socket.RecvFrom(buffer, sizeof buffer), -1) << "nothing is waiting yet";

	// The length is passed explicitly because of the NUL in the middle: five bytes, 61 62 00 63 64
	// in hex, must all arrive.
	EXPECT_EQ(socket.SendTo("ab\0cd", 5, "127.0.0.1", peerPort), 5);
	EXPECT_EQ(peer.Line(), "6162006364");
	// The peer's second line is the port it saw as sender, which must be the one the socket
	// reports for itself.
	EXPECT_EQ(std::stoi(peer.Line()), socket.GetSocketPort());

	// The answer is six bytes; a buffer of four takes its first four.
	ASSERT_EQ(receiveSoon(socket, buffer, 4), 4);
	// The full answer is d, c, NUL, b, a, "!". Both strings are built with a length, since a plain
	// C string would end at the NUL.
	EXPECT_EQ(std::string(buffer, 4), std::string("dc\0b", 4));
	// Sixteen characters hold the longest dotted address, 15 characters, and its NUL.
	char sender[16];
	EXPECT_STREQ(CZovoSocket::getStringIP(socket.getRevcIP().host, sender), "127.0.0.1");
	IPaddress from = socket.getRevcIP();
	// The port is kept in network byte order, so it is read through SDLNet_Read16 before it is
	// compared.
	EXPECT_EQ(SDLNet_Read16(&from.port), peerPort);
}

TEST_F(PlatformSocket, BroadcastGoesToTheBroadcastAddressOnThePort)
{
	Peer peer("udp");
	int peerPort = std::stoi(peer.Line());
	CZovoSocket socket(OvrinEdition::Kestra(), nullptr, 0, nullptr);
	ASSERT_TRUE(socket.CreateUdpSocket());
	// Tests may only reach loopback, so the broadcast host is set to it.
	ASSERT_TRUE(socket.SetBroadcastAddress("127.0.0.1"));
	EXPECT_EQ(socket.SendBroadcast("hello", 5, peerPort), 5);
	EXPECT_EQ(peer.Line(), "68656c6c6f");
	char buffer[16];
	// Six bytes are the five of "hello" reversed and the "!" the peer adds.
	EXPECT_EQ(receiveSoon(socket, buffer, sizeof buffer), 6);
	EXPECT_EQ(std::string(buffer, 6), "olleh!");
}

TEST_F(PlatformSocket, TcpSocketRefusesDatagramsAndBadAddressesFail)
{
	CZovoSocket socket(OvrinEdition::Game(), nullptr, 0, nullptr);
	char buffer[8];
	// A socket that is not in datagram mode answers 0, which differs from the -1 that a bad
	// address gives further down.
	EXPECT_EQ(socket.SendTo("x", 1, "127.0.0.1", 9), 0);
	EXPECT_EQ(socket.SendBroadcast("x", 1, 9), 0);
	EXPECT_EQ(socket.RecvFrom(buffer, sizeof buffer), 0);
	EXPECT_EQ(socket.Recv(buffer, sizeof buffer), 0) << "no connection";
	EXPECT_FALSE(socket.SetBroadcastAddress("300.1.1.1"));

	ASSERT_TRUE(socket.CreateUdpSocket());
	EXPECT_FALSE(socket.IsTcp());
	// One case each for too few parts, too many parts, a part above 255, parts that are no
	// numbers, and no text at all.
	const char* bad[] = {"127.0.0", "127.0.0.1.5", "256.0.0.1", "a.b.c.d", ""};
	for (const char* address : bad)
		EXPECT_EQ(socket.SendTo("x", 1, address, 9), -1) << address;
	// 70000 does not fit 16 bits; cut down to them it would quietly become port 4464.
	EXPECT_EQ(socket.SendTo("x", 1, "127.0.0.1", 70000), -1);
	// The same object changes back to TCP, after which a datagram is refused with 0 again instead
	// of failing with -1.
	ASSERT_TRUE(socket.CreateTcpSocket());
	EXPECT_TRUE(socket.IsTcp());
	EXPECT_EQ(socket.SendTo("x", 1, "127.0.0.1", 9), 0);
}

TEST_F(PlatformSocket, AddressTextsAndNames)
{
	// The first part of the address sits in the lowest byte: 127 is 0x7F and the final 1 is the
	// top byte. Likewise 10, 20, 30, 40 are 0x0A, 0x14, 0x1E, 0x28, read from the low end up.
	EXPECT_EQ(CZovoSocket::getIpFromString("127.0.0.1"), 0x0100007Fu);
	EXPECT_EQ(CZovoSocket::getIpFromString("10.20.30.40"), 0x281E140Au);
	char text[16];
	EXPECT_STREQ(CZovoSocket::getStringIP(0x281E140Au, text), "10.20.30.40");

	IPaddress address;
	ASSERT_EQ(CZovoSocket::ResolveHost("localhost", 8080, &address), 1);
	EXPECT_EQ(address.host, 0x0100007Fu);
	EXPECT_EQ(SDLNet_Read16(&address.port), 8080);
	// One character over the longest name the host cache takes, so the lookup must fail whatever a
	// name server would say.
	std::string overlong(OvrinHostCache::kMaxNameChars + 1, 'a');
	EXPECT_EQ(CZovoSocket::ResolveHost(overlong.c_str(), 80, &address), 0);
	EXPECT_EQ(CZovoSocket::ResolveHost(nullptr, 80, &address), 0);

	CZovoSocket socket(OvrinEdition::Game(), nullptr, 80, nullptr);
	// TransToIp replaces the name in place, so the buffer must be writable and have room for a
	// dotted address.
	char name[32] = "localhost";
	socket.TransToIp(name);
	EXPECT_STREQ(name, "127.0.0.1");
	EXPECT_EQ(OvrinEdition::Game().hosts.Count(), 1) << "the name went into the cache";
	char empty[16] = "";
	socket.TransToIp(empty);
	EXPECT_STREQ(empty, "");

	// Python's own view of the machine's name and address serves as an independent reference for
	// the socket's answers.
	Peer info("info");
	std::string hostName = info.Line();
	std::string hostAddress = info.Line();
	char* ownName = nullptr;
	socket.GetHostName(&ownName);
	// The caller owns the returned array; it is wrapped before the assertion so that an early
	// return still frees it.
	std::unique_ptr<char[]> owned(ownName);
	ASSERT_NE(ownName, nullptr);
	// Comparing with a std::string compares the characters, not the pointers.
	EXPECT_EQ(ownName, hostName);
	char local[16] = "";
	EXPECT_EQ(socket.GetLocalIP(local), 1);
	EXPECT_EQ(local, hostAddress);
}

TEST_F(PlatformSocket, BindTakesTheNameAndPort)
{
	CZovoSocket socket(OvrinEdition::Kestra(), nullptr, 0, nullptr);
	EXPECT_TRUE(socket.Bind("localhost", 4321));
	EXPECT_EQ(socket.GetSocketPort(), 4321);
	std::string overlong(OvrinHostCache::kMaxNameChars + 1, 'a');
	EXPECT_FALSE(socket.Bind(overlong.c_str(), 4322));
}

TEST_F(PlatformSocket, ConnectByNameReachesTheServer)
{
	Peer peer("tcp");
	int port = std::stoi(peer.Line());
	CZovoSocket socket(OvrinEdition::Game(), nullptr, uint16_t(port), nullptr);
	bool connected = false;
	// ConnectByName returns false while the lookup or the connection is still under way, so it is
	// called again for some three seconds.
	for (int i = 0; i < 3000 && !connected; ++i)
	{
		connected = socket.ConnectByName("localhost");
		if (!connected)
			usleep(1000);
	}
	ASSERT_TRUE(connected);
	EXPECT_TRUE(socket.ConnectByName("localhost")) << "stays connected";
	char buffer[8] = {};
	int received = 0;
	for (int i = 0; i < 2000 && received <= 0; ++i)
	{
		// Select(0) asks without waiting whether there is something to receive, and the sleep in
		// the other branch paces the loop.
		if (socket.Select(0) > 0)
			received = socket.Recv(buffer, sizeof buffer);
		else
			usleep(1000);
	}
	// An error leaves received negative, which must not become a huge size_t length; it compares
	// as empty text instead.
	EXPECT_EQ(std::string(buffer, size_t(received > 0 ? received : 0)), "hi");
	// The peer closed after writing: the next receive is an error, not 0.
	int afterClose = 0;
	// 0 stands for nothing seen yet, so the loop goes on until Recv reports the closed connection.
	for (int i = 0; i < 2000 && afterClose == 0; ++i)
	{
		if (socket.Select(0) > 0)
			afterClose = socket.Recv(buffer, sizeof buffer);
		else
			usleep(1000);
	}
	EXPECT_EQ(afterClose, -1);
}

TEST_F(PlatformSocket, ConnectByNameGivesUpOnAnUnresolvedNameAfterTenSeconds)
{
	// The clock starts 296 ms before the 32-bit counter wraps at 4294967296, so the ten seconds
	// run across the wrap.
	UseTestClock(4294967000u);
	CZovoSocket socket(OvrinEdition::Game(), nullptr, 80, nullptr);
	// A name too long to be resolved keeps the wait going without a name server.
	std::string overlong(OvrinHostCache::kMaxNameChars + 1, 'a');
	EXPECT_FALSE(socket.ConnectByName(overlong.c_str()));
	// The sum wraps to 9703, yet the unsigned difference from the start is still 9999, one
	// millisecond short of the limit.
	SetClock(4294967000u + 9999);
	EXPECT_FALSE(socket.ConnectByName(overlong.c_str()));
	EXPECT_FALSE(socket.IsErrorOccurred());
	// At exactly 10000 ms the socket must report the error, so the limit itself counts as too
	// late.
	SetClock(4294967000u + 10000);
	EXPECT_FALSE(socket.ConnectByName(overlong.c_str()));
	EXPECT_TRUE(socket.IsErrorOccurred());
}

TEST_F(PlatformSocket, ANameTheNameServerNeverAnswersIsLookedUpWithoutBlockingTheCaller)
{
	SilentNameServer server;
	ASSERT_NE(server.port(), 0);
	// A lookup on the caller's thread would wait 30 s five times over before giving up.
	setenv("SKATE_NAME_SERVER", server.setting().c_str(), 1);
	setenv("RES_OPTIONS", "timeout:30 attempts:5", 1);
	// The calls run on a thread of their own, so that a lookup that blocks shows up in the timed
	// wait below instead of hanging the test.
	auto caller = std::async(std::launch::async, [&server] {
		CZovoSocket socket(OvrinEdition::Game(), "never.answers.example", 80, nullptr);
		bool known = false;
		// Repeated polling must neither block nor report the name as known; once known is true,
		// the || skips further calls.
		for (int i = 0; i < 100; ++i)
			known = known || socket.GetHostByName("never.answers.example");
		const std::string question = server.question(10000);
		// Asked again after the question was awaited, since an outstanding lookup must still not
		// count as an answer.
		known = known || socket.GetHostByName("never.answers.example");
		return std::make_pair(known, question);
	});
	// Twenty seconds is less than the 30 of a single resolver try, so a lookup made on the calling
	// thread cannot finish in time and pass.
	const bool returned = caller.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
	// Cleared before the first assertion that can leave the test, so that later tests do not
	// inherit these resolver settings.
	unsetenv("SKATE_NAME_SERVER");
	unsetenv("RES_OPTIONS");
	// The future from std::async waits for its task when destroyed, so a failing assertion would
	// hang here if the lookup were not released first.
	if (!returned)
		server.close(); // ends the held lookup, so that the caller can be collected
	ASSERT_TRUE(returned) << "the lookup held the caller";
	const auto outcome = caller.get();
	EXPECT_FALSE(outcome.first) << "no answer came, so the address is not known";
	EXPECT_TRUE(SilentNameServer::asksFor(outcome.second, "never.answers.example"))
		<< "the lookup went out while the caller went on";
}

TEST_F(PlatformSocket, ALookedUpNameIsKnownAfterPollingAndADottedAddressAtOnce)
{
	CZovoSocket socket(OvrinEdition::Game(), nullptr, 8080, nullptr);
	EXPECT_TRUE(socket.GetHostByName("10.20.30.40")) << "a dotted address needs no lookup";
	// The dotted address was parsed directly and left no entry, so the count of 1 further down
	// comes from "localhost" alone.
	EXPECT_EQ(OvrinEdition::Game().hosts.Count(), 0);
	bool known = false;
	// The first call may only start the lookup, so the name is polled for about five seconds
	// before the test gives up.
	for (int i = 0; i < 5000 && !known; ++i)
	{
		known = socket.GetHostByName("localhost");
		if (!known)
			usleep(1000);
	}
	ASSERT_TRUE(known);
	EXPECT_EQ(OvrinEdition::Game().hosts.Count(), 1) << "the name went into the cache";
	EXPECT_FALSE(socket.GetHostByName("")) << "an empty name is never looked up";
}
