// The online UI's platform socket (namespace kestra): the same socket over the online UI's own host cache.
#ifndef KESTRA_CZOVO_SOCKET_H
#define KESTRA_CZOVO_SOCKET_H

#include "CZovoSocket.h"

namespace kestra
{
class CZovoSocket : public ::CZovoSocket
{
public:
	using ::CZovoSocket::CZovoSocket;

	//! The online UI host brings its copy's socket layer up and down.
	static bool Startup();
	static void Clearup();
};
} // namespace kestra

#endif
