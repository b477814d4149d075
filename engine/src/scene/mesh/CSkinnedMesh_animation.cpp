// zaz::scene::CSkinnedMesh: posing from keys, animated matrices, software skinning and the bone node exchange.
#include "CSkinnedMesh.h"

#include "CBoneSceneNode.h"

namespace zaz
{
namespace scene
{
namespace
{
//! The key that a search for frame finds (updating hint), or -1 when every key lies before frame.
//! The hinted key and the next one are tried first, so a frame that moves forward by less than one key
//! interval costs constant time.
template <class Key>
s32 findKey(const core::array<Key>& keys, f32 frame, s32& hint)
{
	// The list must not be empty, as keys[0] is read below. valueAtFrame makes sure of that.
	const s32 count = static_cast<s32>(keys.size());
	if (hint >= 0 && hint < count)
	{
		// A key covers the frames after its predecessor up to and including its own. With keys at
		// 0, 10 and 20, hint 1 and frame 12, this test fails and the next one moves the hint to 2.
		if (hint > 0 && keys[hint].Frame >= frame && frame > keys[hint - 1].Frame)
			return hint;
		if (hint + 1 < count && keys[hint + 1].Frame >= frame && frame > keys[hint].Frame)
			return ++hint;
	}
	// Key 0 has no predecessor, so the tests above cannot return it as the hinted key.
	if (frame <= keys[0].Frame)
		return hint = 0;
	for (s32 i = 1; i < count; ++i)
		if (keys[i].Frame >= frame)
			return hint = i;
	// The hint keeps its old value when nothing is found.
	return -1;
}

core::vector3df between(const core::vector3df& a, const core::vector3df& b, f32 t) { return a + (b - a) * t; }
core::quaternion between(const core::quaternion& a, const core::quaternion& b, f32 t)
{
	core::quaternion result;
	result.slerp(a, b, t);
	return result;
}

//! Sets value from the keys at frame: the found key's value, or with linear interpolation the blend
//! from it towards the key before. Leaves value alone when no key lies at or after frame.
template <class Key, class Value, class Read>
void valueAtFrame(const core::array<Key>& keys, f32 frame, s32& hint, E_INTERPOLATION_MODE mode, Value& value, Read read)
{
	if (keys.empty())
		return;
	const s32 k = findKey(keys, frame, hint);
	if (k < 0)
		return;
	// There is nothing to blend with before the first key. In constant mode the value comes from
	// the key at or after the frame: with keys at 10 and 20, frame 12 takes the one at 20.
	if (k == 0 || mode == EIM_CONSTANT)
	{
		value = read(keys[k]);
		return;
	}
	if (mode != EIM_LINEAR)
		return;
	const Key& a = keys[k];
	const Key& b = keys[k - 1];
	// Both differences are zero or negative, and their signs cancel in the quotient. For a at 20,
	// b at 10 and frame 12 they are -8 and -2, which gives 0.8, so the result lies four fifths of
	// the way from a to b. Their sum is the distance between the keys, which is not zero because
	// cleanKeys leaves frames strictly rising.
	const f32 fd1 = frame - a.Frame;
	const f32 fd2 = b.Frame - frame;
	value = between(read(a), read(b), fd1 / (fd1 + fd2));
}

void setRotationAndTranslation(core::matrix4& m, const core::quaternion& rotation, const core::vector3df& translation)
{
	// Elements 12 to 14 hold the translation and are set after the rotation has been written.
	rotation.getMatrix(m);
	m[12] = translation.X;
	m[13] = translation.Y;
	m[14] = translation.Z;
	// The elements were written directly, so the identity mark is taken back. Otherwise matrix
	// operations could skip this matrix as an identity.
	m.setDefinitelyIdentityMatrix(false);
}
} // namespace

void CSkinnedMesh::getFrameData(f32 frame, SJoint* joint, core::vector3df& position, s32& positionHint,
                                core::vector3df& scale, s32& scaleHint, core::quaternion& rotation,
                                s32& rotationHint) const
{
	// The output values are also inputs: a channel without a usable key keeps what the caller put
	// in. The hints are kept per joint, not per source, so meshes sharing one animation can be at
	// different frames.
	const SJoint* source = joint->AnimationSource;
	if (!source)
		return;
	valueAtFrame(source->PositionKeys, frame, positionHint, InterpolationMode, position,
	             [](const SPositionKey& key) { return key.Position; });
	valueAtFrame(source->ScaleKeys, frame, scaleHint, InterpolationMode, scale,
	             [](const SScaleKey& key) { return key.Scale; });
	valueAtFrame(source->RotationKeys, frame, rotationHint, InterpolationMode, rotation,
	             [](const SRotationKey& key) { return key.Rotation; });
}

void CSkinnedMesh::animateMesh(f32 frame, f32 blend)
{
	// Repeating a frame costs nothing. finalize and transferJointsToMesh set LastAnimatedFrame
	// back to -1 to get past this test.
	if (!HasAnimation || frame == LastAnimatedFrame)
		return;
	LastAnimatedFrame = frame;
	if (blend <= 0.0f)
		return;
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		SJoint* joint = AllJoints[i];
		// Starting from the current pose means that a channel without keys blends with itself and
		// stays put.
		core::vector3df position = joint->AnimatedPosition;
		core::vector3df scale = joint->AnimatedScale;
		core::quaternion rotation = joint->AnimatedRotation;
		getFrameData(frame, joint, position, joint->positionHint, scale, joint->scaleHint, rotation,
		             joint->rotationHint);
		if (blend == 1.0f)
		{
			joint->AnimatedPosition = position;
			joint->AnimatedScale = scale;
			joint->AnimatedRotation = rotation;
		}
		else
		{
			// The pose moves from its present state by the fraction blend: from 0 towards 8 with
			// 0.25 gives 2.
			joint->AnimatedPosition = between(joint->AnimatedPosition, position, blend);
			joint->AnimatedScale = between(joint->AnimatedScale, scale, blend);
			joint->AnimatedRotation = between(joint->AnimatedRotation, rotation, blend);
		}
	}
	buildAll_LocalAnimatedMatrices();
}

void CSkinnedMesh::buildAll_LocalAnimatedMatrices()
{
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		SJoint* joint = AllJoints[i];
		if (!joint->AnimationSource || !hasKeys(joint->AnimationSource))
		{
			// Without keys there is no animated pose to build from, so the joint keeps its rest
			// transformation relative to its parent.
			joint->LocalAnimatedMatrix = joint->LocalMatrix;
			continue;
		}
		core::matrix4& m = joint->LocalAnimatedMatrix;
		setRotationAndTranslation(m, joint->AnimatedRotation, joint->AnimatedPosition);
		// The matrix now comes from keys and is relative to the parent, even if a bone node had
		// made it global before.
		joint->GlobalSkinningSpace = false;
		// Only the joint's own scale keys scale it, not those of a borrowed animation.
		if (!joint->ScaleKeys.empty())
		{
			const core::vector3df& s = joint->AnimatedScale;
			for (u32 c = 0; c < 3; ++c)
			{
				// Scales the matrix along the joint's own axes: elements 0 to 2 by X, 4 to 6 by Y
				// and 8 to 10 by Z. The translation stays as it is.
				m[c] *= s.X;
				m[4 + c] *= s.Y;
				m[8 + c] *= s.Z;
			}
		}
	}
}

void CSkinnedMesh::buildAll_GlobalAnimatedMatrices()
{
	for (u32 i = 0; i < JointOrder.size(); ++i)
	{
		// The parent has been dealt with earlier in JointOrder, so its global matrix belongs to
		// the current pose.
		SJoint* joint = JointOrder[i].Joint;
		const SJoint* parent = JointOrder[i].Parent;
		// In global skinning space the local matrix is already the global one, and applying the
		// parent would move the joint twice.
		if (!parent || joint->GlobalSkinningSpace)
			joint->GlobalAnimatedMatrix = joint->LocalAnimatedMatrix;
		else
			joint->GlobalAnimatedMatrix = parent->GlobalAnimatedMatrix * joint->LocalAnimatedMatrix;
	}
}

void CSkinnedMesh::skinMesh()
{
	if (!HasAnimation)
		return;
	// Needed for hardware skinning too, which only leaves out the writing of vertices below.
	buildAll_GlobalAnimatedMatrices();
	if (HardwareSkinning)
		return;
	setAttachedBufferTransformations(true);
	// Must come before the joints are skinned. A flag left over from the last pass would make
	// skinJoint add to the old position instead of replacing it.
	clearVertexMovedFlags();
	for (u32 i = 0; i < JointOrder.size(); ++i)
		skinJoint(JointOrder[i].Joint);
	// Marks the vertices as changed, as they were written directly in memory.
	for (u32 i = 0; i < MeshBuffers.size(); ++i)
		MeshBuffers[i]->setDirty(EBT_VERTEX);
}

void CSkinnedMesh::skinJoint(SJoint* joint)
{
	if (joint->Weights.empty())
		return;
	// Rest vertices go into the joint's space by the inverse bind matrix, then out by its animated pose.
	const core::matrix4 pull = joint->GlobalAnimatedMatrix * joint->GlobalInverseMatrix;
	for (u32 i = 0; i < joint->Weights.size(); ++i)
	{
		SWeight& weight = joint->Weights[i];
		// Weights below one per cent are skipped, not redistributed.
		if (weight.Strength < 0.01f || !weight.Moved)
			continue;
		video::S3DVertex* vertex = vertexOf(weight);
		if (!vertex)
			continue;
		core::vector3df position;
		pull.transformVect(position, weight.RestPosition);
		core::vector3df normal = weight.RestNormal;
		// A normal is a direction, so it is only rotated and takes no translation.
		if (UpdateNormals)
			pull.rotateVect(normal);
		// The first weight to reach a vertex replaces last frame's result and the others add to
		// it. With strengths 0.25 and 0.75 and transformed X values 4 and 8, the vertex gets 1 and
		// then 7. The joints share the flags, so this works across joints too.
		if (!*weight.Moved)
		{
			*weight.Moved = true;
			vertex->Pos = position * weight.Strength;
			if (UpdateNormals)
				vertex->Normal = normal * weight.Strength;
		}
		else
		{
			vertex->Pos += position * weight.Strength;
			if (UpdateNormals)
				vertex->Normal += normal * weight.Strength;
		}
	}
}

// The mesh is posed in place and returns itself, so a later call with another frame changes what
// earlier callers hold. Frame -1 leaves the current pose alone.
IMesh* CSkinnedMesh::getMesh(s32 frame, s32, s32, s32)
{
	if (frame == -1)
		return this;
	animateMesh(static_cast<f32>(frame), 1.0f);
	// animateMesh returns early for a repeated frame, so the matrices are rebuilt here from the
	// stored pose.
	buildAll_LocalAnimatedMatrices();
	buildAll_GlobalAnimatedMatrices();
	skinMesh();
	return this;
}

void CSkinnedMesh::setHardwareSkinning(bool on)
{
	if (on == HardwareSkinning)
		return;
	// Before the weights are bound to their vertices (finalize) their indices are unchecked: nothing to restore.
	if (on && SkinningPrepared)
		for (u32 i = 0; i < AllJoints.size(); ++i)
			for (u32 k = 0; k < AllJoints[i]->Weights.size(); ++k)
			{
				const SWeight& weight = AllJoints[i]->Weights[k];
				if (video::S3DVertex* vertex = weight.Moved ? vertexOf(weight) : nullptr)
				{
					vertex->Pos = weight.RestPosition;
					vertex->Normal = weight.RestNormal;
				}
			}
	HardwareSkinning = on;
}

bool CSkinnedMesh::useAnimationFrom(const ISkinnedMesh* mesh)
{
	// True only if all joints found a source. With a null mesh the sources are all cleared.
	bool everyJointFound = true;
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		SJoint* joint = AllJoints[i];
		joint->AnimationSource = nullptr;
		if (mesh && joint->Name.size() != 0)
		{
			// The last namesake in the other mesh's order wins.
			const core::array<SJoint*>& others = mesh->getAllJoints();
			// The pointer leads into the other mesh, which must live as long as its animation is
			// used here.
			for (u32 k = 0; k < others.size(); ++k)
				if (others[k]->Name == joint->Name)
					joint->AnimationSource = others[k];
		}
		if (!joint->AnimationSource)
			everyJointFound = false;
	}
	// The latest key frame and the animated state depend on the sources just chosen.
	checkForAnimation();
	return everyJointFound;
}

// ---- bone scene nodes

void CSkinnedMesh::createJoints(core::array<IBoneSceneNode*>& jointChildSceneNodes, ISceneNode* meshNode,
                                ISceneManager* manager)
{
	// All nodes are made before any is attached, because a parent can come later in AllJoints than
	// its child. The array must be empty on entry, since the second loop takes position i as joint
	// i.
	for (u32 i = 0; i < AllJoints.size(); ++i)
		jointChildSceneNodes.push_back(new CBoneSceneNode(nullptr, manager, 0, i, AllJoints[i]->Name.c_str()));
	for (u32 i = 0; i < AllJoints.size(); ++i)
	{
		ISceneNode* parent = meshNode;
		// A joint that is nobody's child goes under the mesh node.
		for (u32 j = 0; j < AllJoints.size(); ++j)
			if (j != i && AllJoints[j]->Children.linear_search(AllJoints[i]) >= 0)
			{
				parent = jointChildSceneNodes[j];
				break;
			}
		parent->addChild(jointChildSceneNodes[i]);
		// Gives up the reference from new once the parent has the node. The array holds plain
		// pointers without a reference of their own.
		jointChildSceneNodes[i]->drop();
	}
}

void CSkinnedMesh::transferJointsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
	// Nodes and joints are paired by index, and the shorter of the two lists sets the limit. Null
	// nodes leave their joint unchanged.
	for (u32 i = 0; i < AllJoints.size() && i < jointChildSceneNodes.size(); ++i)
	{
		const IBoneSceneNode* node = jointChildSceneNodes[i];
		if (!node)
			continue;
		SJoint* joint = AllJoints[i];
		setRotationAndTranslation(joint->LocalAnimatedMatrix, node->getRotation(), node->getPosition());
		joint->positionHint = node->positionHint;
		joint->scaleHint = node->scaleHint;
		joint->rotationHint = node->rotationHint;
		joint->GlobalSkinningSpace = node->getSkinningSpace() == EBSS_GLOBAL;
	}
	// The matrices no longer match the frame posed last, so animateMesh must not skip it.
	LastAnimatedFrame = -1.0f;
}

void CSkinnedMesh::transferOnlyJointsHintsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
	for (u32 i = 0; i < AllJoints.size() && i < jointChildSceneNodes.size(); ++i)
	{
		const IBoneSceneNode* node = jointChildSceneNodes[i];
		if (!node)
			continue;
		// Carries over only where the key search last stopped. The matrices and LastAnimatedFrame
		// stay as they are.
		AllJoints[i]->positionHint = node->positionHint;
		AllJoints[i]->scaleHint = node->scaleHint;
		AllJoints[i]->rotationHint = node->rotationHint;
	}
}

void CSkinnedMesh::recoverJointsFromMesh(core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
	for (u32 i = 0; i < AllJoints.size() && i < jointChildSceneNodes.size(); ++i)
	{
		IBoneSceneNode* node = jointChildSceneNodes[i];
		if (!node)
			continue;
		const SJoint* joint = AllJoints[i];
		const core::matrix4& m = joint->LocalAnimatedMatrix;
		// The reverse of transferJointsToMesh: the position is read from elements 12 to 14 and the
		// rotation is derived from the same matrix.
		node->setPosition(core::vector3df(m[12], m[13], m[14]));
		core::quaternion rotation(m);
		node->setRotation(rotation.normalize());
		node->positionHint = joint->positionHint;
		node->scaleHint = joint->scaleHint;
		node->rotationHint = joint->rotationHint;
	}
}
} // namespace scene
} // namespace zaz
