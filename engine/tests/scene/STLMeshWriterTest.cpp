// The STL writer: both forms read by admesh and by a python3 reader, outward normals, the triangle list's
// edge cases, wide and quantised buffers, and write failures.
#include "../io/FileTestSupport.h"
#include "../video/ImageTestSupport.h"
#include "CSTLMeshWriter.h"
#include "MeshWriterSupport.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace zaz
{
namespace test
{
namespace
{
// Writes small meshes with the STL writer and judges the files by other means: admesh's
// statistics, a python3 reader and comparison of the bytes. The STLWriter fixture gives every test
// a writer and a scratch folder. A test saves its mesh with writeMeshFile, then reads numbers from
// admesh's report through admeshValue, takes the facets from pythonFacets, or loads the whole
// file. Flags of 0 select the ASCII form and EMWF_STL_BINARY the binary one.
bool haveAdmesh() { return runCommand("command -v admesh >/dev/null 2>&1"); }

//! admesh's value of a statistic line such as "Number of facets : 4 4" (the first number) or
//! "Volume : 2.000000".
f64 admeshValue(const std::string& report, const std::string& label)
{
	// The first match counts, so a label must not also occur earlier in the report.
	const size_t at = report.find(label);
	if (at == std::string::npos)
		return -1;
	// The number is sought after the colon; atof skips the spaces and stops at the next one, so "4
	// 4" gives 4. The -1 for a missing label equals no value the tests expect, so they fail on it.
	const size_t colon = report.find(':', at);
	return std::atof(report.c_str() + colon + 1);
}

//! Each facet as python3 reads the file: "nx ny nz ax ay az bx by bz cx cy cz" per line, ASCII or
//! binary as the file's first word says.
std::vector<std::vector<f64>> pythonFacets(const ScratchFolder& folder, const std::string& name)
{
	// A "facet" line starts a new list and three "vertex" lines bring it to 12 numbers. In binary,
	// each 50-byte step reads 48 bytes and passes over the attribute word. The assert demands an
	// exact length, such as 234 bytes for 3 facets; when it fails nothing is printed and the
	// caller gets no facets.
	const std::string script = "import struct, sys\n"
	                           "d = open(sys.argv[1], 'rb').read()\n"
	                           "if d.startswith(b'solid'):\n"
	                           "    nums = []\n"
	                           "    for line in d.decode().splitlines():\n"
	                           "        w = line.split()\n"
	                           "        if w[:2] == ['facet', 'normal']: nums = [float(x) for x in w[2:]]\n"
	                           "        elif w[:1] == ['vertex']: nums += [float(x) for x in w[1:]]\n"
	                           "        elif w[:1] == ['endfacet']: print(*nums)\n"
	                           "else:\n"
	                           "    n = struct.unpack_from('<I', d, 80)[0]\n"
	                           "    assert len(d) == 84 + 50 * n\n"
	                           "    for i in range(n): print(*struct.unpack_from('<12f', d, 84 + 50 * i))\n";
	writeWholeFile(folder / "facets.py", script);
	std::istringstream lines(runAndCapture("python3 '" + (folder / "facets.py") + "' '" + (folder / name) + "'"));
	std::vector<std::vector<f64>> facets;
	for (std::string line; std::getline(lines, line);)
	{
		std::istringstream numbers(line);
		facets.emplace_back(std::istream_iterator<f64>(numbers), std::istream_iterator<f64>());
	}
	return facets;
}

class STLWriter : public ::testing::Test
{
protected:
	// Must stay above Writer, whose initialiser uses Smgr. Members are destroyed after the
	// destructor's body, so the scene is still there when Writer is dropped.
	SceneFixture Scene;
	scene::IMeshWriter* Writer = Scene.Smgr->createMeshWriter(scene::EMWT_STL);
	ScratchFolder Folder;
	~STLWriter() override { Writer->drop(); }
};

TEST_F(STLWriter, BothFormsAreReadByAdmeshAsTwoClosedSolidsWithOutwardNormals)
{
	if (!haveAdmesh())
		GTEST_SKIP() << "admesh is not installed";
	// A standard buffer and one with 32-bit indices: two separate tetrahedra of volume 1.
	scene::SMesh* mesh = makeMesh({makeTetrahedron(), makeWideTetrahedron(5.f)});
	EXPECT_EQ(Writer->getType(), scene::EMWT_STL);
	for (s32 flags : {0, s32(scene::EMWF_STL_BINARY)})
	{
		SCOPED_TRACE(flags ? "binary" : "ASCII");
		ASSERT_TRUE(writeMeshFile(Writer, mesh, Folder / "solids.stl", flags));
		const std::string report = runAndCapture("admesh '" + (Folder / "solids.stl") + "'");
		EXPECT_NE(report.find(flags ? "Binary STL file" : "ASCII STL file"), std::string::npos) << report;
		EXPECT_EQ(admeshValue(report, "Number of facets"), 8) << report;
		EXPECT_EQ(admeshValue(report, "Number of parts"), 2) << report;
		EXPECT_EQ(admeshValue(report, "Total disconnected facets"), 0) << report;
		// Correct normals are not fixed, consistent windings not reversed, and the volume is positive
		// only for solids whose facets face outward.
		EXPECT_EQ(admeshValue(report, "Normals fixed"), 0) << report;
		EXPECT_EQ(admeshValue(report, "Facets reversed"), 0) << report;
		// Edges of 2, 3 and 1 meeting at right angles enclose 2 * 3 * 1 / 6 = 1, and there are two
		// such solids.
		EXPECT_NEAR(admeshValue(report, "Volume"), 2.0, 1e-4) << report;

		// Every corner is the mesh's own, and every normal the unit normal pointing away from its solid.
		const std::vector<std::vector<f64>> facets = pythonFacets(Folder, "solids.stl");
		ASSERT_EQ(facets.size(), 8u);
		for (u32 f = 0; f < 8; ++f)
		{
			ASSERT_EQ(facets[f].size(), 12u);
			// Facets come in buffer order: 0 to 3 from the first solid, 4 to 7 from the one
			// shifted by 5. Facet 6 therefore uses the shifted corners and the indices from 3 * (6
			// % 4) = 6 on.
			const std::vector<core::vector3df> corners = tetrahedronCorners(f < 4 ? 0.f : 5.f);
			const u16* triangle = &TetrahedronIndices[3 * (f % 4)];
			core::vector3df centre;
			for (u32 c = 0; c < 3; ++c)
			{
				const core::vector3df& expected = corners[triangle[c]];
				// The normal fills places 0 to 2, so corner c starts at 3 + 3 * c and the last one
				// ends at 11.
				EXPECT_EQ(core::vector3df(f32(facets[f][3 + 3 * c]), f32(facets[f][4 + 3 * c]), f32(facets[f][5 + 3 * c])),
				          expected);
				centre += expected / 3.f;
			}
			const core::vector3df normal{f32(facets[f][0]), f32(facets[f][1]), f32(facets[f][2])};
			const core::vector3df solidCentre = (corners[0] + corners[1] + corners[2] + corners[3]) / 4.f;
			EXPECT_NEAR(normal.getLength(), 1.0, 1e-5) << f;
			// The mean of the four corners lies inside the solid, so the line from it to the
			// facet's centre leads outward. A normal turned inward would give a negative product.
			EXPECT_GT(normal.dotProduct(centre - solidCentre), 0.f) << f;
		}
	}
	mesh->drop();
}

TEST_F(STLWriter, TheASCIIFormOfOneTriangleAndOfMeshesWithoutTriangles)
{
	scene::SMesh* one = makeMesh({makeBuffer({vertexAt(0, 0, 0), vertexAt(1, 0, 0), vertexAt(0, 1, 0)}, {0, 1, 2})});
	ASSERT_TRUE(writeMeshFile(Writer, one, Folder / "one.stl"));
	// Counter-clockwise seen from +Z: the normal is +Z.
	EXPECT_EQ(readWholeFile(Folder / "one.stl"), "solid \n\n"
	                                              "facet normal 0.000000 0.000000 1.000000\n"
	                                              "  outer loop\n"
	                                              "    vertex 0.000000 0.000000 0.000000\n"
	                                              "    vertex 1.000000 0.000000 0.000000\n"
	                                              "    vertex 0.000000 1.000000 0.000000\n"
	                                              "  endloop\n"
	                                              "endfacet\n\n"
	                                              "endsolid ");
	one->drop();

	scene::SMesh* none = makeMesh({makeBuffer({vertexAt(0, 0, 0)}, {})});
	ASSERT_TRUE(writeMeshFile(Writer, none, Folder / "none.stl"));
	EXPECT_EQ(readWholeFile(Folder / "none.stl"), "solid \n\n\nendsolid ");
	ASSERT_TRUE(writeMeshFile(Writer, none, Folder / "none.bin.stl", scene::EMWF_STL_BINARY));
	const std::string binary = readWholeFile(Folder / "none.bin.stl");
	// 7 + 73 bytes of header and a count of zero: a mesh without triangles is written as a valid
	// 84-byte file, not refused.
	EXPECT_EQ(binary, std::string("binary ") + std::string(73, '\0') + std::string(4, '\0'));
	none->drop();
}

TEST_F(STLWriter, TheSolidIsNamedAfterTheMeshCacheEntryCutTo73BytesInTheBinaryHeader)
{
	struct Case
	{
		std::string name;
		// "binary " takes 7 of the 80 header bytes and leaves 73. The cases are a name padded with
		// 65 zeros, one that fits exactly with no zero after it, and one that loses its last
		// letter.
		std::string header;
	} cases[] = {{"boat.obj", "boat.obj" + std::string(65, '\0')},
	             {std::string(73, 'a'), std::string(73, 'a')},
	             {std::string(74, 'b'), std::string(73, 'b')}};
	for (const Case& c : cases)
	{
		scene::SMesh* mesh = makeMesh({makeTetrahedron()});
		scene::SAnimatedMesh* animated = new scene::SAnimatedMesh(mesh);
		// The writer finds the name through the cache, so the mesh must be entered before it is
		// written.
		Scene.Smgr->getMeshCache()->addMesh(c.name.c_str(), animated);
		ASSERT_TRUE(writeMeshFile(Writer, mesh, Folder / "named.stl", scene::EMWF_STL_BINARY));
		const std::string bytes = readWholeFile(Folder / "named.stl");
		EXPECT_EQ(bytes.substr(0, 80), "binary " + c.header);
		EXPECT_EQ(bytes.size(), 84u + 4 * 50);
		ASSERT_TRUE(writeMeshFile(Writer, mesh, Folder / "named.stl"));
		// The ASCII form has no such limit: all 74 letters appear. The 8 counts "solid " and the
		// two line breaks.
		EXPECT_EQ(readWholeFile(Folder / "named.stl").substr(0, 8 + c.name.size()), "solid " + c.name + "\n\n");
		// Taken out while the test still holds its own reference, so the pointer is valid during
		// the call.
		Scene.Smgr->getMeshCache()->removeMesh(animated);
		animated->drop();
		mesh->drop();
	}
}

TEST_F(STLWriter, IndicesLeftOverAndOutsideTheVerticesAndManyOfThemWide)
{
	// 7 indices: two triangles and one left over; a triangle naming vertex 9 of 3 is left out.
	scene::SMesh* mesh = makeMesh({makeBuffer({vertexAt(0, 0, 0), vertexAt(1, 0, 0), vertexAt(0, 1, 0)},
	                                          {0, 1, 2, 2, 1, 0, 1, 0, 1, 9, 2})});
	// Taken by threes, the eleven indices give (0, 1, 2), (2, 1, 0) and (1, 0, 1), with 9 and 2
	// left over. The third has no area but still counts as a facet.
	ASSERT_TRUE(writeMeshFile(Writer, mesh, Folder / "short.stl", scene::EMWF_STL_BINARY));
	EXPECT_EQ(pythonFacets(Folder, "short.stl").size(), 3u);
	ASSERT_TRUE(writeMeshFile(Writer, mesh, Folder / "short.stl"));
	EXPECT_EQ(pythonFacets(Folder, "short.stl").size(), 3u);
	mesh->drop();

	// 70000 wide indices over 70000 vertices: 23333 triangles, the last naming vertices past 65535.
	CWideIndexBuffer* wide = new CWideIndexBuffer();
	for (u32 i = 0; i < 70000; ++i)
	{
		// Triangle k lies flat at Z = k, so a facet's Z tells which vertices it was made from.
		// Vertex 69999 starts a triangle that is never completed.
		wide->Vertices.push_back(vertexAt(f32(i % 3 == 1), f32(i % 3 == 2), f32(i / 3)));
		wide->Wide.push_back(i);
	}
	scene::SMesh* many = makeMesh({wide});
	ASSERT_TRUE(writeMeshFile(Writer, many, Folder / "many.stl", scene::EMWF_STL_BINARY));
	const std::vector<std::vector<f64>> facets = pythonFacets(Folder, "many.stl");
	ASSERT_EQ(facets.size(), 23333u);
	// Place 5 is the first corner's Z, 69996 / 3 = 23332. An index cut to 16 bits would name
	// vertex 4460, at Z = 1486.
	EXPECT_EQ(facets.back()[5], 23332.0) << "the last triangle's first corner is vertex 69996, not 69996 - 65536";
	many->drop();
}

TEST_F(STLWriter, QuantisedComponentArraysAreWrittenWithTheirDecodedPositions)
{
	scene::SMesh* mesh = makeMesh({new CQuantisedBuffer()});
	ASSERT_TRUE(writeMeshFile(Writer, mesh, Folder / "q.stl", scene::EMWF_STL_BINARY));
	const std::vector<std::vector<f64>> facets = pythonFacets(Folder, "q.stl");
	ASSERT_EQ(facets.size(), 1u);
	// The normal, then the corners (1, 2, 3), (3, 2, 3) and (1, 5, 3). Edges along +X and +Y give
	// a normal of +Z.
	const std::vector<f64> expected = {0, 0, 1, 1, 2, 3, 3, 2, 3, 1, 5, 3};
	for (u32 i = 0; i < 12; ++i)
		EXPECT_NEAR(facets[0][i], expected[i], 1e-5) << i;
	mesh->drop();
}

TEST_F(STLWriter, AFullDiskAndANullFileAreFailures)
{
	scene::SMesh* mesh = makeMesh({makeTetrahedron()});
	for (s32 flags : {0, s32(scene::EMWF_STL_BINARY)})
	{
		// On Linux this device opens normally and then refuses written data for lack of space. If
		// the file buffers its output, the error may come only when it is flushed, and writeMesh
		// must still report it.
		io::IWriteFile* full = io::createWriteFile("/dev/full", false);
		ASSERT_NE(full, nullptr);
		EXPECT_FALSE(Writer->writeMesh(full, mesh, flags)) << "a full disk is no success";
		full->drop();
		EXPECT_FALSE(Writer->writeMesh(nullptr, mesh, flags));
	}
	mesh->drop();
}
} // namespace
} // namespace test
} // namespace zaz
