// Runs python3 as an independent producer of test data and returns what it printed.
#ifndef SWF_TESTS_BASE_PYTHON_ORACLE_H
#define SWF_TESTS_BASE_PYTHON_ORACLE_H

#include <cstdio>
#include <string>

namespace swf_test
{
//! The standard output of `python3 -c script`; empty when python3 could not run.
inline std::string run_python(const std::string& script)
{
	std::string command = "python3 -c '" + script + "'";
	FILE* pipe = popen(command.c_str(), "r");
	if (pipe == nullptr)
		return std::string();
	std::string output;
	char chunk[4096];
	size_t count = 0;
	while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
		output.append(chunk, count);
	pclose(pipe);
	return output;
}

inline std::string from_hex(const std::string& hex)
{
	std::string bytes;
	for (size_t i = 0; i + 1 < hex.size(); i += 2)
		bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
	return bytes;
}
} // namespace swf_test

#endif
