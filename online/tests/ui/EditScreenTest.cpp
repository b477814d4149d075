// The text edit screen over a host fake that records pops: limits, OK and back, and password masking.
#include "CKestraFont.h"
#include "KestraInputBox.h"
#include "KestraStateEdit.h"
#include "KestraStateHandler.h"
#include "RecordingGraphics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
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

//! A host whose drawing is recorded: the title font (6) and the text font (4) draw glyphs as regions.
class PaintingHost : public PopRecorder
{
public:
	int clears = 0;
	kestra_tests::RecordingGraphics graphics;
	void ClearScreen() override { ++clears; }
	kestra::CKestraGraphics* GetGraphics() override { return &graphics; }
	kestra::CKestraFont* GetFont(int i) override { return i == 6 ? title.get() : i == 4 ? text.get() : nullptr; }
	//! The glyphs painted on the line whose top is y, and the x of the first.
	std::string lineAt(int y, int* firstX = nullptr) const
	{
		std::vector<kestra_tests::Region> line;
		for (const kestra_tests::Region& r : graphics.regions)
			if (r.y == y)
				line.push_back(r);
		if (firstX)
			*firstX = line.empty() ? -1 : line.front().x;
		return kestra_tests::Shown(line);
	}

private:
	std::unique_ptr<kestra::CKestraFont> title = kestra_tests::RecordingFont(5);
	// Glyphs of 10 and a spacing of 1: 22 of them measure 242, between the two widths the text is cut to.
	std::unique_ptr<kestra::CKestraFont> text = kestra_tests::RecordingFont(10);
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

// The limit falling inside an e acute: the text starts before it, never on half a character.
TEST(EditScreenTest, AnOverlongStartingTextIsCutBetweenCharacters)
{
	PopRecorder host;
	char buffer[8] = "ab\xC3\xA9\xC3\xA9";
	KestraStateEdit edit(&host, "Pin", buffer, false, 3, false);
	EXPECT_STREQ(edit.GetEditText(), "ab");
	pressEnter(edit);
	EXPECT_STREQ(buffer, "ab");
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

// The title at (110, 70), the text at (115, 113) followed by a cursor that blinks every 15 frames.
TEST(EditScreenTest, PaintShowsTheTitleAndTheTextWithABlinkingCursor)
{
	PaintingHost host;
	char target[8] = "ab";
	KestraStateEdit edit(&host, "Name", target, false, 7, false);
	const auto paintedText = [&] {
		host.graphics.regions.clear();
		edit.Paint();
		return host.lineAt(113);
	};
	EXPECT_EQ(paintedText(), "ab-");
	EXPECT_EQ(host.clears, 1);
	int titleX = 0, textX = 0;
	EXPECT_EQ(host.lineAt(70, &titleX), "Name");
	EXPECT_EQ(titleX, 110);
	host.lineAt(113, &textX);
	EXPECT_EQ(textX, 115);

	const struct
	{
		int frames; // animation frames before the paint, from the last one
		const char* text;
	} blink[] = {{14, "ab-"}, {1, "ab"}, {14, "ab"}, {1, "ab-"}};
	for (const auto& step : blink)
	{
		for (int i = 0; i < step.frames; ++i)
			edit.UpdateAnimation();
		EXPECT_EQ(paintedText(), step.text) << step.frames;
	}

	KestraStateEdit password(&host, "Password", target, true, 7, false);
	for (int i = 0; i < 21; ++i)
		password.UpdateAnimation();
	host.graphics.regions.clear();
	password.Paint();
	EXPECT_EQ(host.lineAt(113), "**") << "frame 21: masked, and the cursor off";
}

// The text line is cut from its start to 240 without the cursor and to 245 with it.
TEST(EditScreenTest, TheTextIsCutFromItsStartTo240OrWithTheCursorTo245)
{
	PaintingHost host;
	char shorter[32] = "abcdefghijklmnopqrstu"; // 21 glyphs and the cursor: 242
	KestraStateEdit withCursor(&host, "T", shorter, false, 30, false);
	withCursor.Paint();
	EXPECT_EQ(host.lineAt(113), "abcdefghijklmnopqrstu-");

	host.graphics.regions.clear();
	char longer[32] = "abcdefghijklmnopqrstuv"; // 22 glyphs: 242
	KestraStateEdit withoutCursor(&host, "T", longer, false, 30, false);
	for (int i = 0; i < 15; ++i)
		withoutCursor.UpdateAnimation();
	withoutCursor.Paint();
	const std::string cut = host.lineAt(113);
	EXPECT_EQ(cut.substr(0, 2), "..") << cut;
	EXPECT_EQ(cut.back(), 'v') << cut;
}

} // namespace
