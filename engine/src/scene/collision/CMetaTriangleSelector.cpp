// The meta selector: a list of selectors answering one query together.
#include "CMetaTriangleSelector.h"

namespace zaz
{
namespace scene
{
// Fans each triangle query out to a list of other selectors and packs their answers back to back
// in the caller's array. The three query overloads share one loop and differ only in the filter
// they forward. The list holds one reference per entry, taken on adding and given back on removal
// or destruction. Adding also keeps the nesting free of cycles, which the recursive count, queries
// and search depend on to end.
CMetaTriangleSelector::~CMetaTriangleSelector() { removeAllTriangleSelectors(); }

s32 CMetaTriangleSelector::getTriangleCount() const
{
	s32 count = 0;
	for (u32 i = 0; i < TriangleSelectors.size(); ++i)
		count += TriangleSelectors[i]->getTriangleCount();
	return count;
}

// The running total places each selector's output. With room for 10 triangles, a first selector
// that writes 6 leaves the second to start at triangles + 6 with a room of 4.
template <class Query>
void CMetaTriangleSelector::forEachSelector(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            Query query) const
{
	s32 written = 0;
	for (u32 i = 0; i < TriangleSelectors.size(); ++i)
	{
		s32 count = 0;
		const s32 room = arraySize - written;
		// Intended: corrupted data: a negative capacity, which the first selector reports back as its count, moved the output before the array.
		query(TriangleSelectors[i], room > 0 ? triangles + written : triangles, room, count);
		written += count;
	}
	outTriangleCount = written;
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::matrix4* transform) const
{
	forEachSelector(triangles, arraySize, outTriangleCount,
	                [&](const ITriangleSelector* selector, core::triangle3df* out, s32 room, s32& count) {
		                selector->getTriangles(out, room, count, transform);
	                });
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::aabbox3df& box, const core::matrix4* transform) const
{
	forEachSelector(triangles, arraySize, outTriangleCount,
	                [&](const ITriangleSelector* selector, core::triangle3df* out, s32 room, s32& count) {
		                selector->getTriangles(out, room, count, box, transform);
	                });
}

void CMetaTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                         const core::line3df& line, const core::matrix4* transform) const
{
	forEachSelector(triangles, arraySize, outTriangleCount,
	                [&](const ITriangleSelector* selector, core::triangle3df* out, s32 room, s32& count) {
		                selector->getTriangles(out, room, count, line, transform);
	                });
}

// A refused selector is dropped from consideration silently, without a reference being taken.
// Duplicates are accepted: a selector listed twice is grabbed twice and answers twice.
void CMetaTriangleSelector::addTriangleSelector(ITriangleSelector* toAdd)
{
	// Intended: crash: a meta selector listed inside itself recursed without end on every query and was never freed.
	if (!toAdd || toAdd == this)
		return;
	// Looks for an indirect cycle: if B already holds A, adding B to A finds A inside B and is
	// refused.
	if (const auto* meta = dynamic_cast<const CMetaTriangleSelector*>(toAdd))
		if (meta->containsTriangleSelector(this))
			return;
	toAdd->grab();
	TriangleSelectors.push_back(toAdd);
}

bool CMetaTriangleSelector::removeTriangleSelector(ITriangleSelector* toRemove)
{
	for (u32 i = 0; i < TriangleSelectors.size(); ++i)
		if (TriangleSelectors[i] == toRemove)
		{
			// The entry leaves the list before its reference is dropped, since drop may destroy
			// the selector. Only the first match goes, so a selector added twice stays listed
			// once.
			TriangleSelectors.erase(i);
			toRemove->drop();
			return true;
		}
	return false;
}

void CMetaTriangleSelector::removeAllTriangleSelectors()
{
	for (u32 i = 0; i < TriangleSelectors.size(); ++i)
		TriangleSelectors[i]->drop();
	TriangleSelectors.clear();
}

// Searches depth first through nested meta selectors and counts a selector as containing itself.
bool CMetaTriangleSelector::containsTriangleSelector(const ITriangleSelector* selector) const
{
	if (selector == this)
		return true;
	for (u32 i = 0; i < TriangleSelectors.size(); ++i)
	{
		if (TriangleSelectors[i] == selector)
			return true;
		if (const auto* meta = dynamic_cast<const CMetaTriangleSelector*>(TriangleSelectors[i]))
			if (meta->containsTriangleSelector(selector))
				return true;
	}
	return false;
}
} // namespace scene
} // namespace zaz
