// The PDK stand-in: the language from LANG, buffer checks, and the calls that are only accepted.
#include "platform/pdk.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// One value of LANG with the result and the buffer text expected for it. When no language is found
// the text is empty, not left as it was.
struct LanguageCase
{
    const char* lang; // nullptr: LANG unset
    PDL_Error result;
    const char* text;
};

// The text ends before the first `.` or `@`. Two or three letters are taken as a language and made
// lower case, while the country keeps its case: `FR_fr` gives `fr_fr`. One letter, a longer word,
// digits or a hyphen in place of the underscore give no language.
const LanguageCase languageCases[] = {
    {"en_US.UTF-8", PDL_OK, "en_US"},
    {"fr_FR.UTF-8", PDL_OK, "fr_FR"},
    {"de_DE@euro", PDL_OK, "de_DE"},
    {"es_ES", PDL_OK, "es_ES"},
    {"it_IT.ISO-8859-1", PDL_OK, "it_IT"},
    {"ja_JP.eucJP", PDL_OK, "ja_JP"},
    {"ja", PDL_OK, "ja"},
    {"FR_fr.UTF-8", PDL_OK, "fr_fr"},
    {"pt_BR.UTF-8", PDL_OK, "pt_BR"}, // a language the game does not know: it falls back to English itself
    {"ast_ES.UTF-8", PDL_OK, "ast_ES"},
    {nullptr, PDL_ERROR_NO_LANGUAGE, ""},
    {"", PDL_ERROR_NO_LANGUAGE, ""},
    {"C", PDL_ERROR_NO_LANGUAGE, ""},
    {"C.UTF-8", PDL_ERROR_NO_LANGUAGE, ""},
    {"POSIX", PDL_ERROR_NO_LANGUAGE, ""},
    {"e", PDL_ERROR_NO_LANGUAGE, ""},
    {"english", PDL_ERROR_NO_LANGUAGE, ""},
    {"12_34", PDL_ERROR_NO_LANGUAGE, ""},
    {"fr-FR", PDL_ERROR_NO_LANGUAGE, ""},
};

class PdkLanguage : public testing::Test
{
protected:
    void setLang(const char* value)
    {
        // setenv needs a string, so a null pointer stands for removing the variable, a separate
        // case from setting it to an empty string.
        if (value)
            setenv("LANG", value, 1);
        else
            unsetenv("LANG");
    }
};

TEST_F(PdkLanguage, FollowsLang)
{
    for (const LanguageCase& c : languageCases)
    {
        setLang(c.lang);
        // Filled beforehand, so that an empty result proves the call wrote the terminator itself.
        char buffer[8] = "garbage";
        EXPECT_EQ(PDL_GetLanguage(buffer, sizeof buffer), c.result) << "LANG=" << (c.lang ? c.lang : "(unset)");
        EXPECT_STREQ(buffer, c.text) << "LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

TEST_F(PdkLanguage, LongTextIsCutToTheBufferAndTerminated)
{
    setLang("fr_FR.UTF-8");
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Three bytes hold two letters and the terminator, so `fr_FR` is cut to `fr`. The array has a
    // fourth byte only to show that the call stops at the size given.
    EXPECT_EQ(PDL_GetLanguage(buffer, 3), PDL_OK);
    EXPECT_STREQ(buffer, "fr");
    EXPECT_EQ(buffer[3], 'x') << "nothing is written past the given size";
}

TEST_F(PdkLanguage, BufferTooSmallForTwoLettersOrNullIsRefused)
{
    setLang("de_DE.UTF-8");
    // Two bytes would leave room for one letter and the terminator. Such a call is refused before
    // anything is written, unlike a missing language, which empties the buffer.
    char buffer[2] = {'x', 'x'};
    EXPECT_EQ(PDL_GetLanguage(buffer, 2), PDL_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(PDL_GetLanguage(buffer, 0), PDL_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(PDL_GetLanguage(buffer, -5), PDL_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(PDL_GetLanguage(nullptr, 8), PDL_ERROR_INVALID_ARGUMENT);
}

TEST(Pdk, DeviceCallsAreAcceptedWithinTheirRanges)
{
    EXPECT_EQ(PDL_Init(0), PDL_OK);
    // Orientations run from 0 to 3; both ends are tried, and the values just outside them.
    EXPECT_EQ(PDL_SetOrientation(3), PDL_OK);
    EXPECT_EQ(PDL_SetOrientation(0), PDL_OK);
    EXPECT_EQ(PDL_SetOrientation(4), PDL_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(PDL_SetOrientation(-1), PDL_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(PDL_ScreenTimeoutEnable(false), PDL_OK);
    EXPECT_EQ(PDL_NotifyMusicPlaying(true), PDL_OK);
    EXPECT_EQ(PDL_SetFirewallPortStatus(5000, true), PDL_OK);
    EXPECT_EQ(PDL_SetFirewallPortStatus(65535, false), PDL_OK);
    // Ports run from 1 to 65535, so 0 and 65536 are the nearest values refused.
    EXPECT_EQ(PDL_SetFirewallPortStatus(0, true), PDL_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(PDL_SetFirewallPortStatus(65536, true), PDL_ERROR_INVALID_ARGUMENT);
    PDL_Quit();
}

TEST(Pdk, DebugLinesOnlyWhenAskedFor)
{
    unsetenv("SKATE_PLATFORM_DEBUG");
    testing::internal::CaptureStderr();
    PDL_SetOrientation(3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The variable is set after a silent call in the same process, so it must be looked up at each
    // call and not remembered from the first.
    setenv("SKATE_PLATFORM_DEBUG", "1", 1);
    testing::internal::CaptureStderr();
    PDL_SetOrientation(3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "platform: PDL_SetOrientation(3)\n");
    unsetenv("SKATE_PLATFORM_DEBUG");
}
} // namespace
