// B3D files written by python3, read by the B3D loader: nodes into joints, a brush's material and its
// texture scale, weights and keys, and damaged files that give null or a partial mesh.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "CB3DMeshFileLoader.h"
#include "ISkinnedMesh.h"
#include "ModelFileSupport.h"
#include "SSkinMeshBuffer.h"

#include <gtest/gtest.h>

#include <random>

namespace zaz
{
namespace test
{
namespace
{
const char* const ChunkWriter = "import struct\n"
                                "def chunk(tag, *parts):\n"
                                "    data = b''.join(parts)\n"
                                "    return tag + struct.pack('<i', len(data)) + data\n"
                                "def name(s): return s.encode() + b'\\0'\n"
                                "def i32s(*v): return struct.pack('<%di' % len(v), *v)\n"
                                "def f32s(*v): return struct.pack('<%df' % len(v), *v)\n"
                                "def node(n, pos, *children):\n"
                                "    return chunk(b'NODE', name(n), f32s(*pos), f32s(1, 1, 1), f32s(1, 0, 0, 0), *children)\n";

// A root one unit along +X holding a mesh of four vertices (texture coordinates on the first) and two
// triangles in a half-transparent brush whose texture is scaled (2, 3); its child "arm", two up, weighs
// vertex 2 fully and vertex 3 by a quarter (the root the rest) and has a key at frame 3 with a position and a rotation.
const char* const Skinned =
    "texs = chunk(b'TEXS', name('maps\\\\wood.png'), i32s(1, 2), f32s(0, 0, 2, 3, 0))\n"
    "brus = chunk(b'BRUS', i32s(1), name('b'), f32s(1, 1, 1, 0.5, 0.25), i32s(1, 0), i32s(0))\n"
    "verts = chunk(b'VRTS', i32s(0, 1, 2), f32s(0, 0, 0, 0.5, 0.5), f32s(2, 0, 0, 0, 0), f32s(0, 3, 0, 0, 0),\n"
    "              f32s(0, 0, 4, 0, 0))\n"
    "mesh = chunk(b'MESH', i32s(-1), verts, chunk(b'TRIS', i32s(0), i32s(0, 1, 2, 0, 2, 3)))\n"
    "arm = node('arm', (0, 2, 0), chunk(b'BONE', i32s(2), f32s(1.0), i32s(3), f32s(0.25)),\n"
    "           chunk(b'KEYS', i32s(5), i32s(3), f32s(1, 2, 3), f32s(0.5, 0.5, -0.5, 0.5)))\n"
    "bone = chunk(b'BONE', i32s(3), f32s(0.75))\n"
    "open('s.b3d', 'wb').write(chunk(b'BB3D', i32s(1), texs, brus, node('root', (1, 0, 0), mesh, bone, arm)))\n";

class B3DFiles : public ::testing::Test
{
protected:
	std::vector<uint8_t> make(const std::string& script, const std::string& name)
	{
		EXPECT_TRUE(runPython(Folder, std::string(ChunkWriter) + script));
		return bytesOf(readWholeFile(Folder / name));
	}

	LogCapture Log;
	ScratchFolder Folder;
	scene::CB3DMeshFileLoader Loader{nullptr};
};

TEST_F(B3DFiles, NodesMeshesBrushesWeightsAndKeys)
{
	const std::vector<uint8_t> bytes = make(Skinned, "s.b3d");
	if (runCommand("command -v assimp >/dev/null 2>&1"))
	{
		EXPECT_TRUE(runCommand("cd '" + Folder.Path + "' && assimp info s.b3d >/dev/null 2>&1"));
	}
	auto* mesh = static_cast<scene::ISkinnedMesh*>(loadWith(Loader, bytes, "models/s.b3d"));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
	ASSERT_EQ(mesh->getMeshBuffers().size(), 1u);
	scene::SSkinMeshBuffer* buffer = mesh->getMeshBuffers()[0];
	ASSERT_EQ(buffer->getVertexCount(), 4u);
	const u16 indices[] = {0, 1, 2, 0, 2, 3};
	ASSERT_EQ(buffer->getIndexCount(), 6u);
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(buffer->getIndices()[i], indices[i]) << i;
	// Positions in the root's frame, one unit along +X.
	const core::vector3df positions[] = {{1, 0, 0}, {3, 0, 0}, {1, 3, 0}, {1, 0, 4}};
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(buffer->getPosition(i), positions[i]) << i;
	// Normals from (p2 - p0) x (p1 - p0): (0, 0, -1) for the first triangle, (-1, 0, 0) for the second.
	const f32 h = 0.70710678f;
	EXPECT_TRUE(buffer->getNormal(0).equals(core::vector3df(-h, 0, -h)));
	EXPECT_TRUE(buffer->getNormal(1).equals(core::vector3df(0, 0, -1)));
	EXPECT_TRUE(buffer->getNormal(3).equals(core::vector3df(-1, 0, 0)));
	// The brush's alpha 0.5 replaces the vertices' full alpha; its texture scales the coordinates.
	EXPECT_EQ(buffer->getVertex(0)->Color, video::SColor(127, 255, 255, 255));
	EXPECT_EQ(buffer->getVertex(0)->TCoords, core::vector2df(1, 1.5f));
	EXPECT_EQ(buffer->Material.MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
	EXPECT_EQ(buffer->Material.DiffuseColor, video::SColor(127, 255, 255, 255));
	EXPECT_FLOAT_EQ(buffer->Material.Shininess, 0.25f);

	ASSERT_EQ(mesh->getAllJoints().size(), 2u);
	scene::ISkinnedMesh::SJoint* root = mesh->getAllJoints()[0];
	scene::ISkinnedMesh::SJoint* arm = mesh->getAllJoints()[1];
	EXPECT_STREQ(root->Name.c_str(), "root");
	ASSERT_EQ(root->Children.size(), 1u);
	EXPECT_EQ(root->Children[0], arm);
	EXPECT_EQ(arm->GlobalMatrix.getTranslation(), core::vector3df(1, 2, 0));
	ASSERT_EQ(arm->Weights.size(), 2u);
	EXPECT_EQ(arm->Weights[0].VertexId, 2u);
	EXPECT_FLOAT_EQ(arm->Weights[0].Strength, 1.f);
	EXPECT_EQ(arm->Weights[1].VertexId, 3u);
	EXPECT_FLOAT_EQ(arm->Weights[1].Strength, 0.25f);
	ASSERT_EQ(root->Weights.size(), 1u);
	EXPECT_FLOAT_EQ(root->Weights[0].Strength, 0.75f);
	ASSERT_FALSE(arm->PositionKeys.empty());
	const scene::ISkinnedMesh::SPositionKey& position = arm->PositionKeys.getLast();
	EXPECT_FLOAT_EQ(position.Frame, 3.f);
	EXPECT_EQ(position.Position, core::vector3df(1, 2, 3));
	ASSERT_FALSE(arm->RotationKeys.empty());
	const core::quaternion& q = arm->RotationKeys.getLast().Rotation; // the file gives w first
	EXPECT_FLOAT_EQ(q.X, 0.5f);
	EXPECT_FLOAT_EQ(q.Y, -0.5f);
	EXPECT_FLOAT_EQ(q.Z, 0.5f);
	EXPECT_FLOAT_EQ(q.W, 0.5f);
	mesh->drop();
}

TEST_F(B3DFiles, BadIdsAndCountsAreRefused)
{
	struct SCase
	{
		const char* what;
		const char* mesh; // python: the root's MESH chunk
		bool loads;
		u32 indices;
	};
	const char* const vrts = "chunk(b'VRTS', i32s(0, 0, 0), f32s(0, 0, 0, 1, 0, 0, 0, 1, 0))";
	const SCase cases[] = {
	    {"vertex id past the table", "chunk(b'TRIS', i32s(-1), i32s(0, 1, 3))", false, 0},
	    {"negative vertex id", "chunk(b'TRIS', i32s(-1), i32s(0, 1, -1))", false, 0},
	    {"brush id past the table", "chunk(b'TRIS', i32s(7), i32s(0, 1, 2))", true, 3},
	    {"triangle cut by the chunk's end", "chunk(b'TRIS', i32s(-1), i32s(0, 1, 2, 0, 1))", true, 3},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::string script = std::string("mesh = chunk(b'MESH', i32s(-1), ") + vrts + ", " + c.mesh +
		                           ")\nopen('c.b3d', 'wb').write(chunk(b'BB3D', i32s(1), node('r', (0, 0, 0), mesh)))\n";
		auto* mesh = static_cast<scene::ISkinnedMesh*>(loadWith(Loader, make(script, "c.b3d"), "c.b3d"));
		ASSERT_EQ(mesh != nullptr, c.loads);
		if (!mesh)
			continue;
		EXPECT_EQ(mesh->getMeshBuffers()[0]->getIndexCount(), c.indices);
		mesh->drop();
	}
	for (const char* vertices : {"chunk(b'VRTS', i32s(0, 3, 2))", "chunk(b'VRTS', i32s(0, 1, -1), f32s(1, 2, 3))",
	                             "chunk(b'VRTS', i32s(0, 1, 4))"})
	{
		SCOPED_TRACE(vertices);
		const std::string script = std::string("mesh = chunk(b'MESH', i32s(-1), ") + vertices +
		                           ")\nopen('v.b3d', 'wb').write(chunk(b'BB3D', i32s(1), node('r', (0, 0, 0), mesh)))\n";
		EXPECT_EQ(loadWith(Loader, make(script, "v.b3d"), "v.b3d"), nullptr);
	}
	// A weight on a vertex the file does not have is left out; one on a vertex no triangle uses is kept.
	const std::string bones = std::string("mesh = chunk(b'MESH', i32s(-1), ") + vrts +
	                          ", chunk(b'TRIS', i32s(-1), i32s(0, 1, 2)))\n"
	                          "bone = chunk(b'BONE', i32s(99), f32s(1), i32s(-5), f32s(1), i32s(1), f32s(1))\n"
	                          "open('w.b3d', 'wb').write(chunk(b'BB3D', i32s(1), node('r', (0, 0, 0), mesh, bone)))\n";
	auto* weighted = static_cast<scene::ISkinnedMesh*>(loadWith(Loader, make(bones, "w.b3d"), "w.b3d"));
	ASSERT_NE(weighted, nullptr);
	ASSERT_EQ(weighted->getAllJoints()[0]->Weights.size(), 1u);
	EXPECT_EQ(weighted->getAllJoints()[0]->Weights[0].VertexId, 1u);
	weighted->drop();
	EXPECT_EQ(loadWith(Loader, bytesOf("BB3E\4\0\0\0\1\0\0\0"), "x.b3d"), nullptr);
}

TEST_F(B3DFiles, NodesNestedAHundredThousandDeepKeepTheOuterOnes)
{
	// Written outside in: each node's length is its fixed part and everything nested inside it.
	const std::string script = "depth = 100000\n"
	                           "fixed = name('n') + f32s(0, 0, 0) + f32s(1, 1, 1) + f32s(1, 0, 0, 0)\n"
	                           "parts = []\n"
	                           "for d in range(depth):\n"
	                           "    inner = (depth - 1 - d) * (8 + len(fixed))\n"
	                           "    parts.append(b'NODE' + i32s(len(fixed) + inner) + fixed)\n"
	                           "nodes = b''.join(parts)\n"
	                           "open('deep.b3d', 'wb').write(b'BB3D' + i32s(4 + len(nodes)) + i32s(1) + nodes)\n";
	auto* mesh = static_cast<scene::ISkinnedMesh*>(loadWith(Loader, make(script, "deep.b3d"), "deep.b3d"));
	ASSERT_NE(mesh, nullptr);
	EXPECT_EQ(mesh->getAllJoints().size(), 128u) << "the nodes nested deeper are skipped";
	mesh->drop();
}

// A node's name of four megabytes is read whole: taken a byte at a time, each byte copied the name so far
// and the load took minutes.
TEST_F(B3DFiles, ANodeNameOfFourMegabytesIsReadWhole)
{
	const std::string script = "open('long.b3d', 'wb').write(chunk(b'BB3D', i32s(1), node('n' * (4 << 20) + 'e', (0, 0, 0),\n"
	                           "    node('child', (0, 1, 0)))))\n";
	auto* mesh = static_cast<scene::ISkinnedMesh*>(loadWith(Loader, make(script, "long.b3d"), "long.b3d"));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getAllJoints().size(), 2u);
	const core::stringc& name = mesh->getAllJoints()[0]->Name;
	ASSERT_EQ(name.size(), (4u << 20) + 1);
	EXPECT_EQ(name[name.size() - 1], 'e');
	EXPECT_EQ(mesh->getAllJoints()[1]->Name, "child");
	mesh->drop();
}

TEST_F(B3DFiles, AMeshPastWhatSixteenBitIndicesReachIsRefused)
{
	// 65537 vertices along x, each used by a triangle: the last one would be index 65536.
	const std::string script = "count = 65537\n"
	                           "verts = chunk(b'VRTS', i32s(0, 0, 0), b''.join(f32s(i, 0, 0) for i in range(count)))\n"
	                           "tris = chunk(b'TRIS', i32s(-1), i32s(*range(count - 2)), i32s(count - 3, count - 2, count - 1))\n"
	                           "mesh = chunk(b'MESH', i32s(-1), verts, tris)\n"
	                           "open('big.b3d', 'wb').write(chunk(b'BB3D', i32s(1), node('r', (0, 0, 0), mesh)))\n";
	EXPECT_EQ(loadWith(Loader, make(script, "big.b3d"), "big.b3d"), nullptr);
	bool told = false;
	for (const std::string& line : Log.Lines)
		told = told || line.find("more vertices than 16-bit indices reach") != std::string::npos;
	EXPECT_TRUE(told);
}

TEST_F(B3DFiles, EveryTruncationAndCorruptionGivesNullOrAPartialMesh)
{
	const std::vector<uint8_t> bytes = make(Skinned, "s.b3d");
	auto use = [&](const std::vector<uint8_t>& damaged) {
		scene::IAnimatedMesh* mesh = loadWith(Loader, damaged, "damaged.b3d");
		if (!mesh)
			return;
		for (s32 frame : {0, 3, 10})
		{
			scene::IMesh* posed = mesh->getMesh(frame);
			for (u32 b = 0; posed && b < posed->getMeshBufferCount(); ++b)
			{
				const scene::IMeshBuffer* buffer = posed->getMeshBuffer(b);
				for (u32 i = 0; i < buffer->getIndexCount(); ++i)
					ASSERT_LT(buffer->getIndices()[i], buffer->getVertexCount());
			}
		}
		mesh->drop();
	};
	for (size_t length = 0; length < bytes.size(); ++length)
		use(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
	std::mt19937 random(58);
	for (int run = 0; run < 2000; ++run)
	{
		std::vector<uint8_t> mutated = bytes;
		for (int c = 0; c < 1 + static_cast<int>(random() % 4); ++c)
			mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
		use(mutated);
	}
}
} // namespace
} // namespace test
} // namespace zaz
