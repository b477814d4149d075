// Parsing of input scripts: one command a line, words separated by blanks, "#" starts a comment.
#include "platform/input_script.h"

#include "platform/screen_turn.h"

#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform
{
namespace
{
// Sizes the per-finger position lists, so the finger numbers a script may use run from 0 to 9;
// parseTouch checks this range before it uses a finger as an index.
const int32_t maxFingers = 10;
// A wait longer than this is surely a typing slip (an hour at 60 frames a second).
const int32_t maxWaitFrames = 60 * 60 * 60;

// Extraction treats a carriage return as a blank too, so lines ending in CR LF split like any
// other. A line of blanks gives an empty list.
std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::string lowerCase(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Takes a whole decimal word within low to high, both included, and leaves value untouched on
// failure.
bool readInteger(const std::string& word, int32_t low, int32_t high, int32_t& value)
{
    // strtol sets errno on overflow but never clears it, so an old error would otherwise reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long read = std::strtol(word.c_str(), &end, 10);
    // For "12x" the parse stops at the x and the word is refused. An empty word needs its own
    // test, as there the end already points at the terminator. The range is checked while the
    // number is still a long, before it is narrowed.
    if (word.empty() || *end != '\0' || errno != 0 || read < low || read > high)
        return false;
    value = static_cast<int32_t>(read);
    return true;
}

// SDL 1.2 names keys but has no lookup from a name: walk its table once.
int32_t keyOfName(const std::string& name)
{
    const std::string wanted = lowerCase(name);
    for (int key = SDLK_FIRST + 1; key < SDLK_LAST; ++key)
    {
        const char* keyName = SDL_GetKeyName(static_cast<SDLKey>(key));
        if (keyName && lowerCase(keyName) == wanted)
            return key;
    }
    return SDLK_UNKNOWN;
}

// The text after the first word, blanks around it removed: a file name may hold blanks.
std::string restAfterFirstWord(const std::string& line)
{
    // In "shot my pic.png" the word starts at 0, the blank is at 4 and the rest starts at 5,
    // giving "my pic.png". With nothing after the command the result is empty, which the caller
    // reports.
    size_t start = line.find_first_not_of(" \t");
    start = line.find_first_of(" \t", start);
    start = start == std::string::npos ? line.size() : line.find_first_not_of(" \t", start);
    if (start == std::string::npos)
        return {};
    const size_t end = line.find_last_not_of(" \t\r");
    return line.substr(start, end + 1 - start);
}
} // namespace

// Drops the steps gathered so far, so a script with an error is never half played. It returns
// false so that callers can return its result directly.
bool input_script::fail(int32_t line, const std::string& message)
{
    m_error = "line " + std::to_string(line) + ": " + message;
    m_steps.clear();
    return false;
}

bool input_script::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        m_steps.clear();
        m_error = "cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!parse(text.str()))
    {
        m_error = path + ": " + m_error;
        return false;
    }
    return true;
}

// Starts each script in landscape with every finger at 0, 0; both carry over from line to line.
// Parsing stops at the first error.
bool input_script::parse(const std::string& text)
{
    m_steps.clear();
    m_error.clear();
    m_portrait = false;
    m_lastX.assign(maxFingers, 0);
    m_lastY.assign(maxFingers, 0);
    std::istringstream in(text);
    int32_t number = 0;
    for (std::string line; std::getline(in, line);)
    {
        // Counted before anything is skipped, so blank and comment lines keep the numbers in
        // messages true to the file.
        ++number;
        // The cut comes before any command is looked at, so a screenshot's file name cannot
        // contain "#".
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        if (!parseLine(line, number))
            return false;
    }
    return true;
}

bool input_script::parseLine(const std::string& line, int32_t number)
{
    std::vector<std::string> words = splitWords(line);
    if (words.empty())
        return true;
    const std::string command = lowerCase(words[0]);
    input_step step;
    step.line = number;
    if (command == "landscape" || command == "portrait")
    {
        if (words.size() != 1)
            return fail(number, command + " takes nothing after it");
        // Makes no step: it only changes how positions on later lines are read, since they are
        // turned into window coordinates during parsing.
        m_portrait = command == "portrait";
        return true;
    }
    if (command == "down" || command == "move" || command == "up" || command == "tap")
        return parseTouch(words, step);
    if (command == "key" || command == "keydown" || command == "keyup")
        return parseKey(words, step);
    if (command == "wait")
    {
        if (words.size() != 2 || !readInteger(words[1], 0, maxWaitFrames, step.frames))
            return fail(number, "wait takes a number of frames (0 to " + std::to_string(maxWaitFrames) + ")");
        m_steps.push_back(step);
        return true;
    }
    if (command == "shot" || command == "screenshot")
    {
        step.kind = input_step::screenshot;
        step.file = restAfterFirstWord(line);
        if (step.file.empty())
            return fail(number, command + " takes a file name (.png or .tga)");
        // The last four characters, or the whole name if it is shorter, which keeps the
        // subtraction from wrapping below zero. "A.PNG" passes as ".png".
        const std::string extension = lowerCase(step.file.substr(step.file.size() < 4 ? 0 : step.file.size() - 4));
        if (extension != ".png" && extension != ".tga")
            return fail(number, "a screenshot is a .png or .tga file: " + step.file);
        m_steps.push_back(step);
        return true;
    }
    if (command == "quit")
    {
        if (words.size() != 1)
            return fail(number, "quit takes nothing after it");
        step.kind = input_step::quit;
        m_steps.push_back(step);
        return true;
    }
    return fail(number, "unknown command \"" + words[0] + "\"");
}

// down X Y [F], move X Y [F], tap X Y [F], up [X Y] [F]; F is the finger, 0 when not given.
bool input_script::parseTouch(std::vector<std::string>& words, input_step step)
{
    const std::string command = lowerCase(words[0]);
    const bool up = command == "up";
    const size_t count = words.size() - 1;
    const bool hasPosition = count >= 2;
    // A lone number after "up" is a finger, two are a position: "up 3" lifts finger 3, "up 100
    // 200" lifts finger 0 there.
    const bool hasFinger = count == 3 || (up && count == 1);
    if (count > 3 || (!up && count < 2))
        return fail(step.line, command + " takes X Y and an optional finger");
    if (hasFinger && !readInteger(words.back(), 0, maxFingers - 1, step.finger))
        return fail(step.line, "a finger is a number from 0 to " + std::to_string(maxFingers - 1));
    if (hasPosition)
    {
        const int32_t width = m_portrait ? portraitWidth : landscapeWidth;
        const int32_t height = m_portrait ? portraitHeight : landscapeHeight;
        int32_t x = 0;
        int32_t y = 0;
        if (!readInteger(words[1], 0, width, x) || !readInteger(words[2], 0, height, y))
            return fail(step.line, std::string("a position lies on the ") + (m_portrait ? "portrait" : "landscape") +
                                       " screen: X 0 to " + std::to_string(width) + ", Y 0 to " + std::to_string(height));
        const screen_point window = m_portrait ? portraitTouchToWindow({x, y}) : screen_point{x, y};
        // Kept in window coordinates, so a change of orientation between two touches does not
        // disturb the remembered place.
        m_lastX[step.finger] = window.x;
        m_lastY[step.finger] = window.y;
    }
    // Without a position, the finger's last one is used: after "down 100 200 1" and "move 120 200
    // 1" in landscape, "up 1" lifts at 120, 200.
    step.x = m_lastX[step.finger];
    step.y = m_lastY[step.finger];
    if (command == "tap")
    {
        step.kind = input_step::touch_down;
        m_steps.push_back(step);
        // The player runs steps within one frame until it meets a wait, so this one puts the
        // release in the frame after the press.
        input_step oneFrame;
        oneFrame.frames = 1;
        oneFrame.line = step.line;
        m_steps.push_back(oneFrame);
        step.kind = input_step::touch_up;
    }
    else
        step.kind = command == "down" ? input_step::touch_down : command == "move" ? input_step::touch_move : input_step::touch_up;
    m_steps.push_back(step);
    return true;
}

// key NAME (pressed, released a frame later), keydown NAME, keyup NAME.
bool input_script::parseKey(const std::vector<std::string>& words, input_step step)
{
    const std::string command = lowerCase(words[0]);
    if (words.size() < 2)
        return fail(step.line, command + " takes a key name, as SDL names keys (return, escape, space, up, a)");
    // Joined with single blanks however many the script has, so "left   shift" still matches SDL's
    // "left shift".
    std::string name = words[1];
    for (size_t i = 2; i < words.size(); ++i) // SDL names with blanks: "left shift", "page up"
        name += " " + words[i];
    step.key = keyOfName(name);
    if (step.key == SDLK_UNKNOWN)
        return fail(step.line, "unknown key \"" + name + "\"");
    if (command == "key")
    {
        // The list holds copies, so the same step can be changed to the release below without
        // altering the press.
        step.kind = input_step::key_down;
        m_steps.push_back(step);
        input_step oneFrame;
        oneFrame.frames = 1;
        oneFrame.line = step.line;
        m_steps.push_back(oneFrame);
        step.kind = input_step::key_up;
    }
    else
        step.kind = command == "keydown" ? input_step::key_down : input_step::key_up;
    m_steps.push_back(step);
    return true;
}
} // namespace platform
