// QuietSoundManager: a real sound manager on SDL's dummy audio driver, its start-up lines kept off the test's
// output, standing in as the application's sound manager until it goes out of scope.
#ifndef GAME_TESTS_SUPPORT_QUIET_SOUND_MANAGER_H
#define GAME_TESTS_SUPPORT_QUIET_SOUND_MANAGER_H

#include "audio/SoundManager.h"
#include "core/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace test_support
{
class QuietSoundManager
{
public:
	QuietSoundManager() : m_saved(Application::GetInstance().m_soundManager)
	{
		testing::internal::GetCapturedStderr();
		Application::GetInstance().m_soundManager = &m_sounds;
	}
	~QuietSoundManager() { Application::GetInstance().m_soundManager = m_saved; }
	QuietSoundManager(const QuietSoundManager&) = delete;
	QuietSoundManager& operator=(const QuietSoundManager&) = delete;

	SoundManager& sounds() { return m_sounds; }

private:
	// Made before the sound manager opens the mixer: the dummy driver, and standard error held until then.
	struct DummyDriverCapturing
	{
		DummyDriverCapturing()
		{
			setenv("SDL_AUDIODRIVER", "dummy", 1);
			testing::internal::CaptureStderr();
		}
	};

	DummyDriverCapturing m_driver;
	SoundManager m_sounds;
	SoundManager* m_saved;
};
} // namespace test_support

#endif
