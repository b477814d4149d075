// The tests' stand-in web service: a python3 server on 127.0.0.1 started and stopped with this object.
#ifndef OVRIN_TEST_PEER_H
#define OVRIN_TEST_PEER_H

#include <map>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

class OvrinTestPeer
{
public:
	//! One scripted answer: mode (normal, lower, split, chunked, close, drop, hang) and the body.
	using Answer = std::pair<std::string, std::string>;
	using Fields = std::map<std::string, std::string>;

	//! Answers the requests in order with the script; later requests get "unscripted".
	explicit OvrinTestPeer(const std::vector<Answer>& script);
	//! The demo service of the sandbox (its accounts, friends, messages and trophies) answers every request.
	struct SandboxService
	{
	};
	explicit OvrinTestPeer(SandboxService);
	//! The sandbox's accounts as name and password, for a chat server that knows the same users.
	static std::vector<std::pair<std::string, std::string>> SandboxAccounts();
	~OvrinTestPeer();
	OvrinTestPeer(const OvrinTestPeer&) = delete;
	OvrinTestPeer& operator=(const OvrinTestPeer&) = delete;

	bool Running() const { return m_port > 0; }
	//! "127.0.0.1:<port>".
	std::string Host() const;
	//! "http://127.0.0.1:<port>/ovrin/request.php".
	std::string Url() const;

	//! Requests logged so far.
	int RequestCount() const;
	//! The logged fields of request n (method, path, target, request, form:<key>, header:<name>).
	Fields Request(int n) const;
	std::string RequestBody(int n) const;
	std::string LogBase(int n) const;

	//! Runs the peer script with the arguments; its exit status, with what it printed in output.
	static int RunScript(const std::string& arguments, std::string& output);
	static std::string Quote(const std::string& text);

private:
	bool makeFolder();
	//! Runs the peer script with the arguments after the alphabet and reads the port it prints.
	void spawn(const std::vector<std::string>& arguments);

	std::string m_dir;
	pid_t m_pid = -1;
	int m_port = 0;
};

#endif
