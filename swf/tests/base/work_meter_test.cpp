// The work meter counts the work of the thread that reads it: a movie loading on its own thread must not
// spend the budget of the scripts running meanwhile.
#include "base/work_meter.h"

#include <gtest/gtest.h>

#include <thread>

TEST(WorkMeter, WorkOnAnotherThreadIsNotChargedToThisOne)
{
	swf::work_meter::take();
	swf::work_meter::charge(100);
	long long seen_there = -1;
	std::thread loader([&seen_there] {
		swf::work_meter::charge(5000);
		seen_there = swf::work_meter::take();
	});
	loader.join();
	EXPECT_EQ(seen_there, 5000);
	EXPECT_EQ(swf::work_meter::take(), 100);
	EXPECT_EQ(swf::work_meter::pending(), 0);
}
