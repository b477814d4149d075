// HudMenu: the movie's FS commands (stick mode, pause menu, map freeze, bonus, teleport, language, music
// player), the music-player panel with its scrolling title, and the reward and trophy pop-ups.
#include "hud/HudMenu.h"

#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/Logs.h"
#include "core/Application.h"
#include "events/GameEvents.h"
#include "menus/SwfMenu.h"
#include "replay/ReplayManager.h"
#include "script/ISoundManager.h"
#include "skate/SkateInventoryConfiguration.h"
#include "states/GameMenuController.h"
#include "text/StringMgr.h"

#include "osTimer.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace
{
constexpr int MAX_SONG_SPACES = 20;
// Name strings of the first deck, truck and wheel; an item's name is its mapped id further on.
const int EQUIPMENT_NAME_IDS[] = {131148, 131159, 131170};
// Indexed by item type together with EQUIPMENT_NAME_IDS, so both arrays must keep the order 0
// deck, 1 truck, 2 wheel. Each key names a MENU string into which the item's name is formatted.
const char* const REWARD_FORMATS[] = {"REWARD_DECK", "REWARD_TRUCK", "REWARD_WHEEL"};
constexpr int TROPHY_HEADING_ID = 131306;
constexpr int FIRST_TROPHY_NAME_ID = 131263;

int nowMs()
{
	return int(zaz::os::Timer::getRealTime());
}

// The argument must not be null; OnFSCommand turns a null into "" before a handler runs. Text
// other than "true", such as "1" or "", counts as false.
bool isTrue(const char* argument)
{
	return strcasecmp(argument, "true") == 0;
}

// A missing string table or key gives "" instead of null, so the result can go straight into a
// flash variable or a formatter.
const char* menuString(const char* key)
{
	StringMgr* strings = StringMgr::Get();
	const char* s = strings != nullptr ? strings->GetString("MENU", key) : nullptr;
	return s != nullptr ? s : "";
}

//! Bytes of the UTF-8 character that starts with `lead`: 2, 3 or 4 for a lead byte, else 1.
int sequenceBytes(unsigned char lead)
{
	// For example 0xE3 & 0xF0 is 0xE0, so 3 bytes. A stray continuation byte such as 0x80 gives 1,
	// which keeps the callers' walks moving forward.
	return (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
}

ReplayManager* replays()
{
	return Application::GetInstance().m_replayManager;
}

MusicPlayer* currentMusicPlayer()
{
	return Application::GetInstance().m_musicPlayer;
}
} // namespace

// Compared with the whole command, ignoring case, in this order.
const HudMenu::Command HudMenu::COMMANDS[] = {
	{"VPadMoving", &HudMenu::vpadMoving},
	{"openIGM", &HudMenu::openIGM},
	{"exit", &HudMenu::exitChallengeWindow},
	{"exitScreen2", &HudMenu::exitScreen2},
	{"Display_string", &HudMenu::displayString},
	{"switch_moveList", &HudMenu::switchMoveList},
	{"chal_selected", &HudMenu::chalSelected},
	{"start_challenge", &HudMenu::startChallenge},
	{"display3dReward", &HudMenu::display3dReward},
	{"apply_bonus", &HudMenu::ApplyBonus},
	{"teleport", &HudMenu::teleport},
	{"skip", &HudMenu::skip},
	{"freezeMap", &HudMenu::freezeMap},
	{"freezeGameplay", &HudMenu::freezeGameplay},
	{"callTut", &HudMenu::callTut},
	{"freezeTut", &HudMenu::freezeTut},
	{"exitChallenge", &HudMenu::exitChallenge},
	{"exitTutorial", &HudMenu::exitTutorial},
	{"SetLanguage", &HudMenu::setLanguage},
	{"musicPlayer", &HudMenu::musicPlayer},
	{nullptr, nullptr},
};

void HudMenu::OnFSCommand(const char* command, const char* argument)
{
	if (command == nullptr)
		return;
	if (argument == nullptr)
		argument = "";
	// This runs before the lookup, so even a command the table lacks cancels a pending respawn
	// challenge when no selection has been made.
	IHudGame::SkaterState* s = skater();
	if (s != nullptr && s->m_respawnChallenge && !m_challengeSelectionSelected)
		s->m_respawnChallenge = false;
	// The null entry ends the loop. The first match returns, so GameMenu gets just the commands
	// that the table does not name.
	for (const Command* c = COMMANDS; c->name != nullptr; ++c)
		if (strcasecmp(command, c->name) == 0)
			return (this->*c->handle)(argument);
	GameMenu::OnFSCommand(command, argument);
}

void HudMenu::vpadMoving(const char* argument)
{
	m_isMovingDPadEnable = isTrue(argument);
}

// Shared by openIGM and the playlist command. Unlike freeze, it leaves m_isPaused and the saved
// timer speed alone.
void HudMenu::pauseForMenu()
{
	playSound("mem_sfx_menu_pause_wav");
	if (SoundManager* sounds = Application::GetInstance().m_soundManager)
		sounds->PauseAllSounds("mem_sfx_menu_pause_wav");
	if (ReplayManager* r = replays())
		r->Pause();
}

void HudMenu::openIGM(const char*)
{
	// The pause menu stays shut during a dialogue and while the tutorial waits for its press;
	// OnEvent clears m_tutorialPress on an event of btn_skip.
	const IHudGame::SkaterState* s = skater();
	if (s != nullptr && (s->m_isInDialog || s->m_tutorialPress))
		return;
	pauseForMenu();
	if (m_gameMenuController != nullptr)
		m_gameMenuController->ShowMenu(true);
	// The pause menu is a movie of its own, so the call goes to that menu and not to the HUD's
	// movie.
	if (GameMenu* pause = IHudGame::s_game != nullptr ? IHudGame::s_game->InGameMenu() : nullptr)
		pause->CallFlashFunction("openIGM");
	Application::GetInstance().SetSlowMotion(1.0f);
}

void HudMenu::display3dReward(const char*)
{
	Init3dUnlockedItem();
	InitPlayerSWFCallback(HUD_MENU_UNLOCKED_ITEM);
}

void HudMenu::teleport(const char* argument)
{
	if (IHudGame::s_game == nullptr)
		return;
	playSound("sfx_teleport.wav");
	IHudGame::s_game->World().m_bCollisionUpdateDone = false;
	IHudGame::s_game->Respawn(argument, "SpawnPoint_01_Position");
	IHudGame::s_game->FadeOut(float(constant("Player", "respawnFadeOutTime")),
	                          constant("Player", "respawnFadeOutColor"), true);
	// Cleared a second time so that the flag is false on return, whatever the respawn and the fade
	// did to it.
	IHudGame::s_game->World().m_bCollisionUpdateDone = false;
}

void HudMenu::freezeMap(const char* argument) { freeze(true, isTrue(argument)); }
void HudMenu::freezeGameplay(const char* argument) { freeze(false, isTrue(argument)); }

// Calls belong in pairs: switching on saves the timer's speed and switching off restores it. The
// `map` argument matters just for a trophy pop-up that is on screen when the freeze starts.
void HudMenu::freeze(bool map, bool on)
{
	m_isPaused = on;
	if (on)
	{
		// Saved before the skater is stopped, so that the value is the speed the game was running
		// at.
		m_savePauseAnimationSpeed = zaz::os::Timer::getSpeed();
		setSkaterAnimating(false);
		if (map && m_isTrophyShown)
		{
			// With a minimum of 2000 ms, a pop-up seen for 2500 ms also has its trophy removed
			// from Application, while one seen for 1500 ms is hidden without that removal.
			const int shown = nowMs() - m_trophyShowStartTime;
			if (shown >= constant("Trophy", "PopupMessageMinimumDisplayDuration"))
				Application::GetInstance().RemoveUnlockedTrophy();
			raise(EvHideUnlockedTrophy());
		}
	}
	else
	{
		setSkaterAnimating(true);
		zaz::os::Timer::setSpeed(m_savePauseAnimationSpeed);
	}
	// Set by freezeGameplay as well as by freezeMap, so a true value does not prove that the map
	// is open.
	Application::GetInstance().m_bIsInMap = m_isPaused;
	// NO_CHALLENGE also stands for a missing game, which is why the later tests against it are
	// enough to protect the s_game calls.
	const int challenge = IHudGame::s_game != nullptr ? IHudGame::s_game->ChallengeType() : IHudGame::NO_CHALLENGE;
	if (m_isPaused)
	{
		if (ReplayManager* r = replays())
			r->Pause();
		playSound("mem_sfx_menu_pause_wav");
		if (ISoundManager* sounds = soundManager())
			sounds->StopAllSFX("mem_sfx_menu_pause_wav", 0);
		if (challenge != IHudGame::NO_CHALLENGE)
			IHudGame::s_game->PauseChallenge();
		CallFlashFunction("init_moveList");
	}
	else
	{
		playSound("mem_sfx_menu_depause_wav");
		if (ReplayManager* r = replays())
			r->Resume();
		if (challenge != IHudGame::NO_CHALLENGE)
			IHudGame::s_game->ResumeChallenge();
		// Push_move sets the first flag and clears the second, so this holds while a combo is
		// open; a landing or a bail ends it. The two calls go to the movie alone and leave the
		// combo's score and multiplier as they were.
		if (m_hasPushedMove && !m_hasLandedMove)
		{
			CallFlashFunction("push_move");
			CallFlashFunction("landed_trick");
		}
	}
	ShowControls(!m_isPaused);
}

void HudMenu::setLanguage(const char*)
{
	CallFlashFunction("localizedText");
	const int challenge = IHudGame::s_game != nullptr ? IHudGame::s_game->ChallengeType() : IHudGame::NO_CHALLENGE;
	if (challenge == IHudGame::TYPE_TRICK_LIST || challenge == IHudGame::TYPE_FAN_TRICK_LIST ||
	    challenge == IHudGame::TYPE_TUTORIAL)
		IHudGame::s_game->ChangeLanguage();
	else
		CallFlashFunction("reset_hud");
}

// --- Music-player panel ---------------------------------------------------------------------------------

void HudMenu::enableMusicPlayer() { CallFlashFunction("enableMusicPlayer"); }
void HudMenu::disableMusicPlayer() { CallFlashFunction("disableMusicPlayer"); }
void HudMenu::HideMusicPlayer() { CallFlashFunction("hideSPlayer"); }

// The movie is told to hide the panel just when it is open, so repeated resets send nothing more.
void HudMenu::ResetMusicPlayer()
{
	if (m_isMusicPlayerOpen)
		HideMusicPlayer();
	m_isMusicPlayerOpen = false;
}

void HudMenu::SetMusicPlayerStatus(bool playing)
{
	// The movie function takes no argument, so the variable has to hold the new state before the
	// call.
	SetFlashVariable("musicPlayerStatus", playing ? "playing" : "plaused");
	if (movie() != nullptr)
		CallFlashFunction("setMusicPlayerStatus");
}

void HudMenu::musicPlayer(const char* argument)
{
	// Whatever the argument is, the command restarts the idle time after which tickMusicPanel
	// closes the panel.
	m_musicPlayerLastCommandTime = nowMs();
	MusicPlayer* player = currentMusicPlayer();
	if (std::strcmp(argument, "openPlayer") == 0)
	{
		SetSongInfo();
		m_isMusicPlayerOpen = true;
	}
	else if (std::strcmp(argument, "play") == 0 && player != nullptr)
		player->play(true);
	else if (std::strcmp(argument, "pause") == 0 && player != nullptr)
		player->pause(true);
	else if ((std::strcmp(argument, "rewind") == 0 || std::strcmp(argument, "forward") == 0) && player != nullptr)
	{
		// Only "rewind" and "forward" get here, so the first letter tells them apart.
		if (argument[0] == 'r')
			player->playPrevious();
		else
			player->playNext();
		SetMusicPlayerStatus(true);
		// Must follow the track change, since it reads the name of the player's current track.
		SetSongInfo();
	}
	else if (std::strcmp(argument, "playlist") == 0)
	{
		pauseForMenu();
		if (m_gameMenuController != nullptr)
			m_gameMenuController->ShowMenu(true);
		Application::ShowStatusBar(false);
		if (GameMenu* pause = IHudGame::s_game != nullptr ? IHudGame::s_game->InGameMenu() : nullptr)
		{
			pause->CallFlashFunction("OpenPlaylist2");
			pause->SetFlashVariableInt("openFromInGamePlayer", 1);
		}
	}
}

// Starts the title afresh: copies the current track's name, measures it, restarts the scroll clock
// and shows it from its beginning.
void HudMenu::SetSongInfo()
{
	// No real offset is -1, so the ShowSongInfo(0) at the end is not skipped as a repeat.
	m_charOffset = -1;
	// HudMenu owns this buffer, which comes from new[] below. It stays null when there is no game
	// music, and readers then use an empty title.
	delete[] m_songName;
	m_songName = nullptr;
	const MusicPlayer* player = currentMusicPlayer();
	if (Application::s_gameMusicUsed && player != nullptr)
	{
		m_songName = new char[SONG_NAME_BYTES];
		snprintf(m_songName, SONG_NAME_BYTES, "%s", player->getMusicTrackName());
	}
	m_songDisplayStartTime = nowMs();
	m_hasShowFullSong = false;
	// Length is counted in display units, not bytes: an ASCII character is 1 and any other is 2.
	// "aé" has 3 units, and a single three-byte character has 2.
	m_songNameLength = 0;
	for (const char* p = m_songName != nullptr ? m_songName : ""; *p != 0;)
	{
		const unsigned char c = static_cast<unsigned char>(*p);
		if (c < 0x80)
		{
			++m_songNameLength;
			++p;
			continue;
		}
		m_songNameLength += 2;
		// A cut-off character at the title's end does not take the walk past its terminator.
		for (int n = sequenceBytes(c); n > 0 && *p != 0; --n)
			++p;
	}
	ShowSongInfo(0);
}

// The offset is in the units of m_songNameLength. It changes about once a second while the panel
// ticks each frame, so the early return spares the movie needless updates.
void HudMenu::ShowSongInfo(int charOffset)
{
	if (charOffset == m_charOffset)
		return;
	m_charOffset = charOffset;
	const int width = constant("MusicPlayer", "songNameMaxNbChar");
	const char* title = m_songName != nullptr ? m_songName : "";
	// A title that fits is shown whole. So is any title when the width is 0, which is what
	// constant() gives without a constants table.
	if (m_songNameLength > width && width > 0)
	{
		int spaces = constant("MusicPlayer", "songNameNbSpace");
		spaces = spaces < 0 ? 0 : spaces > MAX_SONG_SPACES ? MAX_SONG_SPACES : spaces;
		const std::string padded = std::string(title) + std::string(size_t(spaces), ' ');
		// Turns units into a byte position without splitting a character. For "aéb" and offset 2,
		// 'a' brings units to 1 and 'é' to 3, so the window starts at 'b'.
		size_t offset = 0;
		int units = 0;
		while (units < charOffset && offset < padded.size())
		{
			const unsigned char c = static_cast<unsigned char>(padded[offset]);
			offset += size_t(c < 0x80 ? 1 : sequenceBytes(c));
			units += c < 0x80 ? 1 : 2;
		}
		// The window never starts or reads past the padded title.
		offset = offset > padded.size() ? padded.size() : offset;
		SetFlashVariable("songInfo", padded.substr(offset, size_t(width)).c_str());
		// The title counts as read once less than half a window of it is left. With width 20 and
		// length 30 that happens from offset 21, as 30 - 21 = 9 is below 10.
		if (m_songNameLength - charOffset < width / 2)
			m_hasShowFullSong = true;
	}
	else
	{
		SetFlashVariable("songInfo", title);
		m_hasShowFullSong = true;
	}
	CallFlashFunction("pushMusic");
}

void HudMenu::tickMusicPanel()
{
	if (!m_isMusicPlayerOpen)
		return;
	const int now = nowMs();
	// The panel closes only after the title has been read and the idle time is over. Whole seconds
	// are compared with >, so an activeTime of 5 closes it at 6000 ms.
	if (m_hasShowFullSong && (now - m_musicPlayerLastCommandTime) / 1000 > constant("MusicPlayer", "activeTime"))
	{
		HideMusicPlayer();
		m_isMusicPlayerOpen = false;
		return;
	}
	int spaces = constant("MusicPlayer", "songNameNbSpace");
	// Must match the clamp in ShowSongInfo, or the cycle and the padded title would differ in
	// length.
	spaces = spaces < 0 ? 0 : spaces > MAX_SONG_SPACES ? MAX_SONG_SPACES : spaces;
	const int cycle = spaces + m_songNameLength;
	const int seconds = (now - m_songDisplayStartTime) / 1000;
	// With 30 units and 5 spaces the cycle is 35, so 37 seconds give offset 2. An empty title
	// without spaces has cycle 0, which must not reach the modulo.
	ShowSongInfo(cycle > 0 ? seconds % cycle : 0);
}

// --- Reward and trophy pop-ups --------------------------------------------------------------------------

void HudMenu::ShowUnlockedItem(int itemType, int itemId)
{
	// Type -1 is a character reward. The movie tells it from equipment by the extra "characters"
	// argument.
	if (itemType == -1)
	{
		SetFlashVariable("rewardInfo", menuString("REWARD_CHARACTERS"));
		SetFlashVariable("rewardTitle", menuString("REWARD_CHAR_TITLE"));
		m_unlockedItemType = -1;
		m_unlockedItemId = itemId;
		const swf::as_value kind("characters");
		callWith("show_unlocked", &kind, 1);
	}
	else if (itemType >= 0 && itemType <= 2)
	{
		const SkateInventoryConfiguration* inventory = Application::GetInstance().m_skaterInventoryConfiguration;
		const int character = IHudGame::s_game != nullptr ? IHudGame::s_game->World().m_character : 0;
		// The name id is the type's first id plus the mapped one: deck 3 reads string 131151.
		// Without an inventory the item id is used unmapped.
		const int mapped = inventory != nullptr ? inventory->GetMapId(character, itemType, itemId) : itemId;
		StringMgr* strings = StringMgr::Get();
		const char* name = strings != nullptr ? strings->GetString(EQUIPMENT_NAME_IDS[itemType] + mapped) : nullptr;
		SetFlashVariable("rewardInfo", FormatWithOneValue(menuString(REWARD_FORMATS[itemType]), name ? name : "").c_str());
		SetFlashVariable("rewardTitle", menuString("REWARD_TITLE"));
		m_unlockedItemType = itemType;
		// Equipment keeps its mapped id here, whereas a character keeps the id that was passed in.
		m_unlockedItemId = mapped;
		callWith("show_unlocked", nullptr, 0);
	}
	else
	{
		// An unknown type leaves before the controls are hidden, so the HUD stays usable and no
		// reward is marked as shown.
		Logs::error(("HUD reward: no equipment type " + std::to_string(itemType)).c_str());
		return;
	}
	ShowControls(false);
	m_isRewardShown = true;
}

void HudMenu::HideUnlockedItem()
{
	removeRewardModel();
	// -1 is also the type of a character reward, so m_isRewardShown is what tells whether one is
	// on screen.
	m_unlockedItemType = -1;
	m_unlockedItemId = -1;
	CallFlashFunction("hide_unlocked");
	ShowControls(true);
	m_isRewardShown = false;
}

void HudMenu::ShowUnlockedTrophy(int trophyId)
{
	StringMgr* strings = StringMgr::Get();
	const char* heading = strings != nullptr ? strings->GetString(TROPHY_HEADING_ID) : nullptr;
	const char* name = strings != nullptr ? strings->GetString(FIRST_TROPHY_NAME_ID + trophyId) : nullptr;
	// Trophy ids count from 0 in the code and from 1 in the movie: trophy 5 is sent as 6.
	const swf::as_value args[] = {swf::as_value(heading ? heading : ""), swf::as_value(name ? name : ""),
	                              swf::as_value(trophyId + 1)};
	callWith("show_trophy", args, 3);
	m_isTrophyShown = true;
}
