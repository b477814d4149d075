// SwfMenu: touch cursors, the clamped movie advance, and the full-screen draw.
#include "menus/SwfMenu.h"

#include "core/Application.h"
#include "input/TouchScreenBase.h"
#include "input/TouchScreenSDL.h"

#include "rect.h"

TouchScreenBase* SwfMenu::s_touchScreen = nullptr;

SwfMenu::SwfMenu(const char* path, RudezeRA::EventListener* listener, RudezeRA::InitializationParameters* parameters)
{
	m_menuFX = new ZelRudezeRA(path, parameters);
	m_menuFX->SetEventListener(listener);
	for (int k = 0; k < CURSOR_COUNT; ++k)
	{
		m_touchID[k] = -1;
		m_cursorState[k].x = -1.0f;
		m_cursorState[k].y = -1.0f;
		m_cursorState[k].buttonState = 0;
	}
}

SwfMenu::~SwfMenu()
{
	m_menuFX->Unload();
	delete m_menuFX;
	m_menuFX = nullptr;
}

TouchScreenBase* SwfMenu::touchScreen()
{
	return s_touchScreen != nullptr ? s_touchScreen : Application::GetInstance().m_touchScreen;
}

int SwfMenu::FrameStepMs()
{
	const float ms = Application::getDT(false) * 1000.0f;
	return static_cast<int>(ms > MAX_STEP_MS ? float(MAX_STEP_MS) : ms < 1.0f ? 1.0f : ms);
}

void SwfMenu::Update()
{
	if (!m_isEnabled)
		return;
	if (const TouchScreenBase* touches = touchScreen())
	{
		releaseLiftedTouches(*touches);
		assignTouches(*touches);
	}
	m_menuFX->Update(FrameStepMs(), false);
	for (int k = 0; k < m_maxTouchInput && k < CURSOR_COUNT; ++k)
		m_menuFX->UpdateCursor(m_cursorState[k], k);
}

void SwfMenu::releaseLiftedTouches(const TouchScreenBase& touches)
{
	for (int k = 0; k < CURSOR_COUNT; ++k)
	{
		m_releasing[k] = false;
		if (m_touchID[k] == -1)
		{
			m_cursorState[k].x = -1.0f;
			m_cursorState[k].y = -1.0f;
		}
		else if (touches.getTouchPoint(m_touchID[k]) == nullptr)
		{
			// The position stays for this update, so the menu sees the release where the finger left.
			m_cursorState[k].buttonState = 0;
			m_touchID[k] = -1;
			m_releasing[k] = true;
		}
	}
}

void SwfMenu::assignTouches(const TouchScreenBase& touches)
{
	const zaz::core::rect<float> screen(0.0f, 0.0f, 480.0f, 320.0f);
	long ids[TouchScreenBase::SLOT_COUNT] = {};
	const int count = touches.GetNumTouchIDInRegion(screen);
	touches.GetAllTouchIDInRegion(screen, ids, TouchScreenBase::SLOT_COUNT);
	m_justPressed = count > m_numTouch;
	m_numTouch = count;
	for (int i = 0; i < count && i < CURSOR_COUNT; ++i)
	{
		const TouchScreenBase::Point* point = touches.getTouchPoint(ids[i]);
		const int k = cursorFor(ids[i]);
		if (point == nullptr || k < 0)
			continue;
		m_touchID[k] = int(ids[i]);
		m_cursorState[k].x = float(point->x);
		m_cursorState[k].y = float(point->y);
		m_cursorState[k].buttonState = 1;
	}
}

int SwfMenu::cursorFor(long id) const
{
	if (id >= 0 && id < CURSOR_COUNT)
		return int(id);
	// A touch already driving a cursor keeps it: placed anew every update it would take a second cursor
	// and press again there.
	// Intended: wrong result: a touch with a higher id keeps its cursor, as placed anew each update one finger pressed on two cursors at once.
	for (int k = 0; k < CURSOR_COUNT; ++k)
		if (m_touchID[k] == id)
			return k;
	// A cursor released in this update passes its release first; another touch takes it next update.
	// Intended: wrong result: a cursor released in this update is not retaken at once, as the new touch overwrote the release and it was lost.
	for (int k = 0; k < CURSOR_COUNT; ++k)
		if (m_touchID[k] == -1 && !m_releasing[k])
			return k;
	return -1;
}

void SwfMenu::Render()
{
	if (!m_isEnabled)
		return;
	m_menuFX->SetViewport(0, 0, ZelRudezeRA::SCREEN_WIDTH, ZelRudezeRA::SCREEN_HEIGHT);
	// Filtered clips are brought up to date off screen, then drawn from their snapshots.
	m_menuFX->PreRender();
	m_menuFX->Render();
}
