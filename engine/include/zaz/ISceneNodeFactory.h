// zaz::scene::ISceneNodeFactory: makes scene nodes by type or by the type names scene files use.
#ifndef ZAZ_I_SCENE_NODE_FACTORY_H
#define ZAZ_I_SCENE_NODE_FACTORY_H

#include "ESceneNodeTypes.h"
#include "IReferenceCounted.h"

namespace zaz
{
namespace scene
{
class ISceneNode;

class ISceneNodeFactory : public virtual IReferenceCounted
{
public:
	//! A new node under parent (the scene's root when null), owned by the parent; null for unknown types.
	virtual ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent = nullptr) = 0;
	virtual ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent = nullptr) = 0;
	virtual u32 getCreatableSceneNodeTypeCount() const = 0;
	virtual ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 index) const = 0;
	virtual const c8* getCreateableSceneNodeTypeName(u32 index) const = 0;
	virtual const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const = 0;
};
} // namespace scene
} // namespace zaz

#endif
