// ChatParserOracle: the chat library's own XML parser behind the chat guard, measured as it goes: how deep it
// nests, how many bytes it holds for the stanza under way and how many stanzas one receive completes. The chat
// guard's unit test and its parser fuzz target compare these with the guard's limits.
#ifndef ONLINE_TESTS_SDK_CHAT_PARSER_ORACLE_H
#define ONLINE_TESTS_SDK_CHAT_PARSER_ORACLE_H

#include "KestraOvrinChatGuard.h"

#include <gloox/connectiondatahandler.h>
#include <gloox/gloox.h>
#include <gloox/tag.h>
#include <gloox/taghandler.h>

#include <algorithm>
#include <cstddef>
#include <string>

// The parser keeps its open element and its buffers to itself; the oracle reads them.
#define private public
#include <gloox/parser.h>
#undef private

namespace chat_guard_stream
{
//! The library's side of the guard: feeds the parser what the guard hands on, in pieces that end before each
//! '<' and after each '>' (the finest the parser's reading can tell apart), and measures it after every piece.
class ParserOracle : public gloox::ConnectionDataHandler, public gloox::TagHandler
{
public:
	void handleReceivedData(const gloox::ConnectionBase*, const std::string& data) override
	{
		m_stanzasThisReceive = 0;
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
		mostStanzasPerReceive = std::max(mostStanzasPerReceive, m_stanzasThisReceive);
	}
	void handleConnect(const gloox::ConnectionBase*) override {}
	void handleDisconnect(const gloox::ConnectionBase*, gloox::ConnectionError) override {}
	void handleTag(gloox::Tag* tag) override
	{
		if (tag && !(tag->name() == "stream" && tag->prefix() == "stream"))
		{
			++m_stanzasThisReceive;
			++stanzas;
		}
	}

	//! Whether the parser stayed within every limit of the guard.
	bool WithinLimits() const
	{
		return deepest <= kestra::OvrinChatGuard::kMaxDepth &&
		       mostStanzaBytes <= kestra::OvrinChatGuard::kMaxStanzaBytes &&
		       mostHeld <= kestra::OvrinChatGuard::kMaxStanzaBytes &&
		       mostStanzasPerReceive <= kestra::OvrinChatGuard::kMaxStanzasPerReceive;
	}

	//! Levels open at the most, the document level counting as the first.
	int deepest = 1;
	//! Bytes fed since the parser last held nothing, at the most.
	size_t mostStanzaBytes = 0;
	//! Bytes the parser kept outside its tree, at the most.
	size_t mostHeld = 0;
	int mostStanzasPerReceive = 0;
	//! Stanzas completed, stream headers aside.
	int stanzas = 0;
	//! The parser stopped with an error: the client ends the stream and reads nothing more.
	bool refused() const { return m_refused; }

private:
	void feed(std::string piece)
	{
		const size_t size = piece.size();
		if (m_parser.feed(piece) >= 0)
		{
			m_refused = true;
			return;
		}
		m_stanzaBytes = idle() ? 0 : m_stanzaBytes + size;
		mostStanzaBytes = std::max(mostStanzaBytes, m_stanzaBytes);
		mostHeld = std::max(mostHeld, held());
		deepest = std::max(deepest, depth());
	}
	//! Between stanzas: nothing open, nothing kept back.
	bool idle() const
	{
		return !m_parser.m_current && m_parser.m_backBuffer.empty() &&
		       (m_parser.m_state == gloox::Parser::Initial || m_parser.m_state == gloox::Parser::InterTag);
	}
	int depth() const
	{
		int levels = 1;
		for (const gloox::Tag* tag = m_parser.m_current; tag; tag = tag->parent())
			++levels;
		return levels;
	}
	size_t held() const
	{
		return m_parser.m_cdata.size() + m_parser.m_backBuffer.size() + m_parser.m_tag.size() +
		       m_parser.m_attrib.size() + m_parser.m_value.size();
	}

	gloox::Parser m_parser{this};
	bool m_refused = false;
	size_t m_stanzaBytes = 0;
	int m_stanzasThisReceive = 0;
};
} // namespace chat_guard_stream

#endif
