// The window: frames presented turned to landscape (headless and on a real X server), mouse events as touches,
// and the choice of SDL's video driver.
#include "platform/screen.h"
#include "platform/window.h"
#include "xvfb_server.h"

#include <GLES/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct rgb
{
    int r, g, b;
    bool operator==(const rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

std::ostream& operator<<(std::ostream& out, const rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

rgb surfacePixel(SDL_Surface* surface, int x, int y)
{
    SDL_LockSurface(surface);
    const int bytes = surface->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    Uint32 value = 0;
    std::memcpy(&value, p, bytes); // the surfaces here are 16 or 32 bits, little-endian like the machine
    SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
}

// Blue frame with an 8 x 8 red square at the frame's top-left and a green one at its top-right.
void drawMarkedFrame()
{
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 472, 8, 8); // GL rows count from the bottom: this is the top-left of the picture
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(312, 472, 8, 8);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

// Presents the marked frame and checks it in SDL's video surface, turned to landscape.
void expectMarkedFrameInWindow()
{
    drawMarkedFrame();
    platform::swapBuffers();
    SDL_Surface* screen = SDL_GetVideoSurface();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->w, 480);
    ASSERT_EQ(screen->h, 320);
    const rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    EXPECT_EQ(surfacePixel(screen, 0, 319), red) << "the frame's top-left is the window's bottom-left";
    EXPECT_EQ(surfacePixel(screen, 7, 312), red);
    EXPECT_EQ(surfacePixel(screen, 8, 319), blue);
    EXPECT_EQ(surfacePixel(screen, 0, 0), green) << "the frame's top-right is the window's top-left";
    EXPECT_EQ(surfacePixel(screen, 7, 7), green);
    EXPECT_EQ(surfacePixel(screen, 479, 0), blue);
    EXPECT_EQ(surfacePixel(screen, 240, 160), blue);
}

// A portrait frame (320 x 480, rows bottom-up, channels in the given order) whose every pixel tells where it
// is, with a different number in each channel: red the column's low byte, green the row's, blue their high bits
// and a mark. Alpha is far from opaque, as a frame buffer's alpha may be after blending.
std::vector<uint8_t> positionFrame(platform::pixel_order order)
{
    const bool bgra = order == platform::pixel_order::bgra;
    std::vector<uint8_t> frame(320 * 480 * 4);
    for (int y = 0; y < 480; ++y) // y counts rows from the top of the picture
        for (int x = 0; x < 320; ++x)
        {
            uint8_t* p = frame.data() + ((479 - y) * 320 + x) * 4;
            p[bgra ? 2 : 0] = uint8_t(x & 0xFF);
            p[1] = uint8_t(y & 0xFF);
            p[bgra ? 0 : 2] = uint8_t(0x80 | (x >> 8) | (y >> 8) << 1);
            p[3] = 0x40;
        }
    return frame;
}

// The colour the window shows at (x, y): the picture turned a quarter to the left, so the window's row y is
// the picture's column 319 - y, read from its top down.
rgb expectedWindowPixel(int x, int y)
{
    const int column = 319 - y, row = x;
    return {column & 0xFF, row & 0xFF, 0x80 | (column >> 8) | (row >> 8) << 1};
}

// Presents the position frame in each channel order on a fresh window and compares every pixel of the window's
// surface and of the frame as the window reports it (RGBA and opaque).
void expectEveryPixelPresented()
{
    for (const platform::pixel_order order : {platform::pixel_order::rgba, platform::pixel_order::bgra})
    {
        const char* orderName = order == platform::pixel_order::rgba ? "RGBA" : "BGRA";
        platform::window shown;
        ASSERT_TRUE(shown.open()) << shown.error();
        SDL_Surface* screen = SDL_GetVideoSurface();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->format->BytesPerPixel, 4) << "the window takes the frame's 32-bit pixels";
        const std::vector<uint8_t> frame = positionFrame(order);
        ASSERT_TRUE(shown.present(frame.data(), order)) << shown.error();
        const uint8_t* landscape = shown.landscapeFrame();
        ASSERT_NE(landscape, nullptr);
        int wrongOnScreen = 0, wrongReported = 0;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x)
            {
                const rgb expected = expectedWindowPixel(x, y);
                const uint8_t* p = landscape + (y * 480 + x) * 4;
                wrongOnScreen += !(surfacePixel(screen, x, y) == expected);
                wrongReported += !(rgb{p[0], p[1], p[2]} == expected) || p[3] != 0xFF;
            }
        EXPECT_EQ(wrongOnScreen, 0) << orderName << " at (0, 0): " << surfacePixel(screen, 0, 0) << " for "
                                    << expectedWindowPixel(0, 0);
        EXPECT_EQ(wrongReported, 0) << orderName;
    }
}

class Window : public testing::Test
{
protected:
    void TearDown() override
    {
        platform::closeScreen();
        SDL_Quit();
    }
};

TEST_F(Window, HeadlessFramesLandInTheVideoSurface)
{
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_TRUE(platform::openScreen(false)) << platform::screenError();
    expectMarkedFrameInWindow();
}

TEST_F(Window, EveryPixelIsTurnedAndInTheWindowsChannelOrder)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    expectEveryPixelPresented();
}

TEST_F(Window, OpeningWithoutSdlVideoFailsClearly)
{
    EXPECT_FALSE(platform::openScreen(false));
    EXPECT_EQ(platform::screenError(), "window: SDL video is not initialised");
    platform::swapBuffers(); // nothing open: does nothing
}

TEST_F(Window, PushedMouseEventsPassUnturned)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_TRUE(platform::openScreen(false)) << platform::screenError();
    EXPECT_NE(SDL_GetEventFilter(), nullptr);
    SDL_Event pushed = {};
    pushed.type = SDL_MOUSEBUTTONDOWN;
    pushed.button.button = 1;
    pushed.button.x = 10;
    pushed.button.y = 20;
    ASSERT_EQ(SDL_PushEvent(&pushed), 0);
    SDL_Event seen = {};
    while (SDL_PollEvent(&seen) && seen.type != SDL_MOUSEBUTTONDOWN)
        ;
    ASSERT_EQ(seen.type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(seen.button.x, 10);
    EXPECT_EQ(seen.button.y, 20);
    platform::closeScreen();
    EXPECT_EQ(SDL_GetEventFilter(), nullptr);
}

struct MouseCase
{
    Uint8 type;
    Uint8 buttons; // motion: buttons held
    Uint16 x, y;
    bool kept;
    Uint16 touchX, touchY;
};

const MouseCase mouseCases[] = {
    {SDL_MOUSEBUTTONDOWN, 0, 0, 0, true, 320, 0},
    {SDL_MOUSEBUTTONUP, 0, 479, 319, true, 1, 479},
    {SDL_MOUSEBUTTONDOWN, 0, 240, 160, true, 160, 240},
    {SDL_MOUSEMOTION, SDL_BUTTON_LMASK, 100, 50, true, 270, 100},
    {SDL_MOUSEMOTION, 0, 100, 50, false, 0, 0}, // moving with no button held is not a touch
};

TEST(WindowMouse, WindowMouseEventsBecomePortraitTouches)
{
    for (const MouseCase& c : mouseCases)
    {
        SDL_Event event = {};
        event.type = c.type;
        if (c.type == SDL_MOUSEMOTION)
        {
            event.motion.state = c.buttons;
            event.motion.x = c.x;
            event.motion.y = c.y;
        }
        else
        {
            event.button.button = 1;
            event.button.x = c.x;
            event.button.y = c.y;
        }
        ASSERT_EQ(platform::turnMouseEventToPortrait(event), c.kept) << "window " << c.x << "," << c.y;
        if (!c.kept)
            continue;
        // Button and motion events keep x and y at the same place in the union's members.
        EXPECT_EQ(c.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x, c.touchX);
        EXPECT_EQ(c.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y, c.touchY);
    }
}

TEST(WindowMouse, MotionDeltasTurnWithThePosition)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = SDL_BUTTON_LMASK;
    event.motion.xrel = 5;  // right in the window: down the portrait screen
    event.motion.yrel = -3; // up in the window: towards the portrait screen's right edge
    ASSERT_TRUE(platform::turnMouseEventToPortrait(event));
    EXPECT_EQ(event.motion.xrel, 3);
    EXPECT_EQ(event.motion.yrel, 5);
}

TEST(WindowMouse, OtherEventsPassUnchanged)
{
    SDL_Event event = {};
    event.type = SDL_USEREVENT;
    event.user.code = 0xE000;
    ASSERT_TRUE(platform::turnMouseEventToPortrait(event));
    EXPECT_EQ(event.user.code, 0xE000);
}

class VideoDriverChoice : public testing::Test
{
protected:
    void SetUp() override
    {
        keep("DISPLAY", m_display);
        keep("SDL_VIDEODRIVER", m_driver);
    }
    void TearDown() override
    {
        restore("DISPLAY", m_display);
        restore("SDL_VIDEODRIVER", m_driver);
    }
    static void keep(const char* name, std::string& value)
    {
        const char* current = std::getenv(name);
        value = current ? current : "";
    }
    static void restore(const char* name, const std::string& value)
    {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    std::string m_display, m_driver;
};

// Without a display the run is headless; a display that was set (or the X driver asked for) but cannot be
// opened is named on standard error and refused, never played headless in its place.
TEST_F(VideoDriverChoice, HeadlessWithoutADisplayAndRefusedWithAnUnreachableOne)
{
    const std::string advice = ": start an X server there or unset DISPLAY to run without a window\n";
    struct Case
    {
        const char* driver;  // SDL_VIDEODRIVER, null: unset
        const char* display; // DISPLAY, null: unset
        bool chosen;
        const char* driverAfter;
        std::string said; // on standard error
    };
    const Case cases[] = {
        {nullptr, nullptr, true, "dummy", ""},
        {nullptr, ":4095", false, nullptr, "cannot open the X display :4095" + advice},
        {"x11", ":4095", false, "x11", "cannot open the X display :4095" + advice},
        {"x11", nullptr, false, "x11", "cannot open the X display (DISPLAY is not set)" + advice},
        {"dummy", ":4095", true, "dummy", ""},
    };
    for (const Case& c : cases)
    {
        c.driver ? setenv("SDL_VIDEODRIVER", c.driver, 1) : unsetenv("SDL_VIDEODRIVER");
        c.display ? setenv("DISPLAY", c.display, 1) : unsetenv("DISPLAY");
        testing::internal::CaptureStderr();
        const bool chosen = platform::chooseVideoDriver();
        const std::string said = testing::internal::GetCapturedStderr();
        const char* driverAfter = std::getenv("SDL_VIDEODRIVER");
        const std::string what = std::string(c.driver ? c.driver : "-") + " " + (c.display ? c.display : "-");
        EXPECT_EQ(chosen, c.chosen) << what;
        EXPECT_STREQ(driverAfter, c.driverAfter) << what;
        EXPECT_EQ(said, c.said) << what;
    }
}

TEST_F(VideoDriverChoice, RealWindowOnAnXServerShowsTheFrame)
{
    XvfbServer server;
    if (!server.start())
        GTEST_SKIP() << "no X server could be started (Xvfb)";
    setenv("DISPLAY", server.display().c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(platform::chooseVideoDriver());
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "x11");

    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    char driver[32] = "";
    SDL_VideoDriverName(driver, sizeof driver);
    EXPECT_STREQ(driver, "x11");
    ASSERT_TRUE(platform::openScreen(false)) << platform::screenError();
    expectMarkedFrameInWindow();
    platform::closeScreen();
    expectEveryPixelPresented();
    SDL_Quit();
}
} // namespace
