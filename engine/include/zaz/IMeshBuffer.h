// zaz::scene::IMeshBuffer: one unit of drawing: a material, vertices of one type, 16-bit triangle-list indices.
#ifndef ZAZ_I_MESH_BUFFER_H
#define ZAZ_I_MESH_BUFFER_H

#include "EHardwareBufferFlags.h"
#include "EIndexTypes.h"
#include "EPrimitiveTypes.h"
#include "IDriverBinding.h"
#include "IReferenceCounted.h"
#include "S3DVertex.h"
#include "SMaterial.h"
#include "aabbox3d.h"

namespace zaz
{
namespace scene
{
//! Code that edits the vertex or index array in place calls setDirty for what it edited, so that a
//! driver holding hardware copies uploads them again. Per-vertex accessors take indices below
//! getVertexCount(); they are not checked.
class IMeshBuffer : public virtual IReferenceCounted
{
public:
	//! Deletes the driver binding.
	~IMeshBuffer() override { delete DriverBinding; }

	// ---- driver data and the flags static batching reads

	//! The binding slot: the driver fills it when it first draws the buffer; the buffer owns what it holds.
	video::IDriverBinding*& getDriverBinding() { return DriverBinding; }
	video::IDriverBinding* getDriverBinding() const { return DriverBinding; }
	//! Set on buffers whose content is rewritten every frame (skinning, morphing).
	bool isDynamic() const { return Dynamic; }
	void setDynamic(bool dynamic) { Dynamic = dynamic; }
	//! Read only for dynamic buffers: whether their node shows them.
	bool isVisible() const { return Visible; }
	void setVisible(bool visible) { Visible = visible; }

	// ---- content

	virtual E_PRIMITIVE_TYPE getPrimitiveType() const = 0;
	virtual video::SMaterial& getMaterial() = 0;
	virtual const video::SMaterial& getMaterial() const = 0;
	virtual video::E_VERTEX_TYPE getVertexType() const = 0;
	virtual const void* getVertices() const = 0;
	virtual void* getVertices() = 0;
	virtual u32 getVertexCount() const = 0;
	//! The range of vertices the indices use: all of them.
	virtual u32 getVertexIndexStart() const { return 0; }
	virtual u32 getVertexIndexEnd() const { return getVertexCount(); }
	virtual video::E_INDEX_TYPE getIndexType() const = 0;
	virtual const u16* getIndices() const = 0;
	virtual u16* getIndices() = 0;
	virtual u32 getIndexCount() const = 0;

	virtual const core::aabbox3df& getBoundingBox() const = 0;
	virtual void setBoundingBox(const core::aabbox3df& box) = 0;
	//! The box around the vertex positions; the zero box when there are none.
	virtual void recalculateBoundingBox() = 0;

	virtual const core::vector3df& getPosition(u32 i) const = 0;
	virtual core::vector3df& getPosition(u32 i) = 0;
	virtual const core::vector3df& getNormal(u32 i) const = 0;
	virtual core::vector3df& getNormal(u32 i) = 0;
	//! Texture coordinates of vertex i; the array-backed buffer answers its first set whatever set is.
	virtual const core::vector2d<f32>& getTCoords(u32 i, u32 set) const = 0;
	virtual core::vector2d<f32>& getTCoords(u32 i, u32 set) = 0;

	//! Appends numVertices packed vertices of this buffer's type and indices relative to them, which
	//! become indices after the present vertices. Nothing happens when vertices is the buffer's own
	//! vertex array. Refused with a log line when an index does not name one of the appended vertices
	//! or the buffer would pass 65536 vertices.
	virtual void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices) = 0;
	//! Appends another buffer where the class supports it; the array-backed buffer does nothing.
	virtual void append(const IMeshBuffer* other) = 0;

	// ---- hardware buffers

	virtual E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const = 0;
	virtual E_HARDWARE_MAPPING getHardwareMappingHint_Index() const = 0;
	virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
	//! Raises the change counters of the selected arrays.
	virtual void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
	virtual u32 getChangedID_Vertex() const = 0;
	virtual u32 getChangedID_Index() const = 0;

protected:
	//! Tells the binding while the buffer is still whole.
	void onDelete() override
	{
		if (DriverBinding)
			DriverBinding->onDelete();
	}

private:
	video::IDriverBinding* DriverBinding = nullptr;
	bool Dynamic = false;
	bool Visible = true;
};
} // namespace scene
} // namespace zaz

#endif
