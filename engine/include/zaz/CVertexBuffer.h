// zaz::scene::CVertexBuffer: the vertex buffer that forwards every record operation to a list of one kind.
#ifndef ZAZ_C_VERTEX_BUFFER_H
#define ZAZ_C_VERTEX_BUFFER_H

#include "IVertexBuffer.h"

namespace zaz
{
namespace scene
{
//! Holds one list of the standard, two-coordinate or tangent records; setType exchanges it. Component
//! arrays have no list: a buffer made or set to them holds none and supports no record operation.
class CVertexBuffer : public IVertexBuffer
{
public:
	//! The list interface, one implementation per record kind.
	class IVertexList
	{
	public:
		virtual ~IVertexList() = default;
		virtual u32 stride() const = 0;
		virtual u32 size() const = 0;
		virtual void push_back(const video::S3DVertex& element) = 0;
		virtual video::S3DVertex& operator[](const u32 index) const = 0;
		virtual video::S3DVertex& getLast() = 0;
		virtual void set_used(u32 usedNow) = 0;
		virtual void reallocate(u32 newSize) = 0;
		virtual u32 allocated_size() const = 0;
		virtual video::S3DVertex* pointer() = 0;
		virtual video::E_VERTEX_TYPE getType() const = 0;
	};

	explicit CVertexBuffer(video::E_VERTEX_TYPE vertexType);
	~CVertexBuffer() override;

	void* getData() override { return List->pointer(); }
	video::E_VERTEX_TYPE getType() const override { return List->getType(); }
	void setType(video::E_VERTEX_TYPE vertexType) override;
	u32 stride() const override { return List->stride(); }
	u32 size() const override { return List->size(); }
	void push_back(const video::S3DVertex& element) override { List->push_back(element); }
	video::S3DVertex& operator[](const u32 index) const override { return (*List)[index]; }
	video::S3DVertex& getLast() override { return List->getLast(); }
	void set_used(u32 usedNow) override { List->set_used(usedNow); }
	void reallocate(u32 newSize) override { List->reallocate(newSize); }
	u32 allocated_size() const override { return List->allocated_size(); }
	video::S3DVertex* pointer() override { return List->pointer(); }
	E_HARDWARE_MAPPING getHardwareMappingHint() const override { return MappingHint; }
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint) override { MappingHint = hint; }
	void setDirty() override { ++ChangedID; }
	u32 getChangedID() const override { return ChangedID; }

private:
	IVertexList* List = nullptr;
	E_HARDWARE_MAPPING MappingHint = EHM_NEVER;
	u32 ChangedID = 1;
};
} // namespace scene
} // namespace zaz

#endif
