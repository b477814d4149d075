// SkaterConfiguration: one character's 492-byte save record: equipment, stance, challenges, intro and outro, high score, tutorial.
#ifndef GAME_SKATE_SKATER_CONFIGURATION_H
#define GAME_SKATE_SKATER_CONFIGURATION_H

#include "skate/Gear.h"
#include "skate/StorageData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class SkateInventoryConfiguration;

//! Saved in the file named by the character's row of the character table (GetSkaterResource),
//! field by field, little-endian, at fixed offsets whatever the in-memory layout.
class SkaterConfiguration : public StorageData
{
public:
	static const char SKATER_CONFIGURATION_VERSION[];
	static constexpr zaz::u32 SKATER_CONFIGURATION_SIZE = 492;
	static constexpr int MAX_CHALLENGES = 46; // by challenge id

	//! Character 0, fresh gear (everything locked), every flag and value 0.
	SkaterConfiguration();
	//! The same for character `skaterId`, then its default equipment from `catalogue`.
	SkaterConfiguration(int skaterId, const SkateInventoryConfiguration& catalogue);

	//! Reads a save file (a bare name in the application folder) over this record:
	//! - LOADED: the whole record was taken;
	//! - SIZE_MISMATCH, MINOR_VERSION_MISMATCH, and TRUNCATED (a file shorter than its stored size)
	//!   of those versions: every field lying wholly within the stored size and the file was taken;
	//! - MAJOR_VERSION_MISMATCH, NO_FILE, NO_HEADER (garbage or zeros), TRUNCATED short of a header: nothing
	//!   was taken;
	//! - INVALID_RECORD: the file names a character outside the table; nothing was taken.
	//! The header is current afterwards, whatever the file held.
	StorageLoadResult Load(const char* fileName);
	//! Writes all 492 bytes; the old file stays until the new one is complete, and one that is not a
	//! whole current record is kept aside first. True when the new file is in place.
	bool Save(const char* fileName) const;

	//! Sets the gear from character `skaterId`'s inventory in `catalogue`: all chosen items to 2,
	//! then for each kind and list position i (up to the gear's 16), element i UNLOCKED or LOCKED
	//! by the item's unlock flag, the kind's chosen item i when the item is a default (the last one
	//! wins), and the element's kit id when the item has one. False, with nothing changed, when the
	//! catalogue has no such character.
	bool UnlockDefaultEquipment(int skaterId, const SkateInventoryConfiguration& catalogue);

	// Record image, for StorageRecordFile.
	std::vector<zaz::u8> ToImage() const;
	//! Takes the fields that lie wholly within the image's first `limit` bytes.
	void FromImage(const std::vector<zaz::u8>& image, size_t limit = SIZE_MAX);
	//! A stored record must name a character of the table.
	bool IsLoadable() const;
	//! Equipment statuses, counts and choices outside their ranges take `previous`'s.
	void RestoreInvalidFields(const SkaterConfiguration& previous);
	void ResetHeader();

	zaz::s32 m_skaterId; // row of the character table
	Gear m_gear;
	bool m_isGoofy;
	bool m_isChallengeCompleted[MAX_CHALLENGES];
	bool m_hasShownIntro;
	bool m_hasShownOutro;
	zaz::s32 m_highScore;
	zaz::s32 m_tutorial; // non-zero once the tutorial has been completed
};

#endif
