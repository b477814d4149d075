// How the owner of a web component hears the outcome of each request.
#ifndef OVRIN_OBSERVER_H
#define OVRIN_OBSERVER_H

//! Failure codes that the SDK reports itself through OnRequestFailure (the service's own codes pass unchanged).
enum EOvrinFailure
{
	//! A send operation got bad arguments; nothing was sent.
	OVRIN_FAILURE_BAD_ARGUMENTS = -100,
	//! The server configuration, or a login, came back incomplete.
	OVRIN_FAILURE_INCOMPLETE_ANSWER = 40,
	//! Video upload: no memory for the compressed data, or zlib could not compress it.
	OVRIN_FAILURE_NO_MEMORY = -6,
	OVRIN_FAILURE_COMPRESSION = -7
};

//! Each request ends in exactly one of the four request callbacks, or in none when it is cancelled or replaced
//! by a newer request of the same component.
class OvrinObserver
{
public:
	//! The transport failed, or the answer does not follow the protocol.
	virtual void OnNetworkError() = 0;
	//! No answer within the time limit.
	virtual void OnRequestTimeout(int functionId) = 0;
	//! payload is the answer after its status token, owned by the component until its next request.
	virtual void OnRequestSuccess(int functionId, char* payload, int length) = 0;
	virtual void OnRequestFailure(int functionId, int code) = 0;
	virtual void OnDownloadError(int) {}

protected:
	~OvrinObserver() = default;
};

#endif
