// libFuzzer target: a received chat stream through the chat guard into the XML library's parser, in reads of
// the size the first byte gives; whatever the guard lets through must parse within bounded depth and size.
#include "../sdk/ChatGuardStream.h"
#include "KestraOvrinChatGuard.h"

#include <gloox/parser.h>
#include <gloox/tag.h>
#include <gloox/taghandler.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
//! The library's side: parses what the guard hands on; every stanza is checked against the guard's limits.
class Library : public gloox::ConnectionDataHandler, public gloox::TagHandler
{
public:
	gloox::Parser parser{this};
	void handleReceivedData(const gloox::ConnectionBase*, const std::string& data) override
	{
		std::string copy = data; // the parser takes its input by mutable reference
		parser.feed(copy);
	}
	void handleConnect(const gloox::ConnectionBase*) override {}
	void handleDisconnect(const gloox::ConnectionBase*, gloox::ConnectionError) override {}
	void handleTag(gloox::Tag* tag) override
	{
		if (depth(tag) > kestra::OvrinChatGuard::kMaxDepth)
			std::abort();
	}

private:
	static int depth(const gloox::Tag* tag)
	{
		int deepest = 0;
		for (const gloox::Tag* child : tag->children())
			if (int d = depth(child); d > deepest)
				deepest = d;
		return deepest + 1;
	}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	Library library;
	chat_guard_stream::deliverFuzzInput(data, size, library);
	return 0;
}
