// zaz::scene::IBatchSortCallback: hook told of every segment whose place a batch mesh's sort changed.
#ifndef ZAZ_I_BATCH_SORT_CALLBACK_H
#define ZAZ_I_BATCH_SORT_CALLBACK_H

#include "zazTypes.h"

namespace zaz
{
namespace scene
{
class IBatchMesh;

//! Meshes store a plain pointer to a callback and never own it.
class IBatchSortCallback
{
public:
	virtual ~IBatchSortCallback() = default;
	virtual void operator()(IBatchMesh* mesh, u32 oldBatch, u32 oldSegment, u32 newBatch, u32 newSegment) = 0;
};
} // namespace scene
} // namespace zaz

#endif
