// OvrinSendQueue: the bytes a non-blocking socket has not taken yet, shared by the chat connection and the
// web requests' socket.
#ifndef OVRIN_SEND_QUEUE_H
#define OVRIN_SEND_QUEUE_H

#include <cstddef>
#include <string>

//! What waits to go out on a socket that is never left to block: a send hands the socket what it takes at
//! once and keeps the rest here, and each later flush offers it again. The owner decides that a peer has
//! stopped reading once more than kMaxQueuedBytes would wait.
class OvrinSendQueue
{
public:
	//! Most bytes waiting to go out: many times the largest stanza or request piece a connection sends, a
	//! fraction of what a peer that reads nothing would make it keep.
	static constexpr size_t kMaxQueuedBytes = 256 * 1024;

	//! Keeps length bytes after what already waits.
	void Push(const char* data, size_t length);
	//! Hands the socket what it takes of the queue without waiting: the count taken, or -1 on a send error.
	long Flush(int socket);
	//! Bytes waiting for the socket to take them.
	size_t Queued() const { return m_bytes.size() - m_at; }
	//! Bytes that may still be pushed before kMaxQueuedBytes wait.
	size_t Room() const { return Queued() >= kMaxQueuedBytes ? 0 : kMaxQueuedBytes - Queued(); }
	//! Drops what waits and gives its memory back.
	void Clear();

private:
	//! Bytes waiting to go out, from m_at.
	std::string m_bytes;
	size_t m_at = 0;
};

#endif
