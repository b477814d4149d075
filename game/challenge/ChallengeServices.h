// ChallengeServices: what a running challenge reads and calls outside itself (clock, tuning constants,
// texts, the profile's best values, sounds, the skater, the world's guidance and the caravan's foreman),
// replaceable as a whole in tests.
#ifndef GAME_CHALLENGE_CHALLENGE_SERVICES_H
#define GAME_CHALLENGE_CHALLENGE_SERVICES_H

#include "zazTypes.h"

#include <functional>
#include <string>

class EventManager;
class IEvent;

struct ChallengeServices
{
	// --- Application ----------------------------------------------------------------------------
	//! The device's real time in ms (unsigned, wraps; compare by subtraction).
	std::function<zaz::u32()> realTime;
	//! A value of the constant group "Challenge"; 0 when missing.
	std::function<zaz::s32(const char* key)> constant;
	//! The text of a string id (table × 65536 + entry) in the current language; null when absent.
	std::function<const char*(int id)> text;
	//! A score with the language's thousands separator.
	std::function<std::string(int value)> formatNumber;
	//! The best value stored in the profile for a challenge id; 0 when none.
	std::function<zaz::u32(int challengeId)> storedValue;
	//! Stores a best value (type 0 a score, 1 a time in ms) in the profile.
	std::function<void(int challengeId, zaz::u32 value, int type)> saveValue;
	//! Plays a sound once by resource name; stops the playing sounds whose name contains a text.
	std::function<void(const char* name)> playSound;
	std::function<void(const char* nameContains)> stopSounds;
	//! The game event bus; null: the one `currentBus` gives, if any.
	EventManager* bus = nullptr;
	std::function<EventManager*()> currentBus;

	// --- The skater that runs the challenge (set while a skater exists) ------------------------
	//! The challenge id the skater runs; -1 without one.
	std::function<int()> currentChallengeId;
	//! Shows or hides the running challenge's glowing object `number` (from 1).
	std::function<void(int number, bool visible)> setChallengeObject;
	//! The skater rides goofy.
	std::function<bool()> goofy;
	//! A finished tutorial stage lets the tutorial move on.
	std::function<void()> completeTutorial;
	//! The caravan grind was grinded / the caravan trick completed (the skater's flags), and clearing them.
	std::function<bool()> caravanGrinded;
	std::function<void()> clearCaravanGrinded;
	std::function<bool()> caravanTrickCompleted;
	std::function<void()> clearCaravanTrickCompleted;

	// --- The world ------------------------------------------------------------------------------
	//! The index of the flying-bullet route's next middle zone, which the world's guidance follows.
	std::function<int()> middleCounter;
	std::function<void(int)> setMiddleCounter;
	//! The caravan's foreman: his animation flags cleared, whether it is over, and the skater entering
	//! the caravan's trigger.
	std::function<void()> resetForeman;
	std::function<bool()> foremanAnimOver;
	std::function<void()> enterCaravanTrigger;

	//! The services in use; by default the running application's (the skater's part is empty until a
	//! skater installs it).
	static ChallengeServices& Get();
	static void Set(const ChallengeServices& services);
	static ChallengeServices FromApplication();

	zaz::u32 Now() const { return realTime ? realTime() : 0; }
	zaz::s32 Constant(const char* key) const { return constant ? constant(key) : 0; }
	//! Never null: an absent text is "".
	const char* Text(int id) const;
	std::string Format(int value) const { return formatNumber ? formatNumber(value) : std::to_string(value); }
	void Raise(const IEvent& event) const;
	int ChallengeId() const { return currentChallengeId ? currentChallengeId() : -1; }
	void SetChallengeObject(int number, bool visible) const
	{
		if (setChallengeObject)
			setChallengeObject(number, visible);
	}
	bool IsGoofy() const { return goofy && goofy(); }
	void PlaySound(const char* name) const
	{
		if (playSound)
			playSound(name);
	}
	void StopSounds(const char* nameContains) const
	{
		if (stopSounds)
			stopSounds(nameContains);
	}
	int MiddleCounter() const { return middleCounter ? middleCounter() : 0; }
	void SetMiddleCounter(int value) const
	{
		if (setMiddleCounter)
			setMiddleCounter(value);
	}
};

//! String ids are table × 65536 + entry.
constexpr int TextId(int table, int entry)
{
	return table * 65536 + entry;
}

#endif
