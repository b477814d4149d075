// CControlManager: hold timers and the automata's input queries over the on-foot handler.
#include "controls/CControlManager.h"

#include "controls/COnFootControlHandler.h"
#include "data/FileManager.h"
#include "script/ISoundManager.h"
#include "script/ScriptNumber.h"
#include "skate/SkaterServices.h"

namespace
{
using Handler = COnFootControlHandler;
const char* const CLICK_SOUND = "mem_sfx_clic.wav";
} // namespace

// Row order matters: FunctionCall subtracts m_firstFunctionIdx from the script's index and takes
// the rest as the row, so m_firstFunctionIdx + 3 runs script_IsHoldingB. A new row also means
// raising the array size here and in the header.
const ScriptFunction<CControlManager> CControlManager::s_functions[17] = {
	{"CControlManagerdummy_fn", &CControlManager::script_dummy_fn},
	{"IsHoldingA", &CControlManager::script_IsHoldingA},
	{"IsJustPressA", &CControlManager::script_IsJustPressA},
	{"IsHoldingB", &CControlManager::script_IsHoldingB},
	{"IsJustPressB", &CControlManager::script_IsJustPressB},
	{"IsPressingUp", &CControlManager::script_IsPressingUp},
	{"IsPressingDown", &CControlManager::script_IsPressingDown},
	{"IsPressingLeft", &CControlManager::script_IsPressingLeft},
	{"IsPressingRight", &CControlManager::script_IsPressingRight},
	{"IsJustReleasedA", &CControlManager::script_IsJustReleasedA},
	{"ResetJustReleasedA", &CControlManager::script_ResetJustReleasedA},
	{"IsJustReleasedB", &CControlManager::script_IsJustReleasedB},
	{"IsJustReleasedUp", &CControlManager::script_IsJustReleasedUp},
	{"IsJustReleasedDown", &CControlManager::script_IsJustReleasedDown},
	{"IsJustReleasedLeft", &CControlManager::script_IsJustReleasedLeft},
	{"IsJustReleasedRight", &CControlManager::script_IsJustReleasedRight},
	{"IsJustPressAnywhere", &CControlManager::script_IsJustPressAnywhere},
};

// Registers the script table but makes no handler: the bus is only kept here, and the first
// setTarget passes it on.
CControlManager::CControlManager(EventManager* bus)
	: m_firstFunctionIdx(RegisterScriptTable(*this, s_functions)), m_bus(bus)
{
}

CControlManager::~CControlManager()
{
	// The handler leaves the bus before it is freed. m_handler and m_onFootCH point to the same
	// object, so only one of them is deleted.
	if (m_handler)
		m_handler->deactivate();
	delete m_onFootCH;
}

void CControlManager::setTarget(Skater* player)
{
	m_player = player;
	if (!m_onFootCH)
	{
		// Both pointers are set together, so a non-null m_handler means m_onFootCH is there too;
		// Update relies on this.
		m_onFootCH = new COnFootControlHandler(player, this, m_bus);
		m_handler = m_onFootCH;
	}
	else
	{
		m_onFootCH->SetPlayer(player);
	}
	// Runs on a retarget as well. The handler attaches to the bus only if it is not attached yet,
	// but its input sets are emptied each time, so the new skater does not inherit the old one's
	// presses.
	m_handler->activate();
}

void CControlManager::unsetTarget()
{
	// The handler loses its player as well as its bus events; onEvent drops whatever comes while
	// the player is null. The next setTarget reuses the same handler.
	m_player = nullptr;
	if (m_onFootCH)
		m_onFootCH->SetPlayer(nullptr);
	if (m_handler)
		m_handler->deactivate();
}

void CControlManager::Update(int)
{
	// While disabled the whole pass is skipped: the timers stand still, held keys are not repeated
	// and the just-released set does not age.
	if (!m_isEnabled)
		return;
	// The step comes from the services, not from the argument. The cast cuts the fraction: a step
	// of 1/60 s counts as 16 ms, so 60 passes add 960 ms to a timer.
	const int ms = static_cast<int>(SkaterServices::Get().Step() * 1000.0f);
	// The automata run before the timers move, so their queries see the times counted up to the
	// previous pass.
	Scriptable::Update(ms);
	if (!m_handler)
		return;
	if (held(Handler::BUTTON_A))
	{
		// One of A's two timers is zero after each pass. With 16 ms steps, three passes held give
		// a hold time of 48; the first pass after the release sets that to 0 and the release time
		// to 16.
		m_timeABeenRelease = 0;
		m_timeAIsHold += ms;
	}
	else
	{
		m_timeAIsHold = 0;
		m_timeABeenRelease += ms;
	}
	m_timeBIsHold = held(Handler::BUTTON_B) ? m_timeBIsHold + ms : 0;
	// Directions count pressed time, so a stick kept in one sector counts too.
	m_timeUpIsHold = pressed(Handler::BUTTON_UP) ? m_timeUpIsHold + ms : 0;
	m_timeDownIsHold = pressed(Handler::BUTTON_DOWN) ? m_timeDownIsHold + ms : 0;
	m_timeLeftIsHold = pressed(Handler::BUTTON_LEFT) ? m_timeLeftIsHold + ms : 0;
	m_timeRightIsHold = pressed(Handler::BUTTON_RIGHT) ? m_timeRightIsHold + ms : 0;
	// Comes last because it drops most of the just-released set; the automata above have to read
	// that set first.
	m_onFootCH->UpdateRelease();
}

void CControlManager::FunctionCall(const CallFunc& func, int index)
{
	// An index that the table does not take goes on to the base class.
	if (!CallScriptTableRow(*this, s_functions, index - m_firstFunctionIdx, func))
		SkateScriptWrapper::FunctionCall(func, index);
}

// A query before any target was set finds no handler and answers false.
bool CControlManager::held(zaz::u16 bit) const
{
	return m_onFootCH && (m_onFootCH->m_buttonHold & bit) != 0;
}

bool CControlManager::pressed(zaz::u16 bit) const
{
	return m_onFootCH && (m_onFootCH->m_buttonPressed & bit) != 0;
}

bool CControlManager::justReleased(zaz::u16 bit) const
{
	// Asks the handler instead of testing the set, because directions are answered by their
	// release time and the other bits by the set.
	return m_onFootCH && m_onFootCH->IsJustReleased(bit);
}

bool CControlManager::IsHoldingA() const { return held(Handler::BUTTON_A); }
bool CControlManager::IsHoldingB() const { return held(Handler::BUTTON_B); }
bool CControlManager::IsHoldingUp() const { return held(Handler::BUTTON_UP); }
bool CControlManager::IsHoldingDown() const { return held(Handler::BUTTON_DOWN); }
bool CControlManager::IsHoldingLeft() const { return held(Handler::BUTTON_LEFT); }
bool CControlManager::IsHoldingRight() const { return held(Handler::BUTTON_RIGHT); }
bool CControlManager::IsPressingUp() const { return pressed(Handler::BUTTON_UP); }
bool CControlManager::IsPressingB() const { return pressed(Handler::BUTTON_B); }
bool CControlManager::IsPressingDown() const { return pressed(Handler::BUTTON_DOWN); }
bool CControlManager::IsPressingLeft() const { return pressed(Handler::BUTTON_LEFT); }
bool CControlManager::IsPressingRight() const { return pressed(Handler::BUTTON_RIGHT); }
// The bit stays set from the press event until a held or released event, or a reset of the sets,
// clears it, so this can be true in several passes running.
bool CControlManager::IsJustPressAnywhere() const { return pressed(Handler::BUTTON_ANYWHERE); }
bool CControlManager::IsJustReleasedA() const { return justReleased(Handler::BUTTON_A); }
bool CControlManager::IsJustReleasedB() const { return justReleased(Handler::BUTTON_B); }
bool CControlManager::IsJustReleasedUp() const { return justReleased(Handler::BUTTON_UP); }
bool CControlManager::IsJustReleasedDown() const { return justReleased(Handler::BUTTON_DOWN); }
bool CControlManager::IsJustReleasedLeft() const { return justReleased(Handler::BUTTON_LEFT); }
bool CControlManager::IsJustReleasedRight() const { return justReleased(Handler::BUTTON_RIGHT); }
bool CControlManager::WasReleasedInThisPass(zaz::u16 button) const
{
	// Tests the raw set, without the directions' time window. UpdateRelease ends the answer for
	// everything but A, whose bit outlives it unless cheats are on.
	return m_onFootCH && (m_onFootCH->m_buttonJustReleased & button) != 0;
}

float CControlManager::GetIntensity() const
{
	return m_onFootCH ? m_onFootCH->m_intensity : 0.0f;
}

void CControlManager::PressUp()
{
	// Only the pressed bit is set, so the up timer starts counting but the skater is not moved
	// here. The next stick move works out the directions anew and may clear it.
	if (m_onFootCH)
		m_onFootCH->m_buttonPressed |= Handler::BUTTON_UP;
}

void CControlManager::ReleaseAllKeys()
{
	if (!m_onFootCH)
		return;
	// The just-released set is emptied too and no release time is stamped, so this does not pass
	// for the player letting go.
	m_onFootCH->m_buttonHold = m_onFootCH->m_buttonPressed = m_onFootCH->m_buttonJustReleased = 0;
}

void CControlManager::pushHeldFor(const CallFunc& func, bool on, int timer)
{
	// Looks for the named "time", then the first argument, then takes -1, which any timer reaches,
	// so a call without a time only asks for `on`. With a time of 300 and 16 ms steps the answer
	// turns true when the timer reads 304, after 19 passes.
	const int time = ScriptToInt(func.GetNumber("time", func.GetNumber(0, -1.0f)));
	pushBool(on && timer >= time);
}

void CControlManager::script_IsHoldingA(const CallFunc& func) { pushHeldFor(func, IsHoldingA(), m_timeAIsHold); }
// For A this is true mainly in the automata run that the handler starts inside the press event, as
// the handler clears the pressed bit right after it.
void CControlManager::script_IsJustPressA(const CallFunc&) { pushBool(pressed(Handler::BUTTON_A)); }
void CControlManager::script_IsHoldingB(const CallFunc& func) { pushHeldFor(func, IsHoldingB(), m_timeBIsHold); }
void CControlManager::script_IsJustPressB(const CallFunc&) { pushBool(IsPressingB()); }
void CControlManager::script_IsPressingUp(const CallFunc& func) { pushHeldFor(func, IsPressingUp(), m_timeUpIsHold); }
void CControlManager::script_IsPressingDown(const CallFunc& func)
{
	pushHeldFor(func, IsPressingDown(), m_timeDownIsHold);
}
void CControlManager::script_IsPressingLeft(const CallFunc& func)
{
	pushHeldFor(func, IsPressingLeft(), m_timeLeftIsHold);
}
void CControlManager::script_IsPressingRight(const CallFunc& func)
{
	pushHeldFor(func, IsPressingRight(), m_timeRightIsHold);
}
void CControlManager::script_IsJustReleasedA(const CallFunc&)
{
	// The time limit is needed because A's released bit can outlive the pass. With 16 ms steps the
	// answer holds at 496 ms (31 passes) and ends at 512.
	pushBool(IsJustReleasedA() && m_timeABeenRelease < JUST_RELEASED_A_MS);
}
// Puts the timer just past the limit, so the query stays false until a pass with A held sets the
// timer back to 0. The released bit itself is left alone.
void CControlManager::script_ResetJustReleasedA(const CallFunc&) { m_timeABeenRelease = JUST_RELEASED_A_MS + 1; }
void CControlManager::script_IsJustReleasedB(const CallFunc&) { pushBool(IsJustReleasedB()); }
void CControlManager::script_IsJustReleasedUp(const CallFunc&) { pushBool(IsJustReleasedUp()); }
void CControlManager::script_IsJustReleasedDown(const CallFunc&) { pushBool(IsJustReleasedDown()); }
void CControlManager::script_IsJustReleasedLeft(const CallFunc&) { pushBool(IsJustReleasedLeft()); }
void CControlManager::script_IsJustReleasedRight(const CallFunc&) { pushBool(IsJustReleasedRight()); }

void CControlManager::script_IsJustPressAnywhere(const CallFunc&)
{
	if (!IsJustPressAnywhere())
	{
		pushBool(false);
		return;
	}
	// A true answer also plays the click. The sound is not started while it is still playing,
	// since the query can be true in several passes.
	ISoundManager* sound = SkaterServices::Get().sound;
	const int click = FileManager::GetId(CLICK_SOUND);
	if (sound && !sound->IsSoundPlaying(click, 0))
		sound->playEx(click, nullptr, false, 1.0f, 0, 1.0f, nullptr);
	pushBool(true);
}
