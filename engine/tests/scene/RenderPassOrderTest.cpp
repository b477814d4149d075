// Drawing a frame: pass order, light cap, solid and transparent ordering, current and next rendered node,
// frame statistics, culling modes against a reference, the deletion queue and registrations outside drawAll.
#include "SceneTestSupport.h"

#include "IMaterialRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
using scene::ESNRP_AUTOMATIC;
using scene::ESNRP_LIGHT;
using scene::ESNRP_SHADOW;
using scene::ESNRP_SKY_BOX;
using scene::ESNRP_SOLID;
using scene::ESNRP_TRANSPARENT;

class SolidRenderer : public video::IMaterialRenderer
{
public:
	u32 getVertexAttributeMask() const override { return 1; }
};

class TransparentRenderer : public video::IMaterialRenderer
{
public:
	// Nodes registered with ESNRP_AUTOMATIC are sorted by this answer of their material's
	// renderer.
	bool isTransparent() const override { return true; }
	u32 getVertexAttributeMask() const override { return 1; }
};

class RenderPasses : public ::testing::Test, protected SceneFixture
{
protected:
	//! A transparent material type; the solid type 0 gets an opaque renderer when the driver has none.
	video::E_MATERIAL_TYPE transparentType()
	{
		// Type numbers are handed out in order. Without an opaque renderer at 0, the transparent
		// one would take that number, and nodes with an untouched material would count as
		// transparent too.
		if (Driver->getMaterialRendererCount() == 0)
		{
			SolidRenderer* solid = new SolidRenderer();
			Driver->addMaterialRenderer(solid, "test solid");
			solid->drop();
		}
		TransparentRenderer* renderer = new TransparentRenderer();
		const s32 id = Driver->addMaterialRenderer(renderer, "test transparent");
		// The driver keeps its own reference, so the one from new is given back.
		renderer->drop();
		return video::E_MATERIAL_TYPE(id);
	}
	// Makes strings of the literals, so that a comparison with the log looks at the text and not
	// at pointers.
	std::vector<std::string> names(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }
};

TEST_F(RenderPasses, PassesAreDrawnInTheirOrder)
{
	clearFrameCounts(Driver, FileSystem);
	// With four lights and room for two, those at 5 and 20 are drawn and those at 50 and 90 are
	// left out. They are added out of order so that the result shows the sorting.
	Driver->MaxLights = 2;
	add("transparent", ESNRP_TRANSPARENT)->setPosition(core::vector3df(0, 0, 10));
	add("shadow", ESNRP_SHADOW);
	add("solid", ESNRP_SOLID);
	add("sky", ESNRP_SKY_BOX);
	add("light far", ESNRP_LIGHT)->setPosition(core::vector3df(0, 0, 50));
	add("light near", ESNRP_LIGHT)->setPosition(core::vector3df(0, 0, 5));
	add("light farthest", ESNRP_LIGHT)->setPosition(core::vector3df(0, 0, 90));
	add("light middle", ESNRP_LIGHT)->setPosition(core::vector3df(0, 0, 20));
	Smgr->addCameraSceneNode();
	// Positions set on nodes take effect with the update; the tests that set none draw without it.
	Smgr->update(0);
	Smgr->drawAll();
	EXPECT_EQ(Log.names, names({"light near", "light middle", "sky", "solid", "shadow", "transparent"}));
	EXPECT_EQ(Log.passes, (std::vector<scene::E_SCENE_NODE_RENDER_PASS>{ESNRP_LIGHT, ESNRP_LIGHT, ESNRP_SKY_BOX,
	                                                                     ESNRP_SOLID, ESNRP_SHADOW,
	                                                                     ESNRP_TRANSPARENT}));
	// Between frames no pass is current, which ESNRP_COUNT stands for.
	EXPECT_EQ(Smgr->getSceneNodeRenderPass(), scene::ESNRP_COUNT);
	// Camera, four lights, sky, solid, shadow, transparent, and the camera's refused second registration.
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("calls"), 10);
	// The one culled entry is the camera's refused registration; the two lights beyond the cap do
	// not count.
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("culled"), 1);
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("drawn"), 0) << "drawn nodes are not counted";
}

TEST_F(RenderPasses, SolidEntriesByLayerThenMaterialThenVertexCount)
{
	RecordingNode* low = add("layer 1");
	// Higher layers are drawn first, and both layers set here come before the nodes left at the
	// default.
	low->setRenderingLayer(1);
	RecordingNode* high = add("layer 5");
	high->setRenderingLayer(5);
	RecordingNode* many = add("many vertices");
	many->VertexCount = 100;
	RecordingNode* few = add("few vertices");
	few->VertexCount = 10;
	RecordingNode* bare = add("no material");
	// An entry without a material sorts ahead of those with one in the same layer. Between equal
	// materials the smaller vertex count wins, here 10 before 100.
	bare->UseMaterial = false;
	Smgr->drawAll();
	EXPECT_EQ(Log.names, names({"layer 5", "layer 1", "no material", "few vertices", "many vertices"}));
}

TEST_F(RenderPasses, TransparentEntriesFarToNearWithCameraOffset)
{
	const video::E_MATERIAL_TYPE type = transparentType();
	struct SCase
	{
		const char* name;
		f32 z;
		f32 offset;
	};
	// By its depth of 10 "pushed back" would come between "middle" and "near"; the offset of 2000
	// moves it ahead of "far" at 40.
	const SCase cases[] = {{"near", 5, 0}, {"far", 40, 0}, {"pushed back", 10, 2000}, {"middle", 20, 0}};
	for (const SCase& c : cases)
	{
		RecordingNode* node = add(c.name, ESNRP_AUTOMATIC);
		node->Material.MaterialType = type;
		node->setPosition(core::vector3df(0, 0, c.z));
		node->setCameraOffset(c.offset);
	}
	// The same automatic pass with an untouched material lands among the solid nodes and is
	// therefore drawn first.
	add("opaque automatic", ESNRP_AUTOMATIC);
	Smgr->update(0);
	Smgr->drawAll();
	EXPECT_EQ(Log.names, names({"opaque automatic", "pushed back", "far", "middle", "near"}));

	// The log grows from frame to frame, so the first frame's passes must go before the second is
	// checked.
	Log.clear();
	Smgr->setRegisterTransparentPassAsSolid(true);
	Smgr->drawAll();
	for (scene::E_SCENE_NODE_RENDER_PASS pass : Log.passes)
		EXPECT_EQ(pass, ESNRP_SOLID);
}

// Filled by noteCurrentAndNext, which is handed nothing but the node; the test empties it before
// its frame.
std::string Sequence;

// Runs while its node is being drawn, the time when the manager can name a current node. A dash
// stands for no next node.
void noteCurrentAndNext(RecordingNode* node)
{
	scene::ISceneManager* smgr = node->getSceneManager();
	scene::ISceneNode* next = smgr->getNextRenderedNode();
	EXPECT_EQ(smgr->getCurrentRenderedNode(), node);
	Sequence += std::string(node->getName()) + ">" + (next ? next->getName() : "-") + " ";
}

TEST_F(RenderPasses, CurrentAndNextRenderedNodeWithinEachPass)
{
	for (const char* name : {"a", "b", "c"})
	{
		RecordingNode* node = add(name);
		node->UseMaterial = false;
		node->OnRender = noteCurrentAndNext;
	}
	add("s", ESNRP_SHADOW)->OnRender = noteCurrentAndNext;
	Sequence.clear();
	Smgr->drawAll();
	// Entries without material are ordered by node address; each names the one drawn after it.
	ASSERT_EQ(Log.names.size(), 4u);
	// The order of a, b and c depends on where they were allocated, so the text is built from the
	// names as logged. Drawn as a, b, c, it reads "a>b b>c c>- s>- ": the last solid node names no
	// successor, although the shadow pass follows.
	const std::string expected = Log.names[0] + ">" + Log.names[1] + " " + Log.names[1] + ">" + Log.names[2] + " " +
	                             Log.names[2] + ">- s>- ";
	EXPECT_EQ(Sequence, expected);
	EXPECT_EQ(Smgr->getCurrentRenderedNode(), nullptr);
	EXPECT_EQ(Smgr->getNextRenderedNode(), nullptr);
}

TEST_F(RenderPasses, RegistrationsOutsideDrawAllKeepTheirNodesAlive)
{
	RecordingNode* node = new RecordingNode(nullptr, Smgr, "detached", &Log);
	EXPECT_TRUE(Smgr->registerNodeForRendering(node, nullptr, nullptr, ESNRP_SOLID));
	// Without a parent, and with this reference gone, the registration alone keeps the node alive
	// until it is drawn.
	node->drop();
	Smgr->drawAll();
	EXPECT_EQ(Log.names, names({"detached"}));

	// Left registered when the scene manager goes: released with it, never drawn.
	RecordingNode* late = new RecordingNode(nullptr, Smgr, "late", nullptr);
	Smgr->registerNodeForRendering(late, nullptr, nullptr, ESNRP_TRANSPARENT);
	late->drop();
}

TEST_F(RenderPasses, DeletionQueueRemovesAtTheEndOfTheFrame)
{
	RecordingNode* node = add("doomed");
	Smgr->addToDeletionQueue(node);
	Smgr->addToDeletionQueue(nullptr);
	// Being queued does not take the node out of the scene yet, and the search by name ignores
	// case.
	EXPECT_EQ(Smgr->getSceneNodeFromName("DOOMED"), node);
	Smgr->drawAll();
	EXPECT_EQ(Log.names, names({"doomed"}));
	EXPECT_EQ(Smgr->getSceneNodeFromName("doomed"), nullptr);
}

TEST_F(RenderPasses, InvalidPassesAndMissingDriverAreRefused)
{
	clearFrameCounts(Driver, FileSystem);
	RecordingNode* node = add("n");
	EXPECT_FALSE(Smgr->registerNodeForRendering(node, nullptr, nullptr, scene::ESNRP_COUNT));
	EXPECT_FALSE(Smgr->registerNodeForRendering(nullptr, nullptr, nullptr, ESNRP_SOLID));
	Smgr->drawAll();
	// Both refusals above count, though they came before drawAll. There is no camera here to add a
	// third.
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("culled"), 2);

	scene::CSceneManager* driverless = new scene::CSceneManager(nullptr, nullptr, nullptr);
	RecordingNode* orphan = new RecordingNode(driverless, driverless, "orphan", &Log);
	orphan->drop();
	// The frame drawn above logged "n"; the check below must see only what the manager without a
	// driver does.
	Log.clear();
	driverless->drawAll();
	EXPECT_TRUE(Log.names.empty());
	driverless->drop();
}

// ---- culling of a grid of nodes against an independently computed frustum

struct SGridCulling
{
	s32 culledBox = 0;
	// Includes the boxes counted in culledBox, so it is never the smaller of the two.
	s32 culledFrustum = 0;
};

//! The frustum of a camera at the origin looking down +Z, as plain half-space tests on corner points.
SGridCulling referenceCulling(const std::vector<core::aabbox3df>& boxes, f32 fovy, f32 aspect, f32 zNear, f32 zFar)
{
	// Half the height and width of the view at depth 1; both grow in proportion to the depth.
	const f32 ty = std::tan(fovy / 2), tx = ty * aspect;
	// The box starts at the eye and not at the near plane. With a field of view of 90 degrees,
	// aspect 1 and a far value of 60, it reaches from -60 to 60 sideways and from 0 to 60 in
	// depth.
	const core::aabbox3df frustumBox(-zFar * tx, -zFar * ty, 0, zFar * tx, zFar * ty, zFar);
	SGridCulling result;
	for (const core::aabbox3df& b : boxes)
	{
		const bool outsideBox = !b.intersectsWithBox(frustumBox);
		result.culledBox += outsideBox;
		core::vector3df corners[8];
		b.getEdges(corners);
		// A box is out when all eight corners lie beyond one and the same plane. Corners outside
		// different planes keep it in, even if the box misses the frustum.
		auto allOutside = [&](auto outside) {
			for (const core::vector3df& c : corners)
				if (!outside(c))
					return false;
			return true;
		};
		const bool outside = outsideBox || allOutside([&](const core::vector3df& p) { return p.Z < zNear; }) ||
		                     allOutside([&](const core::vector3df& p) { return p.Z > zFar; }) ||
		                     allOutside([&](const core::vector3df& p) { return p.X > p.Z * tx; }) ||
		                     allOutside([&](const core::vector3df& p) { return p.X < -p.Z * tx; }) ||
		                     allOutside([&](const core::vector3df& p) { return p.Y > p.Z * ty; }) ||
		                     allOutside([&](const core::vector3df& p) { return p.Y < -p.Z * ty; });
		result.culledFrustum += outside;
	}
	return result;
}

TEST_F(RenderPasses, GridCullingMatchesAnIndependentReference)
{
	clearFrameCounts(Driver, FileSystem);
	scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode();
	camera->setFarValue(60);
	std::vector<RecordingNode*> nodes;
	std::vector<core::aabbox3df> worldBoxes;
	for (s32 i = 0; i < 10; ++i)
		for (s32 k = 0; k < 10; ++k)
		{
			RecordingNode* node = add("cell");
			// The grid runs from -54 to 54 in x and from -15 to 66 in z, so it has cells behind
			// the camera, to both sides and past the far value of 60.
			node->setPosition(core::vector3df(f32(i * 12 - 54), f32(k % 3) * 4, f32(k * 9 - 15)));
			// The reference rests on the recording node's bounding box reaching 1 from its
			// position in every direction; change one and the other must follow.
			worldBoxes.push_back(core::aabbox3df(node->getPosition() - core::vector3df(1, 1, 1),
			                                     node->getPosition() + core::vector3df(1, 1, 1)));
			nodes.push_back(node);
		}
	Smgr->update(0);
	const SGridCulling reference =
	    referenceCulling(worldBoxes, camera->getFOV(), camera->getAspectRatio(), camera->getNearValue(), 60);
	// Equal counts could not tell box culling from frustum culling, and 100 would mean that
	// nothing is left to draw.
	ASSERT_GT(reference.culledFrustum, reference.culledBox);
	ASSERT_LT(reference.culledFrustum, 100);

	struct SModeCase
	{
		scene::E_CULLING_TYPE kind;
		s32 culled;
	};
	const SModeCase modes[] = {{scene::EAC_BOX, reference.culledBox},
	                           {scene::EAC_FRUSTUM_BOX, reference.culledFrustum},
	                           {scene::EAC_FRUSTUM_SPHERE, 0},
	                           {scene::EAC_OFF, 0}};
	for (const SModeCase& mode : modes)
	{
		SCOPED_TRACE(mode.kind);
		for (RecordingNode* node : nodes)
			node->setAutomaticCulling(mode.kind);
		Smgr->drawAll();
		// The extra one is the camera's refused second registration, as in the pass order test.
		EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("culled"), mode.culled + 1);
	}

	Smgr->disableCulling();
	// The loop above ended with culling off, so a mode that would cull is set again to show that
	// disableCulling overrides it.
	for (RecordingNode* node : nodes)
		node->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
	Smgr->drawAll();
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("culled"), 1);
	// A box passed with a mode is still tested, and this one begins at 100, past the far value.
	// Asked about a node, the manager now says no, even for the last cell at (54, 0, 66).
	EXPECT_TRUE(Smgr->isCulled(core::aabbox3df(0, 0, 100, 1, 1, 101), scene::EAC_FRUSTUM_BOX));
	EXPECT_FALSE(Smgr->isCulled(nodes.back()));
}

TEST_F(RenderPasses, UpdateFollowsTheEngineTimerOrAdvancesTheSceneClock)
{
	RecordingNode* node = add("animated");
	struct SClock : scene::ISceneNodeAnimator
	{
		void animateNode(scene::ISceneNode*, u32 timeMs) override { Last = timeMs; }
		ISceneNodeAnimator* createClone() override { return nullptr; }
		u32 Last = 0;
	};
	SClock* clock = new SClock();
	node->addAnimator(clock);
	// The node holds the animator from here on, which keeps the pointer valid for the reads below.
	clock->drop();
	Smgr->update(-123456.0f);
	// This value takes the time from the engine timer, which may stand anywhere, so the test
	// measures from it: two steps of 16 make start + 32.
	const u32 start = clock->Last;
	Smgr->update(16);
	Smgr->update(16);
	EXPECT_EQ(clock->Last, start + 32);
}
} // namespace
} // namespace test
} // namespace zaz
