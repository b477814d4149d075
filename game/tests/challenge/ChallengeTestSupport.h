// Challenge test support: the challenge services on a fake clock, with constants and texts from tables,
// the profile's best values in memory, and every event raised captured in order.
#ifndef GAME_TESTS_CHALLENGE_CHALLENGE_TEST_SUPPORT_H
#define GAME_TESTS_CHALLENGE_CHALLENGE_TEST_SUPPORT_H

#include "challenge/ChallengeServices.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "world/ZoneInformation.h"

#include <map>
#include <string>
#include <vector>

namespace challenge_test
{
//! One captured event: its id and the texts and numbers the HUD would read.
struct Captured
{
	int id;
	std::string text; // objective result, move, timer value, first trick line...
	int number = 0;   // timer seconds, line position
	std::vector<std::string> lines;
	bool arrow = false;
};

class Recorder : public IEventReceiver
{
public:
	bool onEvent(const IEvent* event, const EventManager*) override;
	std::vector<Captured> events;
	//! The ids, in order.
	std::vector<int> Ids() const;
	//! The texts of the events of one id, in order (timer events give their seconds).
	std::vector<std::string> Of(int id) const;
	void Clear() { events.clear(); }
};

class Harness
{
public:
	Harness();
	~Harness();
	//! Moves the fake clock on (ms).
	void Advance(zaz::u32 ms) { now += ms; }

	zaz::u32 now = 100000;
	std::map<std::string, int> constants;
	std::map<int, zaz::u32> stored;
	struct Save
	{
		int id;
		zaz::u32 value;
		int type;
	};
	std::vector<Save> saves;
	std::vector<std::string> sounds, stoppedSounds;
	std::vector<std::pair<int, bool>> objects;
	int challengeId = 1;
	int middle = 0;
	bool goofy = false;
	int tutorialCompletions = 0;
	bool caravanGrinded = false, caravanTrick = false, foremanOver = false;
	int foremanResets = 0, caravanTriggers = 0;
	EventManager bus;
	Recorder recorder;

private:
	ChallengeServices m_previous;
};

//! Texts are "T<table>:<entry>" so that a test can tell which id was shown.
std::string TextOf(int id);
//! A zone with the given markers.
ZoneInformation Zone();
} // namespace challenge_test

#endif
