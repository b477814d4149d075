// The chase camera: angle chases, the reference point's approach, the wall ray, the minimum distance, the
// replay record, the charge cycle and the developer keys, following a small target.
#include "camera/ChaseCamera.h"
#include "camera/ITargetable.h"
#include "skate/Skater.h"

#include "core/Application.h"
#include "data/PyDataConstants.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "fixtures/ConstantTableWriter.h"
#include "input/TouchScreenSDL.h"
#include "io/BufferStream.h"
#include "io/FileSystemSDL.h"
#include "support/TempAppFolder.h"

#include <btBulletCollisionCommon.h>
#include "Keycodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using zaz::core::vector3df;

namespace
{
const float DT = 1.0f / 30.0f; // the application's default logic step

//! A target standing at `position`, facing yaw 0, on the ground.
class SmallTarget : public ITargetable
{
public:
	vector3df GetTargetPosition() override { return position; }
	vector3df GetTargetOrientation() override { return orientation; }
	vector3df GetFront() override { return front; }
	const ChaseTargetState& GetChaseState() const override { return state; }

	vector3df position{0, 0, 0};
	vector3df orientation{0, 0, 0}; // pitch, roll, yaw
	vector3df front{0, 1, 0};
	ChaseTargetState state;
};

class Chase : public testing::Test
{
protected:
	void SetUp() override
	{
		load({{"cameraPositionOffsetX", 0}, {"cameraPositionOffsetY1", -300}, {"cameraPositionOffsetZ", 100},
			{"cameraTargetOffsetX", 0}, {"cameraTargetOffsetY", 50}, {"cameraTargetOffsetZ", 40}, {"yawChaseTime", 200},
			{"pitchChaseTime", 200}, {"positionChaseTime", 100}, {"goofinessChaseTime", 100},
			{"offRampYawChaseTime", 100}, {"fov0", 60}, {"chargeResetDelayTime", 100}, {"chargeOffsetChaseTime", 100},
			{"unchargeOffsetChaseTime", 200}, {"chargeOffsetX", 30}, {"skateEffectOffset", -40},
			{"skateEffectTime", 99}, {"freeCamSpeed", 300}});
		Application::GetInstance().m_eventManager = &events;
	}
	void TearDown() override
	{
		Application& app = Application::GetInstance();
		app.m_pydataConstants = nullptr;
		app.m_eventManager = nullptr;
		app.m_touchScreen = nullptr;
		app.m_bIsHUDShow = false;
		ChaseCamera::s_cameraBeingModified = false;
	}

	void load(const std::vector<std::pair<std::string, int>>& camera)
	{
		folder.write("system_pycst.bin", fixtures::ConstantTableWriter().group("Camera", camera).bytes());
		testing::internal::CaptureStderr();
		constants.reset(new PyDataConstants(fs, reloader));
		testing::internal::GetCapturedStderr();
		Application::GetInstance().m_pydataConstants = constants.get();
	}

	//! A camera following the target; missing constants are logged once each, out of the test's output.
	std::unique_ptr<ChaseCamera> followingTarget()
	{
		testing::internal::CaptureStderr();
		std::unique_ptr<ChaseCamera> camera(new ChaseCamera(nullptr));
		camera->SetTarget(&target);
		camera->ResetState(false);
		camera->Update(0);
		testing::internal::GetCapturedStderr();
		camera->ResetState(false);
		return camera;
	}

	void key(int code) { events.raise(EvKeyboard(0, code, true, false, false, false, false)); }

	TempAppFolder folder;
	FileSystemSDL fs;
	DataReloaderManager reloader{fs};
	std::unique_ptr<PyDataConstants> constants;
	EventManager events;
	SmallTarget target;
};

//! A static collision world holding boxes.
class BoxWorld
{
public:
	BoxWorld() : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {}
	~BoxWorld()
	{
		for (auto& o : objects)
			world.removeCollisionObject(o.get());
	}
	btCollisionObject* add(const btVector3& centre, const btVector3& halfExtents)
	{
		shapes.emplace_back(new btBoxShape(halfExtents));
		objects.emplace_back(new btCollisionObject());
		objects.back()->setCollisionShape(shapes.back().get());
		objects.back()->getWorldTransform().setOrigin(centre);
		world.addCollisionObject(objects.back().get());
		world.updateAabbs();
		return objects.back().get();
	}
	void remove(btCollisionObject* object) { world.removeCollisionObject(object); }

	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher;
	btDbvtBroadphase broadphase;
	btCollisionWorld world;
	std::vector<std::unique_ptr<btBoxShape>> shapes;
	std::vector<std::unique_ptr<btCollisionObject>> objects;
};
} // namespace

TEST_F(Chase, AnglesChaseTheShortWayAndRestInsideTheThreshold)
{
	const struct
	{
		float current, target, threshold, chaseTime, expected;
	} cases[] = {
		// Across 0: 20 degrees to go at 5 per second (1000 / 200), a step of 20 x 5 / 30 downward.
		{10, 350, 5, 200, 10 - 20 * 5 * DT},
		{350, 10, 5, 200, std::fmod(350 + 20 * 5 * DT, 360.0f)},
		{100, 40, 5, 200, 100 - 60 * 5 * DT},
		{100, 97, 5, 200, 100},      // inside the threshold
		{100, 99.95f, 0.1f, 200, 100},
		{100, 40, 5, 10, 40},        // a fast chase stops on the target, never past it
		{100, 40, 5, 0, 100 - 60 * DT}, // no chase time: one per second
		{-30, 0, 5, 200, 330 + 30 * 5 * DT},
	};
	for (const auto& c : cases)
		EXPECT_NEAR(ChaseCamera::UpdateAngle(c.current, c.target, c.threshold, c.chaseTime), c.expected, 1e-3f)
			<< c.current << " -> " << c.target;

	// The constant-rate chase: 90 x 1000 / 100 degrees per second (30 a step), snapping at the end.
	EXPECT_NEAR(ChaseCamera::UpdateAngleDiff(10, 300, 90, 5, 100), 340, 1e-3f);
	EXPECT_NEAR(ChaseCamera::UpdateAngleDiff(10, 350, 90, 5, 100), 350, 1e-3f);
	EXPECT_NEAR(ChaseCamera::UpdateAngleDiff(0, 100, 90, 5, 100), 30, 1e-3f);
	EXPECT_NEAR(ChaseCamera::UpdateAngleDiff(80, 100, 90, 5, 100), 100, 1e-3f);
}

TEST_F(Chase, CameraSitsBehindAndAboveItsTargetAndApproachesAMovedOne)
{
	ChaseCamera idle(nullptr);
	idle.Update(0); // no target yet: nothing moves, nothing breaks
	idle.ResetState(false);
	EXPECT_EQ(idle.m_finalCameraSceneNodePosition, vector3df(0, 0, 0));

	auto camera = followingTarget();
	// Facing yaw 0 the camera looks along -Y (270 - 0 degrees): 300 behind is +Y, 100 up.
	EXPECT_NEAR(camera->m_currentYaw, 270.0f, 1e-3f);
	EXPECT_TRUE(camera->m_finalCameraSceneNodePosition.equals(vector3df(0, 300, 100), 1e-2f))
		<< camera->m_finalCameraSceneNodePosition.X << " " << camera->m_finalCameraSceneNodePosition.Y << " "
		<< camera->m_finalCameraSceneNodePosition.Z;
	EXPECT_TRUE(camera->m_finalCameraSceneNodeTarget.equals(vector3df(0, -50, 40), 1e-2f));
	EXPECT_TRUE(camera->m_cameraUp.equals(vector3df(0, 0, 1), 1e-5f));

	// 60 units away at 10 per second (1000 / 100) times the distance: a step of 60 x 10 / 30 = 20.
	target.position = vector3df(60, 0, 0);
	camera->Update(0);
	EXPECT_NEAR(camera->m_currentTargetReferencePos.X, 20.0f, 1e-3f);
	// 8 away: a constant 10 x 10 units per second, 3.33 a step.
	camera->m_currentTargetReferencePos = vector3df(52, 0, 0);
	camera->Update(0);
	EXPECT_NEAR(camera->m_currentTargetReferencePos.X, 52 + 100 * DT, 1e-3f);
	for (int i = 0; i < 5; ++i)
		camera->Update(0);
	EXPECT_EQ(camera->m_currentTargetReferencePos.X, 60.0f) << "never past the target";
}

TEST_F(Chase, AirFromAVertRampSwingsTheCameraAtAConstantRateUntilLanding)
{
	auto camera = followingTarget();
	target.state.m_isDoingAir = true;
	target.state.m_inAirFromVert = true;
	target.state.m_jumpTime = 0.5f; // airborne
	target.orientation = vector3df(30, 10, 0);
	camera->Update(0);
	ASSERT_TRUE(camera->m_isDoing180);
	// Counter-clockwise with the wall far: a swing of 50, at 90 x 1000 / (100 x 1.75) degrees per second.
	EXPECT_NEAR(camera->m_targetYaw, 320.0f, 1e-3f);
	EXPECT_NEAR(camera->m_currentYaw, 270.0f + 90.0f * 1000.0f / 175.0f * DT, 1e-3f);
	EXPECT_EQ(camera->m_currentPitch, 0.0f);
	EXPECT_EQ(camera->m_currentRoll, 0.0f);
	EXPECT_FALSE(camera->m_bEnableUpdateTargetYaw);
	for (int i = 0; i < 3; ++i)
		camera->Update(0);
	EXPECT_NEAR(camera->m_currentYaw, 320.0f, 1e-3f) << "snaps onto the swing's end";

	target.state.m_jumpTime = 0.0f; // lands, level
	camera->Update(0);
	EXPECT_FALSE(camera->m_isDoing180);
	EXPECT_TRUE(camera->m_bEnableUpdateTargetYaw);
	EXPECT_NEAR(camera->m_yawChaseTime, 200.0f, 1e-3f) << "the chase times return to their constants";
}

TEST_F(Chase, ZeroChaseTimesMoveAtOnceInsteadOfDividingByZero)
{
	load({{"cameraPositionOffsetY1", -300}, {"cameraPositionOffsetZ", 100}}); // every chase time missing
	auto camera = followingTarget();
	target.position = vector3df(40, -20, 0);
	target.orientation = vector3df(0, 0, 90);
	for (int i = 0; i < 3; ++i)
		camera->Update(0);
	const vector3df& p = camera->m_finalCameraSceneNodePosition;
	EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z));
	EXPECT_EQ(camera->m_currentTargetReferencePos, target.position);
}

TEST_F(Chase, WallBetweenCameraAndTargetPushesTheCameraInFrontOfIt)
{
	BoxWorld boxes;
	btCollisionObject* own = boxes.add(btVector3(0, 65, 52), btVector3(30, 5, 30)); // the skater's own ghost
	btCollisionObject* wall = boxes.add(btVector3(0, 150, 100), btVector3(100, 5, 200));
	target.state.m_ghostObject = own;
	auto camera = followingTarget();
	camera->m_collisionWorld = &boxes.world;
	camera->Update(0);

	// The ray from the look-at point (0, 0, 40) toward the camera (0, 300, 100) meets the wall's face at
	// y = 145; the camera moves toward the target by the way from there to the camera end, plus 20,
	// minus the fading of one step: it stands in front of the wall.
	const double toCamera = std::sqrt(300.0 * 300.0 + 60.0 * 60.0);
	const double hitFromLookAt = 145.0 * toCamera / 300.0;
	const double push = (toCamera + 10.0 - hitFromLookAt) + 20.0 - 500.0 * DT;
	const double expectedY = 300.0 - push * 300.0 / toCamera;
	const vector3df& p = camera->m_finalCameraSceneNodePosition;
	EXPECT_NEAR(p.Y, expectedY, 0.5) << "the skater's own object is passed through";
	EXPECT_LT(p.Y, 145.0f);

	// Once the wall is gone the push fades at 500 units per second.
	boxes.remove(wall);
	float previous = p.Y;
	for (int i = 0; i < 3; ++i)
	{
		camera->Update(0);
		EXPECT_NEAR(camera->m_finalCameraSceneNodePosition.Y - previous, 500.0 * DT * 300.0 / toCamera, 0.5);
		previous = camera->m_finalCameraSceneNodePosition.Y;
	}

}

// A wall standing close behind the skater (its face 15 behind the look-at end, 40 above the feet) brings the
// camera in front of it, and there, too close, over the skater, to the minimum distance from its middle, looking
// where the chase looks; the ground the skater rides, and a face that is not a wall's, are passed through there.
TEST_F(Chase, AWallCloseBehindTheSkaterBringsTheCameraInFrontOfItAndOverTheSkater)
{
	BoxWorld boxes;
	// The skater's body, its middle 80 above its feet.
	btCollisionObject* body = boxes.add(btVector3(0, 0, 80), btVector3(18, 35, 40));
	btCollisionObject* close = boxes.add(btVector3(0, 20, 100), btVector3(100, 5, 200));
	target.state.m_ghostObject = body;
	// Along the line from the camera (0, 300, 100) to the look-at end (0, 0, 40), the face at y = 15 lies s from
	// the camera; the push is the way from there to the ray's camera end (10 behind the camera), plus 20, less a
	// step's fading; the camera moves that far along the line.
	const double toLookAt = std::sqrt(300.0 * 300.0 + 60.0 * 60.0);
	const double face = 285.0 * toLookAt / 300.0;
	const double y = 300.0 - (face + 10.0 + 20.0 - 500.0 * DT) * 300.0 / toLookAt;
	const struct
	{
		const char* what;
		bool itsGround;
		vector3df camera, lookAt;
	} cases[] = {
		{"a wall", false, vector3df(0, float(y), float(80.0 + std::sqrt(150.0 * 150.0 - y * y))), vector3df(0, -50, 40)},
		{"the ground it rides", true, vector3df(0, 300, 100), vector3df(0, -50, 40)},
		{"an overhang's underside", false, vector3df(0, 300, 100), vector3df(0, -50, 40)},
	};
	// The overhang: over the skater's head and behind it, its underside (a face looking down, not a wall's) met
	// by the ray 15 behind the look-at end.
	for (const auto& c : cases)
	{
		if (std::string(c.what) == "an overhang's underside")
		{
			boxes.remove(close);
			boxes.add(btVector3(0, 40, 143), btVector3(100, 30, 100));
		}
		target.state.m_objectUnderDownRay = c.itsGround ? close : nullptr;
		auto camera = followingTarget();
		camera->m_collisionWorld = &boxes.world;
		camera->Update(0);
		const vector3df& p = camera->m_finalCameraSceneNodePosition;
		const vector3df& t = camera->m_finalCameraSceneNodeTarget;
		EXPECT_TRUE(p.equals(c.camera, 0.05f)) << c.what << ": " << p.X << " " << p.Y << " " << p.Z;
		EXPECT_TRUE(t.equals(c.lookAt, 0.05f)) << c.what << ": " << t.X << " " << t.Y << " " << t.Z;
	}
}

// A camera closer to the skater's feet than 150, with nothing pushing it, rises by 1.38 times the distance missing;
// 100 behind the feet at a height h it is sqrt(100 x 100 + h x h) from them.
TEST_F(Chase, CameraCloserThanTheMinimumDistanceRisesByWhatIsMissing)
{
	BoxWorld boxes;
	target.state.m_ghostObject = boxes.add(btVector3(0, 0, 80), btVector3(18, 35, 40));
	const struct
	{
		int height; // "cameraPositionOffsetZ", 100 behind
		float z;
	} cases[] = {{0, 69}, {100, 100 + (150 - 141.42136f) * 1.38f}, {200, 200}};
	for (const auto& c : cases)
	{
		load({{"cameraPositionOffsetY1", -100}, {"cameraPositionOffsetZ", c.height}, {"positionChaseTime", 100},
			{"cameraTargetOffsetY", 50}, {"cameraTargetOffsetZ", 40}});
		auto camera = followingTarget();
		EXPECT_NEAR(camera->m_finalCameraSceneNodePosition.Z, c.z, 1e-3f) << c.height;
		EXPECT_NEAR(camera->m_finalCameraSceneNodePosition.Y, 100.0f, 1e-3f) << c.height;
		EXPECT_TRUE(camera->m_finalCameraSceneNodeTarget.equals(vector3df(0, -50, 40), 1e-3f)) << c.height;
	}
}

// The lateral shift, facing yaw 0 (the camera's side axis is +x): a position offset of 30 and a look-at offset of
// 8 to the side. Each offset moves straight toward its goal at 10000 / the chase time units per second; the
// chase time is "goofinessChaseTime" (100) times the factor of the case.
class LateralChase : public Chase
{
protected:
	void SetUp() override
	{
		Chase::SetUp();
		load({{"cameraPositionOffsetX", 30}, {"cameraPositionOffsetY1", -300}, {"cameraPositionOffsetZ", 100},
			{"cameraTargetOffsetX", 8}, {"cameraTargetOffsetY", 50}, {"cameraTargetOffsetZ", 40}, {"yawChaseTime", 200},
			{"pitchChaseTime", 200}, {"positionChaseTime", 100}, {"goofinessChaseTime", 100}, {"fov0", 60}});
	}
	//! A step of `factor` x 100 ms.
	static float stepAt(float factor) { return 10000.0f / (100.0f * factor) * DT; }
	//! The camera's and the look-at point's side (x) after one more step.
	std::pair<float, float> sides(ChaseCamera& camera)
	{
		camera.Update(0);
		return {camera.m_finalCameraSceneNodePosition.X, camera.m_finalCameraSceneNodeTarget.X};
	}
};

// A wall closer than 85 on the skater's right sends the camera across: the position offset to -1.5 times its
// side, the look-at offset to -15 times its own, at a quarter of the chase time; with the wall gone they come
// back at half of it, and stay that quick.
TEST_F(LateralChase, AWallCloseOnTheRightSendsTheCameraAcrossAndItComesBackQuickly)
{
	auto camera = followingTarget();
	std::pair<float, float> at = sides(*camera);
	ASSERT_NEAR(at.first, 30.0f, 1e-3f);
	ASSERT_NEAR(at.second, 38.0f, 1e-3f);
	target.state.m_collisionStatus[0].distance = 60;
	const float quick = stepAt(0.25f);
	at = sides(*camera);
	EXPECT_NEAR(at.first, 30 - quick, 1e-3f);
	EXPECT_NEAR(at.second - at.first, 8 - quick, 1e-3f);
	for (int i = 0; i < 12; ++i)
		at = sides(*camera);
	EXPECT_NEAR(at.first, -45.0f, 1e-3f);
	EXPECT_NEAR(at.second - at.first, -120.0f, 1e-3f);

	target.state.m_collisionStatus[0].distance = 1000;
	const float half = stepAt(0.5f);
	EXPECT_NEAR(sides(*camera).first, -45 + half, 1e-3f);
	EXPECT_NEAR(sides(*camera).first, -45 + 2 * half, 1e-3f) << "still at half the chase time";
	target.state.m_collisionStatus[0].distance = 90;
	EXPECT_NEAR(sides(*camera).first, -45 + 3 * half, 1e-3f) << "90 is not close";
}

// On a grind leaning right (critical on the right only) the offsets cross to the other side at a quarter of the
// chase time, and come back at that rate once the grind is over; leaning both ways they stay. (On a grind the
// camera tilts down, which narrows its side axis: the offsets themselves are followed.)
TEST_F(LateralChase, AGrindLeaningRightSendsTheCameraAcrossAndItComesBackAsQuickly)
{
	auto camera = followingTarget();
	const auto offsets = [&camera] {
		camera->Update(0);
		return std::make_pair(camera->m_currentCameraPositionOffset.X, camera->m_currentCameraTargetOffset.X);
	};
	target.state.m_isOnGrind = true;
	target.state.m_isLeftCritical = true;
	target.state.m_isRightCritical = true;
	EXPECT_EQ(offsets(), std::make_pair(30.0f, 8.0f)) << "critical both ways";
	target.state.m_isLeftCritical = false;
	const float quick = stepAt(0.25f);
	std::pair<float, float> at = offsets();
	EXPECT_NEAR(at.first, 30 - quick, 1e-3f);
	EXPECT_NEAR(at.second, 8 - quick, 1e-3f);
	for (int i = 0; i < 6; ++i)
		at = offsets();
	EXPECT_EQ(at, std::make_pair(-30.0f, -8.0f));

	target.state.m_isOnGrind = target.state.m_isRightCritical = false;
	EXPECT_NEAR(offsets().first, -30 + quick, 1e-3f);
	EXPECT_NEAR(offsets().first, -30 + 2 * quick, 1e-3f) << "riding on, as quick as on the rail";
}

// A stance change's bounce (0.1) moves the goals aside, the camera's by -0.1 and the look-at's by half of it, and
// is spent when the camera's offset arrives: both then go back.
TEST_F(LateralChase, AStanceChangesBounceIsSpentWhenTheCameraArrives)
{
	auto camera = followingTarget();
	camera->m_cameraGoofinessBounce = 0.1f;
	std::pair<float, float> at = sides(*camera);
	EXPECT_NEAR(at.first, 29.9f, 1e-4f);
	EXPECT_NEAR(at.second - at.first, 8.05f, 1e-4f);
	EXPECT_EQ(camera->m_cameraGoofinessBounce, 0.0f);
	at = sides(*camera);
	EXPECT_NEAR(at.first, 30.0f, 1e-4f);
	EXPECT_NEAR(at.second - at.first, 8.0f, 1e-4f);
}

TEST_F(Chase, ReplayRecordIsFortyLittleEndianBytes)
{
	ChaseCamera camera(nullptr);
	camera.m_finalCameraSceneNodePosition = vector3df(1, -2, 0.5f);
	camera.m_finalCameraSceneNodeTarget = vector3df(0, 0, 0);
	camera.m_fov = 1.0f;
	unsigned char frame[40];
	BufferStream out(Stream::MODE_WRITE, 40, frame);
	camera.UpdateRecordReplay(out);
	EXPECT_EQ(camera.CalculateReplaySize(), 40);
	const unsigned char head[12] = {0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F}; // 1, -2, 0.5
	EXPECT_EQ(std::vector<unsigned char>(frame, frame + 12), std::vector<unsigned char>(head, head + 12));
	const unsigned char fov[4] = {0, 0, 0x80, 0x3F};
	EXPECT_EQ(std::vector<unsigned char>(frame + 24, frame + 28), std::vector<unsigned char>(fov, fov + 4));

	ChaseCamera played(nullptr);
	frame[36] = 0; // up vector (0, 0, 0.5): 00 00 00 3F
	frame[37] = 0;
	frame[38] = 0;
	frame[39] = 0x3F;
	BufferStream in(Stream::MODE_READ, 40, frame);
	played.UpdatePlaybackReplay(in);
	EXPECT_EQ(played.m_finalCameraSceneNodePosition, vector3df(1, -2, 0.5f));
	EXPECT_EQ(played.m_fov, 1.0f);
	EXPECT_EQ(played.m_up.Z, 0.5f);

	const unsigned char nan[4] = {0, 0, 0xC0, 0x7F};
	std::copy(nan, nan + 4, frame + 24);
	BufferStream damaged(Stream::MODE_READ, 40, frame);
	played.m_fov = 0.75f;
	played.UpdatePlaybackReplay(damaged);
	EXPECT_EQ(played.m_fov, 0.75f) << "a field of view that is not a number is not taken";
}

TEST_F(Chase, ChargeWidensTheViewMovesAsideAndReturnsAfterTheDelay)
{
	auto camera = followingTarget();
	const float fov60 = 60.0f * 0.017453292f, fov70 = fov60 + 0.17453292f;
	target.state.m_isOnGrind = true;
	camera->SetChargeEffect();
	EXPECT_EQ(camera->m_chargeEffect, -1) << "no charge while grinding";
	target.state.m_isOnGrind = false;
	camera->ResetChargeEffect();
	EXPECT_EQ(camera->m_chargeEffect, -1) << "nothing to release";

	camera->SetChargeEffect();
	std::vector<int> states{camera->m_chargeEffect};
	bool sawFullCharge = false;
	for (int i = 0; i < 4; ++i)
	{
		camera->Update(0);
		if (camera->m_chargeEffect != states.back())
			states.push_back(camera->m_chargeEffect);
	}
	ASSERT_EQ(camera->m_chargeEffect, 3);
	EXPECT_NEAR(camera->m_fov, fov70, 1e-4f);
	EXPECT_EQ(camera->m_chargeOffsetX, -30.0f);
	sawFullCharge = true;

	camera->ResetChargeEffect();
	states.push_back(camera->m_chargeEffect);
	camera->Update(0);
	camera->Update(0);
	EXPECT_EQ(camera->m_chargeEffect, 2) << "held for the reset delay";
	EXPECT_EQ(camera->m_chargeOffsetX, -30.0f);
	for (int i = 0; i < 12; ++i)
	{
		camera->Update(0);
		if (camera->m_chargeEffect != states.back())
			states.push_back(camera->m_chargeEffect);
	}
	EXPECT_TRUE(sawFullCharge);
	EXPECT_EQ(states, (std::vector<int>{4, 3, 2, 1, -1}));
	EXPECT_EQ(camera->m_chargeOffsetX, 0.0f);
	EXPECT_NEAR(camera->m_fov, fov60, 1e-4f);
	EXPECT_NEAR(camera->m_dollyZoomOffset, 0.0f, 1e-3f) << "the distance comes back with the focal length";
}

TEST_F(Chase, SkateEffectPullsTheCameraInAndBack)
{
	auto camera = followingTarget();
	camera->SetSkateEffect();
	// -40 each way at 2 x 40 x 1000 / 100 units per second: 26.7 a step.
	std::vector<float> offsets;
	for (int i = 0; i < 5; ++i)
	{
		camera->UpdateSpeedEffects();
		offsets.push_back(camera->m_skateCurrentEffectOffset);
	}
	EXPECT_NEAR(offsets[0], -800.0f * DT, 1e-3f);
	EXPECT_EQ(offsets[1], -40.0f) << "reaches the offset";
	EXPECT_NEAR(offsets[2], -40.0f + 800.0f * DT, 1e-3f);
	EXPECT_EQ(offsets[3], 0.0f) << "and comes back";
}

// The speed distance, with a charge chase time of 102: out (the camera further behind, a negative offset) at
// 15 x 1000 / 204 units per second, back at 15 x 1000 / 25 (a quarter of 102 in whole numbers), never past its
// target; the camera stands that much further behind its target, facing yaw 0 along +y.
TEST_F(Chase, SpeedDistanceFollowsItsTargetSlowlyOutAndQuicklyBackIn)
{
	load({{"cameraPositionOffsetY1", -300}, {"cameraPositionOffsetZ", 100}, {"positionChaseTime", 100},
		{"fov0", 60}, {"chargeOffsetChaseTime", 102}});
	auto camera = followingTarget();
	const double out = DT * 15000.0 / 204.01, in = DT * 15000.0 / 25.01;
	camera->SetSpeedDistanceOffset(-25);
	const struct
	{
		int steps;
		double offset;
	} cases[] = {{1, -out}, {3, -4 * out}, {10, -25}, {1, -25}};
	for (const auto& c : cases)
	{
		for (int i = 0; i < c.steps; ++i)
			camera->Update(0);
		EXPECT_NEAR(camera->m_currentSpeedDistanceOffset, c.offset, 1e-3) << "out";
		EXPECT_NEAR(camera->m_finalCameraSceneNodePosition.Y, 300.0 - c.offset, 1e-2) << "out";
	}
	camera->SetSpeedDistanceOffset(0);
	camera->Update(0);
	EXPECT_NEAR(camera->m_currentSpeedDistanceOffset, -25 + in, 1e-3) << "back in";
	camera->Update(0);
	EXPECT_EQ(camera->m_currentSpeedDistanceOffset, 0.0f) << "never past the target";
}

// Until the first zoom, charge or reset the lens effects do nothing at all: a speed distance set from the first
// step waits for the first zoom, and then moves.
TEST_F(Chase, NoLensEffectBeforeTheFirstZoom)
{
	const float fov60 = 60.0f * 0.017453292f;
	testing::internal::CaptureStderr();
	ChaseCamera camera(nullptr);
	camera.SetTarget(&target);
	camera.SetSpeedDistanceOffset(-25);
	for (int i = 0; i < 5; ++i)
		camera.Update(0);
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(camera.m_currentSpeedDistanceOffset, 0.0f);
	EXPECT_NEAR(camera.m_finalCameraSceneNodePosition.Y, 300.0f, 1e-3f);
	EXPECT_NEAR(camera.m_fov, fov60, 1e-6f);

	camera.SetDollyZoom(fov60, false);
	camera.Update(0);
	EXPECT_NEAR(camera.m_currentSpeedDistanceOffset, -DT * 15000.0f / 200.01f, 1e-3f) << "after the first zoom";
}

// While the skater's speed is being tuned (its own developer keys), the camera's keys are the skater's.
TEST_F(Chase, NoCameraKeysWhileTheSkatersSpeedIsTuned)
{
	auto camera = followingTarget();
	Skater::s_skaterBeingModified = true;
	key(67);
	EXPECT_FALSE(ChaseCamera::s_cameraBeingModified) << "key 67 is not the camera's during speed tuning";
	key(88);
	EXPECT_FALSE(camera->m_bEnableFreeCamera);
	Skater::s_skaterBeingModified = false;
	key(67);
	EXPECT_TRUE(ChaseCamera::s_cameraBeingModified);
	key(67);
}

// The item keys are 273 to 276 (the window system's arrows); the engine's arrow codes adjust nothing.
TEST_F(Chase, DeveloperKeysSwitchTheAdjustmentModeAndTheFreeCamera)
{
	const int up = 273, down = 274, next = 275, previous = 276;
	auto camera = followingTarget();
	const float fov = camera->m_fov;
	key(up);
	EXPECT_EQ(camera->m_cameraPositionOffset.X, 0.0f) << "no adjustment outside the mode";

	key(67);
	EXPECT_TRUE(ChaseCamera::s_cameraBeingModified);
	for (int i = 0; i < 10; ++i)
		key(next);
	EXPECT_EQ(camera->m_bEnableCameraAdjustmentMode, ChaseCamera::CAMERA_FOV) << "stops at the last item";
	key(up);
	key(zaz::KEY_UP);
	EXPECT_NEAR(camera->m_fov, fov + 0.008726646f, 1e-6f);
	for (int i = 0; i < 10; ++i)
		key(previous);
	key(zaz::KEY_RIGHT);
	EXPECT_EQ(camera->m_bEnableCameraAdjustmentMode, ChaseCamera::CAMERA_POSITION_X);
	key(down);
	key(zaz::KEY_DOWN);
	EXPECT_EQ(camera->m_cameraPositionOffset.X, -5.0f);
	key(67);
	EXPECT_FALSE(ChaseCamera::s_cameraBeingModified);

	events.raise(EvStickMove(1.0f, 1.0f));
	EXPECT_EQ(camera->m_intensity, 0.0f) << "the stick is the skater's while the free camera is off";
	key(88);
	ASSERT_TRUE(camera->m_bEnableFreeCamera);
	key(67);
	EXPECT_FALSE(camera->m_bEnableCameraAdjustment) << "no adjustment while flying";
	events.raise(EvVirtualButton(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::A_BUTTON));
	camera->Update(0);
	const vector3df flown = camera->m_finalCameraSceneNodePosition;
	EXPECT_NEAR((flown - vector3df(0, 300, 100)).getLength(), 300.0f * DT, 1e-2f) << "button A flies forward";

	key(90); // frozen: nothing moves whatever the input
	camera->Update(0);
	camera->Update(0);
	EXPECT_TRUE(camera->m_finalCameraSceneNodePosition.equals(flown, 1e-3f));

	// A press in the drag region that the tracker cannot place keeps the previous point.
	class PlacelessTouch : public TouchScreenSDL
	{
	public:
		using TouchScreenSDL::TouchScreenSDL;
		bool isRegionPressed(const zaz::core::rect<float>&) const override { return true; }
		long getTouchIDInRegion(const zaz::core::rect<float>&) const override { return -1; }
	};
	PlacelessTouch touch(*constants);
	Application::GetInstance().m_touchScreen = &touch;
	key(90);
	camera->m_prevTpX = 40;
	camera->Update(0);
	EXPECT_EQ(camera->m_prevTpX, 40);

	Application::GetInstance().m_bIsHUDShow = true;
	key(88);
	EXPECT_TRUE(camera->m_bEnableFreeCamera) << "keys are ignored while the HUD takes the input";
	Application::GetInstance().m_bIsHUDShow = false;
	camera->m_freeCamYPR = vector3df(123, 4, 0);
	key(88);
	EXPECT_FALSE(camera->m_bEnableFreeCamera);
	EXPECT_EQ(camera->m_currentYaw, 123.0f) << "the chase goes on from the free camera's yaw";
}

TEST_F(Chase, FreeCameraDragTurnsItAndHoldsThePitchWithinEightyDegrees)
{
	//! One finger the test places; released when `pressed` is false.
	class OneFinger : public TouchScreenSDL
	{
	public:
		using TouchScreenSDL::TouchScreenSDL;
		bool isRegionPressed(const zaz::core::rect<float>& r) const override
		{
			return pressed && r.isPointInside(zaz::core::position2d<float>(at.x, at.y));
		}
		long getTouchIDInRegion(const zaz::core::rect<float>&) const override { return 0; }
		const Point* getTouchPoint(long) const override { return &at; }
		Point at;
		bool pressed = false;
	};
	OneFinger finger(*constants);
	Application::GetInstance().m_touchScreen = &finger;
	auto camera = followingTarget();
	key(88);
	ASSERT_TRUE(camera->m_bEnableFreeCamera);
	camera->m_freeCamYPR = vector3df(0, 0, 0);
	auto dragTo = [&](short x, short y) {
		finger.pressed = true;
		finger.at = TouchScreenBase::Point(x, y);
		camera->Update(0);
	};
	auto lift = [&] {
		finger.pressed = false;
		camera->Update(0);
	};

	dragTo(100, 100);
	EXPECT_EQ(camera->m_freeCamYPR.X, 0.0f) << "the first touch only records the point";
	EXPECT_EQ(camera->m_freeCamYPR.Y, 0.0f);
	dragTo(130, 70);
	// Degrees: 10 per pixel per second, against the drag.
	EXPECT_NEAR(camera->m_freeCamYPR.X, -30 * 10 * DT, 1e-3f);
	EXPECT_NEAR(camera->m_freeCamYPR.Y, 30 * 10 * DT, 1e-3f);
	const float yaw = -10.0f * 3.14159265f / 180, pitch = 10.0f * 3.14159265f / 180;
	EXPECT_TRUE(camera->m_freeCamDirection.equals(
		vector3df(std::cos(yaw) * std::cos(pitch), std::sin(yaw) * std::cos(pitch), std::sin(pitch)), 1e-4f));

	for (int i = 0; i < 2; ++i) // strokes of 160 pixels upwards, 53 degrees each
	{
		lift();
		dragTo(130, 165);
		dragTo(130, 5);
	}
	EXPECT_FLOAT_EQ(camera->m_freeCamYPR.Y, 80.0f);
	for (int i = 0; i < 4; ++i)
	{
		lift();
		dragTo(130, 5);
		dragTo(130, 165);
	}
	EXPECT_FLOAT_EQ(camera->m_freeCamYPR.Y, -80.0f);
	EXPECT_NEAR(camera->m_freeCamDirection.Z, -std::sin(80.0f * 3.14159265f / 180), 1e-4f);
	lift();
	EXPECT_EQ(camera->m_prevTpX, -1) << "without a press the drag starts afresh";
	key(88);
}
