// Quake 3 levels written by python3, loaded through the scene manager: where faces land, lightmaps,
// patches, vertex conversion, shaders and entities, and refusals of damaged files.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "CQ3LevelMesh.h"
#include "Q3LevelSupport.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace zaz
{
namespace test
{
namespace
{
// Textures a (red), b (green) and the shader textures/t/glow (its script in LF-only lines); one lightmap.
// Faces: 0 polygon b + lightmap; 1 polygon a, lightmap -5; 2 polygon a, lightmap 7 (both out of range,
// so without lightmap); 3 patch 3 x 3 a + lightmap; 4 patch 5 x 3 b; 5 patch of size (0, -3); 6 polygon
// whose mesh-vertex names vertex 9 of 3; 7 polygon with texture 99; 8 and 9 polygons of the shader;
// 10 billboard of the shader.
const char* const MakeLevel = R"PY(
tga('textures/t/a.tga', [[(255, 0, 0), (255, 0, 0)], [(255, 0, 0), (255, 0, 0)]])
tga('textures/t/b.tga', [[(0, 255, 0), (0, 255, 0)], [(0, 255, 0), (0, 255, 0)]])
tga('textures/t/glow.tga', [[(0, 0, 255), (0, 0, 255)], [(0, 0, 255), (0, 0, 255)]])
os.makedirs('scripts', exist_ok=True)
open('scripts/t.shader', 'w').write('// glowing\ntextures/t/glow\n{\n\tcull none\n\t{\n\t\tmap textures/t/glow.tga\n\t\tblendfunc add\n\t}\n}\n')
quad = [vertex((x, 0, z)) for (x, z) in [(0, 0), (4, 0), (4, 6), (0, 6)]]
odd = [vertex((1.5, 2.6, -0.5), normal=(0, 0, 2), color=(100, 64, 10, 255)), vertex((3, 0, 0)), vertex((0, 0, 3))]
tri = [vertex((5, 0, 0)), vertex((6, 0, 0)), vertex((5, 0, 1))]
grid3 = [vertex((2 * c, 0, 2 * r), tc=(c / 2, r / 2)) for r in range(3) for c in range(3)]
grid5 = [vertex((c, 0, r), tc=(c, r)) for r in range(3) for c in range(5)]
verts = quad + odd + tri + grid3 + grid5
glowBase = len(verts)
verts += [vertex((0, 1, 0)), vertex((1, 1, 0)), vertex((0, 1, 1)), vertex((2, 1, 0)), vertex((3, 1, 0)), vertex((2, 1, 1))]
faces = [face(1, 1, 0, 4, 0, 6, 0),
         face(0, 1, 4, 3, 6, 3, -5),
         face(0, 1, 7, 3, 6, 3, 7),
         face(0, 2, 10, 9, 0, 0, 0, (3, 3)),
         face(1, 2, 19, 15, 0, 0, -1, (5, 3)),
         face(0, 2, 10, 9, 0, 0, -1, (0, -3)),
         face(0, 1, 4, 3, 9, 3, -1),
         face(99, 1, 4, 3, 6, 3, -1),
         face(2, 1, glowBase, 3, 6, 3, -1),
         face(2, 1, glowBase + 3, 3, 6, 3, -1),
         face(2, 4, 0, 0, 0, 0, -1)]
entities = b'{\n"classname" "worldspawn"\n"message" "Q"\n}\n{\n"origin" "1 2 3"\n"classname" "light"\n}\n{\n"classname" "nested"\n{\n}\n}\n'
bsp('q.bsp', ['textures/t/a', 'textures/t/b', 'textures/t/glow'], [lightmap((255, 0, 0), (0, 0, 255))], verts,
    [0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 9], faces, entities)
whole = open('q.bsp', 'rb').read()
open('cut.bsp', 'wb').write(whole[:len(whole) // 2])
bsp('magic.bsp', magic=b'PSBI')
bsp('v47.bsp', version=47)
outside = bytearray(open('magic.bsp', 'rb').read())
outside[:4] = b'IBSP'
outside[8 + 13 * 8:8 + 14 * 8] = struct.pack('<2i', 100, 2 ** 31 - 1)
open('outside.bsp', 'wb').write(bytes(outside))
negative = bytearray(outside)
negative[8 + 13 * 8:8 + 14 * 8] = struct.pack('<2i', -8, 104)
open('negative.bsp', 'wb').write(bytes(negative))
)PY";

class Q3Level : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(runPython(Folder, std::string(Q3LevelWriter) + MakeLevel));
		ASSERT_TRUE(Scene.FileSystem->addFolderFileArchive(Folder.Path.c_str(), false, false));
	}

	scene::IQ3LevelMesh* load(const char* name)
	{
		return static_cast<scene::IQ3LevelMesh*>(Scene.Smgr->getMesh((Folder / name).c_str()));
	}

	static std::string textureName(scene::IMeshBuffer* buffer, u32 layer)
	{
		video::ITexture* texture = buffer->getMaterial().getTexture(layer);
		return texture ? texture->getName().c_str() : "";
	}

	static bool endsWith(const std::string& text, const std::string& end)
	{
		return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
	}

	ScratchFolder Folder;
	SceneFixture Scene;
};

TEST_F(Q3Level, FacesLandInTheBufferOfTheirTextureAndLightmap)
{
	scene::IQ3LevelMesh* level = load("q.bsp");
	ASSERT_NE(level, nullptr);
	EXPECT_EQ(level->getMeshType(), scene::EAMT_BSP);
	EXPECT_EQ(level->getFrameCount(), 1u);
	scene::IMesh* geometry = level->getMesh(0);
	ASSERT_NE(geometry, nullptr);
	// In the order texture-major within lightmap rows: (a, none), (b, none), (a, lightmap), (b, lightmap);
	// the face of texture 99 has no texture and is gone with its buffer.
	struct SExpected
	{
		const char* texture;
		bool lightmapped;
		u32 vertices, indices;
	} const expected[] = {{"textures/t/a.tga", false, 6, 6},
	                      {"textures/t/b.tga", false, 2 * 81, 2 * 384},
	                      {"textures/t/a.tga", true, 81, 384},
	                      {"textures/t/b.tga", true, 4, 6}};
	ASSERT_EQ(geometry->getMeshBufferCount(), 4u);
	for (u32 i = 0; i < 4; ++i)
	{
		SCOPED_TRACE(i);
		scene::IMeshBuffer* buffer = geometry->getMeshBuffer(i);
		EXPECT_TRUE(endsWith(textureName(buffer, 0), expected[i].texture)) << textureName(buffer, 0);
		EXPECT_EQ(endsWith(textureName(buffer, 1), "q.bsp.lightmap.0"), expected[i].lightmapped)
		    << textureName(buffer, 1);
		EXPECT_EQ(buffer->getMaterial().MaterialType,
		          expected[i].lightmapped ? video::EMT_LIGHTMAP_M4 : video::EMT_SOLID);
		EXPECT_EQ(buffer->getVertexCount(), expected[i].vertices);
		EXPECT_EQ(buffer->getIndexCount(), expected[i].indices);
	}
	// The two faces of texture a without lightmap follow each other, the second's indices offset by
	// the first's three vertices (corners 2 and 3 exchanged by the turn into the engine's frame).
	const u16* indices = geometry->getMeshBuffer(0)->getIndices();
	EXPECT_EQ(std::vector<u16>(indices, indices + 6), (std::vector<u16>{0, 2, 1, 3, 5, 4}));
}

TEST_F(Q3Level, VerticesExchangeYAndZRoundToWholeUnitsAndBrightenTheirColour)
{
	scene::IQ3LevelMesh* level = load("q.bsp");
	ASSERT_NE(level, nullptr);
	// The file's (1.5, 2.6, -0.5) is (2, 0, 3) in the level's frame, (-2, 0, 3) in the engine's; its normal
	// (0, 0, 2) becomes (0, 1, 0) and its colour (100, 64, 10, 255) four times as bright: it has no lightmap.
	const video::S3DVertex2TCoords* v =
	    static_cast<const video::S3DVertex2TCoords*>(level->getMesh(0)->getMeshBuffer(0)->getVertices());
	EXPECT_EQ(v[0].Pos, core::vector3df(-2, 0, 3));
	EXPECT_EQ(v[0].Normal, core::vector3df(0, 1, 0));
	EXPECT_EQ(v[0].Color.getRed(), 255u);
	EXPECT_EQ(v[0].Color.getGreen(), 255u);
	EXPECT_EQ(v[0].Color.getBlue(), 40u);
	EXPECT_EQ(v[0].Color.getAlpha(), 255u);
	// A face with both texture and lightmap keeps white vertices whatever the file's colour.
	const video::S3DVertex2TCoords* lit =
	    static_cast<const video::S3DVertex2TCoords*>(level->getMesh(0)->getMeshBuffer(3)->getVertices());
	EXPECT_EQ(lit[2].Pos, core::vector3df(-4, 6, 0));
	EXPECT_EQ(lit[2].Color.toA8R8G8B8(), 0xFFFFFFFFu);
}

TEST_F(Q3Level, PatchesPassThroughTheirCornerControlPoints)
{
	scene::IQ3LevelMesh* level = load("q.bsp");
	ASSERT_NE(level, nullptr);
	// The 3 x 3 patch spans (0, 0, 0) to (4, 0, 4) in the file: its first and last grid vertices are its
	// first and last control points, and its middle vertex lies on the flat patch's centre.
	scene::IMeshBuffer* patch = level->getMesh(0)->getMeshBuffer(2);
	ASSERT_EQ(patch->getVertexCount(), 81u);
	EXPECT_EQ(patch->getPosition(0), core::vector3df(0, 0, 0));
	EXPECT_EQ(patch->getPosition(80), core::vector3df(-4, 4, 0));
	EXPECT_EQ(patch->getPosition(40), core::vector3df(-2, 2, 0));
	EXPECT_FLOAT_EQ(patch->getTCoords(80, 0).X, 1.f);
	EXPECT_FLOAT_EQ(patch->getTCoords(80, 0).Y, 1.f);
	// Every index names a vertex of the patch.
	for (u32 i = 0; i < patch->getIndexCount(); ++i)
		ASSERT_LT(patch->getIndices()[i], 81u);
}

TEST_F(Q3Level, ShaderFacesShareOneBufferOfTheShaderMesh)
{
	scene::IQ3LevelMesh* level = load("q.bsp");
	ASSERT_NE(level, nullptr);
	const scene::quake3::SShader* glow = level->getShader("textures/t/glow", false);
	ASSERT_NE(glow, nullptr);
	EXPECT_EQ(level->getShader("textures\\t\\glow", false), glow);
	scene::IMesh* shaderMesh = level->getMesh(1);
	ASSERT_NE(shaderMesh, nullptr);
	ASSERT_EQ(shaderMesh->getMeshBufferCount(), 1u);
	scene::IMeshBuffer* buffer = shaderMesh->getMeshBuffer(0);
	EXPECT_EQ(buffer->getVertexCount(), 6u);
	EXPECT_EQ(buffer->getIndexCount(), 6u);
	const video::SMaterial& material = buffer->getMaterial();
	EXPECT_TRUE(endsWith(textureName(buffer, 0), "textures/t/glow.tga"));
	EXPECT_EQ(material.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_FALSE(material.getFlag(video::EMF_BACK_FACE_CULLING)) << "the shader says cull none";
	// The shader's id with both flags: at most two stages, and none of them solid.
	EXPECT_EQ(material.MaterialTypeParams[1], f32(glow->id | 0x10000));
	ASSERT_NE(level->getMesh(2), nullptr);
	EXPECT_EQ(level->getMesh(2)->getMeshBufferCount(), 0u);
	EXPECT_EQ(level->getMesh(3), nullptr);
}

// A patch whose file coordinates fall on halves: every position snaps to floor(value + 0.5), so -0.5
// goes to 0 and 0.5 to 1, before x turns into the engine's frame. Its 3 x 3 control grid runs from
// file x 0 to -4 along its columns and, along its rows, y 0 to 4 and height z 0 to -4; at level 8 the
// nine grid columns sit at x = -j / 2, the rows at y = i / 2, z = -i / 2.
TEST_F(Q3Level, PatchPointsSnapToWholeUnitsRoundingHalvesUp)
{
	ASSERT_TRUE(runPython(Folder, std::string(Q3LevelWriter) + R"PY(
grid = [vertex((-2 * c, 2 * r, -2 * r)) for r in range(3) for c in range(3)]
bsp('halves.bsp', ['textures/t/a'], [], grid, [], [face(0, 2, 0, 9, 0, 0, -1, (3, 3))])
)PY"));
	scene::IQ3LevelMesh* level = load("halves.bsp");
	ASSERT_NE(level, nullptr);
	ASSERT_EQ(level->getMesh(0)->getMeshBufferCount(), 1u);
	scene::IMeshBuffer* patch = level->getMesh(0)->getMeshBuffer(0);
	ASSERT_EQ(patch->getVertexCount(), 81u);
	// Engine x = -floor(-j / 2 + 0.5): 0, 0, 1, 1, 2, 2, 3, 3, 4 for j = 0 ... 8; engine z (file y) =
	// floor(i / 2 + 0.5): 0, 1, 1, 2, 2, 3, 3, 4, 4; engine y (file z) = floor(-i / 2 + 0.5): 0, 0, -1, -1,
	// -2, -2, -3, -3, -4.
	std::map<f32, u32> xs, ys, zs;
	for (u32 i = 0; i < 81; ++i)
	{
		const core::vector3df p = patch->getPosition(i);
		++xs[p.X];
		++ys[p.Y];
		++zs[p.Z];
	}
	EXPECT_EQ(xs, (std::map<f32, u32>{{0.f, 18}, {1.f, 18}, {2.f, 18}, {3.f, 18}, {4.f, 9}}));
	EXPECT_EQ(ys, (std::map<f32, u32>{{0.f, 18}, {-1.f, 18}, {-2.f, 18}, {-3.f, 18}, {-4.f, 9}}));
	EXPECT_EQ(zs, (std::map<f32, u32>{{0.f, 9}, {1.f, 18}, {2.f, 18}, {3.f, 18}, {4.f, 18}}));
}

// Two shaders of two stages each: the second stage decides the material, over a lightmap too, and a
// first stage mapping $lightmap takes the texture from the second. Bit 16: at most two stages; bit 17: a
// stage that blends nothing (solid).
TEST_F(Q3Level, TheSecondStageOfAShaderDecidesItsMaterial)
{
	ASSERT_TRUE(runPython(Folder, std::string(Q3LevelWriter) + R"PY(
open('scripts/t.shader', 'w').write('textures/t/two\n{\n\t{\n\t\tmap $lightmap\n\t}\n'
    '\t{\n\t\tmap textures/t/b.tga\n\t\tblendfunc filter\n\t}\n}\n'
    'textures/t/rev\n{\n\t{\n\t\tmap textures/t/rev.tga\n\t\tblendfunc filter\n\t}\n'
    '\t{\n\t\tmap $lightmap\n\t}\n}\n')
tga('textures/t/rev.tga', [[(9, 9, 9)]])
quad = [vertex((x, 0, z)) for (x, z) in [(0, 0), (4, 0), (4, 6), (0, 6)]]
bsp('two.bsp', ['textures/t/two', 'textures/t/rev'], [lightmap((255, 0, 0), (0, 0, 255))], quad + quad,
    [0, 1, 2, 0, 2, 3], [face(0, 1, 0, 4, 0, 6, 0), face(1, 1, 4, 4, 0, 6, -1)])
)PY"));
	scene::IQ3LevelMesh* level = load("two.bsp");
	ASSERT_NE(level, nullptr);
	const scene::quake3::SShader* two = level->getShader("textures/t/two", false);
	const scene::quake3::SShader* rev = level->getShader("textures/t/rev", false);
	ASSERT_NE(two, nullptr);
	ASSERT_NE(rev, nullptr);
	struct Case
	{
		const scene::quake3::SShader* shader;
		const char* texture;
		video::E_MATERIAL_TYPE type;
		f32 parameter;
	};
	const f32 filter = f32((4 << 16) | (2 << 8) | 0);
	const Case cases[] = {{two, "textures/t/b.tga", video::EMT_ONETEXTURE_BLEND, filter},
	                      {rev, "textures/t/rev.tga", video::EMT_SOLID, 0.f}};
	scene::IMesh* shaderMesh = level->getMesh(1);
	ASSERT_NE(shaderMesh, nullptr);
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.texture);
		const f32 state = f32(c.shader->id | 0x10000 | 0x20000);
		scene::IMeshBuffer* found = nullptr;
		for (u32 i = 0; i < shaderMesh->getMeshBufferCount(); ++i)
			if (shaderMesh->getMeshBuffer(i)->getMaterial().MaterialTypeParams[1] == state)
				found = shaderMesh->getMeshBuffer(i);
		ASSERT_NE(found, nullptr);
		EXPECT_TRUE(endsWith(textureName(found, 0), c.texture)) << textureName(found, 0);
		EXPECT_EQ(found->getMaterial().MaterialType, c.type);
		EXPECT_EQ(found->getMaterial().MaterialTypeParams[0], c.parameter);
	}
}

TEST_F(Q3Level, EntitiesAreListedByClassName)
{
	// A third block holds a nested block: no entity.
	scene::IQ3LevelMesh* level = load("q.bsp");
	ASSERT_NE(level, nullptr);
	core::array<scene::quake3::SShader>& entities = level->getEntityList();
	ASSERT_EQ(entities.size(), 2u);
	EXPECT_STREQ(entities[0].name.c_str(), "light");
	EXPECT_EQ(entities[0].id, 1);
	EXPECT_STREQ(entities[0].VarGroup->get(1, "origin").c_str(), "1 2 3");
	EXPECT_STREQ(entities[1].name.c_str(), "worldspawn");
	EXPECT_STREQ(entities[1].VarGroup->get(1, "message").c_str(), "q");
}

TEST_F(Q3Level, DamagedFilesAreRefusedWithAMessage)
{
	const struct
	{
		const char* file;
		const char* message;
	} cases[] = {{"magic.bsp", "unknown header"},
	             {"v47.bsp", "unknown header"},
	             {"outside.bsp", "outside the file"},
	             {"negative.bsp", "outside the file"},
	             {"cut.bsp", "outside the file"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.file);
		LogCapture log;
		log.Logger->setLogLevel(ELL_WARNING);
		EXPECT_EQ(load(c.file), nullptr);
		bool said = false;
		for (const std::string& line : log.Lines)
			said = said || line.find(c.message) != std::string::npos;
		EXPECT_TRUE(said);
	}
}

TEST_F(Q3Level, LoadingASecondFileReplacesTheFirst)
{
	io::IReadFile* file = Scene.FileSystem->createAndOpenFile((Folder / "q.bsp").c_str());
	ASSERT_NE(file, nullptr);
	scene::CQ3LevelMesh level(Scene.FileSystem, Scene.Smgr);
	ASSERT_TRUE(level.loadFile(file));
	ASSERT_TRUE(level.loadFile(file));
	EXPECT_EQ(level.getMesh(0)->getMeshBufferCount(), 4u);
	EXPECT_EQ(level.getEntityList().size(), 2u);
	file->drop();
	io::IReadFile* damaged = Scene.FileSystem->createAndOpenFile((Folder / "v47.bsp").c_str());
	EXPECT_FALSE(level.loadFile(damaged));
	EXPECT_EQ(level.getMesh(0), nullptr) << "a refused file leaves no level behind";
	damaged->drop();
}
TEST_F(Q3Level, AGroupPastWhatSixteenBitIndicesReachContinuesInAnotherBuffer)
{
	// Two faces of 40000 vertices each (one triangle apiece) with the same texture: they cannot share a
	// buffer of 16-bit indices.
	ASSERT_TRUE(runPython(Folder, std::string(Q3LevelWriter) +
	                                  "verts = [vertex((i % 200, 0, i // 200)) for i in range(40000)]\n"
	                                  "bsp('big.bsp', ['textures/t/a'], [], verts, [0, 39999, 200],\n"
	                                  "    [face(0, 1, 0, 40000, 0, 3, -1), face(0, 1, 0, 40000, 0, 3, -1)])\n"));
	scene::IQ3LevelMesh* level = load("big.bsp");
	ASSERT_NE(level, nullptr);
	scene::IMesh* geometry = level->getMesh(0);
	ASSERT_EQ(geometry->getMeshBufferCount(), 2u);
	for (u32 b = 0; b < 2; ++b)
	{
		scene::IMeshBuffer* buffer = geometry->getMeshBuffer(b);
		EXPECT_EQ(buffer->getVertexCount(), 40000u);
		EXPECT_TRUE(endsWith(textureName(buffer, 0), "textures/t/a.tga"));
		const u16* indices = buffer->getIndices();
		EXPECT_EQ(std::vector<u16>(indices, indices + 3), (std::vector<u16>{0, 200, 39999}));
	}
}

TEST_F(Q3Level, ACurvedTwoByTwoPatchGridFacesUpWithItsTrianglesCounterClockwise)
{
	// A 5 x 5 control grid, 64 units square on the file's floor (z up), its centre point raised 32 units: four
	// patches of 3 x 3 that meet at the top of the hump; every normal points up.
	const char* const makeHump = R"PY(
tga('textures/t/a.tga', [[(255, 0, 0), (255, 0, 0)], [(255, 0, 0), (255, 0, 0)]])
grid = [vertex((16 * c, 16 * r, 32 if (r, c) == (2, 2) else 0)) for r in range(5) for c in range(5)]
bsp('hump.bsp', ['textures/t/a'], [], grid, [], [face(0, 2, 0, 25, 0, 0, -1, (5, 5))])
)PY";
	ASSERT_TRUE(runPython(Folder, std::string(Q3LevelWriter) + makeHump));
	scene::IQ3LevelMesh* level = load("hump.bsp");
	ASSERT_NE(level, nullptr);
	ASSERT_EQ(level->getMesh(0)->getMeshBufferCount(), 1u);
	scene::IMeshBuffer* hump = level->getMesh(0)->getMeshBuffer(0);
	ASSERT_EQ(hump->getVertexCount(), 4u * 81);
	ASSERT_EQ(hump->getIndexCount(), 4u * 384);
	// Patch k = 2 p + q starts at control point (2 p, 2 q) and ends at (2 p + 2, 2 q + 2); the file's
	// (x, y, z) is (-x, z, y) in the engine's frame.
	const struct
	{
		u32 vertex;
		core::vector3df position;
	} corners[] = {{0, {0, 0, 0}},          {80, {-32, 32, 32}},       {81, {-32, 0, 0}},
	               {81 + 80, {-64, 0, 32}}, {2 * 81, {0, 0, 32}},      {3 * 81 + 80, {-64, 0, 64}},
	               {2 * 81 + 8, {-32, 32, 32}}};
	for (const auto& c : corners)
		EXPECT_EQ(hump->getPosition(c.vertex), c.position) << c.vertex;
	// Seen from above, where the normals point, every triangle that keeps an area winds counter-clockwise.
	u32 front = 0, back = 0;
	const u16* idx = hump->getIndices();
	for (u32 i = 0; i + 2 < hump->getIndexCount(); i += 3)
	{
		ASSERT_LT(idx[i], hump->getVertexCount());
		const core::vector3df a = hump->getPosition(idx[i]);
		const core::vector3df facing = (hump->getPosition(idx[i + 1]) - a).crossProduct(hump->getPosition(idx[i + 2]) - a);
		EXPECT_EQ(hump->getNormal(idx[i]), core::vector3df(0, 1, 0));
		if (facing.Y > 0.f)
			++front;
		else if (facing.Y < 0.f)
			++back;
	}
	EXPECT_EQ(back, 0u);
	EXPECT_GT(front, 4u * 100);
}

TEST_F(Q3Level, ThePlainBuildersCutPatchesAtThirdsOrKeepTheirGrids)
{
	io::IReadFile* file = Scene.FileSystem->createAndOpenFile((Folder / "q.bsp").c_str());
	ASSERT_NE(file, nullptr);
	scene::CQ3LevelMesh level(Scene.FileSystem, Scene.Smgr);
	ASSERT_TRUE(level.loadFile(file));
	file->drop();
	level.constructMesh();
	level.loadTextures();
	scene::IMesh* geometry = level.getMesh(0);
	// One buffer per lightmap (none, 0) and texture (none, a, b, glow) pair, lightmap-major.
	ASSERT_EQ(geometry->getMeshBufferCount(), 8u);
	const struct
	{
		u32 buffer, vertices, indices;
		const char* texture;
		bool lightmapped;
	} expected[] = {{0, 3, 3, "", false},   // texture 99
	                {1, 6, 6, "textures/t/a.tga", false},
	                {2, 72, 108, "textures/t/b.tga", false},  // two patches of nine cells
	                {3, 6, 6, "textures/t/glow.tga", false},  // no shaders here
	                {5, 36, 54, "textures/t/a.tga", true},
	                {6, 6, 6, "textures/t/b.tga", true}};
	for (const auto& e : expected)
	{
		SCOPED_TRACE(e.buffer);
		scene::IMeshBuffer* buffer = geometry->getMeshBuffer(e.buffer);
		EXPECT_EQ(buffer->getVertexCount(), e.vertices);
		EXPECT_EQ(buffer->getIndexCount(), e.indices);
		EXPECT_TRUE(endsWith(textureName(buffer, 0), e.texture)) << textureName(buffer, 0);
		EXPECT_EQ(endsWith(textureName(buffer, 1), "q.bsp.lightmap.1"), e.lightmapped) << textureName(buffer, 1);
		EXPECT_EQ(buffer->getMaterial().MaterialType, e.lightmapped ? video::EMT_LIGHTMAP_M4 : video::EMT_SOLID);
	}
	// The cells of the 3 x 3 patch are white and span it: its corner (4, 0, 4) is the last cell's last vertex.
	const video::S3DVertex2TCoords* cells =
	    static_cast<const video::S3DVertex2TCoords*>(geometry->getMeshBuffer(5)->getVertices());
	EXPECT_EQ(cells[35].Pos, core::vector3df(4, 4, 0));
	EXPECT_EQ(cells[35].Color.toA8R8G8B8(), 0xFFFFFFFFu);

	// The control grid of that patch as a mesh: nine vertices, two triangles per grid cell.
	scene::CQ3LevelMesh::tBSPFace patch = {0, scene::CQ3LevelMesh::EFT_PATCH, 10, 9, 0, 0, 0, {3, 3}};
	scene::CQ3LevelMesh::SLevelBuffer grid;
	level.createCurvedSurface3(&grid, patch, false);
	EXPECT_EQ(grid.getVertexCount(), 9u);
	EXPECT_EQ(grid.getIndexCount(), 24u);
	EXPECT_EQ(grid.Vertices[8].Pos, core::vector3df(4, 4, 0));
	// A grid larger than the face's vertices gives nothing.
	patch.patchSize[0] = 5;
	level.createCurvedSurface3(&grid, patch, false);
	level.createCurvedSurface(&grid, patch);
	EXPECT_EQ(grid.getVertexCount(), 9u);
}
} // namespace
} // namespace test
} // namespace zaz
