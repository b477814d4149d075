// The MY3D scene loader: scenes written by python3's struct with texture files, light map files and
// light maps embedded plain, run-length encoded and as pixel runs; materials, windings, texture
// channels, and cut or corrupted scenes and images.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "CMY3DMeshFileLoader.h"
#include "CMeshBuffer.h"
#include "IFileSystem.h"
#include "IReadFile.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
// Materials: "wall" (index 5: wall.ppm and the light map file wall_lm.ppm), "glass" (index 6, a quarter
// transparent, an embedded light map), "AlphaChannel-leaf" (index 7). Meshes: one of each material,
// the first with three texture channels. Each image variant is written as its own scene.
const char* const MakeScenes = R"(import struct, os
def u16(*v): return struct.pack('<%dH' % len(v), *v)
def u32(*v): return struct.pack('<%dI' % len(v), *v)
def f32(*v): return struct.pack('<%df' % len(v), *v)
def name(t): return t.encode().ljust(256, b'\0')
def colour(r, g, b, a): return u32(r, g, b, a)
def image(pack, fmt, w, h, data): return u16(0x2501) + name('img') + pack + fmt + u32(w, h) + data
RUNS, RLE, NONE = b'PMIS', b'ELR ', b'ENON'
P24, P16 = b'_42_', b'_61_'
A, B = bytes([1, 2, 3]), bytes([4, 5, 6])
images = {
    'runs': image(RUNS, P24, 2, 2, u32(3) + A + u32(1) + B),
    'rle': image(RLE, P16, 2, 1, u16(0x2502) + u32(4, 4) + bytes([0x82, 0x07, 0x00, 0x0A])),
    'plain': image(NONE, P24, 1, 1, A),
    'rleshort': image(RLE, P16, 2, 1, u16(0x2502) + u32(4, 3) + bytes([0x82, 0x07, 0x00, 0x0A])),
    'rlelong': image(RLE, P16, 2, 1, u16(0x2502) + u32(4, 4) + bytes([0x83, 0x07, 0x00, 0x0A])),
    'runsover': image(RUNS, P24, 2, 2, u32(3) + A + u32(2) + B),
    'runscut': image(RUNS, P24, 2, 2, u32(3) + A + u32(0)),
    'badformat': image(RUNS, b'_88_', 2, 2, u32(4) + A),
    'huge': image(NONE, P24, 0x10000, 0x10000, A),
}
def verts(points): return u16(0x3101) + u32(len(points)) + b''.join(f32(*p) + bytes(16) + f32(0, 0, 1) for p in points)
def faces(i, fs): return u16(i) + u32(len(fs)) + b''.join(u32(*f) for f in fs)
def channel(uvs, fs): return u16(0x3103) + u32(len(uvs)) + b''.join(f32(*uv) for uv in uvs) + faces(0x3104, fs)
def mesh(index, points, fs, channels):
    return name('m') + u32(index, len(channels)) + verts(points) + faces(0x3102, fs) + b''.join(channels)
def scene(img):
    out = u32(0x4D593344) + u16(3) + u16(0x1000) + bytes(32) + u32(3, 3) + u16(0x2000)
    out += u16(0x2100) + name('wall') + u32(5) + colour(10, 20, 30, 255) + colour(200, 100, 50, 255) + colour(0, 0, 0, 0) + colour(1, 2, 3, 4) + f32(0, 0) + u32(2)
    out += u16(0x2101) + name('wall.ppm') + u16(0x2101) + name('wall_lm.ppm')
    out += u16(0x2100) + name('glass') + u32(6) + colour(10, 20, 30, 255) + colour(200, 100, 50, 255) + colour(0, 0, 0, 0) + colour(1, 2, 3, 4) + f32(0, 0.25) + u32(1)
    out += u16(0x2222) + img
    out += u16(0x2100) + name('AlphaChannel-leaf') + u32(7) + colour(0, 0, 0, 255) * 4 + f32(0, 0) + u32(0)
    out += u16(0x3000) + u16(0x3100)
    tri = [(0, 0, 0), (4, 0, 0), (0, 6, 1)]
    out += mesh(5, tri, [(0, 1, 2), (0, 1, 9)], [channel([(0, 0), (1, 0), (0, 1)], [(0, 1, 2)]), channel([(0.5, 0.5), (0.75, 0.5), (0.5, 0.75)], [(0, 1, 2)]), channel([(9, 9)], [(0, 0, 0)])])
    out += u16(0x3100) + mesh(6, tri, [(0, 1, 2)], [])
    out += u16(0x3100) + mesh(7, tri, [(0, 1, 2)], [])
    return out + u16(0xFFFF)
for k, img in images.items(): open(k + '.my3d', 'wb').write(scene(img))
os.makedirs('Lightmaps', exist_ok=True)
for n in ('wall.ppm', 'Lightmaps/wall_lm.ppm'): open(n, 'wb').write(b'P6 1 1 255\n\x10\x20\x30')
)";

// The script is run again for each test, so a test may overwrite or add scenes without touching
// another's. One Loader serves all loads within a test, which is what lets tests watch the state
// it carries from scene to scene.
class MY3DLoader : public ::testing::Test
{
protected:
	// A fatal failure in SetUp makes gtest skip the test body, so no test goes looking for scenes
	// that were never written.
	void SetUp() override { ASSERT_TRUE(runPython(Folder, MakeScenes)); }

	// Null stands both for a file that cannot be opened and for a scene the loader refuses. A mesh
	// that is returned carries a reference the caller must drop.
	scene::IAnimatedMesh* load(const std::string& path)
	{
		io::IReadFile* file = Scene.FileSystem->createAndOpenFile(path.c_str());
		if (!file)
			return nullptr;
		scene::IAnimatedMesh* mesh = Loader.createMesh(file);
		// The opened file's reference is given back whether or not a mesh came out of it.
		file->drop();
		return mesh;
	}

	static scene::CMeshBuffer<video::S3DVertex2TCoords>* buffer(scene::IAnimatedMesh* mesh, u32 i)
	{
		// The cast is unchecked and relies on the loader building its buffers with two-coordinate
		// vertices. In the script's main scenes buffers follow the order of the meshes: material 5
		// is buffer 0, 6 is buffer 1 and 7 is buffer 2.
		return static_cast<scene::CMeshBuffer<video::S3DVertex2TCoords>*>(mesh->getMesh(0)->getMeshBuffer(i));
	}

	static std::string textureName(const video::SMaterial& material, u32 layer)
	{
		video::ITexture* texture = material.getTexture(layer);
		// An absent texture gives an empty name, so a missing layer fails the comparison instead
		// of ending the test run on a null pointer.
		return texture ? texture->getName().c_str() : "";
	}

	// The order of these members matters: Loader is constructed from Scene's managers, so Scene
	// must come before it, and destruction in reverse order takes the loader away first.
	ScratchFolder Folder;
	SceneFixture Scene;
	scene::CMY3DMeshFileLoader Loader{Scene.Smgr, Scene.FileSystem};
};

TEST_F(MY3DLoader, MaterialsTexturesAndFacesOfAScene)
{
	// Read before loading, to be compared afterwards: whatever the loader does with the driver's
	// mipmap option while it creates textures, the caller must find it as it was.
	const bool mipMaps = Scene.Driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS);
	scene::IAnimatedMesh* mesh = load(Folder / "runs.my3d");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(Scene.Driver->getOption(video::EVDO_CREATE_TEXTURE_MIPMAPS), mipMaps);
	ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 3u);

	const auto* wall = buffer(mesh, 0);
	EXPECT_EQ(wall->Material.MaterialType, video::EMT_LIGHTMAP_M2);
	EXPECT_FALSE(wall->Material.getFlag(video::EMF_LIGHTING));
	EXPECT_NE(textureName(wall->Material, 0).find("/wall.ppm"), std::string::npos);
	// The script writes the folder as Lightmaps, yet the texture's name is expected in lower case.
	// The path kept in the material entry keeps its capital letter, as a later test checks.
	EXPECT_NE(textureName(wall->Material, 1).find("/lightmaps/wall_lm.ppm"), std::string::npos)
	    << textureName(wall->Material, 1);
	// One face: the one naming vertex 9 of 3 is left out. Corners are taken 2, 1, 0.
	ASSERT_EQ(wall->Vertices.size(), 3u);
	// The face (0, 1, 2) read backwards puts point 2, (0, 6, 1), first and point 0 last.
	EXPECT_EQ(wall->Vertices[0].Pos, core::vector3df(0, 6, 1));
	EXPECT_EQ(wall->Vertices[0].TCoords, core::vector2df(0, 1));
	// The second channel's entry 2 is (0.5, 0.75). The third channel holds just (9, 9), so that
	// pair would turn up here if an extra channel overwrote one of the two that a vertex can hold.
	EXPECT_EQ(wall->Vertices[0].TCoords2, core::vector2df(0.5f, 0.75f));
	EXPECT_EQ(wall->Vertices[2].Pos, core::vector3df(0, 0, 0));
	// The script writes red, green, blue, alpha, while SColor takes alpha first: (200, 100, 50,
	// 255) becomes SColor(255, 200, 100, 50).
	EXPECT_EQ(wall->Vertices[0].Color, video::SColor(255, 200, 100, 50)) << "the material's diffuse colour";

	const auto* glass = buffer(mesh, 1);
	EXPECT_EQ(glass->Material.MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
	EXPECT_FALSE(glass->Material.getFlag(video::EMF_BACK_FACE_CULLING));
	// A reverse search that starts at position 0 can match nowhere else, so a result of 0 means
	// the name begins with this prefix.
	EXPECT_EQ(textureName(glass->Material, 1).rfind("my3d.lightmap.", 0), 0u) << textureName(glass->Material, 1);
	// A transparency of 0.25 leaves 0.75 of the diffuse colour, alpha included: 255 gives 191.25
	// and 50 gives 37.5, both cut to whole numbers.
	EXPECT_EQ(glass->Vertices[0].Color, video::SColor(191, 150, 75, 37));

	const auto* leaf = buffer(mesh, 2);
	// The leaf has a transparency of 0 and no texture, so it is the start of its name that asks
	// for the alpha channel type.
	EXPECT_EQ(leaf->Material.MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	ASSERT_EQ(leaf->Vertices.size(), 6u) << "both sides of the face";
	// The front takes up vertices 0 to 2 and starts at point 2. The back starts at vertex 3 with
	// point 0, and the file's normal (0, 0, 1) is turned round for it.
	EXPECT_EQ(leaf->Vertices[3].Pos, core::vector3df(0, 0, 0));
	EXPECT_EQ(leaf->Vertices[3].Normal, core::vector3df(0, 0, -1));
	mesh->drop();
}

// Two meshes of one transparent material with no textures: the second joins the first's buffer, and the
// diffuse colour (200, 100, 50, 255) of their vertices is scaled by 1 - transparency kept within 0 to 1.
TEST_F(MY3DLoader, MeshesOfOneMaterialShareABufferAndTransparencyScalesWithinRange)
{
	// Each run is a new Python process, so the helpers the added function calls must be defined
	// again by putting the whole first script in front of it. The new header counts one material
	// and two meshes.
	ASSERT_TRUE(runPython(Folder, std::string(MakeScenes) + R"(
def shared(t):
    out = u32(0x4D593344) + u16(3) + u16(0x1000) + bytes(32) + u32(1, 2) + u16(0x2000)
    out += u16(0x2100) + name('glass') + u32(6) + colour(10, 20, 30, 255) + colour(200, 100, 50, 255) + colour(0, 0, 0, 0) + colour(1, 2, 3, 4) + f32(0, t) + u32(0)
    out += u16(0x3000) + u16(0x3100) + mesh(6, [(0, 0, 0), (4, 0, 0), (0, 6, 1)], [(0, 1, 2)], [])
    out += u16(0x3100) + mesh(6, [(1, 1, 1), (5, 1, 1), (1, 7, 2)], [(0, 1, 2)], [])
    return out + u16(0xFFFF)
for n, t in (('quarter', 0.25), ('over', 1.5), ('negative', -0.5)): open(n + '.my3d', 'wb').write(shared(t))
)"));
	struct Case
	{
		const char* scene;
		video::SColor colour;
	};
	// The share is 1 - transparency: 1.5 gives -0.5, taken as 0, and -0.5 gives 1.5, taken as 1.
	// Without the upper limit an alpha of 255 would become 382, more than a colour channel holds.
	const Case cases[] = {
	    {"quarter.my3d", video::SColor(191, 150, 75, 37)}, // 0.75 of each channel, truncated
	    {"over.my3d", video::SColor(0, 0, 0, 0)},          // a share below 0 is taken as 0
	    {"negative.my3d", video::SColor(255, 200, 100, 50)}, // a share above 1 is taken as 1
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.scene);
		scene::IAnimatedMesh* mesh = load(Folder / c.scene);
		ASSERT_NE(mesh, nullptr);
		ASSERT_EQ(mesh->getMesh(0)->getMeshBufferCount(), 1u);
		const auto* glass = buffer(mesh, 0);
		// The negative case counts as transparent too, although its colour keeps full strength.
		EXPECT_EQ(glass->Material.MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
		ASSERT_EQ(glass->Vertices.size(), 6u);
		// Vertex 3 is the second mesh's point 2, because its corners are taken backwards like
		// those of the first.
		EXPECT_EQ(glass->Vertices[3].Pos, core::vector3df(1, 7, 2)) << "the second mesh follows the first";
		ASSERT_EQ(glass->Indices.size(), 6u);
		// The second mesh's indices must be moved on by the three vertices already in the buffer.
		// Left as they are, they would be 0, 1, 2 again and draw the first triangle twice.
		for (u32 i = 0; i < 6; ++i)
			EXPECT_EQ(glass->Indices[i], i);
		// Vertex 0 comes from the first mesh and vertex 5 from the second. If joining scaled the
		// earlier vertices once more, the quarter case would show 143 in alpha here instead of
		// 191.
		EXPECT_EQ(glass->Vertices[0].Color, c.colour);
		EXPECT_EQ(glass->Vertices[5].Color, c.colour);
		mesh->drop();
	}
}

TEST_F(MY3DLoader, TheLastScenesMaterialsAndBuffersStayWithTheLoader)
{
	scene::IAnimatedMesh* mesh = load(Folder / "runs.my3d");
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(Loader.getChildNodes().size(), 0u);

	// The lookup goes by the index written in the material record, not by its place in the file: 5
	// finds the first material, and 0 finds nothing.
	const scene::SMyMaterialEntry* wall = Loader.getMaterialEntryByIndex(5);
	ASSERT_NE(wall, nullptr);
	EXPECT_STREQ(wall->Record.Name.c_str(), "wall");
	EXPECT_EQ(wall->Record.DiffuseColor, video::SColor(255, 200, 100, 50));
	EXPECT_EQ(wall->Record.TextureCount, 2u);
	EXPECT_EQ(wall->MainTexturePath, core::stringc((Folder / "wall.ppm").c_str()));
	// The scene names just wall_lm.ppm. The entry holds the full path of the file found in the
	// Lightmaps folder beside the scene.
	EXPECT_EQ(wall->SecondTexturePath, core::stringc((Folder / "Lightmaps/wall_lm.ppm").c_str()));
	EXPECT_EQ(wall->Type, video::EMT_LIGHTMAP_M2);
	const scene::SMyMaterialEntry* glass = Loader.getMaterialEntryByIndex(6);
	ASSERT_NE(glass, nullptr);
	EXPECT_EQ(glass->SecondTexturePath, core::stringc("null")) << "an embedded light map has no path";
	EXPECT_NE(glass->SecondTexture, nullptr);
	EXPECT_FLOAT_EQ(glass->Record.Transparency, 0.25f);
	EXPECT_EQ(Loader.getMaterialEntryByIndex(0), nullptr);

	EXPECT_EQ(Loader.getMeshBufferByMaterialIndex(7), buffer(mesh, 2));
	EXPECT_EQ(Loader.getMeshBufferByMaterialIndex(5), buffer(mesh, 0));
	EXPECT_EQ(Loader.getMeshBufferByMaterialIndex(8), nullptr);
	mesh->drop();
	// The loader's buffers outlive the mesh.
	ASSERT_NE(Loader.getMeshBufferByMaterialIndex(7), nullptr);
	EXPECT_EQ(Loader.getMeshBufferByMaterialIndex(7)->getVertexCount(), 6u);

	// The next scene starts afresh, even one that is refused.
	LogCapture log;
	// The magic is written as a little-endian number, so a good scene begins with the bytes D3YM.
	// These four bytes differ from it and end before the version.
	writeWholeFile(Folder / "bad.my3d", "MY3D");
	EXPECT_EQ(load(Folder / "bad.my3d"), nullptr);
	EXPECT_EQ(Loader.getMaterialEntryByIndex(5), nullptr);
	EXPECT_EQ(Loader.getMeshBufferByMaterialIndex(7), nullptr);
}

TEST_F(MY3DLoader, EmbeddedImagesAreNumberedAcrossScenesAndRefusedWhenBroken)
{
	// The image is 2 by 2 in the cases of runs, which must therefore cover 4 pixels: 3 + 2 in
	// runsover is one too many, and 3 + 0 in runscut leaves one unfilled. In rleshort the stated
	// data length is 3 bytes instead of 4. The sides of huge multiply to 2^32 pixels, which is 0
	// in 32 bits, with data for a single pixel.
	struct Case
	{
		const char* file;
		bool loads;
	} cases[] = {
	    {"rle.my3d", true},       {"plain.my3d", true},     {"rleshort.my3d", false}, {"rlelong.my3d", false},
	    {"runsover.my3d", false}, {"runscut.my3d", false},  {"badformat.my3d", false}, {"huge.my3d", false},
	};
	// Starting from an empty string also catches a first image without a texture, since
	// textureName gives an empty name for that.
	std::string previous;
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.file);
		LogCapture log;
		scene::IAnimatedMesh* mesh = load(Folder / c.file);
		EXPECT_EQ(mesh != nullptr, c.loads);
		if (!mesh)
			continue;
		// Buffer 1 is the glass mesh, whose second layer is the embedded image.
		const std::string name = textureName(buffer(mesh, 1)->Material, 1);
		EXPECT_NE(name, previous) << "every embedded image gets a new number";
		previous = name;
		mesh->drop();
	}
}

TEST_F(MY3DLoader, CutAndCorruptedScenesAreRefused)
{
	const std::string scene = readWholeFile(Folder / "runs.my3d");
	// A copy of the good scene is edited without changing its length, so each header case differs
	// in one field: the magic at byte 0, the version at 4, the scene header's id at 6.
	auto withBytes = [&](size_t at, const std::string& bytes) { return std::string(scene).replace(at, bytes.size(), bytes); };
	struct Case
	{
		const char* what;
		std::string bytes;
		const char* message;
	} cases[] = {
	    {"a wrong magic", withBytes(0, "XY3D"), "Bad MY3D file header, loading failed!"},
	    {"a wrong version", withBytes(4, std::string("\4\0", 2)), "Bad MY3D file header, loading failed!"},
	    {"no scene header", withBytes(6, std::string("\0\0", 2)), "Cannot find MY3D_SCENE_HEADER_ID, loading failed!"},
	    {"cut in the meshes", scene.substr(0, scene.size() - 120), "loading failed!"},
	    {"cut in the materials", scene.substr(0, 400), "loading failed!"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		LogCapture log;
		writeWholeFile(Folder / "edited.my3d", c.bytes);
		scene::IAnimatedMesh* mesh = load(Folder / "edited.my3d");
		EXPECT_EQ(mesh, nullptr);
		// The check above does not stop the test, so a mesh that was loaded against expectation is
		// still released.
		if (mesh)
			mesh->drop();
		// This check must stop the test: the next line reads the last entry, which an empty list
		// does not have. Lines logged earlier during the load are left alone.
		ASSERT_FALSE(log.Lines.empty());
		EXPECT_NE(log.Lines.back().find(c.message), std::string::npos) << log.Lines.back();
	}
}
} // namespace
} // namespace test
} // namespace zaz
