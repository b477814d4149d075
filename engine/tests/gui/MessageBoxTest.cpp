// The message box: its layout around the wrapped message, its answers by button and by key, and its
// attributes.
#include "CGUIMessageBox.h"
#include "GUITestSupport.h"
#include "IAttributes.h"
#include "IGUIButton.h"
#include "IGUIFont.h"
#include "IGUIStaticText.h"

namespace zaz
{
namespace test
{
namespace
{
class MessageBoxes : public GUITest
{
protected:
	MessageBoxes() : Parent(new EventRecorder(Environment))
	{
		Environment->getSkin()->setSize(gui::EGDS_MESSAGE_BOX_WIDTH, 300);
	}

	//! A box in the recorder, which then forgets the focus events its making caused.
	gui::CGUIMessageBox* addBox(s32 flags, const wchar_t* text = L"Sure?")
	{
		gui::IGUIWindow* box = Environment->addMessageBox(L"Question", text, false, flags, Parent);
		Parent->Events.clear();
		return static_cast<gui::CGUIMessageBox*>(box);
	}

	EventRecorder* Parent;
};

TEST_F(MessageBoxes, LayoutFollowsTheMessageHeight)
{
	// Long enough to wrap over several lines in 420 pixels.
	const wchar_t* text = L"The park closes soon. Save your run before the lights go out.";
	gui::CGUIMessageBox* box = addBox(gui::EGMBF_OK | gui::EGMBF_CANCEL, text);
	const s32 th = box->getMessageLabel()->getTextHeight();
	const s32 line = Environment->getSkin()->getFont()->getDimension(L"A").Height;
	ASSERT_GT(th, line) << "the message wraps";

	// Sizes 30 (button height), 80 (button width), 15 (window button width); the box is 300 wide, centred
	// at x 90 in the 480 x 320 recorder. The row of two is 2 x 95 wide with its trailing gap, so it starts
	// at (300 - 190) / 2.
	EXPECT_EQ(box->getMessageLabel()->getRelativePosition(), core::rect<s32>(40, 32, 260, 32 + th));
	const s32 height = th + 75 + 17;
	EXPECT_EQ(box->getRelativePosition(), core::rect<s32>(90, (320 - height) / 2, 390, (320 - height) / 2 + height));
	const s32 row = 15 + 17 + th + 15;
	EXPECT_EQ(box->getButton(gui::EGMBF_OK)->getRelativePosition(), core::rect<s32>(55, row, 135, row + 30));
	EXPECT_EQ(box->getButton(gui::EGMBF_CANCEL)->getRelativePosition(), core::rect<s32>(150, row, 230, row + 30));
	EXPECT_EQ(box->getButton(gui::EGMBF_YES), nullptr);
	EXPECT_STREQ(box->getButton(gui::EGMBF_CANCEL)->getText(), L"Cancel");
	EXPECT_STREQ(box->getText(), L"Question");
	// The window's minimise and maximise buttons are gone, its close button stays.
	EXPECT_EQ(box->getMinimizeButton()->getParent(), nullptr);
	EXPECT_EQ(box->getCloseButton()->getParent(), box);
	EXPECT_EQ(Environment->getFocus(), box->getButton(gui::EGMBF_OK));
}

TEST_F(MessageBoxes, RootBoxIsCentredAndMayStickOut)
{
	Environment->getSkin()->setSize(gui::EGDS_MESSAGE_BOX_WIDTH, 500);
	gui::IGUIWindow* box = Environment->addMessageBox(L"Caption", nullptr, false);
	EXPECT_EQ(box->getRelativePosition().UpperLeftCorner.X, -10);
	EXPECT_EQ(box->getRelativePosition().getWidth(), 500);
	const u32 children = root()->getChildren().getSize();
	Environment->setSkin(nullptr);
	EXPECT_EQ(Environment->addMessageBox(L"Caption", L"Text", true), nullptr);
	EXPECT_EQ(root()->getChildren().getSize(), children) << "no modal screen either";
}

TEST_F(MessageBoxes, KeysAndClicksAnswer)
{
	const s32 okCancel = gui::EGMBF_OK | gui::EGMBF_CANCEL;
	const s32 yesNo = gui::EGMBF_YES | gui::EGMBF_NO;
	const struct
	{
		const char* Name;
		s32 Flags;
		std::vector<std::pair<EKEY_CODE, bool>> Keys;
		int Answer; // -1: no answer, the box stays
	} cases[] = {
	    {"Y pressed and released", yesNo, {{KEY_KEY_Y, true}, {KEY_KEY_Y, false}}, gui::EGET_MESSAGEBOX_YES},
	    {"N pressed and released", yesNo, {{KEY_KEY_N, true}, {KEY_KEY_N, false}}, gui::EGET_MESSAGEBOX_NO},
	    {"Return", okCancel, {{KEY_RETURN, true}, {KEY_RETURN, false}}, gui::EGET_MESSAGEBOX_OK},
	    {"Escape cancels a pending Return", okCancel,
	     {{KEY_RETURN, true}, {KEY_ESCAPE, true}, {KEY_RETURN, false}}, -1},
	    {"Escape released after Return", okCancel, {{KEY_RETURN, true}, {KEY_ESCAPE, false}},
	     gui::EGET_MESSAGEBOX_CANCEL},
	    {"Escape uses the close button without Cancel", gui::EGMBF_OK, {{KEY_ESCAPE, true}, {KEY_ESCAPE, false}},
	     gui::EGET_MESSAGEBOX_CANCEL},
	    {"Y without a Yes button", okCancel, {{KEY_KEY_Y, true}, {KEY_KEY_Y, false}}, -1},
	    {"a release without a press", yesNo, {{KEY_KEY_Y, false}}, -1},
	};
	for (const auto& c : cases)
	{
		Parent->Events.clear();
		gui::CGUIMessageBox* box = addBox(c.Flags);
		box->grab();
		for (const auto& k : c.Keys)
			box->OnEvent(makeKey(k.first, k.second));
		if (c.Answer < 0)
		{
			EXPECT_TRUE(Parent->Events.empty()) << c.Name;
			EXPECT_EQ(box->getParent(), Parent) << c.Name;
			for (gui::EGUI_MESSAGE_BOX_FLAG f : {gui::EGMBF_OK, gui::EGMBF_YES, gui::EGMBF_NO})
			{
				gui::IGUIButton* button = box->getButton(f);
				EXPECT_FALSE(button && button->isPressed()) << c.Name;
			}
			box->remove();
		}
		else
		{
			ASSERT_EQ(Parent->Events.size(), 1u) << c.Name;
			EXPECT_EQ(Parent->Events[0].Type, c.Answer) << c.Name;
			EXPECT_EQ(Parent->Events[0].Caller, box) << c.Name;
			EXPECT_EQ(box->getParent(), nullptr) << c.Name << ": the box ends itself";
		}
		box->drop();
	}
}

TEST_F(MessageBoxes, ButtonClicksAnswerAndTheCloseButtonCancels)
{
	const struct
	{
		gui::EGUI_MESSAGE_BOX_FLAG Flag;
		gui::EGUI_EVENT_TYPE Answer;
	} cases[] = {{gui::EGMBF_OK, gui::EGET_MESSAGEBOX_OK},
	             {gui::EGMBF_CANCEL, gui::EGET_MESSAGEBOX_CANCEL},
	             {gui::EGMBF_YES, gui::EGET_MESSAGEBOX_YES},
	             {gui::EGMBF_NO, gui::EGET_MESSAGEBOX_NO},
	             {gui::EGMBF_FORCE_32BIT, gui::EGET_MESSAGEBOX_CANCEL}};
	for (const auto& c : cases)
	{
		Parent->Events.clear();
		gui::CGUIMessageBox* box = addBox(gui::EGMBF_OK | gui::EGMBF_CANCEL | gui::EGMBF_YES | gui::EGMBF_NO);
		gui::IGUIButton* button = c.Flag == gui::EGMBF_FORCE_32BIT ? box->getCloseButton() : box->getButton(c.Flag);
		const core::position2d<s32> centre = button->getAbsolutePosition().getCenter();
		Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, centre.X, centre.Y));
		Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_LEFT_UP, centre.X, centre.Y));
		ASSERT_EQ(Parent->count(c.Answer), 1u) << c.Answer;
		EXPECT_EQ(Parent->count(gui::EGET_ELEMENT_CLOSED), 0u);
		EXPECT_EQ(Parent->getChildren().getSize(), 0u);
	}
}

TEST_F(MessageBoxes, AttributesRebuildTheButtonRow)
{
	gui::CGUIMessageBox* box = addBox(gui::EGMBF_OK);
	io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
	box->serializeAttributes(attributes);
	EXPECT_TRUE(attributes->getAttributeAsBool("OkayButton"));
	EXPECT_FALSE(attributes->getAttributeAsBool("NoButton"));
	EXPECT_EQ(attributes->getAttributeAsStringW("MessageText"), core::stringw(L"Sure?"));
	attributes->setAttribute("OkayButton", false);
	attributes->setAttribute("YesButton", true);
	box->deserializeAttributes(attributes);
	attributes->drop();
	EXPECT_EQ(box->getButton(gui::EGMBF_OK), nullptr);
	ASSERT_NE(box->getButton(gui::EGMBF_YES), nullptr);
	EXPECT_STREQ(box->getButton(gui::EGMBF_YES)->getText(), L"Yes");
	EXPECT_EQ(box->getButton(gui::EGMBF_YES)->getParent(), box);
}

TEST_F(MessageBoxes, MadeWithoutASkinItStillWorksAndDrawsNothing)
{
	Environment->setSkin(nullptr);
	gui::CGUIMessageBox* box =
	    new gui::CGUIMessageBox(Environment, L"Caption", L"Text", gui::EGMBF_OK, Parent, -1,
	                            core::rect<s32>(0, 0, 300, 200));
	box->drop();
	ASSERT_NE(box->getButton(gui::EGMBF_OK), nullptr);
	EXPECT_STREQ(box->getButton(gui::EGMBF_OK)->getText(), L"OK");
	Driver->Calls.clear();
	Environment->drawAll();
	EXPECT_TRUE(Driver->Calls.empty());
	box->OnEvent(makeKey(KEY_RETURN, true));
	box->OnEvent(makeKey(KEY_RETURN, false));
	EXPECT_EQ(Parent->count(gui::EGET_MESSAGEBOX_OK), 1u);
}
} // namespace
} // namespace test
} // namespace zaz
