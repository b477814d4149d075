// Scene subtree tools: texture replacement by name, finding nodes and cameras, removing empty pivots,
// lights and cameras, counting meshes, rebuilding boxes and setting material, culling and id throughout.
#include "SceneTestSupport.h"

#include "effects/SceneNodeTraverseTools.h"

#include "ICameraSceneNode.h"
#include "ILightSceneNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace zaz;
using Tools = SceneNodeTraverseTools;

// The tools choose what to do by these type codes: texture replacement works on Mesh and Skin but
// not Modular, and the mesh count takes Mesh alone. Plain serves for the nodes that are merely
// walked through.
constexpr scene::ESCENE_NODE_TYPE Mesh = scene::ESNT_COLLADA_MESH;
constexpr scene::ESCENE_NODE_TYPE Skin = scene::ESNT_COLLADA_SKIN_MESH;
constexpr scene::ESCENE_NODE_TYPE Modular = scene::ESNT_COLLADA_MODULAR_SKIN_MESH;
constexpr scene::ESCENE_NODE_TYPE Plain = scene::ESNT_EMPTY;

//! A node of any type code with its own materials and a local box.
class TypedNode : public scene::ISceneNode
{
public:
	// The type code is whatever the test passes in, so the tools treat the node as a mesh or skin
	// without any model data behind it. The count of materials may be zero, for a node that has
	// none to change.
	TypedNode(scene::ISceneNode* parent, scene::ISceneManager* mgr, const char* name, scene::ESCENE_NODE_TYPE type,
	          u32 materials = 1)
	    : ISceneNode(parent, mgr), Type(type), Materials(materials)
	{
		setName(name);
	}
	void render(void*) override {}
	// Hands out the member itself, not a copy: the bounding box test reads the rebuilt box back
	// from Box.
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	// The index is not checked, so callers must stay below getMaterialCount().
	video::SMaterial* getMaterial(u32 i) override { return &Materials[i]; }
	u32 getMaterialCount() const override { return u32(Materials.size()); }
	scene::ESCENE_NODE_TYPE getType() const override { return Type; }

	scene::ESCENE_NODE_TYPE Type;
	std::vector<video::SMaterial> Materials;
	core::aabbox3df Box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
};

class SubtreeTools : public ::testing::Test, protected test::SceneFixture
{
protected:
	// A null parent means the scene root. After the drop the tree holds the node's only reference,
	// so the returned pointer is good only while the node stays attached.
	TypedNode* node(const char* name, scene::ESCENE_NODE_TYPE type, scene::ISceneNode* parent = nullptr,
	                u32 materials = 1)
	{
		TypedNode* n = new TypedNode(parent ? parent : Smgr->getRootSceneNode(), Smgr, name, type, materials);
		n->drop();
		return n;
	}
	// The fixture keeps the reference from new, so a texture outlives the materials that use it
	// and its count can be read after the nodes are gone.
	video::ITexture* texture(const char* name)
	{
		Textures.push_back(new test::FakeTexture(name));
		return Textures.back();
	}
	~SubtreeTools() override
	{
		// Nodes go first, which releases the references held by their materials; the fixture's own
		// references follow. Smgr is still there, because the base fixture is destroyed after this
		// destructor.
		Smgr->getRootSceneNode()->removeAll();
		for (video::ITexture* t : Textures)
			t->drop();
	}
	std::vector<video::ITexture*> Textures;
};

// Lists the texture names of a material's layers in order, with "-" for an empty one. A space
// follows each entry, the last included, so the expected strings end in a space.
std::string names(const video::SMaterial& material)
{
	std::string out;
	for (u32 layer = 0; layer < video::MATERIAL_MAX_TEXTURES; ++layer)
		out += std::string(material.getTexture(layer) ? material.getTexture(layer)->getName().c_str() : "-") + " ";
	return out;
}

TEST_F(SubtreeTools, ReplaceTextureMatchesCaseSensitiveSubstringsInMeshAndSkinNodes)
{
	struct SCase
	{
		scene::ESCENE_NODE_TYPE type;
		std::vector<const char*> layers; // null: an empty layer
		const char* search;
		const char* expected;
	};
	const SCase cases[] = {
	    // Texture names are kept in lower case: a search in another case finds nothing.
	    {Mesh, {"data/tex/brick_wall.tga", "grass.tga"}, "brick", "new grass.tga - - "},
	    {Mesh, {"data/tex/brick_wall.tga", "grass.tga"}, "Brick", "data/tex/brick_wall.tga grass.tga - - "},
	    {Skin, {"a.tga", "a.tga", "b.tga", "a.tga"}, "a.t", "new new b.tga new "},
	    // The scan of a material ends at its first empty layer.
	    {Mesh, {"a.tga", nullptr, "a.tga", "a.tga"}, "a", "new - a.tga a.tga "},
	    {Modular, {"a.tga"}, "a", "a.tga - - - "},
	    {Mesh, {"a.tga"}, "", "a.tga - - - "},
	    {Mesh, {"a.tga"}, nullptr, "a.tga - - - "},
	};
	// Its name is kept in lower case too, so a replaced layer reads "new" in the expected strings.
	video::ITexture* replacement = texture("NEW");
	for (const SCase& c : cases)
	{
		// Below a plain parent: other node types are passed through.
		TypedNode* parent = node("parent", Plain);
		TypedNode* target = node("target", c.type, parent);
		// Layers beyond the end of a case's list, and those given as null, stay empty.
		for (u32 layer = 0; layer < c.layers.size(); ++layer)
			if (c.layers[layer])
				target->Materials[0].setTexture(layer, texture(c.layers[layer]));
		Tools::ReplaceTexture(parent, c.search, replacement);
		EXPECT_EQ(names(target->Materials[0]), c.expected) << (c.search ? c.search : "(null)");
		// Removing the parent destroys both nodes and releases what their materials held. Five
		// layers take the replacement over all the cases, and its count is still back to 1 at the
		// end.
		parent->remove();
	}
	// Materials hold the replacement counted: the fixture's reference plus one per replaced layer left.
	EXPECT_EQ(replacement->getReferenceCount(), 1);
}

TEST_F(SubtreeTools, FindSceneNodeSkipsTheRootAndSearchesPreOrderIgnoringCase)
{
	TypedNode* root = node("Arrow", Plain);
	TypedNode* first = node("group", Plain, root);
	// Sits a level deeper than the other "arrow" but under the earlier child, so a pre-order
	// search meets it first; a level-by-level search would return the other one.
	TypedNode* deep = node("ARROW", Mesh, first);
	node("arrow", Mesh, root);
	EXPECT_EQ(Tools::FindSceneNode(root, "arrow"), deep);
	// The starting node's own name is not considered, even though it matches here.
	EXPECT_EQ(Tools::FindSceneNode(deep, "arrow"), nullptr);
	EXPECT_EQ(Tools::FindSceneNode(root, "missing"), nullptr);
	EXPECT_EQ(Tools::FindSceneNode(root, nullptr), nullptr);

	EXPECT_EQ(Tools::FindSceneCamera(root), nullptr);
	scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode(deep);
	EXPECT_EQ(Tools::FindSceneCamera(root), camera);
	// Unlike the search by name, the camera search also accepts the node it starts from.
	EXPECT_EQ(Tools::FindSceneCamera(camera), camera);
}

TEST_F(SubtreeTools, RemoveUselessNodesKeepsPivotsWithChildrenAndDropsLightsAndCameras)
{
	TypedNode* root = node("root", Plain);
	// Holds nothing but another empty pivot. Both must go, so children have to be dealt with
	// before their parent is judged empty.
	TypedNode* emptyPivots = node("a_PIVOT", Plain, root);
	node("b_PIVOT", Plain, emptyPivots);
	TypedNode* usedPivot = node("keep_PIVOT", Plain, root);
	node("wheel", Mesh, usedPivot);
	// Empty like the pivots above, but the name test is case-sensitive, so this node stays.
	node("lower_pivot", Plain, root);
	scene::ILightSceneNode* light = Smgr->addLightSceneNode(root);
	// A light is removed together with its subtree, so this mesh does not save its parent.
	node("lamp shade", Mesh, light);
	// The camera goes while its sibling "wheel" stays, which leaves the pivot with a child and
	// therefore in place.
	Smgr->addCameraSceneNode(usedPivot);

	Tools::RemoveUselessNodes(root);
	std::vector<std::string> left;
	for (scene::ISceneNode* child : root->getChildren())
		left.push_back(child->getName());
	EXPECT_EQ(left, (std::vector<std::string>{"keep_PIVOT", "lower_pivot"}));
	ASSERT_EQ(usedPivot->getChildren().getSize(), 1u);
	EXPECT_STREQ((*usedPivot->getChildren().begin())->getName(), "wheel");
}

TEST_F(SubtreeTools, GetNumMeshesCountsMeshNodesButNothingBelowThem)
{
	TypedNode* root = node("root", Plain);
	TypedNode* outer = node("outer", Mesh, root);
	node("inner", Mesh, outer);
	TypedNode* group = node("group", Plain, root);
	node("m", Mesh, group);
	node("skin", Skin, group);
	node("modular", Modular, group);
	// The two are "outer" and "m". The walk stops at a mesh, so "inner" is not counted, and
	// neither skin type counts as a mesh.
	EXPECT_EQ(Tools::GetNumMeshes(root), 2u);
	// The starting node is counted as well, and the walk ends there.
	EXPECT_EQ(Tools::GetNumMeshes(outer), 1u);
	EXPECT_EQ(Tools::GetNumMeshes(node("alone", Skin)), 0u);
}

TEST_F(SubtreeTools, ReconstructBoundingBoxJoinsChildBoxesRelativeToTheNode)
{
	TypedNode* root = node("root", Plain);
	root->setPosition(core::vector3df(10, 0, 0));
	// Much larger than the children's boxes, so the expected edges would be missed if the old box
	// were joined in instead of replaced.
	root->Box = core::aabbox3df(-50, -50, -50, 50, 50, 50);
	TypedNode* child = node("child", Plain, root);
	child->setPosition(core::vector3df(0, 2, 0));
	// Brings the world transformations up to date with the positions just set; the boxes are
	// joined in world space.
	Smgr->update(0);
	// One child: its world box (9..11, 1..3, -1..1) less the node's position (10, 0, 0).
	Tools::ReconstructBoundingBox(root);
	EXPECT_EQ(root->Box.MinEdge, core::vector3df(-1, 1, -1));
	EXPECT_EQ(root->Box.MaxEdge, core::vector3df(1, 3, 1));
	// The child's own box is left as it was.
	EXPECT_EQ(child->Box.MinEdge, core::vector3df(-1, -1, -1));

	TypedNode* second = node("second", Plain, root);
	second->setPosition(core::vector3df(0, 0, -6));
	Smgr->update(0);
	Tools::ReconstructBoundingBox(root);
	// The second child's box relative to the node is (-1..1, -1..1, -7..-5). Joined with the
	// first, (-1..1, 1..3, -1..1), it lowers the smallest Y to -1 and Z to -7, while the upper
	// edge stays.
	EXPECT_EQ(root->Box.MinEdge, core::vector3df(-1, -1, -7));
	EXPECT_EQ(root->Box.MaxEdge, core::vector3df(1, 3, 1));
}

TEST_F(SubtreeTools, MipmapBiasReachesOnlyMipmappedFirstLayers)
{
	TypedNode* root = node("root", Mesh);
	TypedNode* child = node("child", Skin, root, 2);
	video::ITexture* mipmapped = texture("mip");
	mipmapped->Flags |= video::ETF_HAS_MIPMAPS;
	video::ITexture* flat = texture("flat");
	video::ITexture* secondLayer = texture("second");
	secondLayer->Flags |= video::ETF_HAS_MIPMAPS;
	root->Materials[0].setTexture(0, flat);
	child->Materials[0].setTexture(0, mipmapped);
	// This material's first layer is empty and its mipmapped texture is on the second, so the bias
	// must pass it by.
	child->Materials[1].setTexture(1, secondLayer);
	Tools::SetMipmapLodBias(root, -8.f);
	EXPECT_EQ(mipmapped->LODBias, -8.f);
	// Setting the bias also switches the texture to filtering between mipmap levels; the flat
	// texture below keeps its plain linear filter.
	EXPECT_EQ(mipmapped->MinFilter, video::ETFT_LINEAR_MIPMAP_LINEAR);
	EXPECT_EQ(mipmapped->MagFilter, video::ETFT_LINEAR);
	EXPECT_EQ(flat->LODBias, 0.f);
	EXPECT_EQ(flat->MinFilter, video::ETFT_LINEAR);
	EXPECT_EQ(secondLayer->LODBias, 0.f);
}

TEST_F(SubtreeTools, SettersReachEveryNodeOfTheSubtreeOnly)
{
	TypedNode* outside = node("outside", Mesh);
	// Has no materials of its own, so the material setters must get past it to reach the nodes
	// below.
	TypedNode* root = node("root", Plain, nullptr, 0);
	TypedNode* a = node("a", Mesh, root, 2);
	TypedNode* b = node("b", Skin, a);
	Tools::SetMaterialType(root, video::EMT_TRANSPARENT_ADD_COLOR);
	Tools::SetMaterialFlag(root, video::EMF_ZBUFFER, false);
	Tools::SetCulling(root, scene::EAC_OFF);
	Tools::SetID(root, 42);
	Tools::SetHardwareMappingHint(root, scene::EHM_STATIC);
	for (TypedNode* n : {a, b})
		for (const video::SMaterial& m : n->Materials)
		{
			EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR) << n->getName();
			EXPECT_FALSE(m.getFlag(video::EMF_ZBUFFER)) << n->getName();
		}
	// The root is checked here as well, since id, culling and options belong to the node and need
	// no material.
	for (TypedNode* n : {root, a, b})
	{
		EXPECT_EQ(n->getID(), 42);
		EXPECT_EQ(n->getAutomaticCulling(), scene::EAC_OFF);
		// No call above names this option; it is set as a side effect of the setters, and the
		// sibling outside the subtree does not get it.
		EXPECT_TRUE(n->GetOption(scene::EOF_DISABLE_ONANIMATE));
	}
	EXPECT_EQ(outside->Materials[0].MaterialType, video::EMT_SOLID);
	EXPECT_TRUE(outside->Materials[0].getFlag(video::EMF_ZBUFFER));
	EXPECT_NE(outside->getID(), 42);
	EXPECT_FALSE(outside->GetOption(scene::EOF_DISABLE_ONANIMATE));
}
} // namespace
