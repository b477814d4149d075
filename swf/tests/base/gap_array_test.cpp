// The gap array: the same contents as a plain array under any mix of insertions and removals, nothing kept
// alive by its free slots, and runs of neighbouring changes that move each entry at most once.
#include "base/gap_array.h"
#include "base/work_meter.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using swf::gap_array;

namespace
{
std::vector<int> contents(const gap_array<int>& a)
{
	std::vector<int> out;
	for (int i = 0; i < a.size(); ++i)
		out.push_back(a[i]);
	return out;
}

TEST(GapArray, MatchesAPlainArrayUnderRandomInsertionsAndRemovals)
{
	std::mt19937 random(7);
	gap_array<int> a;
	std::vector<int> expected;
	for (int step = 0; step < 20000; ++step)
	{
		const int size = int(expected.size());
		// Indexes one past either end are asked for too: they must change nothing.
		const int index = int(random() % unsigned(size + 3)) - 1;
		if (random() % 5 < 3)
		{
			a.insert(index, step);
			if (index >= 0 && index <= size)
				expected.insert(expected.begin() + index, step);
		}
		else
		{
			a.remove(index);
			if (index >= 0 && index < size)
				expected.erase(expected.begin() + index);
		}
		ASSERT_EQ(a.size(), int(expected.size())) << "step " << step;
	}
	EXPECT_EQ(contents(a), expected);
	ASSERT_FALSE(a.empty());
	EXPECT_EQ(a.back(), expected.back());
}

TEST(GapArray, InsertingAnEntryOfItsOwnAndRemovingReleaseEveryReference)
{
	auto value = std::make_shared<int>(5);
	{
		gap_array<std::shared_ptr<int> > a;
		for (int i = 0; i < 20; ++i)
			a.insert(0, value);
		a.insert(3, a[7]); // the value inserted lives in the array itself
		EXPECT_EQ(value.use_count(), 22);
		for (int i = 0; i < 21; ++i)
			a.remove(a.size() / 2);
		EXPECT_TRUE(a.empty());
		EXPECT_EQ(value.use_count(), 1) << "a free slot must not hold a removed entry";
	}
}

TEST(GapArray, RunsOfNeighbouringChangesMoveEachEntryAtMostOnce)
{
	const int n = 50000;
	const long long entry = sizeof(int);
	struct
	{
		const char* name;
		bool fill_at_front;
		bool empty_from_front;
	} const cases[] = {
		{"appended, emptied from the front", false, true},
		{"each put before all others, emptied from the back", true, false},
		{"appended, emptied from the back", false, false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		gap_array<int> a;
		swf::work_meter::take();
		for (int i = 0; i < n; ++i)
			a.insert(c.fill_at_front ? 0 : a.size(), i);
		// Growth by doubling copies fewer than 2 n entries in all.
		EXPECT_LE(swf::work_meter::take(), 2 * n * entry);
		EXPECT_EQ(a[0], c.fill_at_front ? n - 1 : 0);
		while (!a.empty())
			a.remove(c.empty_from_front ? 0 : a.size() - 1);
		EXPECT_LE(swf::work_meter::take(), n * entry);
	}
}
} // namespace
