// zaz::scene::ISkinnedMesh: the animated mesh of joints, key frames and skin weights that skeletal loaders build.
#ifndef ZAZ_I_SKINNED_MESH_H
#define ZAZ_I_SKINNED_MESH_H

#include "IAnimatedMesh.h"
#include "quaternion.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
class IBoneSceneNode;
class ISceneManager;
class ISceneNode;
struct SSkinMeshBuffer;

//! How a joint's pose is found between two keys.
enum E_INTERPOLATION_MODE
{
	//! The value of the first key at or after the frame.
	EIM_CONSTANT = 0,
	//! Interpolated between the keys around the frame.
	EIM_LINEAR,
	EIM_COUNT
};

//! A loader builds the mesh through the create operations, fills what they return and calls finalize
//! once; after that the mesh is posed (animateMesh), skinned (skinMesh) and exchanges joint transforms
//! with bone scene nodes. Frames count on the axis of the keys' Frame values.
class ISkinnedMesh : public IAnimatedMesh
{
public:
	struct SPositionKey
	{
		f32 Frame = 0.0f;
		core::vector3df Position;
	};

	struct SScaleKey
	{
		f32 Frame = 0.0f;
		core::vector3df Scale;
	};

	struct SRotationKey
	{
		f32 Frame = 0.0f;
		core::quaternion Rotation;
	};

	//! One joint's influence on one vertex.
	struct SWeight
	{
		//! Index of the buffer in the mesh's buffer list.
		u16 BufferId = 0;
		//! Index of the vertex in that buffer.
		u32 VertexId = 0;
		f32 Strength = 0.0f;
		//! The vertex's flag in the mesh's flag table: whether this skinning pass has written the vertex yet.
		//! Set when the mesh is prepared for skinning; null for a weight that names no vertex.
		bool* Moved = nullptr;
		//! The vertex as it was when the mesh was prepared for skinning; skinning starts from these.
		core::vector3df RestPosition;
		core::vector3df RestNormal;
	};

	//! One joint. Loaders fill Name to Weights and may give GlobalInverseMatrix; the mesh keeps the rest.
	struct SJoint
	{
		core::stringc Name;
		//! Rest transform relative to the parent joint.
		core::matrix4 LocalMatrix;
		//! Not owned: every joint belongs to the mesh. A joint has at most one parent.
		core::array<SJoint*> Children;
		//! Buffers that follow this joint rigidly through their Transformation.
		core::array<u32> AttachedBuffers;
		//! Kept sorted by strictly rising Frame by finalize.
		core::array<SPositionKey> PositionKeys;
		core::array<SScaleKey> ScaleKeys;
		core::array<SRotationKey> RotationKeys;
		core::array<SWeight> Weights;

		//! Rest transform in mesh space.
		core::matrix4 GlobalMatrix;
		core::matrix4 GlobalAnimatedMatrix;
		core::matrix4 LocalAnimatedMatrix;
		//! The pose last computed from the keys.
		core::vector3df AnimatedPosition;
		core::vector3df AnimatedScale;
		core::quaternion AnimatedRotation;

		//! Inverse of the rest GlobalMatrix. The identity means none was given and finalize computes it.
		core::matrix4 GlobalInverseMatrix;
		//! The joint whose keys animate this one: itself after finalize, a namesake in another mesh after
		//! useAnimationFrom, null when none was found.
		SJoint* AnimationSource = nullptr;
		//! The animated local matrix counts as the global one, ignoring the parent (set from bone nodes).
		bool GlobalSkinningSpace = false;

		//! The key found by the last search in each list, where the next search starts; -1 for none.
		s32 positionHint = -1;
		s32 scaleHint = -1;
		s32 rotationHint = -1;
	};

	// ---- joints

	virtual u32 getJointCount() const = 0;
	//! The name of joint number; null when number is not below the count.
	virtual const c8* getJointName(u32 number) const = 0;
	//! Index of the first joint (creation order) of exactly that name; -1 for none or a null name.
	virtual s32 getJointNumber(const c8* name) const = 0;

	// ---- animation and skinning

	//! Animates each joint with the keys of the namesake joint of mesh; true when every joint found one.
	virtual bool useAnimationFrom(const ISkinnedMesh* mesh) = 0;
	//! Whether skinning also moves normals.
	virtual void updateNormalsWhenAnimating(bool on) = 0;
	virtual void setInterpolationMode(E_INTERPOLATION_MODE mode) = 0;
	//! Poses the joints at frame, blended with their previous pose by blend (1 replaces it).
	virtual void animateMesh(f32 frame, f32 blend) = 0;
	//! Builds the global animated matrices and, unless hardware skinning is on, deforms the buffers.
	virtual void skinMesh() = 0;
	//! Turns every buffer into tangent vertices with tangent frames from positions and coordinates.
	virtual void convertMeshToTangents() = 0;
	//! On: the buffers keep the rest pose for a renderer that skins on its own.
	virtual void setHardwareSkinning(bool on) = 0;

	// ---- building, for loaders

	virtual core::array<SSkinMeshBuffer*>& getMeshBuffers() = 0;
	virtual core::array<SJoint*>& getAllJoints() = 0;
	virtual const core::array<SJoint*>& getAllJoints() const = 0;
	//! Called once when the buffers, joints, keys and weights are in place.
	virtual void finalize() = 0;
	//! A new empty buffer appended to the mesh, which keeps it.
	virtual SSkinMeshBuffer* createBuffer() = 0;
	//! A new joint, appended to the parent's children when parent is not null.
	virtual SJoint* createJoint(SJoint* parent = nullptr) = 0;
	//! New default elements of a joint's lists; null for a null joint. A pointer stays valid only until
	//! the next element is added to the same list.
	virtual SWeight* createWeight(SJoint* joint) = 0;
	virtual SPositionKey* createPositionKey(SJoint* joint) = 0;
	virtual SScaleKey* createScaleKey(SJoint* joint) = 0;
	virtual SRotationKey* createRotationKey(SJoint* joint) = 0;
	//! True when the mesh has neither keys nor weights.
	virtual bool isStatic() = 0;
};
} // namespace scene
} // namespace zaz

#endif
