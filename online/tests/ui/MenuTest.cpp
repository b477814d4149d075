// Touch menus: the click timing over presses, updates and releases, the slot limit and disabled items.
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraIndexedImage.h"
#include "CKestraMemoryStream.h"
#include "KestraMenu.h"
#include "KestraStateHandler.h"
#include "RecordingGraphics.h"
#include "RecordingObserver.h"
#include "fixtures/GtxWriter.h"
#include "fixtures/KestraSpriteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class ClickObserver : public KestraRecordingObserver
{
public:
	std::vector<int> clicks;
	void OnMenuItemClicked(int id) override { clicks.push_back(id); }
};

kestra::_event touch(int type, int x, int y)
{
	kestra::_event e{};
	e.type = type;
	e.x = x;
	e.y = y;
	return e;
}

// One button with id 7 at (100, 50, 40, 20) in a menu at origin (10, 5): the screen rect is (110, 55)-(150, 75).
struct MenuFixture
{
	ClickObserver observer;
	KestraMenu menu{10, 5};
	MenuFixture() { menu.AddMenuItem(&observer, 7, "go", kestra::MakeTouchRect(100, 50, 40, 20)); }

	// Steps: 'P' press inside, 'H' hold inside, 'N' press on nothing, 'R' release inside, 'O' release outside,
	// 'U' update. Returns one character per step: 'c' when the step produced the click, 'y' when it was
	// consumed (HandleEvent true) or returned true without a click, '.' otherwise.
	std::string run(const std::string& steps)
	{
		std::string out;
		for (char step : steps)
		{
			const size_t before = observer.clicks.size();
			bool result = false;
			switch (step)
			{
			case 'P': result = menu.HandleEvent(touch(kestra::kTouchPressed, 110, 74)); break;
			case 'H': result = menu.HandleEvent(touch(kestra::kTouchHeld, 149, 55)); break;
			case 'N': result = menu.HandleEvent(touch(kestra::kTouchPressed, 150, 60)); break;
			case 'R': result = menu.HandleEvent(touch(kestra::kTouchReleased, 120, 60)); break;
			case 'O': result = menu.HandleEvent(touch(kestra::kTouchReleased, 120, 75)); break;
			case 'U': result = menu.Update(); break;
			}
			out += observer.clicks.size() != before ? 'c' : result ? 'y' : '.';
		}
		return out;
	}
};

TEST(MenuTest, ClickTiming)
{
	struct Case { const char* steps; const char* expected; const char* why; };
	const Case cases[] = {
		{"PRUUUUUUU", "yy......c", "a quick tap clicks at the seventh update after the press"},
		{"PUUUUUUUR", "y.......c", "held past five counted frames: the release clicks at once"},
		{"PUUUUUURU", "y......yc", "released after six updates (counter 5): the next update clicks"},
		{"PUUUUUUUO", "y........", "released outside: not consumed and no click yet"},
		{"PUUUUUUUOU", "y........c", "the pending press still clicks at the next update"},
		{"PONUUUUUUUU", "y..........", "a press on nothing cancels the pending press"},
		{"PRUUUUUUUPRU", "yy......cyy.", "the counter restarts after a click"},
		{"UUURN", ".....", "no press: updates and releases do nothing"},
	};
	for (const Case& c : cases)
	{
		MenuFixture f;
		EXPECT_EQ(f.run(c.steps), c.expected) << c.why;
		EXPECT_LE(f.observer.clicks.size(), 2u);
		for (int id : f.observer.clicks)
			EXPECT_EQ(id, 7);
	}
}

TEST(MenuTest, FramesOfACancelledPressCountTowardTheNext)
{
	MenuFixture f;
	// Seven updates counted while pressed, then the press is cancelled; the next tap clicks on release.
	EXPECT_EQ(f.run("PUUUUUUUN"), "y........");
	EXPECT_EQ(f.run("PR"), "yc");
}

TEST(MenuTest, SelectedWhilePressedOnly)
{
	MenuFixture f;
	f.run("P");
	EXPECT_TRUE(f.menu.GetItem(0)->IsSelected());
	f.run("RUUUUUUU");
	EXPECT_FALSE(f.menu.GetItem(0)->IsSelected());
}

TEST(MenuTest, TenthItemIsIgnored)
{
	ClickObserver observer;
	KestraMenu menu(0, 0);
	for (int id = 0; id < 10; ++id)
		menu.AddMenuItem(&observer, 100 + id, nullptr, kestra::MakeTouchRect(id * 10, 0, 10, 10));
	EXPECT_NE(menu.GetItem(8), nullptr);
	EXPECT_EQ(menu.GetItem(9), nullptr);
	EXPECT_EQ(menu.GetItemById(109), nullptr);
	EXPECT_EQ(menu.GetItemById(108), menu.GetItem(8));
	EXPECT_FALSE(menu.HandleEvent(touch(kestra::kTouchPressed, 95, 5)));
	menu.RemoveAll();
	EXPECT_TRUE(menu.IsEmpty());
	EXPECT_EQ(menu.GetItem(0), nullptr);
}

TEST(MenuTest, DisabledAndHiddenItemsAreNeverSelected)
{
	MenuFixture f;
	KestraMenuItem* item = f.menu.GetItem(0);
	item->SetEnable(false);
	EXPECT_EQ(f.run("PRUUUUUUUU"), "..........");
	EXPECT_FALSE(item->IsSelected());

	item->SetVisible(false);
	item->SetEnable(true); // no effect on a hidden item
	EXPECT_FALSE(item->IsEnable());
	EXPECT_EQ(f.run("PRUUUUUUU"), ".........");
	item->SetVisible(true);
	EXPECT_EQ(f.run("PRUUUUUUU"), "yy......c");
}

TEST(MenuTest, OverlappingItemsLastSlotWins)
{
	ClickObserver observer;
	KestraMenu menu(0, 0);
	menu.AddMenuItem(&observer, 1, nullptr, kestra::MakeTouchRect(0, 0, 50, 50));
	menu.AddMenuItem(&observer, 2, nullptr, kestra::MakeTouchRect(25, 25, 50, 50));
	ASSERT_TRUE(menu.HandleEvent(touch(kestra::kTouchPressed, 30, 30)));
	EXPECT_FALSE(menu.GetItem(0)->IsSelected());
	EXPECT_TRUE(menu.GetItem(1)->IsSelected());
	menu.HandleEvent(touch(kestra::kTouchReleased, 30, 30));
	for (int i = 0; i < 7; ++i)
		menu.Update();
	EXPECT_EQ(observer.clicks, std::vector<int>{2});
}

// A host whose sprite 0 has three frames, frame i drawing module i (a region starting at x = 10 * i).
class SpriteHost : public KestraStateHandler
{
public:
	SpriteHost()
	    : m_canvasRecord(fixtures::GtxWriter::record(0, 0, 4, 4, std::vector<uint8_t>(512 + 16), 1)),
	      m_canvasStream(m_canvasRecord.data(), int(m_canvasRecord.size())), m_canvas(m_canvasStream)
	{
		fixtures::KestraSpriteWriter writer(fixtures::KestraSpriteWriter::Compact);
		for (int i = 0; i < 3; ++i)
		{
			writer.addModule({int16_t(10 * i), 0, 4, 4});
			fixtures::KestraSpriteWriter::Frame frame;
			frame.fmodules = {{uint16_t(i), 0, 0, 0}};
			writer.addFrame(frame);
		}
		m_spriteRecord = writer.bytes();
		m_sprite.reset(new kestra::CKestraASprite(m_spriteRecord.data(), int(m_spriteRecord.size()), 0));
		m_sprite->SetImage(&m_canvas, false);
	}
	bool PushKestraState(KestraState*) override { return false; }
	bool PopKestraState(bool) override { return false; }
	KestraState* GetCurState() override { return nullptr; }
	void TerminateGame() override {}
	void ClearScreen() override {}
	kestra::CKestraFont* GetFont(int i) override { return i == 2 ? font.get() : nullptr; }
	kestra::CKestraGraphics* GetGraphics() override { return &graphics; }
	kestra::CKestraASprite* GetASprite(int i) override { return i == 0 ? m_sprite.get() : nullptr; }
	void DrawButton(kestra::_TouchRect) override {}
	void DrawImage(kestra::CKestraImage*, int, int, int) override {}

	// The module index of each region drawn so far.
	std::vector<int> drawnFrames() const
	{
		std::vector<int> frames;
		for (const kestra_tests::Region& r : graphics.regions)
			frames.push_back(r.srcX / 10);
		return frames;
	}
	kestra_tests::RecordingGraphics graphics;
	//! The host's font 2, the items' default; glyphs advance 6 with its spacing of 1.
	std::unique_ptr<kestra::CKestraFont> font = kestra_tests::RecordingFont(5);

private:
	std::vector<uint8_t> m_canvasRecord;
	kestra::CKestraMemoryStream m_canvasStream;
	kestra::CKestraIndexedImage m_canvas;
	std::vector<uint8_t> m_spriteRecord;
	std::unique_ptr<kestra::CKestraASprite> m_sprite;
};

TEST(MenuTest, PressedPictureFallsBackToTheNormalOne)
{
	struct Case { int pressedSprite, pressedFrame; bool selected; int expected; };
	const Case cases[] = {
		{0, 2, false, 1}, // not pressed: the normal picture
		{0, 2, true, 2},  // pressed: the pressed picture
		{0, -1, true, 1}, // a pressed picture that does not count falls back
		{-1, 2, true, 1},
	};
	for (const Case& c : cases)
	{
		SpriteHost host;
		KestraMenuItem item(nullptr, 1, kestra::MakeTouchRect(0, 0, 10, 10), nullptr);
		item.SetPic(0, 1, 0, 0);
		item.SetSelPic(c.pressedSprite, c.pressedFrame, 0, 0);
		item.SetSelected(c.selected);
		item.Repaint(&host);
		EXPECT_EQ(host.drawnFrames(), std::vector<int>{c.expected}) << c.pressedSprite << " " << c.pressedFrame;
	}
	SpriteHost host;
	KestraMenuItem hidden(nullptr, 1, kestra::MakeTouchRect(0, 0, 10, 10), nullptr);
	hidden.SetPic(0, 1, 0, 0);
	hidden.SetVisible(false);
	hidden.Repaint(&host);
	EXPECT_TRUE(host.drawnFrames().empty()) << "a hidden item draws nothing";
}

TEST(MenuTest, PicturesDrawAtTheirOwnPointInSlotOrder)
{
	SpriteHost host;
	KestraMenu menu(30, 40); // the origin moves the rects, not the pictures
	menu.AddMenuItem(nullptr, 1, nullptr, kestra::MakeTouchRect(0, 0, 10, 10));
	menu.AddMenuItem(nullptr, 2, nullptr, kestra::MakeTouchRect(0, 0, 10, 10));
	menu.GetItem(0)->SetPic(0, 2, 7, 9);
	menu.GetItem(1)->SetPic(0, 1, 50, 3);
	menu.Repaint(&host);
	ASSERT_EQ(host.graphics.regions.size(), 2u);
	EXPECT_EQ(host.drawnFrames(), (std::vector<int>{2, 1})) << "later slots are drawn over earlier ones";
	EXPECT_EQ(host.graphics.regions[0].x, 7);
	EXPECT_EQ(host.graphics.regions[0].y, 9);
	EXPECT_EQ(host.graphics.regions[1].x, 50);
	EXPECT_EQ(host.graphics.regions[1].y, 3);
}

TEST(MenuTest, TitleIsLaidOutFromTheRect)
{
	// Rect (100, 50, 41, 21): the default title point is (120, 60) and the default wrap width 43, which keeps
	// "abcdefg" (7 glyphs of 6) on one line where the rect's own width would not.
	const char* const title = "abcdefg hij";
	struct Case
	{
		const char* why;
		void (*setUp)(KestraMenuItem&);
		int width, x, y, anchor, spacing;
	};
	const Case cases[] = {
	    {"defaults", [](KestraMenuItem&) {}, 43, 120, 60, 3, -1},
	    {"own point and anchor keep the width", [](KestraMenuItem& i) { i.SetTitlePos(4, 2, 4 | 16, 0); }, 43, 104, 52, 20, -1},
	    {"own width", [](KestraMenuItem& i) { i.SetTitlePos(4, 2, 8, 13); }, 13, 104, 52, 8, -1},
	    {"own line spacing", [](KestraMenuItem& i) { i.SetFont(2, 5); }, 43, 120, 60, 3, 5},
	    {"a negative font changes nothing", [](KestraMenuItem& i) { i.SetFont(-1, 5); }, 43, 120, 60, 3, -1},
	};
	for (const Case& c : cases)
	{
		SpriteHost host;
		const int fontSpacing = host.font->GetLineSpacing();
		KestraMenuItem item(nullptr, 1, kestra::MakeTouchRect(100, 50, 41, 21), title);
		c.setUp(item);
		item.Repaint(&host);
		EXPECT_EQ(host.font->GetLineSpacing(), fontSpacing) << c.why << ": the font's own spacing is restored";

		SpriteHost expected;
		if (c.spacing >= 0)
			expected.font->SetLineSpacing(c.spacing);
		expected.font->InitPage(title, c.width);
		expected.font->DrawPage(&expected.graphics, title, c.x, c.y, c.anchor, 0);
		EXPECT_EQ(host.graphics.regions, expected.graphics.regions) << c.why;
	}
}

} // namespace
