// Game diagnostics: where each kind of line goes and how it is marked.
#include "core/Logs.h"

#include <gtest/gtest.h>

TEST(Logs, InformationGoesToStandardOutputWarningsAndErrorsToStandardError)
{
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	Logs::info("loading");
	Logs::warning("slow frame");
	Logs::error("missing file");
	Logs::debug("hidden");
	Logs::trace("header", "hidden");
	Logs::newPointer(nullptr, "Class", "file.cpp", 1);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: slow frame\nERROR: missing file\n");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "loading\n");
}
