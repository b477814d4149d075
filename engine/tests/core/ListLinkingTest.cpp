// zaz::core::list: linking and unlinking nodes, iteration both ways, copies.
#include "zazList.h"

#include <gtest/gtest.h>

#include <vector>

using zaz::core::list;

namespace
{
// Lists are built, changed and then read in both directions, since a node can be linked correctly
// one way and wrongly the other. forward() follows the links from begin(), backward() those from
// getLast(), and both stop at end(), so backward() also relies on stepping back from the first
// node reaching end().
std::vector<int> forward(const list<int>& l)
{
	std::vector<int> values;
	for (list<int>::ConstIterator it = l.begin(); it != l.end(); ++it)
		values.push_back(*it);
	return values;
}

std::vector<int> backward(const list<int>& l)
{
	std::vector<int> values;
	for (list<int>::ConstIterator it = l.getLast(); it != l.end(); --it)
		values.push_back(*it);
	return values;
}

list<int> filled(std::initializer_list<int> values)
{
	list<int> l;
	for (int v : values)
		l.push_back(v);
	return l;
}
} // namespace

TEST(List, KeepsInsertionOrderBothWays)
{
	list<int> l = filled({2, 3});
	l.push_front(1);
	l.push_back(4);
	EXPECT_EQ(l.getSize(), 4u);
	EXPECT_EQ(forward(l), (std::vector<int>{1, 2, 3, 4}));
	EXPECT_EQ(backward(l), (std::vector<int>{4, 3, 2, 1}));
	EXPECT_EQ(l.getFirstElem(), 1);
	EXPECT_EQ(l.getLastElem(), 4);
}

TEST(List, InsertsBeforeAndAfterAnyNode)
{
	list<int> l = filled({2, 4});
	l.insert_before(l.begin(), 1);
	l.insert_after(l.getLast(), 5);
	// The list is 1, 2, 4, 5 by now, so begin() + 1 is the 2.
	l.insert_after(l.begin() + 1, 3);
	EXPECT_EQ(forward(l), (std::vector<int>{1, 2, 3, 4, 5}));
	EXPECT_EQ(backward(l), (std::vector<int>{5, 4, 3, 2, 1}));
	EXPECT_EQ(l.getSize(), 5u);
}

TEST(List, EraseRelinksAndReturnsTheFollowingNode)
{
	list<int> l = filled({1, 2, 3, 4});
	list<int>::Iterator it = l.begin() + 1;
	// The erased node is gone, so the iterator has to be replaced by the returned one.
	it = l.erase(it);
	EXPECT_EQ(*it, 3);
	list<int>::Iterator last = l.getLast();
	// Nothing follows the last node, hence end().
	EXPECT_TRUE(l.erase(last) == l.end());
	list<int>::Iterator first = l.begin();
	l.erase(first);
	EXPECT_EQ(forward(l), (std::vector<int>{3}));
	EXPECT_EQ(backward(l), (std::vector<int>{3}));
	EXPECT_EQ(l.getSize(), 1u);
}

TEST(List, ErasingTheOnlyElementEmptiesTheList)
{
	list<int> l = filled({7});
	list<int>::Iterator it = l.begin();
	EXPECT_TRUE(l.erase(it) == l.end());
	EXPECT_TRUE(l.empty());
	EXPECT_TRUE(l.begin() == l.end());
	EXPECT_TRUE(l.getLast() == l.end());
	EXPECT_EQ(l.getSize(), 0u);
	l.push_back(8); // both ends were reset, so the list links anew
	EXPECT_EQ(forward(l), (std::vector<int>{8}));
}

TEST(List, AssignmentCopiesAndSelfAssignmentKeeps)
{
	list<int> a = filled({1, 2, 3});
	list<int> b = filled({9});
	b = a;
	list<int>& same = a;
	a = same;
	list<int> c(a);
	*a.begin() = 100;
	EXPECT_EQ(forward(b), (std::vector<int>{1, 2, 3}));
	EXPECT_EQ(forward(c), (std::vector<int>{1, 2, 3}));
	EXPECT_EQ(forward(a), (std::vector<int>{100, 2, 3}));
}

TEST(List, ClearEmptiesAndMayRepeat)
{
	list<int> l = filled({1, 2});
	l.clear();
	// Clearing an empty list must be harmless.
	l.clear();
	EXPECT_TRUE(l.empty());
	EXPECT_EQ(l.getSize(), 0u);
}

TEST(List, IteratorStepsStopAtTheEnd)
{
	list<int> l = filled({1, 2, 3});
	EXPECT_EQ(*(l.begin() + 2), 3);
	EXPECT_EQ(*(l.getLast() - 2), 1);
	// Five steps over three elements stop at end() instead of running past it.
	EXPECT_TRUE(l.begin() + 5 == l.end());
	// A mutable iterator converts to a read-only one, and the two compare with each other.
	list<int>::ConstIterator readOnly = l.begin();
	EXPECT_TRUE(readOnly == l.begin());
	EXPECT_TRUE(++readOnly != l.begin());
	EXPECT_EQ(*readOnly, 2);
}
