// Test support: a collision world built in code (floors, walls, boxes with surface kinds), the skater's
// ghost as the world manager makes it, and skater services on an injected clock and constants.
#ifndef GAME_TESTS_SKATE_SKATER_TEST_LEVEL_H
#define GAME_TESTS_SKATE_SKATER_TEST_LEVEL_H

#include "controls/CControlManager.h"
#include "controls/COnFootControlHandler.h"
#include "core/Application.h"
#include "skate/Skater.h"
#include "skate/SkaterServices.h"
#include "support/TempAppFolder.h"
#include "world/colObjectProperty.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace skater_test
{
//! The physics step the riding tests take (s), and angles.
constexpr float DT = 1.0f / 30.0f;
constexpr float PI = 3.14159265f;
constexpr float DEG = PI / 180.0f;

//! The speed caps of classes 1 to 5 that riding tests give the skater (each class its own cap).
inline void GiveTestSpeedCaps(Skater& skater)
{
	const zaz::s32 caps[SkaterAggregatedStats::SPEED_CLASSES] = {300, 400, 500, 600, 700};
	std::copy(std::begin(caps), std::end(caps), skater.m_skaterAggregatedStats.m_speedadj);
}

//! A control manager that stands in as the application's while the test runs; it steers a skater at full
//! stick intensity, and its handler's button sets are the test's to set.
class TestControls
{
public:
	TestControls() : m_saved(Application::GetInstance().m_controlMan)
	{
		Application::GetInstance().m_controlMan = &m_controls;
	}
	~TestControls() { Application::GetInstance().m_controlMan = m_saved; }
	void Steer(Skater& skater)
	{
		m_controls.setTarget(&skater);
		Handler().m_intensity = 1.0f;
	}
	COnFootControlHandler& Handler() { return *m_controls.GetOnFootHandler(); }

private:
	CControlManager m_controls;
	CControlManager* m_saved;
};

//! Services whose clock and constants the test sets.
struct TestServices
{
	TempAppFolder folder; // the character's save file is written here
	zaz::u32 now = 1000;
	int character = 0;
	std::map<std::string, zaz::s32> constants;
	bool cheat = false, turned = false, dpad = false, warpZone = false;
	float step = 1.0f / 30.0f;
	ISoundManager* sound = nullptr;
	EventManager* bus = nullptr;
	ReplayManager* replay = nullptr;
	const SkateInventoryConfiguration* catalogue = nullptr;

	TestServices() { install(); }
	~TestServices() { SkaterServices::Set(SkaterServices()); }
	void install()
	{
		SkaterServices s;
		s.realTime = [this] { return now; };
		s.playerConstant = [this](const char* key) {
			auto it = constants.find(key);
			return it == constants.end() ? 0 : it->second;
		};
		s.logicStep = [this] { return step; };
		s.cheatOn = [this] { return cheat; };
		s.orientation90 = [this] { return turned; };
		s.touchingDPad = [this] { return dpad; };
		s.inWarpDontStopZone = [this] { return warpZone; };
		s.character = [this] { return character; };
		s.sound = sound;
		s.bus = bus;
		s.replay = replay;
		s.catalogue = catalogue;
		SkaterServices::Set(s);
	}
};

//! A level of static boxes, each with the surface kinds it is given, and the skater's ghost in it.
class TestLevel
{
public:
	TestLevel()
		: m_dispatcher(&m_config), m_world(&m_dispatcher, &m_broadphase, &m_config), m_box(btVector3(18, 35, 40))
	{
		m_broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&m_ghostPairs);
		m_ghost.setCollisionShape(&m_box);
		m_ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
		m_world.addCollisionObject(&m_ghost, btBroadphaseProxy::CharacterFilter,
			btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
	}
	~TestLevel()
	{
		for (auto& body : m_bodies)
			m_world.removeCollisionObject(body.get());
		m_world.removeCollisionObject(&m_ghost);
	}

	//! A static body of `shape` placed at `pose`, with a property record of `kinds` (none when empty).
	btCollisionObject* AddStaticBody(btCollisionShape& shape, const std::vector<int>& kinds, const btTransform& pose)
	{
		auto body = std::make_unique<btCollisionObject>();
		body->setCollisionShape(&shape);
		body->setWorldTransform(pose);
		attachRecord(*body, kinds);
		m_world.addCollisionObject(body.get(), btBroadphaseProxy::StaticFilter,
			btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
		m_bodies.push_back(std::move(body));
		return m_bodies.back().get();
	}
	//! A static box around `center`; kinds empty: a body without a property record.
	btCollisionObject* AddBox(const btVector3& center, const btVector3& halfExtents, std::vector<int> kinds = {},
		const btQuaternion& rotation = btQuaternion::getIdentity())
	{
		m_shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
		return AddStaticBody(*m_shapes.back(), kinds, btTransform(rotation, center));
	}
	//! A box around `center` made of triangles, as the level's collision meshes are; kinds empty: a body without a
	//! property record.
	btCollisionObject* AddMeshBox(const btVector3& center, const btVector3& halfExtents, std::vector<int> kinds = {})
	{
		m_meshes.push_back(std::make_unique<btTriangleMesh>());
		btTriangleMesh& mesh = *m_meshes.back();
		auto corner = [&](int i) {
			return center + btVector3(i & 1 ? halfExtents.x() : -halfExtents.x(), i & 2 ? halfExtents.y() : -halfExtents.y(),
			                          i & 4 ? halfExtents.z() : -halfExtents.z());
		};
		// Each face's corners by their bits, counter-clockwise seen from outside.
		const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
		for (const auto& f : faces)
		{
			mesh.addTriangle(corner(f[0]), corner(f[1]), corner(f[2]));
			mesh.addTriangle(corner(f[0]), corner(f[2]), corner(f[3]));
		}
		m_meshShapes.push_back(std::make_unique<btBvhTriangleMeshShape>(&mesh, true));
		return AddStaticBody(*m_meshShapes.back(), kinds, btTransform::getIdentity());
	}
	//! A square of two triangles at z = 0, facing up, `halfSize` around the origin.
	btCollisionObject* AddFlatMesh(btScalar halfSize) { return AddSlopeMesh(halfSize, 0.0f); }
	//! A square of two triangles through the origin, `halfSize` around it, rising toward +y by `angle`
	//! (radians), facing up; kinds empty: a body without a property record.
	btCollisionObject* AddSlopeMesh(btScalar halfSize, btScalar angle, std::vector<int> kinds = {})
	{
		m_meshes.push_back(std::make_unique<btTriangleMesh>());
		btTriangleMesh& mesh = *m_meshes.back();
		const btScalar h = halfSize, y = h * std::cos(angle), z = h * std::sin(angle);
		mesh.addTriangle(btVector3(-h, -y, -z), btVector3(h, -y, -z), btVector3(h, y, z));
		mesh.addTriangle(btVector3(-h, -y, -z), btVector3(h, y, z), btVector3(-h, y, z));
		m_meshShapes.push_back(std::make_unique<btBvhTriangleMeshShape>(&mesh, true));
		return AddStaticBody(*m_meshShapes.back(), kinds, btTransform::getIdentity());
	}
	//! A floor whose top is at z = 0, 4000 units square around the origin.
	btCollisionObject* AddFloor(std::vector<int> kinds = {}, btScalar halfSize = 2000)
	{
		return AddBox(btVector3(0, 0, -50), btVector3(halfSize, halfSize, 50), std::move(kinds));
	}

	//! A skater without a model, its feet at `feet`, placed as the world manager places it.
	std::unique_ptr<Skater> Spawn(const btVector3& feet, float yawDegrees = 0.0f)
	{
		auto skater = std::make_unique<Skater>("", "", "", "", nullptr, &m_ghost, &m_box);
		skater->setMeshCoordinates(feet.x(), feet.y(), feet.z() + Skater::HALF_HEIGHT);
		skater->m_yaw = yawDegrees;
		skater->InitPhysic();
		m_world.updateAabbs();
		skater->PlaceOnGround(&m_world);
		return skater;
	}

	//! One physics step in the world manager's order.
	void Step(Skater& skater, float dt)
	{
		const int ms = static_cast<int>(dt * 1000.0f);
		skater.UpdatePrePhysic(ms);
		m_world.updateAabbs();
		m_world.performDiscreteCollisionDetection();
		skater.updateAction(&m_world, dt);
		skater.UpdatePostPhysic(ms);
	}

	//! The skater rides at `speed` (units/s), its speed class cap: a ground step moves it 2 x dt x speed.
	static void Ride(Skater& skater, float speed) { skater.m_maxSpeed = skater.m_currentSpeed = speed; }

	btCollisionWorld& World() { return m_world; }
	btPairCachingGhostObject& Ghost() { return m_ghost; }

private:
	void attachRecord(btCollisionObject& body, const std::vector<int>& kinds)
	{
		if (kinds.empty())
			return;
		m_records.push_back(std::make_unique<colObjectProperty>());
		m_records.back()->m_properties.assign(kinds.begin(), kinds.end());
		body.setUserPointer(m_records.back().get());
	}

	btDefaultCollisionConfiguration m_config;
	btCollisionDispatcher m_dispatcher;
	btDbvtBroadphase m_broadphase;
	btGhostPairCallback m_ghostPairs;
	btCollisionWorld m_world;
	btBoxShape m_box;
	btPairCachingGhostObject m_ghost;
	std::vector<std::unique_ptr<btBoxShape>> m_shapes;
	std::vector<std::unique_ptr<btTriangleMesh>> m_meshes;
	std::vector<std::unique_ptr<btBvhTriangleMeshShape>> m_meshShapes;
	std::vector<std::unique_ptr<colObjectProperty>> m_records;
	std::vector<std::unique_ptr<btCollisionObject>> m_bodies;
};
} // namespace skater_test

#endif
