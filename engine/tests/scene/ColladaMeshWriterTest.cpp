// The COLLADA writer: its output, converted to UTF-8 by iconv, passes xmllint and holds the mesh's
// geometry as python3's xml.etree reads it; component ranges of mixed buffers; write failures.
#include "../io/FileTestSupport.h"
#include "../video/ImageTestSupport.h"
#include "CColladaMeshWriter.h"
#include "MeshWriterSupport.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace zaz
{
namespace test
{
namespace
{
//! One line per fact: "array <id> <count> <numbers...>", "accessor <source> <count> <stride> <params>",
//! "triangles <material> <count> <inputs> <p numbers...>", "material <id> <effect url>",
//! "blinn <effect> <entry> <text>", and "xmllint ok" when xmllint accepts the UTF-8 copy.
std::map<std::string, std::vector<std::string>> pythonSummary(const ScratchFolder& folder, const std::string& name)
{
	const std::string script =
	    "import subprocess, sys, xml.etree.ElementTree as ET\n"
	    "utf8 = subprocess.run(['iconv', '-f', 'UTF-32LE', '-t', 'UTF-8', sys.argv[1]], check=True,\n"
	    "                      capture_output=True).stdout\n"
	    "open('utf8.dae', 'wb').write(utf8)\n"
	    "if subprocess.run(['xmllint', '--noout', 'utf8.dae']).returncode == 0: print('xmllint ok')\n"
	    "ns = {'c': 'http://www.collada.org/2005/11/COLLADASchema'}\n"
	    "root = ET.fromstring(utf8.decode('utf-8-sig'))\n"
	    "print('root', root.get('version'))\n"
	    "for m in root.findall('c:library_materials/c:material', ns):\n"
	    "    print('material', m.get('id'), m.find('c:instance_effect', ns).get('url'))\n"
	    "for e in root.findall('c:library_effects/c:effect', ns):\n"
	    "    for entry in e.find('c:profile_COMMON/c:technique/c:blinn', ns):\n"
	    "        print('blinn', e.get('id'), entry.tag.split('}')[1], ' '.join(entry[0].text.split()))\n"
	    "for s in root.iter('{%s}source' % ns['c']):\n"
	    "    a = s.find('c:float_array', ns)\n"
	    "    print('array', a.get('id'), a.get('count'), ' '.join((a.text or '').split()))\n"
	    "    acc = s.find('c:technique_common/c:accessor', ns)\n"
	    "    print('accessor', acc.get('source'), acc.get('count'), acc.get('stride'),\n"
	    "          ','.join(p.get('name') + ':' + str(p.get('flow')) for p in acc))\n"
	    "for t in root.iter('{%s}triangles' % ns['c']):\n"
	    "    inputs = ','.join(i.get('semantic') + i.get('idx') for i in t.findall('c:input', ns))\n"
	    "    print('triangles', t.get('material'), t.get('count'), inputs, ' '.join((t.find('c:p', ns).text or '').split()))\n";
	writeWholeFile(folder / "summary.py", script);
	std::istringstream lines(runAndCapture("cd '" + folder.Path + "' && python3 summary.py '" + (folder / name) + "'"));
	std::map<std::string, std::vector<std::string>> facts;
	for (std::string line; std::getline(lines, line);)
	{
		const size_t space = line.find(' ');
		facts[line.substr(0, space)].push_back(space == std::string::npos ? "" : line.substr(space + 1));
	}
	return facts;
}

using Facts = std::vector<std::string>;

class ColladaWriter : public ::testing::Test
{
protected:
	SceneFixture Scene;
	scene::IMeshWriter* Writer = Scene.Smgr->createMeshWriter(scene::EMWT_COLLADA);
	ScratchFolder Folder;
	~ColladaWriter() override { Writer->drop(); }
};

//! A two-coordinate buffer of n vertices (vertex i at (i, 2i, 3i), second coordinates (i, -i)) with one
//! triangle 0, 2, 1.
scene::IMeshBuffer* makeTwoCoordinateBuffer(u32 n)
{
	auto* b = new scene::CMeshBuffer<video::S3DVertex2TCoords>();
	for (u32 i = 0; i < n; ++i)
	{
		video::S3DVertex2TCoords v(video::S3DVertex(core::vector3df(f32(i), f32(2 * i), f32(3 * i)),
		                                            core::vector3df(0, 1, 0), video::SColor(0xFFFFFFFF),
		                                            core::vector2d<f32>(0.5f, 0.25f)));
		v.TCoords2.set(f32(i), -f32(i));
		b->Vertices.push_back(v);
	}
	for (u16 i : {0, 2, 1})
		b->Indices.push_back(i);
	return b;
}

TEST_F(ColladaWriter, IconvAndXmllintAcceptTheDocumentThatHoldsTheMeshesGeometry)
{
	// Buffers: two coordinate sets (4 vertices), a wide-index tetrahedron, two coordinate sets (2 vertices).
	scene::SMesh* mesh = makeMesh({makeTwoCoordinateBuffer(4), makeWideTetrahedron(5.f), makeTwoCoordinateBuffer(3)});
	mesh->getMeshBuffer(1u)->getMaterial().setDiffuseColor(video::SColor(255, 255, 0, 51));
	EXPECT_EQ(Writer->getType(), scene::EMWT_COLLADA);
	ASSERT_TRUE(writeMeshFile(Writer, mesh, Folder / "mesh.dae"));
	auto facts = pythonSummary(Folder, "mesh.dae");

	EXPECT_EQ(facts["xmllint"], Facts{"ok"});
	EXPECT_EQ(facts["root"], Facts{"1.4.1"});
	EXPECT_EQ(facts["material"], (Facts{"mat0 #mat0-fx", "mat1 #mat1-fx", "mat2 #mat2-fx"}));
	// The second buffer's diffuse colour in COLLADA's four numbers from 0 to 1.
	const Facts& blinn = facts["blinn"];
	EXPECT_NE(std::find(blinn.begin(), blinn.end(), "mat1-fx diffuse 1.000000 0.000000 0.200000 1.000000"),
	          blinn.end());
	EXPECT_EQ(std::count_if(blinn.begin(), blinn.end(), [](const std::string& b) { return b.find("shininess") != std::string::npos; }), 3);

	ASSERT_EQ(facts["array"].size(), 4u);
	// 11 positions: buffer 0's four, the tetrahedron's four, buffer 2's three.
	std::string positions = "mesh-Pos-array 33 0.000000 0.000000 0.000000 1.000000 2.000000 3.000000 "
	                        "2.000000 4.000000 6.000000 3.000000 6.000000 9.000000 "
	                        "5.000000 0.000000 0.000000 7.000000 0.000000 0.000000 5.000000 3.000000 0.000000 "
	                        "5.000000 0.000000 1.000000 "
	                        "0.000000 0.000000 0.000000 1.000000 2.000000 3.000000 2.000000 4.000000 6.000000";
	EXPECT_EQ(facts["array"][0], positions);
	EXPECT_EQ(facts["array"][1].substr(0, 24), "mesh-TexCoord0-array 22 ");
	EXPECT_EQ(facts["array"][2].substr(0, 21), "mesh-Normal-array 33 ");
	// Only the two-coordinate buffers hold second coordinates: 4 + 3 pairs.
	EXPECT_EQ(facts["array"][3], "mesh-TexCoord1-array 14 0.000000 -0.000000 1.000000 -1.000000 2.000000 -2.000000 "
	                             "3.000000 -3.000000 0.000000 -0.000000 1.000000 -1.000000 2.000000 -2.000000");
	EXPECT_EQ(facts["accessor"], (Facts{"#mesh-Pos-array 11 3 X:None,Y:None,Z:None",
	                                    "#mesh-TexCoord0-array 11 2 U:OUT,V:OUT",
	                                    "#mesh-Normal-array 11 3 X:OUT,Y:OUT,Z:OUT",
	                                    "#mesh-TexCoord1-array 7 2 U:OUT,V:OUT"}));
	// Corners name each buffer's entries: positions, coordinates and normals from 0, 4 and 8; second
	// coordinates from 0 and 4 in the two-coordinate buffers only.
	EXPECT_EQ(facts["triangles"], (Facts{"#mat0 1 VERTEX0,TEXCOORD1,NORMAL2,TEXCOORD3 0 0 0 0 2 2 2 2 1 1 1 1",
	                                     "#mat1 4 VERTEX0,TEXCOORD1,NORMAL2 4 4 4 6 6 6 5 5 5 4 4 4 5 5 5 7 7 7 "
	                                     "4 4 4 7 7 7 6 6 6 5 5 5 6 6 6 7 7 7",
	                                     "#mat2 1 VERTEX0,TEXCOORD1,NORMAL2,TEXCOORD3 8 8 8 4 10 10 10 6 9 9 9 5"}));
	mesh->drop();
}

TEST_F(ColladaWriter, MeshesWithoutBuffersOrSecondCoordinatesAndQuantisedBuffers)
{
	scene::SMesh* empty = makeMesh({});
	ASSERT_TRUE(writeMeshFile(Writer, empty, Folder / "empty.dae"));
	auto facts = pythonSummary(Folder, "empty.dae");
	EXPECT_EQ(facts["xmllint"], Facts{"ok"});
	EXPECT_EQ(facts["array"], (Facts{"mesh-Pos-array 0 ", "mesh-TexCoord0-array 0 ", "mesh-Normal-array 0 "}));
	EXPECT_TRUE(facts["triangles"].empty());
	EXPECT_TRUE(facts["material"].empty());
	empty->drop();

	// A buffer of component arrays contributes its decoded values; with no second set it has none there.
	scene::SMesh* quantised = makeMesh({new CQuantisedBuffer()});
	ASSERT_TRUE(writeMeshFile(Writer, quantised, Folder / "q.dae"));
	facts = pythonSummary(Folder, "q.dae");
	ASSERT_EQ(facts["array"].size(), 3u);
	EXPECT_EQ(facts["array"][0], "mesh-Pos-array 9 1.000000 2.000000 3.000000 3.000000 2.000000 3.000000 "
	                             "1.000000 5.000000 3.000000");
	EXPECT_EQ(facts["array"][1], "mesh-TexCoord0-array 6 0.000000 0.000000 1.000000 0.000000 0.000000 1.000000");
	EXPECT_EQ(facts["array"][2], "mesh-Normal-array 9 0.000000 0.000000 1.000000 0.000000 0.000000 1.000000 "
	                             "0.000000 0.000000 1.000000");
	EXPECT_EQ(facts["triangles"], Facts{"#mat0 1 VERTEX0,TEXCOORD1,NORMAL2 0 0 0 1 1 1 2 2 2"});
	quantised->drop();
}

TEST_F(ColladaWriter, AFullDiskANullFileAndANullMeshAreFailures)
{
	scene::SMesh* mesh = makeMesh({makeTetrahedron()});
	io::IWriteFile* full = io::createWriteFile("/dev/full", false);
	ASSERT_NE(full, nullptr);
	EXPECT_FALSE(Writer->writeMesh(full, mesh));
	EXPECT_FALSE(Writer->writeMesh(full, nullptr));
	full->drop();
	EXPECT_FALSE(Writer->writeMesh(nullptr, mesh));
	mesh->drop();
}
} // namespace
} // namespace test
} // namespace zaz
