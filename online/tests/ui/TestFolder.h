// A fresh folder that stands for the application folder during one test, and the host seam pointed at it.
#ifndef KESTRA_TESTS_TEST_FOLDER_H
#define KESTRA_TESTS_TEST_FOLDER_H

#include "TestTempFolder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kestra_tests
{

//! Creates a temporary folder, maps every resource name into it and clears the host services; on
//! destruction removes the folder and clears the services again.
class TestFolder
{
public:
	TestFolder();
	~TestFolder();
	TestFolder(const TestFolder&) = delete;
	TestFolder& operator=(const TestFolder&) = delete;

	std::string path(const std::string& name) const { return m_root + "/" + name; }
	void write(const std::string& name, const std::vector<uint8_t>& bytes) const;
	void write(const std::string& name, const std::string& bytes) const;
	//! The path of the online screens' cache file `name`, in their folder (KestraCacheFolder).
	std::string cachePath(const std::string& name) const;
	//! Writes a file of the cache as an earlier session kept it, making the cache's folder first.
	void writeCached(const std::string& name, const std::string& bytes) const;

private:
	TestTempFolder m_folder{"kestra-"};
	const std::string m_root = m_folder.string();
};

//! The bytes of the file at `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);

} // namespace kestra_tests

#endif
