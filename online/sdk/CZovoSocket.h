// The SDK's socket on this platform: SDL_net TCP with the connection opened on a short-lived worker thread.
#ifndef CZOVO_SOCKET_H
#define CZOVO_SOCKET_H

#include "OvrinHostCache.h"
#include "OvrinSocket.h"

#include <SDL_net.h>

#include <memory>

class CZovoSocket : public OvrinSocket
{
public:
	CZovoSocket(OvrinEdition& edition, const char* host, uint16_t port, OvrinSocketObserver* observer);
	~CZovoSocket() override;

	//! Brings SDL_net up for the game's copy and empties its host cache; Clearup brings it down again.
	static bool Startup();
	static void Clearup();
	static bool Startup(OvrinEdition& edition);
	static void Clearup(OvrinEdition& edition);

	bool GetHostByName(const char* name) override;
	bool CreateSocket() override { return true; }
	bool Connect() override;
	bool CloseSocket() override;
	int Select(int flag) override;
	int Send(const char* data, int length) override;
	int Recv(char* buffer, int length) override;

	//! Whether the connection has data (or an end of stream) waiting.
	bool IsReadyForRW();

private:
	struct ConnectAttempt;
	static void* connectWorker(void* share);
	void startConnectWorker();
	void pollConnectWorker();
	void abandonConnectWorker();

	OvrinHostCache::Address m_address;
	SDLNet_SocketSet m_set = nullptr;
	TCPsocket m_tcp = nullptr;
	//! Shared with the worker, which may outlive a cancelled request or this socket.
	std::shared_ptr<ConnectAttempt> m_attempt;
};

#endif
