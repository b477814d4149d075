// HTTP request writing over the SDK socket.
#include "OvrinHttp.h"

#include "OvrinEdition.h"
#include "OvrinSocket.h"
#include "OvrinSocketFactory.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Builds each request as one text, hands it to a socket obtained in the constructor and takes the
// answer in through SetResponseData. The send methods and downloadFile check their arguments, then
// end in start, which clears the previous answer, or in refuse, which cancels and marks an error.
// UpdateRequest runs the socket, and the status and range members decide how much of an answer is
// kept.
const char* const OvrinHttp::kUploadBoundary = "----ZEL_HTTP_POST_AVI";

namespace
{
const uint16_t kHttpPort = 80;

//! Splits "name:port"; a missing or unreadable port leaves port 80.
std::string hostName(const std::string& host, uint16_t& port)
{
	port = kHttpPort;
	size_t colon = host.rfind(':');
	if (colon == std::string::npos)
		return host;
	// strtoul gives 0 for text without digits, so "name:abc" keeps port 80, as do "name:0" and
	// "name:70000".
	unsigned long value = std::strtoul(host.c_str() + colon + 1, nullptr, 10);
	if (value > 0 && value <= 65535)
		port = uint16_t(value);
	return host.substr(0, colon);
}

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string formatted(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	va_list copy;
	// The measuring pass uses up its argument list, so it gets a copy and args stays usable for
	// the second pass.
	va_copy(copy, args);
	int length = std::vsnprintf(nullptr, 0, format, copy);
	va_end(copy);
	std::string text(length > 0 ? size_t(length) : 0, '\0');
	if (length > 0)
		std::vsnprintf(&text[0], text.size() + 1, format, args);
	va_end(args);
	return text;
}
} // namespace

OvrinHttp::OvrinHttp(OvrinEdition& edition, const char* host, const char* version, const char* path)
	: m_host(host ? host : ""), m_version(version ? version : ""), m_path(path ? path : "")
{
	uint16_t port = kHttpPort;
	// Only the socket gets the name without its port; m_host keeps both for the Host line.
	std::string name = hostName(m_host, port);
	m_socket = OvrinSocketFactory::GetSocket(edition, name.c_str(), port, this);
}

OvrinHttp::~OvrinHttp()
{
	m_socket->Cancel();
	delete m_socket;
}

bool OvrinHttp::sendByGet(const char* url, const char* query)
{
	if (!url || !query)
		return refuse();
	return start("GET " + std::string(url) + "?" + query + "&v=" + m_version + " HTTP/1.1\r\nHost: " + m_host +
	                 "\r\n\r\n",
	             false);
}

bool OvrinHttp::sendByGetWithNoVer(const char* url, const char* query)
{
	if (!url || !query)
		return refuse();
	return start("GET " + std::string(url) + "?" + query + " HTTP/1.1\r\nHost: " + m_host + "\r\n\r\n", false);
}

bool OvrinHttp::sendByPost(const char* url, const char* body)
{
	if (!url || !body)
		return refuse();
	// The version belongs to the body, so it is added before the length is counted.
	std::string content = std::string(body) + "&v=" + m_version;
	std::string header = formatted("POST %s HTTP/1.1\r\nHost: %s\r\nContent-type: application/x-www-form-urlencoded\r\n"
	                               "Content-length: %d\r\n\r\n",
	                               url, m_host.c_str(), int(content.size()));
	// Only the header is held to the buffer size; start does not limit a POST either, so the body
	// may be larger.
	if (header.size() >= kRequestBufferBytes)
		return refuse();
	return start(header + content, true);
}

bool OvrinHttp::sendVideoByPost(const char* url, const char* query, const char* data, int& length, const char* fileName)
{
	if (!url || !query || !data || length <= 0 || !fileName)
		return refuse();
	std::string partHead = formatted("--%s\r\nContent-Disposition: form-data; name=\"file\"; filename=\"%s\"\r\n"
	                                 "Content-Type: video/avi\r\n\r\n",
	                                 kUploadBoundary, fileName);
	std::string partTail = formatted("\r\n--%s--\r\n", kUploadBoundary);
	// The announced length covers the part's head, the data and the closing boundary, but not the
	// request header: 150 + 1000 + 30 bytes would be announced as 1180.
	size_t partLength = partHead.size() + size_t(length) + partTail.size();
	std::string header = formatted("POST %s?%s&v=%s HTTP/1.1\r\nHost: %s\r\nAccept: */*\r\n"
	                               "Content-Type: multipart/form-data; boundary=%s\r\nContent-length: %d\r\n"
	                               "Proxy-Connection: Keep-Alive\r\nPragma: no-cache\r\n\r\n",
	                               url, query, m_version.c_str(), m_host.c_str(), kUploadBoundary, int(partLength));
	if (header.size() + partHead.size() + partTail.size() > kUploadFramingBytes)
		return refuse();
	std::string request;
	request.reserve(header.size() + partLength);
	request.append(header).append(partHead).append(data, size_t(length)).append(partTail);
	// The caller's length goes in as the size of the data and comes out as the size of the whole
	// request, header included.
	length = int(request.size());
	return start(std::move(request), true);
}

void OvrinHttp::UpdateRequest()
{
	m_socket->Run();
}

bool OvrinHttp::IsInProgress() const
{
	return m_socket->IsInProgress();
}

bool OvrinHttp::IsErrorOccurred() const
{
	// A refused request, an unacceptable status and a socket error are recorded separately; one of
	// them is enough.
	return m_refused || m_statusFailed || m_socket->IsErrorOccurred();
}

uint32_t OvrinHttp::GetLastSendTime() const
{
	return m_socket->GetLastSendTime();
}

void OvrinHttp::Cancel()
{
	m_socket->Cancel();
	m_request.clear();
	m_request.shrink_to_fit();
	m_response.clear();
	m_hasResponse = false;
	m_refused = false;
	m_statusFailed = false;
	m_responseLength = 0;
	m_rangeFrom = -1;
}

void OvrinHttp::SetResponseData(const char* data, int length)
{
	size_t size = length > 0 ? size_t(length) : 0;
	// A download is told apart by m_rangeFrom, which is -1 for the other requests, and judges the
	// status by its own rules.
	if (m_rangeFrom >= 0)
		takeRange(data, size);
	else if (m_status < 200 || m_status > 299)
	{
		// Intended: failure told as success: a redirect or an error page was taken as the service's answer, so a failed request whose page read as an answer was reported as a success.
		m_response.clear();
		m_statusFailed = true;
	}
	else
		m_response.assign(data, size);
	m_responseLength = int(m_response.size());
	m_hasResponse = true;
}

// A 206 answer holds just the requested bytes and is kept whole. A 200 answer is the entire file,
// so the range is cut out of it here. Other statuses count as failures.
void OvrinHttp::takeRange(const char* data, size_t length)
{
	m_response.clear();
	if (m_status == 206)
	{
		m_response.assign(data, length);
		return;
	}
	if (m_status != 200)
	{
		m_statusFailed = true;
		return;
	}
	size_t from = size_t(m_rangeFrom);
	// A range starting at or past the end of the file leaves an empty answer without marking an
	// error.
	if (from >= length)
		return;
	// Both ends are included: 100 to 199 asks for 100 bytes, but a file of 150 bytes yields only
	// the last 50. An end not above the start means the rest of the file.
	size_t count = m_rangeTo > m_rangeFrom ? size_t(m_rangeTo - m_rangeFrom) + 1 : length - from;
	m_response.assign(data + from, std::min(count, length - from));
}

bool OvrinHttp::downloadFile(const char* host, const char* path, const char* cookie, const char* referer, int from,
                             int to)
{
	if (!host || !path || from < 0)
		return refuse();
	std::string request = "GET " + std::string(path) + " HTTP/1.1\r\nHost:" + host + "\r\n";
	if (referer)
		request += "Referer:" + std::string(referer) + "\r\n";
	request += "Accept:*/*\r\nUser-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n"
	           "Connection:Keep-Alive\r\n";
	if (cookie)
		request += "Cookie:" + std::string(cookie) + "\r\n";
	// The first bytes alone (from 0 to a given end) are a range too.
	if (from > 0 || to > from)
	{
		request += "Range: bytes=" + std::to_string(from) + "-";
		// Without a greater end the range stays open: from 100 with to 0 gives "bytes=100-".
		if (to > from)
			request += std::to_string(to);
		request += "\r\n";
	}
	request += "\r\n";
	if (!start(std::move(request), false))
		return false;
	// Set only after start, which resets m_rangeFrom to -1.
	m_rangeFrom = from;
	m_rangeTo = to;
	return true;
}

bool OvrinHttp::start(std::string request, bool post)
{
	if (m_host.empty())
		return refuse();
	if (!post && request.size() >= kRequestBufferBytes)
		return refuse();
	m_response.clear();
	m_hasResponse = false;
	m_refused = false;
	m_statusFailed = false;
	m_responseLength = 0;
	// Zero lies outside 200 to 299, so an answer is accepted only if a status has been set since.
	m_status = 0;
	m_rangeFrom = -1;
	m_request = std::move(request);
	m_post = post;
	m_socket->Start();
	return true;
}

// Also drops a request still under way and its answer. It returns false so that callers can pass
// the result straight on.
bool OvrinHttp::refuse()
{
	m_socket->Cancel();
	m_response.clear();
	m_hasResponse = false;
	m_refused = true;
	m_responseLength = 0;
	m_rangeFrom = -1;
	return false;
}
