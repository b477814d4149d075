// SkaterConfiguration: one character's 492-byte save record: equipment, stance, challenges, intro and outro, high score, tutorial.
#include "skate/SkaterConfiguration.h"

#include "core/Logs.h"
#include "skate/SkateInventoryConfiguration.h"
#include "skate/SkaterResource.h"
#include "skate/StorageImageReader.h"
#include "skate/StorageImageWriter.h"
#include "skate/StorageRecordFile.h"

#include <algorithm>
#include <cstdio>

const char SkaterConfiguration::SKATER_CONFIGURATION_VERSION[] = "0.0.1";

namespace
{
//! What a configuration takes from a stored one, by check result.
const StorageRecordFile::LoadRules LOAD_RULES = {
	StorageRecordFile::TAKE_FIELDS,  // no error
	StorageRecordFile::TAKE_FIELDS,  // size mismatch
	StorageRecordFile::TAKE_NOTHING, // major version mismatch
	StorageRecordFile::TAKE_FIELDS,  // minor version mismatch
};

//! The progress the player knows in a character's record, by where its fields end on disk (see the layout
//! below): the parts it owns of each kind (ending with the last one's kit id, its padding is never read), the
//! ones it rides, and what it won. Whether the intro and outro were shown is not the player's progress.
const StorageRecordFile::ProgressPart PROGRESS[] = {
	{149, "decks"},  {277, "trucks"},     {405, "wheels"}, {432, "chosen parts"},
	{433, "stance"}, {479, "challenges"}, {488, "score"},  {492, "tutorial"},
};

//! Chosen item of every kind before the inventory names a default.
const zaz::s32 UNSET_CURRENT_ID = 2;

//! The on-disk layout, offsets in comments.
template <class Configuration, class Visitor>
void visitFields(Configuration& c, Visitor& v)
{
	StorageData::VisitHeader(c, v); // 0
	v.Int32(c.m_skaterId);          // 20
	Gear::VisitFields(c.m_gear, v); // 24
	v.Bool(c.m_isGoofy);            // 432
	for (auto& completed : c.m_isChallengeCompleted) // 433
		v.Bool(completed);
	v.Bool(c.m_hasShownIntro); // 479
	v.Bool(c.m_hasShownOutro); // 480
	v.Padding(3);              // 481
	v.Int32(c.m_highScore);    // 484
	v.Int32(c.m_tutorial);     // 488
}

void logDroppedItems(int skaterId, int kind, unsigned count)
{
	char line[160];
	std::snprintf(line, sizeof(line), "Character %d lists %u items of kind %d; only the first %d can be saved",
		skaterId, count, kind, Gear::MAX_ELEMENTS);
	Logs::warning(line);
}
} // namespace

SkaterConfiguration::SkaterConfiguration()
	: m_skaterId(0)
	, m_isGoofy(false)
	, m_isChallengeCompleted()
	, m_hasShownIntro(false)
	, m_hasShownOutro(false)
	, m_highScore(0)
	, m_tutorial(0)
{
	ResetHeader();
}

SkaterConfiguration::SkaterConfiguration(int skaterId, const SkateInventoryConfiguration& catalogue)
	: SkaterConfiguration()
{
	m_skaterId = skaterId;
	UnlockDefaultEquipment(skaterId, catalogue);
}

void SkaterConfiguration::ResetHeader()
{
	SetHeader(SKATER_CONFIGURATION_VERSION, SKATER_CONFIGURATION_SIZE);
}

bool SkaterConfiguration::IsLoadable() const
{
	return GetSkaterResource(static_cast<unsigned>(m_skaterId)) != nullptr;
}

void SkaterConfiguration::RestoreInvalidFields(const SkaterConfiguration& previous)
{
	const Gear& before = previous.m_gear;
	for (int type = 0; type < Gear::MAX_TYPE; ++type)
	{
		for (int i = 0; i < Gear::MAX_ELEMENTS; ++i)
			KeepStoredValueWithin(m_gear.m_elements[type][i].m_status, before.m_elements[type][i].m_status,
			                      zaz::s32(Gear::GearElement::LOCKED), zaz::s32(Gear::GearElement::MAX_STATUS - 1));
		KeepStoredValueWithin(m_gear.m_nbElements[type], before.m_nbElements[type], 0, Gear::MAX_ELEMENTS);
		KeepStoredValueWithin(m_gear.m_currentId[type], before.m_currentId[type], 0, Gear::MAX_ELEMENTS - 1);
	}
}

std::vector<zaz::u8> SkaterConfiguration::ToImage() const
{
	StorageImageWriter writer;
	visitFields(*this, writer);
	return writer.GetImage();
}

void SkaterConfiguration::FromImage(const std::vector<zaz::u8>& image, size_t limit)
{
	StorageImageReader reader(image, limit);
	visitFields(*this, reader);
}

StorageLoadResult SkaterConfiguration::Load(const char* fileName)
{
	return StorageRecordFile::Load(*this, fileName, LOAD_RULES);
}

bool SkaterConfiguration::Save(const char* fileName) const
{
	return StorageRecordFile::Save(*this, fileName, LOAD_RULES, PROGRESS);
}

bool SkaterConfiguration::UnlockDefaultEquipment(int skaterId, const SkateInventoryConfiguration& catalogue)
{
	const SkaterInventoryDescriptor* inventory = catalogue.GetSkaterInventory(skaterId);
	if (!inventory)
		return false;
	for (int kind = 0; kind < Gear::MAX_TYPE; ++kind)
	{
		const InventoryItemDescriptorArray& items = inventory->GetItems(kind);
		if (items.m_num > static_cast<unsigned>(Gear::MAX_ELEMENTS))
			logDroppedItems(skaterId, kind, items.m_num);
		m_gear.m_currentId[kind] = UNSET_CURRENT_ID;
		const int kept = static_cast<int>(std::min<unsigned>(items.m_num, Gear::MAX_ELEMENTS));
		for (int i = 0; i < kept; ++i)
		{
			const InventoryItemDescriptor& item = *items.Get(i);
			Gear::GearElement& element = m_gear.m_elements[kind][i];
			element.m_status = item.unlock != 0 ? Gear::GearElement::UNLOCKED : Gear::GearElement::LOCKED;
			if (item.defaultItem != 0)
				m_gear.m_currentId[kind] = i;
			if (item.unlockKitId >= 0)
				element.m_kitId = static_cast<zaz::s8>(item.unlockKitId);
		}
	}
	return true;
}
