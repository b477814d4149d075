// zaz::scene::CIndexBuffer: the index buffer that forwards every operation to a list of one index width.
#ifndef ZAZ_C_INDEX_BUFFER_H
#define ZAZ_C_INDEX_BUFFER_H

#include "IIndexBuffer.h"

namespace zaz
{
namespace scene
{
//! Holds one list of 16-bit or 32-bit indices; setType exchanges it.
class CIndexBuffer : public IIndexBuffer
{
public:
	//! The list interface, one implementation per index width.
	class IIndexList
	{
	public:
		// Virtual because the buffer knows its list only as an IIndexList pointer, and deleting a
		// derived list through that pointer needs it.
		virtual ~IIndexList() = default;
		virtual u32 stride() const = 0;
		virtual u32 size() const = 0;
		// Indices pass as u32 whatever width is stored. A 16-bit element can represent no more
		// than 65535, so larger values call for the 32-bit type.
		virtual void push_back(const u32& element) = 0;
		virtual u32 operator[](u32 index) const = 0;
		virtual u32 getLast() = 0;
		virtual void setValue(u32 index, u32 value) = 0;
		virtual void set_used(u32 usedNow) = 0;
		virtual void reallocate(u32 newSize) = 0;
		virtual u32 allocated_size() const = 0;
		virtual void* pointer() = 0;
		virtual video::E_INDEX_TYPE getType() const = 0;
	};

	// The forwarders below use List without a null test, so a list has to be in place before the
	// first of them is called.
	explicit CIndexBuffer(video::E_INDEX_TYPE indexType);
	~CIndexBuffer() override;

	// Same address as pointer(). It is untyped, so read it by getType() or stride(), and fetch it
	// again after setType or reallocate.
	void* getData() override { return List->pointer(); }
	video::E_INDEX_TYPE getType() const override { return List->getType(); }
	void setType(video::E_INDEX_TYPE indexType) override;
	u32 stride() const override { return List->stride(); }
	u32 size() const override { return List->size(); }
	void push_back(const u32& element) override { List->push_back(element); }
	u32 operator[](u32 index) const override { return (*List)[index]; }
	u32 getLast() override { return List->getLast(); }
	void setValue(u32 index, u32 value) override { List->setValue(index, value); }
	void set_used(u32 usedNow) override { List->set_used(usedNow); }
	void reallocate(u32 newSize) override { List->reallocate(newSize); }
	u32 allocated_size() const override { return List->allocated_size(); }
	void* pointer() override { return List->pointer(); }
	E_HARDWARE_MAPPING getHardwareMappingHint() const override { return MappingHint; }
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint) override { MappingHint = hint; }
	// The writing forwarders leave ChangedID alone, so call this after a batch of edits: a new
	// buffer reports 1, and 2 after one call.
	void setDirty() override { ++ChangedID; }
	u32 getChangedID() const override { return ChangedID; }

private:
	IIndexList* List = nullptr;
	E_HARDWARE_MAPPING MappingHint = EHM_NEVER;
	u32 ChangedID = 1;
};
} // namespace scene
} // namespace zaz

#endif
