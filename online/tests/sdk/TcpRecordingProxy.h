// A loopback TCP relay between a client under test and its server that keeps every byte each way, so that
// tests can read what went over the wire.
#ifndef OVRIN_TCP_RECORDING_PROXY_H
#define OVRIN_TCP_RECORDING_PROXY_H

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class TcpRecordingProxy
{
public:
	//! Listens on a free loopback port; each connection accepted is relayed to 127.0.0.1:targetPort.
	explicit TcpRecordingProxy(int targetPort);
	~TcpRecordingProxy();
	TcpRecordingProxy(const TcpRecordingProxy&) = delete;
	TcpRecordingProxy& operator=(const TcpRecordingProxy&) = delete;

	bool Running() const { return m_port > 0; }
	std::string Address() const { return "127.0.0.1:" + std::to_string(m_port); }
	//! Everything the client sent, and everything it received, so far.
	std::string Sent() const;
	std::string Received() const;

private:
	void run();
	void relay(int client);

	int m_targetPort;
	int m_listener = -1;
	int m_port = 0;
	int m_wake[2] = {-1, -1};
	std::atomic<bool> m_stop{false};
	mutable std::mutex m_mutex;
	std::string m_sent;
	std::string m_received;
	std::thread m_thread;
};

#endif
