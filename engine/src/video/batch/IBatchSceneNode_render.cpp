// The batch node's frame: registering visible batches and segments, drawing solid batches and transparent runs.
#include "IBatchSceneNode.h"

#include "CBatchBuffer.h"
#include "CProcessBufferHeap.h"
#include "IBatchMesh.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "osTimer.h"

#include <cstdint>

namespace zaz
{
namespace scene
{
namespace
{
//! Layer argument that makes the scene manager use the node's own rendering layer.
const s32 NODE_RENDERING_LAYER = 0x7FFFFFFF;

//! A batch buffer drawn through another index list for a scope; its own list is put back afterwards.
class CScopedIndexList
{
public:
	CScopedIndexList(CBatchBuffer* buffer, u16* start, u32 count, u32 capacity)
	    : Buffer(buffer), Own(buffer->exchangeIndexStorage({start, start + count, start + capacity, false}))
	{
	}
	~CScopedIndexList() { Buffer->exchangeIndexStorage(Own); }
	CScopedIndexList(const CScopedIndexList&) = delete;
	CScopedIndexList& operator=(const CScopedIndexList&) = delete;

	//! The buffer's own indices, which the temporary list is built from.
	const u16* ownIndices() const { return Own.Start; }

private:
	CBatchBuffer* Buffer;
	CBatchBuffer::SIndexStorage Own;
};

//! A block from the process-buffer arena, given back at the end of the scope.
class CScopedProcessBuffer
{
public:
	explicit CScopedProcessBuffer(u32 bytes) : Block(allocProcessBuffer(static_cast<s32>(bytes))) {}
	~CScopedProcessBuffer() { releaseProcessBuffer(Block); }
	CScopedProcessBuffer(const CScopedProcessBuffer&) = delete;
	CScopedProcessBuffer& operator=(const CScopedProcessBuffer&) = delete;
	u16* indices() const { return static_cast<u16*>(Block); }

private:
	void* Block;
};

//! Batching switched off for a scope, so the node's draws are not gathered into the dynamic batch again.
class CBatchingOffScope
{
public:
	explicit CBatchingOffScope(video::IVideoDriver* driver)
	    : Driver(driver), WasOn(driver->getOption(video::EVDO_BATCHING))
	{
		if (WasOn)
			Driver->setOption(video::EVDO_BATCHING, false);
	}
	~CBatchingOffScope()
	{
		if (WasOn)
			Driver->setOption(video::EVDO_BATCHING, true);
	}
	CBatchingOffScope(const CBatchingOffScope&) = delete;
	CBatchingOffScope& operator=(const CBatchingOffScope&) = delete;

private:
	video::IVideoDriver* Driver;
	bool WasOn;
};

void* renderDataOf(uintptr_t value) { return reinterpret_cast<void*>(value); }

void draw(video::IVideoDriver* driver, CBatchBuffer* buffer)
{
	driver->setMaterial(buffer->getMaterial());
	driver->drawMeshBuffer(buffer);
}
} // namespace

// ---- registration

void IBatchSceneNode::registerSolidBatches()
{
	if (!SegmentVisibilityInfos)
		return;
	for (u32 i = 0; static_cast<s32>(i) < SolidBatchCount && i < RecordedBatchCount; ++i)
	{
		SSegmentVisibilityInfo& info = *getSegmentVisibilityInfo(i);
		const CBatchBuffer* buffer = getBatchBuffer(i);
		if (info.Count && buffer && isSolidBatchAddressable(i))
			SceneManager->registerNodeForRendering(this, &buffer->getMaterial(), renderDataOf(i + 1), ESNRP_SOLID,
			                                       nullptr, NODE_RENDERING_LAYER);
		info.FrameCount = os::Timer::TickCount;
		if (info.Count != info.LastCount)
			info.Flags |= VISIBLE_SET_CHANGED;
	}
}

u32 IBatchSceneNode::updateInfo(u32 first, u32 end)
{
	if (!SegmentVisibilityInfos)
		return 0;
	const u32 batchCount = RecordedBatchCount;
	u32 visible = 0;
	for (u32 i = first; i < end && i < batchCount; ++i)
	{
		SSegmentVisibilityInfo& info = *getSegmentVisibilityInfo(i);
		if (!info.Count)
			continue;
		info.FrameCount = os::Timer::TickCount;
		if (info.Count != info.LastCount)
			info.Flags |= VISIBLE_SET_CHANGED;
		visible += info.Count;
	}
	return visible;
}

void IBatchSceneNode::registerTransparentBatches()
{
	if (!SegmentVisibilityInfos)
		return;
	const u32 batchCount = RecordedBatchCount;
	for (u32 i = static_cast<u32>(SolidBatchCount); i < batchCount; ++i)
	{
		SSegmentVisibilityInfo& info = *getSegmentVisibilityInfo(i);
		const u32* list = getVisibleSegments(i);
		const CBatchBuffer* buffer = getBatchBuffer(i);
		for (u32 e = 0; buffer && e < info.Count; ++e)
		{
			const u32 segment = list[e];
			if (!isTransparentSegmentAddressable(i, segment))
				continue;
			// Batches hold world coordinates: the centre is the absolute position as it is.
			const core::vector3df centre = BatchMesh->getSegmentCenter(i, segment);
			SceneManager->registerNodeForRendering(this, &buffer->getMaterial(),
			                                       renderDataOf(i | (static_cast<uintptr_t>(segment) + 1) << 16),
			                                       ESNRP_TRANSPARENT, &centre, BatchMesh->getRenderLayer(i, segment));
		}
		// render rebuilds the list in the scene manager's drawing order.
		info.Count = 0;
		info.FrameCount = os::Timer::TickCount;
	}
}

// ---- drawing

void IBatchSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	// Without the records of postCompile there is nothing that renderData could name.
	if (!driver || !SegmentVisibilityInfos)
		return;
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	CBatchingOffScope batchingOff(driver);
	const uintptr_t value = reinterpret_cast<uintptr_t>(renderData);
	const u32 solidCount = static_cast<u32>(SolidBatchCount);
	if (value == 0)
	{
		for (u32 i = 0; i < solidCount; ++i)
			renderSolidBatch(driver, i);
	}
	else if (value <= MAX_ADDRESSABLE_SOLID_BATCHES)
	{
		if (value - 1 < solidCount)
			renderSolidBatch(driver, static_cast<u32>(value - 1));
	}
	else
		gatherTransparentSegment(driver, static_cast<u32>(value & 0xFFFF), static_cast<u32>((value >> 16) - 1));
}

void IBatchSceneNode::gatherTransparentSegment(video::IVideoDriver* driver, u32 batch, u32 segment)
{
	// Intended: crash: render data naming no transparent batch or segment of the node was read past the records.
	if (static_cast<s32>(batch) < SolidBatchCount || batch >= RecordedBatchCount ||
	    segment >= BatchMesh->getSegmentCount(batch))
		return;
	SSegmentVisibilityInfo& info = *getSegmentVisibilityInfo(batch);
	// Only the batch being gathered holds a list while drawing; any other starts a new draw (its list was
	// emptied at registration, and anything left there would be drawn twice).
	if (batch != CurrentTransparentBatch || !info.Count)
	{
		flushTransparentBatch(driver);
		CurrentTransparentBatch = batch;
		info.Count = 0;
	}
	addVisibleSegmentRaw(batch, segment);
	// Consecutive segments of this node, in the scene manager's back-to-front order, share one draw.
	if (SceneManager->getNextRenderedNode(nullptr, nullptr) != this)
		flushTransparentBatch(driver);
}

void IBatchSceneNode::renderSolidBatch(video::IVideoDriver* driver, u32 batch)
{
	SSegmentVisibilityInfo* record = getSegmentVisibilityInfo(batch);
	if (!record)
		return;
	SSegmentVisibilityInfo& info = *record;
	CBatchBuffer* buffer = getBatchBuffer(batch);
	if (!info.Count || !buffer)
	{
		info.LastCount = 0;
		return;
	}
	if (info.Count >= BatchMesh->getSegmentCount(batch))
		draw(driver, buffer);
	else if (HasVisibleIndexCache && VisibleIndexCache)
		drawSolidBatchFromCache(driver, batch, buffer);
	else
		drawSolidBatchFromProcessBuffer(driver, batch, buffer);
	info.LastCount = info.Count;
}

void IBatchSceneNode::drawSolidBatchFromCache(video::IVideoDriver* driver, u32 batch, CBatchBuffer* buffer)
{
	const u32 capacity = buffer->getIndexCount();
	CScopedIndexList cached(buffer, getCachedIndices(batch), getCachedIndexCount(batch), capacity);
	if (getSegmentVisibilityInfo(batch)->Flags & VISIBLE_SET_CHANGED)
	{
		updateIndices(batch, buffer, cached.ownIndices());
		setCachedIndexCount(batch, buffer->getIndexCount());
	}
	draw(driver, buffer);
}

void IBatchSceneNode::drawSolidBatchFromProcessBuffer(video::IVideoDriver* driver, u32 batch, CBatchBuffer* buffer)
{
	const u32 capacity = buffer->getIndexCount();
	CScopedProcessBuffer block(capacity * sizeof(u16));
	CScopedIndexList visible(buffer, block.indices(), 0, capacity);
	updateIndices(batch, buffer, visible.ownIndices());
	draw(driver, buffer);
}

void IBatchSceneNode::updateIndices(u32 batch, CBatchBuffer* buffer, const u16* indices)
{
	SSegmentVisibilityInfo& info = *getSegmentVisibilityInfo(batch);
	const u32* list = getVisibleSegments(batch);
	buffer->clearIndices();
	// A vertex start equal to the vertex count copies the indices unchanged.
	const u16 vertexCount = static_cast<u16>(buffer->getVertexCount());
	for (u32 e = 0; e < info.Count; ++e)
	{
		u32 start, end;
		BatchMesh->getSegmentIndexRange(batch, list[e], start, end);
		const u32 triangles = (end - start) / 3;
		// Intended: corrupted data: a list of more than the batch's own indices was written past the index storage; it stops there.
		if (3 * triangles > buffer->getFreeIndexCount())
			break;
		buffer->append(indices + start, vertexCount, triangles, EPT_TRIANGLES);
	}
	info.Flags &= ~VISIBLE_SET_CHANGED;
}

void IBatchSceneNode::flushTransparentBatch(video::IVideoDriver* driver)
{
	const u32 batch = CurrentTransparentBatch;
	SSegmentVisibilityInfo* info = getSegmentVisibilityInfo(batch);
	if (!info || !info->Count)
		return;
	CBatchBuffer* buffer = getBatchBuffer(batch);
	const u32* list = getVisibleSegments(batch);
	if (buffer && info->Count == 1)
	{
		// One segment draws straight from its own index range.
		u32 start, end;
		BatchMesh->getSegmentIndexRange(batch, list[0], start, end);
		CScopedIndexList own(buffer, buffer->getIndices() + start, end - start, end - start);
		draw(driver, buffer);
	}
	else if (buffer)
	{
		u32 needed = 0;
		for (u32 e = 0; e < info->Count; ++e)
		{
			u32 start, end;
			BatchMesh->getSegmentIndexRange(batch, list[e], start, end);
			needed += end - start;
		}
		CScopedProcessBuffer block(needed * sizeof(u16));
		CScopedIndexList gathered(buffer, block.indices(), 0, needed);
		updateIndices(batch, buffer, gathered.ownIndices());
		draw(driver, buffer);
	}
	info->Count = 0;
}
} // namespace scene
} // namespace zaz
