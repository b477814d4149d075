// HostileChatPeer: a chat server of the tests' own on loopback that says what it was given and then holds the
// connection open without a word more, after the client's stream header or after a whole login.
#ifndef ONLINE_TESTS_SDK_HOSTILE_CHAT_PEER_H
#define ONLINE_TESTS_SDK_HOSTILE_CHAT_PEER_H

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

class HostileChatPeer
{
public:
	enum EMode
	{
		//! The answer follows the client's first bytes (its stream header); nothing the client sends is read.
		AFTER_HEADER,
		//! The answer follows a completed login (SASL PLAIN, resource binding, an empty roster); from then on
		//! the peer reads nothing: the client's socket fills.
		AFTER_LOGIN_NOT_READING,
		//! As above, but everything the client sends is read (and dropped) while the answer goes out.
		AFTER_LOGIN_READING
	};

	//! The answer goes out only as fast as the client reads it; a client that stops reading for this long
	//! holds the peer, which then resets the connection to end the test (BrokeAHang).
	static constexpr int kHangBreakSeconds = 60;

	explicit HostileChatPeer(std::string answer, EMode mode = AFTER_HEADER)
		: m_answer(std::move(answer))
		, m_mode(mode)
	{
		m_listener = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address{};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof address;
		if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listener, 1) != 0 ||
		    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
			return;
		m_port = ntohs(address.sin_port);
		m_thread = std::thread([this] { serve(); });
	}
	~HostileChatPeer()
	{
		m_stop = true;
		if (m_thread.joinable())
			m_thread.join();
		close(m_listener);
	}

	std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
	bool Running() const { return m_port > 0; }
	//! Whether the client stopped reading for kHangBreakSeconds while the answer went out (its poll was held).
	bool BrokeAHang() const { return m_brokeHang; }
	//! Whether the login went through (in the modes that make one).
	bool LoggedIn() const { return m_loggedIn; }

private:
	bool ready(int fd, short events, int ms) const
	{
		pollfd p{fd, events, 0};
		return poll(&p, 1, ms) > 0;
	}

	//! Reads until what the client sent since `from` holds marker; the end of the marker's position.
	size_t await(int peer, const std::string& marker, size_t from)
	{
		char buffer[4096];
		for (size_t at; (at = m_heard.find(marker, from)) == std::string::npos;)
		{
			if (m_stop)
				return std::string::npos;
			if (!ready(peer, POLLIN, 20))
				continue;
			const ssize_t n = recv(peer, buffer, sizeof buffer, 0);
			if (n <= 0)
				return std::string::npos;
			m_heard.append(buffer, size_t(n));
		}
		return m_heard.find(marker, from) + marker.size();
	}

	//! The id of the last iq the client sent up to `end`.
	std::string iqId(size_t end) const
	{
		const size_t iq = m_heard.rfind("<iq", end);
		const size_t id = m_heard.find("id='", iq);
		return id == std::string::npos ? std::string() : m_heard.substr(id + 4, m_heard.find('\'', id + 4) - id - 4);
	}

	bool sendAll(int peer, const std::string& text) const
	{
		for (size_t sent = 0; sent < text.size();)
		{
			const ssize_t n = ::send(peer, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
			if (n <= 0)
				return false;
			sent += size_t(n);
		}
		return true;
	}

	bool logIn(int peer)
	{
		const std::string header =
		    "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
		    "xmlns:stream='http://etherx.jabber.org/streams' id='hostile' from='localhost' version='1.0'>";
		size_t at = await(peer, "<stream:stream", 0);
		if (at == std::string::npos ||
		    !sendAll(peer, header + "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>"
		                            "<mechanism>PLAIN</mechanism></mechanisms></stream:features>"))
			return false;
		if ((at = await(peer, "</auth>", at)) == std::string::npos ||
		    !sendAll(peer, "<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>"))
			return false;
		if ((at = await(peer, "<stream:stream", at)) == std::string::npos ||
		    !sendAll(peer, header + "<stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/>"
		                            "</stream:features>"))
			return false;
		if ((at = await(peer, "</iq>", at)) == std::string::npos ||
		    !sendAll(peer, "<iq type='result' id='" + iqId(at) +
		                       "'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>alice@localhost/OvrinChat</jid>"
		                       "</bind></iq>"))
			return false;
		if ((at = await(peer, "jabber:iq:roster", at)) == std::string::npos ||
		    !sendAll(peer, "<iq type='result' id='" + iqId(at) + "'><query xmlns='jabber:iq:roster'/></iq>"))
			return false;
		// The client's first presence ends its login.
		return await(peer, "<presence", at) != std::string::npos;
	}

	//! Sends the answer as fast as the client reads it, reading what the client sends when the mode says so.
	//! False when the connection had to be reset.
	bool sendAnswer(int peer)
	{
		char drop[16384];
		auto lastProgress = std::chrono::steady_clock::now();
		for (size_t sent = 0; !m_stop && sent < m_answer.size();)
		{
			pollfd p{peer, short(POLLOUT | (m_mode == AFTER_LOGIN_READING ? POLLIN : 0)), 0};
			if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN) && recv(peer, drop, sizeof drop, MSG_DONTWAIT) == 0)
				return true;
			const ssize_t n = (p.revents & POLLOUT) ? ::send(peer, m_answer.data() + sent, m_answer.size() - sent,
			                                                 MSG_NOSIGNAL | MSG_DONTWAIT)
			                                        : 0;
			if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
				return true;
			if (n > 0)
			{
				sent += size_t(n);
				lastProgress = std::chrono::steady_clock::now();
			}
			else if (std::chrono::steady_clock::now() - lastProgress > std::chrono::seconds(kHangBreakSeconds))
			{
				// A reset makes the client's held send fail, so that the test ends and reports the hang.
				m_brokeHang = true;
				linger reset{1, 0};
				setsockopt(peer, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
				close(peer);
				return false;
			}
		}
		return true;
	}

	void serve()
	{
		while (!m_stop && !ready(m_listener, POLLIN, 20))
		{
		}
		if (m_stop)
			return;
		const int peer = accept(m_listener, nullptr, nullptr);
		const bool started = m_mode == AFTER_HEADER ? await(peer, "<", 0) != std::string::npos : logIn(peer);
		m_loggedIn = started && m_mode != AFTER_HEADER;
		if (started && !sendAnswer(peer))
			return;
		char drop[16384];
		while (!m_stop)
		{
			// Once the client has closed, there is nothing more to read.
			if (m_mode != AFTER_LOGIN_READING || !ready(peer, POLLIN, 5) || recv(peer, drop, sizeof drop, MSG_DONTWAIT) <= 0)
				std::this_thread::sleep_for(std::chrono::milliseconds(5));
		}
		close(peer);
	}

	std::string m_answer;
	EMode m_mode;
	std::string m_heard;
	int m_listener = -1;
	int m_port = 0;
	std::atomic<bool> m_stop{false};
	std::atomic<bool> m_brokeHang{false};
	std::atomic<bool> m_loggedIn{false};
	std::thread m_thread;
};

#endif
