// zaz::scene::CBatchBuffer: the mesh buffer of one batch: interleaved world-space vertices, triangle-list indices.
#ifndef ZAZ_C_BATCH_BUFFER_H
#define ZAZ_C_BATCH_BUFFER_H

#include "IMeshBuffer.h"
#include "IVideoDriver.h"
#include "S3DVertexComponentArrays.h"

namespace zaz
{
namespace scene
{
//! The vertex layout follows the components the material needs (attribute mask: 1 position, 2 normal,
//! 4 colour, 0x10 << i texture set i). Appending bakes geometry: positions and normals go through the
//! driver's world transform, texture coordinates through its texture transforms. Appends check no
//! capacity: the caller (the driver) makes sure they fit, see getFreeVertexBytes and getFreeIndexCount.
class CBatchBuffer : public IMeshBuffer
{
public:
	//! Storage of the buffer; owned blocks are freed with the record.
	struct CBuffers
	{
		~CBuffers() { release(); }
		void releaseVertices();
		void releaseIndices();
		void release()
		{
			releaseVertices();
			releaseIndices();
		}
		u8* VertexStart = nullptr;
		u8* VertexEnd = nullptr;
		u8* VertexEndStorage = nullptr;
		u16* IndexStart = nullptr;
		u16* IndexEnd = nullptr;
		u16* IndexEndStorage = nullptr;
		bool OwnsVertexData = false;
		bool OwnsIndexData = false;
	};

	explicit CBatchBuffer(video::IVideoDriver* driver);
	//! A trimmed copy of other: exactly its vertices and indices, laid out by other's material.
	explicit CBatchBuffer(const CBatchBuffer* other);
	~CBatchBuffer() override = default;
	CBatchBuffer(const CBatchBuffer&) = delete;
	CBatchBuffer& operator=(const CBatchBuffer&) = delete;

	// ---- IMeshBuffer
	E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return Material; }
	const video::SMaterial& getMaterial() const override { return Material; }
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &Vertices; }
	void* getVertices() override { return &Vertices; }
	u32 getVertexCount() const override;
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return Buffers.IndexStart; }
	u16* getIndices() override { return Buffers.IndexStart; }
	u32 getIndexCount() const override;
	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
	void recalculateBoundingBox() override { getBoundingBox(0, getVertexCount(), BoundingBox); }
	//! Components that are not float read as a shared zero vector.
	const core::vector3df& getPosition(u32 i) const override;
	core::vector3df& getPosition(u32 i) override;
	const core::vector3df& getNormal(u32 i) const override;
	core::vector3df& getNormal(u32 i) override;
	const core::vector2d<f32>& getTCoords(u32 i, u32 set) const override;
	core::vector2d<f32>& getTCoords(u32 i, u32 set) override;
	//! vertices is an S3DVertexComponentArrays descriptor; numIndices / 3 whole triangles are appended.
	void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices) override;
	void append(const IMeshBuffer* other) override;
	E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint_Vertex; }
	E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return EHM_NEVER; }
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	u32 getChangedID_Vertex() const override { return ChangedID_Vertex; }
	u32 getChangedID_Index() const override { return 0; }

	// ---- layout and storage
	//! Lays out one interleaved vertex for the attribute mask.
	void commitMaterialChanges(u32 mask);
	u32 getVertexAttributeMask() const { return VertexAttributeMask; }
	//! Bytes of one vertex.
	u32 getVertexSize() const { return Vertices.PositionStride; }
	u32 getFreeVertexBytes() const { return static_cast<u32>(Buffers.VertexEndStorage - Buffers.VertexEnd); }
	u32 getFreeIndexCount() const { return static_cast<u32>(Buffers.IndexEndStorage - Buffers.IndexEnd); }
	u32 getVertexCapacityBytes() const { return static_cast<u32>(Buffers.VertexEndStorage - Buffers.VertexStart); }
	u32 getIndexCapacityBytes() const
	{
		return static_cast<u32>(Buffers.IndexEndStorage - Buffers.IndexStart) * sizeof(u16);
	}
	//! Attaches storage: the given buffer, or (null with owns) a new block of capacity bytes, or none.
	//! keepLayout keeps the data's length (up to the capacity) and the component offsets.
	void setVertexBuffer(void* buffer, u32 capacity, bool owns, bool keepLayout);
	//! As setVertexBuffer for indices; capacity in bytes, rounded up to whole indices.
	void setIndexBuffer(void* buffer, u32 capacity, bool owns, bool keepLayout);
	//! Empties the buffer: vertex and index ends go back to their starts.
	void clear();
	//! Empties the index list only.
	void clearIndices() { Buffers.IndexEnd = Buffers.IndexStart; }
	const CBuffers& getBuffers() const { return Buffers; }
	//! An index list as plain pointers and ownership, for drawing the buffer through other indices a while.
	struct SIndexStorage
	{
		u16* Start;
		u16* End;
		u16* EndStorage;
		bool Owns;
	};
	//! Makes storage the index list and answers the one it replaces; nothing is freed, copied or kept
	//! apart from the pointers, so putting the answer back restores the buffer exactly.
	SIndexStorage exchangeIndexStorage(const SIndexStorage& storage);

	// ---- appending and writing
	//! Writes vertices [vertexStart, vertexEnd) of the descriptor after the present ones; answers the
	//! index of the first of them.
	u32 append(const video::S3DVertexComponentArrays& vertices, u16 vertexStart, u16 vertexEnd);
	//! Appends primitives as triangles rebased to the present vertex count (strips, fans and lists only);
	//! answers the index position at which they start.
	u32 append(const u16* indexList, u16 vertexStart, u32 primitiveCount, E_PRIMITIVE_TYPE pType);
	//! Writes a vertex range into this layout at dest; material selects the texture transforms (see source).
	void overwrite(const video::S3DVertexComponentArrays& vertices, u16 vertexStart, u16 vertexEnd, u8* dest,
	               u32 attributeMask, const video::SMaterial* material);
	//! Writes count source indices of a triangle primitive as a triangle list at dest, each plus startIndex.
	void overwrite(const u16* indexList, int startIndex, u32 count, E_PRIMITIVE_TYPE pType, u16* dest);
	//! The box of positions [vertexStart, vertexEnd); unchanged without storage.
	void getBoundingBox(u32 vertexStart, u32 vertexEnd, core::aabbox3df& box) const;
	//! Rebuilds the vertices in a compact layout: 16-bit positions (when asked) and texture coordinates with a
	//! scale and offset per axis, 16-bit or byte normals.
	void quantizeComponents(bool use16BitNormals, bool quantizePositions);
	//! Moves the vertices into a driver hardware buffer and frees the client copy; EHM_NEVER only sets the hint.
	void transferToHardwareBuffer(E_HARDWARE_MAPPING mapping);

	//! Number of triangle-list indices that primitiveCount primitives of pType become (0: not batchable).
	static u32 getTriangleIndexCount(E_PRIMITIVE_TYPE pType, u32 primitiveCount);

	video::IVideoDriver* Driver;
	video::SMaterial Material;
	video::S3DVertexComponentArrays Vertices;
	u32 VertexAttributeMask = 1;
	core::aabbox3df BoundingBox;

private:
	void setDefaultLayout();
	//! The mask a material needs: its renderer's mask, normals with lighting, colours only when batchable.
	u32 getMaterialAttributeMask(const video::SMaterial& material) const;
	void writePositions(const video::S3DVertexComponentArrays& src, u32 first, u32 count, u8* dest) const;
	void writeNormals(const video::S3DVertexComponentArrays& src, u32 first, u32 count, u8* dest) const;
	void writeColors(const video::S3DVertexComponentArrays& src, u32 first, u32 count, u8* dest,
	                 const video::SMaterial* material);
	void writeTexCoords(const video::S3DVertexComponentArrays& src, u32 set, u32 first, u32 count, u8* dest,
	                    const video::SMaterial* material) const;

	CBuffers Buffers;
	//! Vertex count kept after the client storage was given up for a hardware buffer.
	u32 DetachedVertexCount = 0;
	u32 ChangedID_Vertex = 0;
	E_HARDWARE_MAPPING MappingHint_Vertex = EHM_NEVER;
};
} // namespace scene
} // namespace zaz

#endif
