// The SDK's platform socket, with the blocking host-name lookup and TCP open moved to worker threads.
#include "CZovoSocket.h"

#include "OvrinApi.h"
#include "OvrinDetachedWork.h"
#include "OvrinEdition.h"

#include <platform/pdk.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <resolv.h>
#include <sys/socket.h>
#include <unistd.h>

//! One connection attempt. The worker owns a share, so a late result lands here and never in a freed socket.
struct CZovoSocket::ConnectAttempt
{
	std::mutex mutex;
	IPaddress address{};
	int socket = -1;
	bool finished = false;
	bool abandoned = false;
	//! The SDK copy whose progress the worker traces (static, so it outlives a detached worker).
	const OvrinEdition* edition = nullptr;
};

//! One host-name lookup, shared with its worker like a connection attempt.
struct CZovoSocket::LookupAttempt
{
	std::mutex mutex;
	std::string name;
	uint16_t port = 0;
	OvrinHostCache::Address address;
	bool finished = false;
	bool resolved = false;
};

namespace
{
//! SKATE_NAME_SERVER ("address" or "address:port") names the one name server this thread's lookups ask instead of
//! the system's, so that a test can stand in for the network's name service. False when it is unset or unreadable.
bool useNameServerFromEnvironment()
{
	const char* setting = std::getenv("SKATE_NAME_SERVER");
	if (!setting || !*setting)
		return false;
	std::string address = setting;
	unsigned long port = NS_DEFAULTPORT;
	const size_t colon = address.find(':');
	if (colon != std::string::npos)
	{
		port = std::strtoul(address.c_str() + colon + 1, nullptr, 10);
		address.resize(colon);
	}
	in_addr host;
	if (port == 0 || port > 65535 || inet_aton(address.c_str(), &host) == 0 || res_init() != 0)
		return false;
	// The resolver state is the calling thread's own; without RES_NORELOAD the next lookup would read the
	// system's configuration back.
	_res.nscount = 1;
	_res.nsaddr_list[0].sin_family = AF_INET;
	_res.nsaddr_list[0].sin_port = htons(uint16_t(port));
	_res.nsaddr_list[0].sin_addr = host;
	_res.options |= RES_NORELOAD;
	return true;
}

//! Resolves an IPv4 address (blocking); thread-safe, unlike the gethostbyname under SDLNet_ResolveHost.
bool resolveWithSystem(const std::string& name, uint16_t port, OvrinHostCache::Address& out)
{
	useNameServerFromEnvironment();
	addrinfo hints{};
	hints.ai_family = AF_INET;
	hints.ai_socktype = SOCK_STREAM;
	addrinfo* found = nullptr;
	if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found)
		return false;
	out.host = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
	out.port = htons(port);
	freeaddrinfo(found);
	return true;
}

//! A TCP connection to address (network order), blocking until it is made: its descriptor, or -1.
int openTcpConnection(const IPaddress& address)
{
	const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (socket < 0)
		return -1;
	sockaddr_in peer{};
	peer.sin_family = AF_INET;
	peer.sin_addr.s_addr = address.host;
	peer.sin_port = address.port;
	if (::connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer) != 0)
	{
		::close(socket);
		return -1;
	}
	// Each piece of a request goes out as it is handed over.
	const int on = 1;
	setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
	return socket;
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
	if (m_edition.hosts.Lookup(name, m_port, m_address))
		return true;
	if (!OvrinHostCache::IsValidName(name))
		return false;
	in_addr dotted;
	if (inet_aton(name, &dotted) != 0) // nothing to look up
	{
		m_address.host = dotted.s_addr;
		m_address.port = htons(m_port);
		return true;
	}
	if (m_lookup && (m_lookup->name != name || m_lookup->port != m_port))
		m_lookup.reset(); // another name now: the old lookup finishes into its own attempt
	if (!m_lookup)
	{
		startLookupWorker(name);
		return false;
	}
	return pollLookupWorker();
}

bool CZovoSocket::resolveNow(const char* name)
{
	if (!m_edition.hosts.Find(name, m_port, resolveWithSystem, m_address))
		return false;
	m_lookup.reset();
	return true;
}

void CZovoSocket::startLookupWorker(const char* name)
{
	m_lookup = std::make_shared<LookupAttempt>();
	m_lookup->name = name;
	m_lookup->port = m_port;
	if (!runDetached<LookupAttempt>(m_lookup, lookupWorker))
		m_lookup.reset(); // the next poll tries again
}

void CZovoSocket::lookupWorker(LookupAttempt& attempt)
{
	std::string name;
	uint16_t port;
	{
		std::lock_guard<std::mutex> lock(attempt.mutex);
		name = attempt.name;
		port = attempt.port;
	}
	OvrinHostCache::Address address;
	const bool resolved = resolveWithSystem(name, port, address);
	std::lock_guard<std::mutex> lock(attempt.mutex);
	attempt.address = address;
	attempt.resolved = resolved;
	attempt.finished = true;
}

bool CZovoSocket::pollLookupWorker()
{
	std::shared_ptr<LookupAttempt> attempt = m_lookup;
	std::lock_guard<std::mutex> lock(attempt->mutex);
	if (!attempt->finished)
		return false;
	m_lookup.reset(); // a failed name is looked up afresh at the next poll
	if (!attempt->resolved)
		return false;
	m_edition.hosts.Add(attempt->name, attempt->port, attempt->address);
	m_address = attempt->address;
	{
		char dotted[16];
		printDottedAddress(m_address.host, dotted);
		m_edition.progress("CZovoSocket::GetHostByName: Resolve host: %s [%s], port [%d] \n", attempt->name.c_str(), dotted,
		            int(m_port));
	}
	return true;
}

bool CZovoSocket::Connect()
{
	if (m_connectState == CONNECT_NONE)
		startConnectWorker();
	else if (m_connectState == CONNECT_PENDING)
		pollConnectWorker();
	if (m_connectState == CONNECT_DONE)
		m_edition.progress("Finish");
	return m_connectState == CONNECT_DONE;
}

void CZovoSocket::startConnectWorker()
{
	CloseSocket();
	m_attempt = std::make_shared<ConnectAttempt>();
	m_attempt->address.host = m_address.host;
	m_attempt->address.port = m_address.port;
	m_attempt->edition = &m_edition;
	const bool started = runDetached<ConnectAttempt>(m_attempt, connectWorker);
	m_edition.progress("Create thread %d\n", started ? 0 : 1);
	if (!started)
	{
		m_attempt.reset();
		m_connectState = CONNECT_FAILED;
		return;
	}
	m_connectState = CONNECT_PENDING;
}

void CZovoSocket::connectWorker(ConnectAttempt& attempt)
{
	attempt.edition->progress("Thread connect run \n");
	IPaddress address;
	{
		std::lock_guard<std::mutex> lock(attempt.mutex);
		address = attempt.address;
	}
	const int socket = openTcpConnection(address);
	std::lock_guard<std::mutex> lock(attempt.mutex);
	attempt.finished = true;
	if (attempt.abandoned)
	{
		if (socket >= 0)
			::close(socket);
		return;
	}
	attempt.socket = socket;
	if (socket >= 0)
		attempt.edition->progress("Thread connect end \n");
}

void CZovoSocket::pollConnectWorker()
{
	// The local share keeps the attempt, and so its mutex, alive until the lock is released: letting go of
	// m_attempt under the lock could free the mutex the guard still has to unlock.
	std::shared_ptr<ConnectAttempt> attempt = m_attempt;
	std::lock_guard<std::mutex> lock(attempt->mutex);
	if (!attempt->finished)
		return;
	m_tcp = attempt->socket;
	attempt->socket = -1;
	m_attempt.reset();
	m_connectState = m_tcp >= 0 ? CONNECT_DONE : CONNECT_FAILED;
}

void CZovoSocket::abandonConnectWorker()
{
	if (!m_attempt)
		return;
	std::lock_guard<std::mutex> lock(m_attempt->mutex);
	m_attempt->abandoned = true;
	if (m_attempt->socket >= 0)
		::close(m_attempt->socket);
	m_attempt->socket = -1;
}

bool CZovoSocket::CloseSocket()
{
	abandonConnectWorker();
	m_attempt.reset();
	m_outgoing.Clear();
	m_stalledSendSteps = 0;
	if (m_tcp >= 0)
	{
		::close(m_tcp);
		m_tcp = -1;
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
		return readyToWrite();
	return IsReadyForRW() ? 1 : 0;
}

// Intended: unsafe input: a full queue makes the request wait for the peer, and a peer that takes nothing for many steps has lost the connection, where a send into it held the game for good.
int CZovoSocket::readyToWrite()
{
	if (!m_isTcp || m_tcp < 0 || m_outgoing.Room() > 0)
		return 1;
	const size_t waiting = m_outgoing.Queued();
	if (!FlushSend())
		return -1;
	if (m_outgoing.Queued() < waiting)
		m_stalledSendSteps = 0;
	else if (++m_stalledSendSteps > kMaxStalledSendSteps)
		return -1;
	return m_outgoing.Room() > 0 ? 1 : 0;
}

bool CZovoSocket::IsReadyForRW()
{
	if (m_isTcp)
	{
		if (m_tcp < 0)
			return false;
		// An end of stream or an error counts as ready: the receive then reports it.
		pollfd look{m_tcp, POLLIN, 0};
		return poll(&look, 1, 0) > 0;
	}
	if (!m_set || SDLNet_CheckSockets(m_set, 0) <= 0)
		return false;
	return m_udp && SDLNet_SocketReady(m_udp);
}

// Intended: unsafe input: a send waits for nothing, where a peer that stopped reading held the game in the send for good.
int CZovoSocket::Send(const char* data, int length)
{
	if (!m_isTcp || m_tcp < 0)
		return 0;
	if (!data || length <= 0 || !FlushSend())
		return -1;
	const size_t taken = std::min(size_t(length), m_outgoing.Room());
	if (taken == 0)
		return -1;
	m_outgoing.Push(data, taken);
	return FlushSend() ? int(taken) : -1;
}

bool CZovoSocket::FlushSend()
{
	return m_tcp < 0 || m_outgoing.Flush(m_tcp) >= 0;
}

// 0 when there is no connection; a connection the peer closed is an error (-1), like a failed receive: the
// service announces the length of every answer, so a close before it is a cut answer. Called once
// IsReadyForRW has found something waiting, so the receive returns at once.
int CZovoSocket::Recv(char* buffer, int length)
{
	if (!m_isTcp || m_tcp < 0)
		return 0;
	if (!buffer || length <= 0)
		return -1;
	ssize_t received;
	do
		received = ::recv(m_tcp, buffer, size_t(length), 0);
	while (received < 0 && errno == EINTR);
	return received <= 0 ? -1 : int(received);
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
	m_edition.progress("Host name: %s \n", name);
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
	if (!OvrinHostCache::IsValidName(name) || !address || !resolveWithSystem(name, port, resolved))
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
	if (!*text || !m_edition.hosts.Find(text, m_port, resolveWithSystem, resolved))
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
	m_edition.progress("Create UDP Port: %d \n", int(m_port));
	return true;
}

bool CZovoSocket::Bind(const char* name, uint16_t port)
{
	m_edition.progress("CZovoSocket::Bind: %s \n", name ? name : "");
	m_port = port;
	if (!resolveNow(name))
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
