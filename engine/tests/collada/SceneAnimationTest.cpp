// Built scenes animated by their file's animator: scenes loaded through the scene manager move their nodes,
// morph weights, light colours and material colours as the stored keys say.
#include "AnimationTestSupport.h"
#include "CSceneManager.h"
#include "IReadFile.h"
#include "collada/CColladaMorphingMesh.h"
#include "collada/CImage.h"
#include "collada/CLightSceneNode.h"
#include "collada/CRootSceneNode.h"
#include "collada/CSceneNodeAnimator.h"

#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
using collada::CColladaDatabase;
using collada::CSceneNodeAnimator;
using collada::SChannel;

scene::ISceneNode* childAt(const scene::ISceneNode* node, u32 index)
{
	for (scene::ISceneNode* child : node->getChildren())
		if (index-- == 0)
			return child;
	return nullptr;
}

CSceneNodeAnimator* animatorOf(scene::ISceneNode* root)
{
	return root->getAnimators().empty() ? nullptr
	                                    : dynamic_cast<CSceneNodeAnimator*>(*root->getAnimators().begin());
}

//! The scene with every record kind, its animations replaced by ones over [0, 1000] ms without clips.
bdae::Scene animatedScene()
{
	bdae::Scene scene = everyRecordScene();
	scene.clips.clear();
	scene.animations = {
	    bdae::Animation::keyed("lift", "box", SChannel::CT_POSITION_Z, {0, 1000}, {3.f, 13.f}),
	    bdae::Animation::keyed("blink", "face-morph", SChannel::CT_MORPHING_WEIGHT, {0, 1000}, {0.f, 1.f}, 1),
	    keyedSource("dawn", "lamp", SChannel::CT_LIGHT_COLOR, {0, 1000}, bdae::Source::ofBytes({0, 0, 0, 255, 51, 0})),
	    keyedSource("paint", "plain-effect", SChannel::CT_EFFECT_DIFFUSE, {0, 1000},
	                bdae::Source::ofBytes({0, 0, 0, 255, 200, 100, 50, 255})),
	};
	return scene;
}

class SceneAnimation : public ::testing::Test
{
protected:
	~SceneAnimation() override
	{
		if (Root)
			Root->drop();
		if (Smgr)
			Smgr->drop();
	}

	//! Writes scene and loads it as the game does, through the scene manager.
	scene::ISceneNode* loadThroughSceneManager(const bdae::Scene& scene)
	{
		saveBytes(Folder / "animated.bdae", bdae::writeBdae(scene));
		Smgr = new scene::CSceneManager(Device.getVideoDriver(), Device.getFileSystem(), nullptr);
		Root = Smgr->loadColladaScene("animated.bdae");
		return Root;
	}

	//! Animates the root at 0 (the timeline's first update only records the time), then at timeMs.
	void animateTo(u32 timeMs)
	{
		Root->OnAnimate(0);
		Root->OnAnimate(timeMs);
	}

	WorkingFolder Folder;
	ColladaTestDevice Device;
	scene::CSceneManager* Smgr = nullptr;
	scene::ISceneNode* Root = nullptr;
};
} // namespace

TEST_F(SceneAnimation, LoadedSceneMovesItsNodeMorphLightAndMaterialAsTheKeysSay)
{
	ASSERT_NE(loadThroughSceneManager(animatedScene()), nullptr);
	auto* root = dynamic_cast<collada::CRootSceneNode*>(Root);
	ASSERT_NE(root, nullptr);
	CSceneNodeAnimator* animator = animatorOf(Root);
	ASSERT_NE(animator, nullptr) << "the file's animator joins the loaded scene";
	EXPECT_NE(animator->getEventsManager(), nullptr) << "the file has an events track";
	// Four animations, then the track of the image list.
	ASSERT_EQ(animator->getTargetCount(), 5);

	animateTo(250);
	scene::ISceneNode* box = childAt(childAt(Root, 0), 0);
	ASSERT_STREQ(box->getUID(), "box");
	EXPECT_TRUE(box->getPosition().equals(core::vector3df(1, 2, 5.5f))) << box->getPosition().Z;
	EXPECT_TRUE(box->getAbsolutePosition().equals(core::vector3df(1, 2, 5.5f)));

	// Stored target 1 of the morph ("smile") is entry 2 of the mesh's list: entry 0 is the base.
	ASSERT_EQ(root->m_MorphingMeshs.getSize(), 1u);
	collada::CColladaMorphingMesh* morph = *root->m_MorphingMeshs.begin();
	EXPECT_FLOAT_EQ(morph->m_Targets[2].Weight, 0.25f);
	EXPECT_FLOAT_EQ(morph->m_Targets[1].Weight, 0.f);

	const video::SColorf& lamp = (*root->m_Lights.begin())->getLightData().DiffuseColor;
	EXPECT_NEAR(lamp.R, 0.25f, 1e-6f);
	EXPECT_NEAR(lamp.G, 0.05f, 1e-6f);
	EXPECT_NEAR(lamp.B, 0.f, 1e-6f);

	// The box's quad draws with the shared material of effect "plain-effect".
	scene::ISceneNode* quad = childAt(box, 0);
	ASSERT_EQ(quad->getType(), scene::ESNT_COLLADA_MESH);
	EXPECT_EQ(quad->getMaterial(0)->DiffuseColor.toA8R8G8B8(), 0xff32190cu); // (50, 25, 12, 255)

	// The image list's track writes the frame of the root's shared image.
	collada::CImage* frames = root->findImage("sign-frames");
	ASSERT_NE(frames, nullptr);
	EXPECT_EQ(animator->m_Bindings[4].target, &frames->m_Frame);
}

TEST_F(SceneAnimation, ImageListShowsTheFrameOfTheKeyBeforeTheTime)
{
	// Frames keyed at 0, 100 and 200 ms in a list stored as 300 ms long, in a scene animated for 1000 ms.
	ASSERT_NE(loadThroughSceneManager(animatedScene()), nullptr);
	collada::CImage* frames = dynamic_cast<collada::CRootSceneNode*>(Root)->findImage("sign-frames");
	ASSERT_NE(frames, nullptr);
	animateTo(150);
	EXPECT_EQ(frames->m_Frame, 1);
	Root->OnAnimate(290);
	EXPECT_EQ(frames->m_Frame, 2);
	Root->OnAnimate(610);
	EXPECT_EQ(frames->m_Frame, 2) << "the last frame stays while the scene's timeline runs on";
}

TEST_F(SceneAnimation, SceneWithoutAnimationsLoadsWithoutAnimator)
{
	bdae::Scene scene = everyRecordScene();
	scene.animations.clear();
	scene.hasEventsTrack = false;
	// The image list becomes a single image.
	scene.images[1] = scene.images[0];
	scene.images[1].id = "sign-frames";
	ASSERT_NE(loadThroughSceneManager(scene), nullptr);
	EXPECT_TRUE(Root->getAnimators().empty());
}

TEST_F(SceneAnimation, AnImageListAloneGivesTheSceneAnAnimatorThatTurnsItsFrames)
{
	bdae::Scene scene = everyRecordScene();
	scene.clips.clear();
	scene.animations.clear();
	scene.hasEventsTrack = false;
	ASSERT_NE(loadThroughSceneManager(scene), nullptr);
	CSceneNodeAnimator* animator = animatorOf(Root);
	ASSERT_NE(animator, nullptr) << "the image list's frames need the file's animator";
	EXPECT_EQ(animator->getTargetCount(), 1);
	collada::CImage* frames = dynamic_cast<collada::CRootSceneNode*>(Root)->findImage("sign-frames");
	ASSERT_NE(frames, nullptr);
	animateTo(150);
	EXPECT_EQ(frames->m_Frame, 1);
}

TEST_F(SceneAnimation, OneCallBuilderHonoursWithAnimator)
{
	saveBytes(Folder / "animated.bdae", bdae::writeBdae(animatedScene()));
	for (bool withAnimator : {false, true})
	{
		scene::ISceneNode* root = CColladaDatabase::constructScene("animated.bdae", withAnimator, nullptr);
		ASSERT_NE(root, nullptr);
		EXPECT_EQ(root->getAnimators().getSize(), withAnimator ? 1u : 0u);
		root->drop();
	}
	CSceneNodeAnimator* alone = CColladaDatabase::constructAnimator("animated.bdae", nullptr);
	ASSERT_NE(alone, nullptr);
	EXPECT_EQ(alone->getTargetCount(), 5);
	alone->drop();
}

TEST_F(SceneAnimation, ReadFileBuildersCopyTheImageAndFindTheirNode)
{
	std::vector<u8> bytes = bdae::writeBdae(animatedScene());
	const std::vector<u8> written = bytes;
	io::IReadFile* file = io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "mem.bdae", false);
	// The scene holds the file cached, so the later builders share its image.
	scene::ISceneNode* scene = CColladaDatabase::constructScene(file, true, nullptr);
	ASSERT_NE(scene, nullptr);
	EXPECT_EQ(scene->getAnimators().getSize(), 1u);
	CSceneNodeAnimator* animator = CColladaDatabase::constructAnimator(file, nullptr);
	ASSERT_NE(animator, nullptr);
	EXPECT_EQ(animator->getTargetCount(), 5);
	scene::ISceneNode* root = CColladaDatabase::constructNode(file, "box", nullptr);
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildren().getSize(), 1u);
	const scene::ISceneNode* box = childAt(root, 0);
	EXPECT_STREQ(box->getUID(), "box");
	EXPECT_TRUE(box->getAbsolutePosition().equals(box->getPosition())) << "bound below a fresh root";
	EXPECT_FLOAT_EQ(box->getPosition().X, 1.f);
	EXPECT_EQ(CColladaDatabase::constructNode(file, "nowhere", nullptr), nullptr);
	EXPECT_EQ(bytes, written) << "the image was copied: the caller's buffer is not relocated";
	root->drop();
	animator->drop();
	scene->drop();
	file->drop();
}

TEST_F(SceneAnimation, AnimatedRotationTurnsAsTheStoredPlacementDoes)
{
	// "turner" turns from rest to 90 degrees about Z; "still" is stored at 45 degrees about Z.
	const f32 half = std::sqrt(0.5f);
	bdae::Node turner;
	turner.id = "turner";
	bdae::Node still;
	still.id = "still";
	const f32 s = std::sin(core::PI / 8), c = std::cos(core::PI / 8);
	still.rotation = {0, 0, s, c};
	bdae::Scene scene = everyRecordScene();
	scene.visualScenes[0].nodes = {turner, still};
	scene.hasEventsTrack = false;
	scene.clips.clear();
	scene.animations = {
	    bdae::Animation::keyed("turn", "turner", SChannel::CT_ROTATION, {0, 1000}, {0, 0, 0, 1, 0, 0, half, half})};
	ASSERT_NE(loadThroughSceneManager(scene), nullptr);
	animateTo(500);

	scene::ISceneNode* turning = childAt(childAt(Root, 0), 0);
	scene::ISceneNode* stored = childAt(childAt(Root, 0), 1);
	ASSERT_STREQ(turning->getUID(), "turner");
	// Halfway is 45 degrees about Z. The engine maps a point p to p times the relative matrix, whose
	// first row for (0, 0, sin 22.5, cos 22.5) is (1 - 2 sin^2 22.5, -2 sin 22.5 cos 22.5, 0) =
	// (cos 45, -sin 45, 0): the X axis goes to (0.7071, -0.7071, 0), the Y axis to (0.7071, 0.7071, 0).
	core::vector3df x(1, 0, 0), y(0, 1, 0);
	turning->getAbsoluteTransformation().transformVect(x);
	turning->getAbsoluteTransformation().transformVect(y);
	EXPECT_TRUE(x.equals(core::vector3df(half, -half, 0), 1e-5f)) << x.X << " " << x.Y << " " << x.Z;
	EXPECT_TRUE(y.equals(core::vector3df(half, half, 0), 1e-5f)) << y.X << " " << y.Y << " " << y.Z;
	// The same key read from the file as a placement turns the node the same way.
	core::vector3df storedX(1, 0, 0);
	stored->getAbsoluteTransformation().transformVect(storedX);
	EXPECT_TRUE(storedX.equals(x, 1e-5f));
}
} // namespace test
} // namespace zaz
