// HTTP answer framing.
#include "OvrinHttpResponse.h"

#include "OvrinEdition.h"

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

int hexDigit(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	c = char(std::tolower(static_cast<unsigned char>(c)));
	return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

//! The size on a chunk's size line, hexadecimal digits up to a space, a ';' or the line's end; -1 when the line
//! is no size line or the size exceeds most.
long long chunkSize(std::string_view line, size_t most)
{
	long long size = 0;
	size_t digits = 0;
	for (; digits < line.size() && hexDigit(line[digits]) >= 0; ++digits)
	{
		size = size * 16 + hexDigit(line[digits]);
		if (size > (long long)most)
			return -1;
	}
	const bool ended = digits == line.size() || line[digits] == ' ' || line[digits] == ';';
	return digits > 0 && ended ? size : -1;
}
} // namespace

OvrinHttpResponse::OvrinHttpResponse(const OvrinEdition& edition) : m_edition(edition)
{
}

void OvrinHttpResponse::Reset()
{
	m_data.clear();
	m_headerPending = true;
	m_expected = -1;
	m_status = 0;
}

OvrinHttpResponse::EProgress OvrinHttpResponse::Append(const char* data, size_t length)
{
	// Intended: wrong result: every received byte counts, where the online UI's copy cut a read at its first 0 byte and so never reached the announced length.
	m_data.append(data, length);
	if (m_headerPending)
	{
		EProgress header = takeHeader();
		if (m_headerPending || header == RESPONSE_MALFORMED)
			return header;
	}
	return bodyProgress();
}

OvrinHttpResponse::EProgress OvrinHttpResponse::EndOfStream()
{
	if (m_edition.answersNeedALength)
		return RESPONSE_MALFORMED;
	// Intended: failure told as success: a close before the announced length handed the cut body over as the whole answer.
	if (!m_headerPending && m_expected >= 0)
		return RESPONSE_MALFORMED;
	// An unfinished header is no chunk size line either: it decodes to nothing.
	m_data = DecodeChunked(m_data);
	return RESPONSE_COMPLETE;
}

OvrinHttpResponse::EProgress OvrinHttpResponse::takeHeader()
{
	size_t end = m_data.find(kHeaderEnd);
	// Intended: wrong result: a header split over several reads is waited for, where the online UI's copy never completed such an answer.
	if (end == std::string::npos || end == 0)
		return m_data.size() > kMaxHeaderBytes ? RESPONSE_MALFORMED : RESPONSE_INCOMPLETE;
	std::string_view header(m_data.data(), end);
	m_expected = ContentLength(header);
	if (m_expected < 0 && m_edition.answersNeedALength)
		m_expected = 0;
	m_status = statusCode(header);
	m_data.erase(0, end + kHeaderEnd.size());
	m_headerPending = false;
	if (m_expected > (long long)kMaxBodyBytes)
		return RESPONSE_MALFORMED;
	// An announced body gets its room at once: grown as it arrives, it would be copied whole at each growth.
	if (m_expected > 0)
		m_data.reserve(size_t(m_expected));
	return RESPONSE_INCOMPLETE;
}

OvrinHttpResponse::EProgress OvrinHttpResponse::bodyProgress()
{
	if (m_expected >= 0 && m_data.size() >= size_t(m_expected))
	{
		// Intended: wrong result: bytes past the announced length kept the body from ever matching it, so a whole answer waited for a close that ends it as an error.
		m_data.resize(size_t(m_expected));
		return RESPONSE_COMPLETE;
	}
	return m_data.size() > kMaxBodyBytes ? RESPONSE_MALFORMED : RESPONSE_INCOMPLETE;
}

long long OvrinHttpResponse::ContentLength(std::string_view header)
{
	std::string_view value;
	// Intended: wrong result: a Content-Length name in any letter case gives its value, where a lower-case name read as 0 and cut the answer to nothing.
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

std::string OvrinHttpResponse::DecodeChunked(std::string_view body)
{
	std::string decoded;
	for (;;)
	{
		const size_t lineEnd = body.find("\r\n");
		long long size = lineEnd == std::string_view::npos ? -1 : chunkSize(body.substr(0, lineEnd), body.size());
		if (size < 0)
			return std::string();
		if (size == 0)
			return decoded;
		body.remove_prefix(lineEnd + 2);
		if (body.size() < size_t(size) + 2 || body.substr(size_t(size), 2) != "\r\n")
			return std::string();
		decoded.append(body.data(), size_t(size));
		body.remove_prefix(size_t(size) + 2);
	}
}
