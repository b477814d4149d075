// The sound manager on the real mixer (SDL's dummy audio driver): the table, the five effect channels, the music
// stream, volumes as the mixer holds them, pausing, stopping and the replay gate.
#include "audio/MusicPlayer.h"
#include "audio/SoundFolder.h"
#include "replay/ReplayManager.h"
#include "support/ClosedMixer.h"
#include "support/EnvironmentVariable.h"
#include "support/Python.h"
#include "world/WorldManager.h"

#include "CapturedOutput.h"
#include "zazDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using soundtest::waitFor;

// The rows are looked up in two steps: the file name gives a resource id, and the resource id
// gives the row in the sound table. The type flags are compared for equality, so a missing flag
// fails the test and an extra one does too. A jingle such as win1.wav is music although it is a
// wave file.
TEST_F(SoundFolder, EverySoundFileOfTheRootFolderGetsARowWithItsType)
{
	const struct
	{
		const char* name;
		int type;
	} rows[] = {
	    {"BGM7.ogg", SoundManager::k_typeMusic | SoundManager::k_typeStreamedFile | SoundManager::k_typeOGG},
	    {"win1.wav", SoundManager::k_typeMusic | SoundManager::k_typeStreamedFile | SoundManager::k_typeWAV},
	    {"mem_sfx_clic.wav", SoundManager::k_typeMemory | SoundManager::k_typeWAV},
	    {"sfx_a.wav", SoundManager::k_typeStreamedFile | SoundManager::k_typeWAV},
	    {"note.swav", SoundManager::k_typeStreamedFile | SoundManager::k_typeADPCM},
	};
	for (const auto& row : rows)
	{
		// A file without a row gives -1, so the row is asserted before it is used to ask for a
		// type.
		const int soundId = sound->_getSoundId(id(row.name));
		ASSERT_GE(soundId, 0) << row.name;
		EXPECT_EQ(row.type, sound->_getSoundType(soundId)) << row.name;
	}
	// 16 tracks and 13 other sound files; not the text file, not the file in a sub-folder.
	EXPECT_EQ(29, sound->getNumberOfAllocatedSoundsData());
	EXPECT_EQ(-1, sound->_getSoundId(id("readme.txt")));
	EXPECT_EQ(-1, sound->_getSoundId(id("inner.wav")));
}

// Effect channels are handed out in request order, so the third sound sits on channel 2 and the
// second on channel 1. The test frees these two in different ways, by the sound ending and by a
// stop, and checks that the next request lands on the freed one.
TEST_F(SoundFolder, ASixthEffectIsRefusedAndAFinishedChannelIsReused)
{
	// The audio thread is held while the channels fill, so the short sound cannot end before all five play,
	// however slowly a loaded machine loads the files.
	SDL_LockAudio();
	for (const char* name : {"sfx_a.wav", "sfx_b.wav", "sfx_short.wav", "sfx_c.wav", "sfx_d.wav"})
		EXPECT_EQ(0, play(name)) << name;
	EXPECT_EQ(2, channelOf("sfx_short.wav"));
	EXPECT_EQ(-1, play("sfx_e.wav")) << "every channel is busy";
	// The lock must be given back before the wait: while it is held the mixer mixes nothing, the
	// short sound could not end and waitFor would run out.
	SDL_UnlockAudio();

	ASSERT_TRUE(waitFor([&] { return !playing("sfx_short.wav"); })) << "the mixer ends the short sound by itself";
	EXPECT_EQ(0, play("sfx_e.wav"));
	EXPECT_EQ(2, channelOf("sfx_e.wav"));

	// The other sounds last ten seconds, so after this stop channel 1 is the one that is free.
	sound->stop(id("sfx_b.wav"), 0);
	EXPECT_FALSE(playing("sfx_b.wav"));
	EXPECT_EQ(0, play("sfx_f.wav"));
	EXPECT_EQ(1, channelOf("sfx_f.wav"));
}

// A repeated request is refused with -1 as long as the sound holds its place. Pausing does not
// give the place up, which is why Resume can bring the sound back without a new play. Effects and
// the music stream keep the same rule.
TEST_F(SoundFolder, ASoundAlreadyLoadedIsNotStartedAgain)
{
	ASSERT_EQ(0, play("sfx_a.wav"));
	EXPECT_EQ(-1, play("sfx_a.wav"));
	sound->Pause(id("sfx_a.wav"));
	EXPECT_FALSE(playing("sfx_a.wav"));
	EXPECT_EQ(-1, play("sfx_a.wav")) << "a paused sound is still loaded";
	sound->Resume(id("sfx_a.wav"));
	EXPECT_TRUE(playing("sfx_a.wav"));

	ASSERT_EQ(0, play("BGM3.ogg"));
	EXPECT_EQ(-1, play("BGM3.ogg"));
	EXPECT_EQ(1, Mix_PlayingMusic());
}

TEST_F(SoundFolder, VolumesReachTheMixerInTwelfths)
{
	const struct
	{
		const char* name;
		float volume;
		int mixer;
	} cases[] = {
	    {"sfx_a.wav", 1.0f, 96},  // 1.0 x the effect factor 0.8
	    {"sfx_b.wav", 0.05f, 12}, // 0.04
	    {"sfx_c.wav", 1.5f, 0}, // 1.2: past the tenths, silence
	    {"win2.wav", 0.1f, 96},   // a jingle sounds at the music factor 0.8
	};
	for (const auto& c : cases)
	{
		// The jingle takes an effect channel like the three effects, so the four sounds of the
		// table fit on the five channels together. Its own play volume of 0.1 has no effect.
		ASSERT_EQ(0, play(c.name, false, c.volume)) << c.name;
		const int channel = channelOf(c.name);
		ASSERT_GE(channel, 0) << c.name;
		// A volume of -1 asks the mixer for the present value and changes nothing.
		EXPECT_EQ(c.mixer, Mix_VolumeChunk(Mix_GetChunk(channel), -1)) << c.name;
	}
	ASSERT_EQ(0, play("BGM1.ogg"));
	EXPECT_EQ(96, Mix_VolumeMusic(-1));

	// The new factor replaces the volume the sound was played at: sfx_b was started at 0.05, yet
	// it goes to 0.5, which is 5 x 12 = 60.
	sound->setSfxVolume(0.5f);
	EXPECT_EQ(60, Mix_VolumeChunk(Mix_GetChunk(channelOf("sfx_b.wav")), -1));
	EXPECT_EQ(96, Mix_VolumeChunk(Mix_GetChunk(channelOf("win2.wav")), -1)) << "the jingle follows the music factor";
	sound->setMusicVolume(0.25f);
	EXPECT_EQ(36, Mix_VolumeMusic(-1));
	EXPECT_EQ(36, Mix_VolumeChunk(Mix_GetChunk(channelOf("win2.wav")), -1));
	// SetVolume takes its value as it stands, without the effect factor. That factor is 0.5 by
	// now, and 1.0 still gives 120, not 60.
	sound->SetVolume(id("sfx_a.wav"), 1.0f);
	EXPECT_EQ(120, Mix_VolumeChunk(Mix_GetChunk(channelOf("sfx_a.wav")), -1)) << "1.0 is the last tenth";
	sound->SetVolume(id("sfx_a.wav"), 2.0f);
	EXPECT_EQ(0, Mix_VolumeChunk(Mix_GetChunk(channelOf("sfx_a.wav")), -1)) << "above 1 silences the channel";
}

// A row neither path plays (a compressed wave) is named on the error stream and passes; an id without a row is
// refused.
TEST_F(SoundFolder, ASoundNeitherPathPlaysIsNamedAndPasses)
{
	// The capture starts before the first play and the whole text is compared at the end, so the
	// two refused requests must print nothing.
	testing::internal::CaptureStderr();
	// The return value 0 does not prove that something is heard: this play passes, and the next
	// line finds nothing playing.
	EXPECT_EQ(0, play("note.swav"));
	EXPECT_FALSE(sound->IsSoundPlaying(id("note.swav"), 0));
	// The text file has a resource id but no row, while the next call passes no valid resource id
	// at all. Both end in -1.
	EXPECT_EQ(-1, play("readme.txt"));
	EXPECT_EQ(-1, sound->playEx(-1, nullptr, false, 1.0f, 0, 1.0f, nullptr));
	EXPECT_EQ("Unable to play music file: note.swav \n", testing::internal::GetCapturedStderr());
}

TEST_F(SoundFolder, StopAllEffectsSparesTheMusicAndTheExceptedEffect)
{
	for (const char* name : {"BGM2.ogg", "sfx_a.wav", "mem_sfx_menu_pause.wav", "win2.wav"})
		ASSERT_EQ(0, play(name)) << name;
	// The exception is given without its extension here and still matches mem_sfx_menu_pause.wav.
	sound->StopAllSFX("mem_sfx_menu_pause", 0);
	EXPECT_FALSE(playing("sfx_a.wav"));
	EXPECT_TRUE(playing("mem_sfx_menu_pause.wav"));
	EXPECT_TRUE(playing("BGM2.ogg"));
	EXPECT_TRUE(playing("win2.wav")) << "the jingle is music";
	sound->StopAllSFX("", 0);
	EXPECT_FALSE(playing("mem_sfx_menu_pause.wav"));
	EXPECT_TRUE(playing("BGM2.ogg"));
	sound->stopAllSounds(0, true);
	EXPECT_FALSE(playing("BGM2.ogg"));
	EXPECT_FALSE(playing("win2.wav"));
	EXPECT_EQ(0, Mix_PlayingMusic());
}

// The manager's own answer and the mixer's state are both checked for the music, since the manager
// could report a pause that the mixer never got.
TEST_F(SoundFolder, PauseAllSparesTheNamedSoundAndResumeAllBringsTheRestBack)
{
	for (const char* name : {"BGM2.ogg", "sfx_a.wav", "mem_sfx_clic.wav"})
		ASSERT_EQ(0, play(name)) << name;
	sound->PauseAllSounds("mem_sfx_clic.wav");
	EXPECT_FALSE(playing("BGM2.ogg"));
	EXPECT_FALSE(playing("sfx_a.wav"));
	EXPECT_TRUE(playing("mem_sfx_clic.wav"));
	EXPECT_EQ(1, Mix_PausedMusic());
	sound->ResumeAllSounds(-1);
	EXPECT_TRUE(playing("BGM2.ogg"));
	EXPECT_TRUE(playing("sfx_a.wav"));
	EXPECT_EQ(0, Mix_PausedMusic());
}

// No music track is started in this test, so the true answers for BGM come from the panel's paused
// flag alone. That name is matched in either case, but sound file names are matched with case.
TEST_F(SoundFolder, BgmCountsAsPlayingWhileTheMusicPanelIsPaused)
{
	MusicPlayer panel(sound.get());
	Application::GetInstance().m_musicPlayer = &panel;
	EXPECT_FALSE(sound->IsSoundExtPlaying("BGM", 0));
	panel.m_isPaused = true;
	EXPECT_TRUE(sound->IsSoundExtPlaying("BGM", 0));
	EXPECT_TRUE(sound->IsSoundExtPlaying("bgm", 0));
	EXPECT_FALSE(sound->IsSoundExtPlaying("sfx_", 0));
	ASSERT_EQ(0, play("sfx_a.wav"));
	EXPECT_TRUE(sound->IsSoundExtPlaying("sfx_", 0));
	EXPECT_FALSE(sound->IsSoundExtPlaying("SFX_", 0)) << "file names compare with case";
}

// Turning the sound off stops what plays and refuses new requests, but the manager and its table
// stay: a second init on the same object is enough to play again.
TEST_F(SoundFolder, NothingPlaysBeforeInitOrAfterUnInit)
{
	ASSERT_EQ(0, play("sfx_a.wav"));
	sound->unInit();
	EXPECT_FALSE(SoundManager::m_isSoundInitialized);
	EXPECT_FALSE(playing("sfx_a.wav"));
	// The first effect went to channel 0, and the mixer is asked directly because the manager's
	// answer could come from its own flag.
	EXPECT_EQ(0, Mix_Playing(0)) << "unInit stopped the sound";
	EXPECT_EQ(-1, play("sfx_b.wav"));
	sound->init();
	EXPECT_EQ(0, play("sfx_b.wav"));
	EXPECT_TRUE(playing("sfx_b.wav"));
}

// The city's ambience and the children's voices are read once, when the manager is made; the other effects are
// read from their files at each play.
TEST_F(SoundFolder, PreloadedSoundsPlayFromMemoryAndTheOthersFromTheirFiles)
{
	namespace fs = std::filesystem;
	// The old manager goes first because the table and the preloaded sounds are made in the
	// constructor. A file added later needs a new map, a FileManager started again on it, and then
	// a new manager, in that order.
	sound.reset();
	fs::copy_file(app.path("sfx_a.wav"), app.path("sfx_kids_play.wav"));
	app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
	FileManager::Destroy();
	FileManager::Init();
	sound = std::make_unique<SoundManager>();
	sound->init();
	Application::GetInstance().m_soundManager = sound.get();
	// Both files are deleted after the manager was made, so a sound that still starts must come
	// from memory. The kids sound does, and sfx_b fails as its file is read at the play.
	fs::remove(app.path("sfx_kids_play.wav"));
	fs::remove(app.path("sfx_b.wav"));
	testing::internal::CaptureStderr();
	EXPECT_EQ(0, play("sfx_kids_play.wav"));
	EXPECT_TRUE(playing("sfx_kids_play.wav"));
	EXPECT_EQ(-1, play("sfx_b.wav"));
	EXPECT_EQ("Couldn't load chunk sfx_b.wav- :s\n", testing::internal::GetCapturedStderr());
}

// The state is set directly, so no recording is needed to get into playback. Play, stop, stop all
// and pause all are each tried, and the effect started before must outlast them. Back in the idle
// state requests work again.
TEST_F(SoundFolder, OutsideRequestsAreIgnoredWhileAReplayIsPlayedBack)
{
	ASSERT_EQ(0, play("sfx_a.wav"));
	ReplayManager replay;
	Application::GetInstance().m_replayManager = &replay;
	replay.m_state = ReplayManager::PLAYBACK;
	EXPECT_EQ(-1, play("sfx_b.wav"));
	sound->stop(id("sfx_a.wav"), 0);
	sound->stopAllSounds(0, true);
	sound->PauseAllSounds("");
	EXPECT_TRUE(playing("sfx_a.wav"));
	replay.m_state = ReplayManager::IDLE;
	EXPECT_EQ(0, play("sfx_b.wav"));
}

TEST(SoundManagerMixer, WithoutAWorkingAudioDriverTheMixerFallsBackToTheDummyDriverQuietly)
{
	TempAppFolder app;
	const ClosedMixer closed;
	// SDL knows no driver of this name, so its first attempt to open audio must fail.
	const EnvironmentVariable driver("SDL_AUDIODRIVER", "no_such_driver");
	CapturedOutput errors(CapturedOutput::Stderr);
	{
		// The inner block destroys the manager before the captured text is read, so a message
		// printed during its teardown would be caught as well.
		SoundManager sound;
		EXPECT_EQ(0, sound.getNumberOfAllocatedSoundsData()) << "no resource map: no rows";
		int frequency = 0;
		Uint16 format = 0;
		int channels = 0;
		// Mix_QuerySpec returns how many times the device has been opened, so 1 also proves that
		// no second opening is left over.
		EXPECT_EQ(1, Mix_QuerySpec(&frequency, &format, &channels));
		EXPECT_EQ(22050, frequency);
		EXPECT_EQ(2, channels);
	}
	EXPECT_EQ("", errors.text());
	// The fallback works through the environment: the manager replaced the variable while the
	// test's own setting was still in force.
	EXPECT_STREQ("dummy", std::getenv("SDL_AUDIODRIVER"));
}

TEST_F(SoundFolder, OnlineModePausesEverySoundButTheClick)
{
	for (const char* name : {"BGM2.ogg", "sfx_a.wav", "mem_sfx_clic.wav"})
		ASSERT_EQ(0, play(name)) << name;
	Application& game = Application::GetInstance();
	game.SetKestraState(true);
	EXPECT_FALSE(playing("BGM2.ogg"));
	EXPECT_FALSE(playing("sfx_a.wav"));
	EXPECT_TRUE(playing("mem_sfx_clic.wav"));
	// As the mixer plays them: the music and the effect held, the click's channel going on.
	EXPECT_EQ(1, Mix_PausedMusic());
	EXPECT_EQ(1, Mix_Paused(channelOf("sfx_a.wav")));
	const int click = channelOf("mem_sfx_clic.wav");
	ASSERT_GE(click, 0);
	EXPECT_EQ(0, Mix_Paused(click));
	// Mix_Playing also gives 1 for a paused channel, so it takes both this check and the one
	// before it to show that the click is sounding.
	EXPECT_EQ(1, Mix_Playing(click));
	game.SetKestraState(false);
	EXPECT_TRUE(playing("BGM2.ogg"));
	EXPECT_TRUE(playing("sfx_a.wav"));
}

// The focus lost and back (Pause, Resume): outside a run every sound plays on; in a run the sounds wait for the pause
// menu to resume them, and in online mode for its end.
TEST_F(SoundFolder, AfterAFocusLossTheSoundsOfARunOrOfOnlineModeStayPaused)
{
	// A device with the null video driver draws nothing, but it gives the application the scene
	// manager that Pause needs.
	zaz::DazizidoDevice* device = zaz::createDevice(zaz::video::EDT_NULL, zaz::core::dimension2d<zaz::s32>(320, 480), 16,
	                                                false, false, false, nullptr);
	ASSERT_NE(device, nullptr);
	Application& game = Application::GetInstance();
	game.m_zazDevice = device;
	const struct
	{
		const char* where;
		bool inRun, online, resumed;
	} cases[] = {
	    {"in the menus", false, false, true},
	    {"in a run", true, false, false},
	    {"online", false, true, false},
	};
	for (const auto& c : cases)
	{
		for (const char* name : {"BGM2.ogg", "sfx_a.wav"})
			ASSERT_EQ(0, play(name)) << name;
		game.m_bIsInGame = c.inRun;
		// The flag is set directly because SetKestraState would pause the sounds by itself and
		// hide what Pause does.
		game.m_isKestraState = c.online;
		game.Pause();
		EXPECT_FALSE(playing("BGM2.ogg")) << c.where;
		EXPECT_FALSE(playing("sfx_a.wav")) << c.where;
		game.Resume();
		EXPECT_EQ(playing("BGM2.ogg"), c.resumed) << c.where;
		EXPECT_EQ(playing("sfx_a.wav"), c.resumed) << c.where;
		// The sounds must be gone before the next round, as a sound that is still loaded, even
		// paused, refuses a new play.
		sound->stopAllSounds(0, true);
	}
	// The fixture's reset does not touch m_bIsInGame, so a value left here would reach later
	// tests.
	game.m_bIsInGame = game.m_isKestraState = game.m_bPauseRequested = false;
	WorldManager::DestroyInstance(); // the pause made it on the device's scene manager
	game.m_zazDevice = nullptr;
	device->drop();
}

// SDL's disk driver writes the mixer's output to a file: the effect reaches it on both sides at 96/128 of the file's
// own level, for as long as the file lasts.
TEST_F(SoundFolder, TheMixerOutputCarriesTheEffectAtItsVolume)
{
	// SDL reads the driver name when its audio part starts, so the manager and the audio subsystem
	// both go down before the variables change.
	sound.reset();
	SDL_QuitSubSystem(SDL_INIT_AUDIO);
	{
		const EnvironmentVariable driver("SDL_AUDIODRIVER", "disk");
		const EnvironmentVariable file("SDL_DISKAUDIOFILE", app.path("mixer.raw"));
		const EnvironmentVariable delay("SDL_DISKAUDIODELAY", "20");
		const CapturedOutput startLines(CapturedOutput::Stderr);
		sound = std::make_unique<SoundManager>();
		sound->init();
		ASSERT_EQ(0, play("sfx_short.wav"));
		ASSERT_TRUE(waitFor([&] { return !playing("sfx_short.wav"); }));
		// The manager is destroyed while the variables still hold, which closes the mixer before
		// its output file is read.
		sound.reset();
	}

	const int sourcePeak = std::atoi(pythonOutput("import wave, struct\n"
	                                              "w = wave.open(\"" + app.path("sfx_short.wav") + "\")\n"
	                                              "d = w.readframes(w.getnframes())\n"
	                                              "print(max(abs(v) for v in struct.unpack(\"<%dh\" % (len(d) // 2), d)))\n")
	                                     .c_str());
	const std::string mixed = app.read("mixer.raw");
	// The output is raw 16-bit samples without a header, two bytes each, with left and right in
	// turn. The loop therefore steps by two, and i / 2 is the number of the frame.
	std::vector<short> samples(mixed.size() / 2);
	std::memcpy(samples.data(), mixed.data(), samples.size() * 2);
	int peak = 0;
	// Start values for an empty result: first begins past the end and last at 0, so the first
	// sounding frame replaces both.
	size_t first = samples.size();
	size_t last = 0;
	for (size_t i = 0; i + 1 < samples.size(); i += 2)
	{
		ASSERT_EQ(samples[i], samples[i + 1]) << "both sides carry the mono effect";
		if (samples[i] != 0)
		{
			first = std::min(first, i / 2);
			last = i / 2;
		}
		peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
	}
	// A failed Python run would give 0, and silence would then match silence in the next check.
	// This line rules that out.
	ASSERT_GT(sourcePeak, 10000);
	// 96 / 128 is three quarters, so a source peak of 20000 should come out near 15000, give or
	// take 200.
	EXPECT_NEAR(sourcePeak * 96.0 / 128.0, peak, sourcePeak * 0.01);
	// The file and the mixer both run at 22050 Hz, so the frame count is kept. The margin of 30
	// covers silent samples at the ends of the sine.
	EXPECT_NEAR(2205.0, static_cast<double>(last - first + 1), 30.0) << "0.1 s at 22050 Hz";
}

// The table looks at the root folder's first 900 resources, whatever the folder holds past them.
TEST(SoundManagerTable, ARootFolderOfMoreThanNineHundredFilesGetsRowsForItsFirstNineHundred)
{
	TempAppFolder app;
	fixtures::ResourceMapWriter map;
	// The entries exist in the map alone, without files on disk, because the table is built from
	// names. Numbers start at 0, so s899.wav is the 900th entry and has the last row.
	for (int i = 0; i < 1000; ++i)
		map.add({"s" + std::to_string(i) + "_wav", "s" + std::to_string(i) + ".wav", 0, 0, {}});
	app.write(FileManager::MAPPING_FILE, map.bytes());
	FileManager::Init();
	{
		// The block ends the manager before FileManager is destroyed, the same order as in the
		// fixture's TearDown.
		SoundManager sound;
		EXPECT_EQ(900, sound.getNumberOfAllocatedSoundsData());
		EXPECT_EQ(899, sound._getSoundId(FileManager::GetId("s899.wav")));
		EXPECT_EQ(-1, sound._getSoundId(FileManager::GetId("s900.wav")));
		EXPECT_EQ(-1, sound._getSoundId(FileManager::GetId("s999.wav")));
	}
	FileManager::Destroy();
}
