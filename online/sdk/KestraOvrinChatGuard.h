// OvrinChatGuard: the chat connection between the socket and the XML parser, which lets through only streams
// whose elements nest and whose stanzas weigh within the limits chat servers keep.
#ifndef KESTRA_OVRIN_CHAT_GUARD_H
#define KESTRA_OVRIN_CHAT_GUARD_H

#include <gloox/connectionbase.h>
#include <gloox/connectiondatahandler.h>

#include <cstddef>
#include <string>

namespace kestra
{
//! Wraps the library's own connection (owned). Received bytes are scanned as they stream: a stanza nesting
//! elements more than kMaxDepth deep or longer than kMaxStanzaBytes is never handed on; the connection is
//! closed and the library told of a parse error instead, so a hostile peer costs bounded time, stack and
//! memory.
class OvrinChatGuard : public gloox::ConnectionBase, public gloox::ConnectionDataHandler
{
public:
	//! Deepest element nesting taken, the stream element counting as the first level.
	static const int kMaxDepth = 256;
	//! Longest stanza taken, in bytes.
	static const size_t kMaxStanzaBytes = 256 * 1024;

	OvrinChatGuard(gloox::ConnectionDataHandler* handler, gloox::ConnectionBase* inner);
	~OvrinChatGuard() override;
	OvrinChatGuard(const OvrinChatGuard&) = delete;
	OvrinChatGuard& operator=(const OvrinChatGuard&) = delete;

	//! Whether the peer went past a limit (the connection then closed).
	bool Tripped() const { return m_tripped; }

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
	//! Where the scan stands between two bytes.
	enum Scan
	{
		TEXT,         // between tags
		TAG_START,    // after '<'
		START_TAG,    // inside a start tag
		QUOTED,       // inside an attribute value of a start tag (a quote after '=')
		END_TAG,      // inside an end tag
		DECLARATION   // inside "<?...>" or "<!...>"
	};

	//! Scans data; false once a limit is passed.
	bool scan(const std::string& data);
	bool scanByte(char c);
	void openElement();
	void closeElement();
	void resetScan();
	void syncState() { m_state = m_inner->state(); }

	gloox::ConnectionBase* m_inner;
	Scan m_scan = TEXT;
	char m_quote = 0;
	bool m_selfClosing = false;
	bool m_valueNext = false; // after '=' in a start tag: a quote opens the attribute's value
	std::string m_tagName;
	bool m_nameDone = false;
	int m_depth = 0;
	size_t m_stanzaBytes = 0;
	bool m_tripped = false;
	bool m_disconnectTold = false;
};
} // namespace kestra

#endif
