// Model files made by other tools and read back by other readers: an X file that assimp exports from an
// OBJ written here (python3 reads its vertices back), drawn on the real driver with culling on, and the
// MD3 player models of Debian's OpenArena data against a python3 reader of the format.
#include "../io/FileTestSupport.h"
#include "../video/ImageTestSupport.h"
#include "SceneManagerOnTheRealDriver.h"
#include "CAnimatedMeshMD3.h"
#include "CSceneManager.h"
#include "IMeshSceneNode.h"
#include "SceneTestSupport.h"
#include "SeenByHand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
// An L standing two units in front of the OBJ's origin, facing +Z: the long leg up +Y, the foot along +X.
const char* const LObj = "v 0 0 2\nv 4 0 2\nv 4 1 2\nv 1 1 2\nv 1 6 2\nv 0 6 2\nvn 0 0 1\n"
                         "f 1//1 2//1 3//1 4//1\nf 1//1 4//1 5//1 6//1\n";
const u32 LObjTriangles = 4;

bool haveAssimp() { return runCommand("command -v assimp >/dev/null 2>&1"); }

//! The vertices of the first Mesh of a text X file, as python3 reads them.
std::vector<core::vector3df> xFileVertices(const ScratchFolder& folder, const std::string& name)
{
	const std::string script = "import re\n"
	                           "text = open('" + name + "').read()\n"
	                           "body = text[re.search(r'^\\s*Mesh\\b', text, re.M).start():]\n"
	                           "numbers = re.findall(r'-?\\d+(?:\\.\\d+)?(?:[eE][-+]?\\d+)?', body[body.index('{'):])\n"
	                           "count = int(numbers[0])\n"
	                           "for i in range(count):\n"
	                           "    print(*numbers[1 + 3 * i:4 + 3 * i])\n";
	writeWholeFile(folder / "read.py", script);
	std::istringstream lines(runAndCapture("cd '" + folder.Path + "' && python3 read.py"));
	std::vector<core::vector3df> vertices;
	for (f32 x, y, z; lines >> x >> y >> z;)
		vertices.push_back(core::vector3df(x, y, z));
	return vertices;
}

f32 tripleProduct(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c)
{
	return a.dotProduct(b.crossProduct(c));
}

class AssimpXFile : public SceneManagerOnTheRealDriver
{
protected:
	void SetUp() override
	{
		if (!haveAssimp())
			GTEST_SKIP() << "assimp (assimp-utils) is not installed";
		SceneManagerOnTheRealDriver::SetUp();
		writeWholeFile(Folder / "l.obj", LObj);
		ASSERT_TRUE(runCommand("cd '" + Folder.Path + "' && assimp export l.obj l.x >/dev/null 2>&1"));
	}

	ScratchFolder Folder;
};

TEST_F(AssimpXFile, LoadsTheOBJsTrianglesInTheEnginesFrameWithTheFilesHandedness)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	const std::vector<core::vector3df> file = xFileVertices(Folder, "l.x");
	ASSERT_EQ(file.size(), 8u) << "assimp wrote the L's two faces with their own corners";
	scene::IAnimatedMesh* mesh = Smgr->getMesh((Folder / "l.x").c_str());
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
	ASSERT_EQ(mesh->getMeshBufferCount(), 1u);
	const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
	EXPECT_EQ(buffer->getIndexCount(), 3 * LObjTriangles);
	ASSERT_EQ(buffer->getVertexCount(), file.size());

	// The X file's frame is left-handed: the engine's vertex is the file's with X negated.
	core::aabbox3df box(core::vector3df(-file[0].X, file[0].Y, file[0].Z));
	for (u32 i = 0; i < file.size(); ++i)
	{
		EXPECT_EQ(buffer->getPosition(i), core::vector3df(-file[i].X, file[i].Y, file[i].Z)) << i;
		box.addInternalPoint(core::vector3df(-file[i].X, file[i].Y, file[i].Z));
	}
	// So the shape keeps the handedness it has in the file: the triple product of three of its vertices
	// changes sign with the numbers between the left-handed file and the right-handed engine, and keeps
	// the sign it has in the right-handed OBJ (vertices 2, 3 and 5 of the OBJ are 1, 2 and 6 here).
	const f32 inObj = tripleProduct(core::vector3df(4, 0, 2), core::vector3df(4, 1, 2), core::vector3df(1, 6, 2));
	const f32 inFile = tripleProduct(file[1], file[2], file[6]);
	const f32 inEngine = tripleProduct(buffer->getPosition(1), buffer->getPosition(2), buffer->getPosition(6));
	EXPECT_GT(inObj * inEngine, 0.0f);
	EXPECT_LT(inFile * inEngine, 0.0f);
	// The mesh's box is the vertices' grown by 5 % of its extent on each side.
	const core::vector3df margin = (box.MaxEdge - box.MinEdge) * 0.05f;
	EXPECT_TRUE(mesh->getBoundingBox().MinEdge.equals(box.MinEdge - margin));
	EXPECT_TRUE(mesh->getBoundingBox().MaxEdge.equals(box.MaxEdge + margin));
}

TEST_F(AssimpXFile, IsSeenUnmirroredFromTheFrontWithCullingOnAndNotAtAllFromBehind)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	scene::IAnimatedMesh* mesh = Smgr->getMesh((Folder / "l.x").c_str());
	ASSERT_NE(mesh, nullptr);
	mesh->setMaterialFlag(video::EMF_LIGHTING, false);
	Smgr->addMeshSceneNode(mesh);
	// OBJ -> X (z negated) -> engine (x negated): the L stands at z = -2, x from -4 to 0, its front
	// toward -Z. Seen from -Z looking down +Z with up +Y, world -X is on the right: the foot points right,
	// as it does in the OBJ seen from its front.
	struct View
	{
		const char* what;
		f32 cameraZ;
		bool seen;
	} views[] = {{"front", -20, true}, {"behind", 16, false}};
	for (const View& view : views)
	{
		SCOPED_TRACE(view.what);
		scene::ICameraSceneNode* camera =
		    Smgr->addCameraSceneNode(nullptr, core::vector3df(-2, 3, view.cameraZ), core::vector3df(-2, 3, 0));
		Smgr->setActiveCamera(camera);
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 0));
		Smgr->drawAll();
		Driver->endScene();
		frame();
		const f32 ahead = -2 - view.cameraZ;
		// Looking down +Z the viewer's right is -X; looking down -Z it is +X.
		const f32 rightOfX = view.cameraZ < 0 ? -1.0f : 1.0f;
		const SSeen foot = seenAt(rightOfX * (-3.5f + 2), 0.5f - 3, std::fabs(ahead));
		const SSeen leg = seenAt(rightOfX * (-0.5f + 2), 5 - 3, std::fabs(ahead));
		const SSeen notch = seenAt(rightOfX * (-3 + 2), 4 - 3, std::fabs(ahead));
		const int white = view.seen ? 255 : 0;
		EXPECT_TRUE(near(pixel(foot.x, foot.y), white, white, white)) << pixel(foot.x, foot.y);
		EXPECT_TRUE(near(pixel(leg.x, leg.y), white, white, white)) << pixel(leg.x, leg.y);
		EXPECT_TRUE(near(pixel(notch.x, notch.y), 0, 0, 0)) << "inside the L's box but not the L";
		if (view.seen)
		{
			EXPECT_GT(foot.x, leg.x) << "the foot is on the right";
		}
		camera->remove();
	}
}

const char* const OpenArenaPlayers = "/usr/share/games/openarena/baseoa/pak2-players.pk3";

//! Surfaces (name, vertices, triangles, shaders) and frame-0 tags (name, x, y, z) of an MD3 in a pk3,
//! as python3 reads them with zipfile and struct.
std::string pythonMD3Summary(const std::string& entry)
{
	const std::string script =
	    "import struct, sys, zipfile\n"
	    "d = zipfile.ZipFile(sys.argv[1]).read(sys.argv[2])\n"
	    "_, _, _, _, frames, tags, surfaces, _, _, otags, osurf, _ = struct.unpack_from('<4si64siiiiiiiii', d, 0)\n"
	    "for t in range(tags):\n"
	    "    name = d[otags + 112 * t:otags + 112 * t + 64].split(b'\\0')[0].decode()\n"
	    "    x, y, z = struct.unpack_from('<3f', d, otags + 112 * t + 64)\n"
	    "    print('tag', name, '%.4f %.4f %.4f' % (x, y, z))\n"
	    "s = osurf\n"
	    "for i in range(surfaces):\n"
	    "    _, name, _, _, shaders, verts, tris, _, _, _, _, end = struct.unpack_from('<4s64s10i', d, s)\n"
	    "    print('surface', name.split(b'\\0')[0].decode(), verts, tris, shaders)\n"
	    "    s += end\n";
	ScratchFolder folder;
	writeWholeFile(folder / "md3.py", script);
	return runAndCapture("python3 '" + (folder / "md3.py") + "' '" + OpenArenaPlayers + "' '" + entry + "'");
}

std::string engineMD3Summary(scene::CAnimatedMeshMD3* mesh)
{
	std::ostringstream out;
	char line[256];
	scene::SMD3QuaterionTagList* tags = mesh->getTagList(0, 255, 0, -1);
	for (u32 t = 0; t < tags->size(); ++t)
	{
		// The engine's tag position is the file's (x, y, z) as (-x, z, y): y and z exchanged into the
		// engine's axes, X negated into its right-handed frame.
		const core::vector3df& p = (*tags)[t].position;
		std::snprintf(line, sizeof(line), "tag %s %.4f %.4f %.4f\n", (*tags)[t].Name.c_str(), -p.X, p.Z, p.Y);
		out << line;
	}
	const scene::SMD3Mesh* source = mesh->getOriginalMesh();
	for (u32 s = 0; s < source->Buffers.size(); ++s)
	{
		const scene::SMD3SurfaceHeader& h = source->Buffers[s]->SurfaceHeader;
		out << "surface " << std::string(h.name, strnlen(h.name, sizeof(h.name))) << " " << h.vertexCount << " "
		    << h.triangleCount << " " << source->Buffers[s]->ShaderNames.size() << "\n";
	}
	return out.str();
}

TEST(OpenArenaModels, SurfacesAndTagsMatchAnIndependentReader)
{
	if (!std::ifstream(OpenArenaPlayers).good())
		GTEST_SKIP() << "Debian's OpenArena player models (openarena-081-players) are not installed";
	SceneFixture scene;
	ASSERT_TRUE(scene.FileSystem->addZipFileArchive(OpenArenaPlayers, false, false));
	for (const char* part : {"head", "upper", "lower"})
	{
		const std::string entry = std::string("models/players/sergei/") + part + ".md3";
		SCOPED_TRACE(entry);
		const std::string expected = pythonMD3Summary(entry);
		ASSERT_NE(expected.find("surface"), std::string::npos) << expected;
		scene::IAnimatedMesh* mesh = scene.Smgr->getMesh(entry.c_str());
		ASSERT_NE(mesh, nullptr);
		ASSERT_EQ(mesh->getMeshType(), scene::EAMT_MD3);
		EXPECT_EQ(engineMD3Summary(static_cast<scene::CAnimatedMeshMD3*>(mesh)), expected);
		EXPECT_GT(mesh->getMesh(0)->getMeshBufferCount(), 0u);
	}
}
} // namespace
} // namespace test
} // namespace zaz
