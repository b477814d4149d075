// zaz::scene::IBatchMesh: a baked batch list that is also a mesh: sorting, boxes and segment rewriting.
#ifndef ZAZ_I_BATCH_MESH_H
#define ZAZ_I_BATCH_MESH_H

#include "IBatchList.h"
#include "IBatchSegmentContentUpdateCallback.h"
#include "IBatchSortCallback.h"
#include "IMesh.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
}

namespace scene
{
//! A bake runs clear, the driver's compile (addBatch, addSegment, setSegmentCompileInfo, setBuffer),
//! sort, then updateBoundingBox. The mesh's buffers are its batches' buffers. A batch mesh starts with
//! one reference.
class IBatchMesh : public IMesh, public IBatchList
{
public:
	//! Recomputes the static boxes when a sort made them stale, and the boxes of batches with dynamic
	//! segments from their source buffers' live boxes.
	virtual void updateBoundingBox() = 0;
	//! The batch buffer's box, refreshed as getBoundingBox refreshes.
	virtual const core::aabbox3df& getBatchBoundingBox(u32 batch) const = 0;
	//! Resets the bindings naming this mesh and removes every batch (dropping its buffer) and segment.
	virtual void clear() = 0;
	//! Puts non-transparent batches first and, inside each batch, static segments before dynamic ones;
	//! answers the number of non-transparent batches.
	virtual u32 sort(const video::IVideoDriver* driver) = 0;
	//! Rewrites a segment from content: its vertices (through the driver's current world transform) when
	//! attributeMask is not 0, its indices when updateIndices is set; useMaterial takes the content's
	//! material for colours and texture transforms. Refused (false, a log line, the segment unchanged)
	//! when the batch or segment does not exist, the batch has no client-side storage, or the content
	//! does not fit the segment's storage.
	virtual bool updateSegmentContent(u32 batch, u32 segment, const IMeshBuffer* content, u32 attributeMask,
	                                  bool updateIndices, bool useMaterial) = 0;
	//! The rendering layer of the node that drew the segment.
	virtual void setRenderLayer(u32 batch, u32 segment, s16 layer) = 0;
	virtual s16 getRenderLayer(u32 batch, u32 segment) const = 0;

	//! Store the pointers; the mesh does not own the callbacks.
	void setSortCallback(IBatchSortCallback* callback) { SortCallback = callback; }
	void setSegmentContentUpdateCallback(IBatchSegmentContentUpdateCallback* callback)
	{
		SegmentContentUpdateCallback = callback;
	}
	//! Call the installed callback with this mesh, or do nothing without one.
	void sortCallback(u32 oldBatch, u32 oldSegment, u32 newBatch, u32 newSegment)
	{
		if (SortCallback)
			(*SortCallback)(this, oldBatch, oldSegment, newBatch, newSegment);
	}
	void segmentContentUpdateCallback(u32 batch, u32 segment, bool verticesChanged, bool indicesChanged)
	{
		if (SegmentContentUpdateCallback)
			(*SegmentContentUpdateCallback)(this, batch, segment, verticesChanged, indicesChanged);
	}

protected:
	IBatchSortCallback* SortCallback = nullptr;
	IBatchSegmentContentUpdateCallback* SegmentContentUpdateCallback = nullptr;
};
} // namespace scene
} // namespace zaz

#endif
