// OvrinChatConnection: the chat's TCP connection, whose name lookup and connect run on a worker thread so
// that logging in never holds the caller while a server is slow to answer, and whose sends never wait.
#ifndef KESTRA_OVRIN_CHAT_CONNECTION_H
#define KESTRA_OVRIN_CHAT_CONNECTION_H

#include "OvrinSendQueue.h"

#include <gloox/connectiontcpclient.h>

#include <memory>
#include <string>

namespace kestra
{
//! The library's TCP connection, with connect() started on a worker: it returns at once with the state
//! "connecting"; each recv() then polls the worker, and once it is done the connection goes on as the
//! library's own (handleConnect), or reports the library's connect error (handleDisconnect). A connection
//! let go of while its worker still runs leaves the worker to close what it opens.
//! The socket never blocks: what it cannot take at once waits in a queue, sent on as each send and receive
//! comes; a server that stops reading while the queue passes OvrinSendQueue::kMaxQueuedBytes has lost the
//! connection, which the next receive reports (handleDisconnect with ConnIoError).
class OvrinChatConnection : public gloox::ConnectionTCPClient
{
public:
	//! port -1: the library's service lookup for the server's name, then its standard port.
	OvrinChatConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& logInstance,
	                    const std::string& server, int port);
	~OvrinChatConnection() override;

	gloox::ConnectionError connect() override;
	gloox::ConnectionError recv(int timeout = -1) override;
	//! Queues what the socket does not take at once; false once the connection is lost.
	bool send(const std::string& data) override;
	void disconnect() override;
	void cleanup() override;
	gloox::ConnectionBase* newInstance() const override;

	//! Bytes waiting for the socket to take them.
	size_t Queued() const { return m_queue.Queued(); }
	//! Whether the connection was lost on a send (a server that stopped reading, or a send error).
	bool Lost() const { return m_lost; }

private:
	struct Attempt;
	static void connectWorker(Attempt& attempt);
	//! Takes the worker's result once it is there; false while it still runs.
	bool finishConnect(gloox::ConnectionError& result);
	void abandon();
	//! Hands the socket what it takes of the queue without waiting; false on a send error.
	bool flushQueue();
	//! Ends the connection's traffic: the queue goes, and the next receive reports the loss.
	void lose();
	void resetQueue();

	std::shared_ptr<Attempt> m_attempt;
	OvrinSendQueue m_queue;
	bool m_lost = false;
};
} // namespace kestra

#endif
