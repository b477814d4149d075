// GameMenu: the FS commands every menu movie may send (sounds, language, options, localized strings,
// constants and text conversions), as a table of names and handlers.
#include "menus/GameMenu.h"

#include "audio/SoundManager.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "data/PyDataConstants.h"
#include "menus/MenuText.h"
#include "replay/ReplayManager.h"
#include "script/ISoundManager.h"
#include "text/StringMgr.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

// Carries out the commands a menu movie sends by name. OnFSCommand looks the name up in two tables
// and calls the matching handler with the argument text. Sound handlers turn a name into a
// resource id and pass it to the sound service, while option handlers change a setting held by the
// application and then have it saved. Answers to the movie's questions are left in its root
// variables, such as "retval".
ISoundManager* GameMenu::s_soundManager = nullptr;

// Matched against the whole command ignoring case, in this order.
const GameMenu::Command GameMenu::EXACT_COMMANDS[] = {
	{"PlaySound", &GameMenu::playSound},
	{"setMusicType", &GameMenu::setMusicType},
	{"PlayLoop", &GameMenu::playLoop},
	{"StopSound", &GameMenu::stopSound},
	{"StopAllSound", &GameMenu::stopAllSound},
	{"SetLanguage", &GameMenu::setLanguage},
	{"setVolume_Music", &GameMenu::setMusicVolume},
	{"setVolume_SFX", &GameMenu::setSfxVolume},
	{"toggleYInvert", &GameMenu::toggleYInvert},
	{"SetOrientation", &GameMenu::setOrientation},
	{"toggleLeftHanded", &GameMenu::toggleLeftHanded},
	{nullptr, nullptr},
};

// Matched when the command contains the word, after all the others.
const GameMenu::Command GameMenu::CONTAINED_COMMANDS[] = {
	{"GetString", &GameMenu::getString},
	{"GetConstant", &GameMenu::getConstant},
	{"toUpper", &GameMenu::toUpper},
	{"removeAccent", &GameMenu::removeAccent},
	{nullptr, nullptr},
};

namespace
{
const char* const SEPARATOR = "::";

//! Splits "table::key" at its first separator; false without one.
bool splitPair(const char* argument, std::string* first, std::string* second)
{
	// Only the first separator splits, so "a::b::c" gives "a" and "b::c". Without one, both
	// outputs stay untouched.
	const char* at = std::strstr(argument, SEPARATOR);
	if (at == nullptr)
		return false;
	first->assign(argument, size_t(at - argument));
	second->assign(at + std::strlen(SEPARATOR));
	return true;
}

float percentOf(const char* argument)
{
	// "75" gives 0.75; text that does not start with a number gives 0.
	return float(std::strtol(argument, nullptr, 10)) * 0.01f;
}
} // namespace

void GameMenu::OnFSCommand(const char* command, const char* argument)
{
	if (command == nullptr)
		return;
	// Handlers pass the argument straight to strstr, strtol and strcasecmp, which need a real
	// string, so null becomes empty text here.
	if (argument == nullptr)
		argument = "";
	// The first match ends the search, so a command runs one handler at most. A name found in
	// neither table does nothing.
	for (const Command* c = EXACT_COMMANDS; c->name != nullptr; ++c)
		if (strcasecmp(command, c->name) == 0)
			return (this->*c->handle)(argument);
	// Unlike the exact names, these are matched with case: "getstring" finds nothing here. If a
	// command holds two of the words, the earlier table entry wins.
	for (const Command* c = CONTAINED_COMMANDS; c->name != nullptr; ++c)
		if (std::strstr(command, c->name) != nullptr)
			return (this->*c->handle)(argument);
}

ISoundManager* GameMenu::soundManager()
{
	return s_soundManager != nullptr ? s_soundManager : Application::GetInstance().GetSoundManager();
}

int GameMenu::resourceId(const char* name)
{
	// Without a file manager the answer is -1 too, so callers need only the one test for a
	// negative id.
	return FileManager::s_mgr != nullptr ? FileManager::s_mgr->_GetId(name) : -1;
}

void GameMenu::playSound(const char* name)
{
	ISoundManager* sounds = soundManager();
	const int id = resourceId(name);
	// A sound that is still playing is not started a second time.
	if (sounds == nullptr || id < 0 || sounds->IsSoundPlaying(id, 0))
		return;
	// The sound service refuses sounds while a replay plays back: the replay is paused around the call.
	ReplayManager* replay = Application::GetInstance().m_replayManager;
	// A replay that is already paused is neither paused nor resumed here; resuming it would set
	// going a replay that had been halted before this call.
	const bool pauseReplay = replay != nullptr && replay->m_state != ReplayManager::PAUSE;
	if (pauseReplay)
		replay->Pause();
	sounds->playEx(id, nullptr, false, 1.0f, 0, 1.0f, nullptr);
	if (pauseReplay)
		replay->Resume();
}

void GameMenu::setMusicType(const char* argument)
{
	// Only an argument that reads as 0 has an effect, and only while the flag is unset. Repeated
	// commands therefore neither save again nor start another track.
	if (std::strtol(argument, nullptr, 10) != 0 || Application::s_gameMusicUsed)
		return;
	Application& app = Application::GetInstance();
	Application::s_gameMusicUsed = true;
	app.SaveMusicType();
	SetFlashVariableInt("musicType", 0);
	ISoundManager* sounds = soundManager();
	// The choice is saved and shown in any case; the music itself starts only when neither of
	// these two application flags is set.
	if (sounds != nullptr && !app.m_bIsInIGM && !app.m_bPauseRequested)
		sounds->PlayRandomBGM(1.0f, true);
}

void GameMenu::playLoop(const char* name)
{
	ISoundManager* sounds = soundManager();
	const int id = resourceId(name);
	// The id is tested before the name is looked at, so a "BGM" name missing from the resource map
	// starts no music, although the random track does not use the id.
	if (sounds == nullptr || id < 0)
		return;
	// Any background track stands in for the one named.
	if (std::strstr(name, "BGM") != nullptr)
		sounds->PlayRandomBGM(1.0f, true);
	else
		sounds->playEx(id, nullptr, true, 1.0f, 0, 1.0f, nullptr);
}

void GameMenu::stopSound(const char* name)
{
	ISoundManager* sounds = soundManager();
	const int id = resourceId(name);
	if (sounds != nullptr && id >= 0)
		sounds->stop(id, 0);
}

void GameMenu::stopAllSound(const char*)
{
	if (ISoundManager* sounds = soundManager())
		sounds->stopAllSounds(0, true);
}

void GameMenu::setLanguage(const char* code)
{
	int language = English;
	// None marks the end of the languages and its name is not compared. A code that matches no
	// name leaves the loop at None, and nothing is changed or saved.
	while (language < None && strcasecmp(code, LANGUAGE_NAMES[language]) != 0)
		++language;
	if (language == None)
		return;
	if (StringMgr* strings = StringMgr::Get())
	{
		strings->SetLoadAllTable(true);
		strings->SetLanguage(TypeLanguage(language));
	}
	Application& app = Application::GetInstance();
	app.m_gameLanguage = language;
	app.SaveLanguage();
	// The movie gets the spelling from the name table, which may differ in case from the code it
	// sent.
	SetFlashVariable("currentLanguage", LANGUAGE_NAMES[language]);
}

void GameMenu::setMusicVolume(const char* percent)
{
	// This takes the application's SoundManager and not soundManager(), because the volume fields
	// saved below belong to that class.
	SoundManager* sounds = Application::GetInstance().m_soundManager;
	if (sounds == nullptr)
		return;
	sounds->setMusicVolume(percentOf(percent));
	// Both volumes are saved together, so the effects volume is passed along as it stands.
	Application::GetInstance().SaveVolume(sounds->m_sfxVolume, sounds->m_musicVolume);
}

void GameMenu::setSfxVolume(const char* percent)
{
	SoundManager* sounds = Application::GetInstance().m_soundManager;
	if (sounds == nullptr)
		return;
	sounds->setSfxVolume(percentOf(percent));
	Application::GetInstance().SaveVolume(sounds->m_sfxVolume, sounds->m_musicVolume);
}

void GameMenu::toggleYInvert(const char*)
{
	Application& app = Application::GetInstance();
	// The setting is held as a sign: 1 becomes -1, and a second toggle brings back 1.
	app.m_balanceInvertY = -app.m_balanceInvertY;
	app.SaveInvertY();
}

void GameMenu::setOrientation(const char* style)
{
	Application& app = Application::GetInstance();
	// A style that matches no name leaves the current one in place, and that one is saved again.
	for (int named = 0; named < Application::MAX_ORI_STYLE; ++named)
		if (strcasecmp(style, Application::s_kOrientationStyles[named]) == 0)
			app.m_orientationStyle = static_cast<Application::EOrientationStyle>(named);
	app.SaveOrientationStyle();
}

void GameMenu::toggleLeftHanded(const char*)
{
	Application& app = Application::GetInstance();
	app.m_isDPadLocked = !app.m_isDPadLocked;
	app.SaveToggleControls();
}

void GameMenu::getString(const char* tableAndKey)
{
	std::string table, key;
	if (!splitPair(tableAndKey, &table, &key))
		return;
	StringMgr* strings = StringMgr::Get();
	const char* text = strings != nullptr ? strings->GetString(table.c_str(), key.c_str()) : nullptr;
	// An absent string answers empty, so the movie never shows the answer to an earlier question.
	SetFlashVariable("retval", text != nullptr ? text : "");
}

void GameMenu::getConstant(const char* tableAndKey)
{
	std::string table, key;
	const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
	if (!splitPair(tableAndKey, &table, &key) || constants == nullptr)
		return;
	SetFlashVariable("retval", std::to_string(constants->getConstant(table.c_str(), key.c_str())).c_str());
}

void GameMenu::toUpper(const char* text)
{
	SetFlashVariable("tempo_text", MenuText::ToUpper(text).c_str());
}

void GameMenu::removeAccent(const char* text)
{
	// Accents are dropped only when the game runs in French; in other languages the movie gets its
	// text back unchanged.
	const bool french = Application::GetInstance().m_gameLanguage == French;
	SetFlashVariable("curr_titre_challenge", french ? MenuText::RemoveAccents(text).c_str() : text);
}
