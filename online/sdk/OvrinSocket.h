// The socket state machine below every web request: lookup, connect, send, receive, one small step per frame.
#ifndef OVRIN_SOCKET_H
#define OVRIN_SOCKET_H

#include "OvrinHttpResponse.h"

#include <cstdint>
#include <string>

struct OvrinEdition;
class OvrinSocketObserver;

//! The protocol half of a socket; a platform subclass (CZovoSocket) supplies the operating-system calls.
class OvrinSocket
{
public:
	enum EState
	{
		OVSOCKET_STATE_IDLE = 0,
		OVSOCKET_STATE_START_CONNECT = 1,
		OVSOCKET_STATE_CONNECTING = 2,
		OVSOCKET_STATE_SEND_REQUEST = 3,
		OVSOCKET_STATE_WAIT_RESPONSE = 4,
		OVSOCKET_STATE_CLOSE_CONNECTION = 5,
		OVSOCKET_STATE_DONE = 6,
		OVSOCKET_STATE_ERROR = 7,
		OVSOCKET_STATE_CANCELLED = 8
	};
	//! Progress of the connection, written by the platform's Connect.
	enum EConnectState
	{
		CONNECT_NONE = 0,
		CONNECT_PENDING = 1,
		CONNECT_DONE = 2,
		CONNECT_FAILED = 3
	};

	//! How long a host may stay unresolved before the request fails.
	static const uint32_t kLookupLimitMs = 10000;
	//! Largest single receive.
	static constexpr int kReceiveBytes = 16 * 1024;
	//! Most bytes taken in one step: what the socket holds up to this, so that the largest answer accepted
	//! (OvrinHttpResponse::kMaxBodyBytes) arrives in 64 steps, well within the web component's time-out.
	static constexpr size_t kStepReceiveBytes = 256 * 1024;

	OvrinSocket(OvrinEdition& edition, const char* host, uint16_t port, OvrinSocketObserver* observer);
	virtual ~OvrinSocket();

	//! Restarts the machine for the observer's current request (closing a connection left from before).
	virtual void Start();
	//! One step of the machine.
	virtual void Run();
	//! Abandons the request: state 8 and the connection closed, unless it already ended.
	virtual void Cancel();
	virtual bool IsInProgress() const;
	virtual bool IsErrorOccurred() const;

	EState GetState() const { return m_state; }
	//! OV_API_GET_TIME of the last piece of the request sent (the start time until then).
	uint32_t GetLastSendTime() const { return m_lastSendTime; }

	// The platform's side, called only by Run and Cancel.
	//! Whether the host's address is known; polled until it is (the platform looks names up off this thread).
	virtual bool GetHostByName(const char* name) = 0;
	virtual bool CreateSocket() = 0;
	//! Polled in state 2; true once connected. Sets m_connectState.
	virtual bool Connect() = 0;
	virtual bool CloseSocket() = 0;
	//! Writable (flag non-zero) or readable (0): > 0 ready, 0 not yet, < 0 error.
	virtual int Select(int flag) = 0;
	//! Bytes sent, < 0 on error.
	virtual int Send(const char* data, int length) = 0;
	//! Offers the connection again what an earlier Send left waiting, without blocking; false on a send error.
	//! A platform whose Send leaves nothing waiting has nothing to do.
	virtual bool FlushSend() { return true; }
	//! Bytes received, 0 when the peer closed the connection, < 0 on error.
	virtual int Recv(char* buffer, int length) = 0;

protected:
	OvrinEdition& m_edition;
	EState m_state = OVSOCKET_STATE_IDLE;
	EConnectState m_connectState = CONNECT_NONE;
	std::string m_hostName;
	uint16_t m_port;

private:
	void runStartConnect();
	void runConnecting();
	void runSendRequest();
	void runWaitResponse();
	//! Takes the result of one receive; false once the request has ended (or failed) with it.
	bool takeReceived(const char* buffer, int received);
	void takeEndOfStream();
	void runCloseConnection();
	void handOverResponse();
	void fail();

	OvrinSocketObserver* m_observer;
	OvrinHttpResponse m_response;
	bool m_addressKnown = false;
	int m_bytesSent = 0;
	uint32_t m_startTime = 0;
	uint32_t m_lastSendTime = 0;
};

#endif
