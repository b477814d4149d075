// zaz::scene::IBatchSceneNode: the node of static batching: bakes a subtree into a batch mesh, draws its visible segments.
#ifndef ZAZ_I_BATCH_SCENE_NODE_H
#define ZAZ_I_BATCH_SCENE_NODE_H

#include "IMeshSceneNode.h"
#include "zazArray.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
namespace scene
{
class CBatchBuffer;
class IBatchMesh;

//! A compile draws a scene subtree once through the driver's compile mode: every batchable mesh buffer
//! lands in a batch of its material (one segment per buffer) instead of on screen. Each frame the derived
//! node lists the visible segments of every batch (clearVisibleSegments, addVisibleSegmentRaw), then
//! registers: each solid batch draws its visible segments as one index list, cached while the visible set
//! stays the same; each visible transparent segment registers on its own so the scene manager sorts it by
//! distance, and consecutive segments of one batch are drawn together.
//!
//! Render data of the node's registrations:
//!   0               every solid batch
//!   1 .. 65535      solid batch (value - 1)
//!   65536 and above transparent segment: batch = low 16 bits, segment = (value >> 16) - 1
//! Batches and segments that these values cannot address are not registered (postCompile logs them).
class IBatchSceneNode : public IMeshSceneNode
{
public:
	//! Per-batch bookkeeping of the visible segments; five u32 at the start of SegmentVisibilityInfos.
	struct SSegmentVisibilityInfo
	{
		//! Entries in the batch's visible-segment list.
		u32 Count;
		//! Count at the batch's last draw (solid batches).
		u32 LastCount;
		//! Frame tick of the batch's last registration.
		u32 FrameCount;
		//! Bit 0 (VISIBLE_SET_CHANGED): the visible set changed since the index list was last built.
		u32 Flags;
		//! Where the batch's list starts, in u32 words from the start of the block.
		u32 Offset;
	};
	static const u32 VISIBLE_SET_CHANGED = 1;
	//! invalidateVisibleIndexCache argument that means every batch.
	static const u32 ALL_BATCHES = 0xFFFFFFFFu;
	//! Largest solid batch index + 1 and largest segment index + 1 that render data can carry.
	static const u32 MAX_ADDRESSABLE_SOLID_BATCHES = 65535;
	static const u32 MAX_ADDRESSABLE_TRANSPARENT_BATCHES = 65536;
	static const u32 MAX_ADDRESSABLE_SEGMENTS = 65535;

	//! A parentless node at the origin; mesh (grabbed when not null) may be null, the first compile then
	//! asks allocateDefaultBatchMesh.
	IBatchSceneNode(s32 id, IBatchMesh* mesh, bool registerSolidBatchesOnce);
	~IBatchSceneNode() override;

	// ---- ISceneNode
	//! Draws the batch or segment that renderData names (see the table above).
	void render(void* renderData) override;
	//! The batch mesh's box; the batches hold world coordinates, so it is not transformed.
	const core::aabbox3df& getBoundingBox() const override;
	const core::aabbox3df& getTransformedBoundingBox() const override { return getBoundingBox(); }
	//! Batch i's material.
	video::SMaterial* getMaterial(u32 i) override;
	//! The batch count.
	u32 getMaterialCount() const override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	// ---- IMeshSceneNode: the batch mesh is made by compile, never replaced from outside
	void setMesh(IMesh*) override {}
	IMesh* getMesh() override;
	void setReadOnlyMaterials(bool) override {}
	bool isReadOnlyMaterials() const override { return true; }

	// ---- compiling
	//! Bakes the subtree under root (the scene manager's root when null) into the batch mesh, sorted with
	//! the solid batches first; then postCompile unless skipPostCompile. The sizes are the bytes of vertex
	//! and index storage the driver may fill for one batch. Nothing happens without a driver.
	virtual void compile(ISceneNode* root, bool skipPostCompile, u32 maxVertexBufferSize, u32 maxIndexBufferSize);
	//! The same for several roots drawn as one scene; an empty list does nothing.
	virtual void compile(const core::array<ISceneNode*>& nodes, bool skipPostCompile, u32 maxVertexBufferSize,
	                     u32 maxIndexBufferSize);
	//! Builds the visibility records and the index cache for the compiled mesh. An override calls this one.
	virtual void postCompile();
	//! Debug drawing of a batch's boxes.
	virtual void renderBatchBBoxes(video::IVideoDriver* driver, u32 batch) = 0;
	//! A new, empty batch mesh with one reference, taken over by the node.
	virtual IBatchMesh* allocateDefaultBatchMesh() const = 0;

	// ---- settings
	void setBatchAutomaticCulling(E_CULLING_TYPE culling) { BatchAutomaticCulling = culling; }
	E_CULLING_TYPE getBatchAutomaticCulling() const { return BatchAutomaticCulling; }
	void setSegmentAutomaticCulling(E_CULLING_TYPE culling) { SegmentAutomaticCulling = culling; }
	E_CULLING_TYPE getSegmentAutomaticCulling() const { return SegmentAutomaticCulling; }
	IBatchMesh* getBatchMesh() const { return BatchMesh; }
	bool hasVisibleIndexCache() const { return HasVisibleIndexCache; }
	//! On: the cache is rebuilt for a compiled mesh; off: it is freed.
	void setVisibleIndexCache(bool enable);
	//! Number of leading non-transparent batches; -1 before the first compile.
	s32 getSolidBatchCount() const { return SolidBatchCount; }
	u32 getMaxSolidIndexCount() const { return MaxSolidIndexCount; }
	u32 getMaxTransparentIndexCount() const { return MaxTransparentIndexCount; }

	// ---- per-frame bookkeeping, used by the derived node's registration
	//! The batch's record; null before postCompile and for a batch that does not exist.
	SSegmentVisibilityInfo* getSegmentVisibilityInfo(u32 batch) const;
	//! The start of the batch's visible-segment list; null where getSegmentVisibilityInfo is.
	u32* getVisibleSegments(u32 batch) const;
	//! Appends segment to the batch's visible list; a full list (every segment listed) and a segment the
	//! batch does not hold are refused.
	void addVisibleSegmentRaw(u32 batch, u32 segment);
	//! Flags the batch's cached index list for a rebuild (ALL_BATCHES: rebuilds the whole cache).
	void invalidateVisibleIndexCache(u32 batch);
	//! Empties every batch's visible list; answers the batch count.
	u32 clearVisibleSegments();
	//! Registers every solid batch with visible segments for the solid pass (render data batch + 1).
	void registerSolidBatches();
	//! Stamps batches [first, end) that have visible segments with the frame tick and notes a changed
	//! count; answers the number of visible segments in the range.
	u32 updateInfo(u32 first, u32 end);
	//! Registers every visible transparent segment for the transparent pass at its centre.
	void registerTransparentBatches();

	// ---- drawing steps
	//! Fills buffer's index list with the triangles of the batch's visible segments, read from indices.
	void updateIndices(u32 batch, CBatchBuffer* buffer, const u16* indices);
	//! Draws the visible segments of a solid batch.
	void renderSolidBatch(video::IVideoDriver* driver, u32 batch);
	//! Draws the segments gathered for CurrentTransparentBatch as one call.
	void flushTransparentBatch(video::IVideoDriver* driver);

protected:
	//! The visible segments' indices of a solid batch, rebuilt when the visible set changed.
	void drawSolidBatchFromCache(video::IVideoDriver* driver, u32 batch, CBatchBuffer* buffer);
	void drawSolidBatchFromProcessBuffer(video::IVideoDriver* driver, u32 batch, CBatchBuffer* buffer);
	//! Adds a transparent segment to the draw being gathered; flushes when the next node is another.
	void gatherTransparentSegment(video::IVideoDriver* driver, u32 batch, u32 segment);
	//! The scene drawn into the batch mesh between the driver's beginCompile and endCompile.
	void compileScene(video::IVideoDriver* driver, const core::array<ISceneNode*>& roots,
	                  u32 maxVertexBufferSize, u32 maxIndexBufferSize);
	void computeSolidBatchCount(video::IVideoDriver* driver);
	void freeVisibleIndexCache();
	//! Logs batches and segments that render data cannot address; they are never registered.
	void reportUnaddressableBatches() const;
	bool isSolidBatchAddressable(u32 batch) const { return batch < MAX_ADDRESSABLE_SOLID_BATCHES; }
	bool isTransparentSegmentAddressable(u32 batch, u32 segment) const
	{
		return batch < MAX_ADDRESSABLE_TRANSPARENT_BATCHES && segment < MAX_ADDRESSABLE_SEGMENTS;
	}
	u32 getBatchCount() const;
	//! Room in the batch's visible list, as the records were built (the batch must have a record).
	u32 visibleListCapacity(u32 batch) const;
	CBatchBuffer* getBatchBuffer(u32 batch) const;
	//! Cache pair access: count of cached indices and the u16 offset of the batch's slots.
	u32 getCachedIndexCount(u32 solidBatch) const;
	void setCachedIndexCount(u32 solidBatch, u32 count);
	u16* getCachedIndices(u32 solidBatch) const;

	IBatchMesh* BatchMesh = nullptr;
	E_CULLING_TYPE BatchAutomaticCulling = EAC_FRUSTUM_BOX;
	E_CULLING_TYPE SegmentAutomaticCulling = EAC_FRUSTUM_BOX;
	u32 MaxSolidIndexCount = 0;
	u32 MaxTransparentIndexCount = 0;
	s32 SolidBatchCount = -1;
	bool RegisterSolidBatchesOnce;
	bool HasVisibleIndexCache = true;
	//! Solid batches only: one (u32 count, u32 offset) pair per batch, then each batch's u16 index slots;
	//! offsets count u16 units from the block start.
	u16* VisibleIndexCache = nullptr;
	//! The records of all batches, then each batch's list of visible segment indices.
	u32* SegmentVisibilityInfos = nullptr;
	//! Batches and words the records were built for: a mesh changed after postCompile cannot lead the node
	//! past the block.
	u32 RecordedBatchCount = 0;
	u32 RecordedWordCount = 0;
	u32 CurrentTransparentBatch = 0xFFFFFFFFu;
};
} // namespace scene
} // namespace zaz

#endif
