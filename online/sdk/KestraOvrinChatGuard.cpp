// OvrinChatGuard: the chat connection that bounds element nesting and stanza size before the XML parser.
#include "KestraOvrinChatGuard.h"

namespace kestra
{
OvrinChatGuard::OvrinChatGuard(gloox::ConnectionDataHandler* handler, gloox::ConnectionBase* inner)
	: gloox::ConnectionBase(handler)
	, m_inner(inner)
{
	m_inner->registerConnectionDataHandler(this);
	setServer(m_inner->server(), m_inner->port());
}

OvrinChatGuard::~OvrinChatGuard()
{
	delete m_inner;
}

gloox::ConnectionError OvrinChatGuard::connect()
{
	resetScan();
	m_tripped = false;
	m_disconnectTold = false;
	m_inner->setServer(m_server, m_port);
	const gloox::ConnectionError result = m_inner->connect();
	syncState();
	return result;
}

gloox::ConnectionError OvrinChatGuard::recv(int timeout)
{
	if (m_tripped)
		return gloox::ConnParseError;
	// What an earlier read brought and was not handed on yet goes first; the socket waits for it.
	gloox::ConnectionError result = gloox::ConnNoError;
	if (m_backlogAt < m_backlog.size())
		handOnBacklog();
	else
		result = m_inner->recv(timeout);
	syncState();
	if (!m_tripped)
		return result;
	// The peer went past a limit inside this read: nothing more of it reaches the parser.
	m_inner->disconnect();
	syncState();
	if (!m_disconnectTold && m_handler)
	{
		m_disconnectTold = true;
		m_handler->handleDisconnect(this, gloox::ConnParseError);
	}
	return gloox::ConnParseError;
}

bool OvrinChatGuard::send(const std::string& data)
{
	return !m_tripped && m_inner->send(data);
}

gloox::ConnectionError OvrinChatGuard::receive()
{
	gloox::ConnectionError result = gloox::ConnNoError;
	while (result == gloox::ConnNoError)
		result = recv(-1);
	return result;
}

void OvrinChatGuard::disconnect()
{
	m_inner->disconnect();
	syncState();
}

void OvrinChatGuard::cleanup()
{
	if (m_inner)
		m_inner->cleanup();
	syncState();
	resetScan();
}

gloox::ConnectionBase* OvrinChatGuard::newInstance() const
{
	return new OvrinChatGuard(m_handler, m_inner->newInstance());
}

void OvrinChatGuard::handleReceivedData(const gloox::ConnectionBase*, const std::string& data)
{
	if (m_tripped)
		return;
	m_backlog.erase(0, m_backlogAt);
	m_backlogAt = 0;
	m_backlog += data;
	handOnBacklog();
}

void OvrinChatGuard::handleConnect(const gloox::ConnectionBase*)
{
	syncState();
	if (m_handler)
		m_handler->handleConnect(this);
}

void OvrinChatGuard::handleDisconnect(const gloox::ConnectionBase*, gloox::ConnectionError reason)
{
	syncState();
	if (m_disconnectTold || !m_handler)
		return;
	m_disconnectTold = true;
	m_handler->handleDisconnect(this, m_tripped ? gloox::ConnParseError : reason);
}

void OvrinChatGuard::handOnBacklog()
{
	for (int stanzas = 0; stanzas < kMaxStanzasPerReceive && m_backlogAt < m_backlog.size(); ++stanzas)
	{
		const size_t from = m_backlogAt;
		size_t end = from;
		OvrinChatStreamScanner::EStep step = OvrinChatStreamScanner::STEP_WITHIN_LIMITS;
		while (end < m_backlog.size() && step != OvrinChatStreamScanner::STEP_STANZA_END)
		{
			step = m_scanner.Scan(m_backlog[end++]);
			if (step == OvrinChatStreamScanner::STEP_OVER_LIMIT)
			{
				m_tripped = true;
				m_backlog.clear();
				m_backlogAt = 0;
				return;
			}
		}
		// Taken before the handler runs: it may disconnect, clean up or receive again.
		std::string piece = m_backlog.substr(from, end - from);
		m_backlogAt = end;
		if (m_backlogAt == m_backlog.size())
		{
			m_backlog.clear();
			m_backlogAt = 0;
		}
		if (m_handler)
			m_handler->handleReceivedData(this, piece);
	}
}

void OvrinChatGuard::resetScan()
{
	m_scanner.Reset();
	m_backlog.clear();
	m_backlogAt = 0;
}
} // namespace kestra
