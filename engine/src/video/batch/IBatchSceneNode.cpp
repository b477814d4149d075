// The batch node's life: construction, compiling a subtree, the visibility records and index cache, attributes.
#include "IBatchSceneNode.h"

#include "CBatchBuffer.h"
#include "CBatchListCompileData.h"
#include "IAttributes.h"
#include "IBatchMesh.h"
#include "IMaterialRenderer.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "osPrinter.h"

#include <cstdio>
#include <cstring>

namespace zaz
{
namespace scene
{
namespace
{
//! Words of one SSegmentVisibilityInfo record.
const u32 RECORD_WORDS = sizeof(IBatchSceneNode::SSegmentVisibilityInfo) / sizeof(u32);
//! u16 units of one (count, offset) pair of the index cache.
const u32 CACHE_PAIR_UNITS = 2 * sizeof(u32) / sizeof(u16);

//! Gives every segment made from a drawn mesh buffer the rendering layer of the node being drawn, then
//! hands the segment on to the callback that was installed before.
struct SSetSegmentLayerCompileCallback : public IBatchCompileCallback
{
	SSetSegmentLayerCompileCallback(ISceneManager* sceneManager, IBatchMesh* mesh)
	    : SceneManager(sceneManager), Mesh(mesh), Next(mesh->getCompileCallback())
	{
	}
	void operator()(IBatchList* batchList, u32 batch, u32 segment, const SCompileInfo& data) override
	{
		s32 layer = 0;
		SceneManager->getCurrentRenderedNode(nullptr, &layer);
		if (batchList == Mesh)
			Mesh->setRenderLayer(batch, segment, static_cast<s16>(layer));
		if (Next)
			(*Next)(batchList, batch, segment, data);
	}

	ISceneManager* SceneManager;
	//! The mesh the callback is installed on.
	IBatchMesh* Mesh;
	IBatchCompileCallback* Next;
};

//! The scene manager's transparent-as-solid setting switched on for a scope.
class CTransparentAsSolidScope
{
public:
	explicit CTransparentAsSolidScope(ISceneManager* smgr)
	    : SceneManager(smgr), WasOn(smgr->isTransparentPassRegisteredAsSolid())
	{
		if (!WasOn)
			SceneManager->setRegisterTransparentPassAsSolid(true);
	}
	~CTransparentAsSolidScope()
	{
		if (!WasOn)
			SceneManager->setRegisterTransparentPassAsSolid(false);
	}
	CTransparentAsSolidScope(const CTransparentAsSolidScope&) = delete;
	CTransparentAsSolidScope& operator=(const CTransparentAsSolidScope&) = delete;

private:
	ISceneManager* SceneManager;
	bool WasOn;
};
} // namespace

IBatchSceneNode::IBatchSceneNode(s32 id, IBatchMesh* mesh, bool registerSolidBatchesOnce)
    : IMeshSceneNode(id, core::vector3df(0, 0, 0), core::quaternion(0, 0, 0, 1), core::vector3df(1, 1, 1)),
      BatchMesh(mesh), RegisterSolidBatchesOnce(registerSolidBatchesOnce)
{
	setDebugName("IBatchSceneNode");
	if (BatchMesh)
		BatchMesh->grab();
}

IBatchSceneNode::~IBatchSceneNode()
{
	delete[] SegmentVisibilityInfos;
	if (BatchMesh)
		BatchMesh->drop();
	freeVisibleIndexCache();
}

// ---- ISceneNode

const core::aabbox3df& IBatchSceneNode::getBoundingBox() const
{
	static const core::aabbox3df NoBox(-1, -1, -1, 1, 1, 1);
	return BatchMesh ? BatchMesh->getBoundingBox() : NoBox;
}

video::SMaterial* IBatchSceneNode::getMaterial(u32 i)
{
	CBatchBuffer* buffer = i < getBatchCount() ? getBatchBuffer(i) : nullptr;
	return buffer ? &buffer->getMaterial() : nullptr;
}

u32 IBatchSceneNode::getMaterialCount() const { return getBatchCount(); }

IMesh* IBatchSceneNode::getMesh() { return BatchMesh; }

void IBatchSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	out->addEnum("SegmentAutomaticCulling", cullingLiteral(SegmentAutomaticCulling), AutomaticCullingNames);
	out->addBool("RegisterSolidBatchesOnce", RegisterSolidBatchesOnce);
	out->addBool("HasVisibleIndexCache", HasVisibleIndexCache);
	out->addInt("Max index count (solid)", static_cast<s32>(MaxSolidIndexCount), true);
	out->addInt("Max index count (transparent)", static_cast<s32>(MaxTransparentIndexCount), true);
	out->addInt("Solid batch count", SolidBatchCount, true);
}

void IBatchSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	ISceneNode::deserializeAttributes(in, options);
	SegmentAutomaticCulling = cullingOfLiteral(in->getAttributeAsEnumeration("SegmentAutomaticCulling"));
	RegisterSolidBatchesOnce = in->getAttributeAsBool("RegisterSolidBatchesOnce");
	setVisibleIndexCache(in->getAttributeAsBool("HasVisibleIndexCache"));
}

// ---- compiling

void IBatchSceneNode::compile(ISceneNode* root, bool skipPostCompile, u32 maxVertexBufferSize,
                              u32 maxIndexBufferSize)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	core::array<ISceneNode*> roots;
	roots.push_back(root ? root : SceneManager->getRootSceneNode());
	// The node must not draw its old batches into the new ones.
	const bool wasVisible = isVisible();
	if (wasVisible)
		setVisible(false);
	compileScene(driver, roots, maxVertexBufferSize, maxIndexBufferSize);
	if (wasVisible)
		setVisible(true);
	if (!skipPostCompile)
		postCompile();
}

void IBatchSceneNode::compile(const core::array<ISceneNode*>& nodes, bool skipPostCompile, u32 maxVertexBufferSize,
                              u32 maxIndexBufferSize)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver || nodes.empty())
		return;
	compileScene(driver, nodes, maxVertexBufferSize, maxIndexBufferSize);
	if (!skipPostCompile)
		postCompile();
}

void IBatchSceneNode::compileScene(video::IVideoDriver* driver, const core::array<ISceneNode*>& roots,
                                   u32 maxVertexBufferSize, u32 maxIndexBufferSize)
{
	if (!BatchMesh)
		BatchMesh = allocateDefaultBatchMesh();
	if (!BatchMesh)
		return;
	BatchMesh->clear();
	// The records and the cache describe the old batches: until postCompile rebuilds them, render and
	// registration must find nothing rather than read the new mesh through the old layout.
	// Intended: crash: between a compile and its postCompile the old records were read for the new batches.
	delete[] SegmentVisibilityInfos;
	SegmentVisibilityInfos = nullptr;
	RecordedBatchCount = RecordedWordCount = 0;
	freeVisibleIndexCache();
	SolidBatchCount = -1;
	CurrentTransparentBatch = ALL_BATCHES;
	{
		// Transparent nodes go through the solid pass, which orders by material, so equal materials are
		// drawn one after another and end up in one batch.
		CTransparentAsSolidScope asSolid(SceneManager);
		SSetSegmentLayerCompileCallback layerCallback(SceneManager, BatchMesh);
		BatchMesh->setCompileCallback(&layerCallback);
		video::CBatchListCompileData data(BatchMesh, maxVertexBufferSize, maxIndexBufferSize);
		driver->beginCompile(&data);
		for (u32 i = roots.size() - 1; i-- > 0;)
			if (roots[i])
				roots[i]->OnRegisterSceneNode();
		SceneManager->drawAll(roots.getLast());
		driver->endCompile();
		BatchMesh->setCompileCallback(layerCallback.Next);
	}
	SolidBatchCount = static_cast<s32>(BatchMesh->sort(driver));
	CurrentTransparentBatch = static_cast<u32>(SolidBatchCount);
	BatchMesh->updateBoundingBox();
}

void IBatchSceneNode::postCompile()
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	const u32 batchCount = getBatchCount();
	if (SolidBatchCount == -1)
		computeSolidBatchCount(driver);
	delete[] SegmentVisibilityInfos;
	u32 segmentTotal = 0;
	for (u32 k = 0; k < batchCount; ++k)
		segmentTotal += BatchMesh->getSegmentCount(k);
	RecordedBatchCount = batchCount;
	RecordedWordCount = RECORD_WORDS * batchCount + segmentTotal;
	SegmentVisibilityInfos = new u32[RecordedWordCount];
	MaxSolidIndexCount = MaxTransparentIndexCount = 0;
	u32 offset = RECORD_WORDS * batchCount;
	for (u32 k = 0; k < batchCount; ++k)
	{
		SSegmentVisibilityInfo& info = *getSegmentVisibilityInfo(k);
		info.Count = info.LastCount = info.FrameCount = 0;
		info.Flags = VISIBLE_SET_CHANGED;
		info.Offset = offset;
		offset += BatchMesh->getSegmentCount(k);
		const CBatchBuffer* buffer = getBatchBuffer(k);
		const u32 indexCount = buffer ? buffer->getIndexCount() : 0;
		u32& largest = static_cast<s32>(k) < SolidBatchCount ? MaxSolidIndexCount : MaxTransparentIndexCount;
		if (indexCount > largest)
			largest = indexCount;
	}
	invalidateVisibleIndexCache(ALL_BATCHES);
	reportUnaddressableBatches();
}

void IBatchSceneNode::computeSolidBatchCount(video::IVideoDriver* driver)
{
	// The index of the first transparent batch, which is the solid count of a sorted mesh.
	SolidBatchCount = static_cast<s32>(getBatchCount());
	for (s32 i = 0; i < SolidBatchCount;)
	{
		const CBatchBuffer* buffer = getBatchBuffer(static_cast<u32>(i));
		video::IMaterialRenderer* renderer =
		    driver && buffer ? driver->getMaterialRenderer(buffer->getMaterial().MaterialType) : nullptr;
		if (renderer && renderer->isTransparent())
			--SolidBatchCount;
		else
			++i;
	}
	CurrentTransparentBatch = static_cast<u32>(SolidBatchCount);
}

void IBatchSceneNode::reportUnaddressableBatches() const
{
	const u32 batchCount = getBatchCount();
	const u32 solidCount = SolidBatchCount > 0 ? static_cast<u32>(SolidBatchCount) : 0;
	u32 lostBatches = 0, lostSegments = 0;
	for (u32 k = 0; k < batchCount; ++k)
	{
		const u32 segments = BatchMesh->getSegmentCount(k);
		if (k < solidCount)
			lostBatches += isSolidBatchAddressable(k) ? 0 : 1;
		else if (k >= MAX_ADDRESSABLE_TRANSPARENT_BATCHES)
			++lostBatches;
		else if (segments > MAX_ADDRESSABLE_SEGMENTS)
			lostSegments += segments - MAX_ADDRESSABLE_SEGMENTS;
	}
	if (!lostBatches && !lostSegments)
		return;
	// Intended: wrong result: batches and segments past what render data can address were registered under another's name.
	c8 text[160];
	std::snprintf(text, sizeof(text),
	              "%u batches and %u transparent segments lie beyond what render data can address; they are not drawn",
	              lostBatches, lostSegments);
	os::Printer::log("IBatchSceneNode::postCompile", text, ELL_WARNING);
}

// ---- visibility records and index cache

u32 IBatchSceneNode::getBatchCount() const { return BatchMesh ? BatchMesh->getBatchCount() : 0; }

CBatchBuffer* IBatchSceneNode::getBatchBuffer(u32 batch) const { return BatchMesh->getBuffer(batch); }

IBatchSceneNode::SSegmentVisibilityInfo* IBatchSceneNode::getSegmentVisibilityInfo(u32 batch) const
{
	if (!SegmentVisibilityInfos || batch >= RecordedBatchCount)
		return nullptr;
	return reinterpret_cast<SSegmentVisibilityInfo*>(SegmentVisibilityInfos + RECORD_WORDS * batch);
}

u32* IBatchSceneNode::getVisibleSegments(u32 batch) const
{
	const SSegmentVisibilityInfo* info = getSegmentVisibilityInfo(batch);
	return info ? SegmentVisibilityInfos + info->Offset : nullptr;
}

u32 IBatchSceneNode::visibleListCapacity(u32 batch) const
{
	const u32 end = batch + 1 < RecordedBatchCount ? getSegmentVisibilityInfo(batch + 1)->Offset : RecordedWordCount;
	return end - getSegmentVisibilityInfo(batch)->Offset;
}

void IBatchSceneNode::addVisibleSegmentRaw(u32 batch, u32 segment)
{
	SSegmentVisibilityInfo* info = getSegmentVisibilityInfo(batch);
	// The list has room for each segment once; a longer list would run into the next batch's. A segment the
	// batch does not hold would be drawn from indices that are not its own.
	// Intended: corrupted data: a segment listed twice, or one the batch does not hold, was written into the next batch's list.
	if (!info || info->Count >= visibleListCapacity(batch) || segment >= BatchMesh->getSegmentCount(batch))
		return;
	SegmentVisibilityInfos[info->Offset + info->Count] = segment;
	++info->Count;
}

u32 IBatchSceneNode::clearVisibleSegments()
{
	if (!SegmentVisibilityInfos)
		return 0;
	for (u32 k = 0; k < RecordedBatchCount; ++k)
		getSegmentVisibilityInfo(k)->Count = 0;
	return RecordedBatchCount;
}

void IBatchSceneNode::setVisibleIndexCache(bool enable)
{
	if (enable == HasVisibleIndexCache)
		return;
	HasVisibleIndexCache = enable;
	if (!enable)
		freeVisibleIndexCache();
	else if (getBatchCount())
		invalidateVisibleIndexCache(ALL_BATCHES);
}

void IBatchSceneNode::freeVisibleIndexCache()
{
	delete[] VisibleIndexCache;
	VisibleIndexCache = nullptr;
}

void IBatchSceneNode::invalidateVisibleIndexCache(u32 batch)
{
	if (!HasVisibleIndexCache)
		return;
	if (batch != ALL_BATCHES)
	{
		if (SSegmentVisibilityInfo* info = getSegmentVisibilityInfo(batch))
			info->Flags |= VISIBLE_SET_CHANGED;
		return;
	}
	if (SolidBatchCount <= 0)
		return;
	freeVisibleIndexCache();
	const u32 solidCount = static_cast<u32>(SolidBatchCount);
	u32 slotTotal = 0;
	for (u32 k = 0; k < solidCount; ++k)
		if (const CBatchBuffer* buffer = getBatchBuffer(k))
			slotTotal += buffer->getIndexCount();
	VisibleIndexCache = new u16[CACHE_PAIR_UNITS * solidCount + slotTotal];
	u32 offset = CACHE_PAIR_UNITS * solidCount;
	for (u32 k = 0; k < solidCount; ++k)
	{
		const u32 pair[2] = {0, offset};
		std::memcpy(VisibleIndexCache + CACHE_PAIR_UNITS * k, pair, sizeof(pair));
		if (const CBatchBuffer* buffer = getBatchBuffer(k))
			offset += buffer->getIndexCount();
		if (SSegmentVisibilityInfo* info = getSegmentVisibilityInfo(k))
			info->Flags |= VISIBLE_SET_CHANGED;
	}
}

u32 IBatchSceneNode::getCachedIndexCount(u32 solidBatch) const
{
	u32 count;
	std::memcpy(&count, VisibleIndexCache + CACHE_PAIR_UNITS * solidBatch, sizeof(count));
	return count;
}

void IBatchSceneNode::setCachedIndexCount(u32 solidBatch, u32 count)
{
	std::memcpy(VisibleIndexCache + CACHE_PAIR_UNITS * solidBatch, &count, sizeof(count));
}

u16* IBatchSceneNode::getCachedIndices(u32 solidBatch) const
{
	u32 offset;
	std::memcpy(&offset, VisibleIndexCache + CACHE_PAIR_UNITS * solidBatch + CACHE_PAIR_UNITS / 2, sizeof(offset));
	return VisibleIndexCache + offset;
}
} // namespace scene
} // namespace zaz
