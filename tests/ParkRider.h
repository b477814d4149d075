// ParkRider: the real skater in the demo park that tools/demodata builds, stepped frame by frame on the game's fixed
// step with no window and nothing drawn: its automata, tuning, collision world, fades and put-backs as the game runs
// them, driven through the control manager by the stick and the ollie button. Many rides a second, each from a place
// and a facing of its own; each frame's place kept for the checks.
#ifndef TESTS_PARK_RIDER_H
#define TESTS_PARK_RIDER_H

#include "world/LevelTestSupport.h"

#include "DemoContent.h"
#include "controls/CControlManager.h"
#include "data/FileManager.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "script/Automat.h"
#include "script/SkateScriptWrapper.h"
#include "skate/SkateInventoryConfiguration.h"
#include "skate/Skater.h"
#include "skate/SkaterFactory.h"
#include "skate/SkaterServices.h"

#include <cmath>
#include <memory>
#include <vector>

//! The skater's place at the end of a frame.
struct RideFrame
{
	double x, y, z;
	//! The way it faces: degrees, 0 north, 90 east.
	double yaw;
	bool onGround;
	//! The world is fading out to put it back.
	bool puttingBack;
};

//! The player's hands in one frame of a ride: the stick's angle from straight ahead (radians, left positive) or
//! none, and whether the ollie button is tapped.
struct RideInput
{
	bool stick = true;
	float stickAngle = 0;
	bool ollie = false;
};

class ParkRider
{
public:
	static constexpr float PI = 3.14159265f;
	//! The game's fixed step at its 30 frames a second.
	static constexpr zaz::u32 STEP_MS = 33;

	ParkRider()
	{
		m_demo = DemoContent::build();
		for (const auto& file : m_demo.files())
		{
			m_app.write(file.first, file.second);
			zaz::test::saveBytes(m_folder / file.first, file.second);
		}
		FileManager::Init();
		leveltest::quiet([this] { m_constants.reset(new PyDataConstants(m_fs, m_reloader)); });
		Application& application = Application::GetInstance();
		application.m_pydataConstants = m_constants.get();
		application.m_eventManager = &m_bus;
		application.m_controlMan = &m_controls;
		SkateScriptWrapper::SetGame(&application);
		leveltest::quiet([this] { m_catalogue.reset(new SkateInventoryConfiguration()); });
		application.m_skaterInventoryConfiguration = m_catalogue.get();
		m_savedSteps = Application::m_numUpdatesNeeded;
		Application::m_numUpdatesNeeded = 1;
		m_smgr = new zaz::scene::CSceneManager(m_device.getVideoDriver(), m_device.getFileSystem(), nullptr);
		World::GetInstance().m_gameType = World::GAME_TYPE_FREE_RIDE;
		World::GetInstance().m_character = 0;
		SkaterFactory::Install();
		m_world = WorldManager::CreateInstance(m_smgr);
		leveltest::quiet([this] {
			for (int step = 0; !m_world->m_isDoneLoading && step < 1000; ++step)
				m_world->LoadIncremental("./skateworld.array", m_world->m_currentLoadingStep++);
		});
		m_skater = dynamic_cast<Skater*>(m_world->GetSkater());
		if (!m_skater)
			return;
		m_skater->m_hasShownIntro = m_skater->m_hasSeenTutorial = true;
		m_controls.setTarget(m_skater);
		// The skater's real-time clock (air-turn and brake delays, the floor history) follows the fixed step.
		SkaterServices services = SkaterServices::Get();
		services.realTime = [this] { return m_now; };
		SkaterServices::Set(services);
	}
	~ParkRider()
	{
		m_controls.unsetTarget();
		leveltest::quiet([this] {
			if (m_world)
				m_world->Unload();
		});
		SkaterFactory::Uninstall();
		WorldManager::DestroyInstance();
		m_smgr->drop();
		Application& application = Application::GetInstance();
		application.m_pydataConstants = nullptr;
		application.m_eventManager = nullptr;
		application.m_controlMan = nullptr;
		SkateScriptWrapper::SetGame(nullptr);
		application.m_skaterInventoryConfiguration = nullptr;
		Application::m_numUpdatesNeeded = m_savedSteps;
		Automat::DestroyMgr();
		FileManager::Destroy();
	}
	ParkRider(const ParkRider&) = delete;
	ParkRider& operator=(const ParkRider&) = delete;

	//! Whether the park loaded with its skater.
	bool ready() const { return m_skater != nullptr; }
	Skater& skater() { return *m_skater; }
	WorldManager& world() { return *m_world; }

	//! Stands the skater still on the floor at (x, y), whose top is at `floor`, facing `yaw` (degrees, 0 north, 90
	//! east), as fresh from a put-back: no trick, crash or wall left over, the world not fading.
	void standAt(double x, double y, double floor, double yaw)
	{
		letGo();
		// Whatever the last ride left running ends as a put-back does; then the skater is moved to the place.
		while (m_world->m_isRespawnSkater || m_world->m_fadeInTime > 0)
			frame({false});
		m_skater->m_isManualRespawn = false;
		const zaz::core::vector3df here(static_cast<float>(x), static_cast<float>(y), static_cast<float>(floor));
		leveltest::quiet([&] { m_skater->Respawn(&here, nullptr, 0); });
		const float turn = static_cast<float>(yaw) * PI / 180;
		btTransform pose;
		pose.setIdentity();
		pose.setRotation(btQuaternion(btVector3(0, 0, 1), turn));
		pose.setOrigin(btVector3(here.X, here.Y, here.Z + m_skater->m_controllerHalfHeight + 1));
		m_world->m_ghostObject->setWorldTransform(pose);
		m_skater->SetTurnAngle(turn);
		for (int settle = 0; settle < 3; ++settle)
			frame({false});
		// As if it had stood there a while: a put-back from the floor history is to here.
		for (int i = 0; i < Skater::FLOOR_HISTORY; ++i)
		{
			m_skater->m_previousFloorPositions[i] = btVector3(here.X, here.Y, here.Z);
			m_skater->m_previousOrientation[i] = pose.getRotation();
			m_skater->m_previousTurnAngle[i] = turn;
		}
	}

	//! One frame of the game: the hands' input, the world (the skater's physics and automata, the fades and the
	//! put-backs), the figure's clips, then the controls. Answers where the skater is at its end.
	RideFrame frame(const RideInput& hands)
	{
		if (hands.stick)
			m_bus.raise(EvStickMove(hands.stickAngle, 1.0f));
		else if (m_stickHeld)
			m_bus.raise(EvStickReleased(0.0f, 0.0f));
		m_stickHeld = hands.stick;
		if (hands.ollie)
			leveltest::quiet([this] {
				m_bus.raise(EvVirtualButton(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::A_BUTTON));
				m_bus.raise(EvVirtualButton(EvVButton::ButtonState::RELEASED, EvVButton::ButtonType::A_BUTTON));
			});
		m_now += STEP_MS;
		leveltest::quiet([this] {
			m_world->Update();
			m_skater->GetRootSceneNode()->OnAnimate(m_now);
		});
		m_controls.Update(0);
		return place();
	}

	//! Where the skater is now.
	RideFrame place() const
	{
		const zaz::core::vector3df& feet = m_skater->m_position;
		return {feet.X, feet.Y, feet.Z, m_skater->GetTurnAngle() * 180.0 / PI, m_skater->IsOnGround(),
		        m_world->m_isRespawnSkater};
	}

	//! Lets go of the stick.
	void letGo()
	{
		if (m_stickHeld)
			m_bus.raise(EvStickReleased(0.0f, 0.0f));
		m_stickHeld = false;
	}

private:
	DemoFolder m_demo;
	TempAppFolder m_app;
	zaz::test::WorkingFolder m_folder;
	zaz::test::ColladaTestDevice m_device;
	FileSystemSDL m_fs;
	DataReloaderManager m_reloader{m_fs};
	std::unique_ptr<PyDataConstants> m_constants;
	std::unique_ptr<SkateInventoryConfiguration> m_catalogue;
	EventManager m_bus;
	CControlManager m_controls{&m_bus};
	zaz::scene::CSceneManager* m_smgr = nullptr;
	WorldManager* m_world = nullptr;
	Skater* m_skater = nullptr;
	zaz::u32 m_now = 1000;
	int m_savedSteps = 0;
	bool m_stickHeld = false;
};

#endif
