// OvrinSendQueue: non-blocking sends with what the socket does not take kept for later.
#include "OvrinSendQueue.h"

#include <cerrno>
#include <sys/socket.h>

void OvrinSendQueue::Push(const char* data, size_t length)
{
	m_bytes.append(data, length);
}

long OvrinSendQueue::Flush(int socket)
{
	long taken = 0;
	while (m_at < m_bytes.size())
	{
		const ssize_t sent = ::send(socket, m_bytes.data() + m_at, m_bytes.size() - m_at, MSG_NOSIGNAL | MSG_DONTWAIT);
		if (sent > 0)
		{
			m_at += size_t(sent);
			taken += long(sent);
		}
		else if (sent < 0 && errno == EINTR)
			continue;
		else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
			break;
		else
			return -1;
	}
	// What went out is dropped once it is most of the queue, so each byte is moved a bounded number of times.
	if (m_at > m_bytes.size() / 2)
	{
		m_bytes.erase(0, m_at);
		m_at = 0;
	}
	return taken;
}

void OvrinSendQueue::Clear()
{
	std::string().swap(m_bytes);
	m_at = 0;
}
