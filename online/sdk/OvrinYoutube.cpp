// Replay video upload through the maker's web service.
#include "OvrinYoutube.h"

#include "OvrinApi.h"
#include "OvrinEdition.h"
#include "OvrinHttp.h"
#include "OvrinObserver.h"
#include "SSEncDec.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

OvrinYoutube::OvrinYoutube() : OvrinWebComponent(OvrinEdition::Game())
{
	CreateTransport();
}

OvrinYoutube::~OvrinYoutube() = default;

void OvrinYoutube::sendCheckReplayVideoAvailable()
{
	const std::string request = "f|" + std::to_string(kCheckAvailableId) + "|i|" + std::to_string(int(GetGGI())) +
	                            "|u|" + (GetUID() ? GetUID() : "") + "|";
	SendByGet(request.c_str());
}

void OvrinYoutube::sendAddVideoInfo(const char* account, const char* password, const char* title,
                                    const char* description, bool flag, bool scramble, const char* extra)
{
	if (!account || !password || !title || !description)
		return RefuseRequest(kAddVideoInfoId);
	std::string secret = scramble ? scrambledPassword(account, password) : std::string(password);
	std::string request = "f|" + std::to_string(kAddVideoInfoId) + "|i|" + std::to_string(int(GetGGI())) + "|u|" +
	                      (GetUID() ? GetUID() : "") + "|gu|" + account + "|gp|" + secret + "|l|" + title + "|vc|" +
	                      description + "|p|" + (flag ? "1" : "0") + "|";
	if (scramble)
		request += "pt|1|";
	if (extra)
		request += std::string("v|") + extra + "|";
	SendByGet(request.c_str());
}

std::string OvrinYoutube::scrambledPassword(const char* account, const char* password) const
{
	size_t n = std::strlen(password);
	size_t accountLength = std::strlen(account);
	std::vector<unsigned char> bytes(n);
	for (size_t i = 0; i < n; ++i)
		bytes[i] = static_cast<unsigned char>(password[i] ^ (i < accountLength ? account[i] : 0));
	return SSEncDec::Encode(bytes.data(), n, m_edition.padsWholeGroups);
}

void OvrinYoutube::sendAddVideoData(const char* data, int& length)
{
	if (!data || length <= 0 || m_videoId.empty())
		return RefuseRequest(kAddVideoDataId);
	const uLong rawLength = uLong(length);
	uLongf packedLength = compressBound(rawLength);
	unsigned char* buffer = new (std::nothrow) unsigned char[packedLength + 4];
	if (!buffer)
		return NotifyFailure(kAddVideoDataId, OVRIN_FAILURE_NO_MEMORY);
	buffer[0] = static_cast<unsigned char>(rawLength >> 24);
	buffer[1] = static_cast<unsigned char>(rawLength >> 16);
	buffer[2] = static_cast<unsigned char>(rawLength >> 8);
	buffer[3] = static_cast<unsigned char>(rawLength);
	int result = compress(buffer + 4, &packedLength, reinterpret_cast<const Bytef*>(data), rawLength);
	if (result != Z_OK)
	{
		delete[] buffer;
		return NotifyFailure(kAddVideoDataId, result == Z_MEM_ERROR ? OVRIN_FAILURE_NO_MEMORY : OVRIN_FAILURE_COMPRESSION);
	}
	std::string request = "f|" + std::to_string(kAddVideoDataId) + "|i|" + std::to_string(int(GetGGI())) + "|u|" +
	                      (GetUID() ? GetUID() : "") + "|vid|" + m_videoId + "|";
	int uploadLength = int(packedLength + 4);
	SendVideoByPost(request.c_str(), reinterpret_cast<const char*>(buffer), uploadLength, m_videoId.c_str());
	delete[] buffer;
}

int OvrinYoutube::SendVideoByPost(const char* request, const char* data, int& length, const char* fileName)
{
	// Intended: unsafe input: the upload is timed, per piece sent, so a stalled connection ends in a time-out instead of leaving the progress bar waiting for ever.
	// The upload is timed like every request; its clock restarts with each piece sent (see Update).
	BeginRequest(RequestFunctionId(request));
	m_http->sendVideoByPost(m_url.c_str(), EncodeQuery(request).c_str(), data, length, fileName);
	return 1;
}

void OvrinYoutube::OnUpdateSuccess(int id)
{
	if (id == kAddVideoInfoId)
		processAddVideoInfo(m_parser.Cursor(), m_parser.Remaining());
	OvrinWebComponent::OnUpdateSuccess(id);
}

void OvrinYoutube::processAddVideoInfo(const char* payload, size_t length)
{
	m_videoId.clear();
	std::string_view text(payload ? payload : "", payload ? length : 0);
	std::string_view key, id;
	if (OvrinField(text, 0, '|', key) && key == "vid" && OvrinField(text, 1, '|', id) && isUsableVideoId(id))
		m_videoId = std::string(id);
}

bool OvrinYoutube::isUsableVideoId(std::string_view id)
{
	// Intended: unsafe input: an id longer than its 31 characters, or holding quotes or control characters, was kept and then
	// written into the upload's quoted file-name header, where it could break or forge the header.
	if (id.empty() || id.size() > kMaxVideoIdChars)
		return false;
	for (char c : id)
		if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\' || c == 0x7F)
			return false;
	return true;
}
