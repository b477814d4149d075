// Binary scenes drawn by the real OpenGL ES driver with their default materials: a textured quad loaded
// through the scene manager shows its picture unmirrored and only from the front, an alpha material is
// blended over what lies behind it, a scene of coloured pieces shows each piece in its own colour, and a culled
// or hidden mesh node marks every buffer not shown.
#include "../LogCapture.h"
#include "../scene/SeenByHand.h"
#include "../video/ImageTestSupport.h"
#include "ColladaDrawingTest.h"
#include "ICameraSceneNode.h"
#include "CProcessBufferHeap.h"
#include "collada/CColladaMeshSceneNode.h"
#include "collada/CColladaSkinnedMesh.h"
#include "FactoryModelColors.h"
#include "collada/CModularSkinnedMeshSceneNode.h"
#include "collada/CSkinnedMeshSceneNode.h"
#include "collada/IRootSceneNode.h"
#include "IAttributes.h"

#include "fixtures/SyntheticLevelWriter.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
//! A square of side 2 centred at (x, y, z) facing +Z, its picture upright as seen from +Z: texture
//! coordinate (0, 0) at the top-left corner.
bdae::Geometry square(const std::string& id, f32 x, f32 y, f32 z, f32 half = 1)
{
	bdae::Geometry geometry;
	geometry.id = id;
	bdae::Vertices v;
	v.positions = {{x - half, y - half, z}, {x + half, y - half, z}, {x + half, y + half, z}, {x - half, y + half, z}};
	v.uvs = {{{0, 1}}, {{1, 1}}, {{1, 0}}, {{0, 0}}};
	geometry.mesh = bdae::floatMesh(v, {0, 1, 2, 0, 2, 3}, "m");
	return geometry;
}

//! An effect showing image `image` through its one sampler and surface.
bdae::Effect pictureEffect(const std::string& id, int image)
{
	bdae::Effect effect;
	effect.id = id;
	effect.samplers = {0};
	effect.surfaces = {image};
	effect.diffuse.isTexture = true;
	effect.diffuse.textures = {bdae::TextureRef()};
	return effect;
}

bdae::Node meshNode(const std::string& id, const std::string& geometry, int material)
{
	bdae::Node node;
	node.id = id;
	bdae::Instance instance = bdae::Instance::of(bdae::IT_GEOMETRY, "#" + geometry);
	instance.materials = {{"", "#m", material, 0, 0}};
	node.instances = {instance};
	return node;
}

//! The quarters picture on a square skinned to the joint "bone": each corner's influences are `weights`
//! (weight indices into the skin's weights) on joint 0.
bdae::Scene skinnedSquare(const std::vector<float>& weights, const std::vector<uint16_t>& cornerWeights)
{
	bdae::Scene scene;
	scene.images.resize(1);
	scene.images[0].id = "quarters";
	scene.images[0].path = "quarters.png";
	scene.effects = {pictureEffect("quarters-effect", 0)};
	bdae::Material material;
	material.id = "picture";
	material.effectUrl = "#quarters-effect";
	scene.materials = {material};
	scene.geometries = {square("square", 0, 0, 0)};
	bdae::Controller controller;
	controller.id = "square-skin";
	controller.skin.source = "#square";
	controller.skin.joints = {"bone"};
	controller.skin.bindPoses = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	controller.skin.weights = weights;
	for (int corner = 0; corner < 4; ++corner)
	{
		controller.skin.vcount.push_back(uint8_t(cornerWeights.size()));
		for (uint16_t weight : cornerWeights)
			controller.skin.v.insert(controller.skin.v.end(), {0, weight});
	}
	scene.controllers = {controller};
	bdae::Node bone;
	bone.id = "bone-node";
	bone.sid = "bone";
	bdae::Node body;
	body.id = "body";
	bdae::Instance instance = bdae::Instance::of(bdae::IT_CONTROLLER, "#square-skin");
	instance.materials = {{"", "#picture", 0, 0, 0}};
	body.instances = {instance};
	// The body node's own placement does not move skinned vertices: they follow the joint alone.
	body.position = {0, 5, 0};
	scene.visualScenes = {{"world", "World", {bone, body}}};
	scene.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#world")};
	return scene;
}

//! The quarters picture on a square morphed toward two targets: the square moved by (0.4, 0, 0) and by
//! (0.8, 0, 0). A small target of three vertices replaces the second when asked.
bdae::Scene morphedSquare(uint32_t method, std::vector<float> weights, bool smallTarget = false)
{
	bdae::Scene scene = skinnedSquare({1.f}, {0});
	bdae::Geometry near = square("near", 0.4f, 0, 0), far = square("far", 0.8f, 0, 0);
	if (smallTarget)
	{
		far.mesh.sources[0].floats.resize(9);
		far.mesh.buffers[0].indices = {0, 1, 2};
	}
	scene.geometries.push_back(near);
	scene.geometries.push_back(far);
	bdae::Controller controller;
	controller.type = 1;
	controller.id = "square-morph";
	controller.morph.source = "#square";
	controller.morph.method = method;
	controller.morph.targets = {"#near", "#far"};
	controller.morph.targetGeometries = {1, 2};
	controller.morph.weights = std::move(weights);
	scene.controllers = {controller};
	scene.visualScenes[0].nodes[1].instances[0].url = "#square-morph";
	scene.visualScenes[0].nodes[1].position = {0, 0, 0};
	return scene;
}

//! A figure of two categories, "left" and "right", each wearing a square skinned to the joint "bone": the
//! left square centred at (-0.6, 0), the right one at (0.6, 0), both showing the quarters picture. The
//! right category also lists a second module that is not worn. With twoMaterials the right square
//! binds a second material (the same picture, another id and culling), so it cannot share a buffer.
bdae::Scene modularFigure(bool twoMaterials)
{
	bdae::Scene scene = skinnedSquare({1.f}, {0});
	scene.materials.push_back(scene.materials[0]);
	scene.materials[1].id = "picture-two";
	scene.materials[1].frontfaceCulling = twoMaterials ? 1 : 0;
	scene.geometries = {square("left", -0.6f, 0, 0, 0.5f), square("right", 0.6f, 0, 0, 0.5f)};
	bdae::Controller left = scene.controllers[0], right = left;
	left.id = "left-skin";
	left.skin.source = "#left";
	right.id = "right-skin";
	right.skin.source = "#right";
	scene.controllers = {left, right};
	bdae::Instance wornLeft = bdae::Instance::of(bdae::IT_CONTROLLER, "#left-skin");
	wornLeft.materials = {{"", "#picture", 0, 0, 0}};
	bdae::Instance wornRight = bdae::Instance::of(bdae::IT_CONTROLLER, "#right-skin");
	wornRight.materials = {{"", "#picture-two", twoMaterials ? 1 : 0, 0, 0}};
	bdae::Instance spare = wornRight;
	spare.url = "#spare";
	bdae::Instance figure = bdae::Instance::of(bdae::IT_MODULAR_SKIN, "");
	figure.categories = {{"left", "#left-skin", {wornLeft}}, {"right", "#right-skin", {spare, wornRight}}};
	scene.visualScenes[0].nodes[1].instances = {figure};
	return scene;
}

class BinarySceneDrawing : public ColladaDrawingTest
{
protected:
	void picture(const std::string& name, const std::string& arguments)
	{
		ASSERT_TRUE(runCommand(MagickConvert + " " + arguments + " '" + (Folder / name) + "'")) << arguments;
	}

	scene::ISceneNode* load(const bdae::Scene& scene) { return loadFile("scene.bdae", bdae::writeBdae(scene)); }

	void drawFrom(const core::vector3df& eye)
	{
		Smgr->addCameraSceneNode(nullptr, eye, core::vector3df(0, 0, 0));
		drawOnBlack(Smgr);
	}

	Pixel seen(f32 right, f32 up, f32 ahead)
	{
		const SSeen at = seenAt(right, up, ahead);
		return pixel(at.x, at.y);
	}

	//! The first modular figure node below root.
	static collada::CModularSkinnedMeshSceneNode* modularNodeBelow(scene::ISceneNode* root)
	{
		return dynamic_cast<collada::CModularSkinnedMeshSceneNode*>(
		    root->getSceneNodeFromType(scene::ESNT_COLLADA_MODULAR_SKIN_MESH));
	}

	//! The skinned mesh of the first skin node below root.
	static scene::IColladaSkinnedMesh* skinnedMeshBelow(scene::ISceneNode* root)
	{
		auto* node = static_cast<scene::IMeshSceneNode*>(root->getSceneNodeFromType(scene::ESNT_COLLADA_SKIN_MESH));
		return node ? dynamic_cast<scene::IColladaSkinnedMesh*>(node->getMesh()) : nullptr;
	}

	void quarters()
	{
		// Red top-left, green top-right, blue bottom-left, white bottom-right.
		picture("quarters.png", "-size 64x64 xc:white -fill '#FF0000' -draw 'rectangle 0,0 31,31' -fill '#00FF00' "
		                        "-draw 'rectangle 32,0 63,31' -fill '#0000FF' -draw 'rectangle 0,32 31,63'");
	}

};
} // namespace

TEST_F(BinarySceneDrawing, ATexturedQuadShowsItsPictureUnmirroredAndGlassBlendsOverIt)
{
	quarters();
	picture("glass.png", "-size 8x8 xc:'rgba(0,0,255,0.5)'");
	bdae::Scene scene;
	scene.images.resize(2);
	scene.images[0].id = "quarters";
	scene.images[0].path = "quarters.png";
	scene.images[1].id = "glass";
	scene.images[1].path = "glass.png";
	scene.effects = {pictureEffect("quarters-effect", 0), pictureEffect("glass-effect", 1)};
	bdae::Material solid;
	solid.id = "picture";
	solid.effect = 0;
	solid.effectUrl = "#quarters-effect";
	bdae::Material glass = solid;
	glass.id = "glass";
	glass.effect = 1;
	glass.effectUrl = "#glass-effect";
	// Render set 1: drawn with the texture's alpha.
	glass.renderSet = 1;
	scene.materials = {solid, glass};
	// The glass lies in front of the picture's right half.
	scene.geometries = {square("picture", 0, 0, 0), square("pane", 0.6f, 0, 0.5f, 0.6f)};
	// The glass node comes first: only its pass puts it after the picture.
	scene.visualScenes = {{"world", "World", {meshNode("pane", "pane", 1), meshNode("picture", "picture", 0)}}};
	scene.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#world")};

	scene::ISceneNode* root = load(scene);
	ASSERT_NE(root, nullptr);
	unlit(root);
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.5f, 0.5f, 3), 255, 0, 0, 10)) << seen(-0.5f, 0.5f, 3);
	EXPECT_TRUE(near(seen(-0.5f, -0.5f, 3), 0, 0, 255, 10)) << seen(-0.5f, -0.5f, 3);
	// Half of the blue glass over green and over white.
	EXPECT_TRUE(near(seen(0.5f, 0.5f, 3), 0, 127, 128, 10)) << seen(0.5f, 0.5f, 3);
	EXPECT_TRUE(near(seen(0.5f, -0.5f, 3), 127, 127, 255, 10)) << seen(0.5f, -0.5f, 3);

	auto* pane = dynamic_cast<scene::CColladaMeshSceneNode*>(root->getSceneNodeFromType(scene::ESNT_COLLADA_MESH));
	ASSERT_NE(pane, nullptr);
	EXPECT_EQ(pane->getTransparentCount(), 1u);
	EXPECT_EQ(pane->getSolidCount(), 0u);

	// From behind, the picture's back faces are culled; only the glass's back is culled too.
	drawFrom(core::vector3df(0, 0, -3));
	EXPECT_TRUE(near(seen(0.5f, 0.5f, 3), 0, 0, 0)) << seen(0.5f, 0.5f, 3);
	EXPECT_TRUE(near(seen(-0.5f, -0.5f, 3), 0, 0, 0)) << seen(-0.5f, -0.5f, 3);
}

// The level and model writer gives each colour a material and an effect of its own: the second piece must not
// borrow the first one's colour (every figure of the demo once drew in its board's brown).
TEST_F(BinarySceneDrawing, EachPieceOfAPiecesSceneShowsItsOwnColour)
{
	const fixtures::level::Piece red{"left", "", {{-1.5f, -0.5f, -0.5f}, {-0.1f, 0.5f, 0}}, {200, 30, 30, 255}},
		green{"right", "", {{0.1f, -0.5f, -0.5f}, {1.5f, 0.5f, 0}}, {30, 200, 30, 255}};
	scene::ISceneNode* root = load(fixtures::level::piecesScene({red, green}));
	ASSERT_NE(root, nullptr);
	unlit(root);
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.8f, 0, 3), 200, 30, 30, 10)) << seen(-0.8f, 0, 3);
	EXPECT_TRUE(near(seen(0.8f, 0, 3), 30, 200, 30, 10)) << seen(0.8f, 0, 3);
}

// A piece with a picture is lit from above by it: its top face shows the picture's top band, its faces along x
// the middle band and its faces along y the bottom one.
TEST_F(BinarySceneDrawing, APicturedPieceShowsTheTopBandOnTopAndDarkerBandsOnItsSides)
{
	picture("bands.png", "-size 4x12 xc:'#FF0000' -fill '#00FF00' -draw 'rectangle 0,4 3,7' -fill '#0000FF' "
	                     "-draw 'rectangle 0,8 3,11'");
	fixtures::level::Piece block{"block", "", {{-1, -1, -1}, {1, 1, 1}}, {200, 200, 200, 255}};
	block.texture = "bands.png";
	scene::ISceneNode* root = load(fixtures::level::piecesScene({block}));
	ASSERT_NE(root, nullptr);
	unlit(root);
	const struct
	{
		core::vector3df eye;
		int r, g, b;
	} views[] = {{{0.01f, 0.01f, 4}, 255, 0, 0}, {{4, 0, 0.01f}, 0, 255, 0}, {{0, 4, 0.01f}, 0, 0, 255}};
	for (const auto& view : views)
	{
		drawFrom(view.eye);
		EXPECT_TRUE(near(pixel(160, 240), view.r, view.g, view.b, 30)) << view.eye.X << " " << view.eye.Y << " "
		                                                                 << view.eye.Z << ": " << pixel(160, 240);
	}
}

TEST_F(BinarySceneDrawing, APackedSquareIsDecodedWhereItWasWritten)
{
	quarters();
	bdae::Scene scene = skinnedSquare({1.f}, {0});
	scene.controllers.clear();
	bdae::Vertices v;
	v.positions = {{0, -1, 0}, {2, -1, 0}, {2, 1, 0}, {0, 1, 0}};
	v.uvs = {{{0, 1}}, {{1, 1}}, {{1, 0}}, {{0, 0}}};
	scene.geometries[0].mesh = bdae::quantisedMesh(v, {0, 1, 2, 0, 2, 3}, "m");
	scene.visualScenes[0].nodes = {meshNode("packed", "square", 0)};
	scene::ISceneNode* root = load(scene);
	ASSERT_NE(root, nullptr);
	unlit(root);
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(0.5f, 0.5f, 3), 255, 0, 0, 10)) << seen(0.5f, 0.5f, 3);
	EXPECT_TRUE(near(seen(1.2f, -0.5f, 3), 255, 255, 255, 10)) << seen(1.2f, -0.5f, 3);
	EXPECT_TRUE(near(seen(-0.5f, 0.5f, 3), 0, 0, 0)) << seen(-0.5f, 0.5f, 3);
}

TEST_F(BinarySceneDrawing, AFactoryModelIsFlaggedWhileItIsDrawn)
{
	quarters();
	for (const std::string id : {"crate_FCTYINS_ALPH_2", "crate"})
	{
		bdae::Scene scene = skinnedSquare({1.f}, {0});
		scene.controllers.clear();
		scene.geometries[0].id = id;
		scene.visualScenes[0].nodes = {meshNode("crate", id, 0)};
		scene::ISceneNode* root = load(scene);
		ASSERT_NE(root, nullptr);
		video::vertexArraySize = 0;
		drawFrom(core::vector3df(0, 0, 3));
		const bool factory = id != "crate";
		EXPECT_EQ(video::isFactoryModel, factory) << id;
		// The driver took the flag up: it sized its colour copy for the quad's two triangles.
		EXPECT_EQ(video::vertexArraySize, factory ? 6 : 0) << id;
		Smgr->getActiveCamera()->remove();
		root->remove();
	}
}

TEST_F(BinarySceneDrawing, ACulledMeshNodeMarksItsLaterBuffersNotShownAndAHiddenOneAll)
{
	bdae::Scene scene;
	bdae::Effect effect;
	effect.id = "e";
	scene.effects = {effect};
	bdae::Material material;
	material.id = "m";
	material.effectUrl = "#e";
	scene.materials = {material};
	bdae::Geometry twoParts = square("two", 0, 0, 0);
	twoParts.mesh.buffers.push_back(twoParts.mesh.buffers[0]);
	scene.geometries = {twoParts};
	bdae::Node node = meshNode("two", "two", 0);
	node.instances[0].materials.push_back(node.instances[0].materials[0]);
	scene.visualScenes = {{"world", "World", {node}}};
	scene.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#world")};
	scene::ISceneNode* root = load(scene);
	ASSERT_NE(root, nullptr);
	auto* mesh = dynamic_cast<scene::CColladaMeshSceneNode*>(root->getSceneNodeFromType(scene::ESNT_COLLADA_MESH));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMesh()->getMeshBufferCount(), 2u);
	auto shown = [&](u32 i) { return mesh->getMesh()->getMeshBuffer(i)->isVisible(); };

	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(shown(0) && shown(1));
	// Both buffers share the root's one material of that id.
	EXPECT_EQ(mesh->getMaterial(0), mesh->getMaterial(1));

	Smgr->getActiveCamera()->remove();
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 3), core::vector3df(0, 0, 10));
	Smgr->drawAll();
	EXPECT_TRUE(shown(0)) << "a culled node leaves its first buffer's flag";
	EXPECT_FALSE(shown(1));

	Smgr->getActiveCamera()->setTarget(core::vector3df(0, 0, 0));
	Smgr->drawAll();
	EXPECT_TRUE(shown(0) && shown(1));
	mesh->setVisible(false);
	EXPECT_FALSE(shown(0) || shown(1));
}
TEST_F(BinarySceneDrawing, MovingAJointMovesTheSkinnedQuadWholeOrSplitWeights)
{
	quarters();
	struct Case
	{
		const c8* what;
		std::vector<float> weights;
		std::vector<uint16_t> cornerWeights;
	};
	const Case cases[] = {{"one whole weight", {1.f}, {0}}, {"two quarter weights", {0.25f}, {0, 0}}};
	for (const Case& c : cases)
	{
		scene::ISceneNode* root = load(skinnedSquare(c.weights, c.cornerWeights));
		ASSERT_NE(root, nullptr) << c.what;
		unlit(root);
		scene::ISceneNode* skinNode = root->getSceneNodeFromType(scene::ESNT_COLLADA_SKIN_MESH);
		ASSERT_NE(skinNode, nullptr);
		const s32 heap = getProcessBufferHeapAvailableMemory();

		drawFrom(core::vector3df(0, 0, 3));
		EXPECT_TRUE(near(seen(-0.5f, 0.5f, 3), 255, 0, 0, 10)) << c.what << seen(-0.5f, 0.5f, 3);
		EXPECT_TRUE(near(seen(0.5f, -0.5f, 3), 255, 255, 255, 10)) << c.what << seen(0.5f, -0.5f, 3);
		EXPECT_TRUE(near(seen(1.2f, 0.5f, 3), 0, 0, 0)) << c.what;
		EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap) << "the skinned vertices are given back";

		// The joint moves one unit along +X: so does the picture, by its translation alone.
		root->getSceneNodeFromScopeID("bone")->setPosition(core::vector3df(1, 0, 0));
		Smgr->getActiveCamera()->remove();
		drawFrom(core::vector3df(0, 0, 3));
		EXPECT_TRUE(near(seen(0.5f, 0.5f, 3), 255, 0, 0, 10)) << c.what << seen(0.5f, 0.5f, 3);
		EXPECT_TRUE(near(seen(1.2f, -0.5f, 3), 255, 255, 255, 10)) << c.what << seen(1.2f, -0.5f, 3);
		EXPECT_TRUE(near(seen(-0.5f, 0.5f, 3), 0, 0, 0)) << c.what << seen(-0.5f, 0.5f, 3);
		EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap);
		// Its box is the joint's position, in world space whatever the node's placement.
		EXPECT_EQ(skinNode->getTransformedBoundingBox(), core::aabbox3df(1, 0, 0, 1, 0, 0)) << c.what;

		Smgr->getActiveCamera()->remove();
		root->remove();
	}
}

TEST_F(BinarySceneDrawing, ASkinWithBoundBuffersIsSkinnedAtRegistrationIntoItsOwnStorage)
{
	quarters();
	// Bound to the skeleton by hand, or handed to the scene's root after it was built, which binds it at once.
	for (const bool throughTheRoot : {false, true})
	{
		SCOPED_TRACE(throughTheRoot ? "added to the built scene" : "attached by hand");
		scene::ISceneNode* root = load(skinnedSquare({1.f}, {0}));
		ASSERT_NE(root, nullptr);
		auto* colladaRoot = dynamic_cast<collada::IRootSceneNode*>(root);
		ASSERT_NE(colladaRoot, nullptr);
		scene::ISceneNode* fileNode = root->getSceneNodeFromType(scene::ESNT_COLLADA_SKIN_MESH);
		ASSERT_NE(fileNode, nullptr);
		auto* fileSkin = dynamic_cast<scene::CColladaSkinnedMesh*>(static_cast<scene::IMeshSceneNode*>(fileNode)->getMesh());
		ASSERT_NE(fileSkin, nullptr);
		const collada::SController* controller = fileSkin->Collada.getController(fileSkin->UID);
		ASSERT_NE(controller, nullptr);

		// The same skin, its vertices in storage bound to its buffer, in place of the file's node.
		auto* bound = new scene::CColladaSkinnedMesh(fileSkin->Collada, *controller, nullptr, colladaRoot, false, Driver);
		EXPECT_TRUE(bound->m_BufferPrepared);
		bound->m_BufferMaterials = fileSkin->m_BufferMaterials;
		if (throughTheRoot)
			colladaRoot->addSkinnedMesh(bound);
		else
			bound->attach(root);
		auto* node = new collada::CSkinnedMeshSceneNode(bound, colladaRoot, nullptr, -1, core::vector3df(0, 0, 0),
		                                                core::quaternion(), core::vector3df(1, 1, 1));
		node->prepareMaterial();
		root->addChild(node);
		node->drop();
		bound->drop();
		fileNode->remove();
		unlit(root);

		const s32 heap = getProcessBufferHeapAvailableMemory();
		drawFrom(core::vector3df(0, 0, 3));
		EXPECT_TRUE(near(seen(-0.5f, 0.5f, 3), 255, 0, 0, 10)) << seen(-0.5f, 0.5f, 3);
		EXPECT_TRUE(near(seen(0.5f, -0.5f, 3), 255, 255, 255, 10)) << seen(0.5f, -0.5f, 3);
		root->getSceneNodeFromScopeID("bone")->setPosition(core::vector3df(1, 0, 0));
		Smgr->getActiveCamera()->remove();
		drawFrom(core::vector3df(0, 0, 3));
		EXPECT_TRUE(near(seen(0.5f, 0.5f, 3), 255, 0, 0, 10)) << seen(0.5f, 0.5f, 3);
		EXPECT_TRUE(near(seen(-0.5f, 0.5f, 3), 0, 0, 0)) << seen(-0.5f, 0.5f, 3);
		// The vertices stay in the bound storage between frames; nothing came from the process-buffer heap.
		EXPECT_TRUE(bound->m_BufferPrepared);
		EXPECT_NE(static_cast<const video::S3DVertexComponentArrays*>(bound->getMeshBuffer(0)->getVertices())->Position,
		          nullptr);
		EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap);
		Smgr->getActiveCamera()->remove();
		root->remove();
	}
}

TEST_F(BinarySceneDrawing, SkinningSwitchedOffDrawsTheStoredSquareWhereTheNodeStands)
{
	quarters();
	bdae::Scene scene = skinnedSquare({1.f}, {0});
	scene.visualScenes[0].nodes[1].position = {0, 0, 0};
	scene.visualScenes[0].nodes[0].position = {1, 0, 0};
	scene::ISceneNode* root = load(scene);
	ASSERT_NE(root, nullptr);
	unlit(root);
	scene::IColladaSkinnedMesh* skinned = skinnedMeshBelow(root);
	ASSERT_NE(skinned, nullptr);
	skinned->setIsSkinningEnabled(false);
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.5f, 0.5f, 3), 255, 0, 0, 10)) << seen(-0.5f, 0.5f, 3);
	skinned->setIsSkinningEnabled(true);
	Smgr->getActiveCamera()->remove();
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(0.5f, 0.5f, 3), 255, 0, 0, 10)) << seen(0.5f, 0.5f, 3);
}
// The bind shape halves the square and lifts it by 0.5 before anything else: skinned, the joint then moves
// it by (1, 0, 0) wherever the node stands; unskinned, the node at (-1, 0, 0) places the halved square.
// Applied in another order, or left out, the white quarter would lie elsewhere.
TEST_F(BinarySceneDrawing, TheBindShapeComesFirstSkinnedOrNotAndAReleaseWithSkinningOffShowsTheStoredSquare)
{
	quarters();
	bdae::Scene scene = skinnedSquare({1.f}, {0});
	scene.controllers[0].skin.bindShapeMatrix = {{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0, 1}};
	scene.visualScenes[0].nodes[0].position = {1, 0, 0};
	scene.visualScenes[0].nodes[1].position = {-1, 0, 0};
	scene::ISceneNode* root = load(scene);
	ASSERT_NE(root, nullptr);
	unlit(root);
	scene::IColladaSkinnedMesh* skinned = skinnedMeshBelow(root);
	ASSERT_NE(skinned, nullptr);
	const s32 heap = getProcessBufferHeapAvailableMemory();

	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(0.75f, 0.75f, 3), 255, 0, 0, 10)) << seen(0.75f, 0.75f, 3);
	EXPECT_TRUE(near(seen(1.25f, 0.25f, 3), 255, 255, 255, 10)) << seen(1.25f, 0.25f, 3);
	EXPECT_TRUE(near(seen(0.25f, -0.25f, 3), 0, 0, 0)) << seen(0.25f, -0.25f, 3);

	skinned->setIsSkinningEnabled(false);
	Smgr->getActiveCamera()->remove();
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-1.25f, 0.75f, 3), 255, 0, 0, 10)) << seen(-1.25f, 0.75f, 3);
	EXPECT_TRUE(near(seen(-0.75f, 0.25f, 3), 255, 255, 255, 10)) << seen(-0.75f, 0.25f, 3);
	EXPECT_TRUE(near(seen(1.25f, 0.25f, 3), 0, 0, 0)) << seen(1.25f, 0.25f, 3);

	// Skinning switched off while a skinned buffer is held: its release gives the buffer back and the
	// stored square is drawn again.
	skinned->setIsSkinningEnabled(true);
	ASSERT_EQ(skinned->onPrepareBufferForRendering(scene::EPBS_RENDERING, Driver, 0), u32(scene::EPBR_FILLED));
	skinned->setIsSkinningEnabled(false);
	skinned->releaseProcessBuffer(Driver, 0);
	EXPECT_FALSE(skinned->m_BufferPrepared);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap);
	Smgr->getActiveCamera()->remove();
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.75f, 0.25f, 3), 255, 255, 255, 10)) << seen(-0.75f, 0.25f, 3);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap);
}

// A joint turned a quarter about Y and moved by (1, 0, 0): a lit buffer gets its normals turned as
// directions (without the move), an unlit one gets positions alone.
TEST_F(BinarySceneDrawing, OnlyLitSkinnedBuffersGetNormalsTurnedAsDirections)
{
	bdae::Scene scene = skinnedSquare({1.f}, {0});
	bdae::Vertices v;
	v.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
	v.normals.assign(4, {0, 0, 1});
	v.uvs = {{{0, 1}}, {{1, 1}}, {{1, 0}}, {{0, 0}}};
	scene.geometries[0].mesh = bdae::floatMesh(v, {0, 1, 2, 0, 2, 3}, "m");
	scene.visualScenes[0].nodes[0].position = {1, 0, 0};
	scene.visualScenes[0].nodes[0].rotation = {0, 0.7071068f, 0, 0.7071068f};
	scene::ISceneNode* root = load(scene);
	ASSERT_NE(root, nullptr);
	auto* node = static_cast<scene::IMeshSceneNode*>(root->getSceneNodeFromType(scene::ESNT_COLLADA_SKIN_MESH));
	ASSERT_NE(node, nullptr);
	auto* skin = dynamic_cast<scene::IColladaSkinnedMesh*>(node->getMesh());
	ASSERT_NE(skin, nullptr);
	Smgr->update(16);
	const core::matrix4& joint = root->getSceneNodeFromScopeID("bone")->getAbsoluteTransformation();
	core::vector3df turned(0, 0, 1), placed(-1, -1, 0);
	joint.rotateVect(turned);
	joint.transformVect(placed);
	ASSERT_FALSE(turned.equals(core::vector3df(0, 0, 1), 0.1f)) << "the joint must turn the normal";

	for (bool lit : {true, false})
	{
		node->getMesh()->getMeshBuffer(0)->getMaterial().setFlag(video::EMF_LIGHTING, lit);
		ASSERT_EQ(skin->onPrepareBufferForRendering(scene::EPBS_RENDERING, Driver, 0), u32(scene::EPBR_FILLED)) << lit;
		const auto* arrays =
		    static_cast<const video::S3DVertexComponentArrays*>(node->getMesh()->getMeshBuffer(0)->getVertices());
		ASSERT_NE(arrays->Position, nullptr);
		const core::vector3df& position =
		    *reinterpret_cast<const core::vector3df*>(reinterpret_cast<const u8*>(arrays->Position));
		EXPECT_TRUE(position.equals(placed, 1e-5f)) << lit << " " << position.X << " " << position.Y << " " << position.Z;
		if (lit)
		{
			ASSERT_NE(arrays->Normal, nullptr);
			const core::vector3df& normal =
			    *reinterpret_cast<const core::vector3df*>(reinterpret_cast<const u8*>(arrays->Normal));
			EXPECT_TRUE(normal.equals(turned, 1e-5f)) << normal.X << " " << normal.Y << " " << normal.Z;
		}
		else
			EXPECT_EQ(arrays->Normal, nullptr);
		skin->releaseProcessBuffer(Driver, 0);
	}
}

TEST_F(BinarySceneDrawing, DamagedSkinsDrawTheirVerticesInPlaceOrNothing)
{
	quarters();
	struct Case
	{
		const c8* what;
		std::vector<float> weights;
		std::vector<uint16_t> cornerWeights;
		int vcountKept;
		const c8* source;
		bool drawn;
	};
	const Case cases[] = {
	    {"a weight index past the weights", {1.f}, {7}, 4, "#square", true},
	    {"a joint index past the joints", {1.f}, {0}, 4, "#square", true},
	    {"a joint no node carries", {1.f}, {0}, 4, "#square", true},
	    {"weights of zero", {0.f}, {0}, 4, "#square", true},
	    {"influence counts for two corners only", {1.f}, {0}, 2, "#square", true},
	    {"a skin whose source is itself", {1.f}, {0}, 4, "#square-skin", false},
	    {"a source that does not exist", {1.f}, {0}, 4, "#nothing", false},
	};
	for (const Case& c : cases)
	{
		bdae::Scene scene = skinnedSquare(c.weights, c.cornerWeights);
		bdae::Skin& skin = scene.controllers[0].skin;
		skin.vcount.resize(c.vcountKept);
		skin.source = c.source;
		if (std::string(c.what) == "a joint index past the joints")
			for (size_t pair = 0; pair < skin.v.size(); pair += 2)
				skin.v[pair] = 3;
		if (std::string(c.what) == "a joint no node carries")
			skin.joints = {"nobody"};
		scene::ISceneNode* root = load(scene);
		ASSERT_NE(root, nullptr) << c.what;
		unlit(root);
		const s32 heap = getProcessBufferHeapAvailableMemory();
		drawFrom(core::vector3df(0, 0, 3));
		EXPECT_EQ(near(seen(-0.5f, 0.5f, 3), 255, 0, 0, 10), c.drawn) << c.what << seen(-0.5f, 0.5f, 3);
		EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap) << c.what;
		Smgr->getActiveCamera()->remove();
		root->remove();
	}
}

// Two buffers over one vertex list: the left square (vertices 0 to 3) follows the joint "bone", the right
// one (vertices 4 to 7) the joint "lift", raised by 0.5. The second buffer must take its influences from
// after the first buffer's vertices, or it would follow "bone" and stay down.
TEST_F(BinarySceneDrawing, ASecondBufferOfASkinTakesTheInfluencesOfItsOwnVertices)
{
	quarters();
	bdae::Scene scene = skinnedSquare({1.f}, {0});
	bdae::Vertices v;
	for (f32 x : {-0.6f, 0.6f})
	{
		v.positions.insert(v.positions.end(),
		                   {{x - 0.5f, -0.5f, 0}, {x + 0.5f, -0.5f, 0}, {x + 0.5f, 0.5f, 0}, {x - 0.5f, 0.5f, 0}});
		v.uvs.insert(v.uvs.end(), {{{0, 1}}, {{1, 1}}, {{1, 0}}, {{0, 0}}});
	}
	bdae::Geometry& geometry = scene.geometries[0];
	geometry.mesh = bdae::floatMesh(v, {0, 1, 2, 0, 2, 3}, "m");
	bdae::MeshBuffer right = geometry.mesh.buffers[0];
	right.indices = {4, 5, 6, 4, 6, 7};
	right.minIndex = 4;
	right.maxIndex = 7;
	geometry.mesh.buffers.push_back(right);
	bdae::Skin& skin = scene.controllers[0].skin;
	skin.joints = {"bone", "lift"};
	skin.bindPoses = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	skin.vcount.assign(8, 1);
	skin.v.clear();
	for (uint16_t vertex = 0; vertex < 8; ++vertex)
		skin.v.insert(skin.v.end(), {uint16_t(vertex < 4 ? 0 : 1), 0});
	bdae::Node lift;
	lift.id = "lift-node";
	lift.sid = "lift";
	lift.position = {0, 0.5f, 0};
	scene.visualScenes[0].nodes.push_back(lift);
	scene.visualScenes[0].nodes[1].instances[0].materials.push_back({"", "#picture", 0, 0, 1});
	scene::ISceneNode* root = load(scene);
	ASSERT_NE(root, nullptr);
	unlit(root);
	auto* node = static_cast<scene::IMeshSceneNode*>(root->getSceneNodeFromType(scene::ESNT_COLLADA_SKIN_MESH));
	ASSERT_NE(node, nullptr);
	ASSERT_EQ(node->getMesh()->getMeshBufferCount(), 2u);

	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.85f, 0.25f, 3), 255, 0, 0, 10)) << seen(-0.85f, 0.25f, 3);
	EXPECT_TRUE(near(seen(-0.85f, -0.25f, 3), 0, 0, 255, 10)) << seen(-0.85f, -0.25f, 3);
	// The right square spans y 0 to 1: drawn above, nothing below.
	EXPECT_TRUE(near(seen(0.35f, 0.75f, 3), 255, 0, 0, 10)) << seen(0.35f, 0.75f, 3);
	EXPECT_TRUE(near(seen(0.35f, 0.25f, 3), 0, 0, 255, 10)) << seen(0.35f, 0.25f, 3);
	EXPECT_TRUE(near(seen(0.6f, -0.3f, 3), 0, 0, 0)) << seen(0.6f, -0.3f, 3);
}

TEST_F(BinarySceneDrawing, ASkinnedBoxComesFromItsJointsBoxes)
{
	bdae::Scene scene = skinnedSquare({1.f}, {0});
	scene.controllers[0].skin.jointBoxes = {{{-1, -1, -1}, {1, 1, 1}}};
	scene.visualScenes[0].nodes[0].position = {1, 2, 3};
	scene::ISceneNode* root = load(scene);
	ASSERT_NE(root, nullptr);
	auto* node = static_cast<scene::IMeshSceneNode*>(root->getSceneNodeFromType(scene::ESNT_COLLADA_SKIN_MESH));
	EXPECT_EQ(node->getMesh()->getBoundingBox(), core::aabbox3df(0, 1, 2, 2, 3, 4));
}
TEST_F(BinarySceneDrawing, MorphsBlendTheirTargetsByWeight)
{
	quarters();
	struct Case
	{
		const c8* what;
		uint32_t method;
		std::vector<float> weights;
		bool smallTarget;
		//! Where the centres of the picture's red and green quarters, (-0.5, 0.5) and (0.5, 0.5) in the
		//! base, are drawn.
		f32 redX, redY, greenX;
	};
	const Case cases[] = {
	    // Base weight 1 - 0.75: each vertex moves by 0.25 x 0.4 + 0.5 x 0.8 = 0.5.
	    {"relative weights", 0, {0.25f, 0.5f}, false, 0.f, 0.5f, 1.f},
	    // The whole base plus both weighted targets: 1.75 x v + (0.5, 0, 0).
	    {"added weights", 1, {0.25f, 0.5f}, false, -0.375f, 0.875f, 1.375f},
	    {"no weights", 0, {0.f, 0.f}, false, -0.5f, 0.5f, 0.5f},
	    // The small target takes no part, as if its weight were 0.
	    {"a target smaller than the base", 0, {0.f, 0.5f}, true, -0.5f, 0.5f, 0.5f},
	};
	// Without a base the morph has no buffers: nothing is drawn.
	bdae::Scene baseless = morphedSquare(0, {0.5f, 0.f});
	baseless.controllers[0].morph.source = "#nothing";
	scene::ISceneNode* none = load(baseless);
	ASSERT_NE(none, nullptr);
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(0.f, 0.f, 3), 0, 0, 0)) << seen(0.f, 0.f, 3);
	Smgr->getActiveCamera()->remove();
	none->remove();
	// A morph that names itself as its base is built (its nesting stops) and has nothing to draw either.
	baseless.controllers[0].morph.source = "#square-morph";
	scene::ISceneNode* selfish = load(baseless);
	ASSERT_NE(selfish, nullptr);
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(0.f, 0.f, 3), 0, 0, 0)) << seen(0.f, 0.f, 3);
	Smgr->getActiveCamera()->remove();
	selfish->remove();

	for (const Case& c : cases)
	{
		scene::ISceneNode* root = load(morphedSquare(c.method, c.weights, c.smallTarget));
		ASSERT_NE(root, nullptr) << c.what;
		unlit(root);
		auto* node = static_cast<scene::IMeshSceneNode*>(root->getSceneNodeFromType(scene::ESNT_COLLADA_MESH));
		ASSERT_NE(node, nullptr) << c.what;
		EXPECT_EQ(node->getMesh()->getBoundingBox(), core::aabbox3df(-1, -1, 0, 1, 1, 0)) << "the base's box";
		const s32 heap = getProcessBufferHeapAvailableMemory();
		drawFrom(core::vector3df(0, 0, 3));
		EXPECT_TRUE(near(seen(c.redX, c.redY, 3), 255, 0, 0, 10)) << c.what << seen(c.redX, c.redY, 3);
		EXPECT_TRUE(near(seen(c.greenX, c.redY, 3), 0, 255, 0, 10)) << c.what << seen(c.greenX, c.redY, 3);
		EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap) << c.what;
		Smgr->getActiveCamera()->remove();
		root->remove();
	}
}
TEST_F(BinarySceneDrawing, ASkinOverAMorphMovesTheBlendedSquare)
{
	quarters();
	// The morph moves the square by 0.5 x 0.8 = 0.4 along X; the skin then follows the joint up by 0.5.
	bdae::Scene scene = morphedSquare(0, {0.f, 0.5f});
	bdae::Controller skin = skinnedSquare({1.f}, {0}).controllers[0];
	skin.skin.source = "#square-morph";
	scene.controllers.push_back(skin);
	scene.visualScenes[0].nodes[1].instances[0].url = "#square-skin";
	scene.visualScenes[0].nodes[0].position = {0, 0.5f, 0};
	scene::ISceneNode* root = load(scene);
	ASSERT_NE(root, nullptr);
	unlit(root);
	const s32 heap = getProcessBufferHeapAvailableMemory();
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.1f, 1.f, 3), 255, 0, 0, 10)) << seen(-0.1f, 1.f, 3);
	EXPECT_TRUE(near(seen(0.9f, 1.f, 3), 0, 255, 0, 10)) << seen(0.9f, 1.f, 3);
	EXPECT_TRUE(near(seen(-0.9f, -0.7f, 3), 0, 0, 0)) << seen(-0.9f, -0.7f, 3);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap);
}

TEST_F(BinarySceneDrawing, ModulesOfOneMaterialShareABufferAndMoveWithTheirJoint)
{
	quarters();
	scene::ISceneNode* root = load(modularFigure(false));
	ASSERT_NE(root, nullptr);
	unlit(root);
	auto* node = modularNodeBelow(root);
	ASSERT_NE(node, nullptr);
	scene::CColladaModularSkinnedMesh* mesh = node->getModularMesh();
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
	ASSERT_EQ(buffer->getVertexCount(), 8u);
	ASSERT_EQ(buffer->getIndexCount(), 12u);
	// The right square's indices follow the left square's four vertices.
	const u16 expected[] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
	for (u32 k = 0; k < 12; ++k)
		EXPECT_EQ(buffer->getIndices()[k], expected[k]) << k;

	const s32 heap = getProcessBufferHeapAvailableMemory();
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.85f, 0.25f, 3), 255, 0, 0, 10)) << seen(-0.85f, 0.25f, 3);
	EXPECT_TRUE(near(seen(0.85f, 0.25f, 3), 0, 255, 0, 10)) << seen(0.85f, 0.25f, 3);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap);

	root->getSceneNodeFromScopeID("bone")->setPosition(core::vector3df(0, -0.5f, 0));
	Smgr->getActiveCamera()->remove();
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.85f, -0.25f, 3), 255, 0, 0, 10)) << seen(-0.85f, -0.25f, 3);
	EXPECT_TRUE(near(seen(0.85f, -0.25f, 3), 0, 255, 0, 10)) << seen(0.85f, -0.25f, 3);
	EXPECT_TRUE(near(seen(0.85f, 0.35f, 3), 0, 0, 0)) << seen(0.85f, 0.35f, 3);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap);

	// Taking the right module off leaves the left one alone in the buffer.
	node->setCategoryModule("right", "no such module");
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 4u);
	EXPECT_EQ(mesh->getCurrentModuleId(1), -1);

	// Slots dropped with an update rebuild; emptying every slot leaves no buffer.
	node->setCategoryModule("right", "#right-skin");
	ASSERT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 8u);
	EXPECT_EQ(mesh->setModuleCount(1, true), 0);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 4u);
	// A count of 0 keeps the slots and fills them from the meshes given.
	const collada::SController* rightSkin = mesh->Collada.getController("right-skin");
	ASSERT_NE(rightSkin, nullptr);
	auto* right = new scene::CColladaSkinnedMesh(mesh->Collada, *rightSkin, nullptr,
	                                             dynamic_cast<collada::IRootSceneNode*>(root));
	right->m_BufferMaterials = mesh->m_BufferMaterials;
	scene::IColladaSkinnedMesh* meshes[] = {right, right};
	EXPECT_EQ(mesh->setModules(meshes, 0), 0);
	right->drop();
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 4u);
	EXPECT_EQ(mesh->setModules(nullptr, 0), 0);
	EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
	node->prepareMaterial();
	Smgr->getActiveCamera()->remove();
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.85f, -0.25f, 3), 0, 0, 0)) << seen(-0.85f, -0.25f, 3);
}

TEST_F(BinarySceneDrawing, DroppingAWornSlotWithoutAnUpdateStillTakesItsModuleOff)
{
	quarters();
	scene::ISceneNode* root = load(modularFigure(false));
	ASSERT_NE(root, nullptr);
	unlit(root);
	auto* node = modularNodeBelow(root);
	ASSERT_NE(node, nullptr);
	scene::CColladaModularSkinnedMesh* mesh = node->getModularMesh();
	drawFrom(core::vector3df(0, 0, 3));
	ASSERT_TRUE(near(seen(0.85f, 0.25f, 3), 0, 255, 0, 10)) << seen(0.85f, 0.25f, 3);

	// The right module's slot goes: the buffer may no longer name it, or the draw skins a released module.
	EXPECT_EQ(mesh->setModuleCount(1, false), 0);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 4u);
	Smgr->getActiveCamera()->remove();
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.85f, 0.25f, 3), 255, 0, 0, 10)) << seen(-0.85f, 0.25f, 3);
	EXPECT_TRUE(near(seen(0.85f, 0.25f, 3), 0, 0, 0)) << seen(0.85f, 0.25f, 3);

	// Dropping only empty slots changes no buffer and rebuilds nothing.
	EXPECT_EQ(mesh->setModuleCount(3, false), 0);
	scene::IMeshBuffer* kept = mesh->getMeshBuffer(0);
	EXPECT_EQ(mesh->setModuleCount(1, false), 0);
	EXPECT_EQ(mesh->getMeshBuffer(0), kept);
}

TEST_F(BinarySceneDrawing, AFigureWithoutCategoriesHasNoBuffersAndKeepsItsFirstBox)
{
	bdae::Scene scene = modularFigure(false);
	scene.visualScenes[0].nodes[1].instances[0].categories.clear();
	scene::ISceneNode* root = load(scene);
	ASSERT_NE(root, nullptr);
	auto* node = modularNodeBelow(root);
	ASSERT_NE(node, nullptr);
	scene::CColladaModularSkinnedMesh* mesh = node->getModularMesh();
	EXPECT_EQ(mesh->getCategoryCount(), 0u);
	EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
	mesh->onAnimate(16);
	EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
}

TEST_F(BinarySceneDrawing, AModuleThatIsNoControllerIsNeverWorn)
{
	// A camera instance named like the selected module comes first in the right category: its record has
	// no controller behind it, so the controller module of that name is the one worn.
	bdae::Scene figure = modularFigure(false);
	std::vector<bdae::Instance>& modules = figure.visualScenes[0].nodes[1].instances[0].categories[1].modules;
	modules.insert(modules.begin(), bdae::Instance::of(bdae::IT_CAMERA, "#right-skin"));
	scene::ISceneNode* root = load(figure);
	ASSERT_NE(root, nullptr);
	auto* node = modularNodeBelow(root);
	ASSERT_NE(node, nullptr);
	scene::CColladaModularSkinnedMesh* mesh = node->getModularMesh();
	EXPECT_EQ(mesh->getCurrentModuleId(1), 2);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 8u);
	EXPECT_EQ(mesh->getModuleName(1, 0), nullptr);
}

TEST_F(BinarySceneDrawing, WithSkinningOffTheModularFigureStandsInItsBindPose)
{
	quarters();
	bdae::Scene figure = modularFigure(false);
	// Unskinned, the stored squares are placed by the figure's node.
	figure.visualScenes[0].nodes[1].position = {0, 0, 0};
	scene::ISceneNode* root = load(figure);
	ASSERT_NE(root, nullptr);
	unlit(root);
	auto* node = modularNodeBelow(root);
	ASSERT_NE(node, nullptr);
	scene::CColladaModularSkinnedMesh* mesh = node->getModularMesh();
	mesh->setIsSkinningEnabled(false);
	root->getSceneNodeFromScopeID("bone")->setPosition(core::vector3df(0, -0.5f, 0));
	const s32 heap = getProcessBufferHeapAvailableMemory();
	drawFrom(core::vector3df(0, 0, 3));
	// The joint moved down, but the squares stay where they were stored.
	EXPECT_TRUE(near(seen(-0.85f, 0.25f, 3), 255, 0, 0, 10)) << seen(-0.85f, 0.25f, 3);
	EXPECT_TRUE(near(seen(0.85f, 0.25f, 3), 0, 255, 0, 10)) << seen(0.85f, 0.25f, 3);
	EXPECT_TRUE(near(seen(0.35f, -0.25f, 3), 0, 0, 255, 10)) << seen(0.35f, -0.25f, 3);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap);

	mesh->setIsSkinningEnabled(true);
	Smgr->getActiveCamera()->remove();
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.85f, -0.25f, 3), 255, 0, 0, 10)) << seen(-0.85f, -0.25f, 3);
	EXPECT_TRUE(near(seen(0.85f, 0.35f, 3), 0, 0, 0)) << seen(0.85f, 0.35f, 3);
	EXPECT_EQ(getProcessBufferHeapAvailableMemory(), heap);
}

TEST_F(BinarySceneDrawing, AFixedStorageCapacityRefusesLargerCombinedBuffers)
{
	quarters();
	scene::ISceneNode* root = load(modularFigure(false));
	ASSERT_NE(root, nullptr);
	unlit(root);
	auto* node = modularNodeBelow(root);
	ASSERT_NE(node, nullptr);
	scene::CColladaModularSkinnedMesh* mesh = node->getModularMesh();
	EXPECT_EQ(mesh->getStoragePolicy(), scene::EMSP_GROW) << "what the factory makes";

	// Two squares while skinning fills positions at the draw: eight texture coordinates of eight bytes
	// and twelve 16-bit indices, 88 bytes.
	mesh->setFixedStorageCapacity(87);
	node->setCategoryModule("right", "no such module");
	ASSERT_NE(mesh->getMeshBuffer(0), nullptr) << "the left square alone needs 44 bytes";
	{
		LogCapture log;
		node->setCategoryModule("right", "#right-skin");
		bool logged = false;
		for (const std::string& line : log.Lines)
			logged = logged || line.find("failed to allocate buffer of size 88 (max set to 87)") != std::string::npos;
		EXPECT_TRUE(logged);
	}
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(mesh->getMeshBuffer(0), nullptr);
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.85f, 0.25f, 3), 0, 0, 0)) << seen(-0.85f, 0.25f, 3);

	mesh->setFixedStorageCapacity(88);
	node->setCategoryModule("right", "no such module");
	node->setCategoryModule("right", "#right-skin");
	ASSERT_NE(mesh->getMeshBuffer(0), nullptr);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 8u);
	Smgr->getActiveCamera()->remove();
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.85f, 0.25f, 3), 255, 0, 0, 10)) << seen(-0.85f, 0.25f, 3);
	EXPECT_TRUE(near(seen(0.85f, 0.25f, 3), 0, 255, 0, 10)) << seen(0.85f, 0.25f, 3);
}

TEST_F(BinarySceneDrawing, ModulesOfTwoMaterialsGetTwoBuffersAndTheirChoicesAreAttributes)
{
	quarters();
	scene::ISceneNode* root = load(modularFigure(true));
	ASSERT_NE(root, nullptr);
	auto* node = modularNodeBelow(root);
	ASSERT_NE(node, nullptr);
	scene::CColladaModularSkinnedMesh* mesh = node->getModularMesh();
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	EXPECT_EQ(mesh->getMeshBuffer(1)->getIndices()[5], 3) << "each buffer counts its own vertices";
	EXPECT_EQ(node->getMaterial(1)->getFlag(video::EMF_FRONT_FACE_CULLING), true);
	EXPECT_EQ(mesh->getCategoryId("right"), 1);
	EXPECT_EQ(mesh->getCurrentModuleId(1), 1);
	EXPECT_STREQ(mesh->getModuleName(1, 0), "#spare");
	EXPECT_EQ(mesh->getModuleName(1, 2), nullptr);
	EXPECT_EQ(mesh->getModuleName(5, 0), nullptr);

	io::IAttributes* attributes = FileSystem->createEmptyAttributes(nullptr);
	node->serializeAttributes(attributes);
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("right"), "#right-skin");
	core::array<core::stringc> literals;
	attributes->getAttributeEnumerationLiteralsOfEnumeration("right", literals);
	ASSERT_EQ(literals.size(), 3u);
	EXPECT_STREQ(literals[0].c_str(), "#spare");
	EXPECT_STREQ(literals[1].c_str(), "#right-skin");
	EXPECT_STREQ(literals[2].c_str(), "not used (-1)");

	// Reading "not used (-1)" back takes the module off.
	const c8* const table[] = {"#spare", "#right-skin", "not used (-1)", nullptr};
	attributes->setAttribute("right", "not used (-1)", table);
	node->deserializeAttributes(attributes);
	EXPECT_EQ(mesh->getCurrentModuleId(1), -1);
	EXPECT_EQ(mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(node->getMaterialCount(), 1u);
	// A category that wears nothing is written with the value -1, and read back it wears nothing.
	attributes->clear();
	node->serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeAsInt("right"), -1);
	attributes->getAttributeEnumerationLiteralsOfEnumeration("right", literals);
	EXPECT_EQ(literals.size(), 3u);
	node->deserializeAttributes(attributes);
	EXPECT_EQ(mesh->getCurrentModuleId(1), -1);
	EXPECT_EQ(mesh->getCurrentModuleId(0), 0);
	attributes->drop();
}

TEST_F(BinarySceneDrawing, ModulesTooLargeForSixteenBitIndicesAreLeftOut)
{
	bdae::Scene scene = modularFigure(false);
	// Each square grows to 40000 vertices, the last four its corners: together they pass 65536.
	for (bdae::Geometry& geometry : scene.geometries)
	{
		std::vector<float>& positions = geometry.mesh.sources[0].floats;
		std::vector<float> corners(positions.end() - 12, positions.end());
		positions.assign(3 * 39996, 0.f);
		positions.insert(positions.end(), corners.begin(), corners.end());
		for (int16_t& index : geometry.mesh.buffers[0].indices)
			index = int16_t(index + 39996);
		geometry.mesh.buffers[0].maxIndex = int16_t(39999);
		geometry.mesh.sources.resize(1);
		geometry.mesh.buffers[0].selectors = {{0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
	}
	for (bdae::Controller& controller : scene.controllers)
	{
		controller.skin.vcount.assign(40000, 1);
		controller.skin.v.assign(80000, 0);
	}
	scene::ISceneNode* root = load(scene);
	ASSERT_NE(root, nullptr);
	auto* node = modularNodeBelow(root);
	ASSERT_NE(node, nullptr);
	ASSERT_EQ(node->getModularMesh()->getMeshBufferCount(), 1u);
	EXPECT_EQ(node->getModularMesh()->getMeshBuffer(0), nullptr);
	drawFrom(core::vector3df(0, 0, 3));
	EXPECT_TRUE(near(seen(-0.85f, 0.25f, 3), 0, 0, 0)) << seen(-0.85f, 0.25f, 3);

	// Alone, one module fits.
	node->setCategoryModule("right", "no such module");
	ASSERT_NE(node->getModularMesh()->getMeshBuffer(0), nullptr);
	EXPECT_EQ(node->getModularMesh()->getMeshBuffer(0)->getVertexCount(), 40000u);
}

TEST(ModularSkinStorage, VerticesComeFirstPaddedThenTheIndices)
{
	u32 indexOffset = 0;
	EXPECT_EQ(scene::CColladaModularSkinnedMesh::storageSize(20, 40, 60, indexOffset), 920u);
	EXPECT_EQ(indexOffset, 800u);
	EXPECT_EQ(scene::CColladaModularSkinnedMesh::storageSize(12, 3, 3, indexOffset), 42u);
	EXPECT_EQ(indexOffset, 36u);
}
} // namespace test
} // namespace zaz
