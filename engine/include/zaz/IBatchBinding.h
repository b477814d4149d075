// zaz::video::IBatchBinding: the driver binding part that says where a mesh buffer lies in a static batch.
#ifndef ZAZ_I_BATCH_BINDING_H
#define ZAZ_I_BATCH_BINDING_H

#include "IDriverBinding.h"
#include "zazTypes.h"

namespace zaz
{
namespace scene
{
class IBatchList;
}

namespace video
{
//! Set by the driver when it compiles a draw of the buffer into a batch list, and by the list when it
//! reorders or clears its batches. The list keeps track of the bindings that name it, so a binding never
//! outlives the knowledge of its list: the list resets it when it goes, and a binding destroyed with its
//! mesh buffer makes the list forget that buffer as a segment source.
class IBatchBinding : public IDriverBinding
{
public:
	IBatchBinding() = default;
	IBatchBinding(const IBatchBinding&) = delete;
	IBatchBinding& operator=(const IBatchBinding&) = delete;
	~IBatchBinding() override;

	//! The list the buffer was compiled into, or null.
	scene::IBatchList* getBatchList() const { return BatchList; }
	u32 getBatch() const { return Batch; }
	u32 getSegment() const { return Segment; }
	//! Names the buffer's place; a null list means the buffer is in no batch.
	void setInBatch(scene::IBatchList* list, u32 batch, u32 segment);

protected:
	scene::IBatchList* BatchList = nullptr;
	u32 Batch = 0;
	u32 Segment = 0;

private:
	friend class scene::IBatchList;
	//! Links of the list's intrusive list of bindings.
	IBatchBinding* PreviousInList = nullptr;
	IBatchBinding* NextInList = nullptr;
};
} // namespace video
} // namespace zaz

#endif
