// OnlineSandbox: scripts/online-sandbox run for a test, as a developer runs it: the web-service stand-in and
// prosody on loopback, with "oconf.bar" written into the game's data folder; stopped with the object.
#ifndef TESTS_ONLINE_SANDBOX_H
#define TESTS_ONLINE_SANDBOX_H

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class OnlineSandbox
{
public:
	//! Where the sandbox looks for prosody.
	static constexpr const char* kProsody = "/usr/bin/prosody";

	~OnlineSandbox() { stop(); }

	//! Starts the sandbox with its output in `outputFile` and its configuration installed into `dataFolder`;
	//! false when it did not come up within 30 seconds (its output says why). A chat port another process
	//! takes first makes the sandbox end at once: then another port is tried. `options` go to the script
	//! ("--long-texts").
	bool start(const std::string& dataFolder, const std::string& outputFile, const std::string& options = "")
	{
		m_outputFile = outputFile;
		for (int attempt = 0; attempt < 3; ++attempt)
		{
			if (launch(dataFolder, freePort(), options) && waitUntilReady())
				return true;
			stop();
		}
		return false;
	}

	std::string output() const
	{
		std::ifstream in(m_outputFile, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	//! The requests the web stand-in received, in order: the decoded "request" field of each.
	std::vector<std::string> requests() const
	{
		std::vector<std::string> found;
		for (int n = 0;; ++n)
		{
			std::ifstream in(m_requestsFolder + "/" + std::to_string(n) + ".txt");
			if (!in)
				return found;
			std::string line;
			while (std::getline(in, line))
				if (line.rfind("request\t", 0) == 0)
					found.push_back(line.substr(8));
		}
	}

	//! Gives the chat server an account that the web service does not know, as someone who is nobody's friend
	//! has; written as prosody's internal storage keeps accounts, which it reads at each log-in.
	bool addChatAccount(const std::string& name, const std::string& password) const
	{
		const std::filesystem::path accounts =
		    std::filesystem::path(m_requestsFolder).parent_path() / "prosody" / "data" / "localhost" / "accounts";
		std::error_code error;
		std::filesystem::create_directories(accounts, error);
		std::ofstream out(accounts / (name + ".dat"), std::ios::binary);
		out << "return {\n\t[\"password\"] = \"" << password << "\";\n};\n";
		return !error && bool(out);
	}

	//! What the web stand-in holds after the last request it answered, one record a line: "user", name, password,
	//! e-mail, e-mail flag, country, avatar; "inbox", owner, message id, sender, read flag; "sent", owner, message
	//! id, recipient (fields separated by tabs).
	std::string state() const
	{
		std::ifstream in(m_requestsFolder + "/state.txt", std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	//! Where the web stand-in logged the first request that starts with `prefix` ("N" of N.txt and N.body in
	//! its requests' folder, while the sandbox runs); empty when none did.
	std::string requestLog(const std::string& prefix) const
	{
		for (int n = 0;; ++n)
		{
			const std::string base = m_requestsFolder + "/" + std::to_string(n);
			std::ifstream in(base + ".txt");
			if (!in)
				return std::string();
			std::string line;
			while (std::getline(in, line))
				if (line.rfind("request\t" + prefix, 0) == 0)
					return base;
		}
	}

private:
	static int freePort()
	{
		const int s = socket(AF_INET, SOCK_STREAM, 0);
		sockaddr_in address = {};
		address.sin_family = AF_INET;
		address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t length = sizeof address;
		int port = 0;
		if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
		    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
			port = ntohs(address.sin_port);
		if (s >= 0)
			close(s);
		return port;
	}

	bool launch(const std::string& dataFolder, int chatPort, const std::string& options)
	{
		if (chatPort == 0)
			return false;
		const std::string command = "exec python3 '" ONLINE_SANDBOX_SCRIPT "' --web-port 0 --chat-port " +
		                            std::to_string(chatPort) + " --install '" + dataFolder + "' " + options + " > '" +
		                            m_outputFile + "' 2>&1";
		m_pid = fork();
		if (m_pid == 0)
		{
			execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
			_exit(127);
		}
		return m_pid > 0;
	}

	//! Waits for the line that names the requests' folder, the last the sandbox prints once both servers run.
	bool waitUntilReady()
	{
		const std::string marker = "Requests are logged in ";
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
		while (std::chrono::steady_clock::now() < deadline)
		{
			if (waitpid(m_pid, nullptr, WNOHANG) != 0)
			{
				m_pid = -1; // ended by itself (a port taken, prosody missing): its output says why
				return false;
			}
			const std::string text = output();
			const size_t at = text.find(marker);
			const size_t end = at == std::string::npos ? at : text.find(". Ctrl-C", at);
			if (end != std::string::npos)
			{
				m_requestsFolder = text.substr(at + marker.size(), end - at - marker.size());
				return true;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
		return false;
	}

	void stop()
	{
		if (m_pid <= 0)
			return;
		::kill(m_pid, SIGTERM); // the sandbox stops both servers and removes its folder
		waitpid(m_pid, nullptr, 0);
		m_pid = -1;
	}

	std::string m_outputFile;
	std::string m_requestsFolder;
	pid_t m_pid = -1;
};

//! Prosody is a dependency of the online tests: without it the test fails, unless SKATE_ALLOW_NO_PROSODY=1 lets
//! it skip.
#define REQUIRE_PROSODY()                                                                                     \
	do                                                                                                        \
	{                                                                                                         \
		if (access(OnlineSandbox::kProsody, X_OK) != 0)                                                       \
		{                                                                                                     \
			if (const char* allow = std::getenv("SKATE_ALLOW_NO_PROSODY"); allow && std::string(allow) == "1") \
				GTEST_SKIP() << "no prosody (SKATE_ALLOW_NO_PROSODY=1)";                                      \
			FAIL() << "prosody is a dependency of the online tests (scripts/install-deps installs it; "       \
			          "SKATE_ALLOW_NO_PROSODY=1 skips this test)";                                            \
		}                                                                                                     \
	} while (0)

#endif
