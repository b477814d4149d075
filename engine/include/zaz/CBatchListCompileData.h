// zaz::video::CBatchListCompileData: the compile data that has the driver bake draws into a batch list.
#ifndef ZAZ_C_BATCH_LIST_COMPILE_DATA_H
#define ZAZ_C_BATCH_LIST_COMPILE_DATA_H

#include "IBatchList.h"
#include "IVideoDriver.h"

namespace zaz
{
namespace video
{
//! Lives on the stack of the compile; the driver keeps the pointer between beginCompile and endCompile.
class CBatchListCompileData : public IVideoDriver::ICompileData
{
public:
	//! The type getType answers.
	static const u32 Type = 0;

	CBatchListCompileData(scene::IBatchList* batchList, u32 maxVertexBufferSize, u32 maxIndexBufferSize)
	    : BatchList(batchList), MaxVertexBufferSize(maxVertexBufferSize), MaxIndexBufferSize(maxIndexBufferSize)
	{
	}

	u32 getType() const { return Type; }

	//! The list the draws go to; not grabbed.
	scene::IBatchList* BatchList;
	//! Bytes of vertex storage the driver reserves for one batch (it clamps them to 65535 largest vertices).
	u32 MaxVertexBufferSize;
	//! Bytes of index storage the driver reserves for one batch.
	u32 MaxIndexBufferSize;
};
} // namespace video
} // namespace zaz

#endif
