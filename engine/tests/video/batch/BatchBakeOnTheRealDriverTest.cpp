// Baking a scene of mesh nodes through the real OpenGL ES driver's compile mode: the batches and segments it
// makes, the draw calls it saves, and a baked picture identical to the unbaked one.
#include "../gles/GLESDriverTestSupport.h"
#include "CBatchMesh.h"
#include "CBatchSceneNode.h"
#include "CImage.h"
#include "CMeshBuffer.h"
#include "CSceneManager.h"
#include "IMeshSceneNode.h"
#include "SMesh.h"
#include "osTimer.h"

#include <vector>

namespace zaz
{
namespace test
{
namespace
{
const u32 NODE_COUNT = 200;
const u32 MATERIAL_COUNT = 3;
//! The material of node i is i % 3; the last one is transparent.
const u32 TRANSPARENT_MATERIAL = 2;

class BatchBake : public GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		if (!Driver)
			return;
		Smgr = new scene::CSceneManager(Driver, FileSystem, nullptr);
		Camera = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -40), core::vector3df(0, 0, 0));
		Camera->setFarValue(200);
		Source = Smgr->addEmptySceneNode();
		makeMaterials();
	}
	void TearDown() override
	{
		for (scene::IMesh* mesh : Meshes)
			mesh->drop();
		if (Smgr)
			Smgr->drop();
		GLESDriverTest::TearDown();
	}

	//! Three textured materials: red and blue checkers, and a half-transparent green.
	void makeMaterials()
	{
		const video::SColor colours[MATERIAL_COUNT][2] = {
		    {video::SColor(255, 255, 0, 0), video::SColor(255, 255, 255, 0)},
		    {video::SColor(255, 0, 0, 255), video::SColor(255, 0, 255, 255)},
		    {video::SColor(128, 0, 255, 0), video::SColor(128, 255, 255, 255)}};
		const c8* names[MATERIAL_COUNT] = {"red-checker", "blue-checker", "green-glass"};
		for (u32 m = 0; m < MATERIAL_COUNT; ++m)
		{
			auto* image = new video::CImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
			for (s32 y = 0; y < 4; ++y)
				for (s32 x = 0; x < 4; ++x)
					image->setPixel(x, y, colours[m][(x + y) % 2]);
			video::SMaterial& material = Materials[m];
			material.setTexture(0, Driver->addTexture(names[m], image));
			image->drop();
			material.setFlag(video::EMF_LIGHTING, false);
			material.MaterialType = m == TRANSPARENT_MATERIAL ? video::EMT_TRANSPARENT_ALPHA_CHANNEL : video::EMT_SOLID;
		}
	}

	//! A mesh of one 1.6 x 1.6 quad with material m, facing the camera on -Z: counter-clockwise as it sees it.
	scene::IMesh* quadMesh(u32 m)
	{
		auto* quad = new scene::CMeshBuffer<video::S3DVertex>();
		const f32 corners[4][2] = {{-0.8f, -0.8f}, {0.8f, -0.8f}, {0.8f, 0.8f}, {-0.8f, 0.8f}};
		for (const auto& c : corners)
			quad->Vertices.push_back(video::S3DVertex(c[0], c[1], 0, 0, 0, -1, video::SColor(0xFFFFFFFF),
			                                          c[0] > 0 ? 1.0f : 0.0f, c[1] > 0 ? 0.0f : 1.0f));
		for (u16 index : {0, 2, 1, 0, 3, 2})
			quad->Indices.push_back(index);
		quad->recalculateBoundingBox();
		quad->Material = Materials[m];
		auto* mesh = new scene::SMesh();
		mesh->addMeshBuffer(quad);
		quad->drop();
		mesh->recalculateBoundingBox();
		Meshes.push_back(mesh);
		return mesh;
	}

	//! 200 quads on a 20 x 10 grid under Source, none overlapping; node i has material i % 3 and the
	//! rendering layer of its material.
	void addGrid()
	{
		scene::IMesh* meshes[MATERIAL_COUNT] = {quadMesh(0), quadMesh(1), quadMesh(2)};
		for (u32 i = 0; i < NODE_COUNT; ++i)
		{
			const core::vector3df position(f32(i % 20) * 2 - 19, f32(i / 20) * 2 - 9, 0);
			scene::IMeshSceneNode* node = Smgr->addMeshSceneNode(meshes[i % MATERIAL_COUNT], Source, -1, position);
			node->setRenderingLayer(s32(i % MATERIAL_COUNT));
			node->setAutomaticCulling(scene::EAC_OFF);
			Nodes.push_back(node);
		}
		Smgr->update(0);
	}

	scene::CBatchSceneNode<scene::SBoundedSegment>* bake()
	{
		auto* batch = new scene::CBatchSceneNode<scene::SBoundedSegment>();
		Smgr->getRootSceneNode()->addChild(batch);
		batch->drop();
		batch->compile(Source, false, 5242880, 655360);
		Source->setVisible(false);
		return batch;
	}

	//! Draws a frame; answers its pixels and counts its draw calls in DrawCalls.
	std::vector<uint8_t> drawFrame()
	{
		os::Timer::tick();
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 0));
		video::CGLCallRecorder::reset();
		Smgr->drawAll();
		Driver->flush();
		DrawCalls = calls(video::CGLCallRecorder::EGC_DrawElements) + calls(video::CGLCallRecorder::EGC_DrawArrays);
		Driver->endScene();
		const uint8_t* bytes = frame();
		return std::vector<uint8_t>(bytes, bytes + 320 * 480 * 4);
	}

	static u32 differingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
	{
		u32 differing = 0;
		for (size_t i = 0; i < a.size(); i += 4)
			differing += (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ? 1 : 0;
		return differing;
	}

	scene::CSceneManager* Smgr = nullptr;
	scene::ICameraSceneNode* Camera = nullptr;
	scene::ISceneNode* Source = nullptr;
	video::SMaterial Materials[MATERIAL_COUNT];
	std::vector<scene::IMesh*> Meshes;
	std::vector<scene::IMeshSceneNode*> Nodes;
	u32 DrawCalls = 0;
};

TEST_F(BatchBake, TwoHundredMeshNodesBakeToOneBatchPerMaterialWithTheTransparentOneLast)
{
	addGrid();
	scene::CBatchSceneNode<scene::SBoundedSegment>* batch = bake();
	scene::IBatchMesh* mesh = batch->getBatchMesh();
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(mesh->getBatchCount(), MATERIAL_COUNT);
	EXPECT_EQ(batch->getSolidBatchCount(), 2);
	EXPECT_EQ(mesh->getBuffer(2)->getMaterial().MaterialType, video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	u32 segments = 0;
	for (u32 b = 0; b < MATERIAL_COUNT; ++b)
	{
		segments += mesh->getSegmentCount(b);
		EXPECT_EQ(mesh->getBuffer(b)->getVertexCount(), 4 * mesh->getSegmentCount(b));
		EXPECT_EQ(mesh->getBuffer(b)->getIndexCount(), 6 * mesh->getSegmentCount(b));
		// Every segment carries the rendering layer of the node that drew it: the layer of its material.
		const s16 layer = mesh->getRenderLayer(b, 0);
		for (u32 s = 0; s < mesh->getSegmentCount(b); ++s)
			EXPECT_EQ(mesh->getRenderLayer(b, s), layer);
		EXPECT_EQ(mesh->getBuffer(b)->getMaterial().getTexture(0), Materials[layer].getTexture(0));
	}
	EXPECT_EQ(segments, NODE_COUNT);
	EXPECT_EQ(mesh->getSegmentCount(2), 66u);
}

TEST_F(BatchBake, BakedSceneLooksTheSameWithAboutOneDrawPerBatch)
{
	addGrid();
	Driver->setOption(video::EVDO_BATCHING, false);
	const std::vector<uint8_t> unbaked = drawFrame();
	EXPECT_GE(DrawCalls, NODE_COUNT);
	Driver->setOption(video::EVDO_BATCHING, true);

	bake();
	const std::vector<uint8_t> baked = drawFrame();
	// Two solid batches and one run of consecutive transparent segments.
	EXPECT_EQ(DrawCalls, 3u);
	EXPECT_EQ(differingPixels(unbaked, baked), 0u);

	// And the picture is not simply empty: the quads cover a good part of the frame.
	EXPECT_GT(differingPixels(baked, std::vector<uint8_t>(baked.size(), 0)), 30000u);
}

TEST_F(BatchBake, HidingASegmentKeepsTheRestAndTheDrawCount)
{
	addGrid();
	scene::CBatchSceneNode<scene::SBoundedSegment>* batch = bake();
	ASSERT_EQ(batch->getBatchMesh()->getBatchCount(), MATERIAL_COUNT);
	const std::vector<uint8_t> whole = drawFrame();
	batch->segment(0, 0).setVisible(false);
	const std::vector<uint8_t> holed = drawFrame();
	EXPECT_EQ(DrawCalls, 3u);
	// Exactly one quad's worth of pixels changed.
	const u32 changed = differingPixels(whole, holed);
	EXPECT_GT(changed, 100u);
	EXPECT_LT(changed, 2000u);
	EXPECT_EQ(differingPixels(holed, drawFrame()), 0u) << "the cached list draws the same picture";
}

TEST_F(BatchBake, CompileLeavesTheNodesVisibilityAsItWas)
{
	addGrid();
	for (bool visible : {false, true})
	{
		auto* batch = new scene::CBatchSceneNode<scene::SBoundedSegment>();
		Smgr->getRootSceneNode()->addChild(batch);
		batch->setVisible(visible);
		batch->compile(Source, false, 5242880, 655360);
		EXPECT_EQ(batch->isVisible(), visible);
		EXPECT_EQ(batch->getBatchMesh()->getBatchCount(), MATERIAL_COUNT);
		batch->remove();
		batch->drop();
	}
}

//! Counts the segments it hears of.
struct CountingCompileCallback : scene::IBatchCompileCallback
{
	void operator()(scene::IBatchList*, u32, u32, const scene::SCompileInfo& info) override
	{
		Calls += info.SourceBuffer ? 1 : 0;
	}
	u32 Calls = 0;
};

TEST_F(BatchBake, CompileHandsSegmentsOnToTheCallbackBeforeAndPutsTheSceneManagerBack)
{
	addGrid();
	for (bool asSolid : {false, true})
	{
		Smgr->setRegisterTransparentPassAsSolid(asSolid);
		auto* mesh = new scene::CBatchMesh<scene::SBoundedSegment>();
		CountingCompileCallback before;
		mesh->setCompileCallback(&before);
		auto* batch = new scene::CBatchSceneNode<scene::SBoundedSegment>(-1, mesh);
		mesh->drop();
		Smgr->getRootSceneNode()->addChild(batch);
		batch->compile(Source, false, 5242880, 655360);
		EXPECT_EQ(before.Calls, NODE_COUNT);
		EXPECT_EQ(mesh->getCompileCallback(), &before);
		EXPECT_EQ(Smgr->isTransparentPassRegisteredAsSolid(), asSolid);
		batch->remove();
		batch->drop();
	}
}

TEST_F(BatchBake, RecompilingWithoutPostCompileDrawsNothingUntilPostCompile)
{
	addGrid();
	scene::CBatchSceneNode<scene::SBoundedSegment>* batch = bake();
	Source->setVisible(true);
	batch->compile(Source, true, 5242880, 655360);
	Source->setVisible(false);
	drawFrame();
	EXPECT_EQ(DrawCalls, 0u);
	batch->postCompile();
	drawFrame();
	EXPECT_EQ(DrawCalls, 3u);
}
TEST_F(BatchBake, RewrittenSegmentOfABatchInAHardwareBufferIsDrawnInItsNewPlace)
{
	// One quad whose buffer is dynamic, baked at x = -10; the batch is drawn through a vertex buffer object.
	scene::IMesh* mesh = quadMesh(0);
	scene::IMeshBuffer* source = mesh->getMeshBuffer(0);
	source->setDynamic(true);
	scene::IMeshSceneNode* node = Smgr->addMeshSceneNode(mesh, Source, -1, core::vector3df(-10, 0, 0));
	node->setAutomaticCulling(scene::EAC_OFF);
	Smgr->update(0);
	scene::CBatchSceneNode<scene::SBoundedSegment>* batch = bake();
	scene::IBatchMesh* batches = batch->getBatchMesh();
	ASSERT_EQ(batches->getBatchCount(), 1u);
	batches->getBuffer(0)->setHardwareMappingHint(scene::EHM_STATIC, scene::EBT_VERTEX);
	const std::vector<uint8_t> before = drawFrame();

	// The content is baked again at x = +10.
	core::matrix4 world;
	world.setTranslation(core::vector3df(10, 0, 0));
	Driver->setTransform(video::ETS_WORLD, world);
	ASSERT_TRUE(batches->updateSegmentContent(0, 0, source, 0xFFFFFFFF, false, true));
	const std::vector<uint8_t> moved = drawFrame();

	// The same quad drawn unbaked at x = +10.
	batch->setVisible(false);
	Source->setVisible(true);
	node->setPosition(core::vector3df(10, 0, 0));
	Smgr->update(0);
	const std::vector<uint8_t> expected = drawFrame();
	EXPECT_GT(differingPixels(before, expected), 100u);
	EXPECT_EQ(differingPixels(moved, expected), 0u);
}

TEST_F(BatchBake, SeveralRootsBakeAsOneSceneAndAnEmptyListLeavesTheMeshAlone)
{
	addGrid();
	scene::ISceneNode* second = Smgr->addEmptySceneNode();
	for (u32 i = 0; i < NODE_COUNT; i += 2)
		second->addChild(Nodes[i]);
	auto* batch = new scene::CBatchSceneNode<scene::SBoundedSegment>();
	Smgr->getRootSceneNode()->addChild(batch);
	batch->drop();
	core::array<scene::ISceneNode*> roots;
	roots.push_back(Source);
	roots.push_back(second);
	batch->compile(roots, false, 5242880, 655360);
	scene::IBatchMesh* mesh = batch->getBatchMesh();
	u32 segments = 0;
	for (u32 b = 0; b < mesh->getBatchCount(); ++b)
		segments += mesh->getSegmentCount(b);
	EXPECT_EQ(segments, NODE_COUNT);
	EXPECT_EQ(batch->getSolidBatchCount(), 2);

	batch->compile(core::array<scene::ISceneNode*>(), false, 5242880, 655360);
	EXPECT_EQ(batch->getBatchMesh()->getBatchCount(), mesh->getBatchCount());
	EXPECT_NE(batch->getSegmentVisibilityInfo(0), nullptr);
}
} // namespace
} // namespace test
} // namespace zaz
