// zaz::scene::IMetaTriangleSelector: a selector that answers with the triangles of the selectors it combines.
#ifndef ZAZ_I_META_TRIANGLE_SELECTOR_H
#define ZAZ_I_META_TRIANGLE_SELECTOR_H

#include "ITriangleSelector.h"

namespace zaz
{
namespace scene
{
class IMetaTriangleSelector : public ITriangleSelector
{
public:
	//! Appends toAdd (grabbed); null is ignored.
	virtual void addTriangleSelector(ITriangleSelector* toAdd) = 0;
	//! Removes and drops the first entry of toRemove; false when it is not listed.
	virtual bool removeTriangleSelector(ITriangleSelector* toRemove) = 0;
	virtual void removeAllTriangleSelectors() = 0;
};
} // namespace scene
} // namespace zaz

#endif
