// HTTP answer framing.
#include "OvrinHttpResponse.h"

#include <cctype>

namespace
{
const std::string_view kHeaderEnd = "\r\n\r\n";

bool sameLetters(std::string_view a, std::string_view b)
{
	if (a.size() != b.size())
		return false;
	for (size_t i = 0; i < a.size(); ++i)
		if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
			return false;
	return true;
}

std::string_view trimmed(std::string_view text)
{
	while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
		text.remove_prefix(1);
	while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
		text.remove_suffix(1);
	return text;
}

//! The value of the first header line named name (any letter case); false when there is none.
bool headerValue(std::string_view header, std::string_view name, std::string_view& value)
{
	size_t start = header.find("\r\n");
	while (start != std::string_view::npos)
	{
		start += 2;
		size_t end = header.find("\r\n", start);
		std::string_view line = header.substr(start, end == std::string_view::npos ? end : end - start);
		size_t colon = line.find(':');
		if (colon != std::string_view::npos && sameLetters(trimmed(line.substr(0, colon)), name))
		{
			value = trimmed(line.substr(colon + 1));
			return true;
		}
		start = end;
	}
	return false;
}

//! The three digits after the first space of "HTTP/1.1 206 Partial Content"; 0 when there are none.
int statusCode(std::string_view header)
{
	size_t space = header.find(' ');
	if (space == std::string_view::npos || header.size() < space + 4)
		return 0;
	int code = 0;
	for (size_t i = space + 1; i < space + 4; ++i)
	{
		if (header[i] < '0' || header[i] > '9')
			return 0;
		code = code * 10 + (header[i] - '0');
	}
	return code;
}
} // namespace

OvrinChunkDecoder OvrinHttpResponse::makeChunkDecoder()
{
	return OvrinChunkDecoder(kMaxBodyBytes, kMaxChunkLineBytes, kMaxHeaderBytes);
}

void OvrinHttpResponse::Reset()
{
	m_data.clear();
	m_chunks.Reset();
	m_headerPending = true;
	m_chunked = false;
	m_expected = -1;
	m_status = 0;
}

OvrinHttpResponse::EProgress OvrinHttpResponse::Append(const char* data, size_t length)
{
	// Intended: every received byte counts, where the online UI's copy cut a read at its first 0 byte and so never reached the announced length.
	if (!m_headerPending && m_chunked)
		return decodeChunks(data, length);
	m_data.append(data, length);
	if (m_headerPending)
	{
		EProgress header = takeHeader();
		if (m_headerPending || header == RESPONSE_MALFORMED)
			return header;
		if (m_chunked)
		{
			// The body bytes that came with the header are the first the decoder sees.
			std::string first;
			first.swap(m_data);
			return decodeChunks(first.data(), first.size());
		}
	}
	return bodyProgress();
}

OvrinHttpResponse::EProgress OvrinHttpResponse::decodeChunks(const char* data, size_t length)
{
	static const EProgress PROGRESS[] = {RESPONSE_INCOMPLETE, RESPONSE_COMPLETE, RESPONSE_MALFORMED};
	return PROGRESS[m_chunks.Feed(data, length)];
}

OvrinHttpResponse::EProgress OvrinHttpResponse::EndOfStream()
{
	if (m_headerPending)
		return RESPONSE_MALFORMED;
	EProgress body = m_chunked ? decodeChunks(nullptr, 0) : bodyProgress();
	if (body != RESPONSE_INCOMPLETE)
		return body;
	// Without a length or chunks the body is whatever came before the close; otherwise it was cut short.
	return m_expected < 0 && !m_chunked ? RESPONSE_COMPLETE : RESPONSE_MALFORMED;
}

OvrinHttpResponse::EProgress OvrinHttpResponse::takeHeader()
{
	size_t end = m_data.find(kHeaderEnd);
	// Intended: a header split over several reads is waited for, where the online UI's copy never completed such an answer.
	if (end == std::string::npos || end == 0)
		return m_data.size() > kMaxHeaderBytes ? RESPONSE_MALFORMED : RESPONSE_INCOMPLETE;
	std::string_view header(m_data.data(), end);
	m_chunked = IsChunked(header);
	m_expected = ContentLength(header);
	m_status = statusCode(header);
	m_data.erase(0, end + kHeaderEnd.size());
	m_headerPending = false;
	if (m_expected > (long long)kMaxBodyBytes)
		return RESPONSE_MALFORMED;
	// An announced body gets its room at once: grown as it arrives, it would be copied whole at each growth.
	if (m_expected > 0 && !m_chunked)
		m_data.reserve(size_t(m_expected));
	return RESPONSE_INCOMPLETE;
}

OvrinHttpResponse::EProgress OvrinHttpResponse::bodyProgress()
{
	if (m_data.size() > kMaxBodyBytes)
		return RESPONSE_MALFORMED;
	if (m_expected >= 0 && m_data.size() >= size_t(m_expected))
	{
		// Bytes past the announced length belong to nothing we asked for.
		m_data.resize(size_t(m_expected));
		return RESPONSE_COMPLETE;
	}
	return RESPONSE_INCOMPLETE;
}

long long OvrinHttpResponse::ContentLength(std::string_view header)
{
	std::string_view value;
	// Intended: a Content-Length name in any letter case gives its value, where a lower-case name read as 0 and cut the answer to nothing.
	if (!headerValue(header, "Content-Length", value) || value.empty() || value.size() > 12)
		return -1;
	long long length = 0;
	for (char c : value)
	{
		if (c < '0' || c > '9')
			return -1;
		length = length * 10 + (c - '0');
	}
	return length;
}

bool OvrinHttpResponse::IsChunked(std::string_view header)
{
	std::string_view value;
	return headerValue(header, "Transfer-Encoding", value) && sameLetters(value, "chunked");
}

OvrinHttpResponse::EProgress OvrinHttpResponse::DecodeChunked(std::string_view body, std::string& out)
{
	OvrinHttpResponse response;
	response.m_headerPending = false;
	response.m_chunked = true;
	const EProgress progress = response.decodeChunks(body.data(), body.size());
	out.swap(response.m_chunks.Body());
	return progress;
}
