// The shared player context: the live players it lists, in creation order, and either one outliving the
// other.
#include "player/player.h"
#include "player/player_context.h"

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
