// Test support for rides, balance, tricks and clips: a skater model with a regular and a goofy figure under
// "root" and every clip the skater asks for, a board model, recorded game events, controls whose buttons
// the test sets, and world hooks that count respawns and slow motion.
#ifndef GAME_TESTS_SKATE_SKATER_RIDE_SUPPORT_H
#define GAME_TESTS_SKATE_SKATER_RIDE_SUPPORT_H

#include "ColladaTestSupport.h"
#include "collada/SColladaAnimation.h"
#include "skate/SkaterTestLevel.h"

#include "controls/CControlManager.h"
#include "data/FileManager.h"
#include "fixtures/ResourceMapWriter.h"
#include "support/NullSoundManager.h"
#include "controls/COnFootControlHandler.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "events/IEventReceiver.h"
#include "skate/SkaterRideHooks.h"

#include "CMeshBuffer.h"
#include "ITimelineController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ride_test
{
namespace bdae = fixtures::bdae;
constexpr int CLIP_LENGTH = 100;
//! A clip name longer than the skater's clip name fields.
constexpr const char* LONG_CLIP =
	"a_clip_name_far_longer_than_any_field_of_sixty_four_characters_can_hold_whole_x";

//! Every clip the tests play or expect, each CLIP_LENGTH ms long.
inline std::vector<std::string> clipNames()
{
	std::vector<std::string> names = {"neutral", "idle_ground__loop", "ollie_jump_up_idle",
		"ollie_jump_up_instable_idle", "skating_idle_ground_start", "skate_on_hand_grab", "wallride_left",
		"fall_left_side_01", "fall_right_side_01", "kickflip_man_right", "kickflip_man_left", "kickflip_right",
		"odd%n%x_clip", "trick_a", "trick_b", "trick_c", "nose_manual_unbalanced", "tail_manual_unbalanced",
		"tail_manual_fall", "nose_manual_fall", "idle_ground_skate_speed_01", "idle_ground_skate_speed_02",
		"cell_idle", "fall_grind_sidewalk_front_01", "fall_grind_sidewalk_front_02", "fall_grind_sidewalk_back_01",
		"fall_grind_sidewalk_back_02", "fall_grind_handtrail_front_01", "fall_grind_handtrail_front_02",
		"fall_grind_handtrail_back_01", LONG_CLIP, "sidewalk_ollie_idle_ground", "sidewalk_ollie_speed_02",
		"sidewalk_down_ollie_idle_ground", "powerslide_switch", "bs_wallride_idle_to_ollie_jump_up_idle",
		"ollie_jump_landing_to_idle_ground_medium", "ollie_max__loop", "recovery_left", "recovery_right",
		"recovery_midle"};
	for (int type = 0; type <= 10; ++type)
		for (bool fs : {false, true})
			for (const char* clip : {Skater::GrindEntryClip(type, fs), Skater::GrindUnbalancedClip(type, fs),
				     Skater::GrindJumpPrepareClip(type, fs)})
				names.push_back(clip);
	for (int type = 0; type <= 4; ++type)
		for (const char* clip : {Skater::LipEntryClip(type), Skater::LipUnbalancedClip(type), Skater::LipFallClip(type),
			     Skater::LipExitClip(type)})
			names.push_back(clip);
	for (const char* clip : {"fs_ollie_jump_up_to_wallride_idle", "bs_ollie_jump_up_to_wallride_idle",
		     "fall_from_wall_impact", "fall_from_small_wall"})
		names.push_back(clip);
	return names;
}

//! A model with `regular` and `goofy` nodes under "root".
inline bdae::Scene stanceModel(const std::string& regular, const std::string& goofy)
{
	bdae::Node r, g, root;
	r.id = r.name = regular;
	g.id = g.name = goofy;
	root.id = root.name = "root";
	root.children = {r, g};
	bdae::Scene scene;
	scene.visualScenes = {{"model", "model", {root}}};
	scene.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#model")};
	return scene;
}

//! The model with `names` as back-to-back clips of CLIP_LENGTH ms (the node `moved` moves along x meanwhile).
inline bdae::Scene withClips(bdae::Scene scene, const std::vector<std::string>& names, const char* moved = "root")
{
	const int total = static_cast<int>(names.size()) * CLIP_LENGTH;
	scene.animations = {bdae::Animation::keyed("move", moved, zaz::collada::SChannel::CT_POSITION_X, {0, total},
		{0.f, static_cast<float>(total)})};
	for (size_t i = 0; i < names.size(); ++i)
		scene.clips.push_back({names[i], static_cast<int>(i) * CLIP_LENGTH, static_cast<int>(i + 1) * CLIP_LENGTH});
	return scene;
}

//! Keeps the ids and the events' payloads the skater raises.
class EventLog : public IEventReceiver
{
public:
	explicit EventLog(EventManager& bus)
	{
		for (int id : {EventId::EvTrickDone, EventId::EvTimedTrickFinish, EventId::EvTrickCompleted,
			     EventId::EvTrickBail, EventId::EvBalanceInit, EventId::EvBalanceDeinit, EventId::EvShowScore})
			bus.attach(id, this);
	}
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		ids.push_back(event->getEventID());
		if (auto* done = dynamic_cast<const EvTrickDone*>(event))
			scores.push_back(done->m_score);
		if (auto* init = dynamic_cast<const EvBalanceInit*>(event))
			balanceInits.push_back({init->m_ori, init->m_side1, init->m_side2});
		return false;
	}
	int count(int id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
	std::vector<int> ids;
	std::vector<int> scores;
	std::vector<std::vector<int>> balanceInits;
};

//! The skater's sound manager while it lives: keeps the file names of the sounds played once, from a
//! resource map of the sound files named.
class PlayedSounds : public test_support::NullSoundManager
{
public:
	PlayedSounds(skater_test::TestServices& services, const std::vector<std::string>& files) : m_services(services)
	{
		std::vector<std::pair<std::string, int32_t>> entries;
		for (const std::string& file : files)
			entries.push_back({file, 4});
		services.folder.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFiles(entries).bytes());
		FileManager::Init();
		services.sound = this;
		services.install();
	}
	~PlayedSounds() override
	{
		m_services.sound = nullptr;
		m_services.install();
		FileManager::Destroy();
	}
	int playEx(int resId, const zaz::core::vector3df*, bool, float, int, float, void (*)()) override
	{
		const char* name = FileManager::GetName(resId);
		played.push_back(name ? name : "?");
		return 0;
	}

	std::vector<std::string> played;

private:
	skater_test::TestServices& m_services;
};

//! A spline buffer of `points` (relative to where the test puts the spline).
inline std::unique_ptr<zaz::scene::CMeshBuffer<zaz::video::S3DVertex>> spline(
	const std::vector<zaz::core::vector3df>& points)
{
	auto buffer = std::make_unique<zaz::scene::CMeshBuffer<zaz::video::S3DVertex>>();
	for (const auto& p : points)
	{
		zaz::video::S3DVertex v;
		v.Pos = p;
		buffer->Vertices.push_back(v);
	}
	return buffer;
}

//! A skater with the stance model and every clip in a level built in code, its services, events,
//! controls and world hooks the test's own.
class RideTest : public testing::Test
{
protected:
	RideTest() : log(bus)
	{
		zaz::test::saveBytes(folder / "skater.bdae", bdae::writeBdae(stanceModel("skater", "skater_goofy")));
		zaz::test::saveBytes(folder / "skater_anim.bdae",
			bdae::writeBdae(withClips(stanceModel("skater", "skater_goofy"), clipNames())));
		zaz::test::saveBytes(folder / Skateboard::MODEL_FILE, bdae::writeBdae(stanceModel("skateboard", "skateboard_goofy")));
		zaz::test::saveBytes(folder / Skateboard::ANIMATION_FILE,
			bdae::writeBdae(withClips(stanceModel("skateboard", "skateboard_goofy"), clipNames())));
		services.bus = &bus;
		services.constants = {{"Speed1", 300}, {"Speed2", 400}, {"Speed3", 500}, {"Speed4", 600}, {"Speed5", 700},
			{"minSpeedMultiplier", 100}, {"maxSpeedMultiplier", 100}, {"GrindSnapWidth", 20},
			{"GrindSnapHeightUpOffset", 10}, {"GrindSnapHeightDownOffset", 30}, {"LipsAngleLimit", 30},
			{"bailSpeedFactor", 40}, {"repeatMoveMult_1", 100}, {"repeatMoveMult_2", 75},
			{"repeatMoveMult_3", 50}, {"repeatMoveMult_4", 25}, {"GrindExitAngle", 30},
			{"GrindSpeedFactor", 100}, {"splineImmunityTimer", 500}};
		services.install();
		SkaterRideHooks hooks;
		hooks.respawning = [this] { return respawning; };
		hooks.tutorialRespawn = [this] { return tutorialRespawn; };
		hooks.startRespawn = [this] { ++respawns; };
		hooks.slowMotion = [this](float f) { slowMotion = f; };
		hooks.controls = [this]() -> const CControlManager* { return &controls; };
		SkaterRideHooks::Set(hooks);
	}
	~RideTest() override
	{
		controls.unsetTarget();
		SkaterRideHooks::Set(SkaterRideHooks());
	}

	//! The skater upright with its feet at `feet`, facing `yawDegrees` (0 faces +y, 90 faces +x).
	Skater& spawn(const btVector3& feet = btVector3(0, 0, 0), float yawDegrees = 0.0f)
	{
		skater = std::make_unique<Skater>("skater.bdae", "skater_anim.bdae", "", "", nullptr, &level.Ghost(), &box);
		skater->setMeshCoordinates(feet.x(), feet.y(), feet.z() + Skater::HALF_HEIGHT);
		skater->m_yaw = yawDegrees;
		skater->InitPhysic();
		skater->SetAnim("neutral", false, 0, 1.0f);
		controls.setTarget(skater.get());
		return *skater;
	}
	//! Buttons held and pressed, as the on-foot handler's sets hold them.
	void hold(zaz::u16 buttons) { controls.GetOnFootHandler()->m_buttonHold = buttons; }
	void press(zaz::u16 buttons) { controls.GetOnFootHandler()->m_buttonPressed = buttons; }
	//! The current clip ends, as its timeline reports it.
	void endClip()
	{
		zaz::scene::ITimelineController* t = AnimatedWorldObject::GetTimeline(skater->m_pAnimatorSet[0]);
		ASSERT_NE(t, nullptr);
		ASSERT_NE(t->m_FxCallback, nullptr);
		t->m_FxCallback(t, t->m_pCallbackData);
	}
	std::string clip() const { return skater->GetCurrentAnimName(); }

	zaz::test::WorkingFolder folder;
	zaz::test::ColladaTestDevice device;
	EventManager bus;
	EventLog log;
	skater_test::TestServices services;
	skater_test::TestLevel level;
	btBoxShape box{btVector3(18, 35, 40)};
	CControlManager controls;
	bool respawning = false, tutorialRespawn = false;
	int respawns = 0;
	float slowMotion = 1.0f;
	std::unique_ptr<Skater> skater;
};
} // namespace ride_test

#endif
