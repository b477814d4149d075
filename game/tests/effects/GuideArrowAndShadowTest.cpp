// The guide arrow and the blob shadow on the real driver: the model the world places is the one that
// shows over the scene from both sides, moves its named part and hides.
#include "ColladaTestSupport.h"
#include "GLESDriverTestSupport.h"
#include "../video/ImageTestSupport.h"

#include "effects/Arrow.h"
#include "effects/CCustomSceneManager.h"
#include "effects/SceneNodeTraverseTools.h"
#include "effects/Shadow.h"

#include "ICameraSceneNode.h"
#include "IImage.h"
#include "IMeshSceneNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
using namespace zaz;
namespace bdae = fixtures::bdae;

//! A white square of half-size 1 at the origin facing -Z (towards a camera at -Z), in a node named part;
//! its material draws with the picture's alpha, as the guide models do, so it comes after the solids.
bdae::Scene partScene(const std::string& part)
{
	bdae::Geometry geometry;
	geometry.id = "shape";
	bdae::Vertices v;
	v.positions = {{1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {-1, 1, 0}};
	v.uvs = {{{0, 0}}, {{0, 1}}, {{1, 1}}, {{1, 0}}};
	geometry.mesh = bdae::floatMesh(v, {0, 1, 2, 0, 2, 3}, "m");
	bdae::Effect effect;
	effect.id = "plain";
	effect.samplers = {0};
	effect.surfaces = {0};
	effect.diffuse.isTexture = true;
	effect.diffuse.textures = {bdae::TextureRef()};
	bdae::Material material;
	material.id = "white";
	material.effectUrl = "#plain";
	material.renderSet = 1;
	bdae::Node node;
	node.id = part;
	node.name = part;
	bdae::Instance instance = bdae::Instance::of(bdae::IT_GEOMETRY, "#shape");
	instance.materials = {{"", "#white", 0, 0, 0}};
	node.instances = {instance};
	bdae::Scene scene;
	scene.images.resize(1);
	scene.images[0].id = "white";
	scene.images[0].path = "white.png";
	scene.effects = {effect};
	scene.materials = {material};
	scene.geometries = {geometry};
	scene.visualScenes = {{"model", "Model", {node}}};
	scene.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#model")};
	return scene;
}

struct SGuideCase
{
	const char* file;
	const char* part;
	std::function<GuideModel*()> make;
};

const SGuideCase GuideCases[] = {
    {"playerArrow.bdae", "arrow", [] { return new Arrow(); }},
    {"PlayerShadow.bdae", "Player_Shadow", [] { return new Shadow(); }},
};

class GuideModels : public test::GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		if (!Driver)
			return;
		Device = new test::ColladaTestDevice(Driver);
		Smgr = new CCustomSceneManager(Driver, FileSystem, nullptr, nullptr, nullptr);
		Camera = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	}
	void TearDown() override
	{
		Guide.reset();
		if (Smgr)
			Smgr->drop();
		delete Device;
		GLESDriverTest::TearDown();
	}

	//! The guide model built from a file with a part of that name, its scene hung below the root.
	void build(const SGuideCase& c, const std::string& part)
	{
		ASSERT_TRUE(test::runCommand(test::MagickConvert + " -size 4x4 xc:white '" + (Folder / "white.png") + "'"));
		test::saveBytes(Folder / c.file, bdae::writeBdae(partScene(part)));
		Guide.reset(c.make());
		ASSERT_NE(Guide->GetSceneNode(), nullptr);
		Smgr->getRootSceneNode()->addChild(Guide->GetSceneNode());
		SceneNodeTraverseTools::SetMaterialFlag(Guide->GetSceneNode(), video::EMF_LIGHTING, false);
	}

	//! An unlit red cube of side 2 at (0, 0, -3), between the camera and the model.
	void redCubeInFront()
	{
		scene::IMeshSceneNode* cube = Smgr->addCubeSceneNode(2.f, nullptr, -1, core::vector3df(0, 0, -3));
		cube->setMaterialFlag(video::EMF_LIGHTING, false);
		video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
		image->fill(video::SColor(255, 255, 0, 0));
		cube->setMaterialTexture(0, Driver->addTexture("red", image));
		image->drop();
	}

	test::Pixel centreFrom(f32 z)
	{
		Camera->setPosition(core::vector3df(0, 0, z));
		Camera->setTarget(core::vector3df(0, 0, 0));
		drawOnBlack(Smgr);
		return pixel(160, 240);
	}

	test::WorkingFolder Folder;
	test::ColladaTestDevice* Device = nullptr;
	CCustomSceneManager* Smgr = nullptr;
	scene::ICameraSceneNode* Camera = nullptr;
	std::unique_ptr<GuideModel> Guide;
};

TEST_F(GuideModels, TheDisplayedModelShowsThroughGeometryFromBothSides)
{
	for (const SGuideCase& c : GuideCases)
	{
		SCOPED_TRACE(c.file);
		build(c, c.part);
		redCubeInFront();
		EXPECT_TRUE(near(centreFrom(-10), 255, 255, 255)) << centreFrom(-10);
		// From behind, through the back of the model.
		EXPECT_TRUE(near(centreFrom(10), 255, 255, 255)) << centreFrom(10);

		// Its part moves within the model: the centre then shows the cube.
		Guide->setPosition(core::vector3df(4, 0, 0));
		EXPECT_TRUE(near(centreFrom(-10), 255, 0, 0)) << centreFrom(-10);
		TearDown();
		SetUp();
	}
}

TEST_F(GuideModels, TheArrowHidesAndShowsWhatIsDrawn)
{
	build(GuideCases[0], "arrow");
	Arrow* arrow = static_cast<Arrow*>(Guide.get());
	arrow->setVisible(false);
	EXPECT_TRUE(near(centreFrom(-10), 0, 0, 0)) << centreFrom(-10);
	arrow->setVisible(true);
	EXPECT_TRUE(near(centreFrom(-10), 255, 255, 255)) << centreFrom(-10);
}

TEST_F(GuideModels, AModelWithoutItsPartStillHidesAndAMissingFileIsHarmless)
{
	build(GuideCases[0], "not the arrow");
	Arrow* arrow = static_cast<Arrow*>(Guide.get());
	arrow->setPosition(core::vector3df(4, 0, 0));
	arrow->setVisible(false);
	EXPECT_TRUE(near(centreFrom(-10), 0, 0, 0)) << centreFrom(-10);

	Guide.reset(new Shadow());
	EXPECT_EQ(Guide->GetSceneNode(), nullptr);
	Guide->setPosition(core::vector3df(1, 2, 3));
}
} // namespace
