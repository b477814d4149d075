// zaz::collada::CParticleSystemSceneNode: the place of an emitter in a built scene, with its materials and forces.
#ifndef ZAZ_C_PARTICLE_SYSTEM_SCENE_NODE_H
#define ZAZ_C_PARTICLE_SYSTEM_SCENE_NODE_H

#include "../ISceneNode.h"
#include "collada/IObject.h"

namespace zaz
{
namespace collada
{
class CMaterial;
class IRootSceneNode;

//! Emits nothing and is never drawn: it carries the emitter record, its shared materials and its links to
//! the force nodes named by its instance, and animates its children like any node.
class CParticleSystemSceneNode : public scene::ISceneNode, public IObject
{
public:
	//! Joins root's particle systems (not grabbed); forceNames is the instance's list (may be null).
	CParticleSystemSceneNode(const CColladaDatabase& collada, SEmitter& emitter, res::vector<res::String>* forceNames,
	                         IRootSceneNode* root);
	~CParticleSystemSceneNode() override;

	//! Registers nothing, not even the children.
	void OnRegisterSceneNode() override {}
	void render(void*) override {}
	//! (-1, -1, -1) to (1, 1, 1), one box for every particle system.
	const core::aabbox3df& getBoundingBox() const override;
	const c8* getUID() const override { return UID; }
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return m_Materials.size(); }
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_PARTICLE_SYSTEM; }

	void initParticleSystem() {}
	u32 getParticleCount() const { return 0; }
	//! Binds the stored materials to the root's shared ones; a material made here is turned to a particle kind.
	void prepareMaterial();
	//! Binds the force nodes below the nodes its force names name.
	void attach(scene::ISceneNode* root);

	SEmitter* getEmitter() const { return m_pEmitter; }
	//! Filled by the database from the instance's bound materials.
	core::array<const SMaterial*> m_StoredMaterials;

private:
	SEmitter* m_pEmitter;
	res::vector<res::String>* m_pForceNames;
	IRootSceneNode* m_pRootNode;
	core::array<CMaterial*> m_Materials;
};
} // namespace collada
} // namespace zaz

#endif
