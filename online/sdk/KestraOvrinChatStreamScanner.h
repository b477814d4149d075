// OvrinChatStreamScanner: follows a received chat stream byte by byte with the lexical rules of the chat
// library's XML parser, keeping the element depth and the size of the stanza under way.
#ifndef KESTRA_OVRIN_CHAT_STREAM_SCANNER_H
#define KESTRA_OVRIN_CHAT_STREAM_SCANNER_H

#include <cstddef>
#include <string>

namespace kestra
{
//! The scan must never see less nesting or fewer held bytes than the parser builds from the same bytes, nor end
//! a stanza where the parser does not, so it follows the parser's own state machine over the part of its
//! language that chat servers send: start and end tags, attributes (a value opened by an apostrophe ends at
//! either quote, one opened by '"' only at '"'), character references (the parser holds every byte from '&'
//! to the next ';' without reading markup in them: the scan takes short names only), CDATA sections, the XML
//! declaration (a new document: every element open is dropped), the stream header and its end, and text
//! between stanzas (after a stanza, the parser keeps everything from the first blank on for the next one).
//! Whatever lies outside that part, where the parser's reading turns on namespaces or quirks (other processing
//! instructions, which it opens as elements; comments and declarations, which it refuses; elements named like
//! the stream's elsewhere than as the header; the stream's end tag inside a stanza, which closes nothing), takes
//! the stream over the limits, as do the bytes where the parser itself stops with an error.
class OvrinChatStreamScanner
{
public:
	//! Deepest element nesting taken, the document level counting as the first.
	static constexpr int kMaxDepth = 256;
	//! Longest stanza taken, in bytes, with the text before it that the parser keeps for it.
	static constexpr size_t kMaxStanzaBytes = 256 * 1024;

	enum EStep
	{
		STEP_WITHIN_LIMITS,
		STEP_STANZA_END, // the byte ended a stanza (an element at the document level)
		STEP_OVER_LIMIT  // the byte took the stream past a limit, or outside what the scan follows
	};

	//! One received byte. Once over the limits, every further byte is.
	EStep Scan(char c);
	//! A new stream: nothing open.
	void Reset();

	//! The document level and the elements open.
	int Depth() const { return m_depth; }

private:
	//! Where the scan stands between two bytes, as the parser's own states do.
	enum EState
	{
		DOCUMENT_START,    // nothing open, blanks skipped: the start, after a stream header or a declaration
		BETWEEN_STANZAS,   // after a stanza: text is dropped, and a blank starts text kept for the next one
		TEXT,              // the content of an element, or text kept between stanzas
		TAG_OPEN,          // after '<' (blanks skipped)
		CDATA_OPENING,     // after "<!", which must go on as "[CDATA["
		CDATA,             // inside "<![CDATA[...]]>"
		NAME,              // the name of a start tag or of the XML declaration
		NAME_DONE,         // after a name or a value and a blank: an attribute, '/', '>' or the declaration's '?'
		ATTRIBUTE_NAME,    // an attribute's name
		ATTRIBUTE_NAME_DONE, // after an attribute's name and a blank: '=' follows
		VALUE_NEXT,        // after '=': a quote opens the value
		VALUE,             // inside an attribute value
		VALUE_DONE,        // after the quote that ended a value
		EMPTY_TAG_END,     // after a start tag's '/': its '>' follows
		DECLARATION_END,   // after the XML declaration's '?': its '>' follows
		END_TAG_OPEN,      // after "</" (blanks skipped)
		END_TAG,           // the name of an end tag
		ENTITY,            // after '&', until ';'
		OVER_LIMIT         // past a limit: nothing is read any more
	};

	void scanByte(char c);
	void scanTagOpen(char c);
	void scanName(char c);
	//! The '>', "/>" or "?>" that may end a start tag after its name or a value; false for any other byte.
	bool scanTagEnd(char c);
	void scanNameDone(char c);
	void scanAttributeName(char c);
	void scanValue(char c);
	void scanValueDone(char c);
	void scanEndTag(char c);
	void scanCdataOpening(char c);
	void scanCdata(char c);
	void startEntity();
	void scanEntity(char c);
	//! A byte of a tag's name: the name and the part after its prefix.
	void addToName(char c);
	//! The '>' of a start tag.
	void endStartTag();
	//! The '>' of "<.../>".
	void endEmptyTag();
	void endEndTag();
	void restartDocument();
	void openElement();
	void closeElement();
	void trip() { m_state = OVER_LIMIT; }
	//! The parser holds nothing between stanzas: no element open, no text kept, no reference pending.
	bool idle() const { return m_state == DOCUMENT_START || m_state == BETWEEN_STANZAS; }
	bool isStreamHeader() const;

	EState m_state = DOCUMENT_START;
	EState m_afterEntity = TEXT;  // where a reference returns at its ';'
	bool m_declaration = false;   // the tag began with "<?"
	bool m_doubleQuoted = false;  // the value under way was opened by '"'
	std::string m_name;           // the tag's name, as far as the names compared need
	std::string m_localName;      // the name after its prefix, as far as the names compared need
	bool m_hasPrefix = false;     // a ':' came in the name
	std::string m_attribute;      // the attribute's name, as far as the names compared need
	std::string m_value;          // the stream namespace's declaration, as far as it may still match
	bool m_inStreamDeclaration = false; // the value under way declares the stream prefix
	int m_streamDeclarations = 0; // how often the tag declared the stream prefix
	bool m_streamDeclarationKnown = false; // the last declaration's value is the stream namespace itself
	int m_cdataRun = 0;           // ']' just before, towards the end of a CDATA section
	int m_entityBytes = 0;        // bytes of the reference under way after its '&'
	int m_depth = 1;
	size_t m_stanzaBytes = 0;
	bool m_stanzaEnded = false;
};
} // namespace kestra

#endif
