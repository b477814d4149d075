// What the engine's clock drives in the GUI: tool tips after resting on an element, and faders.
#include "CGUIStaticText.h"
#include "GUITestSupport.h"
#include "IGUIInOutFader.h"

namespace zaz
{
namespace test
{
namespace
{
SEvent moveTo(s32 x, s32 y)
{
	SEvent e{};
	e.EventType = EET_MOUSE_INPUT_EVENT;
	e.MouseInput.X = x;
	e.MouseInput.Y = y;
	e.MouseInput.Event = EMIE_MOUSE_MOVED;
	return e;
}

class ToolTips : public GUITest
{
protected:
	ToolTips()
	{
		WithTip = new gui::IGUIElement(gui::EGUIET_ELEMENT, Environment, root(), 1, core::rect<s32>(100, 0, 480, 150));
		WithTip->setToolTipText(L"Hello");
		WithTip->drop();
		Plain = new gui::IGUIElement(gui::EGUIET_ELEMENT, Environment, root(), 2, core::rect<s32>(0, 200, 50, 250));
		Plain->drop();
	}

	void at(u32 time, s32 x, s32 y)
	{
		os::Timer::setTime(time);
		Environment->postEventFromUser(moveTo(x, y));
	}

	//! The tip shown after a frame drawn at time, or null.
	gui::IGUIStaticText* drawAt(u32 time)
	{
		os::Timer::setTime(time);
		Environment->drawAll();
		const core::list<gui::IGUIElement*>& children = root()->getChildren();
		gui::IGUIElement* last = children.getLastElem();
		return last->getType() == gui::EGUIET_STATIC_TEXT ? static_cast<gui::IGUIStaticText*>(last) : nullptr;
	}

	gui::IGUIElement* WithTip;
	gui::IGUIElement* Plain;
};

TEST_F(ToolTips, ShowAfterASecondAboveThePointerAndComeSoonerAfterwards)
{
	at(1000, 150, 120);
	EXPECT_EQ(drawAt(1999), nullptr);
	gui::IGUIStaticText* tip = drawAt(2000);
	ASSERT_NE(tip, nullptr);
	EXPECT_STREQ(tip->getText(), L"Hello");
	EXPECT_TRUE(tip->isSubElement());
	// "Hello" is 5 letters of 4 pixels, plus the text distance of 2 on each side; 10 pixels high with no
	// vertical distance, its bottom two pixels above the pointer.
	EXPECT_EQ(tip->getRelativePosition(), core::rect<s32>(150, 109, 174, 119));
	const video::SColor tipColour = Environment->getSkin()->getColor(gui::EGDC_TOOLTIP);
	EXPECT_EQ(tip->getOverrideColor(), tipColour);
	EXPECT_TRUE(tip->isOverrideColorEnabled());

	// Leaving removes it and moves the start on by half a second, so the next tip needs 0.8 s, not 1 s.
	at(2100, 10, 210);
	EXPECT_EQ(drawAt(2101), nullptr);
	at(2200, 150, 120);
	EXPECT_EQ(drawAt(2999), nullptr);
	EXPECT_NE(drawAt(3000), nullptr);
}

TEST_F(ToolTips, StayOnTheScreenNearItsEdge)
{
	at(0, 470, 5);
	gui::IGUIStaticText* tip = drawAt(1000);
	ASSERT_NE(tip, nullptr);
	// Moved left to end at the right edge and down to start at the top.
	EXPECT_EQ(tip->getRelativePosition(), core::rect<s32>(456, 0, 480, 10));
	// Drawn last, over everything, in the next frame.
	EXPECT_EQ(drawAt(1001), tip);
}

TEST_F(ToolTips, ClearKeepsTheShownTipOutOfTheTreeUntilTheHoverChanges)
{
	at(0, 150, 120);
	ASSERT_NE(drawAt(1000), nullptr);
	Environment->clear();
	EXPECT_TRUE(root()->getChildren().empty());
	EXPECT_EQ(Environment->getFocus(), nullptr);
}

class Faders : public GUITest
{
protected:
	gui::IGUIInOutFader* makeFader()
	{
		const core::rect<s32> area(10, 20, 110, 70);
		return Environment->addInOutFader(&area);
	}

	//! The colour the fader fills with when drawn at time, or "none".
	std::string drawnAt(u32 time)
	{
		os::Timer::setTime(time);
		Driver->Calls.clear();
		Environment->drawAll();
		if (Driver->Calls.empty())
			return "none";
		const video::SColor c = Driver->Calls[0].Colors[0];
		return std::to_string(c.getAlpha()) + " " + std::to_string(c.getRed()) + " " + std::to_string(c.getGreen()) +
		       " " + std::to_string(c.getBlue());
	}
};

TEST_F(Faders, FadeOutStaysAndFadeInEnds)
{
	gui::IGUIInOutFader* fader = makeFader();
	EXPECT_EQ(drawnAt(0), "none");
	os::Timer::setTime(1000);
	fader->fadeOut(1000);
	const struct
	{
		u32 Time;
		const char* Colour;
	} fadeOut[] = {{1000, "0 0 0 0"}, {1500, "127 0 0 0"}, {2000, "255 0 0 0"}, {9000, "255 0 0 0"}};
	for (const auto& step : fadeOut)
		EXPECT_EQ(drawnAt(step.Time), step.Colour) << step.Time;
	EXPECT_EQ(Driver->Calls[0].Rect, core::rect<s32>(10, 20, 110, 70));

	os::Timer::setTime(10000);
	fader->fadeIn(1000);
	EXPECT_FALSE(fader->isReady());
	const struct
	{
		u32 Time;
		const char* Colour;
	} fadeIn[] = {{10000, "255 0 0 0"}, {10500, "127 0 0 0"}, {11000, "0 0 0 0"}, {11001, "none"}};
	for (const auto& step : fadeIn)
		EXPECT_EQ(drawnAt(step.Time), step.Colour) << step.Time;
	os::Timer::setTime(11000);
	EXPECT_FALSE(fader->isReady());
	os::Timer::setTime(11001);
	EXPECT_TRUE(fader->isReady());
}

TEST_F(Faders, ColoursChangeAtOnceAndBlendPerChannel)
{
	gui::IGUIInOutFader* fader = makeFader();
	fader->setColor(video::SColor(255, 255, 0, 0), video::SColor(255, 0, 0, 255));
	os::Timer::setTime(0);
	fader->fadeIn(1000);
	// A quarter of the way: 255 x 0.75 = 191.25 and 255 x 0.25 = 63.75, fractions dropped.
	EXPECT_EQ(drawnAt(250), "255 191 0 63");

	os::Timer::setTime(2000);
	fader->fadeOut(1000);
	fader->setColor(video::SColor(9, 0, 200, 100));
	EXPECT_EQ(drawnAt(2500), "127 0 200 100");
	EXPECT_EQ(fader->getColor(), video::SColor(0, 0, 200, 100));

	const struct
	{
		bool In;
		u32 Time;
		const char* Colour;
	} instant[] = {{false, 5000, "0 0 200 100"}, {false, 5001, "255 0 200 100"},
	               {true, 5000, "255 0 200 100"}, {true, 5001, "none"}};
	for (const auto& c : instant)
	{
		os::Timer::setTime(5000);
		c.In ? fader->fadeIn(0) : fader->fadeOut(0);
		EXPECT_EQ(drawnAt(c.Time), c.Colour) << (c.In ? "in " : "out ") << c.Time;
	}
}

TEST_F(Faders, WithoutARectangleTheFaderCoversTheScreen)
{
	gui::IGUIInOutFader* fader = Environment->addInOutFader();
	EXPECT_EQ(fader->getAbsolutePosition(), core::rect<s32>(0, 0, 480, 320));
	EXPECT_EQ(fader->getParent(), root());
	EXPECT_EQ(fader->getReferenceCount(), 1);
	// On a screen turned by a quarter the 2D screen is 320 wide and 480 high, and so is the fader.
	Driver->Orientation = video::EOO_90;
	EXPECT_EQ(Environment->addInOutFader()->getAbsolutePosition(), core::rect<s32>(0, 0, 320, 480));
}
} // namespace
} // namespace test
} // namespace zaz
