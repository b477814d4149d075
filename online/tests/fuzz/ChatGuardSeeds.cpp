// Seeds of the chat guard fuzz target: the first byte sets the read size, the rest is what a server sends.
#include "../sdk/ChatGuardStream.h"
#include "FuzzSeeds.h"

namespace
{
using chat_guard_stream::kHeader;
using chat_guard_stream::repeated;

//! What a server sends, without a stream header of its own.
FuzzSeed raw(const char* name, uint8_t read, const std::string& sent)
{
	std::vector<uint8_t> bytes(1, read);
	bytes.insert(bytes.end(), sent.begin(), sent.end());
	return {name, bytes};
}

FuzzSeed stream(const char* name, uint8_t read, const std::string& body)
{
	return raw(name, read, kHeader + body);
}
} // namespace

std::vector<FuzzSeed> fuzzSeeds()
{
	return {
	    stream("message", 63, "<message from='b@x/y' type='chat'><body a = \"it's <b>\">hi</body></message>"),
	    stream("restart", 1, "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/><?xml version='1.0'?>" + kHeader),
	    stream("nested-stream-tags", 10,
	           "<message><body>" + repeated("<stream:stream>", 300) + repeated("</stream:stream>", 300) +
	               "</body></message>"),
	    stream("quoted-name", 10, "<message><q\"x>" + repeated("<a>", 300) + repeated("</a>", 300) + "</q\"x></message>"),
	    stream("senders", 63, repeated("<message from='u1@x/y' type='chat'><body>hi</body></message>", 50)),
	    // End tags inside CDATA sections are text: the elements around them still nest.
	    stream("cdata-end-tags", 40,
	           "<message><body>" + repeated(repeated("<a>", 200) + "<![CDATA[" + repeated("</a>", 210) + "]]>", 3)),
	    // An '=' and a quote in an element's name open no value; an apostrophe's value ends at either quote.
	    stream("quote-in-name", 10, "<message><a='>" + repeated("<a>", 300)),
	    stream("apostrophe-value", 10, "<message a='\"><b>" + repeated("<a>", 300)),
	    stream("comments-instructions", 20,
	           "<?xml version='1.0' a='?>'?><message><!-- <a> --><?b c='1'/><b/ ></message><x:y a=\"'\"/>"),
	    stream("tiny-stanzas", 63, repeated("<message/>", 400)),
	    // A declaration inside a stanza starts a new document: the tiny stanzas after it are counted all the same.
	    stream("declaration-in-a-stanza", 63,
	           "<message><body><?xml version='1.0'?>" + kHeader + repeated("<message/>", 400)),
	    // Between stanzas the parser keeps a CDATA section's text, and any text after it, for the next stanza.
	    stream("cdata-between-stanzas", 30,
	           "<![CDATA[a]]>" + repeated("x", 3000) + "</stream:stream><message>hi</message>"),
	    // Without a stream header the first element is a stanza all the same.
	    raw("no-stream", 20, "<message>" + repeated("x", 3000) + "</message><message><a><b/></a></message>"),
	    // A header is a new stream to the parser only when it declares the stream's namespace itself.
	    raw("header-without-namespace", 10, "<stream:stream>" + repeated("<a>", 300)),
	    raw("header-other-namespace", 10,
	        "<stream:stream xmlns:stream='http://etherx.jabber.org/stream'><message a='\"><b>" + repeated("<a>", 300)),
	    // The parser opens a processing instruction as an element, and the stream's end tag closes nothing in a stanza.
	    stream("instruction-element", 20, "<message><?x a='1'?><b/></x></message><?y ?>"),
	    stream("stream-end-in-a-stanza", 20, "<message><a></stream:stream></a></message><stream:a></stream>"),
	    // From '&' to ';' the parser holds the bytes; after a stanza it keeps the text from the first blank on.
	    stream("references", 20, "<message a='&apos;&#60;'>&amp;&lt;&#x20AC;x</message><m>&</m>;<m/>"),
	    stream("text-after-stanzas", 20, "<m/>dropped kept &amp;<m/>" + repeated(" ", 300) + "<m/>"),
	};
}
