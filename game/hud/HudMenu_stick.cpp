// HudMenu: the frame's order, the floating virtual stick that follows a finger, and the A, B, challenge and
// pause buttons turned into stick and button events of the game's event bus.
#include "hud/HudMenu.h"

#include "core/Application.h"
#include "events/GameEvents.h"
#include "input/TouchScreenBase.h"
#include "menus/SwfMenu.h"

#include "display/character.h"
#include "display/matrix.h"
#include "display/point.h"
#include "display/rect.h"

#include <cmath>
#include <cstring>

namespace
{
typedef EvVButton::ButtonState BS;
typedef EvVButton::ButtonType BT;

//! Touches on the right half of the screen (the left half for a left-handed player) and the top band never
//! grab the stick.
constexpr int START_ZONE_SPLIT_X = 239;
constexpr int START_ZONE_MIN_Y = 49;

bool named(const RudezeRA::Event& evt, const char* part)
{
	return evt.characterName != nullptr && std::strstr(evt.characterName, part) != nullptr;
}

bool isPress(RudezeRA::EventType type)
{
	return type == RudezeRA::EVENT_CURSOR_ROLLOVER || type == RudezeRA::EVENT_CURSOR_PRESSED;
}

bool isRelease(RudezeRA::EventType type)
{
	return type == RudezeRA::EVENT_CURSOR_RELEASED || type == RudezeRA::EVENT_CURSOR_ROLLOUT ||
	       type == RudezeRA::EVENT_LOSTFOCUS;
}

const TouchScreenBase::Point* touchPoint(long id)
{
	const TouchScreenBase* touches = SwfMenu::touchScreen();
	return touches != nullptr && id >= 0 ? touches->getTouchPoint(id) : nullptr;
}

const TouchScreenBase::Point* firstTouchPoint(long id)
{
	const TouchScreenBase* touches = SwfMenu::touchScreen();
	return touches != nullptr && id >= 0 ? touches->getFirstTouchPoint(id) : nullptr;
}
} // namespace

void GetLocalPositionHere(swf::character* ch, float mouseX, float mouseY, float* localX, float* localY)
{
	swf::point local;
	ch->get_world_matrix().transform_by_inverse(&local, swf::point(mouseX * 20.0f, mouseY * 20.0f));
	*localX = local.m_x;
	*localY = local.m_y;
}

// --- The frame ----------------------------------------------------------------------------------------

void HudMenu::Update()
{
	if (m_touchingA && m_bControlsVisible)
		raise(EvVirtualButton(BS::HELD, BT::A_BUTTON));
	else if (m_touchingB && m_bControlsVisible)
		raise(EvVirtualButton(BS::HELD, BT::B_BUTTON));
	GameMenu::Update();
	if (movie() == nullptr)
		return;
	if (m_DPadTouch != nullptr)
	{
		UpdateMovingDPad();
		retakeStickLostToBlockedInput();
		followStickFinger();
	}
	applyResets();
	tickTimer();
	tickTimedTrickDisplay();
	tickMusicPanel();
	raiseStickOrAnywhere();
	tickChallengeCancel();
	tickLeaveTutorial();
}

void HudMenu::followStickFinger()
{
	if (m_resetDPad || m_currentDPadCursorID < 0)
		return;
	const TouchScreenBase::Point* tp = touchPoint(m_currentDPadCursorID);
	if (tp == nullptr)
	{
		SetResetDPad(true);
		return;
	}
	if (!m_touchingDPad)
		return;
	playAnim(m_DPadTouch, "pressed");
	float x, y;
	GetLocalPositionHere(m_DPadTouch, tp->x, tp->y, &x, &y);
	sendStickEvent(RudezeRA::EVENT_CURSOR_PRESSED, x, y);
	sendStickEvent(RudezeRA::EVENT_CURSOR_DRAGGED, x, y);
}

void HudMenu::sendStickEvent(RudezeRA::EventType type, float x, float y)
{
	RudezeRA::Event evt(type, m_DPadTouch, m_currentDPadCursorID);
	evt.cursor.x = x;
	evt.cursor.y = y;
	evt.cursor.buttonState = 1;
	OnEvent(evt);
}

void HudMenu::applyResets()
{
	if (m_resetDPad)
	{
		if (m_currentDPadCursorID < 0)
		{
			m_intensity = 0.0f;
			m_angle = 0.0f;
			gotoFrame(m_DPadAnim, 0);
			raise(EvStickReleased(0.0f, 0.0f));
		}
		else
		{
			playAnim(m_DPadTouch, "released");
			RudezeRA::Cursor up;
			if (m_currentDPadCursorID < RudezeRA::CONTROLLER_COUNT)
				movie()->UpdateCursor(up, m_currentDPadCursorID);
			sendStickEvent(RudezeRA::EVENT_CURSOR_RELEASED, 0.0f, 0.0f);
		}
		m_resetDPad = false;
	}
	if (m_resetButtons)
	{
		for (swf::character* button : {m_buttonA, m_buttonB})
		{
			playAnim(button, "released");
			RudezeRA::Event evt(RudezeRA::EVENT_CURSOR_RELEASED, button, 0);
			evt.cursor.buttonState = 1;
			OnEvent(evt);
		}
		m_resetButtons = false;
	}
}

void HudMenu::raiseStickOrAnywhere()
{
	const IHudGame::SkaterState* s = skater();
	if (m_touchingDPad && m_bControlsVisible && !(s != nullptr && s->m_waitingStartTutoChallenge))
		raise(EvStickMove(m_angle, m_intensity));
	else if (m_swfMenu->m_justPressed)
	{
		m_isPressedAnywhere = true;
		raise(EvVirtualButton(BS::PRESSED, BT::ANYWHERE));
	}
	else if (m_isPressedAnywhere)
	{
		m_isPressedAnywhere = false;
		raise(EvVirtualButton(BS::RELEASED, BT::ANYWHERE));
		if (IHudGame::SkaterState* skaterState = skater())
			skaterState->m_justHideUnlockedItem = false;
	}
}

// --- Moving the stick to a touch ----------------------------------------------------------------------

bool HudMenu::newTouchIn(int slot) const
{
	const long id = m_swfMenu->m_touchID[slot];
	return id != -1 && id != m_touchScreenID[slot];
}

bool HudMenu::anyNewTouch() const
{
	if (m_swfMenu == nullptr)
		return false;
	for (int slot = 0; slot < SwfMenu::CURSOR_COUNT; ++slot)
		if (newTouchIn(slot))
			return true;
	return false;
}

void HudMenu::UpdateMovingDPad()
{
	if (!m_DPadTouch->get_visible())
		return;
	const int* S = m_swfMenu->m_touchID;
	bool found = false;
	int x = 0, y = 0;
	if (!m_DPadPlaced && !m_touchingDPad && m_isMovingDPadEnable)
		for (int slot = 0; slot < SwfMenu::CURSOR_COUNT && !found; ++slot)
			if (newTouchIn(slot) && IsPointInValidDPadStartZone(S[slot], x, y))
				found = SetDPadPosition(S[slot], x, y);

	bool follow = false;
	if (m_DPadPlaced && !m_isMovingDPadEnable)
		ResetDPad();
	else
		follow = m_DPadPlaced || m_touchingDPad;
	if (follow)
	{
		for (int slot = 0; slot < SwfMenu::CURSOR_COUNT && follow; ++slot)
		{
			const TouchScreenBase::Point* first = firstTouchPoint(S[slot]);
			// The same physical touch still holds the stick: nothing to move.
			if (S[slot] == m_currentDPadCursorID && S[slot] >= 0 && first != nullptr &&
			    first->x == m_DPadFirstPoint[0] && first->y == m_DPadFirstPoint[1])
				follow = false;
		}
	}
	if (follow && !found)
	{
		bool placed = false;
		for (int slot = 0; slot < SwfMenu::CURSOR_COUNT; ++slot)
		{
			if (S[slot] == -1 || !(newTouchIn(slot) || S[slot] == m_currentDPadCursorID))
				continue;
			if (IsPointInValidDPadStartZone(S[slot], x, y) && SetDPadPosition(S[slot], x, y))
				placed = true;
		}
		if (!placed)
			ResetDPad();
	}
	for (int slot = 0; slot < SwfMenu::CURSOR_COUNT; ++slot)
		m_touchScreenID[slot] = S[slot];
}

bool HudMenu::IsPointInValidDPadStartZone(int touchId, int& x, int& y)
{
	const TouchScreenBase::Point* p = touchPoint(touchId);
	if (p == nullptr)
		return false;
	x = p->x;
	y = p->y;
	const Application& game = Application::GetInstance();
	if (game.m_isDPadLocked)
		return false;
	const bool side = game.m_leftHanded ? x > START_ZONE_SPLIT_X : x <= START_ZONE_SPLIT_X;
	return side && y > START_ZONE_MIN_Y;
}

void HudMenu::dpadBound(float* xMin, float* yMin, float* width, float* height)
{
	// The area is measured as it is placed, in its parent's coordinates: the HUD movie keeps that parent at the
	// screen's origin and moves the area itself, so that these are the screen's, in which touches come.
	swf::rect bound;
	if (m_DPadTouch != nullptr)
		m_DPadTouch->get_bound(&bound);
	*xMin = bound.m_x_min;
	*yMin = bound.m_y_min;
	*width = bound.width();
	*height = bound.height();
}

bool HudMenu::SetDPadPosition(int touchId, int x, int y)
{
	const TouchScreenBase::Point* first = firstTouchPoint(touchId);
	if (first == nullptr)
		return false; // the touch has ended
	m_DPadFirstPoint[0] = first->x;
	m_DPadFirstPoint[1] = first->y;
	float xMin, yMin, width, height;
	dpadBound(&xMin, &yMin, &width, &height);
	const int left = int(xMin * 0.05f), top = int(yMin * 0.05f);
	const int hw = int(width * 0.025f), hh = int(height * 0.025f);
	// The touch's offset from the area's centre in half sizes; an area under 2 pixels has no centre offset.
	int X = hw != 0 ? x - (x - left - hw) / hw : x;
	int Y = hh != 0 ? y - (y - top - hh) / hh : y;
	X = X < DPAD_MIN_X ? DPAD_MIN_X : X > DPAD_MAX_X ? DPAD_MAX_X : X;
	Y = Y < DPAD_MIN_Y ? DPAD_MIN_Y : Y > DPAD_MAX_Y ? DPAD_MAX_Y : Y;
	SetFlashVariableInt("VPadCoorX", X);
	SetFlashVariableInt("VPadCoorY", Y);
	CallFlashFunction("replaceVPad");
	SetResetDPad(false);
	m_currentDPadCursorID = touchId;
	m_touchingDPad = true;
	m_DPadPlaced = true;
	return true;
}

void HudMenu::ResetDPad()
{
	SetResetDPad(true);
	SetFlashVariableInt("VPadCoorX", DPAD_REST_X);
	SetFlashVariableInt("VPadCoorY", DPAD_REST_Y);
	CallFlashFunction("replaceVPad");
	m_DPadPlaced = false;
}

// --- Events of the movie's controls -------------------------------------------------------------------

bool HudMenu::isInputBlocked(const char* name) const
{
	const IHudGame::SkaterState* s = skater();
	if (s != nullptr && !m_resetButtons &&
	    ((s->m_tutorialPress && std::strstr(name, "btn_skip") == nullptr) || s->m_blockedKeyPress))
		return true;
	if (IHudGame::s_game != nullptr && !IHudGame::s_game->World().m_isFadeOutDone)
		return true;
	const bool control = std::strcmp(name, "mc_btn_a") == 0 || std::strcmp(name, "mc_btn_b") == 0 ||
	                     std::strcmp(name, "btn_dpad") == 0;
	return control && s != nullptr && (s->m_startBlockingKeyPresses || s->m_needStartChallengeMenu);
}

void HudMenu::releaseEverything(RudezeRA::Event& evt)
{
	m_touchingA = m_touchingB = m_touchingC = false;
	if (m_touchingDPad)
	{
		m_stickLostToBlockedInput = m_currentDPadCursorID;
		ResetDPad();
	}
	m_angle = m_intensity = 0.0f;
	evt.Consume();
	gotoFrame(m_buttonA, 0);
	raise(EvVirtualButton(BS::RELEASED_OUTSIDE, BT::A_BUTTON));
	gotoFrame(m_buttonB, 0);
	raise(EvVirtualButton(BS::RELEASED_OUTSIDE, BT::B_BUTTON));
}

void HudMenu::OnEvent(RudezeRA::Event& evt)
{
	const char* name = evt.characterName != nullptr ? evt.characterName : "";
	if (evt.controllerID == m_currentDPadCursorID && evt.ch != m_DPadTouch)
	{
		// The stick's finger operates nothing else, though the layer plays its own release on the button it
		// leaves from: the button shows what the HUD made of it.
		// Intended: wrong result: a button the stick's finger slid over is put back to its held or idle frame, as the layer's own animation left it lit while unpressed.
		showButtonAsHeld(evt.ch);
		return;
	}
	IHudGame::SkaterState* s = skater();
	if (s != nullptr)
	{
		if (!anyNewTouch())
			s->m_blockedKeyPress = false;
		if (s->m_respawnChallenge && (named(evt, "btn_chal_") || named(evt, "btn_exit")))
			m_challengeSelectionSelected = true;
		if (s->m_justHideUnlockedItem && named(evt, "btn_chal_"))
		{
			evt.Consume();
			return;
		}
		if (s->m_tutorialPress && named(evt, "btn_skip"))
			s->m_tutorialPress = false;
	}
	if (isInputBlocked(name) && (isPress(evt.type) || evt.type == RudezeRA::EVENT_CURSOR_DRAGGED))
	{
		releaseEverything(evt);
		return;
	}
	if (evt.ch == nullptr)
		return;
	if (evt.ch == m_btnMenu)
	{
		if (evt.type == RudezeRA::EVENT_CURSOR_RELEASED && !(s != nullptr && s->m_isInDialog))
			raise(EvVirtualButton(BS::RELEASED, BT::MENU_BUTTON));
	}
	else if (evt.ch == m_buttonA)
		handleButton(evt, m_buttonA, &m_touchingA, BT::A_BUTTON, true);
	else if (evt.ch == m_buttonB)
		handleButton(evt, m_buttonB, &m_touchingB, BT::B_BUTTON, false);
	else if (evt.ch == m_buttonChallenge)
		handleChallengeButton(evt);
	else if (evt.ch == m_DPadTouch)
		handleStick(evt);
}

void HudMenu::retakeStickLostToBlockedInput()
{
	const int id = m_stickLostToBlockedInput;
	if (id < 0 || m_resetDPad || isInputBlocked("btn_dpad"))
		return;
	m_stickLostToBlockedInput = -1;
	const TouchScreenBase::Point* first = firstTouchPoint(id);
	// Only the same physical touch takes it back: not one that another finger holds now, nor a later touch.
	if (m_touchingDPad || touchPoint(id) == nullptr || first == nullptr || first->x != m_DPadFirstPoint[0] ||
	    first->y != m_DPadFirstPoint[1])
		return;
	// Intended: wrong result: a finger that held the stick through blocked input (a respawn's fade) was no new touch, so the stick stayed dead under it until lifted; it holds the stick again at its rest place.
	m_currentDPadCursorID = id;
	m_touchingDPad = true;
}

void HudMenu::showButtonAsHeld(swf::character* ch)
{
	if (ch != nullptr && ch == m_buttonA)
		gotoFrame(m_buttonA, m_touchingA ? 1 : 0);
	else if (ch != nullptr && ch == m_buttonB)
		gotoFrame(m_buttonB, m_touchingB ? 1 : 0);
}

void HudMenu::handleButton(RudezeRA::Event& evt, swf::character* button, bool* held, int type, bool focus)
{
	const BT::Type which = BT::Type(type);
	if (isPress(evt.type))
	{
		// The layer follows a roll-over with a press: one touch is one press.
		// Intended: wrong result: a press while held raises no second PRESSED, as one touch would press the button twice.
		if (!*held)
			raise(EvVirtualButton(BS::PRESSED, which));
		if (focus && evt.controllerID >= 0 && evt.controllerID < RudezeRA::CONTROLLER_COUNT)
			movie()->SetFocus(button, evt.controllerID);
		gotoFrame(button, 1);
		*held = true;
	}
	else if (isRelease(evt.type))
	{
		if (*held)
		{
			raise(EvVirtualButton(evt.type == RudezeRA::EVENT_CURSOR_ROLLOUT ? BS::RELEASED_OUTSIDE : BS::RELEASED, which));
			gotoFrame(button, 0);
		}
		*held = false;
	}
}

void HudMenu::handleChallengeButton(RudezeRA::Event& evt)
{
	if (isPress(evt.type))
	{
		// Intended: wrong result: a press while held raises no second PRESSED, as one touch would press the button twice.
		if (!m_touchingC)
			raise(EvVirtualButton(BS::PRESSED, BT::C_BUTTON));
		m_touchingC = true;
	}
	else if (isRelease(evt.type))
	{
		if (m_touchingC)
			raise(EvVirtualButton(BS::RELEASED, BT::C_BUTTON));
		m_touchingC = false;
	}
}

void HudMenu::handleStick(RudezeRA::Event& evt)
{
	if (isPress(evt.type) || evt.type == RudezeRA::EVENT_CURSOR_DRAGGED)
	{
		if (m_currentDPadCursorID != -1 && m_currentDPadCursorID != evt.controllerID)
			return;
		m_currentDPadCursorID = evt.controllerID;
		if (evt.type == RudezeRA::EVENT_CURSOR_ROLLOVER && evt.controllerID < RudezeRA::CONTROLLER_COUNT)
			movie()->SetFocus(m_DPadTouch, evt.controllerID);
		if (evt.type == RudezeRA::EVENT_CURSOR_PRESSED)
			if (const TouchScreenBase::Point* first = firstTouchPoint(evt.controllerID))
			{
				m_DPadFirstPoint[0] = first->x;
				m_DPadFirstPoint[1] = first->y;
			}
		SetResetDPad(false);
		float X, Y;
		if (const TouchScreenBase::Point* tp = touchPoint(m_currentDPadCursorID))
		{
			float xMin, yMin, width, height;
			dpadBound(&xMin, &yMin, &width, &height);
			X = std::trunc((tp->x - xMin / 20.0f - width / 40.0f) * 20.0f);
			Y = std::trunc((tp->y - yMin / 20.0f - height / 40.0f) * 20.0f);
		}
		else
		{
			X = std::trunc(evt.cursor.x);
			Y = std::trunc(evt.cursor.y);
		}
		gotoFrame(m_DPadAnim, 1);
		m_touchingDPad = true;
		if (evt.type == RudezeRA::EVENT_CURSOR_PRESSED)
			raise(EvStickPressed(m_angle, m_intensity));
		if (X == 0.0f && Y == 0.0f)
			return;
		const float M = float(m_maxIntensity > 0 ? m_maxIntensity : 1);
		if (X == 0.0f)
		{
			m_intensity = std::fmin(std::fabs(Y) / M, 1.0f);
			m_angle = Y < 0 ? 0.0f : float(M_PI);
		}
		else if (Y == 0.0f)
		{
			m_intensity = std::fmin(std::fabs(X) / M, 1.0f);
			m_angle = X < 0 ? float(M_PI_2) : float(-M_PI_2);
		}
		else
		{
			const float t = float(std::sqrt(double(X) * X + double(Y) * Y));
			if (t > M)
			{
				const float k = M / t;
				m_intensity = 1.0f;
				X = std::trunc(X * k);
				Y = std::trunc(Y * k);
			}
			else
				m_intensity = t / M;
			m_angle = -std::atan2(X, -Y);
		}
		const double s = 0.05 * m_intensity * m_maxIntensity;
		movie()->SetPosition(m_DPadVisual, int(m_idleX - s * std::sin(m_angle)), int(m_idleY - s * std::cos(m_angle)));
		return;
	}
	if (!isRelease(evt.type) || evt.controllerID != m_currentDPadCursorID)
		return;
	if (evt.type == RudezeRA::EVENT_CURSOR_RELEASED || m_currentDPadCursorID < 0)
	{
		playAnim(m_DPadTouch, "released");
		m_currentDPadCursorID = -1;
		movie()->SetPosition(m_DPadVisual, m_idleX, m_idleY);
		m_touchingDPad = false;
	}
	m_angle = m_intensity = 0.0f;
	gotoFrame(m_DPadAnim, 0);
	raise(EvStickReleased(0.0f, 0.0f));
}
