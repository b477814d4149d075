// The park's north-east in the demo park: its places are the level's areas 3 to 6, the water park the seventh,
// and the water park's slides are grinded from its lane, the skater driven through its controls on the game's
// fixed step.
#include "SkaterInDemoPark.h"

#include "content/WaterPark.h"
#include "core/Application.h"
#include "trophy/Trophy.h"

#include <ostream>

namespace
{
//! A place of the park: a point on its floor and the area the world finds the skater in there.
struct PlaceCase
{
	const char* name;
	float x, y;
	int area;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceInDemoPark : public SkaterInDemoPark, public testing::WithParamInterface<PlaceCase>
{
};

//! The skater in the water park with the game's trophy counters, which record what they unlock.
class WaterParkInDemoPark : public SkaterInDemoPark
{
protected:
	void SetUp() override
	{
		SkaterInDemoPark::SetUp();
		Application& application = Application::GetInstance();
		application.m_trophy = &trophies;
		std::fill(std::begin(application.m_isTrophyUnlocked), std::end(application.m_isTrophyUnlocked), false);
	}
	void TearDown() override
	{
		Application::GetInstance().m_trophy = nullptr;
		SkaterInDemoPark::TearDown();
	}

	//! A frame with B held and the stick where `angle` puts it (none: released).
	void frameHoldingB(const float* angle)
	{
		hold(ButtonType::B_BUTTON);
		if (angle)
			bus.raise(EvStickMove(*angle, 1.0f));
		noteEntries();
		frame();
	}
	//! Frames holding B (and the stick), until the skater is on a slide's rail again; false after 90 frames.
	bool comeDownOnASlide(const float* angle)
	{
		for (int i = 0; i < 90; ++i)
		{
			frameHoldingB(angle);
			if (skater->m_isOnSpline)
				return true;
		}
		return false;
	}
	//! On a slide, B held, until the skater is `beforeEnd` short of its end, then an ollie off it (A).
	void ollieOffBefore(float end, float beforeEnd)
	{
		for (int i = 0; i < 200 && skater->m_isOnSpline && position().y() < end - beforeEnd; ++i)
			frameHoldingB(nullptr);
		press(ButtonType::A_BUTTON);
		release(ButtonType::A_BUTTON);
		frameHoldingB(nullptr);
	}
	//! The slide under the skater: its index, -1 off the slides.
	int slideUnderfoot() const
	{
		for (int k = 0; k < 3; ++k)
			if (position().y() >= WATER_SLIDES[k].y0 && position().y() <= WATER_SLIDES[k].y1)
				return k;
		return -1;
	}

	std::vector<int> unlocked;
	Trophy trophies{[this](int id) { unlocked.push_back(id); }};
};
} // namespace

// The places of the north-east follow the pipe, the street and the bowl in the level's list, the water park
// seventh; the deadly ground under the whole park stays last.
TEST_P(PlaceInDemoPark, IsAnAreaOfItsOwn)
{
	const PlaceCase& c = GetParam();
	frames(3);
	const float standing = position().z(); // at the start, on the street's floor
	startAt(c.x, c.y);
	frames(3);
	EXPECT_EQ(world->m_currentAreaId, c.area) << "at " << position().x() << ", " << position().y();
	EXPECT_NEAR(position().z(), standing, 0.5f) << "standing on its floor";
	EXPECT_EQ(world->m_numArea, 8);
	EXPECT_STREQ(world->m_areaStatus[world->m_numArea - 1].m_areaName, "PARKUNDER");
}

INSTANTIATE_TEST_SUITE_P(NorthEast, PlaceInDemoPark,
                         testing::Values(PlaceCase{"plaza", 1800, 2100, 3}, PlaceCase{"garden", 1800, 3200, 4},
                                         PlaceCase{"deck", 3200, 1500, 5},
                                         PlaceCase{"waterpark", WATER_SLIDE_X, WATER_LANE_HEAD_Y,
                                                   int(WATER_PARK_AREA)}));

// Pushed off up the lane, an ollie onto the first slide with B held; an ollie off each slide onto the next with
// the stick down, then up, as the board comes down: a plain grind, a grind with the stick down and one with it up
// in one combo, three different slide grinds, earn the waterslides trophy.
TEST_F(WaterParkInDemoPark, ThreeDifferentGrindsOnTheSlidesInOneComboEarnTheWaterslidesTrophy)
{
	startAt(WATER_SLIDE_X, WATER_LANE_HEAD_Y);
	stickFrames(12, STICK_UP);
	releaseStick();
	frames(5);
	press(ButtonType::A_BUTTON);
	release(ButtonType::A_BUTTON);
	frame();
	press(ButtonType::B_BUTTON);
	ASSERT_TRUE(comeDownOnASlide(nullptr)) << "at y " << position().y();
	EXPECT_EQ(slideUnderfoot(), 0);

	ollieOffBefore(WATER_SLIDES[0].y1, 150);
	ASSERT_TRUE(comeDownOnASlide(&STICK_DOWN)) << "at y " << position().y();
	EXPECT_EQ(slideUnderfoot(), 1) << "at y " << position().y();
	releaseStick();

	ollieOffBefore(WATER_SLIDES[1].y1, 150);
	ASSERT_TRUE(comeDownOnASlide(&STICK_UP)) << "at y " << position().y();
	EXPECT_EQ(slideUnderfoot(), 2) << "at y " << position().y();
	releaseStick();
	EXPECT_TRUE(unlocked.empty()) << "two grinds are scored so far";

	for (int i = 0; i < 200 && skater->m_isOnSpline; ++i)
		frameHoldingB(nullptr);
	release(ButtonType::B_BUTTON);
	frames(30);
	// Grinds outside the rail rider's area do not count toward it: only the waterslides trophy.
	EXPECT_EQ(unlocked, (std::vector<int>{Trophy::WATERSLIDES}));
	// A plain grind, one with the stick down and one with it up.
	std::vector<int> grinds;
	for (const TrickLog::Trick& trick : log.tricks)
		if (trick.id > 0x50017 && trick.id <= 0x50023)
			grinds.push_back(trick.id);
	EXPECT_EQ(grinds, (std::vector<int>{0x50018, 0x50019, 0x5001a}));
}
