// Plays an input script: its events go into SDL's queue as a window's mouse and keyboard would put them.
#include "platform/input_script_player.h"

#include "platform/frame_watchdog.h"
#include "platform/screen_turn.h"
#include "platform/screenshot_file.h"
#include "platform/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

namespace platform
{
const char* const inputScriptVariable = "SKATE_INPUT_SCRIPT";

namespace
{
void pushQuit()
{
    SDL_Event event = {};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

input_script_player& processPlayer()
{
    static input_script_player player;
    return player;
}

//! The modifier bit a key is, as SDL's keyboard state reports it; 0 for every other key.
unsigned modifierOf(SDLKey key)
{
    switch (key)
    {
    case SDLK_LSHIFT: return KMOD_LSHIFT;
    case SDLK_RSHIFT: return KMOD_RSHIFT;
    case SDLK_LCTRL: return KMOD_LCTRL;
    case SDLK_RCTRL: return KMOD_RCTRL;
    case SDLK_LALT: return KMOD_LALT;
    case SDLK_RALT: return KMOD_RALT;
    default: return 0;
    }
}

bool& processPlayerRunning()
{
    static bool running = false;
    return running;
}

// A script that cannot advance (no frame is shown) ends the program: a test must never wait on it for ever.
const std::chrono::seconds stuckAfter(10);
const int stuckStatus = 3;

void endStuckProgram(int64_t framesShown)
{
    std::fprintf(stderr, "input script: no frame for %lld s after frame %lld: the program is stuck and ends\n",
                 static_cast<long long>(stuckAfter.count()), static_cast<long long>(framesShown));
    // From the watching thread, while the main thread is stuck: nothing of the process can be shut down cleanly.
    std::_Exit(stuckStatus);
}

frame_watchdog& processWatchdog()
{
    static frame_watchdog watchdog(stuckAfter, endStuckProgram);
    return watchdog;
}
} // namespace

void input_script_player::start(const std::vector<input_step>& steps)
{
    m_steps = steps;
    m_next = 0;
    m_waitFrames = 0;
    m_frame = 0;
}

void input_script_player::onFrame(const uint8_t* landscapeTopDown)
{
    ++m_frame;
    if (m_waitFrames > 0 && --m_waitFrames > 0)
        return;
    while (m_next < m_steps.size())
        if (!runStep(m_steps[m_next++], landscapeTopDown))
            return;
}

// False when the step makes the script wait for later frames.
bool input_script_player::runStep(const input_step& step, const uint8_t* landscapeTopDown)
{
    switch (step.kind)
    {
    case input_step::touch_down:
    case input_step::touch_move:
    case input_step::touch_up:
        pushTouch(step);
        return true;
    case input_step::key_down:
    case input_step::key_up:
        pushKey(step);
        return true;
    case input_step::screenshot:
        takeScreenshot(step, landscapeTopDown);
        return true;
    case input_step::quit:
        pushQuit();
        return true;
    case input_step::wait:
        m_waitFrames = step.frames;
        return step.frames == 0;
    }
    return true;
}

// The event a window would report for the mouse at the step's window position, then the window filter's turn.
void input_script_player::pushTouch(const input_step& step)
{
    SDL_Event event = {};
    const Uint16 x = static_cast<Uint16>(step.x);
    const Uint16 y = static_cast<Uint16>(step.y);
    const Uint8 finger = static_cast<Uint8>(step.finger);
    if (step.kind == input_step::touch_move)
    {
        event.type = SDL_MOUSEMOTION;
        event.motion.which = finger;
        event.motion.state = SDL_BUTTON(SDL_BUTTON_LEFT);
        event.motion.x = x;
        event.motion.y = y;
    }
    else
    {
        const bool down = step.kind == input_step::touch_down;
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.which = finger;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
    }
    if (turnMouseEventToPortrait(event))
        SDL_PushEvent(&event);
}

void input_script_player::pushKey(const input_step& step)
{
    SDL_Event event = {};
    const bool down = step.kind == input_step::key_down;
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = static_cast<SDLKey>(step.key);
    const unsigned modifier = modifierOf(event.key.keysym.sym);
    m_heldModifiers = down ? (m_heldModifiers | modifier) : (m_heldModifiers & ~modifier);
    event.key.keysym.mod = static_cast<SDLMod>(m_heldModifiers);
    event.key.keysym.unicode = step.key < 128 ? static_cast<Uint16>(step.key) : 0;
    SDL_PushEvent(&event);
}

void input_script_player::takeScreenshot(const input_step& step, const uint8_t* landscapeTopDown)
{
    std::string error;
    if (!landscapeTopDown)
        std::fprintf(stderr, "input script: line %d: no picture to take: nothing is drawn on this video driver\n", step.line);
    else if (writeScreenshot(step.file, landscapeTopDown, landscapeWidth, landscapeHeight, &error))
        std::fprintf(stderr, "input script: frame %lld: screenshot %s\n", static_cast<long long>(m_frame), step.file.c_str());
    else
        std::fprintf(stderr, "input script: line %d: %s\n", step.line, error.c_str());
}

void startInputScriptFromEnvironment()
{
    const char* path = std::getenv(inputScriptVariable);
    processPlayerRunning() = false;
    if (!path || !*path)
        return;
    input_script script;
    if (!script.load(path))
    {
        std::fprintf(stderr, "input script: %s; the program quits\n", script.error().c_str());
        pushQuit();
        return;
    }
    std::fprintf(stderr, "input script: playing %s (%zu steps)\n", path, script.steps().size());
    processPlayer().start(script.steps());
    processPlayerRunning() = true;
    processWatchdog().start();
}

void stopInputScript()
{
    processPlayerRunning() = false;
    processWatchdog().stop();
}

bool framesAreScripted()
{
    for (const char* variable : {inputScriptVariable, "SKATE_SHOTS"})
    {
        const char* value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

bool inputScriptPlaying()
{
    return processPlayerRunning();
}

void playInputScriptFrame(const uint8_t* landscapeTopDown)
{
    if (!processPlayerRunning())
        return;
    processWatchdog().frameShown();
    processPlayer().onFrame(landscapeTopDown);
    // Played to its end, the script has nothing left to wait for: the program goes on as the player's.
    if (processPlayer().finished())
        processWatchdog().stop();
}
} // namespace platform
