// zaz::scene::CSkinnedMesh: buffers, a joint hierarchy with key-frame animation, and software skinning.
#ifndef ZAZ_C_SKINNED_MESH_H
#define ZAZ_C_SKINNED_MESH_H

#include "ISkinnedMesh.h"
#include "SSkinMeshBuffer.h"

namespace zaz
{
namespace scene
{
class CMeshFrameTurn;

class CSkinnedMesh : public ISkinnedMesh
{
public:
	CSkinnedMesh() = default;
	//! Deletes every joint and drops every buffer.
	~CSkinnedMesh() override;

	// ---- IMesh

	u32 getMeshBufferCount() const override { return MeshBuffers.size(); }
	IMeshBuffer* getMeshBuffer(u32 index) const override;
	//! The first buffer whose material equals material, or null.
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) override;

	// ---- IAnimatedMesh

	//! The whole frames up to the last key.
	u32 getFrameCount() const override;
	//! The mesh posed and skinned at frame; -1 gives it untouched. The other arguments are not used.
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_SKINNED; }

	// ---- ISkinnedMesh

	u32 getJointCount() const override { return AllJoints.size(); }
	const c8* getJointName(u32 number) const override;
	s32 getJointNumber(const c8* name) const override;
	bool useAnimationFrom(const ISkinnedMesh* mesh) override;
	void updateNormalsWhenAnimating(bool on) override { UpdateNormals = on; }
	void setInterpolationMode(E_INTERPOLATION_MODE mode) override { InterpolationMode = mode; }
	void animateMesh(f32 frame, f32 blend) override;
	void skinMesh() override;
	void convertMeshToTangents() override;
	void setHardwareSkinning(bool on) override;
	core::array<SSkinMeshBuffer*>& getMeshBuffers() override { return MeshBuffers; }
	core::array<SJoint*>& getAllJoints() override { return AllJoints; }
	const core::array<SJoint*>& getAllJoints() const override { return AllJoints; }
	void finalize() override;
	SSkinMeshBuffer* createBuffer() override;
	SJoint* createJoint(SJoint* parent = nullptr) override;
	SWeight* createWeight(SJoint* joint) override;
	SPositionKey* createPositionKey(SJoint* joint) override;
	SScaleKey* createScaleKey(SJoint* joint) override;
	SRotationKey* createRotationKey(SJoint* joint) override;
	bool isStatic() override { return !HasAnimation; }

	// ---- bone scene nodes (node i belongs to joint i)

	//! Joints' animated local transforms and key hints into the nodes.
	void recoverJointsFromMesh(core::array<IBoneSceneNode*>& jointChildSceneNodes);
	//! Nodes' transforms, hints and skinning spaces into the joints.
	void transferJointsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes);
	//! Only the nodes' key hints into the joints.
	void transferOnlyJointsHintsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes);
	//! One new bone node per joint into the empty list jointChildSceneNodes, parented like the joints,
	//! root joints' nodes under meshNode (an animated mesh scene node), which the scene graph then owns.
	void createJoints(core::array<IBoneSceneNode*>& jointChildSceneNodes, ISceneNode* meshNode,
	                  ISceneManager* manager);

	//! The tangent frame of corner vt1 of the triangle (vt1, vt2, vt3) with those texture coordinates.
	void calculateTangents(core::vector3df& normal, core::vector3df& tangent, core::vector3df& binormal,
	                       const core::vector3df& vt1, const core::vector3df& vt2, const core::vector3df& vt3,
	                       const core::vector2df& tc1, const core::vector2df& tc2, const core::vector2df& tc3) const;

	//! The frame of the last animateMesh that did work; -1 forces the next one.
	f32 getLastAnimatedFrame() const { return LastAnimatedFrame; }
	bool isHardwareSkinning() const { return HardwareSkinning; }

private:
	friend class CMeshFrameTurn;

	//! A joint with its parent, in the order the hierarchy is walked: parents before children.
	struct SJointVisit
	{
		SJoint* Joint;
		SJoint* Parent;
	};

	static bool hasKeys(const SJoint* joint);

	// finalize's steps
	void findRootJoints();
	void orderJointsParentsFirst();
	void cleanKeys(SJoint* joint);
	void calculateGlobalMatrices();
	void setAttachedBufferTransformations(bool animated);
	void calculateBoundingBox();
	void checkForAnimation();
	void prepareForSkinning();
	void normalizeWeights();

	// animation and skinning
	void getFrameData(f32 frame, SJoint* joint, core::vector3df& position, s32& positionHint,
	                  core::vector3df& scale, s32& scaleHint, core::quaternion& rotation, s32& rotationHint) const;
	void buildAll_LocalAnimatedMatrices();
	void buildAll_GlobalAnimatedMatrices();
	void skinJoint(SJoint* joint);
	void clearVertexMovedFlags();
	//! The weight's vertex, or null when the weight names none.
	video::S3DVertex* vertexOf(const SWeight& weight);

	core::array<SSkinMeshBuffer*> MeshBuffers;
	core::array<SJoint*> AllJoints;
	core::array<SJoint*> RootJoints;
	//! Every joint reachable once, parents first (depth first from each root, children in order).
	core::array<SJointVisit> JointOrder;
	bool HasAnimation = false;
	bool SkinningPrepared = false;
	bool Finalized = false;
	f32 LastKeyFrame = 0.0f;
	f32 LastAnimatedFrame = 0.0f;
	bool UpdateNormals = false;
	bool HardwareSkinning = false;
	E_INTERPOLATION_MODE InterpolationMode = EIM_LINEAR;
	core::aabbox3df BoundingBox;
	//! One flag per vertex per buffer: whether the current skinning pass has written the vertex.
	core::array<core::array<bool>> VertexMoved;
};
} // namespace scene
} // namespace zaz

#endif
