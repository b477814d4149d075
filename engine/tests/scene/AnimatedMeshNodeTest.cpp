// Animated mesh nodes: frames from the clock, MD2 animations, drawing by material pass, debug overlays,
// shadow attachment, copies, and how the scene manager and the factories make them.
#include "../LogCapture.h"
#include "CAttributes.h"
#include "IMeshCache.h"
#include "AnimatedMeshNodeSupport.h"
#include "CAnimatedMeshMD2.h"
#include "CAnimatedMeshSceneNode.h"
#include "CMD2MeshFileLoader.h"
#include "CShadowVolumeSceneNode.h"
#include "ICameraSceneNode.h"
#include "ISceneNodeFactory.h"
#include "ModelFileSupport.h"
#include "fixtures/MD2FileWriter.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
using scene::CAnimatedMeshSceneNode;

// Checks animated mesh nodes against numbers worked out by hand, on a frozen engine clock so that
// the expected frames follow from the times a test sets and passes in. The frame tests build a
// node, set the clock before the call that starts playback, then hand OnAnimate a later time and
// read the frame back. The drawing tests share a fixture that puts a scene manager on a recording
// driver, draws one frame and compares the recorded calls, materials and world matrices. Meshes,
// nodes and callbacks are reference counted, so a test drops its own reference once another owner
// holds the object, or when it is finished with it.
class CountingCallback : public scene::IAnimationEndCallBack
{
public:
	void animationEnded(scene::IAnimatedMeshSceneNode*) override { ++Calls; }
	int Calls = 0;
};

//! How a node is set up before its frame is read: the range (none keeps the whole mesh), speed and loop.
struct FrameCase
{
	const char* name;
	// When false, begin and end are ignored and playback is timed from the node's construction
	// instead of from setFrameLoop.
	bool setRange;
	// Passed to setFrameLoop as they stand, so a row may give them reversed or outside the mesh;
	// the node has to order and clamp them.
	s32 begin, end;
	// Frames a second; a negative value plays from the end of the range down, and zero holds the
	// start frame.
	f32 fps;
	bool loop;
	// Milliseconds from the start of playback to the step, not an absolute clock time.
	u32 elapsed;
	f32 frame;
	// Calls counted after two steps to the same time: 2 where a run without looping has passed its
	// end, otherwise 0.
	int callbacksAfterTwoSteps;
};

// A 20-frame mesh (frames 0 to 19); expected frames worked out by hand from the speed and the elapsed time.
const FrameCase FRAME_CASES[] = {
    {"whole mesh from construction at 25 fps", false, 0, 0, 25, true, 400, 10.0f, 0},
    {"whole mesh wraps after 760 ms", false, 0, 0, 25, true, 1000, 6.0f, 0},
    {"ten-frame loop is 400 ms long", true, 5, 15, 25, true, 1000, 10.0f, 0},
    {"reversed range is put in order", true, 15, 5, 25, true, 1000, 10.0f, 0},
    {"negative begin starts at frame 0", true, -3, 2, 25, true, 40, 1.0f, 0},
    {"end beyond the mesh is its last frame", true, 10, 99, 25, false, 4000, 19.0f, 2},
    {"once, midway", true, 5, 15, 25, false, 200, 10.0f, 0},
    {"once, past the end stops and calls back each step", true, 5, 15, 25, false, 1000, 15.0f, 2},
    {"backwards loop counts down from the end", true, 5, 15, -25, true, 100, 12.5f, 0},
    {"backwards loop wraps", true, 5, 15, -25, true, 500, 12.5f, 0},
    {"backwards once, midway", true, 5, 15, -25, false, 100, 12.5f, 0},
    {"backwards once, past the start", true, 5, 15, -25, false, 500, 5.0f, 2},
    {"loop shorter than a millisecond stays on its first frame", true, 5, 6, 25000, true, 7, 5.0f, 0},
    {"zero speed stays on the start frame", true, 5, 15, 0, true, 700, 5.0f, 0},
};

class FrameTiming : public ::testing::TestWithParam<FrameCase>
{
};

// The expected frame is the start plus elapsed time times speed, wrapped or clamped to the range.
// For the ten-frame loop from 5 to 15, 25 frames a second is 0.025 a millisecond, so one round
// takes 400 ms; 1000 ms leaves 200 ms over, which is 5 frames, giving frame 10.
TEST_P(FrameTiming, FrameFollowsTheClock)
{
	const FrameCase& c = GetParam();
	FrozenClock clock;
	scene::SAnimatedMesh* mesh = makeKeyframeMesh(20);
	CAnimatedMeshSceneNode* node = new CAnimatedMeshSceneNode(mesh, -1);
	CountingCallback* callback = new CountingCallback();
	node->setAnimationEndCallback(callback);
	node->setLoopMode(c.loop);
	node->setAnimationSpeed(c.fps);
	// The clock moves on before the range is set, so a range that failed to restart playback would
	// be timed from 1000 and miss the expected frame.
	clock.set(3000);
	if (c.setRange)
		node->setFrameLoop(c.begin, c.end);
	// Playback starts at 3000 when setFrameLoop restarts it, and at 1000, the time FrozenClock
	// sets, when the node runs on from its construction.
	const u32 base = c.setRange ? 3000 : 1000;
	node->OnAnimate(base + c.elapsed);
	EXPECT_NEAR(node->getFrameNr(), c.frame, 1e-3f);
	// Repeating the same time shows that a finished run calls back on every step, not just on the
	// one that first reaches the end.
	node->OnAnimate(base + c.elapsed);
	EXPECT_EQ(callback->Calls, c.callbacksAfterTwoSteps);
	node->drop();
	callback->drop();
	mesh->drop();
}

// Test names may hold only letters, digits and underscores, so every other character of the row's
// description becomes an underscore. Two rows that differ only in such characters would end up
// with the same name, which googletest rejects.
INSTANTIATE_TEST_SUITE_P(Table, FrameTiming, ::testing::ValuesIn(FRAME_CASES),
                         [](const ::testing::TestParamInfo<FrameCase>& info) {
	                         std::string name = info.param.name;
	                         for (char& ch : name)
		                         if (!std::isalnum(static_cast<unsigned char>(ch)))
			                         ch = '_';
	                         return name;
                         });

// Follows one node through several changes in a row, so each expectation depends on the range,
// speed and clock left by the lines before it.
TEST(AnimatedMeshFrames, RangeAndFramesAfterSettingThem)
{
	FrozenClock clock;
	scene::SAnimatedMesh* mesh = makeKeyframeMesh(20);
	CAnimatedMeshSceneNode* node = new CAnimatedMeshSceneNode(mesh, -1);
	EXPECT_EQ(node->getStartFrame(), 0);
	EXPECT_EQ(node->getEndFrame(), 19);
	EXPECT_TRUE(node->setFrameLoop(15, 5));
	EXPECT_EQ(node->getStartFrame(), 5);
	EXPECT_EQ(node->getEndFrame(), 15);
	// A jump is clamped into the range and goes on from there.
	clock.set(2000);
	node->setCurrentFrame(30.0f);
	EXPECT_EQ(node->getFrameNr(), 15.0f);
	node->setCurrentFrame(8.0f);
	// The jump to frame 8 was made at 2000, so 40 ms at 25 frames a second adds one frame and
	// gives 9.
	node->OnAnimate(2040);
	EXPECT_NEAR(node->getFrameNr(), 9.0f, 1e-4f);
	// Backwards, a new range plays from its end down.
	node->setAnimationSpeed(-25.0f);
	node->setLoopMode(false);
	// The speed must already be negative here, since the restart then begins at frame 12; 40 ms
	// later one frame has been counted down, giving 11.
	node->setFrameLoop(2, 12);
	node->OnAnimate(2040);
	EXPECT_NEAR(node->getFrameNr(), 11.0f, 1e-4f);
	node->drop();
	mesh->drop();
}

// The last frame is the frame count less one, so an empty mesh gives -1 for both ends of the
// range, and stepping the clock must not move the frame off it.
TEST(AnimatedMeshFrames, AMeshWithoutFramesStaysAtMinusOneAndDrawsNothing)
{
	FrozenClock clock;
	SceneFixture scene;
	scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh();
	scene::IAnimatedMeshSceneNode* node = scene.Smgr->addAnimatedMeshSceneNode(mesh);
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->getStartFrame(), -1);
	EXPECT_EQ(node->getEndFrame(), -1);
	node->OnAnimate(5000);
	EXPECT_EQ(node->getFrameNr(), -1.0f);
	node->render(nullptr);
	node->remove();
	mesh->drop();
}

//! An animated mesh that has frames but gives no mesh for any of them.
class EmptyFrames : public scene::IAnimatedMesh
{
public:
	u32 getMeshBufferCount() const override { return 0; }
	scene::IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
	scene::IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}
	// Three frames give a valid range of 0 to 2, so the node's clock runs normally although
	// getMesh returns null for each of them.
	u32 getFrameCount() const override { return 3; }
	scene::IMesh* getMesh(s32, s32, s32, s32) override { return nullptr; }
	core::aabbox3df Box;
};

// With no frame mesh to read materials from, the node keeps the two it copied from the first mesh.
// The frame still advances, and render has to cope with the null mesh.
TEST(AnimatedMeshFrames, AMeshGivingNoFrameMeshKeepsTheMaterialsAndDrawsNothing)
{
	FrozenClock clock;
	SceneFixture scene;
	scene::SAnimatedMesh* first = makeKeyframeMesh(2, {video::EMT_SOLID, video::EMT_TRANSPARENT_ADD_COLOR});
	scene::IAnimatedMeshSceneNode* node = scene.Smgr->addAnimatedMeshSceneNode(first);
	first->drop();
	EmptyFrames* empty = new EmptyFrames();
	node->setMesh(empty);
	empty->drop();
	EXPECT_EQ(node->getMaterialCount(), 2u);
	EXPECT_EQ(node->getEndFrame(), 2);
	node->OnAnimate(1040);
	EXPECT_NEAR(node->getFrameNr(), 1.0f, 1e-4f);
	node->render(nullptr);
}

TEST(AnimatedMeshFrames, MD2AnimationsSetRangeAndSpeedAndRefuseUnknownOnes)
{
	FrozenClock clock;
	LogCapture log;
	fixtures::MD2Model model;
	model.skinWidth = 4;
	model.skinHeight = 4;
	model.texcoords = {{{0, 0}}, {{1, 3}}, {{3, 3}}};
	model.triangles = {{{{0, 1, 2}}, {{0, 1, 2}}}};
	// Run uses key frames 40 to 45, so the model needs at least 46 of them; with fewer, the range
	// checked below could not be reached.
	for (int k = 0; k < 50; ++k)
	{
		fixtures::MD2Model::Frame frame;
		frame.name = "stand";
		frame.vertices = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}};
		model.frames.push_back(frame);
	}
	scene::CMD2MeshFileLoader loader;
	scene::IAnimatedMesh* mesh = loadWith(loader, fixtures::writeMD2(model), "model.md2");
	ASSERT_NE(mesh, nullptr);
	CAnimatedMeshSceneNode* node = new CAnimatedMeshSceneNode(mesh, -1);
	// Run: key frames 40 to 45 at 10 key frames a second, in quarter frames.
	ASSERT_TRUE(node->setMD2Animation(scene::EMAT_RUN));
	// Each key frame spans four quarter frames: the start is 40 * 4 = 160, and the end is 45 * 4 +
	// 3 = 183, the last quarter of key frame 45.
	EXPECT_EQ(node->getStartFrame(), 160);
	EXPECT_EQ(node->getEndFrame(), 183);
	// Ten key frames a second are 40 quarter frames a second, so 100 ms after the start the frame
	// has moved on by 4, from 160 to 164.
	node->OnAnimate(1000 + 100);
	EXPECT_NEAR(node->getFrameNr(), 164.0f, 1e-3f);
	// A type beyond the table and a name the mesh lacks change nothing.
	EXPECT_FALSE(node->setMD2Animation(scene::EMAT_COUNT));
	EXPECT_FALSE(node->setMD2Animation(static_cast<scene::EMD2_ANIMATION_TYPE>(-1)));
	EXPECT_FALSE(node->setMD2Animation("no such animation"));
	EXPECT_EQ(node->getStartFrame(), 160);
	EXPECT_EQ(node->getEndFrame(), 183);
	node->drop();
	mesh->drop();

	// A keyframe mesh that is not an MD2 mesh has no such animations, so even a type from the
	// table is refused.
	scene::SAnimatedMesh* other = makeKeyframeMesh(4);
	CAnimatedMeshSceneNode* plain = new CAnimatedMeshSceneNode(other, -1);
	EXPECT_FALSE(plain->setMD2Animation(scene::EMAT_STAND));
	plain->drop();
	other->drop();
}

//! A scene on the recording driver with a camera looking at the origin from -Z.
class AnimatedMeshDrawing : public ::testing::Test
{
protected:
	AnimatedMeshDrawing()
	    : FileSystem(io::createFileSystem()), Driver(new PassRecordingDriver(FileSystem)),
	      Smgr(new scene::CSceneManager(Driver, FileSystem, nullptr))
	{
		Smgr->addCameraSceneNode(nullptr, core::vector3df(1, 0, -10), core::vector3df(1, 0, 0));
	}
	// Releases in the reverse order of creation, so the scene manager goes before the driver and
	// file system it was given. Clock is destroyed after this body has run, so time stays frozen
	// throughout.
	~AnimatedMeshDrawing() override
	{
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}
	// The node returned belongs to the scene, so callers must not drop it. Its mesh has frames 0
	// to 2, with one buffer for each material type, in the order given.
	scene::IAnimatedMeshSceneNode* addNode(std::initializer_list<video::E_MATERIAL_TYPE> types)
	{
		scene::SAnimatedMesh* mesh = makeKeyframeMesh(3, types);
		scene::IAnimatedMeshSceneNode* node = Smgr->addAnimatedMeshSceneNode(mesh);
		mesh->drop();
		return node;
	}
	// Looks in frame 0 only, which is enough because makeKeyframeMesh uses the same mesh for every
	// frame; the pointer therefore matches whichever frame was drawn.
	const scene::IMeshBuffer* buffer(scene::IAnimatedMeshSceneNode* node, u32 i)
	{
		return node->getMesh()->getMesh(0)->getMeshBuffer(i);
	}
	void drawFrame()
	{
		// Clears the record first, so that the calls a test counts come from this frame alone.
		Driver->clear();
		Smgr->update(0.0f);
		Smgr->drawAll();
	}

	// Declared first because members are built in this order: the clock has to stand still before
	// any node reads its start time. The next three also depend on their order, as each is handed
	// the ones before it.
	FrozenClock Clock;
	io::IFileSystem* FileSystem;
	PassRecordingDriver* Driver;
	scene::CSceneManager* Smgr;
};

// The solid buffer is drawn first although it is second in the mesh, because the solid pass runs
// before the transparent one. Once both materials are transparent they share a pass and keep the
// mesh's order.
TEST_F(AnimatedMeshDrawing, MixedMaterialsAreDrawnInTwoPassesEachWithItsBuffers)
{
	scene::IAnimatedMeshSceneNode* node = addNode({video::EMT_TRANSPARENT_ALPHA_CHANNEL, video::EMT_SOLID});
	ASSERT_EQ(node->getMaterialCount(), 2u);
	drawFrame();
	ASSERT_EQ(Driver->Calls.size(), 2u);
	EXPECT_EQ(Driver->Calls[0].buffer, buffer(node, 1));
	EXPECT_EQ(Driver->Calls[0].material, video::EMT_SOLID);
	EXPECT_EQ(Driver->Calls[1].buffer, buffer(node, 0));
	EXPECT_EQ(Driver->Calls[1].material, video::EMT_TRANSPARENT_ALPHA_CHANNEL);

	// The node draws its own copies of the materials, not the mesh's.
	node->getMaterial(1)->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	drawFrame();
	ASSERT_EQ(Driver->Calls.size(), 2u);
	EXPECT_EQ(Driver->Calls[0].material, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	EXPECT_EQ(Driver->Calls[1].material, video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(buffer(node, 1)->getMaterial().MaterialType, video::EMT_SOLID);
}

// Bit 0x10 makes the solid pass draw both buffers with the additive material, whatever their own.
// Buffer 1 is then drawn again in the transparent pass, which makes three calls for two buffers.
TEST_F(AnimatedMeshDrawing, HalfTransparentDebugViewDrawsEveryBufferInTheFirstPassOnly)
{
	scene::IAnimatedMeshSceneNode* node = addNode({video::EMT_SOLID, video::EMT_TRANSPARENT_ALPHA_CHANNEL});
	node->setDebugDataVisible(0x10);
	drawFrame();
	ASSERT_EQ(Driver->Calls.size(), 3u);
	EXPECT_EQ(Driver->Calls[0].buffer, buffer(node, 0));
	EXPECT_EQ(Driver->Calls[0].material, video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(Driver->Calls[1].buffer, buffer(node, 1));
	EXPECT_EQ(Driver->Calls[1].material, video::EMT_TRANSPARENT_ADD_COLOR);
	// The transparent pass then draws its buffer as usual.
	EXPECT_EQ(Driver->Calls[2].buffer, buffer(node, 1));
	EXPECT_EQ(Driver->Calls[2].material, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
}

TEST_F(AnimatedMeshDrawing, DebugBitsDrawBoxesAndWireOnceAFrameAfterTheBuffers)
{
	scene::IAnimatedMeshSceneNode* node = addNode({video::EMT_SOLID, video::EMT_SOLID});
	node->setDebugDataVisible(0x01 | 0x20 | 0x08);
	drawFrame();
	// The first two buffers are the normal drawing. Of the three boxes, one is the node's for 0x01
	// and two are the buffers' for 0x20; the last two buffers are the wire overlay for 0x08.
	EXPECT_EQ(Driver->kinds(),
	          (std::vector<std::string>{"buffer", "buffer", "box", "box", "box", "buffer", "buffer"}));
	// The recording driver keeps only the last material set, so this inspects the wire overlay,
	// which is drawn last.
	EXPECT_TRUE(Driver->Material.getFlag(video::EMF_WIREFRAME));
	EXPECT_FALSE(Driver->Material.getFlag(video::EMF_LIGHTING));
}

TEST_F(AnimatedMeshDrawing, NormalArrowsPointAlongTheNormalsEvenStraightDown)
{
	// A normal pointing straight down is the awkward case: it is exactly opposite the arrow
	// model's +Y, so the cross product of the two is zero and gives no axis to turn about. The
	// second vertex covers an ordinary sideways turn.
	auto* down = new scene::CMeshBuffer<video::S3DVertex>();
	down->Vertices.push_back(video::S3DVertex(core::vector3df(2, 0, 0), core::vector3df(0, -1, 0),
	                                          video::SColor(0xFFFFFFFF), {0, 0}));
	down->Vertices.push_back(video::S3DVertex(core::vector3df(0, 3, 0), core::vector3df(1, 0, 0),
	                                          video::SColor(0xFFFFFFFF), {0, 0}));
	down->recalculateBoundingBox();
	scene::SMesh* frame = new scene::SMesh();
	frame->addMeshBuffer(down);
	down->drop();
	scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh(frame);
	frame->drop();
	scene::IAnimatedMeshSceneNode* node =
	    Smgr->addAnimatedMeshSceneNode(mesh, nullptr, -1, core::vector3df(0, 0, 5));
	mesh->drop();
	// Culling is off so that drawing does not hinge on bounding boxes; the frame mesh's own box is
	// not recalculated here.
	node->setAutomaticCulling(scene::EAC_OFF);
	node->setDebugDataVisible(0x02);
	drawFrame();
	std::vector<core::matrix4> arrows;
	// Whatever buffer is not the node's own must belong to an arrow, so the world matrix recorded
	// with it is that arrow's placement.
	for (const SDrawCall& call : Driver->Calls)
		if (call.what == "buffer" && call.buffer != node->getMesh()->getMesh(0)->getMeshBuffer(0))
			arrows.push_back(call.world);
	ASSERT_FALSE(arrows.empty());
	ASSERT_EQ(arrows.size() % 2, 0u);
	// The arrow model points along +Y from its origin: each arrow's base sits on its vertex (moved with the
	// node) and its tip one unit along the vertex normal.
	const struct
	{
		core::vector3df base, tip;
	} expected[] = {{{2, 0, 5}, {2, -1, 5}}, {{0, 3, 5}, {1, 3, 5}}};
	// An arrow model may consist of several buffers, each recorded as a call. Four calls, for
	// example, make two per vertex, so the arrows start at indices 0 and 2.
	const u32 perVertex = u32(arrows.size() / 2);
	for (u32 v = 0; v < 2; ++v)
	{
		core::vector3df base(0, 0, 0), tip(0, 1, 0);
		arrows[v * perVertex].transformVect(base);
		arrows[v * perVertex].transformVect(tip);
		EXPECT_NEAR(base.X, expected[v].base.X, 1e-5f);
		EXPECT_NEAR(base.Y, expected[v].base.Y, 1e-5f);
		EXPECT_NEAR(base.Z, expected[v].base.Z, 1e-5f);
		EXPECT_NEAR(tip.X, expected[v].tip.X, 1e-5f);
		EXPECT_NEAR(tip.Y, expected[v].tip.Y, 1e-5f);
		EXPECT_NEAR(tip.Z, expected[v].tip.Z, 1e-5f);
	}
}

// A driver without a stencil buffer refuses quietly, while a second shadow on the same node is
// refused with a log line. The checks on the log depend on this order.
TEST_F(AnimatedMeshDrawing, OneShadowPerNodeOnlyWhereTheDriverHasAStencilBuffer)
{
	LogCapture log;
	scene::IAnimatedMeshSceneNode* node = addNode({video::EMT_SOLID});
	Driver->Stencil = false;
	EXPECT_EQ(node->addShadowVolumeSceneNode(), nullptr);
	EXPECT_TRUE(log.Lines.empty());
	Driver->Stencil = true;
	scene::IShadowVolumeSceneNode* shadow = node->addShadowVolumeSceneNode();
	ASSERT_NE(shadow, nullptr);
	EXPECT_EQ(shadow->getParent(), node);
	EXPECT_EQ(shadow->getType(), scene::ESNT_SHADOW_VOLUME);
	EXPECT_EQ(node->addShadowVolumeSceneNode(), nullptr);
	ASSERT_EQ(log.Lines.size(), 1u);
	EXPECT_EQ(log.Lines[0], "This node already has a shadow.");
	// Removing the shadow takes it out of the scene and makes room for a new one.
	EXPECT_TRUE(node->removeChild(shadow));
	EXPECT_TRUE(node->getChildren().empty());
	EXPECT_NE(node->addShadowVolumeSceneNode(), nullptr);
}

TEST_F(AnimatedMeshDrawing, ACopyHasItsOwnShadowAndKeepsTheCallbackAlive)
{
	scene::IAnimatedMeshSceneNode* node = addNode({video::EMT_SOLID});
	node->setFrameLoop(1, 2);
	node->setLoopMode(false);
	CountingCallback* callback = new CountingCallback();
	node->setAnimationEndCallback(callback);
	// From here the callback lives only through the nodes that hold it, so reading its count after
	// the source is removed depends on the copy having taken its own reference.
	callback->drop();
	scene::IShadowVolumeSceneNode* shadow = node->addShadowVolumeSceneNode(nullptr, 7, false, 50.0f);
	ASSERT_NE(shadow, nullptr);

	scene::IAnimatedMeshSceneNode* copy = static_cast<scene::IAnimatedMeshSceneNode*>(node->clone());
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getStartFrame(), 1);
	EXPECT_EQ(copy->getEndFrame(), 2);
	// Exactly one child shows that the shadow was copied once, not both as a child and as the
	// node's shadow.
	ASSERT_EQ(copy->getChildren().getSize(), 1u);
	scene::ISceneNode* copyShadow = *copy->getChildren().begin();
	EXPECT_NE(copyShadow, shadow);
	EXPECT_EQ(copyShadow->getType(), scene::ESNT_SHADOW_VOLUME);
	EXPECT_EQ(copyShadow->getID(), 7);
	EXPECT_FALSE(static_cast<scene::CShadowVolumeSceneNode*>(copyShadow)->isZFailMethod());

	// The source goes away; the copy still animates past its end into the callback and draws its shadow.
	node->remove();
	// The scene must take the copy before the test drops its reference, or the copy would be
	// destroyed at once.
	Smgr->getRootSceneNode()->addChild(copy);
	copy->drop();
	// A time far beyond the range of frames 1 to 2 ends the run in a single step, hence the one
	// call expected.
	copy->OnAnimate(1000000);
	EXPECT_EQ(callback->Calls, 1);
	drawFrame();
	copy->remove();
}

TEST_F(AnimatedMeshDrawing, RenderFromIdentityIgnoresThePlacementAndInvisibleNodesStillCount)
{
	scene::IAnimatedMeshSceneNode* node = addNode({video::EMT_SOLID});
	node->setPosition(core::vector3df(1, 0, 2));
	node->setAutomaticCulling(scene::EAC_OFF);
	drawFrame();
	ASSERT_EQ(Driver->Calls.size(), 1u);
	EXPECT_TRUE(Driver->Calls[0].world.getTranslation().equals(core::vector3df(1, 0, 2)));
	node->setRenderFromIdentity(true);
	drawFrame();
	ASSERT_EQ(Driver->Calls.size(), 1u);
	EXPECT_TRUE(Driver->Calls[0].world.isIdentity());
	// The buffer's debug box still marks where the node stands.
	node->setDebugDataVisible(0x20);
	drawFrame();
	ASSERT_EQ(Driver->kinds(), (std::vector<std::string>{"buffer", "box"}));
	EXPECT_TRUE(Driver->Calls[0].world.isIdentity());
	EXPECT_TRUE(Driver->Calls[1].world.getTranslation().equals(core::vector3df(1, 0, 2)));
	node->setDebugDataVisible(0);

	// Hidden, the node draws nothing but its frame still follows the clock.
	node->setVisible(false);
	node->setFrameLoop(0, 2);
	Clock.set(2000);
	// Restarts frame 0 at clock time 2000, the base for the step to 2040 below.
	node->setCurrentFrame(0.0f);
	drawFrame();
	EXPECT_TRUE(Driver->Calls.empty());
	node->OnAnimate(2040);
	// No speed was set in this test, so one frame in 40 ms also confirms the default of 25 frames
	// a second.
	EXPECT_NEAR(node->getFrameNr(), 1.0f, 1e-4f);
}

// Writes one node's settings, reads them into a second node on the same mesh, and then checks by
// playing that speed and looping took effect.
TEST_F(AnimatedMeshDrawing, AttributesRoundTripAndTheSameMeshNameKeepsTheMaterials)
{
	scene::IAnimatedMeshSceneNode* node = addNode({video::EMT_SOLID});
	// The node holds only a mesh pointer; the cache entry supplies the name written as the Mesh
	// attribute.
	Smgr->getMeshCache()->addMesh("walker.md2", node->getMesh());
	node->setLoopMode(false);
	node->setReadOnlyMaterials(true);
	node->setAnimationSpeed(12.0f);
	io::CAttributes attributes;
	node->serializeAttributes(&attributes);
	EXPECT_EQ(std::string(attributes.getAttributeAsString("Mesh").c_str()), "walker.md2");
	// Despite its name the attribute holds frames a millisecond: 12 a second is stored as 0.012.
	EXPECT_NEAR(attributes.getAttributeAsFloat("FramesPerSecond"), 0.012f, 1e-6f);

	scene::IAnimatedMeshSceneNode* other = Smgr->addAnimatedMeshSceneNode(node->getMesh());
	// A change made to the second node alone, so that reloading the materials from the mesh would
	// be noticed: they would return to solid.
	other->getMaterial(0)->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	other->deserializeAttributes(&attributes);
	EXPECT_FALSE(attributes.getAttributeAsBool("Looping"));
	EXPECT_TRUE(other->isReadOnlyMaterials());
	EXPECT_EQ(other->getMaterial(0)->MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
	// Speed 0.012 frames a millisecond, not looping: 100 ms after a restart the frame is 1.2.
	Clock.set(3000);
	other->setFrameLoop(0, 2);
	other->OnAnimate(3100);
	EXPECT_NEAR(other->getFrameNr(), 1.2f, 1e-4f);
	// After 500 ms at 0.012 the count would be 6 frames, past the end at 2. Staying exactly on 2
	// shows that looping really was turned off, as a loop would have wrapped.
	other->OnAnimate(3500);
	EXPECT_EQ(other->getFrameNr(), 2.0f);
}

// The two ways of creating a node treat a missing mesh differently: the scene manager's call
// returns null, while the factory makes a node without one, which must still survive a step and a
// render.
TEST(AnimatedMeshCreation, SceneManagerAndFactoryMakeNodes)
{
	FrozenClock clock;
	SceneFixture scene;
	EXPECT_EQ(scene.Smgr->addAnimatedMeshSceneNode(nullptr), nullptr);
	scene::SAnimatedMesh* mesh = makeKeyframeMesh(2);
	scene::IAnimatedMeshSceneNode* node = scene.Smgr->addAnimatedMeshSceneNode(
	    mesh, nullptr, 4, core::vector3df(1, 2, 3), core::vector3df(0, core::PI / 2, 0), core::vector3df(2, 2, 2));
	mesh->drop();
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->getParent(), scene.Smgr->getRootSceneNode());
	EXPECT_EQ(node->getID(), 4);
	EXPECT_EQ(node->getType(), scene::ESNT_ANIMATED_MESH);
	// The node's matrix turns row vectors: a quarter turn about Y takes +Z to -X.
	core::vector3df turned(0, 0, 1);
	node->getRelativeTransformation().rotateVect(turned);
	EXPECT_NEAR(turned.X, -2.0f, 1e-5f) << "scaled by 2";
	EXPECT_NEAR(turned.Z, 0.0f, 1e-5f);

	scene::ISceneNode* empty = scene.Smgr->addSceneNode("animatedMesh");
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->getType(), scene::ESNT_ANIMATED_MESH);
	EXPECT_EQ(static_cast<scene::IAnimatedMeshSceneNode*>(empty)->getMesh(), nullptr);
	// Without a mesh it still animates and draws nothing.
	empty->OnAnimate(2000);
	empty->render(nullptr);
}
} // namespace
} // namespace test
} // namespace zaz
