// OvrinChatStreamScanner: follows a received chat stream byte by byte with the lexical rules of the chat
// library's XML parser, keeping the element depth and the size of the stanza under way.
#ifndef KESTRA_OVRIN_CHAT_STREAM_SCANNER_H
#define KESTRA_OVRIN_CHAT_STREAM_SCANNER_H

#include <cstddef>
#include <string>

namespace kestra
{
//! The scan must never see less nesting or fewer stanza bytes than the parser builds from the same bytes,
//! so it reads them as the parser does: markup only inside a tag, attribute values only after '=', CDATA
//! sections as text (between stanzas too, where the parser keeps their text, and any text after them, for
//! the next stanza), comments and declarations as no element, processing instructions as tags that open
//! nothing, an XML declaration as a new document that drops every element open, and an element outside any
//! stream as a stanza. An element named like the stream's anywhere but as the header between stanzas, where
//! the parser's reading turns on namespaces, is taken as over the limits. Where the parser would stop with an error the stream ends there, and the scan may read
//! on as it likes.
class OvrinChatStreamScanner
{
public:
	//! Deepest element nesting taken, the stream element counting as the first level.
	static const int kMaxDepth = 256;
	//! Longest stanza taken, in bytes.
	static const size_t kMaxStanzaBytes = 256 * 1024;

	enum EStep
	{
		STEP_WITHIN_LIMITS,
		STEP_STANZA_END, // the byte ended a stanza (a child of the stream element)
		STEP_OVER_LIMIT  // the byte took the stream past a limit
	};

	//! One received byte.
	EStep Scan(char c);
	//! A new stream: nothing open.
	void Reset();

	int Depth() const { return m_depth; }
	size_t StanzaBytes() const { return m_stanzaBytes; }

private:
	//! Where the scan stands between two bytes.
	enum EState
	{
		TEXT,        // between tags
		TAG_OPEN,    // after '<' (blanks skipped)
		TAG_NAME,    // the name of a start tag or of a processing instruction ("<?")
		ATTRIBUTES,  // after the name of a start tag, outside values
		VALUE_NEXT,  // after '=': a quote opens the value
		VALUE,       // inside an attribute value
		TAG_END,     // after a '/' (or a processing instruction's '?') before the tag's '>'
		END_TAG,     // inside "</...>"
		MARKUP,      // after "<!": a CDATA section, a comment or a declaration follows
		CDATA,       // inside "<![CDATA[...]]>"
		COMMENT,     // inside "<!--...-->"
		DECLARATION  // inside any other "<!...>"
	};

	void scanByte(char c);
	void startTag(char c);
	void addToTagName(char c);
	void scanAttributes(char c);
	void scanMarkup(char c);
	//! The '>' of a start tag or a processing instruction.
	void endStartTag();
	void openElement();
	void closeElement();
	//! A construct that opens no element ended: between stanzas, the next one starts afresh.
	void endMarkup();
	void endStanza();

	EState m_state = TEXT;
	bool m_instruction = false; // the tag began with "<?"
	bool m_empty = false;       // a '/' came before the tag's '>'
	bool m_question = false;    // a processing instruction's closing '?' came before its '>'
	char m_quote = 0;           // the quote that opened the value
	int m_run = 0;              // ']' or '-' just before, towards the end of a CDATA section or a comment
	bool m_carrying = false;    // text between stanzas is kept for the next one (after a CDATA section there)
	std::string m_tagName;   // the name's first characters, as far as the names compared need
	std::string m_localName; // the name after its last ':', as far as the stream's name needs
	bool m_streamRestarted = false; // an element named like the stream's came where the scan cannot follow
	std::string m_markup; // what followed "<!", while it may still open a CDATA section or a comment
	int m_depth = 0;
	size_t m_stanzaBytes = 0;
	bool m_stanzaEnded = false;
};
} // namespace kestra

#endif
