// zaz::core::array: capacity growth, element lifetimes, assignment, erase, lazy sort and binary search.
#include "zazArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using zaz::s32;
using zaz::u32;
using zaz::core::array;

namespace
{
// An element that counts how many of its kind are alive, to show construction and destruction.
struct Tracked
{
	// Shared by all instances: each constructor adds one and the destructor takes one away, while
	// assignment leaves the count alone because no lifetime begins or ends.
	static int alive;
	int value;

	// The default value lets set_used() construct elements without an argument.
	Tracked(int v = 0) : value(v) { ++alive; }
	Tracked(const Tracked& o) : value(o.value) { ++alive; }
	Tracked& operator=(const Tracked& o) = default;
	~Tracked() { --alive; }
	bool operator<(const Tracked& o) const { return value < o.value; }
	bool operator==(const Tracked& o) const { return value == o.value; }
};
int Tracked::alive = 0;

class ArrayTest : public ::testing::Test
{
protected:
	void SetUp() override { Tracked::alive = 0; }
	// Runs after the test body, when its local arrays are gone. A positive count means a leak, a
	// negative one a double destruction.
	void TearDown() override { EXPECT_EQ(Tracked::alive, 0) << "an element leaked or was destroyed twice"; }
};

array<int> filled(std::initializer_list<int> values)
{
	array<int> a;
	for (int v : values)
		a.push_back(v);
	return a;
}

std::vector<int> contents(const array<int>& a)
{
	return std::vector<int>(a.const_pointer(), a.const_pointer() + a.size());
}
} // namespace

TEST_F(ArrayTest, PushBackGrowsToTwiceTheCountPlusOne)
{
	array<int> a;
	// A full array grows to 2 * size + 1, so capacity changes at pushes 1, 2, 4 and 8: 1, 3, 7,
	// 15.
	const u32 expectedAfter[] = {1, 3, 3, 7, 7, 7, 7, 15, 15};
	for (u32 i = 0; i < 9; ++i)
	{
		a.push_back(static_cast<int>(i));
		EXPECT_EQ(a.allocated_size(), expectedAfter[i]) << "after " << i + 1 << " elements";
	}
	EXPECT_EQ(contents(a), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ArrayTest, ChunkCountRoundsCapacitiesUp)
{
	array<int> a;
	a.set_alloc_chunk_count(8);
	a.push_back(1);
	// One element is needed, rounded up to a chunk of 8.
	EXPECT_EQ(a.allocated_size(), 8u);
	for (int i = 0; i < 8; ++i)
		a.push_back(i);
	EXPECT_EQ(a.allocated_size(), 24u); // 2 x 8 + 1 = 17, rounded to 24
	a.reallocate(30);
	// 30 rounded up to the next multiple of 8.
	EXPECT_EQ(a.allocated_size(), 32u);
}

TEST_F(ArrayTest, ReallocateKeepsTheHeadAndDestroysTheRest)
{
	array<Tracked> a;
	for (int i = 0; i < 5; ++i)
		a.push_back(Tracked(i));
	// Five pushes have already led to a capacity of 7.
	a.reallocate(7);
	const Tracked* storage = a.const_pointer();
	a.reallocate(7);
	EXPECT_EQ(a.const_pointer(), storage) << "reallocating to the same capacity must change nothing";

	// Shrinking below the size keeps elements 0 and 1 and must destroy the other three.
	a.reallocate(2);
	EXPECT_EQ(a.size(), 2u);
	EXPECT_EQ(a.allocated_size(), 2u);
	EXPECT_EQ(Tracked::alive, 2);
	EXPECT_EQ(a[1].value, 1);
}

TEST_F(ArrayTest, PushBackOfOwnElementSurvivesTheMove)
{
	array<Tracked> a;
	a.push_back(Tracked(41));
	a.push_back(Tracked(42));
	a.push_back(Tracked(43));
	ASSERT_EQ(a.size(), a.allocated_size()); // full: the next push moves the storage
	// The argument refers into the storage being replaced, so its value has to be taken before the
	// old block is released.
	a.push_back(a[0]);
	// Now there is room (4 of 7), and the elements shift in place. After the shift slot 3 holds
	// 43, so reading the argument too late would insert 43 instead of 41.
	a.insert(a[3], 0);
	ASSERT_EQ(a.size(), 5u);
	EXPECT_EQ(a[0].value, 41);
	EXPECT_EQ(a[4].value, 41);
}

TEST_F(ArrayTest, SelfAssignmentKeepsTheElements)
{
	array<Tracked> a;
	for (int i = 0; i < 4; ++i)
		a.push_back(Tracked(i));
	array<Tracked>& same = a;
	// An assignment that freed its own storage first would lose the source along with it.
	a = same;
	ASSERT_EQ(a.size(), 4u);
	EXPECT_EQ(a[3].value, 3);
	EXPECT_EQ(Tracked::alive, 4);
}

TEST_F(ArrayTest, AssignmentAndCopyAreDeep)
{
	array<Tracked> a;
	a.set_alloc_chunk_count(4);
	a.push_back(Tracked(1));
	a.push_back(Tracked(2));
	array<Tracked> b(a);
	array<Tracked> c;
	// Gives c an element that the assignment has to destroy; otherwise TearDown counts it as
	// leaked.
	c.push_back(Tracked(9));
	c = a;
	// Changed after both copies were made, so shared storage would show in b or c.
	a[0].value = 100;
	EXPECT_EQ(b[0].value, 1);
	EXPECT_EQ(c[0].value, 1);
	EXPECT_EQ(c.allocated_size(), a.allocated_size());
	EXPECT_TRUE(b == c);
	EXPECT_TRUE(b != a);
}

TEST_F(ArrayTest, StorageNotOwnedIsLeftAloneByTheDestructorButFreedByClear)
{
	array<int> a;
	a.push_back(1);
	// The destructor will no longer release this storage, which is why the test ends with an
	// explicit clear.
	a.set_free_when_destroyed(false);
	{
		array<int> b;
		b = a; // takes the flag too, so its destructor leaves its storage alone
		EXPECT_EQ(b.size(), 1u);
		b.clear(); // frees whatever the flag says
		EXPECT_EQ(b.pointer(), nullptr);
	}
	a.clear();
	EXPECT_EQ(a.allocated_size(), 0u);
	EXPECT_TRUE(a.empty());
}

TEST_F(ArrayTest, SetUsedGrowsToExactlyTheCountAsked)
{
	array<int> a;
	a.set_used(10);
	EXPECT_EQ(a.size(), 10u);
	// The capacity is the requested count itself, without the doubling of push_back.
	EXPECT_EQ(a.allocated_size(), 10u);
}

TEST_F(ArrayTest, SetUsedConstructsAndDestroysElementsThatHaveLifetimes)
{
	array<Tracked> a;
	a.set_used(6);
	EXPECT_EQ(Tracked::alive, 6);
	a[5].value = 5;
	// Shrinking destroys elements 2 to 5 at once instead of leaving them in the spare capacity.
	a.set_used(2);
	EXPECT_EQ(Tracked::alive, 2);
}

TEST_F(ArrayTest, EraseKeepsOrderAndCapacity)
{
	array<Tracked> a;
	for (int i = 0; i < 7; ++i)
		a.push_back(Tracked(i));
	const u32 capacity = a.allocated_size();
	// Leaves 0, 2, 3, 4, 5, 6; the positions in the next two calls refer to the array as already
	// shortened.
	a.erase(1);
	a.erase(2, 2);  // removes 3 and 4
	a.erase(3, 50); // removes only what is there: 6
	ASSERT_EQ(a.size(), 3u);
	EXPECT_EQ(a[0].value, 0);
	EXPECT_EQ(a[1].value, 2);
	EXPECT_EQ(a[2].value, 5);
	EXPECT_EQ(a.allocated_size(), capacity);
	EXPECT_EQ(Tracked::alive, 3);
}

TEST_F(ArrayTest, InsertAndPushFrontPlaceElements)
{
	array<int> a = filled({2, 4});
	a.push_front(1);
	a.insert(3, 2);
	// Position 4 equals the size here, so inserting there appends.
	a.insert(5, 4);
	EXPECT_EQ(contents(a), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ArrayTest, SortMatchesStdSortForRandomContents)
{
	// A fixed seed gives the same contents on every run.
	std::mt19937 random(7);
	for (int length : {0, 1, 2, 3, 10, 257, 1000})
	{
		array<int> a;
		std::vector<int> expected;
		for (int i = 0; i < length; ++i)
		{
			const int v = static_cast<int>(random() % 50); // many equal elements
			a.push_back(v);
			expected.push_back(v);
		}
		a.sort();
		std::sort(expected.begin(), expected.end());
		EXPECT_EQ(contents(a), expected) << "length " << length;
	}
}

TEST_F(ArrayTest, BinarySearchSortsLazilyAndFindsEveryElement)
{
	array<int> a = filled({9, 3, 7, 1, 5});
	for (int v : {1, 3, 5, 7, 9})
	{
		// The first search sorts the array, so the index returned refers to the sorted order, not
		// to the order of insertion.
		const s32 at = a.binary_search(v);
		ASSERT_GE(at, 0);
		EXPECT_EQ(a[static_cast<u32>(at)], v);
	}
	// Misses between two elements, above the largest and below the smallest.
	EXPECT_EQ(a.binary_search(4), -1);
	EXPECT_EQ(a.binary_search(10), -1);
	EXPECT_EQ(a.binary_search(0), -1);
	EXPECT_EQ(array<int>().binary_search(1), -1);
}

TEST_F(ArrayTest, OverwritingAnElementOfASortedArrayLeavesItMarkedSorted)
{
	array<int> a = filled({1, 2, 3, 4, 5});
	a.sort();
	// Writing through operator[] does not reset the sorted mark. The next sort() therefore does
	// nothing, 9 stays in front, and the binary search looks for it in the upper half and misses
	// it.
	a[0] = 9; // the array still counts as sorted
	a.sort();
	EXPECT_EQ(contents(a), (std::vector<int>{9, 2, 3, 4, 5}));
	EXPECT_EQ(a.binary_search(9), -1);
}

TEST_F(ArrayTest, LinearSearchesFindFirstAndLast)
{
	// The array is const: unlike binary_search, these searches neither sort nor change it, so the
	// indices refer to insertion order.
	const array<int> a = filled({4, 8, 4, 2});
	EXPECT_EQ(a.linear_search(4), 0);
	EXPECT_EQ(a.linear_reverse_search(4), 2);
	EXPECT_EQ(a.linear_search(3), -1);
	EXPECT_EQ(a.linear_reverse_search(3), -1);
}
