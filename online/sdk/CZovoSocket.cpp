// SDL_net sockets for the SDK, with the blocking TCP open moved to a worker thread.
#include "CZovoSocket.h"

#include "OvrinEdition.h"

#include <csignal>
#include <cstdio>
#include <mutex>
#include <pthread.h>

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
	if (!m_tcp || !m_set)
		return false;
	return SDLNet_CheckSockets(m_set, 0) > 0 && SDLNet_SocketReady(m_tcp);
}

int CZovoSocket::Send(const char* data, int length)
{
	if (!m_tcp)
		return 0;
	int sent = SDLNet_TCP_Send(m_tcp, data, length);
	return sent < length ? -1 : sent;
}

int CZovoSocket::Recv(char* buffer, int length)
{
	if (!m_tcp)
		return -1;
	return SDLNet_TCP_Recv(m_tcp, buffer, length);
}
