// zaz::scene::CAnimatedMeshSceneNode: plays keyframe and skinned meshes, exposes joints and MD3 tags.
#ifndef ZAZ_C_ANIMATED_MESH_SCENE_NODE_H
#define ZAZ_C_ANIMATED_MESH_SCENE_NODE_H

#include "IAnimatedMeshSceneNode.h"
#include "zazArray.h"

#include <deque>

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
namespace scene
{
class IMeshBuffer;

class CAnimatedMeshSceneNode : public IAnimatedMeshSceneNode
{
public:
	//! A node without parent and scene manager, timed from the engine time now, playing all of mesh.
	CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position = core::vector3df(0, 0, 0),
	                       const core::quaternion& rotation = core::quaternion(),
	                       const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	~CAnimatedMeshSceneNode() override;

	// ---- frames

	void setCurrentFrame(f32 frame) override;
	bool setFrameLoop(s32 begin, s32 end) override;
	void setAnimationSpeed(f32 framesPerSecond) override { FramesPerMs = framesPerSecond * 0.001f; }
	f32 getFrameNr() const override { return CurrentFrame; }
	s32 getStartFrame() const override { return StartFrame; }
	s32 getEndFrame() const override { return EndFrame; }
	void setLoopMode(bool playAnimationLooped) override { Looping = playAnimationLooped; }
	void setAnimationEndCallback(IAnimationEndCallBack* callback = nullptr) override;
	bool setMD2Animation(EMD2_ANIMATION_TYPE anim) override;
	bool setMD2Animation(const c8* animationName) override;
	//! The frame shown at timeMs: the frame range walked at the frame rate from the frame-time base.
	f32 buildFrameNr(u32 timeMs);

	// ---- mesh and materials

	void setMesh(IAnimatedMesh* mesh) override;
	IAnimatedMesh* getMesh() override { return Mesh; }
	void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
	bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }
	void setRenderFromIdentity(bool on) override { RenderFromIdentity = on; }
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return Materials.size(); }
	//! The mesh's current box; the node's own box without a mesh.
	const core::aabbox3df& getBoundingBox() const override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_ANIMATED_MESH; }

	// ---- scene graph

	void OnAnimate(u32 timeMs) override;
	//! Registers for the solid and/or the transparent pass, as the material copies need.
	void OnRegisterSceneNode() override;
	//! Draws the buffers of the current pass; the shadow update and the debug overlays in the first call.
	void render(void* renderData) override;
	IShadowVolumeSceneNode* addShadowVolumeSceneNode(const IMesh* shadowMesh = nullptr, s32 id = -1,
	                                                 bool zfailmethod = true, f32 infinity = 10000.0f) override;
	//! Forgets the shadow node, or detaches a child and clears its joint entry.
	bool removeChild(ISceneNode* child) override;
	//! A copy with its own shadow node, callback reference and (on demand) its own bone nodes.
	ISceneNode* clone() override;
	//! The node's attributes, then "Mesh", "Looping", "ReadOnlyMaterials" and "FramesPerSecond".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	// ---- joints, transitions and MD3 tags

	IBoneSceneNode* getJointNode(const c8* jointName) override;
	IBoneSceneNode* getJointNode(u32 jointID) override;
	u32 getJointCount() const override;
	IBoneSceneNode* getMS3DJointNode(const c8* jointName) override { return getJointNode(jointName); }
	IBoneSceneNode* getXJointNode(const c8* jointName) override { return getJointNode(jointName); }
	void setJointMode(E_JOINT_UPDATE_ON_RENDER mode) override;
	E_JOINT_UPDATE_ON_RENDER getJointMode() const { return JointMode; }
	void setTransitionTime(f32 seconds) override;
	u32 getTransitionTime() const { return TransitionTime; }
	void animateJoints(bool calculateAbsolutePositions = true) override;
	//! Also composes the absolute MD3 tags from the parent's tag, the mesh's tags and this node's placement.
	void updateAbsolutePosition(bool updateChildren) override;
	SMD3QuaterionTag* getMD3TagTransformation(const core::stringc& tagname) override;
	//! The MD3 tag of the parent node this node hangs on (empty: a default tag).
	void setMD3TagName(const core::stringc& name) { MD3Special.Tagname = name; }
	//! Creates the bone nodes of a skinned mesh once and switches to EJUOR_READ.
	void checkJoints();
	//! Saves the bone nodes' pose as the start of a transition into the animation just chosen.
	void beginTransition();

	//! The node's MD3 record. The absolute tags live in a deque, so that pointers to them survive growth.
	struct SMD3Special
	{
		core::stringc Tagname;
		std::deque<SMD3QuaterionTag> AbsoluteTagList;
	};

private:
	IAnimatedMesh* Mesh = nullptr;
	core::array<video::SMaterial> Materials;
	core::aabbox3df Box;
	u32 FrameTimeBase = 0;
	s32 StartFrame = 0;
	s32 EndFrame = 0;
	f32 FramesPerMs = 0.025f;
	f32 CurrentFrame = 0.0f;
	E_JOINT_UPDATE_ON_RENDER JointMode = EJUOR_NONE;
	bool JointsUsed = false;
	u32 TransitionTime = 0;
	f32 TransitionRate = 0.0f;
	f32 TransitionBlend = 0.0f;
	bool Looping = true;
	bool ReadOnlyMaterials = false;
	IAnimationEndCallBack* EndCallback = nullptr;
	s32 PassCount = 0;
	IShadowVolumeSceneNode* Shadow = nullptr;
	//! One entry per joint, each holding a reference; null once its bone node was removed from this node.
	core::array<IBoneSceneNode*> JointChildSceneNodes;
	core::array<core::matrix4> PretransitingSave;
	bool RenderFromIdentity = false;
	SMD3Special MD3Special;

	//! The mesh of the current frame, or null when there is none to draw.
	IMesh* frameMesh();
	void copyMaterials(IMesh* frameZero);
	bool isTransparent(video::IVideoDriver* driver, const video::SMaterial& material) const;
	void poseSkinnedMesh();
	//! Where buffer i is drawn: the identity when rendering from it, else its placed transform.
	core::matrix4 bufferTransform(IMesh* mesh, u32 i) const;
	//! The node's absolute transformation, times the buffer's own for skinned meshes.
	core::matrix4 placedBufferTransform(IMesh* mesh, u32 i) const;
	void drawBuffers(video::IVideoDriver* driver, IMesh* mesh, bool transparentPass);
	void drawDebugData(video::IVideoDriver* driver, IMesh* mesh);
	void drawNormals(video::IVideoDriver* driver, IMesh* mesh);
	void drawSkeletonOrTags(video::IVideoDriver* driver);
	IMesh* debugArrow(const c8* name, video::SColor c0, video::SColor c1, f32 height, f32 cylinderHeight,
	                  f32 width0, f32 width1);
	void updateBoneSubtrees();
	void releaseJoints();
	void composeMD3Tags();
};
} // namespace scene
} // namespace zaz

#endif
