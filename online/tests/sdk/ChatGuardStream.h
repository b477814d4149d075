// What the chat guard's unit test and fuzz targets feed it: a stand-in connection that delivers bytes as if
// read from the socket, a server's stream header and repeated stanza text.
#ifndef ONLINE_TESTS_SDK_CHAT_GUARD_STREAM_H
#define ONLINE_TESTS_SDK_CHAT_GUARD_STREAM_H

#include "KestraOvrinChatGuard.h"

#include <gloox/connectionbase.h>
#include <gloox/connectiondatahandler.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace chat_guard_stream
{
//! The connection under the guard: what is delivered arrives as if read from the socket.
class DeliveringConnection : public gloox::ConnectionBase
{
public:
	DeliveringConnection() : gloox::ConnectionBase(nullptr) {}
	gloox::ConnectionError connect() override { return gloox::ConnNoError; }
	gloox::ConnectionError recv(int) override { return gloox::ConnNoError; }
	bool send(const std::string&) override { return true; }
	gloox::ConnectionError receive() override { return gloox::ConnNoError; }
	void disconnect() override {}
	void getStatistics(long int& in, long int& out) override { in = out = 0; }
	gloox::ConnectionBase* newInstance() const override { return new DeliveringConnection; }

	//! One read of the bytes.
	void DeliverRead(const std::string& bytes) { m_handler->handleReceivedData(this, bytes); }
};

//! Delivers the bytes to the guard over its socket in reads of at most chunk bytes, each followed by the
//! polls that hand all of it on, until the guard trips.
inline void deliver(kestra::OvrinChatGuard& guard, DeliveringConnection& socket, const std::string& bytes,
                    size_t chunk)
{
	for (size_t at = 0; at < bytes.size() && !guard.Tripped(); at += chunk)
	{
		socket.DeliverRead(bytes.substr(at, chunk));
		while (guard.Pending() > 0 && !guard.Tripped())
			guard.recv(0);
	}
}

const std::string kHeader = "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
                            "xmlns:stream='http://etherx.jabber.org/streams' id='s1' from='localhost' version='1.0'>";

//! A fuzz input through the guard over its socket into the library: the first byte gives the read size, the
//! rest is what a server sends.
inline void deliverFuzzInput(const uint8_t* data, size_t size, gloox::ConnectionDataHandler& library)
{
	if (size == 0)
		return;
	const size_t read = 1 + data[0] % 64 * 64;
	const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);
	auto* socket = new DeliveringConnection;
	kestra::OvrinChatGuard guard(&library, socket);
	deliver(guard, *socket, stream, read);
}

inline std::string repeated(const std::string& text, size_t times)
{
	std::string all;
	all.reserve(text.size() * times);
	for (size_t i = 0; i < times; ++i)
		all += text;
	return all;
}
} // namespace chat_guard_stream

#endif
