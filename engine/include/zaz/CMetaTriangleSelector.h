// zaz::scene::CMetaTriangleSelector: any number of triangle selectors queried as one.
#ifndef ZAZ_C_META_TRIANGLE_SELECTOR_H
#define ZAZ_C_META_TRIANGLE_SELECTOR_H

#include "IMetaTriangleSelector.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
//! Each query is forwarded to the listed selectors in order, each writing into the room the earlier ones
//! left. A selector may be listed more than once; it then answers once per entry.
class CMetaTriangleSelector : public IMetaTriangleSelector
{
public:
	CMetaTriangleSelector() = default;
	~CMetaTriangleSelector() override;

	CMetaTriangleSelector(const CMetaTriangleSelector&) = delete;
	CMetaTriangleSelector& operator=(const CMetaTriangleSelector&) = delete;

	s32 getTriangleCount() const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::aabbox3df& box, const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	                  const core::line3df& line, const core::matrix4* transform = nullptr) const override;

	void addTriangleSelector(ITriangleSelector* toAdd) override;
	bool removeTriangleSelector(ITriangleSelector* toRemove) override;
	void removeAllTriangleSelectors() override;

private:
	//! True when selector is this one or is listed, directly or inside a listed meta selector.
	bool containsTriangleSelector(const ITriangleSelector* selector) const;

	//! Runs query on every listed selector with the room left, summing what they write.
	template <class Query>
	void forEachSelector(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount, Query query) const;

	core::array<ITriangleSelector*> TriangleSelectors;
};
} // namespace scene
} // namespace zaz

#endif
