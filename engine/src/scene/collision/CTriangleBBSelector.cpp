// The bounding-box selector: a node's box as twelve triangles.
#include "CTriangleBBSelector.h"

#include "ISceneNode.h"

namespace zaz
{
namespace scene
{
namespace
{
//! Corners of each triangle, as aabbox3d::getEdges numbers them (bit 4: max x, bit 1: max y, bit 2: max z),
//! two triangles per face. Listed counter-clockwise as seen from outside; they are stored reversed, like
//! the mesh selector's, so that the collision queries see every face's front outside the box.
const u8 BoxTriangleCorners[12][3] = {
    {3, 0, 2}, {3, 1, 0}, // minimum x
    {3, 2, 7}, {7, 2, 6}, // maximum z
    {7, 6, 4}, {5, 7, 4}, // maximum x
    {5, 4, 0}, {5, 0, 1}, // minimum z
    {1, 3, 7}, {1, 7, 5}, // maximum y
    {0, 6, 2}, {0, 4, 6}, // minimum y
};
} // namespace

CTriangleBBSelector::CTriangleBBSelector(const ISceneNode* node) : CTriangleSelector(node)
{
	BoxTriangles.set_used(BoxTriangleCount);
}

void CTriangleBBSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                       const core::matrix4* transform) const
{
	if (!SceneNode)
		return;
	core::vector3df corners[8];
	SceneNode->getBoundingBox().getEdges(corners);
	for (s32 i = 0; i < BoxTriangleCount; ++i)
		// Intended: wrong result: in the listed order every face's front looked into the box, so the ellipsoid query let a body in from outside; stored reversed, like the mesh selector's, they face out.
		BoxTriangles[i].set(corners[BoxTriangleCorners[i][2]], corners[BoxTriangleCorners[i][1]],
		                    corners[BoxTriangleCorners[i][0]]);
	const core::matrix4 m = getQueryTransformation(transform);
	const s32 count = arraySize < BoxTriangleCount ? arraySize : BoxTriangleCount;
	for (s32 i = 0; i < count; ++i)
		triangles[i] = transformed(BoxTriangles[i], m);
	outTriangleCount = count;
}
} // namespace scene
} // namespace zaz
