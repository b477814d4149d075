// Terrain from height maps made by ImageMagick and python3: heights, index widths, patches, raw samples,
// failed loads, normals, height queries, distance thresholds, each patch's level, stitched indices and
// the level queries.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "../video/ImageTestSupport.h"
#include "CDynamicMeshBuffer.h"
#include "CTerrainSceneNode.h"
#include "ICameraSceneNode.h"
#include "IMesh.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
class Terrain : public ::testing::Test
{
protected:
	//! An image made by ImageMagick's convert from its arguments, in the scratch folder.
	std::string image(const std::string& name, const std::string& arguments)
	{
		const std::string path = Folder / name;
		EXPECT_TRUE(runCommand(MagickConvert + " " + arguments + " '" + path + "'")) << arguments;
		return path;
	}

	scene::CTerrainSceneNode* load(const std::string& path, s32 maxLOD = 5,
	                               scene::E_TERRAIN_PATCH_SIZE patchSize = scene::ETPS_17,
	                               const core::vector3df& position = core::vector3df(0, 0, 0),
	                               const core::vector3df& scale = core::vector3df(1, 1, 1))
	{
		return static_cast<scene::CTerrainSceneNode*>(Scene.Smgr->addTerrainSceneNode(
		    path.c_str(), nullptr, -1, position, core::vector3df(0, 0, 0), scale,
		    video::SColor(255, 255, 255, 255), maxLOD, patchSize));
	}

	static const scene::IMeshBuffer* heightMap(scene::CTerrainSceneNode* terrain)
	{
		return terrain->getMesh()->getMeshBuffer(0);
	}
	static f32 heightAt(scene::CTerrainSceneNode* terrain, s32 row, s32 column)
	{
		return heightMap(terrain)->getPosition(u32(row * terrain->getSize() + column)).Y;
	}

	ScratchFolder Folder;
	SceneFixture Scene;
};

TEST_F(Terrain, ImagePixelXYIsRowSizeLessOneLessXColumnYWithItsLuminanceAsHeight)
{
	const std::string map = image("map.png", "-size 17x17 xc:black -fill white -draw 'point 3,5' "
	                                         "-fill '#FF0000' -draw 'point 10,2' -fill '#0000FF' -draw 'point 16,0'");
	scene::CTerrainSceneNode* terrain =
	    load(map, 5, scene::ETPS_17, core::vector3df(10, 1, -4), core::vector3df(2, 0.5f, 3));
	ASSERT_NE(terrain, nullptr);
	EXPECT_EQ(terrain->getSize(), 17);
	// The picture is read mirrored along its width: pixel (x, y) is row 16 - x, column y.
	EXPECT_FLOAT_EQ(heightAt(terrain, 13, 5), 255.0f);
	EXPECT_FLOAT_EQ(heightAt(terrain, 6, 2), 76.5f);
	EXPECT_FLOAT_EQ(heightAt(terrain, 0, 0), 0.11f * 255);
	EXPECT_FLOAT_EQ(heightAt(terrain, 3, 5), 0.0f) << "the picture is mirrored";
	EXPECT_FLOAT_EQ(heightAt(terrain, 11, 3), 0.0f) << "rows and columns are not exchanged";

	// Render vertices carry scale and position; texture coordinates follow the mirrored picture.
	const auto* drawn = static_cast<const video::S3DVertex2TCoords*>(terrain->getRenderBuffer()->getVertices());
	const video::S3DVertex2TCoords& v = drawn[13 * 17 + 5];
	EXPECT_EQ(v.Pos, core::vector3df(13 * 2 + 10, 255 * 0.5f + 1, 5 * 3 - 4));
	EXPECT_EQ(v.TCoords, core::vector2df(3 / 16.0f, 5 / 16.0f)) << "the white pixel's own place in the picture";
	EXPECT_EQ(v.TCoords2, v.TCoords);

	// Heights between vertices, and outside the grid.
	EXPECT_FLOAT_EQ(terrain->getHeight(36, 11), 128.5f);
	EXPECT_FLOAT_EQ(terrain->getHeight(37, 11), (255 * 0.5f) * 0.5f + 1) << "half way to row 14";
	EXPECT_FLOAT_EQ(terrain->getHeight(36, 12.5f), (255 * 0.5f) * 0.5f + 1) << "half way to column 6";
	EXPECT_FLOAT_EQ(terrain->getHeight(9.9f, 11), -999999.9f);
	EXPECT_FLOAT_EQ(terrain->getHeight(10 + 15 * 2 + 2.5f, 11), -999999.9f) << "row 16 starts no cell";
	EXPECT_FLOAT_EQ(terrain->getHeight(20, -4.5f), -999999.9f);

	// A picture wider than tall: the columns past its height read as black.
	scene::CTerrainSceneNode* wide = load(image("wide.png", "-size 17x9 xc:white"));
	ASSERT_NE(wide, nullptr);
	EXPECT_EQ(wide->getSize(), 17);
	EXPECT_FLOAT_EQ(heightAt(wide, 16, 8), 255.0f);
	EXPECT_FLOAT_EQ(heightAt(wide, 16, 9), 0.0f);
}

TEST_F(Terrain, AMapWiderThanTallLoadsAndOnesOverTheVertexBoundOrUnreadableLeaveTheTerrainAsItWas)
{
	// Greyscale PNGs written by python3 alone. The grid is square, as wide as the picture: a 4097 x 1 strip of
	// a few hundred bytes and a 4097 x 2049 picture would take 4097 x 4097 vertices, a 2050 x 1 strip one row
	// and column past the 2049 x 2049 a terrain holds. A 300 x 100 picture is well within it.
	ASSERT_TRUE(runPython(Folder, R"(
import struct, zlib
def png(name, width, height, value=200):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    rows = b''.join(b'\0' + bytes([value]) * width for _ in range(height))
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 0, 0, 0, 0))
    open(name, 'wb').write(data + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))
png('strip.png', 4097, 1)
png('half.png', 4097, 2049)
png('past.png', 2050, 1)
png('wide.png', 300, 100)
open('junk.png', 'wb').write(b'not a picture at all')
)"));
	EXPECT_LT(readWholeFile(Folder / "strip.png").size(), 400u);
	scene::CTerrainSceneNode* terrain = load(image("first.png", "-size 17x17 xc:white"));
	ASSERT_NE(terrain, nullptr);
	auto reload = [&](const char* name) {
		io::IReadFile* file = io::createReadFile((Folder / name).c_str());
		EXPECT_NE(file, nullptr) << name;
		const bool loaded = file && terrain->loadHeightMap(file);
		if (file)
			file->drop();
		return loaded;
	};
	struct Case
	{
		const char* name;
		const char* logged;
	};
	const Case refused[] = {
	    {"strip.png", "A height map of 4097 x 4097 vertices is not loaded: a terrain holds at most 2049 x 2049."},
	    {"half.png", "A height map of 4097 x 4097 vertices is not loaded: a terrain holds at most 2049 x 2049."},
	    {"past.png", "A height map of 2050 x 2050 vertices is not loaded: a terrain holds at most 2049 x 2049."},
	    {"junk.png", "Unable to load heightmap."}};
	for (const Case& c : refused)
	{
		SCOPED_TRACE(c.name);
		LogCapture log;
		EXPECT_FALSE(reload(c.name));
		EXPECT_NE(std::find(log.Lines.begin(), log.Lines.end(), c.logged), log.Lines.end());
		EXPECT_EQ(terrain->getSize(), 17);
		ASSERT_EQ(terrain->getMaterialCount(), 1u) << "the terrain loaded before stays";
		EXPECT_FLOAT_EQ(heightAt(terrain, 8, 8), 255.0f);
		EXPECT_EQ(terrain->getRenderBuffer()->getVertexCount(), 17u * 17u);
	}

	// Three times as wide as tall loads: a 300 x 300 grid whose columns past the picture's height read as
	// black.
	ASSERT_TRUE(reload("wide.png"));
	EXPECT_EQ(terrain->getSize(), 300);
	EXPECT_EQ(terrain->getRenderBuffer()->getVertexCount(), 300u * 300u);
	EXPECT_EQ(terrain->getRenderBuffer()->getIndexType(), video::EIT_32BIT);
	EXPECT_FLOAT_EQ(heightAt(terrain, 299, 99), 200.0f);
	EXPECT_FLOAT_EQ(heightAt(terrain, 0, 0), 200.0f);
	EXPECT_FLOAT_EQ(heightAt(terrain, 0, 100), 0.0f);
	EXPECT_FLOAT_EQ(heightAt(terrain, 299, 299), 0.0f);
}

TEST_F(Terrain, FlatGroundHasUpwardNormalsAndASlopeLeansAwayFromItsRise)
{
	scene::CTerrainSceneNode* flat = load(image("flat.png", "-size 9x9 xc:'#404040'"), 3, scene::ETPS_9);
	ASSERT_NE(flat, nullptr);
	for (u32 i = 0; i < 81; ++i)
		ASSERT_EQ(heightMap(flat)->getNormal(i), core::vector3df(0, 1, 0)) << i;

	// The picture brightens eastwards, so, read mirrored, heights fall by about 255/8 per row along X: the
	// surface leans towards +X.
	scene::CTerrainSceneNode* slope =
	    load(image("slope.png", "-size 9x9 -define gradient:direction=east gradient:black-white"), 3, scene::ETPS_9);
	ASSERT_NE(slope, nullptr);
	const f32 rise = (heightAt(slope, 5, 4) - heightAt(slope, 3, 4)) / 2;
	ASSERT_NEAR(rise, -255.0f / 8, 1.0f);
	const core::vector3df n = heightMap(slope)->getNormal(4 * 9 + 4);
	EXPECT_NEAR(n.X / n.Y, -rise, 0.5f);
	EXPECT_GT(n.Y, 0.0f);
	EXPECT_NEAR(n.Z, 0, 1e-3f);
}

TEST_F(Terrain, IndexWidthPatchCountAndLevelsFollowTheMapAndPatchSize)
{
	const struct
	{
		s32 size;
		scene::E_TERRAIN_PATCH_SIZE patchSize;
		s32 maxLOD;
		video::E_INDEX_TYPE indexType;
		s32 patchCount, limitedLOD;
	} cases[] = {
	    {255, scene::ETPS_17, 5, video::EIT_16BIT, 15, 4},  {256, scene::ETPS_17, 2, video::EIT_32BIT, 15, 2},
	    {129, scene::ETPS_17, 4, video::EIT_16BIT, 8, 4},   {130, scene::ETPS_17, 0, video::EIT_16BIT, 8, 0},
	    {129, scene::ETPS_129, 9, video::EIT_16BIT, 1, 7}, {33, scene::ETPS_9, 6, video::EIT_16BIT, 4, 3},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.size);
		const std::string size = std::to_string(c.size);
		scene::CTerrainSceneNode* terrain =
		    load(image("m" + size + ".png", "-size " + size + "x" + size + " xc:gray"), c.maxLOD, c.patchSize);
		ASSERT_NE(terrain, nullptr);
		EXPECT_EQ(terrain->getRenderBuffer()->getIndexType(), c.indexType);
		EXPECT_EQ(heightMap(terrain)->getIndexType(), c.indexType);
		EXPECT_EQ(terrain->getPatchCount(), c.patchCount);
		EXPECT_EQ(terrain->getMaxLOD(), c.limitedLOD);
		EXPECT_EQ(terrain->getLODThresholds().size(), u32(c.limitedLOD));
	}
}

TEST_F(Terrain, RawSamplesOfOneTwoAndFourBytesAndTheWidthsNotRead)
{
	ASSERT_TRUE(runPython(Folder, R"(
import struct
open('bytes.raw', 'wb').write(bytes((i * 7) % 256 for i in range(1000)))
open('words.raw', 'wb').write(struct.pack('<9H', *[i * 1000 for i in range(9)]))
open('floats.raw', 'wb').write(struct.pack('<4f', 1.5, -2.0, float('nan'), 1e3))
open('short.raw', 'wb').write(bytes(3))
open('huge.raw', 'wb').write(bytes(2050 * 2050))
)"));
	scene::CTerrainSceneNode* terrain = static_cast<scene::CTerrainSceneNode*>(
	    Scene.Smgr->addTerrainSceneNode(static_cast<io::IReadFile*>(nullptr), nullptr, -1, core::vector3df(0, 0, 0),
	                                    core::vector3df(0, 0, 0), core::vector3df(1, 1, 1),
	                                    video::SColor(255, 255, 255, 255), 5, scene::ETPS_17, 0, true));
	ASSERT_NE(terrain, nullptr);
	EXPECT_EQ(terrain->getMaterialCount(), 0u);
	auto loadRaw = [&](const char* name, s32 bits) {
		io::IReadFile* file = io::createReadFile((Folder / name).c_str());
		const bool loaded = terrain->loadHeightMapRAW(file, bits);
		file->drop();
		return loaded;
	};

	ASSERT_TRUE(loadRaw("bytes.raw", 8));
	EXPECT_EQ(terrain->getSize(), 31) << "961 of the 1000 samples";
	EXPECT_FLOAT_EQ(heightAt(terrain, 1, 2), f32((33 * 7) % 256));
	EXPECT_FLOAT_EQ(heightAt(terrain, 30, 30), f32((960 * 7) % 256));

	terrain->getMaterial(0)->setFlag(video::EMF_LIGHTING, false);
	ASSERT_TRUE(loadRaw("words.raw", 16));
	EXPECT_EQ(terrain->getSize(), 3);
	EXPECT_TRUE(terrain->getMaterial(0)->getFlag(video::EMF_LIGHTING)) << "a reload brings a new buffer's material";
	EXPECT_FLOAT_EQ(heightAt(terrain, 2, 1), 7000.0f);

	ASSERT_TRUE(loadRaw("floats.raw", 32));
	EXPECT_FLOAT_EQ(heightAt(terrain, 0, 1), -2.0f);
	EXPECT_FLOAT_EQ(heightAt(terrain, 1, 0), 0.0f) << "not a number reads as 0";
	EXPECT_FLOAT_EQ(heightAt(terrain, 1, 1), 1000.0f);

	ASSERT_TRUE(loadRaw("bytes.raw", 24));
	EXPECT_EQ(terrain->getSize(), 18);
	EXPECT_FLOAT_EQ(heightAt(terrain, 5, 5), 0.0f) << "three-byte samples are not read";

	// Refused loads leave the terrain as it was.
	LogCapture log;
	EXPECT_FALSE(loadRaw("bytes.raw", 4)) << "below a byte a sample";
	EXPECT_FALSE(loadRaw("huge.raw", 8)) << "more than 2049 x 2049 vertices";
	EXPECT_FALSE(terrain->loadHeightMapRAW(nullptr, 8));
	EXPECT_EQ(terrain->getSize(), 18);
	EXPECT_EQ(terrain->getMaterialCount(), 1u);
	EXPECT_EQ(terrain->getRenderBuffer()->getVertexCount(), 18u * 18u);

	// Three bytes make a map of one sample: it loads, with no cell and so no patch, and its lone vertex
	// faces up.
	ASSERT_TRUE(loadRaw("short.raw", 8));
	EXPECT_EQ(terrain->getSize(), 1);
	EXPECT_EQ(terrain->getPatchCount(), 0);
	EXPECT_EQ(heightMap(terrain)->getNormal(0), core::vector3df(0, 1, 0));
	EXPECT_FLOAT_EQ(terrain->getHeight(0, 0), -999999.9f) << "no cell to stand on";
}

TEST_F(Terrain, AFileThatIsNoImageLeavesTheTerrainAndTheSceneAsTheyWere)
{
	scene::CTerrainSceneNode* terrain = load(image("good.png", "-size 17x17 xc:white"));
	ASSERT_NE(terrain, nullptr);
	writeWholeFile(Folder / "bad.png", "\x89PNG\r\n\x1a\n truncated");
	LogCapture log;
	io::IReadFile* bad = io::createReadFile((Folder / "bad.png").c_str());
	EXPECT_FALSE(terrain->loadHeightMap(bad));
	bad->drop();
	EXPECT_EQ(terrain->getMaterialCount(), 1u);
	EXPECT_FLOAT_EQ(heightAt(terrain, 8, 8), 255.0f);
	EXPECT_FLOAT_EQ(terrain->getHeight(8, 8), 255.0f);

	const u32 children = Scene.Smgr->getRootSceneNode()->getChildren().getSize();
	EXPECT_EQ(Scene.Smgr->addTerrainSceneNode((Folder / "bad.png").c_str()), nullptr);
	EXPECT_EQ(Scene.Smgr->addTerrainSceneNode((Folder / "missing.png").c_str()), nullptr);
	EXPECT_EQ(Scene.Smgr->getRootSceneNode()->getChildren().getSize(), children);
}

TEST_F(Terrain, ScaleZeroGivesNoHeightRatherThanNotANumber)
{
	scene::CTerrainSceneNode* terrain = load(image("g.png", "-size 17x17 xc:white"));
	ASSERT_NE(terrain, nullptr);
	terrain->setScale(core::vector3df(0, 1, 1));
	EXPECT_FLOAT_EQ(terrain->getHeight(0, 3), -999999.9f);
	terrain->setScale(core::vector3df(1, 0, 1));
	EXPECT_FLOAT_EQ(terrain->getHeight(3, 3), 0.0f);
}

TEST_F(Terrain, ThresholdsGrowWithScaleAndPatchSizeAndOverridesAreKept)
{
	scene::CTerrainSceneNode* terrain = load(image("t.png", "-size 33x33 xc:gray"), 4);
	ASSERT_NE(terrain, nullptr);
	const core::array<f64>& t = terrain->getLODThresholds();
	ASSERT_EQ(t.size(), 4u);
	EXPECT_DOUBLE_EQ(t[0], 289);
	EXPECT_DOUBLE_EQ(t[1], 1156);
	EXPECT_DOUBLE_EQ(t[2], 4624);
	EXPECT_DOUBLE_EQ(t[3], 7225);
	terrain->setScale(core::vector3df(2, 1, 3));
	EXPECT_DOUBLE_EQ(t[1], 1156 * 6);

	EXPECT_FALSE(terrain->overrideLODDistance(4, 100));
	terrain->setScale(core::vector3df(1, 1, 1));
	EXPECT_DOUBLE_EQ(t[1], 1156 * 6) << "an override, even a refused one, keeps the table";
	EXPECT_TRUE(terrain->overrideLODDistance(2, 100));
	EXPECT_DOUBLE_EQ(t[2], 10000);

	// Before any load the table is filled first, not written past its end.
	scene::CTerrainSceneNode fresh(Scene.FileSystem, -1, 3);
	EXPECT_TRUE(fresh.overrideLODDistance(1, 50));
	ASSERT_EQ(fresh.getLODThresholds().size(), 3u);
	EXPECT_DOUBLE_EQ(fresh.getLODThresholds()[1], 2500);
	EXPECT_DOUBLE_EQ(fresh.getLODThresholds()[2], 4624);
}

TEST_F(Terrain, EachPatchTakesTheLevelOfItsDistanceAndPatchesOutOfViewAreNotDrawn)
{
	// 8 x 8 flat patches of 16 cells: patch (pr, pc) has its centre at (16 pr + 8, 0, 16 pc + 8).
	scene::CTerrainSceneNode* terrain = load(image("lod.png", "-size 129x129 xc:black"), 4);
	ASSERT_NE(terrain, nullptr);
	scene::ICameraSceneNode* camera =
	    Scene.Smgr->addCameraSceneNode(nullptr, core::vector3df(8, 0, 8), core::vector3df(200, 0, 200));
	camera->setFarValue(5000);
	Scene.Smgr->drawAll();
	core::array<s32> levels;
	ASSERT_EQ(terrain->getCurrentLODOfPatches(levels), 64);
	// Squared distances 256 (pr² + pc²): level 1 from 1156, level 2 from 4624, level 3 from 7225.
	const struct
	{
		s32 pr, pc, level;
	} cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {4, 1, 1}, {3, 3, 1}, {4, 2, 2}, {5, 0, 2}, {5, 3, 3}, {7, 7, 3}};
	for (const auto& c : cases)
		EXPECT_EQ(levels[u32(c.pr * 8 + c.pc)], c.level) << c.pr << ", " << c.pc;

	// Looking towards -X only the first row of patches reaches the view's box.
	camera->setTarget(core::vector3df(-200, 0, 8));
	terrain->setCameraMovementDelta(10);
	Scene.Smgr->drawAll();
	terrain->getCurrentLODOfPatches(levels);
	EXPECT_EQ(levels[0], 0);
	EXPECT_EQ(levels[7], 3);
	EXPECT_EQ(levels[8], -1);
	EXPECT_EQ(levels[63], -1);
	u32 expected = 0;
	for (u32 pc = 0; pc < 8; ++pc)
		expected += 6 * (16 >> levels[pc]) * (16 >> levels[pc]);
	EXPECT_EQ(terrain->getIndexCount(), expected);
}

TEST_F(Terrain, WithoutLevelsAPatchInViewKeepsItsLevel)
{
	// 8 x 8 patches; looking towards -X only the first row of patches is in view.
	scene::CTerrainSceneNode* terrain = load(image("none.png", "-size 129x129 xc:black"), 0);
	ASSERT_NE(terrain, nullptr);
	ASSERT_EQ(terrain->getMaxLOD(), 0);
	scene::ICameraSceneNode* camera =
	    Scene.Smgr->addCameraSceneNode(nullptr, core::vector3df(8, 0, 8), core::vector3df(-200, 0, 8));
	camera->setFarValue(5000);
	Scene.Smgr->drawAll();
	core::array<s32> levels;
	terrain->getCurrentLODOfPatches(levels);
	EXPECT_EQ(levels[7], 0) << "far, yet at the level it was loaded with";
	EXPECT_EQ(levels[8], -1);
	// Turned towards the whole terrain, the patches that left the view come back at the level they had.
	camera->setTarget(core::vector3df(200, 0, 200));
	Scene.Smgr->drawAll();
	terrain->getCurrentLODOfPatches(levels);
	EXPECT_EQ(levels[7], 0);
	EXPECT_EQ(levels[63], -1);
	EXPECT_EQ(terrain->getIndexCount(), 8u * 16 * 16 * 6);
	// Level 0 is there without levels to choose from: set by hand it draws the patch again.
	terrain->setLODOfPatch(7, 7, 0);
	terrain->getCurrentLODOfPatches(levels);
	EXPECT_EQ(levels[63], 0);
	core::array<u32> indices;
	EXPECT_EQ(terrain->getIndicesForPatch(indices, 0, 0, 0), -1) << "no level 0 to ask for";
	EXPECT_EQ(terrain->getIndicesForPatch(indices, 0, 0, -1), 16 * 16 * 6);
}

TEST_F(Terrain, SmallCameraMovesKeepTheLevels)
{
	scene::CTerrainSceneNode* terrain = load(image("keep.png", "-size 65x65 xc:black"), 4);
	ASSERT_NE(terrain, nullptr);
	scene::ICameraSceneNode* camera =
	    Scene.Smgr->addCameraSceneNode(nullptr, core::vector3df(8, 5, 8), core::vector3df(200, 5, 200));
	camera->setFarValue(5000);
	Scene.Smgr->drawAll();
	terrain->setLODOfPatch(3, 3, 2);
	camera->setPosition(core::vector3df(17.9f, 14.9f, 17.9f));
	camera->setTarget(core::vector3df(209.9f, 14.9f, 209.9f + 2.5f));
	camera->updateAbsolutePosition(false);
	Scene.Smgr->drawAll();
	core::array<s32> levels;
	terrain->getCurrentLODOfPatches(levels);
	EXPECT_EQ(levels[15], 2) << "a level set by hand survives a skipped update";
	camera->setPosition(core::vector3df(18.1f, 14.9f, 17.9f));
	camera->updateAbsolutePosition(false);
	Scene.Smgr->drawAll();
	terrain->getCurrentLODOfPatches(levels);
	EXPECT_EQ(levels[15], 1) << "37.9² + 14.9² + 38.1² from the patch centre";
}

TEST_F(Terrain, FinerPatchesMeetCoarserNeighboursOnTheirVertices)
{
	// 2 x 2 patches of 16 cells over a 33 x 33 grid: patch (1, 0) covers rows 16 ... 32, columns 0 ... 16.
	scene::CTerrainSceneNode* terrain = load(image("s.png", "-size 33x33 xc:black"), 4);
	ASSERT_NE(terrain, nullptr);
	terrain->setCurrentLODOfPatches(0);
	terrain->setLODOfPatch(0, 0, 1);
	core::array<u32> indices;
	ASSERT_EQ(terrain->getIndicesForPatch(indices, 1, 0, -1), 16 * 16 * 6);
	auto vertex = [](u32 row, u32 column) { return row * 33 + column; };
	// On the border row 16 the odd columns take the even column before them.
	const u32 firstQuads[] = {vertex(17, 0), vertex(16, 0), vertex(17, 1), vertex(17, 1), vertex(16, 0), vertex(16, 0),
	                          vertex(17, 1), vertex(16, 0), vertex(17, 2), vertex(17, 2), vertex(16, 0), vertex(16, 2)};
	for (u32 i = 0; i < 12; ++i)
		EXPECT_EQ(indices[i], firstQuads[i]) << i;
	// The next row of quads is not stitched.
	EXPECT_EQ(indices[16 * 6 + 1], vertex(17, 0));
	EXPECT_EQ(indices[16 * 6 + 7], vertex(17, 1));

	// With one level given, no border is stitched and the patches keep their levels.
	ASSERT_EQ(terrain->getIndicesForPatch(indices, 1, 0, 0), 16 * 16 * 6);
	EXPECT_EQ(indices[5], vertex(16, 1));
	core::array<s32> levels;
	terrain->getCurrentLODOfPatches(levels);
	EXPECT_EQ(levels[0], 1);

	terrain->setCurrentLODOfPatches(0);
	terrain->preRenderIndicesCalculations();
	EXPECT_EQ(terrain->getIndexCount(), 4u * 16 * 16 * 6);
}

TEST_F(Terrain, PatchIndexQueriesAnswerBadArgumentsAndLevels)
{
	scene::CTerrainSceneNode* terrain = load(image("q.png", "-size 33x33 xc:black"), 4);
	ASSERT_NE(terrain, nullptr);
	core::array<u32> indices;
	EXPECT_EQ(terrain->getIndicesForPatch(indices, 0, 0, 2), 96);
	EXPECT_EQ(indices.size(), 1734u);
	EXPECT_EQ(terrain->getIndicesForPatch(indices, 0, 0, 3), 24);
	terrain->setLODOfPatch(1, 1, -1);
	EXPECT_EQ(terrain->getIndicesForPatch(indices, 1, 1, -1), -2);
	EXPECT_EQ(terrain->getIndicesForPatch(indices, 0, 0, 4), -1);
	EXPECT_EQ(terrain->getIndicesForPatch(indices, -1, 0, 0), -1);
	EXPECT_EQ(terrain->getIndicesForPatch(indices, 0, 2, 0), -1);
	EXPECT_EQ(terrain->getIndicesForPatch(indices, 0, 0, 40), -1);

	// Levels set by hand stay within the levels there are.
	terrain->setLODOfPatch(0, 0, 40);
	terrain->setLODOfPatch(0, 1, -7);
	core::array<s32> levels;
	terrain->getCurrentLODOfPatches(levels);
	EXPECT_EQ(levels[0], 3);
	EXPECT_EQ(levels[1], -7) << "any negative level is kept, and means not drawn";
	// Patches and materials outside the terrain are not there to read or write.
	terrain->setLODOfPatch(2, 0, 1);
	terrain->setLODOfPatch(0, -1, 1);
	EXPECT_EQ(terrain->getBoundingBox(2, 0), terrain->getBoundingBox());
	EXPECT_EQ(terrain->getMaterial(1), nullptr);
	terrain->preRenderIndicesCalculations();
	EXPECT_EQ(terrain->getIndexCount(), 24u + 16 * 16 * 6) << "patch (1, 1) is not drawn";

	scene::CDynamicMeshBuffer geometry(video::EVT_STANDARD, video::EIT_16BIT);
	terrain->getMeshBufferForLOD(geometry, 99);
	EXPECT_EQ(geometry.getVertexCount(), 33u * 33u);
	EXPECT_EQ(geometry.getIndexCount(), 4u * 24u) << "the largest level, at every patch";
	EXPECT_EQ(geometry.getPosition(33 * 2 + 5), core::vector3df(2, 0, 5));
	// Patch (0, 1), at -7, meets a finer patch (0, 0) and one not drawn (1, 1): neither is coarser, so its
	// quads are those of its level alone.
	ASSERT_EQ(terrain->getIndicesForPatch(indices, 0, 1, 3), 24);
	for (u32 i = 0; i < 24; ++i)
		EXPECT_EQ(geometry.getIndexBuffer()[24 + i], indices[i]) << i;
}

TEST_F(Terrain, TextureScaleAttributesAndClonesKeepTheHeightMapAndItsSettings)
{
	const std::string map = image("attr.png", "-size 33x33 xc:black -fill white -draw 'point 4,7'");
	scene::CTerrainSceneNode* terrain = load(map, 2, scene::ETPS_9);
	ASSERT_NE(terrain, nullptr);
	terrain->scaleTexture(4, 0);
	const auto* drawn = static_cast<const video::S3DVertex2TCoords*>(terrain->getRenderBuffer()->getVertices());
	EXPECT_EQ(drawn[2 * 33 + 8].TCoords, core::vector2df(1 - 2 * 4 / 32.0f, 8 * 4 / 32.0f));
	EXPECT_EQ(drawn[2 * 33 + 8].TCoords2, drawn[2 * 33 + 8].TCoords);
	terrain->scaleTexture(2, 8);
	EXPECT_EQ(drawn[2 * 33 + 8].TCoords2, core::vector2df(1 - 2 * 8 / 32.0f, 8 * 8 / 32.0f));

	io::CAttributes written;
	terrain->serializeAttributes(&written);
	EXPECT_EQ(written.getAttributeAsString("Heightmap"), core::stringc(map.c_str()));
	EXPECT_FLOAT_EQ(written.getAttributeAsFloat("TextureScale1"), 2);
	EXPECT_FLOAT_EQ(written.getAttributeAsFloat("TextureScale2"), 8);

	// Scales of 0 read as 1; the height map of the same name is not loaded again.
	io::CAttributes read;
	read.addString("Heightmap", map.c_str());
	read.addFloat("TextureScale1", 0);
	read.addFloat("TextureScale2", 0);
	LogCapture log;
	terrain->deserializeAttributes(&read);
	EXPECT_EQ(drawn[2 * 33 + 8].TCoords, core::vector2df(1 - 2 / 32.0f, 8 / 32.0f));
	for (const std::string& line : log.Lines)
		EXPECT_EQ(line.find("Generated terrain"), std::string::npos);
	read.setAttribute("Heightmap", (Folder / "absent.png").c_str());
	terrain->deserializeAttributes(&read);
	ASSERT_FALSE(log.Lines.empty());
	EXPECT_NE(log.Lines.back().find("could not open heightmap"), std::string::npos);
	EXPECT_EQ(terrain->getSize(), 33);

	terrain->getMaterial(0)->setFlag(video::EMF_LIGHTING, false);
	scene::CTerrainSceneNode* copy = static_cast<scene::CTerrainSceneNode*>(terrain->clone(nullptr, nullptr));
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getParent(), terrain->getParent());
	EXPECT_EQ(copy->getSize(), 33);
	EXPECT_EQ(copy->getPatchCount(), 4) << "the patch size of the original";
	EXPECT_EQ(copy->getMaxLOD(), 3) << "4 levels asked for, as many as 9-vertex patches allow";
	EXPECT_FLOAT_EQ(heightAt(copy, 32 - 4, 7), 255.0f);
	EXPECT_FALSE(copy->getMaterial(0)->getFlag(video::EMF_LIGHTING));
}

TEST_F(Terrain, SmoothingAveragesFourNeighboursInPlaceAndKeepsTheBorder)
{
	// One white pixel at row 4, column 4; one on the border at row 8, column 1 (picture column 0), out of the
	// first one's reach.
	const std::string map = image("peak.png", "-size 9x9 xc:black -fill white -draw 'point 4,4' -draw 'point 0,1'");
	const struct
	{
		s32 row, column;
		f32 height;
	} cases[] = {
	    {3, 4, 255 / 4.0f},          // the peak below it is not smoothed yet
	    {4, 3, 255 / 4.0f},          //
	    {4, 4, (63.75f + 63.75f) / 4}, // its left and upper neighbours already are
	    {3, 5, 63.75f / 4},          //
	    {4, 5, (31.875f + 15.9375f) / 4},
	    {8, 1, 255},                 // the border keeps its height
	    {7, 1, 255 / 4.0f},
	};
	scene::CTerrainSceneNode* terrain = static_cast<scene::CTerrainSceneNode*>(Scene.Smgr->addTerrainSceneNode(
	    map.c_str(), nullptr, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(1, 1, 1),
	    video::SColor(255, 255, 255, 255), 3, scene::ETPS_9, 1));
	ASSERT_NE(terrain, nullptr);
	for (const auto& c : cases)
		EXPECT_FLOAT_EQ(heightAt(terrain, c.row, c.column), c.height) << c.row << ", " << c.column;

	scene::CTerrainSceneNode* unsmoothed = load(map, 3, scene::ETPS_9);
	EXPECT_FLOAT_EQ(heightAt(unsmoothed, 4, 4), 255);
	EXPECT_FLOAT_EQ(heightAt(unsmoothed, 3, 4), 0);
}
} // namespace
} // namespace test
} // namespace zaz
