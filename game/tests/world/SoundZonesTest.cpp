// The ambient sound of the skater's sound zone: started and stopped as the zone changes, with the city
// background wherever no zone sound plays.
#include "LevelTestSupport.h"

#include "data/FileManager.h"
#include "fixtures/ResourceMapWriter.h"
#include "support/NullSoundManager.h"
#include "world/ZoneInformation.h"

#include <set>

using leveltest::quiet;

namespace
{
//! Records plays and stops; a stopped sound keeps playing (fading out) until `faded` is called.
class RecordingSounds : public test_support::NullSoundManager
{
public:
	// Every request is recorded, even for a sound that is already playing, so a needless restart
	// would show up in the list.
	int playEx(int resId, const zaz::core::vector3df*, bool loop, float, int fadeInMs, float, void (*)()) override
	{
		heard.push_back("play " + std::to_string(resId) + (loop ? " loop" : "") + " fade " + std::to_string(fadeInMs));
		playing.insert(resId);
		return 0;
	}
	bool IsSoundPlaying(int resId, int) override { return playing.count(resId) > 0; }
	void stop(int resId, int fadeOutMs) override
	{
		heard.push_back("stop " + std::to_string(resId) + " fade " + std::to_string(fadeOutMs));
	}
	void faded(int resId) { playing.erase(resId); }

	std::vector<std::string> heard;
	std::set<int> playing;
};

class SoundZones : public testing::Test, public leveltest::LevelFolder
{
protected:
	// The order matters: the resource map has to be on disk before FileManager reads it, and the
	// ids can be looked up only after that.
	SoundZones()
	{
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFiles(
			{{"sfx_ambiance_city.wav", 10}, {"rain.wav", 10}, {"wind.wav", 10}}).bytes());
		quiet([] { FileManager::Init(); });
		quiet([this] { world = WorldManager::CreateInstance(smgr); });
		world->SetSoundManager(&sounds);
		city = FileManager::GetId("sfx_ambiance_city_wav");
		// Two separate zones share one sound id, which lets the test tell a change of zone from a
		// change of sound.
		rainZone.m_ambientSoundId = otherRainZone.m_ambientSoundId = FileManager::GetId("rain_wav");
		windZone.m_ambientSoundId = FileManager::GetId("wind_wav");
	}
	~SoundZones() override { FileManager::Destroy(); }

	//! What the switch did from `oldZone` to `newZone`.
	std::vector<std::string> step(ZoneInformation* newZone, ZoneInformation* oldZone)
	{
		// Only the list of requests is emptied. The set of playing sounds carries over, so each
		// step depends on the ones before it.
		sounds.heard.clear();
		world->UpdateSoundZone(newZone, oldZone);
		return sounds.heard;
	}
	std::string play(int id, int fade) const { return "play " + std::to_string(id) + " loop fade " + std::to_string(fade); }
	std::string stop(int id) const { return "stop " + std::to_string(id) + " fade 3000"; }

	WorldManager* world = nullptr;
	RecordingSounds sounds;
	ZoneInformation rainZone, otherRainZone, windZone;
	int city = -1;
};

TEST_F(SoundZones, ZoneSoundsFollowTheSkaterAndTheCityFillsTheSilence)
{
	ASSERT_GE(city, 0);
	ASSERT_NE(rainZone.m_ambientSoundId, windZone.m_ambientSoundId);
	using List = std::vector<std::string>;
	EXPECT_EQ(step(nullptr, nullptr), List{play(city, 0)});
	EXPECT_EQ(step(&rainZone, nullptr), List{play(rainZone.m_ambientSoundId, 3000)});
	EXPECT_EQ(step(&rainZone, &rainZone), List{}) << "staying while it plays";
	EXPECT_EQ(step(&otherRainZone, &rainZone), List{}) << "the same sound is neither stopped nor restarted";
	// The new sound is requested before the old one is stopped, so the two 3000 ms fades overlap
	// and leave no gap.
	EXPECT_EQ(step(&windZone, &otherRainZone),
		(List{play(windZone.m_ambientSoundId, 3000), stop(rainZone.m_ambientSoundId)}));
	// Rain and city are ended by hand, which leaves wind as the one sound still playing when the
	// skater leaves its zone.
	sounds.faded(rainZone.m_ambientSoundId);
	sounds.faded(city);
	EXPECT_EQ(step(nullptr, &windZone), List{stop(windZone.m_ambientSoundId)}) << "the zone's sound still fades out";
	sounds.faded(windZone.m_ambientSoundId);
	// The same switch is repeated after the wind has faded. The stop is requested again, but now
	// nothing covers the silence, so the city starts, with no fade.
	EXPECT_EQ(step(nullptr, &windZone), (List{stop(windZone.m_ambientSoundId), play(city, 0)}));
	sounds.faded(windZone.m_ambientSoundId);
	// The zone did not change, but its sound is no longer playing, so it is started again.
	// Comparing zones alone would leave it silent.
	EXPECT_EQ(step(&windZone, &windZone), List{play(windZone.m_ambientSoundId, 3000)}) << "a zone whose sound stopped";
}
} // namespace
