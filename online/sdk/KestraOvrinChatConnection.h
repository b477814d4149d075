// OvrinChatConnection: the chat's TCP connection, whose name lookup and connect run on a worker thread so
// that logging in never holds the caller while a server is slow to answer.
#ifndef KESTRA_OVRIN_CHAT_CONNECTION_H
#define KESTRA_OVRIN_CHAT_CONNECTION_H

#include <gloox/connectiontcpclient.h>

#include <memory>
#include <string>

namespace kestra
{
//! The library's TCP connection, with connect() started on a worker: it returns at once with the state
//! "connecting"; each recv() then polls the worker, and once it is done the connection goes on as the
//! library's own (handleConnect), or reports the library's connect error (handleDisconnect). A connection
//! let go of while its worker still runs leaves the worker to close what it opens.
class OvrinChatConnection : public gloox::ConnectionTCPClient
{
public:
	//! port -1: the library's service lookup for the server's name, then its standard port.
	OvrinChatConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& logInstance,
	                    const std::string& server, int port);
	~OvrinChatConnection() override;

	gloox::ConnectionError connect() override;
	gloox::ConnectionError recv(int timeout = -1) override;
	void disconnect() override;
	void cleanup() override;
	gloox::ConnectionBase* newInstance() const override;

private:
	struct Attempt;
	static void connectWorker(Attempt& attempt);
	//! Takes the worker's result once it is there; false while it still runs.
	bool finishConnect(gloox::ConnectionError& result);
	void abandon();

	std::shared_ptr<Attempt> m_attempt;
};
} // namespace kestra

#endif
