// The batch node's frame: render data of its registrations, solid draws from the full list, the cache or a
// rebuilt list, transparent runs merged and split, registering as a whole, and the index cache switch.
#include "../../LogCapture.h"
#include "../../scene/SceneTestSupport.h"
#include "BatchNodeTestSupport.h"
#include "ICameraSceneNode.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
using Registration = RegistrationRecordingSceneManager::SRegistration;

// Keeps the order of registration, which the tests compare along with the values.
std::vector<uintptr_t> renderDataOfPass(const std::vector<Registration>& registrations,
                                        scene::E_SCENE_NODE_RENDER_PASS pass)
{
	std::vector<uintptr_t> out;
	for (const Registration& r : registrations)
		if (r.Pass == pass)
			out.push_back(r.RenderData);
	return out;
}

// Tests first fill Mesh with batches and then call attach(), because the node sizes its records
// for the mesh it finds at post compile. frame() then runs one frame, after which the tests read
// the scene manager's registrations and the driver's draws.
class BatchNodeFrame : public ::testing::Test, protected BatchNodeScene
{
protected:
	//! n solid batches of one quad each, then one transparent batch of the given quads.
	void buildSolidThenTransparent(u32 solidBatches, const std::vector<f32>& transparentQuads)
	{
		for (u32 i = 0; i < solidBatches; ++i)
			addQuadBatch(Mesh, Driver, video::EMT_SOLID, {f32(i)});
		// The transparent batch gets index solidBatches, which is the number that the tests expect
		// in the low bits of its render data.
		addQuadBatch(Mesh, Driver, video::EMT_TRANSPARENT_ALPHA_CHANNEL, transparentQuads);
	}
	//! One solid batch of three quads.
	void buildOneSolidBatchOfThree() { addQuadBatch(Mesh, Driver, video::EMT_SOLID, {0, 2, 4}); }

	scene::SBoundedSegment& segment(u32 batch, u32 s) { return Node->segment(batch, s); }

	//! A camera on the -x side looking along +x, so the transparent quads lie one behind the other.
	void addCameraOnTheLeft()
	{
		// The distance to a quad grows with its x: the centre of the quad at 20 is 120.5 away and
		// that of the quad at 0 is 100.5, so higher x is drawn first.
		scene::ICameraSceneNode* camera =
		    Smgr->addCameraSceneNode(nullptr, core::vector3df(-100, 0.5f, 0), core::vector3df(0, 0.5f, 0));
		camera->setFarValue(1000);
		camera->updateAbsolutePosition(false);
	}
};

// Solid batch b registers as b + 1, which leaves 0 free for the node as a whole. Segment s of
// transparent batch b registers as (s + 1) shifted up by 16 bits, with b in the low 16, so the two
// kinds cannot be confused: segment 0 of batch 5 is 65536 + 5 = 65541.
TEST_F(BatchNodeFrame, RenderDataNamesSolidBatchesByIndexPlusOneAndTransparentSegmentsInTheHighBits)
{
	buildSolidThenTransparent(5, {0, 10, 20});
	attach();
	const s16 layers[3] = {7, -3, 12};
	for (u32 s = 0; s < 3; ++s)
		Mesh->setRenderLayer(5, s, layers[s]);
	frame();
	EXPECT_EQ(renderDataOfPass(Smgr->Registrations, scene::ESNRP_SOLID), (std::vector<uintptr_t>{1, 2, 3, 4, 5}));
	const std::vector<uintptr_t> transparent = renderDataOfPass(Smgr->Registrations, scene::ESNRP_TRANSPARENT);
	EXPECT_EQ(transparent, (std::vector<uintptr_t>{(1 << 16) | 5, (2 << 16) | 5, (3 << 16) | 5}));
	// Solid batches take the node's own rendering layer; each transparent segment the layer of the node that
	// drew it.
	std::vector<s32> solidLayers, transparentLayers;
	for (const Registration& r : Smgr->Registrations)
		(r.Pass == scene::ESNRP_SOLID ? solidLayers : transparentLayers).push_back(r.Layer);
	EXPECT_EQ(solidLayers, std::vector<s32>(5, 2147483647));
	EXPECT_EQ(transparentLayers, (std::vector<s32>{7, -3, 12}));
	EXPECT_EQ(Node->getSolidBatchCount(), 5);
	// Each transparent segment registers at the centre of its baked box.
	EXPECT_TRUE(Smgr->Registrations.back().HasPosition);
	// The last quad spans x 20 to 21 and y 0 to 1.
	EXPECT_EQ(Smgr->Registrations.back().Position, core::vector3df(20.5f, 0.5f, 0));
}

// With nothing hidden the batch's own list is already right, so the draw uses that very pointer
// and no cached list is built.
TEST_F(BatchNodeFrame, SolidBatchWithAllSegmentsVisibleDrawsItsOwnIndexListAndLeavesTheCacheAlone)
{
	buildOneSolidBatchOfThree();
	attach();
	frame();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].IndexList, Mesh->getBuffer(0)->getIndices());
	EXPECT_EQ(Driver->Draws[0].Indices, quadIndices({0, 1, 2}));
	EXPECT_FALSE(Driver->Draws[0].Batching);
	EXPECT_EQ(Node->cachedIndexCount(0), 0u);
}

// The cached list holds the indices of the visible segments only, here quads 0 and 2 with 6
// indices each. It stays valid as long as the same segments are visible.
TEST_F(BatchNodeFrame, HiddenSegmentIsLeftOutOfTheCachedListWhichIsReusedWhileTheVisibleSetStays)
{
	buildOneSolidBatchOfThree();
	attach();
	segment(0, 1).setVisible(false);
	frame();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Indices, quadIndices({0, 2}));
	EXPECT_EQ(Driver->Draws[0].IndexList, Node->cachedIndices(0));
	EXPECT_EQ(Node->cachedIndexCount(0), 12u);

	// A marker in the cache shows whether the next frame rebuilt it.
	Node->cachedIndices(0)[0] = 0xBEEF;
	frame();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Indices[0], 0xBEEF) << "an unchanged visible set must reuse the cache";
	// The buffer's own list is back after the draw.
	EXPECT_EQ(Mesh->getBuffer(0)->getIndexCount(), 18u);
}

// One case of a changing visible set. Both hidden lists are complete sets for their frame and not
// steps from one to the next.
struct VisibleSetChange
{
	const char* name;
	std::vector<u32> hiddenBefore;
	std::vector<u32> hiddenAfter;
	std::vector<u16> drawnAfter;
	//! The node registers its solid batches as a whole (render data 0), as the level's node does.
	bool registerOnce = false;
};

// BatchNodeFrame is already a gtest Test, so only the parameter interface is added here;
// TestWithParam would bring in a second Test base.
class BatchNodeCacheRebuild : public BatchNodeFrame, public ::testing::WithParamInterface<VisibleSetChange>
{
};

// A marker in the first frame's cache must vanish when the visible set changes, and a second
// marker must survive the frame after that. Together they show one rebuild and no more. Each case
// hides something in the first frame, since without that there would be no cached list to mark.
TEST_P(BatchNodeCacheRebuild, RebuildsTheCachedListOnceWhenTheVisibleSetChanges)
{
	const VisibleSetChange& change = GetParam();
	buildOneSolidBatchOfThree();
	attach(change.registerOnce);
	for (u32 s : change.hiddenBefore)
		segment(0, s).setVisible(false);
	frame();
	Node->cachedIndices(0)[0] = 0xBEEF;
	// Shows every segment again first, so that hiddenAfter alone decides what the second frame
	// draws.
	for (u32 s = 0; s < 3; ++s)
		segment(0, s).setVisible(true);
	for (u32 s : change.hiddenAfter)
		segment(0, s).setVisible(false);
	frame();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Indices, change.drawnAfter);
	// Rebuilt once: the frame after draws the same list from the cache without rebuilding again.
	Node->cachedIndices(0)[1] = 0xBEEF;
	frame();
	EXPECT_EQ(Driver->Draws[0].Indices[1], 0xBEEF);
}

// In the swapped cases two of three segments are visible before and after, so comparing counts
// would miss the change: {0, 2} becomes {0, 1}. The third case repeats this for a node that
// registers as a whole and so draws its batches by another path.
INSTANTIATE_TEST_SUITE_P(Changes, BatchNodeCacheRebuild,
                         ::testing::Values(VisibleSetChange{"one_more_hidden", {1}, {1, 2}, quadIndices({0})},
                                           VisibleSetChange{"swapped_for_another", {1}, {2}, quadIndices({0, 1})},
                                           VisibleSetChange{"swapped_for_another_registered_as_a_whole", {1}, {2},
                                                            quadIndices({0, 1}), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two frames are run to show that the list is built afresh and does not grow. The draw may use
// neither the batch's own list, which still holds the hidden quad, nor a cache, which is switched
// off.
TEST_F(BatchNodeFrame, WithoutTheCacheAPartlyVisibleBatchIsDrawnFromAListRebuiltEveryFrame)
{
	buildOneSolidBatchOfThree();
	attach();
	Node->setVisibleIndexCache(false);
	segment(0, 0).setVisible(false);
	frame();
	frame();
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Indices, quadIndices({1, 2}));
	EXPECT_NE(Driver->Draws[0].IndexList, Mesh->getBuffer(0)->getIndices());
}

// Blending needs the drawing order kept, so the merged list follows the order of the render calls
// and not that of the segments. Draws[0] is the solid batch.
TEST_F(BatchNodeFrame, TransparentSegmentsDrawnOneAfterAnotherBecomeOneDrawInDrawingOrder)
{
	buildSolidThenTransparent(1, {0, 10, 20});
	attach();
	addCameraOnTheLeft();
	frame();
	// The scene manager draws the farthest first: segments 2, 1, 0, all of batch 1, in one call.
	ASSERT_EQ(Driver->Draws.size(), 2u);
	EXPECT_EQ(Driver->Draws[1].MaterialType, u32(video::EMT_TRANSPARENT_ALPHA_CHANNEL));
	EXPECT_EQ(Driver->Draws[1].Indices, quadIndices({2, 1, 0}));
}

// Segments waiting to be merged have to be drawn before another node draws, or the blending order
// would break. From the camera, segment 1 is 120.5 away, the other node 110 and segment 0 100.5.
TEST_F(BatchNodeFrame, AnotherNodeDrawnBetweenTwoTransparentSegmentsSplitsTheDraw)
{
	buildSolidThenTransparent(1, {0, 20});
	attach();
	addCameraOnTheLeft();
	SDrawLog log;
	RecordingNode* between = new RecordingNode(Smgr->getRootSceneNode(), Smgr, "between", &log, scene::ESNRP_TRANSPARENT);
	between->setPosition(core::vector3df(10, 0, 0));
	between->updateAbsolutePosition(false);
	// The root node holds the child from here on.
	between->drop();
	frame();
	ASSERT_EQ(Driver->Draws.size(), 3u);
	EXPECT_EQ(Driver->Draws[1].Indices, quadIndices({1}));
	EXPECT_EQ(Driver->Draws[2].Indices, quadIndices({0}));
	// A single segment draws straight from its range of the batch's own list.
	EXPECT_EQ(Driver->Draws[2].IndexList, Mesh->getBuffer(1)->getIndices());
	EXPECT_EQ(log.names, std::vector<std::string>{"between"});
}

// Only neighbours in drawing order that belong to the same batch can share a draw. By distance the
// order is alpha at 20, add at 10, alpha at 0, so both alpha segments stay apart.
TEST_F(BatchNodeFrame, SegmentsOfTwoTransparentBatchesInterleavedByDistanceDrawSeparately)
{
	addQuadBatch(Mesh, Driver, video::EMT_SOLID, {0});
	addQuadBatch(Mesh, Driver, video::EMT_TRANSPARENT_ALPHA_CHANNEL, {0, 20});
	addQuadBatch(Mesh, Driver, video::EMT_TRANSPARENT_ADD_COLOR, {10});
	attach();
	addCameraOnTheLeft();
	frame();
	ASSERT_EQ(Driver->Draws.size(), 4u);
	const u32 alpha = video::EMT_TRANSPARENT_ALPHA_CHANNEL, add = video::EMT_TRANSPARENT_ADD_COLOR;
	EXPECT_EQ(Driver->Draws[1].MaterialType, alpha);
	EXPECT_EQ(Driver->Draws[1].Indices, quadIndices({1}));
	EXPECT_EQ(Driver->Draws[2].MaterialType, add);
	EXPECT_EQ(Driver->Draws[3].MaterialType, alpha);
	EXPECT_EQ(Driver->Draws[3].Indices, quadIndices({0}));
}

// One registration stands for all solid batches, and its render call goes through them. A batch
// with no visible segment adds no draw, so three batches give two.
TEST_F(BatchNodeFrame, RegisteringAsAWholeFilesRenderDataZeroInTheAutomaticPassAndDrawsEveryVisibleSolidBatch)
{
	addQuadBatch(Mesh, Driver, video::EMT_SOLID, {0, 1});
	addQuadBatch(Mesh, Driver, video::EMT_SOLID, {4});
	addQuadBatch(Mesh, Driver, video::EMT_SOLID, {8});
	attach(true);
	segment(1, 0).setVisible(false);
	frame();
	ASSERT_EQ(Smgr->Registrations.size(), 1u);
	EXPECT_EQ(Smgr->Registrations[0].RenderData, 0u);
	EXPECT_EQ(Smgr->Registrations[0].Pass, scene::ESNRP_AUTOMATIC);
	EXPECT_EQ(Smgr->Registrations[0].Layer, 2147483647) << "the node's own rendering layer";
	ASSERT_EQ(Driver->Draws.size(), 2u);
	EXPECT_EQ(Driver->Draws[0].Indices, quadIndices({0, 1}));
	EXPECT_EQ(Driver->Draws[1].Indices, quadIndices({0}));

	// Segment 0 of batch 1 is still hidden from above, so this leaves the node with nothing to
	// show.
	segment(0, 0).setVisible(false);
	segment(0, 1).setVisible(false);
	segment(2, 0).setVisible(false);
	frame();
	EXPECT_TRUE(Smgr->Registrations.empty()) << "nothing visible: not registered at all";
}

// A new cache block holds no lists yet, while the visible set is the same as in the last frame.
// Without the flag on each batch the node would take the set as unchanged and draw from a block
// that was never filled.
TEST_F(BatchNodeFrame, CacheSwitchFreesTheCacheAndRebuildsItFlaggingEverySolidBatch)
{
	addQuadBatch(Mesh, Driver, video::EMT_SOLID, {0, 1});
	addQuadBatch(Mesh, Driver, video::EMT_SOLID, {4, 5});
	attach();
	segment(0, 0).setVisible(false);
	segment(1, 0).setVisible(false);
	frame();
	Node->setVisibleIndexCache(false);
	EXPECT_FALSE(Node->hasCacheBlock());
	Node->setVisibleIndexCache(true);
	ASSERT_TRUE(Node->hasCacheBlock());
	for (u32 b = 0; b < 2; ++b)
		EXPECT_TRUE(Node->getSegmentVisibilityInfo(b)->Flags & scene::IBatchSceneNode::VISIBLE_SET_CHANGED);
	frame();
	ASSERT_EQ(Driver->Draws.size(), 2u);
	EXPECT_EQ(Driver->Draws[0].Indices, quadIndices({1}));
	EXPECT_EQ(Driver->Draws[1].Indices, quadIndices({1}));
}

// A segment whose source is hidden is left out, so two of three are listed. A second registration
// in the same tick starts an empty list and finds each visible segment already marked for this
// tick, so the count becomes 0.
TEST_F(BatchNodeFrame, ASegmentIsListedOnceATickAndNotAtAllWhenSwitchedOffOrItsSourceIsHidden)
{
	buildOneSolidBatchOfThree();
	attach();
	scene::CMeshBuffer<video::S3DVertex>* source = makeQuad(2);
	source->setDynamic(true);
	segment(0, 1).setSourceBuffer(source);
	source->setVisible(false);
	// Moves to a new tick, in which no segment is marked as listed.
	os::Timer::tick();
	Node->OnRegisterSceneNode();
	EXPECT_EQ(Node->getSegmentVisibilityInfo(0)->Count, 2u);
	Node->OnRegisterSceneNode();
	EXPECT_EQ(Node->getSegmentVisibilityInfo(0)->Count, 0u) << "same tick: nothing listed twice";
	// The segment lets go of the source before the test drops it, so it never names a dead buffer.
	segment(0, 1).setSourceBuffer(nullptr);
	source->drop();
}

TEST_F(BatchNodeFrame, SegmentsCompiledInTickZeroAreListedInThatTick)
{
	// A new segment's VisibleFrame is 0: in tick 0 it must not look listed already.
	const u32 tick = os::Timer::TickCount;
	// Set before the mesh is built, so that the segments are created in tick 0 as well. The
	// counter is global, so the old value is put back before the check.
	os::Timer::TickCount = 0;
	buildOneSolidBatchOfThree();
	attach();
	Node->OnRegisterSceneNode();
	const u32 listed = Node->getSegmentVisibilityInfo(0)->Count;
	os::Timer::TickCount = tick;
	EXPECT_EQ(listed, 3u);
}

// Calls each entry point directly on a node that has no records yet. The three render data values
// name the whole node, solid batch 0 and segment 0 of transparent batch 2, which all exist in the
// mesh, so only the missing post compile stops them.
TEST_F(BatchNodeFrame, RenderBeforePostCompileDrawsNothing)
{
	buildSolidThenTransparent(2, {0, 10});
	attach(false, false);
	frame();
	for (uintptr_t data : {uintptr_t(0), uintptr_t(1), uintptr_t((1 << 16) | 2)})
		Node->render(reinterpret_cast<void*>(data));
	Node->addVisibleSegmentRaw(0, 0);
	Node->registerSolidBatches();
	Node->registerTransparentBatches();
	EXPECT_EQ(Node->clearVisibleSegments(), 0u);
	EXPECT_TRUE(Driver->Draws.empty());
	EXPECT_TRUE(Smgr->Registrations.empty());
}

// Batch 0 is solid and batch 1 transparent with one segment. In order, the values name batch 1 as
// if it were solid, a batch 2 that does not exist, a segment of the solid batch 0, a second
// segment of batch 1, and a batch 7.
TEST_F(BatchNodeFrame, RenderDataNamingNoBatchOrSegmentOfTheNodeIsIgnored)
{
	buildSolidThenTransparent(1, {0});
	attach();
	const uintptr_t wrong[] = {2, 3, (1 << 16) | 0, (2 << 16) | 1, (1 << 16) | 7};
	for (uintptr_t data : wrong)
		Node->render(reinterpret_cast<void*>(data));
	EXPECT_TRUE(Driver->Draws.empty());
}

// Batch 0 has one segment and batch 1 has two, so segment 2 is past the end of both. The valid
// segment added afterwards must be the only one listed and drawn.
TEST_F(BatchNodeFrame, SegmentsThatTheBatchDoesNotHoldAreNotListed)
{
	buildSolidThenTransparent(1, {0, 10});
	attach();
	Node->clearVisibleSegments();
	for (u32 batch : {0u, 1u})
		for (u32 segment : {2u, 100000u})
			Node->addVisibleSegmentRaw(batch, segment);
	Node->addVisibleSegmentRaw(0, 0);
	EXPECT_EQ(Node->getSegmentVisibilityInfo(0)->Count, 1u);
	EXPECT_EQ(Node->getSegmentVisibilityInfo(1)->Count, 0u);
	Node->registerTransparentBatches();
	EXPECT_TRUE(renderDataOfPass(Smgr->Registrations, scene::ESNRP_TRANSPARENT).empty());
	Node->render(reinterpret_cast<void*>(1));
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Indices, quadIndices({0}));
}

TEST_F(BatchNodeFrame, AMeshGrownAfterPostCompileKeepsTheNodeWithinItsRecords)
{
	buildOneSolidBatchOfThree();
	attach();
	frame();
	// Segments and a batch added behind the node's back: the records still describe three segments in one batch.
	for (u16 extra = 0; extra < 2; ++extra)
		Mesh->addSegment(0, 0, 4, 0, 6);
	addQuadBatch(Mesh, Driver, video::EMT_SOLID, {10});
	frame();
	frame();
	EXPECT_EQ(Node->getSegmentVisibilityInfo(1), nullptr);
	EXPECT_LE(Node->getSegmentVisibilityInfo(0)->Count, 3u);
	ASSERT_EQ(Driver->Draws.size(), 1u) << "the recorded batch still draws; the unrecorded one does not";
}

// Index plus one has to fit the low 16 bits, so batches 0 to 65534 can be named. The loop fills
// those with empty buffers, which puts the only quad into batch 65535, the one batch that must be
// logged and left out.
TEST_F(BatchNodeFrame, SolidBatchesBeyondWhatRenderDataCanAddressAreLoggedAndNeverRegistered)
{
	const u32 batches = scene::IBatchSceneNode::MAX_ADDRESSABLE_SOLID_BATCHES + 1;
	for (u32 i = 0; i + 1 < batches; ++i)
	{
		Mesh->addBatch();
		scene::CBatchBuffer* empty = new scene::CBatchBuffer(Driver);
		Mesh->setBuffer(i, empty);
		empty->drop();
	}
	addQuadBatch(Mesh, Driver, video::EMT_SOLID, {0});
	// Starts listening before attach(), where the message is written.
	LogCapture log;
	attach();
	ASSERT_EQ(log.Lines.size(), 1u);
	EXPECT_NE(log.Lines[0].find("1 batches"), std::string::npos) << log.Lines[0];
	frame();
	// Batch 65535 would register as 65536, which names segment 0 of transparent batch 0.
	EXPECT_TRUE(renderDataOfPass(Smgr->Registrations, scene::ESNRP_SOLID).empty());
	EXPECT_TRUE(Driver->Draws.empty());
}
// Segment plus one has to fit the upper 16 bits, so segments 0 to 65534 can be named and the one
// after them is left out. All of them have empty ranges, since only their registration matters
// here.
TEST_F(BatchNodeFrame, TransparentSegmentsBeyondWhatRenderDataCanAddressAreLoggedAndNeverRegistered)
{
	const u32 batch = Mesh->addBatch();
	const u32 segments = scene::IBatchSceneNode::MAX_ADDRESSABLE_SEGMENTS + 1;
	for (u32 s = 0; s < segments; ++s)
		Mesh->addSegment(batch, 0, 0, 0, 0);
	scene::CBatchBuffer* empty = new scene::CBatchBuffer(Driver);
	empty->getMaterial().MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
	Mesh->setBuffer(batch, empty);
	empty->drop();
	LogCapture log;
	attach();
	ASSERT_EQ(log.Lines.size(), 1u);
	EXPECT_NE(log.Lines[0].find("1 transparent segments"), std::string::npos) << log.Lines[0];
	os::Timer::tick();
	Node->OnRegisterSceneNode();
	// Segment 65535 would need 65536 in the upper 16 bits of a 32-bit value.
	ASSERT_EQ(Smgr->Registrations.size(), segments - 1);
	// The last one registered is segment 65534, so its upper half is 65535.
	EXPECT_EQ(Smgr->Registrations.back().RenderData, (uintptr_t(segments - 1) << 16) | batch);
}

class BatchNodeCulling : public BatchNodeFrame
{
protected:
	//! Quads at x = 0, 10, ..., 90 in batch 0 and at 200 and 210 in batch 1; the camera at (5, 0.5, -20) looks along +z and sees x from about -6 to 16.
	void SetUp() override
	{
		addQuadBatch(Mesh, Driver, video::EMT_SOLID, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90});
		addQuadBatch(Mesh, Driver, video::EMT_SOLID, {200, 210});
		attach();
		scene::ICameraSceneNode* camera =
		    Smgr->addCameraSceneNode(nullptr, core::vector3df(5, 0.5f, -20), core::vector3df(5, 0.5f, 0));
		// With 60 degrees and a distance of 20, half the view is 20 * tan(30°), about 11.5 wide,
		// so x runs from about -6.5 to 16.5. The quads at 0 and 10 are inside and the one at 20 is
		// not.
		camera->setFOV(core::PI / 3);
		camera->setAspectRatio(1);
		camera->updateAbsolutePosition(false);
	}
	u32 listedAfterRegistration()
	{
		// Without a new tick the segments would count as listed already and the result would be 0.
		os::Timer::tick();
		Node->OnRegisterSceneNode();
		return Node->getSegmentVisibilityInfo(0)->Count;
	}
	std::vector<u32> listed() const
	{
		const u32* list = Node->getVisibleSegments(0);
		return std::vector<u32>(list, list + Node->getSegmentVisibilityInfo(0)->Count);
	}
};

// The node culls its segments itself and must leave the scene manager's own culling switched on
// afterwards. Batch 1 lies at x 200 and beyond, so it adds no draw.
TEST_F(BatchNodeCulling, SegmentsOutsideTheFrustumAreNotListedAndTheSceneManagersCullingComesBack)
{
	frame();
	EXPECT_EQ(listed(), (std::vector<u32>{0, 1}));
	EXPECT_TRUE(Smgr->isCullingEnabled());
	ASSERT_EQ(Driver->Draws.size(), 1u);
	EXPECT_EQ(Driver->Draws[0].Indices, quadIndices({0, 1}));
}

// The settings add up from step to step. Batch culling comes first and segment culling only tests
// what is left, so batch 1 stays empty until both are off, and then lists its 2 segments.
TEST_F(BatchNodeCulling, CullingKindsDecideWhichSegmentsAreTested)
{
	frame();
	Node->setSegmentAutomaticCulling(scene::EAC_OFF);
	EXPECT_EQ(listedAfterRegistration(), 10u);
	EXPECT_EQ(Node->getSegmentVisibilityInfo(1)->Count, 0u) << "the far batch is culled as a whole";
	Node->setBatchAutomaticCulling(scene::EAC_OFF);
	listedAfterRegistration();
	EXPECT_EQ(Node->getSegmentVisibilityInfo(1)->Count, 2u);
	Node->setSegmentAutomaticCulling(scene::EAC_FRUSTUM_BOX_3);
	EXPECT_EQ(listedAfterRegistration(), 2u);
	Node->setSegmentAutomaticCulling(scene::E_CULLING_TYPE(3));
	EXPECT_EQ(listedAfterRegistration(), 0u) << "an unknown kind skips the batch";
	// The unknown kind is still set here, so the 10 listed segments show that the scene manager's
	// switch is asked before the kind.
	Smgr->disableCulling();
	EXPECT_EQ(listedAfterRegistration(), 10u) << "without the scene manager's culling nothing is culled";
}

// Post compile may run again on the same mesh. Afterwards each segment must still have its own
// box, with segment s starting at x = 10 * s, and culling must give the same result as after the
// first run.
TEST_F(BatchNodeCulling, EverySegmentHasABoxAfterPostCompileEvenAfterASecondOne)
{
	Node->postCompile();
	for (u32 s = 0; s < 10; ++s)
	{
		ASSERT_NE(segment(0, s).getBoundingBox(), nullptr);
		EXPECT_EQ(segment(0, s).getBoundingBox()->MinEdge, core::vector3df(f32(10 * s), 0, 0));
		EXPECT_EQ(Mesh->getSegmentCenter(0, s), core::vector3df(f32(10 * s) + 0.5f, 0.5f, 0));
	}
	frame();
	EXPECT_EQ(listed(), (std::vector<u32>{0, 1}));
}

// Batch 1 does not exist and adds no box, so the three are the batch's own, x 0 to 5, and those of
// its two quads.
TEST_F(BatchNodeFrame, DebugBoxesAreTheBatchBoxThenEachSegmentBox)
{
	addQuadBatch(Mesh, Driver, video::EMT_SOLID, {0, 4});
	attach();
	Node->renderBatchBBoxes(Driver, 0);
	Node->renderBatchBBoxes(Driver, 1);
	ASSERT_EQ(Driver->Boxes.size(), 3u);
	EXPECT_EQ(Driver->Boxes[0], core::aabbox3df(0, 0, 0, 5, 1, 0));
	EXPECT_EQ(Driver->Boxes[2], core::aabbox3df(4, 0, 0, 5, 1, 0));
}

// The culling kind and the cache switch must survive being written and read back. The counts are
// written for information only.
TEST_F(BatchNodeFrame, AttributesCarryTheSegmentCullingAndTheSwitchesAndReportTheCounts)
{
	buildSolidThenTransparent(2, {0});
	attach();
	Node->setSegmentAutomaticCulling(scene::EAC_FRUSTUM_BOX_3);
	Node->setVisibleIndexCache(false);
	io::IAttributes* attributes = FileSystem->createEmptyAttributes(Driver);
	Node->serializeAttributes(attributes);
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("SegmentAutomaticCulling"), "frustum_box_3");
	EXPECT_EQ(attributes->getAttributeAsInt("Solid batch count"), 2);
	// The transparent batch holds one quad, which is two triangles.
	EXPECT_EQ(attributes->getAttributeAsInt("Max index count (transparent)"), 6);

	// This node has no mesh and was never compiled, so its solid batch count of -1 would become 2
	// if the count were read back.
	ProbedBatchNode copy(-1, nullptr, true);
	copy.deserializeAttributes(attributes);
	EXPECT_EQ(copy.getSegmentAutomaticCulling(), scene::EAC_FRUSTUM_BOX_3);
	EXPECT_FALSE(copy.hasVisibleIndexCache());
	EXPECT_EQ(copy.getSolidBatchCount(), -1) << "read-only values are not read back";
	attributes->drop();
}
} // namespace
} // namespace test
} // namespace zaz
