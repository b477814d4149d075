// Bytes made by python3, an independent producer of test files.
#ifndef GAME_TESTS_SUPPORT_PYTHON_H
#define GAME_TESTS_SUPPORT_PYTHON_H

#include <cstdio>
#include <string>

//! Runs a python3 program and returns what it writes to standard output.
inline std::string pythonOutput(const std::string& program)
{
	const std::string command = "python3 -c '" + program + "'";
	std::string output;
	if (std::FILE* pipe = popen(command.c_str(), "r"))
	{
		char chunk[4096];
		size_t got;
		while ((got = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0)
			output.append(chunk, got);
		pclose(pipe);
	}
	return output;
}

#endif
