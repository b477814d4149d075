// Milkshape3D files written by python3, read by the MS3D loader: the mirrored frame and shared corners,
// materials, joints, keys and version 4 weights, parent cycles, and damaged files.
#include "../LogCapture.h"
#include "../io/FileTestSupport.h"
#include "CMS3DMeshFileLoader.h"
#include "ISkinnedMesh.h"
#include "ModelFileSupport.h"
#include "SSkinMeshBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace zaz
{
namespace test
{
namespace
{
const char* const RecordWriter =
    "import struct\n"
    "def text(s, n): return s.encode().ljust(n, b'\\0')\n"
    "def vertex(pos, bone): return struct.pack('<B3fbB', 0, *pos, bone, 1)\n"
    "def triangle(v, group, st=(0,) * 6):\n"
    "    return struct.pack('<H3H9f6fBB', 0, *v, *([0, 0, 1] * 3), *st, 1, group)\n"
    "def group(name, tris, material):\n"
    "    return struct.pack('<B', 0) + text(name, 32) + struct.pack('<H%dHB' % len(tris), len(tris), *tris, material)\n"
    "def material(name, diffuse):\n"
    "    return (text(name, 32) + struct.pack('<16f', 0.5, 0.5, 0.5, 1, *diffuse, 0, 0, 0, 1, 0, 0, 0, 1)\n"
    "            + struct.pack('<ffB', 10, 1, 0) + text('', 128) + text('', 128))\n"
    "def joint(name, parent, trans, rot_keys=(), pos_keys=()):\n"
    "    out = struct.pack('<B', 0) + text(name, 32) + text(parent, 32) + struct.pack('<6f', 0, 0, 0, *trans)\n"
    "    out += struct.pack('<HH', len(rot_keys), len(pos_keys))\n"
    "    for k in rot_keys + pos_keys: out += struct.pack('<4f', *k)\n"
    "    return out\n"
    "def ms3d(version, verts, tris, groups, mats, joints, tail=b''):\n"
    "    out = b'MS3D000000' + struct.pack('<I', version)\n"
    "    out += struct.pack('<H', len(verts)) + b''.join(verts)\n"
    "    out += struct.pack('<H', len(tris)) + b''.join(tris)\n"
    "    out += struct.pack('<H', len(groups)) + b''.join(groups)\n"
    "    out += struct.pack('<H', len(mats)) + b''.join(mats)\n"
    "    out += struct.pack('<ffiH', 24, 0, 10, len(joints)) + b''.join(joints)\n"
    "    return out + tail\n";

// Four vertices on joints root (0, 0), arm (1) and none, two triangles in one red group; root has a
// position key at 0.5 s, arm a rotation key. Version 4 weights: vertex 0 half root, half arm; vertex 1
// 100 % on root; vertex 2 (0, 0, 0) on its own bone arm; vertex 3 none.
const char* const Skinned =
    "verts = [vertex((0, 0, 0), 0), vertex((1, 0, 0), 0), vertex((0, 1, 0), 1), vertex((0, 0, 2), -1)]\n"
    "tris = [triangle((0, 1, 2), 0), triangle((0, 2, 3), 0)]\n"
    "joints = [joint('root', '', (1, 2, 3), pos_keys=((0.5, 1, 1, 1),)), joint('arm', 'root', (0, 1, 0), ((0.25, 0, 0, 0),))]\n"
    "weights = struct.pack('<I', 1) + bytes([1, 255, 255, 50, 50, 0, 255, 255, 255, 100, 0, 0,\n"
    "                                         255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0])\n"
    "tail = struct.pack('<I4I', 1, 0, 0, 0, 0) + weights + struct.pack('<I', 1) + bytes(24)\n"
    "open('s.ms3d', 'wb').write(ms3d(4, verts, tris, [group('g', [0, 1], 0)], [material('red', (1, 0, 0, 1))],\n"
    "                                joints, tail))\n";

class MS3DFiles : public ::testing::Test
{
protected:
	std::vector<uint8_t> make(const std::string& script, const std::string& name)
	{
		EXPECT_TRUE(runPython(Folder, std::string(RecordWriter) + script));
		return bytesOf(readWholeFile(Folder / name));
	}

	LogCapture Log;
	ScratchFolder Folder;
	scene::CMS3DMeshFileLoader Loader{nullptr};
};

TEST_F(MS3DFiles, VerticesJointsKeysAndVersion4Weights)
{
	const std::vector<uint8_t> bytes = make(Skinned, "s.ms3d");
	if (runCommand("command -v assimp >/dev/null 2>&1"))
	{
		EXPECT_TRUE(runCommand("cd '" + Folder.Path + "' && assimp info s.ms3d >/dev/null 2>&1"));
	}
	auto* mesh = static_cast<scene::ISkinnedMesh*>(loadWith(Loader, bytes, "s.ms3d"));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBuffers().size(), 1u);
	scene::SSkinMeshBuffer* buffer = mesh->getMeshBuffers()[0];
	// Corners taken 2, 1, 0 with Z negated; the second triangle shares file vertices 0 and 2.
	const core::vector3df positions[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, -2}};
	ASSERT_EQ(buffer->getVertexCount(), 4u);
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(buffer->getPosition(i), positions[i]) << i;
	EXPECT_EQ(buffer->getNormal(0), core::vector3df(0, 0, -1));
	const u16 indices[] = {0, 1, 2, 3, 0, 2};
	ASSERT_EQ(buffer->getIndexCount(), 6u);
	for (u32 i = 0; i < 6; ++i)
		EXPECT_EQ(buffer->getIndices()[i], indices[i]) << i;
	EXPECT_EQ(buffer->getVertex(0)->Color, video::SColor(255, 255, 0, 0));
	EXPECT_EQ(buffer->Material.AmbientColor, video::SColor(255, 127, 127, 127));

	ASSERT_EQ(mesh->getAllJoints().size(), 2u);
	scene::ISkinnedMesh::SJoint* root = mesh->getAllJoints()[0];
	scene::ISkinnedMesh::SJoint* arm = mesh->getAllJoints()[1];
	ASSERT_EQ(root->Children.size(), 1u);
	EXPECT_EQ(root->Children[0], arm);
	ASSERT_FALSE(root->PositionKeys.empty());
	EXPECT_FLOAT_EQ(root->PositionKeys.getLast().Frame, 12.f) << "0.5 s at 24 frames a second";
	EXPECT_EQ(root->PositionKeys.getLast().Position, core::vector3df(2, 3, -4));
	ASSERT_FALSE(arm->RotationKeys.empty());
	bool keyAtSix = false; // 0.25 s; the mesh adds keys of its own at the ends
	for (u32 k = 0; k < arm->RotationKeys.size(); ++k)
		keyAtSix = keyAtSix || arm->RotationKeys[k].Frame == 6.f;
	EXPECT_TRUE(keyAtSix);

	// Buffer vertices: 0 is file vertex 2, 1 is file 1, 2 is file 0, 3 is file 3 (no bone).
	ASSERT_EQ(root->Weights.size(), 2u);
	EXPECT_EQ(root->Weights[0].VertexId, 1u);
	EXPECT_FLOAT_EQ(root->Weights[0].Strength, 1.f);
	EXPECT_EQ(root->Weights[1].VertexId, 2u);
	EXPECT_FLOAT_EQ(root->Weights[1].Strength, 0.5f);
	ASSERT_EQ(arm->Weights.size(), 2u);
	EXPECT_EQ(arm->Weights[0].VertexId, 0u);
	EXPECT_FLOAT_EQ(arm->Weights[0].Strength, 1.f);
	EXPECT_EQ(arm->Weights[1].VertexId, 2u);
	EXPECT_FLOAT_EQ(arm->Weights[1].Strength, 0.5f);
	mesh->drop();
}

TEST_F(MS3DFiles, ParentCyclesBadIndicesAndVersion3)
{
	// a's parent is b and b's is a; the second triangle names vertex 9; version 3 stops at the joints.
	const std::vector<uint8_t> bytes =
	    make("verts = [vertex((0, 0, 0), 0), vertex((1, 0, 0), 0), vertex((0, 1, 0), 1)]\n"
	         "tris = [triangle((0, 1, 2), 0), triangle((0, 1, 9), 0)]\n"
	         "open('c.ms3d', 'wb').write(ms3d(3, verts, tris, [group('g', [0, 1], 255)], [],\n"
	         "                                [joint('a', 'b', (0, 0, 0)), joint('b', 'a', (0, 0, 0))], b'junk'))\n",
	         "c.ms3d");
	auto* mesh = static_cast<scene::ISkinnedMesh*>(loadWith(Loader, bytes, "c.ms3d"));
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getMeshBuffers().size(), 1u) << "no materials: one buffer";
	EXPECT_EQ(mesh->getMeshBuffers()[0]->getIndexCount(), 3u);
	const scene::ISkinnedMesh::SJoint* a = mesh->getAllJoints()[0];
	const scene::ISkinnedMesh::SJoint* b = mesh->getAllJoints()[1];
	EXPECT_EQ(a->Children.size() + b->Children.size(), 1u) << "one link of the cycle is left out";
	mesh->drop();
	EXPECT_EQ(loadWith(Loader, bytesOf("MS3D000000\5\0\0\0"), "v.ms3d"), nullptr);
	EXPECT_EQ(loadWith(Loader, bytesOf("MS3D000001\4\0\0\0"), "n.ms3d"), nullptr);
}

// Corners share a vertex when position and normal agree within 0.000001: vertex 1 lies 0.0000005 from
// vertex 0 and shares it, vertex 4 lies 0.000005 away and does not.
TEST_F(MS3DFiles, CornersWithinTheToleranceShareOneVertex)
{
	const std::vector<uint8_t> bytes =
	    make("verts = [vertex((1, 0, 0), -1), vertex((1.0000005, 0, 0), -1), vertex((0, 1, 0), -1),\n"
	         "         vertex((0, 0, 1), -1), vertex((1.000005, 0, 0), -1)]\n"
	         "tris = [triangle((0, 2, 3), 0), triangle((1, 2, 3), 0), triangle((4, 2, 3), 0)]\n"
	         "open('t.ms3d', 'wb').write(ms3d(3, verts, tris, [group('g', [0, 1, 2], 0)], [], []))\n",
	         "t.ms3d");
	auto* mesh = static_cast<scene::ISkinnedMesh*>(loadWith(Loader, bytes, "t.ms3d"));
	ASSERT_NE(mesh, nullptr);
	const scene::IMeshBuffer* buffer = mesh->getMeshBuffers()[0];
	ASSERT_EQ(buffer->getVertexCount(), 4u);
	ASSERT_EQ(buffer->getIndexCount(), 9u);
	const u16* indices = buffer->getIndices();
	// Corners are taken 2, 1, 0: the first triangle makes vertices 0 (file 3), 1 (file 2), 2 (file 0).
	EXPECT_EQ(indices[2], 2u);
	EXPECT_EQ(indices[5], 2u) << "file vertex 1 shares file vertex 0";
	EXPECT_EQ(indices[8], 3u) << "file vertex 4 is a vertex of its own";
	mesh->drop();
}

// A chain of 65,535 joints, each under the one before, is linked whole and finished without recursing
// down the chain, which would overflow the stack.
TEST_F(MS3DFiles, AChainOfManyJointsLinksEveryJointUnderTheOneBefore)
{
	const std::vector<uint8_t> bytes =
	    make("joints = [joint('j%d' % i, 'j%d' % (i - 1) if i else '', (0, 0.001, 0)) for i in range(65535)]\n"
	         "open('chain.ms3d', 'wb').write(ms3d(3, [vertex((0, 0, 0), -1)],\n"
	         "                                    [], [], [], joints))\n",
	         "chain.ms3d");
	auto* mesh = static_cast<scene::ISkinnedMesh*>(loadWith(Loader, bytes, "chain.ms3d"));
	ASSERT_NE(mesh, nullptr);
	const core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
	ASSERT_EQ(joints.size(), 65535u);
	for (u32 i = 0; i + 1 < joints.size(); ++i)
	{
		ASSERT_EQ(joints[i]->Children.size(), 1u) << i;
		ASSERT_EQ(joints[i]->Children[0], joints[i + 1]) << i;
	}
	EXPECT_TRUE(joints.getLast()->Children.empty());
	mesh->drop();
}

TEST_F(MS3DFiles, EveryTruncationAndCorruptionGivesNullOrAPartialMesh)
{
	const std::vector<uint8_t> bytes = make(Skinned, "s.ms3d");
	auto use = [&](const std::vector<uint8_t>& damaged) {
		scene::IAnimatedMesh* mesh = loadWith(Loader, damaged, "damaged.ms3d");
		if (!mesh)
			return;
		for (s32 frame : {0, 6, 12})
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
	size_t loadedPrefixes = 0;
	for (size_t length = 0; length < bytes.size(); ++length)
	{
		const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<long>(length));
		use(prefix);
		scene::IAnimatedMesh* mesh = loadWith(Loader, prefix, "cut.ms3d");
		loadedPrefixes += mesh != nullptr;
		if (mesh)
			mesh->drop();
	}
	EXPECT_GT(loadedPrefixes, 0u) << "the prefix ending right after the joints loads";
	std::mt19937 random(58);
	for (int run = 0; run < 2000; ++run)
	{
		std::vector<uint8_t> mutated = bytes;
		for (int c = 0; c < 1 + static_cast<int>(random() % 4); ++c)
			mutated[random() % mutated.size()] = static_cast<uint8_t>(random());
		use(mutated);
	}
}

TEST_F(MS3DFiles, AJointTurnsTheWayItsKeySays)
{
	// One joint keyed half a radian about Z; the file turns row vectors as matrix4::setRotationRadians does,
	// so its vertex at (1, 0, 0) moves toward +Y, and the joint's matrix has +sin 0.5 in element 1.
	const std::vector<uint8_t> bytes = make(
	    "verts = [vertex((0, 0, 0), 0), vertex((1, 0, 0), 0), vertex((0, 1, 0), 0)]\n"
	    "joints = [joint('arm', '', (0, 0, 0), ((0, 0, 0, 0.5), (1, 0, 0, 0.5)))]\n"
	    "open('t.ms3d', 'wb').write(ms3d(3, verts, [triangle((0, 1, 2), 0)], [group('g', [0], 0)],\n"
	    "                                [material('red', (1, 0, 0, 1))], joints))\n",
	    "t.ms3d");
	auto* mesh = static_cast<scene::ISkinnedMesh*>(loadWith(Loader, bytes, "t.ms3d"));
	ASSERT_NE(mesh, nullptr);
	mesh->animateMesh(12, 1);
	mesh->skinMesh();
	const scene::ISkinnedMesh::SJoint* arm = mesh->getAllJoints()[0];
	EXPECT_NEAR(arm->LocalAnimatedMatrix[1], std::sin(0.5f), 1e-5f);
	EXPECT_NEAR(arm->LocalAnimatedMatrix[4], -std::sin(0.5f), 1e-5f);
	const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(0);
	bool found = false;
	for (u32 i = 0; i < buffer->getVertexCount(); ++i)
		if (std::fabs(buffer->getPosition(i).X) > 0.5f)
		{
			found = true;
			EXPECT_TRUE(buffer->getPosition(i).equals(core::vector3df(std::cos(0.5f), std::sin(0.5f), 0), 1e-5f));
		}
	EXPECT_TRUE(found);
	mesh->drop();
}
} // namespace
} // namespace test
} // namespace zaz
