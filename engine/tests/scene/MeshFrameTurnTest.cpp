// The turn of meshes from the left-handed model file loaders into the engine's frame: mirrored in X with
// every rotation and winding to match, once, when the scene manager loads them, and never for meshes of
// the application's own loaders.
#include "CAnimatedMeshMD2.h"
#include "CAnimatedMeshMD3.h"
#include "CMeshBuffer.h"
#include "CMeshFrameTurn.h"
#include "CSkinnedMesh.h"
#include "CXMeshFileLoader.h"
#include "ModelFileSupport.h"
#include "SceneFileSupport.h"
#include "fixtures/MD2FileWriter.h"
#include "fixtures/MD3FileWriter.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
// Loads or builds small models with known coordinates, turns them into the engine's frame and
// compares positions, normals, tangents, tags, indices and boxes with hand-worked mirrors. Models
// read through the scene manager should arrive already turned, while those read straight from a
// loader stay as written and serve as the yardstick or get turned explicitly. Since turning
// changes a mesh in place and a second turn undoes the first, several checks come down to it
// happening exactly once. Animated meshes must be asked for a frame before their buffers or joints
// are read.
class FrameTurn : public ::testing::Test
{
protected:
	// The manager picks a loader and applies the turn inside getMesh, so this is the path an
	// application takes. The caller drops only the file; the returned mesh is not the caller's to
	// drop.
	scene::IAnimatedMesh* loadThroughSceneManager(const std::vector<uint8_t>& bytes, const char* name)
	{
		io::IReadFile* file = memoryFile(bytes, name);
		scene::IAnimatedMesh* mesh = Scene.Smgr->getMesh(file);
		file->drop();
		return mesh;
	}

	// GoogleTest builds a new fixture object for each test, so no mesh loaded under the same name
	// carries over from one test to another.
	SceneFixture Scene;
};

// With S the mirror in X, a transform M must become S M S. Checking one point through the turned
// matrix, then the turned quaternion against that matrix, ties both functions to the same rule.
TEST(MeshFrameTurnPieces, RotationsAndMatricesMirrorAlike)
{
	// The axes are of unit length, as an angle-axis rotation needs: 0.36² + 0.48² + 0.8² = 1 and
	// 0.6² + 0.8² = 1.
	const core::quaternion rotations[] = {core::quaternion().fromAngleAxis(0.7f, core::vector3df(0.36f, 0.48f, 0.8f)),
	                                      core::quaternion().fromAngleAxis(2.5f, core::vector3df(0, 1, 0)),
	                                      core::quaternion().fromAngleAxis(-1.2f, core::vector3df(0.6f, 0, 0.8f))};
	for (core::quaternion q : rotations)
	{
		core::matrix4 m = q.getMatrix();
		// A translation with a nonzero X makes the point check below fail if only the rotation
		// part were mirrored.
		m.setTranslation(core::vector3df(1, 2, 3));
		// The mirrored transform takes the mirror of a point to the mirror of its image.
		const core::vector3df p(0.3f, -1.1f, 2.0f);
		core::vector3df image;
		m.transformVect(image, p);
		scene::CMeshFrameTurn::turnMatrix(m);
		scene::CMeshFrameTurn::turnRotation(q);
		core::vector3df mirroredImage;
		m.transformVect(mirroredImage, core::vector3df(-p.X, p.Y, p.Z));
		EXPECT_TRUE(mirroredImage.equals(core::vector3df(-image.X, image.Y, image.Z), 1e-5f));
		const core::matrix4 fromQuaternion = q.getMatrix();
		// Elements 12 to 14 hold the translation, which the quaternion cannot carry, so the
		// comparison stops before them.
		for (u32 i = 0; i < 12; ++i)
			EXPECT_NEAR(fromQuaternion[i], m[i], 1e-5f) << i;
	}
}

TEST_F(FrameTurn, TheSkinnedXModelPosesMirroredWithItsWindingReversed)
{
	const std::vector<uint8_t> bytes = writeTwoJointModel(fixtures::XFileWriter::Form::Text);
	scene::CXMeshFileLoader loader(nullptr, nullptr);
	scene::IAnimatedMesh* asWritten = loadWith(loader, bytes, "model.x");
	scene::IAnimatedMesh* turned = loadThroughSceneManager(bytes, "model.x");
	ASSERT_NE(asWritten, nullptr);
	ASSERT_NE(turned, nullptr);
	// Called for its effect: it poses the skinned mesh at frame 10, and the positions read below
	// are those of that pose.
	turned->getMesh(10);
	// The hand-worked pose of the model at frame 10, X negated.
	const core::vector3df expected[] = {{-5, 0, 0}, {-4, 0, 0}, {-3, 2, 0}, {-4.25f, 2.75f, 0}};
	for (u32 v = 0; v < 4; ++v)
		EXPECT_TRUE(turned->getMeshBuffer(0)->getPosition(v).equals(expected[v], 1e-4f)) << v;
	const u16* before = asWritten->getMeshBuffer(0)->getIndices();
	const u16* after = turned->getMeshBuffer(0)->getIndices();
	for (u32 t = 0; t < 2; ++t)
	{
		// Mirroring flips the facing of a triangle, so (a, b, c) must become (a, c, b): the first
		// corner stays and the other two change places.
		EXPECT_EQ(after[3 * t], before[3 * t]);
		EXPECT_EQ(after[3 * t + 1], before[3 * t + 2]);
		EXPECT_EQ(after[3 * t + 2], before[3 * t + 1]);
	}
	asWritten->drop();
}

TEST_F(FrameTurn, TurningTwiceGivesTheMeshBack)
{
	const std::vector<uint8_t> bytes = writeTwoJointModel(fixtures::XFileWriter::Form::Binary32);
	scene::CXMeshFileLoader loader(nullptr, nullptr);
	scene::CSkinnedMesh* original = static_cast<scene::CSkinnedMesh*>(loadWith(loader, bytes, "model.x"));
	scene::CSkinnedMesh* twice = static_cast<scene::CSkinnedMesh*>(loadWith(loader, bytes, "model.x"));
	scene::CMeshFrameTurn::turn(twice);
	scene::CMeshFrameTurn::turn(twice);
	// Both meshes are posed at the same frame before comparing, because the animated joint
	// matrices are results of posing.
	original->getMesh(7);
	twice->getMesh(7);
	for (u32 v = 0; v < 4; ++v)
		EXPECT_EQ(twice->getMeshBuffer(0)->getPosition(v), original->getMeshBuffer(0)->getPosition(v)) << v;
	// No tolerance is needed: flipping the sign of a float loses no precision, so two turns must
	// restore each element.
	for (u32 j = 0; j < 2; ++j)
		for (u32 i = 0; i < 16; ++i)
			EXPECT_EQ(twice->getAllJoints()[j]->GlobalAnimatedMatrix[i], original->getAllJoints()[j]->GlobalAnimatedMatrix[i]);
	EXPECT_EQ(twice->getBoundingBox().MinEdge, original->getBoundingBox().MinEdge);
	original->drop();
	twice->drop();
}

TEST_F(FrameTurn, KeyframeMeshesBlendMirroredFramesAndTags)
{
	fixtures::MD2Model md2;
	md2.texcoords = {{{0, 0}}, {{1, 1}}, {{2, 2}}};
	md2.triangles = {{{{0, 1, 2}}, {{0, 1, 2}}}};
	for (uint8_t k = 0; k < 2; ++k)
	{
		fixtures::MD2Model::Frame frame;
		// The first vertex has x = 8 * 0 + 2 = 2 in the first frame and 8 * 1 + 2 = 10 in the
		// second; half way is 6, hence the -6 expected below.
		frame.vertices = {{static_cast<uint8_t>(8 * k + 2), 0, 0, 52}, {0, 1, 0, 0}, {0, 0, 1, 0}};
		md2.frames.push_back(frame);
	}
	scene::IAnimatedMesh* walker = loadThroughSceneManager(fixtures::writeMD2(md2), "walker.md2");
	ASSERT_NE(walker, nullptr);
	const scene::IMeshBuffer* buffer = walker->getMesh(2)->getMeshBuffer(0);
	EXPECT_EQ(buffer->getPosition(0), core::vector3df(-6, 0, 0)) << "half way from x 2 to x 10, mirrored";
	EXPECT_EQ(buffer->getNormal(0), core::vector3df(-1, 0, 0)) << "normal 52 of the table is +x";
	EXPECT_EQ(buffer->getIndices()[1], 2u);
	// The blended corners have x of 6, 0 and 0, so the mirrored box starts at -6; an unturned one
	// would start at 0.
	EXPECT_EQ(walker->getBoundingBox().MinEdge.X, -6.0f);

	fixtures::MD3Model md3;
	md3.frameCount = 1;
	md3.tagsPerFrame = 1;
	md3.tags = {{"tag_weapon", {{3, 4, 5}}, {{0, 1, 0, -1, 0, 0, 0, 0, 1}}}};
	md3.surfaces = {{"s", {}, {{{0, 1, 2}}}, {{{0, 0}}, {{0, 0}}, {{0, 0}}}, {{{{64, 0, 0}}, {{64, 0}}}, {{{0, 64, 0}}, {{0, 0}}}, {{{0, 0, 64}}, {{0, 0}}}}}};
	scene::CAnimatedMeshMD3* head = static_cast<scene::CAnimatedMeshMD3*>(loadThroughSceneManager(fixtures::writeMD3(md3), "head.md3"));
	ASSERT_NE(head, nullptr);
	const scene::IMeshBuffer* surface = head->getMesh(0)->getMeshBuffer(0);
	EXPECT_EQ(surface->getPosition(0), core::vector3df(-1, 0, 0));
	// 64 * 0.024639944 is about 1.577, slightly more than a quarter turn, so the expected normal
	// is near (-1, -0.006, 0) and not exactly -X.
	EXPECT_TRUE(surface->getNormal(0).equals(core::vector3df(-std::sin(64 * 0.024639944f), std::cos(64 * 0.024639944f), 0)));
	EXPECT_EQ(surface->getIndices()[1], 2u);
	const scene::SMD3QuaterionTag& tag = (*head->getTagList(0, 255, 0, -1))[0];
	// The file's (3, 4, 5) has its last two coordinates exchanged, giving (3, 5, 4), and then X
	// negated.
	EXPECT_EQ(tag.position, core::vector3df(-3, 5, 4));
	// The file's quarter turn about its up axis takes its x to its y, which is the engine's z; in the
	// mirrored frame the file's x is the engine's -X.
	EXPECT_TRUE((tag.rotation * core::vector3df(-1, 0, 0)).equals(core::vector3df(0, 0, 1), 1e-5f));
}

TEST(MeshFrameTurnOfFrames, AnyOtherMeshTurnsEachBufferAndFrameOnceAndItsBoxes)
{
	// Two frames sharing one buffer, the second with a buffer of its own.
	scene::CMeshBuffer<video::S3DVertexTangents>* shared = new scene::CMeshBuffer<video::S3DVertexTangents>();
	video::S3DVertexTangents corner;
	corner.Pos.set(1, 2, 3);
	corner.Normal.set(1, 0, 0);
	corner.Tangent.set(0.6f, 0.8f, 0);
	shared->Vertices.push_back(corner);
	// Only the position changes from here on, so the three vertices share one normal and tangent.
	corner.Pos.set(4, 0, 0);
	shared->Vertices.push_back(corner);
	corner.Pos.set(0, 5, 0);
	shared->Vertices.push_back(corner);
	for (u16 i : {u16(0), u16(1), u16(2)})
		shared->Indices.push_back(i);
	shared->recalculateBoundingBox();
	scene::SMesh* first = new scene::SMesh();
	first->addMeshBuffer(shared);
	scene::SMesh* second = new scene::SMesh();
	second->addMeshBuffer(shared);
	scene::SMesh* arrow = scene::CGeometryCreator::createArrowMesh(4, 8, 1.0f, 0.6f, 0.05f, 0.3f, video::SColor(0xFFFFFFFF),
	                                                              video::SColor(0xFFFFFFFF));
	second->addMeshBuffer(arrow->getMeshBuffer(0));
	first->recalculateBoundingBox();
	second->recalculateBoundingBox();
	scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh(first);
	mesh->addMesh(second);
	mesh->recalculateBoundingBox();
	// Copied before the turn, which overwrites the arrow's buffer in place.
	const core::vector3df arrowTip = arrow->getMeshBuffer(0)->getPosition(1);

	scene::CMeshFrameTurn::turn(mesh);
	// A second turn through the other frame would bring X back to +1.
	EXPECT_EQ(shared->getPosition(0), core::vector3df(-1, 2, 3)) << "turned once though two frames hold it";
	EXPECT_EQ(shared->getNormal(0), core::vector3df(-1, 0, 0));
	EXPECT_EQ(shared->Vertices[0].Tangent, core::vector3df(-0.6f, 0.8f, 0));
	EXPECT_EQ(shared->Indices[1], 2u);
	// The corners' x of 1, 4 and 0 become -1, -4 and 0, so the old maximum of 4 supplies the new
	// minimum and the old minimum of 0 the new maximum.
	EXPECT_EQ(shared->getBoundingBox().MinEdge.X, -4.0f);
	EXPECT_EQ(arrow->getMeshBuffer(0)->getPosition(1), core::vector3df(-arrowTip.X, arrowTip.Y, arrowTip.Z));
	EXPECT_EQ(first->getBoundingBox().MaxEdge.X, 0.0f);
	EXPECT_EQ(mesh->getBoundingBox().MinEdge.X, -4.0f);
	// Adding a buffer or frame takes a reference of its own, so the test still gives up the one it
	// got by creating each object.
	mesh->drop();
	first->drop();
	second->drop();
	arrow->drop();
	shared->drop();
}

TEST_F(FrameTurn, MeshesOfTheApplicationsOwnLoadersAreNotTurned)
{
	CountingMeshLoader* loader = new CountingMeshLoader(".arrow");
	Scene.Smgr->addExternalMeshLoader(loader);
	loader->drop();
	scene::IAnimatedMesh* mesh = loadThroughSceneManager({1, 2, 3, 4}, "thing.arrow");
	ASSERT_NE(mesh, nullptr);
	// Built with no turn as the yardstick. Comparing vertex by vertex matters, as a mirrored arrow
	// fills nearly the same space and its box would hardly differ.
	scene::SMesh* reference = scene::CGeometryCreator::createArrowMesh(4, 8, 1.0f, 0.6f, 0.05f, 0.3f, video::SColor(0xFFFFFFFF),
	                                                                  video::SColor(0xFFFFFFFF));
	const scene::IMeshBuffer* loaded = mesh->getMesh(0)->getMeshBuffer(0);
	for (u32 i = 0; i < loaded->getVertexCount(); ++i)
		EXPECT_EQ(loaded->getPosition(i), reference->getMeshBuffer(0)->getPosition(i)) << i;
	EXPECT_EQ(loaded->getIndices()[1], reference->getMeshBuffer(0)->getIndices()[1]);
	reference->drop();
}
} // namespace
} // namespace test
} // namespace zaz
