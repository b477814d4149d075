// The online UI's message component: message counts per type, pages of received and sent headers, reading,
// sending and deleting messages.
#ifndef KESTRA_OVRIN_MESSAGE_H
#define KESTRA_OVRIN_MESSAGE_H

#include "KestraOvrinPayload.h"
#include "KestraOvrinWebComponent.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestra
{
//! "%d-%d-%d %d:%d:%d" in UTC written as local time with "%F %T"; empty when the text is not such a time.
std::string convertTime(const char* text);

class OvrinMessage : public OvrinWebComponent
{
public:
	enum
	{
		FUNCTION_MESSAGE_COUNT = 74,
		FUNCTION_MESSAGE_HEADERS = 75,
		FUNCTION_READ_MESSAGE = 76,
		FUNCTION_SEND_MESSAGE = 77,
		FUNCTION_DELETE_MESSAGE = 78,
		FUNCTION_SENT_COUNT = 91,
		FUNCTION_SENT_HEADERS = 92,
		FUNCTION_READ_SENT = 93,
		FUNCTION_DELETE_SENT = 94
	};

	//! Most headers a list answer gives: the messages screen scrolls through a few hundred at most. A longer
	//! answer is read no further.
	static constexpr size_t kMaxHeaders = 256;
	//! Message types are the bits 1 to 32; a mask of -1 asks for every type.
	static const int kTypeCount = 6;
	//! Type 1 cannot be sent between players.
	static const int kUnsendableType = 1;
	//! What a title holds with its terminator, in a received list and in a sent one.
	static constexpr size_t kReceivedTitleBytes = 256;
	static constexpr size_t kSentTitleBytes = 128;

	~OvrinMessage() override;

	void SendGetMessageCount(int mask, int r);
	void SendGetMessageHeader(int mask, int r, int a, int c);
	void SendReadMessage(int id);
	//! Failure -100 (nothing sent) for a null name, title or body, a body length of 0 or the type 1.
	void SendOnlineMessage(const char* name, int type, const char* title, const char* body, int bodyLength);
	void SendDeleteMessage(int id);
	void SendGetMySentMessageCount();
	void SendGetMySentMessageHeader(int mask, int a, int c);
	void SendReadMySentMessage(int id);
	void SendDeleteMySentMessage(int id);

	int getMsgListCount() const { return int(m_headers.size()); }
	//! Counter column (0 to 2) of a type (1, 2, 4, 8, 16 or 32); -1 for any other type or column.
	int getMsgCount(int type, int column) const;
	// Header i of the last page; -1, null or 0 when i is not a header.
	int getMsgID(int i) const;
	int getMsgType(int i) const;
	const char* getMsgTitle(int i) const;
	const char* getMsgSenderNumber(int i) const;
	const char* getMsgSender(int i) const;
	int getMsgReadState(int i) const;
	//! The creation time in local time; the text stays valid until the next header answer.
	const char* getMsgCreatedTime(int i);
	const char* getMsgBody() const { return OvrinPayload::CStr(m_msgBody); }
	//! The screens replace a title or the body they have decoded (user messages travel in Base64). A title is
	//! kept as far as a title of its list holds (255 bytes, 127 in a sent list), cut between characters; until
	//! then a title holds the Base64 of a byte more.
	void setMsgTitle(int i, const std::string& title);
	void setMsgBody(const std::string& body) { m_msgBody = body; }
	int getCurrentMsgID() const { return m_currentMsgId; }
	//! Index of the current message in the header page, -1 when it is not there.
	int getCurrentMsgPosition() const;

	void clearMsgCount();
	void clearMessageList();

	void OnUpdateSuccess(int id) override;

private:
	struct Header
	{
		int id = 0;
		int type = 0;
		std::string title, senderNumber, sender, createdTime;
		//! The creation time converted when first asked for.
		OvrinText localTime;
		int readState = 0;
	};

	//! The request's "t" value: the set bits up to highestBit, joined with ','.
	static std::string typeText(int mask, int highestBit);
	void sendWithId(int functionId, int messageId);
	void readCounts(std::string_view payload);
	void readHeaders(std::string_view payload, bool received);
	const Header* header(int i) const;

	std::vector<Header> m_headers;
	//! What a title of the list holds with its terminator.
	size_t m_titleBytes = kReceivedTitleBytes;
	int m_currentMsgId = -1;
	OvrinText m_msgBody;
	int m_msgCounts[kTypeCount][3] = {};
};
} // namespace kestra

#endif
