// A real XMPP server for the chat tests: prosody on a free loopback port with a throw-away configuration and
// data folder, started and stopped with this object.
#ifndef OVRIN_PROSODY_SERVER_H
#define OVRIN_PROSODY_SERVER_H

#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class ProsodyServer
{
public:
	//! The chat domain and the room domain the server serves.
	static const char* const kDomain;     // "localhost"
	static const char* const kRoomDomain; // "conference.localhost"

	//! Accounts as user name and password. Plain authentication without TLS, a room service.
	explicit ProsodyServer(const std::vector<std::pair<std::string, std::string>>& accounts);
	~ProsodyServer();
	ProsodyServer(const ProsodyServer&) = delete;
	ProsodyServer& operator=(const ProsodyServer&) = delete;

	//! Whether prosody is on this machine at all (the tests that need it fail without it).
	static bool Installed();
	//! Whether SKATE_ALLOW_NO_PROSODY=1 lets the tests that need a missing prosody skip instead of failing.
	static bool MissingMaySkip();
	bool Running() const { return m_port > 0; }
	int Port() const { return m_port; }
	//! "127.0.0.1:<port>".
	std::string Address() const;
	//! The server's log, for failure messages.
	std::string Log() const;

private:
	bool start(int port);
	void stop();
	void writeConfig(int port) const;

	std::string m_dir;
	pid_t m_pid = -1;
	int m_port = 0;
};

#endif
