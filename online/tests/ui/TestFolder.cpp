// A fresh folder that stands for the application folder during one test.
#include "TestFolder.h"

#include "KestraCacheFolder.h"
#include "KestraHostServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kestra_tests
{

// Points the host's resource lookup at a temporary folder for one object's lifetime, and lets
// tests put files there and read bytes back. Construction first resets the shared host services,
// so whatever a test registers has to be set afterwards. Text goes through the byte overload,
// which reports a failed write to the running test.
TestFolder::TestFolder()
{
	kestra::HostServices() = kestra::KestraHostServices();
	const std::string root = m_root;
	kestra::HostServices().mapPath = [root](const char* name) { return root + "/" + name; };
}

TestFolder::~TestFolder()
{
	kestra::HostServices() = kestra::KestraHostServices();
}

void TestFolder::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
	std::ofstream out(path(name), std::ios::binary);
	out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	EXPECT_TRUE(out.good()) << name;
}

void TestFolder::write(const std::string& name, const std::string& bytes) const
{
	write(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::string TestFolder::cachePath(const std::string& name) const
{
	return path(std::string(KestraCacheFolder::kName) + "/" + name);
}

void TestFolder::writeCached(const std::string& name, const std::string& bytes) const
{
	// An existing folder is no error here, so several files can be cached in turn; write() itself
	// makes no folders.
	std::filesystem::create_directory(path(KestraCacheFolder::kName));
	write(std::string(KestraCacheFolder::kName) + "/" + name, bytes);
}

std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace kestra_tests
