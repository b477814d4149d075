// The chat guard on its own: bytes from a stand-in connection, counted as they are handed on to the library.
#include "ChatGuardStream.h"
#include "ChatParserOracle.h"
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

//! The guard in front of the library's own parser.
struct GuardedParser
{
	chat_guard_stream::ParserOracle parser;
	DeliveringConnection* socket = new DeliveringConnection;
	kestra::OvrinChatGuard guard{&parser, socket};

	void Deliver(const std::string& bytes, size_t chunk) { chat_guard_stream::deliver(guard, *socket, bytes, chunk); }
};

//! Reads of one byte, of an odd size and of a whole socket buffer: the parser holds back a reference, a CDATA
//! section's end and "<!" across reads, the guard must not care where a read ends.
const size_t kReadSizes[] = {1, 7, kRead};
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

// The guard and the parser read the same constructs alike: after each one, as many levels as the parser holds
// open there (counted here by hand) may follow up to the guard's depth, and one more ends the stream before the
// parser is handed it. A guard that misread any of them would let the parser past the limit, or end a stream the
// parser takes whole.
TEST(ChatGuard, ReadsEachConstructAsTheParserDoes)
{
	const std::string streamHeader = "<stream:stream xmlns:stream='http://etherx.jabber.org/streams'>";
	const struct
	{
		const char* what;
		std::string construct;
		int open; // elements the parser holds open after the construct
	} cases[] = {
	    // The parser ends a value opened by an apostrophe at either quote, one opened by '"' only at '"'.
	    {"an apostrophe's value ended by '\"'", "<message a='\"><b>", 2},
	    {"a '\"' value holding an apostrophe and '>'", "<message a=\"'>/\"><b>", 2},
	    {"an apostrophe's value holding '>', '/' and '='", "<message a='/>' b='=>'><b>", 2},
	    {"blanks around '=' and before '/>'", "<message a = 'x' ><b c=\"1\" /><b\t\n>", 2},
	    {"self-closing tags open nothing", "<message><a/><b x='1'/ ><c/>", 1},
	    {"end tags close one level each", "<message><a><b></b></a>", 1},
	    {"references in text and values hold no markup", "<message a='&apos;&quot;&#60;'>&lt;a&gt;&#60;b>&amp;<b>",
	     2},
	    {"CDATA sections hold markup as text", "<message><![CDATA[<a><b></message>]]]><b>", 2},
	    // Between stanzas.
	    {"text and references after a stanza", "<m/>text <m/> text &amp; more<message>", 1},
	    {"a CDATA section between stanzas", "<![CDATA[x]]>text<message>", 1},
	    {"the stream's end between stanzas", "<m/></stream:stream><message>", 1},
	    {"the stream header again between stanzas", "<m/>" + streamHeader + "<message>", 1},
	    // A declaration starts a new document for the parser: every element open is dropped.
	    {"a declaration inside a stanza", "<message><b><?xml version='1.0' ?>" + streamHeader + "<message>", 1},
	};
	for (const auto& c : cases)
	{
		const int room = kestra::OvrinChatGuard::kMaxDepth - 1 - c.open;
		for (size_t read : kReadSizes)
		{
			const std::string atTheLimit = kHeader + c.construct + repeated("<a>", size_t(room));
			GuardedParser within;
			within.Deliver(atTheLimit, read);
			EXPECT_FALSE(within.guard.Tripped()) << c.what << ", read " << read;
			EXPECT_FALSE(within.parser.refused()) << c.what << ", read " << read;
			EXPECT_EQ(within.parser.deepest, kestra::OvrinChatGuard::kMaxDepth) << c.what << ", read " << read;

			GuardedParser past;
			past.Deliver(atTheLimit + "<a>", read);
			EXPECT_TRUE(past.guard.Tripped()) << c.what << ", read " << read;
			EXPECT_TRUE(past.parser.WithinLimits()) << c.what << ", read " << read;
		}
	}
}

// Constructs whose reading the parser bases on namespaces or quirks, or where it stops with an error: the guard
// ends the stream at them, so that nothing the parser could nest, hold or end differently reaches it. Each is
// followed by what would take the parser past a limit if the guard let it through.
TEST(ChatGuard, EndsTheStreamAtConstructsItDoesNotFollow)
{
	const std::string deep = repeated("<a>", 300);
	const std::string stanzas = repeated("<m/>", 80000);
	const struct
	{
		const char* what;
		std::string stream;
	} cases[] = {
	    // The parser opens a processing instruction as an element.
	    {"a processing instruction", "<message>" + repeated("<?x a='1'?>", 300)},
	    {"an instruction without attributes", "<message>" + repeated("<?x ?>", 300)},
	    {"a declaration that opens an element", "<message>" + repeated("<?xml>", 300)},
	    {"an empty instruction", "<message><?xml version='1.0'/>" + deep},
	    // Comments and document type declarations end the stream at the parser.
	    {"a comment", "<message><!-- <a> -->" + deep},
	    {"a document type", "<!DOCTYPE x>" + deep},
	    // From '&' to the next ';' the parser holds every byte and reads no markup.
	    {"a reference holding markup", "<message>&</message>" + stanzas},
	    {"a reference in a value holding the tag's end", "<message a='&'>" + stanzas},
	    {"a reference longer than any character's", "<message>&" + std::string(40, 'a') + ";" + deep},
	    // A header that does not declare the stream's namespace is an ordinary element to the parser.
	    {"a stream header without the stream namespace", "<stream:stream>" + deep},
	    {"a stream header naming another namespace",
	     "<stream:stream xmlns:stream='http://etherx.jabber.org/\xFF" + std::string("astreams'><message a='\"><b>") +
	         deep},
	    {"a stream header declaring the namespace twice",
	     "<stream:stream xmlns:stream='http://etherx.jabber.org/streams' xmlns:stream='x'>" + deep},
	    {"a self-closing stream header", "<stream:stream xmlns:stream='http://etherx.jabber.org/streams'/>" + deep},
	    // An element named like the stream's, under any prefix, may end the stanza for the parser, which then
	    // takes the elements after it for stanzas.
	    {"an element named like the stream's under a long prefix",
	     "<message><abcdefghijklmnop:stream xmlns:abcdefghijklmnop='http://etherx.jabber.org/streams'>" +
	         repeated("<m/>", 1000)},
	    // Inside a stanza the stream's end tag closes nothing, nor does "</stream>" under a stream-prefixed element.
	    {"the stream's end inside a stanza", "<message>" + repeated("<a></stream:stream>", 300)},
	    {"'</stream>' under a stream-prefixed element", "<message>" + repeated("<stream:a></stream>", 300)},
	    // Text kept between stanzas, from the first blank after one: the parser holds it for the next stanza.
	    {"blanks after a stanza", "<m/>" + std::string(300 * 1024, ' ')},
	    {"text after a stanza", "<m/> " + std::string(300 * 1024, 'x')},
	    // The parser refuses these; the guard ends the stream there too.
	    {"'<' in a value", "<message a='<'>" + deep},
	    {"a name with two prefixes", "<message><a:b:c>" + deep},
	    {"text before any element", "text" + deep},
	};
	for (const auto& c : cases)
		for (size_t read : kReadSizes)
		{
			if (read == 1 && c.stream.size() > 100000)
				continue; // the bytes to the limit, one receive each, say nothing the larger reads do not
			GuardedParser g;
			g.Deliver(kHeader + c.stream, read);
			EXPECT_TRUE(g.guard.Tripped()) << c.what << ", read " << read;
			EXPECT_TRUE(g.parser.WithinLimits()) << c.what << ", read " << read;
		}
}
