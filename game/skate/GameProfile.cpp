// GameProfile: the player's 500-byte profile record ("gameprofile.sav"): options, challenge bests, trophies, generic characters.
#include "skate/GameProfile.h"

#include "skate/StorageImageReader.h"
#include "skate/StorageImageWriter.h"
#include "skate/StorageRecordFile.h"

const char GameProfile::GAME_PROFILE_CONFIGURATION_VERSION[] = "0.0.1";
const char* const GameProfile::s_gameProfileResource = "gameprofile.sav";

namespace
{
//! What the profile takes from a stored one, by check result: every field it holds whole, whatever
//! its version, so that no progress of a damaged or other-version profile is dropped.
const StorageRecordFile::LoadRules LOAD_RULES = {
	StorageRecordFile::TAKE_FIELDS, // no error
	StorageRecordFile::TAKE_FIELDS, // size mismatch
	StorageRecordFile::TAKE_FIELDS, // major version mismatch
	// Intended: failure told as success: a profile of another minor version was dropped for the defaults yet reported as loaded.
	StorageRecordFile::TAKE_FIELDS, // minor version mismatch
};

//! The progress the player knows in the profile, by where its fields end on disk (see the layout below; the
//! characters end with the last one's kit id, its padding is never read).
const StorageRecordFile::ProgressPart PROGRESS[] = {
	{48, "settings"}, {416, "best results"}, {436, "trophies"}, {484, "unlocked gear"}, {497, "characters"},
};

//! The on-disk layout, offsets in comments.
template <class Profile, class Visitor>
void visitFields(Profile& p, Visitor& v)
{
	StorageData::VisitHeader(p, v); // 0
	v.Int32(p.m_orientationStyle);  // 20
	v.Int32(p.m_gameLanguage);      // 24
	v.Int32(p.m_invertY);           // 28
	v.Int32(p.m_toggleControls);    // 32
	v.Int32(p.m_musicType);         // 36
	v.Int32(p.m_SFXVolume);         // 40
	v.Int32(p.m_musicVolume);       // 44
	for (auto& value : p.m_challengeValues) // 48
		v.UInt32(value);
	for (auto& type : p.m_challengeTypes) // 232
		v.Int32(type);
	for (auto& unlocked : p.m_isTrophyUnlocked) // 416
		v.Bool(unlocked);
	for (auto& kind : p.m_isGearUnlocked) // 436
		for (auto& unlocked : kind)
			v.Bool(unlocked);
	for (auto& character : p.m_genericCharacters) // 484
		Gear::GearElement::VisitFields(character, v);
}
} // namespace

GameProfile::GameProfile()
	: m_orientationStyle(ORI_STYLE_NORMAL)
	, m_gameLanguage(0)
	, m_invertY(1)
	, m_toggleControls(0)
	, m_musicType(0)
	, m_SFXVolume(50)
	, m_musicVolume(50)
	, m_challengeValues()
	, m_challengeTypes()
	, m_isTrophyUnlocked()
	, m_isGearUnlocked()
	, m_genericCharacters()
{
	ResetHeader();
}

void GameProfile::ResetHeader()
{
	SetHeader(GAME_PROFILE_CONFIGURATION_VERSION, GAME_PROFILE_SIZE);
}

std::vector<zaz::u8> GameProfile::ToImage() const
{
	StorageImageWriter writer;
	visitFields(*this, writer);
	return writer.GetImage();
}

void GameProfile::FromImage(const std::vector<zaz::u8>& image, size_t limit)
{
	StorageImageReader reader(image, limit);
	visitFields(*this, reader);
}

void GameProfile::RestoreInvalidFields(const GameProfile& previous)
{
	struct Range
	{
		zaz::s32 GameProfile::*field;
		zaz::s32 low, high;
	};
	static const Range OPTIONS[] = {
		{&GameProfile::m_orientationStyle, ORI_STYLE_NORMAL, ORI_STYLE_AUTO},
		{&GameProfile::m_gameLanguage, 0, LANGUAGE_COUNT - 1},
		{&GameProfile::m_toggleControls, 0, 1},
		{&GameProfile::m_musicType, 0, 1},
		{&GameProfile::m_SFXVolume, 0, 100},
		{&GameProfile::m_musicVolume, 0, 100},
	};
	for (const Range& option : OPTIONS)
		KeepStoredValueWithin(this->*option.field, previous.*option.field, option.low, option.high);
	for (int i = 0; i < MAX_CHALLENGES; ++i)
		KeepStoredValueWithin(m_challengeTypes[i], previous.m_challengeTypes[i], 0, 1);
	for (int i = 0; i < MAX_GEN_CHARS; ++i)
		KeepStoredValueWithin(m_genericCharacters[i].m_status, previous.m_genericCharacters[i].m_status,
		                      zaz::s32(Gear::GearElement::LOCKED), zaz::s32(Gear::GearElement::MAX_STATUS - 1));
}

StorageLoadResult GameProfile::Load(const char* fileName)
{
	return StorageRecordFile::Load(*this, fileName, LOAD_RULES);
}

bool GameProfile::HoldsStoredProfile(StorageLoadResult result)
{
	// Intended: lost data: a profile of another size or version was written back by the next save but unused by the game, its
	// best results and trophies shown as lost and a worse result saved over a better one.
	return result == StorageLoadResult::LOADED || result == StorageLoadResult::TRUNCATED ||
	       result == StorageLoadResult::SIZE_MISMATCH || result == StorageLoadResult::MAJOR_VERSION_MISMATCH ||
	       result == StorageLoadResult::MINOR_VERSION_MISMATCH;
}

bool GameProfile::Save(const char* fileName) const
{
	return StorageRecordFile::Save(*this, fileName, LOAD_RULES, PROGRESS);
}
