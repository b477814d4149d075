// A challenge's best value reaches "gameprofile.sav" through the application's read-modify-write: python3
// reads the value and its type back, and the record's other fields stay as they were.
#include "challenge/ChallengeServices.h"
#include "challenge/CollectChallenge.h"
#include "challenge/HighScoreChallenge.h"
#include "core/ApplicationFixture.h"
#include "support/TempAppFolder.h"

#include "CEmptySceneNode.h"

#include <cstdio>
#include <string>

namespace
{
// 20-byte header, seven options (volumes at 5 and 6), 46 values, 46 types.
const int SFX_VOLUME = 20 + 5 * 4;
// Seven four-byte options follow the 20-byte header, so the values start at byte 48 and, 46 * 4
// bytes later, the types at byte 232.
const int VALUES = 20 + 7 * 4;
const int TYPES = VALUES + 46 * 4;

// Evaluates a Python expression in which p holds the bytes of the saved file, and returns what it
// prints. The expression sits inside a double-quoted shell argument, so its string literals use
// single quotes. If the pipe can't be opened or Python prints nothing, the result is empty and the
// comparison in the test fails.
std::string python(const TempAppFolder& folder, const std::string& expression)
{
	const std::string command = "python3 -c \"import struct; p=open('" + folder.path("gameprofile.sav") +
	                            "','rb').read(); print(" + expression + ")\"";
	std::string output;
	if (FILE* pipe = popen(command.c_str(), "r"))
	{
		char buffer[256];
		while (std::fgets(buffer, sizeof buffer, pipe))
			output += buffer;
		pclose(pipe);
	}
	if (!output.empty() && output.back() == '\n')
		output.pop_back();
	return output;
}

// For id 8 this reads the value at byte 80 and the type at byte 264; print puts a space between
// the two, giving for example "25000 1".
std::string valueAndType(const TempAppFolder& folder, int id)
{
	return python(folder, "struct.unpack_from('<I', p, " + std::to_string(VALUES + 4 * id) + ")[0], struct.unpack_from('<i', p, " +
	                          std::to_string(TYPES + 4 * id) + ")[0]");
}

class ChallengeProfile : public ApplicationFixture
{
protected:
	void SetUp() override
	{
		ApplicationFixture::SetUp();
		m_previous = ChallengeServices::Get();
		ChallengeServices s = ChallengeServices::FromApplication();
		// Reads the fixture's id on every call, so a test can switch challenge after SetUp by
		// assigning id.
		s.currentChallengeId = [this] { return id; };
		s.bus = nullptr;
		ChallengeServices::Set(s);
	}
	void TearDown() override
	{
		// The installed services hold a lambda that points into this fixture, so they are replaced
		// before it goes away.
		ChallengeServices::Set(m_previous);
		ApplicationFixture::TearDown();
	}
	TempAppFolder folder;
	int id = 8;
	ChallengeServices m_previous;
};

TEST_F(ChallengeProfile, ABestTimeIsWrittenIntoTheProfileKeepingTheOtherFields)
{
	// Fills fields the challenge save must not touch: the volume, read back as 30, and another
	// challenge's value.
	app.SaveVolume(0.3f, 0.9f);
	app.SaveChallengeValue(3, 4242, 0);
	CollectChallenge collect(1, 60000);
	zaz::scene::CEmptySceneNode can(nullptr, nullptr, -1);
	can.setName("can");
	// The fake clock moves between construction and collection, so the stored best is the elapsed
	// 25000 ms, with type 1.
	g_fakeNow += 25000;
	collect.collectObject(&can);
	collect.Update();
	ASSERT_TRUE(collect.m_result);
	EXPECT_EQ("500", python(folder, "len(p)"));
	EXPECT_EQ("25000 1", valueAndType(folder, 8));
	EXPECT_EQ("4242 0", valueAndType(folder, 3));
	EXPECT_EQ("30", python(folder, "struct.unpack_from('<i', p, " + std::to_string(SFX_VOLUME) + ")[0]"));

	// A slower second run leaves the stored time alone.
	CollectChallenge slower(1, 60000);
	g_fakeNow += 40000;
	slower.collectObject(&can);
	slower.Update();
	EXPECT_EQ("25000 1", valueAndType(folder, 8));
}

TEST_F(ChallengeProfile, AHigherScoreReplacesTheStoredOne)
{
	// The id lambda now answers 16, so the three runs share that record.
	id = 16;
	HighScoreChallenge first(1000, 60000);
	first.AddHighScore(1500);
	first.Update();
	// 1200 is above the 1000 passed in but below the stored 1500, which must survive.
	HighScoreChallenge lower(1000, 60000);
	lower.AddHighScore(1200);
	lower.Update();
	EXPECT_EQ("1500 0", valueAndType(folder, 16));
	HighScoreChallenge higher(1000, 60000);
	higher.AddHighScore(99999999); // wider than the old nine-character progress text
	higher.Update();
	EXPECT_TRUE(higher.m_result);
	EXPECT_EQ("99999999 0", valueAndType(folder, 16));
}
} // namespace
