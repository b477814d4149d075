// Making nodes through the scene manager and its factories, lookups, the active camera, and the lifecycle
// of everything the scene manager made.
#include "CDefaultSceneNodeAnimatorFactory.h"
#include "CDefaultSceneNodeFactory.h"
#include "CEmptySceneNode.h"
#include "ICameraSceneNode.h"
#include "ILightSceneNode.h"
#include "IMeshSceneNode.h"
#include "SMesh.h"
#include "SceneTestSupport.h"
#include "../LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace zaz
{
namespace test
{
namespace
{
// GoogleTest builds a new fixture object for each test, so every test begins with its own scene
// manager and no nodes left from another.
class NodeCreation : public ::testing::Test, protected SceneFixture
{
};

TEST_F(NodeCreation, EveryDefaultTypeNameGivesItsNodeOrNull)
{
	scene::ISceneNode* parent = Smgr->addEmptySceneNode();
	struct SCase
	{
		const char* name;
		scene::ESCENE_NODE_TYPE built;
	};
	// Marks the names for which addSceneNode must return null. Text, water surface and shadow
	// volume are listed by the factory but not built from a name alone, and "Mesh" fails because
	// type names are case-sensitive.
	const scene::ESCENE_NODE_TYPE NONE = scene::ESNT_UNKNOWN;
	const SCase cases[] = {
	    {"cube", scene::ESNT_CUBE}, {"sphere", scene::ESNT_SPHERE},
	    {"text", NONE},          {"waterSurface", NONE},
	    {"terrain", scene::ESNT_TERRAIN}, {"skyBox", scene::ESNT_SKY_BOX},
	    {"shadowVolume", NONE},  {"octTree", scene::ESNT_OCT_TREE},
	    {"mesh", scene::ESNT_MESH}, {"light", scene::ESNT_LIGHT},
	    {"empty", scene::ESNT_EMPTY}, {"dummyTransformation", scene::ESNT_DUMMY_TRANSFORMATION},
	    {"camera", scene::ESNT_CAMERA}, {"billBoard", scene::ESNT_BILLBOARD},
	    {"animatedMesh", scene::ESNT_ANIMATED_MESH}, {"particleSystem", scene::ESNT_PARTICLE_SYSTEM},
	    {"cameraMaya", scene::ESNT_CAMERA}, {"cameraFPS", scene::ESNT_CAMERA},
	    {"Mesh", NONE},          {"", NONE},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		scene::ISceneNode* node = Smgr->addSceneNode(c.name, parent);
		if (c.built == NONE)
		{
			EXPECT_EQ(node, nullptr);
			continue;
		}
		ASSERT_NE(node, nullptr);
		// The three camera names share one type, so the type of a node does not tell which name
		// made it.
		EXPECT_EQ(node->getType(), c.built);
		EXPECT_EQ(node->getParent(), parent);
		EXPECT_EQ(node->getSceneManager(), Smgr);
	}
	EXPECT_EQ(Smgr->addSceneNode(nullptr), nullptr);
	// Cameras made by name also become the active one. The last to do so is the one from
	// "cameraFPS", and it sits under the given parent like the other nodes.
	EXPECT_EQ(Smgr->getActiveCamera()->getParent(), parent);
}

TEST_F(NodeCreation, ATerrainWhoseHeightMapDoesNotOpenIsRefusedNamingTheFile)
{
	// Has to exist before the call, since it collects the messages logged while it is alive.
	LogCapture log;
	EXPECT_EQ(Smgr->addTerrainSceneNode("no/such/heightmap.png"), nullptr);
	ASSERT_EQ(log.Lines.size(), 1u);
	EXPECT_EQ(log.Lines[0], "Could not load terrain, because file could not be opened.: no/such/heightmap.png");
	EXPECT_EQ(log.Levels[0], ELL_ERROR);
	// A refused terrain must not stay behind as a half-built child of the root.
	EXPECT_TRUE(Smgr->getRootSceneNode()->getChildren().empty());
}

TEST_F(NodeCreation, DefaultFactoryTable)
{
	scene::ISceneNodeFactory* factory = Smgr->getDefaultSceneNodeFactory();
	ASSERT_NE(factory, nullptr);
	EXPECT_EQ(factory->getCreatableSceneNodeTypeCount(), 18u);
	// Indices count from 0 in registration order, which is also the row order of the table in the
	// test above: cube is 0, mesh is 8, billBoard is 13 and cameraFPS is 17.
	EXPECT_EQ(factory->getCreateableSceneNodeType(8), scene::ESNT_MESH);
	// With 18 entries, 18 is the first index past the end. It gives the unknown type here and a
	// null name below, not a read outside the table.
	EXPECT_EQ(factory->getCreateableSceneNodeType(18), scene::ESNT_UNKNOWN);
	EXPECT_STREQ(factory->getCreateableSceneNodeTypeName(13), "billBoard");
	EXPECT_EQ(factory->getCreateableSceneNodeTypeName(18), nullptr);
	// This overload looks up by type and not by index: a type the factory does not list has no
	// name.
	EXPECT_EQ(factory->getCreateableSceneNodeTypeName(scene::ESNT_CAMERA_TARGET), nullptr);
	EXPECT_STREQ(Smgr->getSceneNodeTypeName(scene::ESNT_DUMMY_TRANSFORMATION), "dummyTransformation");
	EXPECT_EQ(Smgr->getSceneNodeFactory(1), nullptr);
}

TEST_F(NodeCreation, AnimatorFactoryNamesAndOrder)
{
	scene::ISceneNodeAnimatorFactory* factory = Smgr->getDefaultSceneNodeAnimatorFactory();
	ASSERT_NE(factory, nullptr);
	EXPECT_EQ(factory->getCreatableSceneNodeAnimatorTypeCount(), 9u);
	EXPECT_STREQ(factory->getCreateableSceneNodeAnimatorTypeName(scene::ESNAT_COLLISION_RESPONSE), "collisionResponse");
	EXPECT_EQ(factory->getCreateableSceneNodeAnimatorTypeName(scene::ESNAT_COUNT), nullptr);
	// Nine types occupy indices 0 to 8, so 9 is already out of range.
	EXPECT_EQ(factory->getCreateableSceneNodeAnimatorType(9), scene::ESNAT_UNKNOWN);
	scene::CDefaultSceneNodeAnimatorFactory* defaults = static_cast<scene::CDefaultSceneNodeAnimatorFactory*>(factory);
	EXPECT_EQ(defaults->getTypeFromName("rotation"), scene::ESNAT_ROTATION);
	EXPECT_EQ(defaults->getTypeFromName("Rotation"), scene::ESNAT_UNKNOWN);
	EXPECT_EQ(factory->createSceneNodeAnimator(scene::ESNAT_UNKNOWN, nullptr), nullptr);

	// A later animator factory is asked after the default one; a later node factory before it.
	struct SRenamingFactory : scene::CDefaultSceneNodeAnimatorFactory
	{
		SRenamingFactory() : CDefaultSceneNodeAnimatorFactory(nullptr, nullptr) {}
		// Answers for any type, even an unknown one, so the returned text reveals which factory
		// the manager asked.
		const c8* getCreateableSceneNodeAnimatorTypeName(scene::ESCENE_NODE_ANIMATOR_TYPE) const override
		{
			return "renamed";
		}
	};
	SRenamingFactory* later = new SRenamingFactory();
	Smgr->registerSceneNodeAnimatorFactory(later);
	later->drop();
	// The default factory knows the rotation type, so the later one is not reached. For the
	// unknown type the default has no name and the question passes on.
	EXPECT_STREQ(Smgr->getAnimatorTypeName(scene::ESNAT_ROTATION), "rotation");
	EXPECT_STREQ(Smgr->getAnimatorTypeName(scene::ESNAT_UNKNOWN), "renamed");

	struct SEmptyOnlyFactory : scene::CDefaultSceneNodeFactory
	{
		explicit SEmptyOnlyFactory(scene::ISceneManager* m) : CDefaultSceneNodeFactory(m) {}
		// Claims every type as well. The default factory could also name ESNT_MESH, so getting
		// "mine" back proves that the newer node factory was asked first.
		const c8* getCreateableSceneNodeTypeName(scene::ESCENE_NODE_TYPE) const override { return "mine"; }
	};
	SEmptyOnlyFactory* nodes = new SEmptyOnlyFactory(Smgr);
	Smgr->registerSceneNodeFactory(nodes);
	nodes->drop();
	EXPECT_STREQ(Smgr->getSceneNodeTypeName(scene::ESNT_MESH), "mine");
	// A null factory is ignored: the count stays at 2, the default factory and the one just added.
	// The animator factory above is kept in a separate list.
	Smgr->registerSceneNodeFactory(nullptr);
	EXPECT_EQ(Smgr->getRegisteredSceneNodeFactoryCount(), 2u);
}

TEST_F(NodeCreation, MeshNodesNeedAMeshUnlessAskedAndTakeEulerRadians)
{
	EXPECT_EQ(Smgr->addMeshSceneNode(nullptr), nullptr);
	EXPECT_EQ(Smgr->getRootSceneNode()->getChildren().getSize(), 0u);
	scene::SMesh* mesh = new scene::SMesh();
	// The rotation argument is in radians, unlike the degrees of the Rotation attribute. A quarter
	// turn about Z has a half angle of pi / 4, whose sine and cosine are both sqrt(0.5), so the
	// quaternion is (0, 0, s, s).
	scene::IMeshSceneNode* node =
	    Smgr->addMeshSceneNode(mesh, nullptr, 4, core::vector3df(0, 0, 0), core::vector3df(0, 0, 3.14159265f / 2));
	mesh->drop();
	ASSERT_NE(node, nullptr);
	const f32 s = std::sqrt(0.5f);
	EXPECT_TRUE(node->getRotation().equals(core::quaternion(0, 0, s, s), 1e-6f));
	EXPECT_EQ(node->getMesh(), mesh);
	// The one reference belongs to the parent; the pointer returned by addMeshSceneNode is
	// borrowed and must not be dropped by the caller.
	EXPECT_EQ(node->getReferenceCount(), 1);
}

TEST_F(NodeCreation, CamerasBecomeActiveAndReleaseThePreviousOne)
{
	scene::ICameraSceneNode* first = Smgr->addCameraSceneNode();
	// Keeps first alive past clear() so that its count can still be read afterwards.
	first->grab();
	// Three holders: the parent, the manager's active camera slot and this test. Making second
	// active gives up the slot's reference, which leaves 2.
	EXPECT_EQ(first->getReferenceCount(), 3);
	scene::ICameraSceneNode* second = Smgr->addCameraSceneNode();
	EXPECT_EQ(Smgr->getActiveCamera(), second);
	EXPECT_EQ(first->getReferenceCount(), 2);
	// Setting the camera that is already active must leave its count balanced at 2, one for the
	// parent and one for the slot.
	Smgr->setActiveCamera(second);
	EXPECT_EQ(second->getReferenceCount(), 2);
	// Clearing has to empty the active camera slot as well as the tree, or the slot would keep
	// second alive. For first only the test's reference remains.
	Smgr->clear();
	EXPECT_EQ(Smgr->getActiveCamera(), nullptr);
	EXPECT_EQ(first->getReferenceCount(), 1);
	first->drop();
}

TEST_F(NodeCreation, LookupsArePreOrderAndIgnoreCaseInNames)
{
	scene::ISceneNode* a = Smgr->addEmptySceneNode(nullptr, 1);
	scene::ISceneNode* a1 = Smgr->addEmptySceneNode(a, 2);
	// Shares id 2 with a1 on purpose. From the root a1 is met first, being below a, and b is found
	// only when the search starts at b.
	scene::ISceneNode* b = Smgr->addLightSceneNode(nullptr, core::vector3df(), video::SColorf(1, 1, 1), 10, 2);
	a1->setName("Wheel");
	EXPECT_EQ(Smgr->getSceneNodeFromId(2), a1);
	EXPECT_EQ(Smgr->getSceneNodeFromId(2, b), b);
	EXPECT_EQ(Smgr->getSceneNodeFromName("wHEEL"), a1);
	EXPECT_EQ(Smgr->getSceneNodeFromType(scene::ESNT_ANY), Smgr->getRootSceneNode());
	EXPECT_EQ(Smgr->getSceneNodeFromType(scene::ESNT_LIGHT), b);
	core::array<scene::ISceneNode*> empties;
	// Filled in advance to show that results are appended and the array is not cleared: b stays at
	// index 0, followed by a and a1 in pre-order.
	empties.push_back(b);
	Smgr->getSceneNodesFromType(scene::ESNT_EMPTY, empties);
	ASSERT_EQ(empties.size(), 3u);
	EXPECT_EQ(empties[1], a);
	EXPECT_EQ(empties[2], a1);
	EXPECT_EQ(Smgr->getSceneNodeFromName("none"), nullptr);
}

TEST_F(NodeCreation, RootAttributesRoundTripAndResetThePlacement)
{
	Smgr->setName("level");
	Smgr->setAmbientLight(video::SColorf(0.25f, 0.5f, 0.75f, 1));
	io::CAttributes attributes;
	Smgr->serializeAttributes(&attributes);
	EXPECT_STREQ(attributes.getAttributeName(0), "Name");

	scene::CSceneManager* other = static_cast<scene::CSceneManager*>(Smgr->createNewSceneManager());
	// The new manager shares the mesh cache, so meshes loaded through one are available to the
	// other.
	EXPECT_EQ(other->getMeshCache(), Smgr->getMeshCache());
	// Moved and hidden first, so the checks can show that reading the attributes puts the root
	// back at the origin and makes it visible.
	other->setPosition(core::vector3df(4, 4, 4));
	other->setVisible(false);
	other->deserializeAttributes(&attributes);
	EXPECT_STREQ(other->getName(), "level");
	EXPECT_FLOAT_EQ(other->getAmbientLight().G, 0.5f);
	EXPECT_EQ(other->getPosition(), core::vector3df(0, 0, 0));
	EXPECT_TRUE(other->isVisible());
	other->drop();
}

TEST(SceneManagerLifecycle, EverythingMadeIsReleasedWithTheManager)
{
	// Built by hand and not through the fixture, because the test has to destroy the manager
	// midway and then inspect what is left.
	io::IFileSystem* fs = io::createFileSystem();
	SceneNullDriver* driver = new SceneNullDriver(fs, 480, 320);
	scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, nullptr);
	scene::ISceneNode* kept = smgr->addEmptySceneNode();
	// The extra reference lets this node outlive the manager, so its state after the teardown can
	// be checked.
	kept->grab();
	smgr->addCameraSceneNode(kept);
	for (const char* name : {"mesh", "light", "empty", "dummyTransformation", "camera", "billBoard"})
		smgr->addSceneNode(name, kept);
	// Queued but never processed, as no frame is drawn: the manager's destruction must release the
	// queue's reference too.
	smgr->addToDeletionQueue(smgr->addEmptySceneNode());
	EXPECT_EQ(driver->getReferenceCount(), 4) << "the test's, the manager's, its collision manager's and its LMTS loader's";
	smgr->drop();
	// Back to the test's own reference, so the manager and its helpers have all let go of the
	// driver.
	EXPECT_EQ(driver->getReferenceCount(), 1);
	// A surviving node must be detached when its parent goes, or getParent would return a dangling
	// pointer.
	EXPECT_EQ(kept->getParent(), nullptr);
	EXPECT_EQ(kept->getReferenceCount(), 1);
	kept->drop();
	driver->drop();
	fs->drop();
}
} // namespace
} // namespace test
} // namespace zaz
