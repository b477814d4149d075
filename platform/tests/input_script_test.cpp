// Input scripts: parsing, the events they queue frame by frame, and the screenshots they write.
#include "platform/input_script.h"
#include "platform/input_script_player.h"
#include "platform/screen.h"

#include "ScreenshotPixels.h"

#include <GLES/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using platform::input_step;

class InputScriptParsing : public testing::Test
{
protected:
    // Key names come from SDL's keyboard table, which its video set-up fills.
    void SetUp() override { ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    // GoogleTest calls this even when the assertion in SetUp fails, so SDL is shut down on that
    // path too.
    void TearDown() override { SDL_Quit(); }
};

// Twelve script lines become thirteen steps. The comment line, `portrait` and `landscape` add no
// step, while `tap` and `key` each become three: press, a wait of one frame, release. Without that
// wait, press and release would fall into the same frame.
TEST_F(InputScriptParsing, StepsKeepWindowCoordinatesAndExpandTapsAndKeys)
{
    platform::input_script script;
    ASSERT_TRUE(script.parse("# the title screen\n"
                             "down 400 50 1   # second finger\n"
                             "portrait\n"
                             "move 270 100 1\n"
                             "up 1\n"
                             "landscape\n"
                             "tap 10 300\n"
                             "key Return\n"
                             "keydown left shift\n"
                             "wait 30\n"
                             "shot /tmp/a picture.PNG\n"
                             "quit\n"))
        << script.error();
    struct Expected
    {
        input_step::kind_t kind;
        // Fields that a kind of step does not use are expected to be 0, and the loop below
        // compares them as well. `up 1` names only a finger, so its step takes the position of
        // that finger's last move, already turned to window coordinates: (100, 50).
        int32_t x, y, finger, frames;
    };
    // Portrait (270, 100) is window (100, 50): window x = portrait y, window y = 320 - portrait x.
    const Expected expected[] = {
        {input_step::touch_down, 400, 50, 1, 0}, {input_step::touch_move, 100, 50, 1, 0},
        {input_step::touch_up, 100, 50, 1, 0},   {input_step::touch_down, 10, 300, 0, 0},
        {input_step::wait, 0, 0, 0, 1},          {input_step::touch_up, 10, 300, 0, 0},
        {input_step::key_down, 0, 0, 0, 0},      {input_step::wait, 0, 0, 0, 1},
        {input_step::key_up, 0, 0, 0, 0},        {input_step::key_down, 0, 0, 0, 0},
        {input_step::wait, 0, 0, 0, 30},         {input_step::screenshot, 0, 0, 0, 0},
        {input_step::quit, 0, 0, 0, 0},
    };
    const std::vector<input_step>& steps = script.steps();
    // This has to stop the test on a mismatch, because the loop and the fixed indices below read
    // both lists by position.
    ASSERT_EQ(steps.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].kind, expected[i].kind);
        EXPECT_EQ(steps[i].x, expected[i].x);
        EXPECT_EQ(steps[i].y, expected[i].y);
        EXPECT_EQ(steps[i].finger, expected[i].finger);
        EXPECT_EQ(steps[i].frames, expected[i].frames);
    }
    // Steps 6 and 8 are the press and release made from `key Return`; step 9 comes from `keydown
    // left shift`. Key names may hold spaces, so the name runs to the end of the line, as does the
    // file name in step 11.
    EXPECT_EQ(steps[6].key, SDLK_RETURN);
    EXPECT_EQ(steps[8].key, SDLK_RETURN);
    EXPECT_EQ(steps[9].key, SDLK_LSHIFT);
    EXPECT_EQ(steps[11].file, "/tmp/a picture.PNG");
    EXPECT_EQ(steps[12].line, 12);
}

TEST_F(InputScriptParsing, BadLinesAreRefusedWithTheirNumber)
{
    const struct
    {
        const char* script;
        const char* error;
    } cases[] = {
        {"jump 1 2", "line 1: unknown command \"jump\""},
        {"wait\n", "line 1: wait takes a number of frames (0 to 216000)"},
        {"wait -3", "line 1: wait takes a number of frames (0 to 216000)"},
        {"wait 12x", "line 1: wait takes a number of frames (0 to 216000)"},
        {"\n\ndown 481 10", "line 3: a position lies on the landscape screen: X 0 to 480, Y 0 to 320"},
        {"portrait\ntap 10 481", "line 2: a position lies on the portrait screen: X 0 to 320, Y 0 to 480"},
        {"tap 10", "line 1: tap takes X Y and an optional finger"},
        {"down 1 2 10", "line 1: a finger is a number from 0 to 9"},
        {"key", "line 1: key takes a key name, as SDL names keys (return, escape, space, up, a)"},
        {"key nosuchkey", "line 1: unknown key \"nosuchkey\""},
        {"shot", "line 1: shot takes a file name (.png or .tga)"},
        {"shot frame.bmp", "line 1: a screenshot is a .png or .tga file: frame.bmp"},
        {"quit now", "line 1: quit takes nothing after it"},
    };
    for (const auto& c : cases)
    {
        // A new script for each case keeps the `portrait` mode or the error of one case out of the
        // next.
        platform::input_script script;
        EXPECT_FALSE(script.parse(c.script)) << c.script;
        EXPECT_EQ(script.error(), c.error) << c.script;
        EXPECT_TRUE(script.steps().empty());
    }
}

TEST_F(InputScriptParsing, AMissingFileIsReported)
{
    platform::input_script script;
    EXPECT_FALSE(script.load("/nonexistent/script.txt"));
    EXPECT_EQ(script.error(), "cannot read /nonexistent/script.txt");
}

// The real path: the screen opened with SKATE_INPUT_SCRIPT set, one buffer swap per frame.
class InputScriptPlaying : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char folder[] = "/tmp/input_script_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }

    void TearDown() override
    {
        // The screen was opened after SDL_Init, so it is closed before SDL_Quit. The variable is
        // removed as well, or a later test in this process would open its screen with this test's
        // script.
        platform::closeScreen();
        unsetenv(platform::inputScriptVariable);
        SDL_Quit();
        std::system(("rm -rf " + m_folder).c_str());
    }

    void openWithScript(const std::string& text)
    {
        const std::string path = m_folder + "/script.txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before openScreen reads it.
        std::ofstream(path) << text;
        setenv(platform::inputScriptVariable, path.c_str(), 1);
        ASSERT_TRUE(platform::openScreen(false)) << platform::screenError();
    }

    // Every event the frame's swap queued.
    std::vector<SDL_Event> swapAndCollect()
    {
        // The swap plays the script's steps for this frame, and the loop below then empties SDL's
        // queue, so the next call returns only what came after this one.
        platform::swapBuffers();
        std::vector<SDL_Event> events;
        SDL_Event event;
        // Activation and expose events come from the window and not from the script, and would
        // upset the exact counts the tests check.
        while (SDL_PollEvent(&event))
            if (event.type != SDL_ACTIVEEVENT && event.type != SDL_VIDEOEXPOSE)
                events.push_back(event);
        return events;
    }

    std::string m_folder;
};

// A wait of n frames lets the script go on n swaps later. The tap presses in frame 1 and releases
// in frame 2, where `wait 3` starts; frames 3 and 4 stay empty and frame 5 goes on with the move
// and the key press. The key's own wait of one frame puts its release, and the quit after it, in
// frame 6.
TEST_F(InputScriptPlaying, TouchesArriveAsPortraitTouchesOnTheirFrames)
{
    openWithScript("tap 400 50 2\nwait 3\nportrait\nmove 160 240\nkey space\nquit\n");
    std::vector<SDL_Event> frame1 = swapAndCollect();
    ASSERT_EQ(frame1.size(), 1u);
    EXPECT_EQ(frame1[0].type, SDL_MOUSEBUTTONDOWN);
    // The finger number travels in the mouse event's `which` field.
    EXPECT_EQ(frame1[0].button.which, 2);
    EXPECT_EQ(frame1[0].button.button, SDL_BUTTON_LEFT);
    EXPECT_EQ(frame1[0].button.x, 320 - 50) << "portrait x = 320 - window y";
    EXPECT_EQ(frame1[0].button.y, 400) << "portrait y = window x";
    std::vector<SDL_Event> frame2 = swapAndCollect();
    ASSERT_EQ(frame2.size(), 1u);
    EXPECT_EQ(frame2[0].type, SDL_MOUSEBUTTONUP);
    EXPECT_EQ(frame2[0].button.x, 270);
    for (int frame = 3; frame <= 4; ++frame)
        EXPECT_TRUE(swapAndCollect().empty()) << "frame " << frame << " is in the wait";
    std::vector<SDL_Event> frame5 = swapAndCollect();
    ASSERT_EQ(frame5.size(), 2u);
    EXPECT_EQ(frame5[0].type, SDL_MOUSEMOTION);
    // The script gave this position in portrait, so it is turned twice: (160, 240) is stored as
    // window (240, 160) and comes back as x = 320 - 160, y = 240.
    EXPECT_EQ(frame5[0].motion.x, 160);
    EXPECT_EQ(frame5[0].motion.y, 240);
    EXPECT_EQ(frame5[1].type, SDL_KEYDOWN);
    EXPECT_EQ(frame5[1].key.keysym.sym, SDLK_SPACE);
    std::vector<SDL_Event> frame6 = swapAndCollect();
    ASSERT_EQ(frame6.size(), 2u);
    EXPECT_EQ(frame6[0].type, SDL_KEYUP);
    EXPECT_EQ(frame6[1].type, SDL_QUIT);
    EXPECT_TRUE(swapAndCollect().empty()) << "the script has ended";
}

// A portrait frame with a red corner at its top-left and a green one at its top-right, blue elsewhere.
void drawMarkedFrame()
{
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // OpenGL counts rows from the bottom, so y 470 to 479 are the top ten rows of the 480. The
    // scissor box limits glClear as well as drawing.
    glScissor(0, 470, 10, 10);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(310, 470, 10, 10);
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Left on, the scissor test would confine later clears to the last small square.
    glDisable(GL_SCISSOR_TEST);
}

//! The picture's size and three pixels, as python3 reads them on its own: the window's bottom-left (the
//! frame's top-left), top-left (the frame's top-right) and centre.
std::string sizeAndMarks(const std::string& picture)
{
    std::pair<int, int> size;
    // In pixel indices portrait x is 319 - window y, and portrait y is window x. Window (0, 319)
    // is therefore portrait (0, 0), the red corner, and window (0, 0) is portrait (319, 0), the
    // green one.
    const std::vector<ScreenshotPixel> pixels = screenshotPixels(picture, {{0, 319}, {0, 0}, {240, 160}}, &size);
    std::ostringstream out;
    out << size.first << " " << size.second;
    for (const ScreenshotPixel& p : pixels)
        out << " " << p;
    return out.str();
}

TEST_F(InputScriptPlaying, ScreenshotsHoldTheLandscapeFrame)
{
    // Both shots follow the wait, so they are due at the second swap and must hold the frame drawn
    // just before it; a shot of the first frame would be black. The capital extension must be
    // accepted too.
    openWithScript("wait 1\nshot " + m_folder + "/frame.png\nshot " + m_folder + "/frame.TGA\n");
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    swapAndCollect(); // a black first frame passes in the wait
    drawMarkedFrame();
    swapAndCollect();
    const std::string expected = "480 320 (255, 0, 0) (0, 255, 0) (0, 0, 255)";
    EXPECT_EQ(sizeAndMarks(m_folder + "/frame.png"), expected);
    EXPECT_EQ(sizeAndMarks(m_folder + "/frame.TGA"), expected);
}

TEST_F(InputScriptPlaying, AScreenshotThatCannotBeWrittenLeavesTheScriptGoing)
{
    // The quit arrives in the same frame as the failed shot, and is the only event.
    openWithScript("shot /nonexistent/folder/frame.png\nquit\n");
    std::vector<SDL_Event> events = swapAndCollect();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, SDL_QUIT);
}

TEST_F(InputScriptPlaying, ABadScriptAsksTheProgramToQuit)
{
    // The first line is valid, so this also shows that a bad line discards the steps before it.
    openWithScript("tap 1 2\nfly away\n");
    SDL_Event event;
    bool quit = false;
    // No swap has happened yet: the quit is already queued by openScreen. Draining the queue here
    // leaves the check below with only what the swap adds.
    while (SDL_PollEvent(&event))
        quit = quit || event.type == SDL_QUIT;
    EXPECT_TRUE(quit);
    EXPECT_TRUE(swapAndCollect().empty()) << "nothing of the bad script is played";
}
} // namespace
