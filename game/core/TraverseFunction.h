// TraverseFunction: the visitor that TraverseTree hands every node of a scene subtree.
#ifndef GAME_CORE_TRAVERSE_FUNCTION_H
#define GAME_CORE_TRAVERSE_FUNCTION_H

namespace zaz
{
namespace scene
{
class ISceneNode;
}
} // namespace zaz

class TraverseFunction
{
public:
	virtual ~TraverseFunction() = default;
	virtual void execute(zaz::scene::ISceneNode* node) = 0;
};

#endif
