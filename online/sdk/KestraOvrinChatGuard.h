// OvrinChatGuard: the chat connection between the socket and the XML parser, which lets through only streams
// whose elements nest and whose stanzas weigh within the limits chat servers keep.
#ifndef KESTRA_OVRIN_CHAT_GUARD_H
#define KESTRA_OVRIN_CHAT_GUARD_H

#include "KestraOvrinChatStreamScanner.h"

#include <gloox/connectionbase.h>
#include <gloox/connectiondatahandler.h>

#include <cstddef>
#include <string>

namespace kestra
{
//! Wraps the library's own connection (owned). Received bytes are scanned as they stream: a stanza nesting
//! elements more than kMaxDepth deep or longer than kMaxStanzaBytes is never handed on; the connection is
//! closed and the library told of a parse error instead, and each receive hands on a bounded number of
//! stanzas, so a hostile peer costs bounded time per poll, stack and memory.
class OvrinChatGuard : public gloox::ConnectionBase, public gloox::ConnectionDataHandler
{
public:
	static constexpr int kMaxDepth = OvrinChatStreamScanner::kMaxDepth;
	static constexpr size_t kMaxStanzaBytes = OvrinChatStreamScanner::kMaxStanzaBytes;
	//! Most stanzas handed on in one receive: the library parses each and runs its handlers and the chat's
	//! callbacks inside the poll, so this bounds the work of one poll. The socket is read again only once
	//! what was received before has been handed on.
	static constexpr int kMaxStanzasPerReceive = 64;

	OvrinChatGuard(gloox::ConnectionDataHandler* handler, gloox::ConnectionBase* inner);
	~OvrinChatGuard() override;
	OvrinChatGuard(const OvrinChatGuard&) = delete;
	OvrinChatGuard& operator=(const OvrinChatGuard&) = delete;

	//! Whether the peer went past a limit (the connection then closed).
	bool Tripped() const { return m_tripped; }
	//! Bytes received and not yet handed on to the library.
	size_t Pending() const { return m_backlog.size() - m_backlogAt; }

	// gloox::ConnectionBase
	gloox::ConnectionError connect() override;
	gloox::ConnectionError recv(int timeout = -1) override;
	bool send(const std::string& data) override;
	gloox::ConnectionError receive() override;
	void disconnect() override;
	void cleanup() override;
	int localPort() const override { return m_inner->localPort(); }
	const std::string localInterface() const override { return m_inner->localInterface(); }
	void getStatistics(long int& totalIn, long int& totalOut) override { m_inner->getStatistics(totalIn, totalOut); }
	gloox::ConnectionBase* newInstance() const override;

	// gloox::ConnectionDataHandler, from the inner connection
	void handleReceivedData(const gloox::ConnectionBase* connection, const std::string& data) override;
	void handleConnect(const gloox::ConnectionBase* connection) override;
	void handleDisconnect(const gloox::ConnectionBase* connection, gloox::ConnectionError reason) override;

private:
	//! Hands the library the next bytes received, one stanza at a time: at most kMaxStanzasPerReceive
	//! stanzas, the rest kept for the next receive. Trips instead when they go past a limit.
	void handOnBacklog();
	void resetScan();
	void syncState() { m_state = m_inner->state(); }

	gloox::ConnectionBase* m_inner;
	OvrinChatStreamScanner m_scanner;
	//! Received bytes not yet handed on, from m_backlogAt.
	std::string m_backlog;
	size_t m_backlogAt = 0;
	bool m_tripped = false;
	bool m_disconnectTold = false;
};
} // namespace kestra

#endif
