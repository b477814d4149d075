// Starting and stopping prosody on loopback.
#include "ProsodyServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a private prosody process for a test. The constructor lays out a temporary folder with the
// accounts, then tries ports until start() sees the child listening; the destructor ends the child
// and deletes the folder. start() writes the configuration, forks, and polls the log that
// writeConfig() directs into that folder, so both must name the same file. m_port stays 0 until a
// start succeeds, and m_pid is positive only while a child has yet to be reaped.
const char* const ProsodyServer::kDomain = "localhost";
const char* const ProsodyServer::kRoomDomain = "conference.localhost";

namespace
{
const char* const kProsody = "/usr/bin/prosody";

sockaddr_in loopback(int port)
{
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_port = htons(uint16_t(port));
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	return address;
}

//! A port no one listens on now (the kernel's choice); another process may still take it before prosody does.
int freePort()
{
	int fd = socket(AF_INET, SOCK_STREAM, 0);
	if (fd < 0)
		return 0;
	// Port 0 lets the kernel choose; getsockname then reads the chosen number back into the same
	// struct.
	sockaddr_in address = loopback(0);
	socklen_t length = sizeof address;
	int port = 0;
	if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
	    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
		port = ntohs(address.sin_port);
	close(fd);
	return port;
}

// A completed connect shows that some process listens on the port, not which one, so start() also
// wants prosody's own log line.
bool accepts(int port)
{
	int fd = socket(AF_INET, SOCK_STREAM, 0);
	if (fd < 0)
		return false;
	sockaddr_in address = loopback(port);
	bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
	close(fd);
	return connected;
}
} // namespace

ProsodyServer::ProsodyServer(const std::vector<std::pair<std::string, std::string>>& accounts)
{
	if (!Installed())
		return;
	// mkdtemp replaces the X's in place, so this has to be a writable array.
	char dir[] = "/tmp/ovrin_prosody_XXXXXX";
	if (!mkdtemp(dir))
		return;
	m_dir = dir;
	std::filesystem::create_directories(m_dir + "/certs");
	std::string accountDir = m_dir + "/data/" + kDomain + "/accounts";
	std::filesystem::create_directories(accountDir);
	// Each stream is a temporary, closed at the end of its statement, so the files are complete
	// before prosody starts.
	for (const auto& account : accounts)
		std::ofstream(accountDir + "/" + account.first + ".dat")
		    << "return {\n\t[\"password\"] = \"" << account.second << "\";\n};\n";
	// The port is free when chosen but another test may take it first: then prosody ends and a new one is tried.
	const int kAttempts = 5;
	// A port of 0 from freePort() uses up an attempt too. If each attempt ran to its limits, 15
	// seconds waiting and 5 stopping, this would take about 100 seconds.
	for (int attempt = 0; attempt < kAttempts && !m_port; ++attempt)
	{
		int port = freePort();
		if (port && start(port))
			m_port = port;
	}
}

ProsodyServer::~ProsodyServer()
{
	// The child writes its log and data in the folder, so it has to be gone before the folder is.
	stop();
	if (!m_dir.empty())
		std::filesystem::remove_all(m_dir);
}

bool ProsodyServer::Installed()
{
	return access(kProsody, X_OK) == 0;
}

bool ProsodyServer::MissingMaySkip()
{
	const char* allow = std::getenv("SKATE_ALLOW_NO_PROSODY");
	return !Installed() && allow && std::string(allow) == "1";
}

std::string ProsodyServer::Address() const
{
	return "127.0.0.1:" + std::to_string(m_port);
}

std::string ProsodyServer::Log() const
{
	// Until the log exists the stream does not open and the result is empty, which start() takes
	// as not ready yet.
	std::ifstream in(m_dir + "/prosody.log");
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

void ProsodyServer::writeConfig(int port) const
{
	std::ofstream config(m_dir + "/prosody.cfg.lua");
	// Options after a VirtualHost or Component line belong to that host alone, so the global ones
	// come first and the room default last.
	config << "run_as_root = true\n"
	       << "pidfile = \"" << m_dir << "/prosody.pid\"\n"
	       << "data_path = \"" << m_dir << "/data\"\n"
	       << "certificates = \"" << m_dir << "/certs\"\n"
	       << "interfaces = { \"127.0.0.1\" }\n"
	       << "c2s_ports = { " << port << " }\n"
	       << "c2s_interfaces = { \"127.0.0.1\" }\n"
	       << "c2s_direct_tls_ports = {}\nlegacy_ssl_ports = {}\ns2s_ports = {}\ncomponent_ports = {}\n"
	       << "http_ports = {}\nhttps_ports = {}\n"
	       << "c2s_require_encryption = false\n"
	       << "allow_unencrypted_plain_auth = true\n"
	       << "authentication = \"internal_plain\"\n"
	       << "storage = \"internal\"\n"
	       << "log = { { levels = { min = \"info\" }, to = \"file\", filename = \"" << m_dir << "/prosody.log\" } }\n"
	       << "modules_enabled = { \"roster\", \"saslauth\", \"disco\", \"presence\", \"message\", \"iq\", "
	          "\"ping\" }\n"
	       << "modules_disabled = { \"s2s\", \"tls\", \"offline\", \"posix\" }\n"
	       << "VirtualHost \"" << kDomain << "\"\n"
	       << "Component \"" << kRoomDomain << "\" \"muc\"\n"
	       // Rooms are listed by service discovery.
	       << "muc_room_default_public = true\n";
}

// On true the child runs under m_pid; on false no child is left and m_pid is -1.
bool ProsodyServer::start(int port)
{
	writeConfig(port);
	m_pid = fork();
	if (m_pid == 0)
	{
		int out = open((m_dir + "/stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		if (out >= 0)
		{
			dup2(out, STDOUT_FILENO);
			dup2(out, STDERR_FILENO);
			close(out);
		}
		std::string config = m_dir + "/prosody.cfg.lua";
		// With -F prosody stays in the foreground, so m_pid remains the server's own process for
		// waitpid and kill.
		execl(kProsody, "prosody", "--config", config.c_str(), "-F", static_cast<char*>(nullptr));
		// Reached only if exec failed. _exit skips the exit handlers and buffered output copied
		// from the test process.
		_exit(127);
	}
	if (m_pid < 0)
		return false;
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
	while (std::chrono::steady_clock::now() < deadline)
	{
		// This call also reaps the child, so m_pid must be cleared: the number may be reused, and
		// stop() would signal a stranger.
		if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
		{
			m_pid = -1;
			return false;
		}
		// Listening is not enough: the port may have gone to someone else; prosody says when it has it.
		std::string activated = "Activated service 'c2s' on [127.0.0.1]:" + std::to_string(port);
		if (Log().find(activated) != std::string::npos && accepts(port))
			return true;
		if (Log().find("Failed to open server port") != std::string::npos)
			break;
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	stop();
	return false;
}

void ProsodyServer::stop()
{
	// kill with -1 would signal every process the user may signal, and with 0 the test's own
	// group.
	if (m_pid <= 0)
		return;
	kill(m_pid, SIGTERM);
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (waitpid(m_pid, nullptr, WNOHANG) != m_pid)
	{
		if (std::chrono::steady_clock::now() > deadline)
		{
			// SIGKILL cannot be caught or ignored, so the wait after it may block.
			kill(m_pid, SIGKILL);
			waitpid(m_pid, nullptr, 0);
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	m_pid = -1;
}
