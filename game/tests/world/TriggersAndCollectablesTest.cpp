// Trigger objects (door sounds, clips, the caravan scene) and collectables (attach points, respawn timers).
#include "LevelObjectScenes.h"

#include "core/Application.h"
#include "data/PyDataConstants.h"
#include "fixtures/ConstantTableWriter.h"
#include "fixtures/LevelFileWriter.h"
#include "io/FileSystemSDL.h"
#include "support/TempAppFolder.h"
#include "world/AnimatedTriggerObject.h"
#include "world/Collectable.h"
#include "world/ITriggerObjectHost.h"
#include "world/WorldManager.h"
#include "world/ObjectMapScanner.h"
#include "world/SceneNodeInformation.h"

#include "CEmptySceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using fixtures::ObjectMapWriter;
using zaz::core::vector3df;

namespace
{
// These numbers go both into the constant table and into the map records, so the loader recognises
// a trigger by matching the two.
constexpr int TRIGGER = 11;
constexpr int PRS = 12;

// Stands in for the game on the other side of the triggers: it writes their requests down in order
// and lets a test set the challenge state they ask about.
class RecordingHost : public ITriggerObjectHost
{
public:
	void PlaySound(const char* name, bool loop) override
	{
		heard.push_back(std::string(loop ? "loop " : "play ") + name);
		playing.push_back(name);
	}
	void StopSound(const char* name) override
	{
		heard.push_back(std::string("stop ") + name);
		playing.clear();
	}
	bool IsSoundPlaying(const char* name) override
	{
		for (const std::string& p : playing)
			if (p == name)
				return true;
		return false;
	}
	void SetCameraAnim(const char* name) override { heard.push_back(std::string("camera ") + name); }
	int GetCurrentChallengeId() override { return challengeId; }
	bool IsCurrentChallengeCompleted() override { return completed; }

	std::vector<std::string> heard;
	std::vector<std::string> playing;
	int challengeId = -1;
	bool completed = false;
};

class Triggers : public testing::Test
{
protected:
	Triggers()
	{
		// The table must be written before PyDataConstants is built on it, and the application
		// must have the constants before a map is loaded, since trigger types are looked up there.
		app.write("system_pycst.bin",
			fixtures::ConstantTableWriter().group("GameObjectType", {{"PRS", PRS}, {"AnimatedTriggerObject", TRIGGER}}).bytes());
		quiet([this] { constants.reset(new PyDataConstants(fs, reloader)); });
		Application::GetInstance().m_pydataConstants = constants.get();
		AnimatedTriggerObject::SetHost(&host);
		// The door alternation and the caravan flags are shared by all triggers and outlive them,
		// so they are reset before and after each test.
		AnimatedTriggerObject::ResetSharedState();
		zaz::test::saveBytes(folder / "caravan.bdae", levelscenes::bdae::writeBdae(levelscenes::model()));
		zaz::test::saveBytes(folder / "anim.bdae", levelscenes::bdae::writeBdae(levelscenes::animation()));
	}
	~Triggers() override
	{
		// The host and the constants are members of this fixture and are destroyed after this
		// body. The static pointers to them are cleared first so that none is left dangling.
		AnimatedTriggerObject::SetHost(nullptr);
		AnimatedTriggerObject::ResetSharedState();
		Application::GetInstance().m_pydataConstants = nullptr;
	}

	template <class F>
	static std::string quiet(F f)
	{
		// Google Test allows one capture per stream at a time, so the function passed in must not
		// call quiet itself.
		testing::internal::CaptureStderr();
		testing::internal::CaptureStdout();
		f();
		return testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
	}

	//! A trigger box from (0, 0, 0) to (10, 10, 10), written with its corners swapped.
	static ObjectMapWriter::Trigger door(const std::string& name)
	{
		ObjectMapWriter::Trigger t;
		t.type = TRIGGER;
		t.name = name;
		t.boundingPos1 = {10, 10, 10};
		t.boundingPos2 = {0, 0, 0};
		t.soundIn = "elevator_door_opens_wav";
		return t;
	}

	std::vector<std::unique_ptr<AnimatedTriggerObject>> load(const ObjectMapWriter& map)
	{
		app.write("gameplay.gmap", map.bytes());
		AnimatedTriggerObject* table[AnimatedTriggerObject::MAX_PER_MAP];
		// The table is left uninitialised on purpose of the call: it has to fill all the slots,
		// with null where there is no trigger, because the loop below reads every one. The objects
		// then belong to the caller, here through unique_ptr.
		WorldManager::SafeConstructAdditionnalsObjects("gameplay.gmap", table);
		std::vector<std::unique_ptr<AnimatedTriggerObject>> objects;
		for (AnimatedTriggerObject* object : table)
			if (object)
				objects.emplace_back(object);
		return objects;
	}

	TempAppFolder app;
	zaz::test::WorkingFolder folder;
	zaz::test::ColladaTestDevice device;
	FileSystemSDL fs;
	DataReloaderManager reloader{fs};
	std::unique_ptr<PyDataConstants> constants;
	RecordingHost host;
	const vector3df inside{5, 5, 5}, outside{50, 5, 5};
};
} // namespace

TEST_F(Triggers, ObjectMapGivesAtMostEightTriggersInFileOrder)
{
	ObjectMapWriter map;
	// An object of another type comes first. It must be skipped without using up a slot, so door0
	// still lands in slot 0.
	map.other(PRS, {0, 0, 0, 0});
	for (int i = 0; i < 9; ++i)
		map.trigger(door("door" + std::to_string(i)));
	app.write("gameplay.gmap", map.bytes());
	AnimatedTriggerObject* table[AnimatedTriggerObject::MAX_PER_MAP];
	int count = 0;
	// Nine triggers meet a table of eight: the ninth is left out and the log says so.
	const std::string log = quiet([&] { count = WorldManager::SafeConstructAdditionnalsObjects("gameplay.gmap", table); });
	ASSERT_EQ(count, 8);
	EXPECT_NE(log.find("more than 8"), std::string::npos) << log;
	for (int i = 0; i < 8; ++i)
	{
		EXPECT_STREQ(table[i]->GetName(), ("door" + std::to_string(i)).c_str());
		EXPECT_EQ(table[i]->GetType(), TRIGGER);
		delete table[i];
	}

	// The name of 300 characters makes the middle record unreadable. Reading stops there, so the
	// trigger before it is kept and the good one after it is lost.
	ObjectMapWriter::Trigger longName = door(std::string(300, 'x'));
	app.write("bad.gmap", ObjectMapWriter().trigger(door("first")).trigger(longName).trigger(door("after")).bytes());
	quiet([&] { count = WorldManager::SafeConstructAdditionnalsObjects("bad.gmap", table); });
	ASSERT_EQ(count, 1) << "the damaged record ends the map";
	EXPECT_STREQ(table[0]->GetName(), "first");
	EXPECT_EQ(table[1], nullptr);
	delete table[0];
	// An empty map name gives no triggers but still clears the table: slot 0 held the pointer just
	// deleted and must now be null.
	EXPECT_EQ(WorldManager::SafeConstructAdditionnalsObjects("", table), 0);
	EXPECT_EQ(table[0], nullptr);
}

TEST_F(Triggers, DoorEntriesAlternateOpeningAndClosingSounds)
{
	ObjectMapWriter::Trigger withOut = door("exit");
	withOut.soundIn = "";
	withOut.soundOut = "lift_out_wav";
	auto doors = load(ObjectMapWriter().trigger(door("a")).trigger(door("b")).trigger(withOut));
	ASSERT_EQ(doors.size(), 3u);
	// The file has the larger corner first; loading sorts the two, since the inside test needs a
	// true minimum and maximum.
	EXPECT_EQ(doors[0]->m_minBox, vector3df(0, 0, 0));
	EXPECT_EQ(doors[0]->m_maxBox, vector3df(10, 10, 10));
	EXPECT_FALSE(doors[0]->IsInTriggerBox(vector3df(0, 5, 5))) << "a face counts as outside";
	EXPECT_FALSE(doors[0]->IsInTriggerBox(vector3df(5, 10, 5)));
	EXPECT_TRUE(doors[0]->IsInTriggerBox(vector3df(0.01f, 9.99f, 5)));

	// One visit in three steps: the first plays the entry sound, the second must stay silent, and
	// the third plays the leaving sound if the trigger has one.
	auto enterAndLeave = [&](AnimatedTriggerObject& d) {
		d.Update(16, inside);
		d.Update(16, inside); // staying inside plays nothing more
		d.Update(16, outside);
	};
	// The alternation is shared between doors: a opens, b shuts, then a opens again. Were it kept
	// per door, b would have opened.
	enterAndLeave(*doors[0]);
	enterAndLeave(*doors[1]);
	enterAndLeave(*doors[0]);
	EXPECT_EQ(host.heard, (std::vector<std::string>{"play elevator_door_opens_wav", "play elevator_door_shuts_wav",
		                      "play elevator_door_opens_wav"}));

	host.heard.clear();
	enterAndLeave(*doors[2]); // the last door sound was an opening one; this out-sound resets the alternation
	enterAndLeave(*doors[1]);
	EXPECT_EQ(host.heard, (std::vector<std::string>{"play lift_out_wav", "play elevator_door_opens_wav"}));
}

// The loop is asked for on every step inside: the sound manager itself refuses one already on a channel.
TEST_F(Triggers, LoopSoundIsAskedForInsideAndStopsOnLeaving)
{
	ObjectMapWriter::Trigger hum = door("hum");
	hum.soundIn = "";
	hum.soundLoop = "machine_hum_wav";
	ObjectMapWriter::Trigger caravanLoop = door("radio");
	caravanLoop.soundIn = "";
	caravanLoop.soundLoop = "caravan_radio_wav";
	auto objects = load(ObjectMapWriter().trigger(hum).trigger(caravanLoop));
	ASSERT_EQ(objects.size(), 2u);
	// Three steps inside give three requests, and the step outside gives a single stop.
	for (int i = 0; i < 3; ++i)
		objects[0]->Update(16, inside);
	objects[0]->Update(16, outside);
	EXPECT_EQ(host.heard, (std::vector<std::string>{"loop machine_hum_wav", "loop machine_hum_wav",
		"loop machine_hum_wav", "stop machine_hum_wav"}));

	host.heard.clear();
	objects[1]->Update(16, inside);
	EXPECT_TRUE(host.heard.empty()) << "a caravan loop sounds only in the caravan challenge";
	// The recorded challenge starts at -1, which keeps the caravan loop silent. Under challenge 10
	// it plays, and once that challenge is completed it stops although the position is still
	// inside the box.
	host.challengeId = 10;
	objects[1]->Update(16, inside);
	host.completed = true;
	objects[1]->Update(16, inside);
	EXPECT_EQ(host.heard, (std::vector<std::string>{"loop caravan_radio_wav", "stop caravan_radio_wav"}));
}

TEST_F(Triggers, CaravanSceneStartsItsCameraAndRestsWhenTheClipEnds)
{
	ObjectMapWriter::Trigger caravan = door("caravan");
	caravan.mesh = "caravan.bdae";
	caravan.anim = "anim.bdae";
	// The enter clip is the scene itself and the out clip is the resting one, which loops until
	// the scene starts and again after it ends.
	caravan.animEnter = "c1";
	caravan.animOut = "c0";
	caravan.soundIn = "foreman_wav";
	caravan.position = {7, 8, 9};
	auto objects = load(ObjectMapWriter().trigger(caravan));
	ASSERT_EQ(objects.size(), 1u);
	AnimatedTriggerObject& object = *objects[0];
	ASSERT_NE(object.GetSceneNode(), nullptr);
	EXPECT_EQ(object.GetSceneNode()->getPosition(), vector3df(7, 8, 9));
	EXPECT_STREQ(object.GetCurrentAnimName(), "c0") << "resting";
	EXPECT_TRUE(object.IsLooping());

	object.Update(16, outside);
	EXPECT_TRUE(host.heard.empty()) << "the caravan waits for its trigger, not the box";
	// The request is a shared flag, not a position: the update after it still passes a point
	// outside the box, and the scene starts all the same.
	AnimatedTriggerObject::SetIsInCaravanTrigger();
	object.Update(16, outside);
	EXPECT_EQ(host.heard, (std::vector<std::string>{"camera caravan_cinematic", "play foreman_wav"}));
	EXPECT_STREQ(object.GetCurrentAnimName(), "c1");
	EXPECT_TRUE(AnimatedTriggerObject::m_seenForeman);
	AnimatedTriggerObject::SetIsInCaravanTrigger();
	EXPECT_FALSE(AnimatedTriggerObject::m_isInCaravanTrigger) << "not again once the foreman was seen";

	object.Update(16, outside);
	EXPECT_EQ(host.heard.size(), 2u) << "the scene runs while its clip plays";
	zaz::scene::ISceneNode* root = object.GetSceneNode();
	// The clip lasts 100 ms, so the 200 ms between these two calls carry it past its end. The
	// trigger notices this only at its next update.
	root->OnAnimate(1000);
	root->OnAnimate(1200); // past the end of the clip
	object.Update(16, outside);
	// An empty name ends the camera's cinematic. The same update marks the foreman's scene as
	// over, clears the seen flag and returns to the resting clip.
	EXPECT_EQ(host.heard.back(), "camera ");
	EXPECT_TRUE(AnimatedTriggerObject::IsForemanAnimOver());
	EXPECT_FALSE(AnimatedTriggerObject::m_seenForeman);
	EXPECT_STREQ(object.GetCurrentAnimName(), "c0");

	AnimatedTriggerObject::SetCaravanShaking(true);
	quiet([&] { object.Update(16, outside); });
	// The request to shake is used up by a single update, so it has to be set again for another
	// one.
	EXPECT_FALSE(AnimatedTriggerObject::m_startCaravanShacking);
}

TEST_F(Triggers, CollectableRespawnsAfterItsTimer)
{
	Collectable coin("caravan.bdae");
	ASSERT_NE(coin.GetSceneNode(), nullptr);
	EXPECT_FALSE(coin.IsVisible()) << "hidden until the world shows it";
	// A new collectable counts as collected in all its areas, so it stays hidden until one of them
	// is cleared and a node is attached.
	for (int area = 0; area < Collectable::MAX_AREAS; ++area)
		EXPECT_TRUE(coin.IsCollected(area));

	zaz::scene::CEmptySceneNode attach(-1);
	coin.SetCollected(false, 2);
	coin.SetAttachNode(&attach, 2);
	EXPECT_EQ(coin.GetSceneNode()->getParent(), &attach);
	EXPECT_TRUE(coin.IsVisible());
	coin.SetCollected(true, 2);
	coin.ResetRespawnTimer(500, 2);
	EXPECT_FALSE(coin.IsVisible());
	// The steps add up to 499 of 500 ms, so the coin is still away; one more millisecond brings it
	// back. The timer then returns to -1, its idle value, which is why 0 can mean a respawn at the
	// next update.
	coin.Update(200);
	coin.Update(299);
	EXPECT_TRUE(coin.IsCollected(2));
	coin.Update(1);
	EXPECT_FALSE(coin.IsCollected(2));
	EXPECT_TRUE(coin.IsVisible());
	EXPECT_EQ(coin.m_attachInfo[2].respawnTimer, -1);

	coin.SetCollected(true, 5);
	coin.ResetRespawnTimer(0, 5);
	coin.Update(16);
	EXPECT_FALSE(coin.IsCollected(5)) << "a timer of 0 shows it at the next update";

	const std::string log = quiet([&] {
		// Area numbers outside 0 to 11 are refused with a message instead of reaching the per-area
		// table. Asking about such an area answers collected, the state that shows nothing.
		coin.SetCollected(false, 12);
		coin.ResetRespawnTimer(10, -1);
		coin.SetAttachNode(&attach, 40);
	});
	EXPECT_NE(log.find("outside 0-11"), std::string::npos);
	EXPECT_TRUE(coin.IsCollected(12));

	// A null node detaches the model: the old parent keeps no child, and the coin is hidden.
	coin.SetAttachNode(nullptr, 0);
	EXPECT_EQ(coin.GetAttachNode(), nullptr);
	EXPECT_EQ(attach.getChildren().getSize(), 0u);
	EXPECT_FALSE(coin.IsVisible());
}

TEST_F(Triggers, CollectablePlaysTheClipItsAttachPointNames)
{
	// The box slides 1 unit per ms; clip "cN" covers N * 100 to N * 100 + 100 ms.
	Collectable coin("anim.bdae");
	ASSERT_NE(coin.GetSceneNode(), nullptr);
	zaz::scene::ISceneNode* box = coin.FindSceneNode("box");
	ASSERT_NE(box, nullptr);
	// Two animation calls 50 ms apart bring the clip to its middle. Clip c3 covers 300 to 400 ms
	// and the box moves 1 unit per ms, so it stands at 350.
	auto boxAfter = [&](zaz::u32 start) {
		coin.GetSceneNode()->OnAnimate(start);
		coin.GetSceneNode()->OnAnimate(start + 50);
		return box->getPosition().X;
	};

	SceneNodeInformation spinning, plain, other;
	spinning.m_attachAnimName = new char[3]{'c', '3', '\0'};
	other.m_attachAnimName = new char[3]{'c', '5', '\0'};
	zaz::scene::CEmptySceneNode first(-1), bare(-1), second(-1);
	for (int area : {0, 1, 4})
		coin.SetCollected(false, area); // shown: a hidden model is not animated
	first.setGameData(&spinning);
	bare.setGameData(&plain);
	second.setGameData(&other);

	coin.SetAttachNode(&first, 0);
	EXPECT_NEAR(boxAfter(1000), 350.0f, 1.0f) << "the attach point's clip plays";
	EXPECT_TRUE(coin.IsLooping());

	coin.SetAttachNode(nullptr, 0);
	coin.SetAttachNode(&bare, 1);
	// From 1000 to 2050 is ten full rounds of the 100 ms clip and a half, so the box is at 350
	// whether the clip ran on or began anew. Another clip would put it elsewhere.
	EXPECT_NEAR(boxAfter(2000), 350.0f, 1.0f) << "a point without a clip keeps the one playing";

	coin.SetAttachNode(nullptr, 1);
	coin.SetAttachNode(&second, 4);
	// Clip c5 covers 500 to 600 ms, and its middle is 550. A result of 350 would mean that the
	// first point's clip had been kept.
	EXPECT_NEAR(boxAfter(3000), 550.0f, 1.0f) << "reused in another area, it plays that point's clip";
	coin.SetAttachNode(nullptr, 4);
	// The records are local variables, so the nodes let go of them before any of these are
	// destroyed.
	for (zaz::scene::CEmptySceneNode* node : {&first, &bare, &second})
		node->setGameData(nullptr);
}
