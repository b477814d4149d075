// What a socket asks of its owner: the request bytes to send and a place for the answer body.
#ifndef OVRIN_SOCKET_OBSERVER_H
#define OVRIN_SOCKET_OBSERVER_H

class OvrinSocketObserver
{
public:
	virtual const char* GetRequestData() = 0;
	virtual int GetRequestLength() = 0;
	//! The whole answer body at the end of a request.
	virtual void SetResponseData(const char* data, int length) = 0;
	//! The answer's status code, told just before its body.
	virtual void SetResponseStatus(int) {}
	//! Body bytes received so far while the answer arrives (0 after a receive error); only the game's copy
	//! reports them.
	virtual void SetResponseLen(int) {}

protected:
	~OvrinSocketObserver() = default;
};

#endif
