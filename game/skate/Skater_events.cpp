// Skater events: the tutorial's input flags raised by the player's input, and the development keys (replay
// controls, speed-class tuning, position print, the cheat actions).
#include "skate/Skater.h"

#include "camera/ChaseCamera.h"
#include "events/GameEvents.h"
#include "replay/ReplayManager.h"
#include "skate/SkaterServices.h"
#include "world/WorldManager.h"

#include "Keycodes.h"

#include <cstdio>

// The speed-tuning key sets this to true when it switches tuning on and to false when it switches
// it off. Being static, the flag is shared by all skaters.
bool Skater::s_skaterBeingModified = false;

namespace
{
//! A tutorial takes input only once its delay has run this long (ms).
const zaz::u32 TUTORIAL_INPUT_DELAY = 1000;
// All bits set marks "no delay started". It has to be tested before subtracting: at a clock of
// 5000 the unsigned difference would wrap to 5001 and pass for a delay that has run out.
const zaz::u32 NO_TUTORIAL_DELAY = ~0u;
const int SPEED_TUNING_STEP = 5;
const float RAD_TO_DEG = 57.295776f;

//! Beside the skater's place: where the chase camera stands, the point it looks at, and the way the skater's
//! figure rises from its feet (upright, or lying in a fall).
void printCameraPlace(const ChaseCamera& camera, const btVector3& up)
{
	const zaz::core::vector3df& at = camera.m_finalCameraSceneNodePosition;
	const zaz::core::vector3df& target = camera.m_finalCameraSceneNodeTarget;
	std::printf("camera (%f, %f, %f), looking at (%f, %f, %f), skater's up (%f, %f, %f)\n", at.X, at.Y, at.Z, target.X,
	            target.Y, target.Z, up.x(), up.y(), up.z());
}

//! Development keys by their codes. The replay stepping, speed-tuning and collectable keys are the window system's
//! key symbols (258 to 290), above every code the engine's keyboard events carry.
enum DevelopmentKey
{
	KEY_REPLAY_PLAY = zaz::KEY_KEY_E,
	KEY_REPLAY_RECORD = zaz::KEY_KEY_R,
	KEY_SPEED_TUNING = zaz::KEY_KEY_P,
	KEY_PRINT_POSITION = zaz::KEY_KEY_V,
	KEY_REPLAY_REVERSE = 258,
	KEY_REPLAY_SLOWER = 259,
	KEY_REPLAY_FRAME_BACK = 260,
	KEY_REPLAY_FRAME_FORWARD = 262,
	KEY_REPLAY_FORWARD = 264,
	KEY_REPLAY_FASTER = 265,
	KEY_SPEED_UP = 273,
	KEY_SPEED_DOWN = 274,
	KEY_SPEED_NEXT = 275,
	KEY_SPEED_PREVIOUS = 276,
	KEY_RESET_COLLECTABLES = 290,
	KEY_CHEAT_WIN_CHALLENGE = zaz::KEY_F2, // with shift: every challenge but one completed
	KEY_CHEAT_SHOW_OUTRO = zaz::KEY_F3,
	KEY_CHEAT_UNLOCK_ALL = zaz::KEY_F4,
	KEY_CHEAT_UNLOCK_GENERIC_CHARACTERS = zaz::KEY_F5,
	KEY_CHEAT_TRIGGER_TROPHY = zaz::KEY_F6,
};

//! Switches to `state`, or back to idle when already there.
void toggleReplay(ReplayManager& replay, ReplayManager::EState state)
{
	// Pressing the same key twice returns to idle, while pressing the other key goes straight from
	// recording to playback or back, with no idle state requested in between.
	replay.SwitchState(replay.m_state == state ? ReplayManager::IDLE : state);
}

// Unlike toggleReplay, a repeated call stays in playback, so the stepping and rate keys can be
// pressed again and again without dropping to idle.
void playBack(ReplayManager& replay)
{
	if (replay.m_state != ReplayManager::PLAYBACK)
		replay.SwitchState(ReplayManager::PLAYBACK);
}
} // namespace

bool Skater::tutorialAcceptsInput() const
{
	// The comparison is strict: 1000 ms after the start input is still refused, at 1001 ms it is
	// taken.
	return m_isFirstTutorialDelay != NO_TUTORIAL_DELAY &&
	       SkaterServices::Get().Now() - m_isFirstTutorialDelay > TUTORIAL_INPUT_DELAY;
}

// Each path returns false, so the result does not tell a caller whether the event was used. Input
// flags are settled first, then the event is handled by its kind.
bool Skater::onEvent(const IEvent* event, const EventManager*)
{
	if (!event)
		return false;
	const int id = event->getEventID();
	const bool tutorialWindowInChallenge = !m_tutorialClosed && m_challengeId != -1;
	if (!tutorialWindowInChallenge)
	{
		// The id is checked before the cast because static_cast does not verify the event's real
		// type.
		const auto* button = id == EventId::EvVirtualButton ? static_cast<const EvVirtualButton*>(event) : nullptr;
		const bool heldOrReleased = button && (button->state == EvVButton::ButtonState::HELD ||
		                                       button->state == EvVButton::ButtonState::RELEASED);
		// Outside a challenge's open tutorial window, m_tutorialPress survives only while button
		// events report held or released. A fresh press or an event of another kind clears it.
		if (!heldOrReleased)
			m_tutorialPress = false;
	}
	// The flag describes this event alone. It is cleared before the camera test, so events ignored
	// while the camera is being modified clear it too.
	m_isAllKeyPressed = false;
	if (ChaseCamera::s_cameraBeingModified)
		return false;

	switch (id)
	{
	case EventId::EvKeyboard:
	{
		const auto& key = static_cast<const EvKeyboard&>(*event);
		if (key.pressed)
			developmentKey(key);
		break;
	}
	case EventId::EvVirtualButton:
	{
		const auto& button = static_cast<const EvVirtualButton&>(*event);
		ReplayManager* replay = SkaterServices::Get().replay;
		// A press serves the tutorial, while the debug replay acts on release, so one button
		// action cannot trigger both in the same event.
		if (button.state == EvVButton::ButtonState::PRESSED && tutorialAcceptsInput())
		{
			// Set before updateChallengeOnInput so that the call already runs with this event's
			// flag.
			m_isAllKeyPressed = true;
			updateChallengeOnInput();
		}
		else if (button.state == EvVButton::ButtonState::RELEASED && m_bDebugReplay && replay)
		{
			if (button.type == EvVButton::ButtonType::A_BUTTON)
				toggleReplay(*replay, ReplayManager::RECORD);
			else if (button.type == EvVButton::ButtonType::B_BUTTON)
				toggleReplay(*replay, ReplayManager::PLAYBACK);
		}
		break;
	}
	case EventId::EvStickMove:
		if (tutorialAcceptsInput() && m_challengeId > 0)
		{
			m_isAllKeyPressed = true;
			// The "or" keeps an up movement noted earlier; a new one is added only while the
			// tutorial is waiting for it.
			m_potentialUpPressed = m_potentialUpPressed || m_waitingTutorialUp;
			updateChallengeOnInput();
		}
		break;
	case EventId::EvStickPressed:
		if (tutorialAcceptsInput())
		{
			m_isAllKeyPressed = true;
			// A stick press counts as input whatever the challenge id, unlike a stick move; only
			// the up flag needs an id above 0.
			if (m_challengeId > 0 && m_waitingTutorialUp)
				m_potentialUpPressed = true;
			updateChallengeOnInput();
		}
		break;
	default:
		break;
	}
	return false;
}

void Skater::developmentKey(const EvKeyboard& key)
{
	ReplayManager* replay = SkaterServices::Get().replay;
	const float frame = SkaterServices::Get().Step();
	// m_speedBeingChanged is a class number counted from 1; zero or less means that no class is
	// being tuned.
	const bool tuning = m_speedBeingChanged > 0;
	switch (key.code)
	{
	case KEY_REPLAY_PLAY:
		if (replay)
			toggleReplay(*replay, ReplayManager::PLAYBACK);
		break;
	case KEY_REPLAY_RECORD:
		if (replay)
			toggleReplay(*replay, ReplayManager::RECORD);
		break;
	case KEY_REPLAY_REVERSE:
	case KEY_REPLAY_SLOWER:
	case KEY_REPLAY_FRAME_BACK:
	case KEY_REPLAY_FRAME_FORWARD:
	case KEY_REPLAY_FORWARD:
	case KEY_REPLAY_FASTER:
		if (!replay)
			break;
		playBack(*replay);
		// Slower and faster scale the current rate and keep its sign: from -2, faster gives -4 and
		// slower gives -1. A rate of 0, left by a frame step, stays 0 until the forward or reverse
		// key sets a new one.
		if (key.code == KEY_REPLAY_REVERSE)
			replay->m_playbackRate = -2.0f;
		else if (key.code == KEY_REPLAY_SLOWER)
			replay->m_playbackRate *= 0.5f;
		else if (key.code == KEY_REPLAY_FORWARD)
			replay->m_playbackRate = 2.0f;
		else if (key.code == KEY_REPLAY_FASTER)
			replay->m_playbackRate *= 2.0f;
		else
		{
			// The zero rate stops playback from running on, so the time moves only by the one step
			// sought here.
			replay->m_playbackRate = 0.0f;
			replay->SeekTime(key.code == KEY_REPLAY_FRAME_BACK ? -frame : frame);
		}
		break;
	case KEY_SPEED_TUNING:
		// Switching on starts at class 1 again: with class 3 selected, one press gives -1 and the
		// next gives 1.
		m_speedBeingChanged = m_speedBeingChanged < 0 ? 1 : -1;
		s_skaterBeingModified = m_speedBeingChanged > 0;
		break;
	case KEY_SPEED_UP:
	case KEY_SPEED_DOWN:
		// The bound keeps the index inside the speed classes. Class 1 edits entry 0, by 5 up or
		// down for each press.
		if (tuning && m_speedBeingChanged <= SkaterAggregatedStats::SPEED_CLASSES)
			m_skaterAggregatedStats.m_speedadj[m_speedBeingChanged - 1] +=
				key.code == KEY_SPEED_UP ? SPEED_TUNING_STEP : -SPEED_TUNING_STEP;
		break;
	case KEY_SPEED_NEXT:
		// Moves round the numbers 1 to 4: 3 becomes 4, and 4 becomes 1.
		m_speedBeingChanged = m_speedBeingChanged <= 3 ? m_speedBeingChanged + 1 : 1;
		break;
	case KEY_SPEED_PREVIOUS:
		// The same round backwards: 2 becomes 1, and 1 becomes 4.
		m_speedBeingChanged = m_speedBeingChanged <= 1 ? 4 : m_speedBeingChanged - 1;
		break;
	case KEY_RESET_COLLECTABLES:
		if (WorldManager* world = WorldManager::GetInstance())
			world->ResetCollectables(false);
		break;
	case KEY_CHEAT_WIN_CHALLENGE:
		if (key.shiftPressed)
			FinishAllButOneChallenge();
		else
			CheatWinChallenge();
		break;
	case KEY_CHEAT_SHOW_OUTRO:
		CheatShowOutro();
		break;
	case KEY_CHEAT_UNLOCK_ALL:
		CheatUnlockAll();
		break;
	case KEY_CHEAT_UNLOCK_GENERIC_CHARACTERS:
		CheatUnlockGenericCharacters();
		break;
	case KEY_CHEAT_TRIGGER_TROPHY:
		CheatTriggerTrophy();
		break;
	case KEY_PRINT_POSITION:
		std::printf("(%f, %f, %f), yaw = %f\n", m_position.X, m_position.Y, m_position.Z, m_turnAngle * RAD_TO_DEG);
		// Indexing a Bullet matrix gives a row, not a column; row 2 is what the skater's code uses
		// as the figure's up direction.
		if (m_camera && m_ghostObject)
			printCameraPlace(*m_camera, m_ghostObject->getWorldTransform().getBasis()[2]);
		break;
	default:
		break;
	}
}
