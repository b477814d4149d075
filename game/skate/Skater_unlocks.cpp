// Skater unlocks: the items a challenge unlocks during the run, applied to the character's equipment and the
// generic characters, shown one by one, and the skater's progress written into the character's record.
#include "skate/Skater.h"

#include "challenge/ChallengeServices.h"
#include "data/FileManager.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterResource.h"
#include "skate/SkaterServices.h"

#include <algorithm>

namespace
{
//! Trophies 15, 16 and 17: every deck, truck or set of wheels of the character owned.
const int FIRST_COLLECTION_TROPHY = 15;
//! The first three items of a kind are never examined by the collection rule.
const int ITEMS_GIVEN = 3;


bool locked(const Gear::GearElement& element)
{
	return element.m_status == Gear::GearElement::LOCKED;
}
} // namespace

void Skater::SaveSkaterConfiguration()
{
	const SkaterServices& services = SkaterServices::Get();
	const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(services.Character()));
	if (!resource)
		return;
	SkaterConfiguration record;
	record.m_skaterId = services.Character();
	if (services.catalogue)
		record.UnlockDefaultEquipment(record.m_skaterId, *services.catalogue);
	record.Load(resource->m_saveFile); // whatever it reports, the skater's progress is written
	record.m_hasShownIntro = m_hasShownIntro;
	record.m_hasShownOutro = m_hasShownOutro;
	record.m_gear = m_gear;
	std::copy(std::begin(m_isChallengeCompleted), std::end(m_isChallengeCompleted), std::begin(record.m_isChallengeCompleted));
	record.m_highScore = m_highestScore;
	record.Save(resource->m_saveFile);
}

bool Skater::UnlockGearForTrophy(int kind)
{
	if (kind < 0 || kind >= Gear::MAX_TYPE)
		return false;
	const int count = std::min(m_gear.m_nbElements[kind], Gear::MAX_ELEMENTS);
	for (int item = ITEMS_GIVEN; item < count; ++item)
		if (locked(m_gear.m_elements[kind][item]))
			return false;
	SkaterServices::Get().UnlockTrophy(FIRST_COLLECTION_TROPHY + kind);
	return true;
}

void Skater::UnlockItems()
{
	const SkaterServices& services = SkaterServices::Get();
	bool charactersUnlocked = false;
	for (size_t i = 0; i < m_unlockables.size();)
	{
		Unlockable& entry = m_unlockables[i];
		Gear::GearElement* element = nullptr;
		if (entry.m_type == -1)
			element = services.GenericCharacter(entry.m_id);
		else if (entry.m_type >= 0 && entry.m_type < Gear::MAX_TYPE && entry.m_id >= 0 && entry.m_id < Gear::MAX_ELEMENTS)
			element = &m_gear.m_elements[entry.m_type][entry.m_id];
		if (element && locked(*element))
		{
			entry.m_justUnlocked = true;
			if (entry.m_type == -1)
			{
				for (int character = 0; Gear::GearElement* generic = services.GenericCharacter(character); ++character)
					generic->m_status = Gear::GearElement::UNLOCKED;
				charactersUnlocked = true;
			}
			else
			{
				element->m_status = Gear::GearElement::UNLOCKED;
				UnlockGearForTrophy(entry.m_type);
			}
			++i;
		}
		else if (entry.m_justUnlocked)
			++i; // unlocked by an earlier pass and not shown yet
		else
			m_unlockables.erase(m_unlockables.begin() + static_cast<std::ptrdiff_t>(i)); // owned already, or no such item
	}
	SaveSkaterConfiguration();
	if (charactersUnlocked)
		services.SaveGenericCharacters();
}

void Skater::script_UnlockItems(const CallFunc&) { UnlockItems(); }
void Skater::script_SaveSkaterConfiguration(const CallFunc&) { SaveSkaterConfiguration(); }

void Skater::script_ShowUnlockedItem(const CallFunc&)
{
	m_respawnChallenge = true;
	for (auto entry = m_unlockables.begin(); entry != m_unlockables.end(); ++entry)
		if (entry->m_justUnlocked)
		{
			raise(EvShowUnlockedItem(entry->m_type, entry->m_id));
			m_unlockedItemHudVisible = true;
			m_unlockables.erase(entry);
			return;
		}
}

void Skater::script_HideUnlockedItem(const CallFunc&)
{
	raise(EvHideUnlockedItem());
	m_unlockedItemHudVisible = false;
	// The next item is shown by the unlocked-item automaton, started again once the skater's own runs.
	if (HasUnlockedItem() || !m_previousIsChallenge)
	{
		LoadPlayerAutomat();
		return;
	}
	m_previousIsChallenge = false;
	ChallengeRespawn(true);
	m_respawnChallenge = false;
	LoadAutomat(FileManager::GetId("PlayerStartChallenge.graphml"), true);
	m_justHideUnlockedItem = true;
	m_isInChallengeMenu = true;
}

void Skater::UnlockGenericCharacters()
{
	const SkaterServices& services = SkaterServices::Get();
	for (int character = 0; Gear::GearElement* generic = services.GenericCharacter(character); ++character)
		generic->m_status = Gear::GearElement::UNLOCKED;
}

void Skater::UnlockAll()
{
	const SkaterServices& services = SkaterServices::Get();
	for (int kind = 0; kind < Gear::MAX_TYPE; ++kind)
	{
		const int count = std::min(m_gear.m_nbElements[kind], Gear::MAX_ELEMENTS);
		for (int item = 0; item < count; ++item)
			m_gear.m_elements[kind][item].m_status = Gear::GearElement::UNLOCKED;
		UnlockGearForTrophy(kind);
	}
	// The pause menu saves its own copy after an equipment change: it must not put the locks back.
	if (SkaterConfiguration* menuRecord = services.MenuRecord())
		menuRecord->m_gear = m_gear;
	for (int trophy = 0; trophy < FIRST_COLLECTION_TROPHY; ++trophy)
		services.UnlockTrophy(trophy);
	m_hasShownIntro = m_hasShownOutro = true;
	const ChallengeServices& challenges = ChallengeServices::Get();
	for (int id = 0; id < CHALLENGE_RECORDS; ++id)
	{
		m_isChallengeCompleted[id] = true;
		if (challenges.saveValue)
			challenges.saveValue(id, 1, 1);
	}
	UnlockGenericCharacters();
	services.SaveGenericCharacters();
	SaveSkaterConfiguration();
}
