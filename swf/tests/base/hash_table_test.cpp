// The player's hash table: growth points, chain relinking, removal with tombstones, agreement with
// std::unordered_map; the name filter that turns absent names away before a lookup.
#include "base/hash.h"
#include "base/name_filter.h"

#include <gtest/gtest.h>

#include <cctype>

#include <random>
#include <string>
#include <thread>
#include <unordered_map>

using swf::hash;
using swf::rt_stringi;

namespace
{
//! Hashes an int key to itself, so tests choose natural slots directly.
struct identity_hash
{
	int operator()(const int& key) const { return key; }
};

//! Collides every key into one of four natural slots, to stress chains and churn.
struct four_slot_hash
{
	int operator()(const int& key) const { return key & 3; }
};
} // namespace

TEST(Hash, GrowsAtTheSeventhAndTwelfthEntries)
{
	hash<int, int> table;
	EXPECT_EQ(table.slot_count(), 0);
	table.add(0, 0);
	EXPECT_EQ(table.slot_count(), 8);
	for (int k = 1; k < 6; ++k)
		table.add(k, k);
	EXPECT_EQ(table.slot_count(), 8);
	table.add(6, 6); // seventh
	EXPECT_EQ(table.slot_count(), 16);
	for (int k = 7; k < 11; ++k)
		table.add(k, k);
	EXPECT_EQ(table.slot_count(), 16);
	table.add(11, 11); // twelfth
	EXPECT_EQ(table.slot_count(), 32);
	for (int k = 0; k < 12; ++k)
	{
		int value = -1;
		EXPECT_TRUE(table.get(k, &value));
		EXPECT_EQ(value, k);
	}
}

TEST(Hash, SetRawCapacityRoundsToAPowerOfTwoOfAtLeastEight)
{
	hash<int, int> table;
	table.set_raw_capacity(3);
	EXPECT_EQ(table.slot_count(), 8);
	table.set_raw_capacity(9);
	EXPECT_EQ(table.slot_count(), 16);
	table.add(1, 1);
	table.set_raw_capacity(0);
	EXPECT_EQ(table.slot_count(), 0);
	EXPECT_EQ(table.size(), 0);
}

TEST(Hash, KeyHashingToMinusOneIsStoredAndFound)
{
	struct minus_one_hash
	{
		int operator()(const int&) const { return -1; }
	};
	hash<int, int, minus_one_hash> table;
	table.add(7, 70);
	table.add(8, 80);
	EXPECT_EQ(table.find(7)->m_hash_value, -32769);
	int value = 0;
	EXPECT_TRUE(table.get(8, &value));
	EXPECT_EQ(value, 80);
	EXPECT_TRUE(table.erase(7));
	EXPECT_FALSE(table.get(7, nullptr));
	EXPECT_TRUE(table.get(8, nullptr));
}

TEST(Hash, KeyWhoseNaturalSlotHoldsAnotherChainIsAbsentAtOnce)
{
	hash<int, int, identity_hash> table;
	table.add(1, 10);
	table.add(9, 90); // the newer key heads the chain of slot 1, the older moves to slot 2
	EXPECT_EQ(table.find_index(9), 1);
	EXPECT_EQ(table.find_index(1), 2);
	EXPECT_EQ(table.find_index(2), -1);
	// A key of slot 2 moves the intruder out and relinks its chain.
	table.add(2, 20);
	EXPECT_EQ(table.find_index(2), 2);
	EXPECT_EQ(table.find(9)->second, 90);
	EXPECT_EQ(table.find(1)->second, 10);
}

TEST(Hash, RemovedChainHeadKeepsItsSuccessorsAndIsReused)
{
	hash<int, int, identity_hash> table;
	table.add(1, 10);
	table.add(9, 90);
	table.add(17, 170); // three keys of slot 1, the newest heads the chain
	EXPECT_EQ(table.find_index(17), 1);
	EXPECT_TRUE(table.erase(17));
	EXPECT_EQ(table.removed_count(), 1);
	EXPECT_EQ(table.find(9)->second, 90);
	EXPECT_EQ(table.find(1)->second, 10);
	table.add(25, 250);
	EXPECT_EQ(table.find_index(25), 1);
	EXPECT_EQ(table.removed_count(), 0);
	EXPECT_EQ(table.size(), 3);
}

TEST(Hash, TombstoneStaysAfterItsLastSuccessorGoes)
{
	hash<int, int, identity_hash> table;
	table.add(1, 10);
	table.add(9, 90); // head 9 in slot 1, 1 moved out
	EXPECT_TRUE(table.erase(9));
	EXPECT_EQ(table.removed_count(), 1);
	EXPECT_TRUE(table.erase(1));
	EXPECT_EQ(table.removed_count(), 1) << "only a rebuild drops tombstones";
	EXPECT_EQ(table.size(), 0);
	EXPECT_EQ(table.begin(), table.end());
	EXPECT_EQ(table.find_index(9), -1);
	table.add(17, 170);
	EXPECT_EQ(table.find_index(17), 1) << "the tombstone's slot is reused";
	EXPECT_EQ(table.removed_count(), 0);
}

TEST(Hash, AddStillFindsAnEmptySlotWhenTombstonesFillTheRest)
{
	hash<int, int, identity_hash> table;
	// Leave lone tombstones in slots 0 to 2: each slot's head is removed while a successor still
	// hangs on it, then the successor goes too.
	for (int slot = 0; slot < 3; ++slot)
	{
		table.add(slot, 0);
		table.add(slot + 8, 0);
		table.erase(slot + 8);
		table.erase(slot);
	}
	for (int key = 3; key < 8; ++key)
		table.add(key, key);
	EXPECT_EQ(table.size(), 5);
	// Slot 3 is taken and no slot was empty: counting tombstones makes room before the probe.
	table.add(11, 11);
	EXPECT_EQ(table.size(), 6);
	EXPECT_EQ(table.removed_count(), 0);
	for (int key : {3, 4, 5, 6, 7, 11})
		EXPECT_TRUE(table.get(key, nullptr)) << key;
}

TEST(Hash, DuplicateAddsFindTheNewestAndSetReplaces)
{
	hash<int, int> table;
	table.add(5, 1);
	table.add(5, 2);
	EXPECT_EQ(table.size(), 2);
	EXPECT_EQ(table.find(5)->second, 2);
	table.set(6, 60);
	table.set(6, 61);
	EXPECT_EQ(table.size(), 3);
	EXPECT_EQ(table.find(6)->second, 61);
}

TEST(Hash, CaseFreeStringKeys)
{
	hash<rt_stringi, int, swf::stringi_hash_functor> table;
	table.add("Play", 1);
	table.add("gotoAndStop", 2);
	EXPECT_EQ(table.find("PLAY")->second, 1);
	EXPECT_EQ(table.find("gotoandstop")->second, 2);
	EXPECT_EQ(table.find("stop"), table.end());

	swf::string_hash<int> with_case;
	with_case.add("Play", 1);
	EXPECT_TRUE(with_case.get("Play", nullptr));
	EXPECT_FALSE(with_case.get("play", nullptr));
}

TEST(Hash, CopiesAndIterationVisitEveryLiveEntry)
{
	hash<int, std::string> table;
	for (int k = 0; k < 50; ++k)
		table.add(k, std::to_string(k));
	for (int k = 0; k < 50; k += 2)
		table.erase(k);
	const hash<int, std::string> copy(table);
	int visited = 0;
	for (const auto& e : copy)
	{
		EXPECT_EQ(e.second, std::to_string(e.first));
		EXPECT_EQ(e.first % 2, 1);
		++visited;
	}
	EXPECT_EQ(visited, 25);
	EXPECT_EQ(copy.size(), 25);
}

//! Random add, remove and find against std::unordered_map. Keys collide into four chains (or spread
//! with the real hash), so removals leave tombstones; before tombstones were counted, this churn could
//! fill every slot and make add probe forever.
template <class H>
void check_against_model(unsigned seed, int key_range, int steps)
{
	hash<int, int, H> table;
	std::unordered_map<int, int> model;
	std::mt19937 random(seed);
	for (int step = 0; step < steps; ++step)
	{
		const int key = int(random() % unsigned(key_range));
		switch (random() % 4)
		{
		case 0:
		case 1:
			table.set(key, step);
			model[key] = step;
			break;
		case 2:
			EXPECT_EQ(table.erase(key), model.erase(key) == 1);
			break;
		default:
		{
			int value = -1;
			const auto it = model.find(key);
			ASSERT_EQ(table.get(key, &value), it != model.end()) << "step " << step;
			if (it != model.end())
			{
				ASSERT_EQ(value, it->second);
			}
		}
		}
		ASSERT_EQ(table.size(), int(model.size()));
		ASSERT_LE((table.size() + table.removed_count()) * 3, table.slot_count() * 2 + 3);
	}
	for (const auto& e : table)
		EXPECT_EQ(model.at(e.first), e.second);
}

TEST(Hash, LongRandomSequenceAgreesWithTheStandardMap)
{
	check_against_model<swf::fixed_size_hash<int> >(1, 300, 200000);
	check_against_model<swf::fixed_size_hash<int> >(2, 12, 100000);
}

TEST(Hash, ChurnOnFewChainsAgreesWithTheStandardMapAndEnds)
{
	check_against_model<four_slot_hash>(3, 40, 100000);
	check_against_model<identity_hash>(4, 64, 100000);
}

TEST(Hash, ResizeMakesRoomWithoutGrowingOnTheWay)
{
	hash<int, int> table;
	table.resize(100);
	const int slots = table.slot_count();
	EXPECT_EQ(slots, 256);
	for (int k = 0; k < 100; ++k)
		table.add(k, k);
	EXPECT_EQ(table.slot_count(), slots);
}

TEST(Hash, ShapeStampChangesWithEveryAddRemoveAndMoveButNotWithAValueSet)
{
	hash<int, int> table;
	EXPECT_EQ(table.shape_stamp(), 0u) << "no table";
	table.add(1, 10);
	const uint64_t first = table.shape_stamp();
	EXPECT_NE(first, 0u);
	table.set(1, 11);
	*table.get_value_pointer(1) = 12;
	EXPECT_EQ(table.shape_stamp(), first) << "values changed in place leave every slot where it was";

	table.add(2, 20);
	const uint64_t added = table.shape_stamp();
	EXPECT_NE(added, first);
	table.erase(2);
	EXPECT_NE(table.shape_stamp(), added);
	EXPECT_FALSE(table.erase(2));
	const uint64_t erased = table.shape_stamp();
	EXPECT_EQ(table.shape_stamp(), erased) << "a failed erase moves nothing";

	table.set_raw_capacity(64);
	EXPECT_NE(table.shape_stamp(), erased) << "a rebuild moves every entry";
	EXPECT_NE(table.shape_stamp(), 0u) << "a table with entries never shares the stamp of no table";
	const hash<int, int> copy = table;
	EXPECT_NE(copy.shape_stamp(), 0u);
	EXPECT_NE(copy.shape_stamp(), table.shape_stamp()) << "a copy's slots are its own";

	// A table made after another one was freed never takes a stamp the first one had.
	const uint64_t last = table.shape_stamp();
	table.clear();
	EXPECT_EQ(table.shape_stamp(), 0u);
	hash<int, int> fresh;
	fresh.add(1, 10);
	EXPECT_GT(fresh.shape_stamp(), last);
}

TEST(Hash, TablesChangedOnDifferentThreadsNeverShareAStamp)
{
	// Two fresh threads making the same changes: counted alike, they would hand out the same stamps.
	const auto first_stamp_of_a_new_thread = [] {
		uint64_t stamp = 0;
		std::thread([&stamp] {
			hash<int, int> table;
			table.add(1, 10);
			stamp = table.shape_stamp();
		}).join();
		return stamp;
	};
	const uint64_t one = first_stamp_of_a_new_thread();
	const uint64_t other = first_stamp_of_a_new_thread();
	EXPECT_NE(one, other);
	hash<int, int> here;
	here.add(1, 10);
	EXPECT_NE(here.shape_stamp(), one);
	EXPECT_NE(here.shape_stamp(), other);
}

TEST(NameFilter, KeepsEveryAddedNameInAnyCaseAndTurnsMostOthersAway)
{
	const char* const added[] = {"_x", "_y", "_alpha", "_visible", "_name", "_parent", "text", "htmlText",
	                             "this", "_root", ".", "..", "_global", "enabled", "toString", "valueOf"};
	swf::name_filter filter;
	for (const char* name : added)
		filter.add(name);
	for (const char* name : added)
	{
		std::string upper(name);
		for (char& c : upper)
			c = char(std::toupper(static_cast<unsigned char>(c)));
		EXPECT_TRUE(filter.may_hold(name)) << name;
		EXPECT_TRUE(filter.may_hold(upper.c_str())) << upper;
	}
	// 16 names set at most 32 of 256 bits, two per name: nearly all other names must be turned away.
	int passed = 0;
	const int others = 2000;
	for (int i = 0; i < others; ++i)
		passed += filter.may_hold(("v" + std::to_string(i)).c_str()) ? 1 : 0;
	EXPECT_LT(passed, others / 40) << passed;
	filter.clear();
	EXPECT_FALSE(filter.may_hold("_x"));
}
