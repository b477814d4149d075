// ChatPeer: a second chat user for the online roads, tests/online_chat_peer.py started in the background on the
// sandbox's prosody, and the chat port the sandbox announces.
#ifndef TESTS_CHAT_PEER_H
#define TESTS_CHAT_PEER_H

#include "RunGuard.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

//! The chat port the sandbox prints ("chat server (prosody) on 127.0.0.1:<port>").
inline int chatPort(const std::string& sandboxOutput)
{
	const std::string marker = "chat server (prosody) on 127.0.0.1:";
	const size_t at = sandboxOutput.find(marker);
	return at == std::string::npos ? 0 : std::atoi(sandboxOutput.c_str() + at + marker.size());
}

//! What the peer wrote to a file (what it heard, its errors); empty when there is none.
inline std::string fileText(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ChatPeer
{
public:
	//! Starts the peer as USER PASSWORD NICK 'LINE' (the part of the command line `account` gives, quoted for the
	//! shell), writing what it hears to `output` and its errors beside it; `more` follows the common arguments.
	bool start(int port, const std::string& account, const std::string& output, const std::string& more = "")
	{
		// The peer stays as long as the game's road may take: longer when the games run slowed down.
		const std::string command = "exec python3 '" ONLINE_CHAT_PEER_SCRIPT "' 127.0.0.1 " + std::to_string(port) +
		                            " " + account + " '" + output + "' " + std::to_string(guardSeconds(240)) + " " +
		                            more + " 2> '" + output + ".err'";
		m_pid = fork();
		if (m_pid == 0)
		{
			execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
			_exit(127);
		}
		return m_pid > 0;
	}
	//! The peer's exit status once it ends.
	int wait()
	{
		int status = -1;
		if (m_pid > 0 && waitpid(m_pid, &status, 0) == m_pid)
			m_pid = -1;
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}
	~ChatPeer()
	{
		if (m_pid > 0)
		{
			::kill(m_pid, SIGTERM);
			waitpid(m_pid, nullptr, 0);
		}
	}

private:
	pid_t m_pid = -1;
};

#endif
