// zaz::scene::CColladaModularSkinnedMesh: a figure of skinned modules, one worn per category, merged by material.
#ifndef ZAZ_C_COLLADA_MODULAR_SKINNED_MESH_H
#define ZAZ_C_COLLADA_MODULAR_SKINNED_MESH_H

#include "collada/CColladaMeshBufferRef.h"
#include "collada/IColladaSkinnedMesh.h"

namespace zaz
{
namespace collada
{
class IRootSceneNode;
} // namespace collada
namespace scene
{
//! How a combined buffer's storage block is allocated when the buffers are rebuilt.
enum E_MODULAR_STORAGE_POLICY
{
	//! Reallocated only when too small.
	EMSP_GROW = 0,
	//! Reallocated to the exact size on every rebuild.
	EMSP_EXACT = 1,
	//! Blocks of one fixed capacity: a buffer that needs more is not built.
	EMSP_FIXED = 2
};

//! One slot per category (then one per stored module, left empty). Whenever the modules change, the
//! worn modules with equal materials are merged into one combined buffer: their texture coordinates
//! and colours copied once, their indices rebased; each module's own skinning writes its positions and
//! normals into the combined process buffer at draw time. With skinning off the combined buffers hold
//! the modules' stored positions and normals (carried by each module's bind shape): the figure stands
//! in its bind pose. A combined buffer that would pass 65536 vertices is not built (16-bit indices
//! cannot reach its vertices), with a log line.
class CColladaModularSkinnedMesh : public IColladaSkinnedMesh
{
public:
	//! storagePolicy 0 selects EMSP_EXACT, any other value EMSP_GROW (a rebuild starts from empty
	//! buffers, so both give blocks of exactly the needed size); setFixedStorageCapacity selects the third.
	CColladaModularSkinnedMesh(const collada::CColladaDatabase& collada, collada::SInstanceModularSkin& instance,
	                           collada::IRootSceneNode* root, s32 storagePolicy = -1);
	~CColladaModularSkinnedMesh() override;

	s32 getType() const override { return 3; }
	u32 getMeshBufferCount() const override { return m_Buffers.size(); }
	//! The combined buffer, or null (also for one that could not be built).
	IMeshBuffer* getMeshBuffer(u32 index) const override;
	//! The union of the worn modules' boxes.
	const core::aabbox3df& getBoundingBox() const override;
	void onAnimate(u32 timeMs) override;
	u32 onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver,
	                                u32 bufferIndex) override;
	void skin(u32 bufferIndex) override;
	//! Also switches every worn module, and rebuilds the combined buffers when the value changes:
	//! their positions come from skinning, or from the modules' stored vertices.
	void setIsSkinningEnabled(bool enabled) override;

	// ---- categories and modules; indices outside their lists give null, -1 or no change

	u32 getCategoryCount() const;
	const c8* getCategoryName(s32 category) const;
	s32 getCategoryId(const c8* name) const;
	u32 getCategoryModuleCount(s32 category) const;
	const c8* getModuleName(s32 category, s32 module) const;
	//! The module's index within the first category that lists the name; -1 when none does.
	s32 getModuleId(const c8* name) const;
	s32 getCurrentModuleId(s32 slot) const;
	const c8* getCurrentModuleName(s32 slot) const;
	//! Wears module `module` of the category (-1: none) and rebuilds the combined buffers.
	void setCategoryModule(s32 category, s32 module);
	void setCategoryModule(const c8* category, const c8* module);
	//! Puts any skinned mesh (grabbed; null empties it) into a slot, keeping its module index; 0 done (or
	//! nothing to do), 1 when a combined buffer could not be built.
	s32 setModule(u32 slot, IColladaSkinnedMesh* mesh);
	//! Resizes the slots (new ones empty); rebuilds when update is set and slots were dropped.
	s32 setModuleCount(u32 count, bool update);
	//! Slot i takes meshes[i] for every slot (count 0 keeps the slot count; meshes, when given, holds one
	//! entry per slot; null empties them all), then rebuilds.
	s32 setModules(IColladaSkinnedMesh** meshes, u32 count);

	E_MODULAR_STORAGE_POLICY getStoragePolicy() const { return m_StoragePolicy; }
	//! From the next rebuild on, every combined buffer gets a block of exactly bytes; one that needs
	//! more is not built, the rebuild stops there and answers 2, with a log line.
	void setFixedStorageCapacity(u32 bytes);

	//! Bytes of a combined buffer's block: the vertices padded to 4 bytes, then the 16-bit indices, which
	//! start at indexOffset.
	static u32 storageSize(u32 vertexSize, u32 vertexCount, u32 indexCount, u32& indexOffset);

private:
	struct SModularMeshBuffer
	{
		~SModularMeshBuffer();
		//! Frees the block and, for a size other than 0, allocates one of size bytes: 0 done, 1 when
		//! the allocation failed (no block then).
		s32 realloc(u32 size);
		CColladaMeshBufferRef* Buffer = nullptr;
		video::SMaterial Material;
		core::array<u32> Modules;
		u8* Storage = nullptr;
		u32 Capacity = 0;
	};

	collada::SInstanceController* moduleInstance(s32 category, s32 module) const;
	void wear(u32 slot, s32 module);
	void releaseSlot(u32 slot);
	//! Resizes the slot lists, releasing the modules of dropped slots; true when one of them was worn.
	bool resizeSlots(u32 count);
	//! The slot holds mesh (grabbed) in place of its module; its module index stays.
	void placeModule(u32 slot, IColladaSkinnedMesh* mesh);
	//! Where the combined buffers' positions and normals come from when they are rebuilt now.
	bool positionsFromProcessBuffers() const { return m_IsSkinningEnabled && !m_BufferPrepared; }
	//! 0 done, 1 when a combined buffer could not be built, 2 when one needed more than the fixed
	//! capacity (the rebuild stops at an allocation that fails).
	s32 updateBuffer(bool positionsFromProcessBuffers);
	void mergeByMaterial();
	//! 0 built, 1 or 2 as updateBuffer answers, 3 left out (too many vertices).
	s32 buildCombinedBuffer(SModularMeshBuffer& combined, bool positionsFromProcessBuffers);
	//! 0, or 1 or 2 as updateBuffer answers.
	s32 allocateStorage(SModularMeshBuffer& combined, u32 bytes) const;
	void computeBoundingBox() const;

	collada::SInstanceModularSkin* m_pInstance;
	collada::IRootSceneNode* m_pRootNode;
	core::array<s32> m_CurrentModules;
	core::array<IColladaSkinnedMesh*> m_Modules;
	core::array<SModularMeshBuffer*> m_Buffers;
	mutable core::aabbox3df m_BoundingBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	mutable bool m_BoxStale = true;
	E_MODULAR_STORAGE_POLICY m_StoragePolicy;
	u32 m_FixedCapacity = 0;
};
} // namespace scene
} // namespace zaz

#endif
