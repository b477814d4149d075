// The OBJ loader: a file exported by assimp, hand-written OBJ cases, exporters' exponents read as python
// reads them, MTL materials with texture options, and records past the reach of 16-bit indices.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "../video/ImageTestSupport.h"
#include "COBJMeshFileLoader.h"
#include "IAttributes.h"
#include "ITexture.h"
#include "MeshFixtures.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <sstream>

namespace zaz
{
namespace test
{
namespace
{
// Feeds OBJ text to the loader and checks the buffers it builds, along two paths. load() saves a
// string in the scratch folder and calls the loader directly, so its meshes are in the loader's
// own frame, with X negated and triangles reversed, and the test drops them. Tests that go through
// Scene.Smgr->getMesh() see the file's own numbers instead and do not drop the mesh. geometry()
// turns a mesh into one string for comparison. Material libraries and pictures must be in Folder
// before the load that names them.
class OBJLoader : public ::testing::Test
{
protected:
	// Scene stands before Loader because members are built in the order they are declared, and
	// Loader's initialiser reads Scene.Smgr and Scene.FileSystem.
	SceneFixture Scene;
	ScratchFolder Folder;
	scene::COBJMeshFileLoader Loader{Scene.Smgr, Scene.FileSystem};

	//! What the loader itself makes of the text saved as name (owned by the caller), or null.
	scene::IAnimatedMesh* load(const std::string& text, const std::string& name = "m.obj")
	{
		// Calls with the same name overwrite one file. It lies beside the .mtl files and pictures,
		// which the texts name by relative path.
		writeWholeFile(Folder / name, text);
		io::IReadFile* file = Scene.FileSystem->createAndOpenFile((Folder / name).c_str());
		scene::IAnimatedMesh* mesh = Loader.createMesh(file);
		file->drop();
		return mesh;
	}
};

//! Per buffer: each vertex "(x y z)" and the indices.
std::string geometry(scene::IAnimatedMesh* mesh)
{
	// A failed load becomes a word, so a table can expect failure like any other result.
	if (!mesh)
		return "null";
	std::ostringstream out;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		out << (b ? " | " : "");
		for (u32 i = 0; i < buffer->getVertexCount(); ++i)
		{
			const core::vector3df& p = buffer->getPosition(i);
			// The stream prints a negated zero as "-0", which is why expected strings for meshes
			// from load() hold "-0" where the file says 0.
			out << "(" << p.X << " " << p.Y << " " << p.Z << ") ";
		}
		out << "/";
		for (u16 i : indicesOf(*buffer))
			out << " " << i;
	}
	return out.str();
}

TEST_F(OBJLoader, AFileExportedByAssimpLoadsWithItsOwnPositionsAndFrontFaces)
{
	// An L in the plane z = 2 whose normal is +Z, written as OFF by hand and exported as OBJ by assimp.
	writeWholeFile(Folder / "l.off", "OFF\n6 2 0\n0 0 2\n4 0 2\n4 1 2\n1 1 2\n1 6 2\n0 6 2\n4 0 1 2 3\n4 0 3 4 5\n");
	if (!runCommand("command -v assimp >/dev/null 2>&1"))
		GTEST_SKIP() << "assimp (assimp-utils) is not installed";
	ASSERT_TRUE(runCommand("cd '" + Folder.Path + "' && assimp export l.off l.obj >/dev/null 2>&1"));
	// A second reading of the exported file, independent of the engine. A face line has the letter
	// f and n corners and makes n - 2 triangles, hence len(w) - 3: a quad has 5 words and counts
	// 2. The first line printed is the two counts, then one position a line.
	const std::string script = "import sys\n"
	                           "v, tris = [], 0\n"
	                           "for line in open('l.obj'):\n"
	                           "    w = line.split()\n"
	                           "    if w[:1] == ['v']: v.append(' '.join(w[1:4]))\n"
	                           "    if w[:1] == ['f']: tris += len(w) - 3\n"
	                           "print(tris, len(v))\n"
	                           "for p in v: print(p)\n";
	writeWholeFile(Folder / "read.py", script);
	std::istringstream facts(runAndCapture("cd '" + Folder.Path + "' && python3 read.py"));
	u32 triangles = 0, positions = 0;
	facts >> triangles >> positions;
	std::set<std::tuple<f32, f32, f32>> filePositions;
	for (f32 x, y, z; facts >> x >> y >> z;)
		filePositions.insert({x, y, z});
	// The two quads of the L give 4 triangles. If the script had failed, the counts would be zero
	// and the later loops would check nothing, so the test stops here.
	ASSERT_EQ(triangles, 4u);
	ASSERT_EQ(filePositions.size(), 6u);

	scene::IAnimatedMesh* mesh = Scene.Smgr->getMesh((Folder / "l.obj").c_str());
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), scene::EAMT_OBJ);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
	EXPECT_EQ(buffer->getIndexCount(), 3 * triangles);
	ASSERT_EQ(buffer->getVertexCount(), positions) << "corners of equal position and normal share a vertex";
	std::set<std::tuple<f32, f32, f32>> enginePositions;
	for (u32 i = 0; i < buffer->getVertexCount(); ++i)
	{
		const core::vector3df& p = buffer->getPosition(i);
		enginePositions.insert({p.X, p.Y, p.Z});
		EXPECT_EQ(buffer->getNormal(i), core::vector3df(0, 0, 1)) << i;
	}
	// Sets are compared because the exporter and the loader may each order the vertices in their
	// own way.
	EXPECT_EQ(enginePositions, filePositions) << "the file's own numbers, not mirrored";
	// Every triangle is wound counter-clockwise seen from +Z, the side the file's normal points to.
	for (u32 t = 0; t < triangles; ++t)
	{
		const u16* i = buffer->getIndices() + 3 * t;
		const core::vector3df a = buffer->getPosition(i[0]), b = buffer->getPosition(i[1]), c = buffer->getPosition(i[2]);
		// A positive Z of the cross product means a counter-clockwise turn. For (0,0), (4,0),
		// (4,1) the edges are (4,0) and (4,1), and 4 * 1 - 0 * 4 = 4.
		EXPECT_GT((b - a).crossProduct(c - a).Z, 0.f) << t;
	}
	// Had X stayed mirrored, the box would run from -4 to 0.
	EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(0, 0, 2, 4, 6, 2));
}

// The expected strings follow from two rules: vertices are numbered in the order faces first use
// them, and each fan triangle is written as corner n, corner n - 1, corner 0. So a pentagon gives
// 2 1 0, 3 2 0, 4 3 0.
TEST_F(OBJLoader, FacesInTheFilesFrameAndAsTheSceneManagerTurnsThem)
{
	// These are positions 1 to 4 in each case below. With all four read, -4 names the first and -1
	// the last, so the padded -1 in the long-field case picks (0 1 0).
	const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
	struct Case
	{
		const char* what;
		std::string text;
		std::string expected;
	} cases[] = {
	    {"a quad fans around its first corner, reversed",
	     square + "f 1 2 3 4\n", "(-0 0 0) (-1 0 0) (-1 1 0) (-0 1 0) / 2 1 0 3 2 0"},
	    {"negative indices count back from the last element read", square + "f -4 -3 -2\n",
	     "(-0 0 0) (-1 0 0) (-1 1 0) / 2 1 0"},
	    {"a pentagon gives three triangles", square + "v 0.5 2 0\nf 1 2 3 5 4\n",
	     "(-0 0 0) (-1 0 0) (-1 1 0) (-0.5 2 0) (-0 1 0) / 2 1 0 3 2 0 4 3 0"},
	    {"a face naming a missing element is left out whole", square + "f 1 2 9\nf 1 2 3\nf 1/2 2 3\nf 1//1 2 3\n",
	     "(-0 0 0) (-1 0 0) (-1 1 0) / 2 1 0"},
	    {"zero and a corner without position name nothing", square + "f 0 1 2\nf /1 1 2\nf 1 2 3\n",
	     "(-0 0 0) (-1 0 0) (-1 1 0) / 2 1 0"},
	    {"numeric fields longer than 15 characters are read whole",
	     square + "f 0000000000000000001 2 3\nf 99999999999999999999 2 3\nf 1 2 -00000000000000000001\n",
	     "(-0 0 0) (-1 0 0) (-1 1 0) (-0 1 0) / 2 1 0 3 1 0"},
	    {"faces of fewer than three corners add no triangle", square + "f 1 2\nf 1 2 3\n",
	     "(-0 0 0) (-1 0 0) (-1 1 0) / 2 1 0"},
	    {"no faces", square, "null"},
	    {"an empty file", "", "null"},
	};
	for (const Case& c : cases)
	{
		scene::IAnimatedMesh* mesh = load(c.text);
		EXPECT_EQ(geometry(mesh), c.expected) << c.what;
		if (mesh)
			mesh->drop();
	}
	// Through the scene manager the quad has the file's numbers and its corners in the file's turn.
	writeWholeFile(Folder / "quad.obj", square + "f 1 2 3 4\n");
	// Undoing the mirror in X flips the turn of each triangle, so two of its indices must swap as
	// well: the loader's 2 1 0 becomes 2 0 1, and 3 2 0 becomes 3 0 2. Turning the positions alone
	// would leave the faces showing their backs.
	EXPECT_EQ(geometry(Scene.Smgr->getMesh((Folder / "quad.obj").c_str())), "(0 0 0) (1 0 0) (1 1 0) (0 1 0) / 2 0 1 3 0 2");
}

TEST_F(OBJLoader, NumbersWithExponentsAsExportersWriteThemReadAsPythonReadsThem)
{
	// Python writes the file and its own reading of each number, rounded to single precision.
	ASSERT_TRUE(runPython(Folder, R"(
import struct
rows = [['1e3', '1.5E-2', '-2.5e+01'], ['3E2', '-4.37114e-08', '1.0e+01'], ['7', '0.5e1', '-1E+0']]
single = lambda word: struct.unpack('<f', struct.pack('<f', float(word)))[0]
with open('exp.obj', 'w') as f:
    for row in rows:
        f.write('v ' + ' '.join(row) + '\n')
    f.write('vt 2.5e-1 7.5E-1\nf 1/1 2/1 3/1\n')
with open('expected.txt', 'w') as f:
    for row in rows + [['2.5e-1', '7.5E-1', '0']]:
        f.write(' '.join('%.9g' % single(word) for word in row) + '\n')
)"));
	std::istringstream expected(readWholeFile(Folder / "expected.txt"));
	std::vector<f32> numbers;
	for (f32 n; expected >> n;)
		numbers.push_back(n);
	// Three rows of positions fill entries 0 to 8. The texture pair follows at 9 and 10, with a 0
	// that pads its row to three.
	ASSERT_EQ(numbers.size(), 12u);

	scene::IAnimatedMesh* mesh = load(readWholeFile(Folder / "exp.obj"));
	ASSERT_NE(mesh, nullptr);
	const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0u);
	ASSERT_EQ(buffer->getVertexCount(), 3u);
	// The one face uses the positions in file order, so vertex i is row i of the file.
	for (u32 i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		const core::vector3df& p = buffer->getPosition(i);
		EXPECT_FLOAT_EQ(p.X, -numbers[3 * i]) << "the loader's own X is the file's negated";
		EXPECT_FLOAT_EQ(p.Y, numbers[3 * i + 1]);
		EXPECT_FLOAT_EQ(p.Z, numbers[3 * i + 2]);
		EXPECT_FLOAT_EQ(buffer->getTCoords(i, 0).X, numbers[9]);
		// The second texture coordinate is negated by the loader: 7.5E-1 in the file arrives as
		// -0.75.
		EXPECT_FLOAT_EQ(buffer->getTCoords(i, 0).Y, -numbers[10]);
	}
	mesh->drop();
}

TEST_F(OBJLoader, TextureCoordinatesNormalsAndSharedVertices)
{
	scene::IAnimatedMesh* mesh = load("v 1 2 3\nv 4 5 6\nv 7 8 10\nvt 0.25 0.75\nvn 1 0 0\n"
	                                  "f 1/1/1 2/1/1 3/1/1\nf 3/1/1 2/1/1 1/1/1\nf 1 2 3\n");
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* b = mesh->getMeshBuffer(0u);
	// The second face reuses the first one's vertices; the third has no normals, so its own three.
	ASSERT_EQ(b->getVertexCount(), 6u);
	// The second face lists the same corners backwards, as vertices 2, 1, 0. Reversing that fan
	// gives 0 1 2. The third face makes vertices 3, 4 and 5, reversed to 5 4 3.
	EXPECT_EQ(indicesOf(*b), (std::vector<u16>{2, 1, 0, 0, 1, 2, 5, 4, 3}));
	EXPECT_EQ(vertexOf(b, 0).TCoords, core::vector2d<f32>(0.25f, -0.75f));
	// A corner that names no texture coordinate gets zero for both.
	EXPECT_EQ(vertexOf(b, 3).TCoords, core::vector2d<f32>(0, 0));
	EXPECT_EQ(vertexOf(b, 0).Pos, core::vector3df(-1, 2, 3));
	// The record lacks normals somewhere, so all its normals are recalculated: none stays zero.
	for (u32 i = 0; i < 6; ++i)
		EXPECT_NEAR(vertexOf(b, i).Normal.getLength(), 1.f, 1e-5) << i;
	// 0xCC is 204, or 0.8 of 255.
	EXPECT_EQ(vertexOf(b, 0).Color.toA8R8G8B8(), 0xFFCCCCCCu) << "the default material's diffuse colour";
	mesh->drop();
}

TEST_F(OBJLoader, OnlyAVAndASpaceIsAPositionAndFacesNamingNothingGoSilently)
{
	// The capture must exist before load() runs, or lines logged during the load would be missed.
	LogCapture log;
	// The tab line is no position, so the fourth face names a position there is none of.
	scene::IAnimatedMesh* mesh = load("v 1 2 3\nv 4 5 6\nv 7 8 10\nv\t9 9 9\nf 1 2 3\nf 2 3 4\n");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(geometry(mesh), "(-1 2 3) (-4 5 6) (-7 8 10) / 2 1 0");
	// The message after << is evaluated only when the check fails, so front() is not called on an
	// empty list.
	EXPECT_TRUE(log.Lines.empty()) << log.Lines.front();
	mesh->drop();
}

TEST_F(OBJLoader, RecalculatedNormalsFaceTheFrontOfTheFilesFaces)
{
	// A triangle of the z = 0 plane turning counter-clockwise seen from +Z: its front, in the file and once
	// turned into the engine's frame, faces +Z. The file gives no normals, so the loader makes them.
	writeWholeFile(Folder / "front.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
	// This goes through the scene manager and not load(), so the normals are checked after the
	// turn into the engine's frame along with the positions.
	scene::IAnimatedMesh* mesh = Scene.Smgr->getMesh((Folder / "front.obj").c_str());
	ASSERT_NE(mesh, nullptr);
	const scene::IMeshBuffer* b = mesh->getMeshBuffer(0u);
	ASSERT_EQ(b->getVertexCount(), 3u);
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(vertexOf(b, i).Normal, core::vector3df(0, 0, 1)) << i;
}

TEST_F(OBJLoader, GroupsAndMaterialsMakeTheirOwnBuffers)
{
	writeWholeFile(Folder / "m.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n");
	const std::string text = "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"
	                         "f 1 2 3\n"                   // default record
	                         "usemtl red\nf 1 2 3\n"       // red
	                         "g wheel\nusemtl red\nf 1 2 3\nf 3 2 1\n" // red in the group wheel: a copy
	                         "usemtl nothing\nf 1 2 3\n"   // unknown: still red in wheel
	                         "g\nusemtl blue\nf 1 2 3\n";  // blue in the group "default"
	// With groups kept, red in wheel is a buffer apart from the earlier red and holds 2 + 1
	// triangles. With groups ignored, all the red faces meet in one buffer: 1 + 2 + 1 = 4.
	struct Case
	{
		bool ignoreGroups;
		std::vector<u32> trianglesPerBuffer;
		std::vector<u32> diffuse;
	} cases[] = {{false, {1, 1, 3, 1}, {0xFFCCCCCC, 0xFFFF0000, 0xFFFF0000, 0xFF0000FF}},
	             {true, {1, 4, 1}, {0xFFCCCCCC, 0xFFFF0000, 0xFF0000FF}}};
	for (const Case& c : cases)
	{
		// The option lives in the scene manager that both cases share, so each case sets it before
		// its load instead of inheriting the previous value.
		Scene.Smgr->getParameters()->setAttribute("OBJ_IgnoreGroups", c.ignoreGroups);
		scene::IAnimatedMesh* mesh = load(text);
		ASSERT_NE(mesh, nullptr);
		ASSERT_EQ(mesh->getMeshBufferCount(), c.trianglesPerBuffer.size()) << c.ignoreGroups;
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		{
			EXPECT_EQ(mesh->getMeshBuffer(b)->getIndexCount(), 3 * c.trianglesPerBuffer[b]) << b;
			EXPECT_EQ(mesh->getMeshBuffer(b)->getMaterial().DiffuseColor.toA8R8G8B8(), c.diffuse[b]) << b;
			// The colour is checked on the vertices as well as on the material, since the loader
			// writes it to both.
			EXPECT_EQ(vertexOf(mesh->getMeshBuffer(b), 0).Color.toA8R8G8B8(), c.diffuse[b]) << b;
		}
		mesh->drop();
	}
}

TEST_F(OBJLoader, MaterialLibrariesWithColoursOpacityAndTextureOptions)
{
	std::filesystem::create_directory(Folder / "tex");
	// The two pictures differ in size, so the size of a loaded texture tells which file it came
	// from.
	ASSERT_TRUE(runCommand(MagickConvert + " -size 4x2 xc:red '" + (Folder / "tex/red.png") + "'"));
	ASSERT_TRUE(runCommand(MagickConvert + " -size 2x2 xc:gray '" + (Folder / "rock.png") + "'"));
	const std::string mtl = "newmtl colours\nKa 0.2 0.4 0.6\nKd 1 0.5 0\nKs 0 0 1\nKe 0.1 0.1 0.1\nNs 100\nd 0.5\n"
	                        "newmtl filter\nTf 0.5 0.5 0.5\nillum 2\nNi 1.5\n"
	                        "newmtl clamped\nKd 0.2 0.2 0.2\nd 0.5\nmap_Kd -clamp on -o 1 2 3 tex\\red.png\n"
	                        "newmtl offset\nmap_Kd -o 1 -blendu off rock.png\n"
	                        "newmtl bumpy\nbump 0.5 rock.png\n"
	                        "newmtl opacity\nmap_d rock.png\n"
	                        "newmtl missing\nKd 0.2 0.4 0.6\nmap_Kd nowhere.png\n";
	writeWholeFile(Folder / "lib.mtl", mtl);
	std::string obj = "mtllib lib.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\n";
	// One triangle for each material, in this order, fixes the buffer numbers used below: colours
	// is 0, filter 1, clamped 2, offset 3, bumpy 4, opacity 5 and missing 6.
	for (const char* name : {"colours", "filter", "clamped", "offset", "bumpy", "opacity", "missing"})
		obj += std::string("usemtl ") + name + "\nf 1//1 2//1 3//1\n";
	scene::IAnimatedMesh* mesh = load(obj);
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 7u);
	auto material = [&](u32 b) -> const video::SMaterial& { return mesh->getMeshBuffer(b)->getMaterial(); };

	// Each component is multiplied by 255 and cut to a whole number: 0.2, 0.4 and 0.6 give 51, 102
	// and 153, or 33 66 99 in hex. The cut shows below, where 0.5 gives 127 and 0.1 gives 25.
	EXPECT_EQ(material(0).AmbientColor.toA8R8G8B8(), 0xFF336699u);
	EXPECT_EQ(material(0).DiffuseColor.toA8R8G8B8(), 0x7FFF7F00u) << "d 0.5 is alpha 127";
	EXPECT_EQ(material(0).SpecularColor.toA8R8G8B8(), 0xFF0000FFu);
	EXPECT_EQ(material(0).EmissiveColor.toA8R8G8B8(), 0xFF191919u);
	EXPECT_FLOAT_EQ(material(0).Shininess, 12.8f);
	EXPECT_EQ(material(0).MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
	// This material has no d line: its alpha comes from Tf 0.5 0.5 0.5.
	EXPECT_EQ(material(1).DiffuseColor.getAlpha(), 127u);
	EXPECT_EQ(material(1).MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);

	// Backslashes become slashes, options and their values are passed over, the texture clamps and the
	// diffuse colour turns white with its alpha kept.
	video::ITexture* red = material(2).getTexture(0);
	ASSERT_NE(red, nullptr);
	EXPECT_EQ(red->getSize(), core::dimension2d<s32>(4, 2));
	EXPECT_EQ(red->WrapS, video::ETC_CLAMP);
	EXPECT_EQ(red->WrapT, video::ETC_CLAMP);
	EXPECT_EQ(material(2).DiffuseColor.toA8R8G8B8(), 0x7FFFFFFFu);
	video::ITexture* rock = material(3).getTexture(0);
	// Here -o has one value, not three, so the loader must stop taking values at the next option
	// or it would lose the file's name.
	ASSERT_NE(rock, nullptr);
	EXPECT_EQ(rock->getSize(), core::dimension2d<s32>(2, 2));

	// The same pointer is expected, not just an equal picture: materials naming one file share its
	// texture. A bump map goes to layer 1.
	EXPECT_EQ(material(4).getTexture(1), rock);
	EXPECT_EQ(material(4).MaterialType, video::EMT_PARALLAX_MAP_SOLID);
	EXPECT_FLOAT_EQ(material(4).MaterialTypeParams[0], 0.035f);
	// Parallax mapping needs tangents and binormals in each vertex, so the buffer has to change
	// its vertex type too.
	EXPECT_EQ(mesh->getMeshBuffer(4u)->getVertexType(), video::EVT_TANGENTS);
	EXPECT_EQ(material(5).getTexture(0), rock);
	EXPECT_EQ(material(5).MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(material(6).getTexture(0), nullptr);
	EXPECT_EQ(material(6).DiffuseColor.toA8R8G8B8(), 0xFF336699u) << "a texture not found leaves the colours";
	mesh->drop();
}

TEST_F(OBJLoader, ARecordPastTheReachOf16BitIndicesContinuesInAFurtherBuffer)
{
	// 22000 triangles of three corners each: 66000 vertices, more than one buffer can index.
	const std::string script = "with open('big.obj', 'w') as f:\n"
	                           "    for t in range(22000):\n"
	                           "        f.write('v %d 0 0\\nv %d 1 0\\nv %d 0 1\\n' % (t, t, t))\n"
	                           "    for t in range(22000):\n"
	                           "        f.write('f %d %d %d\\n' % (3 * t + 1, 3 * t + 2, 3 * t + 3))\n";
	ASSERT_TRUE(runPython(Folder, script));
	io::IReadFile* file = Scene.FileSystem->createAndOpenFile((Folder / "big.obj").c_str());
	scene::IAnimatedMesh* mesh = Loader.createMesh(file);
	file->drop();
	ASSERT_NE(mesh, nullptr);
	// No two corners are equal, so nothing is shared. The first buffer takes 21845 triangles,
	// which is 65535 vertices; three more would make 65538, past the 65536 that 16 bits can
	// number. The other 155 triangles go to the second buffer.
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	u32 vertices = 0, triangles = 0;
	for (u32 b = 0; b < 2; ++b)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		EXPECT_LE(buffer->getVertexCount(), 65536u);
		vertices += buffer->getVertexCount();
		triangles += buffer->getIndexCount() / 3;
		for (u32 k = 0; k < buffer->getIndexCount(); k += 3)
		{
			// Each triangle keeps its own corners: x is the triangle's number, the same for all three.
			const u16* i = buffer->getIndices() + k;
			// An index that wrapped round, or was not restarted for the second buffer, would join
			// corners of different triangles and so give different X values.
			ASSERT_EQ(buffer->getPosition(i[0]).X, buffer->getPosition(i[2]).X) << b << " " << k;
			ASSERT_EQ(buffer->getPosition(i[1]).X, buffer->getPosition(i[2]).X) << b << " " << k;
		}
	}
	// The sums show that no triangle was lost or written twice at the split.
	EXPECT_EQ(vertices, 66000u);
	EXPECT_EQ(triangles, 22000u);
	EXPECT_EQ(mesh->getMeshBuffer(1u)->getPosition(0).X, -21845.f) << "the first triangle that did not fit";
	mesh->drop();
}
TEST_F(OBJLoader, TruncatedAndMutatedFilesLoadOrFailCleanly)
{
	writeWholeFile(Folder / "m.mtl", "newmtl a\nKd 1 0 0\nd 0.5\nmap_Kd -clamp on -o 1 2 3 none.png\n");
	const std::string text = "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n"
	                         "g one\nusemtl a\nf 1/1/1 2/2/1 3/1/1 4/2/1\ng two\nf -1 -2 -3\ns 1\nf 4//1 3//1 1//1\n";
	// The fixed seed lets the same build repeat its run, and a failed check prints the text that
	// caused it.
	std::mt19937 random(24120);
	const char alphabet[] = "vtnfgus/-0123456789. \n\r#";
	for (int round = 0; round < 2000; ++round)
	{
		std::string mutated = text;
		// One to five edits a round. The loop ends early once a cut has emptied the text, because
		// random() % 0 is undefined.
		for (int e = 1 + int(random() % 5); e > 0 && !mutated.empty(); --e)
		{
			const size_t at = random() % mutated.size();
			switch (random() % 3)
			{
			case 0:
				// The - 1 leaves out the terminating zero of the array.
				mutated[at] = alphabet[random() % (sizeof(alphabet) - 1)];
				break;
			case 1:
				// Inserts a run of 1 to 20 equal characters, which can stretch a number past 15
				// characters.
				mutated.insert(at, std::string(1 + random() % 20, alphabet[random() % (sizeof(alphabet) - 1)]));
				break;
			default:
				mutated.resize(at);
				break;
			}
		}
		scene::IAnimatedMesh* mesh = load(mutated);
		// Refusing a damaged file is a valid result. Only a mesh that was returned must hold whole
		// triangles with indices inside its vertices.
		if (!mesh)
			continue;
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		{
			const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
			ASSERT_EQ(buffer->getIndexCount() % 3, 0u) << mutated;
			for (u16 i : indicesOf(*buffer))
				ASSERT_LT(i, buffer->getVertexCount()) << mutated;
		}
		mesh->drop();
	}
}
} // namespace
} // namespace test
} // namespace zaz
