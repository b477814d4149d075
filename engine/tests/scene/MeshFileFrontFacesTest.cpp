// OBJ, mesh XML, 3DS, B3D, MS3D, Ogre, STL, CSM, LMTS, DMF, OCT and MY3D files made by python3, loaded
// through the scene manager and drawn on the real driver with culling on: each shows the L it describes
// unmirrored from its front, and nothing from behind.
#include "../io/FileTestSupport.h"
#include "SceneManagerOnTheRealDriver.h"
#include "CSceneManager.h"
#include "IMeshSceneNode.h"
#include "SeenByHand.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zaz
{
namespace test
{
namespace
{
// The files describe an L in the plane z = 0, its foot along the file's +X and its leg up +Y. OBJ and STL
// are right-handed with counter-clockwise fronts: their fronts face +Z. Mesh XML, CSM and MY3D are
// left-handed with clockwise fronts (their loaders reverse the files' triangles): seen from -Z looking
// down +Z (where their +X is on the right), the L faces the viewer. LMTS, OCT and DMF (Z negated) are
// left-handed too, but their loaders keep the files' winding: the L, counter-clockwise from -Z, is drawn
// from +Z, where it is seen from behind with its foot on the left.
const char* const MakeFiles =
    "corners = [(0, 0, 0), (4, 0, 0), (4, 1, 0), (1, 1, 0), (1, 6, 0), (0, 6, 0)]\n"
    "with open('l.obj', 'w') as f:\n"
    "    for c in corners: f.write('v %g %g %g\\n' % c)\n"
    "    f.write('vn 0 0 1\\nf 1//1 2//1 3//1 4//1\\nf 1//1 4//1 5//1 6//1\\n')\n"
    "with open('l.xml', 'w') as f:\n"
    "    f.write('<?xml version=\"1.0\"?>\\n<mesh xmlns=\"x\" version=\"1.0\"><buffer>')\n"
    "    f.write('<vertices type=\"standard\" vertexCount=\"6\">\\n')\n"
    "    for c in corners: f.write('%f %f %f 0 0 -1 ff00ff00 0 0\\n' % c)\n"
    "    f.write('</vertices><indices indexCount=\"12\">0 2 1 0 3 2 0 4 3 0 5 4</indices></buffer></mesh>\\n')\n"
    // 3DS is Z-up and right-handed with counter-clockwise fronts: the L stands in its y = 0 plane, its leg
    // up the file's +Z, and faces -Y, the format's front view. Its material is blue.
    "import struct\n"
    "def chunk(i, *parts):\n"
    "    data = b''.join(parts)\n"
    "    return struct.pack('<HI', i, 6 + len(data)) + data\n"
    "verts = b''.join(struct.pack('<3f', x, 0, y) for (x, y, z) in corners)\n"
    "faces = struct.pack('<17H', 4, 0, 1, 2, 0, 0, 2, 3, 0, 0, 3, 4, 0, 0, 4, 5, 0)\n"
    "mat = chunk(0xAFFF, chunk(0xA000, b'Blue\\0'), chunk(0xA020, chunk(0x11, bytes([0, 0, 255]))))\n"
    "mesh = chunk(0x4100, chunk(0x4110, struct.pack('<H', 6), verts), chunk(0x4120, faces, chunk(0x4130, b'Blue\\0', struct.pack('<5H', 4, 0, 1, 2, 3))))\n"
    "open('l.3ds', 'wb').write(chunk(0x4D4D, chunk(0x3D3D, mat, chunk(0x4000, b'L\\0', mesh))))\n"
    // B3D is left-handed with clockwise fronts, like mesh XML; its vertices are cyan.
    "def tagged(tag, *parts):\n"
    "    data = b''.join(parts)\n"
    "    return tag + struct.pack('<i', len(data)) + data\n"
    "verts = b''.join(struct.pack('<7f', x, y, z, 0, 1, 1, 1) for (x, y, z) in corners)\n"
    "tris = struct.pack('<13i', -1, 0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 5, 4)\n"
    "mesh = tagged(b'MESH', struct.pack('<i', -1), tagged(b'VRTS', struct.pack('<3i', 2, 0, 0), verts),\n"
    "              tagged(b'TRIS', tris))\n"
    "node = tagged(b'NODE', b'L\\0', struct.pack('<10f', 0, 0, 0, 1, 1, 1, 1, 0, 0, 0), mesh)\n"
    "open('l.b3d', 'wb').write(tagged(b'BB3D', struct.pack('<i', 1), node))\n"
    // MS3D is right-handed with counter-clockwise fronts, like OBJ: the L faces +Z. Its material is magenta.
    "ms = b'MS3D000000' + struct.pack('<IH', 4, 6)\n"
    "ms += b''.join(struct.pack('<B3fbB', 0, x, y, z, -1, 1) for (x, y, z) in corners)\n"
    "ms += struct.pack('<H', 4) + b''.join(struct.pack('<4H9f6fBB', 0, 0, a, a + 1, *([0, 0, 1] * 3), *([0] * 6), 1, 0)\n"
    "                                      for a in range(1, 5))\n"
    "ms += struct.pack('<HB', 1, 0) + b'L'.ljust(32, b'\\0') + struct.pack('<5HB', 4, 0, 1, 2, 3, 0)\n"
    "ms += struct.pack('<H', 1) + b'M'.ljust(32, b'\\0') + struct.pack('<16fffB', 0, 0, 0, 1, 1, 0, 1, 1, *([0] * 8), 0, 1, 0)\n"
    "ms += bytes(256) + struct.pack('<ffiH', 24, 0, 1, 0)\n"
    "open('l.ms3d', 'wb').write(ms)\n"
    // Ogre is right-handed with counter-clockwise fronts, like OBJ: the L faces +Z; its vertices are white.
    "def ogre(i, *parts):\n"
    "    data = b''.join(parts)\n"
    "    return struct.pack('<HI', i, 6 + len(data)) + data\n"
    "decl = ogre(0x5100, ogre(0x5110, struct.pack('<5H', 0, 2, 1, 0, 0)))\n"
    "vbuf = ogre(0x5200, struct.pack('<HH', 0, 12), ogre(0x5210, b''.join(struct.pack('<3f', *c) for c in corners)))\n"
    "geom = ogre(0x5000, struct.pack('<I', 6), decl, vbuf)\n"
    "sub = ogre(0x4000, b'none\\n', struct.pack('<?I?12H', False, 12, False, 0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5), geom)\n"
    "open('l.mesh', 'wb').write(struct.pack('<H', 0x1000) + b'[MeshSerializer_v1.40]\\n' + ogre(0x3000, b'\\0', sub))\n"
    "with open('l.stl', 'w') as f:\n"
    "    f.write('solid l\\n')\n"
    "    for t in [(0, 1, 2), (0, 2, 3), (0, 3, 4), (0, 4, 5)]:\n"
    "        f.write('facet normal 0 0 1\\nouter loop\\n')\n"
    "        for i in t: f.write('vertex %g %g %g\\n' % corners[i])\n"
    "        f.write('endloop\\nendfacet\\n')\n"
    "    f.write('endsolid l\\n')\n"
    "import struct\n"
    "def i(*v): return struct.pack('<%di' % len(v), *v)\n"
    "def f(*v): return struct.pack('<%df' % len(v), *v)\n"
    "with open('l.csm', 'wb') as f_:\n"
    "    out = i(4, 0, 1, 1, 1) + struct.pack('<I', 0xff808080) + i(1, 0, 0) + b'\\0' + i(0, 0, 0) + f(0, 0, 0)\n"
    "    out += i(1) + i(0) + b'\\0' + i(1) + f(0, 0, 1, 1, 0) + i(6, 4, 0)\n"
    "    for c in corners: out += f(*c) + f(0, 0, -1) + i(0, 0, 255) + f(0, 0, 0) + f(0.5, 0.5, 0)\n"
    "    out += i(0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5) + i(0) + f(0, 0, 0, 0, 0)\n"
    "    f_.write(out)\n"
    "tris = [(0, 1, 2), (0, 2, 3), (0, 3, 4), (0, 4, 5)]\n"
    "with open('l.lmts', 'wb') as f_:\n"
    "    out = b'LMTS' + struct.pack('<IIHHIHH', 0, 0, 0, 1, 4, 0, 0) + b'TEXTSUBS' + struct.pack('<IIHH', 0, 4, 0, 0)\n"
    "    out += b'TRIS' + b''.join(f(*corners[k]) + f(0, 0, 0, 0) for t in tris for k in t)\n"
    "    f_.write(out)\n"
    "faces = ['3;0;%d;%d;%d;0;0;0;0;0;0;0;0;0;0;0;0' % t for t in tris]\n"
    "lines = ['DeleD Map File', 'version 1.1', 'l;FF000000;0', '1', 'm;x;x;0;x;2,,0;x', '1', 'l;x;1', '6']\n"
    "lines += ['%g;%g;%g' % c for c in corners] + ['4'] + faces + ['0']\n"
    "open('l.dmf', 'w').write('\\n'.join(lines) + '\\n')\n"
    "with open('l.oct', 'wb') as f_:\n"
    "    out = struct.pack('<5I', 12, 4, 0, 1, 0) + b''.join(f(0, 0, 0, 0, *corners[k]) for t in tris for k in t)\n"
    "    out += b''.join(struct.pack('<IIii', 3 * n, 3, -1, 0) + bytes(16) for n in range(4))\n"
    "    f_.write(out + struct.pack('<I', 0) + bytes([0, 0, 255]) * (128 * 128))\n"
    "with open('l.my3d', 'wb') as f_:\n"
    "    out = struct.pack('<IHH', 0x4D593344, 3, 0x1000) + bytes(32) + i(1, 1) + struct.pack('<HH', 0x2000, 0x2100)\n"
    "    out += b'm'.ljust(256, b'\\0') + i(0) + i(0, 0, 0, 255, 0, 255, 0, 255) + bytes(32) + f(0, 0) + i(0)\n"
    "    out += struct.pack('<HH', 0x3000, 0x3100) + bytes(256) + i(0, 0) + struct.pack('<H', 0x3101) + i(6)\n"
    "    out += b''.join(f(*c) + bytes(16) + f(0, 0, -1) for c in corners)\n"
    "    out += struct.pack('<H', 0x3102) + i(4) + b''.join(i(*t) for t in tris) + struct.pack('<H', 0xFFFF)\n"
    "    f_.write(out)\n";

struct SView
{
	const char* what;
	//! Camera position; it looks along Z at the plane z = 0.
	core::vector3df camera;
	//! The viewer's right, in world X: +1 or -1.
	f32 rightIsX;
	bool seen;
	//! The L is seen from behind: its foot points left.
	bool fromBehind = false;
};

class MeshFileFrontFaces : public SceneManagerOnTheRealDriver
{
protected:
	void SetUp() override
	{
		SceneManagerOnTheRealDriver::SetUp();
		ASSERT_TRUE(runPython(Folder, MakeFiles));
	}

	//! Draws the file's mesh from each view and checks the foot, the leg and the notch between them.
	void expectViews(const std::string& name, const SView (&views)[2], int r, int g, int b)
	{
		scene::IAnimatedMesh* mesh = Smgr->getMesh((Folder / name).c_str());
		ASSERT_NE(mesh, nullptr);
		mesh->setMaterialFlag(video::EMF_LIGHTING, false);
		scene::ISceneNode* node = Smgr->addMeshSceneNode(mesh);
		// The L's points in world X: the file's X, or its mirror for the left-handed file.
		const f32 x = views[0].camera.X > 0 ? 1.f : -1.f;
		for (const SView& view : views)
		{
			SCOPED_TRACE(name + ", " + view.what);
			scene::ICameraSceneNode* camera =
			    Smgr->addCameraSceneNode(nullptr, view.camera, core::vector3df(view.camera.X, view.camera.Y, 0));
			Smgr->setActiveCamera(camera);
			Driver->beginScene();
			clearTo(video::SColor(255, 0, 0, 0));
			Smgr->drawAll();
			Driver->endScene();
			frame();
			const f32 ahead = std::fabs(view.camera.Z);
			auto seen = [&](f32 px, f32 py) {
				return seenAt(view.rightIsX * (x * px - view.camera.X), py - view.camera.Y, ahead);
			};
			const SSeen foot = seen(3.5f, 0.5f), leg = seen(0.5f, 5), notch = seen(3, 4);
			const int shown = view.seen ? 1 : 0;
			EXPECT_TRUE(near(pixel(foot.x, foot.y), r * shown, g * shown, b * shown)) << pixel(foot.x, foot.y);
			EXPECT_TRUE(near(pixel(leg.x, leg.y), r * shown, g * shown, b * shown)) << pixel(leg.x, leg.y);
			EXPECT_TRUE(near(pixel(notch.x, notch.y), 0, 0, 0)) << "inside the L's box but not the L";
			if (view.seen)
			{
				EXPECT_EQ(foot.x > leg.x, !view.fromBehind) << "the foot points right seen from the L's front";
			}
			camera->remove();
		}
		node->remove();
	}

	ScratchFolder Folder;
};

TEST_F(MeshFileFrontFaces, AnOBJFileShowsItsFrontFromPlusZUnmirrored)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	// Looking down -Z the viewer's right is +X; looking down +Z it is -X.
	const SView views[2] = {{"front", {2, 3, 10}, 1, true}, {"behind", {2, 3, -10}, -1, false}};
	expectViews("l.obj", views, 204, 204, 204);
}

TEST_F(MeshFileFrontFaces, AnSTLFileShowsItsFrontFromPlusZUnmirrored)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	const SView views[2] = {{"front", {2, 3, 10}, 1, true}, {"behind", {2, 3, -10}, -1, false}};
	expectViews("l.stl", views, 255, 255, 255);
}

TEST_F(MeshFileFrontFaces, ACSMLevelShowsItsFrontFromMinusZUnmirrored)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	// Left-handed like mesh XML; its triangles are counter-clockwise seen from the front.
	const SView views[2] = {{"front", {-2, 3, -10}, -1, true}, {"behind", {-2, 3, 10}, 1, false}};
	expectViews("l.csm", views, 0, 0, 255);
}

TEST_F(MeshFileFrontFaces, AnLMTSLevelIsDrawnFromPlusZWhereItsCornersRunClockwise)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	// Left-handed; its triangles keep their winding, counter-clockwise seen from -Z (where their
	// normals point): they are drawn from +Z.
	const SView views[2] = {{"behind", {-2, 3, 10}, 1, true, true}, {"front", {-2, 3, -10}, -1, false}};
	expectViews("l.lmts", views, 255, 255, 255);
}

TEST_F(MeshFileFrontFaces, ADMFMapIsDrawnFromPlusZWhereItsCornersRunClockwise)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	// Its Z is negated into the left-handed frame; its triangles keep the faces' winding, as the LMTS
	// level's do.
	const SView views[2] = {{"behind", {-2, 3, 10}, 1, true, true}, {"front", {-2, 3, -10}, -1, false}};
	expectViews("l.dmf", views, 255, 255, 255);
}

TEST_F(MeshFileFrontFaces, AnOCTLevelIsDrawnFromPlusZWhereItsCornersRunClockwise)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	// Left-handed, its triangles keeping their winding; drawn with its red light map alone.
	const SView views[2] = {{"behind", {-2, 3, 10}, 1, true, true}, {"front", {-2, 3, -10}, -1, false}};
	expectViews("l.oct", views, 255, 0, 0);
}

TEST_F(MeshFileFrontFaces, AMY3DSceneShowsItsFrontFromMinusZUnmirrored)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	// Left-handed; drawn in its material's green.
	const SView views[2] = {{"front", {-2, 3, -10}, -1, true}, {"behind", {-2, 3, 10}, 1, false}};
	expectViews("l.my3d", views, 0, 255, 0);
}

TEST_F(MeshFileFrontFaces, AMeshXMLFileShowsItsFrontFromMinusZUnmirrored)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	// The file's X is the engine's -X: its front, seen from the engine's -Z, has the foot on the right.
	const SView views[2] = {{"front", {-2, 3, -10}, -1, true}, {"behind", {-2, 3, 10}, 1, false}};
	expectViews("l.xml", views, 0, 255, 0);
}
TEST_F(MeshFileFrontFaces, A3DSFileShowsItsFrontViewUnmirrored)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	// The file's y = 0 plane is the engine's z = 0 and its X the engine's -X: its front view, seen from
	// the engine's -Z, has the foot on the right.
	const SView views[2] = {{"front", {-2, 3, -10}, -1, true}, {"behind", {-2, 3, 10}, 1, false}};
	expectViews("l.3ds", views, 0, 0, 255);
}
TEST_F(MeshFileFrontFaces, AB3DFileShowsItsFrontFromMinusZUnmirrored)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	const SView views[2] = {{"front", {-2, 3, -10}, -1, true}, {"behind", {-2, 3, 10}, 1, false}};
	expectViews("l.b3d", views, 0, 255, 255);
}
TEST_F(MeshFileFrontFaces, AnMS3DFileShowsItsFrontUnmirrored)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	// The file's (x, y, z) is the engine's (-x, y, -z), a half turn: its front faces the engine's -Z.
	const SView views[2] = {{"front", {-2, 3, -10}, -1, true}, {"behind", {-2, 3, 10}, 1, false}};
	expectViews("l.ms3d", views, 255, 0, 255);
}
TEST_F(MeshFileFrontFaces, AnOgreMeshShowsItsFrontFromPlusZUnmirrored)
{
	if (!Smgr)
		GTEST_SKIP() << "no OpenGL ES context";
	const SView views[2] = {{"front", {2, 3, 10}, 1, true}, {"behind", {2, 3, -10}, -1, false}};
	expectViews("l.mesh", views, 255, 255, 255);
}
} // namespace
} // namespace test
} // namespace zaz
