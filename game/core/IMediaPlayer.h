// IMediaPlayer: the full-screen movie player the intro-movie state drives.
#ifndef GAME_CORE_I_MEDIA_PLAYER_H
#define GAME_CORE_I_MEDIA_PLAYER_H

class IMediaPlayer
{
public:
	virtual ~IMediaPlayer() = default;
	//! Starts the movie (a name under the application folder); nothing when it already plays.
	virtual void playMovie(const char* name) = 0;
	virtual void stopMovie() = 0;
	virtual bool IsPlaying() = 0;
	//! Stops the movie and releases the platform's movie library; the owner deletes the object.
	virtual void DestroyMe() = 0;
};

#endif
