// The host cache: the three newest names per port are answered without a lookup.
#include "OvrinHostCache.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
//! A resolver that counts its lookups and answers a different address per name.
struct CountingResolver
{
	std::map<std::string, int> lookups;
	OvrinHostCache::Resolver function()
	{
		return [this](const std::string& name, uint16_t port, OvrinHostCache::Address& out) {
			++lookups[name];
			if (name == "unknown")
				return false;
			out.host = uint32_t(name.size());
			out.port = port;
			return true;
		};
	}
};
} // namespace

TEST(HostCache, OnlyTheThreeNewestNamesAreKept)
{
	OvrinHostCache cache;
	CountingResolver resolver;
	OvrinHostCache::Address address;
	for (const char* name : {"a", "bb", "ccc", "dddd", "a"})
		ASSERT_TRUE(cache.Find(name, 80, resolver.function(), address));
	EXPECT_EQ(resolver.lookups["a"], 2);
	ASSERT_TRUE(cache.Find("dddd", 80, resolver.function(), address));
	EXPECT_EQ(resolver.lookups["dddd"], 1);
	EXPECT_EQ(address.host, 4u);
	EXPECT_EQ(cache.Count(), 3);
}

TEST(HostCache, PortIsPartOfTheKey)
{
	OvrinHostCache cache;
	CountingResolver resolver;
	OvrinHostCache::Address address;
	ASSERT_TRUE(cache.Find("a", 80, resolver.function(), address));
	ASSERT_TRUE(cache.Find("a", 8080, resolver.function(), address));
	EXPECT_EQ(address.port, 8080);
	EXPECT_EQ(resolver.lookups["a"], 2);
}

TEST(HostCache, BadNamesAndFailedLookupsGiveNoAddress)
{
	OvrinHostCache cache;
	CountingResolver resolver;
	OvrinHostCache::Address address;
	EXPECT_FALSE(cache.Find(nullptr, 80, resolver.function(), address));
	EXPECT_FALSE(cache.Find("", 80, resolver.function(), address));
	EXPECT_FALSE(cache.Find(std::string(1025, 'n').c_str(), 80, resolver.function(), address));
	EXPECT_FALSE(cache.Find("unknown", 80, resolver.function(), address));
	EXPECT_EQ(cache.Count(), 0);
	// A long name (below the 1,024-character limit) is kept whole: the second lookup finds it cached.
	std::string longName(900, 'l');
	ASSERT_TRUE(cache.Find(longName.c_str(), 80, resolver.function(), address));
	ASSERT_TRUE(cache.Find(longName.c_str(), 80, resolver.function(), address));
	EXPECT_EQ(resolver.lookups[longName], 1);
	cache.Clear();
	EXPECT_EQ(cache.Count(), 0);
}
