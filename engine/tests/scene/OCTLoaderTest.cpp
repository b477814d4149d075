// The OCT level loader: a level written by python3's struct with textures stored out of id order, a
// light map block and lights; the buffer grid, the materials faces end with, cut or corrupted levels, and
// a level's light lighting its floor where the file places it, on the real driver.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "SceneManagerOnTheRealDriver.h"
#include "CMeshBuffer.h"
#include "COCTLoader.h"
#include "CSceneManager.h"
#include "ICameraSceneNode.h"
#include "IImage.h"
#include "IFileSystem.h"
#include "ILightSceneNode.h"
#include "IMeshSceneNode.h"
#include "IReadFile.h"
#include "SceneTestSupport.h"
#include "SeenByHand.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zaz
{
namespace test
{
namespace
{
// Two textures (records in the order of ids 1, 0; id 1 named with a backslash), one light map, one
// light (at the quad's third corner). Faces: a quad with texture 0 and the light map; a triangle with texture 7 (clamped to 1) and
// no light map; a triangle with only the light map; a triangle with neither; a face of two vertices.
const char* const MakeLevel = R"(import struct, os
V = [((0, 0), (0.5, 0.5), (0, 0, 0)), ((1, 0), (0.75, 0.5), (4, 0, 0)), ((1, 1), (0.75, 0.75), (4, 1, 0)),
     ((0, 1), (0.5, 0.75), (0, 6, 0))]
V += [((0.25, 0.25), (0.125, 0.375), (x, y, 2)) for x, y in ((0, 0), (1, 0), (0, 1))] * 3
faces = [(0, 4, 0, 0), (4, 3, 7, -1), (7, 3, -1, 0), (10, 3, -1, -1), (0, 2, 0, 0)]
out = struct.pack('<5I', len(V), len(faces), 2, 1, 1)
out += b''.join(struct.pack('<7f', *t, *l, *p) for t, l, p in V)
out += b''.join(struct.pack('<IIii', *f) + bytes(16) for f in faces)
out += struct.pack('<I', 1) + b'sub\\b.ppm'.ljust(64, b'\0') + struct.pack('<I', 0) + b'a.ppm'.ljust(64, b'\0')
out += struct.pack('<I', 0) + bytes([10, 20, 30]) + bytes(128 * 128 * 3 - 3)
out += struct.pack('<6fI', 4, 1, 0, 1, 0.5, 0, 2)
os.makedirs('sub', exist_ok=True)
open('level.oct', 'wb').write(out)
for name in ('a.ppm', 'sub/b.ppm'):
    open(name, 'wb').write(b'P6 1 1 255\n\x10\x20\x30')
)";

class OCTLoader : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(runPython(Folder, MakeLevel));
		Level = readWholeFile(Folder / "level.oct");
	}

	scene::IAnimatedMesh* load(const std::string& bytes)
	{
		writeWholeFile(Folder / "edited.oct", bytes);
		io::IReadFile* file = Scene.FileSystem->createAndOpenFile((Folder / "edited.oct").c_str());
		scene::IAnimatedMesh* mesh = Loader.createMesh(file);
		file->drop();
		return mesh;
	}

	static scene::CMeshBuffer<video::S3DVertex2TCoords>* buffer(scene::IAnimatedMesh* mesh, u32 i)
	{
		return static_cast<scene::CMeshBuffer<video::S3DVertex2TCoords>*>(mesh->getMesh(0)->getMeshBuffer(i));
	}

	static std::string textureName(const video::SMaterial& material, u32 layer)
	{
		video::ITexture* texture = material.getTexture(layer);
		return texture ? texture->getName().c_str() : "";
	}

	ScratchFolder Folder;
	SceneFixture Scene;
	scene::COCTLoader Loader{Scene.Smgr, Scene.FileSystem};
	std::string Level;
};

bool endsWith(const std::string& text, const std::string& end)
{
	return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST_F(OCTLoader, FacesGoToTheBufferOfTheirTextureAndLightMap)
{
	const bool mipMaps = Scene.Driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS);
	scene::IAnimatedMesh* mesh = load(Level);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OCT);
	EXPECT_EQ(Scene.Driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS), mipMaps);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 3u) << "the face with neither picture is left out";
	// Named after the open file (the driver keeps names lower-cased).
	const std::string lightmapName = "/edited.oct.lightmap.1";

	// Grid order: (no light map, texture 1), (light map, no texture), (light map, texture 0).
	const auto* textured = buffer(mesh, 0);
	EXPECT_TRUE(endsWith(textureName(textured->Material, 0), "sub/b.ppm")) << textureName(textured->Material, 0);
	EXPECT_EQ(textured->Material.MaterialType, video::EMT_SOLID);
	EXPECT_TRUE(textured->Material.getFlag(video::EMF_LIGHTING));
	EXPECT_EQ(textured->Vertices[0].TCoords, core::vector2df(0.25f, 0.25f));

	const auto* lightmapOnly = buffer(mesh, 1);
	EXPECT_TRUE(endsWith(textureName(lightmapOnly->Material, 0), lightmapName));
	EXPECT_EQ(lightmapOnly->Material.getTexture(1), nullptr);
	EXPECT_EQ(lightmapOnly->Material.MaterialType, video::EMT_SOLID);
	EXPECT_EQ(lightmapOnly->Vertices[0].TCoords, core::vector2df(0.125f, 0.375f)) << "the light map's coordinates";

	const auto* quad = buffer(mesh, 2);
	EXPECT_TRUE(endsWith(textureName(quad->Material, 0), "/a.ppm")) << "the record whose id is 0";
	EXPECT_TRUE(endsWith(textureName(quad->Material, 1), lightmapName));
	EXPECT_EQ(quad->Material.MaterialType, video::EMT_LIGHTMAP);
	EXPECT_FALSE(quad->Material.getFlag(video::EMF_LIGHTING));
	ASSERT_EQ(quad->Vertices.size(), 4u);
	EXPECT_EQ(std::vector<u16>(quad->Indices.const_pointer(), quad->Indices.const_pointer() + quad->Indices.size()),
	          (std::vector<u16>{3, 0, 1, 3, 1, 2}));
	EXPECT_EQ(quad->Vertices[2].Normal, core::vector3df(0, 0, -1));
	EXPECT_EQ(quad->Vertices[2].TCoords2, core::vector2df(0.75f, 0.75f));
	EXPECT_EQ(quad->Vertices[0].Color, video::SColor(0, 255, 255, 255));
	EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 4, 6, 2));
	mesh->drop();
}

//! A null driver that keeps three texels of the first light map it is given, and whether it was to
//! make mip-maps for it.
class LightmapRecordingDriver : public SceneNullDriver
{
public:
	using SceneNullDriver::SceneNullDriver;
	video::ITexture* createDeviceDependentTexture(video::IImage* image, const c8* name) override
	{
		if (std::strstr(name, ".lightmap.") && Texels.empty())
		{
			Texels = {image->getPixel(0, 0), image->getPixel(0, 1), image->getPixel(1, 0)};
			MipMaps = getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS);
		}
		return SceneNullDriver::createDeviceDependentTexture(image, name);
	}
	std::vector<video::SColor> Texels;
	bool MipMaps = true;
};

// Light map texels are blue, green, red, the column varying slowest; the driver makes them without
// mip-maps and gets its option back.
TEST_F(OCTLoader, LightMapTexelsRunDownTheColumnsAndAreMadeWithoutMipMaps)
{
	std::string level = Level;
	const size_t texels = 20 + 28 * 13 + 32 * 5 + 68 * 2 + 4;
	const char second[] = {40, 50, 60}, nextColumn[] = {70, 80, 90};
	level.replace(texels + 3, 3, second, 3);
	level.replace(texels + 384, 3, nextColumn, 3);
	writeWholeFile(Folder / "texels.oct", level);

	LightmapRecordingDriver* driver = new LightmapRecordingDriver(Scene.FileSystem, 480, 320);
	driver->setOption(video::EVDO_CREATE_TEXTURE_MIPMAPS, true);
	scene::CSceneManager* manager = new scene::CSceneManager(driver, Scene.FileSystem, nullptr);
	scene::COCTLoader loader(manager, Scene.FileSystem);
	io::IReadFile* file = Scene.FileSystem->createAndOpenFile((Folder / "texels.oct").c_str());
	ASSERT_NE(file, nullptr);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	ASSERT_NE(mesh, nullptr);
	mesh->drop();
	ASSERT_EQ(driver->Texels.size(), 3u);
	EXPECT_EQ(driver->Texels[0], video::SColor(255, 30, 20, 10));
	EXPECT_EQ(driver->Texels[1], video::SColor(255, 60, 50, 40)) << "the next three bytes are the texel below";
	EXPECT_EQ(driver->Texels[2], video::SColor(255, 90, 80, 70)) << "384 bytes on, the next column";
	EXPECT_FALSE(driver->MipMaps);
	EXPECT_TRUE(driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS));
	manager->drop();
	driver->drop();
}

TEST_F(OCTLoader, LightsExchangeTheirSecondAndThirdValuesAndTakeTheLevelsTurn)
{
	io::IReadFile* file = Scene.FileSystem->createAndOpenFile((Folder / "level.oct").c_str());
	ASSERT_NE(file, nullptr);
	Loader.OCTLoadLights(file, nullptr, 250.f, 0.5f, true);
	file->drop();
	const auto& children = Scene.Smgr->getRootSceneNode()->getChildren();
	ASSERT_EQ(children.getSize(), 1u);
	auto* light = static_cast<scene::ILightSceneNode*>(*children.begin());
	// The record's (4, 1, 0) as (4, 0, 1), mirrored in X into the engine's frame like every vertex.
	EXPECT_EQ(light->getPosition(), core::vector3df(-4, 0, 1));
	EXPECT_FLOAT_EQ(light->getLightData().DiffuseColor.R, 1.f);
	EXPECT_FLOAT_EQ(light->getLightData().DiffuseColor.G, 0.5f);
	EXPECT_FLOAT_EQ(light->getLightData().Radius, 250.f);
}

TEST_F(OCTLoader, EveryTextureOfTheLevelIsLoadedWhetherAFaceUsesItOrNot)
{
	// No face names texture 1 once the triangle of texture 7 takes texture 0.
	std::string level = Level;
	const size_t secondFace = 20 + 28 * 13 + 32;
	level[secondFace + 8] = 0;
	scene::IAnimatedMesh* mesh = load(level);
	ASSERT_NE(mesh, nullptr);
	bool loaded = false;
	for (u32 i = 0; i < Scene.Driver->getTextureCount(); ++i)
		loaded = loaded || endsWith(Scene.Driver->getTextureByIndex(i)->getName().c_str(), "sub/b.ppm");
	EXPECT_TRUE(loaded);
	mesh->drop();
}

TEST_F(OCTLoader, CutAndCorruptedLevelsAreRefused)
{
	auto withInt = [&](size_t at, u32 value) {
		std::string out = Level;
		for (int b = 0; b < 4; ++b)
			out[at + b] = char(value >> (8 * b));
		return out;
	};
	const size_t faces = 20 + 13 * 28;
	struct Case
	{
		const char* what;
		std::string bytes;
	} cases[] = {
	    {"empty", ""},
	    {"cut in the header", Level.substr(0, 12)},
	    {"cut in the light map", Level.substr(0, Level.size() - 1000)},
	    {"a huge vertex count", withInt(0, 0xffffffff)},
	    {"a face past the vertices", withInt(faces + 4, 100)},
	    {"a face whose end wraps 32 bits", withInt(faces, 0xfffffffe)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		LogCapture log;
		scene::IAnimatedMesh* mesh = load(c.bytes);
		EXPECT_EQ(mesh, nullptr);
		if (mesh)
			mesh->drop();
	}
}
// A white floor of 16 x 16 textured cells from -40 to 40 along the file's x and z (its face normals up +y),
// lit only by the level's one light: the record (20, 25, 4) stands 4 above the floor's point (20, 25).
const char* const MakeLitFloor = R"(import struct
cells = range(-40, 40, 5)
V = []
for x in cells:
    for z in cells:
        V += [(x, 0, z), (x + 5, 0, z), (x + 5, 0, z + 5), (x, 0, z + 5)]
out = struct.pack('<5I', len(V), len(V) // 4, 1, 0, 1)
out += b''.join(struct.pack('<7f', 0, 0, 0, 0, *p) for p in V)
out += b''.join(struct.pack('<IIii', 4 * i, 4, 0, -1) + bytes(16) for i in range(len(V) // 4))
out += struct.pack('<I', 0) + b'white.ppm'.ljust(64, b'\0')
out += struct.pack('<6fI', 20, 25, 4, 1, 1, 1, 1)
open('floor.oct', 'wb').write(out)
open('white.ppm', 'wb').write(b'P6 1 1 255\n\xff\xff\xff')
)";

class OCTLevelOnTheRealDriver : public SceneManagerOnTheRealDriver
{
protected:

	ScratchFolder Folder;
};

TEST_F(OCTLevelOnTheRealDriver, ALevelsLightLightsTheFloorWhereTheFilePlacesIt)
{
	ASSERT_TRUE(runPython(Folder, MakeLitFloor));
	const std::string path = Folder / "floor.oct";
	scene::IAnimatedMesh* level = Smgr->getMesh(path.c_str());
	ASSERT_NE(level, nullptr);
	ASSERT_EQ(level->getMeshBufferCount(), 1u);
	EXPECT_TRUE(level->getMeshBuffer(0u)->getMaterial().getFlag(video::EMF_LIGHTING));
	Smgr->addMeshSceneNode(level->getMesh(0));
	io::IReadFile* file = FileSystem->createAndOpenFile(path.c_str());
	ASSERT_NE(file, nullptr);
	scene::COCTLoader loader(Smgr, FileSystem);
	loader.OCTLoadLights(file, nullptr, 100.f, 1.f, true);
	file->drop();
	// The engine shows an OCT face from the side opposite its normal (its corners run counter-clockwise
	// seen from there): looking straight up from 60 below the floor's middle, the picture's top towards +Z,
	// right is +X.
	scene::ICameraSceneNode* camera =
	    Smgr->addCameraSceneNode(nullptr, core::vector3df(0, -60, 0), core::vector3df(0, 0, 0));
	camera->setUpVector(core::vector3df(0, 0, 1));
	drawOnBlack(Smgr);

	// The level is mirrored in X into the engine's frame, its floor point (20, 25) to (-20, 25): the light
	// shines straight down on that point, and lights the floor's other three quarters at a slant.
	const SSeen lit = seenAt(-20, 25, 60);
	EXPECT_GE(pixel(lit.x, lit.y).R, 240) << pixel(lit.x, lit.y);
	for (const SSeen& other : {seenAt(20, 25, 60), seenAt(-20, -25, 60), seenAt(20, -25, 60)})
		EXPECT_LE(pixel(other.x, other.y).R, 100) << other.x << ", " << other.y << pixel(other.x, other.y);
}
} // namespace
} // namespace test
} // namespace zaz
