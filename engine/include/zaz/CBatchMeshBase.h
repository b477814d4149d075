// zaz::scene::detail::CBatchMeshBase: batches, boxes and batch-level sorting shared by every batch mesh.
#ifndef ZAZ_C_BATCH_MESH_BASE_H
#define ZAZ_C_BATCH_MESH_BASE_H

#include "CBatchBuffer.h"
#include "IBatchMesh.h"
#include "SBasicSegment.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
namespace detail
{
//! Holds the batch records; the segment records live in CBatchMesh<T>, which the base reaches through
//! getSegmentRecord. Boxes are refreshed lazily: the static part after a sort, the dynamic part at most
//! once per frame tick while dynamic segments exist.
class CBatchMeshBase : public IBatchMesh
{
public:
	//! One batch: a buffer and a contiguous range of the segment array.
	struct SBatch
	{
		explicit SBatch(u32 segmentStart = 0) : SegmentStart(segmentStart), SegmentEnd(segmentStart) {}
		//! Grabs other's buffer and drops the old one; the static box is not copied (it is recomputed).
		SBatch(const SBatch& other);
		SBatch& operator=(const SBatch& other);
		~SBatch();

		//! One reference held; null until the driver hands the filled buffer over.
		CBatchBuffer* Buffer = nullptr;
		// Positions in the segment array of the whole mesh, which may hold more than 65535 segments.
		// Intended: wrong result: 16-bit ranges wrapped past 65535 segments and named other batches' segments.
		u32 SegmentStart;
		u32 SegmentEnd;
		//! After sort, the first StaticSegmentCount segments are static, the rest dynamic.
		u32 StaticSegmentCount = 0;
		core::aabbox3df StaticBBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	};

	CBatchMeshBase() = default;

	// ---- IMesh
	u32 getMeshBufferCount() const override { return Batches.size(); }
	//! Batch index's buffer; null past the end.
	IMeshBuffer* getMeshBuffer(u32 index) const override;
	//! The buffer of the first batch whose material is batch-compatible with material (as the driver
	//! decides when it merges draws); batches without a buffer are skipped.
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
	//! Refreshed first (see updateBoundingBox).
	const core::aabbox3df& getBoundingBox() const override;
	//! Stamps the box with the current tick; a pending static update still overwrites it.
	void setBoundingBox(const core::aabbox3df& box) override;
	//! Baked materials are not edited through the mesh.
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

	// ---- IBatchMesh
	void updateBoundingBox() override;
	const core::aabbox3df& getBatchBoundingBox(u32 batch) const override;

	// ---- IBatchList
	u32 getBatchCount() const override { return Batches.size(); }
	void setBuffer(u32 batch, CBatchBuffer* buffer) override;
	//! Null for a batch that does not exist.
	CBatchBuffer* getBuffer(u32 batch) const override { return hasBatch(batch) ? Batches[batch].Buffer : nullptr; }
	void getSegmentVertexRange(u32 batch, u32 segment, u16& start, u16& end) const override;
	void getSegmentIndexRange(u32 batch, u32 segment, u32& start, u32& end) const override;
	void getSegmentBoundingBox(u32 batch, u32 segment, core::aabbox3df& box) const override;
	//! Only batches whose segments are all static: dynamic segments are rewritten in the float layout.
	void quantizeComponents(bool use16BitNormals, bool quantizePositions) override;
	bool updateSegmentContent(u32 batch, u32 segment, const IMeshBuffer* content, u32 attributeMask,
	                          bool updateIndices, bool useMaterial) override;
	void setRenderLayer(u32 batch, u32 segment, s16 layer) override;
	s16 getRenderLayer(u32 batch, u32 segment) const override;

	// ---- state after sort
	//! Number of batches with at least one dynamic segment.
	u32 getDynamicBatchCount() const { return DynamicBatchCount; }
	u32 getStaticSegmentCount(u32 batch) const { return hasBatch(batch) ? Batches[batch].StaticSegmentCount : 0; }
	const core::aabbox3df& getStaticBoundingBox() const { return StaticBoundingBox; }

protected:
	//! Partitions the batches: non-transparent ones first. order receives, per new position, the old
	//! index of the batch now there; answers the number of non-transparent batches.
	u32 sort(const video::IVideoDriver* driver, u32* order);
	//! Ranges of one segment in its batch buffer.
	struct SSegmentRange
	{
		u32 VertexStart, VertexEnd, IndexStart, IndexEnd;
	};
	//! Moves the vertex and index data of a mixed batch so that its segments, given in their new order
	//! (the first staticCount static, the rest dynamic), lie one after another; the ranges receive the
	//! new starts. Indices are rebased so that each still addresses the vertex it did.
	void packSegmentData(u32 batch, SSegmentRange* ranges, u32 count, u32 staticCount);
	//! Around a reorder: every binding naming the mesh is first turned to the position of its segment in the
	//! segment array, then back to (batch, segment) through newPositions, which tells where the segment at
	//! each old position went. Bindings naming no existing segment leave the mesh.
	void bindingsToSegmentPositions();
	void bindingsFromSegmentPositions(const u32* newPositions);
	//! Refreshes the boxes when the static ones are stale, or dynamic ones exist and the tick moved on.
	void refreshBoundingBoxes() const;
	//! Batch and segment indices come from callers (the node, the driver's bindings, the level world):
	//! operations naming a batch or segment that does not exist read and write nothing.
	// Intended: crash: a batch or segment that does not exist was read and written past the arrays.
	bool hasBatch(u32 batch) const { return batch < Batches.size(); }
	bool hasSegment(u32 batch, u32 segment) const
	{
		return hasBatch(batch) && segment < Batches[batch].SegmentEnd - Batches[batch].SegmentStart;
	}
	//! Number of records in the segment array.
	virtual u32 getSegmentArraySize() const = 0;
	//! Whether every segment of the batch is static.
	bool isStaticBatch(u32 batch) const;
	// Intended: wrong result: a batch with dynamic segments moved to a hardware buffer could no longer follow its sources.
	bool isBatchTransferable(u32 batch) const override { return isStaticBatch(batch); }

	//! The segment record (a SBasicSegment or a type derived from it).
	virtual SBasicSegment& getSegmentRecord(u32 batch, u32 segment) = 0;
	virtual const SBasicSegment& getSegmentRecord(u32 batch, u32 segment) const = 0;
	//! The live box of a dynamic segment's source buffer, or null for a static segment.
	virtual const core::aabbox3df* getSegmentSourceBox(u32 batch, u32 segment) const = 0;

	core::array<SBatch> Batches;
	core::aabbox3df StaticBoundingBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	core::aabbox3df BoundingBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	u32 DynamicBatchCount = 0;
	u32 BoundingBoxTick = 0xFFFFFFFF;
	bool StaticBoxesDirty = true;

private:
	void updateStaticBoxes();
	void addDynamicBoxes();
	//! The batch's box from its static box and its dynamic segments' source boxes.
	core::aabbox3df getDynamicBatchBox(const SBatch& batch, u32 batchIndex) const;
	//! Checks the segment exists and has client-side storage that content fits; logs the refusal.
	bool canRewriteSegment(u32 batch, u32 segment, const IMeshBuffer* content, u32 attributeMask,
	                       bool updateIndices) const;
};
} // namespace detail
} // namespace scene
} // namespace zaz

#endif
