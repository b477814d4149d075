// Listener lists: weak entries, reuse of the last free entry, live counts and indices, enumeration, calls
// over a copy of the list, lists and listeners dying in either order, and the work of long lists.
#include "avm/as_c_function.h"
#include "avm/as_environment.h"
#include "avm/as_object.h"
#include "avm/event_id.h"
#include "avm/fn_call.h"
#include "avm/listener.h"
#include "display/character.h"
#include "player/player.h"
#include "player/root.h"

#include "base/work_meter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using swf::as_object;
using swf::as_value;
using swf::listener;
using swf::smart_ptr;

namespace
{
listener* s_list = nullptr;
std::vector<std::string> s_calls;

//! Records the call and removes its listener from the list being notified.
void record_and_leave(const swf::fn_call& fn)
{
	s_calls.push_back(std::string("called with ") + fn.arg(0).to_string());
	s_list->remove(fn.this_ptr);
}

class counting_object : public as_object
{
public:
	counting_object() : as_object(nullptr) {}
	void advance(float delta) override { m_advanced += delta; }
	float m_advanced = 0.0f;
};
} // namespace

TEST(ListenerList, AddsOnceAndReusesTheLastFreeEntry)
{
	listener list;
	smart_ptr<as_object> a = new as_object(nullptr);
	smart_ptr<as_object> b = new as_object(nullptr);
	smart_ptr<as_object> c = new as_object(nullptr);
	smart_ptr<as_object> d = new as_object(nullptr);
	list.add(a.get_ptr());
	list.add(a.get_ptr());
	list.add(nullptr);
	EXPECT_EQ(list.size(), 1);
	list.add(b.get_ptr());
	list.add(c.get_ptr());
	ASSERT_EQ(list.m_listeners.size(), 3);
	a = nullptr; // entry 0 dies
	list.remove(c.get_ptr()); // entry 2 is emptied
	EXPECT_EQ(list.size(), 1);
	list.add(d.get_ptr());
	EXPECT_EQ(list.m_listeners.size(), 3) << "the array does not grow while entries are free";
	EXPECT_EQ(list.m_listeners[2].get_ptr(), d.get_ptr()) << "the last free entry is reused";
	EXPECT_EQ(list.m_listeners[0].get_ptr(), nullptr);
}

TEST(ListenerList, IndicesCountLiveEntriesOnly)
{
	listener list;
	smart_ptr<as_object> first = new as_object(nullptr);
	smart_ptr<as_object> dies = new as_object(nullptr);
	smart_ptr<as_object> second = new as_object(nullptr);
	list.add(first.get_ptr());
	list.add(dies.get_ptr());
	list.add(second.get_ptr());
	dies = nullptr;
	EXPECT_EQ(list.size(), 2);
	EXPECT_EQ(list[1], second.get_ptr());
	EXPECT_EQ(list[2], nullptr);
	EXPECT_EQ(list[-1], nullptr);
	EXPECT_EQ(list[swf::rt_stringi("1")], second.get_ptr());
	EXPECT_EQ(list[swf::rt_stringi("name")], first.get_ptr()) << "a name without a number counts as 0";

	swf::as_environment env(nullptr);
	list.enumerate(&env);
	ASSERT_EQ(env.stack_size(), 2);
	EXPECT_EQ(env.bottom(0), as_value(0));
	EXPECT_EQ(env.bottom(1), as_value(1));
}

TEST(ListenerList, AdvanceAndEventsReachLiveListeners)
{
	listener list;
	smart_ptr<counting_object> a = new counting_object();
	smart_ptr<counting_object> b = new counting_object();
	list.add(a.get_ptr());
	list.add(b.get_ptr());
	b = nullptr;
	list.advance(0.5f);
	EXPECT_FLOAT_EQ(a->m_advanced, 0.5f);

	s_calls.clear();
	s_list = &list;
	swf::array<as_value> args;
	args.push_back(as_value("event"));
	a->set_member("onKeyUp", as_value(record_and_leave));
	list.notify(swf::event_id(swf::event_id::KEY_UP, 0, &args));
	list.notify(swf::event_id(swf::event_id::KEY_UP, 0, &args));
	EXPECT_EQ(s_calls, std::vector<std::string>{"called with event"}) << "a listener that left is not called again";
}

TEST(ListenerList, NamedCallsNeedARootAndPassTheCallersArguments)
{
	smart_ptr<swf::player> owner = new swf::player();
	listener list;
	smart_ptr<as_object> a = new as_object(owner.get_ptr());
	a->set_member("onChanged", as_value(record_and_leave));
	list.add(a.get_ptr());
	s_list = &list;
	s_calls.clear();

	swf::as_environment env(owner.get_ptr());
	env.push(as_value("payload"));
	const as_value no_this;
	const swf::fn_call fn(nullptr, nullptr, no_this, &env, 1, env.get_top_index());
	list.notify(swf::rt_string("onChanged"), fn);
	EXPECT_TRUE(s_calls.empty()) << "no root yet";

	smart_ptr<swf::root> r = new swf::root(owner.get_ptr(), new swf::character(owner.get_ptr(), nullptr, 0));
	list.notify(swf::rt_string("ONCHANGED"), fn);
	EXPECT_EQ(s_calls, std::vector<std::string>{"called with payload"});
	EXPECT_EQ(env.stack_size(), 1) << "the arguments stay for the caller to remove";
}

// The entries of a list, checked against a plain model of its rule after every step of a random mix of
// adding, re-adding, removing, objects dying and new objects: an object goes to the last entry that is
// empty or whose object died, else to a new entry at the end.
TEST(ListenerList, EntriesFollowTheLastFreeEntryRuleThroughAnyMixOfChanges)
{
	const int objects = 24;
	std::mt19937 random(7);
	std::vector<smart_ptr<as_object>> alive(objects);
	for (auto& object : alive)
		object = new as_object(nullptr);
	listener list;
	std::vector<as_object*> model; // the object of each entry, null when free

	auto model_add = [&model](as_object* object) {
		int free_entry = -1;
		for (int i = 0; i < int(model.size()); ++i)
		{
			if (model[i] == object)
				return;
			if (model[i] == nullptr)
				free_entry = i;
		}
		if (free_entry >= 0)
			model[size_t(free_entry)] = object;
		else
			model.push_back(object);
	};
	auto model_clear = [&model](as_object* object) {
		for (as_object*& entry : model)
			if (entry == object)
				entry = nullptr;
	};

	for (int step = 0; step < 3000; ++step)
	{
		const int which = int(random() % objects);
		as_object* object = alive[size_t(which)].get_ptr();
		switch (random() % 4)
		{
		case 0:
		case 1:
			list.add(object);
			model_add(object);
			break;
		case 2:
			list.remove(object);
			model_clear(object);
			break;
		default:
			model_clear(object); // it dies and a new object takes its place
			alive[size_t(which)] = new as_object(nullptr);
			break;
		}
		ASSERT_EQ(list.m_listeners.size(), int(model.size())) << "step " << step;
		for (int i = 0; i < int(model.size()); ++i)
			ASSERT_EQ(list.m_listeners[i].get_ptr(), model[size_t(i)]) << "step " << step << ", entry " << i;
	}
}

TEST(ListenerList, ListsAndListenersMayDieInEitherOrder)
{
	smart_ptr<as_object> shared = new as_object(nullptr);
	smart_ptr<as_object> second = new as_object(nullptr);
	auto first_list = std::make_unique<listener>();
	listener second_list;
	first_list->add(shared.get_ptr());
	second_list.add(shared.get_ptr());
	second_list.add(second.get_ptr());
	first_list = nullptr; // the list goes first: the object must not tell it of its death later
	shared = nullptr;
	EXPECT_EQ(second_list.size(), 1);
	smart_ptr<as_object> late = new as_object(nullptr);
	second_list.add(late.get_ptr());
	EXPECT_EQ(second_list.m_listeners[0].get_ptr(), late.get_ptr()) << "the dead object's entry is reused";
	EXPECT_EQ(second_list.m_listeners.size(), 2);
}

// Finding the entry of a listener or a free entry by walking the list costs n * n / 2 entries read for n
// listeners added and removed: 2.8 * 10^10 bytes for 60,000 where the bound allows 2.9 * 10^7.
TEST(ListenerList, AddingAndRemovingTensOfThousandsOfListenersIsLinear)
{
	const int total = 60000;
	const long long bytes_per_listener = 8 * sizeof(swf::weak_ptr<as_object>);
	std::vector<smart_ptr<as_object>> objects;
	for (int i = 0; i < total; ++i)
		objects.push_back(new as_object(nullptr));
	listener list;
	auto work_of = [](const std::function<void()>& change) {
		swf::work_meter::take();
		change();
		return swf::work_meter::take();
	};

	EXPECT_LE(work_of([&] {
		for (const auto& object : objects)
			list.add(object.get_ptr());
	}), bytes_per_listener * total);
	ASSERT_EQ(list.size(), total);

	EXPECT_LE(work_of([&] {
		for (int i = 0; i < total; i += 2)
			list.remove(objects[size_t(i)].get_ptr());
		for (int i = 1; i < total; i += 2)
			objects[size_t(i)] = new as_object(nullptr); // the odd listeners die
		for (int i = 0; i < total; ++i)
			list.add(objects[size_t(i)].get_ptr()); // taking the free entries from the last down
	}), bytes_per_listener * total);
	ASSERT_EQ(list.m_listeners.size(), total);
	EXPECT_EQ(list.m_listeners[total - 1].get_ptr(), objects[0].get_ptr());
	EXPECT_EQ(list.m_listeners[0].get_ptr(), objects[total - 1].get_ptr());

	EXPECT_LE(work_of([&] {
		for (const auto& object : objects)
			list.remove(object.get_ptr());
	}), bytes_per_listener * total);
	EXPECT_EQ(list.size(), 0);
}
