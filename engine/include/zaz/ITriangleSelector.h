// zaz::scene::ITriangleSelector: a source of world-space triangles for collision queries; nodes hold one reference to theirs.
#ifndef ZAZ_I_TRIANGLE_SELECTOR_H
#define ZAZ_I_TRIANGLE_SELECTOR_H

#include "IReferenceCounted.h"
#include "aabbox3d.h"
#include "line3d.h"
#include "matrix4.h"
#include "triangle3d.h"

namespace zaz
{
namespace scene
{
//! Every query writes at most arraySize triangles from the start of triangles, sets outTriangleCount to
//! the number written, and returns each point transformed by transform (when given) after the
//! selector's own node transformation. The box and line queries may return more triangles than touch
//! the box or line; callers test the triangles themselves.
class ITriangleSelector : public virtual IReferenceCounted
{
public:
	//! The most triangles a query can return; callers size their output array with it.
	virtual s32 getTriangleCount() const = 0;

	//! Every triangle.
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                          const core::matrix4* transform = nullptr) const = 0;
	//! The triangles near box (world space).
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                          const core::aabbox3df& box, const core::matrix4* transform = nullptr) const = 0;
	//! The triangles near the segment line (world space).
	virtual void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                          const core::line3df& line, const core::matrix4* transform = nullptr) const = 0;
};
} // namespace scene
} // namespace zaz

#endif
