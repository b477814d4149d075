// An HTTP answer as it arrives: header, then a body framed by Content-Length, chunks or the end of the stream.
#ifndef OVRIN_HTTP_RESPONSE_H
#define OVRIN_HTTP_RESPONSE_H

#include "OvrinChunkDecoder.h"

#include <cstddef>
#include <string>
#include <string_view>

class OvrinHttpResponse
{
public:
	enum EProgress
	{
		RESPONSE_INCOMPLETE,
		RESPONSE_COMPLETE,
		RESPONSE_MALFORMED
	};

	//! Limits that keep a hostile server from growing memory without bound.
	static const size_t kMaxHeaderBytes = 16 * 1024;
	static const size_t kMaxBodyBytes = 16 * 1024 * 1024;

	void Reset();
	//! Adds received bytes (NUL bytes included) and tells whether the answer is now whole.
	EProgress Append(const char* data, size_t length);
	//! The server closed the connection: complete when the body needed no more bytes than it had.
	EProgress EndOfStream();
	//! The body, valid once complete.
	const std::string& Body() const { return m_chunked ? m_chunks.Body() : m_data; }
	//! Bytes of a chunked body taken in by its decoder so far: each received byte once.
	size_t ChunkBytesDecoded() const { return m_chunks.BytesDecoded(); }
	//! Bytes of the body received so far (after the header; decoded when chunked).
	size_t BodyBytes() const { return m_headerPending ? 0 : Body().size(); }
	//! The status code of the answer's first line, once the header is in; 0 when it is not a number.
	int Status() const { return m_status; }

	//! Value of the Content-Length header (name in any letter case); -1 when absent or not a number.
	static long long ContentLength(std::string_view header);
	//! Whether the header announces "Transfer-Encoding: chunked".
	static bool IsChunked(std::string_view header);
	//! Decodes a chunked body. RESPONSE_INCOMPLETE while the last chunk has not arrived.
	static EProgress DecodeChunked(std::string_view body, std::string& out);

private:
	//! The longest chunk size line, extension included.
	static const size_t kMaxChunkLineBytes = 64;

	EProgress takeHeader();
	EProgress bodyProgress();
	EProgress decodeChunks(const char* data, size_t length);
	static OvrinChunkDecoder makeChunkDecoder();

	//! The header until it is whole, then the body (unless chunked: the decoder holds that).
	std::string m_data;
	OvrinChunkDecoder m_chunks = makeChunkDecoder();
	bool m_headerPending = true;
	bool m_chunked = false;
	long long m_expected = -1;
	int m_status = 0;
};

#endif
