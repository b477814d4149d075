// Input routing in the environment: hovering, click-to-focus, delivery to the focused or hovered element,
// Tab navigation, focus vetoes, and the GUI events that reach the user receiver.
#include "GUITestSupport.h"

namespace zaz
{
namespace test
{
namespace
{
//! Everything the probes saw, as "name:what" words.
std::string Seen;

class Probe : public gui::IGUIElement
{
public:
	Probe(gui::IGUIEnvironment* env, const char* name, const core::rect<s32>& r)
	    : IGUIElement(gui::EGUIET_ELEMENT, env, env->getRootGUIElement(), -1, r), ProbeName(name)
	{
	}

	bool OnEvent(const SEvent& event) override
	{
		std::string what;
		switch (event.EventType)
		{
		case EET_MOUSE_INPUT_EVENT:
			what = "mouse";
			break;
		case EET_KEY_INPUT_EVENT:
			what = event.KeyInput.PressedDown ? "key" : "release";
			break;
		case EET_GUI_EVENT:
			what = GUIEventNames[event.GUIEvent.EventType];
			if (event.GUIEvent.EventType == gui::EGET_ELEMENT_FOCUS_LOST && KeepsFocus)
				return true;
			if (event.GUIEvent.EventType == gui::EGET_ELEMENT_FOCUSED && RefusesFocus)
				return true;
			break;
		default:
			break;
		}
		Seen += ProbeName + ":" + what + " ";
		return false;
	}

	static constexpr const char* GUIEventNames[] = {"lost", "focused", "hovered", "left"};
	std::string ProbeName;
	bool KeepsFocus = false;
	bool RefusesFocus = false;
};

SEvent mouse(EMOUSE_INPUT_EVENT kind, s32 x, s32 y)
{
	SEvent e{};
	e.EventType = EET_MOUSE_INPUT_EVENT;
	e.MouseInput.X = x;
	e.MouseInput.Y = y;
	e.MouseInput.Event = kind;
	return e;
}

SEvent key(EKEY_CODE code, bool down, bool shift = false, bool control = false)
{
	SEvent e{};
	e.EventType = EET_KEY_INPUT_EVENT;
	e.KeyInput.Key = code;
	e.KeyInput.PressedDown = down;
	e.KeyInput.Shift = shift;
	e.KeyInput.Control = control;
	return e;
}

class EventRouting : public GUITest
{
protected:
	EventRouting()
	{
		Seen.clear();
		A = make("A", core::rect<s32>(0, 0, 100, 100));
		B = make("B", core::rect<s32>(200, 0, 300, 100));
		C = make("C", core::rect<s32>(0, 200, 100, 300));
	}

	Probe* make(const char* name, const core::rect<s32>& r)
	{
		Probe* p = new Probe(Environment, name, r);
		p->drop();
		return p;
	}

	//! Posts the event and returns what the probes saw.
	std::string post(const SEvent& event)
	{
		Seen.clear();
		Environment->postEventFromUser(event);
		return Seen;
	}

	void makeTabStops()
	{
		s32 order = 1;
		for (Probe* p : {A, B, C})
		{
			p->setTabStop(true);
			p->setTabOrder(order++);
		}
	}

	Probe* A;
	Probe* B;
	Probe* C;
};

TEST_F(EventRouting, PointerHoversFocusesAndDeliversInOrder)
{
	const struct
	{
		SEvent Event;
		const char* Seen;
		Probe* Focus;
	} steps[] = {
	    {mouse(EMIE_MOUSE_MOVED, 50, 50), "A:hovered A:mouse ", nullptr},
	    {mouse(EMIE_LMOUSE_PRESSED_DOWN, 50, 50), "A:focused A:mouse ", A},
	    // The focused element gets the mouse wherever it is.
	    {mouse(EMIE_MOUSE_MOVED, 250, 50), "A:left B:hovered A:mouse ", A},
	    {mouse(EMIE_LMOUSE_PRESSED_DOWN, 250, 50), "A:lost B:focused B:mouse ", B},
	    // Outside the screen nothing is hovered and the focus stays.
	    {mouse(EMIE_LMOUSE_PRESSED_DOWN, 600, 50), "B:mouse ", B},
	    // The bare background takes the focus away.
	    {mouse(EMIE_LMOUSE_PRESSED_DOWN, 400, 150), "B:lost ", nullptr},
	    {mouse(EMIE_MOUSE_MOVED, 50, 250), "C:hovered C:mouse ", nullptr},
	    // Leaving the screen hovers nothing, without a left event; coming back hovers again.
	    {mouse(EMIE_MOUSE_MOVED, 50, 500), "", nullptr},
	    {mouse(EMIE_MOUSE_MOVED, 50, 250), "C:hovered C:mouse ", nullptr},
	};
	for (const auto& step : steps)
	{
		EXPECT_EQ(post(step.Event), step.Seen) << step.Seen;
		EXPECT_EQ(Environment->getFocus(), step.Focus) << step.Seen;
	}
}

TEST_F(EventRouting, TabMovesThroughTheStopsAndWrapsBothWays)
{
	makeTabStops();
	ASSERT_TRUE(Environment->setFocus(B));
	const struct
	{
		SEvent Event;
		Probe* Focus;
		const char* Seen;
	} steps[] = {
	    // The press moves the focus and is consumed; the release goes to the new focus.
	    {key(KEY_TAB, true), C, "B:lost C:focused "},
	    {key(KEY_TAB, false), C, "C:release "},
	    {key(KEY_TAB, true), A, "C:lost A:focused "},
	    {key(KEY_TAB, true, true), C, "A:lost C:focused "},
	    {key(KEY_KEY_A, true), C, "C:key "},
	};
	for (const auto& step : steps)
	{
		EXPECT_EQ(post(step.Event), step.Seen) << step.Seen;
		EXPECT_EQ(Environment->getFocus(), step.Focus) << step.Seen;
	}
	// With no tab group but the root, Control+Tab goes to the root: the focus is removed.
	EXPECT_EQ(post(key(KEY_TAB, true, false, true)), "C:lost ");
	EXPECT_EQ(Environment->getFocus(), nullptr);
}

TEST_F(EventRouting, AnElementCanKeepOrRefuseTheFocus)
{
	makeTabStops();
	ASSERT_TRUE(Environment->setFocus(A));
	A->KeepsFocus = true;
	EXPECT_EQ(post(mouse(EMIE_LMOUSE_PRESSED_DOWN, 250, 50)), "B:hovered A:mouse ");
	EXPECT_EQ(Environment->getFocus(), A);
	// The vetoed Tab press goes to the focus.
	EXPECT_EQ(post(key(KEY_TAB, true)), "A:key ");
	EXPECT_FALSE(Environment->removeFocus(A));
	EXPECT_EQ(Environment->getFocus(), A);

	A->KeepsFocus = false;
	B->RefusesFocus = true;
	EXPECT_FALSE(Environment->setFocus(B));
	EXPECT_EQ(Environment->getFocus(), A);
	EXPECT_EQ(A->getReferenceCount(), 2);
	EXPECT_EQ(B->getReferenceCount(), 2);  // its parent and the hover
}

TEST_F(EventRouting, FocusChangesAndRemovals)
{
	EXPECT_TRUE(Environment->setFocus(root()));
	EXPECT_EQ(Environment->getFocus(), nullptr);
	ASSERT_TRUE(Environment->setFocus(A));
	EXPECT_FALSE(Environment->setFocus(A));
	EXPECT_EQ(A->getReferenceCount(), 2);
	Seen.clear();
	EXPECT_TRUE(Environment->removeFocus(A));
	EXPECT_EQ(Seen, "A:lost ");
	EXPECT_EQ(Environment->getFocus(), nullptr);
	EXPECT_EQ(A->getReferenceCount(), 1);
	// Another element's call removes A's focus silently, even one A would veto.
	ASSERT_TRUE(Environment->setFocus(A));
	A->KeepsFocus = true;
	Seen.clear();
	EXPECT_TRUE(Environment->removeFocus(B));
	EXPECT_EQ(Environment->getFocus(), nullptr);
	EXPECT_EQ(Seen, "");
	EXPECT_EQ(A->getReferenceCount(), 1);
}

struct UserReceiver : IEventReceiver
{
	bool OnEvent(const SEvent& event) override
	{
		Kinds.push_back(event.EventType);
		return true;
	}
	std::vector<EEVENT_TYPE> Kinds;
};

TEST_F(EventRouting, GUIAndUserEventsClimbToTheUserReceiver)
{
	UserReceiver receiver;
	Environment->setUserEventReceiver(&receiver);
	gui::IGUIElement* inner = new gui::IGUIElement(gui::EGUIET_ELEMENT, Environment, A, -1, core::rect<s32>(0, 0, 5, 5));
	inner->drop();

	SEvent clicked{};
	clicked.EventType = EET_GUI_EVENT;
	clicked.GUIEvent.Caller = inner;
	clicked.GUIEvent.EventType = gui::EGET_BUTTON_CLICKED;
	SEvent user{};
	user.EventType = EET_USER_EVENT;
	// The root hands GUI and user events on, but not input or its own GUI events.
	EXPECT_TRUE(root()->OnEvent(clicked));
	EXPECT_TRUE(root()->OnEvent(user));
	EXPECT_FALSE(root()->OnEvent(mouse(EMIE_MOUSE_MOVED, 1, 1)));
	EXPECT_FALSE(root()->OnEvent(key(KEY_SPACE, true)));
	clicked.GUIEvent.Caller = root();
	EXPECT_FALSE(root()->OnEvent(clicked));
	EXPECT_EQ(receiver.Kinds, (std::vector<EEVENT_TYPE>{EET_GUI_EVENT, EET_USER_EVENT}));
	// Posting other kinds of event reaches no element.
	EXPECT_FALSE(Environment->postEventFromUser(user));
	Environment->setUserEventReceiver(nullptr);
}
} // namespace
} // namespace test
} // namespace zaz
