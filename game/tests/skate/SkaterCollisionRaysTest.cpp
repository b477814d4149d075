// Drawing the skater's contact rays and predicted landing for development: unlit lines in world space, each
// contact ray as long as the collision reactions look along it.
#include "skate/SkaterTestLevel.h"

#include "CNullDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

class LineRecorder : public zaz::video::CNullDriver
{
public:
	LineRecorder() : CNullDriver(nullptr, zaz::core::dimension2d<zaz::s32>(480, 320)) {}
	void draw3DLine(const zaz::core::vector3df& start, const zaz::core::vector3df& end, zaz::video::SColor colour) override
	{
		lines.push_back({start, end});
		colours.push_back(colour);
		lit.push_back(material.getFlag(zaz::video::EMF_LIGHTING));
	}
	void setMaterial(const zaz::video::SMaterial& m) override { material = m; }

	zaz::video::SMaterial material;
	std::vector<std::pair<zaz::core::vector3df, zaz::core::vector3df>> lines;
	std::vector<zaz::video::SColor> colours;
	std::vector<bool> lit;
};

//! Installs `driver` as the skater's video driver.
void drawOn(LineRecorder* driver)
{
	SkaterServices hooks = SkaterServices::Get();
	hooks.videoDriver = [driver]() -> zaz::video::IVideoDriver* { return driver; };
	SkaterServices::Set(hooks);
}

using V = zaz::core::vector3df;

//! The lines drawn were `expected`, in order, all in `colour`, unlit and in world coordinates.
void expectLines(const LineRecorder& driver, const std::vector<std::pair<V, V>>& expected, zaz::video::SColor colour)
{
	ASSERT_EQ(driver.lines.size(), expected.size());
	for (size_t i = 0; i < expected.size(); ++i)
	{
		EXPECT_TRUE(driver.lines[i].first.equals(expected[i].first, 1e-3f)) << i;
		EXPECT_TRUE(driver.lines[i].second.equals(expected[i].second, 1e-2f)) << i;
		EXPECT_EQ(driver.colours[i], colour) << i;
		EXPECT_FALSE(driver.lit[i]) << i;
	}
	EXPECT_TRUE(driver.getTransform(zaz::video::ETS_WORLD).isIdentity());
}

TEST(SkaterCollisionRays, SixRaysAreDrawnAsFarAsTheReactionsLook)
{
	TestServices services;
	LineRecorder* driver = new LineRecorder();
	services.install();
	drawOn(driver);
	TestLevel level;
	level.AddFloor();
	auto skater = level.Spawn(btVector3(0, 0, 0)); // the ghost at (0, 0, 80), nose along +y, side along +x
	zaz::core::matrix4 moved;
	moved.setTranslation(zaz::core::vector3df(1, 2, 3)); // left by whatever drew before
	driver->setTransform(zaz::video::ETS_WORLD, moved);
	skater->DrawCollisionRays();
	// Down 1000 x 0.095, Front 10000 x 0.0066, the side rays 500 x 0.132 from 10 across the body, the wheels
	// 1000 x 0.095 from 38.5 ahead and 27.5 behind.
	const std::vector<std::pair<V, V>> expected = {
		{V(0, 0, 80), V(0, 0, -15)},     {V(0, 0, 30), V(0, 66, 30)},
		{V(10, 0, 30), V(-56, 0, 30)},   {V(-10, 0, 30), V(56, 0, 30)},
		{V(0, 38.5f, 80), V(0, 38.5f, -15)}, {V(0, -27.5f, 80), V(0, -27.5f, -15)},
	};
	expectLines(*driver, expected, zaz::video::SColor(100, 0, 0, 255));
	skater.reset();
	driver->drop();
}

TEST(SkaterCollisionRays, TheLandingSpotIsCrossedAndEachPredictedPointMarked)
{
	TestServices services;
	LineRecorder* driver = new LineRecorder();
	services.install();
	drawOn(driver);
	TestLevel level;
	auto skater = level.Spawn(btVector3(0, 0, 0));
	skater->landingVec = btVector3(300, 200, 40);
	skater->m_landingPoints[0] = btVector3(1, 2, 3);
	skater->m_landingPoints[1] = btVector3(-5, 7, 90);
	skater->m_landingPoints[2] = btVector3(999, 999, 999); // past the count: not drawn
	skater->m_pointsCount = 2;
	zaz::core::matrix4 moved;
	moved.setTranslation(zaz::core::vector3df(1, 2, 3));
	driver->setTransform(zaz::video::ETS_WORLD, moved);
	skater->DrawLandingRays();
	// Two diagonals through 10 above the spot, then the x, y and z arms of 10 around each point.
	const std::vector<std::pair<V, V>> expected = {
		{V(200, 300, 50), V(400, 100, 50)}, {V(200, 100, 50), V(400, 300, 50)},
		{V(-9, 2, 3), V(11, 2, 3)}, {V(1, -8, 3), V(1, 12, 3)}, {V(1, 2, -7), V(1, 2, 13)},
		{V(-15, 7, 90), V(5, 7, 90)}, {V(-5, -3, 90), V(-5, 17, 90)}, {V(-5, 7, 80), V(-5, 7, 100)},
	};
	expectLines(*driver, expected, zaz::video::SColor(100, 0, 255, 255));
	skater.reset();
	driver->drop();
}
} // namespace
