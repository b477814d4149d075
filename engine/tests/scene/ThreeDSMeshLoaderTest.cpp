// 3DS files written by python3 and exported by assimp, read by the 3DS loader: the Z-up axes and the
// corners of each face, materials and their groups, and damaged files that give null or a partial mesh.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "../video/ImageTestSupport.h"
#include "C3DSMeshFileLoader.h"
#include "IMeshBuffer.h"
#include "ModelFileSupport.h"
#include "SceneTestSupport.h"
#include "S3DVertex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace zaz
{
namespace test
{
namespace
{
// Chunks as the format lays them out: a 16-bit id, a 32-bit length that counts the header, the data.
const char* const ChunkWriter = "import struct, sys\n"
                                "def chunk(i, *parts):\n"
                                "    data = b''.join(parts)\n"
                                "    return struct.pack('<HI', i, 6 + len(data)) + data\n"
                                "def name(s): return s.encode() + b'\\0'\n"
                                "def u16s(*v): return struct.pack('<%dH' % len(v), *v)\n"
                                "def f32s(*v): return struct.pack('<%df' % len(v), *v)\n";

// One object of four vertices and two faces in the material "Red": diffuse (1, 0.5, 0) as floats,
// transparency 50 %. The first vertex has texture coordinates (0.25, 0.75).
const char* const TwoFaces =
    "verts = [(1, 2, 3), (4, 5, 6), (7, 8, 10), (0, 0, 0)]\n"
    "mat = chunk(0xAFFF, chunk(0xA000, name('Red')), chunk(0xA020, chunk(0x10, f32s(1, 0.5, 0))),\n"
    "            chunk(0xA050, chunk(0x30, u16s(50))))\n"
    "faces = chunk(0x4120, u16s(2, 0, 1, 2, 0, 0, 2, 3, 0), chunk(0x4130, name('Red'), u16s(2, 0, 1)))\n"
    "mesh = chunk(0x4100, chunk(0x4110, u16s(4), *[f32s(*v) for v in verts]), faces,\n"
    "             chunk(0x4140, u16s(4), f32s(0.25, 0.75, 0, 0, 0, 0, 0, 0)))\n"
    "open('two.3ds', 'wb').write(chunk(0x4D4D, chunk(0x0002, struct.pack('<I', 3)),\n"
    "                                  chunk(0x3D3D, mat, chunk(0x4000, name('Box'), mesh))))\n";

// The vertex positions of every vertex list of a 3DS file, printed one per line by python3.
const char* const VertexReader = "import struct, sys\n"
                                 "data = open(sys.argv[1], 'rb').read()\n"
                                 "def walk(at, end):\n"
                                 "    while at + 6 <= end:\n"
                                 "        i, n = struct.unpack_from('<HI', data, at)\n"
                                 "        body = at + 6\n"
                                 "        if i == 0x4000: body = data.index(b'\\0', body) + 1\n"
                                 "        if i in (0x4D4D, 0x3D3D, 0x4000, 0x4100): walk(body, at + n)\n"
                                 "        if i == 0x4110:\n"
                                 "            c, = struct.unpack_from('<H', data, body)\n"
                                 "            for k in range(c): print(*struct.unpack_from('<3f', data, body + 2 + 12 * k))\n"
                                 "        at += n\n"
                                 "walk(0, len(data))\n";

// Every test gets a fresh scratch folder, log and loader. The usual path is: make() has python3
// write a 3DS file into Folder, its bytes go to loadWith(), and the test checks the mesh and
// sometimes Log.Lines. A mesh that comes back non-null belongs to the test, which has to drop()
// it.
class ThreeDSFiles : public ::testing::Test
{
protected:
	// Runs the script behind the ChunkWriter helpers, so a script can use chunk(), name(), u16s()
	// and f32s() without defining them. The script has to write its output under the same name
	// that is passed here, relative to Folder.
	std::vector<uint8_t> make(const std::string& script, const std::string& name)
	{
		// EXPECT and not ASSERT, because gtest's fatal assertions can only stand in a function
		// that returns void.
		EXPECT_TRUE(runPython(Folder, std::string(ChunkWriter) + script));
		return bytesOf(readWholeFile(Folder / name));
	}
	// A second opinion on the bytes the tests write by hand: the answer comes from the command
	// alone, its output is thrown away.
	bool assimpAccepts(const std::string& name)
	{
		return runCommand("cd '" + Folder.Path + "' && assimp info " + name + " >/dev/null 2>&1");
	}

	// Declared before Loader, so it is capturing before the loader is built and is still there
	// when the loader is destroyed. Lines pile up over several loads in one test unless the test
	// clears them.
	LogCapture Log;
	ScratchFolder Folder;
	// Has neither scene manager nor file system, which is enough for geometry and material
	// records. The test that needs real textures builds a loader of its own from a SceneFixture.
	scene::C3DSMeshFileLoader Loader{nullptr, nullptr};
};

// assimp is optional on the machine: callers leave out the check or skip the test when it is
// absent.
bool haveAssimp() { return runCommand("command -v assimp >/dev/null 2>&1"); }

TEST_F(ThreeDSFiles, AWrittenFileLoadsWithItsAxesExchangedAndEachFaceOnItsOwnCorners)
{
	// The face list in TwoFaces is a count followed by four words per face, three corners and a
	// flag word: (0, 1, 2) and (0, 2, 3). Vertices 0 and 2 are therefore used by both faces.
	const std::vector<uint8_t> bytes = make(TwoFaces, "two.3ds");
	if (haveAssimp())
	{
		EXPECT_TRUE(assimpAccepts("two.3ds"));
	}
	scene::IAnimatedMesh* mesh = loadWith(Loader, bytes, "two.3ds");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshType(), scene::EAMT_3DS);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
	ASSERT_EQ(buffer->getVertexCount(), 6u) << "two faces sharing two vertices keep six corners";
	// Exchanging two axes mirrors the model, so the second and third corner of each face change
	// places to keep its front side: face 0 becomes 0, 2, 1 and face 1, whose corners start at 3,
	// becomes 3, 5, 4.
	const u16 expectedIndices[] = {0, 2, 1, 3, 5, 4};
	ASSERT_EQ(buffer->getIndexCount(), 6u);
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(buffer->getIndices()[i], expectedIndices[i]) << i;
	const auto* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
	// The file's (x, y, z) is (x, z, y) here.
	const core::vector3df positions[] = {{1, 3, 2}, {4, 6, 5}, {7, 10, 8}, {1, 3, 2}, {7, 10, 8}, {0, 0, 0}};
	// The corners follow the face list and not the vertex list: entries 3 to 5 are the file's
	// vertices 0, 2 and 3. The exchange of corners shows in the indices alone, the vertices stay
	// in file order.
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(v[i].Pos, positions[i]) << i;
	// (P1 - P0) x (P2 - P0) = (3, 3, 3) x (6, 7, 6) = (-3, 0, 3).
	const f32 h = 0.70710678f;
	// The length of (-3, 0, 3) is the square root of 18, about 4.243, and 3 / 4.243 gives the
	// 0.7071 of h. The cross product takes the corners in vertex order 0, 1, 2, not in the index
	// order 0, 2, 1.
	for (u32 i = 0; i < 3; ++i)
		EXPECT_TRUE(v[i].Normal.equals(core::vector3df(-h, 0, h))) << i;
	// The file's pair is (0.25, 0.75) and v becomes 1 - v, so both numbers come out as 0.25. The
	// next vertex has (0, 0) in the file and gives (0, 1).
	EXPECT_FLOAT_EQ(v[0].TCoords.X, 0.25f);
	EXPECT_FLOAT_EQ(v[0].TCoords.Y, 0.25f) << "v is flipped";
	EXPECT_EQ(v[1].TCoords, core::vector2df(0, 1));
	// Diffuse (1, 0.5, 0) and 50 % transparency: the vertices carry the colour with alpha 127.
	EXPECT_EQ(v[0].Color, video::SColor(127, 255, 127, 0));
	const video::SMaterial& material = buffer->getMaterial();
	// A transparency above zero selects this type; the "zero transparency" row of
	// MaterialRecordsReadEachEntry shows that 0 leaves the material solid.
	EXPECT_EQ(material.MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
	EXPECT_FLOAT_EQ(material.MaterialTypeParams[0], 0.5f);
	// The material's own diffuse colour stays opaque, the transparency goes into the vertex
	// colours. Green is 0.5 * 255 = 127.5, cut down to 127.
	EXPECT_EQ(material.DiffuseColor, video::SColor(255, 255, 127, 0));
	mesh->drop();
}

TEST_F(ThreeDSFiles, TheKeyframerIsReadThroughAndChangesNothing)
{
	// The keyframer of one object node, after the editor data: header, segment, then the node's own chunks.
	const std::string keyframer =
	    "kf = chunk(0xB000, chunk(0xB00A, u16s(5), name('MAXSCENE'), struct.pack('<I', 100)),\n"
	    "           chunk(0xB008, struct.pack('<2I', 0, 100)),\n"
	    "           chunk(0xB002, chunk(0xB030, u16s(0)), chunk(0xB010, name('Box'), u16s(0, 0, 65535)),\n"
	    "                 chunk(0xB013, f32s(0, 0, 0)), chunk(0xB020, u16s(0), struct.pack('<5I', 0, 0, 0, 0, 1),\n"
	    "                       struct.pack('<I', 0), u16s(0), f32s(1, 2, 3))))\n";
	const std::vector<u8> plain = make(TwoFaces, "two.3ds");
	// The slice [6:] takes the main chunk's header off two.3ds, and chunk() wraps the old contents
	// and the keyframer in a new one. The length in the header has to be counted again, or the
	// keyframer would lie outside the main chunk.
	const std::vector<u8> animated =
	    make(std::string(TwoFaces) + keyframer +
	             "open('kf.3ds', 'wb').write(chunk(0x4D4D, open('two.3ds', 'rb').read()[6:], kf))\n",
	         "kf.3ds");
	// Here the keyframer starts with its segment chunk and has no header chunk. The loader is
	// expected to report the keyframer and read nothing inside it.
	const std::vector<u8> headless = make(
	    std::string(TwoFaces) + "open('nh.3ds', 'wb').write(chunk(0x4D4D, open('two.3ds', 'rb').read()[6:],\n"
	                            "    chunk(0xB000, chunk(0xB008, struct.pack('<2I', 0, 100)))))\n",
	    "nh.3ds");
	// The mesh without a keyframer is the measure for both cases and is held until the loop is
	// done, while the same Loader reads the other files.
	scene::IAnimatedMesh* expected = loadWith(Loader, plain, "two.3ds");
	ASSERT_NE(expected, nullptr);
	const struct
	{
		const std::vector<u8>* bytes;
		// The messages are in file order and name the chunks as they are nested: 0xB000, 0xB00A,
		// 0xB008, 0xB002, then inside that one 0xB030, 0xB010, 0xB013 and 0xB020.
		std::vector<std::string> messages;
	} cases[] = {
	    {&animated,
	     {"Load frame chunk.", "Load keyframe header.", "Load keyframe segment.", "Load object tag.", "Load node ID.",
	      "Load keyframe node header.", "Load pivot point.", "Load track chunk."}},
	    {&headless, {"Load frame chunk."}},
	};
	for (const auto& c : cases)
	{
		// Without this the search below would stop at the "Load frame chunk." of the round before
		// and compare both rounds' lines.
		Log.Lines.clear();
		scene::IAnimatedMesh* mesh = loadWith(Loader, *c.bytes, "k.3ds");
		ASSERT_NE(mesh, nullptr);
		// The keyframer comes last in the file.
		const auto first = std::find(Log.Lines.begin(), Log.Lines.end(), "Load frame chunk.");
		// Compares everything from the first keyframer message to the end of the log, so an extra
		// message fails as well as a lacking one. If the first message is absent the range is
		// empty and the comparison fails too.
		EXPECT_EQ(std::vector<std::string>(first, Log.Lines.end()), c.messages);
		ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
		EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), expected->getMeshBuffer(0)->getVertexCount());
		EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), expected->getMeshBuffer(0)->getIndexCount());
		mesh->drop();
	}
	expected->drop();
}

TEST_F(ThreeDSFiles, MaterialRecordsReadEachEntry)
{
	// One row is one material chunk with a single entry. The other columns hold the values a
	// record has when nothing sets them: white, shininess 0, solid, no wire frame, Gouraud shading
	// on and no texture name.
	struct SCase
	{
		const char* what;
		const char* entries; // python: the material chunk's sub-chunks after the name
		video::SColor diffuse;
		f32 shininess;
		video::E_MATERIAL_TYPE type;
		bool wireframe;
		bool gouraud;
		const char* texture;
	};
	// Percentages come in two forms: chunk 0x30 holds a signed 16-bit number that is divided by
	// 100, so -20 gives -0.2, and chunk 0x31 holds a float that is taken as it is, so 0.75 stays
	// 0.75.
	const SCase cases[] = {
	    {"byte colour", "chunk(0xA020, chunk(0x11, bytes([10, 20, 30])))", {255, 10, 20, 30}, 0, video::EMT_SOLID,
	     false, true, ""},
	    {"percentage -20", "chunk(0xA040, chunk(0x30, struct.pack('<h', -20)))", {255, 255, 255, 255}, -0.2f,
	     video::EMT_SOLID, false, true, ""},
	    {"float percentage", "chunk(0xA040, chunk(0x31, f32s(0.75)))", {255, 255, 255, 255}, 0.75f, video::EMT_SOLID,
	     false, true, ""},
	    {"zero transparency", "chunk(0xA050, chunk(0x30, u16s(0)))", {255, 255, 255, 255}, 0, video::EMT_SOLID, false,
	     true, ""},
	    {"flat shading", "chunk(0xA100, u16s(1))", {255, 255, 255, 255}, 0, video::EMT_SOLID, false, false, ""},
	    {"shading 3 changes nothing", "chunk(0xA100, u16s(3))", {255, 255, 255, 255}, 0, video::EMT_SOLID, false, true,
	     ""},
	    {"wire frame", "chunk(0xA085)", {255, 255, 255, 255}, 0, video::EMT_SOLID, true, true, ""},
	    {"unknown colour id keeps the colour", "chunk(0xA020, chunk(0x99, bytes([1, 2, 3])))", {255, 255, 255, 255}, 0,
	     video::EMT_SOLID, false, true, ""},
	    {"map name before any map", "chunk(0xA300, name('early.png'))", {255, 255, 255, 255}, 0, video::EMT_SOLID, false,
	     true, ""},
	    {"texture map with strength", "chunk(0xA200, chunk(0x30, u16s(100)), chunk(0xA300, name('wood.png')))",
	     {255, 255, 255, 255}, 0, video::EMT_SOLID, false, true, "wood.png"},
	    {"name without terminator", "chunk(0xA300, b'abc')", {255, 255, 255, 255}, 0, video::EMT_SOLID, false, true,
	     ""},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The entries are pasted in as further arguments of chunk(), so a row has to be a valid
		// python argument list. The file has no object, which still gives a mesh.
		const std::string script = std::string("mat = chunk(0xAFFF, chunk(0xA000, name('M')), ") + c.entries +
		                           ")\nopen('m.3ds', 'wb').write(chunk(0x4D4D, chunk(0x3D3D, mat)))\n";
		scene::IAnimatedMesh* mesh = loadWith(Loader, make(script, "m.3ds"), "m.3ds");
		ASSERT_NE(mesh, nullptr);
		mesh->drop();
		// The records stay in the loader after the load, even when the mesh is gone. A size of 1
		// in every round also shows that a new load does not add to the records of the last one.
		ASSERT_EQ(Loader.materials().size(), 1u);
		const scene::C3DSMeshFileLoader::SCurrentMaterial& record = Loader.materials()[0];
		EXPECT_STREQ(record.Name.c_str(), "M");
		EXPECT_EQ(record.Material.DiffuseColor, c.diffuse);
		EXPECT_FLOAT_EQ(record.Material.Shininess, c.shininess);
		EXPECT_EQ(record.Material.MaterialType, c.type);
		EXPECT_EQ(record.Material.getFlag(video::EMF_WIREFRAME), c.wireframe);
		EXPECT_EQ(record.Material.getFlag(video::EMF_GOURAUD_SHADING), c.gouraud);
		EXPECT_STREQ(record.Filename[0].c_str(), c.texture);
	}
}

// Each map of a material leaves its own mark on the buffer: the texture map fills layer 0, the opacity map
// replaces it and adds colour, the reflection map goes first with the texture behind it, the bump map goes to
// layer 1 with parallax. A map is looked up under its own name, then beside the model.
TEST_F(ThreeDSFiles, EachMapOfAMaterialSetsItsLayersAndType)
{
	// The pictures must exist before the first load, because the loader looks for them while it
	// reads the model. "missing" and "gone" are left out on purpose for the row that needs absent
	// files.
	for (const char* picture : {"wood", "glass", "chrome", "bump"})
		ASSERT_TRUE(runCommand(MagickConvert + " -size 2x2 xc:gray '" + (Folder / picture) + ".png'"));
	SceneFixture scene;
	scene::C3DSMeshFileLoader loader(scene.Smgr, scene.FileSystem);
	struct SCase
	{
		const char* what;
		const char* maps; // python: map chunks of the material
		// The expected file name without its ending, or null where the layer must stay empty.
		const char* layer0;
		const char* layer1;
		video::E_MATERIAL_TYPE type;
	};
	// The maps are python byte strings joined with +, and the texture map comes last where there
	// are two kinds that both load. The layers thus follow the kind of map and not the file order:
	// the bump map is written first and still lands in layer 1. A map that cannot be loaded leaves
	// the type alone, so the row with the absent opacity map stays solid.
	const SCase cases[] = {
	    {"texture", "tex('wood')", "wood", nullptr, video::EMT_SOLID},
	    {"opacity", "opacity('glass') + tex('wood')", "glass", nullptr, video::EMT_TRANSPARENT_ADD_COLOR},
	    {"reflection", "reflection('chrome') + tex('wood')", "chrome", "wood", video::EMT_REFLECTION_2_LAYER},
	    {"bump", "bump('bump') + tex('wood')", "wood", "bump", video::EMT_PARALLAX_MAP_SOLID},
	    {"a map found nowhere", "tex('missing') + opacity('gone')", nullptr, nullptr, video::EMT_SOLID},
	    {"a map of another machine's folder", "tex('wood', 'C:/art/')", "wood", nullptr, video::EMT_SOLID},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Map names are absolute paths into the scratch folder unless a row gives another folder.
		// The one-face object with a group in material 'M' is needed so that the material reaches
		// a mesh buffer, where the layers are checked.
		const std::string script =
		    std::string("import os\nhere = os.getcwd() + '/'\n"
		                "def map(i, b, f): return chunk(i, chunk(0xA300, name((here if f is None else f) + b + '.png')))\n"
		                "def tex(b, f=None): return map(0xA200, b, f)\n"
		                "def opacity(b, f=None): return map(0xA210, b, f)\n"
		                "def reflection(b, f=None): return map(0xA220, b, f)\n"
		                "def bump(b, f=None): return map(0xA230, b, f)\n"
		                "mat = chunk(0xAFFF, chunk(0xA000, name('M')), ") +
		    c.maps +
		    ")\nmesh = chunk(0x4100, chunk(0x4110, u16s(3), f32s(0, 0, 0, 1, 0, 0, 0, 0, 1)),\n"
		    "             chunk(0x4120, u16s(1, 0, 1, 2, 0), chunk(0x4130, name('M'), u16s(1, 0))))\n"
		    "open('m.3ds', 'wb').write(chunk(0x4D4D, chunk(0x3D3D, mat, chunk(0x4000, name('o'), mesh))))\n";
		// The model gets its full path here, not a bare name as in the other tests:
		// C:/art/wood.png does not exist, and wood.png is found only by looking in the model's own
		// folder.
		scene::IAnimatedMesh* mesh = loadWith(loader, make(script, "m.3ds"), (Folder / "m.3ds").c_str());
		ASSERT_NE(mesh, nullptr);
		ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
		const video::SMaterial& material = mesh->getMeshBuffer(0)->getMaterial();
		const char* const expected[2] = {c.layer0, c.layer1};
		for (u32 layer = 0; layer < 2; ++layer)
		{
			video::ITexture* texture = material.getTexture(layer);
			if (!expected[layer])
			{
				EXPECT_EQ(texture, nullptr) << "layer " << layer;
				// An empty layer has no texture whose name could be checked.
				continue;
			}
			ASSERT_NE(texture, nullptr) << "layer " << layer;
			// The texture's name may carry a path, so the file name is searched for inside it.
			EXPECT_NE(std::string(texture->getName().c_str()).find(std::string(expected[layer]) + ".png"),
			          std::string::npos)
			    << "layer " << layer << ": " << texture->getName().c_str();
		}
		EXPECT_EQ(material.MaterialType, c.type);
		if (c.type == video::EMT_PARALLAX_MAP_SOLID)
		{
			EXPECT_FLOAT_EQ(material.MaterialTypeParams[0], 0.035f);
		}
		mesh->drop();
	}
	// Log has gathered the lines of all rows, so the message from the "found nowhere" row can be
	// looked up after the loop.
	EXPECT_NE(std::find(Log.Lines.begin(), Log.Lines.end(),
	                    "Could not load a texture for entry in 3ds file: " + (Folder / "gone.png")),
	          Log.Lines.end());
}

TEST_F(ThreeDSFiles, GroupsKeepOnlyTheFacesTheObjectHasAndUnknownMaterialsLoseTheirs)
{
	// The object has a single face, so 0 is its one valid face number. Group 'A' lists 0, 7 and
	// 65535, and group 'Nope' names a material the file does not define.
	const std::vector<uint8_t> bytes =
	    make("mat = chunk(0xAFFF, chunk(0xA000, name('A')))\n"
	         "groups = chunk(0x4130, name('A'), u16s(3, 0, 7, 65535)) + chunk(0x4130, name('Nope'), u16s(1, 0))\n"
	         "mesh = chunk(0x4100, chunk(0x4110, u16s(3), f32s(0, 0, 0, 1, 0, 0, 0, 0, 1)),\n"
	         "             chunk(0x4120, u16s(1, 0, 1, 2, 0), groups))\n"
	         "open('g.3ds', 'wb').write(chunk(0x4D4D, chunk(0x3D3D, mat, chunk(0x4000, name('o'), mesh))))\n",
	         "g.3ds");
	scene::IAnimatedMesh* mesh = loadWith(Loader, bytes, "g.3ds");
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 3u) << "faces 7 and 65535 name no face";
	// The face listed by 'Nope' is given up with this message, and the load goes on.
	EXPECT_NE(std::find(Log.Lines.begin(), Log.Lines.end(), "Found no matching material for Group in 3ds file."),
	          Log.Lines.end());
	mesh->drop();
}

TEST_F(ThreeDSFiles, AFullBufferMovesToTheEndAndAFreshOneTakesItsPlace)
{
	// 21846 faces of one material: 21845 of them (65535 vertices) fill a buffer, the last starts another.
	const std::vector<uint8_t> bytes =
	    make("mat = chunk(0xAFFF, chunk(0xA000, name('A')))\n"
	         "n = 21846\n"
	         "faces = chunk(0x4120, u16s(n), u16s(*([0, 1, 2, 0] * n)), chunk(0x4130, name('A'), u16s(n, *range(n))))\n"
	         "mesh = chunk(0x4100, chunk(0x4110, u16s(3), f32s(0, 0, 0, 1, 0, 0, 0, 0, 1)), faces)\n"
	         "open('big.3ds', 'wb').write(chunk(0x4D4D, chunk(0x3D3D, mat, chunk(0x4000, name('o'), mesh))))\n",
	         "big.3ds");
	// All the faces use the same three vertices, but every face gets three corners of its own, so
	// the vertex count grows with the faces and not with the vertex list.
	scene::IAnimatedMesh* mesh = loadWith(Loader, bytes, "big.3ds");
	ASSERT_NE(mesh, nullptr);
	// Indices are 16 bits wide. 21845 * 3 = 65535 vertices use the indices 0 to 65534; one more
	// face would need 65535, 65536 and 65537, and the last two do not fit.
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	// Buffer 0 is where faces of the first material are added, so the full buffer is the one that
	// moves and the last face's three corners are found here.
	EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 3u) << "the fresh buffer stays at the material's place";
	EXPECT_EQ(mesh->getMeshBuffer(1)->getVertexCount(), 65535u);
	mesh->drop();
}

TEST_F(ThreeDSFiles, ChunksThatMakeNoProgressEndTheirWalk)
{
	// A zero-length chunk inside the editor, then one whose length runs far past the file's end.
	for (const char* tail : {"struct.pack('<HI', 0x1234, 0)", "struct.pack('<HI', 0x4000, 0x7fffffff) + b'o'"})
	{
		SCOPED_TRACE(tail);
		// chunk() counts the tail's real size, so the main and the editor chunk around it have
		// correct lengths and just the inner header is damaged. A length of 0 is less than the
		// header's own 6 bytes: stepping by it would read the same chunk for ever.
		const std::vector<uint8_t> bytes =
		    make(std::string("open('z.3ds', 'wb').write(chunk(0x4D4D, chunk(0x3D3D, ") + tail + ")))\n", "z.3ds");
		scene::IAnimatedMesh* mesh = loadWith(Loader, bytes, "z.3ds");
		ASSERT_NE(mesh, nullptr);
		// A damaged chunk inside the editor does not make the load fail; the mesh comes back
		// without buffers.
		EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
		mesh->drop();
	}
	EXPECT_EQ(loadWith(Loader, bytesOf("MM\6\0\0\0"), "x.3ds"), nullptr) << "not the main chunk";
}

TEST_F(ThreeDSFiles, EveryTruncationAndCorruptionGivesNullOrAPartialMesh)
{
	const std::vector<uint8_t> bytes = make(TwoFaces, "two.3ds");
	// Null is an accepted result. For a mesh the rule is that no index reaches past its buffer's
	// vertices, since whoever draws it would read outside the array. A failed ASSERT_LT leaves the
	// lambda and not the test, so the next damaged file is still tried.
	auto use = [&](const std::vector<uint8_t>& damaged) {
		scene::IAnimatedMesh* mesh = loadWith(Loader, damaged, "damaged.3ds");
		if (!mesh)
			return;
		for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		{
			const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
			for (u32 i = 0; i < buffer->getIndexCount(); ++i)
				ASSERT_LT(buffer->getIndices()[i], buffer->getVertexCount());
		}
		mesh->drop();
	};
	// Cuts the file after every byte count from 0, the empty file, to one less than the whole.
	for (size_t length = 0; length < bytes.size(); ++length)
		use(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
	// The fixed seed makes every run damage the same bytes, so a failure can be repeated. An added
	// or moved draw changes all the files after it.
	std::mt19937 random(58);
	for (int run = 0; run < 2000; ++run)
	{
		std::vector<uint8_t> mutated = bytes;
		// Changes one to four bytes. The limit is drawn again before each pass: the first pass is
		// certain, a second follows in 3 of 4 cases, and a fifth cannot happen as the limit is at
		// most 4.
		for (int c = 0; c < 1 + static_cast<int>(random() % 4); ++c)
			mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
		use(mutated);
	}
}

TEST_F(ThreeDSFiles, AFileAssimpExportsFromAnOBJLoadsItsTrianglesAndPositions)
{
	if (!haveAssimp())
		GTEST_SKIP() << "assimp (assimp-utils) is not installed";
	// An L of two four-cornered faces that share the edge from vertex 1 to vertex 4, all at z = 2.
	// The x, y and z ranges differ, so axes exchanged in another way would give positions that are
	// not in the file.
	writeWholeFile(Folder / "l.obj", "v 0 0 2\nv 4 0 2\nv 4 1 2\nv 1 1 2\nv 1 6 2\nv 0 6 2\nvn 0 0 1\n"
	                                 "f 1//1 2//1 3//1 4//1\nf 1//1 4//1 5//1 6//1\n");
	ASSERT_TRUE(runCommand("cd '" + Folder.Path + "' && assimp export l.obj l.3ds >/dev/null 2>&1"));
	// The positions are read by a separate python reader, so the loader is not measured against
	// itself. The OBJ's own numbers are not used, because the comparison is with what assimp
	// wrote.
	writeWholeFile(Folder / "read.py", VertexReader);
	std::istringstream lines(runAndCapture("cd '" + Folder.Path + "' && python3 read.py l.3ds"));
	std::vector<core::vector3df> file;
	for (f32 x, y, z; lines >> x >> y >> z;)
		file.push_back(core::vector3df(x, z, y)); // as the loader exchanges the axes
	// If the export or the reader gave nothing, the test stops here and not with a failure for
	// each vertex below.
	ASSERT_FALSE(file.empty());

	scene::IAnimatedMesh* mesh = loadWith(Loader, bytesOf(readWholeFile(Folder / "l.3ds")), "l.3ds");
	ASSERT_NE(mesh, nullptr);
	u32 triangles = 0;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		triangles += buffer->getIndexCount() / 3;
		for (u32 i = 0; i < buffer->getVertexCount(); ++i)
		{
			// Looks each vertex up among all positions of the file, as the loader's corners per
			// face and buffers per material do not keep the order of the file's vertex list.
			bool inFile = false;
			for (const core::vector3df& p : file)
				inFile = inFile || p.equals(buffer->getPosition(i));
			EXPECT_TRUE(inFile) << "vertex " << i << " of buffer " << b;
		}
	}
	// A 3DS face is a triangle, so each quad has become two. The count is needed beside the
	// position check, which a mesh with no vertices would pass.
	EXPECT_EQ(triangles, 4u) << "the OBJ's two quads";
	mesh->drop();
}
} // namespace
} // namespace test
} // namespace zaz
