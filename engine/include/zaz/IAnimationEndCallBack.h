// zaz::scene::IAnimationEndCallBack: told when an animated mesh node's non-looping animation has run out.
#ifndef ZAZ_I_ANIMATION_END_CALL_BACK_H
#define ZAZ_I_ANIMATION_END_CALL_BACK_H

#include "IReferenceCounted.h"

namespace zaz
{
namespace scene
{
class IAnimatedMeshSceneNode;

class IAnimationEndCallBack : public virtual IReferenceCounted
{
public:
	//! Called on every animation step while node's time stays past the end of its frame range.
	virtual void animationEnded(IAnimatedMeshSceneNode* node) = 0;
};
} // namespace scene
} // namespace zaz

#endif
