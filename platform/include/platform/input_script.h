// An input script: touches, key presses, waits in frames and screenshot points, read from a text file.
#ifndef PLATFORM_INPUT_SCRIPT_H
#define PLATFORM_INPUT_SCRIPT_H

#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
// One line of a script, in the order written. Touch positions are kept in window (landscape) coordinates
// whatever the script wrote them in; keys as SDL key codes.
struct input_step
{
    enum kind_t
    {
        touch_down, // a finger touches at (x, y)
        touch_move, // the finger slides to (x, y)
        touch_up,   // the finger lifts at (x, y)
        key_down,
        key_up,
        wait,       // let `frames` frames pass
        screenshot, // write the frame to `file` (.png or .tga)
        quit,       // ask the program to end
    };
    kind_t kind = wait;
    int32_t x = 0;
    int32_t y = 0;
    int32_t finger = 0; // SDL's mouse index: each finger is a touch of its own id
    int32_t key = 0;    // SDLKey
    int32_t frames = 0;
    std::string file;
    int32_t line = 0; // where the step was written, for messages
};

// Reads scripts in the format described in docs/input-scripts.md. Key names are SDL's own names, so SDL's
// video must be initialised before parsing a script that presses keys.
class input_script
{
public:
    // Parses a whole script. False with error() set ("line 3: ...") on the first bad line; steps() then
    // holds nothing.
    bool parse(const std::string& text);

    // Reads and parses a file; false with error() set when it cannot be read or parsed.
    bool load(const std::string& path);

    const std::vector<input_step>& steps() const { return m_steps; }
    const std::string& error() const { return m_error; }

private:
    bool parseLine(const std::string& line, int32_t number);
    bool parseTouch(std::vector<std::string>& words, input_step step);
    bool parseKey(const std::vector<std::string>& words, input_step step);
    bool fail(int32_t line, const std::string& message);

    std::vector<input_step> m_steps;
    std::string m_error;
    bool m_portrait = false;      // touches written in portrait coordinates
    std::vector<int32_t> m_lastX; // each finger's last position, for "up" without one
    std::vector<int32_t> m_lastY;
};
} // namespace platform

#endif
