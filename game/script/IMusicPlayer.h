// IMusicPlayer: what script functions use of the music player: the current track by name and the paused flag.
#ifndef GAME_SCRIPT_IMUSIC_PLAYER_H
#define GAME_SCRIPT_IMUSIC_PLAYER_H

//! The game's music player implements this and keeps its paused flag here.
class IMusicPlayer
{
public:
	virtual ~IMusicPlayer() = default;
	//! Makes the track of that name (ignoring case; the first when none matches) current and
	//! clears its stopped state.
	virtual void setMusicTrackIndex(const char* trackName) = 0;

	bool m_isPaused = false;
};

#endif
