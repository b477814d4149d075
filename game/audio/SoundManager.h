// SoundManager: all game audio through the mixer: effects and music by resource id, volumes, background music
// and the sound commands it records into replays.
#ifndef GAME_AUDIO_SOUND_MANAGER_H
#define GAME_AUDIO_SOUND_MANAGER_H

#include "core/IUpdatable.h"
#include "replay/IReplayable.h"
#include "script/ISoundManager.h"

#include "vector3d.h"
#include "zazTypes.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
class CSound;
class MusicPlayer;
class ReplayManager;

//! One row per sound file directly in the resource map's root folder (".wav", ".ogg", ".swav"); the row's
//! position is the sound id that replay commands carry. "BGM" Ogg tracks play on the mixer's music stream,
//! ".wav" files on one of five effect channels; nothing plays before init(), and while a replay is played back
//! every outside request is ignored and the replay's own commands are performed instead.
class SoundManager : public IUpdatable, public IReplayable, public ISoundManager
{
public:
	//! Type bits of a row; playback consults only k_typeMusic.
	enum ESoundType
	{
		k_typeMemory = 1,
		k_typeStreamedFile = 2,
		k_typeMPC = 0x10000,
		k_typeADPCM = 0x20000,
		k_typeWAV = 0x40000,
		k_typeOGG = 0x80000,
		k_typePreloadData = 0x100000,
		k_typeKeepDataLoaded = 0x200000,
		k_typeMusic = 0x400000
	};
	//! Manager flags; only k_soundInitialized, k_allPaused and k_musicDisabled are used.
	enum
	{
		k_playingRadio = 1,
		k_soundInitialized = 2,
		k_inCutscene = 16,
		k_playUserMedia = 32,
		k_premadeRadioPaused = 64,
		k_allPaused = 128,
		k_musicDisabled = 256,
		k_contextDisabled = 512,
		k_impendingInterrupt = 1024
	};

	//! One recorded sound command; 6 bytes in a replay frame.
	struct SReplayData
	{
		enum EReplayAudioCmd
		{
			NONE = 0,
			PLAY = 1,
			PAUSE = 2,
			PAUSEALL = 3,
			RESUME = 4,
			RESUMEALL = 5,
			STOP = 6,
			STOPALL = 7,
			STOPEXT = 8,
			PLAYING = 9
		};
		static constexpr int BYTES = 6;

		zaz::u16 fadeTime = 0; // milliseconds
		zaz::u16 soundId = 0;  // 12 bits
		zaz::u8 audioCmd = 0;  // 4 bits
		zaz::u8 volume = 0;    // 7 bits: the volume factor x 127
		bool loop = false;

		//! fadeTime (16 bits LE), soundId | audioCmd << 12 (16 bits LE), volume | loop << 7, 0.
		void ToBytes(zaz::u8* out) const;
		void FromBytes(const zaz::u8* in);
		//! Performs the command on the manager, with the replay manager paused so that it gets through.
		void Execute(SoundManager& manager) const;
	};
	static constexpr int MAX_REPLAY_CMDS = 8;
	static constexpr int EFFECT_CHANNELS = 5;
	//! Preloaded sounds take slots 1 to this.
	static constexpr int MAX_PRELOADED = 45;
	//! The win and lose jingles: music-type rows that play on an effect channel at the music volume.
	static const char* const JINGLES[4];

	//! The process-wide manager, made on first use.
	static SoundManager* getInstance();
	//! Opens the mixer (22050 Hz, 16-bit stereo) and builds the sound table from the resource map.
	SoundManager();
	~SoundManager() override;
	SoundManager(const SoundManager&) = delete;
	SoundManager& operator=(const SoundManager&) = delete;

	// --- Life ------------------------------------------------------------------------------------------------
	void init();
	//! Stops every sound; nothing plays until init().
	void unInit();
	void toggleSound();
	//! Records this frame's sound commands while a replay is recorded.
	void update(double ms) override;
	void allocBuffers() {}

	// --- Playing and stopping by resource id -------------------------------------------------------------------
	//! 0 when started, -1 when refused or failed. Position, pitch and callback are ignored; the fade time only
	//! travels in the replay command.
	int playEx(int resId, const zaz::core::vector3df* position, bool loop, float volume, int fadeTime, float pitch,
	           void (*callback)()) override;
	void stop(int resId, int fadeOut) override;
	void stopAllSounds(int fadeOut, bool) override;
	//! Stops every row whose file name contains text.
	void stopSoundsExtentions(const char* text, int fadeOut) override;
	//! Stops every effect row whose file name does not contain exceptText (empty: every effect).
	void StopAllSFX(const char* exceptText, int fadeOut) override;
	void Pause(int resId);
	void Resume(int resId);
	//! Pauses every playing sound but the one named (none for the empty name).
	void PauseAllSounds(const char* exceptName);
	//! Resumes every paused sound but the one given (-1: none); a track paused from the music panel stays paused.
	void ResumeAllSounds(int exceptResId);
	bool IsSoundPlaying(int resId, int) override;
	//! Whether a row whose file name contains text plays; "bgm" (any case) also while the music panel is paused.
	bool IsSoundExtPlaying(const char* text, int) override;

	// --- Volumes (factors 0 to 1) ------------------------------------------------------------------------------
	void setSfxVolume(float volume);
	void setMusicVolume(float volume);
	void SetVolume(int resId, float volume) override { setVolume(resId, 0, volume); }
	void setVolume(int resId, int, float volume);
	void enableMusic();
	void disableMusic();
	//! The mixer volume of a factor: 12 x the smallest n in 0..10 with volume <= n tenths; a factor above 1
	//! counts as 1.
	static int getVolumeRange(float volume);

	// --- Background music (SoundManager_bgm.cpp) --------------------------------------------------------------
	//! Starts or resumes background music when nothing plays and the game allows it.
	void PlayRandomBGM(float volume, bool loop) override;
	void SetPausedBGMId(int resId) override { m_pausedBGMId = resId; }
	int FindPlayingBGMId() override;
	void PauseAllBGM(const char* exceptName) override;
	void ResumeAllBGM(int exceptResId) override;
	void StopPlayingWinLoseBGM(int exceptResId, int fadeOut) override;

	// --- Replay commands (SoundManager_replay.cpp) ------------------------------------------------------------
	void AddReplayCmd(SReplayData::EReplayAudioCmd cmd, int soundId, bool loop, float volume, int fadeTime);
	void ClearReplayCmds();
	void InitReplayable() override;
	int CalculateReplaySize() const override { return MAX_REPLAY_CMDS * SReplayData::BYTES; }
	void UpdateRecordReplay(BufferStream& frame) override;
	void UpdatePlaybackReplay(BufferStream& frame) override;

	// --- Table ------------------------------------------------------------------------------------------------
	//! The row of a resource id; -1 when none.
	int _getSoundId(int resId) const;
	int _getResId(int soundId) const { return isRow(soundId) ? m_soundResIds[soundId] : -1; }
	int _getSoundType(int soundId) const { return isRow(soundId) ? m_soundsTypes[soundId] : 0; }
	int getNumberOfAllocatedSoundsData() const { return m_numSounds > 0 ? m_numSounds : 0; }
	int getNumberOfAllocatedSounds() const { return 0; }
	int getNumberOfPlayingSounds() const { return 0; }
	int _getReadySound(int) const { return -1; }
	void setListenerPos(const zaz::core::vector3df&) {}
	void setSourcePos(int, const zaz::core::vector3df&) {}
	void setPitch(int, float) {}
	void _releaseSoundData(int) {}
	static zaz::core::vector3df convertVisual3DToSound3D(const zaz::core::vector3df& v) { return v * 0.01f; }
	//! Plays the next row once and returns its file name.
	const char* testNextSounds();

	static bool m_isSoundInitialized;

	std::deque<int> m_bgmQueue;
	int m_numSoundsPlaying = 0;
	int m_pausedBGMId = -1;
	std::vector<std::deque<CSound*>> m_sounds;
	int m_flags = 0;
	std::vector<int> m_soundsTypes;
	std::vector<int> m_soundsNumSimultaneous;
	float m_globalVolume = 1.0f;
	float m_musicVolume = 0.8f;
	float m_sfxVolume = 0.8f;
	int m_numFiles = 0;
	int m_numSounds = 0;
	int m_testIdx = 0;
	int m_firstSoundResId = -1;
	std::vector<int> m_soundResIds;
	int m_nbInterrupts = 0;
	SReplayData m_replayData[MAX_REPLAY_CMDS];
	int m_nbPendingReplayCmds = 0;
	std::vector<bool> m_bAddReplayCmd;

private:
	void openMixer();
	void buildSoundTable();
	void preload(const char* name);
	bool isRow(int soundId) const { return soundId >= 0 && soundId < m_numSounds; }
	bool isInitialized() const { return (m_flags & k_soundInitialized) != 0; }
	bool isMusicRow(int soundId) const { return (_getSoundType(soundId) & k_typeMusic) != 0; }
	//! The resource's file name, "" when it has none.
	const char* fileNameOf(int soundId) const;
	//! Outside requests are ignored while a replay is played back.
	static bool isReplayPlaying();
	static ReplayManager* replayManager();
	static MusicPlayer* musicPlayer();

	bool isLoaded(int soundId) const;
	int playMusic(int soundId, const char* name, bool loop, float volume);
	int playEffect(int soundId, int resId, const char* name, bool loop, float volume);
	//! Ends the row's music or its first effect channel; whether it was playing.
	bool stopRow(int soundId);
	void endEverything();
	void pauseRow(int soundId);
	//! Resumes the row's paused music, else its paused effect channels.
	void resumeRow(int soundId);
	//! A track paused from the music panel stays paused when sounds are resumed.
	void keepMusicPanelPause();
	void refillBGMQueue();

	bool m_mixerOpen = false;
	Mix_Chunk* m_memorySounds[MAX_PRELOADED + 1] = {};
	int m_soundMemoryIndex = 0;
	std::map<std::string, int> m_SoundMemorylist;
};

#endif
