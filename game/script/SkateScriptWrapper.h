// SkateScriptWrapper: the game's script runner: adds the control, world, skater, sound and music functions to Scriptable's.
#ifndef GAME_SCRIPT_SKATE_SCRIPT_WRAPPER_H
#define GAME_SCRIPT_SKATE_SCRIPT_WRAPPER_H

#include "script/Scriptable.h"

class IScriptGame;
class ISoundManager;

class SkateScriptWrapper : public Scriptable
{
public:
	SkateScriptWrapper();

	//! The running game the script functions reach; null (the default) makes them answer null,
	//! 0.0 or nothing. Not owned.
	static void SetGame(IScriptGame* game) { s_game = game; }
	static IScriptGame* GetGame() { return s_game; }

	void FunctionCall(const CallFunc& func, int i) override;
	int GetType() override { return -1; }

	// --- Script functions of this class (rows 20 to 34 of every game runner) ----------------------
	void script_dummy_fn(const CallFunc&) {}
	void script_GetControl(const CallFunc& func);
	void script_GetWorld(const CallFunc& func);
	void script_GetSkater(const CallFunc& func);
	void script_ResumeAllBGM(const CallFunc& func);
	void script_PauseAllBGM(const CallFunc& func);
	void script_PlaySound(const CallFunc& func);
	void script_PlayRandomBGM(const CallFunc& func);
	void script_IsSoundPlaying(const CallFunc& func);
	void script_IsSoundExtPlaying(const CallFunc& func);
	void script_StopAllSounds(const CallFunc& func);
	void script_StopSound(const CallFunc& func);
	void script_StopSoundsExtentions(const CallFunc& func);
	void script_SetVolume(const CallFunc& func);
	void script_IsGamePaused(const CallFunc& func);
	static const ScriptFunction<SkateScriptWrapper> s_functions[15];

	int m_firstFunctionIdx;

private:
	static ISoundManager* Sound();
	//! Plays a sound or a music track; the body of "PlaySound" once its arguments are read.
	static void PlayNamedSound(const char* name, bool loop, float volume, float pitch, int fadeInMs);

	static IScriptGame* s_game;
};

#endif
