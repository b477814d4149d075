// Building scene graphs from written scene files: the tree and its node kinds, the carrier rule, cameras,
// lights, billboards, force nodes, the root's binding and the material rules.
#include "../video/ImageTestSupport.h"
#include "CSceneManager.h"
#include "ColladaTestSupport.h"
#include "IAttributes.h"
#include "collada/CBillboardSceneNode.h"
#include "collada/CCameraSceneNode.h"
#include "collada/CColladaMorphingMesh.h"
#include "collada/CColladaDatabase.h"
#include "collada/CColladaFactory.h"
#include "collada/CColladaMeshSceneNode.h"
#include "collada/CForceSceneNode.h"
#include "collada/CLightSceneNode.h"
#include "collada/CMaterial.h"
#include "collada/CParticleSystemSceneNode.h"
#include "collada/CResFile.h"
#include "collada/CResFileManager.h"
#include "collada/CRootSceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using collada::CColladaDatabase;

//! The node kinds of a node's children, in child order, as their four characters.
std::vector<std::string> childKinds(const scene::ISceneNode* node)
{
	std::vector<std::string> kinds;
	for (const scene::ISceneNode* child : node->getChildren())
	{
		const u32 code = child->getType();
		// The code is packed low byte first, so the lowest byte is the first letter: 0x6E656164
		// gives 0x64 'd', 0x61 'a', 0x65 'e', 0x6E 'n', which reads "daen".
		kinds.push_back({c8(code & 0xFF), c8((code >> 8) & 0xFF), c8((code >> 16) & 0xFF), c8(code >> 24)});
	}
	return kinds;
}

// Walks the child list and counts index down to zero, since the children are reached by iteration
// here. An index past the last child gives null, but node itself is dereferenced at once, so a
// nested call such as childAt(childAt(root, 0), 0) needs the inner child to exist.
scene::ISceneNode* childAt(const scene::ISceneNode* node, u32 index)
{
	for (scene::ISceneNode* child : node->getChildren())
		if (index-- == 0)
			return child;
	return nullptr;
}

//! A unit quad in the XY plane bound to material 0.
bdae::Geometry quadGeometry(const std::string& id)
{
	bdae::Geometry quad;
	quad.id = id;
	bdae::Vertices v;
	// The corners span -1 to 1 in X and Y at Z 0. The box mode test expects exactly this box from
	// the built scene, so a change of size here has to be made there too.
	v.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
	// Two triangles that share the diagonal from corner 0 to corner 2, so four vertices serve six
	// indices.
	quad.mesh = bdae::floatMesh(v, {0, 1, 2, 0, 2, 3}, "m");
	return quad;
}

// Binds the material at the given index. The default 0 fits sceneOf(), which puts its material "m"
// first in the list; a test that reorders the materials has to pass its own index.
bdae::Instance geometryInstance(const std::string& url, int32_t material = 0)
{
	bdae::Instance instance = bdae::Instance::of(bdae::IT_GEOMETRY, url);
	instance.materials = {{"", "#m", material, 0, 0}};
	return instance;
}

//! One visual scene of the given top-level nodes, instanced by the scene, with a quad and a plain material.
bdae::Scene sceneOf(std::vector<bdae::Node> nodes)
{
	// Holds the least that a scene needs to build: the scene instance points at visual scene
	// "world", and the quad's material "m" points at effect "e". Tests then replace or extend
	// single lists. After this call the nodes live in visualScenes[0].nodes, so later changes must
	// be made there and not on the node handed in.
	bdae::Scene scene;
	bdae::Effect effect;
	effect.id = "e";
	scene.effects = {effect};
	bdae::Material material;
	material.id = "m";
	material.effectUrl = "#e";
	scene.materials = {material};
	scene.geometries = {quadGeometry("quad")};
	scene.visualScenes = {{"world", "World", std::move(nodes)}};
	scene.sceneInstances = {bdae::Instance::of(bdae::IT_VISUAL_SCENE, "#world")};
	return scene;
}

class SceneConstruction : public ::testing::Test
{
protected:
	// Runs even when an ASSERT leaves a test early, so the cleanup belongs here and not at the end
	// of the tests. The scene manager is dropped in the body because members are destroyed after
	// it: the driver and file system it was made with come from Device and are still there at that
	// point.
	~SceneConstruction() override
	{
		// The switch is static and so outlives the fixture. Left on by one test, it would change
		// the tree that later tests in the same process get.
		CColladaDatabase::OptimizeSceneNodes = false;
		if (Smgr)
			Smgr->drop();
	}

	//! Builds the written scene; the first top-level node's built node is returned through top.
	scene::ISceneNode* build(const bdae::Scene& scene, scene::ISceneNode** top = nullptr)
	{
		// The file is written through Folder but opened by its bare name, so relative names have
		// to resolve to that folder. Each call overwrites the same "s.bdae".
		saveBytes(Folder / "s.bdae", bdae::writeBdae(scene));
		scene::ISceneNode* root = CColladaDatabase::constructScene("s.bdae", nullptr);
		// Child 0 of the root is the node of the visual scene, and child 0 of that is the first
		// top-level node. If the root is null, top keeps the caller's value, which is why callers
		// start it at null.
		if (root && top)
			*top = childAt(childAt(root, 0), 0);
		// The caller holds a reference to the root and has to drop it, also after adding it to the
		// scene manager's tree.
		return root;
	}

	scene::CSceneManager* sceneManager()
	{
		// Made on first use, so a test that never asks for it runs without a scene manager. The
		// test of the degenerate billboard depends on this for its first check. Later calls return
		// the same manager, and the fixture keeps the reference.
		if (!Smgr)
			Smgr = new scene::CSceneManager(Device.getVideoDriver(), Device.getFileSystem(), nullptr);
		return Smgr;
	}

	// Members are destroyed in reverse order, so the device goes before the folder it worked in.
	WorkingFolder Folder;
	ColladaTestDevice Device;
	// Null until sceneManager() is first called; the destructor checks for that.
	scene::CSceneManager* Smgr = nullptr;
};
} // namespace

TEST_F(SceneConstruction, TheTreeHasTheKindsOfItsRecordsWithInstancesBeforeChildren)
{
	// One scene with many kinds of record is built, then walked by child index. The expected lists
	// fix the order of the children as well as their kinds, so a node added to the support scene
	// shifts the indices used below.
	scene::ISceneNode* root = build(everyRecordScene());
	ASSERT_NE(root, nullptr);
	EXPECT_EQ(root->getType(), 0x72656164u) << "d, a, e, r";
	const std::string path = Folder / "s.bdae";
	// The scene was opened as "s.bdae" with no folder, yet the root's UID has a slash before the
	// name: it carries a path and not just the name that was passed in.
	EXPECT_NE(std::string(root->getUID()).find("/s.bdae"), std::string::npos) << root->getUID();
	EXPECT_EQ(childKinds(root), std::vector<std::string>({"daen"}));
	scene::ISceneNode* world = childAt(root, 0);
	EXPECT_EQ(childKinds(world), std::vector<std::string>({"daen", "daen"}));
	scene::ISceneNode* box = childAt(world, 0);
	EXPECT_STREQ(box->getName(), "Box");
	EXPECT_STREQ(box->getUID(), "box");
	EXPECT_STREQ(box->getUserPropertyStr(), "grind=1\r\nzone=2");
	EXPECT_EQ(box->getPosition(), core::vector3df(1, 2, 3));
	// Its geometry, light, camera, emitter, force and modular skin instances, then its child node "hip".
	EXPECT_EQ(childKinds(box), std::vector<std::string>({"daem", "lght", "daec", "daep", "daef", "daeM", "daen"}));
	// The six instances take the places 0 to 5, so the first real child node sits at 6.
	scene::ISceneNode* hip = childAt(box, 6);
	EXPECT_STREQ(hip->getUID(), "hip");
	// This compares the pointer and not the text: "hip" reports null here, which is different from
	// an empty string.
	EXPECT_EQ(hip->getUserPropertyStr(), nullptr);
	// The skin and the morph on it.
	EXPECT_EQ(childKinds(hip), std::vector<std::string>({"daes", "daem"}));
	EXPECT_NE(dynamic_cast<collada::CBillboardSceneNode*>(childAt(world, 1)), nullptr);

	// The camera names "#box" as its target: the root found it after building.
	auto* camera = dynamic_cast<collada::CCameraSceneNode*>(childAt(box, 2));
	ASSERT_NE(camera, nullptr);
	EXPECT_EQ(camera->getTargetNode(), box);
	auto* rootNode = dynamic_cast<collada::CRootSceneNode*>(root);
	ASSERT_NE(rootNode, nullptr);
	EXPECT_TRUE(rootNode->isReady());
	// The counts match the tree above: "box" has one "daec" and one "lght" child, and each has
	// been entered in the root's list.
	EXPECT_EQ(rootNode->m_Cameras.getSize(), 1u);
	EXPECT_EQ(rootNode->m_Lights.getSize(), 1u);

	// The attribute set is created for this check and belongs to the test, so it is dropped below,
	// after the last read of its strings.
	io::IAttributes* attributes = Device.getFileSystem()->createEmptyAttributes(nullptr);
	root->serializeAttributes(attributes);
	EXPECT_STREQ(attributes->getAttributeAsString("Source").c_str(), root->getUID());
	attributes->drop();
	// The camera aims at its own parent: the whole scene still goes, and the file with it.
	root->drop();
	// A zero count shows that nothing kept the file alive. If the camera's link to its target
	// owned the target, camera and parent would hold each other, and the count would stay above
	// zero.
	EXPECT_EQ(collada::CResFileManager::s_Inst->getFileCount(), 0u);
}

// Builds the same two nodes with the switch off and on. Off, "lone" is a plain node with the mesh
// as its child. On, the mesh node takes its place, with the name and position of the record and no
// children of its own.
TEST_F(SceneConstruction, ASingleInstanceBecomesTheNodeOnlyWithTheSwitchOn)
{
	bdae::Node lone;
	lone.id = "lone";
	lone.name = "Lone";
	lone.position = {4, 5, 6};
	lone.instances = {geometryInstance("#quad")};
	// A copy of "lone" that differs in three things: its id, an instance whose geometry is not in
	// the file, and one child. Since the instance builds nothing, the leaf is the one child
	// expected in both rounds.
	bdae::Node broken = lone;
	broken.id = "broken";
	broken.instances = {geometryInstance("#no-such-geometry")};
	bdae::Node leaf;
	leaf.id = "leaf";
	broken.children = {leaf};
	const bdae::Scene scene = sceneOf({lone, broken});

	struct Case
	{
		bool optimise;
		std::vector<std::string> loneKinds, brokenKinds;
		u32 loneType;
	};
	// The two type codes read low byte first: 0x6E656164 is "daen", a plain node, and 0x6D656164
	// is "daem", a mesh node. The kinds of "broken" are the same in both cases, because there is
	// no built instance that could stand in for the node.
	for (const Case& c : {Case{false, {"daem"}, {"daen"}, 0x6E656164u}, Case{true, {}, {"daen"}, 0x6D656164u}})
	{
		// Has to be set before build(), as the choice is made while the tree is constructed.
		CColladaDatabase::OptimizeSceneNodes = c.optimise;
		scene::ISceneNode* root = build(scene);
		ASSERT_NE(root, nullptr);
		scene::ISceneNode* world = childAt(root, 0);
		scene::ISceneNode* built = childAt(world, 0);
		EXPECT_EQ(u32(built->getType()), c.loneType) << c.optimise;
		EXPECT_STREQ(built->getName(), "Lone");
		EXPECT_EQ(built->getPosition(), core::vector3df(4, 5, 6));
		EXPECT_EQ(childKinds(built), c.loneKinds);
		// An instance that builds nothing still leaves a node that carries the children.
		scene::ISceneNode* carrier = childAt(world, 1);
		ASSERT_NE(carrier, nullptr);
		EXPECT_STREQ(carrier->getUID(), "broken");
		EXPECT_EQ(childKinds(carrier), c.brokenKinds);
		root->drop();
	}
}

// The first part builds cameras straight from the database, without a scene, and checks the lens.
// The second part puts one of them in the scene manager's tree to check where it looks.
TEST_F(SceneConstruction, CamerasTakeTheirLensFromTheRecordAndLookDownTheirLocalMinusZ)
{
	bdae::Scene scene = sceneOf({});
	bdae::Camera wide, narrow, flat;
	wide.id = "wide";
	wide.xfovOrXmag = 90;
	wide.aspectRatio = 1;
	// A copy that keeps the 90 degree horizontal angle, so the aspect ratio alone accounts for the
	// difference in the result.
	narrow = wide;
	narrow.id = "narrow";
	narrow.aspectRatio = 2;
	flat.id = "flat";
	flat.orthographic = 1;
	flat.xfovOrXmag = 10;
	flat.aspectRatio = 2;
	scene.cameras = {wide, narrow, flat};
	// The up axis is stored once for the scene and not per camera; the value 1 is expected to
	// reach each camera as (0, 1, 0).
	scene.upVector = 1;
	saveBytes(Folder / "c.bdae", bdae::writeBdae(scene));
	CColladaDatabase database("c.bdae");
	ASSERT_TRUE(database.isValid());

	struct Case
	{
		const c8* id;
		f32 fov;
		bool orthogonal;
	};
	// The record gives the horizontal angle and the node reports the vertical one: 2 *
	// atan(tan(xfov / 2) / aspect). For 90 degrees tan(45) is 1, so aspect 1 gives pi / 2, and
	// aspect 2 gives 2 * atan(0.5), about 0.927 radians. The orthographic camera divides its width
	// directly: 10 / 2 = 5.
	for (const Case& c : {Case{"wide", 3.14159265f / 2, false}, Case{"narrow", f32(2 * std::atan(0.5)), false},
	                      Case{"flat", 5.f, true}})
	{
		collada::CCameraSceneNode* camera = database.constructCamera(database.getCamera(c.id), nullptr);
		ASSERT_NE(camera, nullptr);
		EXPECT_NEAR(camera->getFOV(), c.fov, 1e-6) << c.id;
		EXPECT_EQ(camera->isOrthogonal(), c.orthogonal) << c.id;
		EXPECT_EQ(camera->getUpVector(), core::vector3df(0, 1, 0));
		EXPECT_EQ(camera->getType(), 0x63656164u);
		EXPECT_STREQ(camera->getUID(), c.id);
		camera->drop();
	}

	// Without a target, turned half a turn about +Y: local -Z becomes world +Z.
	collada::CCameraSceneNode* camera = database.constructCamera(database.getCamera("wide"), nullptr);
	sceneManager()->getRootSceneNode()->addChild(camera);
	camera->setPosition(core::vector3df(1, 2, 3));
	camera->setRotation(core::quaternion(0, 1, 0, 0));
	// The order matters: position and rotation first, then the absolute transform made from them,
	// then the registration, and the target is read last. Reading it earlier would not show the
	// pose set above.
	camera->updateAbsolutePosition(false);
	camera->OnRegisterSceneNode();
	const core::vector3df target = camera->getTarget();
	EXPECT_NEAR(target.X, 1, 1e-3);
	EXPECT_NEAR(target.Y, 2, 1e-3);
	// The target lies 100 units along the view direction. From (1, 2, 3) looking down world +Z
	// that is (1, 2, 103); an unturned camera would give Z -97 instead.
	EXPECT_NEAR(target.Z, 3 + 100, 1e-3);
	camera->drop();
}

TEST_F(SceneConstruction, ACameraAimsAtItsTargetWithoutTurningItsNode)
{
	bdae::Node eye;
	eye.id = "eye-node";
	eye.position = {0, 0, 10};
	eye.instances = {bdae::Instance::of(bdae::IT_CAMERA, "#eye")};
	bdae::Node ball;
	// The capital letter is deliberate: the camera asks for "#ball", so the target is found only
	// if the lookup ignores case.
	ball.id = "Ball";
	ball.position = {3, 4, 0};
	bdae::Scene scene = sceneOf({eye, ball});
	bdae::Camera camera;
	camera.id = "eye";
	camera.target = "#ball";
	// Copied from the good camera so that the target is the one real difference. A target that
	// names no node must leave the camera with a null target node and not stop the build.
	bdae::Camera lost = camera;
	lost.id = "lost";
	lost.target = "#nowhere";
	scene.cameras = {camera, lost};
	// The second instance is added to the node inside the scene, as sceneOf() already holds its
	// own copy of eye. It becomes child 1, after the aimed camera at child 0.
	scene.visualScenes[0].nodes[0].instances.push_back(bdae::Instance::of(bdae::IT_CAMERA, "#lost"));

	scene::ISceneNode* root = build(scene);
	ASSERT_NE(root, nullptr);
	scene::ISceneNode* eyeNode = childAt(childAt(root, 0), 0);
	auto* aimed = dynamic_cast<collada::CCameraSceneNode*>(childAt(eyeNode, 0));
	auto* blind = dynamic_cast<collada::CCameraSceneNode*>(childAt(eyeNode, 1));
	ASSERT_NE(aimed, nullptr);
	ASSERT_NE(blind, nullptr);
	// Ids are matched without regard to case.
	ASSERT_NE(aimed->getTargetNode(), nullptr);
	EXPECT_STREQ(aimed->getTargetNode()->getUID(), "Ball");
	EXPECT_EQ(blind->getTargetNode(), nullptr);

	sceneManager()->getRootSceneNode()->addChild(root);
	aimed->OnRegisterSceneNode();
	// The ball stands at (3, 4, 0) and the camera at (0, 0, 10), so the line of sight is oblique.
	// Had aiming turned the node, the identity rotation checked next would be lost.
	EXPECT_EQ(aimed->getTarget(), core::vector3df(3, 4, 0));
	EXPECT_EQ(aimed->getRotation(), core::quaternion()) << "the node keeps its own rotation";
	root->drop();
}

TEST_F(SceneConstruction, LightsScaleTheirColourByIntensityPerType)
{
	bdae::Scene scene = sceneOf({});
	bdae::Light ambient, spot, point;
	ambient.id = "ambient";
	ambient.type = 0;
	ambient.color = {255, 128, 0, 255};
	spot.id = "spot";
	spot.type = 2;
	spot.color = {255, 255, 255, 255};
	spot.intensity = 0.5f;
	spot.falloffAngle = 30;
	// The point light below is a copy, so it carries these cone values too and differs from the
	// spot only in id and type.
	spot.falloffExponent = 3;
	spot.linearAttenuation = 0.25f;
	point = spot;
	point.id = "point";
	point.type = 1;
	scene.lights = {ambient, spot, point};
	saveBytes(Folder / "l.bdae", bdae::writeBdae(scene));
	CColladaDatabase database("l.bdae");

	// lightOf() turns a record into light data without building a node, so the colours can be
	// checked on their own. 128 / 255 is 0.502, hence the wider tolerance for green.
	const video::SLight a = collada::CLightSceneNode::lightOf(*database.getLight("ambient"));
	EXPECT_EQ(a.Type, video::ELT_AMBIENT);
	EXPECT_NEAR(a.AmbientColor.R, 1.0f, 1e-6);
	EXPECT_NEAR(a.AmbientColor.G, 0.502f, 1e-3);
	EXPECT_NEAR(a.AmbientColor.B, 0.0f, 1e-6);
	EXPECT_NEAR(a.AmbientColor.A, 1.0f, 1e-6);
	// One sum stands for four checks: an ambient light leaves these diffuse and specular channels
	// at zero, the alpha included.
	EXPECT_EQ(a.DiffuseColor.R + a.DiffuseColor.A + a.SpecularColor.G + a.SpecularColor.A, 0.f);

	const video::SLight s = collada::CLightSceneNode::lightOf(*database.getLight("spot"));
	EXPECT_EQ(s.Type, video::ELT_SPOT);
	EXPECT_EQ(s.OuterCone, 30.f);
	EXPECT_EQ(s.InnerCone, 0.f);
	EXPECT_EQ(s.Falloff, 3.f);
	// The test sets just the linear part, 0.25. The constant 1 and the quadratic 0 are what the
	// light has when the record is left at its defaults.
	EXPECT_EQ(s.Attenuation, core::vector3df(1, 0.25f, 0));
	// Full white scaled by the intensity: 255 / 255 * 0.5 = 0.5, for the diffuse and the specular
	// colour alike.
	EXPECT_NEAR(s.DiffuseColor.G, 0.5f, 1e-6);
	EXPECT_NEAR(s.SpecularColor.G, 0.5f, 1e-6);

	collada::CLightSceneNode* node = database.constructLight(database.getLight("point"), nullptr);
	ASSERT_NE(node, nullptr);
	EXPECT_EQ(node->getLightData().Type, video::ELT_POINT);
	EXPECT_EQ(node->getLightData().Attenuation, core::vector3df(1, 0.25f, 0));
	EXPECT_EQ(node->getType(), scene::ESNT_LIGHT);
	EXPECT_STREQ(node->getUID(), "point");
	node->drop();
}

TEST_F(SceneConstruction, MaterialsFollowTheirEffectsWithTheLaterRulesWinning)
{
	// Real picture files are needed because the textures are loaded below and must not be null.
	// There are three of them, though they look the same, because the cases tell the layers apart
	// by texture pointer.
	for (const c8* name : {"a.png", "b.png", "c.png"})
		ASSERT_TRUE(runCommand(MagickConvert + " -size 2x2 xc:red '" + (Folder / name) + "'"));
	bdae::Scene scene = sceneOf({});
	scene.images.resize(3);
	const c8* paths[] = {"a.png", "b.png", "c.png"};
	for (int i = 0; i < 3; ++i)
	{
		scene.images[i].id = std::string("image") + c8('0' + i);
		scene.images[i].path = paths[i];
	}
	// Sampler, surface and image numbers are kept equal, so sampler i leads to image i. A sampler
	// number used below can therefore be read directly as an index into textures.
	auto effect = [](const std::string& id) {
		bdae::Effect e;
		e.id = id;
		e.samplers = {0, 1, 2};
		e.surfaces = {0, 1, 2};
		return e;
	};
	auto texturedBy = [](int sampler) {
		bdae::ColorOrTexture entry;
		entry.isTexture = true;
		bdae::TextureRef ref;
		ref.sampler = sampler;
		entry.textures = {ref};
		return entry;
	};
	bdae::Effect plain = effect("plain");
	bdae::Effect glassy = effect("glassy");
	glassy.transparency = 0.5f;
	glassy.diffuse.color = {200, 100, 50, 255};
	bdae::Effect lit = effect("lit");
	lit.ambient = texturedBy(2);
	bdae::Effect twoSided = effect("two-sided");
	twoSided.doubleSided = 1;
	bdae::Effect pictured = effect("pictured");
	pictured.diffuse = texturedBy(0);
	bdae::Effect stretched = effect("stretched");
	// Builds five entries: entry 0 uses sampler 0 with a repeat of 2, entries 1 to 3 use sampler 1
	// with a repeat of 1, and entry 4 uses sampler 2. The last one is different on purpose: if it
	// overwrote a layer, textures[2] would show up in the result.
	stretched.diffuse = texturedBy(0);
	stretched.diffuse.textures[0].repeatU = 2;
	stretched.diffuse.textures.push_back(stretched.diffuse.textures[0]);
	stretched.diffuse.textures[1].repeatU = 1;
	stretched.diffuse.textures[1].sampler = 1;
	for (int i = 0; i < 3; ++i)
		stretched.diffuse.textures.push_back(stretched.diffuse.textures[1]);
	stretched.diffuse.textures[4].sampler = 2;
	// Damaged transparencies: no number keeps the stored alpha; a value past every integer the alpha can
	// wrap through keeps a low byte of 0 (a float that large is a multiple of 256).
	bdae::Effect noNumber = glassy;
	noNumber.id = "no-number";
	noNumber.transparency = std::nanf("");
	bdae::Effect huge = glassy;
	huge.id = "huge";
	huge.transparency = 1e30f;
	scene.effects = {plain, glassy, lit, twoSided, pictured, stretched, noNumber, huge};

	// The URL "#x" names none of the effects, so the materials come out right only if the effect
	// is found by its index.
	auto material = [](const std::string& id, int effectIndex) {
		bdae::Material m;
		m.id = id;
		m.effect = effectIndex;
		m.effectUrl = "#x";
		return m;
	};
	// The second argument is the position in scene.effects above, from 0 for plain to 7 for huge.
	// The lines that follow change materials by their position in this list, so new entries belong
	// at the end.
	std::vector<bdae::Material> materials = {material("solid", 0), material("alpha", 1), material("additive", 1),
	                                         material("lightmap", 2), material("double", 3),
	                                         material("reflect", 0), material("reflect-no-surface", 4),
	                                         material("layers", 5), material("no-number", 6), material("huge", 7)};
	// The effect behind this material is half transparent, which alone would make it alpha
	// blended; the additive flag wins. The material's own colour also replaces the effect's, and
	// its alpha of 6 stays 6 and is not halved.
	materials[2].isAdditive = 1;
	materials[2].diffuseColor = {9, 8, 7, 6};
	materials[3].diffuseImage = 0;
	materials[3].envmapImage = 1;
	// Asks for front face culling on a two-sided effect. The effect wins: the case below expects
	// both kinds of culling to be off.
	materials[4].frontfaceCulling = 1;
	materials[5].diffuseImage = 0;
	materials[5].envmapImage = 1;
	// With the same two images, a nonzero render set picks the transparent reflection type;
	// "reflect-no-surface" leaves it alone and gets the opaque one.
	materials[5].renderSet = 1;
	materials[6].envmapImage = 1;
	scene.materials = materials;
	saveBytes(Folder / "m.bdae", bdae::writeBdae(scene));
	CColladaDatabase database("m.bdae");
	ASSERT_TRUE(database.isValid());
	video::ITexture* textures[3];
	for (int i = 0; i < 3; ++i)
	{
		// Taken from the same database that builds the materials, so the pointers can be compared
		// directly with those in the texture layers.
		textures[i] = database.getResFile()->getTexture(database.getImage(i));
		ASSERT_NE(textures[i], nullptr) << i;
	}

	struct Case
	{
		const c8* id;
		video::E_MATERIAL_TYPE type;
		video::ITexture* layer0;
		video::ITexture* layer1;
		bool back, front;
		video::SColor diffuse;
	};
	const video::SColor white(255, 255, 255, 255);
	// Video colours list alpha first. The record {200, 100, 50, 255} at transparency 0.5 gives 255
	// * 0.5 = 127.5, cut to 127, so it becomes (127, 200, 100, 50). The record {9, 8, 7, 6}
	// becomes (6, 9, 8, 7).
	const Case cases[] = {
	    {"solid", video::EMT_SOLID, nullptr, nullptr, true, false, white},
	    {"alpha", video::EMT_TRANSPARENT_ALPHA_CHANNEL, nullptr, nullptr, true, false, video::SColor(127, 200, 100, 50)},
	    {"additive", video::EMT_TRANSPARENT_ADD_COLOR, nullptr, nullptr, true, false, video::SColor(6, 9, 8, 7)},
	    // The ambient texture wins over the environment map and takes layer 1.
	    {"lightmap", video::EMT_LIGHTMAP, textures[0], textures[2], true, false, video::SColor(255, 255, 255, 255)},
	    {"double", video::EMT_SOLID, nullptr, nullptr, false, false, white},
	    {"reflect", video::EMT_TRANSPARENT_REFLECTION_2_LAYER, textures[0], textures[1], true, false, white},
	    // Without a diffuse surface layer 0 keeps the effect's picture.
	    {"reflect-no-surface", video::EMT_REFLECTION_2_LAYER, textures[0], textures[1], true, false, white},
	    {"layers", video::EMT_SOLID, textures[0], textures[1], true, false, white},
	    {"no-number", video::EMT_TRANSPARENT_ALPHA_CHANNEL, nullptr, nullptr, true, false, video::SColor(255, 200, 100, 50)},
	    {"huge", video::EMT_TRANSPARENT_ALPHA_CHANNEL, nullptr, nullptr, true, false, video::SColor(0, 200, 100, 50)},
	};
	for (const Case& c : cases)
	{
		collada::CMaterial* m = database.constructMaterial(c.id, nullptr);
		ASSERT_NE(m, nullptr) << c.id;
		const video::SMaterial& v = m->m_VideoMaterial;
		EXPECT_EQ(v.MaterialType, c.type) << c.id;
		EXPECT_EQ(v.getTexture(0), c.layer0) << c.id;
		EXPECT_EQ(v.getTexture(1), c.layer1) << c.id;
		EXPECT_EQ(v.getFlag(video::EMF_BACK_FACE_CULLING), c.back) << c.id;
		EXPECT_EQ(v.getFlag(video::EMF_FRONT_FACE_CULLING), c.front) << c.id;
		EXPECT_EQ(v.DiffuseColor, c.diffuse) << c.id << " " << v.DiffuseColor.getAlpha() << " " << v.DiffuseColor.getRed();
		EXPECT_STREQ(m->UID, c.id);
		m->drop();
	}

	// Five textures fill the four layers; only the stretched one carries a texture matrix.
	collada::CMaterial* layers = database.constructMaterial("layers", nullptr);
	// A reference into the material, so the checks on it have to come before the drop at the end.
	const video::SMaterial& v = layers->m_VideoMaterial;
	EXPECT_EQ(v.getTexture(2), textures[1]);
	EXPECT_EQ(v.getTexture(3), textures[1]);
	ASSERT_TRUE(v.TextureLayer[0].hasTextureMatrix());
	// Element 0 is the scale along U and holds the repeat of 2. Layer 1 has a repeat of 1, which
	// changes nothing, and so gets no matrix.
	EXPECT_EQ(v.TextureLayer[0].getTextureMatrix()[0], 2.f);
	EXPECT_FALSE(v.TextureLayer[1].hasTextureMatrix());
	layers->drop();
}

TEST_F(SceneConstruction, ForceNodesHaveAFixedBoxWhateverTheirRecord)
{
	bdae::Scene scene = sceneOf({});
	// Gravity keeps the default type of a new record. Types 1 and 2 also build a node, while 7 is
	// not a known kind and must give null.
	bdae::Force gravity, wind, deflector, other;
	gravity.id = "g";
	wind.id = "w";
	wind.type = 1;
	deflector.id = "d";
	deflector.type = 2;
	other.id = "o";
	other.type = 7;
	scene.forces = {gravity, wind, deflector, other};
	saveBytes(Folder / "f.bdae", bdae::writeBdae(scene));
	CColladaDatabase database("f.bdae");
	for (const c8* id : {"g", "w", "d"})
	{
		collada::particle_system::CForceSceneNode* force = database.constructForce(database.getForce(id), nullptr);
		ASSERT_NE(force, nullptr) << id;
		EXPECT_EQ(force->getType(), scene::ESNT_COLLADA_FORCE);
		EXPECT_EQ(force->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
		force->drop();
	}
	EXPECT_EQ(database.constructForce(database.getForce("o"), nullptr), nullptr);
}
TEST_F(SceneConstruction, BillboardsTurnTowardTheActiveCamera)
{
	struct Case
	{
		const c8* what;
		s32 type;
		bdae::Vec3 front, up;
		//! Where the billboard's local +Z and +Y end up, seen from a camera on +X.
		core::vector3df front2, up2;
	};
	// The sign stands at the origin and the viewer on +X. Full facing turns local +Z to (1, 0, 0).
	// In the last case the front is local +X, which already points at the viewer, so the transform
	// stays the identity and +Z remains (0, 0, 1).
	const Case cases[] = {
	    {"full facing", 0, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
	    {"about up, turned", 2, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
	    // Its front already points at the viewer: no turn.
	    {"about up, facing", 2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
	};
	scene::ICameraSceneNode* camera =
	    sceneManager()->addCameraSceneNode(nullptr, core::vector3df(10, 0, 0), core::vector3df(0, 0, 0));
	// The camera is placed and registered before the loop, because the billboards work out their
	// turn from it when their absolute transforms are updated.
	camera->updateAbsolutePosition(false);
	camera->OnRegisterSceneNode();
	for (const Case& c : cases)
	{
		bdae::Node sign;
		sign.id = "sign";
		sign.hasBillboard = true;
		sign.billboard.type = c.type;
		sign.billboard.front = c.front;
		sign.billboard.up = c.up;
		scene::ISceneNode* top = nullptr;
		scene::ISceneNode* root = build(sceneOf({sign}), &top);
		ASSERT_NE(top, nullptr);
		sceneManager()->getRootSceneNode()->addChild(root);
		// Must follow addChild(): a billboard without a scene manager has no camera to turn to.
		// The argument true carries the update down from the root to the sign.
		root->updateAbsolutePosition(true);
		core::vector3df front(0, 0, 1), up(0, 1, 0);
		// rotateVect() applies the rotation without the translation, so the results are pure
		// directions.
		top->getAbsoluteTransformation().rotateVect(front);
		top->getAbsoluteTransformation().rotateVect(up);
		EXPECT_TRUE(front.equals(c.front2, 1e-5f)) << c.what << " " << front.X << " " << front.Y << " " << front.Z;
		EXPECT_TRUE(up.equals(c.up2, 1e-5f)) << c.what << " " << up.X << " " << up.Y << " " << up.Z;
		// Takes the scene out of the manager's tree so that the next case starts without it; the
		// drop then gives back the test's own reference.
		root->remove();
		root->drop();
	}
}

TEST_F(SceneConstruction, ADegenerateOrUnseenBillboardKeepsAFiniteTransform)
{
	bdae::Node sign;
	sign.id = "sign";
	sign.position = {1, 2, 3};
	sign.hasBillboard = true;
	sign.billboard.type = 2;
	// With the front along the up axis, their cross product is the zero vector. Normalising that
	// by plain division would be 0 / 0, and the NaN would spread through the matrix.
	sign.billboard.front = {0, 1, 0};
	scene::ISceneNode* top = nullptr;
	// Built before the first call of sceneManager(), so the first check really sees a billboard
	// without a camera.
	scene::ISceneNode* root = build(sceneOf({sign}), &top);
	ASSERT_NE(top, nullptr);
	// No scene manager, so no camera: the transform is the node's own.
	EXPECT_EQ(top->getAbsoluteTransformation().getTranslation(), core::vector3df(1, 2, 3));

	// Front along up: the frame collapses, yet nothing becomes NaN.
	sceneManager()->addCameraSceneNode(nullptr, core::vector3df(0, 0, 10), core::vector3df(0, 0, 0))
	    ->OnRegisterSceneNode();
	sceneManager()->getRootSceneNode()->addChild(root);
	root->updateAbsolutePosition(true);
	// Looks at all 16 elements, since a NaN in a single one would spoil the transforms of the
	// nodes below.
	for (u32 i = 0; i < 16; ++i)
		EXPECT_FALSE(std::isnan(top->getAbsoluteTransformation()[i])) << i;
	root->drop();
}
TEST_F(SceneConstruction, EmittersShareMaterialsMadeFitForParticlesAndEmitNothing)
{
	bdae::Node first, second, mesh;
	first.id = "first";
	second.id = "second";
	mesh.id = "mesh";
	bdae::Instance emitter = bdae::Instance::of(bdae::IT_EMITTER, "#sparks");
	// Slot 0 binds the material at index 1, "glow", and slot 1 the one at index 0, "m". The slots
	// keep this order in the particle system, so getMaterial(0) is "glow".
	emitter.materials = {{"", "#glow", 1, 0, 0}, {"", "#m", 0, 0, 0}};
	first.instances = second.instances = {emitter};
	// The mesh binds material "m" first: the emitters then find it built and leave its kind.
	bdae::Scene scene = sceneOf({mesh, first, second});
	scene.visualScenes[0].nodes[0].instances = {geometryInstance("#quad")};
	bdae::Effect glowing;
	glowing.id = "glowing";
	glowing.transparency = 0.5f;
	scene.effects.push_back(glowing);
	// Both effects are made half transparent, so both materials would start out as alpha channel
	// ones. Any difference between them at the end comes from who built them first, the mesh or an
	// emitter.
	scene.effects[0].transparency = 0.5f;
	bdae::Material glow;
	glow.id = "glow";
	glow.effect = 1;
	glow.effectUrl = "#glowing";
	scene.materials.push_back(glow);
	bdae::Emitter sparks;
	sparks.id = "sparks";
	scene.emitters = {sparks};

	scene::ISceneNode* root = build(scene);
	ASSERT_NE(root, nullptr);
	scene::ISceneNode* world = childAt(root, 0);
	// The mesh node is child 0 of the world, so the emitter nodes are 1 and 2; the particle system
	// is the first child of each.
	auto* a = dynamic_cast<collada::CParticleSystemSceneNode*>(childAt(childAt(world, 1), 0));
	auto* b = dynamic_cast<collada::CParticleSystemSceneNode*>(childAt(childAt(world, 2), 0));
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	EXPECT_STREQ(a->getUID(), "sparks");
	EXPECT_EQ(a->getParticleCount(), 0u);
	ASSERT_EQ(a->getMaterialCount(), 2u);
	// The same pointer, not just equal contents: a change made to the material through one emitter
	// shows in the other.
	EXPECT_EQ(a->getMaterial(0), b->getMaterial(0));
	EXPECT_EQ(a->getMaterial(0)->MaterialType, video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
	EXPECT_EQ(a->getMaterial(1)->MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	// Compares addresses: both systems return a reference to one and the same box, so neither may
	// treat it as its own.
	EXPECT_EQ(&a->getBoundingBox(), &b->getBoundingBox());
	root->drop();
}
namespace
{
//! Counts the frames it animates its node.
class CountingAnimator : public scene::ISceneNodeAnimator
{
public:
	// Ignores the node and the time; the number of calls is the result.
	void animateNode(scene::ISceneNode*, u32) override { ++Frames; }
	scene::ISceneNodeAnimator* createClone() override { return nullptr; }
	int Frames = 0;
};

//! Marks every plain node it makes with the id 7.
class MarkingFactory : public collada::CColladaFactory
{
public:
	scene::ISceneNode* createNode(const CColladaDatabase& db, collada::SNode* node) override
	{
		// Lets the base class build the node and then marks it, so the rest of the tree stays as
		// usual. The result is used without a check, so this relies on the base class returning a
		// node.
		scene::ISceneNode* made = CColladaFactory::createNode(db, node);
		made->setID(7);
		return made;
	}
	//! No lights in this scene.
	collada::CLightSceneNode* createLight(const CColladaDatabase&, collada::SLight*) override { return nullptr; }
};
} // namespace

TEST_F(SceneConstruction, AFactorySubclassReplacesTheKindsItOverrides)
{
	saveBytes(Folder / "e.bdae", bdae::writeBdae(everyRecordScene()));
	MarkingFactory factory;
	scene::ISceneNode* root = CColladaDatabase::constructScene("e.bdae", &factory);
	ASSERT_NE(root, nullptr);
	scene::ISceneNode* box = root->getSceneNodeFromUID("box");
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(box->getID(), 7);
	// The same list as in the first test but without "lght": a null from the factory leaves the
	// light out, leaves no gap, and the build goes on with the next instance.
	EXPECT_EQ(childKinds(box), std::vector<std::string>({"daem", "daec", "daep", "daef", "daeM", "daen"}));
	root->drop();
}

TEST_F(SceneConstruction, ARootInBoxModeAnimatesOnlyWhileItsSceneIsInView)
{
	bdae::Node lone;
	lone.id = "lone";
	lone.instances = {geometryInstance("#quad")};
	scene::ISceneNode* root = build(sceneOf({lone}));
	ASSERT_NE(root, nullptr);
	auto* rootNode = static_cast<collada::CRootSceneNode*>(root);
	// Exactly the bounds of the quad, flat in Z because its four corners lie at Z 0.
	EXPECT_EQ(rootNode->getSceneBox(), core::aabbox3df(-1, -1, 0, 1, 1, 0));
	// Mode 0 ties the root's animators to the visibility of the scene box; the two draws below
	// show both outcomes.
	rootNode->setAnimationMode(0);
	CountingAnimator* animator = new CountingAnimator();
	root->addAnimator(animator);
	sceneManager()->getRootSceneNode()->addChild(root);
	// Stands at Z 5 and looks toward Z 10, so the quad at Z 0 is behind it. Turning the target to
	// the origin later brings the box into view without moving the camera.
	scene::ICameraSceneNode* camera =
	    sceneManager()->addCameraSceneNode(nullptr, core::vector3df(0, 0, 5), core::vector3df(0, 0, 10));
	sceneManager()->drawAll();
	EXPECT_EQ(animator->Frames, 0) << "behind the camera";
	camera->setTarget(core::vector3df(0, 0, 0));
	sceneManager()->drawAll();
	EXPECT_EQ(animator->Frames, 1);
	// Frames is read for the last time above, so the test's reference can go now.
	animator->drop();
	root->drop();
}
TEST_F(SceneConstruction, TheSceneManagerBuildsBinaryScenesThroughTheCache)
{
	saveBytes(Folder / "level.bdae", bdae::writeBdae(everyRecordScene()));
	EXPECT_EQ(sceneManager()->getMesh("level.bdae"), nullptr) << "the scene is attached; no mesh is made";
	// getMesh() returned null, so the scene is found through the tree it was attached to. The
	// pointer is borrowed from the manager's tree, and the test drops nothing.
	scene::ISceneNode* root = sceneManager()->getRootSceneNode()->getSceneNodeFromType(scene::ESNT_COLLADA_ROOT);
	ASSERT_NE(root, nullptr);
	EXPECT_NE(root->getSceneNodeFromUID("box"), nullptr);
	EXPECT_EQ(root->getSceneManager(), sceneManager());
}

namespace
{
//! The id of what was built, or "-" for nothing; the built object is let go.
template <class T, class IdOf> std::string builtId(T* built, IdOf idOf)
{
	if (!built)
		return "-";
	// The id is copied into a string before the drop, as the text may belong to the object that
	// goes away with it.
	std::string id = idOf(built);
	built->drop();
	return id;
}
} // namespace

TEST_F(SceneConstruction, EveryResourceBuildsByIndexByNameAndFromItsRecord)
{
	bdae::Node carrier;
	carrier.id = "carrier";
	// Links to the second force and the second camera, so that records reached through an instance
	// can be tried as well. In the cases below the force instance builds "w", while the camera
	// instance builds nothing.
	carrier.instances = {bdae::Instance::of(bdae::IT_FORCE, "#w"), bdae::Instance::of(bdae::IT_CAMERA, "#b")};
	bdae::Scene scene = sceneOf({carrier});
	bdae::Camera cameraA, cameraB;
	cameraA.id = "a";
	cameraB.id = "b";
	scene.cameras = {cameraA, cameraB};
	bdae::Light lightA, lightB;
	lightA.id = "a";
	lightB.id = "b";
	scene.lights = {lightA, lightB};
	bdae::Emitter emitterA, emitterB;
	emitterA.id = "a";
	emitterB.id = "b";
	scene.emitters = {emitterA, emitterB};
	bdae::Force gravity, wind;
	gravity.id = "g";
	wind.id = "w";
	wind.type = 1;
	scene.forces = {gravity, wind};
	bdae::Material second = scene.materials[0];
	second.id = "m2";
	scene.materials.push_back(second);
	bdae::Controller morph, odd;
	morph.type = 1;
	morph.id = "morph";
	morph.morph.source = "#quad";
	morph.morph.targets = {"#quad"};
	morph.morph.targetGeometries = {0};
	morph.morph.weights = {0.5f};
	odd.type = 5;
	odd.id = "odd";
	// The controller of unknown type comes first, so that the morph is at index 1 and index 0 can
	// show that an unsupported kind builds nothing.
	scene.controllers = {odd, morph};
	saveBytes(Folder / "r.bdae", bdae::writeBdae(scene));
	CColladaDatabase db("r.bdae");
	ASSERT_TRUE(db.isValid());

	using namespace collada;
	const auto uid = [](auto* built) { return std::string(built->getUID()); };
	const auto materialId = [](CMaterial* material) { return std::string(material->UID); };
	// The id is read from the record the node refers to, which also shows that the node was given
	// the right record.
	const auto forceId = [](particle_system::CForceSceneNode* force) { return std::string(force->getForce()->id.c_str()); };
	const auto meshKind = [](scene::IColladaMesh* mesh) { return "kind " + std::to_string(mesh->getType()); };
	struct Case
	{
		const char* call;
		std::string built, expected;
	};
	// The objects are built and let go while this array is initialised, before the first
	// comparison. Index 1 is used for most kinds because a lookup that fell back to the first
	// record would then give a wrong id. "zz" is in none of the lists and stands for an unknown
	// name.
	const Case cases[] = {
	    {"camera 1", builtId(db.constructCamera(1, nullptr), uid), "b"},
	    {"camera b", builtId(db.constructCamera("b", nullptr), uid), "b"},
	    {"camera zz", builtId(db.constructCamera("zz", nullptr), uid), "-"},
	    {"light 1", builtId(db.constructLight(1, nullptr), uid), "b"},
	    {"light a", builtId(db.constructLight("a", nullptr), uid), "a"},
	    {"light zz", builtId(db.constructLight("zz", nullptr), uid), "-"},
	    {"emitter 1", builtId(db.constructEmitter(1, nullptr), uid), "b"},
	    {"emitter a", builtId(db.constructEmitter("a", nullptr), uid), "a"},
	    {"emitter record", builtId(db.constructEmitter(db.getEmitter(1), nullptr, nullptr), uid),
	     "b"},
	    {"emitter null", builtId(db.constructEmitter(nullptr, nullptr, nullptr), uid), "-"},
	    {"emitter zz", builtId(db.constructEmitter("zz", nullptr), uid), "-"},
	    {"force 1", builtId(db.constructForce(1, nullptr), forceId), "w"},
	    {"force g", builtId(db.constructForce("g", nullptr), forceId), "g"},
	    {"force zz", builtId(db.constructForce("zz", nullptr), forceId), "-"},
	    {"force instance",
	     builtId(
	         db.constructForce(db.getNode("carrier")->instances[0].pForce.get(), nullptr), forceId),
	     "w"},
	    {"camera instance",
	     builtId(db.constructCamera(db.getNode("carrier")->instances[1].pCamera.get(), nullptr), uid),
	     "-"},
	    {"material 1", builtId(db.constructMaterial(1, nullptr), materialId), "m2"},
	    {"material zz", builtId(db.constructMaterial("zz", nullptr), materialId), "-"},
	    {"controller 1", builtId(db.constructController(1, nullptr), meshKind), "kind 1"},
	    {"controller morph", builtId(db.constructController("morph", nullptr), meshKind), "kind 1"},
	    {"controller 0 (odd kind)", builtId(db.constructController(0, nullptr), meshKind), "-"},
	    {"controller zz", builtId(db.constructController("zz", nullptr), meshKind), "-"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.built, c.expected) << c.call;

	// Cameras, lights and morphs join the lists of the root they are built for; forces join none.
	CRootSceneNode* root = db.factory().createScene(db);
	CCameraSceneNode* camera = db.constructCamera(0, root);
	CLightSceneNode* light = db.constructLight("b", root);
	CColladaMorphingMesh* morphing = db.constructMorph(db.getController(1), root);
	particle_system::CForceSceneNode* force = db.constructForce(0, root);
	ASSERT_EQ(root->m_Cameras.getSize(), 1u);
	EXPECT_EQ(*root->m_Cameras.begin(), camera);
	ASSERT_EQ(root->m_Lights.getSize(), 1u);
	EXPECT_EQ(*root->m_Lights.begin(), light);
	ASSERT_EQ(root->m_MorphingMeshs.getSize(), 1u);
	EXPECT_EQ(*root->m_MorphingMeshs.begin(), morphing);
	// The list type is spelled out because the four pointers have different classes and share only
	// the reference counted base. These are the test's own references; the root is used no more
	// after this and goes last.
	for (IReferenceCounted* built : std::initializer_list<IReferenceCounted*>{camera, light, morphing, force})
		built->drop();
	root->drop();
}
} // namespace test
} // namespace zaz
