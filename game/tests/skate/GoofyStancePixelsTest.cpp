// A goofy skater and board drawn by the real OpenGL ES driver with back faces culled: the mirrored root
// shows its figures on the other side, drawn from the front rather than inside out.
#include "SkaterRideSupport.h"

#include "CSceneManager.h"
#include "GLESDriverTestSupport.h"
#include "fixtures/ImageFileWriter.h"

#include "ISceneNode.h"
#include "SMaterial.h"

namespace
{
using namespace ride_test;
using zaz::test::Pixel;

//! A 2 x 2 picture of one colour (stored blue, green, red).
std::vector<zaz::u8> picture(zaz::u8 r, zaz::u8 g, zaz::u8 b)
{
	fixtures::ImageFileWriter::Tga tga;
	tga.width = tga.height = 2;
	tga.data.resize(12);
	for (size_t i = 0; i < tga.data.size(); i += 3)
	{
		tga.data[i] = b;
		tga.data[i + 1] = g;
		tga.data[i + 2] = r;
	}
	return fixtures::ImageFileWriter::tga(tga).take();
}

//! `regular` and `goofy` under "root", each a square facing +z over x 0.2 .. 1.8 and y `low` .. `low` + 1
//! (off the centre, so a mirror moves it), showing the picture file `image`.
bdae::Scene figure(const std::string& regular, const std::string& goofy, const std::string& image, float low)
{
	bdae::Scene scene = stanceModel(regular, goofy);
	scene.images.resize(1);
	scene.images[0].id = "image";
	scene.images[0].path = image;
	bdae::Effect effect;
	effect.id = "effect";
	effect.samplers = {0};
	effect.surfaces = {0};
	effect.diffuse.isTexture = true;
	effect.diffuse.textures = {bdae::TextureRef()};
	scene.effects = {effect};
	bdae::Material material;
	material.id = "material";
	material.effectUrl = "#effect";
	scene.materials = {material};
	bdae::Geometry square;
	square.id = "square";
	bdae::Vertices v;
	v.positions = {{0.2f, low, 0}, {1.8f, low, 0}, {1.8f, low + 1, 0}, {0.2f, low + 1, 0}};
	v.uvs = {{{0, 1}}, {{1, 1}}, {{1, 0}}, {{0, 0}}};
	square.mesh = bdae::floatMesh(v, {0, 1, 2, 0, 2, 3}, "m");
	scene.geometries = {square};
	for (int child = 0; child < 2; ++child)
	{
		bdae::Node mesh;
		mesh.id = mesh.name = "mesh" + std::to_string(child);
		bdae::Instance instance = bdae::Instance::of(bdae::IT_GEOMETRY, "#square");
		instance.materials = {{"", "#m", 0, 0, 0}};
		mesh.instances = {instance};
		scene.visualScenes[0].nodes[0].children[child].children = {mesh};
	}
	return scene;
}

void unlit(zaz::scene::ISceneNode* node)
{
	for (zaz::u32 i = 0; i < node->getMaterialCount(); ++i)
		node->getMaterial(i)->setFlag(zaz::video::EMF_LIGHTING, false);
	for (zaz::scene::ISceneNode* child : node->getChildren())
		unlit(child);
}

class GoofyPixels : public zaz::test::GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		if (!Driver)
			return;
		device = std::make_unique<zaz::test::ColladaTestDevice>(Driver);
		smgr = new zaz::scene::CSceneManager(Driver, FileSystem, nullptr);
		zaz::test::saveBytes(folder / "red.tga", picture(255, 0, 0));
		zaz::test::saveBytes(folder / "green.tga", picture(0, 255, 0));
		// The skater's square above the middle, the board's below it; their clips move no node shown.
		zaz::test::saveBytes(folder / "skater.bdae", bdae::writeBdae(figure("skater", "skater_goofy", "red.tga", 0.1f)));
		zaz::test::saveBytes(folder / "skater_anim.bdae",
			bdae::writeBdae(withClips(stanceModel("skater", "skater_goofy"), {"neutral"}, "still")));
		zaz::test::saveBytes(folder / Skateboard::MODEL_FILE,
			bdae::writeBdae(figure("skateboard", "skateboard_goofy", "green.tga", -1.1f)));
		zaz::test::saveBytes(folder / Skateboard::ANIMATION_FILE,
			bdae::writeBdae(withClips(stanceModel("skateboard", "skateboard_goofy"), {"neutral"}, "still")));
	}
	void TearDown() override
	{
		skater.reset();
		if (smgr)
			smgr->drop();
		device.reset();
		GLESDriverTest::TearDown();
	}
	void draw()
	{
		smgr->addCameraSceneNode(nullptr, zaz::core::vector3df(0, 0, 3), zaz::core::vector3df(0, 0, 0));
		smgr->update(16);
		Driver->beginScene();
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		smgr->drawAll();
		Driver->endScene();
		frame();
	}
	//! Seen from +z with +y up, +x lies right of the middle column; the skater's square lies above the
	//! middle row and the board's below it.
	Pixel skaterAt(bool right) { return pixel(right ? 220 : 100, 200); }
	Pixel boardAt(bool right) { return pixel(right ? 220 : 100, 280); }

	zaz::test::WorkingFolder folder;
	std::unique_ptr<zaz::test::ColladaTestDevice> device;
	zaz::scene::CSceneManager* smgr = nullptr;
	skater_test::TestServices services;
	skater_test::TestLevel level;
	btBoxShape box{btVector3(18, 35, 40)};
	std::unique_ptr<Skater> skater;
};

TEST_F(GoofyPixels, TheMirroredStanceIsDrawnFromTheFront)
{
	ASSERT_NE(Driver, nullptr);
	skater = std::make_unique<Skater>("skater.bdae", "skater_anim.bdae", "", "", nullptr, &level.Ghost(), &box);
	ASSERT_NE(skater->m_rootSceneNode, nullptr);
	ASSERT_NE(skater->m_skateboard->m_rootSceneNode, nullptr);
	for (zaz::scene::ISceneNode* root : {skater->m_rootSceneNode, skater->m_skateboard->m_rootSceneNode})
	{
		root->setPosition(zaz::core::vector3df(0, 0, 0));
		root->setRotation(zaz::core::quaternion(0, 0, 0, 1));
		smgr->getRootSceneNode()->addChild(root);
		unlit(root);
	}
	draw();
	EXPECT_TRUE(near(skaterAt(true), 255, 0, 0)) << skaterAt(true);
	EXPECT_TRUE(near(skaterAt(false), 0, 0, 0)) << skaterAt(false);
	EXPECT_TRUE(near(boardAt(true), 0, 255, 0)) << boardAt(true);
	EXPECT_TRUE(near(boardAt(false), 0, 0, 0)) << boardAt(false);

	skater->ChangeGoofiness();
	draw();
	EXPECT_TRUE(near(skaterAt(false), 255, 0, 0)) << "the goofy figure, mirrored: " << skaterAt(false);
	EXPECT_TRUE(near(skaterAt(true), 0, 0, 0)) << skaterAt(true);
	EXPECT_TRUE(near(boardAt(false), 0, 255, 0)) << boardAt(false);
	EXPECT_TRUE(near(boardAt(true), 0, 0, 0)) << boardAt(true);

	skater->ChangeGoofiness();
	draw();
	EXPECT_TRUE(near(skaterAt(true), 255, 0, 0)) << skaterAt(true);
	EXPECT_TRUE(near(boardAt(true), 0, 255, 0)) << boardAt(true);
}
} // namespace
