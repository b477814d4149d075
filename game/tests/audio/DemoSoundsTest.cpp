// The demo data folder's music and sounds as the game reads them: the sound manager finds and plays them, and the
// music panel lists the library's tracks.
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "support/TempAppFolder.h"

#include "DemoContent.h"

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <string>

TEST(DemoSounds, TheDemoFolderSoundsThroughTheSoundManager)
{
	TempAppFolder app;
	const DemoFolder demo = DemoContent::build();
	int soundFiles = 0;
	for (const auto& file : demo.files())
	{
		app.write(file.first, file.second);
		const std::string& name = file.first;
		const std::string extension = name.size() > 4 ? name.substr(name.size() - 4) : std::string();
		soundFiles += extension == ".wav" || extension == ".ogg";
	}
	FileManager::Init();
	Application& game = Application::GetInstance();
	{
		SoundManager sound;
		sound.init();
		MusicPlayer panel(&sound);
		game.m_musicPlayer = &panel;
		game.m_bFirstBGM = true;

		// Every sound file of the folder: 16 tracks, 4 jingles, the click and the effects.
		EXPECT_GT(soundFiles, 21);
		EXPECT_EQ(soundFiles, sound.getNumberOfAllocatedSoundsData());
		ASSERT_EQ(16, panel.GetNbOfLibraryTracks());
		sound.PlayRandomBGM(1.0f, true);
		EXPECT_EQ(FileManager::GetId("BGM12.ogg"), sound.FindPlayingBGMId());
		EXPECT_EQ(1, Mix_PlayingMusic());
		EXPECT_STREQ("Demo track 12", panel.getMusicTrackName());
		for (const char* jingle : {"win1.wav", "win2.wav", "win3.wav", "lose.wav", "mem_sfx_clic.wav"})
			EXPECT_EQ(0, sound.playEx(FileManager::GetId(jingle), nullptr, false, 1.0f, 0, 1.0f, nullptr)) << jingle;
		game.m_musicPlayer = nullptr;
	}
	FileManager::Destroy();
}
