// A data folder of real sound files made by sox, mapped by the resource map, with a sound manager over it and the
// application's audio fields put back afterwards.
#ifndef GAME_TESTS_AUDIO_SOUND_FOLDER_H
#define GAME_TESTS_AUDIO_SOUND_FOLDER_H

#include "audio/SoundChannels.h"
#include "audio/SoundManager.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "fixtures/ResourceMapWriter.h"
#include "support/ClosedMixer.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace soundtest
{
//! sox writes the sounds into `folder`.
inline std::filesystem::path makeSoundFiles(const std::filesystem::path& folder)
{
	namespace fs = std::filesystem;
	fs::create_directories(folder / "sub");
	const auto sox = [&folder](const std::string& name, const std::string& effect) {
		const std::string bits = name.find(".wav") != std::string::npos ? "-b 16 " : "";
		const std::string command = "sox -q -n -r 22050 " + bits + (folder / name).string() + " synth " + effect;
		EXPECT_EQ(0, std::system(command.c_str())) << command;
	};
	for (const char* name : {"sfx_a.wav", "sfx_b.wav", "sfx_c.wav", "sfx_d.wav", "sfx_e.wav", "sfx_f.wav",
	                         "mem_sfx_clic.wav", "mem_sfx_menu_pause.wav", "win2.wav", "lose.wav", "sub/inner.wav"})
		sox(name, "10 sine 440");
	sox("sfx_short.wav", "0.1 sine 880");
	sox("win1.wav", "0.3 sine 660");
	for (int i = 1; i <= 16; ++i)
		sox("BGM" + std::to_string(i) + ".ogg", "10 sine " + std::to_string(200 + 10 * i));
	std::FILE* swav = std::fopen((folder / "note.swav").c_str(), "wb");
	std::fputs("not played", swav);
	std::fclose(swav);
	swav = std::fopen((folder / "readme.txt").c_str(), "wb");
	std::fclose(swav);
	return folder;
}

//! Makes the sounds once per test program, in its temporary folder, which the program removes as it ends.
inline std::filesystem::path soundFiles()
{
	static const std::filesystem::path ready = makeSoundFiles(std::filesystem::temp_directory_path() / "skate_sounds");
	return ready;
}

//! Polls until done() holds, for at most two seconds; whether it held.
inline bool waitFor(const std::function<bool()>& done)
{
	for (int i = 0; i < 200; ++i)
	{
		if (done())
			return true;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return done();
}
} // namespace soundtest

class SoundFolder : public testing::Test
{
protected:
	void SetUp() override
	{
		namespace fs = std::filesystem;
		fs::copy(soundtest::soundFiles(), app.path(""), fs::copy_options::recursive);
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
		FileManager::Init();
		resetApplication();
		sound = std::make_unique<SoundManager>();
		sound->init();
		Application::GetInstance().m_soundManager = sound.get();
	}

	void TearDown() override
	{
		// A replay manager a test made in its body is gone by now: the sound manager's teardown must not ask it.
		Application::GetInstance().m_replayManager = nullptr;
		sound.reset();
		resetApplication();
		FileManager::Destroy();
	}

	static void resetApplication()
	{
		Application& game = Application::GetInstance();
		game.m_soundManager = nullptr;
		game.m_replayManager = nullptr;
		game.m_musicPlayer = nullptr;
		game.m_bFirstBGM = true;
		game.m_bIsInIGM = false;
		game.m_bPauseRequested = false;
		game.m_isKestraState = false;
		Application::s_gameMusicUsed = true;
	}

	static int id(const char* name) { return FileManager::GetId(name); }
	int play(const char* name, bool loop = false, float volume = 1.0f)
	{
		return sound->playEx(id(name), nullptr, loop, volume, 0, 1.0f, nullptr);
	}
	bool playing(const char* name) { return sound->IsSoundPlaying(id(name), 0); }
	//! The effect channel whose record holds the file, -1 when none.
	int channelOf(const char* name) const
	{
		const int row = sound->_getSoundId(id(name));
		for (int channel = 0; channel < SoundChannels::EFFECT_CHANNELS; ++channel)
			if (row >= 0 && SoundChannels::soundChannels[channel].idx == row)
				return channel;
		return -1;
	}

	//! The test's sound manager is the only one on the mixer, whatever the process-wide one holds.
	ClosedMixer closedMixer;
	TempAppFolder app;
	std::unique_ptr<SoundManager> sound;
};

#endif
