// The player's array: growth, element lifetimes, user storage that is never reallocated or freed, growth
// the memory cannot hold.
#include "base/array.h"
#include "base/membuf.h"
#include "base/rt_string.h"

#include "fixtures/address_space_limit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using swf::array;

TEST(Array, GrowsByHalfAgainAndKeepsStorageOnShrink)
{
	array<int> a;
	a.push_back(1);
	EXPECT_EQ(a.capacity(), 1);
	a.push_back(2);
	EXPECT_EQ(a.capacity(), 3);
	a.resize(10);
	EXPECT_EQ(a.capacity(), 15);
	EXPECT_EQ(a[0], 1);
	EXPECT_EQ(a[1], 2);
	EXPECT_EQ(a[9], 0);
	a.resize(0);
	EXPECT_EQ(a.size(), 0);
	EXPECT_EQ(a.capacity(), 15);
	a.release_buffer();
	EXPECT_EQ(a.capacity(), 0);
	EXPECT_EQ(a.data(), nullptr);
}

TEST(Array, ReserveSetsTheExactCapacity)
{
	array<int> a;
	a.reserve(7);
	EXPECT_EQ(a.capacity(), 7);
	a.reserve(0);
	EXPECT_EQ(a.capacity(), 0);
}

TEST(Array, StringElementsSurviveRelocation)
{
	array<swf::rt_string> a;
	for (int i = 0; i < 100; ++i)
		a.push_back(swf::string_printf("element number %d of the array", i));
	for (int i = 0; i < 100; ++i)
		EXPECT_STREQ(a[i].c_str(), swf::string_printf("element number %d of the array", i).c_str());
	array<swf::rt_string> copy(a);
	a.resize(1);
	EXPECT_EQ(copy.size(), 100);
	EXPECT_STREQ(copy[99].c_str(), "element number 99 of the array");
}

TEST(Array, MovingTakesTheStorageAndLeavesTheSourceEmpty)
{
	array<swf::rt_string> a;
	for (int i = 0; i < 20; ++i)
		a.push_back(swf::string_printf("a text longer than the inline room, number %d", i));
	const swf::rt_string* storage = a.data();
	array<swf::rt_string> moved(static_cast<array<swf::rt_string>&&>(a));
	EXPECT_EQ(moved.data(), storage) << "the elements are not copied";
	EXPECT_EQ(moved.size(), 20);
	EXPECT_STREQ(moved[19].c_str(), "a text longer than the inline room, number 19");
	EXPECT_EQ(a.size(), 0);
	EXPECT_EQ(a.capacity(), 0);
	array<swf::rt_string> assigned;
	assigned.push_back("held before");
	assigned = static_cast<array<swf::rt_string>&&>(moved);
	EXPECT_EQ(assigned.data(), storage);
	EXPECT_STREQ(assigned[0].c_str(), "a text longer than the inline room, number 0");
	EXPECT_EQ(moved.data(), nullptr);
	a.push_back("the source is usable again");
	EXPECT_EQ(a.size(), 1);

	// User storage cannot move: its elements are copied into storage of the new array's own.
	int storage_of_user[3] = {4, 5, 6};
	array<int> user(storage_of_user, 3, 3);
	array<int> from_user(static_cast<array<int>&&>(user));
	EXPECT_NE(from_user.data(), storage_of_user);
	ASSERT_EQ(from_user.size(), 3);
	EXPECT_EQ(from_user[2], 6);
	EXPECT_EQ(user.data(), storage_of_user);
}

TEST(Array, UserStorageIsNeverReallocatedOrFreed)
{
	int storage[4] = {};
	{
		array<int> a(storage, 4);
		a.reserve(100);
		EXPECT_EQ(a.capacity(), 4);
		for (int i = 0; i < 4; ++i)
			a.push_back(i + 1);
		EXPECT_EQ(a.data(), storage);
		a.push_back(5); // refused: it would write past the storage
		EXPECT_EQ(a.size(), 4);
		a.release_buffer();
		EXPECT_EQ(a.data(), storage);
	}
	EXPECT_EQ(storage[3], 4);
}

TEST(Array, UserStorageAlreadyFilledIsHeldAsItIs)
{
	int storage[3] = {7, 8, 9};
	{
		array<int> a(storage, 3, 3);
		ASSERT_EQ(a.size(), 3);
		EXPECT_EQ(a[0], 7);
		EXPECT_EQ(a[2], 9);
		a.push_back(10); // refused: the storage is full
		EXPECT_EQ(a.size(), 3);
	}
	EXPECT_EQ(storage[0], 7); // neither cleared nor freed
	array<int> clamped(storage, 2, 5);
	EXPECT_EQ(clamped.size(), 2);
}

TEST(Array, AppendCopiesRunsAfterTheElementsHeld)
{
	array<swf::rt_string> a;
	a.push_back("first");
	const swf::rt_string run[3] = {"a text too long to be held inline", "b", "c"};
	a.append(run, 3);
	a.append(run, 0);
	a.append(run, -2);
	ASSERT_EQ(a.size(), 4);
	EXPECT_STREQ(a[0].c_str(), "first");
	EXPECT_STREQ(a[1].c_str(), "a text too long to be held inline");
	EXPECT_STREQ(a[3].c_str(), "c");
	EXPECT_STREQ(run[1].c_str(), "b"); // copied, not taken

	// A run longer than the spare room of user storage is refused whole.
	char storage[6] = {};
	array<char> text(storage, 6);
	text.append("abcd", 4);
	text.append("efg", 3);
	EXPECT_EQ(text.size(), 4);
	text.append("ef", 2);
	EXPECT_EQ(std::string(storage, 6), "abcdef");
}

TEST(Array, RoomMadeOnceHoldsThatManyElementsWithoutMoving)
{
	array<swf::rt_string> a;
	a.push_back("first");
	ASSERT_TRUE(a.make_room(5));
	const swf::rt_string* storage = a.data();
	for (int i = 0; i < 5; ++i)
		a.emplace_in_room(swf::string_printf("in room %d", i));
	EXPECT_EQ(a.data(), storage) << "the room was made before the elements came";
	ASSERT_EQ(a.size(), 6);
	EXPECT_STREQ(a[0].c_str(), "first");
	EXPECT_STREQ(a[5].c_str(), "in room 4");
	EXPECT_TRUE(a.make_room(0));
}

TEST(Array, RoomPastTheUsersStorageIsRefused)
{
	int storage[3] = {};
	array<int> a(storage, 3);
	a.push_back(1);
	EXPECT_TRUE(a.make_room(2));
	EXPECT_FALSE(a.make_room(3));
	EXPECT_EQ(a.size(), 1);
	EXPECT_EQ(a.data(), storage);
}

// A count whose bytes pass 4 GB is refused before any allocation: the elements stay and nothing is written
// past the storage (before, resize went on to build the elements in storage it never got).
TEST(Array, GrowthPastFourGigabytesIsRefusedAndTheElementsStay)
{
	array<double> a;
	a.push_back(2.5);
	const int capacity = a.capacity();
	EXPECT_FALSE(a.reserve(600 * 1000 * 1000));
	a.resize(600 * 1000 * 1000);
	EXPECT_FALSE(a.make_room(600 * 1000 * 1000));
	EXPECT_EQ(a.size(), 1);
	EXPECT_EQ(a.capacity(), capacity);
	EXPECT_EQ(a[0], 2.5);
}

// A count past 1.4 billion: half as much again is more than an int counts. The growth stops at the largest
// count, which these elements' bytes cannot reach, so nothing is allocated and the element stays.
TEST(Array, GrowthByHalfAgainPastWhatAnIntCountsIsRefusedAndTheElementsStay)
{
	array<int> a;
	a.push_back(3);
	const int capacity = a.capacity();
	a.resize(1500 * 1000 * 1000);
	EXPECT_EQ(a.size(), 1);
	EXPECT_EQ(a.capacity(), capacity);
	EXPECT_EQ(a[0], 3);
	a.push_back(4);
	EXPECT_EQ(a.size(), 2);
}

#ifndef __SANITIZE_ADDRESS__
// The same count of bytes: 1.5 GB could be held in principle, so the array asks for it, and where the memory
// cannot back it the request fails as any allocation does, with the bytes kept.
TEST(Array, AByteArrayGrownPastWhatAnIntCountsFailsAsTheAllocationAndKeepsItsBytes)
{
	address_space_limit::fresh_child fresh;
	EXPECT_EXIT(
	    {
		    swf::register_log_callback([](bool, const char* text) { std::fputs(text, stderr); });
		    array<unsigned char> bytes;
		    bytes.push_back(9);
		    address_space_limit::cap_at_current_plus(64u << 20);
		    bytes.resize(1500 * 1000 * 1000);
		    const bool kept = bytes.size() == 1 && bytes[0] == 9;
		    bytes.push_back(10);
		    exit(kept && bytes.size() == 2 && bytes[1] == 10 ? 0 : 1);
	    },
	    ::testing::ExitedWithCode(0), "array: out of memory for 2147483647 elements");
}

// Growth the memory cannot hold (a hostile count the machine cannot back) is refused with a log line,
// and what the array or buffer held stays readable: before, the failed allocation freed the old block
// and left a null buffer behind its capacity.
TEST(Array, GrowthTheMemoryCannotHoldIsRefusedAndTheElementsStay)
{
	address_space_limit::fresh_child fresh;
	EXPECT_EXIT(
	    {
		    array<swf::rt_string> names;
		    for (int i = 0; i < 100; ++i)
			    names.push_back(swf::rt_string(("name " + std::to_string(i)).c_str()));
		    array<int> numbers;
		    numbers.resize(1000);
		    numbers[999] = 7;
		    swf::membuf bytes("keep", 4);
		    address_space_limit::cap_at_current_plus(64u << 20);
		    const int huge = 400 * 1000 * 1000;
		    const int capacity = numbers.capacity();
		    bool kept = !numbers.reserve(huge) && !numbers.make_room(huge);
		    numbers.resize(huge);
		    kept = kept && numbers.size() == 1000 && numbers.capacity() == capacity && numbers[999] == 7;
		    for (int i = 0; kept && i < 100; ++i)
			    kept = names[i] == ("name " + std::to_string(i)).c_str();
		    kept = kept && !names.reserve(huge) && names.size() == 100 && names[99] == "name 99";
		    kept = kept && !bytes.resize(huge) && bytes.size() == 4 && std::memcmp(bytes.data(), "keep", 4) == 0;
		    // Still growable within the memory there is.
		    numbers.push_back(8);
		    exit(kept && numbers.size() == 1001 && numbers[1000] == 8 ? 0 : 1);
	    },
	    ::testing::ExitedWithCode(0), "");
}
#endif
