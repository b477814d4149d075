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

protected:
	~OvrinSocketObserver() = default;
};

#endif
