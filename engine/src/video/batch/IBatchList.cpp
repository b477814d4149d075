// zaz::scene::IBatchList: the compile callback, the hardware transfer and the bindings naming the list.
#include "IBatchList.h"

#include "CBatchBuffer.h"
#include "IBatchBinding.h"

namespace zaz
{
namespace scene
{
// Holds what batch lists have in common: an intrusive doubly linked list of the bindings that name
// them, plus default quantising and hardware transfer over their buffers.
// IBatchBinding::setInBatch drives attachBinding and detachBinding and then stores the place
// itself. The destructor releases every binding, so none goes on pointing at a list that is gone.
IBatchList::~IBatchList() { resetBindings(); }

void IBatchList::setSegmentCompileInfo(u32 batch, u32 segment, const SCompileInfo& info)
{
	if (CompileCallback)
		(*CompileCallback)(this, batch, segment, info);
}

void IBatchList::quantizeComponents(bool use16BitNormals, bool quantizePositions)
{
	for (u32 batch = 0; batch < getBatchCount(); ++batch)
		if (CBatchBuffer* buffer = getBuffer(batch))
			buffer->quantizeComponents(use16BitNormals, quantizePositions);
}

namespace
{
//! Vertex bytes a batch buffer holds in client memory.
u32 vertexBytesOf(const CBatchBuffer* buffer)
{
	if (!buffer)
		return 0;
	const CBatchBuffer::CBuffers& storage = buffer->getBuffers();
	return static_cast<u32>(storage.VertexEnd - storage.VertexStart);
}
} // namespace

void IBatchList::transferToHardwareBuffers(E_HARDWARE_MAPPING mapping, u32 maxBytes)
{
	const u32 count = getBatchCount();
	u64 total = 0;
	for (u32 batch = 0; batch < count; ++batch)
		if (isBatchTransferable(batch))
			total += vertexBytesOf(getBuffer(batch));
	// A limit of 0 means no limit.
	const bool takeAll = maxBytes == 0 || maxBytes >= total;
	u64 used = 0;
	for (u32 batch = 0; batch < count && (takeAll || used < maxBytes); ++batch)
	{
		CBatchBuffer* buffer = getBuffer(batch);
		if (!buffer || !isBatchTransferable(batch) || !buffer->getBuffers().VertexStart)
			continue;
		const u32 size = vertexBytesOf(buffer);
		// A batch that does not fit is skipped, and smaller later ones may still be taken. With a
		// limit of 100 and sizes 60, 50 and 40, the first and third go.
		if (!takeAll && used + size > maxBytes)
			continue;
		buffer->transferToHardwareBuffer(mapping);
		used += size;
	}
}

bool IBatchList::isBatchTransferable(u32) const { return true; }

// Hook run by detachBinding before it unlinks the binding; resetBindings does not call it.
void IBatchList::forgetSourcesOf(const video::IBatchBinding*) {}

void IBatchList::resetBindings()
{
	// Fields are cleared directly instead of through setInBatch. With BatchList null, a binding
	// destroyed later has nothing to detach from.
	while (video::IBatchBinding* binding = Bindings)
	{
		Bindings = binding->NextInList;
		binding->PreviousInList = binding->NextInList = nullptr;
		binding->BatchList = nullptr;
		binding->Batch = binding->Segment = 0;
	}
}

// Null asks for the head. Detaching clears the links, so a loop that may detach must fetch the
// next binding beforehand.
video::IBatchBinding* IBatchList::getNextBinding(const video::IBatchBinding* binding) const
{
	return binding ? binding->NextInList : Bindings;
}

void IBatchList::attachBinding(video::IBatchBinding* binding)
{
	binding->PreviousInList = nullptr;
	binding->NextInList = Bindings;
	if (Bindings)
		Bindings->PreviousInList = binding;
	Bindings = binding;
}

void IBatchList::detachBinding(video::IBatchBinding* binding)
{
	forgetSourcesOf(binding);
	// No predecessor means the binding is the head, so the head itself moves on.
	if (binding->PreviousInList)
		binding->PreviousInList->NextInList = binding->NextInList;
	else
		Bindings = binding->NextInList;
	if (binding->NextInList)
		binding->NextInList->PreviousInList = binding->PreviousInList;
	binding->PreviousInList = binding->NextInList = nullptr;
}
} // namespace scene
} // namespace zaz
