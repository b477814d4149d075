// Socket state machine and HTTP answer reception.
#include "OvrinSocket.h"

#include "OvrinApi.h"
#include "OvrinEdition.h"
#include "OvrinSocketObserver.h"

#include <algorithm>

// Carries one HTTP exchange at a time as a state machine that the owner advances by calling Run
// repeatedly. Start arms it, then the steps look up the host, connect, send the observer's request
// in pieces and feed what arrives to m_response, which decides when the answer is whole. The
// observer receives status and body on success; any failure closes the socket and ends in the
// error state. The request stays in the observer's buffer, which must not change while it is being
// sent.
OvrinSocket::OvrinSocket(OvrinEdition& edition, const char* host, uint16_t port, OvrinSocketObserver* observer)
	: m_edition(edition), m_hostName(host ? host : ""), m_port(port), m_observer(observer), m_response(edition)
{
}

OvrinSocket::~OvrinSocket() = default;

void OvrinSocket::Start()
{
	// A connection left open by an abandoned request must not carry the new one.
	if (IsInProgress())
		CloseSocket();
	m_connectState = CONNECT_NONE;
	m_addressKnown = false;
	m_bytesSent = 0;
	m_response.Reset();
	m_startTime = OV_API_GET_TIME();
	m_lastSendTime = m_startTime;
	m_state = OVSOCKET_STATE_START_CONNECT;
}

void OvrinSocket::Run()
{
	switch (m_state)
	{
	case OVSOCKET_STATE_START_CONNECT: runStartConnect(); break;
	case OVSOCKET_STATE_CONNECTING: runConnecting(); break;
	case OVSOCKET_STATE_SEND_REQUEST: runSendRequest(); break;
	case OVSOCKET_STATE_WAIT_RESPONSE: runWaitResponse(); break;
	case OVSOCKET_STATE_CLOSE_CONNECTION: runCloseConnection(); break;
	// Idle, done, failed and cancelled sockets ignore further steps until the next Start.
	default: break;
	}
}

void OvrinSocket::Cancel()
{
	// A finished request keeps its outcome, so an error can still be read after a late Cancel.
	if (m_state == OVSOCKET_STATE_IDLE || m_state == OVSOCKET_STATE_DONE || m_state == OVSOCKET_STATE_ERROR)
		return;
	m_connectState = CONNECT_NONE;
	m_state = OVSOCKET_STATE_CANCELLED;
	CloseSocket();
}

bool OvrinSocket::IsInProgress() const
{
	// Relies on the enum order: each active state must lie between these two.
	return m_state >= OVSOCKET_STATE_START_CONNECT && m_state <= OVSOCKET_STATE_CLOSE_CONNECTION;
}

bool OvrinSocket::IsErrorOccurred() const
{
	return m_state == OVSOCKET_STATE_ERROR;
}

void OvrinSocket::runStartConnect()
{
	if (!m_addressKnown)
		m_addressKnown = GetHostByName(m_hostName.c_str());
	if (!m_addressKnown)
	{
		// Unsigned subtraction survives the clock wrapping: from 0xFFFFFFF0 to 0x10 is 32 ms.
		if (uint32_t(OV_API_GET_TIME() - m_startTime) >= kLookupLimitMs)
			m_state = OVSOCKET_STATE_ERROR;
		return;
	}
	// On false the state stays, and the next step tries again without repeating the lookup.
	if (CreateSocket())
		m_state = OVSOCKET_STATE_CONNECTING;
}

void OvrinSocket::runConnecting()
{
	// False has two meanings: still pending, which waits for the next step, or failed, which ends
	// the request.
	if (Connect())
	{
		m_connectState = CONNECT_NONE;
		m_bytesSent = 0;
		m_edition.progress("Current time begin send: \n");
		m_state = OVSOCKET_STATE_SEND_REQUEST;
	}
	else if (m_connectState != CONNECT_PENDING)
	{
		m_connectState = CONNECT_NONE;
		fail();
	}
}

void OvrinSocket::runSendRequest()
{
	int ready = Select(1);
	if (ready < 0)
		return fail();
	if (ready == 0)
		return;
	const char* request = m_observer->GetRequestData();
	int length = m_observer->GetRequestLength();
	// One piece goes out per step. A 2500-byte request with sendPieceBytes at 1000 goes as 1000,
	// 1000 and 500 if each piece is taken whole; a limit of 0 offers all that remains at once.
	int piece = length - m_bytesSent;
	if (m_edition.sendPieceBytes)
		piece = std::min(piece, int(m_edition.sendPieceBytes));
	if (piece > 0)
	{
		int sent = Send(request + m_bytesSent, piece);
		if (sent <= 0)
			return fail();
		m_bytesSent += sent;
		m_lastSendTime = OV_API_GET_TIME();
	}
	if (m_bytesSent >= length)
	{
		m_response.Reset();
		m_state = OVSOCKET_STATE_WAIT_RESPONSE;
	}
}

void OvrinSocket::runWaitResponse()
{
	// Intended: wrong result: one 2048-byte receive per step could not bring the largest accepted answer before the time-out.
	char buffer[kReceiveBytes];
	for (size_t taken = 0; taken < kStepReceiveBytes && Select(0) > 0;)
	{
		// The second bound keeps the last read within the step's budget, so a fast server cannot
		// hold the caller in this loop.
		const int received = Recv(buffer, int(std::min(sizeof buffer, kStepReceiveBytes - taken)));
		if (!takeReceived(buffer, received))
			return;
		taken += size_t(received);
	}
	// The end of the request may still wait in the platform's queue.
	if (!FlushSend())
		fail();
}

bool OvrinSocket::takeReceived(const char* buffer, int received)
{
	if (received < 0)
	{
		fail();
		return false;
	}
	// Zero bytes means the server closed its end, which may be the normal end of an answer without
	// an announced length.
	if (received == 0)
	{
		takeEndOfStream();
		return false;
	}
	const OvrinHttpResponse::EProgress progress = m_response.Append(buffer, size_t(received));
	if (m_edition.reportsResponseLength)
		m_observer->SetResponseLen(int(m_response.BodyBytes()));
	if (progress == OvrinHttpResponse::RESPONSE_MALFORMED)
		fail();
	else if (progress == OvrinHttpResponse::RESPONSE_COMPLETE)
		m_state = OVSOCKET_STATE_CLOSE_CONNECTION;
	// True while more is expected; after completion or failure the caller must stop reading.
	return m_state == OVSOCKET_STATE_WAIT_RESPONSE;
}

// The server has closed its end already: the connection is left for the next request's connect to close.
void OvrinSocket::takeEndOfStream()
{
	if (m_response.EndOfStream() != OvrinHttpResponse::RESPONSE_COMPLETE)
		return fail();
	handOverResponse();
	m_state = OVSOCKET_STATE_DONE;
}

void OvrinSocket::runCloseConnection()
{
	CloseSocket();
	handOverResponse();
	m_state = OVSOCKET_STATE_DONE;
}

void OvrinSocket::handOverResponse()
{
	// The status goes first, so the observer already knows it when the body arrives.
	m_observer->SetResponseStatus(m_response.Status());
	m_observer->SetResponseData(m_response.Body().data(), int(m_response.Body().size()));
	// Empties the buffer just handed over, so the observer must have copied the body before
	// SetResponseData returned.
	m_response.Reset();
}

void OvrinSocket::fail()
{
	// Takes back the partial byte count reported while the body was arriving.
	if (m_edition.reportsResponseLength)
		m_observer->SetResponseLen(0);
	CloseSocket();
	m_state = OVSOCKET_STATE_ERROR;
}
