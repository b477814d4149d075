// Login, keep-alive and logout requests and their answers.
#include "KestraOvrinLogin.h"

#include "KestraOvrinRequest.h"
#include "OvrinApi.h"
#include "OvrinObserver.h"

namespace kestra
{
OvrinLogin::~OvrinLogin()
{
	m_timeStamp = 0;
	m_bLoggedIn = false;
	m_lastKeepAliveTime = 0;
	m_userName.clear();
}

void OvrinLogin::Update()
{
	KeepAlive();
	OvrinWebComponent::Update();
}

void OvrinLogin::SendLogin(const char* user, const char* password, int t, int o, bool n, const char* d,
                           const char* l, const char* udid)
{
	if (!user || !password)
		return RefuseRequest(FUNCTION_LOGIN);
	m_userName = user;
	// "u" carries the user name here, not the user id.
	OvrinRequest request(FUNCTION_LOGIN, GetGGI(), user);
	request.Add("p", password);
	if (o > 0)
		request.Add("o", o);
	if (d)
		request.Add("d", d);
	if (udid)
		request.Add("udid", udid);
	request.Add("un", 1).Add("n", n ? 1 : 0).Add("l", l).Add("t", t);
	SendByGet(request.Text());
}

void OvrinLogin::SendLogout()
{
	m_bLoggedIn = false;
	sendSession(FUNCTION_LOGOUT);
}

void OvrinLogin::SendKeepAlive()
{
	m_lastKeepAliveTime = OV_API_GET_TIME();
	sendSession(FUNCTION_KEEP_ALIVE);
}

void OvrinLogin::sendSession(int functionId)
{
	SendByGet(OvrinRequest(functionId, GetGGI(), GetUID()).Add("t", m_timeStamp).End().Text());
}

bool OvrinLogin::ShouldSendKeepAlive() const
{
	return m_bLoggedIn && uint32_t(OV_API_GET_TIME() - m_lastKeepAliveTime) > kKeepAliveMs;
}

void OvrinLogin::KeepAlive()
{
	if (ShouldSendKeepAlive())
		SendKeepAlive();
}

void OvrinLogin::SendGetAPNSInfo()
{
	SendByGet(OvrinRequest(FUNCTION_APNS_INFO, GetGGI(), GetUID()).End().Text());
}

void OvrinLogin::OnUpdateSuccess(int id)
{
	switch (id)
	{
	case FUNCTION_LOGIN:
		return readLoginAnswer();
	case FUNCTION_KEEP_ALIVE:
		return readKeepAliveAnswer();
	case FUNCTION_LOGOUT:
		m_bLoggedIn = false;
		break;
	default:
		break;
	}
	OvrinWebComponent::OnUpdateSuccess(id);
}

//! "u|<uid>|t|<time stamp>|<more pairs>": without "u" nothing changes; a "u" without "t" has already replaced
//! the user id when the failure is reported.
void OvrinLogin::readLoginAnswer()
{
	if (!IsNextResponseStringToken("u"))
		return NotifyFailure(FUNCTION_LOGIN, OVRIN_FAILURE_INCOMPLETE_ANSWER);
	char uid[kTokenBytes];
	GetNextResponseToken(uid, sizeof uid);
	// Intended: corrupted data: a user id longer than its token buffer was cut and kept as a wrong id; such an answer is incomplete.
	if (m_parser.Overflowed())
		return NotifyFailure(FUNCTION_LOGIN, OVRIN_FAILURE_INCOMPLETE_ANSWER);
	SetUID(uid);
	if (!IsNextResponseStringToken("t"))
		return NotifyFailure(FUNCTION_LOGIN, OVRIN_FAILURE_INCOMPLETE_ANSWER);
	m_timeStamp = GetNextResponseIntToken();
	m_bLoggedIn = true;
	OvrinWebComponent::OnUpdateSuccess(FUNCTION_LOGIN);
}

void OvrinLogin::readKeepAliveAnswer()
{
	char skipped[kTokenBytes];
	GetNextResponseToken(skipped, sizeof skipped);
	m_timeStamp = GetNextResponseIntToken();
	OvrinWebComponent::OnUpdateSuccess(FUNCTION_KEEP_ALIVE);
}
} // namespace kestra
