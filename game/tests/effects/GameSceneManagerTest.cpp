// The game's scene manager: its pass order (sky box after the solid nodes), its registration statistics,
// the engine factory that makes it, and the managers it makes.
#include "SceneTestSupport.h"

#include "effects/CCustomSceneManager.h"
#include "effects/CCustomZazFactory.h"

#include "IBillboardSceneNode.h"
#include "IMaterialRenderer.h"

#include <gtest/gtest.h>

namespace
{
using namespace zaz;
using scene::E_SCENE_NODE_RENDER_PASS;
using test::RecordingNode;

// Claims to be transparent, so a material type registered with it should send a node added with
// the automatic pass to the transparent pass rather than the solid one.
class TransparentRenderer : public video::IMaterialRenderer
{
public:
	bool isTransparent() const override { return true; }
	u32 getVertexAttributeMask() const override { return 1; }
};

// Makes the manager through the engine factory instead of constructing it, so the tests cover the
// factory too. The static_cast checks nothing at run time; the factory test below confirms the
// real type. The caller owns the returned reference and must drop it.
scene::CSceneManager* gameManager(video::IVideoDriver* driver, io::IFileSystem* fileSystem)
{
	return static_cast<scene::CSceneManager*>(
	    CCustomZazFactory::instance().createSceneManager(driver, fileSystem, nullptr, nullptr));
}

class GameSceneManager : public ::testing::Test, protected test::SceneFixture
{
protected:
	// Hands the maker above to the fixture, so Smgr in these tests is the manager the factory
	// builds.
	GameSceneManager() : SceneFixture(gameManager) {}

	// Reads a statistic that drawAll publishes among the manager's parameters, so the value
	// describes the latest draw and not the registrations made since.
	s32 parameter(const char* name) { return Smgr->getParameters()->getAttributeAsInt(name); }
	std::vector<std::string> names(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }
};

TEST_F(GameSceneManager, TheFactoryIsRegisteredBeforeMainAndMakesGameManagers)
{
	EXPECT_EQ(CZazFactory::getInstance(), &customFactory);
	EXPECT_NE(dynamic_cast<CCustomSceneManager*>(Smgr), nullptr);
}

// The nodes are added in an order unlike the pass order, so the expected log can only come from
// the manager's sorting.
TEST_F(GameSceneManager, PassesAreDrawnCameraLightSolidSkyShadowTransparent)
{
	// With room for one light, the node at z = 5 is drawn and the one at z = 50 is left out,
	// though its registration still counts in the calls.
	Driver->MaxLights = 1;
	add("transparent", scene::ESNRP_TRANSPARENT)->setPosition(core::vector3df(0, 0, 10));
	add("shadow", scene::ESNRP_SHADOW);
	add("sky", scene::ESNRP_SKY_BOX);
	add("solid", scene::ESNRP_SOLID);
	add("light far", scene::ESNRP_LIGHT)->setPosition(core::vector3df(0, 0, 50));
	add("light near", scene::ESNRP_LIGHT)->setPosition(core::vector3df(0, 0, 5));
	add("camera", scene::ESNRP_CAMERA);
	Smgr->addCameraSceneNode();
	Smgr->update(0);
	Smgr->drawAll();
	EXPECT_EQ(Log.names, names({"camera", "light near", "solid", "sky", "shadow", "transparent"}));
	EXPECT_EQ(Log.passes, (std::vector<E_SCENE_NODE_RENDER_PASS>{scene::ESNRP_CAMERA, scene::ESNRP_LIGHT,
	                                                             scene::ESNRP_SOLID, scene::ESNRP_SKY_BOX,
	                                                             scene::ESNRP_SHADOW, scene::ESNRP_TRANSPARENT}));
	// After the draw the current pass goes back to ESNRP_COUNT, the value that stands for no pass
	// and is refused as a registration argument.
	EXPECT_EQ(Smgr->getSceneNodeRenderPass(), scene::ESNRP_COUNT);
	// Seven test nodes and the active camera, which is also in the tree: its second registration is refused.
	EXPECT_EQ(parameter("calls"), 9);
	// The camera's refused second registration is counted as culled; the far light, accepted but
	// not drawn, is not.
	EXPECT_EQ(parameter("culled"), 1);
	// Rendering the six logged nodes does not raise this counter.
	EXPECT_EQ(parameter("drawn"), 0);
}

// Draws the same three nodes twice. The automatic pass first puts the glass after the sky because
// its material type is transparent; the setting then moves it among the solids.
TEST_F(GameSceneManager, TransparentAsSolidSortsWithTheSolidsBeforeTheSky)
{
	TransparentRenderer* renderer = new TransparentRenderer();
	const s32 type = Driver->addMaterialRenderer(renderer, "test transparent");
	// The driver keeps its own reference to the renderer, so the one from new is given up here.
	renderer->drop();
	add("sky", scene::ESNRP_SKY_BOX);
	RecordingNode* glass = add("glass", scene::ESNRP_AUTOMATIC);
	glass->Material.MaterialType = video::E_MATERIAL_TYPE(type);
	// Layers order nodes within a pass, not across passes: layer 3 leaves the glass last in the
	// first draw and puts it before the wall in the second.
	glass->setRenderingLayer(3);
	add("wall", scene::ESNRP_AUTOMATIC)->UseMaterial = false;
	Smgr->drawAll();
	EXPECT_EQ(Log.names, names({"wall", "sky", "glass"}));

	Log.clear();
	Smgr->setRegisterTransparentPassAsSolid(true);
	Smgr->drawAll();
	// The higher layer goes first among the solids.
	EXPECT_EQ(Log.names, names({"glass", "wall", "sky"}));
}

TEST_F(GameSceneManager, LayerArgumentAndMaterialTiesOrderTheSolids)
{
	// The nodes differ in layer and vertex count alone. The 500 vertices of "own layer 4" would
	// put it last if the layer were not compared first; the others then follow as 10, 40, 90.
	struct SCase
	{
		const char* name;
		s32 ownLayer;
		s32 vertices;
	};
	// Equal materials on one layer: fewer vertices first; the higher layer before them all.
	const SCase cases[] = {{"many", 0, 90}, {"few", 0, 10}, {"own layer 4", 4, 500}, {"middle", 0, 40}};
	for (const SCase& c : cases)
	{
		RecordingNode* node = add(c.name);
		node->setRenderingLayer(c.ownLayer);
		node->VertexCount = c.vertices;
	}
	Smgr->drawAll();
	EXPECT_EQ(Log.names, names({"own layer 4", "few", "middle", "many"}));

	// An explicit layer, negative too, is taken as given; the largest value means the node's own.
	RecordingNode* a = new RecordingNode(nullptr, Smgr, "explicit -3", &Log);
	// Neither node has a parent, so drawing the tree does not register them and the two calls
	// below are their only registrations.
	RecordingNode* b = new RecordingNode(nullptr, Smgr, "own 2", &Log);
	b->setRenderingLayer(2);
	// If the node's own layer 9 were used, it would come before layer 2; the explicit -3 must win
	// and put it after.
	a->setRenderingLayer(9);
	Log.clear();
	Smgr->registerNodeForRendering(a, &a->Material, nullptr, scene::ESNRP_SOLID, nullptr, -3);
	Smgr->registerNodeForRendering(b, &b->Material, nullptr, scene::ESNRP_SOLID, nullptr, scene::NODE_OWN_LAYER);
	// With no parent to hold them, the nodes now live on through their pending registrations until
	// drawAll has rendered them.
	a->drop();
	b->drop();
	// Hiding the root keeps the four nodes of the first half from registering again and joining
	// the log.
	Smgr->getRootSceneNode()->setVisible(false);
	Smgr->drawAll();
	EXPECT_EQ(Log.names, names({"own 2", "explicit -3"}));
}

TEST_F(GameSceneManager, StatisticsCountEveryManagerAndRegistrationsBetweenDraws)
{
	// Shares the counters with Smgr but keeps its own list of registered nodes, which is why
	// "elsewhere" waits for the second manager's draw.
	scene::ISceneManager* second = Smgr->createNewSceneManager(false);
	RecordingNode* elsewhere = new RecordingNode(nullptr, second, "elsewhere", &Log);
	EXPECT_TRUE(second->registerNodeForRendering(elsewhere, nullptr, nullptr, scene::ESNRP_SOLID));
	// A pass of ESNRP_COUNT is refused, as is the null node in the next call. Both still count as
	// calls and as culled.
	EXPECT_FALSE(second->registerNodeForRendering(elsewhere, nullptr, nullptr, scene::ESNRP_COUNT));
	EXPECT_FALSE(Smgr->registerNodeForRendering(nullptr, nullptr, nullptr, scene::ESNRP_SOLID));
	elsewhere->drop();
	add("here");
	// The four calls are "elsewhere" twice, the null node and "here"; the two refusals make up the
	// culled count.
	Smgr->drawAll();
	// The counters are shared: the other manager's two calls count in this draw.
	EXPECT_EQ(parameter("calls"), 4);
	EXPECT_EQ(parameter("culled"), 2);
	EXPECT_EQ(Log.names, names({"here"}));

	second->drawAll();
	EXPECT_EQ(Log.names, names({"here", "elsewhere"}));
	// The first draw reset the shared counters, and "elsewhere" was registered before it, so
	// nothing is left to count here.
	EXPECT_EQ(second->getParameters()->getAttributeAsInt("calls"), 0);
	second->drop();
}

TEST_F(GameSceneManager, WithoutADriverNothingIsRegisteredDrawnOrPublished)
{
	scene::CSceneManager* driverless = gameManager(nullptr, nullptr);
	RecordingNode* orphan = new RecordingNode(driverless, driverless, "orphan", &Log);
	orphan->drop();
	// The 77 is a marker: had the draw published its statistics, even a count of zero would have
	// overwritten it.
	driverless->getParameters()->setAttribute("calls", 77);
	driverless->drawAll();
	EXPECT_FALSE(orphan->Registered);
	EXPECT_TRUE(Log.names.empty());
	EXPECT_EQ(driverless->getParameters()->getAttributeAsInt("calls"), 77);
	driverless->drop();
}

TEST_F(GameSceneManager, NewManagersAreGameManagersAndCanCloneTheScene)
{
	scene::ISceneNode* original = Smgr->addBillboardSceneNode();
	original->setName("original");
	// Set before the scene is copied, so the clone's X of 3 shows that the node's state is carried
	// over along with its name.
	original->setPosition(core::vector3df(3, 0, 0));
	scene::ISceneManager* empty = Smgr->createNewSceneManager(false);
	scene::ISceneManager* copy = Smgr->createNewSceneManager(true);
	EXPECT_NE(dynamic_cast<CCustomSceneManager*>(empty), nullptr);
	EXPECT_NE(dynamic_cast<CCustomSceneManager*>(copy), nullptr);
	// The new manager shares the mesh cache and the driver, but starts without the source's nodes
	// unless cloning is asked for.
	EXPECT_EQ(empty->getMeshCache(), Smgr->getMeshCache());
	EXPECT_EQ(empty->getVideoDriver(), Driver);
	EXPECT_EQ(empty->getSceneNodeFromName("original"), nullptr);
	scene::ISceneNode* cloned = copy->getSceneNodeFromName("original");
	ASSERT_NE(cloned, nullptr);
	// A cloned node must belong to the manager that holds it, not to the one it was copied from.
	EXPECT_EQ(cloned->getSceneManager(), copy);
	EXPECT_EQ(cloned->getPosition().X, 3.f);
	empty->drop();
	copy->drop();
}
} // namespace
