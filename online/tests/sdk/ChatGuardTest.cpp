// The chat guard on its own: bytes from a stand-in connection, counted as they are handed on to the library.
#include "ChatGuardStream.h"
#include "KestraOvrinChatGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
//! Stands for the library: counts the bytes it was handed, and the tags they end ('>').
class CountingHandler : public gloox::ConnectionDataHandler
{
public:
	void handleReceivedData(const gloox::ConnectionBase*, const std::string& data) override
	{
		handed += data.size();
		tagEnds += size_t(std::count(data.begin(), data.end(), '>'));
	}
	void handleConnect(const gloox::ConnectionBase*) override {}
	void handleDisconnect(const gloox::ConnectionBase*, gloox::ConnectionError) override {}
	size_t handed = 0;
	size_t tagEnds = 0;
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

	void Deliver(const std::string& bytes, size_t chunk) { chat_guard_stream::deliver(guard, *socket, bytes, chunk); }
};
} // namespace

// Streams of over a megabyte, or deeper than the guard takes: from the read that passes a limit on, the
// library is handed nothing more.
TEST(ChatGuard, HostileStreamsAreCutOffAtTheLimit)
{
	const size_t deep = kHeader.size() + (kestra::OvrinChatGuard::kMaxDepth + 1) * 16 + kRead;
	const size_t huge = kHeader.size() + kestra::OvrinChatGuard::kMaxStanzaBytes + kRead;
	const std::string text9k(9 * 1024, 'x');
	const std::string text60k(60 * 1024, 'x');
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
	    // Nor does an '=' in a name; and a value opened by an apostrophe ends at either quote.
	    {"an '=' and a quote in a name", kHeader + "<message><a='>" + repeated("<a>", 60000), deep},
	    {"an apostrophe's value ended by '\"'", kHeader + "<message a='\"><b>" + repeated("<a>", 60000), deep},
	    // End tags inside CDATA sections are text: they close nothing, and the elements around them nest on.
	    {"end tags in CDATA sections",
	     kHeader + "<message><body>" + repeated(repeated("<a>", 200) + "<![CDATA[" + repeated("</a>", 210) + "]]>", 5000),
	     deep},
	    {"a stanza's end in a CDATA section every 60 KB",
	     kHeader + "<message><body>" + repeated(text60k + "<![CDATA[</body></message>]]>", 20), huge},
	    // Between stanzas the parser keeps a CDATA section's text, and any text after it, for the next stanza.
	    {"text after a CDATA section between stanzas", kHeader + "<![CDATA[a]]>" + repeated(text60k, 20), huge},
	    // Without a stream header the first element is a stanza all the same.
	    {"a stanza outside any stream", "<message>" + repeated(text60k, 20), huge},
	};
	for (const auto& c : cases)
	{
		Guarded g;
		g.Deliver(c.stream, kRead);
		EXPECT_TRUE(g.guard.Tripped()) << c.what;
		EXPECT_LE(g.library.handed, c.mostHanded) << c.what;
	}
}

// An element named like the stream's, whatever its prefix, makes the parser hand on the stanza open so far and
// take what follows as stanzas when that stanza is in the stream's namespace; the guard cannot follow namespaces,
// so anywhere but as the header between stanzas such an element ends the stream before the library sees it.
TEST(ChatGuard, ElementsNamedLikeTheStreamElsewhereThanItsHeaderEndTheStream)
{
	const std::string stanzas = repeated("<e/>", 200);
	for (const std::string& opening : {std::string("<stream:x><m:stream>"), std::string("<message><stream:stream>"),
	                                   std::string("<m:stream>"), std::string("<message><a:b:stream/>")})
	{
		Guarded g;
		g.Deliver(kHeader + opening + stanzas, kRead);
		EXPECT_TRUE(g.guard.Tripped()) << opening;
		EXPECT_EQ(g.library.handed, 0u) << opening << ": nothing of the read that holds it";
	}
}

// What servers really send passes whole: the stream header again after authentication, a declaration between
// stanzas, values quoting '>' and (inside '"') an apostrophe, spaces around '=' and before "/>", CDATA
// sections holding markup, and a message as deep as the guard takes after all of them.
TEST(ChatGuard, OrdinaryStreamsPassWhole)
{
	const int deepest = kestra::OvrinChatGuard::kMaxDepth - 3; // stream, message and body around them
	const std::string stream = kHeader + "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>" +
	                           "<?xml version='1.0'?>" + kHeader + "<message a = \"it's >\" c='>'><body>" +
	                           repeated("<a x='1'>", 200) + "<![CDATA[</a></body></message><b>]]]>" +
	                           repeated("</a>", 200) + "</body></message>" +
	                           repeated("<presence><x a='1' /><y/ ></presence>", 100) + repeated("<presence/>", 1000) +
	                           "<message><body>" + repeated("<a>", deepest) + repeated("</a>", deepest) +
	                           "</body></message>";
	for (size_t read : {size_t(1), kRead})
	{
		Guarded g;
		g.Deliver(stream, read);
		EXPECT_FALSE(g.guard.Tripped()) << read;
		EXPECT_EQ(g.library.handed, stream.size()) << read;
	}
}

// Ten megabytes of empty stanzas: each receive hands the library at most kMaxStanzasPerReceive of them and
// keeps the rest for the next one, without reading the socket before they are handed on. A declaration inside
// a stanza starts a new document for the parser, which drops what was open: the stanzas after it count the same.
TEST(ChatGuard, EachReceiveHandsOnABoundedNumberOfStanzas)
{
	const size_t stanzas = 1000000;
	const std::string stream = repeated("<message/>", stanzas);
	for (const std::string& prelude : {kHeader, kHeader + "<message><body><?xml version='1.0'?>" + kHeader})
	{
		Guarded g;
		g.Deliver(prelude, kRead);
		g.library.handed = 0;
		size_t receives = 0;
		size_t mostTagEnds = 0;
		for (size_t at = 0; at < stream.size(); at += kRead)
		{
			g.library.tagEnds = 0;
			g.socket->DeliverRead(stream.substr(at, kRead));
			mostTagEnds = std::max(mostTagEnds, g.library.tagEnds);
			for (++receives; g.guard.Pending() > 0; ++receives)
			{
				g.library.tagEnds = 0;
				ASSERT_EQ(g.guard.recv(0), gloox::ConnNoError) << prelude;
				mostTagEnds = std::max(mostTagEnds, g.library.tagEnds);
			}
		}
		EXPECT_FALSE(g.guard.Tripped()) << prelude;
		EXPECT_EQ(g.library.handed, stream.size()) << prelude;
		EXPECT_EQ(mostTagEnds, size_t(kestra::OvrinChatGuard::kMaxStanzasPerReceive)) << prelude;
		// Every receive but the last of each read hands on the most it may.
		EXPECT_LE(receives, stanzas / kestra::OvrinChatGuard::kMaxStanzasPerReceive + stream.size() / kRead + 1)
		    << prelude;
	}
}
