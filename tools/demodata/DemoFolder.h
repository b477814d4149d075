// DemoFolder: the demo data folder in memory: every file by its path, and the digest that stamps the whole.
#ifndef DEMODATA_DEMO_FOLDER_H
#define DEMODATA_DEMO_FOLDER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class DemoFolder
{
public:
	typedef std::map<std::string, std::vector<uint8_t>> Files;

	//! Adds a file under its path in the folder ('/'-separated, relative); false, and nothing added,
	//! when the path is taken already or would leave the folder (empty, absolute, "." or ".." parts).
	bool add(const std::string& path, std::vector<uint8_t> bytes);

	//! The files in path order, which is the order they are listed, mapped and digested in.
	const Files& files() const { return m_files; }
	//! The paths that could not be added, for the program to report.
	const std::vector<std::string>& refused() const { return m_refused; }

	//! A digest of every path and every byte, as 16 hexadecimal digits: two folders with the same
	//! digest hold the same content.
	std::string digest() const;

	//! True when `path` is relative, '/'-separated and stays inside the folder.
	static bool isPlainPath(const std::string& path);

private:
	Files m_files;
	std::vector<std::string> m_refused;
};

#endif
