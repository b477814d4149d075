// First-person and orbit camera animators: keys and cursor against hand-computed camera placements, their
// events, clones, and the scene manager and factories that make them.
#include "CSceneNodeAnimatorCameraFPS.h"
#include "CSceneNodeAnimatorCameraMaya.h"
#include "ICameraSceneNode.h"
#include "ICursorControl.h"
#include "ISceneNodeAnimatorFactory.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
using scene::CSceneNodeAnimatorCameraFPS;
using scene::CSceneNodeAnimatorCameraMaya;

//! A cursor whose relative position the test sets; re-centring moves it.
class FakeCursor : public gui::ICursorControl
{
public:
	void setVisible(bool) override {}
	bool isVisible() const override { return true; }
	// Both relative overloads store into Relative, so a re-centring animator is seen by the tests;
	// the pixel overloads below do nothing.
	void setPosition(const core::position2d<f32>& pos) override { Relative = pos; }
	void setPosition(f32 x, f32 y) override { Relative = core::position2d<f32>(x, y); }
	void setPosition(const core::position2d<s32>&) override {}
	void setPosition(s32, s32) override {}
	core::position2d<s32> getPosition() override { return core::position2d<s32>(0, 0); }
	core::position2d<f32> getRelativePosition() override { return Relative; }
	void setReferenceRect(core::rect<s32>*) override {}
	core::position2d<f32> Relative{0.5f, 0.5f};
};

SEvent keyEvent(EKEY_CODE key, bool down)
{
	SEvent event;
	event.EventType = EET_KEY_INPUT_EVENT;
	event.KeyInput.Key = key;
	event.KeyInput.PressedDown = down;
	event.KeyInput.Char = 0;
	event.KeyInput.Shift = false;
	event.KeyInput.Control = false;
	return event;
}

// With FakeCursor the tests steer through Relative and leave x and y at 0; the pixels count for
// animators made without a cursor control.
SEvent mouseEvent(EMOUSE_INPUT_EVENT kind, s32 x = 0, s32 y = 0)
{
	SEvent event;
	event.EventType = EET_MOUSE_INPUT_EVENT;
	event.MouseInput.Event = kind;
	event.MouseInput.X = x;
	event.MouseInput.Y = y;
	event.MouseInput.Wheel = 0.0f;
	return event;
}

// The tolerance absorbs the rounding of the hand-written expectations: -353.553 is 0.0004 away
// from the full value -353.5534.
void expectVector(const core::vector3df& actual, const core::vector3df& expected, f32 tolerance = 1e-3f)
{
	EXPECT_NEAR(actual.X, expected.X, tolerance);
	EXPECT_NEAR(actual.Y, expected.Y, tolerance);
	EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

//! A camera at the origin looking down +Z with up +Y.
class CameraAnimators : public ::testing::Test
{
protected:
	CameraAnimators() : Cursor(new FakeCursor())
	{
		Camera = Scene.Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	}
	// The body runs before Scene is destroyed, so attached animators still exist here and only the
	// fixture's own reference goes.
	~CameraAnimators() override { Cursor->drop(); }
	//! anim drives the camera, which then holds it.
	template <class Animator>
	Animator* attach(Animator* anim)
	{
		// addAnimator must come before drop: the camera then has its reference when the creator's
		// goes, and the returned pointer stays usable while the animator is attached.
		Camera->addAnimator(anim);
		anim->drop();
		return anim;
	}
	// timeMs is an absolute clock in milliseconds, not an interval.
	void step(u32 timeMs) { Camera->OnAnimate(timeMs); }
	core::vector3df look() const { return Camera->getTarget() - Camera->getPosition(); }
	void moveCursor(f32 x, f32 y)
	{
		// Relative has to change before the event goes out, because the event itself carries pixel
		// (0, 0) and the animator asks the cursor for the real position.
		Cursor->Relative = core::position2d<f32>(x, y);
		Camera->OnEvent(mouseEvent(EMIE_MOUSE_MOVED));
	}

	SceneFixture Scene;
	FakeCursor* Cursor;
	scene::ICameraSceneNode* Camera;
};

// ---- first person

struct MoveCase
{
	// Becomes part of the test's name once blanks and punctuation are underscores, so two rows
	// must still differ after that.
	const char* name;
	EKEY_CODE key;
	bool noVertical;
	core::vector3df target;
	core::vector3df position;
};

// One second held, move speed 500 units a second, jump speed 0.01 units a millisecond.
const MoveCase MOVE_CASES[] = {
    {"forward along the view", KEY_UP, false, {0, 0, 100}, {0, 0, 500}},
    {"backward", KEY_DOWN, false, {0, 0, 100}, {0, 0, -500}},
    // Looking down +Z with up +Y, +X is on the left of the picture.
    {"strafe left goes to +X", KEY_LEFT, false, {0, 0, 100}, {500, 0, 0}},
    {"strafe right goes to -X", KEY_RIGHT, false, {0, 0, 100}, {-500, 0, 0}},
    {"jump climbs the up vector", KEY_KEY_J, false, {0, 0, 100}, {0, 10, 0}},
    {"forward looking down 45 degrees", KEY_UP, false, {0, -100, 100}, {0, -353.553f, 353.553f}},
    {"forward without vertical movement keeps the height", KEY_UP, true, {0, -100, 100}, {0, 0, 500}},
    {"jump without vertical movement still climbs", KEY_KEY_J, true, {0, -100, 100}, {0, 10, 0}},
};

class FirstPersonMoves : public CameraAnimators, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(FirstPersonMoves, OneSecondOfAKey)
{
	const MoveCase& c = GetParam();
	Camera->setTarget(c.target);
	attach(new CSceneNodeAnimatorCameraFPS(Cursor, 100.0f, 500.0f, 0.01f, nullptr, 0, c.noVertical));
	// This step runs before the key goes down, so the movement counted is the 1000 ms from 100 to
	// 1100: 0.5 units a millisecond times 1000 is 500, and a jump of 0.01 times 1000 is 10.
	step(100);
	EXPECT_TRUE(Camera->OnEvent(keyEvent(c.key, true)));
	step(600);
	step(1100);
	// For a target of (0, -100, 100) the unit direction is (0, -0.7071, 0.7071), hence 353.553
	// down and forward; with noVertical the height part is dropped and the full 500 goes along Z.
	expectVector(Camera->getPosition(), c.position);
	// The view keeps its direction, 100 units ahead of the new place.
	expectVector(look(), c.target * (100.0f / c.target.getLength()));
	EXPECT_TRUE(Camera->OnEvent(keyEvent(c.key, false)));
	// Another 3900 ms without a key: had the release been missed, forward would have gone on for
	// 1950 units.
	step(5000);
	expectVector(Camera->getPosition(), c.position);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstPersonMoves, ::testing::ValuesIn(MOVE_CASES),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
	                         // gtest accepts letters, digits and underscores in a parameter name,
	                         // so "strafe left goes to +X" turns into strafe_left_goes_to__X.
	                         std::string name = info.param.name;
	                         // The cast matters because std::isalnum is undefined for negative
	                         // values other than EOF, which a signed char can hold.
	                         for (char& ch : name)
		                         if (!std::isalnum(static_cast<unsigned char>(ch)))
			                         ch = '_';
	                         return name;
                         });

struct TurnCase
{
	const char* name;
	std::vector<core::position2d<f32>> cursorSteps;
	// Expected view after the last step, 100 units long: 10 degrees of yaw give 100 sin 10 =
	// 17.3648 and 100 cos 10 = 98.4808.
	core::vector3df look;
};

// Rotate speed 100 degrees per relative unit; looks computed by hand from the yaw and pitch reached.
const TurnCase TURN_CASES[] = {
    {"cursor right turns towards -X, the right of the picture", {{0.6f, 0.5f}}, {-17.3648f, 0, 98.4808f}},
    {"cursor down looks 50 degrees down", {{0.5f, 1.0f}}, {0, -76.6044f, 64.2788f}},
    {"looking down stops at 88 degrees", {{0.5f, 1.0f}, {0.5f, 1.0f}}, {0, -99.9391f, 3.48995f}},
    {"a step landing far below the limit turns to 88 degrees up", {{0.5f, 2.5f}}, {0, 99.9391f, 3.48995f}},
    {"a centred cursor does not turn", {{0.5f, 0.5f}}, {0, 0, 100}},
};

class FirstPersonTurns : public CameraAnimators, public ::testing::WithParamInterface<TurnCase>
{
};

TEST_P(FirstPersonTurns, CursorOffsetsTurnTheView)
{
	attach(new CSceneNodeAnimatorCameraFPS(Cursor, 100.0f, 500.0f));
	step(0);
	for (const core::position2d<f32>& at : GetParam().cursorSteps)
	{
		// As the cursor was put back in between, a second (0.5, 1.0) is a fresh offset of 0.5: 50
		// degrees more would make 100, which is held at 88.
		moveCursor(at.X, at.Y);
		step(10);
		// Each turn puts the cursor back in the middle.
		EXPECT_EQ(Cursor->Relative.X, 0.5f);
		EXPECT_EQ(Cursor->Relative.Y, 0.5f);
	}
	expectVector(look(), GetParam().look);
}

INSTANTIATE_TEST_SUITE_P(Table, FirstPersonTurns, ::testing::ValuesIn(TURN_CASES),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
	                         std::string name = info.param.name;
	                         for (char& ch : name)
		                         if (!std::isalnum(static_cast<unsigned char>(ch)))
			                         ch = '_';
	                         return name;
                         });

TEST_F(CameraAnimators, WithoutCursorControlTheStoredPositionKeepsTurning)
{
	auto* anim = attach(new CSceneNodeAnimatorCameraFPS(nullptr, 10.0f, 500.0f));
	// Before any mouse move the position is (0, 0): 5 degrees up and 5 degrees of yaw a call.
	step(0);
	// X is 100 sin 5 cos 5 = 8.68241, Y is 100 sin 5 = 8.71557 and Z is 100 cos 5 cos 5 = 99.2404.
	expectVector(look(), {8.68241f, 8.71557f, 99.2404f});
	// A move to the middle of the 640 x 480 area stops it.
	EXPECT_TRUE(anim->OnEvent(mouseEvent(EMIE_MOUSE_MOVED, 320, 240)));
	// Taken after the event, so the comparison covers just the two steps below; each would turn
	// the view further if the stored position were still off centre.
	const core::vector3df before = look();
	step(10);
	step(20);
	expectVector(look(), before);
}

TEST_F(CameraAnimators, KeyMapsAreFilteredAndTheFirstRowOfAKeyWins)
{
	// W stands in two rows with opposite actions, so the direction of the movement tells which row
	// was used.
	const scene::SCameraKeyMap map[] = {
	    {scene::EKA_MOVE_BACKWARD, KEY_KEY_W},
	    {scene::EKA_MOVE_FORWARD, KEY_KEY_W},
	    {static_cast<scene::EKEY_ACTION>(7), KEY_KEY_X},
	};
	auto* anim = attach(new CSceneNodeAnimatorCameraFPS(Cursor, 100.0f, 500.0f, 0.0f, map, 3));
	// X is refused because its row was dropped, and Up because a supplied map replaces the default
	// keys instead of adding to them.
	EXPECT_FALSE(anim->OnEvent(keyEvent(KEY_KEY_X, true)));
	EXPECT_FALSE(anim->OnEvent(keyEvent(KEY_UP, true)));
	EXPECT_TRUE(anim->OnEvent(keyEvent(KEY_KEY_W, true)));
	// The key is already down here, yet the first step moves nothing: it starts the clock, and the
	// next 1000 ms at 0.5 give the 500.
	step(0);
	step(1000);
	expectVector(Camera->getPosition(), {0, 0, -500});

	// A count of 0 means the default map, whatever the pointer.
	CSceneNodeAnimatorCameraFPS defaults(Cursor, 100.0f, 500.0f, 0.0f, map, 0);
	EXPECT_TRUE(defaults.OnEvent(keyEvent(KEY_UP, true)));
	EXPECT_TRUE(defaults.OnEvent(keyEvent(KEY_KEY_J, true)));
	EXPECT_FALSE(defaults.OnEvent(keyEvent(KEY_KEY_W, true)));
	EXPECT_FALSE(defaults.OnEvent(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN)));
}

TEST_F(CameraAnimators, FirstPersonSpeedsAndClonesKeepTheirOwnKeyMap)
{
	scene::SCameraKeyMap map[] = {{scene::EKA_MOVE_FORWARD, KEY_KEY_W}};
	CSceneNodeAnimatorCameraFPS* anim = new CSceneNodeAnimatorCameraFPS(Cursor, 100.0f, 500.0f, 0.0f, map, 1);
	// The constructor takes units a second, the getter gives units a millisecond: 500 / 1000 =
	// 0.5.
	EXPECT_EQ(anim->getMoveSpeed(), 0.5f);
	// The setter works in the getter's unit; if it divided by 1000 again the value would fall to
	// 0.0005.
	anim->setMoveSpeed(anim->getMoveSpeed());
	EXPECT_EQ(anim->getMoveSpeed(), 0.5f);
	EXPECT_EQ(anim->getType(), scene::ESNAT_CAMERA_FPS);
	EXPECT_TRUE(anim->isEventReceiverEnabled());
	// The caller's array changes after construction: the clone still has the map the animator was made with.
	map[0].KeyCode = KEY_KEY_Q;
	scene::ISceneNodeAnimator* clone = anim->createClone();
	// Dropped before the clone is used, so the clone cannot lean on memory of the original.
	anim->drop();
	ASSERT_NE(clone, nullptr);
	EXPECT_FALSE(clone->OnEvent(keyEvent(KEY_KEY_Q, true)));
	EXPECT_TRUE(clone->OnEvent(keyEvent(KEY_KEY_W, true)));
	Camera->addAnimator(clone);
	clone->drop();
	step(0);
	step(1000);
	expectVector(Camera->getPosition(), {0, 0, 500});
}

TEST_F(CameraAnimators, AnimatorsLeaveOtherNodesAlone)
{
	scene::ISceneNode* empty = Scene.Smgr->addEmptySceneNode();
	empty->setPosition(core::vector3df(1, 2, 3));
	CSceneNodeAnimatorCameraFPS fps(Cursor, 100.0f, 500.0f);
	fps.OnEvent(keyEvent(KEY_UP, true));
	// animateNode is called directly, with a key held for 1000 ms: a node taken for a camera would
	// move 500 units.
	fps.animateNode(empty, 0);
	fps.animateNode(empty, 1000);
	CSceneNodeAnimatorCameraMaya maya(Cursor);
	maya.animateNode(empty, 0);
	expectVector(empty->getPosition(), {1, 2, 3});
}

// ---- orbit

TEST_F(CameraAnimators, OrbitStartsSeventyUnitsOutAlongX)
{
	// The fixture's target is (0, 0, 100); the orbit centres on the target it finds at its first
	// step, so that is moved to the origin beforehand.
	Camera->setTarget(core::vector3df(0, 0, 0));
	attach(new CSceneNodeAnimatorCameraMaya(Cursor));
	step(0);
	expectVector(Camera->getPosition(), {70, 0, 0});
	expectVector(Camera->getTarget(), {0, 0, 0});
	expectVector(Camera->getUpVector(), {0, 1, 0});
	// A target set from outside does not last; time, even going back, changes nothing.
	Camera->setTarget(core::vector3df(5, 5, 5));
	step(10000);
	step(5);
	expectVector(Camera->getPosition(), {70, 0, 0});
	expectVector(Camera->getTarget(), {0, 0, 0});
}

struct OrbitCase
{
	const char* name;
	std::vector<EMOUSE_INPUT_EVENT> press;
	f32 dragToX;
	// Position during the drag. A tenth of the width turns 0.1 * 1500 = 150 degrees, so X is 70
	// cos 150 = -60.6218 and Z is 70 sin 150 = 35.
	core::vector3df whileHeld;
	// Differs from whileHeld just where a zoom is dropped: 0.4 * 200 = 80 is more than the
	// distance of 70, so the camera returns to 70.
	core::vector3df afterRelease;
};

// Rotate speed -1500, zoom speed 200, translate speed 1500; each drag starts at the middle of the screen.
const OrbitCase ORBIT_CASES[] = {
    {"left drag turns 150 degrees about the target", {EMIE_LMOUSE_PRESSED_DOWN}, 0.6f, {-60.6218f, 0, 35}, {-60.6218f, 0, 35}},
    {"left and right together zoom out", {EMIE_LMOUSE_PRESSED_DOWN, EMIE_RMOUSE_PRESSED_DOWN}, 0.2f, {130, 0, 0}, {130, 0, 0}},
    {"middle alone zooms in", {EMIE_MMOUSE_PRESSED_DOWN}, 0.6f, {50, 0, 0}, {50, 0, 0}},
    {"a zoom through the target shows 0.1 and is dropped", {EMIE_MMOUSE_PRESSED_DOWN}, 0.9f, {0.1f, 0, 0}, {70, 0, 0}},
    // Right drag pans the target (and the camera) across the view: towards +Z for a drag to the right.
    {"right drag pans across the view", {EMIE_RMOUSE_PRESSED_DOWN}, 0.6f, {70, 0, 150}, {70, 0, 150}},
};

class OrbitDrags : public CameraAnimators, public ::testing::WithParamInterface<OrbitCase>
{
};

TEST_P(OrbitDrags, LiveWhileHeldCommittedOnRelease)
{
	const OrbitCase& c = GetParam();
	Camera->setTarget(core::vector3df(0, 0, 0));
	attach(new CSceneNodeAnimatorCameraMaya(Cursor, -1500.0f, 200.0f, 1500.0f));
	step(0);
	for (EMOUSE_INPUT_EVENT press : c.press)
		EXPECT_TRUE(Camera->OnEvent(mouseEvent(press)));
	// The buttons are down while the cursor is still at 0.5, so the drag is measured from there
	// and not from dragToX.
	step(1);
	moveCursor(c.dragToX, 0.5f);
	step(2);
	expectVector(Camera->getPosition(), c.whileHeld);
	// Depends on each button's release value in EMOUSE_INPUT_EVENT lying three after its press
	// value.
	for (EMOUSE_INPUT_EVENT press : c.press)
		Camera->OnEvent(mouseEvent(EMOUSE_INPUT_EVENT(press + 3)));
	// The cursor stays at dragToX, so two steps without a button show that the position holds and
	// the offset is not applied again.
	step(3);
	step(4);
	expectVector(Camera->getPosition(), c.afterRelease);
}

INSTANTIATE_TEST_SUITE_P(Table, OrbitDrags, ::testing::ValuesIn(ORBIT_CASES),
                         [](const ::testing::TestParamInfo<OrbitCase>& info) {
	                         std::string name = info.param.name;
	                         for (char& ch : name)
		                         if (!std::isalnum(static_cast<unsigned char>(ch)))
			                         ch = '_';
	                         return name;
                         });

TEST_F(CameraAnimators, OrbitWithoutCursorControlFollowsTheEventsPixels)
{
	Camera->setTarget(core::vector3df(0, 0, 0));
	attach(new CSceneNodeAnimatorCameraMaya(nullptr, -1500.0f, 200.0f, 1500.0f));
	step(0);
	Camera->OnEvent(mouseEvent(EMIE_MOUSE_MOVED, 320, 240));
	// The press carries pixel (0, 0), but the position stays where the last move put it, 320 / 640
	// = 0.5; otherwise the drag would start at the left edge.
	Camera->OnEvent(mouseEvent(EMIE_LMOUSE_PRESSED_DOWN));
	step(1);
	// 64 pixels of 640 to the right: a tenth of the width, 150 degrees.
	Camera->OnEvent(mouseEvent(EMIE_MOUSE_MOVED, 384, 240));
	step(2);
	expectVector(Camera->getPosition(), {-60.6218f, 0, 35});
}

TEST_F(CameraAnimators, OrbitEventsAndClones)
{
	CSceneNodeAnimatorCameraMaya* anim = new CSceneNodeAnimatorCameraMaya(Cursor, -1500.0f, 200.0f, 1500.0f);
	EXPECT_FALSE(anim->OnEvent(mouseEvent(EMIE_MOUSE_WHEEL)));
	EXPECT_FALSE(anim->OnEvent(keyEvent(KEY_UP, true)));
	EXPECT_TRUE(anim->OnEvent(mouseEvent(EMIE_RMOUSE_PRESSED_DOWN)));
	// Index 2 is the right button and 0 the left; an index past the buttons, such as 7, answers
	// false.
	EXPECT_TRUE(anim->isMouseKeyDown(2));
	EXPECT_FALSE(anim->isMouseKeyDown(0));
	EXPECT_FALSE(anim->isMouseKeyDown(7));
	Cursor->Relative = core::position2d<f32>(0.25f, 0.75f);
	EXPECT_TRUE(anim->OnEvent(mouseEvent(EMIE_MOUSE_MOVED)));
	anim->allKeysUp();
	EXPECT_FALSE(anim->isMouseKeyDown(2));
	scene::ISceneNodeAnimator* clone = anim->createClone();
	ASSERT_NE(clone, nullptr);
	EXPECT_EQ(clone->getType(), scene::ESNAT_CAMERA_MAYA);
	EXPECT_EQ(static_cast<CSceneNodeAnimatorCameraMaya*>(clone)->getRotateSpeed(), -1500.0f);
	EXPECT_EQ(static_cast<CSceneNodeAnimatorCameraMaya*>(clone)->getZoomSpeed(), 200.0f);
	EXPECT_EQ(static_cast<CSceneNodeAnimatorCameraMaya*>(clone)->getMoveSpeed(), 1500.0f);
	clone->drop();
	anim->drop();
}

TEST(CameraAnimatorCreation, SceneManagerAndFactoriesMakeCamerasWithTheirAnimators)
{
	// The variable shares its name with namespace scene; in front of :: variables are ignored in
	// name lookup, so scene::ICameraSceneNode still works.
	SceneFixture scene;
	scene::ICameraSceneNode* fps = scene.Smgr->addCameraSceneNodeFPS();
	ASSERT_NE(fps, nullptr);
	EXPECT_EQ(scene.Smgr->getActiveCamera(), fps);
	ASSERT_EQ(fps->getAnimators().getSize(), 1u);
	EXPECT_EQ((*fps->getAnimators().begin())->getType(), scene::ESNAT_CAMERA_FPS);
	// Keys reach the animator through the scene manager.
	EXPECT_TRUE(scene.Smgr->postEventFromUser(keyEvent(KEY_UP, true)));

	scene::ISceneNode* maya = scene.Smgr->addSceneNode("cameraMaya");
	ASSERT_NE(maya, nullptr);
	EXPECT_EQ(scene.Smgr->getActiveCamera(), maya);
	ASSERT_EQ(maya->getAnimators().getSize(), 1u);
	EXPECT_EQ((*maya->getAnimators().begin())->getType(), scene::ESNAT_CAMERA_MAYA);
	ASSERT_NE(scene.Smgr->addSceneNode("cameraFPS"), nullptr);

	scene::ISceneNodeAnimatorFactory* factory = scene.Smgr->getDefaultSceneNodeAnimatorFactory();
	scene::ISceneNodeAnimator* made = factory->createSceneNodeAnimator("cameraFPS", fps);
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(static_cast<CSceneNodeAnimatorCameraFPS*>(made)->getMoveSpeed(), 0.5f);
	// Given a node, the factory attaches the animator as well; the caller still holds a reference
	// of its own and drops it.
	EXPECT_EQ(fps->getAnimators().getSize(), 2u);
	made->drop();
	scene::ISceneNodeAnimator* orbit = factory->createSceneNodeAnimator(scene::ESNAT_CAMERA_MAYA, nullptr);
	ASSERT_NE(orbit, nullptr);
	EXPECT_EQ(static_cast<CSceneNodeAnimatorCameraMaya*>(orbit)->getRotateSpeed(), -1500.0f);
	orbit->drop();
}
} // namespace
} // namespace test
} // namespace zaz
