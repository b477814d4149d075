// Light nodes (defaults, recalculation per type, light pass, culling by radius), empty and dummy nodes.
#include "CDummyTransformationSceneNode.h"
#include "CEmptySceneNode.h"
#include "CLightSceneNode.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using scene::CLightSceneNode;

class LightNodes : public ::testing::Test, protected SceneFixture
{
protected:
	CLightSceneNode* addLight(const core::vector3df& position, f32 radius)
	{
		CLightSceneNode* light = new CLightSceneNode(-1, position, video::SColorf(1, 0.5f, 0, 1), radius);
		Smgr->getRootSceneNode()->addChild(light);
		light->drop();
		return light;
	}
};

TEST_F(LightNodes, NewLightHasItsDefaultsAndABoxOfHalfTheSquaredRadius)
{
	CLightSceneNode light(-1, core::vector3df(1, 2, 3), video::SColorf(1, 0.5f, 0, 1), 100);
	const video::SLight& data = light.getLightData();
	EXPECT_FLOAT_EQ(data.SpecularColor.R, 1.0f);
	EXPECT_FLOAT_EQ(data.SpecularColor.G, 0.65f);
	EXPECT_FLOAT_EQ(data.SpecularColor.B, 0.3f);
	EXPECT_FLOAT_EQ(data.SpecularColor.A, 1.0f);
	EXPECT_EQ(data.Position, core::vector3df(1, 2, 3));
	EXPECT_EQ(light.getBoundingBox().MinEdge, core::vector3df(-5000, -5000, -5000));
	EXPECT_EQ(light.getBoundingBox().MaxEdge, core::vector3df(5000, 5000, 5000));
	EXPECT_EQ(light.getAutomaticCulling(), scene::EAC_BOX);
}

TEST_F(LightNodes, VisibleLightsReachTheDriverAndTheirBoxesCanBeCulled)
{
	Smgr->addCameraSceneNode();
	addLight(core::vector3df(0, 0, 50), 10);
	// Behind the camera, reaching only 10 units: its box lies outside the frustum's box.
	CLightSceneNode* behind = addLight(core::vector3df(0, 0, -500), 10);
	CLightSceneNode* hidden = addLight(core::vector3df(0, 0, 20), 10);
	hidden->setVisible(false);
	hidden->setPosition(core::vector3df(0, 0, 30));
	Smgr->update(0);
	Smgr->drawAll();
	ASSERT_EQ(Driver->getDynamicLightCount(), 2u);
	EXPECT_EQ(Driver->getDynamicLight(0)->Position, core::vector3df(0, 0, 50));
	EXPECT_TRUE(Smgr->isCulled(behind));
	// Invisible, it is not animated either: it still recomputes from its last world matrix.
	EXPECT_EQ(hidden->getLightData().Position, core::vector3df(0, 0, 20));
}

TEST_F(LightNodes, TurningIntoADirectionalLightCollapsesTheBox)
{
	CLightSceneNode* light = addLight(core::vector3df(0, 0, 0), 10);
	// Quarter turn about X: local +Z points down -Y... in the node's row-vector layout, +Z goes to +Y.
	light->setRotation(core::quaternion(std::sqrt(0.5f), 0, 0, std::sqrt(0.5f)));
	Smgr->update(0);
	light->getLightData().Type = video::ELT_DIRECTIONAL;
	Smgr->drawAll();
	EXPECT_EQ(light->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
	EXPECT_EQ(light->getAutomaticCulling(), scene::EAC_OFF);
	const core::vector3df& d = light->getLightData().Direction;
	EXPECT_NEAR(d.getLength(), 1.0f, 1e-5f);
	EXPECT_NEAR(d.Y, 1.0f, 1e-5f);
}

//! A null driver that records the debug boxes and lines drawn and the world matrix and material they use.
class ExtentDriver : public SceneNullDriver
{
public:
	explicit ExtentDriver(io::IFileSystem* fs) : SceneNullDriver(fs, 480, 320) {}
	void setTransform(video::E_TRANSFORMATION_STATE state, const core::matrix4& mat) override
	{
		if (state == video::ETS_WORLD)
			World = mat;
	}
	void setMaterial(const video::SMaterial& material) override { Lit = material.getFlag(video::EMF_LIGHTING); }
	void draw3DBox(const core::aabbox3df& box, video::SColor colour) override
	{
		Drawn.push_back({"box", box.MinEdge, box.MaxEdge, colour, World, Lit});
	}
	void draw3DLine(const core::vector3df& start, const core::vector3df& end, video::SColor colour) override
	{
		Drawn.push_back({"line", start, end, colour, World, Lit});
	}

	struct SDrawn
	{
		std::string what;
		core::vector3df a, b;
		video::SColor colour;
		core::matrix4 world;
		bool lit;
	};
	std::vector<SDrawn> Drawn;
	core::matrix4 World;
	bool Lit = true;
};

TEST(LightExtents, DebugDrawingShowsTheBoxOrTheBeamInTheLightsOwnSpace)
{
	io::IFileSystem* fs = io::createFileSystem();
	ExtentDriver* driver = new ExtentDriver(fs);
	scene::CSceneManager* smgr = new scene::CSceneManager(driver, fs, nullptr);
	smgr->addCameraSceneNode();
	// Diffuse (1, 0.5, 0.25, 1) as bytes: 255, 127, 63, 255.
	CLightSceneNode* light = new CLightSceneNode(-1, core::vector3df(1, 2, 3), video::SColorf(1, 0.5f, 0.25f, 1), 4);
	smgr->getRootSceneNode()->addChild(light);
	light->drop();
	light->setAutomaticCulling(scene::EAC_OFF);

	smgr->drawAll();
	EXPECT_TRUE(driver->Drawn.empty()) << "nothing without debug data";

	light->setDebugDataVisible(1);
	smgr->drawAll();
	ASSERT_EQ(driver->Drawn.size(), 1u);
	const ExtentDriver::SDrawn& box = driver->Drawn[0];
	EXPECT_EQ(box.what, "box");
	EXPECT_EQ(box.a, core::vector3df(-8, -8, -8)) << "half the squared radius about the light";
	EXPECT_EQ(box.b, core::vector3df(8, 8, 8));
	EXPECT_EQ(box.colour, video::SColor(255, 255, 127, 63));
	EXPECT_EQ(box.world.getTranslation(), core::vector3df(1, 2, 3));
	EXPECT_FALSE(box.lit);

	// A directional light turned a quarter about X shines along +Y: a line of its radius from its origin.
	driver->Drawn.clear();
	light->setRotation(core::quaternion(std::sqrt(0.5f), 0, 0, std::sqrt(0.5f)));
	light->getLightData().Type = video::ELT_DIRECTIONAL;
	smgr->update(0);
	smgr->drawAll();
	ASSERT_EQ(driver->Drawn.size(), 1u);
	const ExtentDriver::SDrawn& beam = driver->Drawn[0];
	EXPECT_EQ(beam.what, "line");
	EXPECT_EQ(beam.a, core::vector3df(0, 0, 0));
	EXPECT_TRUE(beam.b.equals(core::vector3df(0, 4, 0), 1e-5f));
	EXPECT_EQ(beam.colour, video::SColor(255, 255, 127, 63));

	// Only the lowest bit asks for it.
	driver->Drawn.clear();
	light->setDebugDataVisible(2);
	smgr->drawAll();
	EXPECT_TRUE(driver->Drawn.empty());
	smgr->drop();
	driver->drop();
	fs->drop();
}

TEST(GroupingNodes, EmptyNodeCullingDependsOnHowItIsMade)
{
	scene::CEmptySceneNode parent(-1);
	EXPECT_EQ(parent.getAutomaticCulling(), scene::EAC_BOX);
	scene::CEmptySceneNode* child = new scene::CEmptySceneNode(&parent, nullptr, 7);
	EXPECT_EQ(child->getAutomaticCulling(), scene::EAC_OFF);
	EXPECT_EQ(child->getParent(), &parent);
	EXPECT_EQ(child->getType(), scene::ESNT_EMPTY);
	child->drop();
}

TEST(GroupingNodes, DummyNodePlacesItselfFromItsMatrix)
{
	scene::CDummyTransformationSceneNode dummy(3);
	core::matrix4 m;
	m.setTranslation(core::vector3df(5, 0, 0));
	dummy.setRelativeTransformationMatrix(m);
	EXPECT_EQ(dummy.getPosition(), core::vector3df(5, 0, 0));
	EXPECT_TRUE(dummy.getRotation().equals(core::quaternion(0, 0, 0, 1)));
	EXPECT_EQ(dummy.getScale(), core::vector3df(1, 1, 1));
	dummy.updateAbsolutePosition(false);
	EXPECT_EQ(dummy.getAbsolutePosition(), core::vector3df(5, 0, 0));
	dummy.getRelativeTransformationMatrix()[12] = 9;
	dummy.updateAbsolutePosition(false);
	EXPECT_EQ(dummy.getAbsolutePosition(), core::vector3df(5, 0, 0));
	EXPECT_EQ(dummy.getAutomaticCulling(), scene::EAC_OFF);
}
} // namespace
} // namespace test
} // namespace zaz
