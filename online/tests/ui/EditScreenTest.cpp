// The text edit screen over a host fake that records pops: limits, OK and back, and password masking.
#include "KestraInputBox.h"
#include "KestraStateEdit.h"
#include "KestraStateHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

class PopRecorder : public KestraStateHandler
{
public:
	std::vector<bool> pops;
	bool PushKestraState(KestraState*) override { return true; }
	bool PopKestraState(bool switchState) override
	{
		pops.push_back(switchState);
		return true;
	}
	KestraState* GetCurState() override { return nullptr; }
	void TerminateGame() override {}
	void ClearScreen() override {}
	kestra::CKestraFont* GetFont(int) override { return nullptr; }
	kestra::CKestraGraphics* GetGraphics() override { return nullptr; }
	kestra::CKestraASprite* GetASprite(int) override { return nullptr; }
	void DrawButton(kestra::_TouchRect) override {}
	void DrawImage(kestra::CKestraImage*, int, int, int) override {}
};

kestra::_event at(int type, int x, int y)
{
	kestra::_event e{};
	e.type = type;
	e.x = x;
	e.y = y;
	return e;
}

// Taps the keyboard's first key ('q' on the default layout) or the enter key.
void tap(KestraStateEdit& edit, int x, int y)
{
	edit.HandleEvent(at(kestra::kTouchPressed, x, y));
	edit.HandleEvent(at(kestra::kTouchReleased, x, y));
}
void typeQ(KestraStateEdit& edit) { tap(edit, 5, 165); }
void pressEnter(KestraStateEdit& edit) { tap(edit, 400, 290); }
void pressBackspace(KestraStateEdit& edit) { tap(edit, 430, 250); }

TEST(EditScreenTest, LimitRefusesFurtherCharacters)
{
	PopRecorder host;
	char target[16] = "";
	KestraStateEdit edit(&host, "Name", target, false, 15, false);
	for (int i = 0; i < 16; ++i)
		typeQ(edit);
	EXPECT_EQ(std::string(edit.GetEditText()), std::string(15, 'q'));
	pressEnter(edit);
	EXPECT_EQ(std::string(target), std::string(15, 'q'));
	EXPECT_EQ(host.pops, std::vector<bool>{true});
}

TEST(EditScreenTest, OverlongStartingTextIsCutToTheLimit)
{
	PopRecorder host;
	// The buffer holds limit + 1 bytes plus guards that must stay untouched.
	char buffer[12];
	std::memset(buffer, '#', sizeof buffer);
	std::memcpy(buffer, "abcdefghij", 11); // 10 characters in a field meant for 4
	KestraStateEdit edit(&host, "Pin", buffer, false, 4, false);
	EXPECT_STREQ(edit.GetEditText(), "abcd");
	pressEnter(edit);
	EXPECT_STREQ(buffer, "abcd");
}

TEST(EditScreenTest, BackKeepsTheCallersTextOkWithEmptyTextEmptiesIt)
{
	PopRecorder host;
	char target[8] = "ab";
	{
		KestraStateEdit edit(&host, "T", target, false, 7, false);
		EXPECT_STREQ(edit.GetEditText(), "ab") << "typing starts from the caller's text";
		typeQ(edit);
		edit.OnMenuItemClicked(KestraStateEdit::kBackItem);
		EXPECT_STREQ(target, "ab");
	}
	{
		KestraStateEdit edit(&host, "T", target, false, 7, false);
		pressBackspace(edit);
		pressBackspace(edit);
		pressBackspace(edit);
		EXPECT_STREQ(edit.GetEditText(), "");
		pressEnter(edit);
		EXPECT_STREQ(target, "");
	}
	EXPECT_EQ(host.pops, (std::vector<bool>{true, true}));
}

TEST(EditScreenTest, PasswordShowsTheLastCharacterFor21Frames)
{
	PopRecorder host;
	char target[8] = "ab";
	KestraStateEdit edit(&host, "Password", target, true, 7, false);
	typeQ(edit);
	EXPECT_EQ(edit.ShownText(), "**q");
	for (int frame = 1; frame <= 20; ++frame)
		edit.UpdateAnimation();
	EXPECT_EQ(edit.ShownText(), "**q");
	edit.UpdateAnimation();
	EXPECT_EQ(edit.ShownText(), "***");

	KestraStateEdit plain(&host, "Name", target, false, 7, false);
	EXPECT_EQ(plain.ShownText(), "ab");
}

} // namespace
