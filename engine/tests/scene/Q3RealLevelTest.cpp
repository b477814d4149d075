// A real OpenArena level read from its pk3 (ZIP) archives through the engine's archive reader, its
// triangles counted independently by python3 from the same archives.
#include "../io/FileTestSupport.h"
#include "IQ3LevelMesh.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace zaz
{
namespace test
{
namespace
{
// Pasted unquoted into the shell command below, as are the archive names and the level path, so
// none of them may hold a space.
const char* const OpenArenaFolder = "/usr/share/games/openarena/baseoa";
// The order counts: the script keeps the first archive's entry when a name occurs twice
// (setdefault), and the test adds the archives to the engine in this same order.
const char* const Archives[] = {"pak0.pk3", "pak1-maps.pk3", "pak4-textures.pk3", "pak6-misc.pk3"};
const char* const Level = "maps/ps37ctf.bsp";

// Counts the level's triangles the way the loader sorts them: faces whose texture names a shader of the
// scripts read for the level go to the shader mesh, faces whose texture file exists to the geometry
// mesh, the others nowhere. Patches give 128 triangles a 3 x 3 patch.
const char* const CountTriangles = R"PY(
import re, struct, sys, zipfile
folder, level = sys.argv[1], sys.argv[2]
files = {}
for name in sys.argv[3:]:
    z = zipfile.ZipFile(folder + '/' + name)
    for n in z.namelist():
        files.setdefault(n.lower(), (z, n))
def read(name):
    z, n = files[name.lower()]
    return z.read(n)
d = read(level)
lumps = [struct.unpack_from('<2i', d, 8 + 8 * i) for i in range(17)]
def records(i, size):
    o, l = lumps[i]
    return [d[o + k * size:o + (k + 1) * size] for k in range(l // size)]
textures = [r[:64].split(b'\0')[0].decode() for r in records(1, 72)]
faces = [struct.unpack_from('<12i', r) + struct.unpack_from('<2i', r, 96) for r in records(13, 104)]
scripts = {'scripts/common.shader', 'scripts/models.shader', 'scripts/liquid.shader'}
for t in textures:
    parts = t.split('/')
    scripts.add('scripts' + ('/' + parts[-2] if len(parts) > 2 else '') + '.shader')
shaders = {'noshader'}
for s in scripts:
    if s.lower() not in files:
        continue
    text = re.sub(r'//[^\n]*', '', read(s).decode('latin-1'))
    depth, words = 0, []
    for token in re.findall(r'[{}]|[^\s{}]+', text):
        if token == '{':
            if depth == 0 and words:
                shaders.add(words[-1].lower())
            depth += 1
        elif token == '}':
            depth = max(depth - 1, 0)
        elif depth == 0:
            words.append(token)
geometry = shader = 0
for f in faces:
    kind, tex = f[2], f[0]
    if kind not in (1, 2, 3):
        continue
    if kind == 2:
        w, h = f[12], f[13]
        triangles = ((w - 1) // 2) * ((h - 1) // 2) * 128 if w >= 3 and h >= 3 else 0
    else:
        triangles = f[6] // 3
    name = textures[tex] if 0 <= tex < len(textures) else None
    if name is not None and name.lower() in shaders:
        shader += triangles
    elif name is not None and any((name + e).lower() in files for e in ('.jpg', '.tga')):
        geometry += triangles
open('counts.txt', 'w').write('%d %d\n' % (geometry, shader))
)PY";

// Sums over the mesh's buffers, reading each as a plain triangle list; the division drops an
// incomplete rest per buffer, so 7 indices count as 2 triangles.
u32 triangles(scene::IMesh* mesh)
{
	u32 count = 0;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
		count += mesh->getMeshBuffer(b)->getIndexCount() / 3;
	return count;
}

TEST(Q3RealLevel, AnOpenArenaLevelLoadsFromItsArchivesWithEveryTriangle)
{
	// Missing game data fails the test instead of skipping it.
	ASSERT_TRUE(std::filesystem::exists(std::string(OpenArenaFolder) + "/pak1-maps.pk3"))
	    << "the OpenArena data (Debian's openarena-data, scripts/install-deps) is missing";
	ScratchFolder folder;
	// The cd makes counts.txt land in the scratch folder. The script takes the folder as argv[1],
	// the level as argv[2] and the archives from argv[3] on.
	std::string command = "cd '" + folder.Path + "' && python3 count.py " + OpenArenaFolder + " " + Level;
	for (const char* archive : Archives)
		command += std::string(" ") + archive;
	writeWholeFile(folder / "count.py", CountTriangles);
	ASSERT_TRUE(runCommand(command));
	// Starting from 0 means an unreadable counts.txt fails the check below, rather than comparing
	// against garbage.
	u32 geometryTriangles = 0, shaderTriangles = 0;
	std::ifstream(folder / "counts.txt") >> geometryTriangles >> shaderTriangles;
	ASSERT_GT(geometryTriangles, 1000u);

	SceneFixture scene;
	for (const char* archive : Archives)
		ASSERT_TRUE(scene.FileSystem->addZipFileArchive((std::string(OpenArenaFolder) + "/" + archive).c_str(), true,
		                                                false));
	// The cast is unchecked and relies on a .bsp name yielding a level mesh; a null result stays
	// null through it and is caught next.
	scene::IQ3LevelMesh* level = static_cast<scene::IQ3LevelMesh*>(scene.Smgr->getMesh(Level));
	ASSERT_NE(level, nullptr);
	scene::IMesh* geometry = level->getMesh(0);
	ASSERT_GT(geometry->getMeshBufferCount(), 0u);
	// Exact equality also pins how finely patches are divided: a 5 x 3 patch is two 3 x 3 ones, so
	// 2 * 1 * 128 = 256 triangles.
	EXPECT_EQ(triangles(geometry), geometryTriangles);
	EXPECT_EQ(triangles(level->getMesh(1)), shaderTriangles);
	// Must run before the winding check, which looks up positions and normals by these indices
	// without testing their range; a failed ASSERT leaves the test first.
	for (u32 b = 0; b < geometry->getMeshBufferCount(); ++b)
	{
		scene::IMeshBuffer* buffer = geometry->getMeshBuffer(b);
		ASSERT_NE(buffer->getMaterial().getTexture(0), nullptr) << b;
		for (u32 i = 0; i < buffer->getIndexCount(); ++i)
			ASSERT_LT(buffer->getIndices()[i], buffer->getVertexCount()) << b;
	}

	// Seen from the side their normals point to, the triangles of the geometry wind counter-clockwise,
	// as the engine's front faces do; the curved patches included.
	u32 front = 0, back = 0;
	for (u32 b = 0; b < geometry->getMeshBufferCount(); ++b)
	{
		scene::IMeshBuffer* buffer = geometry->getMeshBuffer(b);
		const u16* idx = buffer->getIndices();
		for (u32 i = 0; i + 2 < buffer->getIndexCount(); i += 3)
		{
			const core::vector3df a = buffer->getPosition(idx[i]), e1 = buffer->getPosition(idx[i + 1]) - a,
			                      e2 = buffer->getPosition(idx[i + 2]) - a;
			// The sum of the corner normals stands for the whole triangle, since corners of a
			// curved patch can differ. It needs no normalising, as mainly the sign matters.
			const core::vector3df normal =
			    buffer->getNormal(idx[i]) + buffer->getNormal(idx[i + 1]) + buffer->getNormal(idx[i + 2]);
			// With edges (1, 0, 0) and (0, 1, 0) the cross product is (0, 0, 1); three normals of
			// (0, 0, 1) sum to (0, 0, 3), giving 3, a front. Swapping the edges gives -3, a back.
			const f32 facing = e1.crossProduct(e2).dotProduct(normal);
			// Values within 0.01 of zero, such as those of triangles collapsed to a line, have no
			// clear side and count as neither.
			if (facing > 0.01f)
				++front;
			else if (facing < -0.01f)
				++back;
		}
	}
	EXPECT_GT(front, 1000u);
	// Tolerates just under one percent turned the other way: the division is whole, so 1050 fronts
	// allow at most 9 backs.
	EXPECT_LT(back, front / 100) << "front " << front;

	// A Quake 3 map keeps its world settings in the worldspawn entity, so finding it shows that
	// the level's entity text was parsed into named entries.
	bool worldspawn = false;
	core::array<scene::quake3::SShader>& entities = level->getEntityList();
	for (u32 i = 0; i < entities.size(); ++i)
		worldspawn = worldspawn || entities[i].name == "worldspawn";
	EXPECT_TRUE(worldspawn);
}
} // namespace
} // namespace test
} // namespace zaz
