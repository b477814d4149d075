// The constant tables: override order of the three files, lookups, error lines and damaged tables.
#include "data/PyDataConstants.h"

#include "data/PyDataArrays.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/ConstantTableWriter.h"
#include "io/FileSystemSDL.h"
#include "io/MemoryStreamBase.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fixtures::ConstantTableWriter;

namespace
{
// Writes small constant tables into a temporary app folder, loads them through PyDataConstants and
// checks the values and the stderr text that come back. Each test writes its files before calling
// load(), because the constructor reads them and reports the absent ones at once. Lookups then run
// on the finished table, with stderr captured where the messages matter. Two tests damage the data
// itself, and the final test turns to PyDataArrays, using plain reader functions that log into one
// shared vector.
class ConstantTables : public testing::Test
{
protected:
	PyDataConstants load()
	{
		return PyDataConstants(fs, reloader);
	}
	// Loads a new table on each call, so a name reported by an earlier call does not silence the
	// message here.
	std::string errorsOf(const char* group, const char* key, int expected)
	{
		PyDataConstants table = load();
		// Capturing begins after load(), which prints its own lines for absent table files;
		// started earlier, those lines would end up in the returned text.
		testing::internal::CaptureStderr();
		EXPECT_EQ(table.getConstant(group, key), expected) << group << "::" << key;
		return testing::internal::GetCapturedStderr();
	}

	TempAppFolder app;
	FileSystemSDL fs;
	// Built from fs, so it must stay declared below it: members are initialised in declaration
	// order.
	DataReloaderManager reloader{fs};
};
} // namespace

TEST_F(ConstantTables, LaterFilesOverrideEarlierOnesKeyByKey)
{
	app.write("system_pycst.bin", ConstantTableWriter()
	                                  .group("GameLoop", {{"FramePerSecond", 30}, {"MenuFramePerSecond", 20}})
	                                  .group("TouchScreen", {{"MaxInputs", 5}})
	                                  .bytes());
	// FramePerSecond replaces the 30 from the system file while MenuFramePerSecond keeps its 20,
	// so groups merge instead of replacing each other. Jump is listed twice in one group, and the
	// later 2 wins.
	app.write("Gameplay_pycst.bin", ConstantTableWriter()
	                                    .group("GameLoop", {{"FramePerSecond", 60}})
	                                    .group("Player", {{"Jump", 1}, {"Jump", 2}})
	                                    .bytes());
	// Player returns here with Speed alone, and Jump from the Gameplay file must survive that. The
	// negative value checks that the sign is kept.
	app.write("metatypes_pycst.bin", ConstantTableWriter()
	                                     .group("GameObjectType", {{"PRS", 3}})
	                                     .group("Player", {{"Speed", -7}})
	                                     .bytes());
	PyDataConstants table = load();
	const struct
	{
		const char* group;
		const char* key;
		int value;
	} cases[] = {
		{"GameLoop", "FramePerSecond", 60},    {"GameLoop", "MenuFramePerSecond", 20},
		{"TouchScreen", "MaxInputs", 5},       {"Player", "Jump", 2},
		{"Player", "Speed", -7},               {"GameObjectType", "PRS", 3},
	};
	for (const auto& c : cases)
		EXPECT_EQ(table.getConstant(c.group, c.key), c.value) << c.group << "::" << c.key;
}

TEST_F(ConstantTables, MissingGroupsAndKeysGiveZeroWithTwoErrorLines)
{
	app.write("system_pycst.bin",
	          ConstantTableWriter().group("GameLoop", {{"FramePerSecond", 30}}).group("Empty", {}).bytes());
	EXPECT_EQ(errorsOf("gameloop", "FramePerSecond", 0), "ERROR: Invalid class name:\nERROR: gameloop\n");
	EXPECT_EQ(errorsOf("GameLoop", "framepersecond", 0), "ERROR: Invalid member name:\nERROR: framepersecond\n");
	// A group written without keys counts as an unknown class, so the first message appears and
	// not the one for members.
	EXPECT_EQ(errorsOf("Empty", "Any", 0), "ERROR: Invalid class name:\nERROR: Empty\n");
	EXPECT_EQ(errorsOf("GameLoop", "FramePerSecond", 30), "");
}

TEST_F(ConstantTables, EachMissingNameIsReportedOnce)
{
	app.write("system_pycst.bin", ConstantTableWriter().group("GameLoop", {{"FramePerSecond", 30}}).bytes());
	// One table serves all three rounds, since what has already been reported is remembered per
	// table.
	PyDataConstants table = load();
	testing::internal::CaptureStderr();
	for (int frame = 0; frame < 3; ++frame)
	{
		EXPECT_EQ(table.getConstant("TouchScreen", "MaxInputs"), 0);
		EXPECT_EQ(table.getConstant("GameLoop", "Missing"), 0);
		// The group is checked first, so this reports Player and not the member name. Nine lookups
		// in all give three reports.
		EXPECT_EQ(table.getConstant("Player", "Missing"), 0);
	}
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Invalid class name:\nERROR: TouchScreen\n"
	                                                  "ERROR: Invalid member name:\nERROR: Missing\n"
	                                                  "ERROR: Invalid class name:\nERROR: Player\n");
}

TEST_F(ConstantTables, MissingFilesAreReportedAndSkipped)
{
	app.write("Gameplay_pycst.bin", ConstantTableWriter().group("Camera", {{"Fov", 70}}).bytes());
	testing::internal::CaptureStderr();
	PyDataConstants table = load();
	// The Gameplay file is still loaded although the system file before it is absent.
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	          "ERROR: Can't load the file \"system_pycst.bin\"\nERROR: Can't load the file \"metatypes_pycst.bin\"\n");
	EXPECT_EQ(table.getConstant("Camera", "Fov"), 70);
}

TEST_F(ConstantTables, NamesUpTo255CharactersFit)
{
	const std::string longest(255, 'k');
	const std::string tooLong(256, 'k');
	// The order of the entries matters: reading stops at the 256-character name, which keeps
	// "first" and the 255-character key but loses "after".
	app.write("system_pycst.bin",
	          ConstantTableWriter().group("G", {{"first", 1}, {longest, 2}, {tooLong, 3}, {"after", 4}}).bytes());
	testing::internal::CaptureStderr();
	PyDataConstants table = load();
	EXPECT_NE(testing::internal::GetCapturedStderr().find(
	              "ERROR: name buffer too small for member name. (Or the data is malformed)\n"),
	          std::string::npos);
	EXPECT_EQ(table.getConstant("G", "first"), 1);
	EXPECT_EQ(table.getConstant("G", longest.c_str()), 2);
	// Captured only to keep the expected lookup error out of the test output; the text is not
	// compared.
	testing::internal::CaptureStderr();
	EXPECT_EQ(table.getConstant("G", "after"), 0);
	testing::internal::GetCapturedStderr();
}

TEST_F(ConstantTables, TruncatedOrHostileTablesStopCleanly)
{
	const std::vector<uint8_t> whole =
		ConstantTableWriter().group("A", {{"x", 1}, {"y", 2}}).group("B", {{"z", 3}}).bytes();
	// Tries each proper prefix, from no bytes at all to one byte short of the whole table.
	for (size_t cut = 0; cut < whole.size(); ++cut)
	{
		MemoryStreamBase in(std::string(whole.begin(), whole.begin() + cut));
		// No table files are written in this test, so the stream is the only source of constants.
		PyDataConstants table = load();
		testing::internal::CaptureStderr();
		table.reloadData(&in, "cut");
		testing::internal::GetCapturedStderr();
		// The reader must use up the bytes that exist, even half a field, and must not move past
		// the end.
		EXPECT_EQ(in.position, cut);
	}
	// Counts and lengths that promise far more than the data holds.
	const std::vector<uint8_t> hostile = fixtures::ByteWriter()
	                                         .u32le(0xFFFFFFFF).u32le(1).text("A").u32le(0xFFFFFFFF)
	                                         .u32le(1).text("x").s32le(9).u32le(0xFFFFFFF0).text("y")
	                                         .take();
	// The data claims 0xFFFFFFFF groups and as many members, gives x = 9, then announces a name of
	// 0xFFFFFFF0 characters with one byte behind it.
	MemoryStreamBase in(std::string(hostile.begin(), hostile.end()));
	PyDataConstants table = load();
	testing::internal::CaptureStderr();
	table.reloadData(&in, "hostile");
	EXPECT_NE(testing::internal::GetCapturedStderr().find("member name"), std::string::npos);
	// What was read before the bad length stays in the table.
	EXPECT_EQ(table.getConstant("A", "x"), 9);
}

namespace
{
// The readers are plain functions without state of their own, so they log here.
std::vector<std::string> g_calls;
// Takes exactly one byte, so the byte seen by the next reader shows whether both share a stream
// position.
void readerOne(IStreamBase* s)
{
	unsigned char b = 0;
	s->read(&b, 1);
	g_calls.push_back(std::string("one:") + char(b));
}
void readerTwo(IStreamBase* s)
{
	unsigned char b = 0;
	s->read(&b, 1);
	g_calls.push_back(std::string("two:") + char(b));
}
} // namespace

TEST(PyDataArrays, CallsTheReadersOfAFileInOrderOnOneStream)
{
	PyDataArrays arrays;
	arrays.addReaderForFile("skateworld.array", readerOne);
	arrays.addReaderForFile("skateworld.array", readerTwo);
	MemoryStreamBase in("ab");
	g_calls.clear();
	arrays.reloadData(&in, "skateworld.array");
	// No reader is registered under this name, so the log must stay at two entries.
	arrays.reloadData(&in, "other.array");
	EXPECT_EQ(g_calls, (std::vector<std::string>{"one:a", "two:b"}));
}
