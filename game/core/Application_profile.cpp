// Application: the profile values mirrored in memory, their read-modify-write saves and trophy unlocking.
#include "core/Application.h"

#include "core/AppPath.h"
#include "core/Logs.h"
#include "io/DamagedSave.h"
#include "io/SaveFailure.h"

#include "KestraSaveFiles.h"

#include <cerrno>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

bool (*Application::s_notifyOnlineTrophy)(int trophyId) = nullptr;

const int Application::CHALLENGE_DIFFICULTIES[TROPHY_CHALLENGE_COUNT] = {
    0, 0, 1, 1, 1, 0, 1, 2, 2, 0, 1, 2, -1, -1, -1, -1, 1, 0, 1, 2,
    2, 1, 0, 2, 2, 0, 1, 2, 0, 2, 1, 1, 1, 0, 2, 1, 1, 2, 2, 2};

namespace
{
const char* const ProfileFile = GameProfile::s_gameProfileResource;
//! Difficulty d's trophy is FIRST_DIFFICULTY_TROPHY + d, so the special challenges (-1) give ZERO_GRAVITY.
const int FIRST_DIFFICULTY_TROPHY = Application::WAXER;

bool isTrophyId(int id)
{
	return id >= 0 && id < Application::MAX_TROPHY;
}

// Intended: crash: an id outside its table is refused with an error line instead of read or written beyond the
// mirror's arrays.
void reportBadId(const char* what, int id)
{
	char line[96];
	std::snprintf(line, sizeof line, "%s: id %d is out of range, ignored", what, id);
	Logs::error(line);
}

// Intended: corrupted data: rounded, not truncated, so a volume read back as value x 0.01 is saved as the same value
// (0.29 x 100 is 28.999998) instead of dropping a percent at each save.
int toPercent(float factor)
{
	return static_cast<int>(std::lround(factor * 100.0f));
}

std::string profilePath()
{
	std::unique_ptr<char[]> path(GetCurrentPath(ProfileFile));
	return path.get();
}

//! What is wrong with a stored profile that loaded with `result`; null when nothing is.
const char* profileDamage(StorageLoadResult result)
{
	switch (result)
	{
	case StorageLoadResult::TRUNCATED: return "cut short";
	case StorageLoadResult::SIZE_MISMATCH: return "not of a profile's size";
	case StorageLoadResult::MAJOR_VERSION_MISMATCH: return "of another version";
	case StorageLoadResult::INVALID_RECORD: return "holding values no profile may hold";
	case StorageLoadResult::NO_HEADER: return "holding no profile's header";
	default: return nullptr;
	}
}
//! What a trophy record holding its first `held` bytes (0 without its header) keeps when it is written back:
//! its account when held whole, and the game's trophies when every one of their bytes is.
std::string trophyRecordProgress(int held)
{
	// Intended: wrong result: a record cut short was told as keeping "trophies up to the cut", whatever the cut kept.
	std::vector<std::string> kept, lost;
	(held >= KestraSaveFiles::kTrophyAccountEnd ? kept : lost).push_back("online account");
	(held >= KestraSaveFiles::kTrophyAccountEnd + Application::MAX_TROPHY ? kept : lost).push_back("trophies");
	return SaveFailure::KeptProgress(kept, lost);
}
} // namespace

// Intended: lost data: a profile that could not be read whole is written back with the progress known in memory, so
// saving one option does not erase the challenges and trophies the damaged file lost.
template <class Change> void Application::saveProfile(Change change)
{
	GameProfile profile;
	const StorageLoadResult result = profile.Load(ProfileFile);
	if (result != StorageLoadResult::LOADED && result != StorageLoadResult::NO_FILE)
		keepKnownProgress(profile);
	change(profile);
	profile.Save(ProfileFile); // a failure is reported to the log and the player by the save itself
}

void Application::LoadProfileValues()
{
	const StorageLoadResult result = LoadChallengeValues();
	LoadTrophyValues();
	const char* damage = profileDamage(result);
	if (!damage)
		return;
	std::error_code unknown;
	const auto bytes = std::filesystem::file_size(profilePath(), unknown);
	const std::string size = unknown ? std::string("size unknown")
	                                 : std::to_string(bytes) + " of " +
	                                       std::to_string(GameProfile::GAME_PROFILE_SIZE) + " bytes";
	Logs::warning(("The profile " + profilePath() + " is damaged (" + damage + ": " + size + "): " +
	               (GameProfile::HoldsStoredProfile(result) ? "only the progress it holds whole is used"
	                                                        : "its progress is not used"))
	                  .c_str());
}

// Intended: lost data: a trophy record cut short or without its header was read as holding fewer trophies, or none, and
// cleared as the next was earned, without a word; it is kept aside and told as the game's own saves are.
void Application::keepDamagedTrophyRecordAside()
{
	const char* const name = KestraSaveFiles::kTrophyFileName;
	if (!KestraSaveFiles::IsTrophyFileDamaged())
		return;
	if (!SetAsideDamagedSave(name, trophyRecordProgress(KestraSaveFiles::TrophyFileHeldBytes())))
		return;
	errno = 0;
	if (!KestraSaveFiles::RewriteTrophyFile())
		SaveFailure::Report(name, errno);
}

// A profile that exists but could not be read whole gave at most part of the player's progress:
// write back with it everything this program has mirrored (the damaged file itself is kept aside).
void Application::keepKnownProgress(GameProfile& profile) const
{
	Logs::warning("The stored profile could not be read whole: saving it with the progress known in memory");
	for (int i = 0; i < MAX_CHALLENGE_VALUES; ++i)
		if (m_challengeValues[i].value != 0)
		{
			profile.m_challengeValues[i] = m_challengeValues[i].value;
			profile.m_challengeTypes[i] = m_challengeValues[i].type;
		}
	for (int i = 0; i < MAX_TROPHY; ++i)
		profile.m_isTrophyUnlocked[i] = profile.m_isTrophyUnlocked[i] || m_isTrophyUnlocked[i];
	for (int type = 0; type < Gear::MAX_TYPE; ++type)
		for (int element = 0; element < Gear::MAX_ELEMENTS; ++element)
			profile.m_isGearUnlocked[type][element] =
			    profile.m_isGearUnlocked[type][element] || m_isGearUnlocked[type][element];
}

StorageLoadResult Application::LoadChallengeValues()
{
	GameProfile profile;
	const StorageLoadResult result = profile.Load(ProfileFile);
	if (!GameProfile::HoldsStoredProfile(result))
		return result;
	for (int i = 0; i < MAX_CHALLENGE_VALUES; ++i)
	{
		m_challengeValues[i].value = profile.m_challengeValues[i];
		m_challengeValues[i].type = profile.m_challengeTypes[i];
	}
	return result;
}

StorageLoadResult Application::LoadTrophyValues()
{
	GameProfile profile;
	const StorageLoadResult result = profile.Load(ProfileFile);
	if (!GameProfile::HoldsStoredProfile(result))
		return result;
	for (int i = 0; i < MAX_TROPHY; ++i)
		m_isTrophyUnlocked[i] = profile.m_isTrophyUnlocked[i];
	for (int type = 0; type < Gear::MAX_TYPE; ++type)
		for (int element = 0; element < Gear::MAX_ELEMENTS; ++element)
			m_isGearUnlocked[type][element] = profile.m_isGearUnlocked[type][element];
	return result;
}

void Application::LoadOrientationStyle()
{
	GameProfile profile;
	const bool usable = GameProfile::HoldsStoredProfile(profile.Load(ProfileFile)) && profile.m_orientationStyle >= ORI_STYLE_NORMAL &&
	                    profile.m_orientationStyle < MAX_ORI_STYLE;
	m_orientationStyle = usable ? static_cast<EOrientationStyle>(profile.m_orientationStyle) : ORI_STYLE_AUTO;
}

void Application::SaveChallengeValue(int id, int value, int type)
{
	if (id < 0 || id >= MAX_CHALLENGE_VALUES)
		return reportBadId("SaveChallengeValue", id);
	m_challengeValues[id].value = static_cast<zaz::u32>(value);
	m_challengeValues[id].type = type;
	saveProfile([&](GameProfile& profile) {
		profile.m_challengeValues[id] = static_cast<zaz::u32>(value);
		profile.m_challengeTypes[id] = type;
	});
}

void Application::SaveTrophyValue(int id)
{
	if (!isTrophyId(id))
		return reportBadId("SaveTrophyValue", id);
	saveProfile([&](GameProfile& profile) { profile.m_isTrophyUnlocked[id] = true; });
}

void Application::SaveGearValue(int type, int element)
{
	if (type < 0 || type >= Gear::MAX_TYPE || element < 0 || element >= Gear::MAX_ELEMENTS)
		return reportBadId("SaveGearValue", type * Gear::MAX_ELEMENTS + element);
	saveProfile([&](GameProfile& profile) { profile.m_isGearUnlocked[type][element] = true; });
}

void Application::SaveVolume(float sfxVolume, float musicVolume)
{
	saveProfile([&](GameProfile& profile) {
		profile.m_SFXVolume = toPercent(sfxVolume);
		profile.m_musicVolume = toPercent(musicVolume);
	});
}

void Application::SaveToggleControls()
{
	saveProfile([&](GameProfile& profile) { profile.m_toggleControls = m_isDPadLocked ? 1 : 0; });
}

void Application::SaveInvertY()
{
	saveProfile([&](GameProfile& profile) { profile.m_invertY = m_balanceInvertY; });
}

void Application::SaveMusicType()
{
	saveProfile([&](GameProfile& profile) { profile.m_musicType = s_gameMusicUsed ? 0 : 1; });
}

void Application::SaveLanguage()
{
	saveProfile([&](GameProfile& profile) { profile.m_gameLanguage = m_gameLanguage; });
}

void Application::SaveOrientationStyle()
{
	saveProfile([&](GameProfile& profile) { profile.m_orientationStyle = m_orientationStyle; });
}

void Application::SaveGenericCharactersStatus()
{
	saveProfile([&](GameProfile& profile) {
		for (int i = 0; i < GameProfile::MAX_GEN_CHARS; ++i)
			profile.m_genericCharacters[i] = m_genericCharacters[i];
	});
}

bool Application::allTrophiesUnlocked(int first, int last) const
{
	for (int id = first; id <= last; ++id)
		if (!m_isTrophyUnlocked[id])
			return false;
	return true;
}

// The online client and the game keep their trophies alike: one the client cannot record stays locked here
// too, and a later unlock tries again.
void Application::UnlockTrophy(int id)
{
	if (id < 0)
		return;
	if (!isTrophyId(id))
		return reportBadId("UnlockTrophy", id);
	if (m_isTrophyUnlocked[id])
		return;
	if (s_notifyOnlineTrophy && !s_notifyOnlineTrophy(id))
	{
		Logs::warning("The online client could not record an earned trophy: it stays locked until earned again");
		return;
	}
	m_isTrophyUnlocked[id] = true;
	SaveTrophyValue(id);
	m_unlockedTrophiesQueue.push_back(id);
	if (id >= DECK_COLLECTOR && id <= ON_WHEELS && allTrophiesUnlocked(DECK_COLLECTOR, ON_WHEELS))
		UnlockTrophy(MONOP_OLLIE);
	if (allTrophiesUnlocked(OVER_RAINBOW, MONOP_OLLIE))
		UnlockTrophy(TROPHY_MAGNET);
}

void Application::SetChallengeCompletedForTrophy(int challengeId)
{
	if (challengeId < 1 || challengeId > TROPHY_CHALLENGE_COUNT)
		return;
	const int difficulty = CHALLENGE_DIFFICULTIES[challengeId - 1];
	for (int c = 1; c <= TROPHY_CHALLENGE_COUNT; ++c)
		if (CHALLENGE_DIFFICULTIES[c - 1] == difficulty && m_challengeValues[c].value == 0)
			return;
	UnlockTrophy(FIRST_DIFFICULTY_TROPHY + difficulty);
}

void Application::RemoveUnlockedTrophy()
{
	if (!m_unlockedTrophiesQueue.empty())
		m_unlockedTrophiesQueue.pop_front();
}
