// Scene graph speed: drawAll over 5,000 nodes (registration, culling, sorting) per culling kind, and
// updateAbsolutePosition over a 10,000-node tree.
#include "CNullDriver.h"
#include "CSceneManager.h"
#include "IFileSystem.h"

#include <benchmark/benchmark.h>

using namespace zaz;

namespace
{
//! A small box node that registers for the solid pass with a material of its own and draws nothing.
class BoxNode : public scene::ISceneNode
{
public:
	BoxNode(scene::ISceneNode* parent, scene::ISceneManager* mgr) : ISceneNode(parent, mgr) {}
	void OnRegisterSceneNode() override
	{
		if (IsVisible)
			SceneManager->registerNodeForRendering(this, &Material, nullptr, scene::ESNRP_SOLID);
		ISceneNode::OnRegisterSceneNode();
	}
	void render(void*) override {}
	const core::aabbox3df& getBoundingBox() const override { return Box; }
	video::SMaterial Material;
	core::aabbox3df Box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
};

struct SceneBench
{
	SceneBench()
	    : fs(io::createFileSystem()), driver(video::createNullDriver(fs, core::dimension2d<s32>(480, 320))),
	      smgr(new scene::CSceneManager(driver, fs, nullptr))
	{
	}
	~SceneBench()
	{
		smgr->drop();
		driver->drop();
		fs->drop();
	}
	io::IFileSystem* fs;
	video::IVideoDriver* driver;
	scene::CSceneManager* smgr;
};

void BM_DrawAll5000(benchmark::State& state)
{
	SceneBench b;
	scene::ICameraSceneNode* camera = b.smgr->addCameraSceneNode();
	camera->setFarValue(400);
	const scene::E_CULLING_TYPE kind = scene::E_CULLING_TYPE(state.range(0));
	for (s32 i = 0; i < 5000; ++i)
	{
		BoxNode* node = new BoxNode(b.smgr->getRootSceneNode(), b.smgr);
		// A spread around the camera: some in front, some behind, some past the far plane.
		node->setPosition(core::vector3df(f32(i % 100 - 50) * 8, f32(i % 7), f32(i / 100 - 10) * 10));
		node->Material.MaterialType = video::E_MATERIAL_TYPE(i % 4);
		node->setAutomaticCulling(kind);
		node->drop();
	}
	b.smgr->update(0);
	for (auto _ : state)
		b.smgr->drawAll();
	state.counters["culled"] = b.smgr->getParameters()->getAttributeAsInt("culled");
}
BENCHMARK(BM_DrawAll5000)
    ->Arg(scene::EAC_OFF)
    ->Arg(scene::EAC_BOX)
    ->Arg(scene::EAC_FRUSTUM_BOX)
    ->Arg(scene::EAC_FRUSTUM_BOX_3)
    ->Unit(benchmark::kMicrosecond);

void BM_UpdateAbsolutePosition10000(benchmark::State& state)
{
	SceneBench b;
	// Ten chains of 1,000 under moving roots: every pass recomputes every node.
	std::vector<scene::ISceneNode*> roots;
	for (s32 chain = 0; chain < 10; ++chain)
	{
		scene::ISceneNode* parent = b.smgr->getRootSceneNode();
		for (s32 depth = 0; depth < 1000; ++depth)
		{
			BoxNode* node = new BoxNode(parent, b.smgr);
			node->setPosition(core::vector3df(0.1f, 0, 0));
			node->setRotation(core::quaternion(0, 0.01f, 0, 1));
			if (depth == 0)
				roots.push_back(node);
			node->drop();
			parent = node;
		}
	}
	f32 x = 0;
	for (auto _ : state)
	{
		x += 1.0f;
		for (scene::ISceneNode* root : roots)
			root->setPosition(core::vector3df(x, 0, 0));
		b.smgr->updateAbsolutePosition(true);
	}
}
BENCHMARK(BM_UpdateAbsolutePosition10000)->Unit(benchmark::kMicrosecond);
} // namespace
