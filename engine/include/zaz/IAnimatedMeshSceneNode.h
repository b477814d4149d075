// zaz::scene::IAnimatedMeshSceneNode: a node playing an animated mesh, with its joints, tags and shadow.
#ifndef ZAZ_I_ANIMATED_MESH_SCENE_NODE_H
#define ZAZ_I_ANIMATED_MESH_SCENE_NODE_H

#include "IAnimatedMeshMD2.h"
#include "IAnimationEndCallBack.h"
#include "ISceneNode.h"
#include "SMD3QuaterionTag.h"

namespace zaz
{
namespace scene
{
class IAnimatedMesh;
class IBoneSceneNode;
class IMesh;
class IShadowVolumeSceneNode;

//! What the node's render does with the bone nodes of a skinned mesh.
enum E_JOINT_UPDATE_ON_RENDER
{
	//! The mesh animates itself; the bone nodes are left alone.
	EJUOR_NONE = 0,
	//! The mesh animates itself, then the bone nodes receive the pose (to hang nodes on joints).
	EJUOR_READ,
	//! The bone nodes pose the mesh; render does not animate it.
	EJUOR_CONTROL
};

class IAnimatedMeshSceneNode : public ISceneNode
{
public:
	using ISceneNode::ISceneNode;

	// ---- frames and speed

	//! Jumps to frame, kept inside the frame range; the animation goes on from there.
	virtual void setCurrentFrame(f32 frame) = 0;
	//! Plays frames begin to end (swapped when reversed, clamped to the mesh); always true.
	virtual bool setFrameLoop(s32 begin, s32 end) = 0;
	//! Frames per second; negative plays backwards.
	virtual void setAnimationSpeed(f32 framesPerSecond) = 0;
	//! A stencil shadow child casting shadowMesh (the node's own mesh when null); null when the driver has no
	//! stencil buffer or the node already has one.
	virtual IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = nullptr, s32 id = -1,
	                                                         bool zfailmethod = true, f32 infinity = 10000.0f) = 0;

	// ---- joints of skinned meshes (bone nodes are created on first use)

	virtual IBoneSceneNode* getJointNode(const c8* jointName) = 0;
	virtual IBoneSceneNode* getJointNode(u32 jointID) = 0;
	virtual u32 getJointCount() const = 0;
	virtual IBoneSceneNode* getMS3DJointNode(const c8* jointName) = 0;
	virtual IBoneSceneNode* getXJointNode(const c8* jointName) = 0;

	// ---- MD2 animations by type or name; false for other meshes and unknown animations

	virtual bool setMD2Animation(EMD2_ANIMATION_TYPE anim) = 0;
	virtual bool setMD2Animation(const c8* animationName) = 0;

	virtual f32 getFrameNr() const = 0;
	virtual s32 getStartFrame() const = 0;
	virtual s32 getEndFrame() const = 0;
	virtual void setLoopMode(bool playAnimationLooped) = 0;
	//! Referenced while set; null removes it.
	virtual void setAnimationEndCallback(IAnimationEndCallBack* callback = nullptr) = 0;
	//! Stored and saved only: drawing always uses the node's own material copies.
	virtual void setReadOnlyMaterials(bool readonly) = 0;
	virtual bool isReadOnlyMaterials() const = 0;
	//! A null mesh is ignored.
	virtual void setMesh(IAnimatedMesh* mesh) = 0;
	virtual IAnimatedMesh* getMesh() = 0;
	//! The absolute MD3 tag of that name; never null, stays valid as long as the node.
	virtual SMD3QuaterionTag* getMD3TagTransformation(const core::stringc& tagname) = 0;
	virtual void setJointMode(E_JOINT_UPDATE_ON_RENDER mode) = 0;
	//! Blends the bone nodes into each new animation over seconds; 0 changes nothing.
	virtual void setTransitionTime(f32 seconds) = 0;
	//! Poses the bone nodes at the current frame, with the running transition applied.
	virtual void animateJoints(bool calculateAbsolutePositions = true) = 0;
	//! Draws the buffers with an identity world transform.
	virtual void setRenderFromIdentity(bool on) = 0;
};
} // namespace scene
} // namespace zaz

#endif
