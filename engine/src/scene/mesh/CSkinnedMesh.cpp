// zaz::scene::CSkinnedMesh: building, finalize with its bookkeeping, and the simple queries.
#include "CSkinnedMesh.h"

#include "osPrinter.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
// Absolute tolerance per component, used for position and scale keys and for the identity test on
// matrices.
const f32 KeyValueTolerance = 0.000001f;

bool nearlyEqual(const core::vector3df& a, const core::vector3df& b)
{
	return std::fabs(a.X - b.X) <= KeyValueTolerance && std::fabs(a.Y - b.Y) <= KeyValueTolerance &&
	       std::fabs(a.Z - b.Z) <= KeyValueTolerance;
}

bool sameValue(const ISkinnedMesh::SPositionKey& a, const ISkinnedMesh::SPositionKey& b)
{
	return nearlyEqual(a.Position, b.Position);
}
bool sameValue(const ISkinnedMesh::SScaleKey& a, const ISkinnedMesh::SScaleKey& b) { return nearlyEqual(a.Scale, b.Scale); }
bool sameValue(const ISkinnedMesh::SRotationKey& a, const ISkinnedMesh::SRotationKey& b)
{
	// Rotations are compared by the quaternion's own operator, not by KeyValueTolerance.
	return a.Rotation == b.Rotation;
}

//! Of three keys in a row with the same value the middle one says nothing: it is removed.
template <class Key>
void mergeRepeatedKeys(core::array<Key>& keys)
{
	if (keys.size() <= 2)
		return;
	// After an erase j stays, so a long run shrinks to its two ends: values A A A A B at frames 0
	// to 4 become A at 0, A at 3 and B at 4. Keeping both ends holds the value steady between them
	// under interpolation. The test adds to j because subtracting from an unsigned size could
	// wrap.
	for (u32 j = 0; j + 2 < keys.size();)
	{
		if (sameValue(keys[j], keys[j + 1]) && sameValue(keys[j + 1], keys[j + 2]))
			keys.erase(j + 1);
		else
			++j;
	}
}

//! Keys must rise strictly in frame: a key that comes too early is dropped, never moved.
template <class Key>
void dropKeysOutOfOrder(core::array<Key>& keys)
{
	// The kept key is compared again with its new neighbour after an erase. Frames 0, 10, 5, 20
	// become 0, 10, 20, and of two keys at the same frame the earlier in the list stays.
	for (u32 j = 0; j + 1 < keys.size();)
	{
		if (keys[j].Frame >= keys[j + 1].Frame)
			keys.erase(j + 1);
		else
			++j;
	}
}

//! Copies of the first and the last key make the list span frame 0 to lastFrame.
template <class Key>
void fillKeysToBothEnds(core::array<Key>& keys, f32 lastFrame)
{
	// Keys at 5 and 20 with lastFrame 30 become 0, 5, 20, 30. The list must already be in order
	// with no key beyond lastFrame, or the appended copy would go back in time. An empty list
	// stays empty, which hasKeys relies on to tell that a joint has no animation.
	if (keys.empty())
		return;
	if (keys[0].Frame != 0.0f)
	{
		// A copy is taken because the insertion can move the array's storage.
		Key first = keys[0];
		first.Frame = 0.0f;
		keys.insert(first, 0);
	}
	if (keys.getLast().Frame != lastFrame)
	{
		Key last = keys.getLast();
		last.Frame = lastFrame;
		keys.push_back(last);
	}
}

template <class Key>
void raiseToLatestKey(const core::array<Key>& keys, f32& lastFrame)
{
	// The value is only raised, so calls over several lists add up to the latest frame of them
	// all.
	for (u32 i = 0; i < keys.size(); ++i)
		if (keys[i].Frame > lastFrame)
			lastFrame = keys[i].Frame;
}

bool isNearlyIdentity(const core::matrix4& m)
{
	if (m.getDefinitelyIdentityMatrix())
		return true;
	// Indices 0, 5, 10 and 15 are the diagonal of the 4x4 matrix, where 1 is expected instead of
	// 0.
	for (u32 i = 0; i < 16; ++i)
		if (std::fabs(m[i] - ((i % 5 == 0) ? 1.0f : 0.0f)) > KeyValueTolerance)
			return false;
	return true;
}

bool removeChild(ISkinnedMesh::SJoint* parent, const ISkinnedMesh::SJoint* child)
{
	// Only the first match is removed. A repeated entry for the same child is erased later, when
	// orderJointsParentsFirst finds the child already claimed.
	for (u32 i = 0; i < parent->Children.size(); ++i)
		if (parent->Children[i] == child)
		{
			parent->Children.erase(i);
			return true;
		}
	return false;
}
} // namespace

CSkinnedMesh::~CSkinnedMesh()
{
	// Joints belong to the mesh alone and are deleted, while buffers are reference counted and may
	// outlive it in other hands.
	for (u32 i = 0; i < AllJoints.size(); ++i)
		delete AllJoints[i];
	for (u32 i = 0; i < MeshBuffers.size(); ++i)
		MeshBuffers[i]->drop();
}

bool CSkinnedMesh::hasKeys(const SJoint* joint)
{
	return !joint->PositionKeys.empty() || !joint->ScaleKeys.empty() || !joint->RotationKeys.empty();
}

// ---- building

SSkinMeshBuffer* CSkinnedMesh::createBuffer()
{
	SSkinMeshBuffer* buffer = new SSkinMeshBuffer();
	MeshBuffers.push_back(buffer);
	return buffer;
}

ISkinnedMesh::SJoint* CSkinnedMesh::createJoint(SJoint* parent)
{
	SJoint* joint = new SJoint();
	// The position in AllJoints is the joint's number, which getJointNumber returns and the bone
	// nodes are matched by. Roots are not recorded here but worked out in finalize.
	AllJoints.push_back(joint);
	if (parent)
		parent->Children.push_back(joint);
	return joint;
}

ISkinnedMesh::SWeight* CSkinnedMesh::createWeight(SJoint* joint)
{
	if (!joint)
		return nullptr;
	joint->Weights.push_back(SWeight());
	// The pointer leads into the array's storage, so it holds only until another weight is added
	// to this joint. The same goes for the three key functions below and their lists.
	return &joint->Weights.getLast();
}

ISkinnedMesh::SPositionKey* CSkinnedMesh::createPositionKey(SJoint* joint)
{
	if (!joint)
		return nullptr;
	joint->PositionKeys.push_back(SPositionKey());
	return &joint->PositionKeys.getLast();
}

ISkinnedMesh::SScaleKey* CSkinnedMesh::createScaleKey(SJoint* joint)
{
	if (!joint)
		return nullptr;
	joint->ScaleKeys.push_back(SScaleKey());
	return &joint->ScaleKeys.getLast();
}

ISkinnedMesh::SRotationKey* CSkinnedMesh::createRotationKey(SJoint* joint)
{
	if (!joint)
		return nullptr;
	joint->RotationKeys.push_back(SRotationKey());
	return &joint->RotationKeys.getLast();
}

// ---- finalize

void CSkinnedMesh::finalize()
{
	// Makes the next animateMesh pose the joints even if it asks for the frame posed last.
	LastAnimatedFrame = -1.0f;
	for (u32 i = 0; i < MeshBuffers.size(); ++i)
		MeshBuffers[i]->recalculateBoundingBox();
	// The roots feed the walk that fills JointOrder, and calculateGlobalMatrices depends on that
	// order.
	findRootJoints();
	orderJointsParentsFirst();
	// Each joint starts out playing its own keys, which also undoes an earlier useAnimationFrom.
	// It has to happen before checkForAnimation, which reads the sources.
	for (u32 i = 0; i < AllJoints.size(); ++i)
		AllJoints[i]->AnimationSource = AllJoints[i];
	// The weights point into this table from the first preparation on: it is made once.
	if (!Finalized)
	{
		VertexMoved.reallocate(MeshBuffers.size());
		for (u32 i = 0; i < MeshBuffers.size(); ++i)
		{
			VertexMoved.push_back(core::array<bool>());
			VertexMoved.getLast().set_used(MeshBuffers[i]->getVertexCount());
		}
	}
	Finalized = true;
	// Sets LastKeyFrame, to which cleanKeys extends the lists, so it has to run before the
	// cleaning.
	checkForAnimation();
	if (HasAnimation)
		for (u32 i = 0; i < AllJoints.size(); ++i)
			cleanKeys(AllJoints[i]);
	calculateGlobalMatrices();
	// The rest transformations must be in the buffers before the mesh's box is computed from them.
	setAttachedBufferTransformations(false);
	calculateBoundingBox();
}

void CSkinnedMesh::findRootJoints()
{
	// Whatever is nobody's child is a root. Joints that form a closed loop yield no root here and
	// are dealt with by the ordering.
	std::unordered_set<const SJoint*> children;
	for (u32 j = 0; j < AllJoints.size(); ++j)
		for (u32 c = 0; c < AllJoints[j]->Children.size(); ++c)
			children.insert(AllJoints[j]->Children[c]);
	RootJoints.clear();
	for (u32 i = 0; i < AllJoints.size(); ++i)
		if (!children.count(AllJoints[i]))
			RootJoints.push_back(AllJoints[i]);
}

void CSkinnedMesh::orderJointsParentsFirst()
{
	// Loaders can list a joint under two parents or under itself (directly or through its own children);
	// walking such lists would skin a joint twice or never end. Each joint keeps the first parent the
	// walk meets it under, and a loop without a root is opened at its first joint in creation order.
	// Intended: unsafe input: a joint listed twice is walked once and a loop is opened, instead of the walk skinning a vertex twice or never ending.
	JointOrder.clear();
	// Indexed by creation order like AllJoints. A set flag means that the joint has a place in the
	// walk, either visited or waiting.
	std::vector<bool> claimed(AllJoints.size(), false);
	std::unordered_map<const SJoint*, u32> indices;
	for (u32 i = 0; i < AllJoints.size(); ++i)
		indices.emplace(AllJoints[i], i);
	auto indexOf = [&indices](const SJoint* joint) {
		const auto found = indices.find(joint);
		// A child that is not in AllJoints gets the largest u32, which the range test in the child
		// loop then rejects.
		return found == indices.end() ? ~0u : found->second;
	};
	core::array<SJointVisit> pending;
	u32 nextRoot = 0;
	// Depth-first walk with an explicit stack. When the stack runs empty the next unclaimed root
	// starts a new tree, and once no root is left, a joint not yet reached is made one. It ends
	// when all joints are claimed.
	for (;;)
	{
		if (pending.empty())
		{
			while (nextRoot < RootJoints.size() && claimed[indexOf(RootJoints[nextRoot])])
				++nextRoot;
			if (nextRoot == RootJoints.size())
			{
				u32 unreached = 0;
				while (unreached < AllJoints.size() && claimed[unreached])
					++unreached;
				if (unreached == AllJoints.size())
					break;
				os::Printer::log("Skinned Mesh: Joint hierarchy loops, a joint of the loop becomes a root", ELL_WARNING);
				// In a loop A to B to C to A the first unreached joint A is taken out of C's
				// children, and the order becomes A, B, C.
				for (u32 j = 0; j < AllJoints.size(); ++j)
					removeChild(AllJoints[j], AllJoints[unreached]);
				// nextRoot equals the old size here, so it now points at the joint just added.
				RootJoints.push_back(AllJoints[unreached]);
			}
			claimed[indexOf(RootJoints[nextRoot])] = true;
			pending.push_back({RootJoints[nextRoot], nullptr});
		}
		// Copied, since the entry is erased before it is used.
		const SJointVisit visit = pending.getLast();
		pending.erase(pending.size() - 1);
		JointOrder.push_back(visit);
		// The joint's own list is edited, so other code that follows Children sees the same tree
		// as JointOrder. Children are claimed as soon as their parent is visited, not when their
		// own turn comes, so none is put on the stack twice.
		core::array<SJoint*>& children = visit.Joint->Children;
		for (u32 c = 0; c < children.size();)
		{
			const u32 index = indexOf(children[c]);
			if (index >= AllJoints.size() || claimed[index])
			{
				os::Printer::log("Skinned Mesh: Joint listed under a second parent, kept under its first", ELL_WARNING);
				children.erase(c);
				continue;
			}
			claimed[index] = true;
			++c;
		}
		// Pushed last to first so that the first child is walked first.
		for (u32 c = children.size(); c-- > 0;)
			pending.push_back({children[c], visit.Joint});
	}
}

void CSkinnedMesh::cleanKeys(SJoint* joint)
{
	// Repeats and misplaced keys go first, so that the filling below copies keys that really are
	// the ends of the list. LastKeyFrame comes from the uncleaned keys and is therefore no smaller
	// than a key that remains.
	mergeRepeatedKeys(joint->PositionKeys);
	dropKeysOutOfOrder(joint->PositionKeys);
	mergeRepeatedKeys(joint->ScaleKeys);
	dropKeysOutOfOrder(joint->ScaleKeys);
	mergeRepeatedKeys(joint->RotationKeys);
	dropKeysOutOfOrder(joint->RotationKeys);
	fillKeysToBothEnds(joint->PositionKeys, LastKeyFrame);
	fillKeysToBothEnds(joint->ScaleKeys, LastKeyFrame);
	fillKeysToBothEnds(joint->RotationKeys, LastKeyFrame);
}

void CSkinnedMesh::calculateGlobalMatrices()
{
	for (u32 i = 0; i < JointOrder.size(); ++i)
	{
		SJoint* joint = JointOrder[i].Joint;
		const SJoint* parent = JointOrder[i].Parent;
		// The parent's matrix is already final because JointOrder lists parents before their
		// children.
		joint->GlobalMatrix = parent ? parent->GlobalMatrix * joint->LocalMatrix : joint->LocalMatrix;
		// The animated matrices start in the rest pose, so they are usable before the first
		// animateMesh.
		joint->LocalAnimatedMatrix = joint->LocalMatrix;
		joint->GlobalAnimatedMatrix = joint->GlobalMatrix;
		// An identity means that the loader gave no inverse bind matrix.
		if (isNearlyIdentity(joint->GlobalInverseMatrix) &&
		    !joint->GlobalMatrix.getInverse(joint->GlobalInverseMatrix))
			joint->GlobalInverseMatrix = joint->GlobalMatrix;
	}
}

void CSkinnedMesh::setAttachedBufferTransformations(bool animated)
{
	// Buffer numbers out of range are ignored. If several joints name the same buffer, the last
	// joint in creation order decides.
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		const SJoint* joint = AllJoints[i];
		for (u32 k = 0; k < joint->AttachedBuffers.size(); ++k)
			if (joint->AttachedBuffers[k] < MeshBuffers.size())
				MeshBuffers[joint->AttachedBuffers[k]]->Transformation =
				    animated ? joint->GlobalAnimatedMatrix : joint->GlobalMatrix;
	}
}

void CSkinnedMesh::calculateBoundingBox()
{
	// Without buffers the box stays a point at the origin, and the margin is then zero.
	BoundingBox.reset(0.f, 0.f, 0.f);
	for (u32 i = 0; i < MeshBuffers.size(); ++i)
	{
		// The buffer's own box stays in its local space. Only the copy is transformed.
		core::aabbox3df box = MeshBuffers[i]->BoundingBox;
		MeshBuffers[i]->Transformation.transformBoxEx(box);
		// The first box replaces the initial point, which would otherwise pull the origin into the
		// result.
		if (i == 0)
			BoundingBox = box;
		else
			BoundingBox.addInternalBox(box);
	}
	// Five per cent of the size is added on both sides: an extent from 0 to 10 becomes -0.5 to
	// 10.5.
	const core::vector3df margin = (BoundingBox.MaxEdge - BoundingBox.MinEdge) * 0.05f;
	BoundingBox.MinEdge -= margin;
	BoundingBox.MaxEdge += margin;
}

void CSkinnedMesh::checkForAnimation()
{
	// Called by finalize and again by useAnimationFrom, whenever the sources of the keys have
	// changed.
	HasAnimation = false;
	if (AllJoints.empty())
		return;
	for (u32 i = 0; i < AllJoints.size() && !HasAnimation; ++i)
		HasAnimation = AllJoints[i]->AnimationSource && hasKeys(AllJoints[i]->AnimationSource);
	// A mesh with weights counts as animated even without keys.
	for (u32 i = 0; i < AllJoints.size() && !HasAnimation; ++i)
		HasAnimation = !AllJoints[i]->Weights.empty();
	if (!HasAnimation)
		return;
	LastKeyFrame = 0.0f;
	// Intended: wrong result: the animation ends at the latest key of any list, as a list's last key that came too early ended it before a key the order step keeps, and the fill then appended a key going back in time.
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		const SJoint* source = AllJoints[i]->AnimationSource;
		// useAnimationFrom leaves a joint without a source when it finds no namesake.
		if (!source)
			continue;
		raiseToLatestKey(source->PositionKeys, LastKeyFrame);
		raiseToLatestKey(source->ScaleKeys, LastKeyFrame);
		raiseToLatestKey(source->RotationKeys, LastKeyFrame);
	}
	// Runs once because it takes the rest positions from the vertices. After software skinning
	// these hold a posed mesh, which a second run would record as the rest pose.
	if (!SkinningPrepared)
		prepareForSkinning();
}

void CSkinnedMesh::prepareForSkinning()
{
	SkinningPrepared = true;
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		// This pass brings the ids into range before the next one binds weights to vertices.
		core::array<SWeight>& weights = AllJoints[i]->Weights;
		for (u32 k = 0; k < weights.size(); ++k)
		{
			SWeight& weight = weights[k];
			if (weight.BufferId >= MeshBuffers.size())
			{
				os::Printer::log("Skinned Mesh: Weight buffer id too large", ELL_WARNING);
				weight.BufferId = 0;
				weight.VertexId = 0;
			}
			else if (weight.VertexId >= MeshBuffers[weight.BufferId]->getVertexCount())
			{
				os::Printer::log("Skinned Mesh: Weight vertex id too large", ELL_WARNING);
				weight.BufferId = 0;
				weight.VertexId = 0;
			}
		}
	}
	// set_used gave the flags room but no defined values, so they are set before use.
	clearVertexMovedFlags();
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		core::array<SWeight>& weights = AllJoints[i]->Weights;
		for (u32 k = 0; k < weights.size(); ++k)
		{
			SWeight& weight = weights[k];
			// A weight sent to vertex 0 of buffer 0 where there is none stays bound to nothing.
			const video::S3DVertex* vertex = vertexOf(weight);
			// The table was sized in the first finalize, so the vertex is checked against it as
			// well as against the buffer.
			if (!vertex || weight.BufferId >= VertexMoved.size() || weight.VertexId >= VertexMoved[weight.BufferId].size())
			{
				weight.Moved = nullptr;
				continue;
			}
			weight.Moved = &VertexMoved[weight.BufferId][weight.VertexId];
			// skinJoint computes from these copies, so errors do not build up from one frame to
			// the next.
			weight.RestPosition = vertex->Pos;
			weight.RestNormal = vertex->Normal;
		}
	}
	// Comes last because it uses Moved to tell which weights have ids that can be indexed.
	normalizeWeights();
}

void CSkinnedMesh::normalizeWeights()
{
	// A vertex can have weights in several joints, so the sums over all joints must be complete
	// before any weight is divided. Strengths 0.5 and 1.5 on one vertex add up to 2 and become
	// 0.25 and 0.75.
	core::array<core::array<f32>> totals;
	totals.reallocate(MeshBuffers.size());
	for (u32 b = 0; b < MeshBuffers.size(); ++b)
	{
		totals.push_back(core::array<f32>());
		totals.getLast().set_used(MeshBuffers[b]->getVertexCount());
		for (u32 v = 0; v < totals.getLast().size(); ++v)
			totals.getLast()[v] = 0.0f;
	}
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		core::array<SWeight>& weights = AllJoints[i]->Weights;
		for (u32 k = 0; k < weights.size();)
		{
			// Weights without a positive strength are removed, and k stays because the next one
			// moves into the gap.
			if (weights[k].Strength <= 0.0f)
			{
				weights.erase(k);
				continue;
			}
			if (weights[k].Moved)
				totals[weights[k].BufferId][weights[k].VertexId] += weights[k].Strength;
			++k;
		}
	}
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		core::array<SWeight>& weights = AllJoints[i]->Weights;
		for (u32 k = 0; k < weights.size(); ++k)
		{
			if (!weights[k].Moved)
				continue;
			const f32 total = totals[weights[k].BufferId][weights[k].VertexId];
			if (total != 0.0f && total != 1.0f)
				weights[k].Strength /= total;
		}
	}
}

void CSkinnedMesh::clearVertexMovedFlags()
{
	// False means that the vertex has not been written in the current skinning pass. The flags are
	// overwritten in place, since the weights hold pointers to them.
	for (u32 b = 0; b < VertexMoved.size(); ++b)
		for (u32 v = 0; v < VertexMoved[b].size(); ++v)
			VertexMoved[b][v] = false;
}

video::S3DVertex* CSkinnedMesh::vertexOf(const SWeight& weight)
{
	// The buffer id is tested first, because the second test already indexes with it.
	if (weight.BufferId >= MeshBuffers.size() || weight.VertexId >= MeshBuffers[weight.BufferId]->getVertexCount())
		return nullptr;
	return MeshBuffers[weight.BufferId]->getVertex(weight.VertexId);
}

// ---- queries

IMeshBuffer* CSkinnedMesh::getMeshBuffer(u32 index) const
{
	return index < MeshBuffers.size() ? MeshBuffers[index] : nullptr;
}

IMeshBuffer* CSkinnedMesh::getMeshBuffer(const video::SMaterial& material) const
{
	// Buffers may share a material, and the one with the lowest index is returned.
	for (u32 i = 0; i < MeshBuffers.size(); ++i)
		if (MeshBuffers[i]->Material == material)
			return MeshBuffers[i];
	return nullptr;
}

void CSkinnedMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
	for (u32 i = 0; i < MeshBuffers.size(); ++i)
		MeshBuffers[i]->Material.setFlag(flag, value);
}

// Fractions of a frame are cut off: a latest key at 29.7 gives 29.
u32 CSkinnedMesh::getFrameCount() const { return static_cast<u32>(std::floor(LastKeyFrame)); }

const c8* CSkinnedMesh::getJointName(u32 number) const
{
	// The text belongs to the joint and is valid as long as the joint and its name are.
	return number < AllJoints.size() ? AllJoints[number]->Name.c_str() : nullptr;
}

s32 CSkinnedMesh::getJointNumber(const c8* name) const
{
	if (!name)
		return -1;
	// Names need not be unique, and the joint created first wins. Null and unknown names give -1.
	for (u32 i = 0; i < AllJoints.size(); ++i)
		if (AllJoints[i]->Name == name)
			return static_cast<s32>(i);
	return -1;
}
} // namespace scene
} // namespace zaz
