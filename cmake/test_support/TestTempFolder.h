// TestTempFolder: a fresh folder in the system's temporary folder for one test, removed with all it holds.
#ifndef SKATE_TEST_TEMP_FOLDER_H
#define SKATE_TEST_TEMP_FOLDER_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

//! Made by mkdtemp under the system's temporary folder, named after the running test when there is one (a
//! parameterised test's '/' made '_', so that the folder is one level deep), and removed with everything in it
//! when the object goes, whether the test passed or failed.
class TestTempFolder
{
public:
	//! `prefix` begins the folder's name; the running test's name follows it.
	explicit TestTempFolder(const std::string& prefix = "")
	{
		std::string pattern = (std::filesystem::temp_directory_path() / (prefix + testName() + "XXXXXX")).string();
		if (mkdtemp(pattern.data()))
			m_path = pattern;
		EXPECT_FALSE(m_path.empty()) << "cannot create a folder in " << std::filesystem::temp_directory_path();
	}
	~TestTempFolder()
	{
		std::error_code ignored;
		if (!m_path.empty())
			std::filesystem::remove_all(m_path, ignored);
	}
	TestTempFolder(const TestTempFolder&) = delete;
	TestTempFolder& operator=(const TestTempFolder&) = delete;

	const std::filesystem::path& path() const { return m_path; }
	std::string string() const { return m_path.string(); }
	//! The full path of a name inside the folder.
	std::string operator/(const std::string& name) const { return (m_path / name).string(); }

private:
	//! "Suite_Name_" of the running test, or "" outside one.
	static std::string testName()
	{
		const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
		if (!test)
			return std::string();
		std::string name = std::string(test->test_suite_name()) + "_" + test->name() + "_";
		for (char& c : name)
			if (c == '/')
				c = '_';
		return name;
	}

	std::filesystem::path m_path;
};

#endif
