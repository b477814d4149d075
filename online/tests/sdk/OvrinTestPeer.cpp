// Starting, reading and stopping the python3 stand-in service.
#include "OvrinTestPeer.h"

#include "SSEncDec.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Undoes the backslash escapes of a logged value: the four characters a, \, t, b become a, tab, b.
// A backslash before any character but t, n or r gives that character itself, so a doubled one
// becomes one.
std::string unescape(const std::string& value)
{
	std::string out;
	for (size_t i = 0; i < value.size(); ++i)
	{
		// The end test keeps a lone final backslash as it is and keeps the read of value[++i]
		// below in range.
		if (value[i] != '\\' || i + 1 == value.size())
		{
			out += value[i];
			continue;
		}
		char c = value[++i];
		out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
	}
	return out;
}

//! The first line the peer prints: its port. 0 when nothing comes within 20 seconds.
int readPort(int fd)
{
	std::string line;
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
	{
		pollfd ready{fd, POLLIN, 0};
		// Waiting at most 100 ms at a time lets the loop look at the deadline again while the peer
		// is silent.
		int polled = poll(&ready, 1, 100);
		if (polled < 0 && errno != EINTR)
			break;
		if (polled <= 0)
			continue;
		char buffer[32];
		ssize_t got = read(fd, buffer, sizeof buffer);
		// End of file comes when the child ends without a line, for instance after a failed exec,
		// so that case need not wait out the deadline.
		if (got <= 0)
			break;
		line.append(buffer, size_t(got));
	}
	if (line.find('\n') == std::string::npos)
		std::fprintf(stderr, "test peer gave no port (%s)\n", line.c_str());
	// atoi stops at the newline, and text that is no number also gives 0, which Running() reports
	// as not running.
	return line.find('\n') == std::string::npos ? 0 : std::atoi(line.c_str());
}

//! Debian's python3 (which install-deps brings) starts much faster than a version-manager shim.
const char* pythonProgram()
{
	return access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

std::string fileText(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}
} // namespace

OvrinTestPeer::OvrinTestPeer(const std::vector<Answer>& script)
{
	// On failure m_port stays 0 and m_pid -1, so Running() is false and the destructor has nothing
	// to stop.
	if (!makeFolder())
		return;
	std::ofstream scriptFile(m_dir + "/script.txt", std::ios::binary);
	for (const Answer& answer : script)
		scriptFile << answer.first << '\t' << answer.second << '\n';
	// Closed before the spawn, so that the whole script is on disk when the peer opens it.
	scriptFile.close();
	spawn({"serve", m_dir + "/script.txt"});
}

OvrinTestPeer::OvrinTestPeer(SandboxService)
{
	// The folder is already the last argument here, so spawn adds it for "serve" alone.
	if (makeFolder())
		spawn({"sandbox", m_dir});
}

std::vector<std::pair<std::string, std::string>> OvrinTestPeer::SandboxAccounts()
{
	return {{"alice", "skate1"}, {"bob", "skate2"}, {"carol", "skate3"}};
}

bool OvrinTestPeer::makeFolder()
{
	// mkdtemp overwrites the six X's in place, so this must be a writable array and not a pointer
	// to a literal.
	char dir[] = "/tmp/ovrin_peer_XXXXXX";
	if (!mkdtemp(dir))
		return false;
	m_dir = dir;
	return true;
}

void OvrinTestPeer::spawn(const std::vector<std::string>& arguments)
{
	int out[2];
	if (pipe(out) != 0)
		return;
	// The command, the alphabet, then the command's own arguments; the log folder is the last of them.
	std::vector<std::string> words = {arguments[0], SSEncDec::kAlphabet};
	// For "serve" the words end up as serve, alphabet, <dir>/script.txt, <dir>; for "sandbox" as
	// sandbox, alphabet, <dir>.
	words.insert(words.end(), arguments.begin() + 1, arguments.end());
	if (words[0] == "serve")
		words.push_back(m_dir);
	m_pid = fork();
	if (m_pid == 0)
	{
		dup2(out[1], STDOUT_FILENO);
		close(out[0]);
		close(out[1]);
		std::vector<char*> argv = {const_cast<char*>("python3"), const_cast<char*>(OVRIN_PEER_SCRIPT)};
		// argv points into the strings of words, which must stay unchanged until the exec.
		for (std::string& word : words)
			argv.push_back(word.data());
		argv.push_back(nullptr);
		execvp(pythonProgram(), argv.data());
		// _exit skips the exit handlers and the stdio buffers that the child copied from the test
		// process.
		_exit(127);
	}
	// While the parent held this write end open, readPort could not see end of file from a child
	// that died.
	close(out[1]);
	m_port = readPort(out[0]);
	close(out[0]);
}

OvrinTestPeer::~OvrinTestPeer()
{
	// The test matters: kill with a pid of -1 would signal every process the user may signal.
	if (m_pid > 0)
	{
		kill(m_pid, SIGTERM);
		// Waiting reaps the child and makes sure it has stopped writing logs before its folder is
		// removed.
		waitpid(m_pid, nullptr, 0);
	}
	if (!m_dir.empty())
		std::filesystem::remove_all(m_dir);
}

std::string OvrinTestPeer::Host() const
{
	return "127.0.0.1:" + std::to_string(m_port);
}

std::string OvrinTestPeer::Url() const
{
	return "http://" + Host() + "/ovrin/request.php";
}

int OvrinTestPeer::RequestCount() const
{
	int n = 0;
	// Logs are numbered from 0, so the first number without a .txt file is the count.
	while (std::ifstream(LogBase(n) + ".txt"))
		++n;
	return n;
}

OvrinTestPeer::Fields OvrinTestPeer::Request(int n) const
{
	Fields fields;
	std::istringstream lines(fileText(LogBase(n) + ".txt"));
	std::string line;
	while (std::getline(lines, line))
	{
		// Splits at the first tab; a line without one is skipped, and a repeated key keeps its
		// last value. A request that was not logged gives an empty map.
		size_t tab = line.find('\t');
		if (tab != std::string::npos)
			fields[line.substr(0, tab)] = unescape(line.substr(tab + 1));
	}
	return fields;
}

std::string OvrinTestPeer::RequestBody(int n) const
{
	return fileText(LogBase(n) + ".body");
}

std::string OvrinTestPeer::LogBase(int n) const
{
	return m_dir + "/" + std::to_string(n);
}

int OvrinTestPeer::RunScript(const std::string& arguments, std::string& output)
{
	// The arguments reach the shell as they stand, so a caller passes a path or text with special
	// characters through Quote first.
	std::string command = std::string(pythonProgram()) + " " + Quote(OVRIN_PEER_SCRIPT) + " " + arguments + " 2>&1";
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return -1;
	char buffer[256];
	output.clear();
	while (size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
		output.append(buffer, got);
	int status = pclose(pipe);
	// A script ended by a signal has no exit status and gives -1, as a failed popen does.
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string OvrinTestPeer::Quote(const std::string& text)
{
	std::string quoted = "'";
	// Inside single quotes the shell takes all but the quote literally, so a quote closes the
	// text, adds an escaped one and opens it again: it's becomes 'it'\''s'.
	for (char c : text)
		quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
	return quoted + "'";
}
