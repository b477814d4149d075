// zaz::collada::particle_system::CForceSceneNode and its three kinds: the force nodes particle systems find by name.
#ifndef ZAZ_C_FORCE_SCENE_NODE_H
#define ZAZ_C_FORCE_SCENE_NODE_H

#include "../ISceneNode.h"
#include "collada/IObject.h"

namespace zaz
{
namespace collada
{
class CParticleSystemSceneNode;
namespace particle_system
{
//! Draws nothing and reads nothing of its record: it marks where a force acts, by name and placement.
class CForceSceneNode : public scene::ISceneNode, public IObject
{
public:
	CForceSceneNode(const CColladaDatabase& collada, SForce* force);

	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_FORCE; }
	void render(void*) override {}
	//! (-1, -1, -1) to (1, 1, 1), whatever the record.
	const core::aabbox3df& getBoundingBox() const override;

	//! A particle system acted on by this force; the forces change nothing of it yet.
	virtual void bind(CParticleSystemSceneNode*) {}

	SForce* getForce() const { return m_pForce; }

private:
	SForce* m_pForce;
};

//! The three kinds differ only by type; particle systems tell them apart by class.
class CGravityForceSceneNode : public CForceSceneNode
{
public:
	using CForceSceneNode::CForceSceneNode;
};

class CWindForceSceneNode : public CForceSceneNode
{
public:
	using CForceSceneNode::CForceSceneNode;
};

class CDeflectorForceSceneNode : public CForceSceneNode
{
public:
	using CForceSceneNode::CForceSceneNode;
};
} // namespace particle_system
} // namespace collada
} // namespace zaz

#endif
