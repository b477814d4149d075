// The turns between the portrait screen and the landscape window: touches, pixels and whole frames.
#include "platform/screen_turn.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using platform::screen_point;

struct TouchCase
{
    screen_point window;
    screen_point portrait;
};

// portrait x = 320 - window y, portrait y = window x, on the window's corners and centre.
const TouchCase touchCases[] = {
    {{0, 0}, {320, 0}},
    {{480, 0}, {320, 480}},
    {{0, 320}, {0, 0}},
    {{480, 320}, {0, 480}},
    {{240, 160}, {160, 240}},
};

TEST(ScreenTurn, WindowTouchesBecomePortraitTouchesAndBack)
{
    for (const TouchCase& c : touchCases)
    {
        const screen_point portrait = platform::windowTouchToPortrait(c.window);
        EXPECT_EQ(portrait.x, c.portrait.x) << "window " << c.window.x << "," << c.window.y;
        EXPECT_EQ(portrait.y, c.portrait.y) << "window " << c.window.x << "," << c.window.y;
        const screen_point window = platform::portraitTouchToWindow(c.portrait);
        EXPECT_EQ(window.x, c.window.x);
        EXPECT_EQ(window.y, c.window.y);
    }
}

TEST(ScreenTurn, EngineTurnOfAPortraitTouchGivesTheWindowPoint)
{
    for (const TouchCase& c : touchCases)
    {
        // The engine device's turn: engine x = platform y, engine y = 320 - platform x.
        const screen_point portrait = platform::windowTouchToPortrait(c.window);
        EXPECT_EQ(portrait.y, c.window.x);
        EXPECT_EQ(320 - portrait.x, c.window.y);
    }
}

struct PixelCase
{
    screen_point portrait;
    screen_point window;
};

// Where a portrait pixel appears in the window: corners and centre of the frame.
const PixelCase pixelCases[] = {
    {{0, 0}, {0, 319}},       // top-left of the frame: bottom-left of the window
    {{319, 0}, {0, 0}},       // top-right: top-left
    {{0, 479}, {479, 319}},   // bottom-left: bottom-right
    {{319, 479}, {479, 0}},   // bottom-right: top-right
    {{160, 240}, {240, 159}}, // centre
};

TEST(ScreenTurn, PortraitPixelsMapToWindowPixelsAndBack)
{
    for (const PixelCase& c : pixelCases)
    {
        const screen_point window = platform::portraitPixelToWindow(c.portrait);
        EXPECT_EQ(window.x, c.window.x) << "portrait " << c.portrait.x << "," << c.portrait.y;
        EXPECT_EQ(window.y, c.window.y) << "portrait " << c.portrait.x << "," << c.portrait.y;
        const screen_point portrait = platform::windowPixelToPortrait(c.window);
        EXPECT_EQ(portrait.x, c.portrait.x);
        EXPECT_EQ(portrait.y, c.portrait.y);
    }
}

TEST(ScreenTurn, MarkedFramePixelAppearsAtTheExpectedWindowPixel)
{
    const size_t frameBytes = 320 * 480 * 4;
    for (const PixelCase& c : pixelCases)
    {
        // The frame as glReadPixels gives it: the top row of the picture is the last row in memory.
        std::vector<uint8_t> portrait(frameBytes, 0);
        const int rowFromBottom = 479 - c.portrait.y;
        uint8_t* marked = &portrait[(rowFromBottom * 320 + c.portrait.x) * 4];
        marked[0] = 0xFF;
        marked[1] = 0x80;
        marked[2] = 0x01;
        marked[3] = 0xFF;

        std::vector<uint8_t> landscape(frameBytes, 0xAA);
        platform::turnFrameToLandscape(portrait.data(), landscape.data());

        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x)
            {
                const uint8_t* pixel = &landscape[(y * 480 + x) * 4];
                const bool isMarked = pixel[0] == 0xFF && pixel[1] == 0x80 && pixel[2] == 0x01 && pixel[3] == 0xFF;
                const bool expected = x == c.window.x && y == c.window.y;
                ASSERT_EQ(isMarked, expected) << "window pixel " << x << "," << y << " for portrait " << c.portrait.x << ","
                                              << c.portrait.y;
                if (!expected)
                {
                    ASSERT_EQ(pixel[0] | pixel[1] | pixel[2] | pixel[3], 0) << "every window pixel comes from the frame";
                }
            }
    }
}
} // namespace
