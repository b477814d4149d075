// The stock node animators: where each puts its node over time, the edge cases of their settings, the
// default factory, and each one written into a scene file and read back behaving as before.
#include "../../io/FileTestSupport.h"
#include "../MeshFixtures.h"
#include "../SceneTestSupport.h"
#include "CDefaultSceneNodeAnimatorFactory.h"
#include "IMeshSceneNode.h"
#include "ISceneNodeAnimator.h"
#include "ISceneNodeAnimatorCollisionResponse.h"
#include "ITriangleSelector.h"
#include "osTimer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
using core::vector3df;

// Lets the circle test ask for Pi / 2 / 1000 radians a millisecond, a quarter turn a second, so
// that its expected points fall on the axes.
constexpr f32 Pi = 3.14159265358979f;

// The tests drive time by hand. The static timer is stopped, animators made without a start
// argument begin at the timer's value, and animateNode gets its time as an argument. A test that
// needs another start therefore has to call setTime before it creates the animator.
class NodeAnimators : public ::testing::Test, protected SceneFixture
{
protected:
	NodeAnimators()
	{
		// The timer is static state that outlives a test, so each one resets it to 0 whatever ran
		// before, then stops it so that the value holds until the next setTime.
		os::Timer::setTime(0);
		os::Timer::stopTimer();
	}
	// Pairs with the stop in the constructor, so that the stopped clock does not leak into later
	// tests of the same process.
	~NodeAnimators() override { os::Timer::startTimer(); }

	// The node belongs to the scene manager, which is why no test drops it. Created animators, in
	// contrast, are dropped by the test.
	scene::ISceneNode* node() { return Smgr->addEmptySceneNode(); }

	//! Where the animator puts a fresh node at each time.
	static void expectPath(scene::ISceneNodeAnimator* animator, scene::ISceneNode* target,
	                       std::initializer_list<std::pair<u32, vector3df>> path)
	{
		// The steps run in the order given on one node. Its position carries over between them, so
		// an animator that leaves the node alone is seen as the previous position staying in
		// place.
		for (const auto& step : path)
		{
			animator->animateNode(target, step.first);
			EXPECT_NEAR(target->getPosition().X, step.second.X, 1e-3) << "at " << step.first;
			EXPECT_NEAR(target->getPosition().Y, step.second.Y, 1e-3) << "at " << step.first;
			EXPECT_NEAR(target->getPosition().Z, step.second.Z, 1e-3) << "at " << step.first;
		}
	}
};

//! How many entries prefix1, prefix2, ... the list holds.
u32 countEntries(io::IAttributes& list, const std::string& prefix)
{
	// Counting starts at 1 and stops at the first gap: Point1, Point2 and Point4 count as 2, and a
	// list without Point1 as 0.
	u32 n = 0;
	while (list.existsAttribute((prefix + std::to_string(n + 1)).c_str()))
		++n;
	return n;
}

// The angle grows with the time since creation at 500. At 1500 a quarter turn has passed, which
// puts the node at Z = 3 - 10 = -7; at 2500 half a turn puts it at X = 1 + 10 = 11.
TEST_F(NodeAnimators, FlyCircleStartsAtMinusXAndTurnsTowardMinusZ)
{
	os::Timer::setTime(500);
	// The axis has length 5, yet the path keeps the radius 10: only its direction may count.
	scene::ISceneNodeAnimator* circle =
	    Smgr->createFlyCircleAnimator(vector3df(1, 2, 3), 10, Pi / 2 / 1000, vector3df(0, 5, 0));
	EXPECT_EQ(circle->getType(), scene::ESNAT_FLY_CIRCLE);
	scene::ISceneNode* target = node();
	expectPath(circle, target, {{500, {-9, 2, 3}}, {1500, {1, 2, -7}}, {2500, {11, 2, 3}}, {3500, {1, 2, 13}}});

	// A zero axis spans no plane to circle in, so the node is expected on the centre itself.
	scene::ISceneNodeAnimator* flat = Smgr->createFlyCircleAnimator(vector3df(1, 2, 3), 10, 0.01f, vector3df(0, 0, 0));
	expectPath(flat, target, {{777, {1, 2, 3}}});
	// A null node has to be tolerated; the check is simply that the call returns.
	flat->animateNode(nullptr, 800);
	flat->drop();
	circle->drop();
}

// Progress is the time since creation divided by the time for the way. Without loop it stops at 1,
// with loop it starts again at 0.
TEST_F(NodeAnimators, FlyStraightOnceRestsAtTheEndAndLoopingJumpsBackToTheStart)
{
	os::Timer::setTime(200);
	scene::ISceneNodeAnimator* once = Smgr->createFlyStraightAnimator(vector3df(0, 0, 0), vector3df(100, -50, 20), 1000);
	scene::ISceneNodeAnimator* looping =
	    Smgr->createFlyStraightAnimator(vector3df(0, 0, 0), vector3df(100, -50, 20), 1000, true);
	// A way that takes no time must not lead to a division by zero. The node stands at the end at
	// once, even though looping is on.
	scene::ISceneNodeAnimator* instant = Smgr->createFlyStraightAnimator(vector3df(1, 1, 1), vector3df(4, 5, 6), 0, true);
	scene::ISceneNode* target = node();
	expectPath(once, target, {{200, {0, 0, 0}}, {700, {50, -25, 10}}, {1200, {100, -50, 20}}, {9000, {100, -50, 20}}});
	// With the start at 200, time 1200 is exactly one full way and already shows the start again.
	// At 1450 the 1250 ms passed leave 250, a quarter of the way: (25, -12.5, 5).
	expectPath(looping, target, {{700, {50, -25, 10}}, {1200, {0, 0, 0}}, {1450, {25, -12.5f, 5}}, {2200, {0, 0, 0}}});
	expectPath(instant, target, {{200, {4, 5, 6}}, {321, {4, 5, 6}}});
	once->drop();
	looping->drop();
	instant->drop();
}

// Speed counts points per second. The whole part of the way selects the point modulo their number,
// and the fraction u blends toward the next one. The point list grows through the test, and each
// animator is checked before the next point is added.
TEST_F(NodeAnimators, FollowSplinePassesItsPointsAndLoops)
{
	core::array<vector3df> points;
	scene::ISceneNode* target = node();
	// A place that is on none of the splines, so that an untouched node can be told from one that
	// was moved.
	target->setPosition(vector3df(7, 7, 7));
	scene::ISceneNodeAnimator* none = Smgr->createFollowSplineAnimator(0, points);
	// With no points there is nowhere to go and no count to take a remainder by, so the node keeps
	// its place.
	expectPath(none, target, {{500, {7, 7, 7}}});
	points.push_back(vector3df(0, 0, 0));
	scene::ISceneNodeAnimator* one = Smgr->createFollowSplineAnimator(0, points);
	expectPath(one, target, {{500, {0, 0, 0}}});
	points.push_back(vector3df(10, 5, 10));
	// Starts at 100 with one point a second: 600 gives u = 0.5, 1100 stands on the second point,
	// and 2100 has passed two points and wraps to the first.
	scene::ISceneNodeAnimator* two = Smgr->createFollowSplineAnimator(100, points, 1.0f, 0.5f);
	// Between two points both tangents vanish: the middle of the way is the middle of the points.
	expectPath(two, target, {{100, {0, 0, 0}}, {600, {5, 2.5f, 5}}, {1100, {10, 5, 10}}, {2100, {0, 0, 0}}});
	points.push_back(vector3df(20, 0, -10));
	// At two points a second, 750 ms make 1.5, which is point 1 with u = 0.5. 1500 ms make 3,
	// which wraps to point 0.
	scene::ISceneNodeAnimator* three = Smgr->createFollowSplineAnimator(0, points, 2.0f, 0.5f);
	// At u = 0.5 from point 1 to point 2 (by hand): (P1 + P2) / 2 + (T1 - T2) / 8 with T1 = (P2 - P0) / 2 and
	// T2 = (P0 - P1) / 2: (15, 2.5, 0) + ((10, 0, -5) - (-5, -2.5, -5)) / 8.
	expectPath(three, target, {{750, {16.875f, 2.8125f, 0}}, {1500, {0, 0, 0}}});
	for (scene::ISceneNodeAnimator* a : {none, one, two, three})
		a->drop();
}

TEST_F(NodeAnimators, FollowSplineWhoseTimeIsNoNumberLeavesTheNodeInPlace)
{
	core::array<vector3df> points;
	points.push_back(vector3df(0, 0, 0));
	points.push_back(vector3df(10, 5, 10));
	scene::ISceneNode* target = node();
	// Differs from both points, so a position written from an unusable index would show.
	target->setPosition(vector3df(7, 7, 7));
	// An infinite speed gives infinity times 0 (no number) at the start and infinity later.
	for (const f32 speed : {std::nanf(""), INFINITY, -INFINITY})
	{
		// A speed that is no number spoils the way at every time. From none of these values can a
		// point index be taken, so the animator has to leave without setting a position.
		scene::ISceneNodeAnimator* spline = Smgr->createFollowSplineAnimator(0, points, speed, 0.5f);
		expectPath(spline, target, {{0, {7, 7, 7}}, {1000, {7, 7, 7}}});
		spline->drop();
	}
}

// Floats this large have no fraction left, so the node is expected exactly on a point and not
// between two.
TEST_F(NodeAnimators, FollowSplineFarPastThe32BitCountStandsOnThePointOfItsFlooredRemainder)
{
	core::array<vector3df> points;
	for (const vector3df& p : {vector3df(0, 0, 0), vector3df(10, 5, 10), vector3df(20, 0, -10)})
		points.push_back(p);
	scene::ISceneNode* target = node();
	// After one second a speed s has passed (0.001 s) * 1000 points, rounded to floats; the index is that whole
	// number modulo 3, floored (computed apart in exact integers).
	struct Case
	{
		f32 speed;
		u32 point;
	} cases[] = {{5e9f, 2}, {1e30f, 1}, {-1e30f, 2}, {3e38f, 0}};
	// 5e9 is above 2^32 and leaves 2 when divided by 3. 1e30 leaves 1 once rounded, so -1e30
	// leaves -1, which floors to 2; a remainder cut toward zero would give the negative index -1.
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.speed);
		scene::ISceneNodeAnimator* spline = Smgr->createFollowSplineAnimator(0, points, c.speed, 0.5f);
		expectPath(spline, target, {{1000, points[c.point]}});
		spline->drop();
	}
}

// Traces a list through writing, reading and writing again, for three kinds of options. The last
// point is deliberately zero, so with the list bit a real point is lost along with the end entry.
TEST_F(NodeAnimators, TheListBitWritesAnEndEntryAndReadingDropsZeroEndPoints)
{
	core::array<vector3df> points;
	for (const vector3df& p : {vector3df(1, 2, 3), vector3df(4, 5, 6), vector3df(0, 0, 0)})
		points.push_back(p);
	core::array<video::ITexture*> frames;
	frames.push_back(Driver->addTexture(core::dimension2d<s32>(4, 4), "only"));
	scene::ISceneNodeAnimator* spline = Smgr->createFollowSplineAnimator(0, points, 1.0f, 0.5f);
	scene::ISceneNodeAnimator* texture = Smgr->createTextureAnimator(frames, 100, true);
	// Only the bit of value 2 counts; without options there is no bit.
	io::SAttributeReadWriteOptions listBit, otherBits;
	listBit.Flags = 2;
	// Sets the bits on both sides of value 2, so a test for any nonzero flags would be caught
	// here.
	otherBits.Flags = 1 | 4;
	// With the list bit the three points become four entries by the added zero end. Reading then
	// removes that end and the real zero point, which leaves 2. The single texture becomes two
	// entries in the same way.
	const struct
	{
		io::SAttributeReadWriteOptions* options;
		u32 pointsWritten, pointsRead, texturesWritten;
	} cases[] = {{&listBit, 4, 2, 2}, {&otherBits, 3, 3, 1}, {nullptr, 3, 3, 1}};
	for (const auto& c : cases)
	{
		io::CAttributes written(Driver);
		spline->serializeAttributes(&written, c.options);
		EXPECT_EQ(countEntries(written, "Point"), c.pointsWritten);
		EXPECT_EQ(written.getAttributeAsVector3d("Point2"), vector3df(4, 5, 6));
		// Read back with the same options: with the list bit, zero end points go (twice at most, never
		// below two points).
		scene::ISceneNodeAnimator* read = Smgr->createFollowSplineAnimator(0, core::array<vector3df>(), 0, 0);
		read->deserializeAttributes(&written, c.options);
		// Writing without options adds no end entry, so the count equals the number of points the
		// reader kept.
		io::CAttributes again(Driver);
		read->serializeAttributes(&again, nullptr);
		EXPECT_EQ(countEntries(again, "Point"), c.pointsRead);
		read->drop();

		io::CAttributes textures(Driver);
		texture->serializeAttributes(&textures, c.options);
		EXPECT_EQ(countEntries(textures, "Texture"), c.texturesWritten);
		EXPECT_EQ(textures.getAttributeAsTexture("Texture1"), frames[0]);
		// A second texture entry exists only when the end entry was written.
		if (c.texturesWritten == 2)
		{
			EXPECT_EQ(textures.getAttributeAsTexture("Texture2"), nullptr) << "the end entry holds no texture";
		}
	}
	spline->drop();
	texture->drop();
}

// The rotation is applied once for every 10 ms passed, so 100 ms at 0.3 radians make 3 radians,
// and 150 ms make 4.5.
TEST_F(NodeAnimators, RotationTurnsAtAConstantRateAndKeepsAUnitQuaternion)
{
	scene::ISceneNodeAnimator* rotation = Smgr->createRotationAnimator(vector3df(0, 0.3f, 0));
	scene::ISceneNode* target = node();
	rotation->animateNode(target, 100);
	const core::quaternion after100 = target->getRotation();
	// The square root of the dot product with itself is the quaternion's length. It has to stay 1
	// through repeated multiplication, or the node's transformation would scale as well.
	EXPECT_NEAR(std::sqrt(after100.dotProduct(after100)), 1.0f, 1e-5);
	// Ten steps of 0.3 radians about Y turn (1, 0, 0) by 3 radians; a node turns row vectors, so a positive
	// angle about Y takes +X toward +Z.
	vector3df turned(1, 0, 0);
	target->getRelativeTransformation().rotateVect(turned);
	EXPECT_NEAR(turned.X, std::cos(3.0f), 1e-4);
	EXPECT_NEAR(turned.Z, std::sin(3.0f), 1e-4);
	// No time has passed since the last call, so the result must be equal to the bit and not just
	// close.
	rotation->animateNode(target, 100);
	EXPECT_EQ(target->getRotation(), after100) << "the same time turns once";
	rotation->animateNode(target, 150);
	// rotateVect changes its argument in place, so the vector has to be reset before it is turned
	// by the new rotation.
	turned = vector3df(1, 0, 0);
	target->getRelativeTransformation().rotateVect(turned);
	EXPECT_NEAR(turned.X, std::cos(4.5f), 1e-4) << "it keeps turning";
	EXPECT_NEAR(turned.Z, std::sin(4.5f), 1e-4);
	rotation->drop();
}

// The frame is the time since creation divided by the time per frame, as a whole number: held at
// the last frame without loop, taken modulo the frame count with it.
TEST_F(NodeAnimators, TextureShowsItsFramesInTurnAndKeepsTheLastWithoutLoop)
{
	core::array<video::ITexture*> frames;
	for (const c8* name : {"f0", "f1", "f2"})
		frames.push_back(Driver->addTexture(core::dimension2d<s32>(4, 4), name));
	os::Timer::setTime(1000);
	// The animator works on a node's material, which the empty node of the other tests would not
	// offer.
	scene::IMeshSceneNode* cube = Smgr->addCubeSceneNode();
	scene::ISceneNodeAnimator* once = Smgr->createTextureAnimator(frames, 100, false);
	scene::ISceneNodeAnimator* looping = Smgr->createTextureAnimator(frames, 100, true);
	// A frame time of 0 cannot be divided by; the expected answer is the last frame, f2.
	scene::ISceneNodeAnimator* still = Smgr->createTextureAnimator(frames, 0, true);
	// A negative time per frame divides as a huge unsigned one: the first frame stays.
	scene::ISceneNodeAnimator* backward = Smgr->createTextureAnimator(frames, -100, true);
	// Traced from the start at 1000: looping at 1450 gives 450 / 100 = 4, and 4 modulo 3 is frame
	// 1. once at 1300 gives 3, past the end, and stays on 2.
	const struct
	{
		scene::ISceneNodeAnimator* animator;
		u32 time;
		u32 frame;
	} cases[] = {{once, 1000, 0},    {once, 1099, 0},    {once, 1100, 1},    {once, 1200, 2},
	             {once, 1300, 2},    {once, 5000, 2},    {looping, 1300, 0}, {looping, 1450, 1},
	             {still, 1000, 2},   {still, 1234, 2},   {backward, 1300, 0}};
	for (const auto& c : cases)
	{
		// All four animators write to the same cube. The backward case follows one that left f2
		// there, so seeing f0 proves that the texture was set.
		c.animator->animateNode(cube, c.time);
		EXPECT_EQ(cube->getMaterial(0)->getTexture(0), frames[c.frame]) << c.time;
	}
	once->drop();
	looping->drop();
	still->drop();
	backward->drop();
}

// Created at 100 with 400 ms to live, the animator ends at 500. That moment itself still spares
// the node; 501 is the first that removes it.
TEST_F(NodeAnimators, DeleteQueuesTheNodeOnlyAfterItsTimeAndNeverInTheEditor)
{
	os::Timer::setTime(100);
	scene::ISceneNodeAnimator* deletion = Smgr->createDeleteAnimator(400);
	scene::ISceneNode* target = node();
	// The node is looked up by this id, because after its removal the pointer may no longer be
	// followed.
	target->setID(42);
	deletion->animateNode(target, 500);
	// The animator only queues the node. The queue is worked off while the scene is drawn, so
	// without this call the check below would pass for a node already condemned.
	Smgr->drawAll();
	EXPECT_EQ(Smgr->getSceneNodeFromId(42), target);
	// The same time 501 is tried with the editor flag on and then off, so the flag is the only
	// difference between keeping and deleting.
	Smgr->getParameters()->setAttribute("ZAZ_Editor", true);
	deletion->animateNode(target, 501);
	Smgr->drawAll();
	EXPECT_EQ(Smgr->getSceneNodeFromId(42), target);
	Smgr->getParameters()->setAttribute("ZAZ_Editor", false);
	deletion->animateNode(target, 501);
	Smgr->drawAll();
	EXPECT_EQ(Smgr->getSceneNodeFromId(42), nullptr);
	deletion->drop();
}

// Covers three things: the type and attachment of each kind, the settings it starts with, and what
// the factory answers to an unknown kind or a null node.
TEST_F(NodeAnimators, TheDefaultFactoryMakesAndAttachesEveryStockKindByName)
{
	scene::ISceneNodeAnimatorFactory* factory = Smgr->getDefaultSceneNodeAnimatorFactory();
	const struct
	{
		const c8* name;
		scene::ESCENE_NODE_ANIMATOR_TYPE type;
	} kinds[] = {{"flyCircle", scene::ESNAT_FLY_CIRCLE},       {"flyStraight", scene::ESNAT_FLY_STRAIGHT},
	             {"followSpline", scene::ESNAT_FOLLOW_SPLINE}, {"rotation", scene::ESNAT_ROTATION},
	             {"texture", scene::ESNAT_TEXTURE},            {"deletion", scene::ESNAT_DELETION},
	             {"collisionResponse", scene::ESNAT_COLLISION_RESPONSE}};
	for (const auto& kind : kinds)
	{
		scene::ISceneNode* target = node();
		scene::ISceneNodeAnimator* made = factory->createSceneNodeAnimator(kind.name, target);
		// Must end the test on failure, since the next line follows the pointer.
		ASSERT_NE(made, nullptr) << kind.name;
		EXPECT_EQ(made->getType(), kind.type) << kind.name;
		ASSERT_EQ(target->getAnimators().getSize(), 1u) << kind.name;
		EXPECT_EQ(*target->getAnimators().begin(), made) << kind.name;
		// Gives up the reference the factory returned; the node keeps one of its own.
		made->drop();
	}
	// The settings the factory gives each kind.
	auto settingsOf = [&](const c8* name, io::CAttributes& out) {
		// With a null target nothing is attached, so the reference dropped below is the only one
		// the test has to care about. The settings are read through serialization, which works the
		// same way for every kind.
		scene::ISceneNodeAnimator* made = factory->createSceneNodeAnimator(name, nullptr);
		made->serializeAttributes(&out, nullptr);
		made->drop();
	};
	io::CAttributes circle(Driver), straight(Driver), spline(Driver), turn(Driver), texture(Driver);
	settingsOf("flyCircle", circle);
	EXPECT_EQ(circle.getAttributeAsVector3d("Center"), vector3df(0, 0, 0));
	EXPECT_EQ(circle.getAttributeAsFloat("Radius"), 10.0f);
	EXPECT_EQ(circle.getAttributeAsFloat("Speed"), 0.001f);
	EXPECT_EQ(circle.getAttributeAsVector3d("Direction"), vector3df(0, 1, 0));
	settingsOf("flyStraight", straight);
	EXPECT_EQ(straight.getAttributeAsVector3d("Start"), vector3df(0, 0, 0));
	EXPECT_EQ(straight.getAttributeAsVector3d("End"), vector3df(100, 100, 100));
	EXPECT_EQ(straight.getAttributeAsInt("TimeForWay"), 10000);
	EXPECT_TRUE(straight.getAttributeAsBool("Loop"));
	settingsOf("followSpline", spline);
	EXPECT_EQ(spline.getAttributeAsFloat("Speed"), 1.0f);
	EXPECT_EQ(spline.getAttributeAsFloat("Tightness"), 0.5f);
	EXPECT_EQ(countEntries(spline, "Point"), 2u);
	EXPECT_EQ(spline.getAttributeAsVector3d("Point1"), vector3df(0, 0, 0));
	EXPECT_EQ(spline.getAttributeAsVector3d("Point2"), vector3df(10, 5, 10));
	settingsOf("rotation", turn);
	// The factory's 0.3 radians about X are held as a quaternion, so the comparison allows for
	// rounding.
	EXPECT_TRUE(turn.getAttributeAsQuaternion("Rotation").equals(core::quaternion(0.3f, 0, 0), 1e-6f));
	settingsOf("texture", texture);
	EXPECT_EQ(texture.getAttributeAsInt("TimePerFrame"), 250);
	EXPECT_TRUE(texture.getAttributeAsBool("Loop"));
	EXPECT_EQ(countEntries(texture, "Texture"), 0u);

	// An unknown name gives null instead of some default animator, and so does the unknown type in
	// the next check.
	EXPECT_EQ(factory->createSceneNodeAnimator("spin", node()), nullptr);
	EXPECT_EQ(factory->createSceneNodeAnimator(scene::ESCENE_NODE_ANIMATOR_TYPE(9), node()), nullptr);
	scene::ISceneNodeAnimator* detached = factory->createSceneNodeAnimator("flyCircle", nullptr);
	ASSERT_NE(detached, nullptr);
	// The factory's circle: radius 10 about (0, 1, 0) from time 0.
	scene::ISceneNode* target = node();
	expectPath(detached, target, {{0, {-10, 0, 0}}});
	detached->drop();
}

// The creating function takes gravity per second and divides by 1000, so -100 becomes -0.1.
// setGravity and getGravity use the value per millisecond as it stands.
TEST_F(NodeAnimators, CollisionResponseKeepsGravityPerMillisecondAndClonesWithTheCameraTargetOn)
{
	scene::ISceneNode* body = node();
	scene::ISceneNodeAnimatorCollisionResponse* response =
	    Smgr->createCollisionResponseAnimator(nullptr, body, vector3df(1, 2, 3), vector3df(0, -100, 0));
	EXPECT_EQ(response->getGravity(), vector3df(0, -0.1f, 0));
	response->setGravity(vector3df(0, -0.25f, 0));
	EXPECT_EQ(response->getGravity(), vector3df(0, -0.25f, 0));
	io::CAttributes attributes(Driver);
	// Turned off here so that the clone, which is expected to have it on, shows that this setting
	// is not carried over.
	attributes.addBool("AnimateCameraTarget", false);
	attributes.addVector3d("Radius", vector3df(4, 5, 6));
	// The list holds no gravity, and reading then replaces the -0.25 set above by zero. A partial
	// list does not keep the earlier value.
	response->deserializeAttributes(&attributes);
	EXPECT_EQ(response->getEllipsoidRadius(), vector3df(4, 5, 6));
	scene::ISceneNodeAnimator* clone = response->createClone();
	io::CAttributes written(Driver);
	clone->serializeAttributes(&written);
	EXPECT_TRUE(written.getAttributeAsBool("AnimateCameraTarget"));
	EXPECT_EQ(written.getAttributeAsVector3d("Gravity"), vector3df(0, 0, 0)) << "gravity was absent in the list read";
	clone->drop();

	// Without a world nothing moves; the first pass with another node only adopts it.
	body->setPosition(vector3df(3, 4, 5));
	response->animateNode(body, 100);
	EXPECT_EQ(body->getPosition(), vector3df(3, 4, 5));
	response->drop();
}

// Each step depends on the fall time gathered in the steps before, so the path only holds when it
// is run in order, 16 ms apart.
TEST_F(NodeAnimators, CollisionResponseFallsFasterTheLongerItFalls)
{
	// A floor far below: the node falls freely.
	scene::SMesh* floor = makeMesh({makeBuffer({vertexAt(-500, -90000, -500), vertexAt(-500, -90000, 500),
	                                            vertexAt(500, -90000, 500)},
	                                           {0, 1, 2})});
	scene::ISceneNode* body = node();
	body->setPosition(vector3df(0, 0, 0));
	// Must come before the animator is created, as its first step is measured from this time.
	os::Timer::setTime(1000);
	scene::ITriangleSelector* world = Smgr->createTriangleSelector(floor, node());
	scene::ISceneNodeAnimatorCollisionResponse* response =
	    Smgr->createCollisionResponseAnimator(world, body, vector3df(1, 1, 1), vector3df(0, -100, 0));
	// Gravity 0.1 a millisecond: one plain step while resting, then steps of 0.1 x 16 x the time fallen.
	const struct
	{
		u32 time;
		f32 height;
	} path[] = {{1016, -0.1f}, {1032, -0.1f - 25.6f}, {1048, -0.1f - 25.6f - 51.2f}, {1064, -0.1f - 76.8f - 76.8f}};
	// The step to 1032 has 16 ms of falling behind it: 0.1 x 16 x 16 = 25.6. The next has 32 ms
	// and adds 51.2, the last 48 ms and adds 76.8.
	for (const auto& step : path)
	{
		response->animateNode(body, step.time);
		EXPECT_TRUE(response->isFalling()) << step.time;
		EXPECT_NEAR(body->getPosition().Y, step.height, 1e-3) << step.time;
	}
	response->drop();
	world->drop();
	floor->drop();
}

//! Each animator on a node of its own, with settings far from the factory's.
void addEveryKind(scene::ISceneManager* smgr, const core::array<video::ITexture*>& frames)
{
	core::array<vector3df> points;
	points.push_back(vector3df(1, 2, 3));
	points.push_back(vector3df(-4, 8, 0));
	points.push_back(vector3df(6, -3, 9));
	// The deletion animator is not among them: it would queue its carrier for removal. The order
	// here decides the ids below.
	scene::ISceneNodeAnimator* animators[] = {
	    smgr->createFlyCircleAnimator(vector3df(5, 6, 7), 3, 0.004f, vector3df(1, 1, 0)),
	    smgr->createFlyStraightAnimator(vector3df(1, 0, 0), vector3df(0, 9, 3), 700, true),
	    smgr->createFollowSplineAnimator(0, points, 1.5f, 0.25f),
	    smgr->createRotationAnimator(vector3df(0.1f, 0.2f, -0.05f)),
	    smgr->createTextureAnimator(frames, 120, false),
	    smgr->createCollisionResponseAnimator(nullptr, nullptr, vector3df(7, 8, 9), vector3df(1, -30, 2),
	                                          vector3df(0, 4, 0)),
	};
	// Ids run from 1 to 6 in the order of the array. The scene file test finds the carriers by
	// them, so its loop has to grow with this list.
	s32 id = 1;
	for (scene::ISceneNodeAnimator* animator : animators)
	{
		// Every carrier is a cube, so that each has a material whose texture can be compared.
		scene::IMeshSceneNode* carrier = smgr->addCubeSceneNode(2, nullptr, id++);
		carrier->addAnimator(animator);
		// The carrier holds its own reference now; this gives up the one from creation.
		animator->drop();
	}
}

// Runs the saved and the loaded animator side by side through the same times and compares what
// each does to its node, so a setting lost in the file shows as a different position, rotation or
// texture.
TEST_F(NodeAnimators, EveryKindWrittenToASceneFileAndReadBackBehavesTheSame)
{
	core::array<video::ITexture*> frames;
	for (const c8* name : {"one", "two", "three"})
		frames.push_back(Driver->addTexture(core::dimension2d<s32>(4, 4), name));
	addEveryKind(Smgr, frames);
	ScratchFolder folder;
	const std::string path = folder / "animated.zazscene";
	ASSERT_TRUE(Smgr->saveScene(path.c_str()));
	// Shares the driver with the first scene, so a texture found again by name is the same pointer
	// in both and can be compared directly.
	scene::CSceneManager* loaded = new scene::CSceneManager(Driver, FileSystem, nullptr);
	ASSERT_TRUE(loaded->loadScene(path.c_str()));

	scene::SMesh* floor = makeMesh({makeBuffer({vertexAt(-500, 0, -500), vertexAt(-500, 0, 500), vertexAt(500, 0, 500)},
	                                           {0, 1, 2})});
	for (s32 id = 1; id <= 6; ++id)
	{
		scene::ISceneNode* before = Smgr->getSceneNodeFromId(id);
		scene::ISceneNode* after = loaded->getSceneNodeFromId(id);
		ASSERT_NE(after, nullptr) << id;
		ASSERT_EQ(after->getAnimators().getSize(), 1u) << id;
		scene::ISceneNodeAnimator* original = *before->getAnimators().begin();
		scene::ISceneNodeAnimator* copy = *after->getAnimators().begin();
		EXPECT_EQ(copy->getType(), original->getType()) << id;
		if (original->getType() == scene::ESNAT_COLLISION_RESPONSE)
		{
			// The world is not part of the file: give both the same one, once the original has adopted
			// its node (the loaded one was made for its node).
			original->animateNode(before, 0);
			copy->animateNode(after, 0);
			scene::ITriangleSelector* world = Smgr->createTriangleSelector(floor, before);
			// The cast is valid because the type was checked above. Both animators must take their
			// own reference, as the test drops its one before it animates them.
			static_cast<scene::ISceneNodeAnimatorCollisionResponse*>(original)->setWorld(world);
			static_cast<scene::ISceneNodeAnimatorCollisionResponse*>(copy)->setWorld(world);
			world->drop();
			before->setPosition(vector3df(0, 100, 0));
			after->setPosition(vector3df(0, 100, 0));
		}
		// The times rise, so animators that work from the time since their last call see equal
		// steps on both sides. The rotation check ignores the sign, because a quaternion and its
		// negative are the same rotation.
		for (u32 t : {0u, 16u, 333u, 1000u, 4321u})
		{
			original->animateNode(before, t);
			copy->animateNode(after, t);
			EXPECT_TRUE(after->getPosition().equals(before->getPosition(), 1e-4f)) << id << " at " << t;
			// Quaternions go through the file as decimal text.
			EXPECT_NEAR(std::fabs(after->getRotation().dotProduct(before->getRotation())), 1.0f, 1e-5f) << id << " at " << t;
			EXPECT_EQ(after->getMaterial(0)->getTexture(0), before->getMaterial(0)->getTexture(0)) << id << " at " << t;
		}
	}
	floor->drop();
	loaded->drop();
}
} // namespace
} // namespace test
} // namespace zaz
