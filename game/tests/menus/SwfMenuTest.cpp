// The movie wrapper: the movie drawn by the game's path shows the right way up in the window and agrees
// with where touches land; touch ids turned into the menu layer's three cursors; root members by name.
#include "menus/MenuTestSupport.h"

#include "avm/as_value.h"
#include "core/Application.h"
#include "platform/screen_turn.h"

#include <gtest/gtest.h>

using menu_test::placed;
using menu_test::recording_listener;
using menu_test::square_shape;
typedef std::vector<std::string> lines;

namespace
{
//! 480 x 320: red at movie pixels (0..40, 0..40), blue at (440..480, 280..320), the layer's test button
//! "btn" (a 50-pixel red square whose handlers echo their names) at (100, 50).
std::vector<uint8_t> corner_movie()
{
	// Sizes are in twips, 20 to a pixel: 9600 by 6400 is 480 by 320, and a square of 800 is 40
	// pixels wide. The blue one at 8800, 5600 therefore starts at pixel 440, 280.
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.tag(2, square_shape(1, 800, 255, 0, 0)).tag(2, square_shape(2, 800, 0, 0, 255));
	movie.defineSprite(10, 6, menu_test::button_timeline());
	movie.placeObject2(placed(1, 1, nullptr)).placeObject2(placed(2, 2, nullptr, 8800, 5600));
	movie.placeObject2(placed(10, 3, "btn", 2000, 1000));
	movie.showFrame().end();
	return movie.fws();
}

// One cursor of the wrapper in a single value, so that a test compares the touch id, place and
// button together and prints all of them on a mismatch.
struct cursor
{
	int id;
	float x, y;
	int button;
};

class MovieWrapper : public GameMenuTest
{
protected:
	void SetUp() override
	{
		GameMenuTest::SetUp();
		Menu = std::make_unique<SwfMenu>(write_movie("corners.swf", corner_movie()).c_str(), &Listener, nullptr);
		ASSERT_TRUE(Menu->m_menuFX->IsLoaded());
	}
	void TearDown() override
	{
		// The wrapper holds a pointer to the listener, which is declared after it and so destroyed
		// before it. Resetting the wrapper here lets it go while the listener still exists.
		Menu.reset();
		GameMenuTest::TearDown();
	}

	//! The frame as the window shows it: landscape, rows top-down.
	zaz::test::Pixel window(int x, int y)
	{
		// The frame is turned once and then kept, so all the pixels a test reads come from the
		// picture drawn before its first call. A test that draws again would have to empty this
		// first.
		if (Landscape.empty())
		{
			Landscape.resize(size_t(platform::landscapeWidth * platform::landscapeHeight * 4));
			platform::turnFrameToLandscape(Frame, Landscape.data());
		}
		const uint8_t* p = &Landscape[size_t((y * platform::landscapeWidth + x) * 4)];
		return {p[0], p[1], p[2]};
	}

	cursor at(int k) const
	{
		return {Menu->m_touchID[k], Menu->m_cursorState[k].x, Menu->m_cursorState[k].y, Menu->m_cursorState[k].buttonState};
	}

	std::unique_ptr<SwfMenu> Menu;
	recording_listener Listener;
	std::vector<uint8_t> Landscape;
};

bool operator==(const cursor& a, const cursor& b)
{
	// Exact comparison of the floats works here because the expected places are whole numbers.
	return a.id == b.id && a.x == b.x && a.y == b.y && a.button == b.button;
}
std::ostream& operator<<(std::ostream& out, const cursor& c)
{
	return out << "{id " << c.id << " at " << c.x << "," << c.y << " button " << c.button << "}";
}
// A cursor that no finger holds and that has no release left to pass on.
const cursor k_free = {-1, -1.0f, -1.0f, 0};
} // namespace

TEST_F(MovieWrapper, DrawnInTheScenePassTheMovieShowsTheRightWayUpInTheWindow)
{
	// Two coloured corners and two black ones tell the mistakes apart: half a turn would swap red
	// and blue, and a mirrored picture would put colour into the black corners.
	Menu->Render();
	frame();
	EXPECT_TRUE(near(window(20, 20), 255, 0, 0)) << window(20, 20);
	EXPECT_TRUE(near(window(460, 300), 0, 0, 255)) << window(460, 300);
	EXPECT_TRUE(near(window(460, 20), 0, 0, 0)) << window(460, 20);
	EXPECT_TRUE(near(window(20, 300), 0, 0, 0)) << window(20, 300);
	EXPECT_TRUE(near(window(125, 75), 255, 0, 0)) << "the button" << window(125, 75);
}

TEST_F(MovieWrapper, ATouchHitsTheButtonUnderItBeforeTheFirstDraw)
{
	// The button covers 100 to 150 across and 50 to 100 down, so this point is inside it. Nothing
	// has been rendered yet, so the hit cannot depend on a drawn frame.
	press(0, 110, 60);
	Menu->Update();
	EXPECT_EQ(Listener.take(), (lines{"GOTFOCUS btn", "fs as on_focus_in", "ROLLOVER btn", "fs as onRollOver",
	                                  "PRESSED btn", "fs as onPress"}));
	Menu->Update();
	EXPECT_TRUE(Listener.take().empty()) << "a held finger presses once";
	// The finger is lifted where it was pressed, still over the button, and the button hears the
	// release once.
	lift(0);
	Menu->Update();
	EXPECT_EQ(Listener.take(), (lines{"RELEASED btn", "fs as onRelease"}));

	press(1, 300, 250);
	Menu->Update();
	for (const std::string& heard : Listener.take())
		EXPECT_EQ(heard.find("PRESSED"), std::string::npos) << heard << ": nothing is under (300, 250)";
}

TEST_F(MovieWrapper, TouchIdsDriveTheirCursors)
{
	for (int k = 0; k < 3; ++k)
		EXPECT_EQ(at(k), k_free) << "before any update";
	Menu->Update();
	for (int k = 0; k < 3; ++k)
		EXPECT_EQ(at(k), k_free) << "no finger down";

	// Ids 0 to 2 have a cursor of their own number, so finger 1 takes cursor 1 even though cursor
	// 0 is free.
	press(1, 200, 100);
	Menu->Update();
	EXPECT_EQ(at(0), k_free) << "id 1 leaves cursor 0 free";
	EXPECT_EQ(at(1), (cursor{1, 200, 100, 1}));
	EXPECT_TRUE(Menu->m_justPressed);
	EXPECT_EQ(Menu->m_numTouch, 1);

	press(4, 10, 20);
	Menu->Update();
	EXPECT_EQ(at(0), (cursor{4, 10, 20, 1})) << "id 4 takes the lowest free cursor";
	for (int frame = 0; frame < 3; ++frame)
	{
		// The finger moves one pixel a frame, from 12 to 14. The last place is the one the release
		// below has to report.
		touches->touchMoved(TouchScreenBase::Point(short(12 + frame), 20), 4);
		Menu->Update();
		EXPECT_EQ(at(0), (cursor{4, float(12 + frame), 20, 1})) << "a held id 4 keeps its cursor";
		EXPECT_EQ(at(2), k_free) << "and takes no other";
		EXPECT_FALSE(Menu->m_justPressed);
	}

	// A release takes two updates: the first gives up the id and the button but keeps the place,
	// and the second clears the place too. Cursor 1 is not touched by either.
	lift(4);
	Menu->Update();
	EXPECT_EQ(at(0), (cursor{-1, 14, 20, 0})) << "one release where the finger left";
	Menu->Update();
	EXPECT_EQ(at(0), k_free);
	EXPECT_EQ(at(1), (cursor{1, 200, 100, 1}));
}

TEST_F(MovieWrapper, HigherIdsShareTheFreeCursorsAndTheRestWait)
{
	const struct
	{
		long id;
		short x;
	} fingers[] = {{5, 10}, {0, 20}, {6, 30}, {2, 40}};
	// The fingers go down in the order 5, 0, 6, 2. If the order of arrival counted, 5 would have
	// cursor 0 and 2 would find none left.
	for (const auto& f : fingers)
		press(f.id, f.x, 100);
	Menu->Update();
	// In slot order: 0 to cursor 0, 2 to cursor 2, 5 to the free cursor 1; 6 is the fourth touch.
	EXPECT_EQ(Menu->m_numTouch, 4);
	EXPECT_EQ(at(0), (cursor{0, 20, 100, 1}));
	EXPECT_EQ(at(1), (cursor{5, 10, 100, 1}));
	EXPECT_EQ(at(2), (cursor{2, 40, 100, 1}));
	Menu->Update();
	EXPECT_EQ(at(1), (cursor{5, 10, 100, 1})) << "still id 5, no cursor for 6";

	lift(5);
	Menu->Update();
	EXPECT_EQ(at(1), (cursor{-1, 10, 100, 0})) << "the release is passed before another touch takes the cursor";
	Menu->Update();
	EXPECT_EQ(at(1), (cursor{6, 30, 100, 1})) << "6 waits for a free cursor";
}

TEST_F(MovieWrapper, WithoutTouchInputOrDisabledTheMenuHearsNothing)
{
	// With no touch input allowed the cursors still follow the finger, but nothing is passed on to
	// the movie, even over the button.
	Menu->m_maxTouchInput = 0;
	press(0, 110, 60);
	Menu->Update();
	EXPECT_EQ(at(0), (cursor{0, 110, 60, 1}));
	EXPECT_TRUE(Listener.take().empty());

	Menu->m_maxTouchInput = 3;
	// The finger is lifted while the wrapper is disabled, so cursor 0 still shows it pressed: the
	// update leaves before it reads the touches.
	Menu->m_isEnabled = false;
	lift(0);
	Menu->Update();
	EXPECT_EQ(at(0), (cursor{0, 110, 60, 1})) << "a disabled wrapper keeps its cursors";
	EXPECT_TRUE(Listener.take().empty());
	Menu->Render();
	frame();
	EXPECT_TRUE(near(window(20, 20), 0, 0, 0)) << "nor draws" << window(20, 20);
}

TEST_F(MovieWrapper, RootMembersIgnoreLetterCase)
{
	ZelRudezeRA& movie = *Menu->m_menuFX;
	// The names differ only in case between writing and reading, for a number and for a text. A
	// name that was never set makes the read fail.
	movie.SetMember("Count", 5);
	swf::as_value value;
	ASSERT_TRUE(movie.GetMember("COUNT", &value));
	EXPECT_EQ(value.to_number(), 5.0);
	movie.SetMember("title", "Park");
	ASSERT_TRUE(movie.GetMember("Title", &value));
	EXPECT_STREQ(value.to_string(), "Park");
	EXPECT_FALSE(movie.GetMember("absent", &value));
}

TEST_F(MovieWrapper, AMissingMovieLeavesAnIdleWrapper)
{
	// The wrapper can be built on a file that does not exist. Updating and drawing it do nothing
	// harmful, reading a member fails and calling a function gives 0.
	SwfMenu missing((Folder + "/none.swf").c_str(), &Listener, nullptr);
	EXPECT_FALSE(missing.m_menuFX->IsLoaded());
	missing.Update();
	missing.Render();
	swf::as_value value;
	EXPECT_FALSE(missing.m_menuFX->GetMember("x", &value));
	EXPECT_EQ(missing.m_menuFX->CallFunction("f"), 0);
}

TEST(MovieWrapperStep, TheAdvanceIsTheNominalFramePeriodHeldTo1To50Ms)
{
	Application& app = Application::GetInstance();
	// The application object is shared with other tests, so its frame rate is kept here and put
	// back at the end.
	const int target = app.m_targetFPS;
	// The period is 1000 divided by the rate, in whole milliseconds: 30 gives 33 and 60 gives 16.
	// At 15 the 66 is held to 50, and at 5000 the 0 is raised to 1, so the movie always moves on.
	const int cases[][2] = {{10, 50}, {15, 50}, {30, 33}, {60, 16}, {1000, 1}, {5000, 1}};
	for (const auto& c : cases)
	{
		app.m_targetFPS = c[0];
		EXPECT_EQ(SwfMenu::FrameStepMs(), c[1]) << c[0] << " frames per second";
	}
	app.m_targetFPS = target;
}
