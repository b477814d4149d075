// zaz::scene::SGrabbedSnapshot: a grabbed copy of a node's child or animator list to walk while hooks run.
#ifndef ZAZ_S_GRABBED_SNAPSHOT_H
#define ZAZ_S_GRABBED_SNAPSHOT_H

#include "zazList.h"

#include <vector>

namespace zaz
{
namespace scene
{
//! A grabbed copy of a list: hooks run over it, so an element that removes itself or a sibling
//! while it runs does not pull the list out from under the walk, nor is it freed mid-call.
template <class T>
class SGrabbedSnapshot
{
public:
	explicit SGrabbedSnapshot(const core::list<T*>& source)
	{
		Items.reserve(source.getSize());
		for (T* item : source)
		{
			item->grab();
			Items.push_back(item);
		}
	}
	~SGrabbedSnapshot()
	{
		for (T* item : Items)
			item->drop();
	}
	SGrabbedSnapshot(const SGrabbedSnapshot&) = delete;
	SGrabbedSnapshot& operator=(const SGrabbedSnapshot&) = delete;

	typename std::vector<T*>::const_iterator begin() const { return Items.begin(); }
	typename std::vector<T*>::const_iterator end() const { return Items.end(); }

private:
	std::vector<T*> Items;
};
} // namespace scene
} // namespace zaz

#endif
