// Maker of the sockets below the SDK's HTTP transports.
#ifndef OVRIN_SOCKET_FACTORY_H
#define OVRIN_SOCKET_FACTORY_H

#include <cstdint>
#include <functional>

struct OvrinEdition;
class OvrinSocket;
class OvrinSocketObserver;

class OvrinSocketFactory
{
public:
	using Maker = std::function<OvrinSocket*(OvrinEdition&, const char* host, uint16_t port, OvrinSocketObserver*)>;

	//! A new platform socket for that host and port; the caller owns it.
	static OvrinSocket* GetSocket(OvrinEdition& edition, const char* host, uint16_t port, OvrinSocketObserver* observer);
	//! Replaces the maker (tests watch the platform socket this way); an empty maker restores the platform's.
	static void SetMaker(Maker maker);
};

#endif
