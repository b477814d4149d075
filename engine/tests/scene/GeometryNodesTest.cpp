// The geometry node kinds on the null driver: the oct tree node (buffers it reads and leaves out, the
// frustum in its own space, attributes), the cube and sky box tables with their winding, the sphere's
// attributes, the sky dome's grid and its limits.
#include "../LogCapture.h"
#include "CCubeSceneNode.h"
#include "CDynamicMeshBuffer.h"
#include "CMeshBuffer.h"
#include "COctTreeSceneNode.h"
#include "CSkyBoxSceneNode.h"
#include "CSkyDomeSceneNode.h"
#include "CSphereSceneNode.h"
#include "IAnimatedMesh.h"
#include "IMaterialRenderer.h"
#include "ICameraSceneNode.h"
#include "SMesh.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
// The transparency flag is what distinguishes one instance from another; the vertex attribute mask
// is a fixed 1. The oct tree pass test relies on the flag to have a buffer drawn in the solid or
// the transparent pass.
class PlainRenderer : public video::IMaterialRenderer
{
public:
	explicit PlainRenderer(bool transparent) : Transparent(transparent) {}
	bool isTransparent() const override { return Transparent; }
	u32 getVertexAttributeMask() const override { return 1; }
	bool Transparent;
};

//! The null driver keeping every indexed draw: its vertex kind, primitive kind and index values.
class DrawRecordingDriver : public SceneNullDriver
{
public:
	struct SDraw
	{
		video::E_VERTEX_TYPE vertexType;
		scene::E_PRIMITIVE_TYPE primitiveType;
		u32 vertexCount;
		std::vector<u32> indices;
		video::E_MATERIAL_TYPE materialType;
	};

	//! The material types up to the transparent ones get renderers, the transparent ones transparent.
	explicit DrawRecordingDriver(io::IFileSystem* fs) : SceneNullDriver(fs, 480, 320)
	{
		// addMaterialRenderer is given no type, so only the order of the calls ties a renderer to
		// its material type. The loop must therefore start at 0 and leave no type out.
		for (u32 type = 0; type <= video::EMT_TRANSPARENT_ALPHA_CHANNEL; ++type)
		{
			// The comparison relies on the enum's order: each type from EMT_TRANSPARENT_ADD_COLOR
			// up to the loop's last one counts as transparent.
			PlainRenderer* renderer = new PlainRenderer(type >= video::EMT_TRANSPARENT_ADD_COLOR);
			addMaterialRenderer(renderer);
			// This gives up the reference from new, which leaves the driver's own reference to
			// keep the renderer alive.
			renderer->drop();
		}
	}
	void setMaterial(const video::SMaterial& material) override
	{
		// The draw call receives no material, so the type set last is remembered here and stamped
		// on each draw recorded after it.
		CurrentType = material.MaterialType;
		SceneNullDriver::setMaterial(material);
	}
	// Boxes are counted and not passed on, which lets a test compare how often debug data was
	// drawn in a frame.
	void draw3DBox(const core::aabbox3df&, video::SColor) override { ++Boxes; }

	void drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
	                             u32 primitiveCount, video::E_VERTEX_TYPE vType, scene::E_PRIMITIVE_TYPE pType,
	                             video::E_INDEX_TYPE iType, video::IDriverBinding** binding) override
	{
		SDraw draw{vType, pType, vertexEnd - vertexStart, {}, CurrentType};
		// A triangle list takes three indices per primitive, so 12 triangles give 36. Any other
		// kind is counted as a strip or fan, where each triangle after the first adds one index:
		// the sky box's fan of 2 gives 4.
		const u32 count = pType == scene::EPT_TRIANGLES ? primitiveCount * 3 : primitiveCount + 2;
		// Without an index list the loop ends at once, and the draw is still recorded with empty
		// indices. Both index widths are widened to u32, so tests can compare them alike.
		for (u32 i = 0; i < count && indexList; ++i)
			draw.indices.push_back(iType == video::EIT_32BIT ? static_cast<const u32*>(indexList)[i]
			                                                  : static_cast<const u16*>(indexList)[i]);
		Draws.push_back(draw);
		SceneNullDriver::drawVertexPrimitiveList(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType,
		                                         pType, iType, binding);
	}

	std::vector<SDraw> Draws;
	video::E_MATERIAL_TYPE CurrentType = video::EMT_SOLID;
	int Boxes = 0;
};

// Gives each test its own file system, recording driver and scene manager. Nodes made through Smgr
// belong to the scene, so tests drop only what they created themselves, such as meshes and
// parentless clones.
class GeometryNodes : public ::testing::Test
{
protected:
	GeometryNodes()
	    : FileSystem(io::createFileSystem()), Driver(new DrawRecordingDriver(FileSystem)),
	      Smgr(new scene::CSceneManager(Driver, FileSystem, nullptr))
	{
	}
	~GeometryNodes() override
	{
		// Teardown runs against the order of construction: the scene manager was built on the
		// driver and the file system, and the driver on the file system.
		Smgr->drop();
		Driver->drop();
		FileSystem->drop();
	}

	//! Draws a frame and answers the draws it made.
	const std::vector<DrawRecordingDriver::SDraw>& drawFrame()
	{
		// Clearing first limits the result to one frame. The returned reference is the driver's
		// own list, so the next call changes what an earlier result shows; tests finish checking
		// one frame before they draw another.
		Driver->Draws.clear();
		Smgr->drawAll();
		return Driver->Draws;
	}

	// Members are initialised in the order they are declared here, and each is built from the ones
	// above it. Reordering them would pass uninitialised pointers to the constructors.
	io::IFileSystem* FileSystem;
	DrawRecordingDriver* Driver;
	scene::CSceneManager* Smgr;
};

video::S3DVertex at(const core::vector3df& p)
{
	return video::S3DVertex(p, core::vector3df(0, 0, -1), video::SColor(255, 255, 255, 255), core::vector2df(0, 0));
}

//! A buffer of count small triangles around centre, facing -Z.
scene::CMeshBuffer<video::S3DVertex>* cluster(const core::vector3df& centre, u32 count)
{
	scene::CMeshBuffer<video::S3DVertex>* buffer = new scene::CMeshBuffer<video::S3DVertex>();
	for (u32 t = 0; t < count; ++t)
	{
		// The triangles fill rows of four at unit spacing. Number 5 is column 1, row 1 and so lies
		// at (-0.5, -0.5) from the centre; 16 triangles make a 4 by 4 grid whose anchor points run
		// from -1.5 to 1.5.
		const core::vector3df c = centre + core::vector3df(f32(t % 4) - 1.5f, f32(t / 4) - 1.5f, 0);
		for (const core::vector3df& p : {c, c + core::vector3df(0, 0.5f, 0), c + core::vector3df(-0.5f, 0, 0)})
		{
			// The index is pushed before its vertex, when size() is still that vertex's own
			// number. Triangles share no vertices, so the indices simply count up from 0 in each
			// buffer.
			buffer->Indices.push_back(u16(buffer->Vertices.size()));
			buffer->Vertices.push_back(at(p));
		}
	}
	// The vertices went straight into the array, so the box has to be worked out before meshOf
	// puts the buffer into a mesh and computes the mesh's box.
	buffer->recalculateBoundingBox();
	return buffer;
}

//! A mesh holding buffers (their creation references pass to it).
scene::SMesh* meshOf(std::initializer_list<scene::IMeshBuffer*> buffers)
{
	scene::SMesh* mesh = new scene::SMesh();
	for (scene::IMeshBuffer* buffer : buffers)
	{
		mesh->addMeshBuffer(buffer);
		buffer->drop();
	}
	mesh->recalculateBoundingBox();
	// The caller owns the mesh and drops it once a node has been built from it.
	return mesh;
}

// Only the direction of the result matters to the callers; its length is twice the triangle's
// area. For (0,0,0), (1,1,0), (1,0,0) it gives (0,0,-1), so corners that run clockwise as the
// viewer sees them have a normal toward the viewer.
core::vector3df normalOf(const core::vector3df& a, const core::vector3df& b, const core::vector3df& c)
{
	return (b - a).crossProduct(c - a);
}

// ---- oct tree node

TEST_F(GeometryNodes, FactoryOctTreeHasNoMeshNoMaterialsAndDrawsNothing)
{
	scene::ISceneNode* node = Smgr->addSceneNode("octTree");
	ASSERT_NE(node, nullptr);
	io::CAttributes attributes;
	node->serializeAttributes(&attributes);
	EXPECT_EQ(attributes.getAttributeAsInt("MinimalPolysPerNode"), 128);
	EXPECT_TRUE(attributes.existsAttribute("Mesh"));
	EXPECT_EQ(attributes.getAttributeAsString("Mesh"), core::stringc(""));
	EXPECT_EQ(node->getMaterialCount(), 0u);
	EXPECT_EQ(node->getMaterial(0), nullptr);
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -5), core::vector3df(0, 0, 0));
	EXPECT_TRUE(drawFrame().empty());
	// A null mesh passed to the scene manager yields no node at all, whereas the factory above
	// makes a node that has no mesh yet.
	EXPECT_EQ(Smgr->addOctTreeSceneNode(static_cast<scene::IMesh*>(nullptr)), nullptr);
}

TEST_F(GeometryNodes, OctTreeLogsItsNodesAndPolysAndDrawsTheTrianglesInView)
{
	scene::CCubeSceneNode* cube = static_cast<scene::CCubeSceneNode*>(Smgr->addCubeSceneNode(4));
	// The cube only lends its mesh. Left visible, it would add a draw of its own to the single one
	// expected from the tree.
	cube->setVisible(false);
	LogCapture log;
	// The cube's 12 triangles stay below the limit of 128, so the tree is not divided and the log
	// reports a single node.
	scene::ISceneNode* tree = Smgr->addOctTreeSceneNode(cube->getMesh(), nullptr, -1, 128);
	ASSERT_NE(tree, nullptr);
	ASSERT_FALSE(log.Lines.empty());
	EXPECT_NE(log.Lines.back().find("(1 nodes, 12 polys)"), std::string::npos) << log.Lines.back();
	EXPECT_EQ(tree->getType(), scene::ESNT_OCT_TREE);

	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -20), core::vector3df(0, 0, 0));
	const auto& draws = drawFrame();
	ASSERT_EQ(draws.size(), 1u);
	EXPECT_EQ(draws[0].indices.size(), 36u);
	EXPECT_EQ(draws[0].vertexCount, 12u);
	// The new camera stands in the same place but looks the other way, and becomes the one that
	// draws. The tree now lies behind it, so nothing is submitted.
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -20), core::vector3df(0, 0, -40));
	EXPECT_TRUE(drawFrame().empty());
}

TEST_F(GeometryNodes, OctTreeQueriesTheViewInTheNodesOwnSpace)
{
	// Local z = -50 lies at world z = 50, in view; local z = 50 at world z = 150, past the far plane.
	scene::SMesh* mesh = meshOf({cluster(core::vector3df(0, 0, -50), 16), cluster(core::vector3df(0, 0, 50), 16)});
	// A limit of 0 lets the tree divide, so that the two clusters can be accepted or rejected
	// separately.
	scene::ISceneNode* tree = Smgr->addOctTreeSceneNode(mesh, nullptr, -1, 0);
	mesh->drop();
	tree->setPosition(core::vector3df(0, 0, 100));
	tree->updateAbsolutePosition(false);
	scene::ICameraSceneNode* camera = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
	// With the camera at the origin and the far plane at 100, world z = 50 is inside the view and
	// 150 is outside. A query with the untransformed frustum would pick the opposite cluster.
	camera->setFarValue(100);
	const auto& draws = drawFrame();
	ASSERT_EQ(draws.size(), 1u);
	EXPECT_EQ(draws[0].indices.size(), 48u);
	EXPECT_EQ(draws[0].indices[0], 0u) << "the first buffer's triangles";
	auto* node = static_cast<scene::COctTreeSceneNode*>(tree);
	// Both clusters have 16 triangles and number their indices from 0, so the 48 indices alone
	// cannot tell which was drawn. The count for buffer 1 settles it.
	EXPECT_EQ(node->getDrawnIndexCount(1), 0);
}

TEST_F(GeometryNodes, OctTreeReadsWideIndicesAndLeavesOutBuffersItCannotRead)
{
	scene::CDynamicMeshBuffer* wide = new scene::CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_32BIT);
	for (const core::vector3df& p : {core::vector3df(0, 0, 0), core::vector3df(0, 1, 0), core::vector3df(-1, 0, 0)})
		wide->getVertexBuffer().push_back(at(p));
	// The order 2, 0, 1 differs from the storage order of the vertices, so the final comparison
	// shows that the indices were really read from the 32 bit buffer and kept in sequence.
	for (u32 i : {2u, 0u, 1u})
		wide->getIndexBuffer().push_back(i);
	wide->recalculateBoundingBox();

	// Its vertex type differs from that of the mesh's first buffer, which is one of the two
	// reasons for leaving a buffer out with a log line.
	scene::CMeshBuffer<video::S3DVertex2TCoords>* otherKind = new scene::CMeshBuffer<video::S3DVertex2TCoords>();
	otherKind->Vertices.set_used(3);
	for (u16 i : {0, 1, 2})
		otherKind->Indices.push_back(i);
	scene::CMeshBuffer<video::S3DVertex>* pastTheEnd = cluster(core::vector3df(0, 0, 0), 1);
	// The buffer has vertices 0 to 2, so index 3 is the first one past the end.
	pastTheEnd->Indices[2] = 3;
	scene::CMeshBuffer<video::S3DVertex>* empty = new scene::CMeshBuffer<video::S3DVertex>();

	scene::SMesh* mesh = meshOf({cluster(core::vector3df(2, 0, 0), 2), otherKind, wide, pastTheEnd, empty});
	LogCapture log;
	scene::ISceneNode* tree = Smgr->addOctTreeSceneNode(mesh);
	mesh->drop();
	// Of five buffers the first cluster and the wide one remain. The empty one is skipped without
	// a log line. The kept buffers close ranks, which is why the wide buffer appears as draws[1]
	// although it was third in the mesh.
	EXPECT_EQ(tree->getMaterialCount(), 2u);
	EXPECT_EQ(log.Lines.size(), 3u) << "two buffers left out, then the summary";

	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -20), core::vector3df(0, 0, 0));
	const auto& draws = drawFrame();
	ASSERT_EQ(draws.size(), 2u);
	EXPECT_EQ(draws[1].indices, (std::vector<u32>{2, 0, 1}));
	EXPECT_EQ(draws[1].vertexType, video::EVT_STANDARD);
}

TEST_F(GeometryNodes, OctTreeDrawsSolidAndTransparentBuffersInTheirPassesAndDebugBoxesOnce)
{
	// Builds the same geometry on each call and changes only the second cluster's material, so a
	// difference in the number of boxes can only come from the extra pass.
	auto boxesPerFrame = [&](bool withGlass) {
		Smgr->clear();
		// Two clusters in opposite corners of the mesh box, so that each goes to a child of its own.
		scene::CMeshBuffer<video::S3DVertex>* glass = cluster(core::vector3df(4, 4, 0), 4);
		if (withGlass)
			glass->getMaterial().setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
		scene::SMesh* mesh = meshOf({cluster(core::vector3df(-4, -4, 0), 4), glass});
		// The two clusters hold 8 triangles together, more than the limit of 6, so the root is
		// divided and there are node boxes to draw besides the mesh box.
		scene::ISceneNode* tree = Smgr->addOctTreeSceneNode(mesh, nullptr, -1, 6);
		mesh->drop();
		tree->setDebugDataVisible(32 | 1);
		Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -20), core::vector3df(0, 0, 0));
		Driver->Boxes = 0;
		const auto& draws = drawFrame();
		EXPECT_EQ(draws.size(), 2u);
		// The lambda returns a value, so it cannot use ASSERT_EQ, which returns void. The size is
		// tested again here to keep the accesses below within the list.
		if (withGlass && draws.size() == 2)
		{
			EXPECT_EQ(draws[0].materialType, video::EMT_SOLID);
			EXPECT_EQ(draws[0].indices[0], 0u);
			EXPECT_EQ(draws[1].materialType, video::EMT_TRANSPARENT_ADD_COLOR);
		}
		return Driver->Boxes;
	};
	// The solid run gives the reference count. If each pass drew the debug data, the run with
	// glass would count the boxes twice.
	const int solidOnly = boxesPerFrame(false);
	EXPECT_GT(solidOnly, 2) << "the mesh box and several node boxes";
	EXPECT_EQ(boxesPerFrame(true), solidOnly) << "two passes, one debug drawing";
}

TEST_F(GeometryNodes, OctTreeAttributesRebuildOnlyWhenMeshOrCountChanges)
{
	// The mesh is registered under the name "ball", and that name is what the Mesh attribute
	// stores and later looks up.
	scene::IAnimatedMesh* ball = Smgr->addSphereMesh("ball", 3, 8, 8);
	scene::ISceneNode* tree = Smgr->addOctTreeSceneNode(ball, nullptr, -1, 64);
	io::CAttributes attributes;
	tree->serializeAttributes(&attributes);
	EXPECT_EQ(attributes.getAttributeAsString("Mesh"), core::stringc("ball"));
	EXPECT_EQ(attributes.getAttributeAsInt("MinimalPolysPerNode"), 64);

	// Building a tree logs one summary line. Capturing starts after the first build, so the number
	// of lines from here on is the number of rebuilds.
	LogCapture log;
	tree->deserializeAttributes(&attributes);
	EXPECT_TRUE(log.Lines.empty()) << "same mesh, same count: no rebuild";
	attributes.setAttribute("MinimalPolysPerNode", 8);
	tree->deserializeAttributes(&attributes);
	EXPECT_EQ(log.Lines.size(), 1u);
	io::CAttributes withoutCount;
	withoutCount.addString("Mesh", "ball");
	tree->deserializeAttributes(&withoutCount);
	io::CAttributes written;
	tree->serializeAttributes(&written);
	EXPECT_EQ(written.getAttributeAsInt("MinimalPolysPerNode"), 0) << "a missing count reads as 0";
}

// ---- cube

TEST_F(GeometryNodes, CubeTableSpansTheEdgeAndEveryTriangleFacesOutwards)
{
	scene::IMeshSceneNode* cube = static_cast<scene::IMeshSceneNode*>(Smgr->addSceneNode("cube"));
	ASSERT_NE(cube, nullptr);
	const scene::IMeshBuffer* buffer = cube->getMesh()->getMeshBuffer(0);
	ASSERT_EQ(buffer->getVertexCount(), 12u);
	ASSERT_EQ(buffer->getIndexCount(), 36u);
	EXPECT_EQ(cube->getBoundingBox().MinEdge, core::vector3df(-5, -5, -5));
	EXPECT_EQ(cube->getBoundingBox().MaxEdge, core::vector3df(5, 5, 5));
	const auto* v = static_cast<const video::S3DVertex*>(buffer->getVertices());
	// Every corner: unit position (scaled by the edge about the centre), normal and texture coordinates.
	struct SCorner
	{
		core::vector3df unit, normal;
		core::vector2df tcoords;
	};
	// Eight cube corners need twelve vertices because four of them occur twice with other texture
	// coordinates: (0,1,0) is entry 3 with (0,0) and entry 9 with (1,1). Entry 1 shows the
	// scaling: ((1,0,0) - 0.5) * 10 = (5,-5,-5).
	const SCorner corners[12] = {{{0, 0, 0}, {-1, -1, -1}, {0, 1}}, {{1, 0, 0}, {1, -1, -1}, {1, 1}},
	                             {{1, 1, 0}, {1, 1, -1}, {1, 0}},   {{0, 1, 0}, {-1, 1, -1}, {0, 0}},
	                             {{1, 0, 1}, {1, -1, 1}, {0, 1}},   {{1, 1, 1}, {1, 1, 1}, {0, 0}},
	                             {{0, 1, 1}, {-1, 1, 1}, {1, 0}},   {{0, 0, 1}, {-1, -1, 1}, {1, 1}},
	                             {{0, 1, 1}, {-1, 1, 1}, {0, 1}},   {{0, 1, 0}, {-1, 1, -1}, {1, 1}},
	                             {{1, 0, 1}, {1, -1, 1}, {1, 0}},   {{1, 0, 0}, {1, -1, -1}, {0, 0}}};
	for (u32 i = 0; i < 12; ++i)
	{
		EXPECT_EQ(v[i].Pos, (corners[i].unit - core::vector3df(0.5f)) * 10.0f) << i;
		EXPECT_EQ(v[i].Normal, corners[i].normal) << i;
		EXPECT_EQ(v[i].TCoords, corners[i].tcoords) << i;
		EXPECT_EQ(v[i].Color, video::SColor(255, 255, 255, 255)) << i;
	}
	std::vector<int> facesSeen(6, 0);
	const u16* indices = buffer->getIndices();
	for (u32 t = 0; t < 36; t += 3)
	{
		const core::vector3df &a = v[indices[t]].Pos, &b = v[indices[t + 1]].Pos, &c = v[indices[t + 2]].Pos;
		const core::vector3df n = normalOf(a, b, c);
		// The cube is centred on the origin, so the sum of the corners points from the centre
		// toward the triangle. A positive product means the normal points the same way.
		EXPECT_GT(n.dotProduct(a + b + c), 0.0f) << "triangle " << t / 3 << " faces outwards";
		// The face the triangle lies in: the axis its corners share.
		for (u32 axis = 0; axis < 3; ++axis)
		{
			const f32 ca[3] = {a.X, a.Y, a.Z}, cb[3] = {b.X, b.Y, b.Z}, cc[3] = {c.X, c.Y, c.Z};
			// Two slots per axis, negative side first: a triangle at z = -5 counts in slot 4 and
			// one at z = 5 in slot 5. Two triangles in each of the six slots rule out a missing or
			// doubled face.
			if (ca[axis] == cb[axis] && cb[axis] == cc[axis])
				++facesSeen[axis * 2 + (ca[axis] > 0)];
		}
	}
	EXPECT_EQ(facesSeen, std::vector<int>(6, 2));
	// The cube answers index 7 with its material 0, unlike the sphere, which returns null for
	// index 1.
	EXPECT_EQ(cube->getMaterial(7), cube->getMaterial(0));
}

TEST_F(GeometryNodes, CubeSizeFromConstructorAndAttributes)
{
	// The constructor takes a negative edge as it is: the first corner becomes (0 - 0.5) * -2 = 1
	// on each axis, yet the box still has its smaller edge first.
	scene::IMeshSceneNode* mirrored = Smgr->addCubeSceneNode(-2);
	EXPECT_EQ(mirrored->getBoundingBox().MinEdge, core::vector3df(-1, -1, -1));
	EXPECT_EQ(static_cast<const video::S3DVertex*>(mirrored->getMesh()->getMeshBuffer(0)->getVertices())[0].Pos,
	          core::vector3df(1, 1, 1));

	const struct
	{
		bool present;
		// Attributes are stricter than the constructor. A size of 0, a negative one and a missing
		// one, which reads as 0, all end as 0.0001.
		f32 size, edge;
	} cases[] = {{true, 3, 3}, {true, 0, 0.0001f}, {true, -4, 0.0001f}, {false, 0, 0.0001f}};
	for (const auto& c : cases)
	{
		io::CAttributes attributes;
		if (c.present)
			attributes.addFloat("Size", c.size);
		scene::CCubeSceneNode* cube = static_cast<scene::CCubeSceneNode*>(Smgr->addCubeSceneNode());
		cube->deserializeAttributes(&attributes);
		EXPECT_FLOAT_EQ(cube->getSize(), c.edge);
		EXPECT_FLOAT_EQ(cube->getBoundingBox().MaxEdge.X, c.edge / 2);
	}

	scene::IMeshSceneNode* original = Smgr->addCubeSceneNode(6, nullptr, 9, core::vector3df(1, 2, 3));
	original->getMaterial(0)->setFlag(video::EMF_WIREFRAME, true);
	// The original now shows a mesh of another size, but the copy still reports 6, so the size is
	// taken from the node's own value and not measured on the mesh.
	original->setMesh(mirrored->getMesh());
	scene::ISceneNode* copy = original->clone();
	EXPECT_EQ(copy->getParent(), nullptr);
	EXPECT_EQ(copy->getID(), 9);
	EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
	EXPECT_FLOAT_EQ(static_cast<scene::CCubeSceneNode*>(copy)->getSize(), 6);
	EXPECT_TRUE(copy->getMaterial(0)->getFlag(video::EMF_WIREFRAME));
	// The copy has no parent to hold it, so the test has the reference to release.
	copy->drop();
}

// ---- sphere

TEST_F(GeometryNodes, SphereCountsAndRadiusFromAttributes)
{
	scene::CSphereSceneNode* sphere = static_cast<scene::CSphereSceneNode*>(Smgr->addSceneNode("sphere"));
	ASSERT_NE(sphere, nullptr);
	EXPECT_FLOAT_EQ(sphere->getRadius(), 5);
	EXPECT_EQ(sphere->getPolyCountX(), 16u);
	EXPECT_NEAR(sphere->getBoundingBox().MaxEdge.Y, 5, 1e-4f);
	EXPECT_EQ(sphere->getMaterial(1), nullptr);

	const struct
	{
		const char* what;
		// The shared count applies only when x and y are both 0. In the second case y is 12, so x
		// stays 0 although the shared count is 8. A radius that is not positive becomes 0.0001.
		s32 x, y, both;
		f32 radius;
		u32 expectX, expectY;
		f32 expectRadius;
	} cases[] = {
	    {"one count for both", 0, 0, 8, 2, 8, 8, 2},
	    {"an explicit count wins", 0, 12, 8, 2, 0, 12, 2},
	    {"radius 0", 6, 6, 0, 0, 6, 6, 0.0001f},
	    {"negative radius", 6, 6, 0, -3, 6, 6, 0.0001f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		io::CAttributes attributes;
		attributes.addInt("PolyCountX", c.x);
		attributes.addInt("PolyCountY", c.y);
		attributes.addInt("PolyCount", c.both);
		attributes.addFloat("Radius", c.radius);
		sphere->deserializeAttributes(&attributes);
		EXPECT_EQ(sphere->getPolyCountX(), c.expectX);
		EXPECT_EQ(sphere->getPolyCountY(), c.expectY);
		EXPECT_FLOAT_EQ(sphere->getRadius(), c.expectRadius);
	}

	// An unchanged radius and counts keep the mesh and its material.
	sphere->getMaterial(0)->setFlag(video::EMF_WIREFRAME, true);
	scene::IMesh* before = sphere->getMesh();
	io::CAttributes same;
	sphere->serializeAttributes(&same);
	sphere->deserializeAttributes(&same);
	// The same pointer shows that no new mesh was built. The change of radius to 4 further down
	// does rebuild it, and the wireframe flag is lost with the old material.
	EXPECT_EQ(sphere->getMesh(), before);
	scene::ISceneNode* copy = sphere->clone(nullptr, nullptr);
	EXPECT_TRUE(copy->getMaterial(0)->getFlag(video::EMF_WIREFRAME));
	copy->drop();
	same.setAttribute("Radius", 4.0f);
	sphere->deserializeAttributes(&same);
	EXPECT_FALSE(sphere->getMaterial(0)->getFlag(video::EMF_WIREFRAME));
}

TEST_F(GeometryNodes, SphereDrawsOnlyForItsRegisteredRenderData)
{
	scene::IMeshSceneNode* sphere = Smgr->addSphereSceneNode(2, 8, nullptr, -1, core::vector3df(0, 0, 10));
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 10));
	EXPECT_EQ(drawFrame().size(), 1u);
	Driver->Draws.clear();
	// The frame above drew the sphere through the render data it had registered. A direct call
	// with null matches none of that data and must add no draw.
	sphere->render(nullptr);
	EXPECT_TRUE(Driver->Draws.empty());
}

// ---- sky box

TEST_F(GeometryNodes, SkyBoxFacesLieOnTheirPlanesAndFaceInwards)
{
	// The texture lives on the stack and is declared before the box, so it is destroyed after the
	// node that refers to it.
	FakeTexture texture("face", core::dimension2d<s32>(4, 4));
	scene::CSkyBoxSceneNode box(&texture, &texture, &texture, &texture, &texture, &texture, -1);
	// The constructor sets clamping on the textures it is given. With repeating, filtering at a
	// face's border would mix in the opposite border and show a seam.
	EXPECT_EQ(texture.WrapS, video::ETC_CLAMP);
	EXPECT_EQ(texture.WrapT, video::ETC_CLAMP);
	// Faces front, left, back, right, top, bottom: the axis and side of their plane.
	const struct
	{
		u32 axis;
		f32 side;
	} planes[6] = {{2, -10}, {0, -10}, {2, 10}, {0, 10}, {1, 10}, {1, -10}};
	for (u32 f = 0; f < 6; ++f)
	{
		SCOPED_TRACE(f);
		const video::S3DVertex* v = box.getFaceVertices(f);
		for (u32 c = 0; c < 4; ++c)
		{
			const f32 p[3] = {v[c].Pos.X, v[c].Pos.Y, v[c].Pos.Z};
			EXPECT_EQ(p[planes[f].axis], planes[f].side);
			EXPECT_EQ(std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[2]), 30.0f) << "a corner of the cube";
			EXPECT_EQ(v[c].Color, video::SColor(255, 255, 255, 255));
		}
		// Both fan triangles turn their fronts to the centre, where the camera is.
		EXPECT_LT(normalOf(v[0].Pos, v[1].Pos, v[2].Pos).dotProduct(v[0].Pos), 0.0f);
		EXPECT_LT(normalOf(v[0].Pos, v[2].Pos, v[3].Pos).dotProduct(v[0].Pos), 0.0f);
		EXPECT_LT(v[0].Normal.dotProduct(v[0].Pos), 0.0f);
		// Without depth test and depth writes the box can be drawn at its small size and still not
		// hide anything that is drawn later.
		EXPECT_FALSE(box.getMaterial(f)->getFlag(video::EMF_ZBUFFER));
		EXPECT_FALSE(box.getMaterial(f)->getFlag(video::EMF_ZWRITE_ENABLE));
		EXPECT_TRUE(box.getMaterial(f)->getFlag(video::EMF_BACK_FACE_CULLING));
	}
}

TEST_F(GeometryNodes, SkyBoxWithoutTexturesRegistersSixTimesAndDrawsNothing)
{
	clearFrameCounts(Driver, FileSystem);
	scene::ISceneNode* box = Smgr->addSceneNode("skyBox");
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(box->getMaterialCount(), 6u);
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 10));
	EXPECT_TRUE(drawFrame().empty());
	// The camera, its refused second registration as a child, and one registration per face.
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("calls"), 2 + 6);

	FakeTexture* texture = new FakeTexture("one", core::dimension2d<s32>(4, 4));
	// Only the sixth face gets a texture, so only that face produces a draw: a fan of two
	// triangles over its four vertices.
	Smgr->addSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, texture);
	texture->drop();
	const auto& draws = drawFrame();
	ASSERT_EQ(draws.size(), 1u);
	EXPECT_EQ(draws[0].primitiveType, scene::EPT_TRIANGLE_FAN);
	EXPECT_EQ(draws[0].indices, (std::vector<u32>{0, 1, 2, 3}));
	// With both boxes visible the count would be 2 + 12. Hiding the untextured one brings it back
	// to 8, which also shows that the count starts afresh with each frame.
	box->setVisible(false);
	drawFrame();
	EXPECT_EQ(Smgr->getParameters()->getAttributeAsInt("calls"), 2 + 6) << "only the textured box registers";
}

// ---- sky dome

TEST_F(GeometryNodes, SkyDomeGridFromThePoleDown)
{
	// Four columns and two rows need 5 * 3 = 15 vertices. The row at the pole has one triangle per
	// column and the other row two, so there are 4 * 3 = 12 triangles with 36 indices.
	scene::CSkyDomeSceneNode dome(nullptr, 4, 2, 1, 1, -1);
	const scene::CMeshBuffer<video::S3DVertex>* b = dome.getBuffer();
	ASSERT_EQ(b->Vertices.size(), 15u);
	ASSERT_EQ(b->Indices.size(), 36u);
	const f32 ring = 1000 * std::sqrt(0.5f);
	const struct
	{
		// Vertices run down a column first, so the number is column * 3 + row: vertex 4 is column
		// 1, row 1. Column 4 repeats the positions of column 0 with u = 1 in place of 0, which
		// closes the texture around the dome.
		u32 vertex;
		core::vector3df pos;
		f32 u, v;
	} cases[] = {
	    {0, {0, 1050, 0}, 0, 0},       {1, {0, 50 + ring, ring}, 0, 0.5f}, {2, {0, 50, 1000}, 0, 1},
	    {4, {-ring, 50 + ring, 0}, 0.25f, 0.5f}, {5, {-1000, 50, 0}, 0.25f, 1}, {12, {0, 1050, 0}, 1, 0},
	    {14, {0, 50, 1000}, 1, 1},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.vertex);
		const video::S3DVertex& v = b->Vertices[c.vertex];
		EXPECT_NEAR(v.Pos.X, c.pos.X, 0.01f);
		EXPECT_NEAR(v.Pos.Y, c.pos.Y, 0.01f);
		EXPECT_NEAR(v.Pos.Z, c.pos.Z, 0.01f);
		EXPECT_FLOAT_EQ(v.TCoords.X, c.u);
		EXPECT_FLOAT_EQ(v.TCoords.Y, c.v);
	}
	// Every triangle turns its front to the dome's centre, where the camera is.
	const core::vector3df centre(0, 50, 0);
	for (u32 t = 0; t < 36; t += 3)
	{
		const core::vector3df &p1 = b->Vertices[b->Indices[t]].Pos, &p2 = b->Vertices[b->Indices[t + 1]].Pos,
		                      &p3 = b->Vertices[b->Indices[t + 2]].Pos;
		// The triangle's middle less the centre points outwards, so a negative product means the
		// normal points inwards.
		EXPECT_LT(normalOf(p1, p2, p3).dotProduct((p1 + p2 + p3) / 3 - centre), 0.0f) << t / 3;
	}
	EXPECT_EQ(dome.getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
	EXPECT_EQ(dome.getType(), scene::ESNT_SKY_BOX);
}

TEST_F(GeometryNodes, SkyDomePercentagesAndResolutionLimits)
{
	auto positions = [](const scene::CSkyDomeSceneNode& dome) {
		std::vector<core::vector3df> out;
		for (u32 i = 0; i < dome.getBuffer()->Vertices.size(); ++i)
			out.push_back(dome.getBuffer()->Vertices[i].Pos);
		return out;
	};
	// A negative sphere percentage acts like its absolute value, and the next check shows that
	// values above 2, the whole sphere, are cut to 2.
	EXPECT_EQ(positions(scene::CSkyDomeSceneNode(nullptr, 6, 3, 1, -1.5, -1)),
	          positions(scene::CSkyDomeSceneNode(nullptr, 6, 3, 1, 1.5, -1)));
	EXPECT_EQ(positions(scene::CSkyDomeSceneNode(nullptr, 6, 3, 1, 3, -1)),
	          positions(scene::CSkyDomeSceneNode(nullptr, 6, 3, 1, 2, -1)));
	// Each column has four vertices here, so vertex 3 is the bottom of the first one. At
	// percentage 2 it lies a full radius under the centre, 50 - 1000 = -950, and its v equals the
	// texture percentage.
	scene::CSkyDomeSceneNode full(nullptr, 6, 3, 0.9, 2, -1);
	EXPECT_NEAR(full.getBuffer()->Vertices[3].Pos.Y, -950, 0.01f) << "the bottom pole";
	EXPECT_FLOAT_EQ(full.getBuffer()->Vertices[3].TCoords.Y, 0.9f);
	for (const core::vector3df& p : positions(scene::CSkyDomeSceneNode(nullptr, 6, 3, 1, 0, -1)))
		EXPECT_NEAR(p.Y, 1050, 0.01f) << "every row at the pole";

	const struct
	{
		// Zero would leave no triangles. 300 by 300 needs 301 * 301 = 90601 vertices, more than 16
		// bit indices can address, and adding 1 to 0xFFFFFFFF wraps to 0. Each case must still end
		// in a grid with at least one triangle and no index past its vertices.
		u32 h, v;
	} cases[] = {{0, 0}, {0, 5}, {300, 300}, {100000, 2}, {5, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFFFFFFFF}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.h);
		LogCapture log;
		scene::CSkyDomeSceneNode dome(nullptr, c.h, c.v, 1, 1, -1);
		const scene::CMeshBuffer<video::S3DVertex>* b = dome.getBuffer();
		ASSERT_GE(b->Indices.size(), 3u);
		EXPECT_LE(b->Vertices.size(), 65536u);
		u32 largest = 0;
		for (u32 i = 0; i < b->Indices.size(); ++i)
			largest = std::max<u32>(largest, b->Indices[i]);
		EXPECT_LT(largest, b->Vertices.size());
	}
}
} // namespace
} // namespace test
} // namespace zaz
