// libFuzzer target: the same received bytes through the chat guard and, as far as the guard hands them on, into
// the XML library's parser, in reads of the size the first byte gives. Fails when the parser holds elements
// deeper or a stanza longer than the guard's limits, or completes more stanzas from one receive than the guard
// lets through: the guard must read the stream as the parser does.
#include "../sdk/ChatGuardStream.h"
#include "KestraOvrinChatGuard.h"

#include <gloox/gloox.h>
#include <gloox/tag.h>
#include <gloox/taghandler.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <list>
#include <map>
#include <string>

// The parser keeps its open element and its buffers to itself; the oracle reads them.
#define private public
#include <gloox/parser.h>
#undef private

namespace
{
using kestra::OvrinChatGuard;

//! The library's side: feeds the parser what the guard hands on, in pieces that end before each '<' and after
//! each '>', and measures the parser after every piece.
class Library : public gloox::ConnectionDataHandler, public gloox::TagHandler
{
public:
	void handleReceivedData(const gloox::ConnectionBase*, const std::string& data) override
	{
		m_stanzas = 0;
		size_t start = 0;
		for (size_t at = 0; at < data.size() && !m_refused; ++at)
		{
			if (data[at] == '<' && at > start)
			{
				feed(data.substr(start, at - start));
				start = at;
			}
			if (data[at] == '>')
			{
				feed(data.substr(start, at + 1 - start));
				start = at + 1;
			}
		}
		if (start < data.size() && !m_refused)
			feed(data.substr(start));
		if (m_stanzas > OvrinChatGuard::kMaxStanzasPerReceive)
			std::abort();
	}
	void handleConnect(const gloox::ConnectionBase*) override {}
	void handleDisconnect(const gloox::ConnectionBase*, gloox::ConnectionError) override {}
	void handleTag(gloox::Tag* tag) override
	{
		if (tag && !(tag->name() == "stream" && tag->prefix() == "stream"))
			++m_stanzas;
	}

private:
	void feed(std::string piece)
	{
		const size_t size = piece.size();
		// A parse error ends the stream: the client disconnects and reads nothing more.
		if (m_parser.feed(piece) >= 0)
		{
			m_refused = true;
			return;
		}
		m_stanzaBytes = idle() ? 0 : m_stanzaBytes + size;
		if (depth() > OvrinChatGuard::kMaxDepth || m_stanzaBytes > OvrinChatGuard::kMaxStanzaBytes ||
		    held() > OvrinChatGuard::kMaxStanzaBytes)
			std::abort();
	}
	//! Between stanzas: nothing open, nothing kept back.
	bool idle() const
	{
		return !m_parser.m_current && m_parser.m_backBuffer.empty() &&
		       (m_parser.m_state == gloox::Parser::Initial || m_parser.m_state == gloox::Parser::InterTag);
	}
	//! Levels open, the stream element counting as the first.
	int depth() const
	{
		int levels = 1;
		for (const gloox::Tag* tag = m_parser.m_current; tag; tag = tag->parent())
			++levels;
		return levels;
	}
	//! Bytes the parser keeps outside the tree.
	size_t held() const
	{
		return m_parser.m_cdata.size() + m_parser.m_backBuffer.size() + m_parser.m_tag.size() +
		       m_parser.m_attrib.size() + m_parser.m_value.size();
	}

	gloox::Parser m_parser{this};
	bool m_refused = false;
	size_t m_stanzaBytes = 0;
	int m_stanzas = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	chat_guard_stream::deliverFuzzInput<Library>(data, size);
	return 0;
}
