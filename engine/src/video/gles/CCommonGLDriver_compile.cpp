// The OpenGL ES driver's static-batch compile: draws become batches and segments of a batch list.
#include "CBatchListCompileData.h"
#include "CCommonGLDriver.h"

#include "osPrinter.h"

namespace zaz
{
namespace video
{
namespace
{
//! 65535 vertices of the widest interleaved vertex.
const u32 MaxCompileVertexBytes = 65535 * S3DVertexComponentArrays::MAX_STRIDE;
//! The smallest vertex (a float position): the segment limit is what the reserved storage can hold of it.
const u32 SmallestVertexBytes = 12;

void refuseCompile(const c8* reason) { os::Printer::log("CCommonGLDriver::beginCompile", reason, ELL_ERROR); }
} // namespace

void CCommonGLDriver::beginCompile(ICompileData* data)
{
	// The batch-list compile data is the only kind there is.
	const auto* compile = static_cast<CBatchListCompileData*>(data);
	// Intended: crash: a compile without data or without a batch list crashed at its first draw.
	if (!compile || !compile->BatchList)
	{
		refuseCompile("no batch list to compile into");
		return;
	}
	flush();
	BatchingBeforeCompile = getOption(EVDO_BATCHING);
	setOption(EVDO_BATCHING, true);
	CompileList = compile->BatchList;
	CompileBatch = CompileSegment = -1;
	VertexBytesBeforeCompile = DynamicVertexBuffer ? BatchBuffer->getVertexCapacityBytes() : 0;
	IndexBytesBeforeCompile = DynamicIndexBuffer ? BatchBuffer->getIndexCapacityBytes() & ~1u : 0;
	const u32 vertexBytes =
	    compile->MaxVertexBufferSize < MaxCompileVertexBytes ? compile->MaxVertexBufferSize : MaxCompileVertexBytes;
	MaxBatchSegmentSizeBeforeCompile = MaxBatchSegmentSize;
	MaxBatchSegmentSize = vertexBytes / SmallestVertexBytes;
	allocateDynamicBatch(vertexBytes, compile->MaxIndexBufferSize);
}

void CCommonGLDriver::endCompile()
{
	if (!isCompiling())
		return;
	flush();
	CompileList = nullptr;
	CompileBatch = CompileSegment = -1;
	MaxBatchSegmentSize = MaxBatchSegmentSizeBeforeCompile;
	if (VertexBytesBeforeCompile || IndexBytesBeforeCompile)
		allocateDynamicBatch(VertexBytesBeforeCompile, IndexBytesBeforeCompile);
	else
		releaseDynamicBatch();
	setOption(EVDO_BATCHING, BatchingBeforeCompile);
}

void CCommonGLDriver::endCompiledBatch()
{
	if (CompileBatch < 0 || CompileList->getSegmentCount(static_cast<u32>(CompileBatch)) == 0)
		return;
	// The batch keeps a trimmed copy; the driver's storage is reused for the next batch.
	auto* copy = new scene::CBatchBuffer(BatchBuffer);
	CompileList->setBuffer(static_cast<u32>(CompileBatch), copy);
	copy->drop();
	CompileBatch = -1;
}

void CCommonGLDriver::registerCompiledSegment(u32 firstVertex, u32 vertexCount, u32 firstIndex, u32 indexCount,
                                              IDriverBinding** binding)
{
	if (CompileBatch < 0)
		CompileBatch = static_cast<s32>(CompileList->addBatch());
	const u32 segment =
	    CompileList->addSegment(static_cast<u32>(CompileBatch), static_cast<u16>(firstVertex),
	                            static_cast<u16>(firstVertex + vertexCount), firstIndex, firstIndex + indexCount);
	if (segment == 0xFFFFFFFF)
		return;
	CompileSegment = static_cast<s32>(segment);
	if (IBatchBinding* held = ensureBinding(binding))
		held->setInBatch(CompileList, static_cast<u32>(CompileBatch), segment);
}
} // namespace video
} // namespace zaz
