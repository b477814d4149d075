// zaz::core::map: red-black shape after insertion, the shape a removal leaves, and agreement with std::map.
#include "zazMap.h"
#include "zazString.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using zaz::u32;
using zaz::core::map;
using zaz::core::stringc;

namespace
{
// Drives the integer map through inserts, lookups and removals and checks the resulting tree by
// walking its nodes. Two recursive walkers share one pattern: each passes the expected parent down
// and adds to a node count held by the caller, which is then compared with size(). The stricter
// walker also demands matching colours and black heights, while the looser one leaves colours out
// because a removal may unbalance them. A long random run compares the contents with std::map.
typedef map<int, int> IntMap;

// Checks every red-black rule below node and returns its black height (null leaves count 1).
int checkedBlackHeight(const IntMap::Node* node, const IntMap::Node* parent, u32& count)
{
	if (!node)
		return 1;
	// The caller starts count at zero; the recursion adds to that one variable, so a lost or
	// doubly linked node shows up as a mismatch with size().
	++count;
	EXPECT_EQ(node->getParent(), parent);
	if (node->isRed())
	{
		// The null test comes first, so a missing child counts as black and is not dereferenced.
		EXPECT_FALSE(node->getLeftChild() && node->getLeftChild()->isRed()) << "red node " << node->getKey() << " has a red child";
		EXPECT_FALSE(node->getRightChild() && node->getRightChild()->isRed()) << "red node " << node->getKey() << " has a red child";
	}
	if (node->getLeftChild())
	{
		EXPECT_LT(node->getLeftChild()->getKey(), node->getKey());
	}
	if (node->getRightChild())
	{
		EXPECT_GT(node->getRightChild()->getKey(), node->getKey());
	}
	const int left = checkedBlackHeight(node->getLeftChild(), node, count);
	const int right = checkedBlackHeight(node->getRightChild(), node, count);
	EXPECT_EQ(left, right) << "black heights differ below " << node->getKey();
	// A lone black node returns 1 + 1 = 2 and a lone red one 1, so a black root with two red
	// leaves also gives 2.
	return left + (node->isBlack() ? 1 : 0);
}

// Checks the parent links and the key order below node and counts its nodes; colours are not looked at.
void checkOrdered(const IntMap::Node* node, const IntMap::Node* parent, u32& count)
{
	if (!node)
		return;
	++count;
	EXPECT_EQ(node->getParent(), parent);
	if (node->getLeftChild())
	{
		EXPECT_LT(node->getLeftChild()->getKey(), node->getKey());
	}
	if (node->getRightChild())
	{
		EXPECT_GT(node->getRightChild()->getKey(), node->getKey());
	}
	checkOrdered(node->getLeftChild(), node, count);
	checkOrdered(node->getRightChild(), node, count);
}

void expectOrderedTree(const IntMap& m)
{
	// An empty map skips the colour check; the walk then counts 0, which must equal size().
	if (m.getRoot())
	{
		EXPECT_TRUE(m.getRoot()->isBlack());
	}
	u32 count = 0;
	checkOrdered(m.getRoot(), nullptr, count);
	EXPECT_EQ(count, m.size());
}

void expectValidRedBlackTree(const IntMap& m)
{
	if (m.getRoot())
	{
		EXPECT_TRUE(m.getRoot()->isBlack());
	}
	u32 count = 0;
	// The returned height is dropped because the walk has already compared both sides at each
	// node.
	checkedBlackHeight(m.getRoot(), nullptr, count);
	EXPECT_EQ(count, m.size());
}

// Ordered keys must also be in order across subtrees: walk in order and compare with the reference.
void collectInOrder(const IntMap::Node* node, std::map<int, int>& out)
{
	if (!node)
		return;
	collectInOrder(node->getLeftChild(), out);
	out[node->getKey()] = node->getValue();
	collectInOrder(node->getRightChild(), out);
}
} // namespace

TEST(Map, AssigningTwiceKeepsOneNodeWithTheLastValue)
{
	IntMap m;
	m[5] = 1;
	m[5] = 2;
	m[6] = 3;
	EXPECT_EQ(m.size(), 2u);
	EXPECT_EQ(m.find(5)->getValue(), 2);
	// insert refuses a key that is already present and leaves its value alone, unlike assignment
	// through the brackets.
	EXPECT_FALSE(m.insert(6, 4));
	EXPECT_EQ(static_cast<int>(m[6]), 3);
}

TEST(Map, ReadingAMissingKeyGivesADefaultValueAndAddsNothing)
{
	IntMap m;
	// The cast reads the bracket result as an int. With std::map the same expression would insert
	// key 1.
	EXPECT_EQ(static_cast<int>(m[1]), 0);
	EXPECT_EQ(m.find(1), nullptr);
	EXPECT_TRUE(m.empty());
}

// After 1 and 2, key 3 hangs red below red 2; a left rotation about 1 lifts 2 to a black root with
// two red children.
TEST(Map, ThreeAscendingKeysRotateAroundTheMiddle)
{
	IntMap m;
	m[1] = 10;
	m[2] = 20;
	m[3] = 30;
	const IntMap::Node* root = m.getRoot();
	ASSERT_EQ(root->getKey(), 2);
	EXPECT_TRUE(root->isBlack());
	EXPECT_EQ(root->getLeftChild()->getKey(), 1);
	EXPECT_TRUE(root->getLeftChild()->isRed());
	EXPECT_EQ(root->getRightChild()->getKey(), 3);
	EXPECT_TRUE(root->getRightChild()->isRed());

	m.remove(m.getRoot());
	// The old pointer named the removed node, so the root must be fetched again.
	root = m.getRoot();
	ASSERT_EQ(root->getKey(), 3);
	EXPECT_TRUE(root->isBlack());
	EXPECT_EQ(root->getLeftChild()->getKey(), 1);
	EXPECT_EQ(root->getRightChild(), nullptr);
	EXPECT_EQ(m.size(), 2u);
	expectValidRedBlackTree(m);
}

TEST(Map, NodesOfOtherKeysStayValidAcrossRemovals)
{
	IntMap m;
	for (int k = 0; k < 64; ++k)
		m[k] = k * 10;
	// A pointer taken before 63 removals must end up as the root with its value intact, so removal
	// has to relink nodes rather than copy contents between them.
	IntMap::Node* kept = m.find(33);
	for (int k = 0; k < 64; ++k)
		if (k != 33)
		{
			EXPECT_TRUE(m.remove(k));
		}
	EXPECT_EQ(m.getRoot(), kept);
	EXPECT_EQ(kept->getValue(), 330);
	EXPECT_FALSE(m.remove(5));
}

TEST(Map, ARemovedNodeIsRotatedDownAndItsLeftChildTakesItsPlace)
{
	// Keys 1 to 7 in order give 2B(1B, 4R(3B, 6B(5R, 7R))); removing 4 rotates it left twice, below 6 and
	// then below 5, and 3 takes its place: 2B(1B, 6B(5R(3B, -), 7R)).
	IntMap m;
	for (int k = 1; k <= 7; ++k)
		m[k] = k;
	expectValidRedBlackTree(m);
	ASSERT_TRUE(m.remove(4));
	const IntMap::Node* root = m.getRoot();
	ASSERT_EQ(root->getKey(), 2);
	const IntMap::Node* six = root->getRightChild();
	ASSERT_EQ(six->getKey(), 6);
	EXPECT_TRUE(six->isBlack());
	ASSERT_EQ(six->getRightChild()->getKey(), 7);
	const IntMap::Node* five = six->getLeftChild();
	ASSERT_EQ(five->getKey(), 5);
	EXPECT_TRUE(five->isRed()) << "no colour changes";
	EXPECT_EQ(five->getRightChild(), nullptr);
	ASSERT_EQ(five->getLeftChild()->getKey(), 3);
	EXPECT_EQ(m.size(), 6u);
	// Red 5 now has black 3 on its left and nothing on its right, black heights 2 and 1, so the
	// strict check would not hold here.
	expectOrderedTree(m);
}

TEST(Map, StaysOrderedThroughRandomInsertsAndRemovals)
{
	std::mt19937 random(20260312);
	IntMap m;
	std::map<int, int> reference;
	for (int step = 0; step < 20000; ++step)
	{
		// With 500 possible keys in 20000 steps, many assignments overwrite and some removals name
		// an absent key.
		const int key = static_cast<int>(random() % 500);
		if (random() % 3 == 0)
		{
			// erase returns 0 or 1, so the comparison also covers removals that find nothing.
			EXPECT_EQ(m.remove(key), reference.erase(key) == 1);
		}
		else
		{
			const int value = static_cast<int>(random());
			m[key] = value;
			reference[key] = value;
		}
		if (step % 500 == 0)
			expectOrderedTree(m);
	}
	expectOrderedTree(m);
	std::map<int, int> inOrder;
	collectInOrder(m.getRoot(), inOrder);
	EXPECT_EQ(inOrder, reference);
	for (const auto& entry : reference)
		ASSERT_EQ(m.find(entry.first)->getValue(), entry.second);
}

TEST(Map, HeightStaysLogarithmicForSortedInserts)
{
	IntMap m;
	for (int k = 0; k < 4096; ++k)
		m[k] = k;
	expectValidRedBlackTree(m);
	int depth = 0;
	// Ascending keys load the right side, so the walk follows right children; without balancing it
	// would be 4096 nodes long.
	for (const IntMap::Node* n = m.getRoot(); n; n = n->getRightChild())
		++depth;
	// log2(4097) is just over 12 and is rounded up to 13, which gives a limit of 26.
	EXPECT_LE(depth, 2 * 13); // a red-black tree of n nodes is at most 2 log2(n + 1) high
	for (int k = 0; k < 4096; k += 2)
		m.remove(k);
	expectOrderedTree(m);
	EXPECT_EQ(m.size(), 2048u);
	m.clear();
	EXPECT_TRUE(m.empty());
	EXPECT_EQ(m.size(), 0u);
}

TEST(Map, StringKeysOrderByCharacters)
{
	map<stringc, int> m;
	m["b"] = 2;
	m["a"] = 1;
	m["ab"] = 3;
	// The literal and the stringc must meet at the same node, so "a" is overwritten and the size
	// stays 3.
	m[stringc("a")] = 4;
	EXPECT_EQ(m.size(), 3u);
	EXPECT_EQ(m.find("a")->getValue(), 4);
	EXPECT_EQ(m.find("ab")->getValue(), 3);
	EXPECT_EQ(m.find("abc"), nullptr);
}
