// Entry point of every test program: sets the headless environment, then runs the GoogleTest cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
} // namespace

int main(int argc, char** argv)
{
	setHeadlessEnvironment();
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
