// The demo data folder as the real demodata program writes it, read back by independent tools: the same
// bytes on every run, the splash logo right side up in landscape, a resource map of every file and a
// coherent equipment catalogue.
#include "FolderUpdate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
std::string commandOutput(const std::string& command)
{
	std::string output;
	if (std::FILE* pipe = popen(command.c_str(), "r"))
	{
		char chunk[4096];
		size_t got;
		while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
			output.append(chunk, got);
		pclose(pipe);
	}
	return output;
}

std::map<std::string, std::string> filesUnder(const fs::path& folder)
{
	std::map<std::string, std::string> files;
	for (const auto& item : fs::recursive_directory_iterator(folder))
	{
		std::ifstream in(item.path(), std::ios::binary);
		files[fs::relative(item.path(), folder).generic_string()] =
		    std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}
	return files;
}

//! "r,g,b" of the picture's pixel (x, y) counted from the top-left, as ImageMagick reads the file. With
//! -auto-orient: ImageMagick keeps a bottom-up TGA's rows as stored unless told to turn them upright.
std::string pixelOf(const std::string& picture, int x, int y)
{
	const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
	return commandOutput("convert " + picture + " -auto-orient -format '%[fx:int(255*" + at + ".r)],%[fx:int(255*" + at +
	                     ".g)],%[fx:int(255*" + at + ".b)]' info:");
}

class DemoContentTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		s_root = fs::path(testing::TempDir()) / ("DemoContent_" + std::to_string(getpid()));
		fs::remove_all(s_root);
		s_status = std::system(writeCommand(s_root / "first").c_str());
	}

	static void TearDownTestSuite() { fs::remove_all(s_root); }

	static std::string writeCommand(const fs::path& folder)
	{
		return std::string(DEMODATA_PROGRAM) + " " + folder.string() + " > /dev/null";
	}

	void SetUp() override { ASSERT_EQ(0, s_status); }

	static fs::path folder() { return s_root / "first"; }

	static fs::path s_root;
	static int s_status;
};

fs::path DemoContentTest::s_root;
int DemoContentTest::s_status = -1;

TEST_F(DemoContentTest, TwoRunsWriteByteIdenticalFolders)
{
	ASSERT_EQ(0, std::system(writeCommand(s_root / "second").c_str()));
	const auto first = filesUnder(folder());
	const auto second = filesUnder(s_root / "second");
	EXPECT_GT(first.size(), 10u);
	EXPECT_TRUE(first == second) << "the two folders differ";
}

TEST_F(DemoContentTest, SplashLogoIsLandscapeWithItsFourCornerColours)
{
	const std::string logo = (folder() / "logoZel.tga").string();
	EXPECT_EQ("480x320", commandOutput("identify -format '%wx%h' " + logo));
	struct Corner
	{
		int x, y;
		const char* colour;
	};
	const Corner corners[] = {{5, 5, "255,0,0"}, {474, 5, "0,255,0"}, {5, 314, "0,0,255"}, {474, 314, "255,255,0"}};
	for (const Corner& corner : corners)
		EXPECT_EQ(corner.colour, pixelOf(logo, corner.x, corner.y)) << "at " << corner.x << "," << corner.y;
}

TEST_F(DemoContentTest, ResourceMapAndEquipmentCatalogueAreCoherent)
{
	const std::string problems =
	    commandOutput("python3 " + std::string(DEMODATA_TESTS_DIR) + "/check_folder.py " + folder().string() + " 2>&1");
	EXPECT_EQ("\n", problems);
}

TEST_F(DemoContentTest, StampMarksTheFolderAsCurrent)
{
	EXPECT_EQ("demodata: " + folder().string() + " holds the current demo data\n",
	          commandOutput(std::string(DEMODATA_PROGRAM) + " " + folder().string()));
}
} // namespace
