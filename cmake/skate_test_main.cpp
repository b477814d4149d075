// Entry point of every test program: sets the headless environment, then runs the GoogleTest cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace
{
// Tests never open a real window or sound device unless they ask for one themselves, and the independent
// oracles they run (python3, ImageMagick, Info-ZIP, xmllint) are the Debian packages in /usr/bin, ahead of
// whatever shims a developer's PATH puts first.
void setHeadlessEnvironment()
{
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	setenv("EGL_PLATFORM", "surfaceless", 1);
	const char* path = std::getenv("PATH");
	const std::string systemFirst = std::string("/usr/bin:/bin") + (path && *path ? std::string(":") + path : "");
	setenv("PATH", systemFirst.c_str(), 1);
}

// The test program's own temporary folder inside the system's: TMPDIR (and gtest's TEST_TMPDIR) name it, so
// whatever a test or a program it starts leaves in "the temporary folder" goes when the program ends. A
// program started inside another's folder (gtest's death-test child) keeps it and leaves it to its owner,
// and so does a forked copy of the program: a death-test child that calls exit() runs this destructor too,
// and removing the folder there took it from under every later test of the parent.
class ProcessTempFolder
{
public:
	ProcessTempFolder()
	{
		if (std::getenv(OwnerVariable))
			return;
		std::string pattern = (std::filesystem::temp_directory_path() / "skate-tests-XXXXXX").string();
		if (!mkdtemp(pattern.data()))
			return;
		m_path = pattern;
		m_owner = getpid();
		for (const char* variable : {OwnerVariable, "TMPDIR", "TEST_TMPDIR"})
			setenv(variable, m_path.c_str(), 1);
	}
	~ProcessTempFolder()
	{
		std::error_code ignored;
		if (!m_path.empty() && getpid() == m_owner)
			std::filesystem::remove_all(m_path, ignored);
	}

private:
	static constexpr const char* OwnerVariable = "SKATE_TEST_TMPDIR";
	std::string m_path;
	pid_t m_owner = 0;
};
} // namespace

int main(int argc, char** argv)
{
	setHeadlessEnvironment();
	// Static: also removed when a test ends the program with exit().
	static const ProcessTempFolder temporaryFolder;
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
