// Save records on disk: exact sizes, every field at its offset as python3's struct reads it, and a save loads back equal.
#include "skate/GameProfile.h"
#include "skate/SkaterConfiguration.h"

#include "support/Python.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
//! Runs `program` with `d` bound to the bytes of the file at `path`.
std::string readWithPython(const std::string& path, const std::string& program)
{
	// The program can use struct and d without setting them up, and what it prints comes back as
	// text to compare. The path goes unescaped into a double-quoted Python literal, so it must
	// hold no quotes or backslashes.
	return pythonOutput("import struct\nd=open(\"" + path + "\",\"rb\").read()\n" + program);
}
} // namespace

// Decodes the saved file with Python before trying Load, so a layout mistake shared by Save and
// Load cannot cancel itself out.
TEST(SaveRecordLayout, CharacterRecordFieldsSitAtTheirOffsets)
{
	TempAppFolder app;
	SkaterConfiguration c;
	c.m_skaterId = 5;
	// Elements take 8 bytes each from offset 24, 16 to a row: [1][3] is number 19, at 24 + 152 =
	// 176. The negative kit id shows that its byte is signed.
	c.m_gear.m_elements[1][3] = {Gear::GearElement::UNLOCKED_NEW, -7};
	c.m_gear.m_elements[2][15] = {Gear::GearElement::UNLOCKED, 12};
	c.m_gear.m_nbElements[2] = 9;
	c.m_gear.m_currentId[0] = 4;
	c.m_isGoofy = true;
	c.m_isChallengeCompleted[45] = true;
	c.m_hasShownOutro = true;
	c.m_highScore = -123456;
	c.m_tutorial = 1;
	ASSERT_TRUE(c.Save("rasta.sav"));

	// Zeros must fill the version's 16 bytes after the text. In 3i3i the counts come before the
	// current ids, so 9 is third and 4 is fourth. Bytes 481 to 483 are padding that puts the high
	// score on a multiple of four.
	const std::string fields = readWithPython(app.path("rasta.sav"),
		"v,size,skater=struct.unpack_from(\"<16sIi\",d,0)\n"
		"print(len(d),v.rstrip(b\"\\0\").decode(),v[5:]==bytes(11),size,skater)\n"
		"print(struct.unpack_from(\"<ib3x\",d,24+8*(16*1+3)),struct.unpack_from(\"<ib\",d,24+8*(16*2+15)))\n"
		"print(struct.unpack_from(\"<ib\",d,24),struct.unpack_from(\"<3i3i\",d,408))\n"
		"print(d[432],d[433],d[433+45],d[479],d[480],d[481:484],struct.unpack_from(\"<ii\",d,484))\n");
	EXPECT_EQ(fields,
		"492 0.0.1 True 492 5\n"
		"(1, -7) (2, 12)\n"
		"(0, -1) (0, 0, 9, 4, 0, 0)\n"
		"1 0 1 0 1 b'\\x00\\x00\\x00' (-123456, 1)\n");

	SkaterConfiguration loaded;
	EXPECT_EQ(loaded.Load("rasta.sav"), StorageLoadResult::LOADED);
	EXPECT_EQ(loaded.ToImage(), c.ToImage());
}

TEST(SaveRecordLayout, ProfileFieldsSitAtTheirOffsets)
{
	TempAppFolder app;
	GameProfile p;
	p.m_orientationStyle = GameProfile::ORI_STYLE_AUTO;
	p.m_gameLanguage = 5;
	p.m_invertY = 0;
	p.m_toggleControls = 1;
	p.m_musicType = 1;
	p.m_SFXVolume = 80;
	p.m_musicVolume = 20;
	// Above 2147483647, so it reads back right only as an unsigned 32-bit value.
	p.m_challengeValues[0] = 4000000000u;
	p.m_challengeValues[45] = 77;
	p.m_challengeTypes[3] = 1;
	p.m_isTrophyUnlocked[19] = true;
	// Flag 2 * 16 + 15 = 47, the byte at 436 + 47 = 483, just before the generic characters at
	// 484.
	p.m_isGearUnlocked[2][15] = true;
	p.m_genericCharacters[GameProfile::JENNY] = {Gear::GearElement::UNLOCKED, -2};
	ASSERT_TRUE(p.Save(GameProfile::s_gameProfileResource));

	const std::string fields = readWithPython(app.path("gameprofile.sav"),
		"v,size=struct.unpack_from(\"<16sI\",d,0)\n"
		"print(len(d),v.rstrip(b\"\\0\").decode(),size,struct.unpack_from(\"<7i\",d,20))\n"
		"print(struct.unpack_from(\"<I\",d,48)[0],struct.unpack_from(\"<I\",d,48+4*45)[0],struct.unpack_from(\"<i\",d,232+12)[0])\n"
		"print(d[416],d[435],d[436],d[436+47],struct.unpack_from(\"<ib3xib3x\",d,484))\n");
	EXPECT_EQ(fields,
		"500 0.0.1 500 (1, 5, 0, 1, 1, 80, 20)\n"
		"4000000000 77 1\n"
		"0 1 0 1 (0, 0, 2, -2)\n");

	GameProfile loaded;
	EXPECT_EQ(loaded.Load(GameProfile::s_gameProfileResource), StorageLoadResult::LOADED);
	EXPECT_EQ(loaded.ToImage(), p.ToImage());
}

TEST(SaveRecordLayout, FreshRecordsHoldTheirDefaults)
{
	const std::vector<zaz::u8> profile = GameProfile().ToImage();
	ASSERT_EQ(profile.size(), 500u);
	EXPECT_EQ(profile[28], 1);  // invert Y
	EXPECT_EQ(profile[40], 50); // effects volume
	EXPECT_EQ(profile[44], 50); // music volume
	EXPECT_EQ(profile[488], 0); // a generic character's kit id is 0, unlike a gear element's
	EXPECT_EQ(std::count(profile.begin() + 48, profile.end(), 0), 500 - 48);

	const std::vector<zaz::u8> character = SkaterConfiguration().ToImage();
	ASSERT_EQ(character.size(), 492u);
	EXPECT_EQ(character[24 + 4], 0xFF); // first element: locked, kit id -1
	// Element 47 is the last of the three rows, at 24 + 376 = 400, with its kit id four bytes in.
	EXPECT_EQ(character[24 + 8 * 47 + 4], 0xFF);
	EXPECT_EQ(std::count(character.begin() + 408, character.end(), 0), 492 - 408);
}
