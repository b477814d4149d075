// OvrinChatConnection: the chat's TCP connection with its lookup and connect on a worker thread.
#include "KestraOvrinChatConnection.h"

#include "OvrinDetachedWork.h"

#include <gloox/logsink.h>

#include <mutex>
#include <unistd.h>

namespace kestra
{
//! One connect, shared with its worker.
struct OvrinChatConnection::Attempt
{
	std::mutex mutex;
	std::string server;
	int port = -1;
	bool finished = false;
	bool abandoned = false;
	int socket = -1;
	gloox::ConnectionError result = gloox::ConnNotConnected;
};

namespace
{
//! The handler of the worker's own connection, which only looks up and connects.
class IgnoringHandler : public gloox::ConnectionDataHandler
{
public:
	void handleReceivedData(const gloox::ConnectionBase*, const std::string&) override {}
	void handleConnect(const gloox::ConnectionBase*) override {}
	void handleDisconnect(const gloox::ConnectionBase*, gloox::ConnectionError) override {}
};
} // namespace

OvrinChatConnection::OvrinChatConnection(gloox::ConnectionDataHandler* handler, const gloox::LogSink& logInstance,
                                         const std::string& server, int port)
	: gloox::ConnectionTCPClient(handler, logInstance, server, port)
{
}

OvrinChatConnection::~OvrinChatConnection()
{
	abandon();
}

gloox::ConnectionError OvrinChatConnection::connect()
{
	if (m_attempt || (m_socket >= 0 && m_state > gloox::StateDisconnected))
		return gloox::ConnNoError;
	if (!m_handler)
		return gloox::ConnNotConnected;
	resetQueue();
	auto attempt = std::make_shared<Attempt>();
	attempt->server = m_server;
	attempt->port = m_port;
	if (!runDetached<Attempt>(attempt, connectWorker))
		return gloox::ConnConnectionRefused;
	m_attempt = attempt;
	m_state = gloox::StateConnecting;
	return gloox::ConnNoError;
}

void OvrinChatConnection::connectWorker(Attempt& attempt)
{
	std::string server;
	int port;
	{
		std::lock_guard<std::mutex> lock(attempt.mutex);
		server = attempt.server;
		port = attempt.port;
	}
	// The library's own lookup and connect, on a connection of the worker's that hands its socket over.
	gloox::LogSink log;
	IgnoringHandler ignoring;
	gloox::ConnectionTCPClient worker(&ignoring, log, server, port);
	const gloox::ConnectionError result = worker.connect();
	const int socket = result == gloox::ConnNoError ? worker.socket() : -1;
	worker.setSocket(-1);
	std::lock_guard<std::mutex> lock(attempt.mutex);
	attempt.finished = true;
	attempt.result = result;
	if (attempt.abandoned)
	{
		if (socket >= 0)
			::close(socket);
		return;
	}
	attempt.socket = socket;
}

bool OvrinChatConnection::finishConnect(gloox::ConnectionError& result)
{
	// The local share keeps the attempt, and so its mutex, alive until the lock is released.
	std::shared_ptr<Attempt> attempt = m_attempt;
	std::lock_guard<std::mutex> lock(attempt->mutex);
	if (!attempt->finished)
		return false;
	m_attempt.reset();
	result = attempt->result;
	if (attempt->socket < 0)
		return true;
	setSocket(attempt->socket);
	attempt->socket = -1;
	return true;
}

gloox::ConnectionError OvrinChatConnection::recv(int timeout)
{
	if (m_attempt)
	{
		gloox::ConnectionError result = gloox::ConnNoError;
		if (!finishConnect(result))
			return gloox::ConnNoError;
		if (result != gloox::ConnNoError)
		{
			m_state = gloox::StateDisconnected;
			if (m_handler)
				m_handler->handleDisconnect(this, result);
			return result;
		}
		if (m_handler)
			m_handler->handleConnect(this);
	}
	if (!m_lost && Queued() > 0 && !flushQueue())
		lose();
	if (!m_lost)
		return gloox::ConnectionTCPClient::recv(timeout);
	// The loss is reported once, as a broken connection is: the library cleans up and tells the chat.
	m_lost = false;
	gloox::ConnectionTCPClient::disconnect();
	m_state = gloox::StateDisconnected;
	if (m_handler)
		m_handler->handleDisconnect(this, gloox::ConnIoError);
	return gloox::ConnIoError;
}

// Intended: unsafe input: a send waits for nothing, where a server that stopped reading held the game in send() for good (the library answers its questions from inside the poll).
bool OvrinChatConnection::send(const std::string& data)
{
	if (m_lost || m_cancel || m_socket < 0 || data.empty())
		return false;
	m_queue.Push(data.data(), data.size());
	if (!flushQueue() || Queued() > OvrinSendQueue::kMaxQueuedBytes)
	{
		lose();
		return false;
	}
	return true;
}

bool OvrinChatConnection::flushQueue()
{
	const long taken = m_queue.Flush(m_socket);
	if (taken < 0)
		return false;
	m_totalBytesOut += taken;
	return true;
}

void OvrinChatConnection::lose()
{
	resetQueue();
	m_lost = true;
}

void OvrinChatConnection::resetQueue()
{
	m_queue.Clear();
	m_lost = false;
}

void OvrinChatConnection::abandon()
{
	if (!m_attempt)
		return;
	std::shared_ptr<Attempt> attempt = m_attempt;
	std::lock_guard<std::mutex> lock(attempt->mutex);
	attempt->abandoned = true;
	if (attempt->socket >= 0)
		::close(attempt->socket);
	attempt->socket = -1;
	m_attempt.reset();
}

void OvrinChatConnection::disconnect()
{
	if (m_attempt)
	{
		abandon();
		m_state = gloox::StateDisconnected;
	}
	gloox::ConnectionTCPClient::disconnect();
}

void OvrinChatConnection::cleanup()
{
	abandon();
	// The stream's closing tag, sent just before, goes out if the socket takes it now; nothing waits for it.
	if (!m_lost && m_socket >= 0)
		flushQueue();
	resetQueue();
	gloox::ConnectionTCPClient::cleanup();
}

gloox::ConnectionBase* OvrinChatConnection::newInstance() const
{
	return new OvrinChatConnection(m_handler, m_logInstance, m_server, m_port);
}
} // namespace kestra
