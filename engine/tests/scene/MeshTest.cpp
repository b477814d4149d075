// SMesh and SAnimatedMesh: buffer and frame ownership, material search, boxes and frame queries.
#include "MeshFixtures.h"
#include "SAnimatedMesh.h"

#include <gtest/gtest.h>

using namespace zaz;
using namespace zaz::scene;
using zaz::test::StandardBuffer;
using zaz::test::vertexAt;

// Builds small meshes by hand and checks reference counts, bounding boxes and lookups against
// values worked out beforehand. Meshes and buffers are reference counted: new starts them with one
// reference for the test, a container adds its own, and drop gives one back. Boxes are stored
// rather than computed on demand, so recalculateBoundingBox has to run before an animated mesh's
// box follows an added frame.
TEST(Mesh, NewMeshBoxAndRecalculationWithoutBuffers)
{
	SMesh* m = new SMesh();
	EXPECT_EQ(m->getMeshBufferCount(), 0u);
	EXPECT_EQ(m->getBoundingBox().MinEdge, core::vector3df(-1, -1, -1));
	m->recalculateBoundingBox();
	EXPECT_EQ(m->getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
	EXPECT_EQ(m->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
	EXPECT_EQ(m->getMeshBuffer(0u), nullptr);
	EXPECT_TRUE(m->getUserProperty().size() == 0);
	m->drop();
}

TEST(Mesh, HoldsOneReferencePerBuffer)
{
	StandardBuffer* b = new StandardBuffer();
	SMesh* m = new SMesh();
	m->addMeshBuffer(nullptr);
	EXPECT_EQ(m->getMeshBufferCount(), 0u);
	m->addMeshBuffer(b);
	EXPECT_EQ(b->getReferenceCount(), 2);
	m->drop();
	// The test's own reference keeps b alive past the mesh, so it can still be read here.
	EXPECT_EQ(b->getReferenceCount(), 1);
	b->drop();
}

TEST(Mesh, MaterialSearchFindsTheLastEqualBufferAndBoxesUnite)
{
	StandardBuffer* first = test::makeBuffer({vertexAt(-2, 0, 0), vertexAt(0, 1, 0)}, {});
	StandardBuffer* second = test::makeBuffer({vertexAt(0, 0, 3)}, {});
	StandardBuffer* lit = new StandardBuffer();
	lit->Material.setFlag(video::EMF_FOG_ENABLE, true);
	SMesh* m = test::makeMesh({first, second, lit});

	const video::SMaterial plain;
	// first and second both carry the default material, so either would match; the later one is
	// expected.
	EXPECT_EQ(m->getMeshBuffer(plain), second);
	video::SMaterial fog;
	fog.setFlag(video::EMF_FOG_ENABLE, true);
	EXPECT_EQ(m->getMeshBuffer(fog), lit);
	video::SMaterial wire;
	wire.setFlag(video::EMF_WIREFRAME, true);
	EXPECT_EQ(m->getMeshBuffer(wire), nullptr);

	// lit holds no vertices, yet its box counts in the union: it gives the -1 in Y and Z and the 1
	// in X, while first gives -2 and second gives 3.
	EXPECT_EQ(m->getBoundingBox().MinEdge, core::vector3df(-2, -1, -1)) << "the last buffer keeps its initial box";
	EXPECT_EQ(m->getBoundingBox().MaxEdge, core::vector3df(1, 1, 3));

	m->setMaterialFlag(video::EMF_WIREFRAME, true);
	// lit has fog as well and so cannot equal wire, which leaves second as the last match.
	EXPECT_EQ(m->getMeshBuffer(wire), second);
	m->drop();
}

TEST(AnimatedMesh, FramesBoxAndQueries)
{
	SAnimatedMesh* empty = new SAnimatedMesh();
	EXPECT_EQ(empty->getFrameCount(), 0u);
	EXPECT_EQ(empty->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
	EXPECT_EQ(empty->getMesh(0), nullptr);
	EXPECT_EQ(empty->getMeshBufferCount(), 0u);
	EXPECT_EQ(empty->getMeshBuffer(0u), nullptr);
	EXPECT_EQ(empty->getMeshType(), EAMT_UNKNOWN);
	empty->drop();

	SMesh* small = test::makeMesh({test::makeBuffer({vertexAt(0, 0, 0), vertexAt(1, 1, 1)}, {})});
	SMesh* large = test::makeMesh({test::makeBuffer({vertexAt(-5, 0, 0), vertexAt(0, 9, 0)}, {})});
	SAnimatedMesh* a = new SAnimatedMesh(small, EAMT_OBJ);
	EXPECT_EQ(small->getReferenceCount(), 2);
	EXPECT_EQ(a->getBoundingBox().MaxEdge, core::vector3df(1, 1, 1));
	a->addMesh(large);
	a->addMesh(nullptr);
	EXPECT_EQ(a->getFrameCount(), 2u);
	EXPECT_EQ(a->getBoundingBox().MaxEdge, core::vector3df(1, 1, 1)) << "adding a frame leaves the box";
	a->recalculateBoundingBox();
	EXPECT_EQ(a->getBoundingBox().MinEdge, core::vector3df(-5, 0, 0));
	// The union takes the 1 in X and Z from small and the 9 in Y from large.
	EXPECT_EQ(a->getBoundingBox().MaxEdge, core::vector3df(1, 9, 1));

	EXPECT_EQ(a->getMesh(0, 255, -1, -1), small);
	EXPECT_EQ(a->getMesh(0, 0, 7, 3), small);
	EXPECT_EQ(a->getMesh(1), large);
	EXPECT_EQ(a->getMeshType(), EAMT_OBJ);

	a->setMaterialFlag(video::EMF_LIGHTING, false);
	EXPECT_FALSE(large->getMeshBuffer(0u)->getMaterial().getFlag(video::EMF_LIGHTING));
	EXPECT_EQ(a->getMeshBuffer(0u), small->getMeshBuffer(0u));

	EXPECT_EQ(a->getUserProperty().size(), 0u);
	a->userProperties = "skater";
	EXPECT_STREQ(a->getUserProperty().c_str(), "skater");

	a->drop();
	EXPECT_EQ(small->getReferenceCount(), 1);
	small->drop();
	large->drop();
}

TEST(AnimatedMesh, FramesOutsideTheRangeGiveTheNearestFrame)
{
	SMesh* first = test::makeMesh({test::makeBuffer({vertexAt(0, 0, 0)}, {})});
	SMesh* last = test::makeMesh({test::makeBuffer({vertexAt(0, 9, 0)}, {})});
	SAnimatedMesh* a = new SAnimatedMesh(first);
	a->addMesh(last);
	// With two frames, 1 is the last valid number. -1 has to give the first frame; converted to
	// unsigned before the comparison, it would count as huge and give the last.
	const struct
	{
		s32 frame;
		IMesh* expected;
	} cases[] = {{1, last}, {2, last}, {1000, last}, {0x7fffffff, last}, {-1, first}};
	for (const auto& c : cases)
		EXPECT_EQ(a->getMesh(c.frame), c.expected) << "frame " << c.frame;
	a->drop();
	first->drop();
	last->drop();
}
