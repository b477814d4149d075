// Ogre meshes written by python3 in both byte orders, with the material script beside them: the
// mirrored frame, the first pass of each material, and damaged files that give null or a partial mesh.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "COgreMeshFileLoader.h"
#include "IFileSystem.h"
#include "IMeshBuffer.h"
#include "ModelFileSupport.h"
#include "SceneTestSupport.h"
#include "../video/ImageTestSupport.h"
#include "S3DVertex.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

namespace zaz
{
namespace test
{
namespace
{
// A mesh of one submesh on its own geometry: position at byte 0 and texture coordinates at byte 12 of a
// 20-byte vertex, 16-bit indices, material Red, then bounds.
const char* const MeshWriter =
    "import struct\n"
    "def mesh_file(E, positions, uvs, indices, material='Red'):\n"
    "    def chunk(i, *parts):\n"
    "        data = b''.join(parts)\n"
    "        return struct.pack(E + 'HI', i, 6 + len(data)) + data\n"
    "    header = struct.pack(E + 'H', 0x1000) + b'[MeshSerializer_v1.40]\\n'\n"
    "    decl = chunk(0x5100, chunk(0x5110, struct.pack(E + '5H', 0, 2, 1, 0, 0)),\n"
    "                 chunk(0x5110, struct.pack(E + '5H', 0, 1, 7, 12, 0)))\n"
    "    data = b''.join(struct.pack(E + '5f', *p, *uv) for p, uv in zip(positions, uvs))\n"
    "    vbuf = chunk(0x5200, struct.pack(E + 'HH', 0, 20), chunk(0x5210, data))\n"
    "    geom = chunk(0x5000, struct.pack(E + 'I', len(positions)), decl, vbuf)\n"
    "    sub = chunk(0x4000, material.encode() + b'\\n', struct.pack(E + '?I?', False, len(indices), False),\n"
    "                struct.pack(E + '%dH' % len(indices), *indices), geom, chunk(0x4010, struct.pack(E + 'H', 4)))\n"
    "    bounds = chunk(0x9000, struct.pack(E + '7f', 0, 0, 0, 1, 1, 1, 1))\n"
    "    return header + chunk(0x3000, b'\\0', sub, bounds)\n"
    "tri = ([(1, 2, 3), (4, 5, 6), (7, 8, 10)], [(0.25, 0.75), (1, 0), (0, 1)], [0, 1, 2])\n"
    "open('little.mesh', 'wb').write(mesh_file('<', *tri))\n"
    "open('big.mesh', 'wb').write(mesh_file('>', *tri))\n"
    "script = '''// written by hand\n"
    "material Red\n{\n  technique\n  {\n    pass\n    {\n      ambient 0 0 0\n      diffuse 1 0 0 0.5\n"
    "      specular 1 1 1 1 20\n      scene_blend add\n      depth_check on\n      lighting off\n"
    "      texture_unit\n      {\n        texture maps\\\\wood.png\n      }\n    }\n"
    "    pass { diffuse 0 1 0 }\n  }\n}\n'''\n"
    "open('little.material', 'w').write(script)\n";

// Gives each test a scratch folder in which the python writer has put little.mesh, big.mesh and
// little.material, together with a loader that has no video driver. Tests change the script or add
// meshes and load them through the same loader, which keeps the materials of every script it has
// read until the test ends.
class OgreFiles : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(runPython(Folder, MeshWriter)); }
	// Takes the bytes from one file but hands the loader the path of another. That path decides
	// which material script is looked for: big.mesh loaded as little.mesh finds little.material,
	// and a name without a script beside it finds none.
	scene::IAnimatedMesh* load(const std::string& name, const std::string& as)
	{
		return loadWith(Loader, bytesOf(readWholeFile(Folder / name)), (Folder / as).c_str());
	}

	LogCapture Log;
	ScratchFolder Folder;
	// Must be declared before Loader: members are initialised in order of declaration, and the
	// loader's initialiser uses this pointer.
	io::IFileSystem* FileSystem = io::createFileSystem();
	// The null is the video driver, so materials built through this loader carry no textures. The
	// texture test makes its own loader with a driver.
	scene::COgreMeshFileLoader Loader{FileSystem, nullptr};
	void TearDown() override { FileSystem->drop(); }
};

TEST_F(OgreFiles, BothByteOrdersGiveTheSameMirroredBuffer)
{
	scene::IAnimatedMesh* little = load("little.mesh", "little.mesh");
	// Loaded under the little mesh's name, so both byte orders use the same script and any
	// difference comes from the mesh data.
	scene::IAnimatedMesh* big = load("big.mesh", "little.mesh");
	ASSERT_NE(little, nullptr);
	ASSERT_NE(big, nullptr);
	for (scene::IAnimatedMesh* mesh : {little, big})
	{
		ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
		ASSERT_EQ(buffer->getVertexCount(), 3u);
		const auto* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
		EXPECT_EQ(v[0].Pos, core::vector3df(-1, 2, 3)) << "X negated";
		EXPECT_EQ(v[2].Pos, core::vector3df(-7, 8, 10));
		EXPECT_EQ(v[0].TCoords, core::vector2df(0.25f, 0.75f));
		ASSERT_EQ(buffer->getIndexCount(), 3u);
		// The file's corners 0, 1, 2 become 0, 2, 1. Negating X alone would turn every triangle's
		// winding round; exchanging two corners turns it back.
		EXPECT_EQ(buffer->getIndices()[1], 2) << "corners reversed";
		EXPECT_EQ(buffer->getIndices()[2], 1);
		const video::SMaterial& m = buffer->getMaterial();
		EXPECT_EQ(m.AmbientColor, video::SColor(255, 0, 0, 0)) << "an explicit black stays black";
		// The script's alpha of 0.5 gives 127.5, cut to 127. Had the second pass been applied, its
		// diffuse 0 1 0 would have made the colour green.
		EXPECT_EQ(m.DiffuseColor, video::SColor(127, 255, 0, 0)) << "the second pass changes nothing";
		EXPECT_EQ(m.SpecularColor, video::SColor(255, 255, 255, 255));
		EXPECT_FLOAT_EQ(m.Shininess, 20.f);
		EXPECT_EQ(m.MaterialType, video::EMT_TRANSPARENT_ADD_COLOR);
		EXPECT_FALSE(m.getFlag(video::EMF_LIGHTING));
	}
	// Each load reads the script again and appends its materials, even if one of the same name is
	// already listed.
	ASSERT_EQ(Loader.materials().size(), 2u) << "one Red for each script read";
	// The loader keeps the file name as the script writes it, backslash included; finding the
	// picture is a separate step.
	EXPECT_STREQ(Loader.materials()[0].Techniques[0].Passes[0].TextureFileName.c_str(), "maps\\wood.png");
	little->drop();
	big->drop();
}

// The script names "maps\\wood.png", a folder that does not exist: the picture is found beside the mesh.
TEST_F(OgreFiles, ATextureMissingWhereTheScriptSaysIsTakenFromBesideTheMesh)
{
	// The picture goes straight into the folder of the mesh, not into the maps folder the script
	// names. Its size of 4 x 2 lets the check below tell it from some other picture.
	ASSERT_TRUE(runCommand(MagickConvert + " -size 4x2 xc:orange '" + (Folder / "wood.png") + "'"));
	SceneNullDriver driver(FileSystem, 480, 320);
	scene::COgreMeshFileLoader loader(FileSystem, &driver);
	scene::IAnimatedMesh* mesh =
	    loadWith(loader, bytesOf(readWholeFile(Folder / "little.mesh")), (Folder / "little.mesh").c_str());
	ASSERT_NE(mesh, nullptr);
	video::ITexture* texture = mesh->getMeshBuffer(0)->getMaterial().getTexture(0);
	ASSERT_NE(texture, nullptr);
	EXPECT_NE(std::string(texture->getName().c_str()).find("/wood.png"), std::string::npos) << "beside the mesh";
	EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(4, 2)) << "the picture itself";
	mesh->drop();

	// Nothing beside it either: no texture, and the mesh still loads.
	std::remove((Folder / "wood.png").c_str());
	scene::COgreMeshFileLoader again(FileSystem, &driver);
	mesh = loadWith(again, bytesOf(readWholeFile(Folder / "little.mesh")), (Folder / "big.mesh").c_str());
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getMaterial().getTexture(0), nullptr);
	mesh->drop();
}

TEST_F(OgreFiles, MaterialScriptLines)
{
	struct SCase
	{
		// Placed as the only content of the single pass of material Red, so whatever the line
		// leaves alone shows the default: white specular, no shininess, solid, no wireframe.
		const char* line;
		video::SColor specular;
		f32 shininess;
		video::E_MATERIAL_TYPE type;
		bool wireframe;
	};
	// In the first case the fourth number on the line is taken as the alpha and the shininess
	// comes from the next line. 20 * 255 = 5100, of which eight bits keep 5100 - 19 * 256 = 236.
	// With vertexcolour in place of the numbers the colour stays white and the 5 after it is still
	// the shininess.
	const SCase cases[] = {
	    {"specular 1 1 1 20\n 7", {236, 255, 255, 255}, 7, video::EMT_SOLID, false},
	    // Exponents as exporters write them; the bytes are python's int(f32(f32(x) * 255)): 38, 63, 127, 255.
	    {"specular 1.5E-1 2.5e-1 5e-1 1e0 2.5e+1", {255, 38, 63, 127}, 25, video::EMT_SOLID, false},
	    {"scene_blend one zero", {255, 255, 255, 255}, 0, video::EMT_SOLID, false},
	    {"scene_blend alpha_blend", {255, 255, 255, 255}, 0, video::EMT_TRANSPARENT_ALPHA_CHANNEL, false},
	    {"polygon_mode points", {255, 255, 255, 255}, 0, video::EMT_SOLID, true},
	    {"specular vertexcolour 5", {255, 255, 255, 255}, 5, video::EMT_SOLID, false},
	    {"unknown_keyword { nested } ", {255, 255, 255, 255}, 0, video::EMT_SOLID, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.line);
		// Overwrites the script from SetUp, so it must come before the load, which reads the file
		// anew each time.
		writeWholeFile(Folder / "little.material",
		               std::string("material Red\n{\n technique\n {\n  pass\n  {\n   ") + c.line + "\n  }\n }\n}\n");
		// The loader already lists a Red from each earlier case; this mesh must take the one from
		// the script just read.
		scene::IAnimatedMesh* mesh = load("little.mesh", "little.mesh");
		ASSERT_NE(mesh, nullptr);
		const video::SMaterial& m = mesh->getMeshBuffer(0)->getMaterial();
		EXPECT_EQ(m.SpecularColor, c.specular);
		EXPECT_FLOAT_EQ(m.Shininess, c.shininess);
		EXPECT_EQ(m.MaterialType, c.type);
		EXPECT_EQ(m.getFlag(video::EMF_WIREFRAME), c.wireframe);
		mesh->drop();
	}
	// Every script read stays listed, and a later mesh whose script is missing takes the first script's
	// Red (the first case: specular alpha 236, shininess 7).
	scene::IAnimatedMesh* mesh = load("little.mesh", "other.mesh");
	ASSERT_NE(mesh, nullptr);
	// The load without a script added nothing: there is one Red for each case and no more.
	EXPECT_EQ(Loader.materials().size(), std::size(cases));
	EXPECT_EQ(mesh->getMeshBuffer(0)->getMaterial().SpecularColor, video::SColor(236, 255, 255, 255));
	EXPECT_FLOAT_EQ(mesh->getMeshBuffer(0)->getMaterial().Shininess, 7.f);
	mesh->drop();
}

// A material script word of 4 MB is read in one pass over its bytes, and the lines after it still count:
// appended a byte at a time, each byte copied the word so far (8 TB of copies here).
TEST_F(OgreFiles, AScriptWordOfFourMegabytesIsReadAndTheNextLineCounts)
{
	// The long word stands where a keyword is expected and is none, so it has to be passed over.
	// The wireframe flag can be set only if reading goes on at the right place behind it.
	writeWholeFile(Folder / "little.material", "material Red\n{\n technique\n {\n  pass\n  {\n   " +
	                                               std::string(4u << 20, 'w') + "\n   polygon_mode points\n  }\n }\n}\n");
	scene::IAnimatedMesh* mesh = load("little.mesh", "little.mesh");
	ASSERT_NE(mesh, nullptr);
	EXPECT_TRUE(mesh->getMeshBuffer(0)->getMaterial().getFlag(video::EMF_WIREFRAME));
	mesh->drop();
}

// A pass keeps what its lines say though the built material has no place for it.
// A submesh's material line of four megabytes is read whole and the chunks after it still count.
TEST_F(OgreFiles, AMaterialLineOfFourMegabytesIsReadAndTheSubmeshAfterIt)
{
	// The whole writer runs again first, because the added line needs its mesh_file and tri. The
	// material name becomes 4 << 20 = 4194304 letters.
	ASSERT_TRUE(runPython(Folder, std::string(MeshWriter) +
	                                  "open('long.mesh', 'wb').write(mesh_file('<', *tri, material='R' * (4 << 20)))\n"));
	scene::IAnimatedMesh* mesh = load("long.mesh", "long.mesh");
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	// The index count stands directly behind the material line in the file, so a line cut short or
	// read too far would give another number here.
	EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 3u);
	mesh->drop();
}

TEST_F(OgreFiles, AnUnnamedTechniqueIsNamedByItsPlaceAndKeepsItsPasses)
{
	// Three techniques, of which only the first has a name. The last holds two empty passes, to
	// see that a pass counts even with nothing in it.
	writeWholeFile(Folder / "little.material",
	               "material Red\n{\n technique High\n {\n  pass\n  {\n   emissive 0 0 1\n  }\n }\n"
	               " technique\n {\n  pass\n  {\n   emissive 1 0 0\n  }\n }\n"
	               " technique\n {\n  pass\n  {\n  }\n  pass\n  {\n  }\n }\n}\n");
	scene::IAnimatedMesh* mesh = load("little.mesh", "little.mesh");
	ASSERT_NE(mesh, nullptr);
	// The materials belong to the loader, not to the mesh, so they can be looked at after the mesh
	// is gone.
	mesh->drop();
	ASSERT_EQ(Loader.materials().size(), 1u);
	const auto& techniques = Loader.materials()[0].Techniques;
	ASSERT_EQ(techniques.size(), 3u);
	// Places are counted from one and named techniques count too, so the first unnamed one,
	// standing second, is called 2.
	const char* names[] = {"High", "2", "3"};
	const u32 passes[] = {1, 1, 2};
	for (u32 i = 0; i < 3; ++i)
	{
		EXPECT_EQ(techniques[i].Name, names[i]) << i;
		EXPECT_EQ(techniques[i].Passes.size(), passes[i]) << i;
	}
	// The size check in the loop only reports and goes on, so an empty list has to stop the test
	// here, before its first pass is read.
	ASSERT_FALSE(techniques[1].Passes.empty());
	EXPECT_EQ(techniques[1].Passes[0].Material.EmissiveColor, video::SColor(255, 255, 0, 0));
}

TEST_F(OgreFiles, APassKeepsItsTextureWordsVertexColoursAndPointSettings)
{
	// Each line sets a value that differs from its default, so a line that was dropped shows. The
	// second, empty pass supplies the defaults to compare with.
	writeWholeFile(Folder / "little.material",
	               "material Red\n{\n technique\n {\n  pass\n  {\n   ambient vertexcolour\n   emissive 0 0 1\n"
	               "   colour_write off\n   max_lights 3\n   point_size 2.5\n   point_sprites on\n"
	               "   point_size_min 4294967300\n   point_size_max 9\n"
	               "   texture_unit\n   {\n    texture wood.png 2d 5 alpha\n   }\n  }\n  pass\n  {\n  }\n }\n}\n");
	scene::IAnimatedMesh* mesh = load("little.mesh", "little.mesh");
	ASSERT_NE(mesh, nullptr);
	mesh->drop();
	ASSERT_EQ(Loader.materials().size(), 1u);
	ASSERT_EQ(Loader.materials()[0].Techniques.size(), 1u);
	const auto& passes = Loader.materials()[0].Techniques[0].Passes;
	ASSERT_EQ(passes.size(), 2u);
	const scene::COgreMeshFileLoader::OgrePass& set = passes[0];
	// The four words of the texture line are kept apart and as text; even the mipmap count 5 is
	// not turned into a number.
	EXPECT_EQ(set.TextureFileName, "wood.png");
	EXPECT_EQ(set.TextureType, "2d");
	EXPECT_EQ(set.TextureMipMaps, "5");
	EXPECT_EQ(set.TextureAlpha, "alpha");
	EXPECT_TRUE(set.AmbientVertexColor);
	// Only the word vertexcolour sets such a flag. The emissive line gives numbers, so it sets the
	// colour and leaves the flag off.
	EXPECT_FALSE(set.EmissiveVertexColor);
	EXPECT_EQ(set.Material.EmissiveColor, video::SColor(255, 0, 0, 255));
	EXPECT_FALSE(set.ColourWrite);
	EXPECT_EQ(set.MaxLights, 3u);
	EXPECT_FLOAT_EQ(set.PointSize, 2.5f);
	EXPECT_TRUE(set.PointSprites);
	// 4294967300 is 2^32 + 4, so a conversion that wrapped would give 4 here instead of the limit.
	EXPECT_EQ(set.PointSizeMin, 2147483647u) << "a decimal integer past 32 bits stops at the largest, as strtol's";
	EXPECT_EQ(set.PointSizeMax, 9u);
	// An empty pass has the defaults.
	const scene::COgreMeshFileLoader::OgrePass& plain = passes[1];
	// The first pass named a texture type; this one must not inherit it.
	EXPECT_EQ(plain.TextureType.size(), 0u);
	EXPECT_FALSE(plain.AmbientVertexColor);
	EXPECT_TRUE(plain.ColourWrite);
	EXPECT_EQ(plain.MaxLights, 8u);
	EXPECT_FLOAT_EQ(plain.PointSize, 1.f);
	EXPECT_FALSE(plain.PointSprites);
}

// Two mesh chunks in one file: the first on one set of texture coordinates, the second on two (both of
// its coordinate elements at byte 12 of a 28-byte vertex: the first set, then the second).
const char* const TwoMeshesWriter =
    "import struct\n"
    "E = '<'\n"
    "def chunk(i, *parts):\n"
    "    data = b''.join(parts)\n"
    "    return struct.pack(E + 'HI', i, 6 + len(data)) + data\n"
    "def mesh(vertices, size, sets):\n"
    "    elements = [chunk(0x5110, struct.pack(E + '5H', 0, 2, 1, 0, 0))]\n"
    "    elements += [chunk(0x5110, struct.pack(E + '5H', 0, 1, 7, 12, s)) for s in range(sets)]\n"
    "    data = b''.join(struct.pack(E + '%df' % len(v), *v) for v in vertices)\n"
    "    vbuf = chunk(0x5200, struct.pack(E + 'HH', 0, size), chunk(0x5210, data))\n"
    "    geom = chunk(0x5000, struct.pack(E + 'I', len(vertices)), chunk(0x5100, *elements), vbuf)\n"
    "    sub = chunk(0x4000, b'Red\\n', struct.pack(E + '?I?', False, 3, False), struct.pack(E + '3H', 0, 1, 2),\n"
    "                geom, chunk(0x4010, struct.pack(E + 'H', 4)))\n"
    "    return chunk(0x3000, b'\\0', sub)\n"
    "one = [(1, 2, 3, 0.25, 0.75), (4, 5, 6, 1, 0), (7, 8, 9, 0, 1)]\n"
    "two = [(10, 0, 0, 0.5, 0.5, 0.125, 0.375), (11, 0, 0, 1, 1, 0, 0), (12, 0, 0, 0, 0, 1, 1)]\n"
    "header = struct.pack(E + 'H', 0x1000) + b'[MeshSerializer_v1.40]\\n'\n"
    "open('two.mesh', 'wb').write(header + mesh(one, 20, 1) + mesh(two, 28, 2))\n";

TEST_F(OgreFiles, EachMeshChunkGivesItsBuffersOnceInTheLayoutOfItsOwnDeclaration)
{
	ASSERT_TRUE(runPython(Folder, TwoMeshesWriter));
	scene::IAnimatedMesh* mesh = load("two.mesh", "two.mesh");
	ASSERT_NE(mesh, nullptr);
	// Exactly two: the buffer of the first chunk must not be added again when the second chunk is
	// finished.
	ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
	const scene::IMeshBuffer* first = mesh->getMeshBuffer(0);
	// Checked before the cast, since the vertex type decides the size of a vertex and a wrong cast
	// would read across vertex borders.
	ASSERT_EQ(first->getVertexType(), video::EVT_STANDARD);
	const auto* a = static_cast<const video::S3DVertex*>(first->getVertices());
	EXPECT_EQ(a[0].Pos, core::vector3df(-1, 2, 3));
	EXPECT_EQ(a[0].TCoords, core::vector2df(0.25f, 0.75f));
	const scene::IMeshBuffer* second = mesh->getMeshBuffer(1);
	// Two coordinate elements in this chunk's own declaration give the larger vertex; the first
	// chunk, with one element, keeps the standard type.
	ASSERT_EQ(second->getVertexType(), video::EVT_2TCOORDS);
	const auto* b = static_cast<const video::S3DVertex2TCoords*>(second->getVertices());
	EXPECT_EQ(b[0].Pos, core::vector3df(-10, 0, 0));
	EXPECT_EQ(b[0].TCoords, core::vector2df(0.5f, 0.5f));
	// Both elements state byte 12, yet the second set is read from the eight bytes after the
	// first: position in bytes 0 to 11, first set in 12 to 19, second in 20 to 27.
	EXPECT_EQ(b[0].TCoords2, core::vector2df(0.125f, 0.375f));
	mesh->drop();
}

TEST_F(OgreFiles, ASubmeshPastWhatSixteenBitIndicesReachIsLeftOut)
{
	// The writer switched to 32-bit indices: a triangle names vertex 65536 of 65537.
	std::string writer = MeshWriter;
	// Two edits to the writer's text: the flag behind the index count becomes True, and the
	// indices are packed with four bytes each. Both search texts must occur in MeshWriter exactly
	// as written here; if one is not found, replace throws std::out_of_range.
	for (const auto& [from, to] : {std::pair<std::string, std::string>{"False, len(indices), False", "False, len(indices), True"},
	                               {"'%dH' % len(indices)", "'%dI' % len(indices)"}})
		writer.replace(writer.find(from), from.size(), to);
	// The last index is n - 1 = 65536, which 16 bits would turn into 0, a vertex that exists but
	// is the wrong one.
	ASSERT_TRUE(runPython(Folder, writer + "n = 65537\n"
	                                       "big = mesh_file('<', [(i, 0, 0) for i in range(n)], [(0, 0)] * n, [0, 1, n - 1])\n"
	                                       "open('huge.mesh', 'wb').write(big)\n"));
	scene::IAnimatedMesh* mesh = load("huge.mesh", "huge.mesh");
	ASSERT_NE(mesh, nullptr);
	// Only the submesh is left out; the load still succeeds and gives a mesh without buffers.
	EXPECT_EQ(mesh->getMeshBufferCount(), 0u);
	bool told = false;
	// Since the mesh is returned all the same, the log line is the only sign that something is
	// missing.
	for (const std::string& line : Log.Lines)
		told = told || line.find("more vertices than 16-bit indices reach") != std::string::npos;
	EXPECT_TRUE(told);
	mesh->drop();
}

TEST_F(OgreFiles, HeadersAndBadIndices)
{
	// The length is passed because the text begins with a zero byte, at which a plain C string
	// would end: 2 bytes of id, 22 of version and the line end make 25. The id is right here, so
	// the refusal comes from the version.
	EXPECT_EQ(loadWith(Loader, bytesOf(std::string("\0\x10[MeshSerializer_v1.41]\n", 25)), "a.mesh"), nullptr);
	// The two equal bytes read as 0x1010 in either byte order, so neither order finds the id
	// 0x1000 and the file is refused.
	EXPECT_EQ(loadWith(Loader, bytesOf("\x10\x10[MeshSerializer_v1.40]\n"), "a.mesh"), nullptr);
	// A header of an accepted version with nothing behind it is an empty mesh, not a failure.
	scene::IAnimatedMesh* empty = loadWith(Loader, bytesOf(std::string("\0\x10[MeshSerializer_v1.30]\n", 25)), "e.mesh");
	ASSERT_NE(empty, nullptr);
	EXPECT_EQ(empty->getMeshBufferCount(), 0u);
	empty->drop();
	// Nine indices over the three vertices 0 to 2. The bad triangle stands in the middle, so the
	// one after it must survive its removal.
	ASSERT_TRUE(runPython(Folder, std::string(MeshWriter) +
	                                  "open('bad.mesh', 'wb').write(mesh_file('<', *tri[:2], [0, 1, 2, 0, 1, 3, 2, 1, 0]))\n"));
	scene::IAnimatedMesh* mesh = load("bad.mesh", "bad.mesh");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 6u) << "the triangle naming vertex 3 is left out";
	mesh->drop();
}

TEST_F(OgreFiles, EveryTruncationAndCorruptionGivesAPartialMesh)
{
	for (const char* name : {"little.mesh", "big.mesh"})
	{
		const std::vector<uint8_t> bytes = bytesOf(readWholeFile(Folder / name));
		// Null is a fair answer to damaged bytes. If a mesh does come back, every index must name
		// a vertex of its own buffer, since whoever draws it would otherwise read past the
		// vertices. A failed ASSERT leaves only this lambda, and the runs after it go on.
		auto use = [&](const std::vector<uint8_t>& damaged) {
			scene::IAnimatedMesh* mesh = loadWith(Loader, damaged, "damaged.mesh");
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
		// Cuts the file at every length from 0 to one byte short of whole, so each field of each
		// chunk is the place of a cut once.
		for (size_t length = 0; length < bytes.size(); ++length)
			use(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
		// A fixed seed, and a new generator for each file, so every run of the test damages the
		// same bytes.
		std::mt19937 random(58);
		for (int run = 0; run < 2000; ++run)
		{
			std::vector<uint8_t> mutated = bytes;
			// The limit is drawn again at every turn, but it is at least 1 and at most 4, so each
			// copy has one to four bytes written over.
			for (int c = 0; c < 1 + static_cast<int>(random() % 4); ++c)
				mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
			use(mutated);
		}
	}
}
} // namespace
} // namespace test
} // namespace zaz
