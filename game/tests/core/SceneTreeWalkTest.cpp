// The scene-subtree walk: visiting order, visitors that change the tree, counting, and collecting nodes by
// their user-property keys.
#include "core/SceneTreeWalk.h"
#include "core/TraverseFunctionCollect.h"

#include "CEmptySceneNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using zaz::scene::ISceneNode;

// A node with a user-property text, as the binary scenes give them.
class PropertyNode : public zaz::scene::CEmptySceneNode
{
public:
	PropertyNode(ISceneNode* parent, zaz::s32 id, const char* properties)
		: CEmptySceneNode(parent, nullptr, id), m_properties(properties)
	{
	}
	const zaz::c8* getUserPropertyStr() const override { return m_properties; }

private:
	const char* m_properties;
};

class Visitor : public TraverseFunction
{
public:
	explicit Visitor(std::function<void(ISceneNode*)> onVisit = nullptr) : m_onVisit(std::move(onVisit)) {}
	void execute(ISceneNode* node) override
	{
		ids.push_back(node->getID());
		if (m_onVisit)
			m_onVisit(node);
	}
	std::vector<int> ids;

private:
	std::function<void(ISceneNode*)> m_onVisit;
};

// root(0) -> a(1) -> {a1(11), a2(12)}, root -> b(2)
struct Tree
{
	Tree()
	{
		a = new PropertyNode(&root, 1, "type=rail\nflag=1");
		a1 = new PropertyNode(a, 11, nullptr);
		a2 = new PropertyNode(a, 12, "flag=2\r\ntype=ledge");
		b = new PropertyNode(&root, 2, "typeless");
		for (ISceneNode* node : {a, a1, a2, b})
			node->drop(); // the parents hold them
	}
	PropertyNode root{nullptr, 0, nullptr};
	ISceneNode *a, *a1, *a2, *b;
};
} // namespace

TEST(SceneTreeWalk, VisitsParentsBeforeChildrenInListOrderAndCounts)
{
	Tree tree;
	Visitor visitor;
	TraverseTree(&tree.root, &visitor);
	EXPECT_EQ(visitor.ids, (std::vector<int>{0, 1, 11, 12, 2}));
	EXPECT_EQ(RecursiveCount(&tree.root), 5);
	EXPECT_EQ(RecursiveCount(tree.a1), 1);
}

TEST(SceneTreeWalk, AVisitorMayChangeTheTreeAsItGoes)
{
	Tree tree;
	// Removing a node's children while visiting it prevents their visit.
	Visitor pruning([&](ISceneNode* node) {
		if (node == tree.a)
			node->removeAll();
	});
	TraverseTree(&tree.root, &pruning);
	EXPECT_EQ(pruning.ids, (std::vector<int>{0, 1, 2}));

	// Removing a sibling of an upper level from further down neither frees it under the walk nor skips it.
	Tree other;
	Visitor removingUncle([&](ISceneNode* node) {
		if (node == other.a1)
			other.b->remove();
	});
	TraverseTree(&other.root, &removingUncle);
	EXPECT_EQ(removingUncle.ids, (std::vector<int>{0, 1, 11, 12, 2}));
	EXPECT_EQ(RecursiveCount(&other.root), 4);
}

TEST(SceneTreeWalk, CollectsNodesWhoseUserPropertyLinesBeginWithEveryKey)
{
	struct Case
	{
		std::vector<const char*> keys;
		std::vector<int> ids;
	};
	const Case cases[] = {
		{{"type", "flag"}, {1, 12}},
		{{"rail"}, {}},
		{{"type"}, {1, 12, 2}},
		{{"flag=1"}, {1}},
		{{}, {0, 1, 11, 12, 2}},
	};
	for (const Case& c : cases)
	{
		Tree tree;
		std::vector<const char*> keys = c.keys;
		TraverseFunctionCollect::CollectConditionUserPropertyContains condition(keys.data(), int(keys.size()));
		zaz::core::list<ISceneNode*> found;
		TraverseFunctionCollect collect(&found, &condition);
		TraverseTree(&tree.root, &collect);
		std::vector<int> ids;
		for (ISceneNode* node : found)
			ids.push_back(node->getID());
		EXPECT_EQ(ids, c.ids) << c.keys.size() << " keys";
	}
}

TEST(SceneTreeWalk, LongUserPropertyTextsAreReadWhole)
{
	std::string text(1000, 'x');
	text += "\nwanted=1";
	PropertyNode node(nullptr, 3, text.c_str());
	const char* keys[] = {"wanted"};
	TraverseFunctionCollect::CollectConditionUserPropertyContains condition(keys, 1);
	EXPECT_TRUE(condition.isTrue(&node));
}
