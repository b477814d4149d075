// IScriptGame: what the game's script functions reach of the running game: the application's managers and flags, the world and its skater.
#ifndef GAME_SCRIPT_ISCRIPT_GAME_H
#define GAME_SCRIPT_ISCRIPT_GAME_H

class IMusicPlayer;
class ISoundManager;
class Scriptable;

//! The application implements this once it owns the managers; SkateScriptWrapper::SetGame hands
//! it over. Each operation names the field or call it stands for.
class IScriptGame
{
public:
	virtual ~IScriptGame() = default;

	// Application.
	//! `Application::m_controlMan`, the control manager's runner; null when none.
	virtual Scriptable* GetControlManager() = 0;
	//! `Application::m_soundManager`; null when none.
	virtual ISoundManager* GetSoundManager() = 0;
	//! `Application::m_musicPlayer`; null when none.
	virtual IMusicPlayer* GetMusicPlayer() = 0;
	//! `m_bIsInIGM || m_bIsInMap`: the pause menu or the map screen is shown.
	virtual bool IsInMenuOrMap() = 0;
	//! `Application::s_gameMusicUsed`: the game's own music is enabled.
	virtual bool IsGameMusicUsed() = 0;

	// World manager and its skater.
	//! `WorldManager::GetInstance()` as a runner.
	virtual Scriptable* GetWorldManager() = 0;
	//! The world manager's `m_skater` as a runner; null when there is none.
	virtual Scriptable* GetSkater() = 0;
	//! The world's `m_fadeInTime` or `m_fadeOutTime` differs from -1.
	virtual bool IsWorldFading() = 0;
	//! The skater's `m_isTutorialPaused`; false without a skater.
	virtual bool IsTutorialPaused() = 0;
	//! `Skater::playFallSound()` on the world's skater; nothing without one.
	virtual void PlaySkaterFallSound() = 0;
};

#endif
