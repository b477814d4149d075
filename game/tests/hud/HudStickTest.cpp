// The virtual stick and the touch buttons: real touches through the touch tracker and the menu layer, and
// the stick's arithmetic on events the test makes.
#include "hud/HudTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace hud_test;

namespace
{
class HudStick : public HudTest
{
protected:
	void SetUp() override
	{
		HudTest::SetUp();
		saved = {Application::GetInstance().m_leftHanded, Application::GetInstance().m_isDPadLocked};
		bus.raise(EvHideScore()); // applies the log's subscriptions
		events.take();
	}
	void TearDown() override
	{
		Application::GetInstance().m_leftHanded = saved.first;
		Application::GetInstance().m_isDPadLocked = saved.second;
		HudTest::TearDown();
	}

	//! A frame: the tracker's bookkeeping, then the HUD's update.
	void frame()
	{
		touches->update(16);
		hud->Update();
	}

	//! The stick's knob position in pixels.
	std::pair<float, float> knob() const
	{
		return {hud->m_DPadVisual->m_matrix->m_[0][2] / 20.0f, hud->m_DPadVisual->m_matrix->m_[1][2] / 20.0f};
	}

	//! A drag event on the stick's area at local twips (x, y) from a controller with no touch.
	void drag(float x, float y, RudezeRA::EventType type = RudezeRA::EVENT_CURSOR_DRAGGED)
	{
		RudezeRA::Event evt(type, hud->m_DPadTouch, 2);
		evt.cursor.x = x;
		evt.cursor.y = y;
		hud->OnEvent(evt);
	}

	std::pair<bool, bool> saved;
};
} // namespace

TEST_F(HudStick, ANewTouchGrabsTheStickOnlyInsideTheStartZone)
{
	const struct
	{
		short x, y;
		bool leftHanded, locked, grabs;
	} cases[] = {
		{239, 50, false, false, true},  {240, 50, false, false, false}, {239, 49, false, false, false},
		{240, 50, true, false, true},   {239, 50, true, false, false},  {100, 150, false, true, false},
	};
	for (const auto& c : cases)
	{
		Application::GetInstance().m_leftHanded = c.leftHanded;
		Application::GetInstance().m_isDPadLocked = c.locked;
		makeHud();
		press(0, c.x, c.y);
		frame();
		EXPECT_EQ(hud->m_DPadPlaced, c.grabs) << c.x << "," << c.y << " left " << c.leftHanded;
		EXPECT_EQ(hud->m_currentDPadCursorID, c.grabs ? 0 : -1) << c.x << "," << c.y;
		lift(0);
		frame();
	}
}

TEST_F(HudStick, ThePlacedStickLandsUnderTheFingerWithinItsBox)
{
	// The area is 50 pixels square at (60, 180): half size 25, centre (85, 205).
	const struct
	{
		short x, y;
		int stickX, stickY;
	} cases[] = {
		{30, 300, 95, 235},   // 30 - trunc(-55 / 25) = 32, held to 95; 300 - trunc(95 / 25) = 297, held to 235
		{150, 150, 148, 152}, // 150 - trunc(65 / 25); 150 - trunc(-55 / 25)
		{200, 60, 196, 100},  // 200 - trunc(115 / 25); 60 - trunc(-145 / 25) = 65, held to 100
	};
	for (const auto& c : cases)
	{
		makeHud();
		press(0, c.x, c.y);
		frame();
		EXPECT_EQ(hud->member("VPadCoorX"), std::to_string(c.stickX)) << c.x;
		EXPECT_EQ(hud->member("VPadCoorY"), std::to_string(c.stickY)) << c.y;
		lift(0);
		frame();
	}
}

TEST_F(HudStick, ADragGivesTheStickItsIntensityAngleAndKnob)
{
	makeHud();
	const float M = 500.0f; // half the area's width in twips
	const float pi = float(M_PI);
	const struct
	{
		float x, y, intensity, angle;
	} cases[] = {
		{0, -2 * M, 1.0f, 0.0f},       {0, 2 * M, 1.0f, pi},           {-2 * M, 0, 1.0f, pi / 2},
		{2 * M, 0, 1.0f, -pi / 2},     {M / 2, 0, 0.5f, -pi / 2},      {-M / 2, 0, 0.5f, pi / 2},
		{300, -400, 1.0f, -std::atan2(300.0f, 400.0f)}, {150, 200, 0.5f, -std::atan2(150.0f, -200.0f)},
	};
	for (const auto& c : cases)
	{
		drag(c.x, c.y);
		EXPECT_NEAR(hud->m_intensity, c.intensity, 1e-5) << c.x << "," << c.y;
		EXPECT_NEAR(hud->m_angle, c.angle, 1e-5) << c.x << "," << c.y;
		// The knob leaves its rest (20, 20) by up to 25 pixels against the angle's sine and cosine.
		const float s = 25.0f * c.intensity;
		EXPECT_NEAR(knob().first, std::trunc(20.0f - s * std::sin(c.angle)), 1.0f);
		EXPECT_NEAR(knob().second, std::trunc(20.0f - s * std::cos(c.angle)), 1.0f);
	}
	EXPECT_EQ(hud->m_currentDPadCursorID, 2);
	EXPECT_TRUE(hud->m_touchingDPad);

	drag(0, 0);
	EXPECT_NEAR(hud->m_intensity, 0.5f, 1e-5) << "the centre changes nothing";
	hud->m_maxIntensity = 10;
	drag(3, 4);
	EXPECT_NEAR(hud->m_intensity, 0.5f, 1e-5);
	EXPECT_NEAR(hud->m_angle, -std::atan2(3.0f, -4.0f), 1e-5);

	drag(0, 0, RudezeRA::EVENT_CURSOR_RELEASED);
	EXPECT_EQ(hud->m_currentDPadCursorID, -1);
	EXPECT_FALSE(hud->m_touchingDPad);
	EXPECT_EQ(hud->m_intensity, 0.0f);
	EXPECT_EQ(knob(), std::make_pair(20.0f, 20.0f));
	EXPECT_EQ(events.take().back(), "released 0 0");
}

TEST_F(HudStick, LiftingTheFingerReleasesOnceAndTheStickGoesHome)
{
	makeHud();
	press(1, 100, 200);
	frame();
	ASSERT_TRUE(hud->m_touchingDPad);
	frame();
	frame();
	std::vector<std::string> held = events.take();
	ASSERT_FALSE(held.empty());
	EXPECT_EQ(held.back().rfind("move ", 0), 0u) << held.back();
	lift(1);
	frame();
	const std::vector<std::string> after = events.take();
	EXPECT_EQ(std::count(after.begin(), after.end(), "released 0 0"), 1) << ::testing::PrintToString(after);
	EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const std::string& e) { return e.rfind("move", 0) == 0; }), 0);
	EXPECT_EQ(hud->member("VPadCoorX"), "90");
	EXPECT_EQ(hud->member("VPadCoorY"), "230");
	EXPECT_FALSE(hud->m_touchingDPad);
	EXPECT_EQ(hud->m_intensity, 0.0f);
	frame();
	frame();
	EXPECT_TRUE(events.take().empty()) << "and nothing more while no finger is down";
}

// The stick's area is measured as it is placed, in its parent's coordinates: a container or a HUD clip moved on
// the screen does not move it. The area is then (60, 180) to (110, 230) whatever is moved: its centre (85, 205)
// is where a finger's push is taken from, and it places the stick under a new touch.
TEST_F(HudStick, TheStickAreaIsMeasuredInItsParentsCoordinates)
{
	const struct
	{
		const char* moved;
		int containerX, containerY, hudX, hudY;
		short seenX, seenY; // the area's centre as the screen shows it
		float intensity, angle;
	} layouts[] = {
		// 140 pixels right of the measured centre and 100 above it: a full push, right of up.
		{"container", 140, -100, 0, 0, 225, 105, 1.0f, -std::atan2(140.0f, 100.0f)},
		// 20 right and 10 above: sqrt(500) of the 25-pixel radius.
		{"HUD clip", 0, 0, 20, -10, 105, 195, std::sqrt(500.0f) / 25.0f, -std::atan2(20.0f, 10.0f)},
	};
	for (const auto& l : layouts)
	{
		MovieOptions options;
		options.containerX = l.containerX;
		options.containerY = l.containerY;
		options.hudX = l.hudX;
		options.hudY = l.hudY;
		app.write("Tricks.swf", tricks_movie(options));
		makeHud();
		// A new touch at (150, 150): 150 - trunc((150 - 60 - 25) / 25) = 148, 150 - trunc((150 - 180 - 25) / 25) = 152.
		press(0, 150, 150);
		frame();
		EXPECT_EQ(hud->member("VPadCoorX"), "148") << l.moved;
		EXPECT_EQ(hud->member("VPadCoorY"), "152") << l.moved;
		lift(0);
		frame();

		hud->OnFSCommand("VPadMoving", "false"); // the stick stays where the movie put it
		press(0, l.seenX, l.seenY);
		frame();
		ASSERT_TRUE(hud->m_touchingDPad) << l.moved << ": the finger is on the area as the screen shows it";
		EXPECT_NEAR(hud->m_intensity, l.intensity, 1e-5) << l.moved;
		EXPECT_NEAR(hud->m_angle, l.angle, 1e-5) << l.moved;
		lift(0);
		frame();
	}
}

TEST_F(HudStick, ButtonsRaiseTheirEventsAndOnlyAIsHeldWhenBothAre)
{
	makeHud();
	press(0, 425, 275); // A
	press(1, 425, 205); // B
	frame();
	// One press each, though the layer sends a roll-over and a press; the fresh touch is also "anywhere".
	EXPECT_EQ(events.take(), (std::vector<std::string>{"button 0 0", "button 0 1", "released 0 0", "button 0 4"}));
	EXPECT_TRUE(hud->m_touchingA);
	EXPECT_TRUE(hud->m_touchingB);
	frame();
	EXPECT_EQ(events.take(), (std::vector<std::string>{"button 1 0", "button 2 4"}));
	frame();
	EXPECT_EQ(events.take(), std::vector<std::string>{"button 1 0"});
	lift(0);
	frame();
	const std::vector<std::string> released = events.take();
	EXPECT_EQ(released.front(), "button 1 0") << "held until the update sees the finger gone";
	EXPECT_NE(std::find(released.begin(), released.end(), "button 2 0"), released.end());
	frame();
	EXPECT_EQ(events.take(), std::vector<std::string>{"button 1 1"});
}

TEST_F(HudStick, ABlockedPressReleasesBothButtonsOutside)
{
	makeHud();
	hud->m_touchingA = true;
	fake.skater.m_tutorialPress = true;
	RudezeRA::Event evt(RudezeRA::EVENT_CURSOR_PRESSED, hud->m_buttonA, 0);
	hud->OnEvent(evt);
	EXPECT_TRUE(evt.IsConsumed());
	EXPECT_FALSE(hud->m_touchingA);
	EXPECT_EQ(events.take(), (std::vector<std::string>{"button 3 0", "button 3 1"}));

	fake.skater.m_tutorialPress = false;
	RudezeRA::Event menu(RudezeRA::EVENT_CURSOR_RELEASED, hud->m_btnMenu, 0);
	fake.skater.m_isInDialog = true;
	hud->OnEvent(menu);
	EXPECT_TRUE(events.take().empty()) << "no pause from a dialog";
	fake.skater.m_isInDialog = false;
	hud->OnEvent(menu);
	EXPECT_EQ(events.take(), std::vector<std::string>{"button 2 2"});
}

// The HUD holds the movie's clips from one frame to the next; the player lets a removed clip that nothing else
// holds go at the end of the frame it was removed in.
TEST_F(HudStick, AKnobTheMovieTakesAwayIsLeftAloneAndTheStickStillWorks)
{
	MovieOptions options;
	options.stickFrameWithoutThumb = true;
	app.write("Tricks.swf", tricks_movie(options));
	makeHud();
	ASSERT_NE(hud->m_DPadVisual, nullptr);
	hud->fx()->GotoFrame(hud->fx()->Find("mc_stick"), 1, false); // gotoAndStop(2): "mc_thumb" leaves
	// Each update steps the movie by a millisecond: 40 of them play a frame of the 30-per-second movie, whose end
	// frees the clip; each update of the HUD works the stick after the movie's.
	for (int i = 0; i < 40; ++i)
		frame();
	events.take();
	EXPECT_EQ(hud->m_DPadVisual, nullptr) << "the HUD sees the knob gone";

	press(0, 100, 200);
	frame();
	frame();
	const std::vector<std::string> held = events.take();
	ASSERT_FALSE(held.empty());
	EXPECT_EQ(held.back().rfind("move ", 0), 0u) << "the stick still steers: " << held.back();
	lift(0);
	frame();
	const std::vector<std::string> after = events.take();
	EXPECT_EQ(std::count(after.begin(), after.end(), "released 0 0"), 1) << ::testing::PrintToString(after);
}

TEST_F(HudStick, ATouchAnywhereElseIsPressedAndReleased)
{
	makeHud();
	hud->m_resetDPad = false;
	fake.skater.m_justHideUnlockedItem = true;
	press(0, 300, 150);
	frame();
	EXPECT_EQ(events.take(), std::vector<std::string>{"button 0 4"});
	lift(0);
	frame();
	EXPECT_EQ(events.take(), std::vector<std::string>{"button 2 4"});
	EXPECT_FALSE(fake.skater.m_justHideUnlockedItem);
}

TEST_F(HudStick, AStickAreaWithoutHalfSizesPlacesTheStickAtTheTouch)
{
	makeHud();
	swf::matrix tiny = *hud->m_DPadTouch->m_matrix;
	tiny.set_scale_rotation(0.01f, 0.01f, 0.0f); // half a pixel square: half sizes of 0
	hud->m_DPadTouch->set_matrix(tiny);
	press(0, 150, 150);
	frame();
	EXPECT_TRUE(hud->m_DPadPlaced);
	EXPECT_EQ(hud->member("VPadCoorX"), "150");
	EXPECT_EQ(hud->member("VPadCoorY"), "150");
}

TEST_F(HudStick, AMovedHudClipKeepsItsControlsWhereTheyAreSeen)
{
	MovieOptions moved;
	moved.hudX = 20;
	moved.hudY = -10;
	app.write("Tricks.swf", tricks_movie(moved));
	makeHud();
	hud->OnFSCommand("VPadMoving", "false");
	press(0, 445, 265); // A, seen at (420, 240) to (470, 290)
	frame();
	EXPECT_TRUE(hud->m_touchingA);
	EXPECT_EQ(events.take().front(), "button 0 0");
	// The stick's area, seen at (80, 170) to (130, 220), takes a finger there.
	press(1, 105, 195);
	frame();
	EXPECT_TRUE(hud->m_touchingDPad);
}
