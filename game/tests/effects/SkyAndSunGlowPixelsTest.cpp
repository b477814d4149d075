// The sky scene and the sun glow on the real driver: the sky, seen from inside with back faces culled,
// stays on the camera and fills only what no solid covered; the glow adds its light through geometry.
#include "ColladaTestSupport.h"
#include "GLESDriverTestSupport.h"
#include "SeenByHand.h"

#include "effects/CCustomSceneManager.h"
#include "effects/ComplexSkyBoxColladaFactory.h"
#include "effects/ComplexSkyBoxSceneNode.h"
#include "effects/SceneNodeTraverseTools.h"
#include "effects/SunGlowSceneNode.h"

#include "ICameraSceneNode.h"
#include "IImage.h"
#include "IMeshSceneNode.h"

#include <gtest/gtest.h>

namespace
{
using namespace zaz;
namespace bdae = fixtures::bdae;
using test::Pixel;

//! A sky of one square of half-size `half` at depth 40 ahead of its node, wound counter-clockwise as
//! seen from the node (from inside the sky), in the node "SKY_skybox".
bdae::Scene skyScene(f32 half)
{
	bdae::Geometry geometry;
	geometry.id = "dome";
	bdae::Vertices v;
	// Seen from the node looking down +Z, world +X is on the left: top-left, bottom-left, bottom-right, top-right.
	v.positions = {{half, half, 40}, {half, -half, 40}, {-half, -half, 40}, {-half, half, 40}};
	geometry.mesh = bdae::floatMesh(v, {0, 1, 2, 0, 2, 3}, "m");
	bdae::Effect effect;
	effect.id = "sky-effect";
	bdae::Material material;
	material.id = "sky";
	material.effectUrl = "#sky-effect";
	bdae::Node node;
	node.id = "SKY_skybox";
	node.name = "SKY_skybox";
	bdae::Instance instance = bdae::Instance::of(bdae::IT_GEOMETRY, "#dome");
	instance.materials = {{"", "#sky", 0, 0, 0}};
	node.instances = {instance};
	bdae::Scene scene;
	scene.effects = {effect};
	scene.materials = {material};
	scene.geometries = {geometry};
	scene.visualScenes = {{"sky", "Sky", {node}}};
	scene.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#sky")};
	return scene;
}

class SkyAndGlow : public test::GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		if (!Driver)
			return;
		Device = new test::ColladaTestDevice(Driver);
		Smgr = new CCustomSceneManager(Driver, FileSystem, nullptr, nullptr, nullptr);
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		delete Device;
		GLESDriverTest::TearDown();
	}

	video::ITexture* plainTexture(const char* name, video::SColor color)
	{
		video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
		image->fill(color);
		video::ITexture* texture = Driver->addTexture(name, image);
		image->drop();
		return texture;
	}

	//! The sky scene built with the sky factory, hung below the scene root.
	scene::ISceneNode* loadSky(f32 half)
	{
		test::saveBytes(Folder / "sky.bdae", bdae::writeBdae(skyScene(half)));
		ComplexSkyBoxColladaFactory factory;
		scene::ISceneNode* root = collada::CColladaDatabase::constructScene("sky.bdae", &factory);
		if (!root)
			return nullptr;
		Smgr->getRootSceneNode()->addChild(root);
		root->drop();
		SceneNodeTraverseTools::SetMaterialFlag(root, video::EMF_LIGHTING, false);
		return root;
	}

	//! The sky-box mesh node the factory made for the sky's geometry.
	scene::ISceneNode* skyMesh(scene::ISceneNode* sky)
	{
		return Smgr->getSceneNodeFromType(scene::ESNT_SKY_BOX, sky);
	}

	//! An unlit red cube of side 2 at the origin.
	void redCube()
	{
		scene::IMeshSceneNode* cube = Smgr->addCubeSceneNode(2.f);
		cube->setMaterialFlag(video::EMF_LIGHTING, false);
		cube->setMaterialTexture(0, plainTexture("red", video::SColor(255, 255, 0, 0)));
	}

	void drawFrom(const core::vector3df& eye, const core::vector3df& target)
	{
		if (!Camera)
			Camera = Smgr->addCameraSceneNode(nullptr, eye, target);
		Camera->setPosition(eye);
		Camera->setTarget(target);
		drawOnBlack(Smgr);
	}

	Pixel seen(f32 right, f32 up, f32 ahead)
	{
		const test::SSeen at = test::seenAt(right, up, ahead);
		return pixel(at.x, at.y);
	}

	test::WorkingFolder Folder;
	test::ColladaTestDevice* Device = nullptr;
	CCustomSceneManager* Smgr = nullptr;
	scene::ICameraSceneNode* Camera = nullptr;
};

TEST_F(SkyAndGlow, TheSkyFillsOnlyWhatNoSolidCoveredAndShowsFromInside)
{
	scene::ISceneNode* sky = loadSky(35);
	ASSERT_NE(sky, nullptr);
	ASSERT_NE(SceneNodeTraverseTools::FindSceneNode(sky, "SKY_skybox"), nullptr);
	scene::ISceneNode* dome = skyMesh(sky);
	ASSERT_NE(dome, nullptr);
	redCube();
	drawFrom(core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	// The cube's front face lies 9 ahead: red in the middle; the sky, 40 ahead and drawn after it, around.
	EXPECT_TRUE(near(seen(0.5f, 0.5f, 9), 255, 0, 0)) << seen(0.5f, 0.5f, 9);
	EXPECT_TRUE(near(pixel(10, 10), 255, 255, 255)) << pixel(10, 10);
	EXPECT_TRUE(near(pixel(310, 470), 255, 255, 255)) << pixel(310, 470);
	// The material keeps the file's back-face culling, takes the depth test and leaves depth unwritten.
	const video::SMaterial& material = *dome->getMaterial(0);
	EXPECT_TRUE(material.getFlag(video::EMF_BACK_FACE_CULLING));
	EXPECT_FALSE(material.getFlag(video::EMF_FRONT_FACE_CULLING));
	EXPECT_TRUE(material.getFlag(video::EMF_ZBUFFER));
	EXPECT_FALSE(material.getFlag(video::EMF_ZWRITE_ENABLE));
}

TEST_F(SkyAndGlow, TheSkyStaysOnTheCameraAndIsNeverCulled)
{
	scene::ISceneNode* sky = loadSky(35);
	ASSERT_NE(sky, nullptr);
	scene::ISceneNode* dome = skyMesh(sky);
	ASSERT_NE(dome, nullptr);
	// Far off to the side: a square of half-size 35 would have left the view had it stayed at the origin.
	drawFrom(core::vector3df(500, 20, -10), core::vector3df(500, 20, 0));
	EXPECT_TRUE(near(pixel(160, 240), 255, 255, 255)) << pixel(160, 240);
	EXPECT_TRUE(near(pixel(10, 10), 255, 255, 255)) << pixel(10, 10);
	EXPECT_EQ(dome->getAbsolutePosition(), core::vector3df(500, 20, -10));
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("culled"), 1); // only the camera's second registration

	// Hidden, its subtree is hidden with it.
	dome->setVisible(false);
	drawFrom(core::vector3df(500, 20, -10), core::vector3df(500, 20, 0));
	EXPECT_TRUE(near(pixel(160, 240), 0, 0, 0)) << pixel(160, 240);
}

TEST_F(SkyAndGlow, WithoutAnActiveCameraTheSkyKeepsItsPlaceAndDrawsNothing)
{
	scene::ISceneNode* sky = loadSky(35);
	ASSERT_NE(sky, nullptr);
	scene::ISceneNode* dome = skyMesh(sky);
	ASSERT_NE(dome, nullptr);
	drawFrom(core::vector3df(7, 0, 0), core::vector3df(7, 0, 10));
	Smgr->setActiveCamera(nullptr);
	drawOnBlack(Smgr);
	EXPECT_EQ(dome->getAbsolutePosition(), core::vector3df(7, 0, 0));
	EXPECT_TRUE(near(pixel(160, 240), 0, 0, 0)) << pixel(160, 240);
}

TEST_F(SkyAndGlow, TheSunGlowAddsItsLightThroughAWall)
{
	redCube();
	// A grey glow behind the cube, larger than it; it is never hidden by the cube.
	video::ITexture* glowTexture = plainTexture("glow", video::SColor(255, 96, 96, 96));
	SunGlowSceneNode* glow =
	    new SunGlowSceneNode(-1, glowTexture, core::vector3df(0, 0, 20), core::dimension2df(20, 20));
	Smgr->getRootSceneNode()->addChild(glow);
	glow->drop();
	drawFrom(core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	EXPECT_TRUE(near(seen(0.5f, 0.5f, 9), 255, 96, 96)) << seen(0.5f, 0.5f, 9);
	EXPECT_TRUE(near(seen(4, 4, 30), 96, 96, 96)) << seen(4, 4, 30);
	EXPECT_TRUE(near(pixel(2, 2), 0, 0, 0)) << pixel(2, 2);
	EXPECT_EQ(glow->getRenderingLayer(), -1000);

	// The glow returns to its own place on every tick with a camera, and stays put without one.
	glow->setPosition(core::vector3df(1, 2, 3));
	Smgr->update(16);
	EXPECT_EQ(glow->getPosition(), core::vector3df(0, 0, 20));
	Smgr->setActiveCamera(nullptr);
	glow->setPosition(core::vector3df(1, 2, 3));
	Smgr->update(16);
	EXPECT_EQ(glow->getPosition(), core::vector3df(1, 2, 3));
}
} // namespace
