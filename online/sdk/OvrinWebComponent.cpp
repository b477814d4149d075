// Web components: sending, time-out and the answer grammar.
#include "OvrinWebComponent.h"

#include "OvrinApi.h"
#include "OvrinEdition.h"
#include "OvrinHttp.h"
#include "OvrinObserver.h"
#include "OvrinSereverConfig.h"
#include "SSEncDec.h"

#include <cstdio>

// Carries one web request at a time from '|'-separated text to an observer callback. A send
// encodes the text into a query, records the id and start time, and hands the query to the
// transport. Update then steps the transport and, once it stops, parses the answer and reports the
// outcome. The busy flag, id and start time tie these steps together. CreateTransport has to run
// before the first send, since the sends use the transport directly.
OvrinWebComponent::OvrinWebComponent(OvrinEdition& edition) : m_edition(edition)
{
}

OvrinWebComponent::~OvrinWebComponent()
{
	delete m_http;
}

void OvrinWebComponent::CreateTransport()
{
	// LoadConfig is virtual, so calling it from this base's constructor would miss a subclass's
	// override. It runs first because it fills the host, version and path passed on below.
	LoadConfig();
	delete m_http;
	m_http = new OvrinHttp(m_edition, m_host.c_str(), m_version.c_str(), m_path.c_str());
}

void OvrinWebComponent::LoadConfig()
{
	SetURL(OvrinSereverConfig::GetOvrinURL());
	SetVersion(OvrinSereverConfig::GetPhpVer());
	SetGGI(uint32_t(OvrinSereverConfig::GetGgi()));
}

void OvrinWebComponent::SetURL(const std::string& url)
{
	m_url = url;
	std::string_view host;
	m_host = OvrinField(url, 2, '/', host) ? std::string(host) : std::string();
	size_t thirdSlash = std::string::npos;
	for (int i = 0, at = -1; i < 3; ++i)
	{
		thirdSlash = url.find('/', size_t(at + 1));
		if (thirdSlash == std::string::npos)
			break;
		at = int(thirdSlash);
	}
	m_path = thirdSlash == std::string::npos ? std::string() : url.substr(thirdSlash);
}

void OvrinWebComponent::Update()
{
	if (!m_enable)
		return;
	m_http->UpdateRequest();
	if (m_http->IsInProgress())
	{
		if (!hasTimedOut())
			return;
		// Cancel resets m_functionId to -1, so the id is saved first. Cancelling before the
		// callback lets the observer send a new request from inside it.
		int id = m_functionId;
		Cancel();
		if (m_observer)
			m_observer->OnRequestTimeout(id);
		return;
	}
	// Cleared before the outcome is reported: an observer that sends again from its callback sets
	// the flag anew, and clearing it afterwards would drop that request.
	m_enable = false;
	if (m_http->IsErrorOccurred())
	{
		Cancel();
		NotifyNetworkError();
		return;
	}
	OnUpdateParse();
}

bool OvrinWebComponent::hasTimedOut() const
{
	uint32_t since = m_startTime;
	// An upload that keeps sending pieces is alive; its clock restarts with each piece.
	uint32_t lastSend = m_http->GetLastSendTime();
	// The signed difference orders the two times correctly even when the 32-bit clock wraps
	// between them: a start of 0xFFFFFF00 and a send at 0x10 differ by +0x110.
	if (m_http->IsPost() && int32_t(lastSend - since) > 0)
		since = lastSend;
	return uint32_t(OV_API_GET_TIME() - since) > kTimeoutMs;
}

void OvrinWebComponent::SendByGet(const char* request)
{
	if (!request)
		return RefuseRequest(-1);
	std::string text(request);
	if (m_edition.terminatesGetRequests && !text.empty() && text.back() != '|')
		text += '|';
	int id = RequestFunctionId(text);
	std::string query = EncodeQuery(text);
	// Intended: crash: a query longer than the query buffer overran it; such a request is refused as a bad argument.
	if (query.size() > m_edition.maxQueryChars)
		return RefuseRequest(id);
	// Reached only after the checks, so a refused request leaves one already pending untouched.
	BeginRequest(id);
	m_http->sendByGet(m_url.c_str(), query.c_str());
}

void OvrinWebComponent::SendByPost(const char* request)
{
	if (!request)
		return RefuseRequest(-1);
	int id = RequestFunctionId(request);
	BeginRequest(id);
	m_http->sendByPost(m_url.c_str(), EncodeQuery(request).c_str());
}

void OvrinWebComponent::BeginRequest(int functionId)
{
	// A request still pending ends here without a callback: the transport starts over with this one.
	m_enable = true;
	m_functionId = functionId;
	m_startTime = OV_API_GET_TIME();
}

std::string OvrinWebComponent::EncodeQuery(const std::string& request) const
{
	return "b=" + SSEncDec::Encode(request.data(), request.size(), m_edition.padsWholeGroups);
}

int OvrinWebComponent::RequestFunctionId(const std::string& request)
{
	const size_t kMaxIdDigits = 7;
	std::string_view field;
	int id = -1;
	// Seven characters keep the number within 9999999, which fits an int. "f|104|i|..." gives 104.
	if (!OvrinField(request, 1, '|', field) || field.size() > kMaxIdDigits || !OvrinParseInt(field, id))
		return -1;
	return id;
}

void OvrinWebComponent::RefuseRequest(int functionId)
{
	NotifyFailure(functionId, OVRIN_FAILURE_BAD_ARGUMENTS);
}

void OvrinWebComponent::Cancel()
{
	m_enable = false;
	m_parser.Start(nullptr, 0);
	if (m_http)
		m_http->Cancel();
	m_startTime = 0;
	m_functionId = -1;
}

void OvrinWebComponent::OnUpdateParse()
{
	const char* answer = m_http->GetResponse();
	if (!answer || m_http->GetResponseLen() == 0)
		return NotifyNetworkError();
	// "f|105|r|s|vid|abc|" is read as kind, id, "r" and status, which leaves the cursor at the
	// payload "vid|abc|". The id reported comes from the answer, not from m_functionId.
	StartResponseParser(answer, size_t(m_http->GetResponseLen()));
	std::string_view kind = m_parser.NextToken();
	if (kind != "f" && kind != "g")
		return NotifyNetworkError();
	int id = 0;
	if (!OvrinParseInt(m_parser.NextToken(), id) || m_parser.NextToken() != "r")
		return NotifyNetworkError();
	id = GetFunctionID(kind[0], id);
	std::string_view status = m_parser.NextToken();
	// Any other status ends the request with no callback at all.
	if (status == "s")
		OnUpdateSuccess(id);
	else if (status == "e")
		OnUpdateFailure(id);
}

void OvrinWebComponent::OnUpdateSuccess(int id)
{
	// Passes the payload on without consuming it. An override that reads tokens before calling
	// this shortens what the observer receives.
	NotifySuccess(id, m_parser.Cursor(), m_parser.Remaining());
}

void OvrinWebComponent::OnUpdateFailure(int id)
{
	NotifyFailure(id, GetNextResponseIntToken());
}

int OvrinWebComponent::GetFunctionID(char kind, int id)
{
	const int kGameIdOffset = 500;
	return kind == 'f' ? id : kind == 'g' ? id + kGameIdOffset : -1;
}

void OvrinWebComponent::StartResponseParser(const char* text, size_t length)
{
	m_parser.Start(text, length);
}

char* OvrinWebComponent::GetNextResponseToken(char* out, size_t outSize)
{
	m_parser.NextToken(out, outSize);
	return out;
}

int OvrinWebComponent::GetNextResponseIntToken()
{
	int value = 0;
	// An error code that is missing or not a number therefore reads as 0, the same as a real 0.
	return OvrinParseInt(m_parser.NextToken(), value) ? value : 0;
}

bool OvrinWebComponent::IsNextResponseIntToken(int value)
{
	int token = 0;
	// The token is consumed on a mismatch too, so a second call tests the following token.
	return OvrinParseInt(m_parser.NextToken(), token) && token == value;
}

bool OvrinWebComponent::IsNextResponseStringToken(const char* text)
{
	// A null text returns false before NextToken runs, so in that case no token is consumed.
	return text && m_parser.NextToken() == text;
}

void OvrinWebComponent::NotifyNetworkError()
{
	if (m_observer)
		m_observer->OnNetworkError();
}

void OvrinWebComponent::NotifySuccess(int id, const char* payload, size_t length)
{
	if (m_observer)
		m_observer->OnRequestSuccess(id, const_cast<char*>(payload), int(length));
}

void OvrinWebComponent::NotifyFailure(int id, int code)
{
	if (m_observer)
		m_observer->OnRequestFailure(id, code);
}
