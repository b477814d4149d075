// zaz::scene::CBatchMesh<T>: a batch mesh over a segment type T (SBoundedSegment or a type derived from it).
#ifndef ZAZ_C_BATCH_MESH_H
#define ZAZ_C_BATCH_MESH_H

#include "CBatchMeshBase.h"
#include "IBatchBinding.h"
#include "SBoundedSegment.h"
#include "SScopedProcessArray.h"
#include "osPrinter.h"

#include <type_traits>

namespace zaz
{
namespace scene
{
//! The segments of all batches, batch after batch, each batch's segments contiguous. T provides the
//! construction (vertexStart, vertexEnd, indexStart, indexEnd) and the operations of SBoundedSegment.
template <class T>
class CBatchMesh : public detail::CBatchMeshBase
{
	static_assert(std::is_base_of<SBoundedSegment, T>::value, "batch segments derive from SBoundedSegment");

public:
	CBatchMesh() = default;
	//! Resets the bindings of every mesh buffer drawn into the mesh, as clear does.
	// Intended: crash: the bindings went on naming the destroyed mesh, and their buffers used it later.
	~CBatchMesh() override { clear(); }

	// ---- IBatchList
	u32 addBatch() override
	{
		Batches.push_back(SBatch(Segments.size()));
		return Batches.size() - 1;
	}

	u32 addSegment(u32 batch, u16 vertexStart, u16 vertexEnd, u32 indexStart, u32 indexEnd) override
	{
		// A segment always goes to the end of the array: only the last batch can take it, and only while its
		// range still ends there (a sort may have put an earlier range last).
		// Intended: corrupted data: a segment for another batch was taken into the range of the batch stored last.
		if (batch + 1 != Batches.size() || Batches[batch].SegmentEnd != Segments.size())
		{
			logSegmentRefused(batch);
			return 0xFFFFFFFF;
		}
		Segments.push_back(T(vertexStart, vertexEnd, indexStart, indexEnd));
		SBatch& record = Batches[batch];
		return record.SegmentEnd++ - record.SegmentStart;
	}

	//! 0 for a batch that does not exist.
	u32 getSegmentCount(u32 batch) const override
	{
		return hasBatch(batch) ? Batches[batch].SegmentEnd - Batches[batch].SegmentStart : 0;
	}

	//! Null for a segment that does not exist.
	void* getSegmentData(u32 batch, u32 segment) override
	{
		return hasSegment(batch, segment) ? &segmentAt(batch, segment) : nullptr;
	}
	const void* getSegmentData(u32 batch, u32 segment) const override
	{
		return hasSegment(batch, segment) ? &segmentAt(batch, segment) : nullptr;
	}

	//! The origin for a segment that does not exist.
	core::vector3df getSegmentCenter(u32 batch, u32 segment) const override
	{
		if (!hasSegment(batch, segment))
			return core::vector3df(0, 0, 0);
		if (const core::aabbox3df* box = segmentAt(batch, segment).getBoundingBox())
			return box->getCenter();
		core::aabbox3df box;
		getSegmentBoundingBox(batch, segment, box);
		return box.getCenter();
	}

	//! Calls the compile callback, then keeps a dynamic source buffer as the segment's live source.
	void setSegmentCompileInfo(u32 batch, u32 segment, const SCompileInfo& info) override
	{
		IBatchList::setSegmentCompileInfo(batch, segment, info);
		// Intended: crash: a source buffer destroyed before the mesh left the segment pointing at freed memory.
		if (hasSegment(batch, segment) && info.SourceBuffer && info.SourceBuffer->isDynamic() && isBoundHere(info.SourceBuffer))
			segmentAt(batch, segment).setSourceBuffer(info.SourceBuffer);
	}

	// ---- IBatchMesh
	void clear() override
	{
		// Every binding naming the mesh goes, static sources' too: their batch and segment are gone.
		// Intended: corrupted data: static source buffers kept naming a segment of the old bake, and wrote into the new one.
		resetBindings();
		Batches.clear();
		Segments.clear();
	}

	u32 sort(const video::IVideoDriver* driver) override
	{
		DynamicBatchCount = 0;
		StaticBoxesDirty = true;
		const u32 batchCount = Batches.size();
		SScopedProcessArray<u32> order(batchCount);
		SScopedProcessArray<u32> newPositions(Segments.size());
		for (u32 i = 0; newPositions.get() && i < Segments.size(); ++i)
			newPositions.get()[i] = i;
		bindingsToSegmentPositions();
		const u32 solidCount = detail::CBatchMeshBase::sort(driver, order.get());
		for (u32 p = 0; p < batchCount; ++p)
			sortSegments(p, order.get() ? order.get()[p] : p, newPositions.get());
		bindingsFromSegmentPositions(newPositions.get());
		return solidCount;
	}

	// ---- segments
	//! The record itself; the batch and segment must exist (getSegmentData checks).
	T& segmentAt(u32 batch, u32 segment) { return Segments[Batches[batch].SegmentStart + segment]; }
	const T& segmentAt(u32 batch, u32 segment) const { return Segments[Batches[batch].SegmentStart + segment]; }

protected:
	SBasicSegment& getSegmentRecord(u32 batch, u32 segment) override { return segmentAt(batch, segment); }
	const SBasicSegment& getSegmentRecord(u32 batch, u32 segment) const override
	{
		return segmentAt(batch, segment);
	}
	u32 getSegmentArraySize() const override { return Segments.size(); }
	const core::aabbox3df* getSegmentSourceBox(u32 batch, u32 segment) const override
	{
		const T& record = segmentAt(batch, segment);
		return record.getSourceBuffer() ? record.getBoundingBox() : nullptr;
	}

	//! Segments whose source buffer carries binding become static: the buffer is going away or has
	//! been compiled into another list.
	void forgetSourcesOf(const video::IBatchBinding* binding) override
	{
		for (u32 i = 0; i < Segments.size(); ++i)
		{
			const IMeshBuffer* source = Segments[i].getSourceBuffer();
			if (source && source->getDriverBinding() == binding)
				Segments[i].setSourceBuffer(nullptr);
		}
	}

	core::array<T> Segments;

private:
	//! A source is kept only while its binding names this mesh, so the mesh hears when the buffer goes.
	bool isBoundHere(const IMeshBuffer* buffer) const
	{
		const auto* binding = dynamic_cast<const video::IBatchBinding*>(buffer->getDriverBinding());
		return binding && binding->getBatchList() == static_cast<const IBatchList*>(this);
	}

	//! Step of sort for the batch now at position p (formerly at oldPosition); newPositions learns where
	//! each of its segments went in the segment array.
	void sortSegments(u32 p, u32 oldPosition, u32* newPositions)
	{
		SBatch& batch = Batches[p];
		const u32 count = batch.SegmentEnd - batch.SegmentStart;
		batch.StaticSegmentCount = 0;
		if (count == 0)
			return;
		SScopedProcessArray<u32> order(count);
		if (!order.get())
			return;
		for (u32 s = 0; s < count; ++s)
			order.get()[s] = s;
		T* segments = &Segments[batch.SegmentStart];
		u32 staticCount = 0;
		for (u32 s = 0; s < count; ++s)
			staticCount += segments[s].getSourceBuffer() ? 0 : 1;
		batch.StaticSegmentCount = staticCount;
		if (staticCount < count)
			++DynamicBatchCount;
		if (staticCount > 0 && staticCount < count)
			putStaticSegmentsFirst(p, segments, order.get(), count, staticCount);
		if (oldPosition != p || staticCount < count)
			tellSegmentMoves(p, oldPosition, order.get(), count);
		for (u32 s = 0; newPositions && s < count; ++s)
			newPositions[batch.SegmentStart + order.get()[s]] = batch.SegmentStart + s;
	}

	//! Stable partition of the records (static first), then the data follows them.
	void putStaticSegmentsFirst(u32 p, T* segments, u32* order, u32 count, u32 staticCount)
	{
		SScopedProcessArray<SSegmentRange> ranges(count);
		SSegmentRange* range = ranges.get();
		if (!range)
			return;
		u32 remaining = count;
		for (u32 j = 0; j < remaining;)
		{
			if (!segments[j].getSourceBuffer())
			{
				++j;
				continue;
			}
			const T moved = segments[j];
			const u32 movedOrder = order[j];
			for (u32 k = j; k + 1 < count; ++k)
			{
				segments[k] = segments[k + 1];
				order[k] = order[k + 1];
			}
			segments[count - 1] = moved;
			order[count - 1] = movedOrder;
			--remaining;
		}
		for (u32 s = 0; s < count; ++s)
			range[s] = {segments[s].getVertexStart(), segments[s].getVertexEnd(), segments[s].getIndexStart(),
			            segments[s].getIndexEnd()};
		packSegmentData(p, range, count, staticCount);
		for (u32 s = 0; s < count; ++s)
		{
			segments[s].setVertexStart(static_cast<u16>(range[s].VertexStart));
			segments[s].setIndexStart(range[s].IndexStart);
		}
	}

	//! Reports every segment whose place changed; the bindings follow in bindingsFromSegmentPositions.
	void tellSegmentMoves(u32 p, u32 oldPosition, const u32* order, u32 count)
	{
		for (u32 s = 0; s < count; ++s)
			if (order[s] != s)
				sortCallback(oldPosition, order[s], p, s);
	}

	static void logSegmentRefused(u32 batch)
	{
		os::Printer::log("CBatchMesh::addSegment", "segments go to the batch added last", ELL_ERROR);
		(void)batch;
	}
};

//! The engine's batch mesh; the level world instantiates its own segment type.
extern template class CBatchMesh<SBoundedSegment>;
} // namespace scene
} // namespace zaz

#endif
