// The splash state: the logo drawn for its full time on the engine's real clock, the language settled from the
// profile or the device, and the switch to the intro movie.
#include "core/ApplicationFixture.h"
#include "data/RecordingDriver.h"
#include "states/GSMoviePlayer.h"
#include "states/GSSplash.h"
#include "states/StateMachine.h"
#include "support/TempAppFolder.h"

#include "CFileSystem.h"
#include "IFileSystem.h"

#include <cstdlib>
#include <ostream>
#include <string>

namespace
{
// Runs the splash state against a recording video driver and a clock the tests move by hand, so
// the logo's time passes without waiting. SetUp swaps process-wide things for the test's own (path
// mapper, video driver, the two language fields of app) and TearDown puts the mapper and LANG
// back. Each test prepares the logo, LANG or a stored profile first, then calls startSplash,
// because the language is settled in the splash's second update. After that it reads the recorded
// draws, app, the saved profile or the top state.
class SplashStateTest : public ApplicationFixture
{
protected:
	void SetUp() override
	{
		ApplicationFixture::SetUp();
		m_savedMapper = zaz::io::CFileSystem::ApplicationPathMapper;
		zaz::io::CFileSystem::ApplicationPathMapper = GetCurrentPath;
		driver = new RecordingDriver(m_device->getFileSystem());
		Application::s_videoDriver = driver;
		const char* lang = std::getenv("LANG");
		// Copied at once, since a later setenv may invalidate the pointer getenv returned;
		// m_hadLang keeps an unset LANG apart from an empty one.
		m_savedLang = lang ? lang : "";
		m_hadLang = lang != nullptr;
		app.m_gotoLanguageMenu = false;
		app.m_gameLanguage = 0;
	}

	void TearDown() override
	{
		// The machine goes first: leaving the splash releases its logo texture, which needs the
		// driver still alive.
		sm.reset();
		driver->drop();
		zaz::io::CFileSystem::ApplicationPathMapper = m_savedMapper;
		if (m_hadLang)
			setenv("LANG", m_savedLang.c_str(), 1);
		else
			unsetenv("LANG");
		ApplicationFixture::TearDown();
	}

	void makeLogo()
	{
		const std::string command = "convert -size 480x320 xc:red " + folder.path("logoZel.tga");
		ASSERT_EQ(0, std::system(command.c_str()));
	}

	//! Enters the splash and runs its first two frames at the current time (timer, then language).
	void startSplash()
	{
		sm = std::make_unique<StateMachine>();
		sm->switchState<GSSplash>();
		sm->update(33);
		sm->update(33);
	}

	bool splashIsOn() const { return dynamic_cast<GSSplash*>(sm->getTopState()) != nullptr; }

	// Built with the fixture, before SetUp, and gone after TearDown, so each test starts without a
	// profile or a logo of its own.
	TempAppFolder folder;
	RecordingDriver* driver = nullptr;
	std::unique_ptr<StateMachine> sm;

private:
	zaz::io::CFileSystem::PathMapper m_savedMapper = nullptr;
	std::string m_savedLang;
	bool m_hadLang = false;
};

TEST_F(SplashStateTest, LogoIsDrawnWholeScreenUntilItsTimeIsUp)
{
	makeLogo();
	setenv("LANG", "en_US.UTF-8", 1);
	// The clock does not move inside startSplash, so this is also the time the splash counts from.
	const zaz::u32 start = g_fakeNow;
	startSplash();
	sm->Draw2D();
	ASSERT_EQ(1u, driver->draws.size());
	// The whole 480x320 image at the origin; the recorded name is lower case although the file was
	// written as logoZel.tga.
	EXPECT_EQ((Draw2D{"./logozel.tga", 0, 0, 0, 0, 480, 320, false, 0, 0, 0, 0, 0xFFFFFFFFu, false}), driver->draws[0]);

	// One millisecond short of the duration the splash must still be on top; at exactly the
	// duration it must be gone, which pins the comparison as inclusive.
	g_fakeNow = start + GSSplash::LOGO_DURATION_MS - 1;
	sm->update(33);
	EXPECT_TRUE(splashIsOn());
	g_fakeNow = start + GSSplash::LOGO_DURATION_MS;
	sm->update(33);
	EXPECT_NE(nullptr, dynamic_cast<GSMoviePlayer*>(sm->getTopState()));
	EXPECT_EQ(0u, driver->getTextureCount()) << "leaving the splash releases the logo";
}

TEST_F(SplashStateTest, MissingLogoDrawsNothingAndTheSplashStillMovesOn)
{
	setenv("LANG", "en_US.UTF-8", 1);
	const zaz::u32 start = g_fakeNow;
	startSplash();
	sm->Draw2D();
	EXPECT_TRUE(driver->draws.empty());
	g_fakeNow = start + GSSplash::LOGO_DURATION_MS;
	sm->update(33);
	EXPECT_FALSE(splashIsOn());
}

struct LanguageCase
{
	const char* lang; // null: LANG unset
	int language;
	bool languageMenu;
};

void PrintTo(const LanguageCase& c, std::ostream* out)
{
	*out << "LANG " << (c.lang ? c.lang : "unset");
}

class DeviceLanguageTest : public SplashStateTest, public ::testing::WithParamInterface<LanguageCase>
{
};

TEST_P(DeviceLanguageTest, WithoutAProfileTheDeviceLanguageIsUsedAndSaved)
{
	const LanguageCase& c = GetParam();
	if (c.lang)
		setenv("LANG", c.lang, 1);
	else
		unsetenv("LANG");
	startSplash();
	EXPECT_EQ(c.language, app.m_gameLanguage);
	EXPECT_EQ(c.languageMenu, app.m_gotoLanguageMenu);
	// Read back from disk into a new profile, so the check covers the save and not just the value
	// in app.
	GameProfile saved;
	ASSERT_EQ(StorageLoadResult::LOADED, saved.Load("gameprofile.sav"));
	EXPECT_EQ(c.language, saved.m_gameLanguage);
}

// A language the game lacks (pt_BR), the "C" locale and an unset LANG give language 0 and ask for
// the language menu; "es_ES" shows that the codeset suffix is not needed.
const LanguageCase LanguageCases[] = {
    {"ja_JP.UTF-8", 5, false}, {"fr_FR.UTF-8", 1, false}, {"es_ES", 3, false},
    {"pt_BR.UTF-8", 0, true},  {"C", 0, true},           {nullptr, 0, true},
};
INSTANTIATE_TEST_SUITE_P(Table, DeviceLanguageTest, ::testing::ValuesIn(LanguageCases));

TEST_F(SplashStateTest, ProfileLanguageWinsOverTheDevice)
{
	GameProfile stored;
	// 4 differs from the 5 that ja_JP would give, so the result tells which source was used.
	stored.m_gameLanguage = 4;
	ASSERT_TRUE(stored.Save("gameprofile.sav"));
	setenv("LANG", "ja_JP.UTF-8", 1);
	startSplash();
	EXPECT_EQ(4, app.m_gameLanguage);
	EXPECT_FALSE(app.m_gotoLanguageMenu);
}

TEST_F(SplashStateTest, ProfileWithALanguageOutOfRangeFallsBackToTheDevice)
{
	GameProfile stored;
	stored.m_gameLanguage = 9;
	ASSERT_TRUE(stored.Save("gameprofile.sav"));
	setenv("LANG", "de_DE.UTF-8", 1);
	startSplash();
	EXPECT_EQ(2, app.m_gameLanguage);
	// The fallback also replaces the bad 9 in the stored profile.
	GameProfile saved;
	ASSERT_EQ(StorageLoadResult::LOADED, saved.Load("gameprofile.sav"));
	EXPECT_EQ(2, saved.m_gameLanguage);
}
} // namespace
