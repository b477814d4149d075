// COnFootControlHandler: input events into the handler's bit sets and the skater's steering and actions.
#include "controls/COnFootControlHandler.h"

#include "controls/CControlManager.h"
#include "events/EventManager.h"
#include "skate/Skater.h"
#include "skate/SkaterServices.h"

#include "Keycodes.h"

#include <cmath>

namespace
{
// Angles are in radians from 0 (straight up), positive to the left. Up takes the 45 degrees on
// each side of 0, pulling back lies beyond 145, and left and right fill the space between.
const float QUARTER_PI = 0.7853982f;
//! Stick angles beyond this (145 degrees) pull back.
const float PULL_BACK_ANGLE = 2.5307274f;

//! The events the handler listens to, in the order it attaches to them.
const int s_inputEvents[] = {EventId::EvStickMove, EventId::EvStickReleased, EventId::EvStickPressed,
                             EventId::EvVirtualButton, EventId::EvKeyboard, EventId::EvAcceleration};

//! The direction a combination of pressed direction keys makes; the first row that matches wins.
struct KeyDirection
{
	// All of these bits must be pressed for the row to match; other pressed bits do not matter.
	zaz::u16 keys;
	float angle;
};
// The two-key rows have to stand before the single keys: up with left (0x14) would also match the
// plain up row and lose its diagonal.
const KeyDirection s_keyDirections[] = {
	{COnFootControlHandler::BUTTON_UP | COnFootControlHandler::BUTTON_LEFT, 0.7853982f},
	{COnFootControlHandler::BUTTON_UP | COnFootControlHandler::BUTTON_RIGHT, -0.7853982f},
	{COnFootControlHandler::BUTTON_DOWN | COnFootControlHandler::BUTTON_LEFT, 2.338741f}, // 134 degrees
	{COnFootControlHandler::BUTTON_DOWN | COnFootControlHandler::BUTTON_RIGHT, -2.338741f},
	{COnFootControlHandler::BUTTON_UP, 0.0f},
	{COnFootControlHandler::BUTTON_DOWN, 3.1415927f},
	{COnFootControlHandler::BUTTON_LEFT, 1.5707964f},
	{COnFootControlHandler::BUTTON_RIGHT, -1.5707964f},
};
} // namespace

// Hears nothing yet: attaching to the bus is left to activate.
COnFootControlHandler::COnFootControlHandler(Skater* player, CControlManager* manager, EventManager* bus)
	: m_player(player), m_manager(manager), m_bus(bus)
{
}

COnFootControlHandler::~COnFootControlHandler()
{
	// The bus holds a pointer to this handler, which must be taken back before the object goes. A
	// second call after an earlier deactivate does nothing.
	deactivate();
}

void COnFootControlHandler::activate()
{
	// The manager activates on every setTarget, so the flag keeps the handler from being attached
	// twice.
	if (m_bus && !m_attached)
	{
		for (int id : s_inputEvents)
			m_bus->attach(id, this);
		m_attached = true;
	}
	// Starts from no input. A K or L still down from before does not count as held until it is
	// pressed anew, as buttonKey ignores repeats.
	m_buttonJustReleased = 0;
	m_angle = m_intensity = 0.0f;
	m_buttonPressed = m_buttonHold = m_keysHeld = 0;
}

void COnFootControlHandler::deactivate()
{
	if (!m_bus || !m_attached)
		return;
	for (int id : s_inputEvents)
		m_bus->detach(id, this);
	m_attached = false;
}

bool COnFootControlHandler::onEvent(const IEvent* ev, const EventManager*)
{
	// Past this check m_player is set, and the event handlers below use it without testing it
	// again. Events that come while the manager is locked are dropped, not queued.
	if (!ev || !m_player || (m_manager && m_manager->isLocked()))
		return false;
	switch (ev->getEventID())
	{
	case EventId::EvKeyboard:
		handleKeyboard(static_cast<const EvKeyboard&>(*ev));
		break;
	case EventId::EvAcceleration:
		handleAccelerometer(static_cast<const EvAcceleration&>(*ev));
		break;
	case EventId::EvStickMove:
		handleStickMove(static_cast<const EvStickMove&>(*ev));
		break;
	case EventId::EvStickReleased:
		handleStickReleased();
		break;
	case EventId::EvVirtualButton:
		handleVirtualButton(static_cast<const EvVirtualButton&>(*ev));
		break;
	// EvStickPressed ends here: it is attached to but has no work of its own.
	default:
		break;
	}
	return false;
}

bool COnFootControlHandler::IsJustReleased(zaz::u16 button) const
{
	// The difference is unsigned, so it stays right when the clock wraps. A direction let go at
	// 1000 is just released at 1099 and no longer at 1100. Only a single direction bit gets this
	// treatment; a mask of several falls through to the set.
	const zaz::u32 now = SkaterServices::Get().Now();
	switch (button)
	{
	case BUTTON_UP:
		return now - m_upReleaseTime < DIRECTION_RELEASE_MS;
	case BUTTON_DOWN:
		return now - m_downReleaseTime < DIRECTION_RELEASE_MS;
	case BUTTON_LEFT:
		return now - m_leftReleaseTime < DIRECTION_RELEASE_MS;
	case BUTTON_RIGHT:
		return now - m_rightReleaseTime < DIRECTION_RELEASE_MS;
	default:
		return (m_buttonJustReleased & button) != 0;
	}
}

void COnFootControlHandler::holdButton(zaz::u16 bit)
{
	// The bit moves from pressed to held, so the automata no longer take it for a new press, while
	// the skater's action is repeated on each call.
	m_buttonPressed &= static_cast<zaz::u16>(~bit);
	m_buttonHold |= bit;
	action(bit);
}

void COnFootControlHandler::UpdateRelease()
{
	// A key held down gets here what the HUD's button gets from its held events.
	for (const zaz::u16 bit : {BUTTON_A, BUTTON_B})
		if (m_keysHeld & bit)
			holdButton(bit);
	// With cheats off a set of 0x0015 (A, up, left) becomes 0x0001. A's bit then waits for the
	// next A press, and the manager's release timer limits how long scripts see it. Directions
	// still answer by their release times.
	if (SkaterServices::Get().IsCheatOn())
		m_buttonJustReleased = 0;
	else
		m_buttonJustReleased &= BUTTON_A;
}

void COnFootControlHandler::handleKeyboard(const EvKeyboard& ev)
{
	switch (ev.code)
	{
	case zaz::KEY_KEY_W:
		directionKey(BUTTON_UP, BUTTON_DOWN, m_upReleaseTime, ev.pressed);
		break;
	case zaz::KEY_KEY_S:
		directionKey(BUTTON_DOWN, BUTTON_UP, m_downReleaseTime, ev.pressed);
		break;
	case zaz::KEY_KEY_A:
		directionKey(BUTTON_LEFT, BUTTON_RIGHT, m_leftReleaseTime, ev.pressed);
		break;
	case zaz::KEY_KEY_D:
		directionKey(BUTTON_RIGHT, BUTTON_LEFT, m_rightReleaseTime, ev.pressed);
		break;
	case zaz::KEY_KEY_J:
		if (ev.pressed)
			m_player->performTrick("ollie_max__loop");
		break;
	case zaz::KEY_KEY_K:
		buttonKey(EvVButton::ButtonType::B_BUTTON, BUTTON_B, ev);
		break;
	case zaz::KEY_KEY_L:
		buttonKey(EvVButton::ButtonType::A_BUTTON, BUTTON_A, ev);
		break;
	default:
		break;
	}
	// Runs after any key event, so angle and intensity always follow the direction bits as they
	// are now.
	steerFromKeys();
}

void COnFootControlHandler::directionKey(zaz::u16 bit, zaz::u16 opposite, zaz::u32& releaseTime, bool pressed)
{
	if (pressed)
	{
		// The newer key wins over its opposite: S pressed while W is down turns 0x0004 into
		// 0x0008. Letting go of S then leaves no direction until another W event comes.
		m_buttonPressed = static_cast<zaz::u16>((m_buttonPressed | bit) & ~opposite);
		return;
	}
	m_buttonPressed &= static_cast<zaz::u16>(~bit);
	m_buttonJustReleased |= bit;
	// The caller passes the timer that belongs to the bit; IsJustReleased measures from this
	// stamp.
	releaseTime = SkaterServices::Get().Now();
}

// Intended: wrong result: a held K or L (no key repeats) stayed "just pressed" at every pass and lost its action after the first
// frame; they act as the HUD's B and A buttons (pressed, held at every pass, released).
void COnFootControlHandler::buttonKey(EvVButton::ButtonType::Type type, zaz::u16 bit, const EvKeyboard& ev)
{
	// A press counts once, whether the repeat shows in the event or in m_keysHeld. Releases always
	// pass.
	if (ev.pressed && (ev.wasPressed || (m_keysHeld & bit)))
		return;
	m_keysHeld = ev.pressed ? zaz::u16(m_keysHeld | bit) : zaz::u16(m_keysHeld & ~bit);
	// Sent on as a HUD button event, so keys and touch share one path for bits, action and script
	// run.
	handleVirtualButton(EvVirtualButton(ev.pressed ? EvVButton::ButtonState::PRESSED : EvVButton::ButtonState::RELEASED, type));
	// A key's release stays in the released set, as the cheat entry reads it after the pass.
	if (!ev.pressed)
		m_buttonJustReleased |= bit;
}

void COnFootControlHandler::steerFromKeys()
{
	// Reset first, so with no direction pressed the intensity stays 0 and the skater gets no move
	// call.
	m_angle = m_intensity = 0.0f;
	for (const KeyDirection& row : s_keyDirections)
	{
		if ((m_buttonPressed & row.keys) == row.keys)
		{
			m_angle = row.angle;
			m_intensity = 1.0f;
			m_player->move(row.angle, 1.0f);
			return;
		}
	}
}

void COnFootControlHandler::handleVirtualButton(const EvVirtualButton& ev)
{
	zaz::u16 bit;
	switch (ev.type)
	{
	case EvVButton::ButtonType::A_BUTTON: bit = BUTTON_A; break;
	case EvVButton::ButtonType::B_BUTTON: bit = BUTTON_B; break;
	case EvVButton::ButtonType::C_BUTTON: bit = BUTTON_C; break;
	case EvVButton::ButtonType::ANYWHERE: bit = BUTTON_ANYWHERE; break;
	default: return;
	}
	const bool isAction = bit != BUTTON_ANYWHERE;
	const zaz::u16 notBit = static_cast<zaz::u16>(~bit);
	switch (ev.state)
	{
	case EvVButton::ButtonState::PRESSED:
		// Sets both pressed and held, so a press already answers the hold queries before any held
		// event comes.
		press(bit);
		// A new press ends the old release, which UpdateRelease keeps for A. With cheats on that
		// set is emptied at every pass anyway.
		if (bit == BUTTON_A && !SkaterServices::Get().IsCheatOn())
			m_buttonJustReleased &= notBit;
		// ANYWHERE has no action and starts no script run; its pressed bit stays for the manager's
		// query.
		if (!isAction)
			return;
		// The skater acts first, then the automata run with the press still set.
		action(bit);
		runScript();
		// Only the automata run just now see an A or B press: A is cleared again (also by B).
		if (bit == BUTTON_A || bit == BUTTON_B)
			m_buttonPressed &= static_cast<zaz::u16>(~BUTTON_A);
		return;
	case EvVButton::ButtonState::HELD:
		if (isAction)
			holdButton(bit);
		else
		{
			m_buttonPressed &= notBit;
			m_buttonHold |= bit;
		}
		return;
	case EvVButton::ButtonState::RELEASED:
		// The bits change before the script runs, so the automata see the button up and just
		// released in the same run.
		m_buttonPressed &= notBit;
		m_buttonHold &= notBit;
		m_buttonJustReleased |= bit;
		if (!isAction)
			return;
		runScript();
		if (bit == BUTTON_A) // only the automata run just now see the release of A
			m_buttonJustReleased &= notBit;
		return;
	case EvVButton::ButtonState::RELEASED_OUTSIDE:
		// The finger slid off the button: A or B is let go without entering the just-released set,
		// so release queries do not fire. C and ANYWHERE take no notice.
		if (bit == BUTTON_A || bit == BUTTON_B)
		{
			m_buttonPressed &= notBit;
			m_buttonHold &= notBit;
			runScript();
		}
		return;
	}
}

void COnFootControlHandler::handleStickMove(const EvStickMove& ev)
{
	m_angle = ev.angle;
	m_intensity = ev.intensity;
	// Directions are worked out anew at each move. Leaving a sector this way is not a release and
	// stamps no time; only letting go of the stick does that.
	m_buttonPressed &= static_cast<zaz::u16>(~BUTTON_DIRECTIONS);
	if (!(m_intensity > 0.0f))
		return;
	m_player->move(m_angle, m_intensity);
	// Up and down also need the skater's thresholds, left and right do not. An angle of 1.0 is
	// left, -1.0 right, and 2.6 down if pushed far enough; a weak push straight up moves the
	// skater but sets no bit.
	const float a = m_angle;
	if (a > -QUARTER_PI && a < QUARTER_PI && m_intensity >= m_player->m_accelIntensityThreshold)
		m_buttonPressed |= BUTTON_UP;
	else if (std::fabs(a) > PULL_BACK_ANGLE && m_intensity >= m_player->m_breakingIntensityThreshold)
		m_buttonPressed |= BUTTON_DOWN;
	else if (a > QUARTER_PI && a < PULL_BACK_ANGLE)
		m_buttonPressed |= BUTTON_LEFT;
	else if (a > -PULL_BACK_ANGLE && a < -QUARTER_PI)
		m_buttonPressed |= BUTTON_RIGHT;
}

void COnFootControlHandler::handleStickReleased()
{
	m_angle = m_intensity = 0.0f;
	// One time for all four, so directions let go together also expire together.
	const zaz::u32 now = SkaterServices::Get().Now();
	releaseDirection(BUTTON_UP, m_upReleaseTime, now);
	releaseDirection(BUTTON_DOWN, m_downReleaseTime, now);
	releaseDirection(BUTTON_LEFT, m_leftReleaseTime, now);
	releaseDirection(BUTTON_RIGHT, m_rightReleaseTime, now);
	// Must come after the four calls above, which read these bits to tell which directions were in
	// use.
	m_buttonPressed &= static_cast<zaz::u16>(~BUTTON_DIRECTIONS);
}

void COnFootControlHandler::releaseDirection(zaz::u16 bit, zaz::u32& releaseTime, zaz::u32 now)
{
	// A direction that was not pressed keeps its old release time, so letting go of the stick does
	// not make it just released.
	if (!(m_buttonPressed & bit))
		return;
	m_buttonJustReleased |= bit;
	releaseTime = now;
}

void COnFootControlHandler::handleAccelerometer(const EvAcceleration& ev)
{
	m_player->moveAccelerometer(ev.x, ev.y, ev.z, false);
}

void COnFootControlHandler::press(zaz::u16 bit)
{
	m_buttonPressed |= bit;
	m_buttonHold |= bit;
}

void COnFootControlHandler::action(zaz::u16 bit)
{
	// Expects a single bit; directions and ANYWHERE have no action.
	if (bit == BUTTON_A)
		m_player->ActionA();
	else if (bit == BUTTON_B)
		m_player->ActionB();
	else if (bit == BUTTON_C)
		m_player->ActionC();
}

void COnFootControlHandler::runScript()
{
	// Runs the skater's automata inside the event instead of waiting for the next pass, which lets
	// the callers clear A's bits straight afterwards.
	m_player->UpdateScript(0);
}
