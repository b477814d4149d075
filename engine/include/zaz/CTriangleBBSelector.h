// zaz::scene::CTriangleBBSelector: the twelve triangles of a node's bounding box, rebuilt on every query.
#ifndef ZAZ_C_TRIANGLE_BB_SELECTOR_H
#define ZAZ_C_TRIANGLE_BB_SELECTOR_H

#include "CTriangleSelector.h"

namespace zaz
{
namespace scene
{
class CTriangleBBSelector : public CTriangleSelector
{
public:
	explicit CTriangleBBSelector(const ISceneNode* node);

	s32 getTriangleCount() const override { return BoxTriangleCount; }
	//! The box's faces, each wound so that its front faces out; nothing at all without a node.
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::matrix4* transform = nullptr) const override;
	using CTriangleSelector::getTriangles;

private:
	static constexpr s32 BoxTriangleCount = 12;
	//! Rewritten from the node's current box by each query.
	mutable core::array<core::triangle3df> BoxTriangles;
};
} // namespace scene
} // namespace zaz

#endif
