// Application: the game-mode frame (pause gate, pacing, logic pass, draw), pause and resume, engine events.
#include "core/Application.h"

#include "audio/SoundManager.h"
#include "controls/CControlManager.h"
#include "hud/IHudGame.h"
#include "world/WorldManager.h"
#include "replay/ReplayManager.h"
#include "events/EventManager.h"
#include "events/EventRegister.h"
#include "events/GameEvents.h"

#include "CZazDeviceIPhoneOS.h"
#include "DazizidoDevice.h"
#include "ITimer.h"
#include "IVideoDriver.h"

#include <GLES/gl.h>

#include <algorithm>

float Application::m_dt = 0.0f;
float Application::m_dtHistory[DT_HISTORY_SIZE];
int Application::m_dtId = 0;
int Application::m_numUpdatesNeeded = 0;

namespace
{
//! Below this speed factor the frame is paced as slow motion.
const float SlowMotionBelow = 0.9f;
const float MillisecondsToSeconds = 0.001f;

//! The world manager, made on the device's scene manager when none exists yet (a pause on a menu makes it; the
//! run then loads its level into it).
WorldManager* worldManagerOf(zaz::DazizidoDevice& device)
{
	return WorldManager::CreateInstance(device.getSceneManager());
}
} // namespace

void Application::Update()
{
	if ((zaz::isOpenIGM || zaz::isInterrupted) && !m_bPaused)
	{
		zaz::isOpenIGM = false;
		Pause();
	}
	else if (m_bPaused && !zaz::isInterrupted)
		Resume();
	if (m_bPaused)
		return;

	if (PaceFrame(m_zazDevice->getTimer()->getRealTime()) > 0)
		_Update(static_cast<int>(logicStepMs()));
	_Draw();
}

// Normal speed counts the step boundaries crossed since the last frame. Slow motion counts whole scaled
// steps and moves m_lastTicks on by exactly the time they stand for, so the remainder carries over.
// Intended: wrong result: the slow-motion sums keep the tick counts in integers and doubles, not floats, which past 2^24
// milliseconds of the real clock would round m_lastTicks by whole steps and break the pacing.
int Application::PaceFrame(zaz::u32 now)
{
	const zaz::u32 stepMs = logicStepMs();
	const zaz::u32 elapsed = now - m_lastTicks;
	const float dt = static_cast<float>(elapsed) * MillisecondsToSeconds;
	m_dtHistory[m_dtId] = dt;
	m_dtId = (m_dtId + 1) % DT_HISTORY_SIZE;
	m_dt = std::min(dt, MAX_DT);

	if (m_updateSpeedFactor >= SlowMotionBelow)
	{
		const zaz::s64 crossed = static_cast<zaz::s64>(now / stepMs) - static_cast<zaz::s64>(m_lastTicks / stepMs);
		m_numUpdatesNeeded = static_cast<int>(std::clamp<zaz::s64>(crossed, 1, MAX_UPDATES_PER_FRAME));
		m_lastTicks = now;
		return m_numUpdatesNeeded;
	}
	const double factor = m_updateSpeedFactor;
	const zaz::s64 steps = static_cast<zaz::s64>(static_cast<double>(elapsed) * factor / stepMs);
	if (steps <= 0)
		m_numUpdatesNeeded = 0;
	else if (steps >= MAX_UPDATES_PER_FRAME)
	{
		m_numUpdatesNeeded = MAX_UPDATES_PER_FRAME;
		m_lastTicks = now;
	}
	else
	{
		m_numUpdatesNeeded = static_cast<int>(steps);
		m_lastTicks += static_cast<zaz::u32>(static_cast<double>(stepMs * steps) / factor);
	}
	return m_numUpdatesNeeded;
}

// Intended: crash: a rate from the data above 1000 or not positive gives a step of at least 1 ms (or the default rate's)
// instead of a step of 0 that the pacing would divide by.
zaz::u32 Application::logicStepMs() const
{
	const int rate = m_targetFPS > 0 ? m_targetFPS : s_kDefaultFPS;
	return static_cast<zaz::u32>(std::max(1, 1000 / rate));
}

// The control manager comes after the list: it reads the input the others raised in the same pass.
void Application::_Update(int ticksPerFrame)
{
	// An updatable may register or unregister others during the pass: walk a snapshot of the list.
	const std::vector<IUpdatable*> updatables = m_updatableList;
	for (IUpdatable* updatable : updatables)
		updatable->update(static_cast<double>(ticksPerFrame));
	if (m_controlMan)
		m_controlMan->Update(ticksPerFrame);
}

void Application::_Draw()
{
	zaz::video::IVideoDriver* driver = m_zazDevice->getVideoDriver();
	driver->setClearColor(zaz::video::SColor(255, 0, 0, 0));
	driver->clearBuffers(zaz::video::EFB_COLOR | zaz::video::EFB_DEPTH);
	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT);
	// The 3D pass leaves the frame's alpha alone.
	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
	driver->beginScene();
	for (IDrawable* drawable : m_drawableSceneList)
		drawable->draw();
	glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	const zaz::core::dimension2d<zaz::s32>& screen = driver->getScreenSize();
	const zaz::core::rect<zaz::s32> wholeScreen(0, 0, screen.Width, screen.Height);
	driver->setViewPort(wholeScreen);
	driver->setScissor(wholeScreen);
	driver->beginScene2D();
	for (IDrawable* drawable : m_drawableSceneList)
		drawable->Draw2D();
	for (IDrawable* drawable : m_drawableHUDList)
		drawable->draw();
	driver->endScene2D();
	driver->endScene();
	driver->swapBuffers(0);
}

void Application::Pause()
{
	if (m_bIsInGame && !m_bIsOnIntro)
		m_bPauseRequested = true;
	m_bPaused = true;
	zaz::ITimer* timer = m_zazDevice->getTimer();
	m_savedOsTimerSpeed = timer->getSpeed();
	timer->setSpeed(0.0f);
	if (m_replayManager)
		m_replayManager->Pause();
	worldManagerOf(*m_zazDevice)->pause();
	if (IHudGame::s_game)
		IHudGame::s_game->PauseChallenge();
	if (m_soundManager && SoundManager::m_isSoundInitialized)
		m_soundManager->PauseAllSounds("");
}

// In a run the sounds stay paused until the pause menu resumes them, and so does the challenge paused above.
void Application::Resume()
{
	m_bPaused = false;
	m_zazDevice->getTimer()->setSpeed(m_savedOsTimerSpeed);
	worldManagerOf(*m_zazDevice)->resume();
	if (m_soundManager && SoundManager::m_isSoundInitialized && !m_bIsInGame && !m_isKestraState)
		m_soundManager->ResumeAllSounds(-1);
	if (m_replayManager)
		m_replayManager->Resume();
}

void Application::SetSlowMotion(float factor)
{
	m_updateSpeedFactor = factor;
	if (m_zazDevice)
		m_zazDevice->getTimer()->setSpeed(factor);
}

float Application::getDT(bool current)
{
	return current ? m_dt : 1.0f / static_cast<float>(GetInstance().m_targetFPS);
}

float Application::getAverageDT()
{
	return getDT(false);
}

void Application::FlushDTHistory()
{
	m_dtId = 0;
	std::fill(std::begin(m_dtHistory), std::end(m_dtHistory), -1.0f);
}

bool Application::OnEvent(const zaz::SEvent& event)
{
	bool consumed = false;
	for (zaz::IEventReceiver* receiver : m_eventReceivers)
		consumed = receiver->OnEvent(event) || consumed;
	switch (event.EventType)
	{
	case zaz::EET_KEY_INPUT_EVENT:
		return raiseKeyEvent(event);
	case zaz::EET_MOUSE_INPUT_EVENT:
		return raiseMouseEvent(event);
	default:
		return consumed;
	}
}

// The key register has one entry per character 0 to 254; other characters are raised but not recorded.
bool Application::raiseKeyEvent(const zaz::SEvent& event)
{
	const zaz::SEvent::SKeyInput& key = event.KeyInput;
	const bool registered = key.Char >= 0 && key.Char < EventRegister::KEY_COUNT;
	const bool wasPressed = registered && m_eventRegister && m_eventRegister->m_isKeyPressed[key.Char];
	if (m_eventManager)
		m_eventManager->raise(
		    EvKeyboard(key.Char, key.Key, key.PressedDown, wasPressed, key.Shift, key.Control, false));
	if (registered && m_eventRegister)
		m_eventRegister->m_isKeyPressed[key.Char] = key.PressedDown;
	return true;
}

bool Application::raiseMouseEvent(const zaz::SEvent& event)
{
	const zaz::SEvent::SMouseInput& mouse = event.MouseInput;
	if (!m_eventManager)
		return true;
	if (mouse.Event == zaz::EMIE_MMOUSE_PRESSED_DOWN || mouse.Event == zaz::EMIE_MMOUSE_LEFT_UP)
		m_eventManager->raise(EvMouseButton(EvMouseButton::MIDDLE, mouse.Event == zaz::EMIE_MMOUSE_PRESSED_DOWN,
		                                    static_cast<short>(mouse.X), static_cast<short>(mouse.Y)));
	else if (mouse.Event == zaz::EMIE_MOUSE_WHEEL)
		m_eventManager->raise(EvMouseWheel(static_cast<int>(mouse.Wheel)));
	return true;
}
