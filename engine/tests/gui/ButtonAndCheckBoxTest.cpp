// Buttons and check boxes driven through the environment: clicks and toggles by pointer and keys, presses
// that end outside, Escape, push buttons, disabled elements, and the sprite slots.
#include "CGUIButton.h"
#include "GUITestSupport.h"
#include "IGUICheckBox.h"
#include "IGUISpriteBank.h"

namespace zaz
{
namespace test
{
namespace
{
// The element under test covers (10,10)-(60,30).
const core::rect<s32> Area(10, 10, 60, 30);
const SEvent PressIn = makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 20, 20);
const SEvent ReleaseIn = makeMouse(EMIE_LMOUSE_LEFT_UP, 20, 20);
const SEvent ReleaseOnEdge = makeMouse(EMIE_LMOUSE_LEFT_UP, 60, 30);
const SEvent ReleaseOut = makeMouse(EMIE_LMOUSE_LEFT_UP, 200, 200);
const SEvent PressOut = makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 200, 200);
const SEvent SpaceDown = makeKey(KEY_SPACE, true, L' ');
const SEvent SpaceUp = makeKey(KEY_SPACE, false, L' ');
const SEvent ReturnUp = makeKey(KEY_RETURN, false);
const SEvent EscapeDown = makeKey(KEY_ESCAPE, true);

struct Script
{
	const char* Name;
	bool Push;
	std::vector<SEvent> Events;
	size_t Clicks;
	bool PressedAfter;
};

class ButtonScripts : public GUITest, public ::testing::WithParamInterface<Script>
{
};

TEST_P(ButtonScripts, SendClicksAndEndInTheirState)
{
	const Script& script = GetParam();
	EventRecorder* parent = new EventRecorder(Environment);
	gui::IGUIButton* button = Environment->addButton(Area, parent, 1, L"OK");
	button->setIsPushButton(script.Push);
	Environment->setFocus(button);
	for (const SEvent& event : script.Events)
		Environment->postEventFromUser(event);
	EXPECT_EQ(parent->count(gui::EGET_BUTTON_CLICKED), script.Clicks);
	EXPECT_EQ(button->isPressed(), script.PressedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonScripts,
    ::testing::Values(Script{"ReleasedInside", false, {PressIn, ReleaseIn}, 1, false},
                      Script{"ReleasedOnTheEdge", false, {PressIn, ReleaseOnEdge}, 1, false},
                      Script{"ReleasedOutside", false, {PressIn, ReleaseOut}, 0, false},
                      Script{"HeldDown", false, {PressIn}, 0, true},
                      Script{"PushDownThenUp", true, {PressIn, ReleaseIn, PressIn, ReleaseIn}, 2, false},
                      Script{"PushPressAloneChangesNothing", true, {PressIn}, 0, false},
                      Script{"PushReleasedOutside", true, {PressIn, ReleaseOut}, 0, false},
                      Script{"Space", false, {SpaceDown, SpaceUp}, 1, false},
                      Script{"SpaceThenEscape", false, {SpaceDown, EscapeDown, SpaceUp}, 0, false},
                      Script{"PushSpaceStaysDown", true, {SpaceDown, SpaceUp}, 1, true},
                      Script{"PushSecondSpaceGoesUpSilently", true, {SpaceDown, SpaceUp, SpaceDown, SpaceUp}, 1,
                             false},
                      Script{"ReturnUpWithoutPress", false, {ReturnUp}, 0, false}),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.Name); });

TEST_F(GUITest, ButtonPressOutsideWhileFocusedGivesUpTheFocus)
{
	gui::IGUIButton* button = Environment->addButton(Area);
	Environment->setFocus(button);
	EXPECT_FALSE(button->OnEvent(PressOut));
	EXPECT_FALSE(Environment->hasFocus(button));
	EXPECT_FALSE(button->isPressed());
}

TEST_F(GUITest, DisabledButtonForwardsEverythingAndStaysUp)
{
	EventRecorder* parent = new EventRecorder(Environment);
	gui::IGUIButton* button = Environment->addButton(Area, parent);
	button->setEnabled(false);
	for (const SEvent& event : {PressIn, ReleaseIn, SpaceDown, SpaceUp})
		button->OnEvent(event);
	EXPECT_EQ(parent->Forwarded, 4);
	EXPECT_EQ(parent->count(gui::EGET_BUTTON_CLICKED), 0u);
	EXPECT_FALSE(button->isPressed());
}

TEST_F(GUITest, ButtonSpritesNeedABankAndAStateInRange)
{
	gui::IGUIButton* button = Environment->addButton(Area);
	gui::CGUIButton* slots = static_cast<gui::CGUIButton*>(button);
	button->setSprite(gui::EGBS_PRESSED, 3);
	EXPECT_EQ(slots->getSpriteIndex(gui::EGBS_PRESSED), -1);

	button->setSpriteBank(Environment->getSkin()->getSpriteBank());
	button->setSprite(gui::EGBS_PRESSED, 3);
	EXPECT_EQ(slots->getSpriteIndex(gui::EGBS_PRESSED), 3);
	// A state beyond the slots is refused rather than written past them.
	button->setSprite(static_cast<gui::EGUI_BUTTON_STATE>(6), 4);
	button->setSprite(static_cast<gui::EGUI_BUTTON_STATE>(-1), 4);
	EXPECT_EQ(slots->getSpriteIndex(static_cast<gui::EGUI_BUTTON_STATE>(6)), -1);
	EXPECT_EQ(slots->getSpriteIndex(gui::EGBS_PRESSED), 3);
	EXPECT_EQ(slots->getSpriteIndex(gui::EGBS_RELEASED), -1);
}

//! Gives the bank the sheet and one sprite of two 100 ms frames: a 2 pixels wide one, then a 4 pixels wide one.
void addTwoFrameSprite(gui::IGUISpriteBank* bank, video::ITexture* sheet)
{
	bank->addTexture(sheet);
	bank->getPositions().push_back(core::rect<s32>(0, 0, 2, 2));
	bank->getPositions().push_back(core::rect<s32>(2, 0, 6, 2));
	gui::SGUISprite sprite;
	sprite.Frames.push_back({0, 0});
	sprite.Frames.push_back({0, 1});
	sprite.FrameTime = 100;
	bank->getSprites().push_back(sprite);
}

TEST_F(GUITest, SetPressedRestartsTheSpriteClockOnlyOnAChange)
{
	gui::IGUIButton* button = Environment->addButton(Area);
	gui::IGUISpriteBank* bank = Environment->addEmptySpriteBank("frames");
	addTwoFrameSprite(bank, Driver->addTexture(core::dimension2d<s32>(8, 8), "sheet"));
	button->setSpriteBank(bank);
	button->setSprite(gui::EGBS_PRESSED, 0);

	os::Timer::setTime(1000);
	button->setPressed(true);
	os::Timer::setTime(1150);
	button->setPressed(true); // no change: the animation keeps its start at 1000
	Driver->Calls.clear();
	button->setDrawBorder(false);
	button->draw();
	ASSERT_EQ(Driver->Calls.size(), 1u);
	// 150 ms after the press the second frame (4 pixels wide) shows; a restart would show the first.
	EXPECT_EQ(Driver->Calls[0].Source.getWidth(), 4);
}

//! The upper-left corner of the first glyph the last drawing put on the screen.
core::position2d<s32> firstGlyph(const RecordingDriver* driver)
{
	for (const DrawCall& call : driver->Calls)
		if (call.Kind == DrawCall::IMAGE)
			return call.Rect.UpperLeftCorner;
	return core::position2d<s32>(-1, -1);
}

// In (10,10)-(90,41) the 10 pixels high caption is centred (31 - 10) / 2 = 10 pixels down; pressed, it is
// centred in the rectangle less its top 2 rows, (29 - 10) / 2 = 9 below row 12. A check box's caption starts
// 18 + 5 pixels right of the left edge, past the box.
TEST_F(GUITest, CaptionsSitCentredOnButtonsAndBesideTheCheckBox)
{
	gui::IGUIButton* button = Environment->addButton(core::rect<s32>(10, 10, 90, 41), nullptr, -1, L"Go");
	button->setDrawBorder(false);
	Driver->Calls.clear();
	button->draw();
	EXPECT_EQ(firstGlyph(Driver).Y, 20);
	button->setPressed(true);
	Driver->Calls.clear();
	button->draw();
	EXPECT_EQ(firstGlyph(Driver).Y, 21);

	gui::IGUICheckBox* box = Environment->addCheckBox(false, core::rect<s32>(10, 50, 110, 80), nullptr, -1, L"Go");
	Driver->Calls.clear();
	box->draw();
	EXPECT_EQ(firstGlyph(Driver).X, 10 + 18 + 5);
}

// A 16 x 8 image sits centred on a 40 x 20 button; pressed, the same picture shows pushed in by one pixel, and
// a pressed image of its own is drawn centred without the push.
TEST_F(GUITest, ButtonImagesSitCentredAndThePressedLookOfTheSamePictureMovesIn)
{
	FakeTexture picture("picture", core::dimension2d<s32>(16, 8));
	FakeTexture pressedPicture("pressed", core::dimension2d<s32>(16, 8));
	gui::IGUIButton* button = Environment->addButton(core::rect<s32>(0, 0, 40, 20));
	button->setDrawBorder(false);
	button->setImage(&picture);
	const struct
	{
		bool Pressed;
		const video::ITexture* Texture;
		core::position2d<s32> Corner;
	} looks[] = {{false, &picture, {12, 6}}, {true, &picture, {13, 7}}, {true, &pressedPicture, {12, 6}}};
	for (const auto& look : looks)
	{
		if (look.Texture == &pressedPicture)
			button->setPressedImage(&pressedPicture);
		button->setPressed(look.Pressed);
		Driver->Calls.clear();
		button->draw();
		ASSERT_EQ(Driver->Calls.size(), 1u);
		EXPECT_EQ(Driver->Calls[0].Texture, look.Texture);
		EXPECT_EQ(Driver->Calls[0].Rect.UpperLeftCorner, look.Corner) << look.Pressed;
		EXPECT_EQ(Driver->Calls[0].Source, core::rect<s32>(0, 0, 16, 8));
	}
	button->remove();
}

// The check mark's animation starts at the last left press on the box: 50 ms after it the first of two
// 100 ms frames shows, where a mark started at time 0 would long have reached the last one.
TEST_F(GUITest, CheckMarkAnimationStartsAtTheLeftPress)
{
	gui::IGUISpriteBank* bank = Environment->addEmptySpriteBank("marks");
	video::ITexture* sheet = Driver->addTexture(core::dimension2d<s32>(8, 8), "marks");
	addTwoFrameSprite(bank, sheet);
	Environment->getSkin()->setSpriteBank(bank);
	Environment->getSkin()->setIcon(gui::EGDI_CHECK_BOX_CHECKED, 0);

	gui::IGUICheckBox* box = Environment->addCheckBox(true, Area);
	os::Timer::setTime(1000);
	box->OnEvent(PressIn);
	os::Timer::setTime(1050);
	Driver->Calls.clear();
	box->draw();
	auto mark = std::find_if(Driver->Calls.begin(), Driver->Calls.end(),
	                         [&](const DrawCall& c) { return c.Kind == DrawCall::IMAGE && c.Texture == sheet; });
	ASSERT_NE(mark, Driver->Calls.end());
	EXPECT_EQ(mark->Source.getWidth(), 2);
}

class CheckBoxScripts : public GUITest, public ::testing::WithParamInterface<Script>
{
};

TEST_P(CheckBoxScripts, FlipOnCompletedClicksOnly)
{
	const Script& script = GetParam();
	EventRecorder* parent = new EventRecorder(Environment);
	gui::IGUICheckBox* box = Environment->addCheckBox(false, Area, parent, 2, L"Sound");
	Environment->setFocus(box);
	for (const SEvent& event : script.Events)
		Environment->postEventFromUser(event);
	EXPECT_EQ(parent->count(gui::EGET_CHECKBOX_CHANGED), script.Clicks);
	EXPECT_EQ(box->isChecked(), script.PressedAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, CheckBoxScripts,
    ::testing::Values(Script{"Click", false, {PressIn, ReleaseIn}, 1, true},
                      Script{"TwoClicks", false, {PressIn, ReleaseIn, PressIn, ReleaseIn}, 2, false},
                      Script{"ReleasedOutside", false, {PressIn, ReleaseOut}, 0, false},
                      Script{"EscapeCancelsAMousePress", false, {PressIn, EscapeDown, ReleaseIn}, 0, false},
                      Script{"SpaceRepeatsThenReleases", false, {SpaceDown, SpaceDown, SpaceUp}, 1, true},
                      Script{"ReturnUpAloneIsForwarded", false, {ReturnUp}, 0, false}),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.Name); });

TEST_F(GUITest, CheckBoxReleasedOutsideLosesTheFocus)
{
	gui::IGUICheckBox* box = Environment->addCheckBox(false, Area);
	Environment->postEventFromUser(PressIn);
	EXPECT_TRUE(Environment->hasFocus(box));
	Environment->postEventFromUser(ReleaseOut);
	EXPECT_FALSE(Environment->hasFocus(box));
}

TEST_F(GUITest, CheckBoxChangedByCodeOrDisabledTellsNobody)
{
	EventRecorder* parent = new EventRecorder(Environment);
	gui::IGUICheckBox* box = Environment->addCheckBox(false, Area, parent);
	box->setChecked(true);
	box->setEnabled(false);
	box->OnEvent(PressIn);
	box->OnEvent(ReleaseIn);
	EXPECT_TRUE(box->isChecked());
	EXPECT_TRUE(parent->Events.empty());
	EXPECT_EQ(parent->Forwarded, 2);
}

TEST_F(GUITest, CheckBoxWithoutParentNeverFlipsByInput)
{
	gui::IGUICheckBox* box = Environment->addCheckBox(false, Area);
	box->grab();
	box->remove();
	box->OnEvent(PressIn);
	box->OnEvent(ReleaseIn);
	EXPECT_FALSE(box->isChecked());
	box->drop();
}
} // namespace
} // namespace test
} // namespace zaz
