// The DeleD map loader: maps written by python3 with CR LF and with LF line ends, their materials,
// polygons, water objects and lights, the field cutting, the numbers fields begin with, and cut or
// corrupted maps.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "SceneManagerOnTheRealDriver.h"
#include "CSceneManager.h"
#include "CDMFLoader.h"
#include "CMeshBuffer.h"
#include "IAttributes.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "SceneTestSupport.h"
#include "dmfFile.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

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

//! text with the first from replaced by to.
std::string replacedOnce(std::string text, const std::string& from, const std::string& to)
{
	// The first match has to exist: when find returns npos, replace throws std::out_of_range, so a
	// test whose pattern has gone from the map stops there instead of going on with an unedited
	// map.
	text.replace(text.find(from), from.size(), to);
	return text;
}

// Each test gets a folder and a scene of its own, and the maps are written anew before it. A test
// edits the LF map as a string and loads the result through a loader that lives for one call.
class DMFLoader : public ::testing::Test
{
protected:
	// A fatal failure in SetUp makes gtest skip the test body, so no test runs on a folder without
	// maps.
	void SetUp() override { ASSERT_TRUE(runPython(Folder, MakeMaps)); }

	// Null means either that the file could not be opened or that the loader refused it. The file
	// reference is given back here; a mesh that comes back belongs to the caller, who has to drop
	// it.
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

	//! The LF map with the first from replaced by to.
	std::string lfMapWith(const std::string& from, const std::string& to)
	{
		// Edits a copy in memory and leaves lf.dmf as it was. Patterns may span lines with a plain
		// \n, which would not match in the CR LF map.
		return replacedOnce(readWholeFile(Folder / "lf.dmf"), from, to);
	}

	scene::IAnimatedMesh* loadBytes(const std::string& bytes)
	{
		// Every call overwrites the same edited.dmf. It lies beside the pictures, because textures
		// are looked for in the map's own folder.
		writeWholeFile(Folder / "edited.dmf", bytes);
		return loadFile(Folder / "edited.dmf");
	}

	// The cast is unchecked and i has to be below the buffer count. Buffers of unused materials
	// are left out, so i counts the remaining buffers and is not a material number. The mesh owns
	// the buffer: don't use the pointer after dropping the mesh.
	static scene::CMeshBuffer<video::S3DVertex2TCoords>* buffer(scene::IAnimatedMesh* mesh, u32 i)
	{
		return static_cast<scene::CMeshBuffer<video::S3DVertex2TCoords>*>(mesh->getMesh(0)->getMeshBuffer(i));
	}

	// Members are destroyed in reverse order, so the scene goes before the folder its files came
	// from.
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
		// The level line writes the ambient colour as AARRGGBB: FF102030 has red 0x10, which is 16
		// / 255 or about 0.063, and blue 0x30.
		EXPECT_FLOAT_EQ(ambient.R, 0x10 / 255.f);
		EXPECT_FLOAT_EQ(ambient.B, 0x30 / 255.f);

		const auto* quad = buffer(mesh, 0);
		ASSERT_EQ(quad->Vertices.size(), 4u);
		// A face of n corners becomes a fan around its last corner, with triangles (n-1, i, i+1).
		// For the quad that gives 3,0,1 and 3,1,2; for the triangle further down the single 2,0,1.
		EXPECT_EQ(std::vector<u16>(quad->Indices.const_pointer(), quad->Indices.const_pointer() + quad->Indices.size()),
		          (std::vector<u16>{3, 0, 1, 3, 1, 2}));
		EXPECT_EQ(quad->Vertices[3].Pos, core::vector3df(0, 6, 0));
		EXPECT_EQ(quad->Vertices[2].Normal, core::vector3df(0, 0, -1));
		// After the corner numbers a face line holds one texture coordinate pair per corner, then
		// one light map pair per corner. The quad's third pair is 1;1, and the second pair of the
		// later group is 0.75;0.5.
		EXPECT_EQ(quad->Vertices[2].TCoords, core::vector2df(1, 1));
		EXPECT_EQ(quad->Vertices[1].TCoords2, core::vector2df(0.75f, 0.5f));
		EXPECT_EQ(quad->Vertices[0].Color, video::SColor(255, 255, 255, 255));
		EXPECT_EQ(quad->Material.MaterialType, video::EMT_LIGHTMAP_LIGHTING);
		ASSERT_NE(quad->Material.getTexture(0), nullptr) << "found by its base name in the map's folder";
		ASSERT_NE(quad->Material.getTexture(1), nullptr);
		EXPECT_NE(std::string(quad->Material.getTexture(1)->getName().c_str()).find("lm.ppm"), std::string::npos);

		const auto* triangle = buffer(mesh, 1);
		ASSERT_EQ(triangle->Vertices.size(), 3u);
		EXPECT_EQ(std::vector<u16>(triangle->Indices.const_pointer(), triangle->Indices.const_pointer() + 3),
		          (std::vector<u16>{2, 0, 1}));
		EXPECT_EQ(triangle->Vertices[2].Pos, core::vector3df(1, 1, 3)) << "Z is negated";
		EXPECT_EQ(triangle->Material.MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
		ASSERT_NE(triangle->Material.getTexture(0), nullptr);
		// This material names a colour, not a picture, so its texture is made by the loader, 8 by
		// 8 texels.
		EXPECT_EQ(triangle->Material.getTexture(0)->getOriginalSize(), core::dimension2d<s32>(8, 8));
		EXPECT_EQ(triangle->Material.getTexture(1), nullptr);
		// Half shadowed: each colour channel halved, alpha kept opaque.
		EXPECT_EQ(triangle->Material.AmbientColor, video::SColor(255, 8, 16, 24));
		// The box's far Z of 3 comes from the negated -3. The water object's corner at 9;9;9 would
		// stretch X and Y to 9 if it were counted.
		EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 4, 6, 3)) << "the water object adds nothing";
		mesh->drop();
	}
}

// Counting is done without building a mesh. The object count takes in the water object, while
// faces and corners are kept apart for ordinary and water objects.
TEST_F(DMFLoader, TheHeaderCountsOrdinaryAndWaterFacesAndDynamicLights)
{
	scene::dmf::SHeader header;
	const std::string text = readWholeFile(Folder / "lf.dmf");
	ASSERT_TRUE(scene::dmf::GetDMFHeader(scene::dmf::makeLineList(text), header));
	EXPECT_EQ(header.Name, "level");
	EXPECT_FLOAT_EQ(header.Version, 1.1f);
	EXPECT_EQ(header.MaterialCount, 3);
	EXPECT_EQ(header.ObjectCount, 2);
	EXPECT_EQ(header.FaceCount, 2);
	// Corners are counted per face, 4 + 3 = 7, and not by the five corner lines of the box, since
	// each face gets vertices of its own.
	EXPECT_EQ(header.VertexCount, 7);
	EXPECT_EQ(header.WaterFaceCount, 1);
	EXPECT_EQ(header.WaterVertexCount, 3);
	EXPECT_EQ(header.LightCount, 1);
}

// Each face line claims its own corner count: two faces claiming 2^31 - 1 corners each must not wrap the
// header's total below zero.
TEST_F(DMFLoader, HugeClaimedCornerCountsStopAtTheLargestCount)
{
	std::string text = readWholeFile(Folder / "lf.dmf");
	const std::string quad = "\n4;0;0;1;2;3;";
	const std::string triangle = "\n3;1;1;2;4;";
	// Both patterns are checked first because a failed find would make the replace below throw.
	// The leading \n ties them to the start of a line.
	ASSERT_NE(text.find(quad), std::string::npos);
	ASSERT_NE(text.find(triangle), std::string::npos);
	text.replace(text.find(quad), quad.size(), "\n2147483647;0;0;1;2;3;");
	text.replace(text.find(triangle), triangle.size(), "\n2147483647;1;1;2;4;");
	scene::dmf::SHeader header;
	ASSERT_TRUE(scene::dmf::GetDMFHeader(scene::dmf::makeLineList(text), header));
	// The plain sum would be 4294967294, which is -2 in a signed 32-bit count. The header is still
	// accepted, though neither line has that many fields: the claimed count is added up here, not
	// compared with the line.
	EXPECT_EQ(header.VertexCount, 2147483647);
	EXPECT_EQ(header.FaceCount, 2);
}

TEST_F(DMFLoader, FieldsAndLinesAreCut)
{
	using scene::dmf::StringList;
	// The separator ends a field rather than parting two. A trailing one adds no empty field, a
	// lone one gives a single empty field, and an empty text gives none.
	EXPECT_EQ(scene::dmf::SubdivideString("a;b;", ';'), (StringList{"a", "b"}));
	EXPECT_EQ(scene::dmf::SubdivideString("a;;b", ';'), (StringList{"a", "", "b"}));
	EXPECT_EQ(scene::dmf::SubdivideString(";", ';'), (StringList{""}));
	EXPECT_EQ(scene::dmf::SubdivideString("", ';'), StringList{});
	// Blanks around a field are cut off, as they are around lines below.
	EXPECT_EQ(scene::dmf::SubdivideString(" x ; y", ';'), (StringList{"x", "y"}));
	// The empty line stays in the list, so later lines keep their positions, and a last line
	// without a line end still counts.
	EXPECT_EQ(scene::dmf::makeLineList("3\r\n\n 12 \nx"), (StringList{"3", "", "12", "x"}));
	// The length of 9 is given because the constructor from a plain literal would itself stop at
	// the zero byte. The reader stops there too: cd is kept as the last line and ef is not read.
	EXPECT_EQ(scene::dmf::makeLineList(std::string("ab\ncd\0ef\n", 9)), (StringList{"ab", "cd"}));
	// Hexadecimal digits count in either case; text that begins with none gives 0, which as a
	// colour has alpha 0.
	EXPECT_EQ(scene::dmf::axtoi("FF00ff00"), 0xFF00FF00u);
	EXPECT_EQ(scene::dmf::axtoi("zz"), 0u);
}

// Two water objects around a waterfall (ordinary geometry), two materials and three lights of which
// only the first is a dynamic one.
const char* const WaterAndLights = "DeleD Map File;\n"
                                   "version 1.1;\n"
                                   "level;FF000000;0\n"
                                   "2\n"
                                   "m0;x;x;0;x;0,textures\\wall.ppm,0;0,maps\\lm.ppm\n"
                                   "m1;x;x;3;x;1,FF00FF00,4;x;x;0,maps\\lm2.ppm\n"
                                   "3\n"
                                   "water;x;0;x;x;x;x;0,0,5,0,0\n"
                                   "3\n0;0;2\n1;0;0\n0;1;0\n"
                                   "1\n3;1;0;1;2;0;0;1;0;0;1;0.5;0.5;1;0.5;0.5;1\n"
                                   "waterfall;x;0\n"
                                   "3\n0;0;0\n1;0;0\n0;1;0\n"
                                   "1\n3;0;0;1;2;0;0;0;0;0;0;0;0;0;0;0;0\n"
                                   "water_2;x;0;x;x;x;x;12\n"
                                   "3\n2;2;2\n3;2;2\n2;3;2\n"
                                   "1\n3;0;2;1;0;0;0;0;0;0;0;0;0;0;0;0;0\n"
                                   "3\n"
                                   "1;a;x;x;7;1;2;3;x;x;511;128;0;0;255;51;x;x;dynamic\n"
                                   "2;b;x;x;7;1;2;3;x;x;0;0;0;0;0;0;x;x;dynamic\n"
                                   "1;c;x;x;7;1;2;3;x;x;0;0;0;0;0;0;x;x;static_dynamic\n";

TEST(DMFRecords, CornerFieldsReadTheDecimalNumbersTheyBeginWithAsPythonReadsThem)
{
	// Python writes a map whose one face has a corner for each row, and the decimal number each field
	// begins with (exponents included; hexadecimal and named forms are none), rounded to single precision.
	ScratchFolder folder;
	// The pattern is matched at the start of the field only, and an exponent counts only with
	// digits behind it: 1e is 1, 2E+ is 2, 3e-2x is 0.03, 0x10 is 0, and inf, nan and a lone minus
	// are 0. Packing to four bytes rounds as a 32-bit float does, and nine significant digits
	// bring that float back exactly.
	ASSERT_TRUE(runPython(folder, R"(import re, struct
rows = [('1.5e2', '-2.5E-1', '4e1'), ('1e+2', '.5e1', '7.'), ('+2.5e1', '1e', '2E+'),
        ('0x10', 'inf', 'nan'), ('-', '3e-2x', '1.25E+1')]
decimal = re.compile(r'[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?')
def number(field):
    m = decimal.match(field)
    return struct.unpack('<f', struct.pack('<f', float(m.group(0)) if m else 0.0))[0]
n = len(rows)
face = ';'.join([str(n), '0'] + [str(k) for k in range(n)] + ['0'] * (4 * n))
lines = ['DeleD Map File', 'version 1.1', 'l;FF000000;0', '0', '1', 'o;x;1', str(n)]
lines += [';'.join(row) for row in rows] + ['1', face, '0']
open('numbers.dmf', 'w').write('\r\n'.join(lines) + '\r\n')
open('expected.txt', 'w').write(' '.join('%.9g' % number(field) for row in rows for field in row))
)"));
	std::istringstream expected(readWholeFile(folder / "expected.txt"));
	std::vector<f32> numbers;
	for (f32 n; expected >> n;)
		numbers.push_back(n);
	// Five rows of three fields. A shorter list has to stop the test here, because the loop below
	// indexes up to 14 without checks.
	ASSERT_EQ(numbers.size(), 15u);

	std::vector<scene::dmf::SVert> corners;
	std::vector<scene::dmf::SFace> faces;
	// The map has no materials, yet its face names material 0: this reader takes the number as it
	// stands and does not look it up.
	ASSERT_TRUE(scene::dmf::GetDMFVerticesFaces(scene::dmf::makeLineList(readWholeFile(folder / "numbers.dmf")),
	                                            corners, faces));
	ASSERT_EQ(corners.size(), 5u);
	for (u32 i = 0; i < 5; ++i)
	{
		SCOPED_TRACE(i);
		// The face lists its corner lines in order from 0, so corner i is row i of the script.
		EXPECT_FLOAT_EQ(corners[i].Position.X, numbers[3 * i]);
		EXPECT_FLOAT_EQ(corners[i].Position.Y, numbers[3 * i + 1]);
		EXPECT_FLOAT_EQ(corners[i].Position.Z, -numbers[3 * i + 2]) << "Z is negated";
	}
}

// The lights stand last in the map, so the reader has to step over the materials and all three
// objects before it reaches them.
TEST(DMFRecords, DynamicLightsAreReadWithZNegated)
{
	std::vector<scene::dmf::SLight> lights;
	ASSERT_TRUE(scene::dmf::GetDMFLights(scene::dmf::makeLineList(WaterAndLights), lights));
	ASSERT_EQ(lights.size(), 1u) << "a type 2 light and another flag word are passed over";
	// Counting fields from 0, the radius is field 4, the position fields 5 to 7, the diffuse
	// colour 10 to 12, the specular colour 13 to 15 and the flag word 18.
	EXPECT_EQ(lights[0].Position, core::vector3df(1, 2, -3));
	EXPECT_FLOAT_EQ(lights[0].Radius, 7.f);
	EXPECT_FLOAT_EQ(lights[0].DiffuseColor.R, 1.f) << "511 keeps its low eight bits";
	EXPECT_FLOAT_EQ(lights[0].DiffuseColor.G, 128 / 255.f);
	EXPECT_FLOAT_EQ(lights[0].DiffuseColor.B, 0.f);
	EXPECT_FLOAT_EQ(lights[0].SpecularColor.G, 1.f);
	// 51 / 255 is 0.2. The map writes no alpha for the light, so it is set to 1.
	EXPECT_FLOAT_EQ(lights[0].SpecularColor.B, 0.2f);
	EXPECT_FLOAT_EQ(lights[0].SpecularColor.A, 1.f);
}

// An object named water or water_2 counts as water, but waterfall does not: the word before the
// underscore has to match as a whole.
TEST(DMFRecords, WaterPlanesCarryTheirWaveParametersOverToTheNext)
{
	std::vector<scene::dmf::SWaterPlane> planes;
	std::vector<scene::dmf::SVert> corners;
	std::vector<scene::dmf::SFace> faces;
	ASSERT_TRUE(scene::dmf::GetDMFWaterPlanes(scene::dmf::makeLineList(WaterAndLights), planes, corners, faces));
	ASSERT_EQ(planes.size(), 2u) << "the waterfall is no water object";
	struct Expected
	{
		u32 firstFace;
		s32 int1, int2;
		// The first object writes 0,0,5,0,0. Its zeros leave 40, 40, 300 and 80 in place and only
		// the 5 is taken. The second writes 12 alone, so just the first number changes and the 5
		// is still there from the object before.
		f32 f1, f2, f3;
	} expected[] = {{0, 40, 40, 5.f, 300.f, 80.f}, {1, 12, 40, 5.f, 300.f, 80.f}};
	for (size_t i = 0; i < 2; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(planes[i].FaceCount, 1u);
		// The planes share one face list and one corner list. FirstFace indexes the face list, and
		// a face's FirstVertex indexes the corner list, so the second plane begins at face 1 and
		// corner 3.
		EXPECT_EQ(planes[i].FirstFace, expected[i].firstFace);
		EXPECT_EQ(planes[i].ParamInt1, expected[i].int1);
		EXPECT_EQ(planes[i].ParamInt2, expected[i].int2);
		EXPECT_FLOAT_EQ(planes[i].ParamFloat1, expected[i].f1);
		EXPECT_FLOAT_EQ(planes[i].ParamFloat2, expected[i].f2);
		EXPECT_FLOAT_EQ(planes[i].ParamFloat3, expected[i].f3);
	}
	ASSERT_EQ(faces.size(), 2u);
	ASSERT_EQ(corners.size(), 6u);
	EXPECT_EQ(faces[0].MaterialIndex, 1u);
	EXPECT_EQ(faces[1].FirstVertex, 3u);
	EXPECT_EQ(corners[0].Position, core::vector3df(0, 0, -2));
	EXPECT_EQ(corners[2].LightmapCoord, core::vector2df(0.5f, 1.f));
	EXPECT_EQ(corners[3].Position, core::vector3df(2, 3, -2)) << "the second water object's corner line 2";

	// The ordinary faces are the waterfall's alone.
	std::vector<scene::dmf::SVert> ordinaryCorners;
	// Water and ordinary faces come from separate readers over the same lines, each passing over
	// the other's objects.
	std::vector<scene::dmf::SFace> ordinaryFaces;
	ASSERT_TRUE(scene::dmf::GetDMFVerticesFaces(scene::dmf::makeLineList(WaterAndLights), ordinaryCorners, ordinaryFaces));
	EXPECT_EQ(ordinaryFaces.size(), 1u);
}

TEST(DMFRecords, WaterMaterialsTakeBareFileNamesAndKeepTheirBlendModes)
{
	// The caller sizes the list beforehand. The preset 4 and 9 have to come through the call: the
	// map's line for m1 has 3 in its fourth field, so a reader that stored it would show up in the
	// last check.
	std::vector<scene::dmf::SMaterial> materials(2);
	materials[1].BlendMode = 4;
	materials[1].FourthFieldValue = 9;
	ASSERT_TRUE(scene::dmf::GetDMFWaterMaterials(scene::dmf::makeLineList(WaterAndLights), materials, 2));
	EXPECT_EQ(materials[0].TextureKind, 0);
	EXPECT_EQ(materials[0].TextureName, "wall.ppm");
	EXPECT_EQ(materials[0].LightmapKind, 0);
	EXPECT_EQ(materials[0].LightmapName, "lm.ppm");
	EXPECT_EQ(materials[1].MaterialIndex, 1u);
	EXPECT_EQ(materials[1].TextureKind, 1);
	EXPECT_EQ(materials[1].TextureName, "FF00FF00");
	// For water the light map is looked for in the seventh field, where m0 has it. In m1 it stands
	// in the ninth, as in the maps the loader tests use, so the entry becomes the plain colour
	// FFFFFFFF.
	EXPECT_EQ(materials[1].LightmapKind, 1) << "a line of nine fields has no light map here";
	EXPECT_EQ(materials[1].LightmapName, "FFFFFFFF");
	EXPECT_EQ(materials[1].BlendMode, 4);
	EXPECT_EQ(materials[1].FourthFieldValue, 9);
}

TEST(DMFRecords, TheRecordReadersRefuseOtherFilesAndBrokenWater)
{
	const std::string map = WaterAndLights;
	auto replaced = [&](const std::string& from, const std::string& to) {
		return scene::dmf::makeLineList(replacedOnce(map, from, to));
	};
	// 0.9 lies just below the oldest accepted version, 0.91. Each reader checks signature and
	// version itself, so none relies on the header having been read first.
	const scene::dmf::StringList otherFile = replaced("DeleD", "Other"), oldVersion = replaced("1.1", "0.9");
	for (const scene::dmf::StringList* lines : {&otherFile, &oldVersion})
	{
		std::vector<scene::dmf::SLight> lights;
		std::vector<scene::dmf::SWaterPlane> planes;
		std::vector<scene::dmf::SVert> corners;
		std::vector<scene::dmf::SFace> faces;
		std::vector<scene::dmf::SMaterial> materials;
		EXPECT_FALSE(scene::dmf::GetDMFLights(*lines, lights));
		EXPECT_FALSE(scene::dmf::GetDMFWaterPlanes(*lines, planes, corners, faces));
		EXPECT_FALSE(scene::dmf::GetDMFWaterMaterials(*lines, materials, 2));
	}
	std::vector<scene::dmf::SWaterPlane> planes;
	std::vector<scene::dmf::SVert> corners;
	std::vector<scene::dmf::SFace> faces;
	// The object has three corner lines, 0 to 2, so 3 is the first number out of range.
	EXPECT_FALSE(scene::dmf::GetDMFWaterPlanes(replaced("3;0;2;1;0", "3;0;2;1;3"), planes, corners, faces))
	    << "a water face naming a corner line its object lacks";
	std::vector<scene::dmf::SLight> lights;
	// Even the light reader depends on the face counts, since it uses them to find the end of each
	// object. Only five lines follow the claimed nine: the face, the light count and three lights.
	EXPECT_FALSE(scene::dmf::GetDMFLights(replaced("1\n3;0;2;1;0", "9\n3;0;2;1;0"), lights)) << "a face count past the end";
}

// A material without light map takes the map's ambient colour darkened by its shadow percentage, which
// counts from 0 to 100 whatever the map writes.
TEST_F(DMFLoader, TheShadowPercentageDarkensTheAmbientColourOfMaterialsWithoutLightMap)
{
	// The colour moves towards opaque black by the percentage. At 50, red 0x10 goes from 16 to 8,
	// and alpha 0x80 from 128 halfway to 255, which is 191.5 and cut to 191. 150 acts as 100 and
	// -20 as 0.
	struct Case
	{
		const char* percent;
		video::SColor ambient;
	} cases[] = {
	    {"0", video::SColor(0x80, 0x10, 0x20, 0x30)},  {"50", video::SColor(191, 8, 16, 24)},
	    {"100", video::SColor(255, 0, 0, 0)},          {"150", video::SColor(255, 0, 0, 0)},
	    {"-20", video::SColor(0x80, 0x10, 0x20, 0x30)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.percent);
		// The map's ambient alpha is changed to 80 as well; with FF every row would have alpha 255
		// and its change would not be seen.
		scene::IAnimatedMesh* mesh = loadBytes(lfMapWith("level;FF102030;50", std::string("level;80102030;") + c.percent));
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(buffer(mesh, 1)->Material.AmbientColor, c.ambient);
		EXPECT_EQ(buffer(mesh, 0)->Material.AmbientColor, video::SColor(255, 255, 255, 255))
		    << "a light-mapped material keeps its own";
		mesh->drop();
	}
}

// An alpha-blended material asks for 32-bit textures, so that its alpha keeps its steps: a picture
// always, a colour only when it is not opaque. The option stays on after the load.
TEST_F(DMFLoader, AlphaBlendedMaterialsSwitchThe32BitTextureOptionOn)
{
	// The last number is the blend mode, where 4 means blending by alpha. FF00FF00 is opaque and
	// needs no finer alpha, 8000FF00 does, and zz reads as 0, so its alpha is 0 and it counts as
	// not opaque.
	struct Case
	{
		const char* texture;
		bool thirtyTwoBit;
	} cases[] = {
	    {"1,FF00FF00,4", false}, {"1,8000FF00,4", true}, {"1,8000FF00,0", false},
	    {"1,zz,4", true},        {"0,wall.ppm,4", true}, {"0,wall.ppm,0", false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.texture);
		// Has to come before each load: the second row leaves the 32-bit option on and the third
		// expects it off, so choosing 16 bit must displace it.
		Scene.Driver->setOption(video::EVDO_CREATE_TEXTURE_ALWAYS_16_BIT, true);
		scene::IAnimatedMesh* mesh = loadBytes(lfMapWith("1,FF00FF00,4", c.texture));
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(Scene.Driver->getOption(video::EVDO_CREATE_TEXTURE_ALWAYS_32_BIT), c.thirtyTwoBit);
		mesh->drop();
	}
}

// A file that is no DeleD map, or a map older than 0.91, loads as a mesh without buffers; the scene's
// ambient light stays as it was and nothing is logged.
TEST_F(DMFLoader, OtherFilesAndMapsBefore091GiveAMeshWithoutBuffers)
{
	auto replaced = [&](const std::string& from, const std::string& to) { return lfMapWith(from, to); };
	// Red 0.25 differs from the map's 0x10 / 255, about 0.063, so a light changed by mistake can
	// be told from one left alone.
	const video::SColorf before(0.25f, 0.5f, 0.75f, 1.f);
	struct Case
	{
		const char* what;
		std::string bytes;
		bool built;
	} cases[] = {
	    {"another signature", replaced("DeleD Map File", "DeleD Map Fil"), false},
	    {"the signature in lower case", replaced("DeleD Map File", "deled map file"), false},
	    {"version 0.90", replaced("version 1.1", "version 0.90"), false},
	    {"version 0.91", replaced("version 1.1", "version 0.91"), true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Set again for each case, because a map that is built replaces the scene's ambient light.
		Scene.Smgr->setAmbientLight(before);
		LogCapture log;
		scene::IAnimatedMesh* mesh = loadBytes(c.bytes);
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(mesh->getMeshType(), scene::EAMT_UNKNOWN);
		ASSERT_EQ(mesh->getFrameCount(), 1u);
		EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), c.built ? 2u : 0u);
		EXPECT_FLOAT_EQ(Scene.Smgr->getAmbientLight().R, c.built ? 0x10 / 255.f : before.R);
		if (!c.built)
		{
			EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
			// The message is evaluated only when the check fails, and then the list has at least
			// one line for front() to return.
			EXPECT_TRUE(log.Lines.empty()) << log.Lines.front();
		}
		mesh->drop();
	}
}

// These give null, unlike a file with another signature, which gives an empty mesh. A file of no
// bytes at all belongs here too.
TEST_F(DMFLoader, CutAndCorruptedMapsAreRefused)
{
	const std::string map = readWholeFile(Folder / "lf.dmf");
	auto replaced = [&](const std::string& from, const std::string& to) { return lfMapWith(from, to); };
	// The box has five corner lines, 0 to 4, so both 9 and -1 name none. The cut map still
	// announces two objects but ends after the first, and the two huge counts claim more lines
	// than are left.
	struct Case
	{
		const char* what;
		std::string bytes;
	} cases[] = {
	    {"empty", ""},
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
	// The triangle was the only face of m1, so that material is now as unused as m2 and only the
	// quad's buffer remains.
	EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
	mesh->drop();
}
// Pictures the parameters lead to: a texture of another colour in a folder of its own, the lightmap under
// the name the map writes (its backslash kept), and a picture red on its top row and blue below.
const char* const MakeOtherPictures = R"(import os
os.makedirs('skins', exist_ok=True)
open('skins/wall.ppm', 'wb').write(b'P6 1 1 255\n\xff\x00\x00')
open('maps\\lm.ppm', 'wb').write(b'P6 1 1 255\n\x00\xff\x00')
open('tall.ppm', 'wb').write(b'P6 1 2 255\n\xff\x00\x00\x00\x00\xff')
)";

//! The red of a texture's top-left texel, read through the driver's lock.
int topRed(video::ITexture* texture)
{
	// -1 marks pixels that could not be had or a format not handled here. It is reported as a
	// failure without stopping the caller, and only after the unlock, so the texture is never left
	// locked.
	const void* pixels = texture->lock(true);
	int red = -1;
	if (pixels && texture->getColorFormat() == video::ECF_A8R8G8B8)
		red = int((*static_cast<const u32*>(pixels) >> 16) & 0xFF);
	else if (pixels && texture->getColorFormat() == video::ECF_A1R5G5B5)
		red = int(((*static_cast<const u16*>(pixels) >> 10) & 0x1F) << 3);
	texture->unlock();
	if (red < 0)
		ADD_FAILURE() << "format " << texture->getColorFormat() << (pixels ? "" : ", no pixels");
	return red;
}

TEST_F(DMFLoader, SceneParametersChooseTheFoldersTheAlphaReferenceAndTheFlippedAlphaCoordinates)
{
	ASSERT_TRUE(runPython(Folder, MakeOtherPictures));
	// Loaded before any parameter is set, and kept to the end as the measure for the maps loaded
	// with parameters.
	scene::IAnimatedMesh* plain = loadFile(Folder / "lf.dmf");
	ASSERT_NE(plain, nullptr);

	io::IAttributes* parameters = Scene.Smgr->getParameters();
	parameters->setAttribute("DMF_TexturePath", (Folder / "skins").c_str());
	parameters->setAttribute("DMF_AlphaRef", 0.25f);
	parameters->setAttribute("DMF_FlipAlpha", true);
	scene::IAnimatedMesh* steered = loadFile(Folder / "lf.dmf");
	ASSERT_NE(steered, nullptr);
	const auto* quad = buffer(steered, 0);
	ASSERT_NE(quad->Material.getTexture(0), nullptr);
	EXPECT_NE(std::string(quad->Material.getTexture(0)->getName().c_str()).find("skins/wall.ppm"), std::string::npos);
	// The map's folder does hold lm.ppm, but the given folder takes its place for light maps as
	// well as for textures.
	EXPECT_EQ(quad->Material.getTexture(1), nullptr) << "no lightmap in the texture folder";
	EXPECT_EQ(quad->Vertices[2].TCoords, buffer(plain, 0)->Vertices[2].TCoords) << "not alpha blended: not flipped";
	const auto* blended = buffer(steered, 1);
	EXPECT_FLOAT_EQ(blended->Material.MaterialTypeParams[0], 0.25f);
	for (u32 i = 0; i < 3; ++i)
	{
		const core::vector2df before = buffer(plain, 1)->Vertices[i].TCoords;
		// Only the sign of V changes; it is not taken from 1. The triangle's last corner goes from
		// (1, 1) to (1, -1).
		EXPECT_EQ(blended->Vertices[i].TCoords, core::vector2df(before.X, -before.Y)) << i;
	}
	EXPECT_FLOAT_EQ(buffer(plain, 1)->Material.MaterialTypeParams[0], 0.0f) << "no reference when absent";
	steered->drop();

	// The folder is taken as given: one ending in '/' gets a second.
	parameters->setAttribute("DMF_TexturePath", (Folder / "skins/").c_str());
	scene::IAnimatedMesh* slashed = loadFile(Folder / "lf.dmf");
	ASSERT_NE(slashed, nullptr);
	ASSERT_NE(buffer(slashed, 0)->Material.getTexture(0), nullptr);
	EXPECT_NE(std::string(buffer(slashed, 0)->Material.getTexture(0)->getName().c_str()).find("skins//wall.ppm"),
	          std::string::npos);
	slashed->drop();

	// Lightmap names keep the folder the map writes when materials have folders of their own.
	parameters->clear();
	// The script made a file whose very name contains the backslash. It is found only if the
	// written name is used whole; by default the folder is cut off and lm.ppm is loaded.
	parameters->setAttribute("DMF_MaterialsDir", true);
	scene::IAnimatedMesh* withDirs = loadFile(Folder / "lf.dmf");
	ASSERT_NE(withDirs, nullptr);
	ASSERT_NE(buffer(withDirs, 0)->Material.getTexture(1), nullptr);
	EXPECT_NE(std::string(buffer(withDirs, 0)->Material.getTexture(1)->getName().c_str()).find("maps\\lm.ppm"),
	          std::string::npos);
	withDirs->drop();
	plain->drop();
	parameters->clear();
}

//! Maps loaded by a scene manager on the real driver, whose textures keep their pixels.
class DMFOnTheDriver : public SceneManagerOnTheRealDriver
{
protected:
	void SetUp() override
	{
		// gtest calls only this override, so the base's set-up has to be called by hand.
		SceneManagerOnTheRealDriver::SetUp();
		ASSERT_TRUE(runPython(Folder, MakeMaps));
		ASSERT_TRUE(runPython(Folder, MakeOtherPictures));
	}

	// Works as in the other fixture, with the scene manager and file system of the base class:
	// null when the file cannot be opened or is refused, otherwise a mesh the caller drops.
	scene::IAnimatedMesh* loadFile(const std::string& path)
	{
		scene::CDMFLoader loader(Smgr, FileSystem);
		io::IReadFile* file = FileSystem->createAndOpenFile(path.c_str());
		if (!file)
			return nullptr;
		scene::IAnimatedMesh* mesh = loader.createMesh(file);
		file->drop();
		return mesh;
	}

	static scene::CMeshBuffer<video::S3DVertex2TCoords>* buffer(scene::IAnimatedMesh* mesh, u32 i)
	{
		return static_cast<scene::CMeshBuffer<video::S3DVertex2TCoords>*>(mesh->getMesh(0)->getMeshBuffer(i));
	}

	ScratchFolder Folder;
};

TEST_F(DMFOnTheDriver, MapsBeforeVersionOnePointOneTurnTheirTexturesUpsideDown)
{
	// The same picture under two names, made as a 32-bit and as a 16-bit texture.
	writeWholeFile(Folder / "tall16.ppm", readWholeFile(Folder / "tall.ppm"));
	// Two names are needed because the driver keeps one texture per name: under the same name the
	// second row would get the first row's 32-bit texture back.
	struct Case
	{
		const char* picture;
		bool sixteenBit;
		video::ECOLOR_FORMAT format;
	} cases[] = {{"tall.ppm", false, video::ECF_A8R8G8B8}, {"tall16.ppm", true, video::ECF_A1R5G5B5}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.picture);
		// Has to be set before the first load, since the format is settled when the texture is
		// made.
		Driver->setOption(video::EVDO_CREATE_TEXTURE_ALWAYS_16_BIT, c.sixteenBit);
		const std::string map = replacedOnce(readWholeFile(Folder / "lf.dmf"), "textures\\wall.ppm", c.picture);
		writeWholeFile(Folder / "current.dmf", map);
		// The two maps differ in the version line alone. 1.0 is still above 0.91, so the older map
		// is built in full.
		writeWholeFile(Folder / "older.dmf", replacedOnce(map, "version 1.1", "version 1.0"));

		scene::IAnimatedMesh* current = loadFile(Folder / "current.dmf");
		ASSERT_NE(current, nullptr);
		video::ITexture* tall = buffer(current, 0)->Material.getTexture(0);
		ASSERT_NE(tall, nullptr);
		ASSERT_EQ(tall->getColorFormat(), c.format);
		// Full red is 255 in 32 bits and 248 in 16 bits, as topRed widens five bits without
		// filling the lowest three.
		EXPECT_EQ(topRed(tall), 248 + (c.sixteenBit ? 0 : 7)) << "as the picture is";
		scene::IAnimatedMesh* older = loadFile(Folder / "older.dmf");
		ASSERT_NE(older, nullptr);
		// The flip is done on the texture itself, so the mesh of the current map, which holds the
		// same one, now shows it upside down too.
		EXPECT_EQ(buffer(older, 0)->Material.getTexture(0), tall) << "the driver's one copy";
		EXPECT_EQ(topRed(tall), 0) << "the blue row on top";
		older->drop();
		// Flipped once per load: a second load of the old map turns the shared copy back.
		older = loadFile(Folder / "older.dmf");
		ASSERT_NE(older, nullptr);
		EXPECT_NE(topRed(tall), 0);
		older->drop();
		current->drop();
	}
	// The second row left the option on; it is switched off again before the test ends.
	Driver->setOption(video::EVDO_CREATE_TEXTURE_ALWAYS_16_BIT, false);
}
} // namespace
} // namespace test
} // namespace zaz
