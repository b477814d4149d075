// Stance and facing of the skater and its board, and the board dressed with the chosen equipment's
// textures and undressed again.
#include "SkaterRideSupport.h"

#include "fixtures/EquipmentFileWriter.h"
#include "fixtures/ImageFileWriter.h"
#include "replay/ReplayManager.h"
#include "skate/SkateInventoryConfiguration.h"

#include "ISceneNode.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "SMaterial.h"

#include <cmath>

namespace
{
using namespace ride_test;

// Spawns a skater with its board from model files in the test folder, switches stance, facing or
// textures through direct calls, and reads the result back from flags, scene nodes and materials.
// Whatever a test wants spawn() to pick up, such as services, models, pictures and libraries, has
// to be in place before it runs. The texture test builds its own board model in memory, so that
// each part's picture can be read from the material of its mesh.
class Stance : public RideTest
{
protected:
	zaz::scene::ISceneNode* node(const char* name) const { return skater->FindSceneNode(name); }
	// Compares component by component, so a quaternion and its negative count as different
	// although they describe the same rotation; a caller that accepts both has to test both signs.
	static bool same(const zaz::core::quaternion& a, const zaz::core::quaternion& b)
	{
		return std::fabs(a.X - b.X) < 1e-5f && std::fabs(a.Y - b.Y) < 1e-5f && std::fabs(a.Z - b.Z) < 1e-5f &&
		       std::fabs(a.W - b.W) < 1e-5f;
	}
};

TEST_F(Stance, TheSkaterMakesItsBoardOnceAndRecordsItAfterItself)
{
	ReplayManager replay;
	ASSERT_TRUE(replay.Init(nullptr));
	services.replay = &replay;
	// Installed before spawn(), because the skater and its board enter themselves in the replay
	// list while they are being made.
	services.install();
	spawn();
	ASSERT_NE(skater->m_skateboard, nullptr);
	EXPECT_EQ(skater->m_skateboard->m_rootSceneNode->getParent(), skater->m_rootSceneNode);
	const std::vector<IReplayable*> expected{skater.get(), skater->m_skateboard.get()};
	EXPECT_EQ(replay.m_replayables, expected) << "a replay frame holds the skater's record before the board's";
	// The skater is destroyed while the local replay manager still exists, so both records can be
	// taken out of its list.
	skater.reset();
	EXPECT_TRUE(replay.m_replayables.empty());
	// The manager dies with this test, so the services must stop pointing at it.
	services.replay = nullptr;
	services.install();
}

TEST_F(Stance, TwoStanceSwitchesRestoreTheModelAndTheFlags)
{
	spawn();
	Skateboard& board = *skater->m_skateboard;
	ASSERT_TRUE(board.HasStanceNodes());
	skater->ChangeGoofiness();
	EXPECT_TRUE(skater->m_isGoofy);
	EXPECT_FALSE(node("skater")->isVisible());
	EXPECT_TRUE(node("skater_goofy")->isVisible());
	// The goofy stance mirrors the model: X is scaled by -1 on the root node, on top of swapping
	// the visible node.
	EXPECT_TRUE(node("root")->getScale().equals(zaz::core::vector3df(-1, 1, 1)));
	EXPECT_TRUE(board.m_isGoofy);
	EXPECT_FALSE(board.m_skateboardRegularNode->isVisible());
	EXPECT_TRUE(board.m_skateboardRootNode->getScale().equals(zaz::core::vector3df(-1, 1, 1)));
	skater->ChangeGoofiness();
	EXPECT_FALSE(skater->m_isGoofy || board.m_isGoofy);
	EXPECT_TRUE(node("skater")->isVisible());
	EXPECT_FALSE(node("skater_goofy")->isVisible());
	EXPECT_TRUE(node("root")->getScale().equals(zaz::core::vector3df(1, 1, 1)));
	EXPECT_TRUE(board.m_skateboardRootNode->getScale().equals(zaz::core::vector3df(1, 1, 1)));
}

TEST_F(Stance, FacingTwiceRestoresTheTurnAndTheStance)
{
	spawn();
	Skateboard& board = *skater->m_skateboard;
	skater->ChangeFacing();
	EXPECT_FLOAT_EQ(skater->m_facingDeg, 180.0f);
	EXPECT_TRUE(skater->m_isGoofy);
	EXPECT_FALSE(board.m_isGoofy) << "the board switches twice: its former stance, turned";
	EXPECT_FLOAT_EQ(board.m_facingDeg, 180.0f);
	// A half turn about Z in X, Y, Z, W order: half of 180 degrees is 90, so Z = sin 90 = 1 and W
	// = cos 90 = 0.
	const zaz::core::quaternion halfTurn(0, 0, 1, 0);
	EXPECT_TRUE(same(node("root")->getRotation(), halfTurn));
	EXPECT_TRUE(same(board.m_skateboardRootNode->getRotation(), halfTurn));
	skater->ChangeFacing();
	// The remainder accepts an angle that went back to 0 as well as one that went on to 360.
	EXPECT_NEAR(std::fmod(skater->m_facingDeg, 360.0f), 0.0f, 1e-4f);
	EXPECT_FALSE(skater->m_isGoofy || board.m_isGoofy);
	// Two half turns multiplied give (0, 0, 0, -1), which is the same rotation as the identity, so
	// either sign passes.
	EXPECT_TRUE(same(node("root")->getRotation(), zaz::core::quaternion(0, 0, 0, 1)) ||
	            same(node("root")->getRotation(), zaz::core::quaternion(0, 0, 0, -1)));
	EXPECT_TRUE(node("skater")->isVisible());
}

TEST_F(Stance, AModelWithoutItsStanceNodesSwitchesOnlyTheFlags)
{
	// Replaces the skater's model before spawn() reads it; with the second node called
	// "not_goofy", a search for "skater_goofy" finds nothing.
	zaz::test::saveBytes(folder / "skater.bdae", bdae::writeBdae(stanceModel("skater", "not_goofy")));
	spawn();
	skater->ChangeGoofiness();
	EXPECT_TRUE(skater->m_isGoofy);
	EXPECT_TRUE(skater->m_skateboard->m_isGoofy);
	EXPECT_TRUE(node("skater")->isVisible());
	EXPECT_TRUE(node("root")->getScale().equals(zaz::core::vector3df(1, 1, 1)));
	skater->ChangeFacing();
	EXPECT_FLOAT_EQ(skater->m_facingDeg, 180.0f);
	// The angle is counted as 180, yet the root node is not turned.
	EXPECT_TRUE(same(node("root")->getRotation(), zaz::core::quaternion(0, 0, 0, 1)));
}

// --- The board's equipment textures ------------------------------------------------------------------

namespace eq = fixtures;

//! A 2 x 2 picture file.
std::vector<zaz::u8> tgaFile()
{
	eq::ImageFileWriter::Tga tga;
	tga.width = tga.height = 2;
	// Four pixels at three bytes each make the 12 bytes.
	tga.data.assign(12, 0x80);
	return eq::ImageFileWriter::tga(tga).take();
}

// A 2 x 2 square centred on x in the plane z = 0, cut into two triangles along the diagonal from
// corner 0 to corner 2. V runs downwards: the corners at y = -1 get v = 1.
bdae::Geometry square(const std::string& id, float x)
{
	bdae::Geometry geometry;
	geometry.id = id;
	bdae::Vertices v;
	v.positions = {{x - 1, -1, 0}, {x + 1, -1, 0}, {x + 1, 1, 0}, {x - 1, 1, 0}};
	v.uvs = {{{0, 1}}, {{1, 1}}, {{1, 0}}, {{0, 0}}};
	geometry.mesh = bdae::floatMesh(v, {0, 1, 2, 0, 2, 3}, "m");
	return geometry;
}

//! The board: three squares (deck, trucks, wheels) under "skateboard", each showing its default picture.
bdae::Scene texturedBoard()
{
	// Starting from the stance model keeps the regular and goofy nodes, so the board can still
	// switch stance.
	bdae::Scene scene = stanceModel("skateboard", "skateboard_goofy");
	// Each pass adds one image, effect and material, so the same number, part, indexes all three
	// lists: the material points to effect number part, and that effect's only surface to image
	// number part.
	for (int part = 0; part < Skateboard::PART_COUNT; ++part)
	{
		const std::string n = std::to_string(part);
		bdae::Image image;
		image.id = "image" + n;
		image.path = Skateboard::DEFAULT_TEXTURES[part];
		scene.images.push_back(image);
		bdae::Effect effect;
		effect.id = "effect" + n;
		effect.samplers = {0};
		effect.surfaces = {part};
		effect.diffuse.isTexture = true;
		effect.diffuse.textures = {bdae::TextureRef()};
		scene.effects.push_back(effect);
		bdae::Material material;
		material.id = "material" + n;
		material.effectUrl = "#effect" + n;
		material.effect = part;
		scene.materials.push_back(material);
		// Centres at 0, 3 and 6 with squares 2 wide leave a gap of 1 between neighbours.
		scene.geometries.push_back(square("square" + n, 3.0f * part));
		bdae::Node mesh;
		mesh.id = mesh.name = "part" + n;
		bdae::Instance instance = bdae::Instance::of(bdae::IT_GEOMETRY, "#square" + n);
		instance.materials = {{"", "#m", part, 0, 0}};
		mesh.instances = {instance};
		scene.visualScenes[0].nodes[0].children[0].children.push_back(mesh);
	}
	return scene;
}

//! The texture names the board's parts show, in part order.
std::vector<std::string> shownTextures(Skateboard& board)
{
	std::vector<std::string> names;
	for (int part = 0; part < Skateboard::PART_COUNT; ++part)
	{
		// The part's node holds the mesh node of its geometry.
		zaz::scene::ISceneNode* node = board.FindSceneNode(("part" + std::to_string(part)).c_str());
		// A missing node, mesh, material or texture ends up as "-", so the list has one entry per
		// part and callers can index it by part.
		zaz::scene::ISceneNode* mesh = node && !node->getChildren().empty() ? *node->getChildren().begin() : nullptr;
		const zaz::video::ITexture* texture = mesh && mesh->getMaterialCount() ? mesh->getMaterial(0)->getTexture(0) : nullptr;
		names.push_back(texture ? texture->getName().c_str() : "-");
	}
	return names;
}

TEST_F(Stance, BoardTexturesAreReplacedAndTheDefaultsRestored)
{
	zaz::video::IVideoDriver* driver = device.getVideoDriver();
	// Copies the current services and replaces only the driver, leaving the other entries as they
	// were; set before spawn() so that the board is made with this driver.
	SkaterServices withDriver = SkaterServices::Get();
	withDriver.videoDriver = [driver] { return driver; };
	SkaterServices::Set(withDriver);
	for (const char* picture : {"skateboard_dak_deck.tga", "skateboard_dak_trucks.tga", "skateboard_dak_wheels.tga",
		     "Deck_Red.tga", "trucks_blue.tga"})
		zaz::test::saveBytes(folder / picture, tgaFile());
	// Name and extraInfo1 carry the same file, so the test does not depend on which of the two
	// fields picks the texture.
	auto item = [](const char* texture) {
		eq::EquipmentFileWriter::LibraryItem i;
		i.name = texture;
		i.extraInfo1 = texture;
		return i;
	};
	// The deck library holds the default at position 0 and the red deck at 1. The trucks have only
	// the blue picture and the wheels only their default, so choosing 1, 0, 0 changes two parts
	// and leaves the third looking the same.
	services.folder.write(SkateInventoryConfiguration::DECK_LIBRARY_FILE,
		eq::EquipmentFileWriter::library({item("skateboard_dak_deck.tga"), item("Deck_Red.tga")}));
	services.folder.write(SkateInventoryConfiguration::TRUCK_LIBRARY_FILE,
		eq::EquipmentFileWriter::library({item("trucks_blue.tga")}));
	services.folder.write(SkateInventoryConfiguration::WHEEL_LIBRARY_FILE,
		eq::EquipmentFileWriter::library({item("skateboard_dak_wheels.tga")}));
	zaz::test::saveBytes(folder / Skateboard::MODEL_FILE, bdae::writeBdae(texturedBoard()));
	spawn();
	Skateboard& board = *skater->m_skateboard;
	const std::vector<std::string> defaults = shownTextures(board);
	// Proves that the model arrived with its default pictures; otherwise the later comparisons
	// could match lists of "-".
	ASSERT_NE(defaults[0].find("skateboard_dak_deck.tga"), std::string::npos) << defaults[0];
	ASSERT_NE(defaults[1].find("skateboard_dak_trucks.tga"), std::string::npos) << defaults[1];
	// Taken after spawn(), so the defaults are already counted and later differences come from
	// dressing alone.
	const zaz::u32 textures = driver->getTextureCount();

	board.FreeTexture();
	EXPECT_EQ(shownTextures(board), defaults) << "a board never dressed changes nothing";
	EXPECT_EQ(driver->getTextureCount(), textures);

	EXPECT_TRUE(board.ReplaceTexture(1, 0, 0));
	const std::vector<std::string> dressed = shownTextures(board);
	// The file was written as "Deck_Red.tga", but the texture's name is looked for in lower case.
	EXPECT_NE(dressed[0].find("deck_red.tga"), std::string::npos) << dressed[0];
	EXPECT_NE(dressed[1].find("trucks_blue.tga"), std::string::npos) << dressed[1];
	EXPECT_EQ(dressed[2], defaults[2]);
	// Only the red deck and the blue trucks are new; the wheels' choice is the picture the model
	// had already loaded.
	EXPECT_EQ(driver->getTextureCount(), textures + 2);

	board.FreeTexture();
	EXPECT_EQ(shownTextures(board), defaults);
	EXPECT_EQ(driver->getTextureCount(), textures) << "the chosen textures are released, the default kept";
	for (zaz::video::ITexture* slot : board.m_skateboardTexture)
		EXPECT_EQ(slot, nullptr);

	// The deck library ends at position 1. The call reports failure for the deck, which keeps its
	// default, but the trucks are still dressed.
	EXPECT_FALSE(board.ReplaceTexture(5, 0, 0)) << "a position outside the deck library";
	EXPECT_EQ(shownTextures(board)[0], defaults[0]);
	EXPECT_NE(shownTextures(board)[1].find("trucks_blue.tga"), std::string::npos);
}
} // namespace
