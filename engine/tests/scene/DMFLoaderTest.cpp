// The DeleD map loader: maps written by python3 with CR LF and with LF line ends, their materials,
// polygons, water objects and lights, the field cutting, and cut or corrupted maps.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "CDMFLoader.h"
#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "SceneTestSupport.h"
#include "dmfFile.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
// Three materials (a textured, light-mapped one; a green colour blended by alpha; one no face uses),
// an object with a quad and a triangle, a water object and a dynamic light.
const char* const MakeMaps = R"(import os
tex = ' '.join(['0.1 0.2'] * 4).replace(' ', ';')
lines = ['DeleD Map File;', 'version 1.1;', 'level;FF102030;50', '3',
         'm0;x;x;7;x;0,textures\\wall.ppm,0;x;x;0,maps\\lm.ppm',
         'm1;x;x;0;x;1,FF00FF00,4;x',
         'm2;x;x;0;x;2,,0',
         '2',
         'box;x;1', '5', '0;0;0', '4;0;0', '4;1;0', '0;6;0', '1;1;-3', '2',
         '4;0;0;1;2;3;0;0;1;0;1;1;0;1;0.5;0.5;0.75;0.5;0.75;0.75;0.5;0.75',
         '3;1;1;2;4;0;0;1;0;1;1;0;0;0;0;0;0',
         'water_1;x;0;x;x;x;x;40,40,3,300,80', '1', '9;9;9', '1', '3;0;0;0;0;0;0;0;0;0;0;0;0;0;0',
         '1', ';'.join(['1', 'l', 'x', 'x', '5', '1', '2', '3', 'x', 'x', '255', '0', '0', '0', '0', '0', 'x', 'x', 'dynamic_1']),
         ]
open('crlf.dmf', 'wb').write('\r\n'.join(lines).encode() + b'\r\n')
open('lf.dmf', 'wb').write('\n'.join(lines).encode())
for name in ('wall.ppm', 'lm.ppm'):
    open(name, 'wb').write(b'P6 1 1 255\n\x10\x20\x30')
)";

class DMFLoader : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(runPython(Folder, MakeMaps)); }

	scene::IAnimatedMesh* loadFile(const std::string& path)
	{
		scene::CDMFLoader loader(Scene.Smgr, Scene.FileSystem);
		io::IReadFile* file = Scene.FileSystem->createAndOpenFile(path.c_str());
		if (!file)
			return nullptr;
		scene::IAnimatedMesh* mesh = loader.createMesh(file);
		file->drop();
		return mesh;
	}

	scene::IAnimatedMesh* loadBytes(const std::string& bytes)
	{
		writeWholeFile(Folder / "edited.dmf", bytes);
		return loadFile(Folder / "edited.dmf");
	}

	static scene::CMeshBuffer<video::S3DVertex2TCoords>* buffer(scene::IAnimatedMesh* mesh, u32 i)
	{
		return static_cast<scene::CMeshBuffer<video::S3DVertex2TCoords>*>(mesh->getMesh(0)->getMeshBuffer(i));
	}

	ScratchFolder Folder;
	SceneFixture Scene;
};

TEST_F(DMFLoader, MapsWithEitherLineEndGiveOneBufferPerUsedMaterial)
{
	for (const char* name : {"crlf.dmf", "lf.dmf"})
	{
		SCOPED_TRACE(name);
		scene::IAnimatedMesh* mesh = loadFile(Folder / name);
		ASSERT_NE(mesh, nullptr);
		ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 2u) << "the unused material's buffer is left out";
		const video::SColorf& ambient = Scene.Smgr->getAmbientLight();
		EXPECT_FLOAT_EQ(ambient.R, 0x10 / 255.f);
		EXPECT_FLOAT_EQ(ambient.B, 0x30 / 255.f);

		const auto* quad = buffer(mesh, 0);
		ASSERT_EQ(quad->Vertices.size(), 4u);
		EXPECT_EQ(std::vector<u16>(quad->Indices.const_pointer(), quad->Indices.const_pointer() + quad->Indices.size()),
		          (std::vector<u16>{3, 1, 0, 3, 2, 1}));
		EXPECT_EQ(quad->Vertices[3].Pos, core::vector3df(0, 6, 0));
		EXPECT_EQ(quad->Vertices[2].Normal, core::vector3df(0, 0, -1));
		EXPECT_EQ(quad->Vertices[2].TCoords, core::vector2df(1, 1));
		EXPECT_EQ(quad->Vertices[1].TCoords2, core::vector2df(0.75f, 0.5f));
		EXPECT_EQ(quad->Vertices[0].Color, video::SColor(255, 255, 255, 255));
		EXPECT_EQ(quad->Material.MaterialType, video::EMT_LIGHTMAP_LIGHTING);
		ASSERT_NE(quad->Material.getTexture(0), nullptr) << "found by its base name in the map's folder";
		ASSERT_NE(quad->Material.getTexture(1), nullptr);
		EXPECT_NE(std::string(quad->Material.getTexture(1)->getName().c_str()).find("lm.ppm"), std::string::npos);

		const auto* triangle = buffer(mesh, 1);
		ASSERT_EQ(triangle->Vertices.size(), 3u);
		EXPECT_EQ(triangle->Vertices[2].Pos, core::vector3df(1, 1, 3)) << "Z is negated";
		EXPECT_EQ(triangle->Material.MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
		ASSERT_NE(triangle->Material.getTexture(0), nullptr);
		EXPECT_EQ(triangle->Material.getTexture(0)->getOriginalSize(), core::dimension2d<s32>(8, 8));
		EXPECT_EQ(triangle->Material.getTexture(1), nullptr);
		// Half shadowed: each colour channel halved, alpha kept opaque.
		EXPECT_EQ(triangle->Material.AmbientColor, video::SColor(255, 8, 16, 24));
		EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 4, 6, 3)) << "the water object adds nothing";
		mesh->drop();
	}
}

TEST_F(DMFLoader, TheHeaderCountsOrdinaryAndWaterFacesAndDynamicLights)
{
	scene::dmf::SHeader header;
	const std::string text = readWholeFile(Folder / "lf.dmf");
	ASSERT_TRUE(scene::dmf::readHeader(scene::dmf::makeLineList(text), header));
	EXPECT_EQ(header.Name, "level");
	EXPECT_FLOAT_EQ(header.Version, 1.1f);
	EXPECT_EQ(header.MaterialCount, 3);
	EXPECT_EQ(header.ObjectCount, 2);
	EXPECT_EQ(header.FaceCount, 2);
	EXPECT_EQ(header.VertexCount, 7);
	EXPECT_EQ(header.WaterFaceCount, 1);
	EXPECT_EQ(header.WaterVertexCount, 3);
	EXPECT_EQ(header.LightCount, 1);
}

TEST_F(DMFLoader, FieldsAndLinesAreCut)
{
	using scene::dmf::StringList;
	EXPECT_EQ(scene::dmf::subdivideString("a;b;", ';'), (StringList{"a", "b"}));
	EXPECT_EQ(scene::dmf::subdivideString("a;;b", ';'), (StringList{"a", "", "b"}));
	EXPECT_EQ(scene::dmf::subdivideString(";", ';'), (StringList{""}));
	EXPECT_EQ(scene::dmf::subdivideString("", ';'), StringList{});
	EXPECT_EQ(scene::dmf::subdivideString(" x ; y", ';'), (StringList{"x", "y"}));
	EXPECT_EQ(scene::dmf::makeLineList("3\r\n\n 12 \nx"), (StringList{"3", "", "12", "x"}));
	EXPECT_EQ(scene::dmf::makeLineList(std::string("ab\ncd\0ef\n", 9)), (StringList{"ab", "cd"}));
	EXPECT_EQ(scene::dmf::axtoi("FF00ff00"), 0xFF00FF00u);
	EXPECT_EQ(scene::dmf::axtoi("zz"), 0u);
}

TEST_F(DMFLoader, CutAndCorruptedMapsAreRefused)
{
	const std::string map = readWholeFile(Folder / "lf.dmf");
	auto replaced = [&](const std::string& from, const std::string& to) {
		std::string out = map;
		out.replace(out.find(from), from.size(), to);
		return out;
	};
	struct Case
	{
		const char* what;
		std::string bytes;
	} cases[] = {
	    {"empty", ""},
	    {"another signature", replaced("DeleD Map File", "DeleD Map Fil")},
	    {"a version before 0.91", replaced("version 1.1", "version 0.9")},
	    {"cut inside an object", map.substr(0, map.find("water_1"))},
	    {"a corner count past the end", replaced("box;x;1\n5", "box;x;1\n5000")},
	    {"a face count past the end", replaced("1;1;-3\n2", "1;1;-3\n2000000000")},
	    {"a face naming a corner the object lacks", replaced("3;1;1;2;4", "3;1;1;2;9")},
	    {"a negative corner index", replaced("3;1;1;2;4", "3;1;1;2;-1")},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		LogCapture log;
		scene::IAnimatedMesh* mesh = loadBytes(c.bytes);
		EXPECT_EQ(mesh, nullptr);
		if (mesh)
			mesh->drop();
	}
	// A face whose material is not in the list is left out, the rest of the map kept.
	scene::IAnimatedMesh* mesh = loadBytes(replaced("3;1;1;2;4", "3;7;1;2;4"));
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
	mesh->drop();
}
} // namespace
} // namespace test
} // namespace zaz
