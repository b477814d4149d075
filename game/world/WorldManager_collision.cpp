// WorldManager: the level's collision world (static bodies from the collision scenes, the narrow phase
// kept near the skater and the camera, far bodies switched off).
#include "world/WorldManager.h"

#include "camera/GenericCamera.h"
#include "core/Application.h"
#include "core/Logs.h"
#include "effects/SceneNodeTraverseTools.h"
#include "data/PyDataConstants.h"
#include "world/World.h"
#include "world/MeshPositions.h"
#include "world/WorldDescriptor.h"
#include "world/WorldSceneTools.h"
#include "world/colObjectProperty.h"

#include "ICameraSceneNode.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshSceneNode.h"
#include "S3DVertexComponentArrays.h"
#include "collada/CColladaDatabase.h"
#include "CEmptySceneNode.h"
#include "world/BulletVectors.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <memory>

using zaz::scene::ISceneNode;

namespace
{
constexpr int NO_CONTACT_RESPONSE = btCollisionObject::CF_NO_CONTACT_RESPONSE;
constexpr float STATIC_FRICTION = 20.0f;
//! The column around the skater and the camera in which pairs are tested.
constexpr float NEAR_REACH_XY = 200.0f;
// The column is lopsided: for a point at z = 100 it runs from z = -49900 up to z = 600, so ground
// far beneath a high jump still counts as near.
constexpr float NEAR_REACH_BELOW = 50000.0f;
constexpr float NEAR_REACH_ABOVE = 500.0f;
//! How far beyond the range a body stays on, horizontally and vertically.
constexpr float CULL_MARGIN_XY = 500.0f;
constexpr float CULL_MARGIN_Z = 10000.0f;
// Lies beneath the column of a point at ordinary height: at z = 0 the column ends at z = -50000,
// well above this point.
const btVector3 s_spentValvePoint(0, 0, -100000);

// Compares the proxy's bounding box with the column, not the exact shape, so a large body counts
// as near when just a corner of its box reaches in. With the point at x = 0, a box spanning x 150
// to 400 can touch, and one spanning 250 to 400 cannot.
bool columnTouches(const btVector3& point, const btBroadphaseProxy* proxy)
{
	const btVector3 low(point.x() - NEAR_REACH_XY, point.y() - NEAR_REACH_XY, point.z() - NEAR_REACH_BELOW);
	const btVector3 high(point.x() + NEAR_REACH_XY, point.y() + NEAR_REACH_XY, point.z() + NEAR_REACH_ABOVE);
	return TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax);
}

//! The vertex positions of a buffer as (x, y, z, 0) floats; false, with nothing read, when the positions are
//! of a kind the collision build does not decode.
bool readPositions(const zaz::scene::IMeshBuffer* buffer, std::vector<float>& out)
{
	const MeshPositions positions(buffer);
	if (!positions.IsReadable())
		return false;
	// Four floats per vertex match the stride CreateTriangleShape gives to Bullet. The fourth
	// stays 0 from this fill.
	out.assign(static_cast<size_t>(positions.Count()) * 4, 0.0f);
	for (zaz::u32 i = 0; i < positions.Count(); ++i)
	{
		const zaz::core::vector3df p = positions.At(i);
		out[i * 4] = p.X, out[i * 4 + 1] = p.Y, out[i * 4 + 2] = p.Z;
	}
	return true;
}

void logRefusedBuffer(ISceneNode* node, const char* why)
{
	char line[512];
	// The name is cut at 200 characters so that the reason after it still fits in the line.
	std::snprintf(line, sizeof(line), "Collision scene: a buffer of mesh \"%.200s\" %s; it has no collision", node->getName(),
		why);
	Logs::warning(line);
}

// Turns a body on or off without taking it out of the world. Zero filters stop new pairs, but
// pairs already in the cache stay there, so the no-response flag is needed as well. Switching on
// always restores the default group and the full mask, so a body with filters of its own would
// lose them here.
void switchBody(btRigidBody* body, bool on)
{
	btBroadphaseProxy* proxy = body->getBroadphaseHandle();
	proxy->m_collisionFilterGroup = on ? btBroadphaseProxy::DefaultFilter : 0;
	proxy->m_collisionFilterMask = on ? btBroadphaseProxy::AllFilter : 0;
	const int flags = body->getCollisionFlags();
	body->setCollisionFlags(on ? flags & ~NO_CONTACT_RESPONSE : flags | NO_CONTACT_RESPONSE);
	// The forced call is needed because Bullet's setActivationState does not leave
	// DISABLE_SIMULATION, so a body switched off could never be woken by it.
	body->forceActivationState(on ? ACTIVE_TAG : DISABLE_SIMULATION);
}
} // namespace

void WorldManager::CreateCollisionWorld()
{
	zaz::collada::CColladaDatabase::OptimizeSceneNodes = false;
	btDefaultCollisionConstructionInfo construction;
	construction.m_defaultMaxPersistentManifoldPoolSize = 512;
	construction.m_defaultMaxCollisionAlgorithmPoolSize = 512;
	m_collisionConfiguration = new btDefaultCollisionConfiguration(construction);
	m_dispatcher = new btCollisionDispatcher(m_collisionConfiguration);
	// The sweep stores box edges as 16-bit steps over these bounds, about 0.3 units each, and
	// clamps what lies outside. It holds at most 1500 proxies, which limits the bodies of all
	// areas together with the ghost object.
	m_broadphase = new btAxisSweep3(btVector3(-10000, -10000, -10000), btVector3(10000, 10000, 10000), 1500);
	m_constraintSolver = new btSequentialImpulseConstraintSolver();
	m_dynamicsWorld = new btDiscreteDynamicsWorld(m_dispatcher, m_broadphase, m_constraintSolver, m_collisionConfiguration);
	m_btGhostPairCallback = new btGhostPairCallback();
	// Bullet fills a ghost object's overlap list through this callback, so it has to be in place
	// before a ghost object is added.
	m_broadphase->getOverlappingPairCache()->setInternalGhostPairCallback(m_btGhostPairCallback);
	const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
	const int gravity = constants ? constants->getConstant("Player", "Gravity") : 0;
	// The constant is a magnitude and Z points up: a value of 10 gives (0, 0, -10). Without the
	// constants table there is no gravity.
	m_dynamicsWorld->setGravity(btVector3(0, 0, -static_cast<btScalar>(gravity)));
}

void WorldManager::LoadAreaCollidable(int area, const char* descriptorFile)
{
	zaz::collada::CColladaDatabase::OptimizeSceneNodes = false;
	ISceneNode* scene = nullptr;
	AreaStatus& status = m_areaStatus[area];
	// An empty name is an empty area; a refused descriptor (missing, damaged, names too long for the
	// status) makes one too.
	std::unique_ptr<WorldDescriptor> read;
	if (descriptorFile && *descriptorFile)
		read.reset(new WorldDescriptor(descriptorFile));
	// On this path just the area name is written; the other status fields keep what they held.
	if (!read || !read->IsValid())
	{
		scene = SafeConstructScene("");
		std::snprintf(status.m_areaName, AREA_TEXT_SIZE, "Unknown");
	}
	else
	{
		const WorldDescriptor& descriptor = *read;
		scene = SafeConstructScene(descriptor.physicalMap.c_str());
		status.m_bIsLoaded = false;
		// The box is rebuilt and the position refreshed before the area's box is read, since that
		// box is computed from both.
		SceneNodeTraverseTools::ReconstructBoundingBox(scene);
		scene->updateAbsolutePosition(false);
		status.m_aabb = scene->getTransformedBoundingBox();
		status.m_position = status.m_aabb.getCenter();
		// The descriptor refuses names longer than these fields hold.
		std::snprintf(status.m_loadingGroup, AREA_TEXT_SIZE, "%s", descriptor.loadingGroup.c_str());
		std::snprintf(status.m_areaType, AREA_TEXT_SIZE, "%s", descriptor.areaType.c_str());
		std::snprintf(status.m_areaName, AREA_TEXT_SIZE, "%s", descriptor.areaName.c_str());
		status.m_bAlwaysLoaded = descriptor.alwaysLoaded != 0;
	}
	scene->updateAbsolutePosition(true);
	CreateStaticBodies(scene, nullptr, area);
	// The scene can go once the bodies exist, because the triangle shapes read the copies kept in
	// m_triangleStorage and not the scene's buffers.
	WorldSceneTools::ReleaseScene(scene);
}

// Walks the tree depth first. A child whose UID contains "node" sets the placement and property
// text, and mesh nodes below it become static bodies using them. The text is passed by value, so a
// change made deeper down does not come back up. The transform is the member trans, shared by the
// whole recursion, so it holds until the next "node" replaces it.
void WorldManager::CreateStaticBodies(ISceneNode* root, const char* text, int area)
{
	for (ISceneNode* child : root->getChildren())
	{
		if (std::strstr(child->getUID(), "node"))
		{
			text = child->getUserPropertyStr();
			child->updateAbsolutePosition(false);
			// Only the translation relative to the parent is taken; the basis stays identity, so
			// rotation and scale do not reach the body.
			const zaz::core::vector3df at = child->getRelativeTransformation().getTranslation();
			trans.setIdentity();
			trans.setOrigin(toBullet(at));
		}
		btCollisionShape* shape = nullptr;
		// The type is checked as well as the UID because the cast below is valid only for a mesh
		// node.
		if (std::strstr(child->getUID(), "mesh") && child->getType() == zaz::scene::ESNT_COLLADA_MESH)
		{
			zaz::scene::IMesh* mesh = static_cast<zaz::scene::IMeshSceneNode*>(child)->getMesh();
			const zaz::u32 buffers = mesh ? mesh->getMeshBufferCount() : 0;
			btCompoundShape* compound = nullptr;
			// A single buffer's triangles become the body's shape directly, while several are
			// gathered in a compound. With three buffers of which one is refused, the compound has
			// two children and the body is still made.
			if (buffers > 1)
			{
				compound = new btCompoundShape(true);
				// A compound does not own its children in Bullet, so the compound and each
				// triangle shape are listed separately and each is deleted once.
				m_collisionShapes.push_back(compound);
				shape = compound;
			}
			for (zaz::u32 b = 0; b < buffers; ++b)
			{
				btCollisionShape* triangles = CreateTriangleShape(child, mesh->getMeshBuffer(b));
				if (!triangles)
					continue;
				if (compound)
				{
					btTransform identity;
					identity.setIdentity();
					compound->addChildShape(identity, triangles);
					compound->recalculateLocalAabb();
				}
				else
					shape = triangles;
			}
		}
		if (shape)
		{
			// Mass 0 makes the body static.
			btRigidBody* body = localCreateRigidBody(0, trans, shape, area);
			body->setFriction(STATIC_FRICTION);
			// The body's user pointer owns this property; DestroyCollisionWorld deletes it before
			// the body.
			body->setUserPointer(colObjectProperty::FromUserText(text, area, &m_conveyorDirection));
			// Further bodies before the next "node" get the default property.
			text = nullptr;
		}
		CreateStaticBodies(child, text, area);
	}
}

// Copies one mesh buffer into storage that Bullet can read and builds a triangle shape over it.
// Returns null when there is nothing usable, and the caller then skips the buffer. Nothing is
// added to the member lists until all checks have passed, so a refused buffer leaves nothing
// behind.
btCollisionShape* WorldManager::CreateTriangleShape(ISceneNode* node, const zaz::scene::IMeshBuffer* buffer)
{
	if (!buffer)
		return nullptr;
	std::unique_ptr<std::vector<float>> positions(new std::vector<float>());
	if (!readPositions(buffer, *positions))
	{
		logRefusedBuffer(node, "stores its positions in a form the collision build does not read");
		return nullptr;
	}
	const zaz::u32 vertexCount = buffer->getVertexCount();
	// Drops a trailing partial triangle: 32 indices become 30.
	const zaz::u32 indexCount = buffer->getIndexCount() / 3 * 3;
	// The copy loop below reads the indices as 16-bit values, so any other width would be misread.
	if (buffer->getIndexType() != zaz::video::EIT_16BIT)
	{
		logRefusedBuffer(node, "has 32-bit indices");
		return nullptr;
	}
	std::unique_ptr<std::vector<int>> indices(new std::vector<int>(indexCount));
	const zaz::u16* stored = buffer->getIndices();
	for (zaz::u32 i = 0; i < indexCount; ++i)
	{
		// Intended: unsafe input: an index past the buffer's vertices would make every ray test read past the positions.
		if (stored[i] >= vertexCount)
		{
			logRefusedBuffer(node, "has an index past its vertices");
			return nullptr;
		}
		(*indices)[i] = stored[i];
	}
	// Intended: crash: a buffer without triangles crashed building the hierarchy over none; it makes no shape.
	if (indexCount == 0)
		return nullptr;
	// Bullet keeps the two data pointers and does not copy the arrays. Indices were widened to int
	// because that is the index type this class assumes, with a stride of three ints per triangle.
	auto* triangles = new btTriangleIndexVertexArray(static_cast<int>(indexCount / 3), indices->data(),
		3 * sizeof(int), static_cast<int>(vertexCount), positions->data(), 4 * sizeof(float));
	m_indexVertexArrays.push_back(triangles);
	// Keeps the arrays alive for as long as the shape. The vectors sit behind unique_ptr, so their
	// addresses, and the data pointers given to Bullet, stay the same when this container grows.
	m_triangleStorage.emplace_back(std::move(positions), std::move(indices));
	const zaz::core::aabbox3df& box = buffer->getBoundingBox();
	// The box is used to quantize the hierarchy, so it must enclose every vertex the triangles
	// use.
	auto* shape = new btBvhTriangleMeshShape(triangles, true, toBullet(box.MinEdge), toBullet(box.MaxEdge), true);
	m_collisionShapes.push_back(shape);
	return shape;
}

// Makes a body, adds it to the world and files it under its area. The area lists are what
// UpdateCollision switches and what DestroyCollisionWorld frees, so a body made elsewhere would
// escape both.
btRigidBody* WorldManager::localCreateRigidBody(float mass, const btTransform& startTransform, btCollisionShape* shape,
	int area)
{
	btVector3 inertia(0, 0, 0);
	if (mass != 0.0f)
		shape->calculateLocalInertia(mass, inertia);
	auto* motionState = new btDefaultMotionState(startTransform);
	btRigidBody::btRigidBodyConstructionInfo info(mass, motionState, shape, inertia);
	auto* body = new btRigidBody(info);
	m_dynamicsWorld->addRigidBody(body);
	btVector3 low, high;
	body->getAabb(low, high);
	m_broadphase->setAabb(body->getBroadphaseHandle(), low, high, m_dispatcher);
	m_staticObjectsNodeList[area].push_back(body);
	// Tracks the lowest box bottom of all bodies made so far. It is reset to FLT_MAX on teardown
	// so that the first body of the next level sets it.
	m_lowestSolidZ = std::min(m_lowestSolidZ, static_cast<float>(low.z()));
	return body;
}

void WorldManager::customNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
	const btDispatcherInfo& info)
{
	const WorldManager* world = s_worldManager;
	if (!world)
	{
		// Intended: crash: a manager made here had no skater or camera, whose places were read through null; without a
		// level every pair is tested.
		btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
		return;
	}
	const btVector3 skater = world->SkaterPoint();
	const btVector3 camera = world->CameraPoint();
	// Both bodies must touch the same column. One near the skater and the other near the camera do
	// not make a pair worth testing.
	const bool nearSkater = columnTouches(skater, pair.m_pProxy0) && columnTouches(skater, pair.m_pProxy1);
	const bool nearCamera = columnTouches(camera, pair.m_pProxy0) && columnTouches(camera, pair.m_pProxy1);
	if (nearSkater || nearCamera)
		btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Falls back from the skater's root node to the ghost object, and then to the origin.
btVector3 WorldManager::SkaterPoint() const
{
	if (m_skater)
		return toBullet(m_skater->GetRootSceneNode()->getAbsolutePosition());
	return m_ghostObject ? m_ghostObject->getWorldTransform().getOrigin() : btVector3(0, 0, 0);
}

btVector3 WorldManager::CameraPoint() const
{
	const zaz::scene::ICameraSceneNode* node = m_currentCamera ? m_currentCamera->GetCameraNode() : nullptr;
	// Without a camera node the skater's place is used, so both columns coincide and the near test
	// simply depends on the skater.
	return node ? toBullet(node->getAbsolutePosition()) : SkaterPoint();
}

// Switches each static body on or off by its distance. The camera argument is ignored in favour of
// m_currentCamera. The done flag makes further calls return at once until it is cleared elsewhere.
void WorldManager::UpdateCollision(zaz::scene::ICameraSceneNode*, float range, bool forceAll)
{
	if (m_bCollisionUpdateDone || !m_dynamicsWorld)
		return;
	m_bCollisionUpdateDone = true;
	const btVector3 skater = m_ghostObject ? m_ghostObject->getWorldTransform().getOrigin() : SkaterPoint();
	const btVector3 camera = CameraPoint();
	const bool valveSpent = (m_skater && m_skater->m_valveChallengeCompleted) ||
		World::GetInstance().m_gameType == World::GAME_TYPE_FREE_RIDE;
	// With a range of 1000 the boxes grow by 1500 sideways and 10000 vertically. A body spanning x
	// 2000 to 2100 is then on for a skater at x = 600, since its grown box starts at 500, and off
	// for one at x = 400.
	const btVector3 grow(range + CULL_MARGIN_XY, range + CULL_MARGIN_XY, CULL_MARGIN_Z);
	for (int area = 0; area < MAX_AREAS; ++area)
		for (int i = 0; i < m_staticObjectsNodeList[area].size(); ++i)
		{
			btRigidBody* body = m_staticObjectsNodeList[area][i];
			btBroadphaseProxy* proxy = body->getBroadphaseHandle();
			const auto* property = static_cast<const colObjectProperty*>(body->getUserPointer());
			// Comes before the forceAll test, so a spent valve object stays off even when
			// everything else is forced on.
			if (property && property->m_valveChallengeObj && valveSpent)
			{
				switchBody(body, false);
				// Collapsing the box onto the distant point also makes columnTouches fail for it,
				// since that reads these same two corners.
				proxy->m_aabbMin = proxy->m_aabbMax = s_spentValvePoint;
				continue;
			}
			bool on = true;
			if (!forceAll)
			{
				const btVector3 low = proxy->m_aabbMin - grow, high = proxy->m_aabbMax + grow;
				const bool skaterInside = TestPointAgainstAabb2(low, high, skater);
				const bool cameraInside = TestPointAgainstAabb2(low, high, camera);
				// The camera keeps bodies on only during a cutscene; otherwise the skater alone
				// decides.
				on = skaterInside || (cameraInside && m_isCutScenePlaying);
			}
			switchBody(body, on);
		}
	m_broadphase->resetPool(m_dispatcher);
}

// Frees everything from the users down to what they use, then nulls the pointers and empties the
// lists, so a second call finds nothing to free.
void WorldManager::DestroyCollisionWorld()
{
	if (m_dynamicsWorld)
	{
		// Objects leave the world while the broadphase and dispatcher still exist, because removal
		// destroys their proxies and cached pairs through both.
		if (m_ghostObject)
			m_dynamicsWorld->removeCollisionObject(m_ghostObject);
		// Runs backwards because Bullet fills the gap of a removed object with the last one; a
		// forward loop would skip objects.
		for (int i = m_dynamicsWorld->getNumCollisionObjects() - 1; i >= 0; --i)
			m_dynamicsWorld->removeCollisionObject(m_dynamicsWorld->getCollisionObjectArray()[i]);
	}
	delete m_ghostObject;
	m_ghostObject = nullptr;
	delete m_poShape;
	m_poShape = nullptr;
	// Shapes go before the index arrays they point to, and those before the storage that holds the
	// actual numbers.
	for (int i = 0; i < m_collisionShapes.size(); ++i)
		delete m_collisionShapes[i];
	m_collisionShapes.clear();
	for (int i = 0; i < m_indexVertexArrays.size(); ++i)
		delete m_indexVertexArrays[i];
	m_indexVertexArrays.clear();
	m_triangleStorage.clear();
	for (int area = 0; area < MAX_AREAS; ++area)
	{
		for (int i = 0; i < m_staticObjectsNodeList[area].size(); ++i)
		{
			btRigidBody* body = m_staticObjectsNodeList[area][i];
			// The property and motion state are reachable only through the body, so they are freed
			// first.
			delete static_cast<colObjectProperty*>(body->getUserPointer());
			delete body->getMotionState();
			delete body;
		}
		m_staticObjectsNodeList[area].clear();
	}
	m_lowestSolidZ = FLT_MAX;
	// The world's destructor still uses the broadphase, so it goes before the parts it was built
	// from.
	delete m_dynamicsWorld;
	m_dynamicsWorld = nullptr;
	delete m_constraintSolver;
	m_constraintSolver = nullptr;
	delete m_broadphase;
	m_broadphase = nullptr;
	delete m_dispatcher;
	m_dispatcher = nullptr;
	delete m_collisionConfiguration;
	m_collisionConfiguration = nullptr;
	// Goes after the broadphase, whose pair cache holds a pointer to it.
	delete m_btGhostPairCallback;
	m_btGhostPairCallback = nullptr;
}
