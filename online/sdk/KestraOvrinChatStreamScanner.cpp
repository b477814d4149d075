// OvrinChatStreamScanner: the chat stream's lexical rules, as the library's parser applies them.
#include "KestraOvrinChatStreamScanner.h"

namespace kestra
{
namespace
{
//! The stream element's name: its header opens the stream again after authentication, never closed before.
//! Only between stanzas is it a stream header; inside a stanza the library takes it as an ordinary child.
const char kStreamTag[] = "stream:stream";
//! What follows "<!" to open a CDATA section, whose text may hold any markup until "]]>".
const std::string kCdataOpening = "[CDATA[";
const std::string kCommentOpening = "--";
//! The XML declaration's name: the parser takes a declaration anywhere as the start of a new document.
const char kDeclarationName[] = "xml";
//! The stream element's own name: an element of that name, whatever its prefix, makes the parser hand on the
//! stanza open so far and start the stream afresh when that stanza's namespace is the stream's.
const std::string kStreamName = "stream";

bool isSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isPrefixOf(const std::string& part, const std::string& whole)
{
	return whole.compare(0, part.size(), part) == 0;
}
} // namespace

OvrinChatStreamScanner::EStep OvrinChatStreamScanner::Scan(char c)
{
	// Every byte inside a stanza, or inside a tag or other markup, or kept for the next stanza, counts towards
	// the stanza's size.
	if (m_depth > 1 || m_state != TEXT || c == '<' || m_carrying)
		++m_stanzaBytes;
	m_stanzaEnded = false;
	scanByte(c);
	if (m_streamRestarted || m_depth > kMaxDepth || m_stanzaBytes > kMaxStanzaBytes)
		return STEP_OVER_LIMIT;
	return m_stanzaEnded ? STEP_STANZA_END : STEP_WITHIN_LIMITS;
}

void OvrinChatStreamScanner::Reset()
{
	*this = OvrinChatStreamScanner();
}

void OvrinChatStreamScanner::scanByte(char c)
{
	switch (m_state)
	{
	case TEXT:
		if (c == '<')
			m_state = TAG_OPEN;
		break;
	case TAG_OPEN:
		if (c == '/')
			m_state = END_TAG;
		else if (c == '!')
		{
			m_markup.clear();
			m_state = MARKUP;
		}
		else if (c == '>')
			endMarkup();
		else if (!isSpace(c)) // the parser skips blanks after '<'
			startTag(c);
		break;
	case TAG_NAME:
		// Quotes and '=' belong to the name: only an attribute's '=' opens a value.
		if (isSpace(c))
			m_state = ATTRIBUTES;
		else if (c == '/' || c == '>')
			scanAttributes(c);
		else
			addToTagName(c);
		break;
	case ATTRIBUTES:
		scanAttributes(c);
		break;
	case VALUE_NEXT:
		if (c == '"' || c == '\'')
		{
			m_quote = c;
			m_state = VALUE;
		}
		else if (!isSpace(c))
			scanAttributes(c);
		break;
	case VALUE:
		// The parser ends a value opened by an apostrophe at either quote, one opened by '"' only at '"'.
		if (c == '"' || (c == '\'' && m_quote == '\''))
			m_state = ATTRIBUTES;
		break;
	case TAG_END:
		if (c == '/')
			m_empty = true;
		else if (c == '>')
			endStartTag();
		else if (c == '?' && m_instruction)
			m_question = true;
		else if (!isSpace(c))
			scanAttributes(c);
		break;
	case END_TAG:
		if (c == '>')
		{
			m_state = TEXT;
			closeElement();
		}
		break;
	case MARKUP:
		scanMarkup(c);
		break;
	case CDATA:
	case COMMENT:
		// "]]>" ends a CDATA section and "-->" a comment, after any number of ']' or '-'.
		if (c == (m_state == CDATA ? ']' : '-'))
			++m_run;
		else if (c == '>' && m_run >= 2)
			endMarkup();
		else
			m_run = 0;
		break;
	case DECLARATION:
		if (c == '>')
			endMarkup();
		break;
	}
}

void OvrinChatStreamScanner::startTag(char c)
{
	m_instruction = c == '?';
	m_empty = false;
	m_question = false;
	m_tagName.clear();
	m_localName.clear();
	if (!m_instruction)
		addToTagName(c);
	m_state = TAG_NAME;
}

void OvrinChatStreamScanner::addToTagName(char c)
{
	if (m_tagName.size() < sizeof kStreamTag)
		m_tagName += c;
	// What follows the name's last ':', as far as it may still be the stream element's own name.
	if (c == ':')
		m_localName.clear();
	else if (m_localName.size() <= kStreamName.size())
		m_localName += c;
}

void OvrinChatStreamScanner::scanAttributes(char c)
{
	m_state = ATTRIBUTES;
	if (c == '/')
	{
		m_empty = true;
		m_state = TAG_END;
	}
	else if (c == '?' && m_instruction)
	{
		m_question = true;
		m_state = TAG_END;
	}
	else if (c == '>')
		endStartTag();
	else if (c == '=')
		m_state = VALUE_NEXT;
}

void OvrinChatStreamScanner::scanMarkup(char c)
{
	m_markup += c;
	m_run = 0;
	if (m_markup == kCdataOpening)
	{
		m_state = CDATA;
		m_carrying = m_carrying || m_depth <= 1;
	}
	else if (m_markup == kCommentOpening)
		m_state = COMMENT;
	else if (isPrefixOf(m_markup, kCdataOpening) || isPrefixOf(m_markup, kCommentOpening))
		return;
	else if (c == '>')
		endMarkup();
	else
		m_state = DECLARATION;
}

void OvrinChatStreamScanner::endStartTag()
{
	m_state = TEXT;
	// Whether the parser restarts the stream at an element named like the stream's turns on namespaces the
	// scan does not follow; only the stream header between stanzas is certain, and any other such element
	// ends the stream, before the parser could hand on stanzas the scan took for one.
	// Intended: unsafe input: a stanza the parser ended at an element named "stream" was scanned as still open, so that every stanza after it was handed on in one piece, past the count a receive may hand on.
	if (!m_instruction && m_localName == kStreamName && !(m_tagName == kStreamTag && m_depth <= 1))
	{
		m_streamRestarted = true;
		return;
	}
	// "<x/>" and "<?x/>" are elements without content; "<?x?>" is an instruction, no element. A start tag
	// the parser would refuse is taken as opening one, which can only count more.
	if (m_empty)
	{
		if (m_depth <= 1)
			endStanza();
	}
	else if (m_question)
	{
		// Everything open is dropped with the old document, and the elements after it are stanzas again.
		if (m_tagName == kDeclarationName)
			m_depth = 0;
		endMarkup();
	}
	else
		openElement();
}

void OvrinChatStreamScanner::openElement()
{
	if (m_tagName == kStreamTag && !m_instruction && m_depth <= 1)
	{
		m_depth = 1;
		if (!m_carrying)
			m_stanzaBytes = 0;
		return;
	}
	// Outside any stream an element is a stanza to the parser all the same.
	m_depth = m_depth == 0 ? 2 : m_depth + 1;
}

void OvrinChatStreamScanner::closeElement()
{
	if (m_depth == 2)
		endStanza();
	if (m_depth > 0)
		--m_depth;
	if (m_depth <= 1 && !m_carrying)
		m_stanzaBytes = 0;
}

void OvrinChatStreamScanner::endMarkup()
{
	m_state = TEXT;
	if (m_depth <= 1 && !m_carrying)
		m_stanzaBytes = 0;
}

void OvrinChatStreamScanner::endStanza()
{
	m_stanzaBytes = 0;
	m_carrying = false;
	m_stanzaEnded = true;
}
} // namespace kestra
