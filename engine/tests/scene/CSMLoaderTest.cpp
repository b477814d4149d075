// The Cartography Shop level loader: version 4 and 4.1 levels written by python3's struct, their light maps
// and textures, vertex fields and windings, and cut, corrupted and hostile files.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "CCSMLoader.h"
#include "CMeshBuffer.h"
#include "CSMFile.h"
#include "IAttributes.h"
#include "IReadFile.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
// A level of two meshes: the first with a surface of five triangles (two of them naming vertices the
// surface does not have) and an empty surface, the second with one quad. Two light maps, a group, an
// entity and a camera; version 5 adds a visibility group and each mesh's visibility group id.
const char* const MakeLevels = R"(import struct
def s(t): return t.encode() + b'\0'
def i(*v): return struct.pack('<%di' % len(v), *v)
def f(*v): return struct.pack('<%df' % len(v), *v)
def vertex(p, c, uv, lm): return f(*p) + f(0, 0, 1) + i(*c) + f(uv[0], uv[1], 0) + f(lm[0], lm[1], 0)
def surface(texture, lightmap, vertices, triangles):
    out = i(0) + s(texture) + i(lightmap) + f(0, 0, 1, 1, 0) + i(len(vertices), len(triangles), 1)
    return out + b''.join(vertices) + b''.join(i(*t) for t in triangles) + i(0, 1)
def level(version):
    out = i(version) + i(1) + i(1, -1) + s('group') + i(1, 2, 3)
    if version == 5: out += i(1) + s('vis') + i(0) + i(4, 5, 6)
    out += i(2) + i(2, 3) + struct.pack('<6I', *range(0xff000001, 0xff000007)) + i(1, 1) + struct.pack('<I', 0xffffffff)
    meshes = [
        [surface('wall.ppm', 2,
                 [vertex((0, 0, 0), (255, 128, 0), (0.5, 0.5), (0.25, 0.75)),
                  vertex((4, 0, 0), (256, 1, 2), (1, 0), (0, 0)),
                  vertex((0, 6, 1), (0, 0, 511), (0, 1), (1, 1))],
                 [(0, 1, 2), (0, 1, 7), (-1, 0, 1), (2, 1, 0), (0, 1, 3)]),
         surface('none.ppm', 0, [], [])],
        [surface('wall.ppm', 1, [vertex((x, y, -2), (9, 9, 9), (x, y), (x, y)) for x, y in ((0, 0), (1, 0), (1, 1), (0, 1))],
                 [(0, 1, 2), (0, 2, 3)])]]
    out += i(len(meshes))
    for m in meshes:
        out += i(0, 0) + s('props') + i(7, 8, 9) + f(0, 0, 0)
        if version == 5: out += i(3)
        out += i(len(m)) + b''.join(m)
    out += i(1) + i(0, 0) + s('light') + f(1, 2, 3)
    return out + f(1, 2, 3, 0.5, 0.25)
for v in (4, 5): open('v%d.csm' % v, 'wb').write(level(v))
import os
os.makedirs('tex', exist_ok=True)
open('tex/wall.ppm', 'wb').write(b'P6 1 1 255\n' + bytes([200, 100, 50]))
)";

class CSMLoader : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(runPython(Folder, MakeLevels)); }

	scene::IAnimatedMesh* load(const std::string& bytes, const char* name = "a.csm")
	{
		scene::CCSMLoader loader(Scene.Smgr, Scene.FileSystem);
		io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), long(bytes.size()), name, false);
		scene::IAnimatedMesh* mesh = loader.createMesh(file);
		file->drop();
		return mesh;
	}

	static scene::CMeshBuffer<video::S3DVertex2TCoords>* buffer(scene::IAnimatedMesh* mesh, u32 i)
	{
		return static_cast<scene::CMeshBuffer<video::S3DVertex2TCoords>*>(mesh->getMesh(0)->getMeshBuffer(i));
	}

	ScratchFolder Folder;
	SceneFixture Scene;
};

TEST_F(CSMLoader, BothVersionsGiveOneLightmappedBufferPerSurface)
{
	Scene.Smgr->getParameters()->setAttribute("CSM_TexturePath", (Folder / "tex").c_str());
	for (const char* name : {"v4.csm", "v5.csm"})
	{
		SCOPED_TRACE(name);
		LogCapture log;
		const std::string levelName = std::string("maps/") + name;
		scene::IAnimatedMesh* mesh = load(readWholeFile(Folder / name), levelName.c_str());
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(mesh->getMeshType(), scene::EAMT_CSM);
		ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 3u);

		// Both light maps are registered under the level's name and logged.
		std::vector<std::string> lightMapLines;
		for (const std::string& line : log.Lines)
			if (line.find("CCSMLoader loading light map") != std::string::npos)
				lightMapLines.push_back(line);
		ASSERT_EQ(lightMapLines.size(), 2u);
		EXPECT_NE(lightMapLines[1].find(levelName + "LMAP_2"), std::string::npos) << lightMapLines[1];
		video::ITexture* second = Scene.Driver->findTexture((levelName + "LMAP_2").c_str());
		ASSERT_NE(second, nullptr);
		EXPECT_EQ(second->getOriginalSize(), core::dimension2d<s32>(1, 1));
		EXPECT_EQ(Scene.Driver->findTexture((levelName + "LMAP_1").c_str())->getOriginalSize(),
		          core::dimension2d<s32>(2, 3));

		const auto* first = buffer(mesh, 0);
		EXPECT_EQ(first->Material.getTexture(1), second);
		ASSERT_NE(first->Material.getTexture(0), nullptr);
		EXPECT_NE(std::string(first->Material.getTexture(0)->getName().c_str()).find("tex/wall.ppm"), std::string::npos);
		EXPECT_EQ(first->Material.MaterialType, video::EMT_LIGHTMAP_M4);
		EXPECT_FALSE(first->Material.getFlag(video::EMF_LIGHTING));
		// Triangles reversed; those naming missing vertices left out.
		const std::vector<u16> expected = {0, 2, 1, 2, 0, 1};
		EXPECT_EQ(std::vector<u16>(first->Indices.const_pointer(), first->Indices.const_pointer() + first->Indices.size()),
		          expected);
		ASSERT_EQ(first->Vertices.size(), 3u);
		EXPECT_EQ(first->Vertices[0].Color, video::SColor(255, 255, 128, 0));
		EXPECT_EQ(first->Vertices[1].Color, video::SColor(255, 0, 1, 2)) << "only the low 8 bits of each channel";
		EXPECT_EQ(first->Vertices[2].Color, video::SColor(255, 0, 0, 255));
		EXPECT_EQ(first->Vertices[0].TCoords, core::vector2df(0.5f, 0.5f));
		EXPECT_EQ(first->Vertices[0].TCoords2, core::vector2df(0.25f, -0.75f));
		EXPECT_EQ(first->Vertices[2].Pos, core::vector3df(0, 6, 1));

		// The empty surface still has its buffer, without textures it does not have.
		EXPECT_EQ(buffer(mesh, 1)->getVertexCount(), 0u);
		EXPECT_EQ(buffer(mesh, 1)->Material.getTexture(0), nullptr);
		EXPECT_EQ(buffer(mesh, 1)->Material.getTexture(1), nullptr);
		EXPECT_EQ(buffer(mesh, 2)->getIndexCount(), 6u);
		EXPECT_EQ(buffer(mesh, 2)->Material.getTexture(1), Scene.Driver->findTexture((levelName + "LMAP_1").c_str()));
		EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, -2, 4, 6, 1));
		mesh->drop();
	}
}

TEST_F(CSMLoader, TheMeshBuildersAreReachableOnTheirOwn)
{
	scene::CCSMLoader loader(Scene.Smgr, Scene.FileSystem);
	EXPECT_EQ(loader.createCSMMesh(nullptr), nullptr);

	const std::string bytes = readWholeFile(Folder / "v4.csm");
	io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), long(bytes.size()), "b.csm", false);
	file->grab();
	scene::IMesh* read = loader.createCSMMesh(file);
	EXPECT_EQ(file->getReferenceCount(), 1) << "the reader let one reference go";
	file->drop();
	ASSERT_NE(read, nullptr);
	EXPECT_EQ(read->getMeshBufferCount(), 3u);
	EXPECT_NE(Scene.Driver->findTexture("b.csmLMAP_2"), nullptr);
	read->drop();

	// A level built in memory: its one light map is registered without a prefix.
	scene::CSMFile level;
	scene::LightMap* map = new scene::LightMap();
	map->width = map->height = 1;
	map->pixels = new u32[1]{0xff102030};
	level.lightMaps.push_back(map);
	scene::Mesh* record = new scene::Mesh();
	scene::Surface* surface = new scene::Surface();
	surface->lightMapId = 1;
	for (int i = 0; i < 3; ++i)
		surface->vertices.push_back(new scene::Vertex());
	surface->vertices[2]->position = core::vector3df(0, 5, 0);
	surface->triangles.push_back({0, 1, 2});
	record->surfaces.push_back(surface);
	level.meshes.push_back(record);
	scene::IMesh* built = loader.createDazizidoMesh(&level, "", nullptr);
	ASSERT_NE(built, nullptr);
	ASSERT_EQ(built->getMeshBufferCount(), 1u);
	video::ITexture* lightMap = Scene.Driver->findTexture("LMAP_1");
	ASSERT_NE(lightMap, nullptr);
	EXPECT_EQ(built->getMeshBuffer(0)->getMaterial().getTexture(1), lightMap);
	EXPECT_EQ(built->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 5, 0));
	built->drop();

	scene::IMesh* none = loader.createDazizidoMesh(nullptr, "", nullptr);
	ASSERT_NE(none, nullptr);
	EXPECT_EQ(none->getMeshBufferCount(), 0u);
	none->drop();
}

// Any file reads as a level: a version other than 4.1 is read as 4, what the file lacks reads as
// nothing, and counts and sizes never ask for more than the file holds.
TEST_F(CSMLoader, CutCorruptedAndHostileLevelsGiveWhatTheyHold)
{
	const std::string v4 = readWholeFile(Folder / "v4.csm");
	const std::string v5 = readWholeFile(Folder / "v5.csm");
	auto withInts = [](std::string out, size_t at, std::initializer_list<u32> values) {
		for (u32 value : values)
			for (int b = 0; b < 4; ++b)
				out[at++] = char(value >> (8 * b));
		return out;
	};
	// After the version: the group section of 4 + 4 + 4 + 6 + 12 bytes and the visibility groups of
	// 4 + 4 + 4 + 12; then the light maps' count.
	const size_t lightMaps = 4 + 30 + 24;
	struct Case
	{
		const char* what;
		std::string bytes;
		//! -1: as many as the file holds whole.
		s32 buffers;
	} cases[] = {
	    {"empty", "", 0},
	    {"version 3, read as version 4", withInts(v4, 0, {3}), 3},
	    {"cut before the camera", v5.substr(0, v5.size() - 8), 3},
	    {"cut inside a surface", v5.substr(0, v5.size() / 2), -1},
	    {"a huge group count", withInts(v5, 4, {0x7fffffff}), 0},
	    {"a negative light map width", withInts(v5, lightMaps + 4, {u32(-2)}), 0},
	    {"a light map whose byte count wraps 32 bits to 0", withInts(v5, lightMaps + 4, {0x10000, 0x10000}), 0},
	    {"a huge light map count", withInts(v5, lightMaps, {0x7fffffff}), 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		LogCapture log;
		scene::IAnimatedMesh* mesh = load(c.bytes);
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(mesh->getMeshType(), scene::EAMT_CSM);
		if (c.buffers >= 0)
		{
			EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), u32(c.buffers));
		}
		if (c.buffers == 0)
		{
			EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
		}
		mesh->drop();
	}
	// A version 3 level is the version 4 level it is laid out as.
	scene::IAnimatedMesh* asFour = load(withInts(v4, 0, {3}));
	ASSERT_NE(asFour, nullptr);
	ASSERT_EQ(buffer(asFour, 2)->Vertices.size(), 4u);
	EXPECT_EQ(buffer(asFour, 2)->Vertices[2].Pos, core::vector3df(1, 1, -2));
	asFour->drop();
}

//! The records of bytes read by a fresh reader over a memory file.
void loadLevel(scene::CSMFile& level, const std::string& bytes)
{
	io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), long(bytes.size()), "l.csm", false);
	scene::BinaryFileReader reader(file, true);
	level.load(&reader);
}

TEST(CSMFileReader, AFileOfOnlyItsVersionHoldsNothing)
{
	for (s32 version : {4, 5})
	{
		SCOPED_TRACE(version);
		std::string bytes(4, '\0');
		bytes[0] = char(version);
		scene::CSMFile level;
		level.groups.push_back(new scene::Group());
		loadLevel(level, bytes);
		EXPECT_EQ(level.header.version, version);
		EXPECT_EQ(level.groups.size() + level.visGroups.size() + level.lightMaps.size() + level.meshes.size() +
		              level.entities.size(),
		          0u);
		EXPECT_EQ(level.camera.position, core::vector3df(0, 0, 0));
		EXPECT_EQ(level.camera.yaw, 0.f);
	}
}

// A group whose properties run 4 MB to the end of the file: the text is read whole, in one pass over its
// bytes. Grown one byte at a time, each byte copied the text read so far (8 TB of copies here).
TEST(CSMFileReader, AGroupsTextOfFourMegabytesIsReadWhole)
{
	const size_t length = 4u << 20;
	std::string bytes = {5, 0, 0, 0, 1, 0, 0, 0};
	bytes += std::string(8, '\0');   // flags, parent group
	bytes += std::string(length, 'e'); // properties, no terminator before the end
	scene::CSMFile level;
	loadLevel(level, bytes);
	ASSERT_EQ(level.groups.size(), 1u);
	EXPECT_EQ(level.groups[0]->properties.size(), u32(length));
	EXPECT_EQ(level.groups[0]->properties[u32(length - 1)], 'e');
}

// Records the mesh never uses are read all the same, so the camera and entities after the meshes land where
// the file has them, in both versions.
TEST_F(CSMLoader, GroupsEntitiesAndTheCameraAreReadInFileOrder)
{
	for (const char* name : {"v4.csm", "v5.csm"})
	{
		SCOPED_TRACE(name);
		scene::CSMFile level;
		loadLevel(level, readWholeFile(Folder / name));
		const bool v5 = std::string(name) == "v5.csm";
		ASSERT_EQ(level.groups.size(), 1u);
		EXPECT_EQ(level.groups[0]->parentGroup, -1);
		EXPECT_STREQ(level.groups[0]->properties.c_str(), "group");
		EXPECT_EQ(level.groups[0]->color.blue, 3);
		ASSERT_EQ(level.visGroups.size(), v5 ? 1u : 0u);
		if (v5)
		{
			EXPECT_STREQ(level.visGroups[0]->name.c_str(), "vis");
			EXPECT_EQ(level.visGroups[0]->color.red, 4);
		}
		ASSERT_EQ(level.lightMaps.size(), 2u);
		EXPECT_EQ(level.lightMaps[0]->pixels[5], 0xff000006u) << "2 x 3 pixels, row after row";
		ASSERT_EQ(level.meshes.size(), 2u);
		EXPECT_EQ(level.meshes[1]->visGroupId, v5 ? 3 : 0);
		EXPECT_EQ(level.meshes[0]->color.green, 8);
		ASSERT_EQ(level.meshes[0]->surfaces.size(), 2u);
		EXPECT_EQ(level.meshes[0]->surfaces[0]->lines.size(), 1u);
		EXPECT_EQ(level.meshes[0]->surfaces[0]->lines[0].b, 1);
		ASSERT_EQ(level.entities.size(), 1u);
		EXPECT_STREQ(level.entities[0]->properties.c_str(), "light");
		EXPECT_EQ(level.entities[0]->position, core::vector3df(1, 2, 3));
		EXPECT_EQ(level.camera.position, core::vector3df(1, 2, 3));
		EXPECT_EQ(level.camera.pitch, 0.5f);
		EXPECT_EQ(level.camera.yaw, 0.25f);

		// A second load holds the second file only.
		loadLevel(level, std::string("\4\0\0\0", 4));
		EXPECT_EQ(level.groups.size() + level.lightMaps.size() + level.meshes.size() + level.entities.size(), 0u);
		EXPECT_EQ(level.camera.pitch, 0.f);
	}
}

TEST_F(CSMLoader, OnlyNamesHoldingDotCsm)
{
	scene::CCSMLoader loader(Scene.Smgr, Scene.FileSystem);
	EXPECT_TRUE(loader.isALoadableFileExtension("levels/a.csm"));
	EXPECT_FALSE(loader.isALoadableFileExtension("a.CSM"));
}
} // namespace
} // namespace test
} // namespace zaz
