// InGameMenu: the replay player behind the menu (a window between two percentages of the recording) and the
// upload of that window to the video service after a login.
#include "menus/InGameMenu.h"

#include "audio/SoundManager.h"
#include "core/Application.h"
#include "core/Logs.h"
#include "hud/HudMenu.h"
#include "input/TouchScreenBase.h"
#include "menus/IPauseMenuGame.h"
#include "menus/SwfMenu.h"
#include "replay/ReplayManager.h"
#include "replay/ZelReplayObserver.h"
#include "script/ScriptNumber.h"

#include "ISceneNode.h"
#include "avm/as_value.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace
{
//! "youtube_err" for each observer error: 0 none, 1 a refused request, 2 anything the network caused.
int movieErrorOf(int observerError)
{
	switch (observerError)
	{
	case ZelReplayObserver::ERROR_NONE:
		return 0;
	case ZelReplayObserver::ERROR_REQUEST:
		return 1;
	default:
		return 2;
	}
}

//! Why the upload's log-in failed, for the log.
const char* loginFailure(int observerError)
{
	switch (observerError)
	{
	case ZelReplayObserver::ERROR_TIMEOUT:
		return "the video service did not answer in time";
	case ZelReplayObserver::ERROR_REQUEST:
		return "the video service refused the request";
	case ZelReplayObserver::ERROR_NETWORK:
		return "the video service cannot be reached";
	default:
		return "the upload is not ready (the online configuration, oconf.bar, gave no game id and version, or the "
		       "replay cannot be read)";
	}
}

// Intended: corrupted data: the replay window is clamped to 0..100 percent, so an upload never writes a window outside the recording into the file's header.
//! Percent from a decimal text, held to 0..100: a window outside the recording would be written into the
//! replay file's header by the upload.
float percentOf(const char* text)
{
	// Text without a leading number parses as 0, and a fraction is dropped: "42.9" gives 42, "150"
	// gives 100 and "-5" gives 0.
	return static_cast<float>(std::max(0L, std::min(100L, std::strtol(text, nullptr, 10))));
}

//! Clears the buffer, then stores the text cut to its 254 characters.
void storeCredential(char (&stored)[InGameMenu::CREDENTIAL_CAPACITY], const char* text)
{
	// Clearing the whole buffer keeps the last byte zero, so the copy below is terminated even at
	// full length and no tail of a longer earlier entry remains.
	std::memset(stored, 0, sizeof(stored));
	std::memcpy(stored, text, strnlen(text, sizeof(stored) - 1));
}

//! The stored text with its terminator, cut to a smaller buffer rather than written past it.
void copyCredential(const char* stored, char* buffer, int length)
{
	if (buffer == nullptr || length <= 0)
		return;
	// The length counts the terminator: a buffer of 8 receives at most 7 characters and the zero.
	const size_t n = std::min(std::strlen(stored), static_cast<size_t>(length - 1));
	std::memcpy(buffer, stored, n);
	buffer[n] = '\0';
}

// Rounds by adding a half and truncating, which holds for values from zero up: 49.4 gives 49 and
// 49.5 gives 50.
int nearest(double x)
{
	return static_cast<int>(x + 0.5);
}

// The node's option disables animation, hence the inverted flag. Without a running game or a root
// node nothing happens.
void setSkaterAnimating(bool animating)
{
	zaz::scene::ISceneNode* node = IPauseMenuGame::s_game != nullptr ? IPauseMenuGame::s_game->SkaterRootNode() : nullptr;
	if (node != nullptr)
		node->SetOption(zaz::scene::EOF_DISABLE_ONANIMATE, !animating);
}
} // namespace

// Filled by setEmail and setPassword, tested by the "login" command and copied out by the two
// getters below. A first byte of zero means nothing was entered.
char youtubeUsername[InGameMenu::CREDENTIAL_CAPACITY] = {};
char youtubePassword[InGameMenu::CREDENTIAL_CAPACITY] = {};

void g_GetYouTubeUser(char* buffer, int length)
{
	copyCredential(youtubeUsername, buffer, length);
}

void g_GetYouTubePassword(char* buffer, int length)
{
	copyCredential(youtubePassword, buffer, length);
}

// No activity indicator exists on this platform.
void g_ShowYouTubeActivity() {}
void g_HideYouTubeActivity() {}

double InGameMenu::recordTime() const
{
	const ReplayManager* replay = replayManager();
	return replay != nullptr ? replay->m_recordTime : 0.0;
}

void InGameMenu::stopAllSounds()
{
	if (ISoundManager* sounds = soundManager())
		sounds->stopAllSounds(0, false);
}

// Chooses the clip that later callTracked calls go to, until the next call replaces it.
void InGameMenu::track(const char* path)
{
	m_trackedClip = m_swfMenu != nullptr ? m_swfMenu->m_menuFX->Find(path) : nullptr;
}

void InGameMenu::callTracked(const char* function, const swf::as_value* args, int count)
{
	if (m_swfMenu == nullptr)
		return;
	// With no tracked clip the call goes to the movie's root instead of being dropped.
	swf::character* target = m_trackedClip;
	if (target == nullptr)
		target = m_swfMenu->m_menuFX->GetRootNode();
	if (target != nullptr)
		m_swfMenu->m_menuFX->InvokeASCallback(target, function, args, count);
}

// A movie that does not define the variable counts as having no error, so the "login" command is
// not held back by it.
int InGameMenu::readYouTubeError()
{
	swf::as_value value;
	if (!getFlashVariable("youtube_err", &value))
		return 0;
	return ScriptToInt(value.to_number());
}

// --- States ------------------------------------------------------------------------------------------------

void InGameMenu::SwitchReplayState(EReplayState state)
{
	// The two login states share one form, so its fields are hidden only when both are left;
	// moving from REPLAY_LOGIN to REPLAY_LOGGING_IN keeps them.
	const auto isLoginState = [](EReplayState s) { return s == REPLAY_LOGIN || s == REPLAY_LOGGING_IN; };
	if (isLoginState(m_replayState) && !isLoginState(state))
		Application::HideYouTubeLoginFields();
	ReplayManager* replay = replayManager();
	if (m_replayState == REPLAY_PLAYER && replay != nullptr)
		replay->m_playbackRate = 0.0f;
	ZelReplayObserver* observer = replayObserver();
	switch (state)
	{
	case REPLAY_PLAYER:
		track("_root.mc_youtube");
		break;
	case REPLAY_LOGIN:
		// Must come before track: the call is meant for the clip of the section being left, and
		// track redirects later calls to the new one.
		callTracked("nextSection", nullptr, 0);
		track("_root.mc_youtube_login");
		// Coming back from a failed log-in does not show the fields here; alert does that once the
		// message is confirmed with "ok".
		if (!isLoginState(m_replayState))
			Application::ShowYouTubeLoginFields();
		break;
	case REPLAY_LOGGING_IN:
		// The request starts only on entering the state, so switching to it again while it is
		// active sends no second one.
		if (m_replayState != REPLAY_LOGGING_IN && observer != nullptr)
			observer->Login();
		break;
	case REPLAY_UPLOADING:
		callTracked("nextSection", nullptr, 0);
		track("_root.mc_youtube_upload");
		if (observer != nullptr)
			observer->Send();
		break;
	default:
		track("_root");
		break;
	}
	// The form's fields are the movie's own input fields on this platform: the keyboard types into them while
	// the form is up.
	const bool inForm = isLoginState(state);
	if (inForm && !m_loginKeyboard.IsAttached())
		m_loginKeyboard.Attach(Application::GetInstance().m_eventManager, m_swfMenu);
	else if (!inForm)
		m_loginKeyboard.Detach();
	// Stored last, because the tests above compare the new state with the one being left.
	m_replayState = state;
}

// Holds the replay with a playback rate of 0. The Pause and Resume pair only brackets the stopping
// of the sounds, so the manager ends up resumed.
void InGameMenu::PauseReplay(bool stopSounds)
{
	if (ReplayManager* replay = replayManager())
	{
		replay->m_playbackRate = 0.0f;
		replay->Pause();
		if (stopSounds)
			stopAllSounds();
		replay->Resume();
	}
	// playerStep consumes this on its next run and has the movie reset its buttons once.
	m_isReplayHaltedByMenu = true;
}

// Goes to the movie's root whichever clip is tracked.
void InGameMenu::UpdateYouTubeUser(const char* text)
{
	swf::as_value argument(text);
	if (m_swfMenu != nullptr)
		m_swfMenu->m_menuFX->InvokeASCallback(m_swfMenu->m_menuFX->GetRootNode(), "updateUsername", &argument, 1);
}

void InGameMenu::UpdateYouTubePassword(const char* text)
{
	swf::as_value argument(text);
	if (m_swfMenu != nullptr)
		m_swfMenu->m_menuFX->InvokeASCallback(m_swfMenu->m_menuFX->GetRootNode(), "updatePassword", &argument, 1);
}

// Shared by the "exit" command and the end of an upload. It gives the controls the visibility
// saved by "enter", and the switch to REPLAY_NONE zeroes the playback rate if the player was
// showing, detaches the keyboard and tracks the root again.
void InGameMenu::leaveReplayViews()
{
	setSkaterAnimating(false);
	if (ReplayManager* replay = replayManager())
		replay->Pause();
	stopAllSounds();
	if (HudMenu::m_hudMenu != nullptr)
		HudMenu::m_hudMenu->ShowControls(m_wereControlsVisible);
	Application::UninitYouTubeLogin();
	SwitchReplayState(REPLAY_NONE);
}

// --- Commands ----------------------------------------------------------------------------------------------

void InGameMenu::replayCommand(const char* argument)
{
	ReplayManager* replay = replayManager();
	if (replay == nullptr)
		return;
	const double length = recordTime();
	// Turns the window's percentages into times: 25 and 75 percent of an 80 second recording give
	// 20 and 60.
	const double begin = 0.01 * m_replayBegin * length;
	const double end = 0.01 * m_replayEnd * length;
	if (strcasecmp(argument, "rewind") == 0)
	{
		PauseReplay(true);
		replay->GotoTime(begin);
	}
	else if (strcasecmp(argument, "reverse") == 0)
	{
		// Playing backwards needs room before the position; at or before the window's begin the
		// replay is held instead.
		if (m_replayPosition > m_replayBegin)
		{
			// Silences the replay as PauseReplay does but without raising the halt flag, so
			// playerStep does not reset the movie's buttons.
			replay->Pause();
			stopAllSounds();
			replay->Resume();
			replay->m_playbackRate = -1.0f;
		}
		else
			PauseReplay(true);
	}
	else if (strcasecmp(argument, "play") == 0)
	{
		if (m_replayPosition < m_replayEnd)
			replay->m_playbackRate = 1.0f;
		else
			PauseReplay(true);
	}
	else if (strcasecmp(argument, "pause") == 0)
		PauseReplay(true);
	else if (strcasecmp(argument, "forward") == 0)
	{
		PauseReplay(true);
		replay->GotoTime(end);
	}
	else if (strcasecmp(argument, "youtube") == 0)
	{
		// The window must be strictly longer than the minimum; otherwise the player stays up and
		// the movie is given error 1.
		if (end - begin > MIN_UPLOAD_SECONDS)
		{
			SetFlashVariableInt("youtube_err", 0);
			SwitchReplayState(REPLAY_LOGIN);
			replay->Pause();
			stopAllSounds();
			replay->UpdatePlaybackDuration(begin, end);
		}
		else
			SetFlashVariableInt("youtube_err", 1);
	}
	else if (strcasecmp(argument, "upload_cancel") == 0)
	{
		// The request is cancelled before the state changes. The replay is then resumed and put
		// back into PLAYBACK, since "youtube" paused it and "login" set it to IDLE.
		if (ZelReplayObserver* observer = replayObserver())
			observer->Cancel();
		SwitchReplayState(REPLAY_PLAYER);
		replay->Resume();
		replay->SwitchState(ReplayManager::PLAYBACK);
	}
	else if (strcasecmp(argument, "login") == 0)
	{
		// A failed log-in leaves youtube_err nonzero, which blocks another attempt until alert or
		// replayFocus clears it.
		if (readYouTubeError() == 0 && youtubeUsername[0] != '\0' && youtubePassword[0] != '\0')
		{
			replay->Resume();
			replay->SwitchState(ReplayManager::IDLE);
			SwitchReplayState(REPLAY_LOGGING_IN);
		}
	}
	else if (strcasecmp(argument, "enter") == 0)
	{
		SwitchReplayState(REPLAY_PLAYER);
		setSkaterAnimating(true);
		replay->Resume();
		// Passing through IDLE makes PLAYBACK start from the same state whatever the manager was
		// doing before.
		replay->SwitchState(ReplayManager::IDLE);
		replay->SwitchState(ReplayManager::PLAYBACK);
		if (HudMenu::m_hudMenu != nullptr)
		{
			// Read before the controls are hidden, because leaveReplayViews restores this value.
			m_wereControlsVisible = HudMenu::m_hudMenu->m_bControlsVisible;
			HudMenu::m_hudMenu->ShowControls(false);
		}
		Application::InitYouTubeLogin();
		replay->GotoTime(0.0);
		PauseReplay(true);
		// A step of zero length followed by a world update brings the scene to the start of the
		// recording without advancing time.
		replay->update(0.0);
		if (IPauseMenuGame::s_game != nullptr)
			IPauseMenuGame::s_game->UpdateWorld();
	}
	else if (strcasecmp(argument, "exit") == 0)
		leaveReplayViews();
}

void InGameMenu::replayFocus(const char* argument)
{
	// Returning to a field after an error clears it, so the "login" command is accepted again.
	if ((strcasecmp(argument, "username") == 0 || strcasecmp(argument, "password") == 0) && readYouTubeError() != 0)
		SetFlashVariableInt("youtube_err", 0);
}

void InGameMenu::alert(const char* argument)
{
	if (strcasecmp(argument, "ok") != 0)
		return;
	if (m_replayState == REPLAY_LOGIN)
		Application::ShowYouTubeLoginFields();
	SetFlashVariableInt("youtube_err", 0);
}

void InGameMenu::setReplayBegin(const char* argument)
{
	m_replayBegin = percentOf(argument);
}

void InGameMenu::setReplayEnd(const char* argument)
{
	m_replayEnd = percentOf(argument);
}

void InGameMenu::setEmail(const char* argument)
{
	storeCredential(youtubeUsername, argument);
}

void InGameMenu::setPassword(const char* argument)
{
	storeCredential(youtubePassword, argument);
}

// --- Frame -------------------------------------------------------------------------------------------------

void InGameMenu::replayStep()
{
	// The remaining states need no work per frame; REPLAY_LOGIN is left through commands.
	switch (m_replayState)
	{
	case REPLAY_LOGGING_IN:
		loggingInStep();
		break;
	case REPLAY_UPLOADING:
		uploadingStep();
		break;
	case REPLAY_PLAYER:
		playerStep();
		break;
	default:
		break;
	}
}

void InGameMenu::loggingInStep()
{
	// Touches are discarded on each frame of the wait, before the observer is looked at.
	if (TouchScreenBase* touches = SwfMenu::touchScreen())
		touches->clear();
	ZelReplayObserver* observer = replayObserver();
	if (observer == nullptr)
		return;
	// Tested before m_bRequestDone, so a request that ended with an error never moves on to the
	// upload.
	if (observer->GetError() != ZelReplayObserver::ERROR_NONE)
	{
		Logs::warning((std::string("Replay upload: the log-in failed: ") + loginFailure(observer->GetError())).c_str());
		Application::HideYouTubeLoginFields();
		SetFlashVariableInt("youtube_err", movieErrorOf(observer->GetError()));
		SwitchReplayState(REPLAY_LOGIN);
	}
	else if (observer->m_bRequestDone)
	{
		SetFlashVariableInt("youtube_err", 0);
		SwitchReplayState(REPLAY_UPLOADING);
	}
}

void InGameMenu::uploadingStep()
{
	ZelReplayObserver* observer = replayObserver();
	if (observer == nullptr)
		return;
	swf::as_value progress(static_cast<double>(observer->m_progress));
	callTracked("moveProgress", &progress, 1);
	const bool failed = observer->GetError() != ZelReplayObserver::ERROR_NONE;
	if (!observer->m_bRequestDone && !failed)
		return;
	// transfer_end receives true on failure and no argument at all on success.
	swf::as_value failure(true);
	callTracked("transfer_end", failed ? &failure : nullptr, failed ? 1 : 0);
	callTracked("nextSection", nullptr, 0);
	leaveReplayViews();
}

void InGameMenu::playerStep()
{
	ReplayManager* replay = replayManager();
	if (replay == nullptr)
		return;
	// The flag is cleared before the halts below, so one raised in this frame is reported in the
	// next.
	if (m_isReplayHaltedByMenu)
	{
		m_isReplayHaltedByMenu = false;
		callTracked("resetBtns", nullptr, 0);
	}
	const double length = recordTime();
	// Position in percent: 20 seconds into 80 gives 25. An empty recording gives 0 instead of
	// dividing by zero.
	const auto position = [&] { return length > 0.0 ? static_cast<float>(replay->GetCurTime() / length * 100.0) : 0.0f; };
	float pos = position();
	// A position outside the window is moved to the nearer edge and held. It is read again after
	// the jump so the marker follows the time actually reached.
	if (pos < m_replayBegin)
	{
		replay->GotoTime(0.01 * m_replayBegin * length);
		pos = position();
		PauseReplay(true);
	}
	if (pos > m_replayEnd)
	{
		replay->GotoTime(0.01 * m_replayEnd * length);
		pos = position();
		PauseReplay(true);
	}
	if (replay->m_playbackRate != 0.0f && (pos == m_replayBegin || pos == m_replayEnd))
		PauseReplay(true);
	// The movie is called only when the rounded percentage changes, not on each frame.
	if (nearest(pos) != nearest(m_replayPosition) && m_swfMenu != nullptr)
	{
		const int marker = std::max(0, std::min(100, nearest(pos)));
		// The movie's marker counts from 1: a position of 37.6 rounds to 38 and is sent as 39, so
		// the range is 1 to 101.
		swf::as_value argument(static_cast<double>(marker + 1));
		m_swfMenu->m_menuFX->InvokeASCallback(m_swfMenu->m_menuFX->GetRootNode(), "moveMarker", &argument, 1);
	}
	// Kept for the next comparison and for the "play" and "reverse" commands, which test it
	// against the window.
	m_replayPosition = pos;
}
