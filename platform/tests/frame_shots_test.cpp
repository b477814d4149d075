// Frame shots: every n-th frame shown is written as a 480 x 320 binary PPM of the landscape picture; nothing is
// written without a folder, and a folder that cannot be written to is reported once.
#include "platform/frame_shots.h"
#include "platform/screen_turn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
//! What the screen does with each frame it shows: the picture is handed over only when the frame is due.
void show(platform::frame_shots& shots, const uint8_t* landscape)
{
    if (shots.countFrame())
        shots.writeFrame(landscape);
}

class FrameShots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::path(testing::TempDir()) / ("frame_shots_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override
    {
        unsetenv("SKATE_SHOTS");
        unsetenv("SKATE_SHOT_EVERY");
        std::filesystem::remove_all(m_folder);
    }

    //! A landscape frame, black but for one red pixel at (x, y) and a green one at the bottom-right corner.
    static std::vector<uint8_t> frameWithMark(int x, int y)
    {
        std::vector<uint8_t> frame(static_cast<size_t>(platform::landscapeWidth) * platform::landscapeHeight * 4, 0);
        frame[(static_cast<size_t>(y) * platform::landscapeWidth + x) * 4] = 255;
        frame[(static_cast<size_t>(platform::landscapeHeight) * platform::landscapeWidth - 1) * 4 + 1] = 255;
        return frame;
    }

    std::string read(const std::string& name) const
    {
        std::ifstream in(m_folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path m_folder;
};

TEST_F(FrameShots, EveryNthFrameIsWrittenAsTheLandscapePicture)
{
    setenv("SKATE_SHOTS", m_folder.c_str(), 1);
    setenv("SKATE_SHOT_EVERY", "2", 1);
    platform::frame_shots shots;
    ASSERT_TRUE(shots.enabled());
    for (int frame = 1; frame <= 4; ++frame)
        show(shots, frameWithMark(frame, 3).data());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names, (std::vector<std::string>{"frame_000002.ppm", "frame_000004.ppm"}));

    const std::string picture = read("frame_000004.ppm");
    const std::string header = "P6\n480 320\n255\n";
    ASSERT_EQ(picture.size(), header.size() + 480 * 320 * 3);
    EXPECT_EQ(picture.substr(0, header.size()), header);
    auto at = [&](int x, int y, int channel) {
        return static_cast<unsigned char>(picture[header.size() + (static_cast<size_t>(y) * 480 + x) * 3 + channel]);
    };
    EXPECT_EQ(at(4, 3, 0), 255) << "the fourth frame's mark, rows top-down";
    EXPECT_EQ(at(2, 3, 0), 0);
    EXPECT_EQ(at(479, 319, 1), 255) << "the last pixel is the bottom-right corner";
    EXPECT_EQ(at(479, 319, 0), 0);
}

TEST_F(FrameShots, NothingIsWrittenWithoutAFolderAndAnUnwritableOneIsReportedOnce)
{
    unsetenv("SKATE_SHOTS");
    platform::frame_shots off;
    EXPECT_FALSE(off.enabled());
    show(off, frameWithMark(0, 0).data());

    setenv("SKATE_SHOTS", (m_folder / "no" / "such").c_str(), 1);
    platform::frame_shots lost;
    testing::internal::CaptureStderr();
    show(lost, frameWithMark(0, 0).data());
    show(lost, frameWithMark(0, 0).data());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
    EXPECT_EQ(said.find("cannot write"), said.rfind("cannot write")) << "once: " << said;
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));
}
} // namespace
