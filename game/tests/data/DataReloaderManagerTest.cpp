// The data reloader: registrations watch nothing, so a check neither builds nor reloads.
#include "data/DataReloaderManager.h"

#include "core/ExecCommand.h"

#include <sys/wait.h>

#include <gtest/gtest.h>

namespace
{
//! A file system that calls every source newer and counts what is opened.
class EverythingNewer : public FileSystemBase
{
public:
	const char* getRootPath() const override { return "./"; }
	const char* getResourcesPath() const override { return "./"; }
	void closeFile(IFileStream*& file) override { file = nullptr; }
	IFileStream* openFile(const char*) override { return open(); }
	IFileStream* openResource(const char*) override { return open(); }
	IFileStream* openSavefile(const char*) override { return open(); }
	bool isFileNewerThan(const char*, const char*) const override { return true; }

	IFileStream* open()
	{
		++opened;
		return nullptr;
	}
	int opened = 0;
};

class CountingHolder : public IDataReloader
{
public:
	void reloadData(IStreamBase*, const char*) override { ++reloads; }
	int reloads = 0;
};
} // namespace

TEST(DataReloaderManager, RegisteredFilesAreNeverRebuiltNorReloaded)
{
	EverythingNewer fs;
	CountingHolder holder;
	DataReloaderManager manager(fs);
	manager.monitorFiles("system.pycst", "system_pycst.bin", &holder);
	manager.monitorFiles("Gameplay.cst", "Gameplay_cst.bin", &holder);
	testing::internal::CaptureStderr();
	manager.checkFiles();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(fs.opened, 0);
	EXPECT_EQ(holder.reloads, 0);
}

// The build step's runner hands the command line to the shell and gives back its status.
TEST(DataReloaderManager, TheBuildCommandRunsThroughTheShellAndGivesItsStatus)
{
	const int status = ExecCommand("exit 3");
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 3);
	EXPECT_EQ(ExecCommand("true"), 0);
}
