// zaz::scene::IIndexBuffer: an index array whose width (16 or 32 bits) is chosen, and can be changed, at run time.
#ifndef ZAZ_I_INDEX_BUFFER_H
#define ZAZ_I_INDEX_BUFFER_H

#include "EHardwareBufferFlags.h"
#include "EIndexTypes.h"
#include "IReferenceCounted.h"

namespace zaz
{
namespace scene
{
//! Values go in and come out as u32; a 16-bit buffer keeps their low 16 bits. Indices below size(),
//! unchecked.
class IIndexBuffer : public virtual IReferenceCounted
{
public:
	//! The first index; null while there is no storage.
	virtual void* getData() = 0;
	virtual video::E_INDEX_TYPE getType() const = 0;
	//! Rebuilds the storage for another width, keeping every value (a 16-bit width keeps the low 16
	//! bits). Capacity = size.
	virtual void setType(video::E_INDEX_TYPE indexType) = 0;
	//! Bytes per index: 2 or 4.
	virtual u32 stride() const = 0;
	virtual u32 size() const = 0;
	virtual void push_back(const u32& element) = 0;
	virtual u32 operator[](u32 index) const = 0;
	//! The last value; 0 on an empty buffer.
	virtual u32 getLast() = 0;
	virtual void setValue(u32 index, u32 value) = 0;
	//! Sets the count; new entries are unset, the storage grows to exactly the count when short.
	virtual void set_used(u32 usedNow) = 0;
	//! Sets the capacity; entries past it are dropped.
	virtual void reallocate(u32 newSize) = 0;
	virtual u32 allocated_size() const = 0;
	virtual void* pointer() = 0;
	virtual E_HARDWARE_MAPPING getHardwareMappingHint() const = 0;
	virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint) = 0;
	//! Raises the change id, telling a driver that keeps a copy to upload it again.
	virtual void setDirty() = 0;
	virtual u32 getChangedID() const = 0;
};
} // namespace scene
} // namespace zaz

#endif
