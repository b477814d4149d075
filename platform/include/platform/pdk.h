// Our stand-in for the handheld's PDK calls the game makes: language, orientation, screen time-out,
// music notice, firewall and the library's start and end.
#ifndef PLATFORM_PDK_H
#define PLATFORM_PDK_H

#include <cstdint>

// Result of every call: 0 means success.
enum PDL_Error : int32_t
{
    PDL_OK = 0,
    // The desktop names no language: LANG is unset, empty, "C", "POSIX" or not of the form "ll[_TT][.enc][@mod]".
    PDL_ERROR_NO_LANGUAGE = 1,
    // A null or too small buffer, an orientation outside 0..3 or a port outside 1..65535.
    PDL_ERROR_INVALID_ARGUMENT = 2,
};

// Starts the library; no flags are defined, any value is accepted.
PDL_Error PDL_Init(uint32_t flags);

// Writes the language of the desktop, taken from LANG, as "ll" or "ll_TT" (language in lower case, then the
// territory): "fr_FR.UTF-8" gives "fr_FR". The game reads the first two characters. The buffer must hold
// at least the two letters and the terminator (size >= 3); a longer text is cut to fit, always terminated.
// No language (LANG unset, empty, "C", "POSIX", "C.UTF-8" or malformed) is PDL_ERROR_NO_LANGUAGE, so the game
// starts in English and offers its language menu; the buffer then holds "".
PDL_Error PDL_GetLanguage(char* buffer, int32_t bufferSize);

// Accepts the orientations 0 to 3 (0 portrait, 3 the game's landscape) and logs them at debug level:
// the desktop window does not turn.
PDL_Error PDL_SetOrientation(int32_t orientation);

// Accepted and logged at debug level: the desktop's screen saver is not ours to change.
PDL_Error PDL_ScreenTimeoutEnable(bool enable);

// Accepted and logged at debug level: tells the platform whether the game plays its own music.
PDL_Error PDL_NotifyMusicPlaying(bool playing);

// Accepted and logged at debug level: a desktop has no per-application firewall to open.
PDL_Error PDL_SetFirewallPortStatus(int32_t port, bool open);

// Ends the library; logged at debug level.
void PDL_Quit();

#endif
