// zaz::scene::CMeshBuffer<T>: the array-backed mesh buffer for the three vertex record types.
#ifndef ZAZ_C_MESH_BUFFER_H
#define ZAZ_C_MESH_BUFFER_H

#include "IMeshBuffer.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
//! Instantiated for S3DVertex, S3DVertex2TCoords and S3DVertexTangents only.
//! The box follows these rules: append only widens it by the appended positions, so a new buffer's
//! constructed box stays inside it; recalculateBoundingBox makes it tight.
template <class T>
class CMeshBuffer : public IMeshBuffer
{
public:
	CMeshBuffer() = default;

	E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return Material; }
	const video::SMaterial& getMaterial() const override { return Material; }
	// Depends on T, and tells callers how to read the untyped pointer from getVertices().
	video::E_VERTEX_TYPE getVertexType() const override;
	const void* getVertices() const override { return Vertices.const_pointer(); }
	void* getVertices() override { return Vertices.pointer(); }
	u32 getVertexCount() const override { return Vertices.size(); }
	// Fixed for every T: a 16-bit index reaches vertices 0 to 65535, so one buffer can address at
	// most 65536 of them.
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return Indices.const_pointer(); }
	u16* getIndices() override { return Indices.pointer(); }
	u32 getIndexCount() const override { return Indices.size(); }

	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	// Stored as given, without a check against the vertices; a later recalculateBoundingBox
	// replaces it.
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
	void recalculateBoundingBox() override;

	const core::vector3df& getPosition(u32 i) const override { return Vertices[i].Pos; }
	// Gives direct access to the stored vertex. Writing through it changes neither BoundingBox nor
	// ChangedID_Vertex, so follow a move with recalculateBoundingBox and setDirty. Don't keep the
	// reference while vertices are being added, since growth can move the array.
	core::vector3df& getPosition(u32 i) override { return Vertices[i].Pos; }
	const core::vector3df& getNormal(u32 i) const override { return Vertices[i].Normal; }
	core::vector3df& getNormal(u32 i) override { return Vertices[i].Normal; }
	const core::vector2d<f32>& getTCoords(u32 i, u32 set) const override;
	core::vector2d<f32>& getTCoords(u32 i, u32 set) override;

	// No vertex type is passed, so the untyped pointer must lead to numVertices records of type T.
	void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices) override;
	void append(const IMeshBuffer* other) override;

	E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint_Vertex; }
	E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return MappingHint_Index; }
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	// Vertices and indices are counted apart, so a reader that remembers both ids can tell which
	// array was marked as changed.
	u32 getChangedID_Vertex() const override { return ChangedID_Vertex; }
	u32 getChangedID_Index() const override { return ChangedID_Index; }

	u32 ChangedID_Vertex = 1;
	u32 ChangedID_Index = 1;
	E_HARDWARE_MAPPING MappingHint_Vertex = EHM_NEVER;
	E_HARDWARE_MAPPING MappingHint_Index = EHM_NEVER;
	video::SMaterial Material;
	// Public, so code may fill it directly; doing so bypasses the change counters and the box.
	core::array<T> Vertices;
	//! Triangle list, three indices a triangle.
	core::array<u16> Indices;
	core::aabbox3df BoundingBox;

private:
	void appendVertices(const T* vertices, u32 count);
	void appendIndices(const u16* indices, u32 count, u32 base);
};

// These stop including files from instantiating the template themselves; the member bodies not
// given here come from one explicit instantiation elsewhere. Using another T would compile but
// fail to link.
extern template class CMeshBuffer<video::S3DVertex>;
extern template class CMeshBuffer<video::S3DVertex2TCoords>;
extern template class CMeshBuffer<video::S3DVertexTangents>;
} // namespace scene
} // namespace zaz

#endif
