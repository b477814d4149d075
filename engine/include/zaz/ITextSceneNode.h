// zaz::scene::ITextSceneNode: a scene node that shows a text.
#ifndef ZAZ_I_TEXT_SCENE_NODE_H
#define ZAZ_I_TEXT_SCENE_NODE_H

#include "ISceneNode.h"
#include "IText.h"

namespace zaz
{
namespace scene
{
class ITextSceneNode : public IText, public ISceneNode
{
public:
	using ISceneNode::ISceneNode;
};
} // namespace scene
} // namespace zaz

#endif
