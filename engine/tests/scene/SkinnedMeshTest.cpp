// The skinned mesh built by hand: finalize's key cleaning, weight checks and normalisation, key search and
// interpolation, skinning, the joint hierarchy it walks, tangent frames, and the bone node exchange.
#include "../LogCapture.h"
#include "CAttributes.h"
#include "CBoneSceneNode.h"
#include "CEmptySceneNode.h"
#include "CSkinnedMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using Joint = scene::ISkinnedMesh::SJoint;

// Builds a skinned mesh by hand and follows it through its life. The helpers fill in buffers, keys
// and weights as given, unsorted and unchecked; finalize then cleans the keys, normalises the
// weights and stores the rest pose. After that animateMesh poses the joints for a frame, skinMesh
// moves the vertices by the posed joints, and getMesh does both. The mesh owns the joints and
// buffers it hands out, so their pointers last until the destructor drops it.
class SkinnedMesh : public ::testing::Test
{
protected:
	~SkinnedMesh() override { Mesh->drop(); }

	//! A buffer of the given positions as one triangle fan.
	scene::SSkinMeshBuffer* addBuffer(const std::vector<core::vector3df>& positions)
	{
		scene::SSkinMeshBuffer* buffer = Mesh->createBuffer();
		for (const core::vector3df& p : positions)
			buffer->StandardVertices.push_back(video::S3DVertex(p, core::vector3df(0, 0, 1), video::SColor(0xFFFFFFFF),
			                                                     core::vector2df(0, 0)));
		// Four positions give the triangles (0, 1, 2) and (0, 2, 3). The test adds to i instead of
		// subtracting from the size, which would wrap round for an empty list.
		for (u16 i = 1; i + 1u < positions.size(); ++i)
		{
			buffer->Indices.push_back(0);
			buffer->Indices.push_back(i);
			buffer->Indices.push_back(static_cast<u16>(i + 1));
		}
		return buffer;
	}
	void addPositionKey(Joint* joint, f32 frame, const core::vector3df& position)
	{
		// Keys are appended in the order of the calls and not sorted, so a test can hand finalize
		// frames that go backwards.
		scene::ISkinnedMesh::SPositionKey* key = Mesh->createPositionKey(joint);
		key->Frame = frame;
		key->Position = position;
	}
	void addWeight(Joint* joint, u16 buffer, u32 vertex, f32 strength)
	{
		scene::ISkinnedMesh::SWeight* weight = Mesh->createWeight(joint);
		// The ids are stored without a check, which lets tests name buffers and vertices that do
		// not exist.
		weight->BufferId = buffer;
		weight->VertexId = vertex;
		weight->Strength = strength;
	}
	std::vector<f32> frames(const core::array<scene::ISkinnedMesh::SPositionKey>& keys)
	{
		std::vector<f32> result;
		for (u32 i = 0; i < keys.size(); ++i)
			result.push_back(keys[i].Frame);
		return result;
	}

	// Declared before Mesh, so the log exists before the mesh is made and is still there when the
	// destructor drops it.
	LogCapture Log;
	scene::CSkinnedMesh* Mesh = new scene::CSkinnedMesh();
};

TEST_F(SkinnedMesh, FinalizeDropsKeysOutOfOrderMergesRepeatsAndSpansTheAnimation)
{
	Joint* joint = Mesh->createJoint();
	for (f32 frame : {0.0f, 5.0f, 3.0f, 10.0f})
		addPositionKey(joint, frame, core::vector3df(frame, 0, 0));
	Joint* still = Mesh->createJoint();
	for (f32 frame : {2.0f, 3.0f, 4.0f, 6.0f})
		addPositionKey(still, frame, core::vector3df(1, 1, frame < 5 ? 1.0f : 2.0f));
	// A lone rotation key at frame 4 is copied to frame 0 and to frame 10. The end frame comes
	// from another joint's position keys, so it is shared by all joints and key types.
	scene::ISkinnedMesh::SRotationKey* late = Mesh->createRotationKey(Mesh->createJoint());
	late->Frame = 4;
	Mesh->finalize();

	EXPECT_EQ(frames(joint->PositionKeys), (std::vector<f32>{0, 5, 10})) << "the key at 3 came too early: dropped, not moved";
	// Three equal keys in a row lose the middle one; the list is then copied out to frames 0 and 10.
	EXPECT_EQ(frames(still->PositionKeys), (std::vector<f32>{0, 2, 4, 6, 10}));
	// The added keys repeat their nearest neighbour: frame 0 takes the value of the key at 2, and
	// frame 10 that of the key at 6. The pose therefore holds still outside the given range.
	EXPECT_EQ(still->PositionKeys[0].Position, core::vector3df(1, 1, 1));
	EXPECT_EQ(still->PositionKeys[4].Position, core::vector3df(1, 1, 2));
	const core::array<scene::ISkinnedMesh::SRotationKey>& rotations = Mesh->getAllJoints()[2]->RotationKeys;
	ASSERT_EQ(rotations.size(), 3u);
	EXPECT_EQ(rotations[0].Frame, 0.0f);
	EXPECT_EQ(rotations[2].Frame, 10.0f);
	EXPECT_EQ(Mesh->getFrameCount(), 10u);
}

TEST_F(SkinnedMesh, FrameCountIsTheWholeFramesOfTheLastKey)
{
	addPositionKey(Mesh->createJoint(), 9.75f, core::vector3df());
	Mesh->finalize();
	// The fraction is cut off, not rounded: 9.75 gives 9.
	EXPECT_EQ(Mesh->getFrameCount(), 9u);
}

// Every list leaves finalize with strictly rising frames: a key at the frame of the one before it is dropped,
// and a list whose last key came too early still ends at the animation's latest key.
TEST_F(SkinnedMesh, KeysLeaveFinalizeStrictlyRising)
{
	Joint* repeated = Mesh->createJoint();
	for (f32 frame : {0.0f, 5.0f, 5.0f, 8.0f})
		addPositionKey(repeated, frame, core::vector3df(frame + repeated->PositionKeys.size(), 0, 0));
	Joint* lateLast = Mesh->createJoint();
	// The key at 5 follows the one at 10 and is dropped. What remains already ends at the latest
	// key, so no end key is added.
	for (f32 frame : {0.0f, 10.0f, 5.0f})
		addPositionKey(lateLast, frame, core::vector3df(frame, 0, 0));
	Mesh->finalize();

	EXPECT_EQ(frames(repeated->PositionKeys), (std::vector<f32>{0, 5, 8, 10}));
	EXPECT_EQ(repeated->PositionKeys[1].Position.X, 6.0f) << "the first key at frame 5 is kept";
	EXPECT_EQ(frames(lateLast->PositionKeys), (std::vector<f32>{0, 10}));
	EXPECT_EQ(Mesh->getFrameCount(), 10u);
}

TEST_F(SkinnedMesh, WeightsAreCheckedAndNormalisedPerVertex)
{
	addBuffer({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
	addBuffer({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
	Joint* a = Mesh->createJoint();
	Joint* b = Mesh->createJoint();
	// Vertex 1 has weights 0.5 and 0.25, in all 0.75, so they become 2/3 and 1/3 across the two
	// joints.
	addWeight(a, 0, 1, 0.5f);
	addWeight(b, 0, 1, 0.25f);
	addWeight(a, 0, 2, 0.3f);
	addWeight(b, 0, 2, 0.0f);
	// Buffer 7 does not exist, and in the next line vertex 3 is one past the end of a buffer of
	// three. Both weights are kept but pointed at index 0, each with its own message.
	addWeight(b, 7, 2, 1.0f);
	addWeight(b, 1, 3, 1.0f);
	Mesh->finalize();

	EXPECT_FALSE(Mesh->isStatic()) << "weights without keys count as animation";
	ASSERT_EQ(a->Weights.size(), 2u);
	EXPECT_FLOAT_EQ(a->Weights[0].Strength, 2.0f / 3.0f);
	EXPECT_FLOAT_EQ(a->Weights[1].Strength, 1.0f) << "a lone weight of 0.3 becomes the whole";
	ASSERT_EQ(b->Weights.size(), 3u) << "the weight of strength 0 is dropped";
	EXPECT_FLOAT_EQ(b->Weights[0].Strength, 1.0f / 3.0f);
	EXPECT_EQ(Log.Lines, (std::vector<std::string>{"Skinned Mesh: Weight buffer id too large",
	                                                 "Skinned Mesh: Weight vertex id too large"}));
	// Removing the weight of strength 0 moved the later ones up by one, so the two redirected
	// weights are now at 1 and 2.
	EXPECT_EQ(b->Weights[1].BufferId, 0u);
	EXPECT_EQ(b->Weights[2].VertexId, 0u);
	EXPECT_EQ(b->Weights[2].RestPosition, core::vector3df(0, 0, 0)) << "redirected to vertex 0 of buffer 0";
}

TEST_F(SkinnedMesh, RedirectedWeightsOfAMeshWithoutVerticesTouchNothing)
{
	Joint* joint = Mesh->createJoint();
	// Redirecting to vertex 0 of buffer 0 does not help here, as there is no buffer at all.
	// Finalizing, skinning and the return to the rest pose each have to pass over such a weight.
	addWeight(joint, 3, 9, 1.0f);
	// Gives the mesh a key, so that it counts as animated and getMesh has a pose to work out.
	addPositionKey(joint, 1, core::vector3df(1, 0, 0));
	Mesh->finalize();
	Mesh->getMesh(1);
	Mesh->setHardwareSkinning(true);
	EXPECT_EQ(Mesh->getMeshBufferCount(), 0u);
}

class KeyInterpolation : public SkinnedMesh
{
protected:
	void SetUp() override
	{
		// Between these two keys X equals the frame number, so linear results can be read off
		// directly.
		Bone = Mesh->createJoint();
		addPositionKey(Bone, 0, core::vector3df(0, 0, 0));
		addPositionKey(Bone, 10, core::vector3df(10, 0, 0));
		Mesh->finalize();
	}
	f32 xAt(f32 frame, f32 blend = 1.0f)
	{
		// Poses the joints without skinning any vertex. A frame equal to the previous one is not
		// worked out again, so callers must change the frame to see a new result.
		Mesh->animateMesh(frame, blend);
		return Bone->AnimatedPosition.X;
	}
	Joint* Bone = nullptr;
};

TEST_F(KeyInterpolation, LinearAndConstantModesBetweenOnAndPastTheKeys)
{
	struct Case
	{
		scene::E_INTERPOLATION_MODE mode;
		f32 frame;
		f32 x;
	} cases[] = {
	    {scene::EIM_LINEAR, 2.5f, 2.5f}, {scene::EIM_LINEAR, 10, 10},   {scene::EIM_LINEAR, 12, 10},
	    {scene::EIM_CONSTANT, 2.5f, 10}, {scene::EIM_CONSTANT, 0, 0},   {scene::EIM_LINEAR, 7.5f, 7.5f},
	    {scene::EIM_LINEAR, 1, 1},       {scene::EIM_CONSTANT, 10, 10},
	};
	// No two cases in a row use the same frame. If they did, the second would be skipped and would
	// show the pose of the first.
	for (const Case& c : cases)
	{
		Mesh->setInterpolationMode(c.mode);
		EXPECT_FLOAT_EQ(xAt(c.frame), c.x) << c.mode << " at " << c.frame;
	}
	EXPECT_FLOAT_EQ(Bone->LocalAnimatedMatrix[12], 10.0f);
}

TEST_F(KeyInterpolation, ARepeatedFrameDoesNothingAndBlendingMixesWithThePreviousPose)
{
	EXPECT_FLOAT_EQ(xAt(5), 5.0f);
	// If frame 5 were worked out again, X would now be 50.
	Bone->PositionKeys[1].Position.X = 100;
	EXPECT_FLOAT_EQ(xAt(5), 5.0f) << "the same frame again is not recomputed";
	// Brings the pose back to the origin, which is the starting point of the blend below.
	EXPECT_FLOAT_EQ(xAt(0), 0.0f);
	Bone->PositionKeys[1].Position.X = 4;
	EXPECT_FLOAT_EQ(xAt(10, 0.5f), 2.0f) << "half way from (0, 0, 0) towards the key value (4, 0, 0)";
	// A full pose at frame 3 would give 4 * 0.3 = 1.2, so an X that stays at 2 shows that neither
	// this call nor the next one moved the joint.
	EXPECT_FLOAT_EQ(xAt(3, 0.0f), 2.0f) << "a blend of 0 records the frame but poses nothing";
	EXPECT_FLOAT_EQ(xAt(3, 1.0f), 2.0f) << "and the same frame once more does nothing either";
}

TEST_F(SkinnedMesh, SmallWeightsAreSkippedAndNormalsMoveOnlyWhenAsked)
{
	addBuffer({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
	Joint* mover = Mesh->createJoint();
	Joint* other = Mesh->createJoint();
	scene::ISkinnedMesh::SRotationKey* turn = Mesh->createRotationKey(mover);
	turn->Frame = 2;
	turn->Rotation.fromAngleAxis(core::PI / 2, core::vector3df(0, 0, 1));
	// Were the weight of 0.005 counted, this distance of 100 would push the vertex about 0.5 along
	// X, far beyond the tolerance below.
	addPositionKey(other, 2, core::vector3df(100, 0, 0));
	// The two weights already add up to 1, so finalize leaves them as they are.
	addWeight(mover, 0, 0, 0.995f);
	addWeight(other, 0, 0, 0.005f);
	Mesh->finalize();

	Mesh->getMesh(2);
	const scene::IMeshBuffer* buffer = Mesh->getMeshBuffer(0);
	// The key turns as a node turned by the same quaternion: a quarter turn about +Z takes (1, 0, 0) to
	// (0, -1, 0); the weight of 0.005 is skipped, not shared out.
	EXPECT_NEAR(buffer->getPosition(0).X, 0.0f, 1e-5f);
	EXPECT_NEAR(buffer->getPosition(0).Y, -0.995f, 1e-5f);
	EXPECT_EQ(buffer->getNormal(0), core::vector3df(0, 0, 1));
	EXPECT_EQ(buffer->getPosition(1), core::vector3df(0, 1, 0)) << "an unweighted vertex stays";

	// finalize added a copy of the key at frame 0, so all keys are rewritten; then any frame gives
	// the same turn.
	for (u32 k = 0; k < mover->RotationKeys.size(); ++k)
		mover->RotationKeys[k].Rotation.fromAngleAxis(core::PI / 2, core::vector3df(1, 0, 0));
	Mesh->updateNormalsWhenAnimating(true);
	// The frame has to differ from the 2 used above, or the new rotation would not be picked up.
	Mesh->getMesh(1);
	EXPECT_NEAR(buffer->getNormal(0).Y, 0.995f, 1e-5f) << "(0, 0, 1) turned a quarter about +X, times the weight";
}

TEST_F(SkinnedMesh, HardwareSkinningKeepsTheRestPoseAndMayBeSwitchedOnBeforeFinalize)
{
	scene::SSkinMeshBuffer* buffer = addBuffer({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
	Joint* joint = Mesh->createJoint();
	addPositionKey(joint, 1, core::vector3df(3, 0, 0));
	addWeight(joint, 0, 2, 1.0f);
	// Switching hardware skinning on and off below must not follow these ids. Afterwards finalize
	// redirects the weight to vertex 0, so vertex 2 keeps a single full weight.
	addWeight(joint, 9, 99, 1.0f); // unchecked until finalize
	Mesh->setHardwareSkinning(true);
	Mesh->setHardwareSkinning(false);
	Mesh->finalize();
	Mesh->getMesh(1);
	// The rest position (0, 0, 1) moved by the joint's 3 along X.
	EXPECT_EQ(buffer->getPosition(2), core::vector3df(3, 0, 1));
	const u32 changes = buffer->getChangedID_Vertex();
	Mesh->setHardwareSkinning(true);
	EXPECT_EQ(buffer->getPosition(2), core::vector3df(0, 0, 1)) << "back to the rest pose for the renderer";
	Mesh->getMesh(0);
	EXPECT_EQ(buffer->getPosition(2), core::vector3df(0, 0, 1));
	EXPECT_EQ(buffer->getChangedID_Vertex(), changes);
	// The lone key at frame 1 was copied to frame 0 by finalize, so the joint stands at 3 here
	// too.
	EXPECT_FLOAT_EQ(joint->GlobalAnimatedMatrix[12], 3.0f) << "the matrices are still built";
}

TEST_F(SkinnedMesh, AJointListedUnderTwoParentsOrItselfIsWalkedOnce)
{
	addBuffer({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
	Joint* first = Mesh->createJoint();
	Joint* second = Mesh->createJoint();
	Joint* child = Mesh->createJoint(first);
	// The child belongs to the first joint. This second listing, and its listing of itself in the
	// next line, would make a plain recursive walk visit it twice or never end.
	second->Children.push_back(child);
	child->Children.push_back(child);
	addPositionKey(child, 1, core::vector3df(1, 0, 0));
	// Were the child also moved by its second parent, this 50 would show up in the position of
	// vertex 0.
	addPositionKey(second, 1, core::vector3df(50, 0, 0));
	addWeight(child, 0, 0, 1.0f);
	// Two joints that only list each other: a loop without a root.
	Joint* loopA = Mesh->createJoint();
	Joint* loopB = Mesh->createJoint(loopA);
	// Neither joint is without a parent now, so a walk that started from the roots alone would
	// miss both and leave vertex 1 at rest.
	loopB->Children.push_back(loopA);
	addWeight(loopB, 0, 1, 1.0f);
	addPositionKey(loopB, 1, core::vector3df(0, 0, 7));
	Mesh->finalize();

	Mesh->getMesh(1);
	EXPECT_EQ(Mesh->getMeshBuffer(0)->getPosition(0), core::vector3df(2, 0, 0)) << "moved once, under its first parent";
	EXPECT_EQ(Mesh->getMeshBuffer(0)->getPosition(1), core::vector3df(0, 1, 7)) << "the looped joints still skin";
	// finalize took the surplus listings out of the joints themselves, so later walks meet each
	// joint once.
	EXPECT_EQ(second->Children.size(), 0u);
	EXPECT_EQ(child->Children.size(), 0u);
}

TEST_F(SkinnedMesh, AGivenInverseBindMatrixIsKeptAndTheBoxGrowsByFivePercent)
{
	addBuffer({{0, 0, 0}, {10, 0, 0}, {0, 20, 0}});
	Joint* given = Mesh->createJoint();
	given->LocalMatrix.setTranslation(core::vector3df(1, 2, 3));
	// An inverse matrix that is no longer the identity counts as given, and finalize must not
	// overwrite it, even though it does not match the joint's rest position.
	given->GlobalInverseMatrix.setTranslation(core::vector3df(7, 7, 7));
	Joint* computed = Mesh->createJoint(given);
	computed->LocalMatrix.setTranslation(core::vector3df(0, 1, 0));
	Mesh->finalize();
	EXPECT_EQ(given->GlobalInverseMatrix.getTranslation(), core::vector3df(7, 7, 7));
	// The rest position is the parent's (1, 2, 3) plus (0, 1, 0), which is (1, 3, 3); its inverse
	// moves by the negative of that.
	EXPECT_EQ(computed->GlobalInverseMatrix.getTranslation(), core::vector3df(-1, -3, -3));
	// Each side moves out by 5 percent of the size along its axis: 0.5 for the width of 10 and 1
	// for the height of 20. The flat Z axis stays at 0.
	EXPECT_EQ(Mesh->getBoundingBox().MinEdge, core::vector3df(-0.5f, -1.0f, 0));
	EXPECT_EQ(Mesh->getBoundingBox().MaxEdge, core::vector3df(10.5f, 21.0f, 0));
}

TEST_F(SkinnedMesh, TangentFramesFollowTheCounterClockwiseFrontAndStayInsideTheIndices)
{
	scene::SSkinMeshBuffer* buffer = addBuffer({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
	buffer->StandardVertices[1].TCoords.set(1, 0);
	buffer->StandardVertices[2].TCoords.set(0, 1);
	// Keeps the first triangle (0, 1, 2) of the fan and cuts off (0, 2, 3).
	buffer->Indices.set_used(3);
	// A trailing part of a triangle and a triangle naming a vertex the buffer lacks are left alone.
	for (u16 index : {u16(1), u16(3), u16(9), u16(3), u16(2)})
		buffer->Indices.push_back(index);
	Mesh->convertMeshToTangents();

	ASSERT_EQ(buffer->getVertexType(), video::EVT_TANGENTS);
	ASSERT_EQ(buffer->TangentVertices.size(), 4u);
	for (u32 i = 0; i < 3; ++i)
	{
		// U rises along X and V along Y for these three corners, so the tangent is +X, and the
		// binormal, which follows falling V, is -Y.
		const video::S3DVertexTangents& v = buffer->TangentVertices[i];
		EXPECT_EQ(v.Normal, core::vector3df(0, 0, 1)) << "the face seen counter-clockwise from +Z faces +Z";
		EXPECT_EQ(v.Tangent, core::vector3df(1, 0, 0)) << "along rising U";
		EXPECT_EQ(v.Binormal, core::vector3df(0, -1, 0)) << "along falling V";
	}
	// Vertex 3 appears just in the index entries that are passed over, so no frame is written to
	// it.
	EXPECT_EQ(buffer->TangentVertices[3].Tangent, core::vector3df(0, 0, 0));
}

TEST_F(SkinnedMesh, SharedCornersKeepTheFrameOfTheLastTriangleAndFlatCoordinatesGiveNoTangent)
{
	// The fan gives (0, 1, 2) and (0, 2, 3). Vertex 0 belongs to both, and the second triangle
	// does not lie in the plane of the first, so its normal tells which one was written last.
	scene::SSkinMeshBuffer* buffer = addBuffer({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1}});
	Mesh->convertMeshToTangents();
	const video::S3DVertexTangents& shared = buffer->TangentVertices[0];
	const core::vector3df secondFace = core::vector3df(1, 1, 0).crossProduct(core::vector3df(0, 1, 1)).normalize();
	EXPECT_TRUE(shared.Normal.equals(secondFace)) << shared.Normal.X << " " << shared.Normal.Y << " " << shared.Normal.Z;
	// All texture coordinates are (0, 0), so there is no direction in which U or V rises. The
	// vectors stay zero instead of coming from a division by zero.
	EXPECT_EQ(shared.Tangent, core::vector3df(0, 0, 0));
	EXPECT_EQ(shared.Binormal, core::vector3df(0, 0, 0));
}

TEST(SkinMeshBuffer, LayoutsMoveOnceAndTheSecondCoordinateSetIsReachedThroughTheVertices)
{
	scene::SSkinMeshBuffer buffer;
	EXPECT_EQ(buffer.getVertexType(), video::EVT_STANDARD);
	// A new buffer starts with a placeholder box. Recalculating it with no vertices gives an empty
	// box at the origin.
	EXPECT_EQ(buffer.getBoundingBox().MinEdge, core::vector3df(-1, -1, -1));
	buffer.recalculateBoundingBox();
	EXPECT_EQ(buffer.getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
	buffer.StandardVertices.push_back(video::S3DVertex(1, 2, 3, 0, 0, 1, video::SColor(0xFF00FF00), 0.25f, 0.75f));
	buffer.MoveTo_2TCoords();
	ASSERT_EQ(buffer.getVertexType(), video::EVT_2TCOORDS);
	EXPECT_EQ(buffer.getTCoords(0, 0), core::vector2df(0.25f, 0.75f));
	EXPECT_EQ(buffer.TwoTCoordsVertices[0].TCoords2, core::vector2df(0, 0));
	EXPECT_EQ(buffer.getTCoords(0, 1), core::vector2df(0.25f, 0.75f)) << "the first set whatever the set";
	buffer.MoveTo_Tangents();
	// A repeated move has no effect, and neither does the move to the two-coordinate layout after
	// it: once a buffer has tangents it keeps that layout and its vertices.
	buffer.MoveTo_Tangents();
	buffer.MoveTo_2TCoords();
	EXPECT_EQ(buffer.getVertexType(), video::EVT_TANGENTS);
	EXPECT_EQ(buffer.getVertexCount(), 1u);
	EXPECT_EQ(buffer.getPosition(0), core::vector3df(1, 2, 3));
	buffer.setDirty(scene::EBT_VERTEX_AND_INDEX);
	buffer.setDirty(scene::EBT_NONE);
	EXPECT_EQ(buffer.getChangedID_Vertex(), 2u);
	EXPECT_EQ(buffer.getChangedID_Index(), 2u);
}

TEST_F(SkinnedMesh, BoneNodesFollowTheJointsAndPoseThem)
{
	addBuffer({{0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
	Joint* hip = Mesh->createJoint();
	hip->Name = "hip";
	Joint* knee = Mesh->createJoint(hip);
	knee->Name = "knee";
	addPositionKey(hip, 4, core::vector3df(0, 0, 3));
	addPositionKey(knee, 4, core::vector3df(2, 0, 0));
	addWeight(knee, 0, 0, 1.0f);
	Mesh->finalize();

	scene::CEmptySceneNode* meshNode = new scene::CEmptySceneNode(-1);
	core::array<scene::IBoneSceneNode*> bones;
	// Makes one node per joint, in joint order, and hangs them the way the joints hang: the hip
	// under the mesh node and the knee under the hip.
	Mesh->createJoints(bones, meshNode, nullptr);
	ASSERT_EQ(bones.size(), 2u);
	EXPECT_STREQ(bones[1]->getBoneName(), "knee");
	EXPECT_EQ(bones[1]->getBoneIndex(), 1u);
	EXPECT_EQ(bones[0]->getParent(), meshNode);
	EXPECT_EQ(bones[1]->getParent(), bones[0]);
	EXPECT_EQ(bones[1]->getReferenceCount(), 1) << "the scene graph holds the nodes";

	Mesh->animateMesh(4, 1);
	// Copies the pose from the joints to the nodes, so animateMesh has to come first. The knee
	// gets its position relative to the hip, without the hip's 3 along Z.
	Mesh->recoverJointsFromMesh(bones);
	EXPECT_EQ(bones[1]->getPosition(), core::vector3df(2, 0, 0));

	// Nodes that control the joints: the knee turned a quarter about +Z and taken as its global transform.
	bones[1]->setRotation(core::quaternion().fromAngleAxis(core::PI / 2, core::vector3df(0, 0, 1)));
	bones[1]->setPosition(core::vector3df(5, 0, 0));
	// In global space the node's transform is used as it stands, and the hip's is not put in front
	// of it.
	bones[1]->setSkinningSpace(scene::EBSS_GLOBAL);
	bones[1]->positionHint = 7;
	Mesh->transferJointsToMesh(bones);
	EXPECT_EQ(knee->positionHint, 7);
	// The transfer changes the joints alone; the vertices move when the mesh is skinned.
	Mesh->skinMesh();
	// The rest vertex (0, 1, 0) (the joints rest at the origin) turned as the bone node's own matrix turns it,
	// a quarter about +Z taking row vectors from +Y to +X, then placed at (5, 0, 0) regardless of the hip at
	// (0, 0, 3).
	core::vector3df turned(0, 1, 0);
	// Works out the expected direction with the node's own matrix, so that nodes and skinning are
	// held to the same sense of rotation.
	bones[1]->getRelativeTransformation().rotateVect(turned);
	EXPECT_TRUE(turned.equals(core::vector3df(1, 0, 0), 1e-6f));
	const core::vector3df p = Mesh->getMeshBuffer(0)->getPosition(0);
	// The turned vertex (1, 0, 0) plus the knee's (5, 0, 0) gives 6. A Z of 3 would mean that the
	// hip had been applied as well.
	EXPECT_NEAR(p.X, 6.0f, 1e-5f);
	EXPECT_NEAR(p.Y, 0.0f, 1e-5f);
	EXPECT_NEAR(p.Z, 0.0f, 1e-5f);
	// The bones belong to this node's tree and are released with it.
	meshNode->drop();
}

TEST_F(SkinnedMesh, AnimationBorrowedFromANamesakeMeshAndMissingNamesReported)
{
	scene::CSkinnedMesh* source = new scene::CSkinnedMesh();
	Joint* sourceArm = source->createJoint();
	sourceArm->Name = "arm";
	scene::ISkinnedMesh::SPositionKey* key = source->createPositionKey(sourceArm);
	key->Frame = 6;
	key->Position.set(0, 6, 0);
	source->finalize();

	Joint* arm = Mesh->createJoint();
	arm->Name = "arm";
	Joint* tail = Mesh->createJoint();
	tail->Name = "tail";
	tail->LocalMatrix.setTranslation(core::vector3df(0, 0, -1));
	Mesh->finalize();
	// Neither joint has keys or weights yet, so there is nothing to animate.
	EXPECT_TRUE(Mesh->isStatic());
	// False means that at least one joint found no namesake. The matching ones are still
	// connected, as the arm shows below.
	EXPECT_FALSE(Mesh->useAnimationFrom(source)) << "no tail in the source";
	EXPECT_EQ(Mesh->getFrameCount(), 6u);
	// The source has a single key, at frame 6, so the arm takes its full value (0, 6, 0).
	Mesh->animateMesh(6, 1);
	EXPECT_EQ(arm->LocalAnimatedMatrix.getTranslation(), core::vector3df(0, 6, 0));
	EXPECT_EQ(tail->LocalAnimatedMatrix.getTranslation(), core::vector3df(0, 0, -1)) << "keeps its rest matrix";
	source->drop();
}

TEST(BoneSceneNode, StartsNeutralAndSavesItsModeByName)
{
	scene::CBoneSceneNode bone(nullptr, nullptr, 3, 5, "wrist");
	EXPECT_EQ(bone.positionHint, -1);
	EXPECT_EQ(bone.getAnimationMode(), scene::EBAM_AUTOMATIC);
	EXPECT_EQ(bone.getSkinningSpace(), scene::EBSS_LOCAL);
	EXPECT_EQ(bone.getBoundingBox().MaxEdge, core::vector3df(1, 1, 1));
	// Differs from the default mode, so the saved name cannot come from an untouched setting.
	EXPECT_TRUE(bone.setAnimationMode(scene::EBAM_UNANIMATED));
	io::CAttributes attributes;
	bone.serializeAttributes(&attributes);
	EXPECT_STREQ(attributes.getAttributeAsEnumeration("AnimationMode"), "unanimated");
	EXPECT_EQ(attributes.getAttributeAsInt("BoneIndex"), 5);

	// Changes the bone's own attributes but not the node's name, so that the two sources of a name
	// disagree when they are loaded.
	attributes.setAttribute("BoneName", "other");
	attributes.setAttribute("BoneIndex", 8);
	attributes.setAttribute("AnimationMode", "animated");
	scene::CBoneSceneNode loaded(nullptr, nullptr);
	loaded.deserializeAttributes(&attributes);
	EXPECT_STREQ(loaded.getName(), "wrist") << "the node's own name attribute decides";
	EXPECT_EQ(loaded.getBoneIndex(), 8u);
	EXPECT_EQ(loaded.getAnimationMode(), scene::EBAM_ANIMATED);
}
//! Moves its node to a fixed place each time it animates it.
class PlacingAnimator : public scene::ISceneNodeAnimator
{
public:
	explicit PlacingAnimator(const core::vector3df& at) : At(at) {}
	void animateNode(scene::ISceneNode* node, u32) override { node->setPosition(At); }
	scene::ISceneNodeAnimator* createClone() override { return nullptr; }
	core::vector3df At;
};

TEST(BoneSceneNode, AnimatingLeavesTheAbsoluteTransformsUntilTheSubtreeIsUpdated)
{
	scene::CEmptySceneNode root(-1);
	root.setPosition(core::vector3df(100, 0, 0));
	// Gives the root its world position before the bones are added, so any change seen later comes
	// from the bones.
	root.updateAbsolutePosition(false);
	scene::CBoneSceneNode* hip = new scene::CBoneSceneNode(&root, nullptr, -1, 0, "hip");
	scene::CBoneSceneNode* knee = new scene::CBoneSceneNode(hip, nullptr, -1, 1, "knee");
	knee->setPosition(core::vector3df(0, -5, 0));
	PlacingAnimator* lift = new PlacingAnimator(core::vector3df(0, 20, 3));
	hip->addAnimator(lift);
	lift->drop();

	// Taken before animating, since the positions have to be compared with whatever the bones held
	// at that moment.
	const core::vector3df hipBefore = hip->getAbsolutePosition(), kneeBefore = knee->getAbsolutePosition();
	// For a bone this runs the animators and moves the relative position, but leaves the world
	// matrices of the bone and its children alone; whoever animates a skeleton has to update them
	// afterwards.
	hip->OnAnimate(10);
	EXPECT_EQ(hip->getPosition(), core::vector3df(0, 20, 3)) << "the animator ran";
	EXPECT_EQ(hip->getAbsolutePosition(), hipBefore) << "absolute left as it was";
	EXPECT_EQ(knee->getAbsolutePosition(), kneeBefore);

	hip->updateAbsolutePositionOfAllChildren();
	EXPECT_EQ(hip->getAbsolutePosition(), core::vector3df(100, 20, 3));
	// The hip must be updated first: its new world position (100, 20, 3) plus the knee's (0, -5,
	// 0) gives 15 in Y.
	EXPECT_EQ(knee->getAbsolutePosition(), core::vector3df(100, 15, 3)) << "the child after its parent";
	// Gives up the test's own references; the tree still holds both bones until the root goes out
	// of scope.
	knee->drop();
	hip->drop();
}
} // namespace
} // namespace test
} // namespace zaz
