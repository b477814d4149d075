// Debug lines of the platform stand-ins, switched on by SKATE_PLATFORM_DEBUG.
#include "platform/debug_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform
{
namespace
{
bool debugEnabled()
{
    const char* value = std::getenv("SKATE_PLATFORM_DEBUG");
    return value && *value && std::strcmp(value, "0") != 0;
}
} // namespace

void debugLog(const char* format, ...)
{
    if (!debugEnabled())
        return;
    std::va_list arguments;
    va_start(arguments, format);
    std::fputs("platform: ", stderr);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    va_end(arguments);
}
} // namespace platform
