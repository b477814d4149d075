// Test support for the engine's file tests: a scratch folder, whole-file reads and writes, and python3 runs.
#ifndef ZAZ_TESTS_FILE_TEST_SUPPORT_H
#define ZAZ_TESTS_FILE_TEST_SUPPORT_H

#include "IReadFile.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zaz
{
namespace test
{
//! A fresh folder under the system's temporary folder, removed with everything in it at the end.
class ScratchFolder
{
public:
	//! The full path of a name inside the folder.
	std::string operator/(const std::string& name) const { return Path + "/" + name; }

private:
	TestTempFolder Folder{"zaz-io-"};

public:
	std::string Path = Folder.string();
};

inline void writeWholeFile(const std::string& path, const std::string& content)
{
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

inline std::string readWholeFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

//! Everything from the file's current position to its end, read in pieces of an odd size.
inline std::string readRest(io::IReadFile& file)
{
	std::string content;
	char piece[1000];
	for (s32 got; (got = file.read(piece, sizeof(piece))) > 0;)
		content.append(piece, static_cast<size_t>(got));
	return content;
}

//! Runs a shell command; true when it exits with 0.
inline bool runCommand(const std::string& command)
{
	return std::system(command.c_str()) == 0;
}

//! Runs a python3 script (written to a file in folder) with the folder as its working folder.
inline bool runPython(const ScratchFolder& folder, const std::string& script)
{
	writeWholeFile(folder / "make.py", script);
	return runCommand("cd '" + folder.Path + "' && python3 make.py");
}
} // namespace test
} // namespace zaz

#endif
