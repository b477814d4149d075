// Message requests and the count, header and body answers.
#include "KestraOvrinMessage.h"

#include "KestraOvrinRequest.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace kestra
{
namespace
{
const size_t kCountFieldBytes = 32;
const size_t kCounterBytes = 8;
const size_t kTextBytes = 128;
const size_t kNumberBytes = 256;
const int kReceivedHighestBit = 32;
const int kHighestBit = 16;
} // namespace

std::string convertTime(const char* text)
{
	std::tm utc{};
	char end = 0;
	if (!text || std::sscanf(text, "%d-%d-%d %d:%d:%d%c", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
	                         &utc.tm_min, &utc.tm_sec, &end) != 6)
		return std::string();
	utc.tm_year -= 1900;
	utc.tm_mon -= 1;
	std::time_t when = timegm(&utc);
	std::tm local{};
	if (!localtime_r(&when, &local))
		return std::string();
	char out[128];
	size_t length = std::strftime(out, sizeof out, "%F %T", &local);
	return std::string(out, length);
}

OvrinMessage::~OvrinMessage()
{
	clearMessageList();
	m_msgBody.reset();
}

std::string OvrinMessage::typeText(int mask, int highestBit)
{
	std::string text;
	for (int bit = 1; bit <= highestBit; bit <<= 1)
	{
		if (!(mask & bit))
			continue;
		if (!text.empty())
			text += ',';
		text += std::to_string(bit);
	}
	return text;
}

void OvrinMessage::SendGetMessageCount(int mask, int r)
{
	OvrinRequest request(FUNCTION_MESSAGE_COUNT, GetGGI(), GetUID());
	if (mask != -1)
		request.Add("t", typeText(mask, kHighestBit)).Add("r", r);
	SendByGet(request.End().Text());
}

void OvrinMessage::SendGetMessageHeader(int mask, int r, int a, int c)
{
	OvrinRequest request(FUNCTION_MESSAGE_HEADERS, GetGGI(), GetUID());
	if (mask != -1)
		request.Add("t", typeText(mask, kReceivedHighestBit));
	SendByGet(request.Add("r", r).Add("a", a).Add("c", c).End().Text());
}

void OvrinMessage::SendReadMessage(int id)
{
	m_currentMsgId = id;
	sendWithId(FUNCTION_READ_MESSAGE, id);
}

void OvrinMessage::SendOnlineMessage(const char* name, int type, const char* title, const char* body, int bodyLength)
{
	if (!name || !title || !body || bodyLength == 0 || type == kUnsendableType)
		return RefuseRequest(FUNCTION_SEND_MESSAGE);
	OvrinRequest request(FUNCTION_SEND_MESSAGE, GetGGI(), GetUID());
	SendByGet(request.Add("t", type).Add("l", title).Add("o", body).Add("n", name).End().Text());
}

void OvrinMessage::SendDeleteMessage(int id)
{
	sendWithId(FUNCTION_DELETE_MESSAGE, id);
}

void OvrinMessage::SendGetMySentMessageCount()
{
	SendByGet(OvrinRequest(FUNCTION_SENT_COUNT, GetGGI(), GetUID()).End().Text());
}

void OvrinMessage::SendGetMySentMessageHeader(int mask, int a, int c)
{
	OvrinRequest request(FUNCTION_SENT_HEADERS, GetGGI(), GetUID());
	if (mask != -1)
		request.Add("t", typeText(mask, kHighestBit));
	SendByGet(request.Add("a", a).Add("c", c).End().Text());
}

void OvrinMessage::SendReadMySentMessage(int id)
{
	m_currentMsgId = id;
	sendWithId(FUNCTION_READ_SENT, id);
}

void OvrinMessage::SendDeleteMySentMessage(int id)
{
	sendWithId(FUNCTION_DELETE_SENT, id);
}

void OvrinMessage::sendWithId(int functionId, int messageId)
{
	SendByGet(OvrinRequest(functionId, GetGGI(), GetUID()).Add("m", messageId).End().Text());
}

int OvrinMessage::getMsgCount(int type, int column) const
{
	if (unsigned(column) > 2u)
		return -1;
	for (int row = 0; row < kTypeCount; ++row)
		if (type == 1 << row)
			return m_msgCounts[row][column];
	return -1;
}

const OvrinMessage::Header* OvrinMessage::header(int i) const
{
	// Intended: crash: an index outside the list read past its arrays; it reads as no list.
	return i >= 0 && size_t(i) < m_headers.size() ? &m_headers[size_t(i)] : nullptr;
}

int OvrinMessage::getMsgID(int i) const { return header(i) ? header(i)->id : -1; }
int OvrinMessage::getMsgType(int i) const { return header(i) ? header(i)->type : -1; }
const char* OvrinMessage::getMsgTitle(int i) const { return header(i) ? header(i)->title.c_str() : nullptr; }
const char* OvrinMessage::getMsgSenderNumber(int i) const
{
	return header(i) ? header(i)->senderNumber.c_str() : nullptr;
}
const char* OvrinMessage::getMsgSender(int i) const { return header(i) ? header(i)->sender.c_str() : nullptr; }
void OvrinMessage::setMsgTitle(int i, const std::string& title)
{
	if (header(i))
		m_headers[size_t(i)].title = OvrinPayload::Bounded(title, m_titleBytes - 1);
}

int OvrinMessage::getMsgReadState(int i) const { return header(i) ? header(i)->readState : 0; }

const char* OvrinMessage::getMsgCreatedTime(int i)
{
	if (!header(i))
		return nullptr;
	Header& entry = m_headers[size_t(i)];
	if (!entry.localTime)
		entry.localTime = convertTime(entry.createdTime.c_str());
	return entry.localTime->c_str();
}

int OvrinMessage::getCurrentMsgPosition() const
{
	for (size_t i = 0; i < m_headers.size(); ++i)
		if (m_headers[i].id == m_currentMsgId)
			return int(i);
	return -1;
}

void OvrinMessage::clearMsgCount()
{
	std::fill(&m_msgCounts[0][0], &m_msgCounts[0][0] + kTypeCount * 3, 0);
}

void OvrinMessage::clearMessageList()
{
	m_headers.clear();
	m_headers.shrink_to_fit();
}

void OvrinMessage::OnUpdateSuccess(int id)
{
	std::string_view payload(m_parser.Cursor(), m_parser.Remaining());
	switch (id)
	{
	case FUNCTION_MESSAGE_COUNT:
	case FUNCTION_SENT_COUNT:
		readCounts(payload);
		break;
	case FUNCTION_MESSAGE_HEADERS:
		readHeaders(payload, true);
		break;
	case FUNCTION_SENT_HEADERS:
		readHeaders(payload, false);
		break;
	case FUNCTION_READ_MESSAGE:
	case FUNCTION_READ_SENT:
		// Intended: unsafe input: a body is kept only as far as a page shows it (in Base64 or not), where a hostile service's 16 MB body was kept whole and wrapped again on every frame.
		m_msgBody = OvrinPayload::Bounded(payload, OvrinPayload::kMaxEncodedPageTextBytes);
		break;
	default:
		break;
	}
	OvrinWebComponent::OnUpdateSuccess(id);
}

//! Six '|' fields, one per type, each "<unused>^<counter>^<counter>^<counter>".
void OvrinMessage::readCounts(std::string_view payload)
{
	clearMsgCount();
	for (int row = 0; row < kTypeCount; ++row)
	{
		std::string field = OvrinPayload::Field(payload, row, '|', kCountFieldBytes);
		for (int column = 0; column < 3; ++column)
			m_msgCounts[row][column] = OvrinPayload::IntField(field, column + 1, '^', kCounterBytes);
	}
}

//! "<unused>|<n>|<unused>|<header>...". Received headers: id^type^title^sender^number^time^read; sent
//! headers: id^title^number^name^time^read. Only headers present are kept, whatever n says.
void OvrinMessage::readHeaders(std::string_view payload, bool received)
{
	clearMessageList();
	m_titleBytes = received ? kReceivedTitleBytes : kSentTitleBytes;
	if (payload.empty())
		return;
	// Intended: unsafe input: the announced count sized the lists whatever the answer held, so a hostile count took unbounded
	// memory; only the headers present are kept.
	// Intended: unsafe input: a list is no longer than a screen shows, where a 16 MB answer of headers was split whole and kept in one update.
	const std::vector<std::string_view> entries = OvrinPayload::CountedList(payload, kMaxHeaders, kNumberBytes);
	m_headers.resize(entries.size());
	for (size_t i = 0; i < entries.size(); ++i)
	{
		// Intended: wrong result: a header over 255 bytes was emptied whole, leaving a row without sender, subject or date that asked for message 0; each of its texts is cut to its own size instead.
		const std::string_view text = entries[i];
		Header& h = m_headers[i];
		h.id = OvrinPayload::IntField(text, 0, '^', kNumberBytes);
		int at = 1;
		if (received)
			h.type = OvrinPayload::IntField(text, at++, '^', kNumberBytes);
		// Intended: wrong result: a title was cut to its 255 bytes while still in Base64, which then no longer decoded and was shown as the Base64 itself; the Base64 of a byte more than a title holds is kept, and the title is cut to its size, between characters, once the screen has decoded it (setMsgTitle).
		h.title = OvrinPayload::CutField(text, at++, '^', Base64Length(m_titleBytes) + 1);
		std::string first = OvrinPayload::CutField(text, at++, '^', kTextBytes);
		std::string second = OvrinPayload::CutField(text, at++, '^', kTextBytes);
		// Received headers give the sender's name first, sent headers the other party's number first.
		h.sender = received ? first : second;
		h.senderNumber = received ? second : first;
		h.createdTime = OvrinPayload::CutField(text, at++, '^', kTextBytes);
		h.readState = OvrinPayload::IntField(text, at, '^', kNumberBytes) != 0 ? 1 : 0;
	}
}
} // namespace kestra
