// MusicPlayer: the model of the HUD's music panel: the music library, the current track, the panel's paused and
// stopped states, and the user's playlist saved in "masterplaylist.sav".
#ifndef GAME_AUDIO_MUSIC_PLAYER_H
#define GAME_AUDIO_MUSIC_PLAYER_H

#include "audio/Music.h"
#include "script/IMusicPlayer.h"

#include <memory>
#include <string>
#include <vector>

class SoundManager;

//! One song of the user's playlist.
struct Song
{
	unsigned long long uniqueID = 0;
	std::string name;
};

//! Tracks sound through the sound manager only while the game plays its own music (Application::s_gameMusicUsed).
//! The playlist file holds one song a line: the id in decimal, a '.', the name. Names are compared without case.
class MusicPlayer : public IMusicPlayer
{
public:
	static constexpr const char* MASTER_PLAYLIST_FILE_NAME = "masterplaylist.sav";
	static constexpr const char* MUSIC_LIBRARY_FILE_NAME = "MusicLibrary.gmap";
	//! A playlist file larger than this is not read (it is kept aside as damaged).
	static constexpr long MAX_PLAYLIST_BYTES = 1 << 20;

	//! The process-wide player, made on first use over the process-wide sound manager.
	static MusicPlayer* getInstance();
	//! Reads the library and the playlist; sounds through `soundManager`.
	explicit MusicPlayer(SoundManager* soundManager);
	//! Saves the playlist.
	~MusicPlayer() override;
	MusicPlayer(const MusicPlayer&) = delete;
	MusicPlayer& operator=(const MusicPlayer&) = delete;

	// --- Library tracks -------------------------------------------------------------------------------------------
	//! Resumes the current track, or with changeFlag starts it from the beginning when it is not paused.
	void play(bool changeFlag);
	void pause(bool changeFlag);
	void playNext();
	void playPrevious();
	//! Stops the current track and starts the library's track `index` from its beginning; nothing for an index
	//! outside the library.
	void PlayLibraryTrack(int index);
	//! Shows the panel stopped; no sound is stopped.
	void stop();
	void setToPaused(bool paused);
	//! Selects the record of that name (the first when none has it); the sound is not touched.
	void setMusicTrackIndex(const char* trackName) override;
	//! The current record's title; "" without one.
	const char* getMusicTrackName() const;
	bool isMusicPaused() const { return m_isPaused; }
	bool isMusicStopped() const { return m_isStopped; }
	void init() {}
	void unInit() {}
	int GetNbOfLibraryTracks() const { return static_cast<int>(m_musicData.size()); }

	// --- User playlist ----------------------------------------------------------------------------------------------
	int GetNbOfTrack() const { return static_cast<int>(m_masterPlaylist.size()); }
	//! "" and 0 outside the playlist.
	const char* GetTrackName(int index) const;
	unsigned long long GetTrackId(int index) const;
	bool ContainsTrack(const char* name) const { return GetTrackIndex(name) >= 0; }
	bool ContainsTrack(unsigned long long id) const { return GetTrackIndex(id) >= 0; }
	int GetTrackIndex(const char* name) const;
	int GetTrackIndex(unsigned long long id) const;
	//! False when the id is already there, or the name is missing or cannot be kept on one line.
	bool AddTrack(unsigned long long id, const char* name);
	bool RemoveTrack(const char* name);
	bool RemoveTrack(int index);
	bool RemoveTrack(unsigned long long id);
	//! Writes the playlist through a temporary file; false when it could not be written.
	bool Save() const;
	//! Reads the playlist (empty without a file); a file that cannot be read whole is copied aside to
	//! "masterplaylist.sav.damaged", so that no later Save overwrites it, and the songs it could read are
	//! kept and saved in its place.
	bool Load();

	bool m_isStopped = true;
	int m_currentMusicTrackIndex = 0;
	std::vector<std::unique_ptr<Structs::Music>> m_musicData;
	SoundManager* m_soundManager;
	std::vector<Song> m_masterPlaylist;

private:
	void loadLibrary();
	//! The current record's resource id; -1 without a library.
	int currentTrack() const;
	bool hasLibrary() const { return !m_musicData.empty(); }
	//! Copies a playlist file that could not be read whole aside and saves the songs read from it; `lostSongs`:
	//! its lines that held no whole song, -1 when it was too large to read.
	void keepDamagedPlaylist(int lostSongs) const;
};

#endif
