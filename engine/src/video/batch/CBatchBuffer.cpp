// The batch buffer: interleaved layout per material, baking appends into world space, storage and copies.
#include "CBatchBuffer.h"

#include "IMaterialRenderer.h"
#include "osPrinter.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace zaz
{
namespace scene
{
// Gathers geometry from many sources into one interleaved vertex array and one 16-bit index array.
// The layout follows a material's attribute mask, and setVertexBuffer and setIndexBuffer provide
// the storage that the append methods fill. Appended vertices are decoded to floats and baked with
// the driver's current world matrix, so transforms must be set before an append. Indices go in
// ahead of their vertices, because their offset is the vertex count at that moment. A filled
// buffer can then be packed by quantizeComponents or handed to the driver by
// transferToHardwareBuffer, which leaves only a vertex count and component offsets.
static_assert(sizeof(video::SColor) == 4, "colours are stored as four bytes R, G, B, A");

namespace
{
using video::S3DVertexComponentArrays;

const u32 MaskPosition = 1;
const u32 MaskNormal = 2;
const u32 MaskColor = 4;
// Shifted left by the texture set number, so set 1 is tested with 0x20.
const u32 MaskTexCoord0 = 0x10;

// The element getters return references, so these shared zeros stand in when a component is absent
// or not stored as floats.
core::vector3df ZeroVector;
core::vector2d<f32> ZeroTexCoord;

template <class T>
const T* elementAt(const void* base, u32 stride, u32 index)
{
	// The stride is in bytes, so the step is taken on a byte pointer, and the product is widened
	// first so that it cannot wrap at 32 bits.
	return reinterpret_cast<const T*>(static_cast<const u8*>(base) + static_cast<size_t>(stride) * index);
}

void storeFloats(u8* dest, const f32* values, u32 count) { memcpy(dest, values, count * sizeof(f32)); }
} // namespace

void CBatchBuffer::CBuffers::releaseVertices()
{
	// Storage supplied by a caller is only forgotten here; the ownership flag decides whether it
	// is deleted.
	if (OwnsVertexData)
		delete[] VertexStart;
	VertexStart = VertexEnd = VertexEndStorage = nullptr;
	OwnsVertexData = false;
}

void CBatchBuffer::CBuffers::releaseIndices()
{
	// Follows the same ownership rule as the vertices; an index block may have come in through
	// exchangeIndexStorage with its own flag.
	if (OwnsIndexData)
		delete[] IndexStart;
	IndexStart = IndexEnd = IndexEndStorage = nullptr;
	OwnsIndexData = false;
}

CBatchBuffer::CBatchBuffer(video::IVideoDriver* driver) : Driver(driver)
{
	setDebugName("CBatchBuffer");
	setDefaultLayout();
}

// Makes a deep copy: the new buffer allocates and owns its storage, sized to the used bytes of the
// source rather than to its capacity.
CBatchBuffer::CBatchBuffer(const CBatchBuffer* other) : Driver(other->Driver), Material(other->Material)
{
	setDebugName("CBatchBuffer");
	BoundingBox = other->BoundingBox;
	setDefaultLayout();
	const u32 mask = getMaterialAttributeMask(Material);
	// Only the mask matters at this point, since setVertexBuffer below runs the layout again once
	// the real base address is known.
	if (mask != VertexAttributeMask)
		commitMaterialChanges(mask);
	const u32 vertexBytes = other->getVertexCount() * other->getVertexSize();
	setVertexBuffer(nullptr, vertexBytes, true, false);
	if (vertexBytes)
		memcpy(Buffers.VertexStart, other->Buffers.VertexStart, vertexBytes);
	// setVertexBuffer leaves the end at the start, so it has to be moved past the copied bytes
	// before the vertices count as used.
	Buffers.VertexEnd = Buffers.VertexStart + vertexBytes;
	const u32 indexBytes = other->getIndexCount() * sizeof(u16);
	setIndexBuffer(nullptr, indexBytes, true, false);
	if (indexBytes)
		memcpy(Buffers.IndexStart, other->Buffers.IndexStart, indexBytes);
	Buffers.IndexEnd = Buffers.IndexStart + other->getIndexCount();
}

void CBatchBuffer::setDefaultLayout()
{
	// Starts from float positions, normals and texture coordinates with byte colours. The strides
	// are those of tightly packed separate arrays until commitMaterialChanges replaces them with
	// one interleaved stride.
	Vertices = S3DVertexComponentArrays();
	Vertices.PositionType = Vertices.NormalType = S3DVertexComponentArrays::ECT_FLOAT;
	Vertices.PositionStride = Vertices.NormalStride = 12;
	for (auto& set : Vertices.TexCoord)
	{
		set.Type = S3DVertexComponentArrays::ECT_FLOAT;
		set.Stride = 8;
	}
	Vertices.Color0Type = Vertices.Color1Type = S3DVertexComponentArrays::ECT_UNSIGNED_BYTE;
	Vertices.Color0Stride = Vertices.Color1Stride = 4;
	Vertices.PositionScale = Vertices.PositionOffset = core::vector3df(0.f, 0.f, 0.f);
	VertexAttributeMask = MaskPosition;
}

u32 CBatchBuffer::getMaterialAttributeMask(const video::SMaterial& material) const
{
	// Position is the fallback when there is no driver or no renderer for the material type;
	// otherwise the renderer's mask replaces it.
	u32 mask = MaskPosition;
	if (Driver)
		if (video::IMaterialRenderer* renderer = Driver->getMaterialRenderer(material.MaterialType))
			mask = renderer->getVertexAttributeMask();
	if (material.getFlag(video::EMF_LIGHTING))
	{
		// Lighting needs normals even if the renderer did not ask for them. Vertex colours stay in
		// a lit layout only if the material's diffuse colour can be batched.
		mask |= MaskNormal;
		if (!material.isDiffuseBatchable())
			mask &= ~MaskColor;
	}
	// A texture slot without a texture loses its coordinate bit, so no bytes are spent on
	// coordinates that nothing samples.
	for (u32 i = 0; i < video::S3DVertexComponentArrays::MAX_TEXTURES + 2; ++i)
		if (!material.getTexture(i))
			mask &= ~(MaskTexCoord0 << i);
	return mask & 0xFF;
}

u32 CBatchBuffer::getVertexCount() const
{
	// Once the vertices have left client memory there is no range to measure, so the count saved
	// by setVertexBuffer answers instead.
	if (!Buffers.VertexStart)
		return DetachedVertexCount;
	const u32 size = getVertexSize();
	return size ? static_cast<u32>(Buffers.VertexEnd - Buffers.VertexStart) / size : 0;
}

u32 CBatchBuffer::getIndexCount() const { return static_cast<u32>(Buffers.IndexEnd - Buffers.IndexStart); }

// ---- layout and storage

void CBatchBuffer::commitMaterialChanges(u32 mask)
{
	// Without storage the pointers hold bare offsets; integer arithmetic keeps that well defined.
	const uintptr_t base = reinterpret_cast<uintptr_t>(Buffers.VertexStart);
	// Position is present whatever the mask says and takes the first 12 bytes. With normals,
	// colours and one texture set the others start at 12, 24 and 28, and the stride becomes 36.
	// Vertices already stored are not rearranged, so a new mask suits an empty buffer.
	u32 offset = 12;
	Vertices.Position = reinterpret_cast<core::vector3df*>(base);
	Vertices.Normal = nullptr;
	if (mask & MaskNormal)
	{
		Vertices.Normal = reinterpret_cast<core::vector3df*>(base + offset);
		offset += 12;
	}
	Vertices.Color0 = nullptr;
	if (mask & MaskColor)
	{
		Vertices.Color0 = reinterpret_cast<video::SColor*>(base + offset);
		offset += 4;
	}
	for (u32 set = 0; set < S3DVertexComponentArrays::MAX_TEXTURES; ++set)
	{
		Vertices.TexCoord[set].Coord = nullptr;
		if (mask & (MaskTexCoord0 << set))
		{
			Vertices.TexCoord[set].Coord = reinterpret_cast<core::vector2d<f32>*>(base + offset);
			offset += 8;
		}
	}
	// All components share one interleaved vertex, so the final offset is the stride of each of
	// them.
	Vertices.PositionStride = Vertices.NormalStride = Vertices.Color0Stride = offset;
	Vertices.TexCoord[0].Stride = Vertices.TexCoord[1].Stride = offset;
	VertexAttributeMask = mask;
}

// Installs the caller's buffer, or allocates one when buffer is null and owns is set. Capacity is
// in bytes. With keepLayout the used size and component offsets survive, but the vertex bytes
// themselves are not copied to the new storage.
void CBatchBuffer::setVertexBuffer(void* buffer, u32 capacity, bool owns, bool keepLayout)
{
	u8* storage = static_cast<u8*>(buffer);
	// An owned block of exactly the requested size is kept instead of being freed and allocated
	// again; a zero capacity never counts as a match.
	const bool reuse = !buffer && owns && Buffers.OwnsVertexData &&
	                   static_cast<u32>(Buffers.VertexEndStorage - Buffers.VertexStart) == capacity && capacity;
	if (reuse)
		storage = Buffers.VertexStart;
	else if (!buffer && owns && capacity)
		storage = new u8[capacity];
	// Must be measured before the pointers below are replaced, as both the new end and the
	// detached count derive from it.
	const size_t used = static_cast<size_t>(Buffers.VertexEnd - Buffers.VertexStart);
	const u8* oldStart = Buffers.VertexStart;
	if (!reuse && Buffers.OwnsVertexData)
		delete[] Buffers.VertexStart;
	// Null storage is never marked as owned, so a detached buffer has nothing to delete.
	Buffers.OwnsVertexData = owns && storage;
	Buffers.VertexStart = storage;
	Buffers.VertexEndStorage = storage ? storage + capacity : nullptr;
	DetachedVertexCount = 0;
	if (keepLayout)
	{
		// Clamped to the new capacity: 400 used bytes moved to a block of 360 leave the end at
		// 360.
		Buffers.VertexEnd = storage ? storage + (used < capacity ? used : capacity) : nullptr;
		// Without client storage (the vertices moved to a hardware buffer) the count must survive.
		if (!storage && getVertexSize())
			DetachedVertexCount = static_cast<u32>(used / getVertexSize());
		// The offsets of every component inside the vertex stay; only the base moves (to 0 without storage,
		// which leaves plain offsets, as drawing from a buffer object wants them).
		const uintptr_t from = reinterpret_cast<uintptr_t>(oldStart), to = reinterpret_cast<uintptr_t>(storage);
		// Null marks an absent component and must stay null. A present one lies behind the
		// position, so its offset is above zero and it remains distinguishable from an absent one
		// even when the base becomes 0.
		auto rebase = [&](auto*& pointer) {
			if (pointer)
				pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(
				    to + (reinterpret_cast<uintptr_t>(pointer) - from));
		};
		rebase(Vertices.Normal);
		rebase(Vertices.Color0);
		for (auto& set : Vertices.TexCoord)
			rebase(set.Coord);
		// Position sits at offset 0, so it becomes null without storage; getPosition relies on
		// that to detect a detached buffer.
		Vertices.Position = reinterpret_cast<core::vector3df*>(storage);
		return;
	}
	// Without keepLayout the buffer starts empty, and the component pointers are rebuilt on the
	// new base for the current mask.
	Buffers.VertexEnd = storage;
	commitMaterialChanges(VertexAttributeMask);
}

void CBatchBuffer::setIndexBuffer(void* buffer, u32 capacity, bool owns, bool keepLayout)
{
	// Capacity arrives in bytes and is rounded up to whole indices, so 5 bytes give room for 3.
	const u32 count = (capacity + 1) / sizeof(u16);
	u16* storage = static_cast<u16*>(buffer);
	const bool reuse = !buffer && owns && Buffers.OwnsIndexData &&
	                   static_cast<u32>(Buffers.IndexEndStorage - Buffers.IndexStart) == count && count;
	if (reuse)
		storage = Buffers.IndexStart;
	else if (!buffer && owns && count)
		storage = new u16[count];
	const size_t used = static_cast<size_t>(Buffers.IndexEnd - Buffers.IndexStart);
	if (!reuse && Buffers.OwnsIndexData)
		delete[] Buffers.IndexStart;
	Buffers.OwnsIndexData = owns && storage;
	Buffers.IndexStart = storage;
	Buffers.IndexEndStorage = storage ? storage + count : nullptr;
	// As with vertices, keepLayout preserves the used count up to the new capacity and does not
	// copy the indices.
	Buffers.IndexEnd = storage && keepLayout ? storage + (used < count ? used : count) : storage;
}

// Swaps the index block without copying or freeing. Ownership travels with it, so whoever receives
// the returned storage must delete it if its Owns flag is set.
CBatchBuffer::SIndexStorage CBatchBuffer::exchangeIndexStorage(const SIndexStorage& storage)
{
	const SIndexStorage previous = {Buffers.IndexStart, Buffers.IndexEnd, Buffers.IndexEndStorage,
	                                Buffers.OwnsIndexData};
	Buffers.IndexStart = storage.Start;
	Buffers.IndexEnd = storage.End;
	Buffers.IndexEndStorage = storage.EndStorage;
	Buffers.OwnsIndexData = storage.Owns;
	return previous;
}

void CBatchBuffer::clear()
{
	// A detached buffer keeps its saved vertex count; only its indices are emptied. Storage and
	// layout stay in place for refilling.
	if (Buffers.VertexStart)
		Buffers.VertexEnd = Buffers.VertexStart;
	Buffers.IndexEnd = Buffers.IndexStart;
}

void CBatchBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
	// Only vertices carry a mapping hint, so a request for the index buffer alone changes nothing.
	if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
		MappingHint_Vertex = hint;
}

void CBatchBuffer::setDirty(E_BUFFER_TYPE buffer)
{
	// Raising the change number marks the vertices as modified; a request for indices alone leaves
	// it as it is.
	if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
		++ChangedID_Vertex;
}

// ---- element access

const core::vector3df& CBatchBuffer::getPosition(u32 i) const
{
	// Quantised positions cannot be returned as a float reference, so they read as zero here;
	// getBoundingBox decodes them itself.
	if (Vertices.PositionType != S3DVertexComponentArrays::ECT_FLOAT || !Vertices.Position)
		return ZeroVector;
	return *elementAt<core::vector3df>(Vertices.Position, Vertices.PositionStride, i);
}

core::vector3df& CBatchBuffer::getPosition(u32 i)
{
	return const_cast<core::vector3df&>(static_cast<const CBatchBuffer*>(this)->getPosition(i));
}

const core::vector3df& CBatchBuffer::getNormal(u32 i) const
{
	// Without client storage (moved to a hardware buffer) the pointers are only offsets.
	// Intended: crash: such a buffer's normals and texture coordinates were read through its leftover offsets.
	if (Vertices.NormalType != S3DVertexComponentArrays::ECT_FLOAT || !Vertices.Normal || !Buffers.VertexStart)
		return ZeroVector;
	return *elementAt<core::vector3df>(Vertices.Normal, Vertices.NormalStride, i);
}

core::vector3df& CBatchBuffer::getNormal(u32 i)
{
	return const_cast<core::vector3df&>(static_cast<const CBatchBuffer*>(this)->getNormal(i));
}

const core::vector2d<f32>& CBatchBuffer::getTCoords(u32 i, u32 set) const
{
	// The set number is checked first, because the tests after it use it as an array index.
	if (set >= S3DVertexComponentArrays::MAX_TEXTURES || !Vertices.TexCoord[set].Coord || !Buffers.VertexStart ||
	    Vertices.TexCoord[set].Type != S3DVertexComponentArrays::ECT_FLOAT)
		return ZeroTexCoord;
	return *elementAt<core::vector2d<f32>>(Vertices.TexCoord[set].Coord, Vertices.TexCoord[set].Stride, i);
}

core::vector2d<f32>& CBatchBuffer::getTCoords(u32 i, u32 set)
{
	return const_cast<core::vector2d<f32>&>(static_cast<const CBatchBuffer*>(this)->getTCoords(i, set));
}

// ---- appending

void CBatchBuffer::append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices)
{
	// The untyped pointer must refer to a component array description, not to raw vertex data.
	const auto& source = *static_cast<const S3DVertexComponentArrays*>(vertices);
	// Indices first: their offset is the vertex count before this geometry is added. With 100
	// vertices stored, source index 2 becomes 102. Integer division drops an incomplete last
	// triangle.
	if (indices)
		append(indices, 0, numIndices / 3, EPT_TRIANGLES);
	append(source, 0, static_cast<u16>(numVertices));
}

void CBatchBuffer::append(const IMeshBuffer* other)
{
	if (!other)
		return;
	// Wraps a fixed vertex format in a component description, so that one write path serves every
	// source.
	S3DVertexComponentArrays described;
	if (other->getVertexType() == video::EVT_COMPONENT_ARRAYS)
		described = *static_cast<const S3DVertexComponentArrays*>(other->getVertices());
	else
		described.assign(const_cast<void*>(other->getVertices()), other->getVertexType());
	// Comes before the vertices for the same reason as in the overload above.
	append(other->getIndices(), 0, other->getIndexCount() / 3, EPT_TRIANGLES);
	append(described, 0, static_cast<u16>(other->getVertexCount()));
}

// Appends the half-open range from vertexStart to vertexEnd and returns the index of its first
// vertex in the batch. Room is not checked here, so the caller must have set up enough capacity.
u32 CBatchBuffer::append(const S3DVertexComponentArrays& vertices, u16 vertexStart, u16 vertexEnd)
{
	const u32 first = getVertexCount();
	if (vertexEnd <= vertexStart || !Buffers.VertexStart)
		return first;
	// The full mask is narrowed to the batch's own layout by overwrite. Passing the address of
	// Material selects the driver's texture matrices and lets writeColors update that material.
	overwrite(vertices, vertexStart, vertexEnd, Buffers.VertexEnd, 0xFFFFFFFF, &Material);
	Buffers.VertexEnd += static_cast<size_t>(vertexEnd - vertexStart) * getVertexSize();
	return first;
}

// Strips and fans are unrolled into separate triangles, so 5 triangles take 15 indices in any of
// the three forms. Other primitive types yield 0, which makes append skip them.
u32 CBatchBuffer::getTriangleIndexCount(E_PRIMITIVE_TYPE pType, u32 primitiveCount)
{
	switch (pType)
	{
	case EPT_TRIANGLES:
	case EPT_TRIANGLE_STRIP:
	case EPT_TRIANGLE_FAN:
		return 3 * primitiveCount;
	default:
		return 0;
	}
}

u32 CBatchBuffer::append(const u16* indexList, u16 vertexStart, u32 primitiveCount, E_PRIMITIVE_TYPE pType)
{
	const u32 position = getIndexCount();
	const u32 written = getTriangleIndexCount(pType, primitiveCount);
	if (!written || !indexList || !Buffers.IndexStart)
		return position;
	// The difference wraps modulo 65536 and the later addition wraps back. With 10 vertices stored
	// and vertexStart 50 the offset is 65496, so source index 52 becomes 12, the third vertex of
	// the appended range.
	const int offset = static_cast<u16>(getVertexCount() - vertexStart);
	// A strip or fan of 5 triangles is read from 7 source indices, while a list has as many source
	// indices as it writes.
	const u32 sourceCount = pType == EPT_TRIANGLES ? written : primitiveCount + 2;
	overwrite(indexList, offset, sourceCount, pType, Buffers.IndexEnd);
	Buffers.IndexEnd += written;
	return position;
}

// Writes plain triangles to dest with startIndex added to each index. Here count is the number of
// source indices, not of primitives, and dest must have room for the unrolled result.
void CBatchBuffer::overwrite(const u16* indexList, int startIndex, u32 count, E_PRIMITIVE_TYPE pType, u16* dest)
{
	const u16 base = static_cast<u16>(startIndex);
	switch (pType)
	{
	case EPT_TRIANGLES:
		if (!base)
			memcpy(dest, indexList, count * sizeof(u16));
		else
			for (u32 i = 0; i < count; ++i)
				dest[i] = static_cast<u16>(indexList[i] + base);
		break;
	case EPT_TRIANGLE_STRIP:
		// Written as k + 2 < count because count - 2 would wrap for fewer than two indices.
		for (u32 k = 0; k + 2 < count; ++k, dest += 3)
		{
			// Every second strip triangle has the opposite winding, so its first two indices are
			// swapped. Strip 0, 1, 2, 3 becomes 0, 1, 2 and 2, 1, 3.
			const bool odd = k & 1;
			dest[0] = static_cast<u16>(indexList[odd ? k + 1 : k] + base);
			dest[1] = static_cast<u16>(indexList[odd ? k : k + 1] + base);
			dest[2] = static_cast<u16>(indexList[k + 2] + base);
		}
		break;
	case EPT_TRIANGLE_FAN:
		for (u32 k = 0; k + 2 < count; ++k, dest += 3)
		{
			// Each fan triangle starts at the hub: 0, 1, 2, 3 becomes 0, 1, 2 and 0, 2, 3.
			dest[0] = static_cast<u16>(indexList[0] + base);
			dest[1] = static_cast<u16>(indexList[k + 1] + base);
			dest[2] = static_cast<u16>(indexList[k + 2] + base);
		}
		break;
	default:
		break;
	}
}

// ---- writing vertices

void CBatchBuffer::overwrite(const S3DVertexComponentArrays& vertices, u16 vertexStart, u16 vertexEnd, u8* dest,
                             u32 attributeMask, const video::SMaterial* material)
{
	// A component is written only if the caller asks for it and the batch's layout has a place for
	// it.
	const u32 mask = attributeMask & VertexAttributeMask;
	const u32 count = vertexEnd > vertexStart ? vertexEnd - vertexStart : 0;
	if (!count || !dest)
		return;
	if (mask & MaskPosition)
		writePositions(vertices, vertexStart, count, dest);
	// Subtracting the storage start from the component pointer gives its offset inside a vertex,
	// which is then applied to dest. This lets dest be any vertex, not just the first. A source
	// without normals leaves these bytes unwritten.
	if ((mask & MaskNormal) && vertices.Normal && Vertices.Normal)
		writeNormals(vertices, vertexStart, count, dest + (reinterpret_cast<u8*>(Vertices.Normal) - Buffers.VertexStart));
	// Unlike the other components, colours need no source array: writeColors falls back to the
	// diffuse colour.
	if ((mask & MaskColor) && Vertices.Color0)
		writeColors(vertices, vertexStart, count, dest + (reinterpret_cast<u8*>(Vertices.Color0) - Buffers.VertexStart),
		            material);
	for (u32 set = 0; set < S3DVertexComponentArrays::MAX_TEXTURES; ++set)
		if ((mask & (MaskTexCoord0 << set)) && vertices.TexCoord[set].Coord && Vertices.TexCoord[set].Coord)
			writeTexCoords(vertices, set, vertexStart, count,
			               dest + (reinterpret_cast<u8*>(Vertices.TexCoord[set].Coord) - Buffers.VertexStart),
			               material);
}

void CBatchBuffer::writePositions(const S3DVertexComponentArrays& src, u32 first, u32 count, u8* dest) const
{
	if (!src.Position)
		return;
	// Read on each call, so the geometry is baked with whatever world matrix the driver holds at
	// this moment.
	const core::matrix4& world = Driver->getTransform(video::ETS_WORLD);
	const bool identity = world.isIdentity();
	const u32 stride = getVertexSize();
	for (u32 v = 0; v < count; ++v, dest += stride)
	{
		core::vector3df p;
		if (src.PositionType == S3DVertexComponentArrays::ECT_FLOAT)
			p = *elementAt<core::vector3df>(src.Position, src.PositionStride, first + v);
		else if (src.PositionType == S3DVertexComponentArrays::ECT_SHORT)
		{
			const auto& q = *elementAt<core::vector3d<short>>(src.PositionS16, src.PositionStride, first + v);
			// Decodes a quantised position: with offset 10 and scale 0.5 a stored 4 becomes 12.
			p.set(src.PositionOffset.X + q.X * src.PositionScale.X, src.PositionOffset.Y + q.Y * src.PositionScale.Y,
			      src.PositionOffset.Z + q.Z * src.PositionScale.Z);
		}
		else
			continue;
		// Skipping the identity saves a transform per vertex and leaves the source values exact.
		if (!identity)
			world.transformVect(p);
		const f32 values[3] = {p.X, p.Y, p.Z};
		storeFloats(dest, values, 3);
	}
}

void CBatchBuffer::writeNormals(const S3DVertexComponentArrays& src, u32 first, u32 count, u8* dest) const
{
	const core::matrix4& world = Driver->getTransform(video::ETS_WORLD);
	const bool identity = world.isIdentity();
	const u32 stride = getVertexSize();
	for (u32 v = 0; v < count; ++v, dest += stride)
	{
		core::vector3df n;
		if (src.NormalType == S3DVertexComponentArrays::ECT_FLOAT)
			n = *elementAt<core::vector3df>(src.Normal, src.NormalStride, first + v);
		else if (src.NormalType == S3DVertexComponentArrays::ECT_SHORT)
		{
			const auto& q = *elementAt<core::vector3d<short>>(src.NormalS16, src.NormalStride, first + v);
			// Maps the stored integer range back to unit range, so 32767 becomes 1.
			n.set(q.X / 32767.f, q.Y / 32767.f, q.Z / 32767.f);
		}
		else if (src.NormalType == S3DVertexComponentArrays::ECT_BYTE)
		{
			// Signed whatever the platform's plain char is.
			const auto& q = *elementAt<core::vector3d<s8>>(src.NormalS8, src.NormalStride, first + v);
			n.set(q.X / 127.f, q.Y / 127.f, q.Z / 127.f);
		}
		else
			continue;
		// A normal is a direction, so it is rotated and must not pick up the translation that
		// positions get.
		if (!identity)
			world.rotateVect(n);
		const f32 values[3] = {n.X, n.Y, n.Z};
		storeFloats(dest, values, 3);
	}
}

void CBatchBuffer::writeColors(const S3DVertexComponentArrays& src, u32 first, u32 count, u8* dest,
                               const video::SMaterial* material)
{
	const video::SMaterial& base = material ? *material : Material;
	// The diffuse colour is used when the source has no colours, or when lighting is on and the
	// material does not take its colour from the vertices.
	const bool useDiffuse = !src.Color0 || (base.getFlag(video::EMF_LIGHTING) &&
	                                        !base.getFlag(video::EMF_PER_VERTEX_MATERIAL_COLOR));
	const u32 stride = getVertexSize();
	if (!useDiffuse)
	{
		for (u32 v = 0; v < count; ++v, dest += stride)
			memcpy(dest, elementAt<u8>(src.Color0, src.Color0Stride, first + v), 4);
		return;
	}
	for (u32 v = 0; v < count; ++v, dest += stride)
		memcpy(dest, &base.DiffuseColor, 4);
	// The colours now carry the diffuse colour: the batch's own material must draw them per vertex.
	if (material == &Material && !Material.getFlag(video::EMF_PER_VERTEX_MATERIAL_COLOR))
	{
		// Reached only when the caller passed the batch's own material by address; any other
		// material is left untouched.
		Material.HashValue |= 1;
		// The type is marked stale only when the batchable bit is newly set, so later appends do
		// not mark it again.
		if (!Material.isDiffuseBatchable())
		{
			Material.RenderFlags |= video::SMaterial::DiffuseBatchableBit;
			Material.Flags |= video::SMaterial::ECM_TYPE_STALE;
		}
	}
}

void CBatchBuffer::writeTexCoords(const S3DVertexComponentArrays& src, u32 set, u32 first, u32 count, u8* dest,
                                  const video::SMaterial* material) const
{
	// The matrix depends on the material argument: the batch's own material uses the driver's
	// texture transform, another material uses its layer's matrix, and null means no transform.
	core::matrix4 identity;
	const core::matrix4* m = &identity;
	if (material == &Material)
		m = &Driver->getTransform(static_cast<video::E_TRANSFORMATION_STATE>(video::ETS_TEXTURE_0 + set));
	else if (material)
		m = &material->TextureLayer[set].getTextureMatrix();
	const auto& component = src.TexCoord[set];
	const u32 stride = getVertexSize();
	for (u32 v = 0; v < count; ++v, dest += stride)
	{
		f32 u, w;
		if (component.Type == S3DVertexComponentArrays::ECT_FLOAT)
		{
			const auto& c = *elementAt<core::vector2d<f32>>(component.Coord, component.Stride, first + v);
			u = c.X;
			w = c.Y;
		}
		else if (component.Type == S3DVertexComponentArrays::ECT_SHORT)
		{
			const auto& q = *elementAt<core::vector2d<short>>(component.CoordS16, component.Stride, first + v);
			u = component.Offset.X + q.X * component.Scale.X;
			w = component.Offset.Y + q.Y * component.Scale.Y;
		}
		else
			continue;
		const core::matrix4& t = *m;
		// Coordinates are two-dimensional, so the translation sits in elements 8 and 9. With an
		// otherwise identity matrix and t[8] at 0.25, u moves from 0.5 to 0.75.
		const f32 values[2] = {t[0] * u + t[4] * w + t[8], t[1] * u + t[5] * w + t[9]};
		storeFloats(dest, values, 2);
	}
}

// ---- boxes and hardware buffers

void CBatchBuffer::getBoundingBox(u32 vertexStart, u32 vertexEnd, core::aabbox3df& box) const
{
	// Without readable positions the caller's box is left as it was.
	if (!Buffers.VertexStart || !Vertices.Position)
		return;
	if (Vertices.PositionType == S3DVertexComponentArrays::ECT_FLOAT)
	{
		// An empty range gives a box collapsed at the origin, since there is no first vertex to
		// seed it with.
		if (vertexEnd <= vertexStart)
		{
			box.reset(0.f, 0.f, 0.f);
			return;
		}
		box.reset(getPosition(vertexStart));
		for (u32 v = vertexStart + 1; v < vertexEnd; ++v)
			box.addInternalPoint(getPosition(v));
		return;
	}
	if (Vertices.PositionType != S3DVertexComponentArrays::ECT_SHORT)
		return;
	// The extremes are found on the stored integers and only the two corners are decoded, which
	// avoids a conversion per vertex.
	core::vector3d<s32> low(0, 0, 0), high(0, 0, 0);
	for (u32 v = vertexStart; v < vertexEnd; ++v)
	{
		const auto& q = *elementAt<core::vector3d<short>>(Vertices.PositionS16, Vertices.PositionStride, v);
		const core::vector3d<s32> p(q.X, q.Y, q.Z);
		// Seeding from the first vertex keeps the initial zeros from stretching a box that does
		// not contain 0.
		if (v == vertexStart)
			low = high = p;
		low.set(p.X < low.X ? p.X : low.X, p.Y < low.Y ? p.Y : low.Y, p.Z < low.Z ? p.Z : low.Z);
		high.set(p.X > high.X ? p.X : high.X, p.Y > high.Y ? p.Y : high.Y, p.Z > high.Z ? p.Z : high.Z);
	}
	const core::vector3df& s = Vertices.PositionScale;
	const core::vector3df& o = Vertices.PositionOffset;
	box.MinEdge.set(low.X * s.X + o.X, low.Y * s.Y + o.Y, low.Z * s.Z + o.Z);
	box.MaxEdge.set(high.X * s.X + o.X, high.Y * s.Y + o.Y, high.Z * s.Z + o.Z);
}

// ---- quantisation

namespace
{
//! Scale and offset that map the range [low, high] of one axis onto signed 16-bit values.
void quantisation(f32 low, f32 high, f32& scale, f32& offset)
{
	// For a range of 0 to 10 the offset is 5 and the scale about 0.00015259, so the ends divide to
	// roughly plus and minus 32767.5 and truncate to 32767 and -32767.
	scale = (high - low) * 0.000015259022f;
	offset = (high + low) * 0.5f;
}

// A flat axis has scale 0; returning 0 avoids the division, and decoding still gives the exact
// value because it equals the offset.
s16 quantise(f32 value, f32 scale, f32 offset) { return scale != 0.f ? static_cast<s16>((value - offset) / scale) : 0; }

void store16(u8* dest, s16 a, s16 b)
{
	// Copied bytewise, so dest needs no particular alignment.
	memcpy(dest, &a, 2);
	memcpy(dest + 2, &b, 2);
}
} // namespace

// Rebuilds the vertices in a packed layout with the same components. The source is read through
// the float getters, so positions, normals and texture coordinates must still be floats when this
// is called.
void CBatchBuffer::quantizeComponents(bool use16BitNormals, bool quantizePositions)
{
	const u32 count = getVertexCount();
	// Intended: crash: quantising a buffer moved to a hardware buffer read its vertices through leftover offsets.
	if (!Buffers.VertexStart)
	{
		os::Printer::log("CBatchBuffer::quantizeComponents", "the vertices are in a hardware buffer", ELL_WARNING);
		return;
	}
	const bool normals = (VertexAttributeMask & MaskNormal) && Vertices.Normal;
	const bool colors = (VertexAttributeMask & MaskColor) && Vertices.Color0;
	// Offsets are planned before anything is written. Quantised positions, byte normals, colours
	// and one texture set start at 0, 6, 10 and 14 and end at 18.
	u32 offset = quantizePositions ? 6 : 12;
	const u32 normalOffset = offset;
	if (normals)
		offset += use16BitNormals ? 6 : 4;
	const u32 colorOffset = offset;
	if (colors)
		offset += 4;
	// Zero marks an absent set, which is unambiguous because the position always occupies offset
	// 0.
	u32 texOffset[S3DVertexComponentArrays::MAX_TEXTURES] = {};
	for (u32 set = 0; set < S3DVertexComponentArrays::MAX_TEXTURES; ++set)
		if ((VertexAttributeMask & (MaskTexCoord0 << set)) && Vertices.TexCoord[set].Coord)
		{
			texOffset[set] = offset;
			offset += 4;
		}
	// Rounded up to a multiple of four, so 18 bytes of components give a stride of 20.
	const u32 stride = (offset + 3) & ~3u;
	// The extra byte keeps the allocation non-empty when there are no vertices.
	u8* storage = new u8[static_cast<size_t>(stride) * count + 1];
	// Changes go into a copy, because the getters below still need the old layout to read the
	// source.
	S3DVertexComponentArrays layout = Vertices;

	core::aabbox3df box(core::vector3df(0.f, 0.f, 0.f));
	if (count)
		box.reset(getPosition(0));
	for (u32 v = 1; v < count; ++v)
		box.addInternalPoint(getPosition(v));
	f32 scale[3] = {1.f, 1.f, 1.f}, center[3] = {0.f, 0.f, 0.f};
	if (quantizePositions)
	{
		quantisation(box.MinEdge.X, box.MaxEdge.X, scale[0], center[0]);
		quantisation(box.MinEdge.Y, box.MaxEdge.Y, scale[1], center[1]);
		quantisation(box.MinEdge.Z, box.MaxEdge.Z, scale[2], center[2]);
	}
	f32 texScale[2][2] = {}, texCenter[2][2] = {};
	for (u32 set = 0; set < S3DVertexComponentArrays::MAX_TEXTURES; ++set)
	{
		if (!texOffset[set])
			continue;
		core::vector2d<f32> low, high;
		for (u32 v = 0; v < count; ++v)
		{
			const core::vector2d<f32>& t = getTCoords(v, set);
			// The first vertex seeds both limits, so the default values of low and high never
			// enter the range.
			low = v ? core::vector2d<f32>(core::min_(low.X, t.X), core::min_(low.Y, t.Y)) : t;
			high = v ? core::vector2d<f32>(core::max_(high.X, t.X), core::max_(high.Y, t.Y)) : t;
		}
		quantisation(low.X, high.X, texScale[set][0], texCenter[set][0]);
		quantisation(low.Y, high.Y, texScale[set][1], texCenter[set][1]);
	}

	for (u32 v = 0; v < count; ++v)
	{
		u8* out = storage + static_cast<size_t>(v) * stride;
		const core::vector3df& p = getPosition(v);
		if (quantizePositions)
		{
			store16(out, quantise(p.X, scale[0], center[0]), quantise(p.Y, scale[1], center[1]));
			const s16 z = quantise(p.Z, scale[2], center[2]);
			memcpy(out + 4, &z, 2);
		}
		else
			memcpy(out, &p, 12);
		if (normals)
		{
			const core::vector3df& n = getNormal(v);
			if (use16BitNormals)
			{
				// Components are expected within -1 to 1, the range these factors map onto the
				// integer type.
				store16(out + normalOffset, static_cast<s16>(n.X * 32767.f), static_cast<s16>(n.Y * 32767.f));
				const s16 z = static_cast<s16>(n.Z * 32767.f);
				memcpy(out + normalOffset + 4, &z, 2);
			}
			else
			{
				// The fourth byte is padding that keeps a byte normal four bytes wide, matching
				// the offset reserved above.
				const s8 bytes[4] = {static_cast<s8>(n.X * 127.f), static_cast<s8>(n.Y * 127.f),
				                     static_cast<s8>(n.Z * 127.f), 0};
				memcpy(out + normalOffset, bytes, 4);
			}
		}
		if (colors)
			memcpy(out + colorOffset, elementAt<u8>(Vertices.Color0, Vertices.Color0Stride, v), 4);
		for (u32 set = 0; set < S3DVertexComponentArrays::MAX_TEXTURES; ++set)
			if (texOffset[set])
			{
				const core::vector2d<f32>& t = getTCoords(v, set);
				store16(out + texOffset[set], quantise(t.X, texScale[set][0], texCenter[set][0]),
				        quantise(t.Y, texScale[set][1], texCenter[set][1]));
			}
	}

	layout.PositionType = quantizePositions ? S3DVertexComponentArrays::ECT_SHORT : S3DVertexComponentArrays::ECT_FLOAT;
	layout.Position = reinterpret_cast<core::vector3df*>(storage);
	layout.PositionStride = stride;
	// Consumers decode as offset plus stored value times scale, so unquantised positions get the
	// neutral pair 1 and 0.
	layout.PositionScale = quantizePositions ? core::vector3df(scale[0], scale[1], scale[2]) : core::vector3df(1.f, 1.f, 1.f);
	layout.PositionOffset = quantizePositions ? core::vector3df(center[0], center[1], center[2]) : core::vector3df(0.f, 0.f, 0.f);
	layout.Normal = normals ? reinterpret_cast<core::vector3df*>(storage + normalOffset) : nullptr;
	layout.NormalType = use16BitNormals ? S3DVertexComponentArrays::ECT_SHORT : S3DVertexComponentArrays::ECT_BYTE;
	layout.NormalStride = stride;
	layout.Color0 = colors ? reinterpret_cast<video::SColor*>(storage + colorOffset) : nullptr;
	layout.Color0Stride = stride;
	for (u32 set = 0; set < S3DVertexComponentArrays::MAX_TEXTURES; ++set)
	{
		auto& component = layout.TexCoord[set];
		component.Coord = texOffset[set] ? reinterpret_cast<core::vector2d<f32>*>(storage + texOffset[set]) : nullptr;
		component.Type = S3DVertexComponentArrays::ECT_SHORT;
		component.Stride = stride;
		component.Scale = core::vector3df(texScale[set][0], texScale[set][1], 0.f);
		component.Offset = core::vector3df(texCenter[set][0], texCenter[set][1], 0.f);
	}
	// The old storage may go only now that every vertex has been converted. The new block ends
	// right after the last vertex, so it has no spare room for appends.
	Buffers.releaseVertices();
	Buffers.VertexStart = storage;
	Buffers.VertexEnd = Buffers.VertexEndStorage = storage + static_cast<size_t>(stride) * count;
	Buffers.OwnsVertexData = true;
	Vertices = layout;
}

void CBatchBuffer::transferToHardwareBuffer(E_HARDWARE_MAPPING mapping)
{
	// The hint is recorded even for EHM_NEVER, where the vertices then stay in client memory.
	setHardwareMappingHint(mapping, EBT_VERTEX);
	if (mapping == EHM_NEVER || !Driver)
		return;
	// Batching is switched off around the draw so that this buffer is drawn itself, and it is
	// restored only if it was on before.
	const bool batching = Driver->getOption(video::EVDO_BATCHING);
	if (batching)
		Driver->setOption(video::EVDO_BATCHING, false);
	Driver->setMaterial(Material);
	Driver->drawMeshBuffer(this);
	if (batching)
		Driver->setOption(video::EVDO_BATCHING, true);
	// Must follow the draw, which still needs the client vertices. Passing null without ownership
	// allocates nothing and frees an owned block, while keepLayout preserves the vertex count and
	// leaves the component pointers as plain offsets. The indices stay in client memory.
	setVertexBuffer(nullptr, static_cast<u32>(Buffers.VertexEnd - Buffers.VertexStart), false, true);
}
} // namespace scene
} // namespace zaz
