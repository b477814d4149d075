// zaz::scene::detail::CBatchMeshBase: batch records, boxes, batch partition, segment data moves and rewrites.
#include "CBatchMeshBase.h"

#include "IBatchBinding.h"
#include "IMaterialRenderer.h"
#include "IVideoDriver.h"
#include "SScopedProcessArray.h"
#include "osPrinter.h"
#include "osTimer.h"

#include <cstring>

namespace zaz
{
namespace scene
{
namespace detail
{
namespace
{
// Keeps the batch records of a batch mesh, answers range and box queries on their segments, and
// moves or rewrites segment data in place. Boxes are computed on demand: the getters go through
// refreshBoundingBoxes, which redoes static boxes when they are marked stale and dynamic ones when
// the timer tick has changed. Reordering segments is bracketed by bindingsToSegmentPositions and
// bindingsFromSegmentPositions; between the two, a binding holds a position in the segment array
// instead of a batch and segment. updateSegmentContent writes only after canRewriteSegment has
// accepted the whole request.
const core::aabbox3df DefaultBox(-1, -1, -1, 1, 1, 1);

//! The first box replaces, the others widen.
void merge(core::aabbox3df& into, const core::aabbox3df& box, bool first)
{
	if (first)
		into = box;
	else
		into.addInternalBox(box);
}

// Positions, and normals and texture coordinates where present, must be float. A null Normal or
// Coord means the component is absent, so its type is ignored. Other components are not examined.
bool isFloatLayout(const video::S3DVertexComponentArrays& layout)
{
	if (layout.PositionType != video::S3DVertexComponentArrays::ECT_FLOAT)
		return false;
	if (layout.Normal && layout.NormalType != video::S3DVertexComponentArrays::ECT_FLOAT)
		return false;
	for (const auto& set : layout.TexCoord)
		if (set.Coord && set.Type != video::S3DVertexComponentArrays::ECT_FLOAT)
			return false;
	return true;
}

// For component arrays, getVertices() points at the descriptor itself, so it is copied; for other
// vertex types a descriptor is built over the interleaved vertices. Either way the result still
// points into the content's memory and must not outlive it.
video::S3DVertexComponentArrays describeVertices(const IMeshBuffer* content)
{
	if (content->getVertexType() == video::EVT_COMPONENT_ARRAYS)
		return *static_cast<const video::S3DVertexComponentArrays*>(content->getVertices());
	video::S3DVertexComponentArrays described;
	described.assign(const_cast<void*>(content->getVertices()), content->getVertexType());
	return described;
}

void refuseRewrite(const c8* reason)
{
	os::Printer::log("CBatchMesh::updateSegmentContent", reason, ELL_WARNING);
}
} // namespace

// ---- SBatch

CBatchMeshBase::SBatch::SBatch(const SBatch& other)
    : Buffer(other.Buffer), SegmentStart(other.SegmentStart), SegmentEnd(other.SegmentEnd),
      StaticSegmentCount(other.StaticSegmentCount)
{
	if (Buffer)
		Buffer->grab();
}

CBatchMeshBase::SBatch& CBatchMeshBase::SBatch::operator=(const SBatch& other)
{
	// The new buffer is grabbed before the old one is dropped: on self-assignment, dropping first
	// could release the last reference to the buffer about to be kept. StaticBBox is deliberately
	// left out of the copy, so whoever moves records must have the static boxes recomputed.
	if (other.Buffer)
		other.Buffer->grab();
	if (Buffer)
		Buffer->drop();
	Buffer = other.Buffer;
	SegmentStart = other.SegmentStart;
	SegmentEnd = other.SegmentEnd;
	StaticSegmentCount = other.StaticSegmentCount;
	return *this;
}

CBatchMeshBase::SBatch::~SBatch()
{
	if (Buffer)
		Buffer->drop();
}

// ---- IMesh

IMeshBuffer* CBatchMeshBase::getMeshBuffer(u32 index) const
{
	return index < Batches.size() ? Batches[index].Buffer : nullptr;
}

// Returns the first batch whose material is compatible, so batch order decides between several
// matches. Batches without a buffer are passed over.
IMeshBuffer* CBatchMeshBase::getMeshBuffer(const video::SMaterial& material) const
{
	for (u32 i = 0; i < Batches.size(); ++i)
		if (CBatchBuffer* buffer = Batches[i].Buffer)
			if (buffer->Material.isBatchCompatible(material))
				return buffer;
	return nullptr;
}

const core::aabbox3df& CBatchMeshBase::getBoundingBox() const
{
	refreshBoundingBoxes();
	return BoundingBox;
}

void CBatchMeshBase::setBoundingBox(const core::aabbox3df& box)
{
	// Stamping the tick keeps this box for the current tick only if dynamic batches exist; with
	// none it stays until the static boxes are marked stale. If they are stale already, the next
	// query replaces it.
	BoundingBox = box;
	BoundingBoxTick = os::Timer::TickCount;
}

// ---- boxes

void CBatchMeshBase::refreshBoundingBoxes() const
{
	// Static boxes are redone only when stale. Dynamic sources may move at any time, so their
	// boxes are redone at most once per tick, on the first query in it.
	if (StaticBoxesDirty || (DynamicBatchCount != 0 && BoundingBoxTick != os::Timer::TickCount))
		const_cast<CBatchMeshBase*>(this)->updateBoundingBox();
}

const core::aabbox3df& CBatchMeshBase::getBatchBoundingBox(u32 batch) const
{
	// The refresh comes first because it is what writes the box into the batch's buffer, for
	// static and dynamic batches alike.
	refreshBoundingBoxes();
	if (!hasBatch(batch))
		return DefaultBox;
	const CBatchBuffer* buffer = Batches[batch].Buffer;
	return buffer ? buffer->getBoundingBox() : Batches[batch].StaticBBox;
}

void CBatchMeshBase::updateBoundingBox()
{
	// Static boxes must come first: addDynamicBoxes starts from StaticBoundingBox and each batch's
	// StaticBBox.
	if (StaticBoxesDirty)
		updateStaticBoxes();
	if (DynamicBatchCount == 0)
		return;
	addDynamicBoxes();
	BoundingBoxTick = os::Timer::TickCount;
}

void CBatchMeshBase::updateStaticBoxes()
{
	for (u32 b = 0; b < Batches.size(); ++b)
	{
		SBatch& batch = Batches[b];
		core::aabbox3df box = DefaultBox;
		for (u32 s = 0; s < batch.StaticSegmentCount; ++s)
		{
			// Preset because getSegmentBoundingBox leaves its argument untouched when the batch
			// has no buffer; the merge then changes nothing.
			core::aabbox3df segmentBox = box;
			getSegmentBoundingBox(b, s, segmentBox);
			merge(box, segmentBox, s == 0);
		}
		batch.StaticBBox = box;
		if (batch.Buffer)
			batch.Buffer->setBoundingBox(box);
		merge(StaticBoundingBox, box, b == 0);
	}
	BoundingBox = StaticBoundingBox;
	StaticBoxesDirty = false;
	BoundingBoxTick = os::Timer::TickCount;
}

void CBatchMeshBase::addDynamicBoxes()
{
	// With at least one wholly static batch, the static box is the starting point. With none, the
	// first dynamic box replaces the mesh box instead of widening it, so last tick's extent does
	// not linger.
	const bool someStatic = DynamicBatchCount < Batches.size();
	if (someStatic)
		BoundingBox = StaticBoundingBox;
	u32 handled = 0;
	// The count of handled batches ends the loop as soon as the last dynamic batch is done,
	// without scanning the static ones after it.
	for (u32 b = 0; b < Batches.size() && handled < DynamicBatchCount; ++b)
	{
		SBatch& batch = Batches[b];
		if (isStaticBatch(b))
			continue;
		const core::aabbox3df box = getDynamicBatchBox(batch, b);
		if (batch.Buffer)
			batch.Buffer->setBoundingBox(box);
		merge(BoundingBox, box, !someStatic && handled == 0);
		++handled;
	}
}

// Starts from the box of the static segments and widens it by the live source boxes of the rest.
// Static segments come first in a batch: with SegmentStart 10, SegmentEnd 16 and 4 static ones,
// count is 6 and only segments 4 and 5 are asked for. Without static segments, the first live box
// replaces the starting box; if no source is live, that starting box is returned.
core::aabbox3df CBatchMeshBase::getDynamicBatchBox(const SBatch& batch, u32 batchIndex) const
{
	const u32 count = batch.SegmentEnd - batch.SegmentStart;
	core::aabbox3df box = batch.StaticBBox;
	bool first = batch.StaticSegmentCount == 0;
	for (u32 s = batch.StaticSegmentCount; s < count; ++s)
	{
		// A source forgotten since the sort (its buffer went away) no longer has a live box.
		if (const core::aabbox3df* sourceBox = getSegmentSourceBox(batchIndex, s))
		{
			merge(box, *sourceBox, first);
			first = false;
		}
	}
	return box;
}

// True as well for a batch with no segments, where both sides are 0.
bool CBatchMeshBase::isStaticBatch(u32 batch) const
{
	const SBatch& record = Batches[batch];
	return record.StaticSegmentCount == record.SegmentEnd - record.SegmentStart;
}

// ---- IBatchList

void CBatchMeshBase::setBuffer(u32 batch, CBatchBuffer* buffer)
{
	if (!hasBatch(batch))
		return;
	// Grab before drop, so that setting the buffer already held cannot release it in between. A
	// null buffer just empties the record.
	if (buffer)
		buffer->grab();
	if (Batches[batch].Buffer)
		Batches[batch].Buffer->drop();
	Batches[batch].Buffer = buffer;
}

void CBatchMeshBase::getSegmentVertexRange(u32 batch, u32 segment, u16& start, u16& end) const
{
	if (!hasSegment(batch, segment))
	{
		start = end = 0;
		return;
	}
	const SBasicSegment& record = getSegmentRecord(batch, segment);
	start = record.VertexStart;
	end = record.VertexEnd;
}

void CBatchMeshBase::getSegmentIndexRange(u32 batch, u32 segment, u32& start, u32& end) const
{
	if (!hasSegment(batch, segment))
	{
		start = end = 0;
		return;
	}
	const SBasicSegment& record = getSegmentRecord(batch, segment);
	start = record.IndexStart;
	end = record.IndexEnd;
}

// Leaves box as the caller set it when the segment or the buffer does not exist; callers rely on
// that for their default.
void CBatchMeshBase::getSegmentBoundingBox(u32 batch, u32 segment, core::aabbox3df& box) const
{
	if (!hasSegment(batch, segment))
		return;
	const SBasicSegment& record = getSegmentRecord(batch, segment);
	if (const CBatchBuffer* buffer = Batches[batch].Buffer)
		buffer->getBoundingBox(record.VertexStart, record.VertexEnd, box);
}

void CBatchMeshBase::quantizeComponents(bool use16BitNormals, bool quantizePositions)
{
	// A batch with even one dynamic segment keeps its layout. Once a batch's components are no
	// longer float, canRewriteSegment turns down vertex rewrites for it.
	for (u32 b = 0; b < Batches.size(); ++b)
		if (Batches[b].Buffer && isStaticBatch(b))
			Batches[b].Buffer->quantizeComponents(use16BitNormals, quantizePositions);
}

void CBatchMeshBase::setRenderLayer(u32 batch, u32 segment, s16 layer)
{
	if (hasSegment(batch, segment))
		getSegmentRecord(batch, segment).setRenderLayer(layer);
}

s16 CBatchMeshBase::getRenderLayer(u32 batch, u32 segment) const
{
	return hasSegment(batch, segment) ? getSegmentRecord(batch, segment).getRenderLayer() : 0;
}

// ---- sorting

u32 CBatchMeshBase::sort(const video::IVideoDriver* driver, u32* order)
{
	u32 n = Batches.size();
	if (n == 0 || !order)
		return n;
	for (u32 i = 0; i < n; ++i)
		order[i] = i;
	// Renderers are looked up, not changed: the driver interface only offers the lookup non-const.
	auto* lookup = const_cast<video::IVideoDriver*>(driver);
	for (u32 k = 0; k < n;)
	{
		const CBatchBuffer* buffer = Batches[k].Buffer;
		video::IMaterialRenderer* renderer =
		    lookup && buffer ? lookup->getMaterialRenderer(buffer->Material.MaterialType) : nullptr;
		// A batch without a buffer or a known renderer counts as solid, and so does every batch
		// when there is no driver.
		if (!renderer || !renderer->isTransparent())
		{
			++k;
			continue;
		}
		--n;
		// Static boxes stay where they are (records copy without them); sort makes them stale anyway.
		const SBatch moved = Batches[k];
		// The batch swapped into k has not been examined yet, so k does not advance. With solid S
		// and transparent T, the row T S T becomes S T T: first T at 0 swaps with T at 2, then
		// with S at 1, and 1 is returned.
		Batches[k] = Batches[n];
		Batches[n] = moved;
		const u32 movedOrder = order[k];
		order[k] = order[n];
		order[n] = movedOrder;
		if (n <= k)
			break;
	}
	return n;
}

// Every binding follows its segment, static sources' too, not only those of dynamic segments.
// Intended: corrupted data: a static source buffer went on naming its batch's old place and wrote into the batch now there.
void CBatchMeshBase::bindingsToSegmentPositions()
{
	for (video::IBatchBinding* binding = getNextBinding(nullptr); binding;)
	{
		// Fetched first, because unbinding clears the binding's link to the next one.
		video::IBatchBinding* next = getNextBinding(binding);
		const u32 batch = binding->getBatch(), segment = binding->getSegment();
		// Position is the batch's start plus the segment: segment 3 of a batch starting at 12
		// becomes batch 0, segment 15. Batch 0 is only a placeholder until
		// bindingsFromSegmentPositions runs. Bindings that name no existing segment are released.
		if (batch < Batches.size() && segment < Batches[batch].SegmentEnd - Batches[batch].SegmentStart)
			binding->setInBatch(this, 0, Batches[batch].SegmentStart + segment);
		else
			binding->setInBatch(nullptr, 0, 0);
		binding = next;
	}
}

// Expects bindings to hold array positions, and the batch records to describe the new arrangement
// already. newPositions maps old position to new. If it is null, or the lookup table could not be
// allocated, every binding is released, since its position would otherwise be read as a segment of
// batch 0.
void CBatchMeshBase::bindingsFromSegmentPositions(const u32* newPositions)
{
	const u32 size = getSegmentArraySize();
	SScopedProcessArray<u32> batchAt(size);
	for (video::IBatchBinding* binding = getNextBinding(nullptr); binding;)
	{
		video::IBatchBinding* next = getNextBinding(binding);
		if (!newPositions || !batchAt.get())
			binding->setInBatch(nullptr, 0, 0);
		binding = next;
	}
	if (!newPositions || !batchAt.get())
		return;
	// Inverts the batch ranges into a table from position to batch, so each binding is resolved
	// with one lookup.
	for (u32 b = 0; b < Batches.size(); ++b)
		for (u32 position = Batches[b].SegmentStart; position < Batches[b].SegmentEnd; ++position)
			batchAt.get()[position] = b;
	for (video::IBatchBinding* binding = getNextBinding(nullptr); binding; binding = getNextBinding(binding))
	{
		const u32 position = newPositions[binding->getSegment()];
		const u32 batch = batchAt.get()[position];
		binding->setInBatch(this, batch, position - Batches[batch].SegmentStart);
	}
}

// Closes the gaps in a batch's vertices and indices, static segments first and dynamic ones after
// them, and rewrites ranges to the new places. The static ranges must be listed in ascending
// storage order, because each is moved down before the next is read. When there is no client
// memory or a temporary block cannot be allocated, data and ranges both stay unchanged.
void CBatchMeshBase::packSegmentData(u32 batch, SSegmentRange* ranges, u32 count, u32 staticCount)
{
	CBatchBuffer* buffer = Batches[batch].Buffer;
	if (!buffer || !buffer->getBuffers().VertexStart)
		return;
	const u32 stride = buffer->getVertexSize();
	u8* vertices = buffer->getBuffers().VertexStart;
	u16* indices = buffer->getIndices();
	u32 staticVertices = 0, staticIndices = 0, dynamicVertices = 0, dynamicIndices = 0;
	for (u32 s = 0; s < count; ++s)
	{
		const u32 v = ranges[s].VertexEnd - ranges[s].VertexStart;
		const u32 i = ranges[s].IndexEnd - ranges[s].IndexStart;
		(s < staticCount ? staticVertices : dynamicVertices) += v;
		(s < staticCount ? staticIndices : dynamicIndices) += i;
	}
	SScopedProcessArray<u8> vertexBlock(stride * dynamicVertices);
	SScopedProcessArray<u16> indexBlock(dynamicIndices);
	if ((dynamicVertices && !vertexBlock.get()) || (dynamicIndices && !indexBlock.get()))
		return;
	// Dynamic segments are copied aside first: the static ones then move down over their old places.
	u32 vertexAt = staticVertices, indexAt = staticIndices;
	for (u32 s = staticCount; s < count; ++s)
	{
		SSegmentRange& range = ranges[s];
		const u32 v = range.VertexEnd - range.VertexStart, i = range.IndexEnd - range.IndexStart;
		memcpy(vertexBlock.get() + (vertexAt - staticVertices) * stride, vertices + range.VertexStart * stride,
		       v * stride);
		u16* to = indexBlock.get() + (indexAt - staticIndices);
		// The shift works modulo 65536, so moving down needs no signed arithmetic: from vertex 100
		// to 40 it is 65476, and index 105 becomes 45.
		const u16 shift = static_cast<u16>(vertexAt - range.VertexStart);
		for (u32 k = 0; k < i; ++k)
			to[k] = static_cast<u16>(indices[range.IndexStart + k] + shift);
		range = {vertexAt, vertexAt + v, indexAt, indexAt + i};
		vertexAt += v;
		indexAt += i;
	}
	vertexAt = indexAt = 0;
	for (u32 s = 0; s < staticCount; ++s)
	{
		SSegmentRange& range = ranges[s];
		const u32 v = range.VertexEnd - range.VertexStart, i = range.IndexEnd - range.IndexStart;
		// Source and destination may overlap when the gap is smaller than the segment, hence
		// memmove.
		memmove(vertices + vertexAt * stride, vertices + range.VertexStart * stride, v * stride);
		const u16 shift = static_cast<u16>(vertexAt - range.VertexStart);
		for (u32 k = 0; k < i; ++k)
			indices[indexAt + k] = static_cast<u16>(indices[range.IndexStart + k] + shift);
		range = {vertexAt, vertexAt + v, indexAt, indexAt + i};
		vertexAt += v;
		indexAt += i;
	}
	if (dynamicVertices)
		memcpy(vertices + staticVertices * stride, vertexBlock.get(), dynamicVertices * stride);
	if (dynamicIndices)
		memcpy(indices + staticIndices, indexBlock.get(), dynamicIndices * sizeof(u16));
}

// ---- rewriting a segment

// Intended: corrupted data: content larger than the segment, or quantised or moved batches, were written over other data.
bool CBatchMeshBase::canRewriteSegment(u32 batch, u32 segment, const IMeshBuffer* content, u32 attributeMask,
                                       bool updateIndices) const
{
	if (!content || !hasSegment(batch, segment) || !Batches[batch].Buffer)
	{
		refuseRewrite("no such segment or no content");
		return false;
	}
	const CBatchBuffer* buffer = Batches[batch].Buffer;
	const SBasicSegment& record = getSegmentRecord(batch, segment);
	const u32 srcStart = content->getVertexIndexStart();
	const u32 srcEnd = content->getVertexIndexEnd();
	// The count that indices are checked against. It stays the segment's current one unless
	// vertices are replaced too.
	u32 vertexCount = record.VertexEnd - record.VertexStart;
	if (attributeMask)
	{
		if (!buffer->getBuffers().VertexStart || !isFloatLayout(buffer->Vertices))
		{
			refuseRewrite("the batch was quantised or moved to a hardware buffer");
			return false;
		}
		// Vertices are copied by 16-bit vertex numbers: a range reaching past them would be read wrapped.
		if (srcEnd > 0xFFFF)
		{
			refuseRewrite("content's vertices lie beyond 16-bit vertex numbers");
			return false;
		}
		// The limit is the segment's reserved storage, not its current end, so a segment that
		// shrank can grow again. With VertexStart 100, VertexEnd 110 and VertexEndStorage 140, up
		// to 40 vertices fit.
		if (srcEnd < srcStart || srcEnd - srcStart > static_cast<u32>(record.VertexEndStorage - record.VertexStart))
		{
			refuseRewrite("content has more vertices than the segment's storage");
			return false;
		}
		vertexCount = srcEnd - srcStart;
	}
	if (!updateIndices)
		return true;
	// Only whole triangles count: 7 indices are treated as 6.
	const u32 n = content->getIndexCount() / 3 * 3;
	if (content->getIndexType() != video::EIT_16BIT || (n && !content->getIndices()) ||
	    n > record.IndexEndStorage - record.IndexStart)
	{
		refuseRewrite("content has more indices than the segment's storage");
		return false;
	}
	const u16* indices = content->getIndices();
	// Indices are numbered in the content's own range, so each must lie within vertexCount from
	// srcStart. Checking them all here means a refusal leaves the segment untouched.
	for (u32 k = 0; k < n; ++k)
		if (indices[k] < srcStart || indices[k] - srcStart >= vertexCount)
		{
			refuseRewrite("content indices address vertices outside the segment");
			return false;
		}
	return true;
}

bool CBatchMeshBase::updateSegmentContent(u32 batch, u32 segment, const IMeshBuffer* content, u32 attributeMask,
                                          bool updateIndices, bool useMaterial)
{
	if (!canRewriteSegment(batch, segment, content, attributeMask, updateIndices))
		return false;
	CBatchBuffer* buffer = Batches[batch].Buffer;
	SBasicSegment& record = getSegmentRecord(batch, segment);
	const u32 srcStart = content->getVertexIndexStart();
	if (attributeMask)
	{
		const u32 srcEnd = content->getVertexIndexEnd();
		u8* dest = buffer->getBuffers().VertexStart + static_cast<size_t>(record.VertexStart) * buffer->getVertexSize();
		buffer->overwrite(describeVertices(content), static_cast<u16>(srcStart), static_cast<u16>(srcEnd), dest,
		                  attributeMask, useMaterial ? &content->getMaterial() : nullptr);
		// The end follows the new vertex count while the reserved storage stays as it was.
		record.setVertexEnd(static_cast<u16>(record.VertexStart + (srcEnd - srcStart)));
		// Intended: wrong result: a batch drawn through a hardware buffer kept showing the segment's old vertices.
		buffer->setDirty(EBT_VERTEX);
	}
	if (updateIndices)
	{
		const u32 n = content->getIndexCount() / 3 * 3;
		// Indices are rebased from the content's numbering to the batch's: with VertexStart 200
		// and srcStart 50 the offset is 150, so index 53 becomes 203.
		buffer->overwrite(content->getIndices(), static_cast<int>(record.VertexStart) - static_cast<int>(srcStart), n,
		                  EPT_TRIANGLES, buffer->getIndices() + record.IndexStart);
		record.setIndexEnd(record.IndexStart + n);
	}
	// Called last, when the record already has its new ends.
	segmentContentUpdateCallback(batch, segment, attributeMask != 0, updateIndices);
	return true;
}
} // namespace detail
} // namespace scene
} // namespace zaz
