// zaz::video::IBatchBinding: a mesh buffer's place in a static batch, kept known to its batch list.
#include "IBatchBinding.h"

#include "IBatchList.h"

namespace zaz
{
namespace video
{
IBatchBinding::~IBatchBinding() { setInBatch(nullptr, 0, 0); }

void IBatchBinding::setInBatch(scene::IBatchList* list, u32 batch, u32 segment)
{
	if (list != BatchList)
	{
		if (BatchList)
			BatchList->detachBinding(this);
		if (list)
			list->attachBinding(this);
	}
	BatchList = list;
	Batch = batch;
	Segment = segment;
}
} // namespace video
} // namespace zaz
