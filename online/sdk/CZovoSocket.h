// The SDK's socket on this platform: a TCP connection that never blocks the caller, with host names looked up and
// connections opened on short-lived worker threads that the main thread polls; SDL_net datagrams.
#ifndef CZOVO_SOCKET_H
#define CZOVO_SOCKET_H

#include "OvrinHostCache.h"
#include "OvrinSendQueue.h"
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

	//! Whether name's address at the socket's port is known: from the host cache, else a lookup is started on a
	//! worker (or polled when one is running) and this answers false until it has finished. Never blocks.
	bool GetHostByName(const char* name) override;
	bool CreateSocket() override { return true; }
	bool Connect() override;
	bool CloseSocket() override;
	//! Readiness to write (flag 1): 1 while the connection's queue has room, 0 while a full queue waits for the
	//! peer to take some of it, -1 once it has taken nothing for kMaxStalledSendSteps steps: the peer has
	//! stopped reading. Readiness to read (flag 0): IsReadyForRW.
	int Select(int flag) override;
	//! Takes what the connection's queue has room for (the socket is handed at once what it takes, the rest
	//! waits for FlushSend): the count taken, or -1 on a send error or when the queue is full.
	int Send(const char* data, int length) override;

	//! Steps a full queue may wait without the peer taking a byte (about 10 s at the game's 30 steps a second,
	//! many round trips of the slowest link) before the peer is taken to have stopped reading.
	static constexpr int kMaxStalledSendSteps = 300;
	bool FlushSend() override;
	int Recv(char* buffer, int length) override;

	//! Bytes sent but not yet taken by the connection.
	size_t Queued() const { return m_outgoing.Queued(); }

	//! Whether the active socket (TCP or UDP) has data (or an end of stream) waiting.
	bool IsReadyForRW();
	int readyToWrite();

	// Connecting by name, outside the request state machine.
	//! One step of connecting to name at the socket's port: true once connected. A name that stays
	//! unresolved for 10000 ms ends in state 7 with connect state 3.
	bool ConnectByName(const char* name);

	// Addresses and names.
	//! The dotted address of this machine's host name into buffer (16 bytes): 1, or 0 when not found.
	int GetLocalIP(char* buffer);
	//! This machine's name as a new[] copy, or null.
	void GetHostName(char** name);
	//! "%d.%d.%d.%d" of a network-order host into buffer (16 bytes).
	static char* getStringIP(uint32_t address, char* buffer);
	//! The four numbers of a dotted text, the first in the lowest byte (network order); 0 when malformed.
	static uint32_t getIpFromString(const char* text);
	//! Resolves name at port into address (network order): 1, or 0 when it cannot be resolved.
	static int ResolveHost(const char* name, uint16_t port, IPaddress* address);
	//! Rewrites a host name text in place into its dotted address through the host cache; the text is emptied
	//! when the name cannot be resolved. text holds at least 16 bytes.
	void TransToIp(char* text);

	// UDP datagrams. Only a UDP socket sends and receives them: on a TCP socket each returns 0.
	//! Closes the socket and makes it a TCP one again.
	bool CreateTcpSocket();
	//! Closes the socket and opens a UDP socket on the socket's port (port 0: any free port, which becomes
	//! the socket's port); false when it cannot be opened.
	bool CreateUdpSocket();
	//! Looks name up (blocking) and takes it and port as the socket's host.
	bool Bind(const char* name, uint16_t port);
	//! One waiting datagram: at most length bytes of it copied into buffer; its length (cut to length), or -1
	//! when none is waiting. The sender becomes getRevcIP().
	int RecvFrom(char* buffer, int length);
	//! One datagram to a dotted address and port: the length sent, or -1.
	int SendTo(const char* data, int length, const char* address, int port);
	int SendTo(const char* data, int length, const IPaddress& address);
	//! Opens the firewall for port, then one datagram to the broadcast address on port: the length, or -1.
	int SendBroadcast(const char* data, int length, int port);
	//! The host that SendBroadcast sends to, in dotted form ("255.255.255.255" unless set).
	bool SetBroadcastAddress(const char* dotted);
	void SetBroadcast() {}
	uint16_t GetSocketPort() const { return m_port; }
	const IPaddress& getRevcIP() const { return m_sender; }
	bool IsTcp() const { return m_isTcp; }

private:
	struct ConnectAttempt;
	struct LookupAttempt;
	static void connectWorker(ConnectAttempt& attempt);
	static void lookupWorker(LookupAttempt& attempt);
	void startLookupWorker(const char* name);
	bool pollLookupWorker();
	//! Looks name up on the calling thread, through the host cache.
	bool resolveNow(const char* name);
	void startConnectWorker();
	void pollConnectWorker();
	void abandonConnectWorker();

	OvrinHostCache::Address m_address;
	//! Holds the UDP socket, to poll it.
	SDLNet_SocketSet m_set = nullptr;
	//! The connection's descriptor, -1 when closed: a POSIX socket, since an SDL_net one offers no send that
	//! returns before the peer has taken everything.
	int m_tcp = -1;
	OvrinSendQueue m_outgoing;
	//! Steps in a row the full queue has waited with the peer taking nothing.
	int m_stalledSendSteps = 0;
	UDPsocket m_udp = nullptr;
	bool m_isTcp = true;
	IPaddress m_sender{};
	uint32_t m_broadcastHost = INADDR_BROADCAST;
	bool m_nameLookupStarted = false;
	uint32_t m_nameLookupStart = 0;
	//! Shared with the worker, which may outlive a cancelled request or this socket.
	std::shared_ptr<ConnectAttempt> m_attempt;
	std::shared_ptr<LookupAttempt> m_lookup;
};

#endif
