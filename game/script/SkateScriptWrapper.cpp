// SkateScriptWrapper: the game's own script functions: handles of the main objects, sound effects and music.
#include "script/SkateScriptWrapper.h"

#include "data/FileManager.h"
#include "script/IMusicPlayer.h"
#include "script/IScriptGame.h"
#include "script/ISoundManager.h"
#include "script/ScriptArgs.h"
#include "script/ScriptNumber.h"

#include <cstring>

// Gives scripts access to the running game: handles to its main objects, and control of its sounds
// and music. The constructor registers the name table and keeps the number of its first row;
// FunctionCall uses that number to find the handler for a call. Handlers read their arguments,
// turn sound names into file ids and pass the work to the managers of one game pointer, which all
// instances share. Without a game they push null or zero, or do nothing.
IScriptGame* SkateScriptWrapper::s_game = nullptr;

// Row order matters, because a function's number is its row plus m_firstFunctionIdx. With a first
// number of 20, PlaySound in row 6 is called as 26.
const ScriptFunction<SkateScriptWrapper> SkateScriptWrapper::s_functions[15] = {
	{"SkateScriptWrapperdummy_fn", &SkateScriptWrapper::script_dummy_fn},
	{"GetControl", &SkateScriptWrapper::script_GetControl},
	{"GetWorld", &SkateScriptWrapper::script_GetWorld},
	{"GetSkater", &SkateScriptWrapper::script_GetSkater},
	{"ResumeAllBGM", &SkateScriptWrapper::script_ResumeAllBGM},
	{"PauseAllBGM", &SkateScriptWrapper::script_PauseAllBGM},
	{"PlaySound", &SkateScriptWrapper::script_PlaySound},
	{"PlayRandomBGM", &SkateScriptWrapper::script_PlayRandomBGM},
	{"IsSoundPlaying", &SkateScriptWrapper::script_IsSoundPlaying},
	{"IsSoundExtPlaying", &SkateScriptWrapper::script_IsSoundExtPlaying},
	{"StopAllSounds", &SkateScriptWrapper::script_StopAllSounds},
	{"StopSound", &SkateScriptWrapper::script_StopSound},
	{"StopSoundsExtentions", &SkateScriptWrapper::script_StopSoundsExtentions},
	{"SetVolume", &SkateScriptWrapper::script_SetVolume},
	{"IsGamePaused", &SkateScriptWrapper::script_IsGamePaused},
};

namespace
{
// Jingles that pause the background music while they play.
const char* const s_winLoseJingles[] = {"lose_wav", "win1_wav", "win2_wav", "win3_wav"};
const char* const FALL_SOUND_PREFIX = "skater_fall_wav";
const char* const MUSIC_PREFIX = "bgm";

bool startsWith(const char* text, const char* prefix)
{
	// Compares only as many characters as the prefix has: "bgm_x" passes for "bgm", while "bg"
	// fails at its terminator.
	return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool isWinLoseJingle(const char* name)
{
	// Jingles must match in full, unlike the music and fall sounds, which are recognised by
	// prefix.
	for (const char* jingle : s_winLoseJingles)
	{
		if (std::strcmp(name, jingle) == 0)
			return true;
	}
	return false;
}

//! A volume argument in percent as the manager's factor: float(int(volume)) x 0.01.
float volumeFactor(float percent)
{
	return static_cast<float>(ScriptToInt(percent)) * 0.01f;
}

int resourceId(const char* name)
{
	// A null name becomes -1, which the callers that test for a negative id treat as nothing to
	// do.
	return name ? FileManager::GetId(name) : -1;
}
} // namespace

SkateScriptWrapper::SkateScriptWrapper()
{
	m_firstFunctionIdx = RegisterScriptTable(*this, s_functions);
}

void SkateScriptWrapper::FunctionCall(const CallFunc& func, int i)
{
	// Numbers outside this table belong to the base class: with a first number of 20, function 5
	// gives row -15 and is passed on.
	if (!CallScriptTableRow(*this, s_functions, i - m_firstFunctionIdx, func))
		Scriptable::FunctionCall(func, i);
}

ISoundManager* SkateScriptWrapper::Sound()
{
	return s_game ? s_game->GetSoundManager() : nullptr;
}

void SkateScriptWrapper::script_GetControl(const CallFunc&)
{
	PushPtr(s_game ? s_game->GetControlManager() : nullptr);
}

void SkateScriptWrapper::script_GetWorld(const CallFunc&)
{
	PushPtr(s_game ? s_game->GetWorldManager() : nullptr);
}

void SkateScriptWrapper::script_GetSkater(const CallFunc&)
{
	PushPtr(s_game ? s_game->GetSkater() : nullptr);
}

void SkateScriptWrapper::script_ResumeAllBGM(const CallFunc&)
{
	if (ISoundManager* sound = Sound())
		sound->ResumeAllBGM(-1);
}

void SkateScriptWrapper::script_PauseAllBGM(const CallFunc&)
{
	if (ISoundManager* sound = Sound())
		sound->PauseAllBGM("");
}

void SkateScriptWrapper::script_PlaySound(const CallFunc& func)
{
	// Only the name matters for a call to have an effect; the other arguments default to one pass
	// at 100 percent, pitch 1 and no fade.
	const char* name = ScriptTextKwArg(func, "name", 0, nullptr);
	const bool loop = func.GetNumber("loop", 0.0f) != 0.0f;
	const float volume = func.GetNumber("volume", 100.0f);
	const float pitch = func.GetNumber("pitch", 1.0f);
	const int fadeIn = ScriptToInt(func.GetNumber("fadein", 0.0f));
	PlayNamedSound(name, loop, volume, pitch, fadeIn);
}

void SkateScriptWrapper::PlayNamedSound(const char* name, bool loop, float volume, float pitch, int fadeInMs)
{
	ISoundManager* sound = Sound();
	// A non-null manager implies a non-null s_game, so the test of sound must come first and
	// s_game needs no check of its own below.
	if (!sound || s_game->IsInMenuOrMap())
		return;
	const int id = resourceId(name);
	// This also stops a null name, whose id is -1, before the string comparisons below would read
	// it.
	if (id < 0)
		return;
	// Comes before any playback, so the sound requested now is not among those stopped.
	if (s_game->IsWorldFading())
		sound->StopAllSFX("", 0);

	if (startsWith(name, MUSIC_PREFIX))
	{
		// When the game's own music is not in use, the request is dropped and the music player's
		// state stays as it was.
		if (!s_game->IsGameMusicUsed())
			return;
		sound->playEx(id, nullptr, loop, volumeFactor(volume), fadeInMs, pitch, nullptr);
		if (IMusicPlayer* music = s_game->GetMusicPlayer())
		{
			// The music player is told which track runs and that it is not paused, since playEx
			// was called on the sound manager directly.
			music->setMusicTrackIndex(name);
			music->m_isPaused = false;
		}
		return;
	}
	if (startsWith(name, FALL_SOUND_PREFIX))
	{
		// The game plays the fall sound itself, so the loop, volume, pitch and fade arguments have
		// no effect here.
		s_game->PlaySkaterFallSound();
		return;
	}
	if (isWinLoseJingle(name))
	{
		// The order counts: an earlier jingle is stopped first, then the playing music's id is
		// stored, then the music is paused. The new jingle starts only after that, so this pause
		// cannot catch it.
		sound->StopPlayingWinLoseBGM(-1, 0);
		const int playing = sound->FindPlayingBGMId();
		// A negative id means no music was found, and the id stored earlier is left alone.
		if (playing >= 0)
			sound->SetPausedBGMId(playing);
		sound->PauseAllBGM("");
	}
	sound->playEx(id, nullptr, loop, volumeFactor(volume), fadeInMs, pitch, nullptr);
}

void SkateScriptWrapper::script_PlayRandomBGM(const CallFunc& func)
{
	// Unlike PlaySound, this does not check for the menu, the map or a world fade.
	if (ISoundManager* sound = Sound())
		sound->PlayRandomBGM(volumeFactor(func.GetNumber("volume", 100.0f)), false);
}

void SkateScriptWrapper::script_IsSoundPlaying(const CallFunc& func)
{
	ISoundManager* sound = Sound();
	const int id = resourceId(ScriptTextArg(func, 0, nullptr, nullptr));
	// A number is pushed even without a sound manager, so the script gets an answer in either
	// case.
	PushNumber(sound && sound->IsSoundPlaying(id, 0) ? 1.0f : 0.0f);
}

void SkateScriptWrapper::script_IsSoundExtPlaying(const CallFunc& func)
{
	ISoundManager* sound = Sound();
	const char* ext = ScriptTextArg(func, 0, nullptr, nullptr);
	PushNumber(sound && ext && sound->IsSoundExtPlaying(ext, 0) ? 1.0f : 0.0f);
}

void SkateScriptWrapper::script_StopAllSounds(const CallFunc& func)
{
	if (ISoundManager* sound = Sound())
		sound->stopAllSounds(ScriptToInt(func.GetNumber("fadeout", 0.0f)), true);
}

void SkateScriptWrapper::script_StopSound(const CallFunc& func)
{
	ISoundManager* sound = Sound();
	const int id = resourceId(ScriptTextKwArg(func, "name", 0, nullptr));
	if (sound && id >= 0)
		sound->stop(id, ScriptToInt(func.GetNumber("fadeout", 0.0f)));
}

void SkateScriptWrapper::script_StopSoundsExtentions(const CallFunc& func)
{
	ISoundManager* sound = Sound();
	const char* ext = ScriptTextKwArg(func, "ext", 0, nullptr);
	if (sound && ext)
		sound->stopSoundsExtentions(ext, ScriptToInt(func.GetNumber("fadeout", 0.0f)));
}

void SkateScriptWrapper::script_SetVolume(const CallFunc& func)
{
	ISoundManager* sound = Sound();
	const int id = resourceId(ScriptTextKwArg(func, "name", 0, nullptr));
	// The volume is passed on as whole percent, 80 as 80.0, not as the 0.8 that playEx receives.
	if (sound && id >= 0)
		sound->SetVolume(id, static_cast<float>(ScriptToInt(func.GetNumber("volume", 100.0f))));
}

void SkateScriptWrapper::script_IsGamePaused(const CallFunc&)
{
	// The answer comes from IsTutorialPaused alone.
	PushNumber(s_game && s_game->IsTutorialPaused() ? 1.0f : 0.0f);
}
