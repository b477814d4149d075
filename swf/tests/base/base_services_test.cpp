// The player's lowest layer: allocation hooks, log hook, random generator, clock and plug-in table.
#include "base/log.h"
#include "base/rt_loadlib.h"
#include "base/rt_random.h"
#include "base/rt_timer.h"
#include "base/swf_alloc.h"
#include "python_oracle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Tests the base services against fixed results or a second implementation. Logged messages pass
// through a hook into this one shared vector, which a scoped guard empties before it installs the
// hook. The random tests run the same steps in python and compare the numbers one by one. The log
// hook, the time zone and the loader table belong to the whole process, so a change made to them
// in one test can reach the next.
std::vector<std::pair<bool, std::string> > s_logged;

// The hook is a plain function without state, so it records into the shared vector. The text is
// copied into a std::string, and the record does not depend on the caller's buffer.
void record_log(bool is_error, const char* text)
{
	s_logged.emplace_back(is_error, text);
}

// Clears before it registers, so messages of earlier tests do not count. The destructor runs even
// when a failed ASSERT leaves the test early, and it installs the standard logger, not whichever
// hook was there before.
struct log_capture
{
	log_capture()
	{
		s_logged.clear();
		swf::register_log_callback(record_log);
	}
	~log_capture() { swf::register_log_callback(swf::standard_logger); }
};
} // namespace

TEST(SwfAlloc, ReallocKeepsTheSmallerOfTheTwoSizes)
{
	char* block = static_cast<char*>(SwfAlloc(16, swf::MEMHINT_NONE));
	std::memcpy(block, "0123456789abcdef", 16);
	// The new size comes before the old one: 8 bytes are asked for and 16 were held.
	block = static_cast<char*>(SwfRealloc(block, 8, 16, swf::MEMHINT_NONE));
	// The block has no terminating zero, so the length is given.
	EXPECT_EQ(std::string(block, 8), "01234567");
	block = static_cast<char*>(SwfRealloc(block, 16, 8, swf::MEMHINT_NONE, __FILE__, __LINE__));
	// After growing back to 16 only the first 8 bytes have known contents, so no more are
	// compared.
	EXPECT_EQ(std::string(block, 8), "01234567");
	SwfFree(block);
	// A null block with an old size of 0 makes this a first allocation, freed like the others.
	void* fresh = SwfRealloc(nullptr, 4, 0, swf::MEMHINT_NONE);
	EXPECT_NE(fresh, nullptr);
	SwfFree(fresh);
	EXPECT_TRUE(swf::rt_types_validate());
}

TEST(Log, FormatsIntoTheHookAndCutsAt499Bytes)
{
	log_capture capture;
	swf::log_error("error: %s %d\n", "bad tag", 7);
	// Of 700 characters 499 arrive, still as a single record; the rest is dropped.
	swf::log_msg("%s", std::string(700, 'z').c_str());
	ASSERT_EQ(s_logged.size(), 2u);
	EXPECT_TRUE(s_logged[0].first);
	EXPECT_EQ(s_logged[0].second, "error: bad tag 7\n");
	EXPECT_FALSE(s_logged[1].first);
	EXPECT_EQ(s_logged[1].second.size(), 499u);

	// With no hook the message goes nowhere and the count stays at 2. The guard installs the
	// standard logger again at the end.
	swf::register_log_callback(nullptr);
	swf::log_error("dropped");
	EXPECT_EQ(s_logged.size(), 2u);
}

TEST(RtRandom, DefaultSequenceMatchesAnIndependentModel)
{
	// The generator step, written again in python from its description.
	const std::string output = swf_test::run_python(
	    "Q = [0x0ECE59F5, 0x7BE3FAAD, 0x927D4636, 0x6DC8F60B, 0x123C5E6F, 0xA7CFA077, 0x2BEC5B77, 0xB0DF8DF6]\n"
	    "c, i, M = 362436, 7, 0xFFFFFFFF\n"
	    "for _ in range(20):\n"
	    "    i = (i + 1) & 7\n"
	    "    t = Q[i] * 716514398 + c\n"
	    "    c = t >> 32\n"
	    "    x = (t + c) & M\n"
	    "    if x < c:\n"
	    "        x, c = (x + 1) & M, c + 1\n"
	    "    Q[i] = (0xFFFFFFFE - x) & M\n"
	    "    print(Q[i])\n");
	// Empty output would give the loop below no passes, and the test would succeed without
	// comparing a number.
	ASSERT_FALSE(output.empty()) << "python3 did not run";
	std::istringstream values(output);
	swf::rt_random::generator generator;
	for (uint64_t expected; values >> expected;)
		EXPECT_EQ(generator.next_random(), expected);
}

TEST(RtRandom, SeedZeroActsAsTwelveThousandThreeHundredFortyFive)
{
	swf::rt_random::generator a;
	swf::rt_random::generator b;
	a.seed_random(0);
	b.seed_random(12345);
	// Each step uses one of the eight state words in turn, so fifty steps pass over all of them
	// six times and a seed difference in one would show.
	for (int k = 0; k < 50; ++k)
		EXPECT_EQ(a.next_random(), b.next_random());
	swf::rt_random::generator c;
	c.seed_random(1);
	EXPECT_NE(a.next_random(), c.next_random());
}

TEST(RtRandom, SeededSequencesAndUnitFloatsMatchAnIndependentModel)
{
	// Seeding and the unit float, written again in python from their description. The seeds 40201695 and
	// 20903341 were searched out so that the first step after seeding has its top 24 bits all ones, and a
	// value below 256: the ends of the unit range, which must come out as exactly 1.0 and 0.0.
	const unsigned seeds[] = {1, 2024, 0xFFFFFFFFu, 40201695, 20903341};
	// The script repeats the seeds in the order of the array and prints twelve lines for each. The
	// loops below must read them in that same order.
	const std::string output = swf_test::run_python(
	    "M = 0xFFFFFFFF\n"
	    "for seed in (1, 2024, 0xFFFFFFFF, 40201695, 20903341):\n"
	    "    Q = []\n"
	    "    for k in range(8):\n"
	    "        seed ^= (seed << 13) & M\n"
	    "        seed ^= seed >> 17\n"
	    "        seed ^= (seed << 5) & M\n"
	    "        Q.append(seed)\n"
	    "    c, i = 362436, 7\n"
	    "    for _ in range(12):\n"
	    "        i = (i + 1) & 7\n"
	    "        t = Q[i] * 716514398 + c\n"
	    "        c = t >> 32\n"
	    "        x = (t + c) & M\n"
	    "        if x < c:\n"
	    "            x, c = (x + 1) & M, c + 1\n"
	    "        Q[i] = (0xFFFFFFFE - x) & M\n"
	    "        print(Q[i], repr((Q[i] >> 8) / 16777215.0))\n");
	ASSERT_FALSE(output.empty()) << "python3 did not run";
	std::istringstream values(output);
	for (const unsigned seed : seeds)
	{
		swf::rt_random::generator steps;
		// A second generator with the same seed is needed because each call advances the state; a
		// single one could not give both the integer and the float of one step.
		swf::rt_random::generator floats;
		steps.seed_random(seed);
		floats.seed_random(seed);
		for (int k = 0; k < 12; ++k)
		{
			uint64_t expected_value = 0;
			double expected_unit = 0;
			ASSERT_TRUE(values >> expected_value >> expected_unit);
			EXPECT_EQ(steps.next_random(), expected_value) << seed << " step " << k;
			const float unit = floats.get_unit_float();
			// Neighbouring floats just below 1 lie about 6e-8 apart, so the double from python can
			// only be matched within a small tolerance.
			EXPECT_NEAR(unit, expected_unit, 1e-7) << seed << " step " << k;
			if (expected_unit == 1.0 || expected_unit == 0.0)
			{
				EXPECT_EQ(unit, float(expected_unit)) << seed;
			}
		}
	}
}

TEST(RtRandom, UnitFloatsStayWithinZeroAndOne)
{
	swf::rt_random::generator generator;
	for (int k = 0; k < 10000; ++k)
	{
		const float f = generator.get_unit_float();
		ASSERT_GE(f, 0.0f);
		// The upper bound is inclusive, so code that scales the result to an index must expect 1.0
		// itself.
		ASSERT_LE(f, 1.0f);
	}
}

TEST(RtTimer, TicksMeasureDurationsAndCalendarFieldsAreLocalTime)
{
	const uint64_t before = swf::rt_timer::get_ticks();
	swf::rt_timer::sleep(50);
	const uint64_t elapsed = swf::rt_timer::get_ticks() - before;
	// The lower limit leaves 5 ms for clock granularity. The upper one allows for a busy machine
	// but would catch ticks counted in microseconds, about 50000 here.
	EXPECT_GE(elapsed, 45u);
	EXPECT_LT(elapsed, 5000u);

	setenv("TZ", "UTC", 1);
	// Makes the C library read the changed zone, on which the local fields below depend.
	tzset();
	const uint64_t t = 1000000000; // 2001-09-09 01:46:40 UTC, a Sunday
	EXPECT_EQ(swf::rt_timer::get_fullyear(t), 2001);
	// The short year counts from 1900, so 2001 is 101.
	EXPECT_EQ(swf::rt_timer::get_year(t) + 1900, swf::rt_timer::get_fullyear(t));
	// Months count from zero, which makes September 8, while the day of the month counts from one.
	EXPECT_EQ(swf::rt_timer::get_month(t), 8);
	EXPECT_EQ(swf::rt_timer::get_date(t), 9);
	EXPECT_EQ(swf::rt_timer::get_day(t), 0);
	EXPECT_EQ(swf::rt_timer::get_hours(t), 1);
	EXPECT_EQ(swf::rt_timer::get_minutes(t), 46);
	EXPECT_EQ(swf::rt_timer::get_seconds(t), 40);
	// Seconds become milliseconds, and the result needs more than 32 bits.
	EXPECT_EQ(swf::rt_timer::get_time(t), 1000000000000u);
	// Only the low 32 bits of a time value count.
	EXPECT_EQ(swf::rt_timer::get_fullyear(t + (uint64_t(1) << 32)), 2001);
	EXPECT_DOUBLE_EQ(swf::rt_timer::ticks_to_seconds(1500), 1.5);
	EXPECT_EQ(swf::rt_timer::get_profile_ticks(), 0u);
}

TEST(RtLoadlib, ALoaderSaysOnceThatItLoadsNothingAndTheTableOwnsItByName)
{
	// Capture starts before the loader is made, since its constructor prints the message.
	testing::internal::CaptureStdout();
	swf::rt_loadlib* lib = new swf::rt_loadlib("extras");
	EXPECT_EQ(lib->get_function("swf_module_init"), nullptr);
	EXPECT_EQ(lib->get_function("swf_module_init"), nullptr);
	// Said when the loader is made, not again on each function asked of it.
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "can't load shared library 'libextras.so'\n");

	swf::string_hash<swf::rt_loadlib*>* libs = swf::get_shared_libs();
	// From here the table owns the loader, so the test does not delete it.
	libs->add("extras", lib);
	swf::rt_loadlib* found = nullptr;
	EXPECT_TRUE(swf::get_shared_libs()->get("extras", &found));
	EXPECT_EQ(found, lib);
	EXPECT_FALSE(libs->get("Extras", &found)) << "names keep their case";
	// The table deletes its loaders (the sanitizer build sees a leak otherwise) and starts empty again.
	swf::clear_shared_libs();
	// Both lib and found now point to a deleted loader and must not be used.
	EXPECT_EQ(swf::get_shared_libs()->size(), 0);
	// Clearing a table that is already empty must work as well.
	swf::clear_shared_libs();
}
