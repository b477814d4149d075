// A peer written in JavaScript, run by node in a process of its own that stays up for the whole benchmark and
// answers one line for each line it is sent: the benchmark can then time our pass and the peer's pass in turn,
// so that both sides meet the same moments of a shared machine, and not one side a quiet minute and the other
// a busy one.
#ifndef BENCH_NODE_PEER_H
#define BENCH_NODE_PEER_H

#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

class NodePeer
{
public:
	//! The helper a peer script calls to read its next request: a line of standard input without its end, or
	//! null at the end of the input (the benchmark is done).
	static const char* readLineFunction()
	{
		return "const readLine = () => { const fs = process.getBuiltinModule(\"fs\"), byte = Buffer.alloc(1);"
		       " let line = \"\";"
		       " for (;;) { let n = 0; try { n = fs.readSync(0, byte, 0, 1, null); }"
		       " catch (e) { if (e.code === \"EAGAIN\") continue; throw e; }"
		       " if (n === 0) return null; const c = byte.toString(\"latin1\"); if (c === \"\\n\") return line;"
		       " line += c; } };";
	}

	NodePeer() = default;
	NodePeer(const NodePeer&) = delete;
	NodePeer& operator=(const NodePeer&) = delete;
	~NodePeer() { stop(); }

	//! Starts `node <options> -e <script> <arguments>`: the script reads its requests with readLine() and
	//! writes one line for each. False when node cannot be started.
	bool start(const std::vector<std::string>& options, const std::string& script,
	           const std::vector<std::string>& arguments)
	{
		int to_node[2], from_node[2];
		if (pipe(to_node) != 0)
			return false;
		if (pipe(from_node) != 0)
		{
			close(to_node[0]);
			close(to_node[1]);
			return false;
		}
		std::vector<std::string> words = {"node"};
		words.insert(words.end(), options.begin(), options.end());
		words.push_back("-e");
		words.push_back(std::string(readLineFunction()) + "\n" + script);
		words.insert(words.end(), arguments.begin(), arguments.end());
		m_pid = fork();
		if (m_pid == 0)
		{
			dup2(to_node[0], 0);
			dup2(from_node[1], 1);
			for (int fd : {to_node[0], to_node[1], from_node[0], from_node[1]})
				close(fd);
			std::vector<char*> argv;
			for (std::string& word : words)
				argv.push_back(&word[0]);
			argv.push_back(nullptr);
			execvp("node", argv.data());
			_exit(127);
		}
		close(to_node[0]);
		close(from_node[1]);
		if (m_pid < 0)
		{
			close(to_node[1]);
			close(from_node[0]);
			return false;
		}
		// A peer that dies leaves the benchmark a broken pipe to report, not a signal that ends it.
		signal(SIGPIPE, SIG_IGN);
		m_requests = fdopen(to_node[1], "w");
		m_answers = fdopen(from_node[0], "r");
		return m_requests != nullptr && m_answers != nullptr;
	}

	//! The next line the peer writes (its first answers come unasked), without its end; false when there is
	//! none.
	bool answer(std::string* line)
	{
		if (m_answers == nullptr)
			return false;
		char buffer[256];
		if (fgets(buffer, sizeof buffer, m_answers) == nullptr)
			return false;
		*line = buffer;
		while (!line->empty() && (line->back() == '\n' || line->back() == '\r'))
			line->pop_back();
		return true;
	}

	//! Sends one request and reads the peer's answer to it.
	bool ask(const std::string& request, std::string* reply)
	{
		if (m_requests == nullptr || fprintf(m_requests, "%s\n", request.c_str()) < 0 || fflush(m_requests) != 0)
			return false;
		return answer(reply);
	}

	//! Ends the peer's input and waits for it; true when it ended well.
	bool stop()
	{
		if (m_pid <= 0)
			return false;
		if (m_requests)
			fclose(m_requests);
		if (m_answers)
			fclose(m_answers);
		m_requests = m_answers = nullptr;
		int status = 0;
		const bool waited = waitpid(m_pid, &status, 0) == m_pid;
		m_pid = -1;
		return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
	}

private:
	pid_t m_pid = -1;
	FILE* m_requests = nullptr;
	FILE* m_answers = nullptr;
};

#endif
