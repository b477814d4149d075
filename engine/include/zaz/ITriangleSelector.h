// zaz::scene::ITriangleSelector: a source of triangles for collision queries; nodes hold one reference to theirs.
#ifndef ZAZ_I_TRIANGLE_SELECTOR_H
#define ZAZ_I_TRIANGLE_SELECTOR_H

#include "IReferenceCounted.h"

namespace zaz
{
namespace scene
{
class ITriangleSelector : public virtual IReferenceCounted
{
public:
	//! Number of triangles the selector can hand out.
	virtual s32 getTriangleCount() const = 0;
};
} // namespace scene
} // namespace zaz

#endif
