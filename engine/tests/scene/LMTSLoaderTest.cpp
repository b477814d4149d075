// The LMTS level loader: a level written by python3's struct with textures and light maps, face normals
// and windings, and levels with wrong magic ids, cut short or naming triangles they do not have.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "CLMTSMeshFileLoader.h"
#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IReadFile.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zaz
{
namespace test
{
namespace
{
// Records: texture wall.ppm, light map lm.ppm, texture floor.ppm, light map missing.ppm (no file).
// Subsets: triangles 0-1 with floor and lm; triangle 2 with wall and light map 65535; triangle 2 again
// with the missing light map. Triangle 1 has three equal corners.
const char* const MakeLevel = R"(import struct
def rec(name, flags): return name.encode().ljust(256, b'\0') + struct.pack('<H', flags)
def vert(p, uv, lm): return struct.pack('<7f', *p, *uv, *lm)
recs = [rec('wall.ppm', 0), rec('lm.ppm', 1), rec('floor.ppm', 2), rec('missing.ppm', 3)]
subs = [(0, 2, 2, 1), (2, 1, 0, 65535), (2, 1, 0, 3)]
tris = [[((0, 0, 0), (0, 0), (0.5, 0.5)), ((1, 0, 0), (1, 0), (0.75, 0.5)), ((0, 1, 0), (0, 1), (0.5, 0.75))],
        [((2, 2, 2), (0, 0), (0, 0))] * 3,
        [((0, 0, 5), (0, 0), (0, 0)), ((0, 0, 8), (0, 0), (0, 0)), ((0, 3, 5), (0, 0), (0, 0))]]
out = b'LMTS' + struct.pack('<IIHHIHH', 7, 8, len(recs), len(subs), len(tris), 0, 0) + b'TEXT' + b''.join(recs)
out += b'SUBS' + b''.join(struct.pack('<IIHH', *s) for s in subs)
out += b'TRIS' + b''.join(vert(*v) for t in tris for v in t)
open('level.lmts', 'wb').write(out)
for name, rgb in (('wall.ppm', b'\x10\x20\x30'), ('lm.ppm', b'\x80\x80\x80'), ('floor.ppm', b'\x40\x50\x60')):
    open(name, 'wb').write(b'P6 1 1 255\n' + rgb)
)";

class LMTSLoader : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(runPython(Folder, MakeLevel));
		Level = readWholeFile(Folder / "level.lmts");
		Scene.Smgr->getParameters()->setAttribute("LMTS_TexturePath", (Folder.Path + "/").c_str());
	}

	scene::IAnimatedMesh* load(const std::string& bytes, video::IVideoDriver* driver)
	{
		scene::CLMTSMeshFileLoader loader(Scene.FileSystem, driver, Scene.Smgr->getParameters());
		io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), long(bytes.size()), "l.lmts", false);
		scene::IAnimatedMesh* mesh = loader.createMesh(file);
		file->drop();
		return mesh;
	}

	static scene::CMeshBuffer<video::S3DVertex2TCoords>* buffer(scene::IAnimatedMesh* mesh, u32 i)
	{
		return static_cast<scene::CMeshBuffer<video::S3DVertex2TCoords>*>(mesh->getMesh(0)->getMeshBuffer(i));
	}

	//! The file name the layer's texture was loaded from, without its folder.
	static std::string textureName(const video::SMaterial& material, u32 layer)
	{
		video::ITexture* texture = material.getTexture(layer);
		const std::string name = texture ? texture->getName().c_str() : "";
		return name.substr(name.rfind('/') + 1);
	}

	ScratchFolder Folder;
	SceneFixture Scene;
	std::string Level;
};

TEST_F(LMTSLoader, OneBufferPerSubsetWithItsTexturesAndFaceNormals)
{
	LogCapture log;
	scene::IAnimatedMesh* mesh = load(Level, Scene.Driver);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), scene::EAMT_LMTS);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 3u);

	const auto* first = buffer(mesh, 0);
	EXPECT_EQ(textureName(first->Material, 0), "floor.ppm") << "the second texture record";
	EXPECT_EQ(textureName(first->Material, 1), "lm.ppm");
	EXPECT_EQ(first->Material.MaterialType, video::EMT_LIGHTMAP);
	EXPECT_FALSE(first->Material.getFlag(video::EMF_LIGHTING));
	ASSERT_EQ(first->Vertices.size(), 6u);
	const std::vector<u16> indices(first->Indices.const_pointer(), first->Indices.const_pointer() + 6);
	EXPECT_EQ(indices, (std::vector<u16>{0, 1, 2, 3, 4, 5}));
	for (u32 v = 0; v < 3; ++v)
		EXPECT_EQ(first->Vertices[v].Normal, core::vector3df(0, 0, -1)) << v;
	EXPECT_EQ(first->Vertices[4].Normal, core::vector3df(0, 0, 0)) << "a triangle without area has no normal";
	EXPECT_EQ(first->Vertices[1].TCoords, core::vector2df(1, 0));
	EXPECT_EQ(first->Vertices[1].TCoords2, core::vector2df(0.75f, 0.5f));
	EXPECT_EQ(first->Vertices[2].Color, video::SColor(255, 255, 255, 255));

	// Light map 65535 names no record, and missing.ppm has no file: both fall back to solid.
	EXPECT_EQ(textureName(buffer(mesh, 1)->Material, 0), "wall.ppm");
	EXPECT_EQ(buffer(mesh, 1)->Material.getTexture(1), nullptr);
	EXPECT_EQ(buffer(mesh, 1)->Material.MaterialType, video::EMT_SOLID);
	EXPECT_EQ(buffer(mesh, 2)->Material.MaterialType, video::EMT_SOLID);
	EXPECT_EQ(buffer(mesh, 2)->Vertices[0].Normal, core::vector3df(1, 0, 0));
	const std::string warning = "LMTS WARNING: Texture does not exist: " + Folder / "missing.ppm";
	const auto warned = std::find(log.Lines.begin(), log.Lines.end(), warning);
	ASSERT_NE(warned, log.Lines.end()) << "the line names the full path once, after one colon";
	EXPECT_EQ(log.Levels[size_t(warned - log.Lines.begin())], ELL_WARNING);
	EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 2, 3, 8));
	mesh->drop();

	// Without a driver the buffers are built all the same, light-mapped without textures.
	mesh = load(Level, nullptr);
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(buffer(mesh, 1)->Material.MaterialType, video::EMT_LIGHTMAP);
	EXPECT_EQ(buffer(mesh, 0)->Material.getTexture(0), nullptr);
	mesh->drop();
}

TEST_F(LMTSLoader, WrongMagicIdsCutFilesAndBadSubsetsAreRefused)
{
	const size_t textures = 24, subsets = textures + 4 + 4 * 258, triangles = subsets + 4 + 3 * 12;
	auto with = [&](size_t at, const std::string& bytes) { return std::string(Level).replace(at, bytes.size(), bytes); };
	auto u32Bytes = [](u32 v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
	struct Case
	{
		const char* what;
		std::string bytes;
		const char* message;
	} cases[] = {
	    {"header magic", with(0, "LMTX"), "LMTS ERROR: wrong header magic id!"},
	    {"texture magic", with(textures, "TEXX"), "LMTS ERROR: wrong texture magic id!"},
	    {"subset magic", with(subsets, "SUBX"), "LMTS ERROR: wrong subset magic id!"},
	    {"triangle magic", with(triangles, "TRIX"), "LMTS ERROR: wrong triangle magic id!"},
	    {"cut in the last triangle", Level.substr(0, Level.size() - 10), "LMTS ERROR"},
	    {"cut in the header", Level.substr(0, 10), "LMTS ERROR"},
	    {"a huge triangle count", with(16, u32Bytes(0xffffffff)), "LMTS ERROR"},
	    {"a subset past the triangles", with(subsets + 4, u32Bytes(2) + u32Bytes(2)), "LMTS ERROR"},
	    {"a subset whose end wraps 32 bits", with(subsets + 4, u32Bytes(1) + u32Bytes(0xffffffff)), "LMTS ERROR"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		LogCapture log;
		scene::IAnimatedMesh* mesh = load(c.bytes, Scene.Driver);
		EXPECT_EQ(mesh, nullptr);
		if (mesh)
			mesh->drop();
		ASSERT_FALSE(log.Lines.empty());
		EXPECT_NE(log.Lines.back().find(c.message), std::string::npos) << log.Lines.back();
	}
	// All four magic ids and nothing else: a mesh without buffers.
	scene::IAnimatedMesh* empty = load(std::string("LMTS") + std::string(20, '\0') + "TEXTSUBSTRIS", Scene.Driver);
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->getMesh(0)->getMeshBufferCount(), 0u);
	empty->drop();
}
} // namespace
} // namespace test
} // namespace zaz
