// zaz::scene::CDummyTransformationSceneNode: a grouping node that also keeps a whole relative matrix.
#ifndef ZAZ_C_DUMMY_TRANSFORMATION_SCENE_NODE_H
#define ZAZ_C_DUMMY_TRANSFORMATION_SCENE_NODE_H

#include "ISceneNode.h"

namespace zaz
{
namespace scene
{
class CDummyTransformationSceneNode : public ISceneNode
{
public:
	explicit CDummyTransformationSceneNode(s32 id) : ISceneNode(id) { setAutomaticCulling(EAC_OFF); }

	//! The stored matrix; writing through the reference does not move the node.
	virtual core::matrix4& getRelativeTransformationMatrix() { return RelativeTransformationMatrix; }
	//! Stores m and places the node at its translation, rotation and row lengths.
	virtual void setRelativeTransformationMatrix(const core::matrix4& m);

	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_DUMMY_TRANSFORMATION; }
	//! A parentless copy with this node's id, matrix and box, owned by the caller.
	ISceneNode* clone() override;

private:
	core::matrix4 RelativeTransformationMatrix;
	core::aabbox3df Box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
};
} // namespace scene
} // namespace zaz

#endif
