// A chunked HTTP body decoded as it arrives: every received byte is looked at once.
#include "OvrinChunkDecoder.h"

#include <algorithm>
#include <cctype>

namespace
{
int hexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	// The cast comes first because tolower must not be given a negative char.
	c = char(std::tolower(static_cast<unsigned char>(c)));
	return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}
} // namespace

OvrinChunkDecoder::OvrinChunkDecoder(size_t maxBody, size_t maxLine, size_t maxTrailer)
	: m_maxBody(maxBody)
	, m_maxLine(maxLine)
	, m_maxTrailer(maxTrailer)
{
}

void OvrinChunkDecoder::Reset()
{
	m_state = SIZE;
	m_size = 0;
	m_digits = 0;
	m_lineBytes = 0;
	m_trailerBytes = 0;
	m_bytesDecoded = 0;
	m_body.clear();
}

// Chunk data goes in runs through takeData, other bytes one at a time through next. All progress
// is kept in members, so the input may be split at any byte between calls. Once the state is DONE
// or FAILED, nothing more is taken until Reset.
OvrinChunkDecoder::EResult OvrinChunkDecoder::Feed(const char* data, size_t length)
{
	size_t at = 0;
	while (at < length && m_state != DONE && m_state != FAILED)
	{
		if (m_state == DATA)
			at += takeData(data + at, length - at);
		else
			m_state = next(data[at++]);
	}
	m_bytesDecoded += at;
	if (m_state == FAILED)
		return CHUNKS_MALFORMED;
	return m_state == DONE ? CHUNKS_COMPLETE : CHUNKS_INCOMPLETE;
}

// Chunk data is copied in one piece; the state moves on once the chunk is whole.
size_t OvrinChunkDecoder::takeData(const char* data, size_t length)
{
	const size_t taken = size_t(std::min<unsigned long long>(m_size, length));
	m_body.append(data, taken);
	m_size -= taken;
	// Chunks that each fit the limit can still exceed it together: with a limit of 10, two chunks
	// of 6 pass the size check, and the second fails here at 12.
	if (m_body.size() > m_maxBody)
		m_state = FAILED;
	else if (m_size == 0)
		m_state = DATA_CR;
	return taken;
}

OvrinChunkDecoder::EState OvrinChunkDecoder::next(char c)
{
	switch (m_state)
	{
	case SIZE:
		if (++m_lineBytes > m_maxLine)
			return FAILED;
		if (hexDigit(c) >= 0)
		{
			m_size = m_size * 16 + unsigned(hexDigit(c));
			++m_digits;
			// Checked after each digit, so an oversized number stops early; "1A" gives 1, then 1 *
			// 16 + 10 = 26.
			return m_size > m_maxBody ? FAILED : SIZE;
		}
		if (m_digits == 0)
			return FAILED;
		if (c == '\r')
			return SIZE_LF;
		return c == ';' || c == ' ' ? EXTENSION : FAILED;
	case EXTENSION:
		if (++m_lineBytes > m_maxLine)
			return FAILED;
		return c == '\r' ? SIZE_LF : EXTENSION;
	case SIZE_LF:
		return c == '\n' ? afterSizeLine() : FAILED;
	case DATA_CR:
		return c == '\r' ? DATA_LF : FAILED;
	case DATA_LF:
		// The next size line adds up its digits from zero and has the whole line limit to itself.
		m_size = 0;
		m_digits = 0;
		m_lineBytes = 0;
		return c == '\n' ? SIZE : FAILED;
	case TRAILER_START:
	case TRAILER_LINE:
		if (++m_trailerBytes > m_maxTrailer)
			return FAILED;
		if (c == '\r')
			return m_state == TRAILER_START ? TRAILER_LF : TRAILER_LINE;
		return c == '\n' ? TRAILER_START : TRAILER_LINE;
	case TRAILER_LF:
		// A carriage return without its line feed does not end the body; the line goes on as
		// trailer text.
		return c == '\n' ? DONE : TRAILER_LINE;
	default:
		return m_state;
	}
}

OvrinChunkDecoder::EState OvrinChunkDecoder::afterSizeLine()
{
	return m_size == 0 ? TRAILER_START : DATA;
}
