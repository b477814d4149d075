// What a damaged save's notice says it kept, for every kind of save and every kind of damage (garbage, zeros, a
// cut, another version), is what the game goes on with: the parts it takes from the file with every value as
// stored, and nothing of garbage.
#include "audio/MusicPlayer.h"
#include "core/ApplicationFixture.h"
#include "io/SaveFailure.h"
#include "replay/ReplayManager.h"
#include "skate/GameProfile.h"
#include "skate/SkaterConfiguration.h"
#include "support/SaveNoticeCleared.h"
#include "support/TempAppFolder.h"

#include "KestraSaveFiles.h"
#include "OvrinHost.h"
#include "fixtures/SaveRecordWriter.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Writer = fixtures::SaveRecordWriter;
using Bytes = std::vector<uint8_t>;

//! Bytes no save writes, different at every place (a fixed sequence, so every run sees the same garbage).
Bytes garbage(size_t size)
{
	Bytes bytes(size);
	uint32_t state = 2463534242u;
	for (uint8_t& byte : bytes)
	{
		state ^= state << 13;
		state ^= state >> 17;
		state ^= state << 5;
		byte = static_cast<uint8_t>(state >> 24);
	}
	return bytes;
}

Bytes cut(Bytes bytes, size_t size)
{
	bytes.resize(size);
	return bytes;
}

Bytes text(const std::string& words)
{
	return Bytes(words.begin(), words.end());
}

Bytes padded(Bytes bytes, size_t size)
{
	bytes.resize(size, 0);
	return bytes;
}

//! Garbage with no line feed in it: no line of it ends, so none can be a song.
Bytes garbageLine(size_t size)
{
	Bytes bytes = garbage(size);
	for (uint8_t& byte : bytes)
		byte = byte == '\n' ? 'x' : byte;
	return bytes;
}

//! A profile of the player's: two best results, a trophy, a generic character; of `version`, with `sfx`.
Bytes profile(const char* version = "0.0.1", int32_t sfx = 50)
{
	Writer::GameProfile p;
	p.header.version = version;
	p.sfxVolume = sfx;
	p.challengeValues[3] = 700;
	p.challengeValues[45] = 9;
	p.isTrophyUnlocked[4] = 1;
	p.genericCharacters[1].status = 2;
	return Writer::gameProfile(p);
}

Bytes record(const char* version = "0.0.1")
{
	Writer::SkaterConfiguration c;
	c.header.version = version;
	c.highScore = 900;
	c.tutorial = 1;
	return Writer::skaterConfiguration(c);
}

//! A trophy record bound to account 42 with the game's trophy 3 earned.
Bytes trophies()
{
	Bytes bytes = text("_Trophy_Header_");
	for (uint8_t b : {42, 0, 0, 0})
		bytes.push_back(b);
	bytes.resize(1024, 0);
	bytes[19 + 3] = 1;
	return bytes;
}

class DamagedSaveProgress : public ApplicationFixture
{
protected:
	void SetUp() override
	{
		ApplicationFixture::SetUp();
		OvrinHost::SetCurrentPath([](const char* name) {
			std::unique_ptr<char[]> path(GetCurrentPath(name));
			return std::string(path.get());
		});
	}
	void TearDown() override
	{
		OvrinHost::Reset();
		ApplicationFixture::TearDown();
	}

	//! Makes the game meet the damaged `file` as it does: the records and the trophy record as they are saved
	//! over, the playlist and the replay as they are read.
	void meet(const std::string& file)
	{
		testing::internal::CaptureStderr();
		if (file == "gameprofile.sav")
			GameProfile().Save(file.c_str());
		else if (file == "tatooguy.sav")
			SkaterConfiguration().Save(file.c_str());
		else if (file == "trophy.sav")
			app.keepDamagedTrophyRecordAside();
		else if (file == "masterplaylist.sav")
			MusicPlayer(nullptr).Load();
		else
			ReplayManager().Init(file.c_str());
		testing::internal::GetCapturedStderr();
	}

	SaveNoticeCleared notices;
	TempAppFolder folder;
};

TEST_F(DamagedSaveProgress, TheNoticeNamesWhatTheGameGoesOnWith)
{
	struct Case
	{
		const char* file;
		const char* damage;
		Bytes bytes;
		const char* progress;
	};
	const Case cases[] = {
		{"gameprofile.sav", "garbage", garbage(500), "all lost"},
		{"gameprofile.sav", "zeros", Bytes(500, 0), "all lost"},
		{"gameprofile.sav", "a cut after its trophies", cut(profile(), 436), "only unlocked gear and characters lost"},
		{"gameprofile.sav", "a cut after its trophies, a volume no game writes", cut(profile("0.0.1", 900), 436),
		 "only best results and trophies kept"},
		{"gameprofile.sav", "another major version", profile("0.1.0"), "all kept"},
		{"gameprofile.sav", "another minor version", profile("0.0.2"), "all kept"},
		{"tatooguy.sav", "garbage", garbage(492), "all lost"},
		{"tatooguy.sav", "zeros", Bytes(492, 0), "all lost"},
		{"tatooguy.sav", "a cut in half", cut(record(), 246), "only decks kept"},
		{"tatooguy.sav", "another major version", record("0.1.0"), "all lost"},
		{"tatooguy.sav", "another minor version", record("0.0.2"), "all kept"},
		{"trophy.sav", "garbage", garbage(1024), "all lost"},
		{"trophy.sav", "zeros", Bytes(1024, 0), "all lost"},
		{"trophy.sav", "a cut inside its account", cut(trophies(), 17), "all lost"},
		{"trophy.sav", "a cut inside the game's trophies", cut(trophies(), 30), "only online account kept"},
		{"trophy.sav", "a cut past the game's trophies", cut(trophies(), 600), "all kept"},
		{"trophy.sav", "another header", padded(text("_Trophy_Header2"), 1024), "all lost"},
		{"masterplaylist.sav", "garbage", garbageLine(300), "all lost"},
		{"masterplaylist.sav", "zeros", Bytes(300, 0), "all lost"},
		{"masterplaylist.sav", "a cut in its last song", text("1.first\n2.second\n3.thi"), "only 2 songs kept"},
		{"masterplaylist.sav", "a line of no song", text("1.first\n99999999999999999999999.big\n"), "only 1 song kept"},
		{"replay.sav", "garbage", garbage(8000), "all lost"},
		{"replay.sav", "zeros", Bytes(8000, 0), "all lost"},
	};
	for (const Case& c : cases)
	{
		folder.write(c.file, c.bytes);
		meet(c.file);
		EXPECT_EQ(std::string(c.file) + " (" + c.progress + ") was damaged and is kept as " + c.file + ".damaged.",
		          SaveFailure::Notice())
		    << c.file << ", " << c.damage;
		SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS, true);
		std::filesystem::remove(folder.path(std::string(c.file) + ".damaged"));
		std::filesystem::remove(folder.path(c.file));
	}
}

// Garbage and zeros in a record's place are no save: nothing of them is taken, so the save written next holds
// the record's own values and none of the garbage's (which would unlock trophies and gear at random).
TEST_F(DamagedSaveProgress, GarbageIsNeverTakenAsProgress)
{
	for (const Bytes& bytes : {garbage(500), Bytes(500, 0)})
	{
		folder.write("gameprofile.sav", bytes);
		GameProfile loaded;
		EXPECT_EQ(StorageLoadResult::NO_HEADER, loaded.Load("gameprofile.sav"));
		EXPECT_EQ(GameProfile().ToImage(), loaded.ToImage());
		EXPECT_FALSE(GameProfile::HoldsStoredProfile(StorageLoadResult::NO_HEADER));

		app.SaveLanguage(); // read, changed, written back
		GameProfile saved;
		EXPECT_EQ(StorageLoadResult::LOADED, saved.Load("gameprofile.sav"));
		for (int i = 0; i < GameProfile::MAX_TROPHIES; ++i)
			EXPECT_FALSE(saved.m_isTrophyUnlocked[i]) << "trophy " << i;
		for (int i = 0; i < GameProfile::MAX_CHALLENGES; ++i)
			EXPECT_EQ(0u, saved.m_challengeValues[i]) << "challenge " << i;
		SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS, true);
		std::filesystem::remove(folder.path("gameprofile.sav.damaged"));
	}
	folder.write("tatooguy.sav", garbage(492));
	SkaterConfiguration record;
	record.m_highScore = 5;
	EXPECT_EQ(StorageLoadResult::NO_HEADER, record.Load("tatooguy.sav"));
	EXPECT_EQ(5, record.m_highScore);
}

// A profile of another version or size is kept by the next save: the game goes on with its progress at once, so a
// worse result is never saved over a better best it holds.
TEST_F(DamagedSaveProgress, TheProgressOfAProfileOfAnotherVersionIsUsedAsItIsKept)
{
	folder.write("gameprofile.sav", profile("0.1.0"));
	app.LoadProfileValues();
	EXPECT_EQ(700u, app.m_challengeValues[3].value);
	EXPECT_TRUE(app.m_isTrophyUnlocked[4]);
	app.SaveChallengeValue(5, 10, 0);
	GameProfile saved;
	EXPECT_EQ(StorageLoadResult::LOADED, saved.Load("gameprofile.sav"));
	EXPECT_EQ(700u, saved.m_challengeValues[3]);
	EXPECT_TRUE(saved.m_isTrophyUnlocked[4]);
}

// A trophy record cut inside its account is written back unbound, not bound to an account made of half its bytes.
TEST_F(DamagedSaveProgress, ATrophyRecordCutInsideItsAccountIsWrittenBackUnbound)
{
	folder.write("trophy.sav", cut(trophies(), 17));
	meet("trophy.sav");
	EXPECT_EQ(KestraSaveFiles::kUnboundAccount, KestraSaveFiles::ReadTrophyAccount());
	EXPECT_EQ(1024u, folder.read("trophy.sav").size());
}
} // namespace
