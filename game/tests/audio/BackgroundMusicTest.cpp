// Background music: the first track, the shuffled queue, missing tracks, the jingle cycle and the music panel.
#include "audio/MusicPlayer.h"
#include "audio/SoundFolder.h"
#include "core/Random.h"
#include "fixtures/BigEndianRecordWriter.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <set>

using soundtest::waitFor;

namespace
{
//! A library whose records name two of the background tracks by constant name.
std::vector<uint8_t> libraryOfTracks()
{
	fixtures::BigEndianRecordWriter library;
	library.s32(2);
	for (const char* name : {"bgm3_ogg", "bgm12_ogg"})
	{
		// Each record is written in a fixed field order: number, name, text, number, text, nine
		// numbers, title. The name and the title are the two values these tests look at, so the
		// rest are zero or empty.
		library.beginRecord().s32(0).string(name).string("").s32(0).string("");
		for (int i = 0; i < 9; ++i)
			library.s32(0);
		library.string(std::string("Track ") + name).endRecord();
	}
	return library.bytes();
}
} // namespace

TEST_F(SoundFolder, TheFirstTrackIsTrackTwelveAndTheOthersAreQueued)
{
	app.write(MusicPlayer::MUSIC_LIBRARY_FILE_NAME, libraryOfTracks());
	MusicPlayer panel(sound.get());
	Application::GetInstance().m_musicPlayer = &panel;
	panel.m_isPaused = false;
	// A fixed seed gives the random choices the same start on each run.
	Random::s_seed = 12345;

	sound->PlayRandomBGM(1.0f, true);
	EXPECT_TRUE(playing("BGM12.ogg"));
	EXPECT_EQ(id("BGM12.ogg"), sound->FindPlayingBGMId());
	EXPECT_FALSE(Application::GetInstance().m_bFirstBGM);
	EXPECT_STREQ("Track bgm12_ogg", panel.getMusicTrackName());
	// Sixteen tracks less the one now playing leave fifteen. The set drops duplicates, so its
	// equal size shows that no track is queued twice, and the absence of -1 shows that each queued
	// track was found.
	ASSERT_EQ(15u, sound->m_bgmQueue.size());
	std::set<int> queued(sound->m_bgmQueue.begin(), sound->m_bgmQueue.end());
	EXPECT_EQ(15u, queued.size());
	EXPECT_EQ(0u, queued.count(-1));

	sound->PlayRandomBGM(1.0f, true);
	EXPECT_EQ(15u, sound->m_bgmQueue.size()) << "nothing new while a track plays";
}

// A track that cannot be played is still the panel's track.
TEST_F(SoundFolder, ATrackThatFailsToPlayIsStillShownOnThePanel)
{
	// The panel starts on track twelve, so the title of track three at the end can only come from
	// the turn taken here.
	app.write(MusicPlayer::MUSIC_LIBRARY_FILE_NAME, libraryOfTracks());
	MusicPlayer panel(sound.get());
	Application::GetInstance().m_musicPlayer = &panel;
	Application::GetInstance().m_bFirstBGM = false;
	panel.setMusicTrackIndex("bgm12_ogg");
	const auto size = std::filesystem::file_size(app.path("BGM3.ogg"));
	// The file keeps its length and changes only in content, so the track still has an id and
	// fails only when it is to be played.
	app.write("BGM3.ogg", std::vector<uint8_t>(size, 0x5A)); // no sound either player can read
	sound->m_bgmQueue.assign({id("BGM3.ogg")});
	sound->PlayRandomBGM(1.0f, false);
	EXPECT_EQ(-1, sound->FindPlayingBGMId());
	EXPECT_STREQ("Track bgm3_ogg", panel.getMusicTrackName());
}

TEST_F(SoundFolder, AMissingTrackUsesUpItsTurn)
{
	// The order matters: the old manager goes before its file is removed, then the mapping is
	// rewritten from the folder as it now stands and loaded, and only then does a new manager look
	// the tracks up.
	sound.reset();
	std::filesystem::remove(app.path("BGM5.ogg"));
	app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
	FileManager::Init();
	sound = std::make_unique<SoundManager>();
	sound->init();
	Application::GetInstance().m_bIsInIGM = true; // the queue is filled, nothing is played
	sound->PlayRandomBGM(1.0f, false);
	// The missing track keeps its place as -1. Fifteen different ids and one -1 make sixteen
	// distinct values.
	ASSERT_EQ(16u, sound->m_bgmQueue.size());
	EXPECT_EQ(1, std::count(sound->m_bgmQueue.begin(), sound->m_bgmQueue.end(), -1));
	EXPECT_EQ(16u, std::set<int>(sound->m_bgmQueue.begin(), sound->m_bgmQueue.end()).size());

	Application::GetInstance().m_bIsInIGM = false;
	Application::GetInstance().m_bFirstBGM = false;
	// The first turn takes the -1 and plays nothing, which leaves one entry; the second turn takes
	// BGM7.
	sound->m_bgmQueue.assign({-1, id("BGM7.ogg")});
	sound->PlayRandomBGM(1.0f, false);
	EXPECT_EQ(0, Mix_PlayingMusic());
	EXPECT_EQ(1u, sound->m_bgmQueue.size());
	sound->PlayRandomBGM(1.0f, false);
	EXPECT_EQ(id("BGM7.ogg"), sound->FindPlayingBGMId());
}

TEST_F(SoundFolder, WithTheUsersOwnMusicATurnIsUsedUpButNothingPlays)
{
	Application::GetInstance().m_bFirstBGM = false;
	Application::s_gameMusicUsed = false;
	// Two tracks are queued so that a used turn shows as a size of one.
	sound->m_bgmQueue.assign({id("BGM7.ogg"), id("BGM8.ogg")});
	sound->PlayRandomBGM(1.0f, false);
	EXPECT_EQ(0, Mix_PlayingMusic());
	EXPECT_EQ(1u, sound->m_bgmQueue.size());
}

TEST_F(SoundFolder, AJinglePausesTheTrackWhichResumesWhenItEnds)
{
	Application::GetInstance().m_bFirstBGM = false;
	sound->m_bgmQueue.assign({id("BGM7.ogg"), id("BGM8.ogg")});
	sound->PlayRandomBGM(1.0f, true);
	ASSERT_TRUE(playing("BGM7.ogg"));

	// What the script function "PlaySound" does for a jingle.
	sound->StopPlayingWinLoseBGM(-1, 0);
	// The id must be remembered before the pause, because FindPlayingBGMId gives -1 for a paused
	// track.
	sound->SetPausedBGMId(sound->FindPlayingBGMId());
	sound->PauseAllBGM("");
	ASSERT_EQ(0, play("win1.wav"));
	EXPECT_EQ(-1, sound->FindPlayingBGMId()) << "a paused track and a jingle are not a playing track";
	sound->PlayRandomBGM(1.0f, true);
	EXPECT_FALSE(playing("BGM7.ogg")) << "nothing starts while the jingle plays";
	EXPECT_EQ(1, Mix_PausedMusic());

	ASSERT_TRUE(waitFor([&] { return !playing("win1.wav"); }));
	sound->PlayRandomBGM(1.0f, true);
	EXPECT_TRUE(playing("BGM7.ogg")) << "the remembered track resumes";
	EXPECT_EQ(1u, sound->m_bgmQueue.size()) << "no new track was taken";
}

TEST_F(SoundFolder, PausingAllMusicPausesAJingleThatResumingMusicLeavesPaused)
{
	ASSERT_EQ(0, play("BGM2.ogg"));
	ASSERT_EQ(0, play("win2.wav"));
	sound->PauseAllBGM("");
	EXPECT_FALSE(playing("win2.wav"));
	EXPECT_FALSE(playing("BGM2.ogg"));
	sound->ResumeAllBGM(-1);
	EXPECT_TRUE(playing("BGM2.ogg"));
	EXPECT_FALSE(playing("win2.wav"));
	// The jingle sits on a mixer channel of its own and is still held there, paused rather than
	// ended, so it is asked for by channel and not through the music calls.
	EXPECT_EQ(1, Mix_Paused(channelOf("win2.wav")));
}
