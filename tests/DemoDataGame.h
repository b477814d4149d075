// DemoDataGame: a temporary folder filled by the demodata program, and the skate program started from it.
#ifndef TESTS_DEMO_DATA_GAME_H
#define TESTS_DEMO_DATA_GAME_H

#include "RunGuard.h"
#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Words of the game's reports of a file it could not find, open or read, and of a value it lacked. The Flash
// player's own reports (a missing glyph, a font it cannot open, a script's fault) never reach the log: the game
// leaves the player's log off. The demo movies are played with it on, in every language, in
// tools/demodata/tests/DemoMovieLettersTest.cpp.
const char* const TROUBLE_WORDS[] = {"error", "warning", "missing", "damaged", "can't", "cannot",
                                     "could not", "failed", "invalid", "refused"};

//! The lines of `log` that hold one of the trouble words, in any case.
inline std::string troubleLines(const std::string& log)
{
	std::istringstream lines(log);
	std::string line, found;
	while (std::getline(lines, line))
	{
		// The script's own lines name its file, whose path holds the test's name.
		if (line.rfind("input script:", 0) == 0)
			continue;
		std::string lower = line;
		std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
		for (const char* word : TROUBLE_WORDS)
			if (lower.find(word) != std::string::npos)
			{
				found += line + "\n";
				break;
			}
	}
	return found;
}

//! The log without the notes that no accelerometer can be read here (the balance of the manuals and grinds
//! looks for one; a machine without one reads a level device).
inline std::string withoutAccelerometer(const std::string& log)
{
	std::istringstream lines(log);
	std::string line, kept;
	while (std::getline(lines, line))
		if (line.find("Accelerometer: joystick 0 cannot be opened") == std::string::npos)
			kept += line + "\n";
	return kept;
}

//! A file's bytes (a saved record), empty when it cannot be read.
inline std::string bytesOf(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

//! A profile's size of bytes that no game writes (all above 0x7F), standing in a damaged profile's place.
inline std::string garbageProfile()
{
	std::string garbage(500, '\0');
	for (size_t i = 0; i < garbage.size(); ++i)
		garbage[i] = char(0x80 + (i * 37) % 97);
	return garbage;
}

//! The little-endian 32-bit number at `at` of a saved record's bytes.
inline int32_t int32At(const std::string& bytes, size_t at)
{
	int32_t value = 0;
	for (int i = 3; i >= 0; --i)
		value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
	return value;
}

class DemoDataGame
{
public:
	DemoDataGame() = default;
	//! The game is stopped before its folder goes.
	~DemoDataGame() { stop(); }

	//! Runs demodata into the folder and links the game there, as the launcher starts it from its folder.
	bool makeFolder()
	{
		const std::string command = std::string(DEMODATA_PROGRAM) + " " + folder() + " > /dev/null";
		if (std::system(command.c_str()) != 0)
			return false;
		std::error_code error;
		std::filesystem::create_symlink(SKATE_PROGRAM, path("skate"), error);
		return !error;
	}

	//! Starts the game in the background; `environment` is a list of env(1) arguments ("NAME=value", "-u NAME").
	//! Standard output and error go to the log.
	bool start(const std::string& environment)
	{
		const std::string command = "cd / && exec env " + environment + " " + path("skate") + " > " + logPath() + " 2>&1";
		m_pid = fork();
		if (m_pid == 0)
		{
			execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
			_exit(127);
		}
		return m_pid > 0;
	}

	bool running()
	{
		if (m_pid <= 0)
			return false;
		rusage usage = {};
		if (wait4(m_pid, &m_status, WNOHANG, &usage) != m_pid)
			return true;
		m_peakKilobytes = usage.ru_maxrss;
		m_pid = -1;
		return false;
	}

	//! The most memory the game held at once (its peak resident set), once it has ended; 0 before.
	long peakKilobytes() const { return m_peakKilobytes; }

	//! The exit status once the game has ended by itself within `seconds` (see guardSeconds); -1 when it had to
	//! be stopped.
	int wait(int seconds)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds(seconds));
		while (running() && std::chrono::steady_clock::now() < deadline)
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		if (running())
		{
			stop();
			return -1;
		}
		return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
	}

	//! Sends a signal to the running game (SIGSTOP holds it still while a test changes its surroundings).
	bool signal(int number) { return m_pid > 0 && ::kill(m_pid, number) == 0; }

	std::string log() const
	{
		std::ifstream in(logPath(), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	//! Whether the game said its window came up on the X display: a run meant for a window that was played
	//! without one would not say so.
	bool shownOn(const std::string& display) const
	{
		return log().find("screen: the window is on X display " + display + "\n") != std::string::npos;
	}

	//! Writes an input script into the folder; the env(1) argument that makes the game play it.
	std::string inputScript(const std::string& name, const std::string& text) const
	{
		std::ofstream(path(name)) << text;
		return "SKATE_INPUT_SCRIPT=" + path(name);
	}
	//! Ends the game at once (a test that has seen what it wanted).
	void kill() { stop(); }

	std::string folder() const { return (m_root / "data").string(); }
	//! A folder beside the data, made on first use, for what a test lets the game write (frame shots).
	std::string scratch(const std::string& name) const
	{
		const std::filesystem::path path = m_root / name;
		std::filesystem::create_directories(path);
		return path.string();
	}
	std::string path(const std::string& name) const { return (m_root / "data" / name).string(); }
	//! A file of the online screens' cache, which they keep in a folder of their own in the data folder.
	std::string cachePath(const std::string& name) const { return path("online-cache/" + name); }

private:
	std::string logPath() const { return (m_root / "skate.log").string(); }

	void stop()
	{
		if (m_pid <= 0)
			return;
		::kill(m_pid, SIGKILL);
		waitpid(m_pid, nullptr, 0);
		m_pid = -1;
	}

	TestTempFolder m_folder;
	const std::filesystem::path m_root = m_folder.path();
	pid_t m_pid = -1;
	long m_peakKilobytes = 0;
	int m_status = 0;
};

#endif
