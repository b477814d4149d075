// OvrinChatGuard: the chat connection that bounds element nesting and stanza size before the XML parser.
#include "KestraOvrinChatGuard.h"

namespace kestra
{
namespace
{
//! The stream element's name: its header opens the stream again after authentication, never closed before.
//! Only between stanzas is it a stream header; inside a stanza the library takes it as an ordinary child.
const char kStreamTag[] = "stream:stream";

bool isSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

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
	const gloox::ConnectionError result = m_inner->recv(timeout);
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
	if (!scan(data))
	{
		m_tripped = true;
		return;
	}
	if (m_handler)
		m_handler->handleReceivedData(this, data);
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

bool OvrinChatGuard::scan(const std::string& data)
{
	for (char c : data)
		if (!scanByte(c))
			return false;
	return true;
}

bool OvrinChatGuard::scanByte(char c)
{
	// Every byte inside a stanza, or inside a tag, counts towards the stanza's size.
	if (m_depth > 1 || m_scan != TEXT)
		++m_stanzaBytes;
	switch (m_scan)
	{
	case TEXT:
		if (c == '<')
			m_scan = TAG_START;
		break;
	case TAG_START:
		m_tagName.clear();
		m_nameDone = false;
		m_selfClosing = false;
		m_valueNext = false;
		if (c == '/')
			m_scan = END_TAG;
		else if (c == '?' || c == '!')
			m_scan = DECLARATION;
		else
		{
			m_scan = START_TAG;
			m_tagName += c;
		}
		break;
	case START_TAG:
		// A quote opens a value only after '=': elsewhere the library takes it as part of a name.
		if ((c == '"' || c == '\'') && m_valueNext)
		{
			m_quote = c;
			m_scan = QUOTED;
			m_valueNext = false;
		}
		else if (c == '>')
		{
			m_scan = TEXT;
			if (!m_selfClosing)
				openElement();
			else if (m_depth <= 1)
				m_stanzaBytes = 0; // a whole stanza of one empty element
		}
		else
		{
			m_selfClosing = c == '/';
			if (c == '=')
				m_valueNext = true;
			else if (!isSpace(c))
				m_valueNext = false;
			if (isSpace(c) || c == '/')
				m_nameDone = true;
			else if (!m_nameDone && m_tagName.size() < sizeof kStreamTag)
				m_tagName += c;
		}
		break;
	case QUOTED:
		if (c == m_quote)
			m_scan = START_TAG;
		break;
	case END_TAG:
		if (c == '>')
		{
			m_scan = TEXT;
			closeElement();
		}
		break;
	case DECLARATION:
		if (c == '>')
		{
			m_scan = TEXT;
			if (m_depth <= 1)
				m_stanzaBytes = 0;
		}
		break;
	}
	return m_depth <= kMaxDepth && m_stanzaBytes <= kMaxStanzaBytes;
}

void OvrinChatGuard::openElement()
{
	if (m_tagName == kStreamTag && m_depth <= 1)
	{
		m_depth = 1;
		m_stanzaBytes = 0;
		return;
	}
	++m_depth;
}

void OvrinChatGuard::closeElement()
{
	if (m_depth > 0)
		--m_depth;
	if (m_depth <= 1)
		m_stanzaBytes = 0;
}

void OvrinChatGuard::resetScan()
{
	m_scan = TEXT;
	m_quote = 0;
	m_selfClosing = false;
	m_valueNext = false;
	m_tagName.clear();
	m_nameDone = false;
	m_depth = 0;
	m_stanzaBytes = 0;
}
} // namespace kestra
