// Scene node placement: relative and absolute matrices, world boxes, change flags, the animation pass, and
// tree and animator edits made while the tree is being walked.
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
using scene::ISceneNode;

// Sine and cosine of 45 degrees. A quaternion holds half the turning angle, so a 90 degree turn
// has this value in both Z and W.
const f32 HALF_SQRT2 = std::sqrt(0.5f);
//! 90 degrees about Z in the node's rotation layout: +X goes to -Y.
const core::quaternion QUARTER_TURN_Z(0.0f, 0.0f, HALF_SQRT2, HALF_SQRT2);

// The smallest concrete node: it draws nothing, needs no scene manager, and has a public local box
// reaching 1 unit from its origin, so world boxes can be worked out by hand.
class BoxNode : public ISceneNode
{
public:
	BoxNode(ISceneNode* parent, const core::vector3df& position, const core::quaternion& rotation,
	        const core::vector3df& scale)
	    : ISceneNode(parent, nullptr, -1, position, rotation, scale)
	{
	}
	explicit BoxNode(ISceneNode* parent = nullptr) : ISceneNode(parent, nullptr) {}
	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	core::aabbox3df Box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
};

// Elements are compared in storage order: 0 to 2, 4 to 6 and 8 to 10 are the images of the X, Y
// and Z axes, and 12 to 14 the translation. The reference to an array of 16 lets a braced list be
// passed directly; a longer list does not compile, and a shorter one is filled up with zeros.
void expectMatrix(const core::matrix4& m, const f32 (&expected)[16])
{
	for (u32 i = 0; i < 16; ++i)
		EXPECT_NEAR(m[i], expected[i], 1e-5f) << "element " << i;
}

void expectBox(const core::aabbox3df& b, const f32 (&expected)[6])
{
	EXPECT_NEAR(b.MinEdge.X, expected[0], 1e-5f);
	EXPECT_NEAR(b.MinEdge.Y, expected[1], 1e-5f);
	EXPECT_NEAR(b.MinEdge.Z, expected[2], 1e-5f);
	EXPECT_NEAR(b.MaxEdge.X, expected[3], 1e-5f);
	EXPECT_NEAR(b.MaxEdge.Y, expected[4], 1e-5f);
	EXPECT_NEAR(b.MaxEdge.Z, expected[5], 1e-5f);
}

struct SPlacementCase
{
	const char* name;
	core::vector3df position;
	core::quaternion rotation;
	core::vector3df scale;
	// The box below is listed as the three minimum values, then the three maximum values, as
	// expectBox reads them.
	f32 absolute[16];
	f32 box[6];
};

TEST(SceneNodePlacement, SingleNodesGiveHandComputedMatricesAndBoxes)
{
	// Scale comes first, then rotation, then translation. In the second case the local X half size
	// 2 turns onto Y and the Y half size 3 onto X, so the world box spans 10 - 3 = 7 to 13 in X,
	// -2 to 2 in Y and -4 to 4 in Z.
	const SPlacementCase cases[] = {
	    {"translation only", {1, 2, 3}, {}, {1, 1, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}, {0, 1, 2, 2, 3, 4}},
	    {"quarter turn, scaled", {10, 0, 0}, QUARTER_TURN_Z, {2, 3, 4},
	     {0, -2, 0, 0, 3, 0, 0, 0, 0, 0, 4, 0, 10, 0, 0, 1}, {7, -2, -4, 13, 2, 4}},
	    {"scale within a millionth is unit", {0, 0, 0}, {}, {1.0000005f, 1, 1},
	     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {-1, -1, -1, 1, 1, 1}},
	    {"scale past a millionth scales", {0, 0, 0}, {}, {1.00001f, 1, 1},
	     {1.00001f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {-1.00001f, -1, -1, 1.00001f, 1, 1}},
	};
	for (const SPlacementCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		BoxNode node(nullptr, c.position, c.rotation, c.scale);
		// The flags must be read before the getters: reading the matrix and the box does the
		// pending work and clears the 0x200 bit, which leaves 0x40.
		EXPECT_EQ(node.getNodeFlags(), 0x240u);
		expectMatrix(node.getAbsoluteTransformation(), c.absolute);
		expectBox(node.getTransformedBoundingBox(), c.box);
		EXPECT_EQ(node.getNodeFlags(), 0x40u);
	}
}

TEST(SceneNodePlacement, ChainThreeDeepComposesParentAfterChild)
{
	BoxNode* parent = new BoxNode(nullptr, {1, 0, 0}, {}, {2, 2, 2});
	BoxNode* child = new BoxNode(parent, {0, 1, 0}, QUARTER_TURN_Z, {1, 1, 1});
	BoxNode* grandchild = new BoxNode(child, {1, 0, 0}, {}, {1, 1, 1});
	// The parent took its own reference when the node was built, so both pointers stay usable
	// until the parent goes.
	child->drop();
	grandchild->drop();
	parent->updateAbsolutePosition(true);

	expectMatrix(child->getAbsoluteTransformation(), {0, -2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 1, 2, 0, 1});
	// The grandchild's (1, 0, 0) is turned by the child to (0, -1, 0), and the child's offset (0,
	// 1, 0) brings it to the origin. The parent then doubles that and adds (1, 0, 0), so the world
	// position is (1, 0, 0), and the box reaches 2 units from it on each axis.
	expectMatrix(grandchild->getAbsoluteTransformation(), {0, -2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1});
	expectBox(grandchild->getTransformedBoundingBox(), {-1, -2, -2, 3, 2, 2});
	parent->drop();
}

TEST(SceneNodePlacement, SettingOnlyThePositionKeepsRotationAndScale)
{
	BoxNode node(nullptr, {0, 0, 0}, QUARTER_TURN_Z, {2, 2, 2});
	node.setPosition(5, 6, 7);
	node.updateAbsolutePosition(false);
	// Just the last row differs from the first pose; the rows above still hold the turned axes at
	// length 2.
	expectMatrix(node.getAbsoluteTransformation(), {0, -2, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1});
}

// Moves its node by a step relative to where it stands and ignores the time, so the distance
// covered counts the animation passes that reached the node.
class MoveBy : public scene::ISceneNodeAnimator
{
public:
	explicit MoveBy(f32 dx) : Dx(dx) {}
	void animateNode(ISceneNode* node, u32) override
	{
		node->setPosition(node->getPosition() + core::vector3df(Dx, 0, 0));
	}
	ISceneNodeAnimator* createClone() override { return new MoveBy(Dx); }
	f32 Dx;
};

TEST(SceneNodePlacement, MovingAParentUpdatesItsChildrenInTheSameAnimationPass)
{
	BoxNode root;
	BoxNode* parent = new BoxNode(&root);
	BoxNode* child = new BoxNode(parent, {0, 1, 0}, {}, {1, 1, 1});
	child->drop();
	MoveBy* move = new MoveBy(3);
	parent->addAnimator(move);
	move->drop();
	root.OnAnimate(0);

	// X comes from the parent's animator and Y from the child's own offset. The child gets the 3
	// in this pass because it is updated after its parent's animators have run.
	EXPECT_EQ(child->getAbsolutePosition(), core::vector3df(3, 1, 0));
	EXPECT_EQ(parent->getNodeFlags() & scene::ESNF_ABSOLUTE_CHANGED, 0u);
	EXPECT_EQ(child->getNodeFlags() & scene::ESNF_ABSOLUTE_CHANGED, 0u);
	parent->drop();
}

TEST(SceneNodePlacement, InvisibleOrDisabledSubtreesAreNotAnimated)
{
	// Both ways of switching a node off must stop the walk at that node. The animator sits on the
	// child, so an unmoved child shows that the whole subtree was passed over.
	for (bool useOption : {false, true})
	{
		BoxNode root;
		BoxNode* node = new BoxNode(&root);
		BoxNode* child = new BoxNode(node);
		child->drop();
		node->drop();
		MoveBy* move = new MoveBy(1);
		child->addAnimator(move);
		move->drop();
		if (useOption)
			node->SetOption(scene::EOF_DISABLE_ONANIMATE, true);
		else
			node->setVisible(false);
		root.OnAnimate(0);
		EXPECT_EQ(child->getPosition(), core::vector3df(0, 0, 0));
	}
}

TEST(SceneNodePlacement, AbsoluteTransformationSetByHandMovesTheWorldBox)
{
	BoxNode node;
	// Builds the world box for the unmoved node first, so that the later read has to notice the
	// new matrix instead of building its first box.
	node.getTransformedBoundingBox();
	core::matrix4 moved;
	moved.setTranslation(core::vector3df(10, 0, 0));
	node.setAbsoluteTransformation(moved);
	expectBox(node.getTransformedBoundingBox(), {9, -1, -1, 11, 1, 1});
}

TEST(SceneNodePlacement, RelativeTransformationRoundTripsAndSurvivesDegenerateMatrices)
{
	BoxNode node;
	core::matrix4 m(core::matrix4::EM4CONST_NOTHING);
	for (u32 i = 0; i < 16; ++i)
		m[i] = 0.0f;
	// Marks the matrix as not being the identity, so that its zeros are what gets taken apart. Its
	// axes have length zero, and dividing by that length would give a rotation of NaNs.
	m.setDefinitelyIdentityMatrix(false);
	node.setRelativeTransformation(m);
	const core::quaternion& q = node.getRotation();
	EXPECT_TRUE(std::isfinite(q.X) && std::isfinite(q.Y) && std::isfinite(q.Z) && std::isfinite(q.W));

	BoxNode turned(nullptr, {1, 2, 3}, QUARTER_TURN_Z, {1, 1, 1});
	node.setRelativeTransformation(turned.getRelativeTransformation());
	EXPECT_TRUE(node.getRotation().equals(QUARTER_TURN_Z, 1e-5f));
	EXPECT_NEAR(node.getScale().X, 1.0f, 1e-5f);
	EXPECT_EQ(node.getPosition(), core::vector3df(1, 2, 3));
}

TEST(SceneNodePlacement, AnimatedRotationRebuildsTheRelativeMatrixEveryTime)
{
	BoxNode node;
	node.setIsAnimated(scene::ESNAF_ROTATION, true);
	// Builds the matrix once, so that a stored one exists which a node without the animated mark
	// could go on returning.
	node.getRelativeTransformation();
	// The rotation is changed behind the setter's back: only an animated node picks it up.
	const_cast<core::quaternion&>(node.getRotation()) = QUARTER_TURN_Z;
	EXPECT_NEAR(node.getRelativeTransformation()[1], -1.0f, 1e-5f);
}

class SelfRemovingAnimator : public scene::ISceneNodeAnimator
{
public:
	void animateNode(ISceneNode* node, u32) override
	{
		// Counts before removing: the node may hold the last reference, and members must not be
		// touched once that is given up.
		++Runs;
		node->removeAnimator(this);
	}
	ISceneNodeAnimator* createClone() override { return nullptr; }
	int Runs = 0;
};

TEST(SceneNodePlacement, AnimatorsMayRemoveThemselvesWhileRunning)
{
	BoxNode node;
	SelfRemovingAnimator* first = new SelfRemovingAnimator();
	SelfRemovingAnimator* second = new SelfRemovingAnimator();
	node.addAnimator(first);
	node.addAnimator(second);
	// This extra reference keeps the second animator readable after the node lets go of it. A walk
	// that stepped on after the first removal without allowing for the shorter list would skip it,
	// and Runs would stay 0.
	second->grab();
	first->drop();
	second->drop();
	node.OnAnimate(0);
	EXPECT_EQ(second->Runs, 1);
	EXPECT_EQ(node.getAnimators().getSize(), 0u);
	second->drop();
}

class SiblingRemover : public BoxNode
{
public:
	explicit SiblingRemover(ISceneNode* parent) : BoxNode(parent) {}
	void OnAnimate(u32 timeMs) override
	{
		if (Victim)
			Victim->remove();
		// The tree's reference may be the last one, yet the call below still uses this object, so
		// the parent's walk has to hold the node while it animates it.
		remove();
		BoxNode::OnAnimate(timeMs);
	}
	ISceneNode* Victim = nullptr;
};

TEST(SceneNodePlacement, ChildrenMayRemoveThemselvesAndSiblingsWhileAnimated)
{
	BoxNode root;
	// The remover is the first child, so the victim leaves the list before its own turn comes.
	SiblingRemover* remover = new SiblingRemover(&root);
	BoxNode* victim = new BoxNode(&root);
	remover->Victim = victim;
	remover->drop();
	victim->drop();
	root.OnAnimate(0);
	EXPECT_EQ(root.getChildren().getSize(), 0u);
}

TEST(SceneNodePlacement, ChildAndAnimatorListEdits)
{
	BoxNode parent;
	BoxNode* a = new BoxNode(&parent);
	BoxNode* b = new BoxNode(&parent);
	// Null and the node itself are refused; otherwise the tree would hold an empty entry or a
	// loop.
	parent.addChild(nullptr);
	parent.addChild(&parent);
	EXPECT_EQ(parent.getChildren().getSize(), 2u);
	// Adding a child again moves it to the end of the list without a second entry. Its count stays
	// at 2, one for the test and one for the parent.
	parent.addChild(a);
	EXPECT_EQ(*parent.getChildren().getLast(), a);
	EXPECT_EQ(a->getReferenceCount(), 2);

	BoxNode stranger;
	EXPECT_FALSE(parent.removeChild(&stranger));
	EXPECT_TRUE(parent.removeChild(b));
	EXPECT_EQ(b->getParent(), nullptr);
	EXPECT_EQ(b->getReferenceCount(), 1);
	a->drop();
	b->drop();

	MoveBy* move = new MoveBy(1);
	parent.addBindedAnimator(move);
	parent.addBindedAnimator(move);
	EXPECT_EQ(parent.getBindedAnimators().getSize(), 1u);
	parent.addAnimator(move);
	parent.addAnimator(move);
	EXPECT_EQ(parent.getAnimators().getSize(), 2u);
	// The bound list refuses a repeat while the ordinary list accepts it, so the references are 1
	// from the test, 1 from the bound list and 2 from the ordinary list.
	EXPECT_EQ(move->getReferenceCount(), 4);
	parent.removeAnimators();
	parent.removeBindedAnimators();
	EXPECT_EQ(move->getReferenceCount(), 1);
	move->drop();
}

TEST(SceneNodePlacement, AnimatorClipsWithoutATimelineAnswerMinusOne)
{
	MoveBy move(1);
	// With no timeline there are no clips to find, so selecting by index, selecting by name and
	// looking up a name all give -1.
	EXPECT_EQ(move.setAnimationClip(2), -1);
	EXPECT_EQ(move.setAnimationClip("run"), -1);
	EXPECT_EQ(move.getAnimationClipIndex("run"), -1);
}
} // namespace
} // namespace test
} // namespace zaz
