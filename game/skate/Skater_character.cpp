// Skater character: the chosen character's record and the statistics of its ratings and board parts.
#include "skate/Skater.h"

#include "replay/ReplayManager.h"
#include "skate/SkateInventoryConfiguration.h"
#include "skate/SkateboardDeckProfile.h"
#include "skate/SkateboardTruckProfile.h"
#include "skate/SkateboardWheelsProfile.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterProfile.h"
#include "skate/SkaterResource.h"
#include "skate/SkaterServices.h"

#include <algorithm>

namespace
{
//! The valve challenge: once completed, its obstacle stays open.
const int VALVE_CHALLENGE = 5;

//! Library position of the chosen part of one kind; -1 (no ratings) when the catalogue lacks it.
int chosenPart(int character, const Gear& gear, int kind)
{
	const SkateInventoryConfiguration* catalogue = SkaterServices::Get().catalogue;
	return catalogue ? catalogue->GetMapId(character, kind, gear.m_currentId[kind]) : -1;
}
} // namespace

bool Skater::loadCharacterRecord(int character, SkaterConfiguration& record)
{
	const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(character));
	if (!resource)
		return false;
	if (record.Load(resource->m_saveFile) == StorageLoadResult::LOADED)
		return true;
	// No file, or one of another version: it is written anew with the record as it now stands.
	record.Save(resource->m_saveFile);
	return false;
}

void Skater::recordReplayConfiguration(const SkaterConfiguration& record) const
{
	const SkaterServices& services = SkaterServices::Get();
	if (!services.replay)
		return;
	// A recorded replay carries the configuration and the kind of run it was made with.
	ReplayManager::SReplayInfo& info = services.replay->m_fileInfo.replayInfo;
	info.skaterConfiguration = record;
	info.gameType = services.GameType();
}

void Skater::initCharacterVariables()
{
	const int character = SkaterServices::Get().Character();
	SkaterConfiguration record;
	loadCharacterRecord(character, record);
	recordReplayConfiguration(record);
	m_gear = record.m_gear;
	m_hasShownIntro = record.m_hasShownIntro;
	m_hasShownOutro = record.m_hasShownOutro;
	m_hasSeenTutorial = record.m_tutorial != 0;
	std::copy(std::begin(record.m_isChallengeCompleted), std::end(record.m_isChallengeCompleted),
		std::begin(m_isChallengeCompleted));
	if (m_isChallengeCompleted[VALVE_CHALLENGE])
		m_valveChallengeCompleted = true;
	m_highestScore = record.m_highScore;
	ComputeStats(character, m_gear);
	int parts[Gear::MAX_TYPE];
	ChosenBoardParts(parts);
	if (m_skateboard)
		m_skateboard->ReplaceTexture(parts[Gear::DECK], parts[Gear::TRUCK], parts[Gear::WHEELS]);
}

void Skater::AssembleSkateboard()
{
	SkaterConfiguration record;
	loadCharacterRecord(SkaterServices::Get().Character(), record);
	m_gear = record.m_gear;
	int parts[Gear::MAX_TYPE];
	ChosenBoardParts(parts);
	if (!m_skateboard)
		return;
	m_skateboard->FreeTexture();
	m_skateboard->ReplaceTexture(parts[Gear::DECK], parts[Gear::TRUCK], parts[Gear::WHEELS]);
}

void Skater::ChosenBoardParts(int parts[Gear::MAX_TYPE]) const
{
	const int character = SkaterServices::Get().Character();
	for (int kind = 0; kind < Gear::MAX_TYPE; ++kind)
		parts[kind] = chosenPart(character, m_gear, kind);
}

void Skater::initCharacterStats()
{
	const int character = SkaterServices::Get().Character();
	SkaterConfiguration record;
	const SkaterResource* resource = GetSkaterResource(static_cast<unsigned>(character));
	if (resource)
		record.Load(resource->m_saveFile);
	m_gear = record.m_gear;
	ComputeStats(character, m_gear);
}

void Skater::ComputeStats(int character, const Gear& gear)
{
	StarSums sums;
	sums.Add(SkaterProfile(character));
	sums.Add(SkateboardDeckProfile(chosenPart(character, gear, Gear::DECK)));
	sums.Add(SkateboardTruckProfile(chosenPart(character, gear, Gear::TRUCK)));
	sums.Add(SkateboardWheelsProfile(chosenPart(character, gear, Gear::WHEELS)));
	const SkaterServices& services = SkaterServices::Get();
	m_skaterAggregatedStats =
		SkaterAggregatedStats::Compute(sums, [&](const char* key) { return services.Constant(key); });
}
