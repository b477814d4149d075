// Debug lines of the platform stand-ins: quiet unless SKATE_PLATFORM_DEBUG is set in the environment.
#ifndef PLATFORM_DEBUG_LOG_H
#define PLATFORM_DEBUG_LOG_H

namespace platform
{
// Prints "platform: <text>" and a line break on standard error when SKATE_PLATFORM_DEBUG is set
// to anything but "" or "0"; does nothing otherwise.
void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace platform

#endif
