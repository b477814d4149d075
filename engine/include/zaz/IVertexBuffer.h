// zaz::scene::IVertexBuffer: a vertex array whose record kind is chosen, and can be changed, at run time.
#ifndef ZAZ_I_VERTEX_BUFFER_H
#define ZAZ_I_VERTEX_BUFFER_H

#include "EHardwareBufferFlags.h"
#include "IReferenceCounted.h"
#include "S3DVertex.h"

namespace zaz
{
namespace scene
{
//! Element indices are below size(); they are not checked. Records are handed over as S3DVertex
//! references: the shared first 36 bytes, behind which a longer kind continues at the same address.
class IVertexBuffer : public virtual IReferenceCounted
{
public:
	//! The first record; null while there is no storage.
	virtual void* getData() = 0;
	virtual video::E_VERTEX_TYPE getType() const = 0;
	//! Rebuilds the storage for another kind, keeping every record (the fields both kinds share; a longer
	//! kind's extra fields get the values its conversion from a standard record gives). Capacity = size.
	virtual void setType(video::E_VERTEX_TYPE vertexType) = 0;
	//! Bytes per record: 36, 44 or 60.
	virtual u32 stride() const = 0;
	virtual u32 size() const = 0;
	//! Appends a record of the buffer's own kind, copied whole from the address of element.
	virtual void push_back(const video::S3DVertex& element) = 0;
	virtual video::S3DVertex& operator[](const u32 index) const = 0;
	//! The last record; on an empty buffer a zeroed record of the buffer's own, owned by the buffer.
	virtual video::S3DVertex& getLast() = 0;
	//! Sets the record count; new records are unset, the storage grows to exactly the count when short.
	virtual void set_used(u32 usedNow) = 0;
	//! Sets the capacity; records past it are dropped.
	virtual void reallocate(u32 newSize) = 0;
	virtual u32 allocated_size() const = 0;
	virtual video::S3DVertex* pointer() = 0;
	virtual E_HARDWARE_MAPPING getHardwareMappingHint() const = 0;
	virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint) = 0;
	//! Raises the change id, telling a driver that keeps a copy to upload it again.
	virtual void setDirty() = 0;
	virtual u32 getChangedID() const = 0;
};
} // namespace scene
} // namespace zaz

#endif
