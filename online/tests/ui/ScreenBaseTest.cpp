// The screen base's shared rules and utilities, and the message box, over a host fake.
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraMessageBox.h"
#include "KestraMenu.h"
#include "KestraState.h"
#include "KestraStateHandler.h"
#include "OvrinHost.h"
#include "ScreenHarness.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Drives KestraState's shared behaviour and CKestraMessageBox through fakes, with no game running.
// Screen is the smallest concrete state, and its id chooses which rules of the base apply to it;
// FakeHost records pops and reports whatever screen a test puts in top. The fixture resets the
// static failure count around each test and sends file names into a temporary folder. The message
// box tests do without the fixture and read back what a PaintingHost recorded.
class Screen : public KestraState
{
public:
	Screen(KestraStateHandler* host, int id) : KestraState(host, true), m_id(id) {}
	void SwitchState() override {}
	int State() override { return m_id; }
	bool IsProcess() override { return false; }

private:
	int m_id;
};

// A pop leaves top as it was, so a test sets top itself; with null graphics nothing can be painted
// here.
class FakeHost : public KestraStateHandler
{
public:
	KestraState* top = nullptr;
	std::vector<bool> pops;
	bool PushKestraState(KestraState*) override { return true; }
	bool PopKestraState(bool switchState) override
	{
		pops.push_back(switchState);
		return true;
	}
	KestraState* GetCurState() override { return top; }
	void TerminateGame() override {}
	void ClearScreen() override {}
	kestra::CKestraFont* GetFont(int) override { return nullptr; }
	kestra::CKestraGraphics* GetGraphics() override { return nullptr; }
	kestra::CKestraASprite* GetASprite(int) override { return nullptr; }
	void DrawButton(kestra::_TouchRect) override {}
	void DrawImage(kestra::CKestraImage*, int, int, int) override {}
};

class ScreenBaseTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The count is static and shared by all screens, so a value left by another test would
		// move the point at which the edit screen closes.
		KestraState::m_iKeepFailedCount = 0;
		const std::string root = folder.path("");
		OvrinHost::SetCurrentPath([root](const char* name) { return root + name; });
	}
	void TearDown() override
	{
		OvrinHost::Reset();
		KestraState::m_iKeepFailedCount = 0;
	}
	kestra_tests::TestFolder folder;
	FakeHost host;
};

// The failures arrive at menu, but the screen that gets closed is the host's current one, edit.
// The count runs to 2, back to 0 on an answer, to 2 again without a pop, then to 3 with one pop.
TEST_F(ScreenBaseTest, ThirdKeepAliveFailureClosesAnEditScreen)
{
	Screen menu(&host, KestraState::kMenu);
	Screen edit(&host, KestraState::kEdit);
	host.top = &edit;
	menu.OnNetworkError();
	menu.OnRequestFailure(KestraState::kKeepAliveFunction, 99);
	EXPECT_EQ(KestraState::m_iKeepFailedCount, 2);
	menu.OnRequestSuccess(KestraState::kKeepAliveFunction, nullptr, 0);
	EXPECT_EQ(KestraState::m_iKeepFailedCount, 0) << "a keep-alive answer resets the count";
	menu.OnRequestFailure(5, 70); // other requests' own failures never count
	menu.OnRequestTimeout(5);
	EXPECT_EQ(KestraState::m_iKeepFailedCount, 0);
	menu.OnNetworkError();
	menu.OnNetworkError();
	EXPECT_TRUE(host.pops.empty());
	menu.OnRequestTimeout(KestraState::kKeepAliveFunction);
	EXPECT_EQ(KestraState::m_iKeepFailedCount, 3);
	EXPECT_EQ(host.pops, std::vector<bool>{false}) << "the edit screen closes without switch";
	menu.OnNetworkError();
	EXPECT_EQ(KestraState::m_iKeepFailedCount, 3);
}

TEST_F(ScreenBaseTest, LoginScreenNeverCountsAndChatLossCountsAtOnce)
{
	Screen login(&host, KestraState::kLogin);
	login.OnNetworkError();
	login.OnChatDisconnect(0);
	EXPECT_EQ(KestraState::m_iKeepFailedCount, 2);
	Screen menu(&host, KestraState::kMenu);
	// The count goes from 2 to 3 while host.top is still null, so the limit is reached with no
	// current screen to close.
	menu.OnChatDisconnect(0);
	EXPECT_EQ(KestraState::m_iKeepFailedCount, 3);
}

TEST_F(ScreenBaseTest, BackButtonPopsWithSwitch)
{
	Screen menu(&host, KestraState::kMenu);
	menu.OnMenuItemClicked(1);
	menu.OnMenuItemClicked(KestraState::kBackItem);
	// A single entry also shows that item 1 popped nothing; the keep-alive pop passes false
	// instead.
	EXPECT_EQ(host.pops, std::vector<bool>{true});
}

TEST_F(ScreenBaseTest, ComponentsLiveWithTheScreens)
{
	{
		// The block ends the screen's life before the checks below, which need no other screen
		// alive: the SDK components are static and go with the last instance.
		Screen a(&host, KestraState::kMenu);
		EXPECT_NE(KestraState::m_gl_user, nullptr);
	}
	EXPECT_EQ(KestraState::m_gl_user, nullptr);
	EXPECT_EQ(KestraState::m_instanceCount, 0);
	Screen b(&host, KestraState::kMenu);
	EXPECT_NE(KestraState::m_gl_chat, nullptr) << "a new screen makes a fresh set";
}

TEST_F(ScreenBaseTest, InputChecksAndCountries)
{
	EXPECT_TRUE(KestraState::CheckInput(""));
	EXPECT_TRUE(KestraState::CheckInput("Ab_09"));
	EXPECT_FALSE(KestraState::CheckInput("a-b"));
	EXPECT_FALSE(KestraState::CheckEmail("a b@x"));
	EXPECT_TRUE(KestraState::CheckEmail("nobody"));
	EXPECT_STREQ(KestraState::IndexToCountry(1), "US");
	EXPECT_STREQ(KestraState::IndexToCountry(24), "DE");
	EXPECT_STREQ(KestraState::IndexToCountry(83), "VE");
	EXPECT_STREQ(KestraState::IndexToCountry(0), "");
	EXPECT_STREQ(KestraState::IndexToCountry(84), "");
	EXPECT_EQ(KestraState::CountryToIndex("GB"), 80);
	// An unknown code and null both give 1, the index of US, so a caller cannot tell them from a
	// real US.
	EXPECT_EQ(KestraState::CountryToIndex("XX"), 1);
	EXPECT_EQ(KestraState::CountryToIndex(nullptr), 1);
}

TEST_F(ScreenBaseTest, LocalCacheRoundTripAndNamesFromServersStayInside)
{
	ASSERT_TRUE(KestraState::SaveFileToLocal("ad.png", "\x89PNG", 4));
	// The loader allocates the buffer and hands it over, so the caller frees it with delete[].
	char* data = nullptr;
	int length = 0;
	ASSERT_TRUE(KestraState::LoadFileFromLocal("ad.png", data, length));
	EXPECT_EQ(length, 4);
	EXPECT_EQ(std::memcmp(data, "\x89PNG", 4), 0);
	delete[] data;

	std::ofstream(folder.path("../outside.png")) << "secret";
	// Separators, "..", and every byte but ASCII letters, digits and "-_.@ ": a right-to-left override, invalid
	// UTF-8, a colon, a control character, a wildcard.
	const char* hostile[] = {"../outside", "a/b", "..", "x\\y", "d\xE2\x80\xAEgnp", "d\xFF", "c:d", "e\tf", "*"};
	for (const char* id : hostile)
	{
		EXPECT_FALSE(KestraState::SavePicToLocal(id, "data", 4)) << id;
		EXPECT_EQ(KestraState::LoadPicFromLocal(id), nullptr) << id;
	}
	for (const char* id : {"d1001", "s5-2009-05-01 10@20@30", "Trophy-7.png", "AD-7.jpg"})
		EXPECT_TRUE(KestraState::IsSafeFileName(id)) << id;
	EXPECT_FALSE(KestraState::SaveFileToLocal("ok", nullptr, 3));
	EXPECT_FALSE(KestraState::SaveFileToLocal("ok", "x", 0));
	std::remove(folder.path("../outside.png").c_str());
}

TEST(MessageBoxTest, TextResetsToPlainNoticeAndTypeOrderMatters)
{
	CKestraMessageBox box("Title", "first");
	box.SetButtonType(1);
	EXPECT_EQ(box.GetRect().y, 75);
	EXPECT_EQ(box.GetRect().h, 165);
	// Null keeps the old text but still sets the type back to 0, so SetButtonType has to follow
	// SetText whenever another type is wanted.
	box.SetText(nullptr);
	EXPECT_STREQ(box.GetText(), "first");
	EXPECT_EQ(box.GetButtonType(), 0);
	box.SetButtonType(1);
	box.SetText("second");
	EXPECT_EQ(box.GetButtonType(), 0) << "SetText after SetButtonType gives the plain notice";
	// The type is 0 at this point, so the 1 comes from the 7: the setter does not store an unknown
	// value as it is.
	box.SetButtonType(7);
	EXPECT_EQ(box.GetButtonType(), 1);
	box.SetTitle(nullptr);
	EXPECT_STREQ(box.GetTitle(), "Title");
}

TEST(MessageBoxTest, IsOnExcludesRightAndBottomEdges)
{
	CKestraMessageBox box(nullptr, nullptr);
	struct Case { int x, y; bool on; };
	// The cases place the plain box from x 99 to 378: 98 and 379 miss it, and so does y 235, one
	// below the last row.
	const Case cases[] = {{99, 85, true}, {378, 234, true}, {379, 100, false}, {100, 235, false}, {98, 100, false}};
	for (const Case& c : cases)
		EXPECT_EQ(box.IsOn(kestra::_TouchPoint{c.x, c.y}), c.on) << c.x << "," << c.y;
}

// The box restarts the pass, dims what was drawn, draws its frame, the title from its corner and the text
// wrapped to 248 and centred on the screen's middle; the tall box moves both.
TEST(MessageBoxTest, RepaintDimsThenDrawsFrameTitleAndWrappedText)
{
	const char* text = "aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee"; // 44 glyphs of 5: wraps below 280
	struct Case { int type, frame, titleY, textY; };
	const Case cases[] = {{0, 20, 99, 175}, {1, 132, 89, 150}};
	for (const Case& c : cases)
	{
		kestra_tests::PaintingHost host;
		// Gives the box something to cover. It takes region 0, so the dimmer is region 1, the
		// box's frame region 2, and glyphs start at 3.
		host.sprite.get()->PaintFrame(&host.graphics, 7, 0, 0, 0); // the screen under the box
		CKestraMessageBox box("T", text);
		box.SetButtonType(c.type);
		box.Repaint(&host);

		const std::vector<std::vector<int>> frames = kestra_tests::FramesDrawn(host.graphics.regions);
		EXPECT_EQ(frames, (std::vector<std::vector<int>>{{7, 0, 0}, {0, 0, 0}, {c.frame, 0, 0}})) << c.type;
		EXPECT_EQ(host.graphics.passStarts, std::vector<size_t>{1}) << "a new pass starts over the screen";
		EXPECT_EQ(host.graphics.colors[1], 0x80000000u) << "the dimmer is black at half alpha";
		EXPECT_EQ(host.graphics.colors[2], 0xFFFFFFFFu) << "the frame is not tinted";

		std::vector<kestra_tests::Region> title, lines;
		// A glyph's width less 2 is its font's number, which separates the title in font 1 from
		// the text.
		for (size_t i = 3; i < host.graphics.regions.size(); ++i)
			(kestra_tests::PaintingHost::FontOf(host.graphics.regions[i]) == 1 ? title : lines)
			    .push_back(host.graphics.regions[i]);
		ASSERT_EQ(title.size(), 1u);
		EXPECT_EQ(title[0].x, 139);
		EXPECT_EQ(title[0].y, c.titleY);

		kestra_tests::RecordingGraphics expected;
		// Glyphs 5 wide match the host's font 3 (3 + 2), so drawing the text directly must give
		// the same regions as the box did.
		std::unique_ptr<kestra::CKestraFont> font = kestra_tests::RecordingFont(5);
		font->InitPage(text, 248);
		font->DrawPage(&expected, text, 240, c.textY, 3, 0);
		EXPECT_EQ(lines, expected.regions) << c.type;
		// Without this check the comparison would also pass for a text that fits on one line.
		EXPECT_GT(font->InitPage(text, 248), 1) << "the text wraps";
	}

	kestra_tests::PaintingHost host;
	CKestraMessageBox bare(nullptr, nullptr);
	bare.Repaint(&host);
	EXPECT_EQ(kestra_tests::FramesDrawn(host.graphics.regions), (std::vector<std::vector<int>>{{0, 0, 0}, {20, 0, 0}}));
	EXPECT_EQ(host.graphics.regions.size(), 2u) << "no title, no text: the dimmer and the frame only";
}

TEST(MessageBoxTest, ALongTextIsWrappedOnceAndEachFrameReadsOnlyTheLinesShown)
{
	// A message of 1 MB shown in the box, as a friend request's body comes from the service.
	std::string text;
	while (text.size() < 1024 * 1024)
		text += "Would you be my friend? ";
	kestra_tests::PaintingHost host;
	CKestraMessageBox box(" ", text.c_str());
	const unsigned long long before = host.GetFont(3)->GetCharactersRead();
	box.Repaint(&host);
	const unsigned long long firstFrame = host.GetFont(3)->GetCharactersRead() - before;
	const int frames = 20;
	for (int frame = 1; frame < frames; ++frame)
		box.Repaint(&host);
	const unsigned long long laterFrames = host.GetFont(3)->GetCharactersRead() - before - firstFrame;
	EXPECT_LE(firstFrame, 2 * text.size());
	// The 19 later frames may read 95,000 characters in all, under a tenth of the text, so
	// wrapping it again in even one of them would fail here.
	EXPECT_LE(laterFrames, (frames - 1) * 5000ull) << "the lines on the screen, measured and drawn, not the megabyte";
	EXPECT_GT(laterFrames, 0ull);
	// A new text is wrapped anew: the box shows it, not the old one's lines.
	box.SetText("Hello");
	// The twenty earlier frames left their glyphs here, and "Would" among them would spoil the
	// last check.
	host.graphics.regions.clear();
	box.Repaint(&host);
	EXPECT_NE(kestra_tests::Shown(host.graphics).find("Hello"), std::string::npos);
	EXPECT_EQ(kestra_tests::Shown(host.graphics).find("Would"), std::string::npos);
}

TEST(MessageBoxTest, ConfirmMenuNoLeftYesRight)
{
	std::unique_ptr<KestraMenu> menu(CKestraMessageBox::GenerateConfirmMenu(nullptr));
	// Stops the test before the lines below dereference a missing item; the null at index 2 shows
	// the menu has just two.
	ASSERT_NE(menu->GetItem(1), nullptr);
	EXPECT_EQ(menu->GetItem(0)->GetId(), CKestraMessageBox::kCancelItem);
	EXPECT_EQ(menu->GetItem(0)->GetRect().x, 141);
	EXPECT_EQ(menu->GetItem(1)->GetId(), CKestraMessageBox::kConfirmItem);
	EXPECT_EQ(menu->GetItem(1)->GetRect().x, 276);
	EXPECT_EQ(menu->GetItem(2), nullptr);
}

} // namespace
