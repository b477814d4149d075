// Frame labels: case-free lookup over many numbered names, renaming before and after lookups, prefixes
// and the empty name.
#include "movie_test_support.h"

#include "player/frame_name_table.h"

#include <gtest/gtest.h>

#include <string>

using swf::frame_name_table;

TEST(FrameNameTable, ThousandsOfNumberedLabelsAreFoundInAnyCase)
{
	// Numbered labels differ in the low bits of their hash only: the index must still find each one.
	frame_name_table table;
	const int count = 5000;
	for (int i = 0; i < count; ++i)
	{
		const std::string name = "f" + std::to_string(i);
		table.set(name.c_str(), int(name.size()), count - i);
	}
	for (int i = 0; i < count; ++i)
	{
		int frame = -1;
		ASSERT_TRUE(table.get(("F" + std::to_string(i)).c_str(), &frame)) << i;
		EXPECT_EQ(count - i, frame) << i;
	}
	EXPECT_FALSE(table.get("f5000", nullptr));
	EXPECT_FALSE(table.get("f", nullptr));
	EXPECT_FALSE(table.get("g1", nullptr));
}

TEST(FrameNameTable, ANameGivenAgainNamesTheNewFrame)
{
	frame_name_table table;
	EXPECT_FALSE(table.get("Loop", nullptr));
	table.set("Loop", 4, 2);
	table.set("Loop2", 5, 3);
	table.set("loop", 4, 5); // renamed before any lookup
	int frame = -1;
	EXPECT_TRUE(table.get("LOOP", &frame));
	EXPECT_EQ(5, frame);
	table.set("", 0, 4);
	table.set("LoOp", 4, 7); // renamed after the index was built

	const struct
	{
		const char* name;
		int frame;
	} cases[] = {{"loop", 7}, {"lOOp2", 3}, {"", 4}};
	for (const auto& c : cases)
	{
		frame = -1;
		EXPECT_TRUE(table.get(c.name, &frame)) << c.name;
		EXPECT_EQ(c.frame, frame) << c.name;
	}
	EXPECT_FALSE(table.get("Loo", nullptr));

	// An empty first name, before the text has any storage (the sanitized build checks the copy).
	frame_name_table empty_first;
	empty_first.set("", 0, 1);
	EXPECT_TRUE(empty_first.get("", &frame));
	EXPECT_EQ(1, frame);
}

TEST(FrameNameTable, LabelsBeyondAMillionAreLoggedAndDropped)
{
	// A file can repeat a three-byte label tag without end: the table keeps the first million labels.
	frame_name_table table;
	const int limit = 1 << 20;
	for (int i = 0; i < limit; ++i)
	{
		const std::string name = std::to_string(i);
		table.set(name.c_str(), int(name.size()), i);
	}
	movie_test::log_capture log;
	table.set("past", 4, 7);
	EXPECT_TRUE(log.contains("frame labels beyond 1048576 are dropped"));
	EXPECT_FALSE(table.get("past", nullptr));
	int frame = -1;
	ASSERT_TRUE(table.get(std::to_string(limit - 1).c_str(), &frame));
	EXPECT_EQ(frame, limit - 1);
	ASSERT_TRUE(table.get("0", &frame));
	EXPECT_EQ(frame, 0);
}
