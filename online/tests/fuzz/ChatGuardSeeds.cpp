// Seeds of the chat guard fuzz target: the first byte sets the read size, the rest is what a server sends.
#include "../sdk/ChatGuardStream.h"
#include "FuzzSeeds.h"

namespace
{
using chat_guard_stream::kHeader;
using chat_guard_stream::repeated;

FuzzSeed stream(const char* name, uint8_t read, const std::string& body)
{
	std::vector<uint8_t> bytes(1, read);
	bytes.insert(bytes.end(), kHeader.begin(), kHeader.end());
	bytes.insert(bytes.end(), body.begin(), body.end());
	return {name, bytes};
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
	};
}
