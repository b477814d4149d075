// zaz::scene::IBatchCompileCallback: hook called for each segment a compile makes from a drawn mesh buffer.
#ifndef ZAZ_I_BATCH_COMPILE_CALLBACK_H
#define ZAZ_I_BATCH_COMPILE_CALLBACK_H

#include "SCompileInfo.h"
#include "zazTypes.h"

namespace zaz
{
namespace scene
{
class IBatchList;

//! Lists store a plain pointer to a callback and never own it.
class IBatchCompileCallback
{
public:
	virtual ~IBatchCompileCallback() = default;
	virtual void operator()(IBatchList* batchList, u32 batch, u32 segment, const SCompileInfo& data) = 0;
};
} // namespace scene
} // namespace zaz

#endif
