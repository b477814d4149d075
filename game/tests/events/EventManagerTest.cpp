// The event bus: scripts of subscribe, unsubscribe, raise and queued raise, including changes made
// from inside a delivery and nested raises.
#include "events/EventManager.h"

#include "events/GameEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
struct World;

//! Logs "name:id" for each event it gets, then runs its action.
class ScriptedReceiver : public IEventReceiver
{
public:
	ScriptedReceiver(World& world, std::string name) : world(world), name(std::move(name)) {}
	bool onEvent(const IEvent* event, const EventManager* bus) override;

	World& world;
	std::string name;
	std::function<void(const IEvent&)> action;
};

// The receivers refer back to this object, so it is built in place for each use and not copied.
struct World
{
	EventManager bus;
	std::string log;
	ScriptedReceiver a{*this, "a"}, b{*this, "b"}, c{*this, "c"};
};

bool ScriptedReceiver::onEvent(const IEvent* event, const EventManager* bus)
{
	EXPECT_EQ(bus, &world.bus);
	world.log += name + ":" + std::to_string(event->getEventID()) + " ";
	// Calling an empty std::function throws, so a receiver without an action only logs.
	if (action)
		action(*event);
	return true;
}

//! Raises an id without a payload.
void raiseId(EventManager& bus, int id)
{
	// The event is a temporary that ends with this statement, so a receiver must not keep the
	// pointer it is given.
	bus.raise(IEvent(id));
}

struct Script
{
	const char* what;
	std::function<void(World&)> run;
	const char* log;
};
} // namespace

TEST(EventManager, Scripts)
{
	const Script scripts[] = {
		{"attach takes effect at the next raise",
		 [](World& w) { w.bus.attach(14, &w.a); raiseId(w.bus, 14); },
		 "a:14 "},
		{"delivery in subscription order, only to the raised id",
		 [](World& w) { w.bus.attach(14, &w.b); w.bus.attach(14, &w.a); w.bus.attach(15, &w.c); raiseId(w.bus, 14); },
		 "b:14 a:14 "},
		{"raising an id with no subscribers does nothing",
		 [](World& w) { w.bus.attach(14, &w.a); raiseId(w.bus, 3); },
		 ""},
		{"attaching twice calls once; one detach removes",
		 [](World& w) {
			 w.bus.attach(14, &w.a); w.bus.attach(14, &w.a); raiseId(w.bus, 14);
			 w.bus.detach(14, &w.a); raiseId(w.bus, 14);
		 },
		 "a:14 "},
		{"detach then attach before a raise ends unsubscribed",
		 [](World& w) {
			 // Raising 0 reaches nobody but applies the pending attach, so a is subscribed when
			 // the next line asks for a detach and an attach together. The removal wins although
			 // it was asked for first.
			 w.bus.attach(14, &w.a); raiseId(w.bus, 0);
			 w.bus.detach(14, &w.a); w.bus.attach(14, &w.a); raiseId(w.bus, 14);
		 },
		 ""},
		{"detach inside its own delivery keeps the delivery, stops the next",
		 [](World& w) {
			 w.a.action = [&w](const IEvent&) { w.bus.detach(14, &w.a); };
			 w.bus.attach(14, &w.a); w.bus.attach(14, &w.b);
			 raiseId(w.bus, 14); raiseId(w.bus, 14);
		 },
		 "a:14 b:14 b:14 "},
		{"unsubscribing another receiver, then a nested raise, skips it in the outer delivery",
		 [](World& w) {
			 w.a.action = [&w](const IEvent& e) {
				 // The nested raise of 15 applies the removal of b while 14 is still being
				 // delivered: a:14, c:15, then c:14 without b.
				 if (e.getEventID() == 14) { w.bus.detach(14, &w.b); raiseId(w.bus, 15); }
			 };
			 w.bus.attach(14, &w.a); w.bus.attach(14, &w.b); w.bus.attach(14, &w.c); w.bus.attach(15, &w.c);
			 raiseId(w.bus, 14); raiseId(w.bus, 14);
		 },
		 "a:14 c:15 c:14 a:14 c:15 c:14 "},
		{"the only receiver unsubscribes itself and raises its own id again",
		 [](World& w) {
			 int depth = 0;
			 // The closure counts in its own copy of depth, so just the first call detaches and
			 // raises. The nested raise applies the removal before delivering, so a is not called
			 // again.
			 w.a.action = [&w, depth](const IEvent&) mutable {
				 if (depth++ == 0) { w.bus.detach(14, &w.a); raiseId(w.bus, 14); }
			 };
			 w.bus.attach(14, &w.a);
			 raiseId(w.bus, 14); raiseId(w.bus, 14);
		 },
		 "a:14 "},
		{"a receiver added in a delivery joins it when a nested raise applies the addition",
		 [](World& w) {
			 w.a.action = [&w](const IEvent& e) {
				 // Id 16 has no subscriber, yet raising it applies the pending addition, and the
				 // outer delivery goes on through b to the new c.
				 if (e.getEventID() == 14) { w.bus.attach(14, &w.c); raiseId(w.bus, 16); }
			 };
			 w.bus.attach(14, &w.a); w.bus.attach(14, &w.b);
			 raiseId(w.bus, 14);
		 },
		 "a:14 b:14 c:14 "},
		{"an addition without a nested raise waits for the next raise",
		 [](World& w) {
			 w.a.action = [&w](const IEvent&) { w.bus.attach(14, &w.c); };
			 w.bus.attach(14, &w.a);
			 raiseId(w.bus, 14); w.a.action = nullptr; raiseId(w.bus, 14);
		 },
		 "a:14 a:14 c:14 "},
		{"clearing every subscription inside a delivery ends it safely",
		 [](World& w) {
			 w.a.action = [&w](const IEvent&) { w.bus.clearEvents(); };
			 w.bus.attach(14, &w.a); w.bus.attach(14, &w.b);
			 raiseId(w.bus, 14); raiseId(w.bus, 14);
			 // The b:14 in the log comes from this last raise: the clear cut the first delivery
			 // off after a and left the second with no receivers.
			 w.bus.attach(14, &w.b); raiseId(w.bus, 14);
		 },
		 "a:14 b:14 "},
		{"queued events arrive in order at the next update, with those queued meanwhile",
		 [](World& w) {
			 w.a.action = [&w](const IEvent& e) {
				 // Queued while the update is delivering 14, this still arrives in the same
				 // update, behind the 15 already waiting.
				 if (e.getEventID() == 14) w.bus.raiseAsync(new EvTrickBail());
			 };
			 w.bus.attach(14, &w.a); w.bus.attach(15, &w.a); w.bus.attach(EventId::EvTrickBail, &w.b);
			 w.bus.raiseAsync(new IEvent(14)); w.bus.raiseAsync(new IEvent(15));
			 // The mark comes first in the expected log, which shows that raiseAsync delivers
			 // nothing itself.
			 w.log += "| ";
			 w.bus.update(33.0);
		 },
		 "| a:14 a:15 b:18 "},
	};
	for (const Script& script : scripts)
	{
		World world;
		script.run(world);
		EXPECT_EQ(world.log, script.log) << script.what;
	}
}

namespace
{
int g_liveEvents = 0;
class CountedEvent : public IEvent
{
public:
	CountedEvent() : IEvent(14) { ++g_liveEvents; }
	// The bus deletes events through IEvent pointers; the virtual destructor brings the count down
	// there.
	~CountedEvent() override { --g_liveEvents; }
};
} // namespace

TEST(EventManager, QueuedEventsAreDeletedAfterDeliveryAndWithTheBus)
{
	{
		EventManager bus;
		bus.raiseAsync(new CountedEvent());
		bus.raiseAsync(new CountedEvent());
		EXPECT_EQ(g_liveEvents, 2);
		bus.update(0);
		EXPECT_EQ(g_liveEvents, 0);
		// Still queued when the bus goes out of scope, so the bus's destructor has to delete it
		// for the count to return to 0.
		bus.raiseAsync(new CountedEvent());
		bus.raiseAsync(nullptr);
	}
	EXPECT_EQ(g_liveEvents, 0);
}

TEST(EventManager, ImmediateSubscriptionReportsChanges)
{
	World w;
	// No raise is needed in between: the result tells at once whether the subscription changed,
	// and a repeat gives false.
	EXPECT_TRUE(w.bus._attach(3, &w.a));
	EXPECT_FALSE(w.bus._attach(3, &w.a));
	EXPECT_TRUE(w.bus._detach(3, &w.a));
	EXPECT_FALSE(w.bus._detach(3, &w.a));
	EXPECT_FALSE(w.bus._detach(99, &w.a));
}
