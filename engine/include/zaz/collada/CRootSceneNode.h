// zaz::collada::CRootSceneNode: the root below which a built scene hangs, binding its parts once it exists.
#ifndef ZAZ_C_ROOT_SCENE_NODE_H
#define ZAZ_C_ROOT_SCENE_NODE_H

#include "collada/CSceneNode.h"
#include "collada/IAnimationBindingRoot.h"
#include "collada/IRootSceneNode.h"

namespace zaz
{
namespace collada
{
//! Animators bound to it find their non-node targets through its lists.
class CRootSceneNode : public CSceneNode, public IRootSceneNode, public IAnimationBindingRoot
{
public:
	explicit CRootSceneNode(const CColladaDatabase& collada);
	//! The subtree goes first, then the materials and images are dropped.
	~CRootSceneNode() override;

	const CColladaDatabase& getRootDatabase() const override { return Collada; }
	//! A skin added once the scene is bound is bound at once.
	void addSkinnedMesh(scene::CColladaSkinnedMesh* skin) override;

	//! The absolute path of the scene's file, or null without one.
	const c8* getUID() const override;
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_ROOT; }
	//! Animation mode 1 animates as a node; any other mode only updates the root's own transformation.
	void OnAnimate(u32 timeMs) override;
	//! Animation mode 0 animates and registers the scene only when its box is in view.
	void OnRegisterSceneNode() override;
	//! The node's attributes, then "Source": the file's path.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;

	//! Binds the built tree: absolute transformations, the scene box, skins to their joints, camera targets,
	//! particle systems to their forces; sets the ready flag.
	void onPostLoad();

	bool isReady() const { return m_Ready; }
	s32 getAnimationMode() const { return m_AnimationMode; }
	void setAnimationMode(s32 mode) { m_AnimationMode = mode; }
	//! The box of the whole tree in the root's space, once bound.
	const core::aabbox3df& getSceneBox() const { return m_SceneBox; }

	//! target counts the stored morph targets from 0; the base's weight is not a target.
	f32* getMorphTargetWeight(const c8* morphId, u32 target) override;
	s32* getImageFrame(const c8* name) override;
	video::SColorf* getLightDiffuseColor(const c8* lightId) override;
	video::SMaterial* getEffectMaterial(const c8* effectId) override;

private:
	void bindCameraTargets();
	bool isSceneBoxCulled() const;

	bool m_Ready = false;
	s32 m_AnimationMode = 1;
	u32 m_LastAnimationTime = 0;
	core::aabbox3df m_SceneBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
};
} // namespace collada
} // namespace zaz

#endif
