// The chat guard on its own: bytes from a stand-in connection, counted as they are handed on to the library.
#include "ChatGuardStream.h"
#include "KestraOvrinChatGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
//! Stands for the library: counts the bytes it was handed.
class CountingHandler : public gloox::ConnectionDataHandler
{
public:
	void handleReceivedData(const gloox::ConnectionBase*, const std::string& data) override { handed += data.size(); }
	void handleConnect(const gloox::ConnectionBase*) override {}
	void handleDisconnect(const gloox::ConnectionBase*, gloox::ConnectionError) override {}
	size_t handed = 0;
};

using chat_guard_stream::DeliveringConnection;
using chat_guard_stream::kHeader;
using chat_guard_stream::repeated;

const size_t kRead = 4096;

struct Guarded
{
	CountingHandler library;
	DeliveringConnection* socket = new DeliveringConnection;
	kestra::OvrinChatGuard guard{&library, socket};
};
} // namespace

// Streams of over a megabyte, or deeper than the guard takes: from the read that passes a limit on, the
// library is handed nothing more.
TEST(ChatGuard, HostileStreamsAreCutOffAtTheLimit)
{
	const size_t deep = kHeader.size() + (kestra::OvrinChatGuard::kMaxDepth + 1) * 16 + kRead;
	const size_t huge = kHeader.size() + kestra::OvrinChatGuard::kMaxStanzaBytes + kRead;
	const std::string text9k(9 * 1024, 'x');
	const struct
	{
		const char* what;
		std::string stream;
		size_t mostHanded;
	} cases[] = {
	    // Inside a stanza the stream tag is an ordinary child, which nests.
	    {"stream tags nested in a message", kHeader + "<message><body>" + repeated("<stream:stream>", 80000), deep},
	    {"a stream tag every 9 KB of one stanza", kHeader + "<message><body>" + repeated(text9k + "<stream:stream>", 120),
	     huge},
	    // A quote in an element's name opens no value: the elements after it still nest.
	    {"a quote in a name", kHeader + "<message><q\"x>" + repeated("<a>", 60000), deep},
	};
	for (const auto& c : cases)
	{
		Guarded g;
		g.socket->Deliver(c.stream, kRead);
		EXPECT_TRUE(g.guard.Tripped()) << c.what;
		EXPECT_LE(g.library.handed, c.mostHanded) << c.what;
	}
}

// What servers really send passes whole: the stream header again after authentication, values quoting '>'
// and the other quote, spaces around '=', and a message 200 levels deep.
TEST(ChatGuard, OrdinaryStreamsPassWhole)
{
	const std::string stream = kHeader + "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>" + kHeader +
	                           "<message a = \"it's <b>\" c='\"/>'><body>" + repeated("<a x='1'>", 200) +
	                           repeated("</a>", 200) + "</body></message>" + repeated("<presence/>", 1000);
	for (size_t read : {size_t(1), kRead})
	{
		Guarded g;
		g.socket->Deliver(stream, read);
		EXPECT_FALSE(g.guard.Tripped()) << read;
		EXPECT_EQ(g.library.handed, stream.size()) << read;
	}
}
