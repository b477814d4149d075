// The OpenGL ES 1.1 context: its version, its colour buffer read back in both orders, clears read back at the
// corners, stencil, repeated creation.
#include "platform/gles_context.h"

#include "platform/screen_turn.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <unistd.h>
#include <cstdlib>
#include <string>

namespace
{
using platform::gles_context;

struct rgb
{
    int r, g, b;
};

// Colours exact in RGB565 as in RGBA8888, so the test holds for whichever configuration EGL picks.
rgb pixelAt(const uint8_t* bottomUpFrame, int x, int yFromBottom)
{
    const uint8_t* p = bottomUpFrame + (yFromBottom * platform::portraitWidth + x) * platform::bytesPerPixel;
    return {p[0], p[1], p[2]};
}

void expectCornersAre(const uint8_t* frame, rgb expected)
{
    const int right = platform::portraitWidth - 1;
    const int top = platform::portraitHeight - 1;
    const int corners[4][2] = {{0, 0}, {right, 0}, {0, top}, {right, top}};
    for (const auto& corner : corners)
    {
        const rgb seen = pixelAt(frame, corner[0], corner[1]);
        EXPECT_EQ(seen.r, expected.r) << "corner " << corner[0] << "," << corner[1];
        EXPECT_EQ(seen.g, expected.g) << "corner " << corner[0] << "," << corner[1];
        EXPECT_EQ(seen.b, expected.b) << "corner " << corner[0] << "," << corner[1];
    }
}

TEST(GlesContext, ReportsOpenGlEsCommonProfile11)
{
    gles_context context;
    ASSERT_TRUE(context.create(false)) << context.error();
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_EQ(version.rfind("OpenGL ES-CM 1.1", 0), 0u) << version;
    EXPECT_TRUE(context.error().empty());
}

TEST(GlesContext, FrameBufferIsPortraitWithDepthAndOptionalStencil)
{
    for (const bool stencil : {false, true})
    {
        gles_context context;
        ASSERT_TRUE(context.create(stencil)) << context.error();
        GLint viewport[4] = {};
        GLint depthBits = 0, stencilBits = 0, greenBits = 0;
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        glGetIntegerv(GL_GREEN_BITS, &greenBits);
        EXPECT_EQ(viewport[2], 320);
        EXPECT_EQ(viewport[3], 480);
        EXPECT_GE(depthBits, 16);
        EXPECT_GE(greenBits, 6);
        if (stencil)
        {
            EXPECT_GE(stencilBits, 8);
        }
    }
}

// The window shows 8 bits a channel: the frame is drawn at that depth, not deeper and converted each frame.
// It reads back in either channel order, BGRA being the frame buffer's own: both give the same picture, blue
// with a red square at the bottom-left.
TEST(GlesContext, ColourBufferHasEightBitsAChannelAndReadsBackInEitherOrder)
{
    gles_context context;
    ASSERT_TRUE(context.create(false)) << context.error();
    GLint red = 0, green = 0, blue = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(green, 8);
    EXPECT_EQ(blue, 8);

    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 8);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const int right = platform::portraitWidth - 1, top = platform::portraitHeight - 1;
    const uint8_t* rgba = context.finishFrame(platform::pixel_order::rgba);
    const rgb rgbaSquare = pixelAt(rgba, 7, 7), rgbaBackground = pixelAt(rgba, right, top);
    EXPECT_EQ(rgbaSquare.r, 255);
    EXPECT_EQ(rgbaSquare.b, 0);
    EXPECT_EQ(rgbaBackground.r, 0);
    EXPECT_EQ(rgbaBackground.b, 255);
    const uint8_t* bgra = context.finishFrame(platform::pixel_order::bgra);
    const rgb bgraSquare = pixelAt(bgra, 7, 7), bgraBackground = pixelAt(bgra, right, top);
    EXPECT_EQ(bgraSquare.r, 0) << "blue first";
    EXPECT_EQ(bgraSquare.b, 255) << "red third";
    EXPECT_EQ(bgraBackground.r, 255);
    EXPECT_EQ(bgraBackground.b, 0);
    EXPECT_EQ(pixelAt(bgra, 8, 8).r, 255) << "the square ends at 8 x 8";
}

TEST(GlesContext, ClearColourReadsBackAtTheFourCorners)
{
    gles_context context;
    ASSERT_TRUE(context.create(false)) << context.error();
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const uint8_t* frame = context.finishFrame();
    ASSERT_NE(frame, nullptr);
    expectCornersAre(frame, {255, 0, 255});
}

TEST(GlesContext, TwoContextsInARowEachRenderAndRelease)
{
    const rgb colours[2] = {{0, 255, 0}, {0, 0, 255}};
    for (const rgb& colour : colours)
    {
        gles_context context;
        ASSERT_TRUE(context.create(true)) << context.error();
        glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        expectCornersAre(context.finishFrame(), colour);
        context.destroy();
        EXPECT_FALSE(context.isCreated());
        EXPECT_EQ(context.finishFrame(), nullptr);
    }
}

TEST(GlesContext, CreatingAgainReplacesTheContext)
{
    gles_context context;
    ASSERT_TRUE(context.create(false)) << context.error();
    ASSERT_TRUE(context.create(false)) << context.error();
    glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    expectCornersAre(context.finishFrame(), {255, 255, 0});
}

// Runs in a freshly started copy of this test program, so that EGL is first loaded with no driver to find.
TEST(GlesContextDeathTest, MissingEglDriverGivesClearError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("__EGL_VENDOR_LIBRARY_DIRS", "/nonexistent", 1);
            gles_context context;
            const bool created = context.create(false);
            std::fprintf(stderr, "%s\n", context.error().c_str());
            std::exit(created || context.isCreated() ? 1 : 0);
        },
        testing::ExitedWithCode(0), "OpenGL ES context: EGL has no surfaceless platform");
}

//! Ends the process with the number of its threads other than the calling one, or 0 when none is left.
void endWithThreadsLeftAsExitCode()
{
    int threads = 0;
    if (DIR* tasks = opendir("/proc/self/task"))
    {
        while (const dirent* entry = readdir(tasks))
            threads += entry->d_name[0] != '.';
        closedir(tasks);
    }
    std::fprintf(stderr, "threads at exit: %d\n", threads);
    std::fflush(stderr);
    _exit(threads - 1);
}

// The driver's worker threads must be gone by the time the process ends: the leak checker stops and scans
// every thread at exit and crashes on threads still running. Runs in a freshly started copy of this program
// with the rasterizer's workers on, ending with its context still open as a program may.
TEST(GlesContextDeathTest, NoDriverThreadOutlivesTheProcessEnd)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("LP_NUM_THREADS", "4", 1);
            std::atexit(endWithThreadsLeftAsExitCode); // runs last: after the context's own clean-up
            static gles_context context;
            if (!context.create(false))
                _exit(100);
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            context.finishFrame();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "threads at exit: 1");
}
} // namespace
