// The level's collision world: bodies and surface properties from the collision scenes, rays that find the
// ground with its area, and far bodies switched off around the skater.
#include "LevelTestSupport.h"

#include "camera/ChaseCamera.h"
#include "world/ClosestNotMe.h"
#include "world/colObjectProperty.h"

#include "ICameraSceneNode.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <functional>

using fixtures::level::Area;
using fixtures::level::Level;
using leveltest::quiet;
namespace bdae = fixtures::bdae;

namespace
{
// Each text goes through colObjectProperty::FromUserText and the parsed fields are compared with
// the row. The area id is not in the text: it is the second argument, so it reads back as 3 in
// every row, even for a null text.
TEST(CollisionProperties, UserTextLinesBecomeSurfaceKindsAndFlags)
{
	struct Case
	{
		const char* text;
		std::vector<signed char> kinds;
		bool canWallRide;
		bool valve;
		int roofTop;
		int helicopter;
	};
	// A text that yields no kind gives the single kind 0, not an empty list. In the third row the
	// carriage return after 25 does not spoil the number, and the DIRECTION line adds kind 36 of
	// its own, after the 25 because kinds keep the order of the lines. P=200 would wrap to -56 in
	// a signed char, and -3 would fit one but is refused as well.
	const Case cases[] = {
		{nullptr, {0}, true, false, -1, -1},
		{"NOT_RIDEABLE", {0}, false, false, -1, -1},
		{"P=25\r\nDIRECTION=1,0,0", {25, 36}, true, false, -1, -1},
		{"PIPE_SWITCH\nP=40\nrooftop=4\nhelicopter=2", {40}, true, true, 4, 2},
		{"rooftop=4\nhelicopter=2", {0}, true, false, -1, -1}, // numbers only with a kind
		{"P=200\nP=-3", {0}, true, false, -1, -1},              // not kinds: refused, not wrapped
		{"xP=5\n P=6\nP=7", {7}, true, false, -1, -1},           // keys only at a line's start
	};
	for (const Case& c : cases)
	{
		btVector3 direction(9, 9, 9);
		std::unique_ptr<colObjectProperty> property;
		quiet([&] { property.reset(colObjectProperty::FromUserText(c.text, 3, &direction)); });
		const std::string what = c.text ? c.text : "(none)";
		EXPECT_EQ(property->m_properties, c.kinds) << what;
		EXPECT_EQ(property->m_canWallRide, c.canWallRide) << what;
		EXPECT_EQ(property->m_valveChallengeObj, c.valve) << what;
		EXPECT_EQ(property->m_roofTopId, c.roofTop) << what;
		EXPECT_EQ(property->m_helicopterId, c.helicopter) << what;
		EXPECT_EQ(property->m_areaId, 3);
	}
	btVector3 direction(0, 0, 0);
	// The vector comes back through the pointer exactly as written, not normalised: (-2, 5, 1)
	// stays at that length. The texts below have no DIRECTION line and pass null for it.
	std::unique_ptr<colObjectProperty> conveyor(colObjectProperty::FromUserText("DIRECTION=-2,5,1", 0, &direction));
	EXPECT_EQ(direction, btVector3(-2, 5, 1));
	// A text far longer than any fixed buffer is read whole.
	const std::string longText = std::string(400, 'x') + "\nP=31";
	std::unique_ptr<colObjectProperty> longOne(colObjectProperty::FromUserText(longText.c_str(), 0, nullptr));
	EXPECT_EQ(longOne->m_properties, std::vector<signed char>{31});
	// isVehicle answers the vehicle kind itself, or -1 when the list holds none. Kind 31 is no
	// vehicle; in the list 17, 39 the answer is 39, so it is found behind another kind.
	EXPECT_EQ(longOne->isVehicle(), -1);
	EXPECT_EQ(std::unique_ptr<colObjectProperty>(colObjectProperty::FromUserText("P=17\nP=39", 0, nullptr))->isVehicle(), 39);
}

class CollisionWorld : public testing::Test, public leveltest::LevelFolder
{
protected:
	// The level's files must be on disk before load reads them, hence write first. The tests call
	// Unload on the returned manager when they are done with it.
	WorldManager& loaded(const Level& level)
	{
		write(level);
		WorldManager* world = WorldManager::CreateInstance(smgr);
		quiet([&] { load(*world); });
		return *world;
	}

	//! A level of one area whose physical map is `scene`, loaded.
	WorldManager& loadedWithPhysicalMap(const bdae::Scene& scene)
	{
		Level level;
		Area area;
		area.descriptorFile = "./slab.array";
		area.descriptor.physicalMap = "./slab_phys.bdae";
		level.areas = {area};
		// The file name has to match the physicalMap path above, and the file has to exist before
		// loaded() runs, because that call also performs the load.
		zaz::test::saveBytes(folder / "slab_phys.bdae", bdae::writeBdae(scene));
		return loaded(level);
	}

	//! The first object a ray from `from` to `to` hits, passing through the skater's ghost.
	static const btCollisionObject* hit(WorldManager& world, const btVector3& from, const btVector3& to, btVector3* at)
	{
		ClosestNotMe ray(world.m_ghostObject);
		// The callback keeps its own copy of the ray's ends, which rayTest does not fill in. The
		// hit point is worked out between these two, so leaving them unset would spoil it even
		// though the right object is found.
		ray.m_rayFromWorld = from;
		ray.m_rayToWorld = to;
		world.GetDynamicsWorld()->rayTest(from, to, ray);
		// The point means something only when an object is returned; on a miss there is no hit to
		// describe. Callers that need only the object pass null.
		if (at)
			*at = ray.m_hitPointWorld;
		return ray.hasHit() ? ray.m_collisionObject : nullptr;
	}

	// A missed ray gives a null object, which passes through here as a null property, so one check
	// after the call covers both a miss and a body without a property.
	static const colObjectProperty* propertyOf(const btCollisionObject* object)
	{
		return object ? static_cast<const colObjectProperty*>(object->getUserPointer()) : nullptr;
	}
};

TEST_F(CollisionWorld, DownwardRaysFindTheGroundOfEachAreaWithItsKind)
{
	WorldManager& world = loaded(fixtures::level::skatePark(leveltest::PRS));
	struct Case
	{
		float x, y;
		float groundZ;
		int area;
		int kind;
	};
	// Each row is x, y, expected ground height, area and kind. The rays run from z 1000 down to
	// -1000, which spans the highest ground here, 300, and the lowest, -180.
	const Case cases[] = {{0, 0, 0, 0, 17}, {-500, 400, 80, 0, 25}, {3900, 0, 300, 1, 2}, {0, 3000, -180, 2, 5}};
	for (const Case& c : cases)
	{
		btVector3 at;
		const colObjectProperty* property = propertyOf(hit(world, btVector3(c.x, c.y, 1000), btVector3(c.x, c.y, -1000), &at));
		ASSERT_NE(property, nullptr) << c.x << ", " << c.y;
		EXPECT_EQ(property->m_areaId, c.area) << c.x << ", " << c.y;
		EXPECT_EQ(property->m_properties, std::vector<signed char>{static_cast<signed char>(c.kind)});
		EXPECT_NEAR(at.z(), c.groundZ, 0.01f);
	}
	// x 6000 lies beyond the ground of the areas, so the same vertical ray must come back empty.
	EXPECT_EQ(hit(world, btVector3(6000, 0, 1000), btVector3(6000, 0, -1000), nullptr), nullptr);
	// Nothing lies below the underside of the bowl's floor (its top is at -180, its slab 20 thick).
	EXPECT_NEAR(world.m_lowestSolidZ, -200.0f, 0.01f);
	quiet([&] { world.Unload(); });
}

TEST_F(CollisionWorld, EveryMeshMakesOneBodyAndOnlyTheFirstAfterANodeTakesItsText)
{
	bdae::Scene scene = fixtures::level::piecesScene({{"slab", "P=21", {{0, 0, -10}, {100, 100, 0}}, {}, {}}});
	// A second mesh under the same node, and a third geometry of three buffers under its own node.
	bdae::Geometry second = fixtures::level::boxGeometry("second-mesh", {{200, 0, -10}, {300, 100, 0}}, {50, 50, -5});
	scene.geometries.push_back(second);
	// Copying the first instance keeps its material bindings; only the geometry it points to
	// changes. Being under the same node, it shares that node's user text, P=21.
	bdae::Instance again = scene.visualScenes[0].nodes[0].instances[0];
	again.url = "#second-mesh";
	scene.visualScenes[0].nodes[0].instances.push_back(again);
	bdae::Geometry triple = fixtures::level::boxGeometry("triple-mesh", {{-300, 0, -10}, {-200, 100, 0}}, {0, 0, 0});
	// Three copies of one buffer are enough, since the test counts the parts and does not look at
	// their shapes.
	triple.mesh.buffers = {triple.mesh.buffers[0], triple.mesh.buffers[0], triple.mesh.buffers[0]};
	scene.geometries.push_back(triple);
	bdae::Node tripleNode;
	tripleNode.id = "triple-node";
	tripleNode.hasUserProperty = true;
	tripleNode.userProperty = "P=29";
	bdae::Instance tripleInstance = again;
	tripleInstance.url = "#triple-mesh";
	// One material binding for each of the three buffers.
	tripleInstance.materials = {again.materials[0], again.materials[0], again.materials[0]};
	tripleNode.instances = {tripleInstance};
	scene.visualScenes[0].nodes.push_back(tripleNode);

	WorldManager* world = &loadedWithPhysicalMap(scene);

	// Three bodies, not five: the three buffers of the last mesh are joined in one body. The list
	// follows the order of the scene, which the indices below rely on.
	ASSERT_EQ(world->m_staticObjectsNodeList[0].size(), 3);
	EXPECT_EQ(propertyOf(world->m_staticObjectsNodeList[0][0])->m_properties, std::vector<signed char>{21});
	// The first mesh has used up the node's text, so this one is left with the default kind 0 and
	// not 21.
	EXPECT_EQ(propertyOf(world->m_staticObjectsNodeList[0][1])->m_properties, std::vector<signed char>{0});
	EXPECT_EQ(propertyOf(world->m_staticObjectsNodeList[0][2])->m_properties, std::vector<signed char>{29});
	const btCollisionShape* shape = world->m_staticObjectsNodeList[0][2]->getCollisionShape();
	ASSERT_TRUE(shape->isCompound());
	EXPECT_EQ(static_cast<const btCompoundShape*>(shape)->getNumChildShapes(), 3);
	// Bodies stand at their node: the second mesh's box lies at x 200 to 300 around the node at (50, 50).
	btVector3 at;
	EXPECT_EQ(hit(*world, btVector3(250, 50, 100), btVector3(250, 50, -100), &at), world->m_staticObjectsNodeList[0][1]);
	EXPECT_EQ(hit(*world, btVector3(-250, 50, 100), btVector3(-250, 50, -100), &at), world->m_staticObjectsNodeList[0][2]);
	quiet([&] { world->Unload(); });
}

// A buffer with an index past its vertices, or with fewer indices than a triangle, makes no body.
TEST_F(CollisionWorld, ABufferWithoutWholeTrianglesOfItsVerticesLeavesNoCollision)
{
	const struct
	{
		const char* what;
		std::function<void(std::vector<int16_t>&)> damage;
	} cases[] = {
		{"an index past the vertices", [](std::vector<int16_t>& indices) { indices.back() = 3000; }},
		{"two indices", [](std::vector<int16_t>& indices) { indices.resize(2); }},
	};
	for (const auto& c : cases)
	{
		bdae::Scene scene = fixtures::level::piecesScene({{"slab", "P=21", {{0, 0, -10}, {100, 100, 0}}, {}, {}}});
		// The indices are altered in the scene before it is written, so the loader meets the bad
		// buffer in an otherwise ordinary file.
		c.damage(scene.geometries[0].mesh.buffers[0].indices);
		WorldManager* world = &loadedWithPhysicalMap(scene);
		EXPECT_EQ(world->m_staticObjectsNodeList[0].size(), 0) << c.what;
		// Unloading inside the loop lets the next pass load its own scene from a clean start.
		quiet([&] { world->Unload(); });
	}
}

TEST_F(CollisionWorld, BodiesFarFromTheSkaterAreSwitchedOff)
{
	Level level;
	Area area;
	area.descriptorFile = "./pad.array";
	area.descriptor.physicalMap = "./pad_phys.bdae";
	// The scene is keyed by the same path the descriptor names. The pad comes first and so becomes
	// body 0, the valve obstacle body 1.
	area.scenes[area.descriptor.physicalMap] = {{"pad", "P=17", {{0, 0, 0}, {100, 100, 10}}, {}, {}},
		{"valve", "PIPE_SWITCH\nP=20", {{0, 0, 0}, {100, 100, 10}}, {}, {}}};
	level.areas = {area};
	WorldManager& world = loaded(level);
	btRigidBody* pad = world.m_staticObjectsNodeList[0][0];
	const float range = 400;
	// A body counts as on only when all three switches agree: its broadphase filter group, its
	// contact response flag and its activation state. One of them being off is enough to make this
	// false.
	auto isOn = [](const btRigidBody* body) {
		return body->getBroadphaseHandle()->m_collisionFilterGroup == btBroadphaseProxy::DefaultFilter &&
			!(body->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
			body->getActivationState() == ACTIVE_TAG;
	};
	struct Case
	{
		float skaterX;
		bool cutScene;
		float cameraX;
		bool forceAll;
		bool on;
	};
	// The bodies span x 0 to 100 and the skater stands at y 50, within their width, so the
	// distance is along x alone. At x 999 the skater is 899 from the edge and the bodies stay on;
	// at x 1100 it is 1000 away and they go off. With a range of 400, the cut therefore falls
	// somewhere between 499 and 600 beyond it.
	const Case cases[] = {
		{100 + range + 499, false, 0, false, true},
		{100 + range + 600, false, 0, false, false},
		{100 + range + 600, false, 0, true, true},
		{100 + range + 600, true, 50, false, true},  // a cut-scene keeps what the camera sees
		{100 + range + 600, false, 50, false, false}, // without one the camera does not count
	};
	for (const Case& c : cases)
	{
		btTransform at;
		at.setIdentity();
		at.setOrigin(btVector3(c.skaterX, 50, 0));
		world.m_ghostObject->setWorldTransform(at);
		world.m_isCutScenePlaying = c.cutScene;
		world.m_chaseCamera->GetCamera()->setPosition(zaz::core::vector3df(c.cameraX, 50, 0));
		// setPosition changes only the relative position; the absolute one stays at the last row's
		// value until it is updated.
		world.m_chaseCamera->GetCamera()->updateAbsolutePosition(false);
		// UpdateCollision does its work only while this flag is clear and leaves it set, so
		// without this line every row after the first would see the first row's result.
		world.m_bCollisionUpdateDone = false;
		world.UpdateCollision(nullptr, range, c.forceAll);
		EXPECT_EQ(isOn(pad), c.on) << c.skaterX << (c.cutScene ? " in a cut-scene" : "") << (c.forceAll ? " forced" : "");
		EXPECT_TRUE(isOn(world.m_staticObjectsNodeList[0][1]) == c.on) << "the valve obstacle counts in career";
	}
	World::GetInstance().m_gameType = World::GAME_TYPE_FREE_RIDE;
	world.m_bCollisionUpdateDone = false;
	// Forcing every body on brings back the pad, although the skater is still at x 1100, but not
	// the valve obstacle.
	world.UpdateCollision(nullptr, range, true);
	btRigidBody* valve = world.m_staticObjectsNodeList[0][1];
	EXPECT_FALSE(isOn(valve)) << "in free ride the valve obstacle is gone for good";
	// Its broadphase box has been moved far below the level, so that nothing overlaps it there.
	EXPECT_EQ(valve->getBroadphaseHandle()->m_aabbMax, btVector3(0, 0, -100000));
	EXPECT_TRUE(isOn(pad));
	// With the skater 1000 from the pad and nothing forced, a pass that really ran would switch
	// the pad off. It stays on because the flag is still set from the call before.
	world.UpdateCollision(nullptr, range, false);
	EXPECT_TRUE(isOn(pad)) << "a second pass waits for the flag to be cleared";
	quiet([&] { world.Unload(); });
}
} // namespace

namespace
{
TEST_F(CollisionWorld, PairsAreTestedOnlyNearTheSkaterOrTheCamera)
{
	leveltest::FakeSkater* skater = nullptr;
	// The factory has to be in place before the level is loaded, since loading is what calls it
	// and fills in the pointer used below.
	WorldManager::SetSkaterFactory([&](const SkaterSpawn&) -> IWorldSkater* {
		return skater = new leveltest::FakeSkater(zaz::core::vector3df(0, 0, 10));
	});
	WorldManager& world = loaded(fixtures::level::skatePark(leveltest::PRS));
	ASSERT_NE(skater, nullptr);
	// The ghost stands at the origin, in the floor; what moves is where the skater and the camera are seen.
	auto contacts = [&](const zaz::core::vector3df& skaterAt, const zaz::core::vector3df& cameraAt) {
		skater->m_root->setPosition(skaterAt);
		skater->m_root->updateAbsolutePosition(false);
		world.m_chaseCamera->GetCamera()->setPosition(cameraAt);
		world.m_chaseCamera->GetCamera()->updateAbsolutePosition(false);
		btCollisionWorld* collision = world.GetDynamicsWorld();
		// Start from no contact: a pair the callback skips keeps the contacts of its last test.
		collision->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(
			world.m_ghostObject->getBroadphaseHandle(), collision->getDispatcher());
		collision->performDiscreteCollisionDetection();
		// A manifold can exist without touching points, so the contacts are added up and the
		// manifolds themselves are not counted.
		int points = 0;
		for (int i = 0; i < collision->getDispatcher()->getNumManifolds(); ++i)
			points += collision->getDispatcher()->getManifoldByIndexInternal(i)->getNumContacts();
		return points;
	};
	const zaz::core::vector3df far(-1500, 1500, 10);
	EXPECT_GT(contacts({0, 0, 10}, far), 0) << "near the skater";
	EXPECT_EQ(contacts(far, far), 0) << "far from both";
	EXPECT_GT(contacts(far, {150, -150, 300}), 0) << "near the camera";
	// With the skater at z -1000 the column ends at -500, below the ghost at the origin, although
	// x and y match exactly.
	EXPECT_EQ(contacts({0, 0, -1000}, far), 0) << "the column reaches only 500 above the skater";
	quiet([&] { world.Unload(); });
}
} // namespace

namespace
{
TEST(NearCallback, WithoutAWorldManagerEveryPairIsTestedAndNoneIsCreated)
{
	// The test means something only if no earlier test left a manager behind.
	ASSERT_EQ(WorldManager::GetInstance(), nullptr);
	btDefaultCollisionConfiguration configuration;
	btCollisionDispatcher dispatcher(&configuration);
	dispatcher.setNearCallback(&WorldManager::customNearCallback);
	btDbvtBroadphase broadphase;
	btCollisionWorld collision(&dispatcher, &broadphase, &configuration);
	btBoxShape box(btVector3(1, 1, 1));
	btCollisionObject a, b;
	a.setCollisionShape(&box);
	b.setCollisionShape(&box);
	btTransform at;
	at.setIdentity();
	// Half extents of 1 make the boxes span x 4999 to 5001 and 5000 to 5002, so they overlap by 1.
	// Standing 5000 out in x and y, they would be skipped if the callback measured from the origin
	// for want of a skater.
	at.setOrigin(btVector3(5000, 5000, 0));
	a.setWorldTransform(at);
	at.setOrigin(btVector3(5001, 5000, 0));
	b.setWorldTransform(at);
	collision.addCollisionObject(&a);
	collision.addCollisionObject(&b);
	collision.performDiscreteCollisionDetection();
	ASSERT_EQ(dispatcher.getNumManifolds(), 1);
	EXPECT_GT(dispatcher.getManifoldByIndexInternal(0)->getNumContacts(), 0);
	// The callback must look the manager up without creating one as a side effect.
	EXPECT_EQ(WorldManager::GetInstance(), nullptr);
	// The objects are declared after the collision world and so are destroyed before it. Taking
	// them out first keeps the world's destructor from reaching objects that are already gone.
	collision.removeCollisionObject(&a);
	collision.removeCollisionObject(&b);
}
} // namespace

namespace
{
TEST_F(CollisionWorld, PackedSixteenBitPositionsAreDecodedForTheBodies)
{
	bdae::Scene scene = fixtures::level::piecesScene({{"slab", "P=19", {{-100, -100, -10}, {100, 100, 30}}, {}, {}}});
	bdae::Vertices vertices;
	// A copy, not a reference, because the scene's own mesh is replaced below while the old
	// indices are still being read.
	const bdae::Mesh floats = scene.geometries[0].mesh;
	// The first source holds the positions as a flat run of x, y, z, hence the step of 3.
	for (size_t i = 0; i < floats.sources[0].floats.size(); i += 3)
		vertices.positions.push_back({floats.sources[0].floats[i], floats.sources[0].floats[i + 1], floats.sources[0].floats[i + 2]});
	scene.geometries[0].mesh = bdae::quantisedMesh(vertices, floats.buffers[0].indices, "m");
	WorldManager* world = &loadedWithPhysicalMap(scene);
	ASSERT_EQ(world->m_staticObjectsNodeList[0].size(), 1);
	btVector3 at;
	EXPECT_NE(hit(*world, btVector3(50, -50, 500), btVector3(50, -50, -500), &at), nullptr);
	// The tolerance is wider than the 0.01 used for float positions, to leave room for rounding to
	// 16 bits.
	EXPECT_NEAR(at.z(), 30.0f, 0.5f) << "the slab's top, decoded from its 16-bit positions";
	// x 150 is past the slab's edge at 100. This checks the decoded width as well: positions
	// scaled too large could still pass the ray above but would be hit here.
	EXPECT_EQ(hit(*world, btVector3(150, 0, 500), btVector3(150, 0, -500), nullptr), nullptr);
	quiet([&] { world->Unload(); });
}
} // namespace
