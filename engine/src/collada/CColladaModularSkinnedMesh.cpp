// The modular skinned mesh: worn modules by category, merged by material into combined buffers, skinned per module.
#include "collada/CColladaModularSkinnedMesh.h"

#include "IVideoDriver.h"
#include "VertexComponentAccess.h"
#include "collada/CColladaSkinnedMesh.h"
#include "collada/CMaterial.h"
#include "collada/CMeshBufferProxy.h"
#include "collada/IRootSceneNode.h"
#include "osPrinter.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace zaz
{
namespace scene
{
using collada::elementAt;

namespace
{
const u32 ComponentPosition = 1;
const u32 ComponentNormal = 2;
const c8* const LogSource = "CColladaModularSkinnedMesh";
//! 16-bit indices reach this many vertices.
const u32 MaxCombinedVertices = 65536;
//! Outcomes of building one combined buffer: the first three are also the rebuild's answers.
const s32 BuildDone = 0, BuildAllocationFailed = 1, BuildOverCapacity = 2, BuildLeftOut = 3;

using Arrays = video::S3DVertexComponentArrays;

//! A module's first buffer, the one that is merged.
IMeshBuffer* firstBufferOf(IColladaSkinnedMesh* module)
{
	return module && module->getMeshBufferCount() ? module->getMeshBuffer(0) : nullptr;
}

// The cast is unchecked, so the buffer must store component arrays. The result is the buffer's own
// struct, not a copy: skin() redirects the buffer by writing to it.
Arrays& arraysOf(IMeshBuffer& buffer) { return *static_cast<Arrays*>(buffer.getVertices()); }

//! The vertices as stored: a skinned module's proxy shows its positions and normals only while drawn.
const Arrays& storedArraysOf(IMeshBuffer& buffer)
{
	const collada::CMeshBufferProxy* proxy = dynamic_cast<const collada::CMeshBufferProxy*>(&buffer);
	return proxy ? proxy->getSourceVertices() : arraysOf(buffer);
}

//! Texture coordinate i of a set, decoded from floats or 16-bit elements.
core::vector2df uvAt(const Arrays::STexCoordComponent& set, u32 i)
{
	if (set.Type == Arrays::ECT_SHORT)
	{
		// A 16-bit element is scaled first and then shifted: 512 with a scale of 0.001 and an
		// offset of 0.1 gives 0.612. Floats below are taken as stored, without Scale or Offset.
		const core::vector2d<short>& uv = elementAt<const core::vector2d<short>>(set.CoordS16, i, set.Stride);
		return core::vector2df(uv.X * set.Scale.X + set.Offset.X, uv.Y * set.Scale.Y + set.Offset.Y);
	}
	return elementAt<const core::vector2df>(set.Coord, i, set.Stride);
}

bool readableUvs(const Arrays::STexCoordComponent& set)
{
	// Other element types count as absent, since uvAt would read them as floats.
	return set.Coord && (set.Type == Arrays::ECT_FLOAT || set.Type == Arrays::ECT_SHORT);
}

bool readableColours(const video::SColor* colours, u32 type)
{
	return colours && (type == Arrays::ECT_BYTE || type == Arrays::ECT_UNSIGNED_BYTE);
}

//! The module's bind shape, which carries its stored vertices into its bind pose; identity for other meshes.
core::matrix4 bindShapeOf(IColladaSkinnedMesh* module)
{
	core::matrix4 bindShape;
	const CColladaSkinnedMesh* skin = dynamic_cast<const CColladaSkinnedMesh*>(module);
	if (skin && skin->getSkin() && !skin->isBindShapeIdentity())
		for (u32 i = 0; i < 16; ++i)
			bindShape[i] = skin->getSkin()->bindShapeMatrix.M[i];
	return bindShape;
}
} // namespace

CColladaModularSkinnedMesh::SModularMeshBuffer::~SModularMeshBuffer()
{
	if (Buffer)
		Buffer->drop();
	delete[] Storage;
}

s32 CColladaModularSkinnedMesh::SModularMeshBuffer::realloc(u32 size)
{
	// The old contents are not kept, unlike with the C function. The answer is 0 for success and 1
	// for failure; size 0 only frees the block and succeeds.
	delete[] Storage;
	Storage = size ? new (std::nothrow) u8[size] : nullptr;
	Capacity = Storage ? size : 0;
	return size && !Storage ? 1 : 0;
}

CColladaModularSkinnedMesh::CColladaModularSkinnedMesh(const collada::CColladaDatabase& collada,
                                                       collada::SInstanceModularSkin& instance,
                                                       collada::IRootSceneNode* root, s32 storagePolicy)
    : IColladaSkinnedMesh("", collada), m_pInstance(&instance), m_pRootNode(root),
      m_StoragePolicy(storagePolicy == 0 ? EMSP_EXACT : EMSP_GROW)
{
	// Slot numbers below the category count are category numbers; the slots after them, one per
	// entry of instance.modules, start empty and are filled through setModule or setModules.
	const u32 slots = instance.categories.size() + instance.modules.size();
	for (u32 i = 0; i < slots; ++i)
	{
		m_CurrentModules.push_back(-1);
		m_Modules.push_back(nullptr);
	}
	for (u32 category = 0; category < instance.categories.size(); ++category)
		wear(category, getModuleId(instance.categories[category].selection.c_str()));
	updateBuffer(positionsFromProcessBuffers());
	computeBoundingBox();
}

CColladaModularSkinnedMesh::~CColladaModularSkinnedMesh()
{
	for (u32 i = 0; i < m_Buffers.size(); ++i)
		delete m_Buffers[i];
	for (u32 slot = 0; slot < m_Modules.size(); ++slot)
		releaseSlot(slot);
}

// ---- categories and modules

u32 CColladaModularSkinnedMesh::getCategoryCount() const { return m_pInstance->categories.size(); }

const c8* CColladaModularSkinnedMesh::getCategoryName(s32 category) const
{
	const collada::SCategory* entry = m_pInstance->categories.at(category);
	return entry ? entry->name.c_str() : nullptr;
}

s32 CColladaModularSkinnedMesh::getCategoryId(const c8* name) const
{
	// A null name fails the loop condition and ends in -1, as an unknown name does. The comparison
	// is case-sensitive and the first match wins.
	for (u32 i = 0; name && i < m_pInstance->categories.size(); ++i)
		if (std::strcmp(m_pInstance->categories[i].name.c_str(), name) == 0)
			return s32(i);
	return -1;
}

u32 CColladaModularSkinnedMesh::getCategoryModuleCount(s32 category) const
{
	const collada::SCategory* entry = m_pInstance->categories.at(category);
	return entry ? entry->modules.size() : 0;
}

collada::SInstanceController* CColladaModularSkinnedMesh::moduleInstance(s32 category, s32 module) const
{
	const collada::SCategory* entry = m_pInstance->categories.at(category);
	const collada::SInstance* instance = entry ? entry->modules.at(module) : nullptr;
	// Intended: unsafe input: a module entry of another instance kind had its record read as a controller's; it cannot be worn.
	return instance && instance->type == collada::SInstance::ITController ? instance->pController.get() : nullptr;
}

const c8* CColladaModularSkinnedMesh::getModuleName(s32 category, s32 module) const
{
	const collada::SInstanceController* instance = moduleInstance(category, module);
	return instance ? instance->url.c_str() : nullptr;
}

s32 CColladaModularSkinnedMesh::getModuleId(const c8* name) const
{
	// The result is the position within the category where the name is first found, and that
	// category is not reported: a match on the third module of category 1 gives 2.
	for (u32 category = 0; name && category < m_pInstance->categories.size(); ++category)
		for (u32 module = 0; module < getCategoryModuleCount(s32(category)); ++module)
		{
			const c8* url = getModuleName(s32(category), s32(module));
			if (url && std::strcmp(url, name) == 0)
				return s32(module);
		}
	return -1;
}

s32 CColladaModularSkinnedMesh::getCurrentModuleId(s32 slot) const
{
	return slot >= 0 && u32(slot) < m_CurrentModules.size() ? m_CurrentModules[u32(slot)] : -1;
}

const c8* CColladaModularSkinnedMesh::getCurrentModuleName(s32 slot) const
{
	return getModuleName(slot, getCurrentModuleId(slot));
}

void CColladaModularSkinnedMesh::setCategoryModule(s32 category, s32 module)
{
	// A module of -1 is allowed and empties the category. Asking for the module already worn
	// returns here and saves a rebuild.
	if (category < 0 || u32(category) >= getCategoryCount() || module < -1 ||
	    (module >= 0 && u32(module) >= getCategoryModuleCount(category)) || module == m_CurrentModules[u32(category)])
		return;
	wear(u32(category), module);
	updateBuffer(positionsFromProcessBuffers());
	m_BoxStale = true;
}

void CColladaModularSkinnedMesh::setCategoryModule(const c8* category, const c8* module)
{
	// Unknown names act differently: an unknown category gives -1 and the call is refused, while
	// an unknown module gives -1 and takes off what the category wears.
	setCategoryModule(getCategoryId(category), getModuleId(module));
}

s32 CColladaModularSkinnedMesh::setModule(u32 slot, IColladaSkinnedMesh* mesh)
{
	// Intended: crash: a slot past the slot list was written past its end; it is refused.
	if (slot >= m_Modules.size() || m_Modules[slot] == mesh)
		return 0;
	placeModule(slot, mesh);
	m_BoxStale = true;
	return updateBuffer(positionsFromProcessBuffers());
}

s32 CColladaModularSkinnedMesh::setModuleCount(u32 count, bool update)
{
	const u32 previous = m_Modules.size();
	// Growing adds empty slots only, so no buffer changes and no rebuild follows. Dropping empty
	// slots rebuilds only when update is set.
	const bool wornReleased = resizeSlots(count);
	// Intended: crash: a shrink without update left the buffers naming released slots, and the next draw skinned modules past the slot list.
	return (update && count < previous) || wornReleased ? updateBuffer(positionsFromProcessBuffers()) : 0;
}

bool CColladaModularSkinnedMesh::resizeSlots(u32 count)
{
	const u32 previous = m_Modules.size();
	bool wornReleased = false;
	for (u32 slot = count; slot < previous; ++slot)
	{
		// Noted before releaseSlot, which clears the pointer. The releases must also come before
		// set_used, which would otherwise cut off slots that still hold references. From 5 slots
		// to 3, slots 3 and 4 are released.
		wornReleased = wornReleased || m_Modules[slot];
		releaseSlot(slot);
	}
	m_Modules.set_used(count);
	m_CurrentModules.set_used(count);
	for (u32 slot = previous; slot < count; ++slot)
	{
		m_Modules[slot] = nullptr;
		m_CurrentModules[slot] = -1;
	}
	m_BoxStale = true;
	return wornReleased;
}

s32 CColladaModularSkinnedMesh::setModules(IColladaSkinnedMesh** meshes, u32 count)
{
	// A count of 0 keeps the present slots, and meshes must then have an entry for each of them. A
	// null meshes empties every slot.
	if (count)
		resizeSlots(count);
	for (u32 slot = 0; slot < m_Modules.size(); ++slot)
		placeModule(slot, meshes ? meshes[slot] : nullptr);
	m_BoxStale = true;
	return updateBuffer(positionsFromProcessBuffers());
}

void CColladaModularSkinnedMesh::placeModule(u32 slot, IColladaSkinnedMesh* mesh)
{
	// Grabbing before dropping keeps a mesh alive when it is placed again in the slot that holds
	// its last reference.
	if (mesh)
		mesh->grab();
	if (m_Modules[slot])
		m_Modules[slot]->drop();
	m_Modules[slot] = mesh;
}

void CColladaModularSkinnedMesh::releaseSlot(u32 slot)
{
	if (m_Modules[slot])
		m_Modules[slot]->drop();
	m_Modules[slot] = nullptr;
	m_CurrentModules[slot] = -1;
}

void CColladaModularSkinnedMesh::wear(u32 slot, s32 module)
{
	// wear leaves the combined buffers alone; its callers run updateBuffer afterwards.
	if (module == m_CurrentModules[slot])
		return;
	// The old module goes first, so when the new one cannot be built the slot ends up empty with
	// -1.
	releaseSlot(slot);
	collada::SInstanceController* instance = moduleInstance(s32(slot), module);
	IColladaMesh* mesh = instance ? Collada.constructController(instance, m_pRootNode) : nullptr;
	IColladaSkinnedMesh* skinned = dynamic_cast<IColladaSkinnedMesh*>(mesh);
	if (!skinned)
	{
		// Intended: crash: a module the database built as another mesh kind (a morph controller) was skinned as a skinned mesh; it cannot be worn.
		if (mesh)
			mesh->drop();
		return;
	}
	// The reference that came from constructController is kept, so there is no grab here as there
	// is in placeModule.
	m_Modules[slot] = skinned;
	m_CurrentModules[slot] = module;
}

// ---- combined buffers

u32 CColladaModularSkinnedMesh::storageSize(u32 vertexSize, u32 vertexCount, u32 indexCount, u32& indexOffset)
{
	// Rounds the end of the vertices up to a multiple of 4, so 30 becomes 32. With 3 vertices of
	// 32 bytes and 6 indices the offset is 96 and the total 96 + 12 = 108 bytes.
	indexOffset = (vertexSize * vertexCount + 3) & ~3u;
	return indexOffset + 2 * indexCount;
}

s32 CColladaModularSkinnedMesh::updateBuffer(bool positionsFromProcessBuffers)
{
	// Combined buffers refer to modules by slot number, so they are all thrown away and regrouped
	// from the slots as they now stand.
	for (u32 i = 0; i < m_Buffers.size(); ++i)
		delete m_Buffers[i];
	m_Buffers.clear();
	m_BufferMaterials.clear();
	mergeByMaterial();
	s32 result = 0;
	for (u32 i = 0; i < m_Buffers.size(); ++i)
	{
		const s32 built = buildCombinedBuffer(*m_Buffers[i], positionsFromProcessBuffers);
		// A buffer too large for 16-bit indices is left out alone; a block that cannot be had stops the
		// rebuild, leaving the later buffers without a mesh buffer.
		if (built == BuildLeftOut)
			result = 1;
		else if (built)
			return built;
	}
	return result;
}

s32 CColladaModularSkinnedMesh::allocateStorage(SModularMeshBuffer& combined, u32 bytes) const
{
	if (m_StoragePolicy == EMSP_FIXED && bytes > m_FixedCapacity)
	{
		c8 text[96];
		std::snprintf(text, sizeof(text), "failed to allocate buffer of size %u (max set to %u)", bytes,
		              m_FixedCapacity);
		os::Printer::log(LogSource, text, ELL_ERROR);
		return BuildOverCapacity;
	}
	// A rebuild starts from empty buffers: growing and exact reallocation both give the size needed.
	if (m_StoragePolicy == EMSP_GROW && bytes && bytes <= combined.Capacity)
		return BuildDone;
	// With a fixed capacity of 1000, a need of 300 still takes 1000 bytes, and a need of 1200 was
	// refused above. A need of 0 frees the block.
	const u32 size = m_StoragePolicy == EMSP_FIXED && bytes ? m_FixedCapacity : bytes;
	return combined.realloc(size) == 0 ? BuildDone : BuildAllocationFailed;
}

void CColladaModularSkinnedMesh::setFixedStorageCapacity(u32 bytes)
{
	m_StoragePolicy = EMSP_FIXED;
	m_FixedCapacity = bytes;
}

void CColladaModularSkinnedMesh::mergeByMaterial()
{
	for (u32 slot = 0; slot < m_Modules.size(); ++slot)
	{
		IColladaSkinnedMesh* module = m_Modules[slot];
		const collada::SMaterial* record = module && !module->m_BufferMaterials.empty() ? module->m_BufferMaterials[0]
		                                                                                : nullptr;
		// Intended: crash: a module with no buffer or stored material (one given to setModule), or a mesh made without a root, was read through null; it joins no buffer.
		if (!firstBufferOf(module) || !record || !m_pRootNode)
			continue;
		collada::CMaterial* material = m_pRootNode->findMaterial(record->id.c_str());
		if (!material)
		{
			material = Collada.constructMaterial(const_cast<collada::SMaterial*>(record), m_pRootNode);
			if (!material)
				continue;
			m_pRootNode->m_Materials.push_back(material);
		}
		material->updateAnimatedTexture();
		SModularMeshBuffer* joined = nullptr;
		// Materials are compared by value, so modules whose records have different ids still share
		// a buffer when their video materials are equal.
		for (u32 i = 0; i < m_Buffers.size() && !joined; ++i)
			if (m_Buffers[i]->Material == material->m_VideoMaterial)
				joined = m_Buffers[i];
		if (!joined)
		{
			joined = new SModularMeshBuffer();
			joined->Material = material->m_VideoMaterial;
			m_Buffers.push_back(joined);
			// One record is added for each combined buffer, so m_BufferMaterials[i] belongs to
			// m_Buffers[i]; CColladaMeshSceneNode::prepareMaterial relies on that. The record is
			// the first module's.
			m_BufferMaterials.push_back(record);
		}
		// Slots are appended in rising order. buildCombinedBuffer lays out vertices in this order
		// and skin() walks it again, so both must use the same list.
		joined->Modules.push_back(slot);
	}
}

s32 CColladaModularSkinnedMesh::buildCombinedBuffer(SModularMeshBuffer& combined, bool positionsFromProcessBuffers)
{
	// Survey: which components any module has, and the totals.
	bool normals = false, uv[2] = {false, false}, colours[2] = {false, false};
	u32 vertices = 0, indices = 0;
	for (u32 m = 0; m < combined.Modules.size(); ++m)
	{
		IMeshBuffer* buffer = firstBufferOf(m_Modules[combined.Modules[m]]);
		const Arrays& arrays = arraysOf(*buffer);
		// One module with a component is enough to give it to the whole buffer. Normals are looked
		// for in the stored arrays, because a proxy hides them outside drawing.
		normals = normals || collada::hasFloatNormals(storedArraysOf(*buffer));
		uv[0] = uv[0] || readableUvs(arrays.TexCoord[0]);
		uv[1] = uv[1] || readableUvs(arrays.TexCoord[1]);
		colours[0] = colours[0] || readableColours(arrays.Color0, arrays.Color0Type);
		colours[1] = colours[1] || readableColours(arrays.Color1, arrays.Color1Type);
		vertices += buffer->getVertexIndexEnd() - buffer->getVertexIndexStart();
		indices += buffer->getIndexCount();
	}
	if (vertices > MaxCombinedVertices)
	{
		// Intended: wrong result: past 65536 vertices the rebased 16-bit indices wrapped and drew the wrong vertices.
		os::Printer::log(LogSource, "modules too large for one buffer of 16-bit indices: left out", ELL_ERROR);
		return BuildLeftOut;
	}
	// Without skinning the stored positions are copied: readable ones only.
	bool ownPositions = !positionsFromProcessBuffers;
	// A single module with unreadable positions takes the copied positions from the whole buffer,
	// and the normals go with them.
	for (u32 m = 0; m < combined.Modules.size() && ownPositions; ++m)
		ownPositions = collada::hasReadablePositions(storedArraysOf(*firstBufferOf(m_Modules[combined.Modules[m]])));
	normals = normals && ownPositions;

	// Layout: each present component at its offset, all with the vertex size as stride.
	Arrays arrays;
	// Absent components take no room. Positions, normals, the first texture set and the first
	// colour give offsets 0, 12, 24 and 32 with a stride of 36. When positions come from process
	// buffers, the same texture set and colour sit at 0 and 8 with a stride of 12.
	u32 size = 0;
	const u32 positionAt = size;
	size += ownPositions ? 12 : 0;
	const u32 normalAt = size;
	size += normals ? 12 : 0;
	const u32 uvAt0 = size;
	size += uv[0] ? 8 : 0;
	const u32 uvAt1 = size;
	size += uv[1] ? 8 : 0;
	const u32 colourAt0 = size;
	size += colours[0] ? 4 : 0;
	const u32 colourAt1 = size;
	size += colours[1] ? 4 : 0;
	u32 indexOffset = 0;
	const u32 bytes = storageSize(size, vertices, indices, indexOffset);
	if (const s32 failed = allocateStorage(combined, bytes))
		return failed;
	u8* base = combined.Storage;
	auto place = [&](auto*& pointer, bool present, u32 offset, u32& stride) {
		pointer = present ? reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(base + offset) : nullptr;
		stride = size;
	};
	place(arrays.Position, ownPositions, positionAt, arrays.PositionStride);
	place(arrays.Normal, normals, normalAt, arrays.NormalStride);
	place(arrays.TexCoord[0].Coord, uv[0], uvAt0, arrays.TexCoord[0].Stride);
	place(arrays.TexCoord[1].Coord, uv[1], uvAt1, arrays.TexCoord[1].Stride);
	place(arrays.Color0, colours[0], colourAt0, arrays.Color0Stride);
	place(arrays.Color1, colours[1], colourAt1, arrays.Color1Stride);
	arrays.Color0Type = arrays.Color1Type = Arrays::ECT_UNSIGNED_BYTE;

	// Copy what skinning does not write: texture coordinates, colours and the rebased indices.
	u16* index = reinterpret_cast<u16*>(base + indexOffset);
	// Counts the combined vertices of the modules already copied; it shifts both the vertex places
	// and the indices of the next module.
	u32 written = 0;
	for (u32 m = 0; m < combined.Modules.size(); ++m)
	{
		IMeshBuffer* buffer = firstBufferOf(m_Modules[combined.Modules[m]]);
		const Arrays& from = arraysOf(*buffer);
		const Arrays& stored = storedArraysOf(*buffer);
		const bool storedNormals = collada::hasFloatNormals(stored);
		// The bind shape is worked into the copied positions and normals, so that modules with
		// different bind shapes fit together in one buffer.
		const core::matrix4 bindShape = bindShapeOf(m_Modules[combined.Modules[m]]);
		const u32 start = buffer->getVertexIndexStart(), end = buffer->getVertexIndexEnd();
		for (u32 j = start; j < end; ++j)
		{
			const u32 to = written + j - start;
			if (ownPositions)
				bindShape.transformVect(elementAt<core::vector3df>(arrays.Position, to, size),
				                        collada::positionAt(stored, j));
			if (normals)
			{
				core::vector3df& normal = elementAt<core::vector3df>(arrays.Normal, to, size);
				// A module without float normals gets (0, 0, 1), since the shared layout needs a
				// value for each vertex. The bind shape turns it like the others, without its
				// translation.
				normal = storedNormals ? collada::normalAt(stored, j) : core::vector3df(0, 0, 1);
				bindShape.rotateVect(normal);
			}
			for (u32 set = 0; set < 2; ++set)
				if (uv[set] && readableUvs(from.TexCoord[set]))
					elementAt<core::vector2df>(arrays.TexCoord[set].Coord, to, size) = uvAt(from.TexCoord[set], j);
			if (colours[0] && readableColours(from.Color0, from.Color0Type))
				elementAt<video::SColor>(arrays.Color0, to, size) = elementAt<const video::SColor>(from.Color0, j, from.Color0Stride);
			if (colours[1] && readableColours(from.Color1, from.Color1Type))
				elementAt<video::SColor>(arrays.Color1, to, size) = elementAt<const video::SColor>(from.Color1, j, from.Color1Stride);
		}
		const u16* storedIndices = buffer->getIndices();
		// Takes off the module's own start and adds the vertices written before it: with start 100
		// and 40 vertices written, index 103 becomes 43. For indices within the module's range the
		// cast loses nothing, as the total was limited to 65536.
		for (u32 k = 0; k < buffer->getIndexCount(); ++k)
			*index++ = u16(storedIndices[k] - start + written);
		written += end - start;
	}
	// index has run to the end of the block by now, so the start of the indices is worked out
	// again. The material is that of the first module in the group.
	combined.Buffer = new CColladaMeshBufferRef(firstBufferOf(m_Modules[combined.Modules[0]])->getMaterial(), arrays, 0,
	                                            vertices, reinterpret_cast<u16*>(base + indexOffset), indices,
	                                            m_BoundingBox);
	return BuildDone;
}

IMeshBuffer* CColladaModularSkinnedMesh::getMeshBuffer(u32 index) const
{
	// Null for a buffer that was left out or not built, as well as for an index past the end.
	return index < m_Buffers.size() ? m_Buffers[index]->Buffer : nullptr;
}

// ---- animation, box and skinning

void CColladaModularSkinnedMesh::onAnimate(u32 timeMs)
{
	for (u32 slot = 0; slot < m_Modules.size(); ++slot)
		if (m_Modules[slot])
			m_Modules[slot]->onAnimate(timeMs);
	m_BoxStale = true;
}

const core::aabbox3df& CColladaModularSkinnedMesh::getBoundingBox() const
{
	if (m_BoxStale)
		computeBoundingBox();
	return m_BoundingBox;
}

void CColladaModularSkinnedMesh::computeBoundingBox() const
{
	bool found = false;
	for (u32 slot = 0; slot < m_Modules.size(); ++slot)
	{
		if (!m_Modules[slot])
			continue;
		const core::aabbox3df& box = m_Modules[slot]->getBoundingBox();
		// The first box found replaces the old one, so the result can shrink as well as grow. With
		// no modules at all the last box stays.
		if (found)
			m_BoundingBox.addInternalBox(box);
		else
			m_BoundingBox = box;
		found = true;
	}
	m_BoxStale = false;
}

u32 CColladaModularSkinnedMesh::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
                                                            u32 bufferIndex)
{
	// The buffer then carries its own copied positions and can be drawn as it is.
	if (!m_IsSkinningEnabled)
		return EPBR_UNCHANGED;
	CColladaMeshBufferRef* buffer = static_cast<CColladaMeshBufferRef*>(getMeshBuffer(bufferIndex));
	if (!buffer || !driver)
		return EPBR_NOTHING;
	const u32 components = ComponentPosition | (buffer->getMaterial().getFlag(video::EMF_LIGHTING) ? ComponentNormal : 0);
	Arrays& arrays = arraysOf(*buffer);
	// The driver lays out only what is asked for: the buffer keeps its other components.
	Arrays filled = arrays;
	const u32 result =
	    driver->getProcessBuffer(buffer->getVertexIndexStart(), buffer->getVertexIndexEnd(), components,
	                             step == EPBS_REGISTRATION ? video::EPBT_BINDING : video::EPBT_TEMPORARY, filled,
	                             &buffer->getDriverBinding(), false);
	if (result & EPBR_FILLED)
	{
		// The pointers must be in place before skin() runs, as it writes through them. Normals
		// that were not asked for are set to null, which makes skin() leave them out.
		arrays.Position = filled.Position;
		arrays.PositionStride = filled.PositionStride;
		arrays.PositionType = Arrays::ECT_FLOAT;
		arrays.Normal = (components & ComponentNormal) ? filled.Normal : nullptr;
		arrays.NormalStride = filled.NormalStride;
		// While this is set, CColladaMeshSceneNode::render does not prepare the buffer a second
		// time.
		m_BufferPrepared = true;
		skin(bufferIndex);
	}
	return result;
}

void CColladaModularSkinnedMesh::skin(u32 bufferIndex)
{
	if (bufferIndex >= m_Buffers.size() || !m_Buffers[bufferIndex]->Buffer)
		return;
	const SModularMeshBuffer& combined = *m_Buffers[bufferIndex];
	const Arrays& into = arraysOf(*combined.Buffer);
	if (!into.Position)
		return;
	// Kept as integers because the shifted address below can lie before the block.
	uintptr_t position = reinterpret_cast<uintptr_t>(into.Position);
	uintptr_t normal = reinterpret_cast<uintptr_t>(into.Normal);
	for (u32 m = 0; m < combined.Modules.size(); ++m)
	{
		IColladaSkinnedMesh* module = m_Modules[combined.Modules[m]];
		IMeshBuffer* buffer = firstBufferOf(module);
		Arrays& arrays = arraysOf(*buffer);
		// The module's arrays are lent to the combined buffer for one call and put back
		// afterwards, so that the module's own buffer does not go on pointing there.
		const Arrays saved = arrays;
		// For a stride of 24, a place at 4800 and start 10, the pointer becomes 4800 - 240 = 4560,
		// so vertex 10 lands exactly at 4800.
		const uintptr_t start = buffer->getVertexIndexStart();
		// The module writes its vertices [start, end) at the running place in the combined buffer.
		arrays.Position = reinterpret_cast<core::vector3df*>(position - start * into.PositionStride);
		arrays.PositionStride = into.PositionStride;
		arrays.Normal = into.Normal ? reinterpret_cast<core::vector3df*>(normal - start * into.NormalStride) : nullptr;
		arrays.NormalStride = into.NormalStride;
		module->skin(0);
		const u32 count = buffer->getVertexIndexEnd() - buffer->getVertexIndexStart();
		// Moves on by the same vertex count that buildCombinedBuffer used, which keeps the skinned
		// positions in line with the copied texture coordinates and indices.
		position += uintptr_t(count) * into.PositionStride;
		normal += uintptr_t(count) * into.NormalStride;
		arrays.Position = saved.Position;
		arrays.PositionStride = saved.PositionStride;
		arrays.Normal = saved.Normal;
		arrays.NormalStride = saved.NormalStride;
	}
}

void CColladaModularSkinnedMesh::setIsSkinningEnabled(bool enabled)
{
	// Passed on even when this mesh's own flag does not change, as a module placed since the last
	// call may differ.
	for (u32 slot = 0; slot < m_Modules.size(); ++slot)
		if (m_Modules[slot])
			m_Modules[slot]->setIsSkinningEnabled(enabled);
	// Compared before the assignment, which would hide the change.
	const bool changed = enabled != m_IsSkinningEnabled;
	m_IsSkinningEnabled = enabled;
	// The combined buffers are laid out for where their positions come from; their materials stay.
	if (changed)
		updateBuffer(positionsFromProcessBuffers());
}
} // namespace scene
} // namespace zaz
