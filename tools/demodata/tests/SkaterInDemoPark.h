// The skater in the demo park, made by tools/demodata: its automata, tuning, figures and park,
// driven through the control manager by input events on the game's fixed step, with no window.
#ifndef DEMODATA_TESTS_SKATER_IN_DEMO_PARK_H
#define DEMODATA_TESTS_SKATER_IN_DEMO_PARK_H

#include "world/LevelTestSupport.h"

#include "DemoContent.h"
#include "controls/CControlManager.h"
#include "controls/COnFootControlHandler.h"
#include "data/FileManager.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "script/Automat.h"
#include "script/AutomatState.h"
#include "script/SkateScriptWrapper.h"
#include "replay/ReplayManager.h"
#include "skate/SkateInventoryConfiguration.h"
#include "skate/Skater.h"
#include "skate/SkaterFactory.h"
#include "skate/SkaterServices.h"
#include "text/StringMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using leveltest::quiet;
using ButtonState = EvVButton::ButtonState;
using ButtonType = EvVButton::ButtonType;

constexpr float PI = 3.14159265f;
//! The game's fixed step at its 30 frames a second.
constexpr zaz::u32 STEP_MS = 33;
//! Stick angles: straight ahead, left, right, back.
constexpr float STICK_UP = 0.0f, STICK_LEFT = PI / 2, STICK_RIGHT = -PI / 2, STICK_DOWN = PI;

//! The grind types' names, as the heads-up display shows them.
const char* const GRIND_NAMES[] = {"50-50 grind", "50 grind", "Boardslide", "Lipslide",   "Tailslide",    "Noseslide",
                                   "5-0 grind",   "Bluntslide", "Crooked grind", "Smith grind", "Feeble grind"};

//! Keeps the trick events the skater raises.
class TrickLog : public IEventReceiver
{
public:
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		if (auto* done = dynamic_cast<const EvTrickDone*>(event))
			tricks.push_back({done->m_trickText, done->m_score});
		else if (event->getEventID() == EventId::EvTrickBail)
			++bails;
		return false;
	}
	struct Trick
	{
		int id, score;
	};
	std::vector<Trick> tricks;
	int bails = 0;
};

//! The skater in the demo park, loaded by load() and taken down by unload(): for a test's fixture, or for a suite
//! that rides one park for all its tests.
class DemoParkSkater
{
protected:
	void load()
	{
		demo = DemoContent::build();
		for (const auto& file : demo.files())
		{
			app.write(file.first, file.second);
			zaz::test::saveBytes(folder / file.first, file.second);
		}
		FileManager::Init();
		ASSERT_NE(FileManager::s_mgr, nullptr);
		quiet([this] { constants.reset(new PyDataConstants(fs, reloader)); });
		Application& application = Application::GetInstance();
		application.m_pydataConstants = constants.get();
		application.m_eventManager = &bus;
		application.m_controlMan = &controls;
		SkateScriptWrapper::SetGame(&application); // the automata reach the controls, world and skater
		quiet([this] { catalogue.reset(new SkateInventoryConfiguration()); }); // the character's ratings
		application.m_skaterInventoryConfiguration = catalogue.get();
		savedSteps = Application::m_numUpdatesNeeded;
		Application::m_numUpdatesNeeded = 1; // one physics step per frame
		bus._attach(EventId::EvTrickDone, &log);
		bus._attach(EventId::EvTrickBail, &log);
		smgr = new zaz::scene::CSceneManager(device.getVideoDriver(), device.getFileSystem(), nullptr);
		World::GetInstance().m_gameType = gameType;
		World::GetInstance().m_character = 0;
		SkaterFactory::Install();
		world = WorldManager::CreateInstance(smgr);
		quiet([this] {
			for (int step = 0; !world->m_isDoneLoading && step < 1000; ++step)
				world->LoadIncremental("./skateworld.array", world->m_currentLoadingStep++);
		});
		skater = dynamic_cast<Skater*>(world->GetSkater());
		ASSERT_NE(skater, nullptr);
		// A skater who has seen the intro and the tutorial: the moves are tested, not the first run's story.
		skater->m_hasShownIntro = skater->m_hasSeenTutorial = true;
		controls.setTarget(skater);
		// The skater's real-time clock (air-turn delays, brake delays, floor history) follows the fixed step.
		SkaterServices services = SkaterServices::Get();
		services.realTime = [this] { return now; };
		SkaterServices::Set(services);
	}
	void unload()
	{
		controls.unsetTarget();
		quiet([this] {
			if (world)
				world->Unload();
		});
		SkaterFactory::Uninstall();
		WorldManager::DestroyInstance();
		if (smgr)
			smgr->drop();
		Application& application = Application::GetInstance();
		application.m_pydataConstants = nullptr;
		application.m_eventManager = nullptr;
		application.m_controlMan = nullptr;
		SkateScriptWrapper::SetGame(nullptr);
		application.m_skaterInventoryConfiguration = nullptr;
		Application::m_numUpdatesNeeded = savedSteps;
		Automat::DestroyMgr();
		FileManager::Destroy();
	}

	//! One frame of the game's fixed step: the world (the skater's physics and automata), the scene's animation
	//! (which drawing does in the game: the clips advance), then the controls.
	void frame()
	{
		now += STEP_MS;
		quiet([this] {
			world->Update();
			skater->GetRootSceneNode()->OnAnimate(now);
		});
		controls.Update(0);
		noteEntries();
	}
	void frames(int n)
	{
		for (int i = 0; i < n; ++i)
			frame();
	}
	//! Frames with the stick held at an angle (the heads-up display sends its position every frame).
	void stickFrames(int n, float angle, float intensity = 1.0f)
	{
		for (int i = 0; i < n; ++i)
		{
			bus.raise(EvStickMove(angle, intensity));
			noteEntries();
			frame();
		}
	}
	void releaseStick()
	{
		bus.raise(EvStickReleased(0.0f, 0.0f));
		noteEntries();
	}
	void press(ButtonType::Type button)
	{
		quiet([&] { bus.raise(EvVirtualButton(ButtonState::PRESSED, button)); });
		noteEntries();
	}
	void hold(ButtonType::Type button) { bus.raise(EvVirtualButton(ButtonState::HELD, button)); }
	void release(ButtonType::Type button)
	{
		quiet([&] { bus.raise(EvVirtualButton(ButtonState::RELEASED, button)); });
		noteEntries();
	}

	//! The states the skater's automata entered in their last update (the lists start afresh with each update,
	//! so a look after an update that entered nothing repeats the previous one's: only presence counts).
	void noteEntries()
	{
		// A restart (a graph that replaces the running ones) ends the update with a second frame boundary: its
		// entries are then the previous update's.
		entered.insert(entered.end(), skater->m_lastEnterNames, skater->m_lastEnterNames + skater->m_lastNumEnter);
		entered.insert(entered.end(), skater->m_enterNames, skater->m_enterNames + skater->m_numEnter);
	}
	bool enteredState(const std::string& name) const
	{
		return std::find(entered.begin(), entered.end(), name) != entered.end();
	}
	std::string currentState() const
	{
		const Automat* top = const_cast<Skater*>(skater)->GetCurrentAutomat();
		return top && top->m_state ? top->m_state->m_name.get() : "";
	}
	//! The name the heads-up display shows for a trick's text id, from the English string file.
	std::string trickName(int id) const
	{
		const std::vector<uint8_t>& file = demo.files().at("text.EN.bin");
		StringMgr strings;
		strings.SetLoadAllTable(true);
		std::string name;
		quiet([&] {
			if (strings.Parse(file.data(), static_cast<int>(file.size()), "text.EN.bin") && strings.GetString(id))
				name = strings.GetString(id);
		});
		return name;
	}
	//! Where a part of the figure stands in the model (its clips move the parts).
	zaz::core::vector3df part(const char* name) const
	{
		const zaz::scene::ISceneNode* node = skater->GetRootSceneNode()->getSceneNodeFromUID((std::string(name) + "-node").c_str());
		return node ? node->getPosition() : zaz::core::vector3df(-1e6f, -1e6f, -1e6f);
	}
	btVector3 position() const { return skater->GetWorldTransform().getOrigin(); }
	//! The skater's heading in the ground plane, as the angle of its front from +x.
	float heading() const
	{
		const zaz::core::vector3df front = skater->GetFront();
		return std::atan2(front.Y, front.X);
	}
	//! Puts the standing skater at (x, y) on the floor, facing the way the start point faces (+y).
	void startAt(float x, float y)
	{
		btTransform pose = skater->GetWorldTransform();
		pose.getOrigin().setX(x);
		pose.getOrigin().setY(y);
		world->m_ghostObject->setWorldTransform(pose);
		frames(2);
	}
	//! Puts the standing skater at (x, y) on a floor at height `floor` (the bowl's, below the street's).
	void startAt(float x, float y, float floor)
	{
		btTransform pose = skater->GetWorldTransform();
		pose.setOrigin(btVector3(x, y, floor + skater->m_controllerHalfHeight));
		world->m_ghostObject->setWorldTransform(pose);
		frames(2);
	}
	//! The long flat lane, its far end holds the kicker.
	void startOnTheFlatLane() { startAt(1600.0f, -1800.0f); }
	//! Pushes off along the start point's way and rides up to the cap of speed class 2.
	void pushToRidingSpeed()
	{
		stickFrames(60, STICK_UP);
		releaseStick();
		frames(10);
	}

	//! The game the park is loaded for, set before SetUp.
	int gameType = World::GAME_TYPE_CAREER;
	DemoFolder demo;
	TempAppFolder app;
	zaz::test::WorkingFolder folder;
	zaz::test::ColladaTestDevice device;
	FileSystemSDL fs;
	DataReloaderManager reloader{fs};
	std::unique_ptr<PyDataConstants> constants;
	std::unique_ptr<SkateInventoryConfiguration> catalogue;
	EventManager bus;
	CControlManager controls{&bus};
	TrickLog log;
	zaz::scene::CSceneManager* smgr = nullptr;
	WorldManager* world = nullptr;
	Skater* skater = nullptr;
	std::vector<std::string> entered;
	zaz::u32 now = 1000;
	int savedSteps = 0;
};

//! Each test with its own park.
class SkaterInDemoPark : public testing::Test, protected DemoParkSkater
{
protected:
	void SetUp() override { load(); }
	void TearDown() override { unload(); }
};
} // namespace

#endif
