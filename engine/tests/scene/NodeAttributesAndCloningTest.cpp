// Scene nodes as data: attribute round trips, Euler rotations in degrees, searches, cloning and the
// material utilities.
#include "CAttributes.h"
#include "CDummyTransformationSceneNode.h"
#include "CEmptySceneNode.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
using scene::ISceneNode;

// Writes a node's attributes and reads them into a blank node under three option flags. The layout
// extras appear for flag value 2 alone; value 3, which has both low bits set, behaves like 1, so a
// plain test of the second bit would break this.
TEST(NodeAttributes, RoundTripWithAndWithoutLayoutExtras)
{
	for (s32 flags : {1, 2, 3})
	{
		SCOPED_TRACE(flags);
		scene::CEmptySceneNode node(5);
		node.setName("crate");
		node.setPosition(core::vector3df(1, 2, 3));
		node.setAutomaticCulling(scene::EAC_FRUSTUM_SPHERE);
		node.setIsDebugObject(true);
		node.setCameraOffset(7);
		node.setRenderingLayer(3);
		io::SAttributeReadWriteOptions options;
		options.Flags = flags;
		io::CAttributes attributes;
		node.serializeAttributes(&attributes, &options);
		// Two attributes separate the forms, 11 against 9. The rendering layer is among what the
		// shorter form leaves out, which is why the copy's layer stays at 0 instead of becoming 3
		// for flags 1 and 3.
		EXPECT_EQ(attributes.getAttributeCount(), flags == 2 ? 11u : 9u);

		scene::CEmptySceneNode copy(0);
		copy.deserializeAttributes(&attributes, &options);
		EXPECT_STREQ(copy.getName(), "crate");
		EXPECT_EQ(copy.getID(), 5);
		// The absolute position is read with no updateAbsolutePosition call in between, so
		// deserializing has to refresh it along with the relative one.
		EXPECT_EQ(copy.getAbsolutePosition(), core::vector3df(1, 2, 3));
		EXPECT_EQ(copy.getAutomaticCulling(), scene::EAC_FRUSTUM_SPHERE);
		EXPECT_TRUE(copy.isDebugObject());
		EXPECT_EQ(copy.getRenderingLayer(), flags == 2 ? 3 : 0);
	}
	// A null attribute set must be accepted in both directions; the test passes if the calls
	// simply return.
	scene::CEmptySceneNode untouched(1);
	untouched.serializeAttributes(nullptr);
	untouched.deserializeAttributes(nullptr);
}

TEST(NodeAttributes, EulerDegreesAndUnknownCullingLiterals)
{
	io::CAttributes attributes;
	// The attribute holds Euler angles in degrees while the node holds a quaternion. For 90
	// degrees about Y the half angle is 45 degrees, whose sine and cosine are both 0.7071068,
	// giving (0, 0.7071068, 0, 0.7071068).
	attributes.addVector3d("Rotation", core::vector3df(0, 90, 0));
	attributes.addEnum("AutomaticCulling", "frustum_box_3", scene::AutomaticCullingNames);
	scene::CEmptySceneNode node(0);
	node.deserializeAttributes(&attributes);
	EXPECT_TRUE(node.getRotation().equals(core::quaternion(0, 0.7071068f, 0, 0.7071068f), 1e-6f));
	EXPECT_EQ(node.getAutomaticCulling(), scene::EAC_FRUSTUM_BOX_3);

	// The node still has EAC_FRUSTUM_BOX_3 from above, so this shows that a missing culling
	// attribute does not keep the old mode: it is overwritten with -1, seen as 0xFFFFFFFF once
	// unsigned.
	io::CAttributes empty;
	node.deserializeAttributes(&empty);
	EXPECT_EQ(u32(node.getAutomaticCulling()), 0xFFFFFFFFu);
}

// The tree is root with children a and b, and aChild under a. Both aChild and b match "Root" when
// case is ignored, and aChild wins because the search goes down into a before it moves on to b.
TEST(NodeSearches, PreOrderIgnoringCase)
{
	scene::CEmptySceneNode root(0);
	scene::CEmptySceneNode* a = new scene::CEmptySceneNode(&root, nullptr, 1);
	scene::CEmptySceneNode* aChild = new scene::CEmptySceneNode(a, nullptr, 2);
	scene::CDummyTransformationSceneNode* b = new scene::CDummyTransformationSceneNode(3);
	root.addChild(b);
	aChild->setName("root");
	b->setName("ROOT");
	// The parents hold their own references by now, so the ones from new are given back and the
	// pointers stay usable for as long as root lives.
	a->drop();
	aChild->drop();
	b->drop();
	EXPECT_EQ(root.getSceneNodeFromName("Root"), aChild);
	// The search begins with the node it is called on, so a request for any type returns root
	// itself and not its first child.
	EXPECT_EQ(root.getSceneNodeFromType(scene::ESNT_ANY), &root);
	EXPECT_EQ(root.getSceneNodeFromType(scene::ESNT_DUMMY_TRANSFORMATION), b);
	EXPECT_EQ(root.getSceneNodeFromUID(""), &root);
	EXPECT_EQ(root.getSceneNodeFromScopeID("x"), nullptr);
	core::array<ISceneNode*> all;
	root.getSceneNodesFromType(scene::ESNT_ANY, all);
	// Four nodes: root, a, aChild and b. The start node is counted here too.
	EXPECT_EQ(all.size(), 4u);
}

// The smallest animator that can be cloned: createClone hands out a fresh instance, which gives
// cloneMembers something to attach to the copy.
class Countable : public scene::ISceneNodeAnimator
{
public:
	void animateNode(ISceneNode*, u32) override {}
	ISceneNodeAnimator* createClone() override { return new Countable(); }
};

TEST(NodeCloning, CopiesBaseStateChildrenThatCloneAndAnimators)
{
	scene::CEmptySceneNode source(9);
	source.setName("src");
	source.setPosition(core::vector3df(4, 5, 6));
	// Brings the source's absolute position to (4, 5, 6) before cloning, because the copy is later
	// compared by its absolute position.
	source.updateAbsolutePosition(false);
	scene::CDummyTransformationSceneNode* clonable = new scene::CDummyTransformationSceneNode(1);
	source.addChild(clonable);
	clonable->drop();
	// Passing the parent to the constructor already attaches the node, so no addChild is needed
	// and the reference from new can be dropped at once.
	scene::CEmptySceneNode* plain = new scene::CEmptySceneNode(&source, nullptr, 2);
	plain->drop();
	Countable* animator = new Countable();
	source.addAnimator(animator);
	animator->drop();

	// Starts with another id, no name and no children, so whatever the checks below find must have
	// come through cloneMembers.
	scene::CEmptySceneNode copy(0);
	copy.cloneMembers(&source);
	EXPECT_STREQ(copy.getName(), "src");
	EXPECT_EQ(copy.getID(), 9);
	EXPECT_EQ(copy.getAbsolutePosition(), core::vector3df(4, 5, 6));
	EXPECT_EQ(copy.getAnimators().getSize(), 1u);
	EXPECT_EQ(copy.getSceneManager(), nullptr);
	// The empty node has no copy of its own; the dummy node has.
	ASSERT_EQ(copy.getChildren().getSize(), 1u);
	EXPECT_EQ((*copy.getChildren().begin())->getType(), scene::ESNT_DUMMY_TRANSFORMATION);
	// Nodes on the stack are not dropped, so they release their animators by hand.
	source.removeAnimators();
	copy.removeAnimators();
}

// A scene manager is itself a scene node, so the same pointer serves as both parent and manager
// here. Two managers are needed to tell a copy that stays in its scene from one that moves to
// another.
TEST(NodeCloning, EmptyNodeCopyJoinsTheGivenOrItsOwnParentAndManager)
{
	scene::CSceneManager* first = new scene::CSceneManager(nullptr, nullptr, nullptr);
	scene::CSceneManager* second = new scene::CSceneManager(nullptr, nullptr, nullptr);
	scene::CEmptySceneNode* source = new scene::CEmptySceneNode(first, first, 4);
	source->drop();
	source->setName("group");
	scene::CDummyTransformationSceneNode* child = new scene::CDummyTransformationSceneNode(1);
	source->addChild(child);
	child->drop();

	struct SCase
	{
		ISceneNode* parent;
		scene::ISceneManager* manager;
		ISceneNode* expectedParent;
		scene::ISceneManager* expectedManager;
	};
	// Null arguments fall back to the source's own parent and manager, so the first copy becomes a
	// sibling of source under first. The second row moves the copy to the other scene.
	const SCase cases[] = {{nullptr, nullptr, first, first}, {second, second, second, second}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.expectedParent == first ? "own parent" : "new parent");
		ISceneNode* copy = source->clone(c.parent, c.manager);
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(copy->getParent(), c.expectedParent);
		EXPECT_EQ(copy->getSceneManager(), c.expectedManager);
		EXPECT_EQ(copy->getReferenceCount(), 1) << "the parent holds the only reference";
		EXPECT_STREQ(copy->getName(), "group");
		EXPECT_EQ(copy->getID(), 4);
		ASSERT_EQ(copy->getChildren().getSize(), 1u);
		// The manager has to reach the children as well; otherwise a copy moved to second would
		// contain a child that still points at first.
		EXPECT_EQ((*copy->getChildren().begin())->getSceneManager(), c.expectedManager);
	}

	scene::CEmptySceneNode orphan(7);
	ISceneNode* loose = orphan.clone(nullptr, nullptr);
	EXPECT_EQ(loose->getParent(), nullptr);
	EXPECT_EQ(loose->getReferenceCount(), 1) << "without a parent the caller owns the copy";
	loose->drop();
	// Comes last because the managers hold the references to source and to its attached copies,
	// and dropping them earlier would leave those pointers dangling.
	first->drop();
	second->drop();
}

// The setters act on the materials a node exposes. The null texture on layer 4 and the flag set on
// the empty node have no check after them: they only have to return.
TEST(NodeMaterials, UtilitiesReachEveryMaterial)
{
	SDrawLog log;
	RecordingNode node(nullptr, nullptr, "n", &log);
	node.setMaterialType(video::EMT_LIGHTMAP);
	EXPECT_EQ(node.Material.MaterialType, video::EMT_LIGHTMAP);
	node.setMaterialFlag(video::EMF_WIREFRAME, true);
	EXPECT_TRUE(node.Material.getFlag(video::EMF_WIREFRAME));
	node.setMaterialTexture(4, nullptr);
	scene::CEmptySceneNode none(0);
	none.setMaterialFlag(video::EMF_LIGHTING, false);
}
} // namespace
} // namespace test
} // namespace zaz

#include "CBillboardSceneNode.h"
#include "CLightSceneNode.h"

namespace zaz
{
namespace test
{
namespace
{
// Optional fields and the light type treat missing data differently: an absent Falloff keeps its
// value of 9, while an absent or unknown type is stored as -1.
TEST(NodeAttributes, LightKeepsMissingOptionalFieldsAndReadsAnUnknownTypeAsNoKind)
{
	scene::CLightSceneNode source(-1, core::vector3df(), video::SColorf(1, 0, 0, 1), 30);
	source.getLightData().Falloff = 9;
	io::CAttributes attributes;
	source.serializeAttributes(&attributes);
	scene::CLightSceneNode copy(-1, core::vector3df(), video::SColorf(0, 0, 0, 1), 5);
	copy.deserializeAttributes(&attributes);
	EXPECT_FLOAT_EQ(copy.getLightData().Falloff, 9.0f);
	EXPECT_FLOAT_EQ(copy.getLightData().Radius, 30.0f);
	EXPECT_EQ(copy.getLightData().Type, video::ELT_POINT);

	for (const bool named : {true, false})
	{
		io::CAttributes sparse;
		sparse.addFloat("Radius", 12);
		if (named)
			sparse.addEnum("LightType", "Laser", video::LightTypeNames);
		// Set again on both passes, since the previous read leaves -1 behind and the check would
		// then pass even if the type were never written.
		copy.getLightData().Type = video::ELT_DIRECTIONAL;
		copy.deserializeAttributes(&sparse);
		EXPECT_FLOAT_EQ(copy.getLightData().Falloff, 9.0f);
		EXPECT_EQ(s32(copy.getLightData().Type), -1) << named;
		// A light of no kind keeps its box and culling when it is recomputed.
		const core::aabbox3df box = copy.getBoundingBox();
		// Chosen before OnRegisterSceneNode so that a recomputation that touched the culling mode
		// would show up below.
		copy.setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
		copy.OnRegisterSceneNode();
		EXPECT_EQ(copy.getBoundingBox().MaxEdge, box.MaxEdge);
		EXPECT_EQ(copy.getAutomaticCulling(), scene::EAC_FRUSTUM_BOX);
	}
}

// The copy starts as a 1 by 1 billboard without the source's shades, so the size of 6 by 3 and the
// two colours can only come from the attributes.
TEST(NodeAttributes, BillboardReadsSizeAndTwoShades)
{
	scene::CBillboardSceneNode source(-1, core::vector3df(), core::dimension2df(6, 3), video::SColor(0xFF112233),
	                                  video::SColor(0xFF445566));
	io::CAttributes attributes;
	source.serializeAttributes(&attributes);
	scene::CBillboardSceneNode copy(-1, core::vector3df(), core::dimension2df(1, 1));
	copy.deserializeAttributes(&attributes);
	EXPECT_EQ(copy.getSize(), core::dimension2df(6, 3));
	video::SColor top, bottom;
	copy.getColor(top, bottom);
	EXPECT_EQ(top, video::SColor(0xFF112233));
	EXPECT_EQ(bottom, video::SColor(0xFF445566));

	// Cloning differs from the attribute round trip: the top shade comes back white and not as the
	// source's 0xFF112233. The clone has no parent, so the test drops it.
	ISceneNode* clone = source.clone();
	static_cast<scene::CBillboardSceneNode*>(clone)->getColor(top, bottom);
	EXPECT_EQ(top, video::SColor(0xFFFFFFFF));
	clone->drop();
}

TEST(NodeCloning, NewSceneManagerCanCopyTheScene)
{
	SceneFixture scene;
	scene.Smgr->addDummyTransformationSceneNode(nullptr, 42);
	scene.Smgr->addEmptySceneNode();
	scene::ISceneManager* copy = scene.Smgr->createNewSceneManager(true);
	ISceneNode* dummy = copy->getSceneNodeFromId(42);
	ASSERT_NE(dummy, nullptr);
	EXPECT_EQ(dummy->getSceneManager(), copy);
	// The source scene has two nodes under its root but one arrives, the dummy node with id 42;
	// the empty node is not carried over.
	EXPECT_EQ(copy->getRootSceneNode()->getChildren().getSize(), 1u);
	copy->drop();
}
} // namespace
} // namespace test
} // namespace zaz
