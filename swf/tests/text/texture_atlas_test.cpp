// The atlas region allocator: best fit, subdivision order, eviction by age, bounds and reset.
#include "display/rect.h"
#include "text/texture_cache.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using swf::texture_cache;

//! Width and height in cells of every free region, in list order.
std::vector<std::pair<int, int>> free_list(const texture_cache& cache)
{
	std::vector<std::pair<int, int>> out;
	for (int i = 0; i < cache.get_available_regions().size(); ++i)
		out.push_back({cache.get_available_regions()[i]->m_width, cache.get_available_regions()[i]->m_height});
	return out;
}

texture_cache::key key_of(uint32_t n)
{
	texture_cache::key k;
	k.m_words[0] = n;
	return k;
}
} // namespace

TEST(TextureAtlas, SizesAreRaisedToWholeCells)
{
	const int cases[][3] = {{1, 8, 8}, {8, 8, 8}, {9, 16, 16}, {0, 8, 8}, {-5, 8, 8}, {1001, 1008, 1008}};
	for (const auto& c : cases)
	{
		int w = c[0], h = c[0];
		texture_cache::get_region_size_requirement(w, h);
		EXPECT_EQ(w, c[1]) << c[0];
		EXPECT_EQ(h, c[2]) << c[0];
	}
	text_test::installed_renderer r;
	texture_cache odd(1001, 0, 1, false);
	EXPECT_EQ(odd.get_bitmap_info()->get_width(), 1008);
	EXPECT_EQ(odd.get_bitmap_info()->get_height(), 8);
}

TEST(TextureAtlas, FirstRegionSplitsIntoRightStripThenLowerStrip)
{
	text_test::installed_renderer r;
	texture_cache cache(1024, 1024, 1, false);
	EXPECT_EQ(free_list(cache), (std::vector<std::pair<int, int>>{{128, 128}}));
	int w = 20, h = 10;
	texture_cache::get_region_size_requirement(w, h);
	texture_cache::region* got = cache.find_available_region(w, h);
	ASSERT_NE(got, nullptr);
	EXPECT_EQ(cache.cell_index(got), 0);
	EXPECT_EQ(got->m_width, 3);
	EXPECT_EQ(got->m_height, 2);
	EXPECT_EQ(free_list(cache), (std::vector<std::pair<int, int>>{{125, 2}, {128, 126}}));
	EXPECT_EQ(cache.cell_index(cache.get_available_regions()[0]), 3);
	EXPECT_EQ(cache.cell_index(cache.get_available_regions()[1]), 256);
}

TEST(TextureAtlas, BestFitPrefersNarrowerOrLowerRegions)
{
	text_test::installed_renderer r;
	struct fit_case
	{
		std::vector<std::pair<int, int>> free; // carved from a 64 x 64-cell atlas, in this order
		int want_w, want_h;
		std::pair<int, int> chosen;
	};
	const fit_case cases[] = {
		{{{4, 10}, {6, 3}, {5, 2}}, 2, 2, {5, 2}},
		{{{5, 5}, {4, 6}}, 4, 4, {4, 6}},
		{{{6, 3}, {6, 3}}, 2, 2, {6, 3}},
	};
	for (const fit_case& c : cases)
	{
		// Carve the regions out of a fresh atlas, use up the rest, then list the carved ones as the only
		// free regions, in the case's order.
		texture_cache fresh(512, 512, 1, false);
		std::vector<texture_cache::region*> regions;
		for (const auto& f : c.free)
			regions.push_back(fresh.find_available_region(f.first * 8, f.second * 8));
		while (fresh.find_available_region(8, 8) != nullptr)
		{
		}
		ASSERT_TRUE(fresh.get_available_regions().empty());
		for (texture_cache::region* region : regions)
			const_cast<swf::array<texture_cache::region*>&>(fresh.get_available_regions()).push_back(region);
		texture_cache::region* chosen = fresh.find_available_region(c.want_w * 8, c.want_h * 8);
		ASSERT_NE(chosen, nullptr);
		EXPECT_EQ(chosen->m_width, c.want_w);
		EXPECT_EQ(chosen->m_height, c.want_h);
		// The chosen region was split: its remainders are the last entries, sized from the chosen one.
		const auto remainders = free_list(fresh);
		ASSERT_GE(remainders.size(), 1u);
		const int right = c.chosen.first - c.want_w;
		const int below = c.chosen.second - c.want_h;
		std::vector<std::pair<int, int>> expected_tail;
		if (right > 0)
			expected_tail.push_back({right, c.want_h});
		if (below > 0)
			expected_tail.push_back({c.chosen.first, below});
		const std::vector<std::pair<int, int>> tail(remainders.end() - expected_tail.size(), remainders.end());
		EXPECT_EQ(tail, expected_tail);
		EXPECT_EQ(int(remainders.size()), int(c.free.size()) - 1 + int(expected_tail.size()));
	}
}

TEST(TextureAtlas, ExactFitMakesNoRemainderAndTooLargeGivesNull)
{
	text_test::installed_renderer r;
	texture_cache cache(64, 64, 1, false);
	EXPECT_EQ(cache.find_available_region(128, 8), nullptr);
	EXPECT_EQ(cache.find_used_region(128, 8), nullptr);
	texture_cache::region* whole = cache.find_available_region(64, 64);
	ASSERT_NE(whole, nullptr);
	EXPECT_TRUE(cache.get_available_regions().empty());
}

TEST(TextureAtlas, EvictionTakesTheOldestLargeEnoughRegionAndForgetsItsKey)
{
	text_test::installed_renderer r;
	texture_cache cache(64, 64, 1, false);
	texture_cache::region* old_small = cache.find_available_region(8, 8);
	texture_cache::region* old_large = cache.find_available_region(16, 16);
	texture_cache::region* new_exact = cache.find_available_region(8, 16);
	cache.use_region(old_small, key_of(1)); // oldest, but too narrow for 16 x 8
	cache.use_region(old_large, key_of(2));
	cache.use_region(new_exact, key_of(3));
	texture_cache::region* evicted = cache.find_used_region(8, 16);
	EXPECT_EQ(evicted, old_large); // older than the exact fit; split down to 1 x 2 cells
	EXPECT_EQ(evicted->m_width, 1);
	EXPECT_EQ(evicted->m_height, 2);
	EXPECT_EQ(cache.find_key(key_of(2)), nullptr);
	EXPECT_EQ(cache.find_key(key_of(3)), new_exact);
	EXPECT_TRUE(cache.verify_integrity());
}

TEST(TextureAtlas, RegionBoundsInPixels)
{
	text_test::installed_renderer r;
	texture_cache cache(1024, 1024, 1, false);
	// Cell 130 of a 128-cell-wide atlas: column 2, row 1.
	cache.find_available_region(1024, 8);
	cache.find_available_region(16, 24); // cell 128; leaves 126 x 3 cells at cell 130
	texture_cache::region* at_130 = cache.find_available_region(16, 24);
	ASSERT_EQ(cache.cell_index(at_130), 130);
	swf::rect b;
	cache.get_region_bounds(at_130, b);
	EXPECT_EQ(b.m_x_min, 16.0f);
	EXPECT_EQ(b.m_x_max, 32.0f);
	EXPECT_EQ(b.m_y_min, 8.0f);
	EXPECT_EQ(b.m_y_max, 32.0f);
}
