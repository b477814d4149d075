// The PDK stand-in: the language comes from LANG, the other calls are accepted and logged at debug level.
#include "platform/pdk.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The smallest buffer that holds a two-letter language and its terminator.
const int32_t minimumLanguageBuffer = 3;

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char toLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// "ll[_TT][.encoding][@modifier]" -> "ll" or "ll_TT" with the language in lower case; "" when LANG names no
// language (the POSIX locale or anything that does not start with a two- or three-letter language code).
std::string languageFromLocale(const char* locale)
{
    if (!locale)
        return std::string();
    size_t letters = 0;
    while (isAsciiLetter(locale[letters]))
        ++letters;
    const char after = locale[letters];
    const bool endsLanguage = after == '\0' || after == '_' || after == '.' || after == '@';
    if (letters < 2 || letters > 3 || !endsLanguage)
        return std::string();

    std::string language;
    for (size_t i = 0; i < letters; ++i)
        language += toLowerAscii(locale[i]);
    if (after == '_')
    {
        std::string territory;
        for (const char* c = locale + letters + 1; std::isalnum(static_cast<unsigned char>(*c)); ++c)
            territory += *c;
        if (!territory.empty())
            language += '_' + territory;
    }
    return language;
}
} // namespace

PDL_Error PDL_Init(uint32_t flags)
{
    platform::debugLog("PDL_Init(%u)", flags);
    return PDL_OK;
}

PDL_Error PDL_GetLanguage(char* buffer, int32_t bufferSize)
{
    if (!buffer || bufferSize < minimumLanguageBuffer)
        return PDL_ERROR_INVALID_ARGUMENT;
    const std::string language = languageFromLocale(std::getenv("LANG"));
    const size_t kept = std::min(language.size(), static_cast<size_t>(bufferSize - 1));
    std::memcpy(buffer, language.data(), kept);
    buffer[kept] = '\0';
    platform::debugLog("PDL_GetLanguage: \"%s\"", buffer);
    return language.empty() ? PDL_ERROR_NO_LANGUAGE : PDL_OK;
}

PDL_Error PDL_SetOrientation(int32_t orientation)
{
    platform::debugLog("PDL_SetOrientation(%d)", orientation);
    return (orientation >= 0 && orientation <= 3) ? PDL_OK : PDL_ERROR_INVALID_ARGUMENT;
}

PDL_Error PDL_ScreenTimeoutEnable(bool enable)
{
    platform::debugLog("PDL_ScreenTimeoutEnable(%d)", enable);
    return PDL_OK;
}

PDL_Error PDL_NotifyMusicPlaying(bool playing)
{
    platform::debugLog("PDL_NotifyMusicPlaying(%d)", playing);
    return PDL_OK;
}

PDL_Error PDL_SetFirewallPortStatus(int32_t port, bool open)
{
    platform::debugLog("PDL_SetFirewallPortStatus(%d, %d)", port, open);
    return (port >= 1 && port <= 65535) ? PDL_OK : PDL_ERROR_INVALID_ARGUMENT;
}

void PDL_Quit()
{
    platform::debugLog("PDL_Quit");
}
