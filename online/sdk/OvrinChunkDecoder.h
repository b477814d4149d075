// A chunked HTTP body decoded as it arrives: every received byte is looked at once.
#ifndef OVRIN_CHUNK_DECODER_H
#define OVRIN_CHUNK_DECODER_H

#include <cstddef>
#include <string>

//! Chunk size lines (hex digits, then an extension after ';' or a space), chunk data each followed by
//! CRLF, the last chunk "0" and its trailer up to the first empty line. Bytes after the end are ignored.
class OvrinChunkDecoder
{
public:
	enum EResult
	{
		CHUNKS_INCOMPLETE,
		CHUNKS_COMPLETE,
		CHUNKS_MALFORMED
	};

	//! `maxBody` bounds the decoded body, `maxLine` a size line, `maxTrailer` the trailer.
	OvrinChunkDecoder(size_t maxBody, size_t maxLine, size_t maxTrailer);

	void Reset();
	//! Decodes the next received bytes, appending chunk data to the body.
	EResult Feed(const char* data, size_t length);
	const std::string& Body() const { return m_body; }
	std::string& Body() { return m_body; }
	//! Received bytes the decoder has taken in so far (those after the end excluded).
	size_t BytesDecoded() const { return m_bytesDecoded; }

private:
	enum EState
	{
		SIZE,          // hex digits of a chunk size
		EXTENSION,     // the rest of the size line
		SIZE_LF,       // the size line's line feed
		DATA,          // chunk bytes
		DATA_CR,       // the CRLF after the chunk
		DATA_LF,
		TRAILER_START, // start of a trailer line: an empty one ends the body
		TRAILER_LINE,
		TRAILER_LF,
		DONE,
		FAILED
	};

	size_t takeData(const char* data, size_t length);
	EState next(char c);
	EState afterSizeLine();

	const size_t m_maxBody;
	const size_t m_maxLine;
	const size_t m_maxTrailer;
	EState m_state = SIZE;
	unsigned long long m_size = 0; // of the chunk being read; its bytes still to come in DATA
	size_t m_digits = 0;
	size_t m_lineBytes = 0;
	size_t m_trailerBytes = 0;
	size_t m_bytesDecoded = 0;
	std::string m_body;
};

#endif
