// An HTTP answer as it arrives: the header, then a body framed by its Content-Length or, in the game's copy,
// by the end of the stream.
#ifndef OVRIN_HTTP_RESPONSE_H
#define OVRIN_HTTP_RESPONSE_H

#include <cstddef>
#include <string>
#include <string_view>

struct OvrinEdition;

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

	//! Framed by the rules of the edition's copy (OvrinEdition::answersNeedALength).
	explicit OvrinHttpResponse(const OvrinEdition& edition);

	void Reset();
	//! Adds received bytes (NUL bytes included) and tells whether the answer is now whole.
	EProgress Append(const char* data, size_t length);
	//! The server closed the connection: in the game's copy the end of an answer of no announced length (its
	//! body decoded as chunks); an error otherwise.
	EProgress EndOfStream();
	//! The body, valid once complete.
	const std::string& Body() const { return m_data; }
	//! Bytes of the body received so far (after the header).
	size_t BodyBytes() const { return m_headerPending ? 0 : m_data.size(); }
	//! The status code of the answer's first line, once the header is in; 0 when it is not a number.
	int Status() const { return m_status; }

	//! Value of the Content-Length header (name in any letter case); -1 when absent or not a number.
	static long long ContentLength(std::string_view header);
	//! A chunked body decoded whole: hexadecimal chunk sizes (anything after a space or ';' on the size line
	//! ignored), ending at the chunk of size 0. Broken chunks, or a body that ends before its last chunk, give
	//! nothing.
	static std::string DecodeChunked(std::string_view body);

private:
	EProgress takeHeader();
	EProgress bodyProgress();

	const OvrinEdition& m_edition;
	//! The header until it is whole, then the body.
	std::string m_data;
	bool m_headerPending = true;
	//! The announced body length; -1 while none is known.
	long long m_expected = -1;
	int m_status = 0;
};

#endif
