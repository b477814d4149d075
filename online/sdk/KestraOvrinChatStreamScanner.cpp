// OvrinChatStreamScanner: the chat stream's lexical rules, as the library's parser applies them.
#include "KestraOvrinChatStreamScanner.h"

#include <algorithm>

namespace kestra
{
namespace
{
//! The stream header's name, the one element named "stream" the scan follows.
const std::string kStreamTag = "stream:stream";
const std::string kStreamName = "stream";
//! The attribute that declares the stream prefix, and the namespace the parser needs it to name before it
//! takes the header as a new stream rather than as an ordinary element.
const std::string kStreamDeclaration = "xmlns:stream";
const std::string kStreamNamespace = "http://etherx.jabber.org/streams";
//! The XML declaration's name: "<?xml ...?>" starts a new document.
const std::string kDeclarationName = "xml";
//! What follows "<!" to open a CDATA section, whose text may hold any markup until "]]>".
const std::string kCdataOpening = "[CDATA[";
//! Names, local names and values are kept as far as the longest one compared, and a byte more to tell a
//! longer one apart.
const size_t kNameBytes = std::max(kStreamTag.size(), kStreamDeclaration.size()) + 1;
const size_t kLocalNameBytes = std::max(kStreamName.size(), kDeclarationName.size()) + 1;
const size_t kValueBytes = kStreamNamespace.size() + 1;
//! The longest character reference the parser takes ("&#x20AC;" or "&quot;") is well within this, ';' excluded.
const int kMaxReferenceBytes = 16;

bool isSpace(char c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

//! What a character reference holds between '&' and ';': a name, or '#' and digits.
bool isReferenceByte(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '#';
}

//! Bytes the parser refuses in a name: they end the stream.
bool isMarkup(char c)
{
	return c == '<' || c == '>' || c == '/' || c == '?' || c == '!' || c == '&' || c == '=' || c == '\'' || c == '"';
}
} // namespace

OvrinChatStreamScanner::EStep OvrinChatStreamScanner::Scan(char c)
{
	m_stanzaEnded = false;
	scanByte(c);
	// Every byte from the first the parser holds to the moment it holds nothing again counts towards the stanza.
	m_stanzaBytes = idle() ? 0 : m_stanzaBytes + 1;
	if (m_state == OVER_LIMIT || m_depth > kMaxDepth || m_stanzaBytes > kMaxStanzaBytes)
	{
		trip();
		return STEP_OVER_LIMIT;
	}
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
	case DOCUMENT_START:
		if (c == '<')
			m_state = TAG_OPEN;
		else if (!isSpace(c))
			trip(); // the parser refuses text outside any element
		break;
	case BETWEEN_STANZAS:
		// Text right after a stanza is dropped; from a blank on it is kept for the next stanza.
		if (c == '<')
			m_state = TAG_OPEN;
		else if (c == '&')
			startEntity();
		else if (isSpace(c))
			m_state = TEXT;
		break;
	case TEXT:
		if (c == '<')
			m_state = TAG_OPEN;
		else if (c == '&')
			startEntity();
		break;
	case TAG_OPEN:
		scanTagOpen(c);
		break;
	case CDATA_OPENING:
		scanCdataOpening(c);
		break;
	case CDATA:
		scanCdata(c);
		break;
	case NAME:
		scanName(c);
		break;
	case NAME_DONE:
		scanNameDone(c);
		break;
	case ATTRIBUTE_NAME:
		scanAttributeName(c);
		break;
	case ATTRIBUTE_NAME_DONE:
		if (c == '=')
			m_state = VALUE_NEXT;
		else if (!isSpace(c))
			trip();
		break;
	case VALUE_NEXT:
		if (c == '\'' || c == '"')
		{
			m_doubleQuoted = c == '"';
			m_inStreamDeclaration = m_attribute == kStreamDeclaration;
			m_value.clear();
			m_state = VALUE;
		}
		else if (!isSpace(c))
			trip();
		break;
	case VALUE:
		scanValue(c);
		break;
	case VALUE_DONE:
		scanValueDone(c);
		break;
	case EMPTY_TAG_END:
		if (c == '>')
			endEmptyTag();
		else if (!isSpace(c))
			trip();
		break;
	case DECLARATION_END:
		if (c == '>')
			restartDocument();
		else if (!isSpace(c))
			trip();
		break;
	case END_TAG_OPEN:
		if (c == '<' || c == '>' || c == '/')
			trip();
		else if (!isSpace(c))
		{
			m_name.clear();
			m_localName.clear();
			m_hasPrefix = false;
			scanEndTag(c);
		}
		break;
	case END_TAG:
		scanEndTag(c);
		break;
	case ENTITY:
		scanEntity(c);
		break;
	case OVER_LIMIT:
		break;
	}
}

void OvrinChatStreamScanner::scanTagOpen(char c)
{
	m_declaration = false;
	m_name.clear();
	m_localName.clear();
	m_hasPrefix = false;
	m_streamDeclarations = 0;
	m_streamDeclarationKnown = false;
	if (c == '/')
		m_state = END_TAG_OPEN;
	else if (c == '!')
		m_state = CDATA_OPENING;
	else if (c == '?')
	{
		m_declaration = true;
		m_state = NAME;
	}
	else if (c == '<' || c == '>' || c == '&')
		trip();
	else if (!isSpace(c)) // the parser skips blanks after '<'
	{
		m_state = NAME;
		scanName(c);
	}
}

void OvrinChatStreamScanner::scanName(char c)
{
	if (c == '>')
		endStartTag();
	else if (c == '/' && !m_declaration)
		m_state = EMPTY_TAG_END;
	else if (isSpace(c))
		m_state = m_name.empty() ? OVER_LIMIT : NAME_DONE;
	else if (isMarkup(c))
		trip();
	else
		addToName(c);
	// A processing instruction is followed only when it is the XML declaration.
	if (m_declaration && m_state != NAME && m_state != OVER_LIMIT && m_name != kDeclarationName)
		trip();
}

bool OvrinChatStreamScanner::scanTagEnd(char c)
{
	if (c == '>')
		endStartTag();
	else if (c == '/' && !m_declaration)
		m_state = EMPTY_TAG_END;
	else if (c == '?' && m_declaration)
		m_state = DECLARATION_END;
	else
		return false;
	return true;
}

void OvrinChatStreamScanner::scanNameDone(char c)
{
	if (scanTagEnd(c))
		return;
	if (isMarkup(c))
		trip();
	else if (!isSpace(c))
	{
		m_attribute.clear();
		m_state = ATTRIBUTE_NAME;
		scanAttributeName(c);
	}
}

void OvrinChatStreamScanner::scanAttributeName(char c)
{
	if (c == '=')
		m_state = VALUE_NEXT;
	else if (isSpace(c))
		m_state = ATTRIBUTE_NAME_DONE;
	else if (isMarkup(c))
		trip();
	else if (m_attribute.size() < kNameBytes)
		m_attribute += c;
}

void OvrinChatStreamScanner::scanValue(char c)
{
	if (c == '<')
		trip();
	else if (c == '"' || (c == '\'' && !m_doubleQuoted))
	{
		// The parser ends a value opened by an apostrophe at either quote, one opened by '"' only at '"'.
		m_state = VALUE_DONE;
		if (m_inStreamDeclaration)
		{
			++m_streamDeclarations;
			m_streamDeclarationKnown = m_value == kStreamNamespace;
		}
	}
	else
	{
		// A reference in the stream's declaration is not followed: its '&' makes the value another namespace.
		if (m_value.size() < kValueBytes)
			m_value += c;
		if (c == '&')
			startEntity();
	}
}

void OvrinChatStreamScanner::scanValueDone(char c)
{
	if (scanTagEnd(c))
		return;
	if (isSpace(c))
		m_state = NAME_DONE;
	else
		trip();
}

void OvrinChatStreamScanner::scanEndTag(char c)
{
	m_state = END_TAG;
	if (c == '>')
		endEndTag();
	else if (isSpace(c) || isMarkup(c))
		trip(); // the parser takes a blank as part of the name, which then ends nothing open
	else
		addToName(c);
}

void OvrinChatStreamScanner::scanCdataOpening(char c)
{
	m_name += c;
	if (kCdataOpening.compare(0, m_name.size(), m_name) != 0)
		trip(); // comments and declarations other than CDATA sections: the parser refuses them
	else if (m_name.size() == kCdataOpening.size())
	{
		m_cdataRun = 0;
		m_state = CDATA;
	}
}

void OvrinChatStreamScanner::scanCdata(char c)
{
	// "]]>" ends the section, after any number of ']'. Between stanzas its text, and any after it, is kept for
	// the next stanza.
	if (c == ']')
		++m_cdataRun;
	else if (c == '>' && m_cdataRun >= 2)
		m_state = TEXT;
	else
		m_cdataRun = 0;
}

void OvrinChatStreamScanner::startEntity()
{
	m_afterEntity = m_state == BETWEEN_STANZAS ? TEXT : m_state;
	m_entityBytes = 0;
	m_state = ENTITY;
}

void OvrinChatStreamScanner::scanEntity(char c)
{
	// The parser holds every byte from '&' until the next ';', where it refuses whatever names no character:
	// a reference longer than any it takes, or holding anything but a name, ends the stream at once.
	if (c == ';')
		m_state = m_afterEntity;
	else if (++m_entityBytes > kMaxReferenceBytes || !isReferenceByte(c))
		trip();
}

void OvrinChatStreamScanner::addToName(char c)
{
	if (m_name.size() < kNameBytes)
		m_name += c;
	if (c != ':')
	{
		if (m_localName.size() < kLocalNameBytes)
			m_localName += c;
	}
	else if (m_hasPrefix)
		trip(); // a second ':' makes the parser's prefix rules no longer the scan's
	else
	{
		m_hasPrefix = true;
		m_localName.clear();
	}
}

void OvrinChatStreamScanner::endStartTag()
{
	if (m_declaration)
		return trip(); // "<?xml ...>" without its '?': the parser opens it as an element
	if (m_localName != kStreamName)
		return openElement();
	// The stream header starts a new stream: nothing stays open and the parser holds nothing. Whether any other
	// element named "stream" ends the stanza for the parser turns on namespaces the scan does not follow.
	// Intended: unsafe input: a stanza the parser ended at an element named "stream" was scanned as still open, so that every stanza after it was handed on in one piece, past the count a receive may hand on.
	if (!isStreamHeader())
		return trip();
	m_state = DOCUMENT_START;
}

void OvrinChatStreamScanner::endEmptyTag()
{
	if (m_localName == kStreamName)
		return trip();
	m_state = m_depth == 1 ? BETWEEN_STANZAS : TEXT;
	m_stanzaEnded = m_depth == 1;
}

void OvrinChatStreamScanner::endEndTag()
{
	if (m_localName != kStreamName)
		return closeElement();
	// An end tag named like the stream's may close nothing for the parser, depending on prefixes and
	// namespaces; only the stream's own end between stanzas is followed.
	if (m_name == kStreamTag && m_depth == 1)
		m_state = BETWEEN_STANZAS;
	else
		trip();
}

void OvrinChatStreamScanner::restartDocument()
{
	// The parser drops every element open and whatever it kept, and starts over as at the start.
	m_depth = 1;
	m_state = DOCUMENT_START;
}

void OvrinChatStreamScanner::openElement()
{
	++m_depth;
	m_state = TEXT;
}

void OvrinChatStreamScanner::closeElement()
{
	if (m_depth == 1)
		return trip(); // nothing open to end
	--m_depth;
	m_state = m_depth == 1 ? BETWEEN_STANZAS : TEXT;
	m_stanzaEnded = m_depth == 1;
}

bool OvrinChatStreamScanner::isStreamHeader() const
{
	// Intended: unsafe input: a header that did not declare the stream's namespace itself, an ordinary element to the parser, was taken for the stream's, so the parser nested a level deeper than the guard allowed; the guard now reads every construct as the parser does and ends the stream at the rest.
	return m_name == kStreamTag && m_depth == 1 && m_streamDeclarations == 1 && m_streamDeclarationKnown;
}
} // namespace kestra
