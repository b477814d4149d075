// zaz::scene::IBatchList: the batches and segments a static-batch compile fills through the driver.
#ifndef ZAZ_I_BATCH_LIST_H
#define ZAZ_I_BATCH_LIST_H

#include "EHardwareBufferFlags.h"
#include "IBatchCompileCallback.h"
#include "SCompileInfo.h"
#include "aabbox3d.h"
#include "vector3d.h"
#include "zazTypes.h"

namespace zaz
{
namespace video
{
class IBatchBinding;
}

namespace scene
{
class CBatchBuffer;

//! A batch is one batch buffer (baked vertices and 16-bit indices of one material); a segment is the part
//! of a batch that one drawn mesh buffer became. Batches and segments are named by their index; a
//! segment's index counts inside its batch. The driver calls addBatch, addSegment, setSegmentCompileInfo
//! and setBuffer while it compiles.
//!
//! Mesh buffers drawn into the list carry a driver binding (video::IBatchBinding) naming their batch and
//! segment. The list knows every binding that names it: when the list is cleared or destroyed, those
//! bindings are reset, so no binding ever names a list that is gone or a segment that no longer exists.
class IBatchList
{
public:
	IBatchList() = default;
	IBatchList(const IBatchList&) = delete;
	IBatchList& operator=(const IBatchList&) = delete;
	//! Resets every binding that still names this list.
	virtual ~IBatchList();

	// ---- building (the driver, during a compile)

	//! Appends a batch with no segment and no buffer; answers its index.
	virtual u32 addBatch() = 0;
	//! Appends a segment to batch, which must be the batch added last; answers its index inside the batch
	//! (0xFFFFFFFF, with a log line, when batch is not the last one or a sort has moved it there).
	virtual u32 addSegment(u32 batch, u16 vertexStart, u16 vertexEnd, u32 indexStart, u32 indexEnd) = 0;
	//! Grabs buffer (may be null) and drops the batch's old one.
	virtual void setBuffer(u32 batch, CBatchBuffer* buffer) = 0;
	//! Calls the compile callback when one is installed; batch meshes also record dynamic source buffers.
	virtual void setSegmentCompileInfo(u32 batch, u32 segment, const SCompileInfo& info);

	// ---- reading

	virtual u32 getBatchCount() const = 0;
	//! The batch's buffer, or null before the driver handed it over.
	virtual CBatchBuffer* getBuffer(u32 batch) const = 0;
	virtual u32 getSegmentCount(u32 batch) const = 0;
	//! Vertices [start, end) of the segment in its batch buffer.
	virtual void getSegmentVertexRange(u32 batch, u32 segment, u16& start, u16& end) const = 0;
	//! Indices [start, end) of the segment in its batch buffer's index list.
	virtual void getSegmentIndexRange(u32 batch, u32 segment, u32& start, u32& end) const = 0;
	//! The segment record itself (the segment type of the implementation).
	virtual void* getSegmentData(u32 batch, u32 segment) = 0;
	virtual const void* getSegmentData(u32 batch, u32 segment) const = 0;
	//! The box of the segment's baked vertex positions.
	virtual void getSegmentBoundingBox(u32 batch, u32 segment, core::aabbox3df& box) const = 0;
	//! Centre of the source buffer's live box for a dynamic segment, else of getSegmentBoundingBox.
	virtual core::vector3df getSegmentCenter(u32 batch, u32 segment) const = 0;

	// ---- after the compile

	//! Rebuilds batch buffers in a compact vertex layout (see CBatchBuffer::quantizeComponents).
	virtual void quantizeComponents(bool use16BitNormals, bool quantizePositions);
	//! Moves batch buffers to hardware buffers: all of them when maxBytes is 0 or covers every batch's
	//! vertex bytes, otherwise those that fit the budget, in order. Batches with dynamic segments stay in
	//! client memory, since their content is rewritten later.
	void transferToHardwareBuffers(E_HARDWARE_MAPPING mapping, u32 maxBytes);

	//! Stores the pointer; the list does not own the callback.
	void setCompileCallback(IBatchCompileCallback* callback) { CompileCallback = callback; }
	IBatchCompileCallback* getCompileCallback() const { return CompileCallback; }

protected:
	//! Whether the batch may leave client memory (transferToHardwareBuffers); every batch here.
	virtual bool isBatchTransferable(u32 batch) const;
	//! A binding that named this list is leaving it (reset elsewhere or destroyed with its mesh buffer):
	//! segments whose source buffer carries it must forget that source.
	virtual void forgetSourcesOf(const video::IBatchBinding* binding);
	//! Resets every binding naming this list to no list, without telling the list.
	void resetBindings();
	//! The bindings naming this list, for walking them: getNextBinding(null) gives the first.
	video::IBatchBinding* getNextBinding(const video::IBatchBinding* binding) const;

	IBatchCompileCallback* CompileCallback = nullptr;

private:
	friend class video::IBatchBinding;
	void attachBinding(video::IBatchBinding* binding);
	void detachBinding(video::IBatchBinding* binding);

	//! Head of the intrusive list of bindings that name this list.
	video::IBatchBinding* Bindings = nullptr;
};
} // namespace scene
} // namespace zaz

#endif
