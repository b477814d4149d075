// The shared player context: the live players it lists, in creation order, and either one outliving the
// other.
#include "player/player.h"
#include "player/player_context.h"
#include "base/rt_random.h"
#include "base/rt_timer.h"
#include "base/smart_ptr.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<swf::player*> players_of(const swf::player_context& context)
{
	std::vector<swf::player*> listed;
	for (int i = 0; i < context.get_players().size(); ++i)
		listed.push_back(context.get_players()[i]);
	return listed;
}
} // namespace

TEST(PlayerContext, ListsItsLivePlayersInCreationOrder)
{
	swf::smart_ptr<swf::player_context> context(new swf::player_context());
	swf::smart_ptr<swf::player> first(new swf::player(context.get_ptr()));
	swf::smart_ptr<swf::player> second(new swf::player(context.get_ptr()));
	swf::smart_ptr<swf::player> third(new swf::player(context.get_ptr()));
	swf::smart_ptr<swf::player> alone(new swf::player());
	EXPECT_EQ(players_of(*context), (std::vector<swf::player*>{first.get_ptr(), second.get_ptr(), third.get_ptr()}));
	EXPECT_EQ(second->get_context(), context.get_ptr());
	EXPECT_EQ(alone->get_context(), nullptr);

	second = nullptr;
	EXPECT_EQ(players_of(*context), (std::vector<swf::player*>{first.get_ptr(), third.get_ptr()}));
	first = nullptr;
	third = nullptr;
	EXPECT_TRUE(players_of(*context).empty());
}

TEST(PlayerContext, PlayerOutlivingItsContextForgetsIt)
{
	swf::smart_ptr<swf::player_context> context(new swf::player_context());
	swf::smart_ptr<swf::player> kept(new swf::player(context.get_ptr()));
	context = nullptr;
	EXPECT_EQ(kept->get_context(), nullptr);
	kept = nullptr; // leaves no list behind in freed memory (the sanitizer build checks)
}

// A new player steps the process-wide generator as many times as the low byte of the clock's seconds, so
// that runs started at different times draw different numbers.
TEST(PlayerContext, ANewPlayerStirsTheRandomGeneratorByTheClock)
{
	for (int attempt = 0; attempt < 5; ++attempt)
	{
		swf::rt_random::seed_random(7);
		const uint64_t before = swf::rt_timer::get_systime();
		swf::smart_ptr<swf::player> made = new swf::player();
		const uint64_t after = swf::rt_timer::get_systime();
		if (before != after)
			continue; // the second changed while the player was made: its count is unknown
		swf::rt_random::generator expected;
		expected.seed_random(7);
		for (uint64_t i = 0; i < (before & 0xFF); ++i)
			expected.next_random();
		EXPECT_EQ(swf::rt_random::next_random(), expected.next_random()) << "stirred " << (before & 0xFF) << " times";
		made->clear_heap();
		return;
	}
	FAIL() << "the clock's second kept changing";
}
