// The recording relay: one thread, poll over the listener and the open pair.
#include "TcpRecordingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Relays loopback connections to a target port and keeps a copy of the bytes each way. The
// constructor opens the listener and a wake pipe and starts a thread in run(), which accepts one
// client at a time and stays in relay() until that connection ends. The destructor sets m_stop,
// writes to the pipe to cut a poll short, and joins the thread before closing the descriptors it
// uses. m_mutex guards the two records, which tests may read while the relay runs.
sockaddr_in loopback(int port)
{
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(uint16_t(port));
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	return address;
}
} // namespace

TcpRecordingProxy::TcpRecordingProxy(int targetPort) : m_targetPort(targetPort)
{
	m_listener = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address = loopback(0);
	socklen_t length = sizeof address;
	if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
	    listen(m_listener, 4) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
	    pipe(m_wake) != 0)
		return;
	// Set only once every step has worked, so Running() is false after a failure.
	m_port = ntohs(address.sin_port);
	m_thread = std::thread([this] { run(); });
}

TcpRecordingProxy::~TcpRecordingProxy()
{
	m_stop = true;
	if (m_wake[1] >= 0)
		(void)!write(m_wake[1], "x", 1);
	if (m_thread.joinable())
		m_thread.join();
	for (int fd : {m_listener, m_wake[0], m_wake[1]})
		if (fd >= 0)
			close(fd);
}

std::string TcpRecordingProxy::Sent() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_sent;
}

std::string TcpRecordingProxy::Received() const
{
	std::lock_guard<std::mutex> lock(m_mutex);
	return m_received;
}

void TcpRecordingProxy::run()
{
	while (!m_stop)
	{
		pollfd ready[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
		// The wake byte is never read, so the pipe stays readable for later polls too.
		if (poll(ready, 2, 1000) <= 0 || (ready[1].revents & POLLIN))
			continue;
		int client = accept(m_listener, nullptr, nullptr);
		if (client >= 0)
			relay(client);
	}
}

//! Relays one connection until either side closes or the proxy stops.
void TcpRecordingProxy::relay(int client)
{
	int server = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in target = loopback(m_targetPort);
	if (server < 0 || connect(server, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0)
	{
		close(client);
		if (server >= 0)
			close(server);
		return;
	}
	bool open = true;
	while (open && !m_stop)
	{
		pollfd ready[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
		if (poll(ready, 3, 1000) <= 0)
			continue;
		for (int side = 0; side < 2 && open; ++side)
		{
			if (!(ready[side].revents & (POLLIN | POLLHUP | POLLERR)))
				continue;
			char buffer[4096];
			ssize_t got = read(ready[side].fd, buffer, sizeof buffer);
			if (got <= 0)
			{
				open = false;
				break;
			}
			{
				// Recorded before it is passed on, so whatever a side has received is already in
				// the record.
				std::lock_guard<std::mutex> lock(m_mutex);
				(side == 0 ? m_sent : m_received).append(buffer, size_t(got));
			}
			int to = side == 0 ? server : client;
			// MSG_NOSIGNAL makes a closed peer an error here instead of a SIGPIPE that would end
			// the test process.
			if (send(to, buffer, size_t(got), MSG_NOSIGNAL) != got)
				open = false;
		}
	}
	close(client);
	close(server);
}
