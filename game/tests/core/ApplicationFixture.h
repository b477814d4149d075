// A test fixture over the Application singleton: a headless null-driver device, an event bus and a key
// register, and every field the tests touch put back afterwards.
#ifndef GAME_TESTS_CORE_APPLICATION_FIXTURE_H
#define GAME_TESTS_CORE_APPLICATION_FIXTURE_H

#include "core/Application.h"
#include "events/EventManager.h"
#include "events/EventRegister.h"
#include "world/WorldManager.h"

#include "CZazDeviceIPhoneOS.h"
#include "ITimer.h"
#include "osTimer.h"
#include "zazDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

//! The real clock of the engine, moved by hand.
inline zaz::u32 g_fakeNow = 0;
inline zaz::u32 fakeClock()
{
	return g_fakeNow;
}

class ApplicationFixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_previousSource = zaz::os::Timer::setRealTimeSource(fakeClock);
		m_previousSpeed = zaz::os::Timer::getSpeed();
		g_fakeNow = 100000;
		m_device = zaz::createDevice(zaz::video::EDT_NULL, zaz::core::dimension2d<zaz::s32>(320, 480), 16, false,
		                             false, false, nullptr);
		ASSERT_NE(nullptr, m_device);
		m_device->getTimer()->setSpeed(1.0f);
		app.m_zazDevice = m_device;
		Application::s_videoDriver = m_device->getVideoDriver();
		app.m_eventManager = &m_bus;
		app.m_eventRegister = &m_keys;
		resetState();
	}

	void TearDown() override
	{
		resetState();
		// A pause makes the world manager on this device's scene manager when none existed: it goes with the device.
		if (WorldManager* world = WorldManager::GetInstance())
			if (world->m_defaultSceneManager == m_device->getSceneManager())
				WorldManager::DestroyInstance();
		app.m_eventManager = nullptr;
		app.m_eventRegister = nullptr;
		app.m_zazDevice = nullptr;
		Application::s_videoDriver = nullptr;
		if (m_device)
			m_device->drop();
		zaz::os::Timer::setRealTimeSource(m_previousSource);
		// A pause or a slow motion a test left would hold the next test's clock.
		zaz::os::Timer::setSpeed(m_previousSpeed);
		zaz::isInterrupted = false;
		zaz::isOpenIGM = false;
	}

	void resetState()
	{
		app.m_updatableList.clear();
		app.m_drawableSceneList.clear();
		app.m_drawableHUDList.clear();
		app.m_eventReceivers.clear();
		app.m_bPaused = false;
		app.m_bPauseRequested = false;
		app.m_bIsInGame = false;
		app.m_bIsOnIntro = false;
		app.m_updateSpeedFactor = 1.0f;
		app.m_targetFPS = 30;
		app.m_lastTicks = g_fakeNow;
		app.m_unlockedTrophiesQueue.clear();
		std::fill(std::begin(app.m_isTrophyUnlocked), std::end(app.m_isTrophyUnlocked), false);
		for (ChallengeValue& value : app.m_challengeValues)
			value = ChallengeValue{0, 0};
		for (auto& type : app.m_isGearUnlocked)
			std::fill(std::begin(type), std::end(type), false);
		Application::s_notifyOnlineTrophy = nullptr;
		zaz::isInterrupted = false;
		zaz::isOpenIGM = false;
	}

	Application& app = Application::GetInstance();
	zaz::DazizidoDevice* m_device = nullptr;
	EventManager m_bus;
	EventRegister m_keys;

private:
	zaz::os::Timer::RealTimeSource m_previousSource = nullptr;
	zaz::f32 m_previousSpeed = 1.0f;
};

#endif
