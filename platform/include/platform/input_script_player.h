// Plays an input script into SDL's event queue, one frame at a time, as the program's own input.
#ifndef PLATFORM_INPUT_SCRIPT_PLAYER_H
#define PLATFORM_INPUT_SCRIPT_PLAYER_H

#include "platform/input_script.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
// The environment variable that names the script the program plays.
extern const char* const inputScriptVariable; // "SKATE_INPUT_SCRIPT"

// Touches become the mouse events a window would produce (window coordinates), turned to the handheld's
// portrait touches by the very function the window's event filter applies, then queued with SDL_PushEvent;
// keys become key events. The program reads them with SDL_PollEvent like any other input.
class input_script_player
{
public:
    // Takes the steps to play from the first frame on.
    void start(const std::vector<input_step>& steps);

    // Called once per frame shown, with the frame as the window shows it (480 x 320 RGBA, rows top-down;
    // null when nothing is drawn): runs the steps due, up to the next wait. A screenshot that cannot be
    // written or taken is reported on standard error and the script goes on.
    void onFrame(const uint8_t* landscapeTopDown);

    bool finished() const { return m_next >= m_steps.size() && m_waitFrames == 0; }
    int64_t frame() const { return m_frame; }

private:
    bool runStep(const input_step& step, const uint8_t* landscapeTopDown);
    void pushTouch(const input_step& step);
    void pushKey(const input_step& step);
    void takeScreenshot(const input_step& step, const uint8_t* landscapeTopDown);

    std::vector<input_step> m_steps;
    size_t m_next = 0;
    int32_t m_waitFrames = 0;
    int64_t m_frame = 0;
    //! The modifier keys the script holds down, which every key event carries as a keyboard's would.
    unsigned m_heldModifiers = 0;
};

// The process's script, started from SKATE_INPUT_SCRIPT when the screen opens (see screen.h). A script that
// cannot be read is reported on standard error and the program is asked to quit, so a test never waits on
// input that will not come. Until the script has been played to its end, a run that shows no frame for 10 s
// is stuck: standard error says so and the process ends at once with status 3.
void startInputScriptFromEnvironment();

// Whether the process's script runs (and looks at the frames shown).
bool inputScriptPlaying();

// Whether this run's frames are scripted: an input script drives it (SKATE_INPUT_SCRIPT) or its frames are
// recorded (SKATE_SHOTS). Such a run's outcome must depend on frames alone, never on the machine's speed.
bool framesAreScripted();

// Ends the process's script, and its watch, with the screen it played on.
void stopInputScript();

// Feeds the process's script one frame; nothing when no script runs.
void playInputScriptFrame(const uint8_t* landscapeTopDown);
} // namespace platform

#endif
