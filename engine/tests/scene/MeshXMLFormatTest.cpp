// The mesh XML format: a write-and-load round trip of all three vertex layouts with textures made by
// ImageMagick, the file's own frame as python3 reads it, the loader's number and colour reading,
// documents of damaged and unusual shape written by python3, and mutated documents.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "../video/ImageTestSupport.h"
#include "CZirAruvFileLoader.h"
#include "MeshWriterSupport.h"
#include "ModelFileSupport.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace zaz
{
namespace test
{
namespace
{
// Checks the mesh XML writer and loader against each other and against outside tools. The round
// trips build a mesh in memory, write it to the scratch folder, load it through the scene manager
// and compare buffers, materials and boxes. The other loader tests compose a document from small
// string helpers and pass it to the loader directly, where summary flattens the result into one
// comparable line. Meshes from the fixture's load belong to the test and are dropped; those from
// the scene manager's getMesh are not.
video::S3DVertex vertex(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, u32 argb, f32 u, f32 v)
{
	return video::S3DVertex(core::vector3df(x, y, z), core::vector3df(nx, ny, nz), video::SColor(argb),
	                        core::vector2d<f32>(u, v));
}

//! Three buffers, one of each layout, with values that six decimals hold exactly, distinct materials
//! and two textures.
scene::SMesh* makeThreeLayoutMesh(video::IVideoDriver* driver, const ScratchFolder& folder)
{
	// Both textures are fetched by path while the mesh is built, so red.png and blue.png must
	// already be in the folder when this is called.
	auto* standard = new scene::CMeshBuffer<video::S3DVertex>();
	standard->Vertices.push_back(vertex(1, 2, 3, 0, 0, 1, 0xFF804000, 0.25f, 0.5f));
	standard->Vertices.push_back(vertex(-4.5f, 0, 0.125f, 1, 0, 0, 0x7F00FF10, 1, 0));
	// Alpha 0 and a single low blue bit: the colour only survives if all eight hexadecimal digits,
	// leading zeros included, make the trip.
	standard->Vertices.push_back(vertex(0, -6, 2, 0, 1, 0, 0x00000001, 0, 1.75f));
	// The second triangle is the first with its winding turned round. The file stores triangles in
	// reversed order, so a reversal that is not undone shows up as changed indices.
	for (u16 i : {0, 1, 2, 2, 1, 0})
		standard->Indices.push_back(i);
	standard->Material.setDiffuseColor(video::SColor(255, 10, 20, 30));
	standard->Material.setTexture(0, driver->getTexture((folder / "red.png").c_str()));
	standard->Material.setFlag(video::EMF_LIGHTING, false);

	auto* two = new scene::CMeshBuffer<video::S3DVertex2TCoords>();
	for (u32 i = 0; i < 4; ++i)
	{
		// i is unsigned, so it is cast before the minus sign; negating it first would wrap. For i
		// = 3 the position is (3, 9, -3). The colours run from 0xFF0000FF to 0xFF000102, carrying
		// from blue into green at i = 1.
		video::S3DVertex2TCoords v(vertex(f32(i), f32(i * i), -f32(i), 0, 0, -1, 0xFF0000FF + i, 0.5f, 0.25f * i));
		// i converts to float in the subtraction, so the last vertex gets (-0.5, 3) rather than a
		// wrapped value.
		v.TCoords2.set(2.5f - i, f32(i));
		two->Vertices.push_back(v);
	}
	for (u16 i : {0, 1, 2, 0, 2, 3})
		two->Indices.push_back(i);
	// Only the second layer is set, with the first left empty, so a texture that slips to another
	// layer is noticed.
	two->Material.setTexture(1, driver->getTexture((folder / "blue.png").c_str()));
	two->Material.setFlag(video::EMF_FOG_ENABLE, true);

	auto* tangents = new scene::CMeshBuffer<video::S3DVertexTangents>();
	for (u32 i = 0; i < 3; ++i)
	{
		video::S3DVertexTangents v(vertex(10, f32(i), 0.5f, 0, 1, 0, 0xFFFFFFFF, f32(i), 0));
		v.Tangent.set(1, 0, f32(i));
		// X is non-zero in the binormals of the later vertices and has the opposite sign to their
		// other components, so a sign lost or turned on the way through the mirrored file would
		// show.
		v.Binormal.set(-f32(i), 0, 1);
		tangents->Vertices.push_back(v);
	}
	for (u16 i : {2, 1, 0})
		tangents->Indices.push_back(i);
	tangents->Material.setShininess(12.5f);
	tangents->Material.setFlag(video::EMF_BACK_FACE_CULLING, false);

	// Pushing straight into Vertices does not touch a buffer's box, and the round trip compares
	// the boxes, so each is computed here. The list type is spelled out because three different
	// pointer types give the compiler no common element type to deduce.
	for (scene::IMeshBuffer* b : std::initializer_list<scene::IMeshBuffer*>{standard, two, tangents})
		b->recalculateBoundingBox();
	return makeMesh({standard, two, tangents});
}

// Compares every vertex member by member. T must be the struct of the written buffer's layout: the
// check below only proves that both buffers agree with each other, and the casts trust T. A failed
// ASSERT leaves this helper alone, so the calling test carries on.
template <class T>
void expectSameVertices(const scene::IMeshBuffer* loaded, const scene::IMeshBuffer* written)
{
	ASSERT_EQ(loaded->getVertexType(), written->getVertexType());
	ASSERT_EQ(loaded->getVertexCount(), written->getVertexCount());
	const T* a = static_cast<const T*>(loaded->getVertices());
	const T* b = static_cast<const T*>(written->getVertices());
	for (u32 i = 0; i < loaded->getVertexCount(); ++i)
	{
		EXPECT_EQ(a[i].Pos, b[i].Pos) << i;
		EXPECT_EQ(a[i].Normal, b[i].Normal) << i;
		EXPECT_EQ(a[i].Color.toA8R8G8B8(), b[i].Color.toA8R8G8B8()) << i;
		EXPECT_EQ(a[i].TCoords, b[i].TCoords) << i;
		// if constexpr drops the branch for the other layouts; an ordinary if would not compile
		// for S3DVertex, which has no TCoords2.
		if constexpr (std::is_same_v<T, video::S3DVertex2TCoords>)
		{
			EXPECT_EQ(a[i].TCoords2, b[i].TCoords2) << i;
		}
		if constexpr (std::is_same_v<T, video::S3DVertexTangents>)
		{
			EXPECT_EQ(a[i].Tangent, b[i].Tangent) << i;
			EXPECT_EQ(a[i].Binormal, b[i].Binormal) << i;
		}
	}
}

// GoogleTest makes a new fixture object for each test, so every test starts with its own scene and
// folder and may reuse file names such as doc.xml.
class MeshXML : public ::testing::Test
{
protected:
	// Members are constructed in the order they are declared. Loader takes pointers out of Scene,
	// so Scene has to stay above it; the reverse order of destruction also ends Loader first.
	SceneFixture Scene;
	ScratchFolder Folder;
	scene::CZirAruvFileLoader Loader{Scene.Smgr, Scene.FileSystem};

	//! What the loader makes of a document (owned by the caller), or null.
	scene::IAnimatedMesh* load(const std::string& document)
	{
		// Each call overwrites the same doc.xml, so the documents are loaded one after another.
		// Calling Loader directly leaves the scene manager out and gives the caller a reference to
		// drop.
		writeWholeFile(Folder / "doc.xml", document);
		io::IReadFile* file = Scene.FileSystem->createAndOpenFile((Folder / "doc.xml").c_str());
		scene::IAnimatedMesh* mesh = Loader.createMesh(file);
		file->drop();
		return mesh;
	}
};

TEST_F(MeshXML, AWrittenMeshOfEveryLayoutLoadsBackThroughTheSceneManagerAsItWas)
{
	// The images come before the mesh because makeThreeLayoutMesh asks the driver for them by
	// path. Their sizes differ, 4x2 and 2x8, so the size checks at the end can tell one from the
	// other.
	ASSERT_TRUE(runCommand(MagickConvert + " -size 4x2 xc:red '" + (Folder / "red.png") + "'"));
	ASSERT_TRUE(runCommand(MagickConvert + " -size 2x8 xc:blue '" + (Folder / "blue.png") + "'"));
	scene::SMesh* mesh = makeThreeLayoutMesh(Scene.Driver, Folder);
	scene::IMeshWriter* writer = Scene.Smgr->createMeshWriter(scene::EMWT_ZAZ_MESH);
	ASSERT_NE(writer, nullptr);
	EXPECT_EQ(writer->getType(), scene::EMWT_ZAZ_MESH);
	ASSERT_TRUE(writeMeshFile(writer, mesh, Folder / "boat.xml"));
	writer->drop();

	scene::IAnimatedMesh* loaded = Scene.Smgr->getMesh((Folder / "boat.xml").c_str());
	ASSERT_NE(loaded, nullptr);
	ASSERT_EQ(loaded->getMeshBufferCount(), 3u);
	expectSameVertices<video::S3DVertex>(loaded->getMeshBuffer(0u), mesh->getMeshBuffer(0u));
	expectSameVertices<video::S3DVertex2TCoords>(loaded->getMeshBuffer(1u), mesh->getMeshBuffer(1u));
	expectSameVertices<video::S3DVertexTangents>(loaded->getMeshBuffer(2u), mesh->getMeshBuffer(2u));
	for (u32 b = 0; b < 3; ++b)
	{
		SCOPED_TRACE(b);
		EXPECT_EQ(indicesOf(*loaded->getMeshBuffer(b)), indicesOf(*mesh->getMeshBuffer(b)));
		EXPECT_EQ(loaded->getMeshBuffer(b)->getBoundingBox(), mesh->getMeshBuffer(b)->getBoundingBox());
		const video::SMaterial& a = loaded->getMeshBuffer(b)->getMaterial();
		const video::SMaterial& w = mesh->getMeshBuffer(b)->getMaterial();
		EXPECT_EQ(a.getFlag(video::EMF_FOG_ENABLE), w.getFlag(video::EMF_FOG_ENABLE));
		EXPECT_EQ(a.DiffuseColor.toA8R8G8B8(), w.DiffuseColor.toA8R8G8B8());
		EXPECT_EQ(a.Shininess, w.Shininess);
		EXPECT_EQ(a.getFlag(video::EMF_LIGHTING), w.getFlag(video::EMF_LIGHTING));
		EXPECT_EQ(a.getFlag(video::EMF_BACK_FACE_CULLING), w.getFlag(video::EMF_BACK_FACE_CULLING));
		// Textures are compared as pointers: the name stored in the file has to lead the driver
		// back to the very object the mesh was built with. Layers without a texture compare as
		// null with null.
		for (u32 layer = 0; layer < 2; ++layer)
			EXPECT_EQ(a.getTexture(layer), w.getTexture(layer)) << "layer " << layer;
	}
	// The loop above would also pass if both sides had failed to get the image, so the texture is
	// shown to exist before its size is read.
	ASSERT_NE(loaded->getMeshBuffer(0u)->getMaterial().getTexture(0), nullptr);
	EXPECT_EQ(loaded->getMeshBuffer(0u)->getMaterial().getTexture(0)->getSize(), core::dimension2d<s32>(4, 2));
	EXPECT_EQ(loaded->getMeshBuffer(1u)->getMaterial().getTexture(1)->getSize(), core::dimension2d<s32>(2, 8));
	EXPECT_EQ(loaded->getBoundingBox(), mesh->getBoundingBox());
	mesh->drop();
}

// A writer type arrives as a stored number as often as by its name: each number makes its own writer, and
// the mesh XML one writes a file that loads back.
TEST_F(MeshXML, EachWriterTypeNumberMakesItsWriter)
{
	// The numbers are written out instead of the enumerators, so a change to an enumerator's value
	// breaks this test and not just files or settings that stored the old number. The last row is
	// a type for which no writer is made.
	const struct
	{
		u32 number;
		bool made;
	} cases[] = {{1836216937u, true}, {1819045731u, true}, {7107699u, true}, {6972015u, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.number);
		scene::IMeshWriter* writer = Scene.Smgr->createMeshWriter(scene::EMESH_WRITER_TYPE(c.number));
		ASSERT_EQ(writer != nullptr, c.made);
		if (!writer)
			continue;
		// The writer must report the number it was made from, which shows that each number leads
		// to its own writer and not merely to some writer.
		EXPECT_EQ(u32(writer->getType()), c.number);
		writer->drop();
	}

	scene::SMesh* mesh = makeMesh({makeTetrahedron()});
	scene::IMeshWriter* writer = Scene.Smgr->createMeshWriter(scene::EMESH_WRITER_TYPE(1836216937u));
	ASSERT_NE(writer, nullptr);
	ASSERT_TRUE(writeMeshFile(writer, mesh, Folder / "numbered.xml"));
	writer->drop();
	scene::IAnimatedMesh* loaded = Scene.Smgr->getMesh((Folder / "numbered.xml").c_str());
	ASSERT_NE(loaded, nullptr);
	ASSERT_EQ(loaded->getMeshBufferCount(), 1u);
	expectSameVertices<video::S3DVertex>(loaded->getMeshBuffer(0u), mesh->getMeshBuffer(0u));
	mesh->drop();
}

TEST_F(MeshXML, AComponentArrayBufferIsWrittenWithItsDecodedVerticesAndLoadsBack)
{
	scene::SMesh* mesh = makeMesh({new CQuantisedBuffer()});
	scene::IMeshWriter* writer = Scene.Smgr->createMeshWriter(scene::EMWT_ZAZ_MESH);
	ASSERT_TRUE(writeMeshFile(writer, mesh, Folder / "quantised.xml"));
	writer->drop();

	scene::IAnimatedMesh* loaded = Scene.Smgr->getMesh((Folder / "quantised.xml").c_str());
	ASSERT_NE(loaded, nullptr);
	ASSERT_EQ(loaded->getMeshBufferCount(), 1u) << "the buffer's geometry is in the file";
	const scene::IMeshBuffer* buffer = loaded->getMeshBuffer(0u);
	// The component arrays do not come back as such: their decoded vertices are stored in the
	// standard layout, so the cast to S3DVertex further down depends on this check.
	ASSERT_EQ(buffer->getVertexType(), video::EVT_STANDARD);
	ASSERT_EQ(buffer->getVertexCount(), 3u);
	// Element x 0.005 + (1, 2, 3): the records (0, 0, 0), (400, 0, 0) and (0, 600, 0).
	const core::vector3df positions[] = {{1, 2, 3}, {3, 2, 3}, {1, 5, 3}};
	const video::SColor colours[] = {video::SColor(0xFF0000FF), video::SColor(0xFF00FF00), video::SColor(0xFFFF0000)};
	for (u32 i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		// 0.005 has no exact float form and the value also passes through decimal text, so 400 x
		// 0.005 + 1 is compared with 3 within a tolerance.
		EXPECT_TRUE(buffer->getPosition(i).equals(positions[i], 1e-5f));
		EXPECT_EQ(static_cast<const video::S3DVertex*>(buffer->getVertices())[i].Color, colours[i]);
	}
	EXPECT_EQ(indicesOf(*buffer), (std::vector<u16>{0, 1, 2}));
	mesh->drop();
}

TEST_F(MeshXML, TheFileHoldsTheMeshMirroredWithReversedTrianglesAndPassesXmllint)
{
	scene::SMesh* mesh = makeMesh({makeTetrahedron()});
	scene::IMeshWriter* writer = Scene.Smgr->createMeshWriter(scene::EMWT_ZAZ_MESH);
	ASSERT_TRUE(writeMeshFile(writer, mesh, Folder / "t.xml"));
	writer->drop();
	// The file is UTF-32LE, so the script turns it into UTF-8 for xmllint and ElementTree, and
	// utf-8-sig drops a leading byte order mark. ElementTree writes tags as {namespace}name, hence
	// the prefix cut from the root. An XML parser hands carriage returns over as \n, which is why
	// the vertex text splits on that. Column 6 is the colour, after three position and three
	// normal numbers.
	const std::string script =
	    "import subprocess, xml.etree.ElementTree as ET\n"
	    "utf8 = subprocess.run(['iconv', '-f', 'UTF-32LE', '-t', 'UTF-8', 't.xml'], check=True,\n"
	    "                      capture_output=True).stdout\n"
	    "open('u.xml', 'wb').write(utf8)\n"
	    "print('xmllint', subprocess.run(['xmllint', '--noout', 'u.xml']).returncode)\n"
	    "root = ET.fromstring(utf8.decode('utf-8-sig'))\n"
	    "ns = '{' + root.tag[1:root.tag.index('}')] + '}'\n"
	    "b = root.find(ns + 'buffer')\n"
	    "v = b.find(ns + 'vertices')\n"
	    "print('vertices', v.get('type'), v.get('vertexCount'))\n"
	    "for line in v.text.split('\\n'):\n"
	    "    if line.split(): print('v', *line.split()[:3], line.split()[6])\n"
	    "print('indices', *b.find(ns + 'indices').text.split())\n"
	    "print('box', b.find(ns + 'boundingBox').get('minEdge'), b.find(ns + 'boundingBox').get('maxEdge'))\n";
	writeWholeFile(Folder / "read.py", script);
	// The script opens its files by bare name, so it runs inside the folder. In the expected text,
	// -0.000000 is a zero X after negation. Mirroring also swaps the box's X limits: 0 to 2
	// becomes -2 to -0. Vertex 1 has the colour (255, 60, 20, 160), which is ff3c14a0.
	const std::string facts = runAndCapture("cd '" + Folder.Path + "' && tr '\\r' '\\n' < t.xml > /dev/null && python3 read.py");
	// The engine's (x, y, z) is the file's (-x, y, z); its triangle (a, b, c) the file's (a, c, b).
	EXPECT_EQ(facts, "xmllint 0\n"
	                 "vertices standard 4\n"
	                 "v -0.000000 0.000000 0.000000 ff0014c8\n"
	                 "v -2.000000 0.000000 0.000000 ff3c14a0\n"
	                 "v -0.000000 3.000000 0.000000 ff781478\n"
	                 "v -0.000000 0.000000 1.000000 ffb41450\n"
	                 "indices 0 1 2 0 3 1 0 2 3 1 3 2\n"
	                 "box -2.000000 0.000000 0.000000 -0.000000 3.000000 1.000000\n");
	mesh->drop();
}

TEST_F(MeshXML, IndicesAreWrittenTwentyFiveToALine)
{
	// Nine triangles: 27 indices make a full line of 25 and a line of 2 that keeps its trailing space.
	auto* buffer = new scene::CMeshBuffer<video::S3DVertex>();
	for (f32 x : {0.f, 1.f, 2.f})
		buffer->Vertices.push_back(vertexAt(x, x * x, 0));
	for (u32 t = 0; t < 9; ++t)
		for (u16 i : {0, 1, 2})
			buffer->Indices.push_back(i);
	scene::SMesh* mesh = makeMesh({buffer});
	scene::IMeshWriter* writer = Scene.Smgr->createMeshWriter(scene::EMWT_ZAZ_MESH);
	ASSERT_TRUE(writeMeshFile(writer, mesh, Folder / "lines.xml"));
	writer->drop();
	mesh->drop();
	// Splitting at carriage returns and skipping the first piece drops the rest of the opening
	// tag. Only tabs are stripped from the kept lines, since stripping all blanks would remove the
	// trailing space being tested.
	const std::string script =
	    "text = open('lines.xml', 'rb').read().decode('utf-32-le').lstrip('\\ufeff')\n"
	    "body = text[text.index('indexCount'):text.index('</indices>')]\n"
	    "lines = [l.strip('\\t') for l in body.split('\\r')[1:] if l.strip()]\n"
	    "print([len(l.split()) for l in lines], [l.endswith(' ') for l in lines])\n";
	writeWholeFile(Folder / "lines.py", script);
	EXPECT_EQ(runAndCapture("cd '" + Folder.Path + "' && python3 lines.py"), "[25, 2] [False, True]\n");
}

TEST_F(MeshXML, TheWriterReportsAFullDiskANullFileAndIndicesTooWide)
{
	scene::IMeshWriter* writer = Scene.Smgr->createMeshWriter(scene::EMWT_ZAZ_MESH);
	scene::SMesh* mesh = makeMesh({makeTetrahedron()});
	// On Linux /dev/full opens normally and then refuses each write for lack of space, so the
	// failure has to be noticed from the writing and not from the opening.
	io::IWriteFile* full = io::createWriteFile("/dev/full", false);
	ASSERT_NE(full, nullptr);
	EXPECT_FALSE(writer->writeMesh(full, mesh));
	full->drop();
	EXPECT_FALSE(writer->writeMesh(nullptr, mesh));
	mesh->drop();

	// An index of 70000 would name vertex 4464 once read back as 16 bits.
	CWideIndexBuffer* wide = makeWideTetrahedron(0.f);
	// Vertices 0 to 3 are the tetrahedron's corners, and this fills up to number 70000. The wide
	// index therefore names a vertex that exists, and the refusal can only be about its width.
	for (u32 i = 4; i <= 70000; ++i)
		wide->Vertices.push_back(vertexAt(f32(i), 0, 0));
	// One triangle with one wide index is enough; the twelve indices before it all fit into 16
	// bits.
	wide->Wide.insert(wide->Wide.end(), {0, 1, 70000});
	scene::SMesh* wideMesh = makeMesh({wide});
	EXPECT_FALSE(writeMeshFile(writer, wideMesh, Folder / "wide.xml"));
	wideMesh->drop();
	writer->drop();
}

TEST_F(MeshXML, NumbersAreReadWithTheFormatsOwnSyntax)
{
	// An exponent counts only after a decimal point and only with a small e: 1.5e2 is 150, but 1e2
	// stops after the 1 and 2.5E3 after 2.5. A plus sign is not part of a number. 4294967296.5 has
	// a whole part of 2 to the power 32, one more than a u32 holds.
	struct Case
	{
		const char* text;
		f32 value;
		// How far the cursor moves. It can be 0, as for +3, so a caller that reads numbers in a
		// loop has to step past such text itself or it would never advance.
		u32 consumed;
	} cases[] = {{"1.5e2", 150.f, 5},  {"1e2", 1.f, 1},          {"+3", 0.f, 0},    {"-.5", -0.5f, 3},
	             {".25", 0.25f, 3},    {"7.", 7.f, 2},           {"-", -0.f, 1},    {"2.5E3", 2.5f, 3},
	             {"0.12345678901234567890", 0.12345679f, 22},    {"-1.000000e-3", -0.001f, 12},
	             {"4294967296.5", 4294967296.5f, 12}};
	for (const Case& c : cases)
	{
		const c8* cursor = c.text;
		EXPECT_FLOAT_EQ(scene::CZirAruvFileLoader::readFloat(&cursor), c.value) << c.text;
		EXPECT_EQ(u32(cursor - c.text), c.consumed) << c.text;
	}
}

//! "type count" and per vertex "x y z color" of each buffer, and its indices.
std::string summary(scene::IAnimatedMesh* mesh)
{
	// A failed load becomes text too, so the table of documents can expect it like any other
	// result.
	if (!mesh)
		return "null";
	std::ostringstream out;
	out << mesh->getMeshBufferCount() << " buffers";
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		out << " | " << buffer->getVertexType() << ":";
		for (u32 i = 0; i < buffer->getVertexCount(); ++i)
		{
			const video::S3DVertex& v = vertexOf(buffer, i);
			// std::hex stays in force on a stream until it is changed, so std::dec follows the
			// colour; otherwise the indices printed later would be hexadecimal.
			out << " (" << v.Pos.X << " " << v.Pos.Y << " " << v.Pos.Z << " " << std::hex << v.Color.toA8R8G8B8()
			    << std::dec << ")";
		}
		out << " /";
		for (u16 i : indicesOf(*buffer))
			out << " " << i;
	}
	return out.str();
}

const std::string Head = "<?xml version=\"1.0\"?>\n";
const std::string Record0 = "1 2 3 0 0 1 ff102030 0 0\n";
// The colour is in capitals here while the expected summaries show ff405060, so both cases of
// hexadecimal digits are covered.
const std::string Record1 = "4 5 6 0 0 1 FF405060 0 0\n";
const std::string Record2 = "7 8 9 0 0 1 ff708090 0 0\n";

std::string buffer(const std::string& inside) { return "<buffer>" + inside + "</buffer>"; }
// The count is passed as text and apart from the records, so a document can announce a number that
// its contents do not match.
std::string vertices(const std::string& type, const std::string& count, const std::string& records)
{
	return "<vertices type=\"" + type + "\" vertexCount=\"" + count + "\">\n" + records + "</vertices>";
}
std::string indices(const std::string& count, const std::string& list)
{
	return "<indices indexCount=\"" + count + "\">" + list + "</indices>";
}

TEST_F(MeshXML, DocumentsOfUnusualAndDamagedShape)
{
	const std::string three = vertices("standard", "3", Record0 + Record1 + Record2);
	// Examples of the rules in the table: with three vertices, 0 1 2 0 1 3 2 1 0 65535 1 loses the
	// triangle that names vertex 3 and the two left over at the end. An unreadable colour takes
	// that of the record before it, or white in the first record, and a colour that is too long
	// keeps its first eight digits. As 16-bit values, 65536, 65537 and -65534 become 0, 1 and 2.
	struct Case
	{
		const char* what;
		std::string document;
		std::string expected;
	} cases[] = {
	    {"a root other than mesh", "<scene><mesh>" + buffer(three + indices("3", "0 1 2")) + "</mesh></scene>", "null"},
	    {"an empty mesh", "<mesh/>", "0 buffers"},
	    {"a plain buffer", "<mesh>" + buffer(three + indices("3", "0 1 2")) + "</mesh>",
	     "1 buffers | 0: (1 2 3 ff102030) (4 5 6 ff405060) (7 8 9 ff708090) / 0 1 2"},
	    {"fewer records than announced, then a line break",
	     "<mesh>" + buffer(vertices("standard", "3", Record0 + Record1) + indices("3", "0 1 2")) + "</mesh>",
	     "1 buffers | 0: (1 2 3 ff102030) (4 5 6 ff405060) (0 0 0 ff405060) / 0 1 2"},
	    {"colours: too long, not hexadecimal, in the first record",
	     "<mesh>" + buffer(vertices("standard", "3", "1 1 1 0 0 0 zz 0 0\n2 2 2 0 0 0 ff00aa00bb 0 0\n3 3 3 0 0 0 g1 0 0") +
	                       indices("3", "0 1 2")) + "</mesh>",
	     "1 buffers | 0: (1 1 1 ffffffff) (2 2 2 ff00aa00) (3 3 3 ff00aa00) / 0 1 2"},
	    {"triangles naming missing vertices and a partial triangle are left out",
	     "<mesh>" + buffer(three + indices("11", "0 1 2 0 1 3 2 1 0 65535 1")) + "</mesh>",
	     "1 buffers | 0: (1 2 3 ff102030) (4 5 6 ff405060) (7 8 9 ff708090) / 0 1 2 2 1 0"},
	    {"a word among the indices reads as 0 and is passed over",
	     "<mesh>" + buffer(three + indices("2000000000", "0 x 1 2 -y 1 junk")) + "</mesh>",
	     "1 buffers | 0: (1 2 3 ff102030) (4 5 6 ff405060) (7 8 9 ff708090) / 0 0 1 2 0 1"},
	    {"indices wrap at 16 bits", "<mesh>" + buffer(three + indices("3", "65536 65537 -65534")) + "</mesh>",
	     "1 buffers | 0: (1 2 3 ff102030) (4 5 6 ff405060) (7 8 9 ff708090) / 0 1 2"},
	    {"a second vertices element is passed over",
	     "<mesh>" + buffer(three + vertices("2tcoords", "1", "9 9 9 0 0 0 ffffffff 0 0 0 0") + indices("3", "0 1 2")) +
	         "</mesh>",
	     "1 buffers | 0: (1 2 3 ff102030) (4 5 6 ff405060) (7 8 9 ff708090) / 0 1 2"},
	    {"an unknown layout and indices before vertices",
	     "<mesh>" + buffer(vertices("quads", "3", Record0)) + buffer(indices("3", "0 1 2") + three) + "</mesh>",
	     "1 buffers | 0: (1 2 3 ff102030) (4 5 6 ff405060) (7 8 9 ff708090) /"},
	    {"an absurd count reserves nothing the text does not fill (the line break gives a zero record)",
	     "<mesh>" + buffer(vertices("standard", "2000000000", Record0) + indices("2000000000", "0 1 0")) + "</mesh>",
	     "1 buffers | 0: (1 2 3 ff102030) (0 0 0 ff102030) / 0 1 0"},
	    {"a buffer inside a skipped element after its empty children",
	     "<mesh><group><boundingBox/><x></x>" + buffer(three) + "</group>" + buffer(three) + "</mesh>",
	     "1 buffers | 0: (1 2 3 ff102030) (4 5 6 ff405060) (7 8 9 ff708090) /"},
	};
	for (const Case& c : cases)
	{
		// A new capture for each document keeps a message from one case from being counted against
		// the next.
		LogCapture log;
		scene::IAnimatedMesh* mesh = load(Head + c.document);
		EXPECT_EQ(summary(mesh), c.expected) << c.what;
		EXPECT_TRUE(log.Lines.empty()) << c.what << ": the loader writes no message";
		if (mesh)
			mesh->drop();
	}
}

// A buffer of the most vertices a 16-bit index reaches is well over a megabyte of text, and is read whole:
// narrowed one character at a time, the text copied itself at each one and the load took minutes.
TEST_F(MeshXML, AVertexTextOfAMegabyteAndAHalfIsReadWhole)
{
	std::string records;
	// X is the vertex number, so the last vertex shows whether any record was lost or read twice.
	// Floats hold whole numbers of this size exactly, which lets the check below use plain
	// equality.
	for (int i = 0; i < 65535; ++i)
		records += std::to_string(i) + " 2 3 0 0 1 ff102030 0 0\n";
	// Guards the test itself: if the records were shortened, the text might no longer be long
	// enough to show the slow path.
	ASSERT_GT(records.size(), 1500000u);
	scene::IAnimatedMesh* mesh = load(Head + "<mesh>" + buffer(vertices("standard", "65535", records)) + "</mesh>");
	ASSERT_NE(mesh, nullptr);
	const scene::IMeshBuffer* loaded = mesh->getMeshBuffer(0u);
	ASSERT_EQ(loaded->getVertexCount(), 65535u);
	EXPECT_EQ(vertexOf(loaded, 65534).Pos, core::vector3df(65534.f, 2.f, 3.f));
	mesh->drop();
}

TEST_F(MeshXML, AMaterialCountsOnlyBeforeTheVertices)
{
	const std::string material = "<material><color name=\"Diffuse\" value=\"ff102030\" /></material>";
	const std::string three = vertices("standard", "3", Record0 + Record1 + Record2);
	for (bool before : {true, false})
	{
		scene::IAnimatedMesh* mesh =
		    load(Head + "<mesh>" + buffer(before ? material + three : three + material) + "</mesh>");
		ASSERT_NE(mesh, nullptr);
		const video::SColor diffuse = mesh->getMeshBuffer(0u)->getMaterial().DiffuseColor;
		// When the material follows the vertices, the buffer must keep the colour of a newly made
		// SMaterial, so the expected value is taken from one instead of being written as a number.
		EXPECT_EQ(diffuse.toA8R8G8B8(), before ? 0xff102030u : video::SMaterial().DiffuseColor.toA8R8G8B8());
		mesh->drop();
	}
}

TEST_F(MeshXML, NamesTheLoaderAcceptsAndTheSceneManagerLowerCases)
{
	// The loader looks for its extension anywhere in the name and minds the case: boat.xml.old
	// passes and Boat.XML does not.
	EXPECT_TRUE(Loader.isALoadableFileExtension("boat.xml.old"));
	EXPECT_TRUE(Loader.isALoadableFileExtension("a.ziraruv"));
	EXPECT_FALSE(Loader.isALoadableFileExtension("Boat.XML"));
	writeWholeFile(Folder / "Boat.XML", Head + "<mesh>" + buffer(vertices("standard", "1", Record0)) + "</mesh>");
	// The scene manager finds the loader by the lower-cased name, yet must open the file under its
	// own spelling, because on a case-sensitive file system boat.xml does not exist.
	EXPECT_NE(Scene.Smgr->getMesh((Folder / "Boat.XML").c_str()), nullptr);
}

TEST_F(MeshXML, MutatedDocumentsLoadOrFailCleanly)
{
	// The starting document is valid and reaches the material, both larger vertex layouts and the
	// index lists, so small edits land in many parts of the loader. The last buffer has a single
	// vertex, which makes 0 0 0 its only possible triangle.
	const std::string document =
	    Head + "<mesh xmlns=\"x\" version=\"1.0\"><boundingBox minEdge=\"0 0 0\" maxEdge=\"1 1 1\"/>" +
	    buffer("<material><enum name=\"Type\" value=\"solid\"/><color name=\"Diffuse\" value=\"ff102030\"/>"
	           "<float name=\"Shininess\" value=\"2.5\"/><bool name=\"Lighting\" value=\"false\"/></material>" +
	           vertices("2tcoords", "3", "1 2 3 0 0 1 ff102030 0 0 1 1\n4 5 6 0 0 1 ff405060 0 0 1 1\n"
	                                     "7 8 9 0 0 1 ff708090 0 0 1 1\n") +
	           indices("6", "0 1 2 2 1 0")) +
	    buffer(vertices("tangents", "1", "1 2 3 0 0 1 ff102030 0 0 1 0 0 0 1 0") + indices("3", "0 0 0")) + "</mesh>";
	// The fixed seed repeats the same documents on each run of a build, so a failure can be
	// reproduced.
	std::mt19937 random(20071);
	const char alphabet[] = "<>/=\" 0123456789-.e abcdefx\n\t&;";
	for (int round = 0; round < 3000; ++round)
	{
		std::string mutated = document;
		const int edits = 1 + int(random() % 6);
		// An erase at the start or a cut at position 0 can leave nothing, and the remainder by a
		// size of zero would be undefined, so editing stops there.
		for (int e = 0; e < edits && !mutated.empty(); ++e)
		{
			const size_t at = random() % mutated.size();
			switch (random() % 4)
			{
			case 0:
				// sizeof counts the closing zero of the literal; taking one off keeps it from
				// being picked.
				mutated[at] = alphabet[random() % (sizeof(alphabet) - 1)];
				break;
			case 1:
				mutated.erase(at, 1 + random() % 8);
				break;
			case 2:
				mutated.insert(at, std::string(1 + random() % 12, alphabet[random() % (sizeof(alphabet) - 1)]));
				break;
			default:
				mutated.resize(at);
				break;
			}
		}
		scene::IAnimatedMesh* mesh = load(mutated);
		// Null is a valid answer to a damaged document. Only a mesh that is returned has to keep
		// the rules below.
		if (!mesh)
			continue;
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		{
			const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
			// Whatever the damage, a loaded buffer holds whole triangles and no index reaches past
			// its vertices, so code that walks the triangles can use the indices unchecked. The
			// failing document is printed with the message.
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
