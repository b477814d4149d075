// CheatManager: the alert timer, the cheats while the gate is open, and the gate's taps (each counted when
// the finger lifts inside the expected rectangle).
#include "cheats/CheatManager.h"

#include "audio/SoundManager.h"
#include "cheats/Cheat.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "hud/IHudGame.h"
#include "input/TouchScreenSDL.h"
#include "skate/Skater.h"

#include <algorithm>
#include <cstdio>
#include <utility>

// Each where the HUD puts no button and the stick never floats to: over the score, down the right edge between
// the music button and the A button, and under the middle of the screen left of the B button.
const CheatManager::Rect CheatManager::GATE[4] = {
    {0, 0, 48, 40}, {440, 84, 480, 144}, {440, 168, 480, 228}, {250, 280, 320, 320}};
const CheatManager::Rect CheatManager::SAMPLING = {0, 0, 480, 320};

namespace
{
CheatManager::Services fromApplication()
{
	CheatManager::Services s;
	s.controls = []() -> const CControlManager* { return Application::GetInstance().m_controlMan; };
	s.touches = []() -> const TouchScreenBase* { return Application::GetInstance().m_touchScreen; };
	s.bus = Application::GetInstance().m_eventManager;
	s.setAlertText = [](const char* text) {
		if (IHudGame::SkaterState* skater = IHudGame::s_game ? IHudGame::s_game->Skater() : nullptr)
			std::snprintf(skater->m_alertText, sizeof skater->m_alertText, "%s", text);
	};
	s.playSound = [](const char* name) {
		if (SoundManager* sounds = Application::GetInstance().m_soundManager)
			sounds->playEx(FileManager::GetId(name), nullptr, false, 1.0f, 0, 1.0f, nullptr);
	};
	s.frameTime = [] { return Application::getDT(false); };
	return s;
}
} // namespace

CheatManager::CheatManager()
	: CheatManager(fromApplication())
{
}

CheatManager::CheatManager(Services services)
	: m_rects(std::begin(GATE), std::end(GATE))
	, m_bKeyDown(m_rects.size(), false)
	, m_services(std::move(services))
{
}

CheatManager::~CheatManager()
{
	for (Cheat* cheat : m_cheats)
		delete cheat;
}

void CheatManager::AddCheat(Cheat* cheat)
{
	if (!cheat)
		return;
	cheat->m_manager = this;
	m_cheats.push_back(cheat);
}

void CheatManager::Init()
{
	// Directions only: an A or a B in a sequence would also jump or do a trick as it is typed.
	AddCheat(new Cheat(Cheat::UP, Cheat::UP, Cheat::DOWN, Cheat::DOWN, &Skater::CheatWinChallenge, "Win challenge"));
	AddCheat(new Cheat(Cheat::UP, Cheat::DOWN, Cheat::UP, Cheat::DOWN, &Skater::CheatShowOutro, "Show outro"));
	AddCheat(new Cheat(Cheat::LEFT, Cheat::RIGHT, Cheat::LEFT, Cheat::RIGHT, &Skater::CheatUnlockAll, "Unlock All"));
	AddCheat(new Cheat(Cheat::LEFT, Cheat::LEFT, Cheat::RIGHT, Cheat::RIGHT, &Skater::CheatUnlockGenericCharacters,
	                   "Unlock Generic Characters"));
	AddCheat(new Cheat(Cheat::DOWN, Cheat::DOWN, Cheat::UP, Cheat::UP, &Skater::CheatDebugReplay, "Debug replay"));
}

void CheatManager::ShowAlert(const char* text)
{
	if (m_services.setAlertText)
		m_services.setAlertText(text);
	m_alertTimer = ALERT_SECONDS;
	if (m_services.playSound)
		m_services.playSound("sfx_teleport.wav");
	if (m_services.bus)
	{
		m_services.bus->raise(EvUpdateAlert());
		m_services.bus->raise(EvShowAlert());
	}
}

void CheatManager::update(double dt)
{
	if (!m_bEnabled)
		return;
	updateAlert();
	if (m_bCheatOn)
	{
		updateCheats(dt);
		if (m_bCheatOn)
			return;
	}
	updateGate();
}

void CheatManager::updateAlert()
{
	if (m_alertTimer <= 0.0f)
		return;
	m_alertTimer -= m_services.frameTime ? m_services.frameTime() : 1.0f / 30.0f;
	if (m_alertTimer > 0.0f)
		return;
	m_alertTimer = 0.0f;
	if (m_services.bus)
		m_services.bus->raise(EvHideAlert());
}

void CheatManager::updateCheats(double dt)
{
	bool listening = false;
	for (Cheat* cheat : m_cheats)
	{
		listening = cheat->Update(dt) || listening;
		if (cheat->Activated())
		{
			m_bCheatOn = false;
			return;
		}
	}
	m_bCheatOn = listening;
}

void CheatManager::updateGate()
{
	const TouchScreenBase* touches = m_services.touches ? m_services.touches() : nullptr;
	if (!touches || m_rects.empty())
		return;
	const Rect& expected = m_rects[m_iRectIdx];
	const zaz::core::rect<float> sampling(SAMPLING.x0, SAMPLING.y0, SAMPLING.x1, SAMPLING.y1);
	const long touch = touches->getTouchIDInRegion(sampling);
	const TouchScreenBase::Point* point = touch >= 0 ? touches->getTouchPoint(touch) : nullptr;
	if (point)
	{
		if (expected.Holds(point->x, point->y))
			m_bKeyDown[m_iRectIdx] = true;
		else
		{
			// Intended: wrong result: every pressed flag is cleared, not only the first rectangle's, so that a tap
			// dragged out of a later rectangle cannot count there once the gate comes back to it.
			m_iRectIdx = 0;
			std::fill(m_bKeyDown.begin(), m_bKeyDown.end(), false);
		}
	}
	else if (m_bKeyDown[m_iRectIdx])
	{
		m_bKeyDown[m_iRectIdx] = false;
		++m_iRectIdx;
	}
	if (m_iRectIdx >= static_cast<int>(m_rects.size()))
	{
		m_bCheatOn = true;
		m_iRectIdx = 0;
	}
}
