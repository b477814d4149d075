// zaz::collada::CSceneNode: the plain node built from one stored node record.
#ifndef ZAZ_C_COLLADA_SCENE_NODE_H
#define ZAZ_C_COLLADA_SCENE_NODE_H

#include "../CEmptySceneNode.h"
#include "collada/IAnimatableNode.h"
#include "collada/IObject.h"

namespace zaz
{
namespace collada
{
//! Carries the record's name and placement; answers its identifier and user-text queries from the record.
class CSceneNode : public scene::CEmptySceneNode, public IObject, public IAnimatableNode
{
public:
	//! node may be null: the node then keeps the engine's defaults.
	CSceneNode(const CColladaDatabase& collada, SNode* node);

	const c8* getUID() const override;
	const c8* getScopeID() const override;
	//! The record's user word, or null.
	const c8* getUserProperty() const override;
	//! The record's user text (lines separated by CR LF), or null.
	const c8* getUserPropertyStr() const override;
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_NODE; }
	//! Back to the record's placement; with recursive, then every child in order, whatever its kind.
	void resetTransform(bool recursive) override;

	//! The union of the transformed boxes of the static mesh nodes below (through plain nodes); true when
	//! one was found, box left as passed otherwise.
	bool computeBoundingBox(core::aabbox3df& box) const;

	SNode* getNodeRecord() const { return m_pNode; }

	core::vector3df* getAnimatedPosition() override { return &Position; }
	core::quaternion* getAnimatedRotation() override { return &Rotation; }
	core::vector3df* getAnimatedScale() override { return &Scale; }

protected:
	SNode* m_pNode;
};
} // namespace collada
} // namespace zaz

#endif
