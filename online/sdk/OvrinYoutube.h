// The video upload: is upload available (104), the video's account and details (105), the replay data (106).
#ifndef OVRIN_YOUTUBE_H
#define OVRIN_YOUTUBE_H

#include "OvrinWebComponent.h"

#include <string>

class OvrinYoutube : public OvrinWebComponent
{
public:
	static const int kCheckAvailableId = 104;
	static const int kAddVideoInfoId = 105;
	static const int kAddVideoDataId = 106;
	//! A video id holds at most this many characters.
	static const size_t kMaxVideoIdChars = 31;

	//! Takes the URL, protocol version and game id from the server configuration.
	OvrinYoutube();
	~OvrinYoutube() override;

	void sendCheckReplayVideoAvailable();
	//! Request 105; with scramble the password travels XORed with the account and encoded, marked "pt|1|".
	void sendAddVideoInfo(const char* account, const char* password, const char* title, const char* description,
	                      bool flag, bool scramble, const char* extra);
	//! Request 106: the 4-byte big-endian raw length, then the data zlib-compressed, under the video id.
	void sendAddVideoData(const char* data, int& length);
	//! Sends request as the query of a multipart upload of data; returns 1.
	int SendVideoByPost(const char* request, const char* data, int& length, const char* fileName);
	void OnUpdateSuccess(int id) override;
	//! Keeps the second field of the payload as the video id when the first is "vid".
	void processAddVideoInfo(const char* payload, size_t length);

	//! The video id from the last answer to 105, or null.
	const char* GetVideoId() const { return m_videoId.empty() ? nullptr : m_videoId.c_str(); }

private:
	std::string scrambledPassword(const char* account, const char* password) const;
	static bool isUsableVideoId(std::string_view id);

	std::string m_videoId;
};

#endif
