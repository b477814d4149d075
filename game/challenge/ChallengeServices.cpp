// ChallengeServices: by default the running application's clock, constants, strings, profile, sounds,
// world and caravan trigger.
#include "challenge/ChallengeServices.h"

#include "audio/SoundManager.h"
#include "challenge/TricksChallenge.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "data/PyDataConstants.h"
#include "events/EventManager.h"
#include "text/StringMgr.h"
#include "world/AnimatedTriggerObject.h"
#include "world/WorldManager.h"

#include "DazizidoDevice.h"
#include "ITimer.h"

namespace
{
// Connects the functions a challenge calls to the running application and holds the one set in
// use. The lambdas look up their targets when called, not when the set is built, so a manager may
// be created or replaced later, and those that go through a manager pointer check it first.
// current() builds the default set, Set() replaces it as a whole, and Text() and Raise() cover
// functions that were left empty.
ChallengeServices fromApplication()
{
	ChallengeServices s;
	s.realTime = [] {
		zaz::DazizidoDevice* device = Application::GetInstance().m_zazDevice;
		return device && device->getTimer() ? device->getTimer()->getRealTime() : 0u;
	};
	s.constant = [](const char* key) {
		const PyDataConstants* constants = Application::GetInstance().m_pydataConstants;
		return constants ? constants->getConstant("Challenge", key) : 0;
	};
	s.text = [](int id) -> const char* { return StringMgr::Get() ? StringMgr::Get()->GetString(id) : nullptr; };
	s.formatNumber = [](int value) {
		return StringMgr::Get() ? std::string(StringMgr::Get()->Format(value)) : std::to_string(value);
	};
	s.storedValue = [](int id) -> zaz::u32 {
		// Guards the array index; the -1 that ChallengeId() gives without a skater ends here and
		// reads as 0, which Challenge::saveBest() takes as no value yet.
		if (id < 0 || id >= Application::MAX_CHALLENGE_VALUES)
			return 0;
		return Application::GetInstance().m_challengeValues[id].value;
	};
	s.saveValue = [](int id, zaz::u32 value, int type) {
		Application::GetInstance().SaveChallengeValue(id, static_cast<int>(value), type);
	};
	s.playSound = [](const char* name) {
		if (SoundManager* sounds = Application::GetInstance().m_soundManager)
			sounds->playEx(FileManager::GetId(name), nullptr, false, 1.0f, 0, 1.0f, nullptr);
	};
	s.stopSounds = [](const char* nameContains) {
		if (SoundManager* sounds = Application::GetInstance().m_soundManager)
			sounds->stopSoundsExtentions(nameContains, 0);
	};
	// The application's bus as it is when an event is raised: challenges may be made before it exists.
	s.currentBus = [] { return Application::GetInstance().m_eventManager; };
	s.middleCounter = [] { return WorldManager::GetInstance() ? WorldManager::GetInstance()->m_currentMiddle : 0; };
	s.setMiddleCounter = [](int value) {
		if (WorldManager* world = WorldManager::GetInstance())
			world->m_currentMiddle = value;
	};
	s.resetForeman = [] {
		AnimatedTriggerObject::SetIsForemanAnimOver(false);
		AnimatedTriggerObject::SetSeenForeman(false);
	};
	s.foremanAnimOver = [] { return AnimatedTriggerObject::IsForemanAnimOver(); };
	s.enterCaravanTrigger = [] { AnimatedTriggerObject::SetIsInCaravanTrigger(); };
	return s;
}

ChallengeServices& current()
{
	// Built on the first call, so it does not depend on the order in which other statics are
	// initialized.
	static ChallengeServices s_services = fromApplication();
	return s_services;
}
} // namespace

ChallengeServices& ChallengeServices::Get()
{
	return current();
}

// The trick-list challenges read their area lists once through the services; others read them again.
void ChallengeServices::Set(const ChallengeServices& services)
{
	// Assigns into the one static object, so references taken earlier from Get() see the new set.
	// Functions empty in the argument become empty here too, with no fallback to the
	// application's.
	current() = services;
	TricksChallenge::ForgetAreaLists();
}

ChallengeServices ChallengeServices::FromApplication()
{
	// Gives a fresh copy apart from the set in use, so a caller can change single functions and
	// pass it to Set().
	return fromApplication();
}

const char* ChallengeServices::Text(int id) const
{
	// Covers both an empty function and an absent string, because Challenge::setObjectiveText()
	// hands the result to "%s", which must not get null.
	const char* found = text ? text(id) : nullptr;
	return found ? found : "";
}

void ChallengeServices::Raise(const IEvent& event) const
{
	// An explicit bus wins over currentBus; with neither, the event is dropped.
	if (EventManager* target = bus ? bus : (currentBus ? currentBus() : nullptr))
		target->raise(event);
}
