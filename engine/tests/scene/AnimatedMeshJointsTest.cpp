// Animated mesh nodes and their joints: bone nodes made on first use, read and control modes, transitions
// that blend from the old pose into a new animation, bone nodes taken away, and MD3 tags composed down a chain.
#include "../LogCapture.h"
#include "AnimatedMeshNodeSupport.h"
#include "CAnimatedMeshSceneNode.h"
#include "CSkinnedMesh.h"
#include "IAnimatedMeshMD3.h"
#include "IBoneSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
using scene::CAnimatedMeshSceneNode;
using Joint = scene::ISkinnedMesh::SJoint;

//! Three joints in a chain: "hip" slides from x 0 to x 10 over frames 0 to 10, "arm" under it turns a
//! quarter turn about Z over the same frames, "hand" under the arm stands one unit up.
scene::CSkinnedMesh* makeSkinnedMesh()
{
	scene::CSkinnedMesh* mesh = new scene::CSkinnedMesh();
	scene::SSkinMeshBuffer* buffer = mesh->createBuffer();
	for (const core::vector3df& p : {core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0)})
		buffer->StandardVertices.push_back(
		    video::S3DVertex(p, core::vector3df(0, 0, 1), video::SColor(0xFFFFFFFF), core::vector2df(0, 0)));
	for (u16 i = 0; i < 3; ++i)
		buffer->Indices.push_back(i);
	Joint* hip = mesh->createJoint();
	hip->Name = "hip";
	Joint* arm = mesh->createJoint(hip);
	arm->Name = "arm";
	Joint* hand = mesh->createJoint(arm);
	hand->Name = "hand";
	for (f32 frame : {0.0f, 10.0f})
	{
		scene::ISkinnedMesh::SPositionKey* slide = mesh->createPositionKey(hip);
		slide->Frame = frame;
		slide->Position = core::vector3df(frame, 0, 0);
		scene::ISkinnedMesh::SRotationKey* turn = mesh->createRotationKey(arm);
		turn->Frame = frame;
		turn->Rotation.fromAngleAxis(frame / 10.0f * core::HALF_PI, core::vector3df(0, 0, 1));
		scene::ISkinnedMesh::SPositionKey* up = mesh->createPositionKey(hand);
		up->Frame = frame;
		up->Position = core::vector3df(0, 1, 0);
	}
	for (u32 v = 0; v < 3; ++v)
	{
		scene::ISkinnedMesh::SWeight* weight = mesh->createWeight(hip);
		weight->BufferId = 0;
		weight->VertexId = v;
		weight->Strength = 1.0f;
	}
	mesh->finalize();
	return mesh;
}

//! The arm's rotation in the animation at frame, read from a fresh mesh.
core::quaternion armRotationAt(f32 frame)
{
	scene::CSkinnedMesh* mesh = makeSkinnedMesh();
	mesh->animateMesh(frame, 1.0f);
	core::quaternion q(mesh->getAllJoints()[1]->LocalAnimatedMatrix);
	mesh->drop();
	return q.normalize();
}

void expectSameRotation(core::quaternion a, core::quaternion b)
{
	if (a.dotProduct(b) < 0.0f)
		b = b * -1.0f;
	EXPECT_TRUE(a.equals(b, 1e-4f)) << a.X << " " << a.Y << " " << a.Z << " " << a.W << " vs " << b.X << " " << b.Y
	                                << " " << b.Z << " " << b.W;
}

class SkinnedNode : public ::testing::Test
{
protected:
	SkinnedNode() : Mesh(makeSkinnedMesh())
	{
		Node = static_cast<CAnimatedMeshSceneNode*>(Scene.Smgr->addAnimatedMeshSceneNode(Mesh));
	}
	~SkinnedNode() override { Mesh->drop(); }

	FrozenClock Clock;
	LogCapture Log;
	SceneFixture Scene;
	scene::CSkinnedMesh* Mesh;
	CAnimatedMeshSceneNode* Node;
};

TEST_F(SkinnedNode, TheFirstJointLookupMakesEveryBoneOnceInTheJointTree)
{
	EXPECT_TRUE(Node->getChildren().empty());
	EXPECT_EQ(Node->getJointMode(), scene::EJUOR_NONE);
	EXPECT_EQ(Node->getJointCount(), 3u);
	scene::IBoneSceneNode* arm = Node->getJointNode("arm");
	ASSERT_NE(arm, nullptr);
	EXPECT_STREQ(arm->getBoneName(), "arm");
	EXPECT_EQ(arm->getBoneIndex(), 1u);
	EXPECT_EQ(Node->getJointMode(), scene::EJUOR_READ);
	scene::IBoneSceneNode* hip = Node->getJointNode(0u);
	scene::IBoneSceneNode* hand = Node->getJointNode(2u);
	ASSERT_NE(hip, nullptr);
	ASSERT_NE(hand, nullptr);
	EXPECT_EQ(hip->getParent(), Node);
	EXPECT_EQ(arm->getParent(), hip);
	EXPECT_EQ(hand->getParent(), arm);
	EXPECT_EQ(Node->getChildren().getSize(), 1u);

	EXPECT_EQ(Node->getJointNode("arm"), arm);
	EXPECT_EQ(Node->getXJointNode("hand"), hand);
	EXPECT_EQ(Node->getChildren().getSize(), 1u);
	EXPECT_EQ(hip->getChildren().getSize(), 1u);
	EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(SkinnedNode, UnknownJointsAreWarnedAbout)
{
	EXPECT_EQ(Node->getJointNode("tail"), nullptr);
	EXPECT_EQ(Node->getJointNode(3u), nullptr);
	ASSERT_EQ(Log.Lines.size(), 2u);
	EXPECT_NE(Log.Lines[0].find("Joint with specified name not found in skinned mesh."), std::string::npos);
	EXPECT_NE(Log.Lines[0].find("tail"), std::string::npos);
	EXPECT_EQ(Log.Lines[1], "Joint not loaded into node");
	EXPECT_EQ(Log.Levels[1], ELL_WARNING);

	// Meshes without joints answer quietly, except for a joint asked for by number.
	scene::SAnimatedMesh* keyframes = makeKeyframeMesh(2);
	CAnimatedMeshSceneNode* plain = new CAnimatedMeshSceneNode(keyframes, -1);
	EXPECT_EQ(plain->getJointNode("hip"), nullptr);
	EXPECT_EQ(plain->getJointCount(), 0u);
	EXPECT_EQ(Log.Lines.size(), 2u);
	plain->drop();
	keyframes->drop();
}

TEST_F(SkinnedNode, ReadModeRenderPlacesTheBonesAtTheFrameInTheWorld)
{
	Node->setPosition(core::vector3df(0, 0, 100));
	scene::IBoneSceneNode* hand = Node->getJointNode("hand");
	ASSERT_NE(hand, nullptr);
	Node->OnAnimate(1000 + 200); // frame 5: hip at x 5, arm turned an eighth of a turn about Z
	Node->render(nullptr);
	const core::vector3df hip = Node->getJointNode(0u)->getAbsolutePosition();
	EXPECT_NEAR(hip.X, 5.0f, 1e-4f);
	EXPECT_NEAR(hip.Z, 100.0f, 1e-4f);
	// The hand's offset of one unit up, turned 45 degrees about Z (towards -X or +X, as the turn's sense
	// goes), stands one unit from the hip at 45 degrees.
	const core::vector3df offset = hand->getAbsolutePosition() - hip;
	EXPECT_NEAR(offset.getLength(), 1.0f, 1e-4f);
	EXPECT_NEAR(offset.Y, 0.70710678f, 1e-4f);
	EXPECT_NEAR(std::fabs(offset.X), 0.70710678f, 1e-4f);
	EXPECT_NEAR(offset.Z, 0.0f, 1e-4f);
}

TEST_F(SkinnedNode, TheSkeletonOverlayLinksEachJointToItsChildren)
{
	PassRecordingDriver* driver = new PassRecordingDriver(Scene.FileSystem);
	scene::CSceneManager* smgr = new scene::CSceneManager(driver, Scene.FileSystem, nullptr);
	scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(Mesh);
	node->setDebugDataVisible(0x04);
	node->OnAnimate(1000 + 200);
	node->render(nullptr);
	ASSERT_EQ(driver->Lines.size(), 2u);
	// Frame 5: the hip at x 5, the arm at the hip, the hand one unit from it.
	EXPECT_NEAR(driver->Lines[0].first.X, 5.0f, 1e-4f);
	EXPECT_NEAR(driver->Lines[1].first.getDistanceFrom(driver->Lines[1].second), 1.0f, 1e-4f);
	smgr->drop();
	driver->drop();
}

TEST_F(SkinnedNode, TransitionTimeSwitchesToControlAndZeroChangesNothing)
{
	Node->setTransitionTime(0.25f);
	EXPECT_EQ(Node->getTransitionTime(), 250u);
	EXPECT_EQ(Node->getJointMode(), scene::EJUOR_CONTROL);
	Node->setTransitionTime(0.0f);
	Node->setTransitionTime(-1.0f);
	EXPECT_EQ(Node->getTransitionTime(), 250u);
	EXPECT_EQ(Node->getJointMode(), scene::EJUOR_CONTROL);
}

TEST_F(SkinnedNode, ATransitionBlendsFromTheOldPoseHalfwayAtHalfTime)
{
	scene::IBoneSceneNode* hip = Node->getJointNode("hip");
	scene::IBoneSceneNode* arm = Node->getJointNode("arm");
	// The old animation stands at frame 8.
	Node->OnAnimate(1000 + 320);
	Node->animateJoints();
	EXPECT_NEAR(hip->getPosition().X, 8.0f, 1e-4f);

	Node->setTransitionTime(0.25f);
	Clock.set(2000);
	Node->setFrameLoop(0, 10);
	// 125 ms later the new animation is at frame 3.125 and the blend at one half: between x 8 and x 3.125.
	Node->OnAnimate(2125);
	Node->animateJoints();
	EXPECT_NEAR(hip->getPosition().X, 5.5625f, 1e-4f);
	expectSameRotation(arm->getRotation(), armRotationAt(5.5625f));
	// The absolute positions follow.
	EXPECT_NEAR(hip->getAbsolutePosition().X, 5.5625f, 1e-4f);

	// At the full time the bones reach the animation's pose.
	Node->OnAnimate(2250);
	Node->animateJoints();
	EXPECT_NEAR(hip->getPosition().X, 6.25f, 1e-4f);
	expectSameRotation(arm->getRotation(), armRotationAt(6.25f));
	// After it the transition is over and the bones follow the animation alone.
	Node->OnAnimate(2290);
	Node->animateJoints();
	EXPECT_NEAR(hip->getPosition().X, 7.25f, 1e-4f);

	// Control mode: the render poses the skin from the bones, not from the animation.
	hip->setPosition(core::vector3df(-3, 0, 0));
	Node->render(nullptr);
	EXPECT_NEAR(Mesh->getAllJoints()[0]->GlobalAnimatedMatrix.getTranslation().X, -3.0f, 1e-4f);
}

TEST_F(SkinnedNode, BonesTakenAwayLeaveNoDanglingEntries)
{
	scene::IBoneSceneNode* hip = Node->getJointNode("hip");
	scene::IBoneSceneNode* hand = Node->getJointNode("hand");
	scene::IBoneSceneNode* arm = Node->getJointNode("arm");
	// A bone taken from another bone stays listed, and stays alive while listed.
	EXPECT_TRUE(arm->removeChild(hand));
	EXPECT_EQ(Node->getJointNode(2u), hand);
	EXPECT_STREQ(Node->getJointNode(2u)->getBoneName(), "hand");
	// A bone taken from the node itself leaves an empty entry.
	EXPECT_TRUE(Node->removeChild(hip));
	EXPECT_EQ(Node->getJointNode(0u), nullptr);
	EXPECT_FALSE(Node->removeChild(hip));

	// Every joint operation copes with the gaps.
	Node->setTransitionTime(0.1f);
	Node->setFrameLoop(2, 6);
	Node->OnAnimate(1000 + 40);
	Node->animateJoints();
	Node->render(nullptr);
	Node->setJointMode(scene::EJUOR_READ);
	Node->render(nullptr);
	EXPECT_EQ(Node->getJointNode(1u), arm);
}

TEST_F(SkinnedNode, ACopyMakesItsOwnBones)
{
	scene::IBoneSceneNode* hip = Node->getJointNode("hip");
	ASSERT_NE(hip, nullptr);
	scene::IAnimatedMeshSceneNode* copy = static_cast<scene::IAnimatedMeshSceneNode*>(Node->clone());
	ASSERT_NE(copy, nullptr);
	Scene.Smgr->getRootSceneNode()->addChild(copy);
	copy->drop();
	// The source and its bones go away; the copy's bones hang under the copy.
	Node->remove();
	scene::IBoneSceneNode* copyHip = copy->getJointNode("hip");
	ASSERT_NE(copyHip, nullptr);
	EXPECT_EQ(copyHip->getParent(), copy);
	copy->OnAnimate(1000 + 120);
	copy->render(nullptr);
	EXPECT_NEAR(copyHip->getPosition().X, 3.0f, 1e-4f);
}

//! An MD3 mesh stand-in of one frame whose tag list the test fills.
class TaggedMesh : public scene::IAnimatedMeshMD3
{
public:
	TaggedMesh() : Tags(new scene::SMD3QuaterionTagList()), Frame(new scene::SMesh()) {}
	~TaggedMesh() override
	{
		Tags->drop();
		Frame->drop();
	}
	void addTag(const char* name, const core::vector3df& position, const core::quaternion& rotation)
	{
		scene::SMD3QuaterionTag tag(name);
		tag.position = position;
		tag.rotation = rotation;
		Tags->push_back(tag);
	}
	u32 getMeshBufferCount() const override { return 0; }
	scene::IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
	scene::IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}
	u32 getFrameCount() const override { return 1; }
	scene::IMesh* getMesh(s32, s32, s32, s32) override { return Frame; }
	scene::E_ANIMATED_MESH_TYPE getMeshType() const override { return scene::EAMT_MD3; }
	void setInterpolationShift(u32, u32) override {}
	scene::SMD3QuaterionTagList* getTagList(s32, s32, s32, s32) override { return Tags; }
	scene::SMD3Mesh* getOriginalMesh() override { return nullptr; }

	scene::SMD3QuaterionTagList* Tags;
	scene::SMesh* Frame;
	core::aabbox3df Box;
};

void expectPosition(const core::vector3df& actual, const core::vector3df& expected)
{
	EXPECT_NEAR(actual.X, expected.X, 1e-4f);
	EXPECT_NEAR(actual.Y, expected.Y, 1e-4f);
	EXPECT_NEAR(actual.Z, expected.Z, 1e-4f);
}

TEST(MD3Tags, TagsComposeDownAChainAndLookupsStayValid)
{
	FrozenClock clock;
	SceneFixture scene;
	core::quaternion quarterAboutY;
	quarterAboutY.fromAngleAxis(core::HALF_PI, core::vector3df(0, 1, 0));
	TaggedMesh* bodyMesh = new TaggedMesh();
	bodyMesh->addTag("tag_head", core::vector3df(1, 2, 3), quarterAboutY);
	TaggedMesh* headMesh = new TaggedMesh();
	headMesh->addTag("tag_hat", core::vector3df(10, 0, 0), core::quaternion());

	CAnimatedMeshSceneNode* body = static_cast<CAnimatedMeshSceneNode*>(
	    scene.Smgr->addAnimatedMeshSceneNode(bodyMesh, nullptr, -1, core::vector3df(100, 0, 0)));
	CAnimatedMeshSceneNode* head = static_cast<CAnimatedMeshSceneNode*>(
	    scene.Smgr->addAnimatedMeshSceneNode(headMesh, body, -1, core::vector3df(0, 0, 5)));
	head->setMD3TagName("tag_head");
	core::quaternion quarterAboutX;
	quarterAboutX.fromAngleAxis(core::HALF_PI, core::vector3df(1, 0, 0));
	head->setRotation(quarterAboutX);
	body->updateAbsolutePosition(true);

	// The body hangs on a node without tags: the mesh's tag plus the body's own placement.
	scene::SMD3QuaterionTag* neck = body->getMD3TagTransformation("tag_head");
	expectPosition(neck->position, core::vector3df(101, 2, 3));
	expectSameRotation(neck->rotation, quarterAboutY);
	// The head adds its tag to the body's tag it hangs on and to its own placement.
	scene::SMD3QuaterionTag* hat = head->getMD3TagTransformation("tag_hat");
	expectPosition(hat->position, core::vector3df(111, 2, 8));
	expectSameRotation(hat->rotation, quarterAboutY * quarterAboutX);

	// A name the mesh lacks gives the node's own placement, as a new tag.
	scene::SMD3QuaterionTag* none = head->getMD3TagTransformation("tag_none");
	EXPECT_EQ(none->Name, core::stringc("tag_none"));
	expectPosition(none->position, core::vector3df(100, 0, 5));
	expectSameRotation(none->rotation, quarterAboutX);
	EXPECT_EQ(head->getMD3TagTransformation("tag_none"), none);

	// Many more lookups and another update leave earlier answers valid and current.
	for (int i = 0; i < 200; ++i)
		body->getMD3TagTransformation(core::stringc("extra") + core::stringc(i));
	body->setPosition(core::vector3df(200, 0, 0));
	body->updateAbsolutePosition(true);
	EXPECT_EQ(body->getMD3TagTransformation("tag_head"), neck);
	expectPosition(neck->position, core::vector3df(201, 2, 3));
	expectPosition(hat->position, core::vector3df(211, 2, 8));
	expectPosition(none->position, core::vector3df(200, 0, 5));

	bodyMesh->drop();
	headMesh->drop();
}
TEST(MD3Tags, TheTagOverlayDrawsAnArrowAtEachTagTurnedAsTheTag)
{
	FrozenClock clock;
	io::IFileSystem* fs = io::createFileSystem();
	PassRecordingDriver* driver = new PassRecordingDriver(fs);
	scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, nullptr);
	core::quaternion quarterAboutZ;
	quarterAboutZ.fromAngleAxis(core::HALF_PI, core::vector3df(0, 0, 1));
	TaggedMesh* mesh = new TaggedMesh();
	mesh->addTag("tag_a", core::vector3df(1, 2, 3), quarterAboutZ);
	scene::IAnimatedMeshSceneNode* node = smgr->addAnimatedMeshSceneNode(mesh, nullptr, -1, core::vector3df(50, 0, 0));
	mesh->drop();
	node->setDebugDataVisible(0x04);
	node->updateAbsolutePosition(false);
	node->render(nullptr);
	ASSERT_FALSE(driver->Calls.empty());
	// The arrow model points along +Y; the tag turns it as a node of the tag's rotation turns its content,
	// and it stands at the tag's own position, without the node's placement.
	core::vector3df base(0, 0, 0), tip(0, 1, 0);
	driver->Calls[0].world.transformVect(base);
	driver->Calls[0].world.transformVect(tip);
	expectPosition(base, core::vector3df(1, 2, 3));
	scene::ISceneNode* turned = smgr->addEmptySceneNode();
	turned->setRotation(quarterAboutZ);
	core::vector3df up(0, 1, 0);
	turned->getRelativeTransformation().transformVect(up);
	expectPosition(tip - base, up);
	EXPECT_NEAR(std::fabs(up.X), 1.0f, 1e-5f);
	smgr->drop();
	driver->drop();
	fs->drop();
}
} // namespace
} // namespace test
} // namespace zaz
