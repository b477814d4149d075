// zaz::scene::IBatchSegmentContentUpdateCallback: hook called after a segment's content was rewritten.
#ifndef ZAZ_I_BATCH_SEGMENT_CONTENT_UPDATE_CALLBACK_H
#define ZAZ_I_BATCH_SEGMENT_CONTENT_UPDATE_CALLBACK_H

#include "zazTypes.h"

namespace zaz
{
namespace scene
{
class IBatchMesh;

//! Meshes store a plain pointer to a callback and never own it.
class IBatchSegmentContentUpdateCallback
{
public:
	virtual ~IBatchSegmentContentUpdateCallback() = default;
	virtual void operator()(IBatchMesh* mesh, u32 batch, u32 segment, bool verticesChanged, bool indicesChanged) = 0;
};
} // namespace scene
} // namespace zaz

#endif
