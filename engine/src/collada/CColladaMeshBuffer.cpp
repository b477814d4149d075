// A mesh buffer over a stored mesh buffer: component arrays into the image's sources or interleaved block.
#include "collada/CColladaMeshBuffer.h"

#include "osPrinter.h"

namespace zaz
{
namespace scene
{
namespace
{
using Arrays = video::S3DVertexComponentArrays;

//! Bytes of one element of a vertex component type; 0 for codes that are not vertex components.
u32 elementBytes(s32 type)
{
	switch (type)
	{
	case collada::EST_BYTE:
	case collada::EST_UNSIGNED_BYTE:
		return 1;
	case collada::EST_SHORT:
	case collada::EST_UNSIGNED_SHORT:
		return 2;
	case collada::EST_FLOAT:
		return 4;
	default:
		return 0;
	}
}

//! Where a selected component lies: its type, first element and (interleaved) decoding factors.
struct SComponent
{
	s32 Type = collada::EST_FLOAT;
	u8* Data = nullptr;
	const collada::SMesh::InterleavedData::ScaleAndOffset* Factors = nullptr;
};

//! The component a selector names, holding `elements` elements for each of vertexCount vertices;
//! absent (null data) for -1, a selector outside the mesh's sources, a type that is no vertex component or
//! a source too short for the vertices.
SComponent componentOf(const collada::SMesh& mesh, s8 selector, u32 elements, u32 vertexCount)
{
	SComponent component;
	if (selector < 0)
		return component;
	if (mesh.bInterleaved)
	{
		const collada::SMesh::InterleavedData* block = mesh.pInterleaved.get();
		const s32* type = block ? block->types.at(selector) : nullptr;
		const s32* offset = block ? block->offsets.at(selector) : nullptr;
		if (!type || !offset || !elementBytes(*type) || *offset < 0 ||
		    u64(*offset) + u64(elementBytes(*type)) * elements > u64(block->stride))
			return component;
		component.Type = *type;
		component.Data = block->data.get() ? block->data.get() + *offset : nullptr;
		const res::Ptr<collada::SMesh::InterleavedData::ScaleAndOffset>* factors = block->pScaleOffsets.at(selector);
		component.Factors = factors ? factors->get() : nullptr;
		return component;
	}
	const collada::SSource* source = mesh.pSources.at(selector);
	if (!source || !elementBytes(source->type) || source->bData.size() < u64(elements) * vertexCount)
		return component;
	component.Type = source->type;
	component.Data = source->bData.begin();
	return component;
}

void copyFactors(const SComponent& from, core::vector3df& scale, core::vector3df& offset)
{
	if (!from.Factors)
		return;
	scale.set(from.Factors->scale.X, from.Factors->scale.Y, from.Factors->scale.Z);
	offset.set(from.Factors->offset.X, from.Factors->offset.Y, from.Factors->offset.Z);
}

u32 vertexCountOf(const collada::SMesh& mesh)
{
	if (mesh.bInterleaved)
		return mesh.iInterleaved > 0 ? u32(mesh.iInterleaved) : 0;
	const collada::SSource* positions = mesh.pSources.at(0);
	return positions ? positions->bData.size() / 3 : 0;
}
} // namespace

CColladaMeshBuffer::CColladaMeshBuffer(const collada::SMeshBuffer& buffer, const collada::SMesh& mesh)
    : m_pMeshBuffer(&buffer), m_pMesh(&mesh)
{
	const collada::SAabbox& box = buffer.boundingBox;
	m_BoundingBox = core::aabbox3df(box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z, box.MaxEdge.X, box.MaxEdge.Y,
	                                box.MaxEdge.Z);
	describeComponents();
	checkIndices();
}

void CColladaMeshBuffer::describeComponents()
{
	const collada::SMesh& mesh = *m_pMesh;
	const collada::SMeshBuffer& buffer = *m_pMeshBuffer;
	// A separate position source counts the vertices in float triples; its selector may be any source.
	if (mesh.bInterleaved)
		m_VertexCount = vertexCountOf(mesh);
	else if (const collada::SSource* positions = mesh.pSources.at(buffer.positionSource))
		m_VertexCount = positions->bData.size() / 3;

	const SComponent position = componentOf(mesh, buffer.positionSource, 3, m_VertexCount);
	if (!position.Data)
		m_VertexCount = 0;
	m_Vertices.PositionType = u32(position.Type);
	m_Vertices.Position = reinterpret_cast<core::vector3df*>(position.Data);
	if (position.Type == collada::EST_SHORT)
		copyFactors(position, m_Vertices.PositionScale, m_Vertices.PositionOffset);

	const SComponent normal = componentOf(mesh, buffer.normalSource, 3, m_VertexCount);
	m_Vertices.NormalType = u32(normal.Type);
	m_Vertices.Normal = reinterpret_cast<core::vector3df*>(normal.Data);

	const SComponent colour = componentOf(mesh, buffer.color0Source, 4, m_VertexCount);
	m_Vertices.Color0Type = u32(colour.Type);
	m_Vertices.Color0 = reinterpret_cast<video::SColor*>(colour.Data);

	const SComponent uv0 = componentOf(mesh, buffer.texcoord0Source, 2, m_VertexCount);
	m_Vertices.TexCoord[0].Type = u32(uv0.Type);
	m_Vertices.TexCoord[0].Coord = reinterpret_cast<core::vector2d<f32>*>(uv0.Data);
	if (uv0.Type == collada::EST_BYTE || uv0.Type == collada::EST_SHORT)
		copyFactors(uv0, m_Vertices.TexCoord[0].Scale, m_Vertices.TexCoord[0].Offset);

	const SComponent uv1 = componentOf(mesh, buffer.texcoord1Source, 2, m_VertexCount);
	m_Vertices.TexCoord[1].Type = u32(uv1.Type);
	m_Vertices.TexCoord[1].Coord = reinterpret_cast<core::vector2d<f32>*>(uv1.Data);

	if (mesh.bInterleaved && mesh.pInterleaved.get())
	{
		const u32 stride = u32(mesh.pInterleaved.get()->stride);
		m_Vertices.PositionStride = m_Vertices.NormalStride = m_Vertices.Color0Stride = stride;
		m_Vertices.TexCoord[0].Stride = m_Vertices.TexCoord[1].Stride = stride;
	}
	else
	{
		// Separate sources are packed by their element type.
		m_Vertices.PositionStride = 3 * elementBytes(position.Type);
		m_Vertices.NormalStride = 3 * elementBytes(normal.Type);
		m_Vertices.Color0Stride = 4;
		m_Vertices.TexCoord[0].Stride = 2 * elementBytes(uv0.Type);
		m_Vertices.TexCoord[1].Stride = 2 * elementBytes(uv1.Type);
	}
}

void CColladaMeshBuffer::checkIndices()
{
	const res::vector<s16>& indices = m_pMeshBuffer->indices;
	if (indices.empty())
		return;
	// Indices are unsigned 16-bit: a buffer may use all 65536 vertices.
	u16* stored = reinterpret_cast<u16*>(indices.begin());
	u32 lowest = 0xFFFF, highest = 0;
	for (u32 i = 0; i < indices.size(); ++i)
	{
		lowest = core::min_(lowest, u32(stored[i]));
		highest = core::max_(highest, u32(stored[i]));
	}
	if (highest >= m_VertexCount)
	{
		os::Printer::log("Mesh buffer indices name vertices it does not have; the buffer is not drawn",
		                 m_pMeshBuffer->material.c_str(), ELL_WARNING);
		return;
	}
	m_pIndices = stored;
	m_IndexCount = indices.size();
	const u32 storedStart = u16(m_pMeshBuffer->minIndex), storedEnd = u32(u16(m_pMeshBuffer->maxIndex)) + 1;
	// The stored range is kept when it covers what the indices use; otherwise the range they use.
	const bool storedCovers = storedStart <= lowest && storedEnd > highest && storedEnd <= m_VertexCount;
	m_VertexStart = storedCovers ? storedStart : lowest;
	m_VertexEnd = storedCovers ? storedEnd : highest + 1;
}

E_PRIMITIVE_TYPE CColladaMeshBuffer::getPrimitiveType() const
{
	static const E_PRIMITIVE_TYPE Kinds[] = {EPT_TRIANGLES, EPT_TRIANGLE_STRIP, EPT_LINES, EPT_LINE_STRIP,
	                                         EPT_LINE_LOOP};
	const s32 type = m_pMeshBuffer->type;
	return type >= 0 && type < 5 ? Kinds[type] : EPT_TRIANGLES;
}

video::SColor CColladaMeshBuffer::getColor(u32 i) const
{
	const bool bytes = m_Vertices.Color0Type == collada::EST_BYTE || m_Vertices.Color0Type == collada::EST_UNSIGNED_BYTE;
	if (!m_Vertices.Color0 || !bytes)
		return video::SColor(255, 255, 255, 255);
	const u8* c = reinterpret_cast<const u8*>(m_Vertices.Color0) + i * m_Vertices.Color0Stride;
	return video::SColor(c[3], c[0], c[1], c[2]);
}
} // namespace scene
} // namespace zaz
