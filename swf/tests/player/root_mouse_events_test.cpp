// The root's mouse-button event generator: roll, press, drag and release events from the button state and
// the character under the mouse, and the focus it moves.
#include "avm/event_id.h"
#include "display/character.h"
#include "player/player.h"
#include "player/root.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using swf::event_id;
using swf::smart_ptr;

namespace
{
// Targets append here as events arrive, so the list keeps their order; the test empties it before
// each step, which leaves the events of one call alone to compare.
std::vector<std::string> g_events;

class target : public swf::character
{
public:
	target(swf::player* owner, const char* name) : character(owner, nullptr, 1) { set_name(name); }
	bool on_event(const event_id& id) override
	{
		// Joins the character's name and the event's handler name with a colon, as in a:onPress,
		// so one string tells who got the event and which it was.
		g_events.push_back(std::string(m_name.c_str()) + ":" + id.get_function_name().c_str());
		return true;
	}
};

TEST(RootMouseEvents, PressDragOutAndReleaseOutside)
{
	smart_ptr<swf::player> owner = new swf::player();
	smart_ptr<swf::root> r = new swf::root(owner.get_ptr(), static_cast<swf::movie_def_impl*>(nullptr));
	smart_ptr<target> a = new target(owner.get_ptr(), "a");
	// One state object goes through all the steps, because the events depend on history: a under
	// the mouse with the button down gives onPress after a roll over, but onDrag_Over after a drag
	// out.
	swf::mouse_button_state ms;
	struct
	{
		swf::character* under;
		bool down;
		std::vector<std::string> events;
	} const steps[] = {
		{a.get_ptr(), false, {"a:onRoll_Over"}},
		{a.get_ptr(), true, {"a:onSetFocus", "a:onPress"}},
		{nullptr, true, {"a:onDrag_Out"}},
		{a.get_ptr(), true, {"a:onDrag_Over"}},
		{nullptr, true, {"a:onDrag_Out"}},
		{nullptr, false, {"a:onRelease_Outside", "a:onRoll_Out"}},
		{a.get_ptr(), false, {"a:onRoll_Over"}},
		{a.get_ptr(), true, {"a:onSetFocus", "a:onPress"}},
		{a.get_ptr(), false, {"a:onRelease"}},
	};
	int n = 0;
	for (const auto& step : steps)
	{
		g_events.clear();
		ms.m_topmost_entity = step.under;
		ms.m_mouse_button_state_current = step.down;
		r->generate_mouse_button_events(&ms);
		EXPECT_EQ(g_events, step.events) << "step " << n++;
	}
	EXPECT_EQ(r->get_active_entity(), a.get_ptr()) << "the pressed character took the focus";
}
} // namespace
