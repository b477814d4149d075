// SoundManager: the mixer, the sound table, playing, stopping, pausing, resuming and volumes.
#include "audio/SoundManager.h"

#include "audio/AudioLock.h"
#include "audio/CSound.h"
#include "audio/IMusicPanel.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundChannels.h"
#include "core/AppPath.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "replay/ReplayManager.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

// Turns requests by resource id into mixer calls. The constructor opens the mixer, resets the
// channel records and builds a table whose row number is the sound id. A play, stop or pause
// request is dropped before init() and during replay playback; otherwise its row is looked up, the
// music stream or an effect channel is driven, and a replay command is queued. The records in
// SoundChannels are shared with the mixer's audio thread, so this code reads and writes them under
// AudioLock.
bool SoundManager::m_isSoundInitialized = false;
const char* const SoundManager::JINGLES[4] = {"lose.wav", "win1.wav", "win2.wav", "win3.wav"};

namespace
{
const int MixerRate = 22050;
const int MixerChannels = 2;
// At 22050 Hz a buffer of 1024 sample frames lasts about 46 ms.
const int MixerBufferSamples = 1024;

const char* const ClickSound = "mem_sfx_clic.wav";
const int ClickSimultaneous = 3;
//! The root folder's resources the sound table looks at; a map must not hold more there.
const int MaxRootFiles = 900;
//! Sounds kept in memory for the whole run.
const char* const PreloadedParts[] = {"sfx_ambiance_city", "sfx_kids"};

// Null text contains nothing, while an empty part is found in any other text, because strstr
// matches it at the first character.
bool contains(const char* text, const char* part)
{
	return text && std::strstr(text, part) != nullptr;
}

// The whole name must match, case included: "win1.wav" is a jingle, "Win1.wav" is not.
bool isJingle(const char* name)
{
	const auto& jingles = SoundManager::JINGLES;
	return std::any_of(std::begin(jingles), std::end(jingles), [name](const char* j) { return !std::strcmp(name, j); });
}

//! The text from the last '.', "" without one.
const char* extensionOf(const char* name)
{
	const char* dot = std::strrchr(name, '.');
	return dot ? dot : "";
}

// The click test compares only the beginning of the name and comes first, so it wins over the
// others. For "win1.wav" the result is k_typeMusic | k_typeStreamedFile, 0x400002; buildSoundTable
// then adds the wave bit, giving 0x440002.
int typeOf(const char* name)
{
	if (!std::strncmp(name, ClickSound, std::strlen(ClickSound)))
		return SoundManager::k_typeMemory;
	if (!std::strncmp(name, "BGM", 3) || isJingle(name))
		return SoundManager::k_typeMusic | SoundManager::k_typeStreamedFile;
	return SoundManager::k_typeStreamedFile;
}

//! The type bit of a sound file's extension; 0 for a file that is no sound.
int extensionType(const char* name)
{
	// Only the text after the last dot counts, and case matters: "a.ogg.bak" and "a.WAV" both give
	// 0 and so get no row.
	const char* extension = extensionOf(name);
	if (!std::strcmp(extension, ".swav"))
		return SoundManager::k_typeADPCM;
	if (!std::strcmp(extension, ".wav"))
		return SoundManager::k_typeWAV;
	if (!std::strcmp(extension, ".ogg"))
		return SoundManager::k_typeOGG;
	return 0;
}

// Takes ownership of the buffer GetCurrentPath returns and frees it with delete[]. Callers use the
// temporary inside a single load call, so the path lives until that call has returned and must not
// be kept.
std::unique_ptr<char[]> appFilePath(const char* name)
{
	return std::unique_ptr<char[]>(GetCurrentPath(name));
}
} // namespace

// --- Life -------------------------------------------------------------------------------------------------------

SoundManager* SoundManager::getInstance()
{
	static SoundManager instance;
	return &instance;
}

SoundManager::SoundManager()
{
	ClearReplayCmds();
	// The mixer comes before the table, because preload loads chunks only when openMixer has set
	// m_mixerOpen.
	openMixer();
	SoundChannels::reset();
	buildSoundTable();
}

SoundManager::~SoundManager()
{
	// Running plays are halted before the preloaded chunks are freed below, so that no channel
	// still reads from them. With no rows nothing can have been started.
	if (m_numSounds > 0)
		unInit();
	for (std::deque<CSound*>& sounds : m_sounds)
		for (CSound* sound : sounds)
			delete sound;
	SoundChannels::releaseFinished();
	for (Mix_Chunk*& chunk : m_memorySounds)
	{
		if (chunk)
			Mix_FreeChunk(chunk);
		chunk = nullptr;
	}
	if (m_mixerOpen)
		Mix_CloseAudio();
}

// Without a sound card SDL finds no audio driver; the game then plays silently through SDL's dummy driver rather
// than without a mixer.
void SoundManager::openMixer()
{
	m_mixerOpen = Mix_OpenAudio(MixerRate, AUDIO_S16LSB, MixerChannels, MixerBufferSamples) == 0;
	const char* driver = std::getenv("SDL_AUDIODRIVER");
	if (!m_mixerOpen && !(driver && !std::strcmp(driver, "dummy")))
	{
		// SDL reads SDL_AUDIODRIVER when its audio subsystem starts, so the subsystem is shut down
		// and started again around the change. When the variable already says "dummy", this is
		// skipped, as the retry would only repeat the failed attempt.
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
		setenv("SDL_AUDIODRIVER", "dummy", 1);
		m_mixerOpen = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
		              Mix_OpenAudio(MixerRate, AUDIO_S16LSB, MixerChannels, MixerBufferSamples) == 0;
	}
	if (!m_mixerOpen)
		std::fprintf(stderr, "****could not open audio device: %s\n", SDL_GetError());
	// Channel numbers double as indexes into SoundChannels::soundChannels. Both classes define
	// their own EFFECT_CHANNELS, and the two values must stay equal.
	Mix_AllocateChannels(EFFECT_CHANNELS);
}

// Every sound file among the root folder's first 900 resources gets a row, in resource-map order.
void SoundManager::buildSoundTable()
{
	const FileManager* files = FileManager::s_mgr;
	m_numFiles = files ? files->_GetResIdsFromDvdFolder("", nullptr, 0) : 0;
	std::vector<int> ids(MaxRootFiles);
	// The second call fills the list and its return value becomes the list's size. Without a file
	// manager the list is empty and the table gets no rows.
	ids.resize(files ? files->_GetResIdsFromDvdFolder("", ids.data(), MaxRootFiles) : 0);
	m_firstSoundResId = ids.empty() ? -1 : ids.front();

	for (int resId : ids)
	{
		const char* name = FileManager::GetName(resId);
		if (!name)
			continue;
		// Preloading goes by a part of the name alone and runs before the extension test, so a
		// name may be preloaded without getting a row.
		if (std::any_of(std::begin(PreloadedParts), std::end(PreloadedParts),
		                [name](const char* part) { return contains(name, part); }))
			preload(name);
		const int extension = extensionType(name);
		if (!extension)
			continue;
		// The three vectors grow together, so one index addresses the same sound in each. That
		// index is written into replays: changing the order of rows makes recorded ids point at
		// other sounds.
		m_soundResIds.push_back(resId);
		m_soundsTypes.push_back(typeOf(name) | extension);
		m_soundsNumSimultaneous.push_back(typeOf(name) == k_typeMemory ? ClickSimultaneous : 1);
	}
	m_numSounds = static_cast<int>(m_soundResIds.size());
	m_bAddReplayCmd.assign(m_numSounds, false);
	m_sounds.assign(m_numSounds, std::deque<CSound*>());
}

// Slot 0 means "not preloaded", so the index is raised before it is used and the first chunk lands
// in slot 1. The lookup with [] also enters a new name with 0. A failed load leaves that 0, and
// playEffect then reads the sound from its file.
void SoundManager::preload(const char* name)
{
	// Intended: crash: a forty-sixth preloaded name wrote past the slots; it is played from its file instead.
	if (m_SoundMemorylist[name] != 0 || m_soundMemoryIndex >= MAX_PRELOADED)
		return;
	Mix_Chunk* chunk = m_mixerOpen ? Mix_LoadWAV(appFilePath(name).get()) : nullptr;
	if (!chunk)
	{
		m_SoundMemorylist[name] = 0;
		return;
	}
	m_memorySounds[++m_soundMemoryIndex] = chunk;
	m_SoundMemorylist[name] = m_soundMemoryIndex;
}

// Only opens the gate for requests; the mixer and the table exist since construction. The static
// flag is kept equal to the k_soundInitialized bit.
void SoundManager::init()
{
	if (isInitialized())
		return;
	m_flags |= k_soundInitialized;
	m_isSoundInitialized = true;
}

void SoundManager::unInit()
{
	if (!isInitialized())
		return;
	// Must run while the flag is still set, since stopAllSounds refuses otherwise. It also records
	// the STOPALL; the direct call that follows then finds the records free and does nothing more.
	stopAllSounds(0, true);
	// Intended: wrong result: the channels end here as well, since stopAllSounds ignores requests while a replay plays
	// back, and a sound turned off must not play on.
	endEverything();
	for (std::deque<CSound*>& sounds : m_sounds)
	{
		for (CSound* sound : sounds)
			delete sound;
		sounds.clear();
	}
	m_flags &= ~k_soundInitialized;
	m_isSoundInitialized = false;
}

void SoundManager::toggleSound()
{
	if (isInitialized())
		unInit();
	else
		init();
}

// --- Table -------------------------------------------------------------------------------------------------------

int SoundManager::_getSoundId(int resId) const
{
	// The distance from the start is the sound id: with resource ids 40, 41, 57 in the table, 57
	// gives 2 and 50 gives -1.
	const auto row = std::find(m_soundResIds.begin(), m_soundResIds.end(), resId);
	return row == m_soundResIds.end() ? -1 : static_cast<int>(row - m_soundResIds.begin());
}

const char* SoundManager::fileNameOf(int soundId) const
{
	const char* name = isRow(soundId) ? FileManager::GetName(m_soundResIds[soundId]) : nullptr;
	return name ? name : "";
}

ReplayManager* SoundManager::replayManager()
{
	return Application::GetInstance().m_replayManager;
}

MusicPlayer* SoundManager::musicPlayer()
{
	return Application::GetInstance().m_musicPlayer;
}

bool SoundManager::isReplayPlaying()
{
	// Without a replay manager the answer is false and requests go through.
	const ReplayManager* replay = replayManager();
	return replay && replay->m_state == ReplayManager::PLAYBACK;
}

const char* SoundManager::testNextSounds()
{
	if (m_numSounds <= 0)
		return "";
	// The row is taken before the index moves on and wraps: three rows are tried as 0, 1, 2, 0.
	// The name is returned even when playEx refuses the sound.
	const int row = m_testIdx;
	m_testIdx = (m_testIdx + 1) % m_numSounds;
	playEx(m_soundResIds[row], nullptr, false, 1.0f, 0, 1.0f, nullptr);
	return fileNameOf(row);
}

// --- Playing -------------------------------------------------------------------------------------------------------

int SoundManager::playEx(int resId, const zaz::core::vector3df*, bool loop, float volume, int fadeTime, float,
                         void (*)())
{
	// The refusals come before any change to the mixer, and a refused call records nothing.
	if (resId == -1 || isReplayPlaying() || !isInitialized())
		return -1;
	const int soundId = _getSoundId(resId);
	if (soundId < 0)
		return -1;
	// Frees what ended by itself before playMusic or playEffect can fill those records again.
	SoundChannels::releaseFinished();
	// A paused sound still counts as loaded, so it has to be resumed or stopped first; playing it
	// again is refused.
	if (isLoaded(soundId))
		return -1;

	const char* name = fileNameOf(soundId);
	int started;
	float recordedVolume;
	// "BGM_a.ogg" goes to the music stream, while "BGM_a.wav" and "win1.wav" take an effect
	// channel despite their music type. An Ogg file without "BGM" and a ".swav" file match neither
	// test, as ".swav" does not contain ".wav".
	if (isMusicRow(soundId) && contains(name, "BGM") && contains(name, ".ogg"))
	{
		// With a request of 0.5 and a music volume of 0.8 the product is 0.4, which getVolumeRange
		// turns into 48.
		recordedVolume = volume * m_musicVolume;
		started = playMusic(soundId, name, loop, recordedVolume);
	}
	else if (contains(name, ".wav"))
	{
		recordedVolume = volume * m_sfxVolume;
		started = playEffect(soundId, resId, name, loop, recordedVolume);
	}
	else
	{
		// Neither a streamed background track nor a wave: the file is named and the call passes (nothing recorded).
		std::fprintf(stderr, "Unable to play music file: %s \n", name);
		return 0;
	}
	if (started != 0)
		return -1;
	// Reached only after a successful start, so a replay does not ask for a sound that the run
	// failed to play.
	AddReplayCmd(SReplayData::PLAY, soundId, loop, recordedVolume, fadeTime);
	return 0;
}

// A music-type row is compared with the music stream only, so a jingle may start while it already plays.
bool SoundManager::isLoaded(int soundId) const
{
	AudioLock lock;
	if (isMusicRow(soundId))
		return SoundChannels::musicChannel.idx == soundId && SoundChannels::musicChannel.music;
	return std::any_of(std::begin(SoundChannels::soundChannels), std::end(SoundChannels::soundChannels),
	                   [soundId](const soundChannel& c) { return c.idx == soundId && c.chunk; });
}

int SoundManager::playMusic(int soundId, const char* name, bool loop, float volume)
{
	// There is a single music stream, so the old track goes first. If the new file then fails to
	// load, the stream stays silent.
	SoundChannels::endMusic();
	Mix_Music* track = Mix_LoadMUS(appFilePath(name).get());
	if (!track)
	{
		std::fprintf(stderr, "Couldn't load music %s\n", name);
		return -1;
	}
	// Held until the record is filled, so that musicDone cannot run between the start and the
	// record and miss the track.
	AudioLock lock;
	Mix_VolumeMusic(getVolumeRange(volume));
	// A loop count of -1 repeats until halted; 0 plays the track through once.
	const int result = Mix_PlayMusic(track, loop ? -1 : 0);
	if (result == -1)
	{
		std::fprintf(stderr, "Unable to play music file: %s\n", name);
		// The record does not own the track yet, so it has to be freed here.
		Mix_FreeMusic(track);
		return result;
	}
	mChannel& record = SoundChannels::musicChannel;
	record.music = track;
	record.idx = soundId;
	record.loop = loop;
	record.isPaused = false;
	return 0;
}

int SoundManager::playEffect(int soundId, int resId, const char* name, bool loop, float volume)
{
	int channel = -1;
	{
		// The lock can be dropped after the search, because the callbacks free records but do not
		// fill them: the channel found stays free. Loading the file below then does not hold up
		// the mixer.
		AudioLock lock;
		for (int i = 0; i < EFFECT_CHANNELS && channel < 0; ++i)
			if (SoundChannels::soundChannels[i].idx == -1)
				channel = i;
	}
	// With all five channels busy the new sound is refused; a running one is not displaced.
	if (channel < 0)
		return -1;
	// find is used rather than [], so asking for a name that was not preloaded adds no entry.
	const auto preloaded = m_SoundMemorylist.find(name);
	const bool fromMemory = preloaded != m_SoundMemorylist.end() && preloaded->second > 0;
	Mix_Chunk* chunk = fromMemory ? m_memorySounds[preloaded->second] : Mix_LoadWAV(appFilePath(name).get());
	if (!chunk)
	{
		std::fprintf(stderr, "Couldn't load chunk %s- :s\n", name);
		return -1;
	}
	// The volume belongs to the chunk, so a preloaded chunk still carries the one from its last
	// play and needs it set each time. Jingles take the music volume in place of the requested
	// one.
	Mix_VolumeChunk(chunk, getVolumeRange(isJingle(name) ? m_musicVolume : volume));

	// The channel may end at once; its callback must then find the record already filled.
	AudioLock lock;
	if (Mix_PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) == -1)
	{
		std::fprintf(stderr, "Unable to play chunk file: %s \n", name);
		if (!fromMemory)
			Mix_FreeChunk(chunk);
		return -1;
	}
	soundChannel& record = SoundChannels::soundChannels[channel];
	record.chunk = chunk;
	record.idx = soundId;
	// Decides who frees the chunk: one loaded for this play goes with it, a preloaded one stays
	// until the manager is destroyed.
	record.freeChunk = !fromMemory;
	record.isPaused = false;
	record.resId = resId;
	return 0;
}

// --- Stopping ------------------------------------------------------------------------------------------------------

bool SoundManager::stopRow(int soundId)
{
	{
		// Held from the match to the end of the play, so the track cannot finish in between.
		// endMusic takes the lock again, so AudioLock must allow nesting on one thread.
		AudioLock lock;
		if (SoundChannels::musicChannel.idx == soundId)
		{
			SoundChannels::endMusic();
			return true;
		}
	}
	for (int channel = 0; channel < EFFECT_CHANNELS; ++channel)
	{
		AudioLock lock;
		const soundChannel& record = SoundChannels::soundChannels[channel];
		if (record.idx == soundId && record.chunk)
		{
			SoundChannels::endEffect(channel);
			return true;
		}
	}
	return false;
}

// Intended: wrong result: stop records a STOP command, so a replay silences the sound where the run did instead of letting it play on.
// Only a row that was playing records its STOP, so that stopping by name does not fill the frame's commands.
void SoundManager::stop(int resId, int fadeOut)
{
	if (resId == -1 || isReplayPlaying() || !isInitialized())
		return;
	const int soundId = _getSoundId(resId);
	if (soundId >= 0 && stopRow(soundId))
		AddReplayCmd(SReplayData::STOP, soundId, false, 0.0f, fadeOut);
}

void SoundManager::endEverything()
{
	SoundChannels::endMusic();
	for (int channel = 0; channel < EFFECT_CHANNELS; ++channel)
		SoundChannels::endEffect(channel);
}

void SoundManager::stopAllSounds(int fadeOut, bool)
{
	if (isReplayPlaying() || !isInitialized())
		return;
	// Recorded even when nothing plays, unlike the STOP of a single sound.
	AddReplayCmd(SReplayData::STOPALL, 0, false, 0.0f, fadeOut);
	endEverything();
}

void SoundManager::stopSoundsExtentions(const char* text, int fadeOut)
{
	if (!text || isReplayPlaying())
		return;
	// Goes through stop for each match, so every sound silenced records its own STOP, and the test
	// for init() is made there. An empty text matches every row.
	for (int row = 0; row < m_numSounds; ++row)
		if (contains(fileNameOf(row), text))
			stop(m_soundResIds[row], fadeOut);
}

void SoundManager::StopAllSFX(const char* exceptText, int fadeOut)
{
	if (!exceptText || isReplayPlaying())
		return;
	// The empty text needs its own test: strstr finds it in every name, so without that test every
	// effect would be spared. Jingles are music rows and play on.
	for (int row = 0; row < m_numSounds; ++row)
		if (!isMusicRow(row) && (!*exceptText || !contains(fileNameOf(row), exceptText)))
			stop(m_soundResIds[row], fadeOut);
}

// --- Pausing and resuming --------------------------------------------------------------------------------------------

void SoundManager::pauseRow(int soundId)
{
	AudioLock lock;
	mChannel& music = SoundChannels::musicChannel;
	if (music.music && music.idx == soundId)
	{
		Mix_PauseMusic();
		music.isPaused = true;
		return;
	}
	// Jingles are reached here as well, since they sit on effect channels although their rows are
	// of music type.
	for (int channel = 0; channel < EFFECT_CHANNELS; ++channel)
	{
		soundChannel& record = SoundChannels::soundChannels[channel];
		if (record.idx == soundId && record.chunk)
		{
			Mix_Pause(channel);
			record.isPaused = true;
		}
	}
}

// Does nothing for a row that is idle or not paused, which lets ResumeAllSounds call it for row
// after row without checking first.
void SoundManager::resumeRow(int soundId)
{
	AudioLock lock;
	mChannel& music = SoundChannels::musicChannel;
	if (music.music && music.idx == soundId)
	{
		if (music.isPaused)
			Mix_ResumeMusic();
		music.isPaused = false;
		return;
	}
	for (int channel = 0; channel < EFFECT_CHANNELS; ++channel)
	{
		soundChannel& record = SoundChannels::soundChannels[channel];
		if (record.idx == soundId && record.chunk && record.isPaused)
		{
			Mix_Resume(channel);
			record.isPaused = false;
		}
	}
}

void SoundManager::Pause(int resId)
{
	if (isReplayPlaying() || !isInitialized())
		return;
	const int soundId = _getSoundId(resId);
	if (soundId < 0)
		return;
	// Recorded whether or not the sound is playing, so repeated calls each queue a command.
	AddReplayCmd(SReplayData::PAUSE, soundId, false, 0.0f, 0);
	pauseRow(soundId);
}

void SoundManager::Resume(int resId)
{
	if (isReplayPlaying() || !isInitialized())
		return;
	const int soundId = _getSoundId(resId);
	if (soundId < 0)
		return;
	AddReplayCmd(SReplayData::RESUME, soundId, false, 0.0f, 0);
	resumeRow(soundId);
}

void SoundManager::PauseAllSounds(const char* exceptName)
{
	if (isReplayPlaying() || !isInitialized())
		return;
	m_flags |= k_allPaused;
	AddReplayCmd(SReplayData::PAUSEALL, 0, false, 0.0f, 0);
	const int except = exceptName && *exceptName ? FileManager::GetId(exceptName) : -1;
	// Calls pauseRow rather than Pause, so the replay gets the one PAUSEALL above and not a PAUSE
	// for each sound.
	for (int row = 0; row < m_numSounds; ++row)
		if (m_soundResIds[row] != except && IsSoundPlaying(m_soundResIds[row], 0))
			pauseRow(row);
}

void SoundManager::ResumeAllSounds(int exceptResId)
{
	if (isReplayPlaying())
		return;
	if (isInitialized())
	{
		m_flags &= ~k_allPaused;
		AddReplayCmd(SReplayData::RESUMEALL, 0, false, 0.0f, 0);
		// The exception comes as a resource id but the loop counts rows, so it is converted first;
		// -1 equals no row.
		const int except = exceptResId == -1 ? -1 : _getSoundId(exceptResId);
		for (int row = 0; row < m_numSounds; ++row)
		{
			// While music is disabled its rows stay paused, jingles included.
			if (row == except || ((m_flags & k_musicDisabled) && isMusicRow(row)))
				continue;
			resumeRow(row);
		}
	}
	// Comes last, because the loop above may just have resumed the track that the panel holds
	// paused.
	keepMusicPanelPause();
}

void SoundManager::keepMusicPanelPause()
{
	MusicPlayer* player = musicPlayer();
	if (Application::s_gameMusicUsed && player && player->isMusicPaused())
		player->pause(true);
}

// A paused sound counts as not playing here, whereas isLoaded still reports it.
bool SoundManager::IsSoundPlaying(int resId, int)
{
	if (resId < 0 || !isInitialized())
		return false;
	const int soundId = _getSoundId(resId);
	if (soundId < 0)
		return false;
	AudioLock lock;
	const mChannel& music = SoundChannels::musicChannel;
	if (music.idx == soundId && music.music && !music.isPaused)
		return true;
	return std::any_of(std::begin(SoundChannels::soundChannels), std::end(SoundChannels::soundChannels),
	                   [soundId](const soundChannel& c) { return c.idx == soundId && c.chunk && !c.isPaused; });
}

bool SoundManager::IsSoundExtPlaying(const char* text, int)
{
	if (!text)
		return false;
	const MusicPlayer* player = musicPlayer();
	// The panel's pause is reported only when the whole text is "bgm" in any case; the row search
	// below looks for a part of the name and minds case.
	if (!strcasecmp(text, "bgm") && player && player->isMusicPaused())
		return true;
	for (int row = 0; row < m_numSounds; ++row)
		if (contains(fileNameOf(row), text) && IsSoundPlaying(m_soundResIds[row], 0))
			return true;
	return false;
}

// --- Volumes ---------------------------------------------------------------------------------------------------------

int SoundManager::getVolumeRange(float volume)
{
	const int MixerStep = 12;
	const int Tenths = 10;
	// Written as a negation so that NaN gives silence too.
	if (!(volume > 0.0f))
		return 0;
	// Rounds up to the next tenth: 0.25 passes 0.1 and 0.2, stops at n = 3 and gives 36. A volume
	// of 1 gives 120, a little under the mixer's maximum of 128.
	for (int n = 1; n <= Tenths; ++n)
		if (volume <= static_cast<float>(n) * 0.1f)
			return MixerStep * n;
	return 0; // above 1: silence, as the tenths end there
}

void SoundManager::setSfxVolume(float volume)
{
	m_sfxVolume = std::clamp(volume, 0.0f, 1.0f);
	AudioLock lock;
	// Jingles are left out because they follow the music volume. The factor passed to playEx is
	// not kept in the record, so a running effect takes the new volume as it is.
	for (const soundChannel& record : SoundChannels::soundChannels)
		if (record.idx != -1 && record.chunk && !isMusicRow(record.idx))
			Mix_VolumeChunk(record.chunk, getVolumeRange(m_sfxVolume));
}

void SoundManager::setMusicVolume(float volume)
{
	// Stored before the test below, so a volume chosen while sound is off applies to music started
	// later.
	m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
	if (!isInitialized())
		return;
	AudioLock lock;
	const mChannel& music = SoundChannels::musicChannel;
	if (music.idx != -1 && music.music && isMusicRow(music.idx))
		Mix_VolumeMusic(getVolumeRange(m_musicVolume));
	// Reaches the music rows on effect channels, such as the jingles, which Mix_VolumeMusic does
	// not touch.
	for (const soundChannel& record : SoundChannels::soundChannels)
		if (record.idx != -1 && record.chunk && isMusicRow(record.idx))
			Mix_VolumeChunk(record.chunk, getVolumeRange(m_musicVolume));
}

void SoundManager::setVolume(int resId, int, float volume)
{
	const int soundId = _getSoundId(resId);
	if (!isInitialized() || soundId < 0)
		return;
	AudioLock lock;
	if (SoundChannels::musicChannel.idx == soundId && SoundChannels::musicChannel.music)
		Mix_VolumeMusic(getVolumeRange(m_musicVolume));
	// Nothing is stored for the row: the volume lasts for this play, and playEffect sets it anew
	// for the next.
	for (const soundChannel& record : SoundChannels::soundChannels)
		if (record.idx == soundId && record.chunk)
			Mix_VolumeChunk(record.chunk, getVolumeRange(volume));
}

void SoundManager::disableMusic()
{
	if (m_flags & k_musicDisabled)
		return;
	if (IMusicPanel::s_hud && Application::s_gameMusicUsed)
		IMusicPanel::s_hud->disableMusicPlayer();
	// Set after the panel has been told, so whatever the panel does in that call still sees music
	// enabled. The flag makes a second call do nothing and keeps ResumeAllSounds from waking music
	// rows.
	m_flags |= k_musicDisabled;
}

void SoundManager::enableMusic()
{
	if (!(m_flags & k_musicDisabled))
		return;
	if (IMusicPanel::s_hud)
		IMusicPanel::s_hud->enableMusicPlayer();
	// Cleared last, so the panel's call above still runs with music marked as disabled.
	m_flags &= ~k_musicDisabled;
}
