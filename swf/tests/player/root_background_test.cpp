// The root's background alpha: the fraction the host gives becomes the nearest byte, held to 0..255.
#include "player/player.h"
#include "player/root.h"

#include <gtest/gtest.h>

namespace
{
TEST(RootBackground, AlphaBecomesTheNearestByteHeldToOneByte)
{
	swf::smart_ptr<swf::player> owner = new swf::player();
	swf::smart_ptr<swf::root> r = new swf::root(owner.get_ptr(), static_cast<swf::movie_def_impl*>(nullptr));
	const struct
	{
		float alpha;
		int byte;
	} cases[] = {{0.5f, 128}, {0.2f, 51}, {100.4f / 255.0f, 100}, {100.6f / 255.0f, 101}, {1.0f, 255},
	             {0.0f, 0},   {2.0f, 255}, {-1.0f, 0}};
	for (const auto& c : cases)
	{
		r->set_background_alpha(c.alpha);
		EXPECT_FLOAT_EQ(r->get_background_alpha(), c.byte / 255.0f) << c.alpha;
	}
}
} // namespace
