// ITriggerObjectHost: what trigger objects ask of the game around them (sounds, the cut-scene camera, the
// skater's challenge).
#ifndef GAME_WORLD_I_TRIGGER_OBJECT_HOST_H
#define GAME_WORLD_I_TRIGGER_OBJECT_HOST_H

class ITriggerObjectHost
{
public:
	virtual ~ITriggerObjectHost() = default;

	//! Plays the sound resource of that name once or looping (unpositioned, full volume).
	virtual void PlaySound(const char* name, bool loop) = 0;
	virtual void StopSound(const char* name) = 0;
	virtual bool IsSoundPlaying(const char* name) = 0;
	//! Starts the world's cut-scene camera animation of that name; the empty name stops it.
	virtual void SetCameraAnim(const char* name) = 0;
	//! The skater's current challenge id (-1 when none) and whether it is completed.
	virtual int GetCurrentChallengeId() = 0;
	virtual bool IsCurrentChallengeCompleted() = 0;
};

#endif
