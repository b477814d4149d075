// The HTTP transport of one web component: writes GET, form POST and multipart upload requests and keeps the answer.
#ifndef OVRIN_HTTP_H
#define OVRIN_HTTP_H

#include "OvrinSocketObserver.h"

#include <cstdint>
#include <string>

struct OvrinEdition;
class OvrinSocket;

class OvrinHttp : public OvrinSocketObserver
{
public:
	//! A GET request, or a POST header, must fit this buffer with its terminating 0.
	static const size_t kRequestBufferBytes = 1024;
	//! In an upload, the header and the part's framing must fit in this many bytes beside the data.
	static const size_t kUploadFramingBytes = 1024;
	//! The boundary word of replay uploads.
	static const char* const kUploadBoundary;

	//! host is "name" or "name:port" (port 80 by default); the texts are copied.
	OvrinHttp(OvrinEdition& edition, const char* host, const char* version, const char* path);
	virtual ~OvrinHttp();
	OvrinHttp(const OvrinHttp&) = delete;
	OvrinHttp& operator=(const OvrinHttp&) = delete;

	// Each send drops the previous answer and starts the socket; false (nothing sent) when the arguments are
	// missing or the request does not fit its limits. The web component then sees an error.
	bool sendByGet(const char* url, const char* query);
	bool sendByGetWithNoVer(const char* url, const char* query);
	//! The body goes out with "&v=" and the version appended (to a copy).
	bool sendByPost(const char* url, const char* body);
	//! Multipart upload of length data bytes as the part "file" named fileName; "&v=" and the version go into
	//! the query. length becomes the whole request's size.
	bool sendVideoByPost(const char* url, const char* query, const char* data, int& length, const char* fileName);
	//! Asks host for path, the bytes from to to (both counted from 0 and included; to <= from means to the
	//! end). A server that sends the whole file instead is cut to that range; an answer other than 200 or
	//! 206 is an error. cookie and referer may be null.
	bool downloadFile(const char* host, const char* path, const char* cookie, const char* referer, int from, int to);

	//! One step of the socket.
	void UpdateRequest();
	bool IsInProgress() const;
	bool IsErrorOccurred() const;
	bool IsPost() const { return m_post; }
	//! The answer body (NUL-terminated, may hold NUL bytes), or null; valid until the next send.
	const char* GetResponse() const { return m_hasResponse ? m_response.c_str() : nullptr; }
	//! The answer's length once complete; while it arrives, the bytes received so far (game copy).
	int GetResponseLen() const { return m_responseLength; }
	//! OV_API_GET_TIME of the last piece of the request sent.
	uint32_t GetLastSendTime() const;
	//! Abandons the request and drops its buffers.
	void Cancel();

	const char* GetRequestData() override { return m_request.data(); }
	int GetRequestLength() override { return int(m_request.size()); }
	void SetResponseData(const char* data, int length) override;
	void SetResponseStatus(int status) override { m_status = status; }
	void SetResponseLen(int length) override { m_responseLength = length; }

private:
	bool start(std::string request, bool post);
	bool refuse();
	//! Cuts a whole file sent by a server that ignored the range down to the asked range.
	void takeRange(const char* data, size_t length);

	OvrinSocket* m_socket;
	std::string m_host;
	std::string m_version;
	std::string m_path;
	std::string m_request;
	std::string m_response;
	bool m_hasResponse = false;
	bool m_post = false;
	bool m_refused = false;
	int m_responseLength = 0;
	int m_status = 0;
	bool m_statusFailed = false;
	//! The range of a pending download (from < 0: no download).
	int m_rangeFrom = -1;
	int m_rangeTo = -1;
};

#endif
