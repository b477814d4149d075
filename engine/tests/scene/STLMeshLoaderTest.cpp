// The STL loader: text and binary files made by python3 and admesh, the engine's own writer read back,
// binary headers that begin with "solid", colour words, cut and broken files, and meshes too large for
// one buffer's 16-bit indices.
#include "../io/FileTestSupport.h"
#include "CSTLMeshFileLoader.h"
#include "CSTLMeshWriter.h"
#include "IReadFile.h"
#include "MeshWriterSupport.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace zaz
{
namespace test
{
namespace
{
// Feeds STL bytes held in memory to the loader and checks the mesh that comes back: positions,
// normals, colours, counts and the split into buffers. A loading test builds its bytes by hand or
// takes them from a written file, passes them to loadBytes and looks at the result through
// SLoaded, which drops the mesh when its scope ends. A refused file leaves the mesh pointer null,
// so it must be checked before buffer(), which dereferences it.
struct SLoaded
{
	scene::IAnimatedMesh* Mesh = nullptr;
	~SLoaded()
	{
		// This is the one reference createMesh handed over. A copy of the struct would drop it a
		// second time, so pass SLoaded by reference.
		if (Mesh)
			Mesh->drop();
	}
	scene::CMeshBuffer<video::S3DVertex>* buffer(u32 i) const
	{
		return static_cast<scene::CMeshBuffer<video::S3DVertex>*>(Mesh->getMesh(0)->getMeshBuffer(i));
	}
};

// Give it a fresh SLoaded: the assignment drops nothing, so a mesh already held there would leak.
void loadBytes(const std::string& bytes, SLoaded& loaded)
{
	scene::CSTLMeshFileLoader loader;
	// The string keeps the bytes, which stay valid because this function drops its file before it
	// returns.
	io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), long(bytes.size()), "m.stl", false);
	loaded.Mesh = loader.createMesh(file);
	file->drop();
}

void putF32(std::string& out, f32 v)
{
	char b[4];
	// Copies the host's byte order, so the result is little-endian only on a little-endian
	// machine.
	std::memcpy(b, &v, 4);
	out.append(b, 4);
}

//! A binary facet: normal, three corners, attribute word, written by hand in little-endian order.
std::string binaryFacet(const std::vector<f32>& twelve, u16 attribute = 0)
{
	std::string out;
	for (f32 v : twelve)
		putF32(out, v);
	// Twelve floats make 48 bytes and this word makes 50, the facet size that the length sums
	// below rely on. The low byte goes first: 0x801f is stored as 1f 80.
	out += char(attribute & 0xff);
	out += char(attribute >> 8);
	return out;
}

std::string binaryFile(const std::string& header, u32 count, const std::string& facets)
{
	std::string out = header;
	// Pads a short header with zero bytes and cuts a long one, so the count starts at byte 80 and
	// the facets at byte 84. The count is not checked against the facets, which lets a test state
	// a false one.
	out.resize(80, '\0');
	for (int i = 0; i < 4; ++i)
		out += char((count >> (8 * i)) & 0xff);
	return out + facets;
}

const char* const OneFacet = "facet normal 0 0 1\n outer loop\n  vertex 0 0 0\n  vertex 1 0 0\n  vertex 0 1 0\n"
                             " endloop\nendfacet\n";

TEST(STLLoader, TextFilesLoadOrAreRefusedAsTheirGrammarSays)
{
	struct Case
	{
		const char* what;
		// The cut case keeps 40 characters of OneFacet: 19 for the normal line, 12 for the loop
		// line and 9 of the first vertex line, so the text ends just before a coordinate is due.
		std::string text;
		int facets; // -1: refused
	} cases[] = {
	    {"no facets", "solid empty\nendsolid empty\n", 0},
	    {"one facet", std::string("solid a\n") + OneFacet + "endsolid a\n", 1},
	    {"anything after endsolid is ignored", std::string("solid a\n") + OneFacet + "endsolid\nfacet junk", 1},
	    {"no endsolid, whitespace after the last facet", std::string("solid a\n") + OneFacet + "\n\n  ", 1},
	    {"cut inside a facet", std::string("solid a\n") + std::string(OneFacet).substr(0, 40), -1},
	    {"a misspelt keyword", "solid a\nfacet normal 0 0 1 outer lop vertex 0 0 0", -1},
	    {"keywords are case-sensitive", "solid a\nFACET normal 0 0 1", -1},
	    {"shorter than 6 bytes", "solid", -1},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		SLoaded loaded;
		loadBytes(c.text, loaded);
		if (c.facets < 0)
		{
			EXPECT_EQ(loaded.Mesh, nullptr);
			continue;
		}
		ASSERT_NE(loaded.Mesh, nullptr);
		EXPECT_EQ(loaded.Mesh->getMeshType(), scene::EAMT_OBJ);
		// Corners are not shared between facets, so vertices and indices both number three per
		// facet. An empty solid is no failure: it still has buffer 0, with nothing in it.
		EXPECT_EQ(loaded.buffer(0)->getVertexCount(), u32(3 * c.facets));
		EXPECT_EQ(loaded.buffer(0)->getIndexCount(), u32(3 * c.facets));
	}
}

TEST(STLLoader, TextNumbersWithExponentsAndSignsAndNormalsAsWritten)
{
	SLoaded loaded;
	loadBytes("solid n\nfacet normal 0 0 -2.5\nouter loop\nvertex 1e3 1.5e3 1.5E3\nvertex .5 -0.25 2.5e-1\n"
	          "vertex 1.0e+01 -7 0\nendloop\nendfacet\nendsolid\n",
	          loaded);
	ASSERT_NE(loaded.Mesh, nullptr);
	const auto* b = loaded.buffer(0);
	ASSERT_EQ(b->getVertexCount(), 3u);
	EXPECT_EQ(b->Vertices[0].Pos, core::vector3df(1000, 1500, 1500));
	EXPECT_EQ(b->Vertices[1].Pos, core::vector3df(0.5f, -0.25f, 0.25f));
	EXPECT_EQ(b->Vertices[2].Pos, core::vector3df(10, -7, 0));
	// A length of 2.5 shows that the normal is neither scaled to 1 nor worked out again from the
	// corners.
	EXPECT_EQ(b->Vertices[2].Normal, core::vector3df(0, 0, -2.5f)) << "normals are kept as the file has them";
	EXPECT_EQ(b->Vertices[0].Color, video::SColor(255, 255, 255, 255));
	// The lower X is 0.5, from the second vertex. A box grown from the origin would give 0 here.
	EXPECT_EQ(loaded.Mesh->getBoundingBox(), core::aabbox3df(0.5f, -7, 0, 1000, 1500, 1500));
}

TEST(STLLoader, BinaryColourWordsAndHeadersThatBeginWithSolid)
{
	const std::vector<f32> triangle = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
	struct Case
	{
		// With bit 15 set, the word holds red, green and blue in five bits each, blue lowest. A
		// part v widens to v << 3 | v >> 2, so 16 becomes 128 + 4 = 132 and 17 becomes 136 + 4 =
		// 140. With bit 15 clear the facet is expected to be white.
		u16 word;
		video::SColor colour;
	} cases[] = {
	    {0x801f, {255, 0, 0, 255}}, {0xfc00, {255, 255, 0, 0}}, {0x83e0, {255, 0, 255, 0}},
	    {0x8010, {255, 0, 0, 132}}, {0x7fff, {255, 255, 255, 255}}, {0x8000 | 3 << 10 | 17 << 5 | 9, {255, 24, 140, 74}},
	};
	std::string facets;
	for (const Case& c : cases)
		facets += binaryFacet(triangle, c.word);
	// A binary header beginning with "solid", as some exporters write it: the length matches the count.
	SLoaded loaded;
	// The file is 84 + 6 * 50 = 384 bytes long. Going by the first word alone would send it to the
	// text grammar.
	loadBytes(binaryFile("solid made by an exporter", 6, facets), loaded);
	ASSERT_NE(loaded.Mesh, nullptr);
	ASSERT_EQ(loaded.buffer(0)->getVertexCount(), 18u);
	for (u32 i = 0; i < 6; ++i)
		for (u32 c = 0; c < 3; ++c)
			EXPECT_EQ(loaded.buffer(0)->Vertices[3 * i + c].Color, cases[i].colour) << "facet " << i;
	// Vertex 4 is the second corner of facet 1, so it is right only if the reader stepped over the
	// first attribute word.
	EXPECT_EQ(loaded.buffer(0)->Vertices[4].Pos, core::vector3df(1, 0, 0));
}

TEST(STLLoader, BinaryFilesReadEveryWholeFacetWhateverTheCountSays)
{
	const std::string a = binaryFacet({0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0});
	const std::string b = binaryFacet({0, 0, 1, 5, 5, 5, 6, 5, 5, 5, 6, 5});
	struct Case
	{
		const char* what;
		std::string bytes;
		// The bytes present decide, not the count: 100 bytes of facets give 6 vertices though the
		// count says 1, and 50 + 30 bytes give 3 though it says 9. Unlike cut text, a cut binary
		// file still yields a mesh, even when it ends at byte 60.
		u32 vertices;
	} cases[] = {
	    {"header and count only", binaryFile("binary", 0, ""), 0},
	    {"a count too small", binaryFile("binary", 1, a + b), 6},
	    {"a count too large, the last facet cut", binaryFile("binary", 9, a + b.substr(0, 30)), 3},
	    {"a header cut before the count", binaryFile("binary", 0, "").substr(0, 60), 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		SLoaded loaded;
		loadBytes(c.bytes, loaded);
		ASSERT_NE(loaded.Mesh, nullptr);
		EXPECT_EQ(loaded.buffer(0)->getVertexCount(), c.vertices);
	}
}

TEST(STLLoader, MoreFacetsThan16BitIndicesAddressGoIntoFurtherBuffers)
{
	// 66000 vertices in all. The first buffer takes 21845 whole facets, which is 65535 vertices,
	// and the other 155 facets put 465 in the second.
	const u32 facets = 22000;
	std::string body;
	for (u32 i = 0; i < facets; ++i)
		body += binaryFacet({0, 0, 1, f32(i), 0, 0, f32(i) + 1, 0, 0, f32(i), 1, 0});
	SLoaded loaded;
	loadBytes(binaryFile("binary", facets, body), loaded);
	ASSERT_NE(loaded.Mesh, nullptr);
	scene::IMesh* mesh = loaded.Mesh->getMesh(0);
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	EXPECT_EQ(loaded.buffer(0)->getVertexCount(), 65535u);
	EXPECT_EQ(loaded.buffer(1)->getVertexCount(), 3 * facets - 65535u);
	// Every triangle still names its own corners: the last one lies at x = 21999.
	const auto* last = loaded.buffer(1);
	// Indices count from the start of their own buffer, so they are looked up in this buffer's
	// vertices.
	const u32 n = last->getIndexCount();
	EXPECT_EQ(last->Vertices[last->Indices[n - 3]].Pos, core::vector3df(21999, 0, 0));
	EXPECT_EQ(last->Vertices[last->Indices[n - 1]].Pos, core::vector3df(21999, 1, 0));
}

TEST(STLLoader, TextFromPythonAndItsBinaryFromAdmeshGiveTheSameFacets)
{
	if (!runCommand("command -v admesh >/dev/null 2>&1"))
		GTEST_SKIP() << "admesh is not installed";
	ScratchFolder folder;
	// An asymmetric tetrahedron, written as text by python3 and converted to binary by admesh.
	ASSERT_TRUE(runPython(folder, "c = [(0, 0, 0), (2, 0, 0), (0, 3, 0), (0, 0, 1)]\n"
	                              "t = [(0, 2, 1), (0, 1, 3), (0, 3, 2), (1, 2, 3)]\n"
	                              "with open('t.stl', 'w') as f:\n"
	                              "    f.write('solid t\\n')\n"
	                              "    for a, b, d in t:\n"
	                              "        f.write('facet normal 0 0 0\\nouter loop\\n')\n"
	                              "        for i in (a, b, d): f.write('vertex %e %e %e\\n' % c[i])\n"
	                              "        f.write('endloop\\nendfacet\\n')\n"
	                              "    f.write('endsolid t\\n')\n"));
	ASSERT_TRUE(runCommand("cd '" + folder.Path + "' && admesh -b b.stl t.stl >/dev/null"));
	SLoaded text, binary;
	loadBytes(readWholeFile(folder / "t.stl"), text);
	loadBytes(readWholeFile(folder / "b.stl"), binary);
	ASSERT_NE(text.Mesh, nullptr);
	ASSERT_NE(binary.Mesh, nullptr);
	ASSERT_EQ(text.buffer(0)->getVertexCount(), 12u);
	ASSERT_EQ(binary.buffer(0)->getVertexCount(), 12u);
	// The script's c and t must stay in step with these corners and TetrahedronIndices, order
	// included. Vertex 4, for instance, is the second corner of (0, 1, 3) and so lies at (2, 0,
	// 0).
	const std::vector<core::vector3df> corners = tetrahedronCorners();
	for (u32 i = 0; i < 12; ++i)
	{
		EXPECT_EQ(text.buffer(0)->Vertices[i].Pos, corners[TetrahedronIndices[i]]) << i;
		EXPECT_EQ(binary.buffer(0)->Vertices[i].Pos, corners[TetrahedronIndices[i]]) << i;
	}
}

TEST(STLLoader, TheEnginesOwnWriterReadsBackInBothForms)
{
	SceneFixture scene;
	scene::IMeshWriter* writer = scene.Smgr->createMeshWriter(scene::EMWT_STL);
	scene::SMesh* mesh = makeMesh({makeTetrahedron(3.f)});
	ScratchFolder folder;
	for (s32 flags : {0, s32(scene::EMWF_STL_BINARY)})
	{
		SCOPED_TRACE(flags ? "binary" : "text");
		ASSERT_TRUE(writeMeshFile(writer, mesh, folder / "w.stl", flags));
		SLoaded loaded;
		loadBytes(readWholeFile(folder / "w.stl"), loaded);
		ASSERT_NE(loaded.Mesh, nullptr);
		ASSERT_EQ(loaded.buffer(0)->getVertexCount(), 12u);
		const std::vector<core::vector3df> corners = tetrahedronCorners(3.f);
		for (u32 i = 0; i < 12; ++i)
			EXPECT_EQ(loaded.buffer(0)->Vertices[i].Pos, corners[TetrahedronIndices[i]]) << i;
		// The written normal of the first face (0, 2, 1) points away from the solid, to -Z.
		EXPECT_NEAR(loaded.buffer(0)->Vertices[0].Normal.Z, -1.f, 1e-5);
	}
	mesh->drop();
	writer->drop();
}

TEST(STLLoader, OnlyNamesHoldingDotStlInLowerCase)
{
	scene::CSTLMeshFileLoader loader;
	// The match is not tied to the end of the name, so the .gz name passes too.
	EXPECT_TRUE(loader.isALoadableFileExtension("a.stl"));
	EXPECT_TRUE(loader.isALoadableFileExtension("a.stl.gz"));
	EXPECT_FALSE(loader.isALoadableFileExtension("A.STL"));
	EXPECT_FALSE(loader.isALoadableFileExtension("a.obj"));
}
} // namespace
} // namespace test
} // namespace zaz
