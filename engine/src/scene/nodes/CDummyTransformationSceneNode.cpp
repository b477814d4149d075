// The dummy-transformation node: keeps the matrix it is given and places itself from it.
#include "CDummyTransformationSceneNode.h"

namespace zaz
{
namespace scene
{
void CDummyTransformationSceneNode::setRelativeTransformationMatrix(const core::matrix4& m)
{
	RelativeTransformationMatrix = m;
	placeFromMatrix(m);
}
ISceneNode* CDummyTransformationSceneNode::clone()
{
	CDummyTransformationSceneNode* copy = new CDummyTransformationSceneNode(ID);
	copy->cloneMembers(this);
	copy->RelativeTransformationMatrix = RelativeTransformationMatrix;
	copy->Box = Box;
	return copy;
}
} // namespace scene
} // namespace zaz
