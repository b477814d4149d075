// zaz::scene::CBatchSceneNode<T>: the engine's batch node over a segment type: per-frame culling of batches and segments.
#ifndef ZAZ_C_BATCH_SCENE_NODE_H
#define ZAZ_C_BATCH_SCENE_NODE_H

#include "CBatchMesh.h"
#include "IBatchSceneNode.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SViewFrustum.h"
#include "osTimer.h"

#include <functional>

namespace zaz
{
namespace scene
{
//! T is SBoundedSegment or a type derived from it. Each frame the node lists, per batch that survives
//! BatchAutomaticCulling, the segments that are switched on, not yet listed in this tick, and visible: a
//! segment with a dynamic source follows that buffer's visible flag, any other is tested with its box
//! against the active camera's frustum by SegmentAutomaticCulling. With the scene manager's culling off,
//! nothing is culled by box. Segments without a box of their own get one from their baked vertices at
//! postCompile, kept in StaticBBoxes.
template <class T>
class CBatchSceneNode : public IBatchSceneNode
{
public:
	explicit CBatchSceneNode(s32 id = -1, IBatchMesh* mesh = nullptr, bool registerSolidBatchesOnce = false)
	    : IBatchSceneNode(id, mesh, registerSolidBatchesOnce)
	{
		setDebugName("CBatchSceneNode");
	}

	void OnRegisterSceneNode() override
	{
		if (!IsVisible)
			return;
		// No batches, or no records yet (postCompile has not run): nothing to register.
		if (clearVisibleSegments() && SceneManager && !SceneManager->isCulled(this))
			registerVisibleBatches();
		ISceneNode::OnRegisterSceneNode();
	}

	ESCENE_NODE_TYPE getType() const override { return ESNT_BATCH_SCENE_NODE; }

	void postCompile() override
	{
		IBatchSceneNode::postCompile();
		rebuildStaticBoxes();
		// A new segment's VisibleFrame is 0, which may well be the current tick; stamp every segment with a
		// tick that is not the current one, so the first registration after a compile lists it.
		// Intended: wrong result: segments compiled in a tick equal to their initial VisibleFrame were not drawn in that tick.
		forEachSegment([](u32, u32, T& segment) { segment.setVisibleFrame(os::Timer::TickCount - 1); });
	}

	//! The batch's box in yellow and its segments' boxes in grey.
	void renderBatchBBoxes(video::IVideoDriver* driver, u32 batch) override
	{
		if (!driver || !BatchMesh || batch >= BatchMesh->getBatchCount())
			return;
		video::SMaterial lines;
		lines.setFlag(video::EMF_LIGHTING, false);
		driver->setMaterial(lines);
		driver->setTransform(video::ETS_WORLD, core::matrix4());
		driver->draw3DBox(BatchMesh->getBatchBoundingBox(batch), video::SColor(255, 255, 255, 0));
		for (u32 s = 0; s < BatchMesh->getSegmentCount(batch); ++s)
			if (const core::aabbox3df* box = segment(batch, s).getBoundingBox())
				driver->draw3DBox(*box, video::SColor(255, 128, 128, 128));
	}

	IBatchMesh* allocateDefaultBatchMesh() const override { return new CBatchMesh<T>(); }

	//! The record of segment s of a batch.
	T& segment(u32 batch, u32 s) const { return *static_cast<T*>(BatchMesh->getSegmentData(batch, s)); }

protected:
	//! Lists the visible segments and registers the batches; the node culls them itself, so the scene
	//! manager's culling, which would refuse the registrations, is off meanwhile.
	void registerVisibleBatches()
	{
		const bool culling = SceneManager->isCullingEnabled();
		if (culling)
			SceneManager->disableCulling();
		const ICameraSceneNode* camera = culling ? SceneManager->getActiveCamera() : nullptr;
		const SViewFrustum* frustum = camera ? camera->getViewFrustum() : nullptr;
		const u32 batchCount = BatchMesh->getBatchCount();
		for (u32 b = 0; b < batchCount; ++b)
			if (!culling || BatchAutomaticCulling == EAC_OFF ||
			    !SceneManager->isCulled(BatchMesh->getBatchBoundingBox(b), BatchAutomaticCulling))
				listVisibleSegments(b, frustum);
		if (!RegisterSolidBatchesOnce)
			registerSolidBatches();
		else if (updateInfo(0, static_cast<u32>(SolidBatchCount)))
			SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_AUTOMATIC, nullptr, 0x7FFFFFFF);
		registerTransparentBatches();
		if (culling)
			SceneManager->enableCulling();
	}

	//! frustum: null when segments are not culled by box.
	void listVisibleSegments(u32 batch, const SViewFrustum* frustum)
	{
		SSegmentVisibilityInfo* info = getSegmentVisibilityInfo(batch);
		if (!info || (frustum && !isKnownCullingKind(SegmentAutomaticCulling)))
			return;
		const u32 tick = os::Timer::TickCount;
		const u32 count = BatchMesh->getSegmentCount(batch);
		for (u32 s = 0; s < count; ++s)
		{
			T& seg = segment(batch, s);
			if (!seg.isVisible() || seg.getVisibleFrame() == tick)
				continue;
			if (const IMeshBuffer* source = seg.getSourceBuffer())
			{
				if (!source->isVisible())
					continue;
			}
			else if (frustum && seg.getBoundingBox() && frustum->isCulled(*seg.getBoundingBox(), SegmentAutomaticCulling))
				continue;
			// Not listed at the batch's previous registration: the visible set changed.
			if (seg.getVisibleFrame() != info->FrameCount)
				info->Flags |= VISIBLE_SET_CHANGED;
			seg.setVisibleFrame(tick);
			addVisibleSegmentRaw(batch, s);
		}
	}

	static bool isKnownCullingKind(E_CULLING_TYPE kind)
	{
		return kind == EAC_OFF || kind == EAC_BOX || kind == EAC_FRUSTUM_BOX || kind == EAC_FRUSTUM_SPHERE ||
		       kind == EAC_FRUSTUM_BOX_3;
	}

	//! Every segment without a box of its own (none, or one of the previous StaticBBoxes) gets the box of
	//! its baked vertices.
	void rebuildStaticBoxes()
	{
		const core::aabbox3df* oldFirst = StaticBBoxes.pointer();
		const core::aabbox3df* oldEnd = oldFirst + StaticBBoxes.size();
		const std::less<const core::aabbox3df*> before;
		u32 missing = 0;
		// Forget the old boxes first: the array is about to move.
		forEachSegment([&](u32, u32, T& seg) {
			if (seg.BBox && !before(seg.BBox, oldFirst) && before(seg.BBox, oldEnd))
				seg.BBox = nullptr;
			missing += seg.BBox ? 0 : 1;
		});
		StaticBBoxes.set_used(missing);
		u32 next = 0;
		forEachSegment([&](u32 batch, u32 s, T& seg) {
			if (seg.BBox)
				return;
			BatchMesh->getSegmentBoundingBox(batch, s, StaticBBoxes[next]);
			seg.BBox = &StaticBBoxes[next++];
		});
	}

	template <class Visit>
	void forEachSegment(const Visit& visit)
	{
		const u32 batchCount = BatchMesh ? BatchMesh->getBatchCount() : 0;
		for (u32 b = 0; b < batchCount; ++b)
			for (u32 s = 0; s < BatchMesh->getSegmentCount(b); ++s)
				visit(b, s, segment(b, s));
	}

	//! Boxes of the segments that have none of their own; segments point into this array.
	core::array<core::aabbox3df> StaticBBoxes;
};
} // namespace scene
} // namespace zaz

#endif
