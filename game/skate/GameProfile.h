// GameProfile: the player's 500-byte profile record ("gameprofile.sav"): options, challenge bests, trophies, generic characters.
#ifndef GAME_SKATE_GAME_PROFILE_H
#define GAME_SKATE_GAME_PROFILE_H

#include "skate/Gear.h"
#include "skate/StorageData.h"

#include <cstddef>
#include <cstdint>
#include <vector>

//! Read and written field by field, little-endian, at fixed offsets whatever the in-memory layout.
//! Every change is a read-modify-write: build a default record, Load, change fields, Save.
class GameProfile : public StorageData
{
public:
	static const char GAME_PROFILE_CONFIGURATION_VERSION[];
	static constexpr zaz::u32 GAME_PROFILE_SIZE = 500;
	static const char* const s_gameProfileResource; // "gameprofile.sav"

	static constexpr int MAX_CHALLENGES = 46; // by challenge id
	static constexpr int MAX_TROPHIES = 20;   // by trophy id
	static constexpr int LANGUAGE_COUNT = 6;

	enum EOrientationStyle
	{
		ORI_STYLE_NORMAL = 0,
		ORI_STYLE_AUTO = 1
	};
	enum EGenChar
	{
		RYAN = 0,
		JENNY = 1,
		MAX_GEN_CHARS = 2
	};

	//! The defaults: orientation 0, language 0, invert Y 1, toggle 0, music type 0, both volumes 50,
	//! everything else 0 (the generic characters locked with kit id 0).
	GameProfile();

	//! Reads a save file (a bare name in the application folder) over this record:
	//! - LOADED: the whole record was taken;
	//! - SIZE_MISMATCH, MAJOR_VERSION_MISMATCH, MINOR_VERSION_MISMATCH, TRUNCATED (a file shorter
	//!   than its stored size): every field lying wholly within the stored size and the file was taken;
	//! - NO_FILE, NO_HEADER (garbage or zeros), or TRUNCATED short of a header: nothing was taken.
	//! The header is current afterwards, whatever the file held.
	StorageLoadResult Load(const char* fileName);
	//! Whether a Load with this result gave the player's stored profile: read whole, cut short (its
	//! whole fields taken), of another size or version (its fields taken as far as they go): what a save of
	//! the profile writes back. Not for a missing file nor one with no profile's header.
	static bool HoldsStoredProfile(StorageLoadResult result);
	//! Writes all 500 bytes; the old file stays until the new one is complete, and one that is not a
	//! whole current profile is kept aside first. True when the new file is in place.
	bool Save(const char* fileName) const;

	// Record image, for StorageRecordFile.
	std::vector<zaz::u8> ToImage() const;
	//! Takes the fields that lie wholly within the image's first `limit` bytes.
	void FromImage(const std::vector<zaz::u8>& image, size_t limit = SIZE_MAX);
	bool IsLoadable() const { return true; }
	//! Options, challenge types and character statuses outside their ranges take `previous`'s.
	void RestoreInvalidFields(const GameProfile& previous);
	void ResetHeader();

	zaz::s32 m_orientationStyle;   // an EOrientationStyle
	zaz::s32 m_gameLanguage;       // 0 to 5: EN, FR, DE, SP, IT, JP
	zaz::s32 m_invertY;            // invert the balance axis
	zaz::s32 m_toggleControls;     // the d-pad lock option
	zaz::s32 m_musicType;          // 0 the game's own music, 1 the player's
	zaz::s32 m_SFXVolume;          // percent
	zaz::s32 m_musicVolume;        // percent
	zaz::u32 m_challengeValues[MAX_CHALLENGES]; // best result of each challenge
	zaz::s32 m_challengeTypes[MAX_CHALLENGES];  // 0 a score, 1 a time in milliseconds
	bool m_isTrophyUnlocked[MAX_TROPHIES];
	bool m_isGearUnlocked[Gear::MAX_TYPE][Gear::MAX_ELEMENTS];
	Gear::GearElement m_genericCharacters[MAX_GEN_CHARS];
};

#endif
