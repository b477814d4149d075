// zaz::scene::SSkinMeshBuffer: the skinned mesh's buffer, whose vertices switch between three layouts at run time.
#ifndef ZAZ_S_SKIN_MESH_BUFFER_H
#define ZAZ_S_SKIN_MESH_BUFFER_H

#include "IMeshBuffer.h"
#include "matrix4.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
//! Only the array of the current VertexType holds vertices; the other two are empty. Indices form a
//! triangle list. Appending is not supported: loaders fill the arrays directly.
struct SSkinMeshBuffer : public IMeshBuffer
{
	SSkinMeshBuffer() = default;

	E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return Material; }
	const video::SMaterial& getMaterial() const override { return Material; }
	video::E_VERTEX_TYPE getVertexType() const override { return VertexType; }
	const void* getVertices() const override;
	void* getVertices() override;
	u32 getVertexCount() const override;
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return Indices.const_pointer(); }
	u16* getIndices() override { return Indices.pointer(); }
	u32 getIndexCount() const override { return Indices.size(); }

	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
	//! The box of the current array's positions; the zero box when it is empty.
	void recalculateBoundingBox() override;

	const core::vector3df& getPosition(u32 i) const override { return getVertex(i)->Pos; }
	core::vector3df& getPosition(u32 i) override { return getVertex(i)->Pos; }
	const core::vector3df& getNormal(u32 i) const override { return getVertex(i)->Normal; }
	core::vector3df& getNormal(u32 i) override { return getVertex(i)->Normal; }
	//! Set 1 of a two-coordinate vertex is its second set; every other case answers the first.
	const core::vector2d<f32>& getTCoords(u32 i, u32 set) const override;
	core::vector2d<f32>& getTCoords(u32 i, u32 set) override;

	//! Both do nothing: the buffer is filled through its arrays.
	void append(const void*, u32, const u16*, u32) override {}
	void append(const IMeshBuffer*) override {}

	E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHintVertex; }
	E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return MappingHintIndex; }
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	u32 getChangedID_Vertex() const override { return ChangedIdVertex; }
	u32 getChangedID_Index() const override { return ChangedIdIndex; }

	//! Vertex i of the current array through the leading part the three layouts share.
	video::S3DVertex* getVertex(u32 i);
	const video::S3DVertex* getVertex(u32 i) const;

	//! Plain vertices become two-coordinate vertices with a zero second set; other layouts stay.
	void MoveTo_2TCoords();
	//! Plain or two-coordinate vertices become tangent vertices with zero tangent frames (a second
	//! coordinate set is dropped); tangent vertices stay.
	void MoveTo_Tangents();

	u32 ChangedIdVertex = 1;
	u32 ChangedIdIndex = 1;
	E_HARDWARE_MAPPING MappingHintVertex = EHM_NEVER;
	E_HARDWARE_MAPPING MappingHintIndex = EHM_NEVER;
	//! The transform of a buffer that follows one joint rigidly, set by the skinned mesh.
	core::matrix4 Transformation;
	video::SMaterial Material;
	video::E_VERTEX_TYPE VertexType = video::EVT_STANDARD;
	core::array<video::S3DVertexTangents> TangentVertices;
	core::array<video::S3DVertex2TCoords> TwoTCoordsVertices;
	core::array<video::S3DVertex> StandardVertices;
	core::array<u16> Indices;
	//! (-1, -1, -1)-(1, 1, 1) until recalculated.
	core::aabbox3df BoundingBox;
};
} // namespace scene
} // namespace zaz

#endif
