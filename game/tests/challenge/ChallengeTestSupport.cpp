// Challenge test support: services on a fake clock and an event recorder.
#include "challenge/ChallengeTestSupport.h"

#include <cstdio>

namespace challenge_test
{
namespace
{
// Owns the strings behind the pointers that the text service returns. Each id has its own map
// entry, which later insertions don't move, so texts of different ids can be held at the same
// time.
std::map<int, std::string>& textStore()
{
	static std::map<int, std::string> s_texts;
	return s_texts;
}
} // namespace

// Splits the id into a high part and the remainder below 65536: 131077 is 2 * 65536 + 5 and gives
// "T2:5".
std::string TextOf(int id)
{
	char text[32];
	std::snprintf(text, sizeof text, "T%d:%d", id / 65536, id % 65536);
	return text;
}

ZoneInformation Zone()
{
	return ZoneInformation();
}

// Copies the fields tests compare out of the event, so a capture doesn't depend on the event
// object after the call. What goes into text differs by event, since Of() returns only that field.
bool Recorder::onEvent(const IEvent* event, const EventManager*)
{
	Captured c{event->getEventID(), "", 0, {}, false};
	switch (c.id)
	{
	case EventId::EvTimer: c.number = static_cast<const EvTimer*>(event)->m_time; c.text = std::to_string(c.number); break;
	case EventId::EvCreateChallengeObjective:
	{
		const auto* e = static_cast<const EvCreateChallengeObjective*>(event);
		c.text = e->challengeResult;
		c.lines = {e->challengeTitle, e->challengeSubtitle};
		break;
	}
	case EventId::EvUpdateChallengeMove:
	{
		const auto* e = static_cast<const EvUpdateChallengeMove*>(event);
		c.number = e->pos;
		c.text = e->move;
		break;
	}
	case EventId::EvShowChallengeTrickList:
	{
		const auto* e = static_cast<const EvShowChallengeTrickList*>(event);
		for (const auto& line : e->tricklist)
			c.lines.push_back(line);
		c.text = c.lines[0];
		c.arrow = e->arrow;
		break;
	}
	case EventId::EvRemoveChallengeTrickList:
	{
		const auto* e = static_cast<const EvRemoveChallengeTrickList*>(event);
		for (const auto& line : e->tricklist)
			c.lines.push_back(line);
		c.number = e->pos;
		c.arrow = e->arrow;
		// The position doubles as the text, so Of() shows which line was removed.
		c.text = std::to_string(e->pos);
		break;
	}
	case EventId::EvInitChallengeControls:
	{
		const auto* e = static_cast<const EvInitChallengeControls*>(event);
		c.number = e->pos;
		// Starting from a std::string makes the whole chain string concatenation.
		c.text = std::string(e->key1) + "," + e->key2 + "," + e->desc;
		break;
	}
	// Other events are still recorded, with their id and an empty text, so Ids() keeps the full
	// order.
	default: break;
	}
	events.push_back(c);
	return true;
}

std::vector<int> Recorder::Ids() const
{
	std::vector<int> ids;
	for (const Captured& c : events)
		ids.push_back(c.id);
	return ids;
}

// An event whose case sets no text adds an empty string, so the size of the result still counts
// the events of that id.
std::vector<std::string> Recorder::Of(int id) const
{
	std::vector<std::string> texts;
	for (const Captured& c : events)
		if (c.id == id)
			texts.push_back(c.text);
	return texts;
}

// Remembers the current services before installing its own, for the destructor to put back. The
// lambdas capture this and read the public members when called, so a test can change now,
// constants or the flags at any time; the harness must stay alive and in place while they are
// installed.
Harness::Harness()
	: m_previous(ChallengeServices::Get())
{
	for (int id = 0; id <= 70; ++id)
		bus.attach(id, &recorder);
	ChallengeServices s;
	s.realTime = [this] { return now; };
	s.constant = [this](const char* key) {
		auto it = constants.find(key);
		// A key the test didn't set reads as 0.
		return it == constants.end() ? 0 : it->second;
	};
	s.text = [](int id) {
		std::string& text = textStore()[id];
		text = TextOf(id);
		return text.c_str();
	};
	s.formatNumber = [](int value) { return "#" + std::to_string(value); };
	// Checks with count first, so asking for an unknown id gives 0 without adding an entry to
	// stored.
	s.storedValue = [this](int id) { return stored.count(id) ? stored[id] : 0u; };
	// Logs the save and also updates stored, so a later storedValue call sees the new best.
	s.saveValue = [this](int id, zaz::u32 value, int type) {
		saves.push_back({id, value, type});
		stored[id] = value;
	};
	s.playSound = [this](const char* name) { sounds.push_back(name); };
	s.stopSounds = [this](const char* name) { stoppedSounds.push_back(name); };
	s.bus = &bus;
	s.currentChallengeId = [this] { return challengeId; };
	s.setChallengeObject = [this](int number, bool visible) { objects.emplace_back(number, visible); };
	s.goofy = [this] { return goofy; };
	s.completeTutorial = [this] { ++tutorialCompletions; };
	s.caravanGrinded = [this] { return caravanGrinded; };
	s.clearCaravanGrinded = [this] { caravanGrinded = false; };
	s.caravanTrickCompleted = [this] { return caravanTrick; };
	s.clearCaravanTrickCompleted = [this] { caravanTrick = false; };
	s.middleCounter = [this] { return middle; };
	s.setMiddleCounter = [this](int value) { middle = value; };
	s.resetForeman = [this] { ++foremanResets; };
	s.foremanAnimOver = [this] { return foremanOver; };
	s.enterCaravanTrigger = [this] { ++caravanTriggers; };
	ChallengeServices::Set(s);
	// Let the first raise apply the subscriptions.
	bus.raise(EvHideTimer());
	// Drops the event raised just above, so a test's recording starts empty.
	recorder.Clear();
}

Harness::~Harness()
{
	ChallengeServices::Set(m_previous);
}
} // namespace challenge_test
