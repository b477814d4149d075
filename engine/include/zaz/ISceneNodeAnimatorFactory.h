// zaz::scene::ISceneNodeAnimatorFactory: makes animators by type or by the type names scene files use.
#ifndef ZAZ_I_SCENE_NODE_ANIMATOR_FACTORY_H
#define ZAZ_I_SCENE_NODE_ANIMATOR_FACTORY_H

#include "ESceneNodeTypes.h"
#include "IReferenceCounted.h"

namespace zaz
{
namespace scene
{
class ISceneNode;
class ISceneNodeAnimator;

class ISceneNodeAnimatorFactory : public virtual IReferenceCounted
{
public:
	//! A new animator owned by the caller, already added to target when target is not null.
	virtual ISceneNodeAnimator* createSceneNodeAnimator(ESCENE_NODE_ANIMATOR_TYPE type, ISceneNode* target) = 0;
	virtual ISceneNodeAnimator* createSceneNodeAnimator(const c8* typeName, ISceneNode* target) = 0;
	virtual u32 getCreatableSceneNodeAnimatorTypeCount() const = 0;
	virtual ESCENE_NODE_ANIMATOR_TYPE getCreateableSceneNodeAnimatorType(u32 index) const = 0;
	virtual const c8* getCreateableSceneNodeAnimatorTypeName(u32 index) const = 0;
	virtual const c8* getCreateableSceneNodeAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const = 0;
};
} // namespace scene
} // namespace zaz

#endif
