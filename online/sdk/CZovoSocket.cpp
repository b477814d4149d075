// SDL_net sockets for the SDK, with the blocking TCP open moved to a worker thread.
#include "CZovoSocket.h"

#include "OvrinApi.h"
#include "OvrinEdition.h"

#include <platform/pdk.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

//! One connection attempt. The worker owns a share, so a late result lands here and never in a freed socket.
struct CZovoSocket::ConnectAttempt
{
	std::mutex mutex;
	IPaddress address{};
	TCPsocket socket = nullptr;
	bool finished = false;
	bool abandoned = false;
	bool printsProgress = false;
};

namespace
{
bool resolveWithSdl(const std::string& name, uint16_t port, OvrinHostCache::Address& out)
{
	IPaddress ip;
	if (SDLNet_ResolveHost(&ip, name.c_str(), port) != 0)
		return false;
	out.host = ip.host;
	out.port = ip.port;
	return true;
}

void printDottedAddress(uint32_t networkHost, char* out)
{
	const uint8_t* b = reinterpret_cast<const uint8_t*>(&networkHost);
	std::snprintf(out, 16, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
}
} // namespace

CZovoSocket::CZovoSocket(OvrinEdition& edition, const char* host, uint16_t port, OvrinSocketObserver* observer)
	: OvrinSocket(edition, host, port, observer), m_set(SDLNet_AllocSocketSet(1))
{
	if (host && *host)
		GetHostByName(host);
}

CZovoSocket::~CZovoSocket()
{
	CloseSocket();
	if (m_set)
		SDLNet_FreeSocketSet(m_set);
}

bool CZovoSocket::Startup()
{
	return Startup(OvrinEdition::Game());
}

void CZovoSocket::Clearup()
{
	Clearup(OvrinEdition::Game());
}

bool CZovoSocket::Startup(OvrinEdition& edition)
{
	// A write into a connection the server has closed must become an error, not end the process.
	struct sigaction current = {};
	if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
		std::signal(SIGPIPE, SIG_IGN);
	edition.hosts.Clear();
	return SDLNet_Init() == 0;
}

void CZovoSocket::Clearup(OvrinEdition& edition)
{
	edition.hosts.Clear();
	SDLNet_Quit();
}

bool CZovoSocket::GetHostByName(const char* name)
{
	int before = m_edition.hosts.Count();
	if (!m_edition.hosts.Find(name, m_port, resolveWithSdl, m_address))
		return false;
	if (m_edition.printsSocketProgress && m_edition.hosts.Count() != before)
	{
		char dotted[16];
		printDottedAddress(m_address.host, dotted);
		std::printf("CZovoSocket::GetHostByName: Resolve host: %s [%s], port [%d] \n", name, dotted, int(m_port));
	}
	return true;
}

bool CZovoSocket::Connect()
{
	if (m_connectState == CONNECT_NONE)
		startConnectWorker();
	else if (m_connectState == CONNECT_PENDING)
		pollConnectWorker();
	if (m_connectState == CONNECT_DONE && m_edition.printsSocketProgress)
		std::printf("Finish");
	return m_connectState == CONNECT_DONE;
}

void CZovoSocket::startConnectWorker()
{
	CloseSocket();
	m_attempt = std::make_shared<ConnectAttempt>();
	m_attempt->address.host = m_address.host;
	m_attempt->address.port = m_address.port;
	m_attempt->printsProgress = m_edition.printsSocketProgress;
	// The worker holds its own share of the attempt, so it runs detached and is never joined.
	auto* share = new std::shared_ptr<ConnectAttempt>(m_attempt);
	pthread_attr_t attributes;
	pthread_attr_init(&attributes);
	pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
	pthread_t thread;
	int created = pthread_create(&thread, &attributes, connectWorker, share);
	pthread_attr_destroy(&attributes);
	if (m_edition.printsSocketProgress)
		std::printf("Create thread %d\n", created);
	if (created != 0)
	{
		delete share;
		m_attempt.reset();
		m_connectState = CONNECT_FAILED;
		return;
	}
	m_connectState = CONNECT_PENDING;
}

void* CZovoSocket::connectWorker(void* share)
{
	std::shared_ptr<ConnectAttempt> attempt = *static_cast<std::shared_ptr<ConnectAttempt>*>(share);
	delete static_cast<std::shared_ptr<ConnectAttempt>*>(share);
	if (attempt->printsProgress)
		std::printf("Thread connect run \n");
	IPaddress address;
	{
		std::lock_guard<std::mutex> lock(attempt->mutex);
		address = attempt->address;
	}
	TCPsocket socket = SDLNet_TCP_Open(&address);
	std::lock_guard<std::mutex> lock(attempt->mutex);
	attempt->finished = true;
	if (attempt->abandoned)
	{
		if (socket)
			SDLNet_TCP_Close(socket);
		return nullptr;
	}
	attempt->socket = socket;
	if (socket && attempt->printsProgress)
		std::printf("Thread connect end \n");
	return nullptr;
}

void CZovoSocket::pollConnectWorker()
{
	std::lock_guard<std::mutex> lock(m_attempt->mutex);
	if (!m_attempt->finished)
		return;
	m_tcp = m_attempt->socket;
	m_attempt->socket = nullptr;
	m_attempt.reset();
	if (m_tcp && m_set && SDLNet_TCP_AddSocket(m_set, m_tcp) != -1)
	{
		m_connectState = CONNECT_DONE;
		return;
	}
	m_connectState = CONNECT_FAILED;
}

void CZovoSocket::abandonConnectWorker()
{
	if (!m_attempt)
		return;
	std::lock_guard<std::mutex> lock(m_attempt->mutex);
	m_attempt->abandoned = true;
	if (m_attempt->socket)
		SDLNet_TCP_Close(m_attempt->socket);
	m_attempt->socket = nullptr;
}

bool CZovoSocket::CloseSocket()
{
	abandonConnectWorker();
	m_attempt.reset();
	if (m_tcp)
	{
		if (m_set)
			SDLNet_TCP_DelSocket(m_set, m_tcp);
		SDLNet_TCP_Close(m_tcp);
		m_tcp = nullptr;
	}
	if (m_udp)
	{
		if (m_set)
			SDLNet_UDP_DelSocket(m_set, m_udp);
		SDLNet_UDP_Close(m_udp);
		m_udp = nullptr;
	}
	return true;
}

int CZovoSocket::Select(int flag)
{
	if (flag)
		return 1;
	return IsReadyForRW() ? 1 : 0;
}

bool CZovoSocket::IsReadyForRW()
{
	if (!m_set || SDLNet_CheckSockets(m_set, 0) <= 0)
		return false;
	if (m_isTcp)
		return m_tcp && SDLNet_SocketReady(m_tcp);
	return m_udp && SDLNet_SocketReady(m_udp);
}

int CZovoSocket::Send(const char* data, int length)
{
	if (!m_tcp)
		return 0;
	int sent = SDLNet_TCP_Send(m_tcp, data, length);
	return sent < length ? -1 : sent;
}

// Intended: 0 is the end of the stream (the peer closed) and -1 an error or no connection, the other way
// round from the first design: a response whose body ends with the connection is then read whole instead
// of failing, and a socket with no connection never passes for one that ended cleanly.
int CZovoSocket::Recv(char* buffer, int length)
{
	if (!m_tcp)
		return -1;
	return SDLNet_TCP_Recv(m_tcp, buffer, length);
}

bool CZovoSocket::ConnectByName(const char* name)
{
	if (m_connectState == CONNECT_DONE)
		return true;
	if (m_connectState == CONNECT_PENDING)
		return Connect();
	if (m_connectState != CONNECT_NONE)
		return false;
	if (!m_nameLookupStarted)
	{
		m_nameLookupStarted = true;
		m_nameLookupStart = OV_API_GET_TIME();
	}
	if (GetHostByName(name))
	{
		m_nameLookupStarted = false;
		return Connect();
	}
	if (uint32_t(OV_API_GET_TIME() - m_nameLookupStart) >= kLookupLimitMs)
	{
		m_nameLookupStarted = false;
		CloseSocket();
		m_state = OVSOCKET_STATE_ERROR;
		m_connectState = CONNECT_FAILED;
	}
	return false;
}

int CZovoSocket::GetLocalIP(char* buffer)
{
	char name[256];
	if (gethostname(name, sizeof name) != 0)
		return 0;
	name[sizeof name - 1] = '\0';
	if (m_edition.printsSocketProgress)
		std::printf("Host name: %s \n", name);
	IPaddress address;
	if (!ResolveHost(name, 0, &address))
		return 0;
	getStringIP(address.host, buffer);
	return 1;
}

void CZovoSocket::GetHostName(char** name)
{
	char text[256];
	if (!name || gethostname(text, sizeof text) != 0)
		return;
	text[sizeof text - 1] = '\0';
	*name = OV_API_STRNEW(text);
}

char* CZovoSocket::getStringIP(uint32_t address, char* buffer)
{
	printDottedAddress(address, buffer);
	return buffer;
}

uint32_t CZovoSocket::getIpFromString(const char* text)
{
	unsigned parts[4];
	char end;
	if (!text || std::sscanf(text, "%u.%u.%u.%u%c", &parts[0], &parts[1], &parts[2], &parts[3], &end) != 4)
		return 0;
	uint32_t address = 0;
	for (int i = 0; i < 4; ++i)
	{
		if (parts[i] > 255)
			return 0;
		address |= uint32_t(parts[i]) << (8 * i);
	}
	return address;
}

int CZovoSocket::ResolveHost(const char* name, uint16_t port, IPaddress* address)
{
	OvrinHostCache::Address resolved;
	if (!name || !*name || std::strlen(name) > OvrinHostCache::kMaxNameChars || !address ||
	    !resolveWithSdl(name, port, resolved))
		return 0;
	address->host = resolved.host;
	address->port = resolved.port;
	return 1;
}

void CZovoSocket::TransToIp(char* text)
{
	if (!text)
		return;
	OvrinHostCache::Address resolved;
	if (!*text || !m_edition.hosts.Find(text, m_port, resolveWithSdl, resolved))
	{
		*text = '\0';
		return;
	}
	printDottedAddress(resolved.host, text);
}

bool CZovoSocket::CreateTcpSocket()
{
	CloseSocket();
	m_isTcp = true;
	return true;
}

bool CZovoSocket::CreateUdpSocket()
{
	CloseSocket();
	m_isTcp = false;
	m_udp = SDLNet_UDP_Open(m_port);
	if (!m_udp)
		return false;
	if (!m_set || SDLNet_UDP_AddSocket(m_set, m_udp) == -1)
	{
		CloseSocket();
		return false;
	}
	if (const IPaddress* local = SDLNet_UDP_GetPeerAddress(m_udp, -1))
	{
		IPaddress bound = *local;
		m_port = SDLNet_Read16(&bound.port);
	}
	if (m_edition.printsSocketProgress)
		std::printf("Create UDP Port: %d \n", int(m_port));
	return true;
}

bool CZovoSocket::Bind(const char* name, uint16_t port)
{
	if (m_edition.printsSocketProgress)
		std::printf("CZovoSocket::Bind: %s \n", name ? name : "");
	m_port = port;
	if (!GetHostByName(name))
		return false;
	m_hostName = name;
	return true;
}

int CZovoSocket::RecvFrom(char* buffer, int length)
{
	if (m_isTcp || !m_udp)
		return 0;
	if (!buffer || length <= 0)
		return -1;
	UDPpacket* packet = SDLNet_AllocPacket(length);
	if (!packet)
		return -1;
	int received = -1;
	if (SDLNet_UDP_Recv(m_udp, packet) == 1)
	{
		received = std::min(packet->len, length);
		std::memcpy(buffer, packet->data, size_t(received));
		m_sender = packet->address;
	}
	SDLNet_FreePacket(packet);
	return received;
}

int CZovoSocket::SendTo(const char* data, int length, const char* address, int port)
{
	if (m_isTcp || !m_udp)
		return 0;
	uint32_t host = getIpFromString(address);
	if (host == 0 || port <= 0 || port > 65535)
		return -1;
	IPaddress target;
	target.host = host;
	SDLNet_Write16(uint16_t(port), &target.port);
	return SendTo(data, length, target);
}

int CZovoSocket::SendTo(const char* data, int length, const IPaddress& address)
{
	if (m_isTcp || !m_udp)
		return 0;
	if (!data || length < 0)
		return -1;
	UDPpacket packet{};
	packet.channel = -1;
	packet.data = reinterpret_cast<Uint8*>(const_cast<char*>(data));
	packet.len = length;
	packet.maxlen = length;
	packet.address = address;
	return SDLNet_UDP_Send(m_udp, -1, &packet) == 1 ? length : -1;
}

int CZovoSocket::SendBroadcast(const char* data, int length, int port)
{
	PDL_SetFirewallPortStatus(port, true);
	if (m_isTcp || !m_udp)
		return 0;
	if (port <= 0 || port > 65535)
		return -1;
	IPaddress target;
	target.host = m_broadcastHost;
	SDLNet_Write16(uint16_t(port), &target.port);
	return SendTo(data, length, target);
}

bool CZovoSocket::SetBroadcastAddress(const char* dotted)
{
	uint32_t host = getIpFromString(dotted);
	if (host == 0)
		return false;
	m_broadcastHost = host;
	return true;
}
