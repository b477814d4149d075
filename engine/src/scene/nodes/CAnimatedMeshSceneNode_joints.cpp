// The animated mesh node's bone nodes, joint transitions and MD3 tag composition.
#include "CAnimatedMeshSceneNode.h"

#include "CSkinnedMesh.h"
#include "IAnimatedMeshMD3.h"
#include "IBoneSceneNode.h"
#include "osPrinter.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
CSkinnedMesh* skinnedOf(IAnimatedMesh* mesh)
{
	return mesh && mesh->getMeshType() == EAMT_SKINNED ? dynamic_cast<CSkinnedMesh*>(mesh) : nullptr;
}

//! The rotation of a node transformation (as scene nodes build them from position, rotation and scale,
//! each row scaled).
core::quaternion rotationOfNodeMatrix(const core::matrix4& m)
{
	// Intended: wrong result: the scale is divided out, and bones start their transitions from the matrix's own rotation: Euler angles of a node matrix give the opposite turn, and a scaled matrix a skewed one, for bones and missing tags alike.
	core::matrix4 unit(m);
	for (u32 row = 0; row < 3; ++row)
	{
		const f32 length = std::sqrt(m[4 * row] * m[4 * row] + m[4 * row + 1] * m[4 * row + 1] +
		                             m[4 * row + 2] * m[4 * row + 2]);
		if (length != 0.0f)
			for (u32 col = 0; col < 3; ++col)
				unit[4 * row + col] = m[4 * row + col] / length;
	}
	return core::quaternion(unit);
}

//! The placement of a node transformation as a tag: its translation and its rotation.
void placeTag(SMD3QuaterionTag& tag, const core::matrix4& m)
{
	tag.position = m.getTranslation();
	tag.rotation = rotationOfNodeMatrix(m);
}
} // namespace

// ---- bone nodes

void CAnimatedMeshSceneNode::checkJoints()
{
	CSkinnedMesh* skinned = skinnedOf(Mesh);
	if (!skinned || JointsUsed)
		return;
	skinned->createJoints(JointChildSceneNodes, this, SceneManager);
	// The list keeps a reference of its own, so that a bone node moved elsewhere in the graph never
	// leaves a dangling entry.
	for (u32 i = 0; i < JointChildSceneNodes.size(); ++i)
		JointChildSceneNodes[i]->grab();
	skinned->recoverJointsFromMesh(JointChildSceneNodes);
	JointMode = EJUOR_READ;
	JointsUsed = true;
}

void CAnimatedMeshSceneNode::releaseJoints()
{
	for (u32 i = 0; i < JointChildSceneNodes.size(); ++i)
		if (JointChildSceneNodes[i])
			JointChildSceneNodes[i]->drop();
	JointChildSceneNodes.clear();
}

u32 CAnimatedMeshSceneNode::getJointCount() const
{
	const CSkinnedMesh* skinned = skinnedOf(Mesh);
	return skinned ? skinned->getJointCount() : 0;
}

IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(u32 jointID)
{
	if (jointID < JointChildSceneNodes.size())
		return JointChildSceneNodes[jointID];
	os::Printer::log("Joint not loaded into node", ELL_WARNING);
	return nullptr;
}

IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(const c8* jointName)
{
	CSkinnedMesh* skinned = skinnedOf(Mesh);
	if (!skinned)
		return nullptr;
	checkJoints();
	const s32 number = skinned->getJointNumber(jointName);
	if (number == -1)
	{
		os::Printer::log("Joint with specified name not found in skinned mesh.", jointName, ELL_WARNING);
		return nullptr;
	}
	if (number >= s32(JointChildSceneNodes.size()))
	{
		os::Printer::log("Joint was found in mesh, but is not loaded into node", jointName, ELL_WARNING);
		return nullptr;
	}
	return getJointNode(u32(number));
}

void CAnimatedMeshSceneNode::setJointMode(E_JOINT_UPDATE_ON_RENDER mode)
{
	checkJoints();
	JointMode = mode;
}

void CAnimatedMeshSceneNode::updateBoneSubtrees()
{
	for (u32 i = 0; i < JointChildSceneNodes.size(); ++i)
		if (JointChildSceneNodes[i] && JointChildSceneNodes[i]->getParent() == this)
			JointChildSceneNodes[i]->updateAbsolutePositionOfAllChildren();
}

// ---- transitions

void CAnimatedMeshSceneNode::setTransitionTime(f32 seconds)
{
	// Intended: wrong result: only a positive time starts blending; a negative one wrapped to an endless transition.
	if (!(seconds > 0.0f))
		return;
	checkJoints();
	setJointMode(EJUOR_CONTROL);
	TransitionTime = u32(std::floor(seconds * 1000.0f));
}

void CAnimatedMeshSceneNode::beginTransition()
{
	if (!JointsUsed)
		return;
	if (TransitionTime == 0)
	{
		TransitionBlend = 0.0f;
		return;
	}
	while (PretransitingSave.size() < JointChildSceneNodes.size())
		PretransitingSave.push_back(core::matrix4());
	for (u32 i = 0; i < JointChildSceneNodes.size(); ++i)
		if (JointChildSceneNodes[i])
			PretransitingSave[i] = JointChildSceneNodes[i]->getRelativeTransformation();
	TransitionRate = 1.0f / f32(TransitionTime);
	TransitionBlend = 0.0f;
}

void CAnimatedMeshSceneNode::animateJoints(bool calculateAbsolutePositions)
{
	checkJoints();
	CSkinnedMesh* skinned = skinnedOf(Mesh);
	if (!skinned || !JointsUsed)
		return;
	skinned->transferOnlyJointsHintsToMesh(JointChildSceneNodes);
	skinned->animateMesh(getFrameNr(), 1.0f);
	skinned->recoverJointsFromMesh(JointChildSceneNodes);
	if (TransitionRate != 0.0f)
	{
		while (PretransitingSave.size() < JointChildSceneNodes.size())
			PretransitingSave.push_back(core::matrix4());
		for (u32 i = 0; i < JointChildSceneNodes.size(); ++i)
		{
			IBoneSceneNode* bone = JointChildSceneNodes[i];
			if (!bone)
				continue;
			const core::vector3df from = PretransitingSave[i].getTranslation();
			bone->setPosition(from + (bone->getPosition() - from) * TransitionBlend);
			core::quaternion blended;
			blended.slerp(rotationOfNodeMatrix(PretransitingSave[i]), bone->getRotation(), TransitionBlend);
			bone->setRotation(blended);
		}
	}
	if (calculateAbsolutePositions)
		updateBoneSubtrees();
}

// ---- MD3 tags

void CAnimatedMeshSceneNode::updateAbsolutePosition(bool updateChildren)
{
	// Intended: wrong result: the children are updated after the tags, so that MD3 nodes hung on this one read this frame's tags rather than the last frame's.
	IAnimatedMeshSceneNode::updateAbsolutePosition(false);
	if (Mesh && Mesh->getMeshType() == EAMT_MD3)
		composeMD3Tags();
	if (updateChildren)
		for (ISceneNode* child : getChildren())
			child->updateAbsolutePosition(true);
}

void CAnimatedMeshSceneNode::composeMD3Tags()
{
	IAnimatedMeshMD3* md3 = dynamic_cast<IAnimatedMeshMD3*>(Mesh);
	SMD3QuaterionTagList* tags = md3 ? md3->getTagList(s32(getFrameNr()), 255, getStartFrame(), getEndFrame())
	                                 : nullptr;
	if (!tags)
		return;
	SMD3QuaterionTag parentTag;
	if (Parent && Parent->getType() == ESNT_ANIMATED_MESH)
		parentTag = *static_cast<IAnimatedMeshSceneNode*>(Parent)->getMD3TagTransformation(MD3Special.Tagname);
	const core::vector3df relativePosition = getRelativeTransformation().getTranslation();
	std::deque<SMD3QuaterionTag>& absolute = MD3Special.AbsoluteTagList;
	while (absolute.size() < tags->size())
		absolute.push_back(SMD3QuaterionTag());
	for (u32 i = 0; i < tags->size(); ++i)
	{
		const SMD3QuaterionTag& own = (*tags)[i];
		// The mesh's names go with the tags: they are how attached nodes find them.
		absolute[i].Name = own.Name;
		absolute[i].position = own.position + parentTag.position + relativePosition;
		absolute[i].rotation = parentTag.rotation * own.rotation * Rotation;
	}
	// Tags asked for by a name the mesh does not have stand at the node itself.
	for (std::size_t i = tags->size(); i < absolute.size(); ++i)
		placeTag(absolute[i], AbsoluteTransformation);
}

SMD3QuaterionTag* CAnimatedMeshSceneNode::getMD3TagTransformation(const core::stringc& tagname)
{
	for (SMD3QuaterionTag& tag : MD3Special.AbsoluteTagList)
		if (tag.Name == tagname)
			return &tag;
	SMD3QuaterionTag tag(tagname);
	placeTag(tag, AbsoluteTransformation);
	MD3Special.AbsoluteTagList.push_back(tag);
	return &MD3Special.AbsoluteTagList.back();
}
} // namespace scene
} // namespace zaz
