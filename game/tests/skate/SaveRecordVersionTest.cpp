// Loading save records of other versions and sizes: what each record kind takes, what Load reports, and the header after.
#include "skate/GameProfile.h"
#include "skate/SkaterConfiguration.h"

#include "support/TempAppFolder.h"

#include "fixtures/SaveRecordWriter.h"

#include <gtest/gtest.h>

namespace
{
using R = StorageLoadResult;

//! A stored record of some version and size; `length` bytes of it reach the file (zero-padded).
struct StoredCase
{
	const char* version;
	// The size the header claims, which need not be the number of bytes in the file.
	zaz::u32 size;
	size_t length;
	StorageLoadResult result;
	bool takesFront; // a field inside the first 300 bytes
	bool takesBack;  // a field past them
};

std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t length)
{
	// A shorter length drops the tail and a longer one appends zeros: a 500-byte record cut to 300
	// keeps offset 40 but loses offset 492.
	bytes.resize(length, 0);
	return bytes;
}

StorageData header(const char* version, zaz::u32 size)
{
	StorageData h;
	std::memset(h.m_version, 0, sizeof(h.m_version));
	// Copies no terminator: a shorter text ends in the zeros set above, while a 16-character text
	// fills the field and leaves none.
	std::memcpy(h.m_version, version, std::min(std::strlen(version), sizeof(h.m_version)));
	h.m_size = size;
	return h;
}
} // namespace

TEST(SaveRecordVersion, StoredVersionTextsCompareByTheirParts)
{
	const StorageData current = header("0.0.1", 500);
	struct Case
	{
		const char* version;
		zaz::u32 size;
		StorageDataCheckError check;
	};
	const Case cases[] = {
		{"0.0.1", 500, STORAGE_DATA_CHECK_NO_ERROR},
		{"0.0.1", 492, STORAGE_DATA_CHECK_ERROR_FILESIZE_MISMATCH},
		{"0.1.0", 500, STORAGE_DATA_CHECK_ERROR_MAJOR_VERSION_MISMATCH},
		{"1.0.1", 500, STORAGE_DATA_CHECK_ERROR_MAJOR_VERSION_MISMATCH},
		{"0.0.2", 500, STORAGE_DATA_CHECK_ERROR_MINOR_VERSION_MISMATCH},
		{"0.0", 500, STORAGE_DATA_CHECK_ERROR_MAJOR_VERSION_MISMATCH},
		{"0.0.1.7", 500, STORAGE_DATA_CHECK_ERROR_MAJOR_VERSION_MISMATCH},
		{"0.0.1\n", 500, STORAGE_DATA_CHECK_ERROR_MINOR_VERSION_MISMATCH},
		{"0..0.1", 500, STORAGE_DATA_CHECK_ERROR_MINOR_VERSION_MISMATCH},
		{"", 500, STORAGE_DATA_CHECK_ERROR_MAJOR_VERSION_MISMATCH},
		// 16 bytes without a terminator: read to the end of the field, never past it.
		{"0.0.1xxxxxxxxxxx", 500, STORAGE_DATA_CHECK_ERROR_MINOR_VERSION_MISMATCH},
		{"0.0.1.0.0.0.0.0.", 500, STORAGE_DATA_CHECK_ERROR_MAJOR_VERSION_MISMATCH},
	};
	for (const Case& c : cases)
		EXPECT_EQ(CheckStorageData(header(c.version, c.size), current), c.check) << c.version;
}

TEST(SaveRecordVersion, ProfileTakesWhatItsVersionRulesAllow)
{
	// The profile takes the stored fields even after a major mismatch. A version mismatch is
	// reported ahead of a size mismatch, as 0.0.2 with 300 bytes shows. With 450 of the claimed
	// 500 bytes present, TRUNCATED is reported ahead of the minor mismatch, and offset 492 is not
	// reached.
	const StoredCase cases[] = {
		{"0.0.1", 500, 500, R::LOADED, true, true},
		{"0.0.1", 300, 300, R::SIZE_MISMATCH, true, false},
		{"0.0.1", 600, 600, R::SIZE_MISMATCH, true, true},
		{"0.1.0", 500, 500, R::MAJOR_VERSION_MISMATCH, true, true},
		{"1.0.1", 300, 300, R::MAJOR_VERSION_MISMATCH, true, false},
		{"0.0.2", 500, 500, R::MINOR_VERSION_MISMATCH, true, true},
		{"0.0.2", 300, 300, R::MINOR_VERSION_MISMATCH, true, false},
		{"0.0.2", 500, 450, R::TRUNCATED, true, false},
		{"0.0.1\n", 500, 500, R::MINOR_VERSION_MISMATCH, true, true},
	};
	for (const StoredCase& c : cases)
	{
		TempAppFolder app;
		fixtures::SaveRecordWriter::GameProfile stored;
		stored.header = {c.version, c.size};
		stored.sfxVolume = 77;                   // offset 40
		stored.genericCharacters[1].status = 2; // offset 492
		app.write("gameprofile.sav", cut(fixtures::SaveRecordWriter::gameProfile(stored), c.length));

		GameProfile p;
		// 5 is neither the stored 77 nor the default 50, so an untouched field can be told from a
		// loaded or a reset one.
		p.m_SFXVolume = 5;
		EXPECT_EQ(p.Load("gameprofile.sav"), c.result) << c.version << " " << c.size;
		EXPECT_EQ(p.m_SFXVolume, c.takesFront ? 77 : 5) << c.version << " " << c.size;
		EXPECT_EQ(p.m_genericCharacters[1].m_status, c.takesBack ? 2 : 0) << c.version << " " << c.size;
		// The object ends with the current version and its own full size, even where the file
		// claimed 300 or 600.
		EXPECT_STREQ(p.m_version, "0.0.1");
		EXPECT_EQ(p.m_size, 500u);
	}
}

TEST(SaveRecordVersion, CharacterRecordTakesWhatItsVersionRulesAllow)
{
	// Unlike the profile, a character record takes nothing on a major mismatch: the skater id
	// stays 0 and the high score 5. Minor and size mismatches still take what the file is long
	// enough to hold, so 300 bytes give the id at 20 but not the score at 484.
	const StoredCase cases[] = {
		{"0.0.1", 492, 492, R::LOADED, true, true},
		{"0.0.1", 300, 300, R::SIZE_MISMATCH, true, false},
		{"0.0.1", 600, 600, R::SIZE_MISMATCH, true, true},
		{"0.1.0", 492, 492, R::MAJOR_VERSION_MISMATCH, false, false},
		{"0.0", 492, 492, R::MAJOR_VERSION_MISMATCH, false, false},
		{"0.0.2", 492, 492, R::MINOR_VERSION_MISMATCH, true, true},
		{"0.0.2", 300, 300, R::MINOR_VERSION_MISMATCH, true, false},
	};
	for (const StoredCase& c : cases)
	{
		TempAppFolder app;
		fixtures::SaveRecordWriter::SkaterConfiguration stored;
		stored.header = {c.version, c.size};
		stored.skaterId = 3;    // offset 20
		stored.highScore = 777; // offset 484
		app.write("punk.sav", cut(fixtures::SaveRecordWriter::skaterConfiguration(stored), c.length));

		SkaterConfiguration s;
		s.m_highScore = 5;
		EXPECT_EQ(s.Load("punk.sav"), c.result) << c.version << " " << c.size;
		EXPECT_EQ(s.m_skaterId, c.takesFront ? 3 : 0) << c.version << " " << c.size;
		EXPECT_EQ(s.m_highScore, c.takesBack ? 777 : 5) << c.version << " " << c.size;
		EXPECT_STREQ(s.m_version, "0.0.1");
		EXPECT_EQ(s.m_size, 492u);
	}
}
